/*
 * Runs whole transfers from Paradox, dBASE and SQLite sources into a scratch database and checks
 * both ends: the rows that arrive and the bytes of the source files. Each test writes its source
 * into a temporary directory, in some cases alters bytes or permissions, and hands it to
 * DirectoryTransfer, whose constructor does the complete run and leaves outcome and steps to
 * compare. Where hashes are compared, they are taken after the last change to the source and again
 * at the end, so the order write, alter, hash, run must hold. Damage is placed by byte offset, so
 * field lists and offsets have to change together.
 */
#include "Aliases.h"
#include "TestDatabase.h"
#include "TestFiles.h"
#include "core/EngineConfig.h"
#include "core/EngineError.h"
#include "core/SchemaLoader.h"
#include "core/TransferEngine.h"
#include "desktop/DesktopTables.h"
#include "drivers/Drivers.h"
#include "move/TableSteps.h"
#include "move/TransferRun.h"
#include "report/TransferReport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sys/inotify.h>
#include <unistd.h>

using namespace vess;

// Desktop tables as a source: empty values arrive as NULL, a source is read
// and never written, a damaged file is refused by name before a library
// reads it.
namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a caller notices a
// missing one only through what it then looks for in the bytes.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// sha256 of every file in the directory, by name.
QMap<QString, QByteArray> hashes(const QString &dir)
{
    // Keyed by name, so comparing two results finds an added or removed file as well as a changed
    // one. QDir::Files leaves out subdirectories.
    QMap<QString, QByteArray> out;
    for (const QString &name : QDir(dir).entryList(QDir::Files))
        out.insert(name, testfiles::sha256(QDir(dir).filePath(name)));
    return out;
}

// The replaced range is as long as the new bytes, so a file keeps its length and its other offsets
// as long as the range lies inside it. The whole file is read and written back, so a writer must
// have closed it first.
void poke(const QString &path, qint64 at, const QByteArray &bytes)
{
    QByteArray all = fileBytes(path);
    all.replace(at, bytes.size(), bytes);
    testfiles::write(path, all);
}

// A transfer of every table of a directory into the scratch database, as
// the wizard runs it; answers the report's step rows "operation|name|status".
struct DirectoryTransfer {
    // Holds the alias file and the problem directory apart from the source, whose file names and
    // hashes the tests compare. It is removed together with the struct.
    QTemporaryDir work;
    // Filled at the very end of the constructor, so it stays empty when an earlier check there
    // fails.
    QStringList steps;
    RunOutcome outcome;

