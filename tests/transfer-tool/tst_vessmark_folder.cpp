/*
 * Runs the transfer tool's backups into folders of dBASE or Paradox tables and its restores from
 * them, and checks the files, the names and the report rows that result. Each test fills a scratch
 * SQLite database, writes an alias file naming a Source and a Target, and lets transferAll work
 * between them; a restore swaps the two. What lies in the folder is also read by decoders
 * independent of the tool. The kill test depends on the rename defined here: globals set before a
 * fork tell the child at which rename to die, and the parent then inspects the folder left behind.
 */
#include "AliasTransfer.h"
#include "DesktopFileReaders.h"
#include "Sql.h"
#include "TestDatabase.h"
#include "desktop/DesktopTables.h"
#include "engines/EngineDatabase.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace vess;
using namespace vesstest;

// Every rename of the process passes here: a run is killed at its n-th
// rename into the folder watched, as a machine that goes down would cut it.
namespace {
// As long as this is empty nothing is counted or killed. It holds the path as encoded bytes, the
// form in which rename receives it.
QByteArray watchedFolder;
int renamesSeen = 0;
// Zero means count only. The parent process leaves it at zero, and each forked child sets its own
// copy.
int killAtRename = 0;
} // namespace

// A definition in the program itself comes before the C library's when the dynamic linker resolves
// the name, so calls from shared libraries such as Qt land here too. Only the destination is
// matched, by prefix, so a rename out of a staging directory inside the folder counts once, when
// the file arrives.
extern "C" int rename(const char *from, const char *to)
{
    using Rename = int (*)(const char *, const char *);
    // RTLD_NEXT looks past this definition to the following one; a plain call to rename would come
    // back here without end.
    static const Rename real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    if (!watchedFolder.isEmpty() && QByteArray(to).startsWith(watchedFolder)) {
        // The count goes up before the real call, and the process exits before it too: with
        // killAtRename 3, two renames have taken effect and the third has not. _exit runs no
        // destructors and no exit handlers, so nothing gets tidied up on the way out.
        ++renamesSeen;
        if (killAtRename > 0 && renamesSeen == killAtRename)
            _exit(9);
    }
    return real(from, to);
}

namespace {

// A macro and not a function, because QFAIL returns from the function it stands in and the
// database must live until the end of the test. It expands to a declaration followed by an if, so
// it can't be the body of an unbraced condition.
#define OPEN_SQLITE(var)                                                                           \
    testdb::Scratch var(QStringLiteral("sqlite"));                                                 \
    if (!var.ready())                                                                              \
        QFAIL(qPrintable(var.problem()));

QString extensionOf(const QString &type)
{
    return type == QLatin1String("DBASE") ? QStringLiteral(".dbf") : QStringLiteral(".db");
}

// The rows of a folder's table as a reader of the format that shares
// nothing with ours gives them (the first line, the fields, left out).
QStringList independentRows(const QString &path)
{
    // The suffix of the path picks the decoder, whatever type the test runs with; anything but
    // .dbf is read as Paradox.
    QStringList rows = path.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive) ? desktopfilereaders::dbaseRows(path)
                                                                                 : desktopfilereaders::paradoxRows(path);
    // removeFirst must not be called on an empty list, which is what a file without any output
    // would give.
    if (!rows.isEmpty())
        rows.removeFirst();
    return rows;
}