    // A source of desktop tables named by its directory, or a SQLite file
    // named by an alias of its own.
    DirectoryTransfer(const QString &source, const QStringList &tables, testdb::Scratch &to, bool sqliteFile = false)
    {
        // A failing QVERIFY below returns from this constructor alone: the test is marked as
        // failed, but the caller goes on with empty steps and a default outcome.
        const QString path = work.filePath(QStringLiteral("aliases.ini"));
        to.writeAliasesFile(path);
        AliasRegistry aliases = AliasRegistry::load(path);
        // The main alias is copied under a second name, so the target is opened by name with the
        // connection settings of the scratch database.
        AliasDef target = aliases.alias(AliasRegistry::mainAlias);
        target.name = QStringLiteral("Target");
        aliases.put(target);
        // Only a SQLite file gets an alias. A directory of desktop tables is passed as a path, and
        // the second argument of OpenSourceDatabase below tells the two apart.
        if (sqliteFile) {
            AliasDef file{QStringLiteral("Source"), QStringLiteral("SQLITE"), {}};
            file.setParam(QStringLiteral("DATABASE NAME"), source);
            aliases.put(file);
        }
        // Has to come before EngineConfig::load, which reads this path; an alias put in later
        // would not be in the file it loads.
        aliases.save(path);

        TransferEngine transfer(EngineConfig::load(path));
        transfer.ReadDefaultDriver();
        transfer.setOpener([](const AliasDef &alias, OpenFor purpose) { return TransferEngine::openAlias(alias, {}, purpose); });
        QVERIFY(sqliteFile ? transfer.OpenSourceDatabase(QStringLiteral("Source"), false)
                           : transfer.OpenSourceDatabase(source, true));
        QVERIFY(transfer.OpenTargetDatabase(QStringLiteral("Target")));
        // Loaded once both databases are open. Report, steps and run are all built on this one
        // schema and the engine's state, which fixes the order of the declarations.
        SchemaLoader schema(transfer);
        QStringList typeItems;
        QVERIFY(schema.load(tables, &typeItems, {}));
        TransferReport report(transfer.state(), schema);
        report.CreateReportTable();
        TableSteps tableSteps(transfer, schema);
        // Answers every question about an existing target table with Overwrite, so a run never
        // waits for a user.
        tableSteps.setOverwritePrompt([](const QString &) { return OverwriteAnswer::Overwrite; });
        tableSteps.dataMove().setProblemDirectory(work.path());
        TransferRun run(transfer.state(), schema, report, tableSteps);
        outcome = run.run();
        // Rows about single fields are left out, so a table refused at creation gives exactly one
        // step, which the damage test counts.
        for (const ReportRow &r : report.rows())
            if (r.Object != QLatin1String("Field"))
                steps << r.Operation + QLatin1Char('|') + r.NewName + QLatin1Char('|') + r.Status;
    }
};

// Watches a directory for files opened for writing (IN_CLOSE_WRITE comes
// even when nothing was written, and for root too).
class WriteWatch
{
public:
    // IN_NONBLOCK makes read() fail at once when the queue is empty; without it events() would
    // hang after a run that touched nothing.
    explicit WriteWatch(const QString &dir) : m_fd(inotify_init1(IN_NONBLOCK))
    {
        // IN_CREATE reports new files, such as a lock or journal beside the tables, and IN_ATTRIB
        // a change of mode. Opening a file just to read it raises none of these four events.
        inotify_add_watch(m_fd, QFile::encodeName(dir).constData(), IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_CREATE);
    }
    ~WriteWatch() { close(m_fd); }
    // Drains the queue, so a second call gives only what happened since the first. An event for
    // the directory itself carries no name and comes out as an empty string, which still makes the
    // list non-empty.
    QStringList events()
    {
        QStringList names;
        // One read can return several events, and they are used in place through a pointer, so the
        // buffer needs the alignment of inotify_event.
        alignas(inotify_event) char buffer[8192];
        for (ssize_t n; (n = read(m_fd, buffer, sizeof buffer)) > 0;)
            for (char *p = buffer; p < buffer + n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(p);
                names << QString::fromLocal8Bit(e->len ? e->name : "");
                // Events vary in length: len bytes of name follow the fixed part, so stepping by
                // sizeof alone would land inside a name.
                p += sizeof(inotify_event) + e->len;
            }
        return names;
    }

private:
    int m_fd;
};

using namespace drivers;

// Row 1 holds values, row 2 every field blank (the blank long integer
// followed by a number that is not), row 3 negative values.
void writeParadoxSource(const QString &path)
{
    // This order is also the order of the values in each append() below and of the columns in
    // paradoxRows and the test's SELECT; a new field must be added to all of them.
    const QList<DesktopField> fields = {
        {QStringLiteral("ID"), px::Long},        {QStringLiteral("QTY"), px::Long},     {QStringLiteral("PRICE"), px::Number},
        {QStringLiteral("SMALL"), px::Short},    {QStringLiteral("COST"), px::Money},   {QStringLiteral("DAY"), px::Date},
        {QStringLiteral("AT"), px::Time},        {QStringLiteral("STAMP"), px::Timestamp}, {QStringLiteral("OK"), px::Logical},
        {QStringLiteral("AMOUNT"), px::Bcd, 32, 2}, {QStringLiteral("NAME"), px::Alpha, 10}, {QStringLiteral("NOTE"), px::Memo, 10}};
    auto writer = DesktopTableWriter::createParadox(path, fields, LanguageDriver::defaultDriver());
    writer->append({1, 5, 9.5, 3, 1.25, QDate(2026, 3, 4), QTime(8, 30), QDateTime(QDate(2026, 3, 4), QTime(8, 30)), true,
                    QStringLiteral("12.50"), QStringLiteral("轴承"), QStringLiteral("备注")});
    writer->append({2, QVariant(), 7.5, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                    QVariant(), QVariant()});
    writer->append({3, -7, -2.5, -3, -0.5, QDate(1999, 12, 31), QTime(0, 0, 1), QDateTime(QDate(1999, 12, 31), QTime(23, 59)),
                    false, QStringLiteral("-3.75"), QStringLiteral("x"), QVariant()});
    writer->close();
}