// A Paradox table of an integer and a memo as "id|text" lines, the text
// read from the blob file where the record holds only its start.
QStringList paradoxMemoRows(const QString &path)
{
    // Blocks are followed through their chain until a link of 0. The signed "used" is the offset
    // of a block's last record: with 30-byte records 60 means three, 0 means one, -30 means none.
    // A memo field ends in a 10-byte tail with offset and length; text that fits before the tail
    // is taken from there. Otherwise the offset's low byte is an index: for 0x1003 the base is
    // 0x1000 and the entry lies at 0x1000 + 12 + 15 = 0x101B; an entry starting with 0x20 puts the
    // text at 0x1200. Index 0xFF means the text starts 9 bytes into the block.
    static const QString script = QStringLiteral(
        "import struct, sys\n"
        "p = sys.argv[1]\n"
        "d = open(p, 'rb').read()\n"
        "mp = [p[:-3] + e for e in ('.mb', '.MB')]\n"
        "import os\n"
        "mb = next((open(x, 'rb').read() for x in mp if os.path.exists(x)), b'')\n"
        "rs, hs = struct.unpack('<HH', d[0:4])\n"
        "bs = d[5] * 1024\n"
        "first = struct.unpack('<H', d[0x0E:0x10])[0]\n"
        "nf = struct.unpack('<H', d[0x21:0x23])[0]\n"
        "fo = 0x78 if d[0x39] >= 5 else 0x58\n"
        "fi = [(d[fo + 2 * i], d[fo + 1 + 2 * i]) for i in range(nf)]\n"
        "def whole(b):\n"
        "    v = int.from_bytes(b, 'big') ^ (1 << (8 * len(b) - 1))\n"
        "    return v - (1 << 8 * len(b)) if v >> (8 * len(b) - 1) else v\n"
        "def real(b):\n"
        "    b = bytes([b[0] ^ 0x80]) + b[1:] if b[0] & 0x80 else bytes(x ^ 0xFF for x in b)\n"
        "    return struct.unpack('>d', b)[0]\n"
        "def bcd(b):\n"
        "    neg = not b[0] & 0x80\n"
        "    nib = [(b[1 + i // 2] >> (0 if i % 2 else 4)) & 0x0F for i in range(32)]\n"
        "    v = int(''.join(str(x ^ 0x0F if neg else x) for x in nib)[:32 - (b[0] & 0x3F)])\n"
        "    return -v if neg else v\n"
        "def memo(b):\n"
        "    n = struct.unpack('<I', b[-6:-2])[0]\n"
        "    if n <= len(b) - 10:\n"
        "        return b[:n]\n"
        "    off = struct.unpack('<I', b[-10:-6])[0]\n"
        "    base, ix = off & 0xFFFFFF00, off & 0xFF\n"
        "    if ix == 0xFF:\n"
        "        return mb[base + 9:base + 9 + n]\n"
        "    at = base + 12 + ix * 5\n"
        "    return mb[base + mb[at] * 16:base + mb[at] * 16 + n]\n"
        "block = first\n"
        "while block:\n"
        "    at = hs + (block - 1) * bs\n"
        "    nxt, prev, used = struct.unpack('<HHh', d[at:at + 6])\n"
        "    for r in range(used // rs + 1):\n"
        "        rec = d[at + 6 + r * rs:at + 6 + (r + 1) * rs]\n"
        "        (t0, l0), (t1, l1) = fi[0], fi[1]\n"
        "        l0 = 17 if t0 == 0x17 else l0\n"
        "        k = rec[:l0]\n"
        "        key = whole(k) if t0 in (3, 4, 0x16) else bcd(k) if t0 == 0x17 else int(real(k))\n"
        "        print('%d|%s' % (key, memo(rec[l0:l0 + l1]).decode('gbk')))\n"
        "    block = nxt\n");
    // Empty lines of the output are dropped. A record can't be lost by this, as its line holds at
    // least the key and the bar.
    QStringList rows = pythonreader::rows(script, path, QStringLiteral("python failed"));
    rows.removeAll(QString());
    return rows;
}

// Finds a file whatever case its name was written in, since the file system may tell ALPHA.DB from
// alpha.db. Gives a null string if there is none, which callers test with isEmpty.
QString fileIn(const QString &directory, const QString &name)
{
    for (const QString &file : QDir(directory).entryList(QDir::Files))
        if (file.compare(name, Qt::CaseInsensitive) == 0)
            return QDir(directory).filePath(file);
    return {};
}

QStringList tablesOf(Database &db)
{
    // Sorted by name, so that the lists of two databases can be compared directly, whatever order
    // their tables were created in.
    return testdb::rowTexts(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
}

QStringList columnsOf(Database &db, const QString &table)
{
    return testdb::rowTexts(db, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table});
}

// Gives one "name|status" line for each report row of the operation. The bar lets callers anchor a
// table's whole name, as in "^wide\|", or look for a status that begins with a given word.
QStringList statusesOf(const TransferResult &r, const QString &operation)
{
    QStringList out;
    for (const ReportRow &row : r.rows)
        if (row.Operation == operation)
            out << row.OldName + QLatin1Char('|') + row.Status;
    return out;
}

// The destination is removed first: QFile::copy refuses to overwrite, and staging directories of
// an earlier round must not reach the next one. Only files are copied, dot files among them;
// subdirectories are not.
void copyFolder(const QString &from, const QString &to)
{
    QDir(to).removeRecursively();
    QDir().mkpath(to);
    for (const QString &name : QDir(from).entryList(QDir::Files | QDir::Hidden))
        QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name));
}