// One string per row in ID order, fields joined by a bar. The amount written as 12.50 is expected
// as 12.5, and logical values as 1 and 0, which the test's CASE expression yields.
const QStringList paradoxRows = {
    "1|5|9.5|3|1.25|2026-03-04|08:30:00|2026-03-04 08:30:00|1|12.5|轴承|备注",
    "2|NULL|7.5|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL",
    "3|-7|-2.5|-3|-0.5|1999-12-31|00:00:01|1999-12-31 23:59:00|0|-3.75|x|NULL"};

// Row 2 blank in every field, row 3 with a logical "?" and a date of zeros.
void writeDbaseSource(const QString &path)
{
    // These widths fix the record length and the offsets used below and in the damage cases:
    // within a record DAY starts at 19, OK at 27, NAME at 28 and NOTE at 38. Inserting or widening
    // a field moves whatever follows it.
    const QList<DesktopField> fields = {{QStringLiteral("ID"), dbf::Numeric, 4},   {QStringLiteral("QTY"), dbf::Numeric, 6},
                                        {QStringLiteral("PRICE"), dbf::Numeric, 8, 2}, {QStringLiteral("DAY"), dbf::Date},
                                        {QStringLiteral("OK"), dbf::Logical},      {QStringLiteral("NAME"), dbf::Character, 10},
                                        {QStringLiteral("NOTE"), dbf::Memo}};
    auto writer = DesktopTableWriter::createDbase(path, fields, LanguageDriver::defaultDriver());
    writer->append({1, 5, 9.5, QDate(2026, 3, 4), true, QStringLiteral("轴承"), QStringLiteral("备注")});
    writer->append({2, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    writer->append({3, -7, -2.5, QDate(1999, 12, 31), false, QStringLiteral("x"), QVariant()});
    // poke() rewrites the file from what is on disk, so the writer has to finish first.
    writer->close();
    // Header 32 + 7 * 32 + 1 bytes; a record is 1 + 4 + 6 + 8 + 8 + 1 + 10 + 10 bytes.
    const int record = 48, header = 32 + 7 * 32 + 1, day = 1 + 4 + 6 + 8, ok = day + 8;
    // Two whole records are skipped to reach the third: 257 + 96 + 27 = 380 for the logical value,
    // and 257 + 96 + 19 = 372 for the date on the next line.
    poke(path, header + 2 * record + ok, "?");
    poke(path, header + 2 * record + day, "00000000");
}

// Row 3 was appended with false and 1999-12-31, yet both are expected as NULL, because the marks
// poked over them count as blank. The values around them must survive.
const QStringList dbaseRows = {"1|5|9.5|2026-03-04|1|轴承|备注", "2|NULL|NULL|NULL|NULL|NULL|NULL",
                               "3|-7|-2.5|NULL|NULL|x|NULL"};

// Columns go into the statement as they stand, so a caller can pass an expression such as a CASE.
// ORDER BY ID makes the row order definite, which comparing lists needs.
QString selectAll(const QString &table, const QStringList &columns)
{
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY ID").arg(columns.join(QStringLiteral(", ")), table);
}

} // namespace

// Qt Test pairs a slot with the _data slot of the same name and runs it once for each row added
// there, so the two names must change together.
class TestVessmarkSources : public QObject
{
    Q_OBJECT

private slots:
    void emptyValuesArriveAsNull_data();
    void emptyValuesArriveAsNull();
    void readOnlySourcesAreCopiedUnchanged_data();
    void readOnlySourcesAreCopiedUnchanged();
    void sqliteSourceIsCopiedUnchanged_data();
    void sqliteSourceIsCopiedUnchanged();
    void damagedFilesAreRefusedByName_data();
    void damagedFilesAreRefusedByName();
    void damageInALaterBatchMovesNothing_data();
    void damageInALaterBatchMovesNothing();
};

void TestVessmarkSources::emptyValuesArriveAsNull_data()
{
    testdb::addEngineRows();
}

void TestVessmarkSources::emptyValuesArriveAsNull()
{
    TESTDB_OPEN(to);
    QTemporaryDir dir;
    writeParadoxSource(dir.filePath(QStringLiteral("PXGOODS.DB")));
    writeDbaseSource(dir.filePath(QStringLiteral("DBGOODS.DBF")));
    DirectoryTransfer run(dir.path(), {QStringLiteral("DBGOODS.DBF"), QStringLiteral("PXGOODS.DB")}, to);
    QVERIFY2(run.outcome.completed(), qPrintable(run.outcome.stoppedBy));
    // Checked one by one, so that a failure shows the text of the step that went wrong.
    for (const QString &step : run.steps)
        QVERIFY2(step.endsWith(QLatin1String("|Success")), qPrintable(step));

    // Times and logical values as each engine keeps them, in one form.
    const bool pg = to.engine() == QLatin1String("postgres");
    // The first branch is needed because a NULL condition falls through to ELSE, which would turn
    // a missing value into 0 and hide the difference this test is about.
    const QString ok = QStringLiteral("CASE WHEN OK IS NULL THEN NULL WHEN OK THEN 1 ELSE 0 END");
    // PostgreSQL's time types are formatted to the text that the SQLite column holds, so one
    // expected list serves both engines.
    const QString at = pg ? QStringLiteral("to_char(AT, 'HH24:MI:SS')") : QStringLiteral("AT");
    const QString stamp = pg ? QStringLiteral("to_char(STAMP, 'YYYY-MM-DD HH24:MI:SS')") : QStringLiteral("STAMP");
    // The last argument spells out NULL, so a blank that arrived as an empty string or a zero
    // would not match.
    QCOMPARE(testdb::rowTexts(to.db(), selectAll(QStringLiteral("PXGOODS"), {"ID", "QTY", "PRICE", "SMALL", "COST", "DAY", at, stamp,
                                                                           ok, "AMOUNT", "NAME", "NOTE"}),
                              {}, QStringLiteral("NULL")),
             paradoxRows);
    QCOMPARE(testdb::rowTexts(to.db(), selectAll(QStringLiteral("DBGOODS"), {"ID", "QTY", "PRICE", "DAY", ok, "NAME", "NOTE"}),
                              {}, QStringLiteral("NULL")),
             dbaseRows);
}

void TestVessmarkSources::readOnlySourcesAreCopiedUnchanged_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("writableDirectory");
    // Two engines by two directory modes give four rows. In a writable directory a side file could
    // appear next to the tables; a read-only one shows that the copy needs none.
    for (const char *engine : {"sqlite", "postgres"}) {
        QTest::addRow("%s, directory writable", engine) << QString::fromLatin1(engine) << true;
        QTest::addRow("%s, directory read-only", engine) << QString::fromLatin1(engine) << false;
    }
}