// The names begin with a dot, so without QDir::Hidden the list would be empty whatever was left.
QStringList stagingLeft(const QString &directory)
{
    return QDir(directory).entryList({QStringLiteral(".vessmark-*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

// Backups into a folder of Paradox or dBASE tables and restores from it.
class TestVessmarkFolder : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs each private slot as a test, except those ending in _data, which supply the
    // rows for the slot of the same name. The suffix alone ties the two together, so they have to
    // be renamed as a pair.
    void folderRestoresUnderTheSourcesNames_data();
    void folderRestoresUnderTheSourcesNames();
    void tableTooWideIsRefusedAndUnusableFilesAreNamed_data();
    void tableTooWideIsRefusedAndUnusableFilesAreNamed();
    void killAtEveryRenameLeavesEachTableOldOrNew_data();
    void killAtEveryRenameLeavesEachTableOldOrNew();
    void stagingOfDeadRunsGoesThatOfLiveRunsStays();
};

void TestVessmarkFolder::folderRestoresUnderTheSourcesNames_data()
{
    // The column's name must be the one given to QFETCH, which looks it up as text at run time.
    QTest::addColumn<QString>("type");
    QTest::newRow("dBASE") << "DBASE";
    QTest::newRow("Paradox") << "PARADOX";
}

// Pelodrin's names, longer than dBASE takes (8 characters for a table, 10
// bytes for a field), two fields that the format cuts to one name, Chinese
// names: the folder's files hold the names the format takes, a restore from
// it gives back the source's own. Without the names file, or with one whose
// fields are not the table's, the names in the files are taken.
void TestVessmarkFolder::folderRestoresUnderTheSourcesNames()
{
    QFETCH(QString, type);
    OPEN_SQLITE(source);
    Database &db = source.db();
    // loanquantity1 and loanquantity2 share their first ten bytes, "loanquanti", so a plain cut to
    // ten would make them one field.
    sql::exec(db, QStringLiteral("CREATE TABLE BearingClassification (id INTEGER, classname VARCHAR(30), lowquantity INTEGER, "
                                 "loanquantity1 INTEGER, loanquantity2 INTEGER)"));
    sql::exec(db, QStringLiteral("CREATE TABLE storagedetail (model VARCHAR(20), highquantity INTEGER, remark TEXT)"));
    // Length in bytes matters here: 最低库存数量 is six characters but twelve bytes in GBK, too long for
    // a dBASE field.
    sql::exec(db, QStringLiteral("CREATE TABLE 权限信息表 (编号 INTEGER, 姓名 VARCHAR(20), 最低库存数量 INTEGER, 权限 VARCHAR(60))"));
    for (int i = 1; i <= 3; ++i) {
        // The two fields whose names collide hold i and -i, so a restore that mixed them up would
        // show in the comparison of rows.
        sql::exec(db, QStringLiteral("INSERT INTO BearingClassification VALUES (?, ?, ?, ?, ?)"), {i, QStringLiteral("类%1").arg(i), i * 10, i, -i});
        sql::exec(db, QStringLiteral("INSERT INTO storagedetail VALUES (?, ?, ?)"), {QStringLiteral("620%1").arg(i), i * 100, QString(300, QChar(u'备'))});
        sql::exec(db, QStringLiteral("INSERT INTO 权限信息表 VALUES (?, ?, ?, ?)"), {i, QStringLiteral("张三%1").arg(i), i, QStringLiteral("E1E2")});
    }
    const QStringList tables = tablesOf(db);

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("backup"));
    QVERIFY(QDir().mkpath(folder));
    const QString there = writeAliases(dir.filePath(QStringLiteral("there.ini")),
                                       {aliasOn(QStringLiteral("Source"), source), directoryAlias(QStringLiteral("Target"), folder, type)});
    const TransferResult backup = transferAll(there, QStringLiteral("Source"), QStringLiteral("Target"), dir.path());
    QVERIFY2(backup.failure.isEmpty(), qPrintable(backup.failure));
    QCOMPARE(failedSteps(backup), QStringList());

    // The files hold what the format takes; the names file says whose they are.
    const QString ext = extensionOf(type);
    // Name filters of QDir ignore case unless told otherwise, so files with an upper-case
    // extension are found as well.
    QStringList files = QDir(folder).entryList({QLatin1Char('*') + ext}, QDir::Files);
    QCOMPARE(files.size(), 3);
    for (const QString &file : files) {
        // The first line lists the fields. value(0) gives an empty string if the file yielded no
        // lines, and the check below then names the file.
        const QString fields = (type == QLatin1String("DBASE") ? desktopfilereaders::dbaseRows(QDir(folder).filePath(file))
                                                               : desktopfilereaders::paradoxRows(QDir(folder).filePath(file)))
                                   .value(0);
        QVERIFY2(!fields.isEmpty(), qPrintable(file));
        if (type == QLatin1String("DBASE")) {
            QVERIFY2(QFileInfo(file).completeBaseName().size() <= 8, qPrintable(file));
            QVERIFY2(!fields.contains(QLatin1String("lowquantity:")), qPrintable(fields));
        }
    }
    QFile namesFile(QDir(folder).filePath(QStringLiteral("vessmark-names.json")));
    QVERIFY(namesFile.open(QIODevice::ReadOnly));
    // Under "tables" there is one entry for each table file, keyed by a name from which the file's
    // base name can be taken; its "fields" list is altered further down.
    const QJsonObject names = QJsonDocument::fromJson(namesFile.readAll()).object().value(QStringLiteral("tables")).toObject();
    // Closed here because the same QFile object is opened again for writing and removed later.
    namesFile.close();
    QCOMPARE(names.size(), 3);

    // Restores the folder into a fresh database, which the caller owns and which goes at the end
    // of the caller's block. A failed step is only logged: QVERIFY expands to a bare return, which
    // a lambda returning a value can't contain. The comparisons that follow in the caller are what
    // fail the test.
    const auto restore = [&](const QString &name) {
        auto into = std::make_unique<testdb::Scratch>(QStringLiteral("sqlite"));
        const QString back = writeAliases(dir.filePath(name + QStringLiteral(".ini")),
                                          {directoryAlias(QStringLiteral("Source"), folder, type), aliasOn(QStringLiteral("Target"), *into)});
        const TransferResult r = transferAll(back, QStringLiteral("Source"), QStringLiteral("Target"), dir.path());
        if (!r.failure.isEmpty() || !failedSteps(r).isEmpty())
            qWarning() << r.failure << failedSteps(r);
        return into;
    };
    {
        const auto restored = restore(QStringLiteral("back"));
        QCOMPARE(tablesOf(restored->db()), tables);
        for (const QString &table : tables) {
            QCOMPARE(columnsOf(restored->db(), table), columnsOf(db, table));
            // Ordered by the first column, as the rows need not come back in the order in which
            // they were inserted.
            const QString all = QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table);
            QCOMPARE(testdb::rowTexts(restored->db(), all), testdb::rowTexts(db, all));
        }
    }

    // A names file whose fields are not those of a table leaves that table
    // the names its file has; without the file every table has them.
    QJsonObject changed = names;
    // "Bearing" has seven letters, so it is still there after a cut to eight, and case is ignored
    // since the file's name may differ in it.
    const QString bearing = names.keys().filter(QRegularExpression(QStringLiteral("^Bearing"), QRegularExpression::CaseInsensitiveOption)).value(0);
    QVERIFY(!bearing.isEmpty());
    QJsonObject entry = changed.value(bearing).toObject();
    // One field against the table's five: the entry can no longer belong to this table.
    entry[QStringLiteral("fields")] = QJsonArray{QStringLiteral("id")};
    changed[bearing] = entry;
    QVERIFY(namesFile.open(QIODevice::WriteOnly));
    namesFile.write(QJsonDocument(QJsonObject{{QStringLiteral("tables"), changed}}).toJson());
    namesFile.close();
    {
        const auto restored = restore(QStringLiteral("other"));
        const QStringList got = tablesOf(restored->db());
        // The altered table comes back under its file's name, while storagedetail, thirteen
        // letters long, still gets its full one. So each entry is judged by itself, and one that
        // doesn't match leaves the others in force.
        QVERIFY2(got.contains(QFileInfo(bearing).completeBaseName()), qPrintable(got.join(QLatin1Char(','))));
        QVERIFY(got.contains(QStringLiteral("storagedetail")));
    }
    QVERIFY(namesFile.remove());
    {
        const auto restored = restore(QStringLiteral("plain"));
        QStringList bases;
        for (const QString &file : files)
            bases << QFileInfo(file).completeBaseName();
        QStringList got = tablesOf(restored->db());
        // Directory listing and SQLite may order upper and lower case differently, so both lists
        // are sorted alike first. The comparison itself still minds case.
        got.sort(Qt::CaseInsensitive);
        bases.sort(Qt::CaseInsensitive);
        QCOMPARE(got, bases);
    }
}

void TestVessmarkFolder::tableTooWideIsRefusedAndUnusableFilesAreNamed_data()
{
    QTest::addColumn<QString>("type");
    // Tells whether the format takes the 17500-byte record; the expected counts and table lists
    // below follow from it.
    QTest::addColumn<bool>("longRecordsFit");
    QTest::newRow("dBASE") << "DBASE" << true;
    QTest::newRow("Paradox") << "PARADOX" << false;
}

// A table of 256 fields is more than either format holds, a record of 17500
// bytes more than a Paradox data block: refused at Create Table with its
// reason and nothing written of it; 255 fields and the other tables are
// backed up. A restore from the folder takes every usable table
// and names on a row of its own each file it cannot use: a SQLite file named
// .db, a 12-byte .dbf.
void TestVessmarkFolder::tableTooWideIsRefusedAndUnusableFilesAreNamed()
{
    QFETCH(QString, type);
    QFETCH(bool, longRecordsFit);
    OPEN_SQLITE(source);
    Database &db = source.db();
    {
        // 70 fields of 250 characters make a record of 17500 bytes while the number of fields
        // stays well under 255, so only the record's length can be the reason for a refusal.
        QStringList columns, marks;
        QVariantList values;
        for (int c = 1; c <= 70; ++c) {
            columns << QStringLiteral("t%1 VARCHAR(250)").arg(c);
            marks << QStringLiteral("?");
            values << QString(250, QLatin1Char('a' + c % 26));
        }
        sql::exec(db, QStringLiteral("CREATE TABLE longrows (%1)").arg(columns.join(QLatin1Char(','))));
        sql::exec(db, QStringLiteral("INSERT INTO longrows VALUES (%1)").arg(marks.join(QLatin1Char(','))), values);
    }
    // One field over the limit and exactly at it. Each value is its column's number, so c255 must
    // read back as 255 after the restore.
    for (const auto &[table, width] : {std::pair{QStringLiteral("wide"), 256}, std::pair{QStringLiteral("edge"), 255}}) {
        QStringList columns, marks;
        QVariantList values;
        for (int c = 1; c <= width; ++c) {
            columns << QStringLiteral("c%1 INTEGER").arg(c);
            marks << QStringLiteral("?");
            values << c;
        }
        sql::exec(db, QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns.join(QLatin1Char(','))));
        sql::exec(db, QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(QLatin1Char(','))), values);
    }
    sql::exec(db, QStringLiteral("CREATE TABLE narrow (id INTEGER, name VARCHAR(10))"));
    sql::exec(db, QStringLiteral("INSERT INTO narrow VALUES (1, 'one')"));

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("backup"));
    QVERIFY(QDir().mkpath(folder));
    const QString there = writeAliases(dir.filePath(QStringLiteral("there.ini")),
                                       {aliasOn(QStringLiteral("Source"), source), directoryAlias(QStringLiteral("Target"), folder, type)});
    const TransferResult backup = transferAll(there, QStringLiteral("Source"), QStringLiteral("Target"), dir.path());
    // Stays empty although tables are refused: a refusal is the status of that table's own row and
    // doesn't end the run.
    QVERIFY2(backup.failure.isEmpty(), qPrintable(backup.failure));
    const QStringList created = statusesOf(backup, QStringLiteral("Create Table"));
    QCOMPARE(created.size(), 4);
    // Of longrows, wide, edge and narrow, dBASE refuses only wide, which leaves 3; Paradox refuses
    // longrows too, which leaves 2.
    const int backedUp = longRecordsFit ? 3 : 2;
    // Given a string, filter looks for it as plain text, so the bar needs no escape here; in the
    // regular expressions below it does.
    QCOMPARE(created.filter(QStringLiteral("|Success")).size(), backedUp);
    const QString wide = created.filter(QRegularExpression(QStringLiteral("^wide\\|"))).value(0);
    QVERIFY2(wide.contains(QLatin1String("256 fields")) && wide.contains(QLatin1String("at most 255")), qPrintable(wide));
    // The pattern covers every extension, so a memo or index file left without its table would be
    // found too.
    QCOMPARE(QDir(folder).entryList({QStringLiteral("wide.*")}, QDir::Files), QStringList());
    const QString longRows = created.filter(QRegularExpression(QStringLiteral("^longrows\\|"))).value(0);
    if (!longRecordsFit) {
        QVERIFY2(longRows.contains(QLatin1String("records of 17500 bytes")), qPrintable(longRows));
        QCOMPARE(QDir(folder).entryList({QStringLiteral("longrows.*")}, QDir::Files), QStringList());
    }
    // The count equals that of the tables created, so no refused table is reported as having had
    // its data moved.
    QCOMPARE(statusesOf(backup, QStringLiteral("Move Data")).filter(QStringLiteral("|Success")).size(), backedUp);
    QCOMPARE(independentRows(fileIn(folder, QStringLiteral("edge") + extensionOf(type))).size(), 1);

    // What else lies in the folder.
    QVERIFY(QFile::copy(source.params().databaseName, QDir(folder).filePath(QStringLiteral("pelodrin.db"))));
    QFile notes(QDir(folder).filePath(QStringLiteral("notes.dbf")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("not a table!");
    notes.close();

    OPEN_SQLITE(restored);
    const QString back = writeAliases(dir.filePath(QStringLiteral("back.ini")),
                                      {directoryAlias(QStringLiteral("Source"), folder, type), aliasOn(QStringLiteral("Target"), restored)});
    const TransferResult restore = transferAll(back, QStringLiteral("Source"), QStringLiteral("Target"), dir.path());
    QVERIFY2(restore.failure.isEmpty(), qPrintable(restore.failure));
    const QStringList restoredTables = longRecordsFit ? QStringList{"edge", "longrows", "narrow"} : QStringList{"edge", "narrow"};
    QCOMPARE(tablesOf(restored.db()), restoredTables);
    QCOMPARE(testdb::rowTexts(restored.db(), QStringLiteral("SELECT id, name FROM narrow")), QStringList{"1|one"});
    QCOMPARE(testdb::rowTexts(restored.db(), QStringLiteral("SELECT c1, c255 FROM edge")), QStringList{"1|255"});
    // Both files are expected in either data row: a .db is reported in a dBASE folder and a .dbf
    // in a Paradox one.
    QStringList refused = statusesOf(restore, QStringLiteral("Create Table")).filter(QStringLiteral("not a usable table"));
    // Sorted so that the checks by position hold in whatever order the files were visited.
    refused.sort();
    QCOMPARE(refused.size(), 2);
    QVERIFY2(refused.at(0).startsWith(QLatin1String("notes.dbf|")) && refused.at(1).startsWith(QLatin1String("pelodrin.db|")),
             qPrintable(refused.join(QLatin1Char('\n'))));
}

void TestVessmarkFolder::killAtEveryRenameLeavesEachTableOldOrNew_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("dBASE") << "DBASE";
    QTest::newRow("Paradox") << "PARADOX";
}