// Files of mode 0444 in a writable or read-only directory; the dBASE memo
// file is not a whole number of blocks long. Every row arrives, and no file
// of the source is opened for writing or changes by a byte.
void TestVessmarkSources::readOnlySourcesAreCopiedUnchanged()
{
    QFETCH(bool, writableDirectory);
    TESTDB_OPEN(to);
    QTemporaryDir dir;
    writeParadoxSource(dir.filePath(QStringLiteral("PXGOODS.DB")));
    writeDbaseSource(dir.filePath(QStringLiteral("DBGOODS.DBF")));
    const QString dbt = dir.filePath(QStringLiteral("DBGOODS.DBT"));
    QByteArray memo = fileBytes(dbt);
    // Cuts the memo file right after its last pair of 0x1A bytes. The check that follows makes
    // sure a partial 512-byte block is left, as otherwise the case would prove nothing about such
    // files.
    memo.truncate(memo.lastIndexOf("\x1A\x1A") + 2);
    QVERIFY(memo.size() % 512 != 0);
    testfiles::write(dbt, memo);
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    for (const QString &name : QDir(dir.path()).entryList(QDir::Files))
        QVERIFY(QFile::setPermissions(dir.filePath(name), readOnly));
    // The execute bits stay, since without them the files in the directory could not be opened at
    // all.
    if (!writableDirectory)
        QVERIFY(QFile::setPermissions(dir.path(), readOnly | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther));
    // Declared after dir, so it runs before QTemporaryDir deletes itself, also when a check
    // returns early. Deleting the files needs a writable directory.
    const auto restore = qScopeGuard([&] {
        QFile::setPermissions(dir.path(), readOnly | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        for (const QString &name : QDir(dir.path()).entryList(QDir::Files))
            QFile::setPermissions(dir.filePath(name), readOnly | QFileDevice::WriteOwner);
    });
    // Taken after the truncation. The four files are the two tables and a memo file for each.
    const QMap<QString, QByteArray> before = hashes(dir.path());
    QCOMPARE(before.size(), 4);

    // Started only now, because the mode changes above would be reported through IN_ATTRIB.
    WriteWatch watch(dir.path());
    DirectoryTransfer run(dir.path(), {QStringLiteral("DBGOODS.DBF"), QStringLiteral("PXGOODS.DB")}, to);
    QVERIFY2(run.outcome.completed(), qPrintable(run.outcome.stoppedBy));
    for (const QString &step : run.steps)
        QVERIFY2(step.endsWith(QLatin1String("|Success")), qPrintable(step));
    QCOMPARE(testdb::rowTexts(to.db(), QStringLiteral("SELECT ID, NAME, NOTE FROM PXGOODS ORDER BY ID"), {}, QStringLiteral("NULL")),
             QStringList({"1|轴承|备注", "2|NULL|NULL", "3|x|NULL"}));
    QCOMPARE(testdb::rowTexts(to.db(), QStringLiteral("SELECT ID, NAME, NOTE FROM DBGOODS ORDER BY ID"), {}, QStringLiteral("NULL")),
             QStringList({"1|轴承|备注", "2|NULL|NULL", "3|x|NULL"}));

    // Needed beside the hashes: a file opened for writing but left unchanged passes that
    // comparison and fails here. The guard's own mode changes come later, when the test returns.
    QCOMPARE(watch.events(), QStringList());
    QCOMPARE(hashes(dir.path()), before);
}

void TestVessmarkSources::sqliteSourceIsCopiedUnchanged_data()
{
    testdb::addEngineRows();
}

// A SQLite file with a rollback journal, mode 0444: read without switching
// its journal or leaving a journal file beside it.
void TestVessmarkSources::sqliteSourceIsCopiedUnchanged()
{
    TESTDB_OPEN(to);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("goods.db"));
    {
        // The handle is closed and emptied before removeDatabase, which warns while a QSqlDatabase
        // still refers to the connection. The file is closed by the end of the block, so its hash
        // covers everything written.
        const QString name = QStringLiteral("sqlite-source");
        QSqlDatabase source = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        source.setDatabaseName(file);
        QVERIFY(source.open());
        QSqlQuery q(source);
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE GOODS (ID INTEGER PRIMARY KEY, NAME TEXT)")));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO GOODS VALUES (1, '轴承'), (2, NULL)")));
        q.finish();
        source.close();
        source = {};
        QSqlDatabase::removeDatabase(name);
    }
    QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const QMap<QString, QByteArray> before = hashes(dir.path());
    // The setup leaves no side file of its own, so one found after the run must come from the
    // transfer.
    QCOMPARE(before.keys(), QStringList{QStringLiteral("goods.db")});

    DirectoryTransfer run(file, {QStringLiteral("GOODS")}, to, true);
    QVERIFY2(run.outcome.completed(), qPrintable(run.outcome.stoppedBy));
    QCOMPARE(testdb::rowTexts(to.db(), QStringLiteral("SELECT ID, NAME FROM GOODS ORDER BY ID"), {}, QStringLiteral("NULL")),
             QStringList({"1|轴承", "2|NULL"}));
    QCOMPARE(hashes(dir.path()), before);
}