// A backup over an older one is killed at each rename into the folder in
// turn. Whatever the moment, a reader of the folder finds each table with
// its old records or its new ones, each record with its own memo text, or
// finds the table not there; once the folder is opened again (a restore, or
// the next run) each table is there, old or new, and no staging of the
// killed run is left. Both our reader and an independent one read it so.
void TestVessmarkFolder::killAtEveryRenameLeavesEachTableOldOrNew()
{
    QFETCH(QString, type);
    OPEN_SQLITE(source);
    Database &db = source.db();
    const QStringList tables = {QStringLiteral("alpha"), QStringLiteral("beta")};
    // Empties both tables and writes one generation of rows. The text names generation, table and
    // record, so a memo that ended up with the wrong record or table can be told. Repeated 20
    // times, "old alpha 1 " comes to 240 characters, which has to go to the memo file.
    const auto fill = [&](const QString &generation, int rows) {
        for (const QString &table : tables) {
            sql::exec(db, QStringLiteral("DELETE FROM %1").arg(table));
            for (int i = 1; i <= rows; ++i)
                sql::exec(db, QStringLiteral("INSERT INTO %1 (id, note) VALUES (?, ?)").arg(table),
                          {i, QStringLiteral("%1 %2 %3 ").arg(generation, table).arg(i).repeated(20)});
        }
    };
    // Our reader and the independent one, as lines "id|text".
    const auto expected = [&](const QString &table, const QString &generation, int rows) {
        QStringList lines;
        for (int i = 1; i <= rows; ++i)
            lines << QStringLiteral("%1|%2").arg(i).arg(QStringLiteral("%1 %2 %3 ").arg(generation, table).arg(i).repeated(20));
        return lines;
    };
    const auto ours = [&](const QString &path) {
        QStringList lines;
        for (const QVariantList &row : desktop::readRecords(path, TablePasswords()))
            lines << QStringLiteral("%1|%2").arg(row.value(0).toLongLong()).arg(row.value(1).toString());
        return lines;
    };
    // The dBASE decoder gives each record as a JSON array, wrapped in an object here so that it
    // can be parsed as a document. A memo may come as an array with the text as its first item,
    // and the id goes through a double, so that 1 and 1.0 both print as "1".
    const auto theirs = [&](const QString &path) {
        if (type == QLatin1String("PARADOX"))
            return paradoxMemoRows(path);
        QStringList lines;
        for (const QString &row : independentRows(path)) {
            const QJsonArray values = QJsonDocument::fromJson(QStringLiteral("{\"r\":%1}").arg(row).toUtf8()).object().value(QStringLiteral("r")).toArray();
            const QJsonValue text = values.at(1);
            lines << QStringLiteral("%1|%2").arg(qint64(values.at(0).toVariant().toDouble()))
                         .arg(text.isArray() ? text.toArray().at(0).toString() : text.toString());
        }
        return lines;
    };
    for (const QString &table : tables)
        sql::exec(db, QStringLiteral("CREATE TABLE %1 (id INTEGER, note TEXT)").arg(table));
    fill(QStringLiteral("old"), 3);

    QTemporaryDir dir;
    // Holds the finished old backup and is never the target of a killed run; each round starts
    // from a copy of it.
    const QString older = dir.filePath(QStringLiteral("older"));
    const QString folder = dir.filePath(QStringLiteral("backup"));
    QVERIFY(QDir().mkpath(older));
    const QString toOlder = writeAliases(dir.filePath(QStringLiteral("older.ini")),
                                         {aliasOn(QStringLiteral("Source"), source), directoryAlias(QStringLiteral("Target"), older, type)});
    const QString there = writeAliases(dir.filePath(QStringLiteral("there.ini")),
                                       {aliasOn(QStringLiteral("Source"), source), directoryAlias(QStringLiteral("Target"), folder, type)});
    // Has to run before the source is refilled, since the database holds only one generation at a
    // time.
    QCOMPARE(failedSteps(transferAll(toOlder, QStringLiteral("Source"), QStringLiteral("Target"), dir.path())), QStringList());
    fill(QStringLiteral("new"), 5);

    // How many renames into the folder a whole run makes.
    copyFolder(older, folder);
    // Set only once the folder has been prepared, and in the parent, so that the children inherit
    // it. killAtRename is still 0, so this run goes through and only counts.
    watchedFolder = QFile::encodeName(QDir(folder).absolutePath());
    renamesSeen = 0;
    QCOMPARE(failedSteps(transferAll(there, QStringLiteral("Source"), QStringLiteral("Target"), dir.path())), QStringList());
    const int renames = renamesSeen;
    // Two tables, each with a table file and a memo file, make four. With fewer, the loop below
    // would leave some of the moments between files untried.
    QVERIFY(renames >= 4);
    // The texts are in the memo file, not the table file's records.
    QVERIFY(!QDir(folder).entryList({QStringLiteral("alpha.*")}, QDir::Files).filter(QRegularExpression(
                QStringLiteral("\\.(dbt|mb)$"), QRegularExpression::CaseInsensitiveOption)).isEmpty());

    for (int k = 1; k <= renames; ++k) {
        copyFolder(older, folder);
        // The child gets its own copy of the globals. What it sets doesn't reach the parent, whose
        // renames while it completes the folder are therefore never cut short.
        const pid_t child = fork();
        if (child == 0) {
            killAtRename = k;
            renamesSeen = 0;
            transferAll(there, QStringLiteral("Source"), QStringLiteral("Target"), dir.path());
            // _exit and not return: the child must not run on through the test or destroy the
            // temporary directory and database that the parent still uses.
            _exit(0);
        }
        QVERIFY(child > 0);
        int status = 0;
        bool ended = false;
        // WNOHANG returns at once while the child runs, so 6000 turns of 10 ms give it about a
        // minute. After that it is killed and reaped, so a run that hangs fails the test instead
        // of blocking it.
        for (int waited = 0; waited < 6000 && !ended; ++waited) {
            ended = waitpid(child, &status, WNOHANG) == child;
            if (!ended)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!ended) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            QFAIL("the run did not end");
        }
        // An ordinary exit with code 9, as made by the rename above; death by signal 9 would not
        // pass WIFEXITED. Code 0 means the run ended before its k-th rename.
        QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 9, qPrintable(QStringLiteral("rename %1 was not reached").arg(k)));
        const QString moment = QStringLiteral("killed at rename %1 of %2").arg(k).arg(renames);
        // A failed check returns only from this lambda, which is why currentTestFailed is asked
        // after each call. A table may be absent right after the kill, but no longer once the
        // folder has been opened.
        const auto check = [&](bool mayBeMissing) {
            for (const QString &table : tables) {
                const QString file = fileIn(folder, table + extensionOf(type));
                if (file.isEmpty()) {
                    QVERIFY2(mayBeMissing, qPrintable(table + QStringLiteral(" missing, ") + moment));
                    continue;
                }
                const QStringList read = ours(file);
                // The generations differ in both the number of rows and the text, so new records
                // pointing at old memo texts, or the reverse, match neither.
                const bool isOld = read == expected(table, QStringLiteral("old"), 3);
                const bool isNew = read == expected(table, QStringLiteral("new"), 5);
                QVERIFY2(isOld || isNew, qPrintable(table + QStringLiteral(" is neither old nor new, ") + moment + QLatin1Char('\n')
                                                    + read.join(QLatin1Char('\n'))));
                QCOMPARE(theirs(file), read);
            }
        };
        check(true);
        if (QTest::currentTestFailed())
            return;
        // The next opening of the folder completes what the killed run began.
        openDesktopDirectory(folder, type);
        check(false);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(stagingLeft(folder).isEmpty(), qPrintable(moment + QLatin1Char(' ') + stagingLeft(folder).join(QLatin1Char(','))));
    }
    // The renames of later rows and tests are then no longer counted.
    watchedFolder.clear();
}