void TestVessmarkSources::damagedFilesAreRefusedByName_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("file");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<QByteArray>("bytes");
    // The header byte that made pxlib loop for minutes, and the chain of
    // data blocks it follows.
    const struct {
        const char *name;
        const char *file;
        // Counted from the start of the file. For example 32 + 2 * 32 + 17 = 113 is the decimals
        // byte of the third dBASE field, PRICE, and 32 + 7 * 32 + 1 + 27 = 284 is the logical
        // value of the first record.
        qint64 offset;
        // Values with zero bytes are given with their length, since a plain C string would end at
        // the first zero. Numbers have the low byte first: 31 00 makes the record length 49
        // instead of 48.
        QByteArray bytes;
    } cases[] = {
        {"paradox key byte 0x28", "PXGOODS.DB", 0x28, QByteArray(1, '\0')},
        {"paradox key", "PXGOODS.DB", 0x25, QByteArray("\x01\x02\x03\x04", 4)},
        {"paradox block loops to itself", "PXGOODS.DB", 0x800, QByteArray("\x01\x00", 2)},
        {"paradox first block beyond the file", "PXGOODS.DB", 0x0E, QByteArray("\x09\x00", 2)},
        {"paradox record count", "PXGOODS.DB", 0x06, QByteArray("\x04\x00\x00\x00", 4)},
        {"paradox block size", "PXGOODS.DB", 0x05, QByteArray("\x05", 1)},
        {"paradox version", "PXGOODS.DB", 0x39, QByteArray("\x0F", 1)},
        {"paradox field type", "PXGOODS.DB", 0x78, QByteArray("\x30", 1)},
        {"paradox primary key fields", "PXGOODS.DB", 0x23, QByteArray("\x20\x00", 2)},
        {"paradox block fill", "PXGOODS.DB", 0x804, QByteArray("\x10\x7F", 2)},
        // Field descriptors start at 32, 32 bytes each; width at 16, decimals at 17.
        {"dbase 255 decimals", "DBGOODS.DBF", 32 + 2 * 32 + 17, QByteArray(1, char(255))},
        {"dbase decimals wider than the field", "DBGOODS.DBF", 32 + 2 * 32 + 17, QByteArray(1, char(8))},
        {"dbase number 30 wide", "DBGOODS.DBF", 32 + 16, QByteArray(1, char(30))},
        {"dbase date 9 wide", "DBGOODS.DBF", 32 + 3 * 32 + 16, QByteArray(1, char(9))},
        {"dbase unknown type", "DBGOODS.DBF", 32 + 11, QByteArray("X")},
        {"dbase record count", "DBGOODS.DBF", 4, QByteArray("\x00\x01\x00\x00", 4)},
        {"dbase header length", "DBGOODS.DBF", 8, QByteArray("\xFF\x7F", 2)},
        {"dbase record length", "DBGOODS.DBF", 10, QByteArray("\x31\x00", 2)},
        {"dbase no end of fields", "DBGOODS.DBF", 32 + 7 * 32, QByteArray("A")},
        {"dbase logical value", "DBGOODS.DBF", 32 + 7 * 32 + 1 + 27, QByteArray("X")},
        {"dbase number value", "DBGOODS.DBF", 32 + 7 * 32 + 1 + 1, QByteArray("1-2")},
        {"dbase date value", "DBGOODS.DBF", 32 + 7 * 32 + 1 + 19, QByteArray("20261399")},
        {"dbase memo block", "DBGOODS.DBF", 32 + 7 * 32 + 1 + 38, QByteArray("      9999")},
    };
    // 23 cases on two engines make 46 rows.
    for (const char *engine : {"sqlite", "postgres"})
        for (const auto &c : cases)
            QTest::addRow("%s, %s", engine, c.name) << QString::fromLatin1(engine) << QString::fromLatin1(c.file) << c.offset << c.bytes;
}

// One damaged byte: the table is refused with its file's name before any
// target table is made, and the file stays as it was.
void TestVessmarkSources::damagedFilesAreRefusedByName()
{
    QFETCH(QString, file);
    QFETCH(qint64, offset);
    QFETCH(QByteArray, bytes);
    TESTDB_OPEN(to);
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    if (file.endsWith(QLatin1String(".DB")))
        writeParadoxSource(path);
    else
        writeDbaseSource(path);
    // The file is written intact first, so these bytes are its only damage. The hash below is of
    // the damaged file, which must then stay as it is.
    poke(path, offset, bytes);
    const QMap<QString, QByteArray> before = hashes(dir.path());

    // Damage in the header leaves the table out, named on a row of its own,
    // and no target table is made; damage in a value stops the table's data
    // move, before any of its rows is written.
    QString refusal;
    // A refusal can arrive as a status in the report or as an EngineError thrown out of the
    // constructor. Both end up in refusal, so the check for the file's name serves either.
    try {
        DirectoryTransfer run(dir.path(), {file}, to);
        // A Move Data row means that the table got past its creation. Without one, the run must
        // consist of a single failed Create Table row.
        refusal = run.steps.filter(QStringLiteral("Move Data")).join(QLatin1Char('\n'));
        if (refusal.isEmpty()) {
            refusal = run.steps.join(QLatin1Char('\n'));
            QCOMPARE(run.steps.size(), 1);
            QVERIFY2(refusal.startsWith(QLatin1String("Create Table|")) && !refusal.endsWith(QLatin1String("|Success")), qPrintable(refusal));
            QVERIFY(!to.db().handle().tables().contains(QFileInfo(file).completeBaseName(), Qt::CaseInsensitive));
        } else {
            QVERIFY2(!refusal.endsWith(QLatin1String("|Success")), qPrintable(refusal));
            // The query itself would fail on a missing table, so this asks for a table that exists
            // and is empty.
            QCOMPARE(testdb::rowTexts(to.db(), QStringLiteral("SELECT COUNT(*) FROM ") + QFileInfo(file).completeBaseName()),
                     QStringList{"0"});
        }
    } catch (const EngineError &e) {
        // After a throw there is no run object and no step to look at; the message is all that
        // remains.
        refusal = e.text();
        QVERIFY(!to.db().handle().tables().contains(QFileInfo(file).completeBaseName(), Qt::CaseInsensitive));
    }
    // The table's file or its memo file by name.
    QVERIFY2(refusal.contains(QDir::toNativeSeparators(dir.filePath(QFileInfo(file).completeBaseName()))), qPrintable(refusal));
    // Reads the file without an engine or a target, so the reader itself must refuse it, for
    // damage in a value as well as in the header.
    QVERIFY_THROWS_EXCEPTION(EngineError, desktop::readRecords(path, {}));
    QCOMPARE(hashes(dir.path()), before);
}