// A killed run's staging directory, with a table's worth of files in it, is
// removed by the next run into the folder; a run still live in the folder
// (its lock held) keeps its own.
void TestVessmarkFolder::stagingOfDeadRunsGoesThatOfLiveRunsStays()
{
    OPEN_SQLITE(source);
    sql::exec(source.db(), QStringLiteral("CREATE TABLE alpha (id INTEGER)"));
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("backup"));
    QVERIFY(QDir().mkpath(folder));
    const QString dead = QDir(folder).filePath(QStringLiteral(".vessmark-Ab12Cd"));
    const QString live = QDir(folder).filePath(QStringLiteral(".vessmark-Ef34Gh"));
    // Both directories get the same contents, so a lock being held is the only thing that tells
    // them apart.
    for (const QString &staging : {dead, live}) {
        QVERIFY(QDir().mkpath(staging));
        QFile table(QDir(staging).filePath(QStringLiteral("alpha.dbf")));
        QVERIFY(table.open(QIODevice::WriteOnly));
        table.write(QByteArray(100000, 'x'));
    }
    // The lock file exists but nobody holds a lock on it, as after the death of a process, whose
    // locks the system releases.
    QFile deadLock(QDir(dead).filePath(QStringLiteral(".lock")));
    QVERIFY(deadLock.open(QIODevice::WriteOnly));
    deadLock.close();
    const int liveLock = ::open(QFile::encodeName(QDir(live).filePath(QStringLiteral(".lock"))).constData(), O_RDWR | O_CREAT, 0600);
    QVERIFY(liveLock >= 0);
    // flock belongs to the open file description, so another opening of the file is refused the
    // lock even within this same process. LOCK_NB makes the test fail at once if the lock can't be
    // had, instead of waiting.
    QCOMPARE(::flock(liveLock, LOCK_EX | LOCK_NB), 0);

    const QString there = writeAliases(dir.filePath(QStringLiteral("there.ini")),
                                       {aliasOn(QStringLiteral("Source"), source), directoryAlias(QStringLiteral("Target"), folder, QStringLiteral("DBASE"))});
    QCOMPARE(failedSteps(transferAll(there, QStringLiteral("Source"), QStringLiteral("Target"), dir.path())), QStringList());
    QCOMPARE(stagingLeft(folder), QStringList{QStringLiteral(".vessmark-Ef34Gh")});
    ::close(liveLock);
    // Closing the only descriptor released the lock. The directory is otherwise unchanged, yet it
    // now counts as dead and the second run takes it away.
    QCOMPARE(failedSteps(transferAll(there, QStringLiteral("Source"), QStringLiteral("Target"), dir.path())), QStringList());
    QCOMPARE(stagingLeft(folder), QStringList());
}

// Sets up a core application without a GUI, so no display is needed. The moc file is included
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestVessmarkFolder)
#include "tst_vessmark_folder.moc"