void TestVessmarkSources::damageInALaterBatchMovesNothing_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("file");
    for (const char *engine : {"sqlite", "postgres"})
        for (const char *file : {"PXLONG.DB", "DBLONG.DBF"})
            QTest::addRow("%s, %s", engine, file) << QString::fromLatin1(engine) << QString::fromLatin1(file);
}

// Records are read as the move goes: the rows before a damaged record come
// out one by one, and a damaged value in the last record, met after whole
// batches went to the target, still refuses the table with nothing of it
// kept in the target.
void TestVessmarkSources::damageInALaterBatchMovesNothing()
{
    QFETCH(QString, file);
    TESTDB_OPEN(to);
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    constexpr int records = 25000;   // more than a batch of either engine
    const bool paradox = file.endsWith(QLatin1String(".DB"));
    auto writer = paradox ? DesktopTableWriter::createParadox(path, {{QStringLiteral("ID"), px::Long}, {QStringLiteral("AMOUNT"), px::Bcd, 32, 2}},
                                                              LanguageDriver::defaultDriver())
                          : DesktopTableWriter::createDbase(path, {{QStringLiteral("ID"), dbf::Numeric, 8}, {QStringLiteral("OK"), dbf::Logical}},
                                                            LanguageDriver::defaultDriver());
    // Both arms are wrapped in QVariant to give the conditional one type. The second value is the
    // same in each row, so ID alone tells the records apart.
    for (int id = 1; id <= records; ++id)
        writer->append({id, paradox ? QVariant(QStringLiteral("12.50")) : QVariant(true)});
    writer->close();
    if (paradox) {
        // The last record's number (big-endian, sign bit set), then a BCD
        // digit of 10 in its amount.
        const QByteArray id("\x80\x00\x61\xA8", 4);
        // 25000 is 0x61A8, and with the sign bit set the bytes are 80 00 61 A8. Searching for them
        // avoids working out block positions; 4 bytes of ID and 16 of the amount then lead to the
        // byte to damage.
        const qint64 at = fileBytes(path).indexOf(id);
        QVERIFY(at > 0);
        poke(path, at + 4 + 16, QByteArray(1, char(0xAA)));
    } else {
        // The header takes 32 + 2 * 32 + 1 = 97 bytes and a record 1 + 8 + 1 = 10, with the
        // logical value at 9. The last one is thus at 97 + 24999 * 10 + 9 = 250096.
        poke(path, 32 + 2 * 32 + 1 + qint64(records - 1) * 10 + 9, "X");
    }

    const std::unique_ptr<desktop::RecordReader> reader = desktop::openRecords(path, {});
    // The count is still complete, since the damage shows only when next() reaches the record.
    QCOMPARE(reader->count(), qint64(records));
    QVariantList row;
    // Stops one short of records: 24999 rows must come out with their IDs in order, and the call
    // after the loop, for record 25000, has to throw.
    for (int id = 1; id < records; ++id) {
        QVERIFY(reader->next(&row));
        QCOMPARE(row.value(0).toInt(), id);
    }
    QVERIFY_THROWS_EXCEPTION(EngineError, reader->next(&row));

    DirectoryTransfer run(dir.path(), {file}, to);
    const QString refusal = run.steps.filter(QStringLiteral("Move Data")).join(QLatin1Char('\n'));
    QVERIFY2(refusal.contains(QDir::toNativeSeparators(path)) && refusal.contains(QStringLiteral("record %1").arg(records)),
             qPrintable(refusal));
    // Zero rows, although the records before the last one were readable: what was already sent
    // must be undone, while the table itself remains.
    QCOMPARE(testdb::rowTexts(to.db(), QStringLiteral("SELECT COUNT(*) FROM ") + QFileInfo(file).completeBaseName()),
             QStringList{"0"});
}

// The class with Q_OBJECT is defined in a .cpp file, so the generated .moc file has to be included
// after it.
QTEST_MAIN(TestVessmarkSources)
#include "tst_vessmark_sources.moc"
