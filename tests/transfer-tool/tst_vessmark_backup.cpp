/*
 * Qt tests that copy tables between databases with transferAll and compare what arrives with what
 * was sent. A test fills a scratch database, writes an alias file naming source and destination,
 * runs the transfer by alias name, then reads the destination back through a reader or a fresh
 * connection. Two tests need no transfer: they ask the type mapping and the name shortening
 * directly. Round trips run in order, since the second transfer reads what the first one wrote.
 * Results are compared as lists of row texts, so a failed comparison shows the row that differs.
 */
#include "AliasTransfer.h"
#include "DatabaseReaders.h"
#include "DesktopFileReaders.h"
#include "Sql.h"
#include "TestDatabase.h"
#include "desktop/DesktopTables.h"
#include "drivers/Drivers.h"
#include "drivers/NameValidation.h"
#include "drivers/TypeMapping.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace vess;
using namespace vesstest;
using databasereaders::psqlRows;
using databasereaders::sqliteRows;

// A backup that loses nothing: what a source declares without limits keeps
// every value on each target, and tables whose names a desktop target cuts
// to one name stay apart.
class TestVessmarkBackup : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots by itself. A slot ending in _data fills the rows for the slot
    // of the same name, which then runs once per row; cutNamesStayApart has no such partner and
    // runs once.
    void unsizedTextMapsToLongText_data();
    void unsizedTextMapsToLongText();
    void unsizedTextKeepsEveryValue_data();
    void unsizedTextKeepsEveryValue();
    void cutNamesStayApart();
    void desktopTargetKeepsEachTableInItsOwnFile_data();
    void desktopTargetKeepsEachTableInItsOwnFile();
    void desktopBackupRestoresTypesAndValues_data();
    void desktopBackupRestoresTypesAndValues();
};

namespace {

// A dealer's goods: 64-bit integers at both ends, a double, a decimal, and
// texts whose blanks and control characters are their own.
const QStringList goodsTable = {
    QStringLiteral("CREATE TABLE goods (id INTEGER PRIMARY KEY, quantity INTEGER, big INTEGER, price REAL, amount NUMERIC(12,2), "
                   "name VARCHAR(20), sold DATE)"),
    QStringLiteral("INSERT INTO goods VALUES (1, 10, 9223372036854775807, 12.5, 1234.56, ' lead', '2024-01-02')"),
    QStringLiteral("INSERT INTO goods VALUES (2, 5, -9223372036854775808, 0.1, 12, char(9), NULL)"),
    QStringLiteral("INSERT INTO goods VALUES (3, 9, 0, 3, -0.5, char(10), '1999-12-31')"),
    QStringLiteral("INSERT INTO goods VALUES (4, NULL, NULL, NULL, NULL, 'x', NULL)"),
};
// Run on both the source and the restored SQLite file, so the two lists can be compared directly.
// The fixed order by id makes row n of one list answer row n of the other.
const QString goodsSelect = QStringLiteral("SELECT id, quantity, big, price, amount, name, sold FROM goods ORDER BY id");

// A column's kind by its declared type: SQLite's affinity rules, with
// dates and decimals told apart, or PostgreSQL's data_type.
QString typeClass(const QString &declared)
{
    // Upper case lets one set of tests serve SQLite's declared names and PostgreSQL's lower-case
    // ones such as "bigint". The order of the tests matters: the first that matches decides.
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("INT")))
        return QStringLiteral("integer");
    // Tested before the text names, so a declared type that begins with NUMERIC or DECIMAL counts
    // as a decimal even if TEXT or CHAR occurs later in it.
    if (t.startsWith(QLatin1String("NUMERIC")) || t.startsWith(QLatin1String("DECIMAL")))
        return QStringLiteral("numeric");
    // PostgreSQL reports a sized string as "character varying", which CHAR catches here.
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("CLOB")))
        return QStringLiteral("text");
    // DOUB catches PostgreSQL's "double precision".
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return QStringLiteral("real");
    // A prefix test, because PostgreSQL's name goes on after the word, as in "timestamp without
    // time zone". DATE below is matched whole.
    if (t.startsWith(QLatin1String("TIMESTAMP")))
        return QStringLiteral("timestamp");
    if (t == QLatin1String("DATE"))
        return QStringLiteral("date");
    // A type no test knows comes back in upper case, which cannot equal one of the lower-case
    // kinds the tests expect, so the failed comparison names it.
    return t;
}

// The kind of each column of a restored table, by the database's own catalogue.
QStringList columnClasses(const testdb::Scratch &db, const QString &table)
{
    QStringList columns;
    if (db.engine() == QLatin1String("postgres")) {
        // Rows arrive as "name|type". ordinal_position keeps the order of declaration, which the
        // expected lists rely on.
        for (const QString &row : psqlRows(db, QStringLiteral("SELECT column_name, data_type FROM information_schema.columns "
                                                              "WHERE table_name = '%1' ORDER BY ordinal_position").arg(table)))
            columns << row.section(QLatin1Char('|'), 0, 0) + QLatin1Char(':') + typeClass(row.section(QLatin1Char('|'), 1));
        return columns;
    }
    // Here each value carries its storage type and quotes, as in str:'id'|str:'INTEGER'. Splitting
    // at the bar and taking what stands between the first two quotes gives "id:integer".
    for (const QString &row : sqliteRows(db.params().databaseName, QStringLiteral("SELECT name, type FROM pragma_table_info('%1')").arg(table)))
        columns << row.section(QLatin1Char('|'), 0, 0).section(QLatin1Char('\''), 1, 1) + QLatin1Char(':')
                       + typeClass(row.section(QLatin1Char('|'), 1).section(QLatin1Char('\''), 1, 1));
    return columns;
}

} // namespace

void TestVessmarkBackup::unsizedTextMapsToLongText_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("expected");
    // Both databases have an unlimited TEXT, while the desktop formats answer with Memo. A
    // PostgreSQL varchar without a length must go the same way, though its type name is that of a
    // sized string.
    QTest::newRow("SQLite TEXT to PostgreSQL") << "SQLITE" << "TEXT" << "POSTGRES" << "TEXT";
    QTest::newRow("SQLite TEXT to SQLite") << "SQLITE" << "TEXT" << "SQLITE" << "TEXT";
    QTest::newRow("SQLite TEXT to Paradox") << "SQLITE" << "TEXT" << "PARADOX" << "Memo";
    QTest::newRow("SQLite TEXT to dBASE") << "SQLITE" << "TEXT" << "DBASE" << "Memo";
    QTest::newRow("PostgreSQL varchar to PostgreSQL") << "POSTGRES" << "VARCHAR" << "POSTGRES" << "TEXT";
    QTest::newRow("PostgreSQL varchar to dBASE") << "POSTGRES" << "VARCHAR" << "DBASE" << "Memo";
}

// Text declared without a size becomes the target's long text, never a
// string of a guessed width.
void TestVessmarkBackup::unsizedTextMapsToLongText()
{
    QFETCH(QString, from);
    QFETCH(QString, type);
    QFETCH(QString, to);
    QFETCH(QString, expected);
    const DriverDesc *source = drivers::find(from);
    const DriverDesc *target = drivers::find(to);
    // Only number, name and type are set. Leaving the size out is the point of the test: translate
    // has to choose a type without knowing a width.
    FieldDesc field;
    field.number = 1;
    field.name = QStringLiteral("remark");
    field.type = source->typeNamed(type)->code;
    const MappedField mapped = typemap::translate(*source, field, *target);
    // The mapping yields a type code of the target driver, so the code is looked up in the
    // target's own list before the names are compared.
    QCOMPARE(target->type(mapped.type)->name, expected);
}

void TestVessmarkBackup::unsizedTextKeepsEveryValue_data()
{
    testdb::addEngineRows();
}

// A 300-character remark and a longer note in columns without a size reach
// the target whole, and come back from it whole into a new file.
void TestVessmarkBackup::unsizedTextKeepsEveryValue()
{
    TESTDB_OPEN(target);
    // The source is a SQLite file in each run; the data rows vary the engine of the target.
    TESTDB_OPEN_SQLITE(source);
    // remark and memo have no size, one declared TEXT and the other VARCHAR. The sized code column
    // goes along to show that a short string beside them survives as well.
    sql::exec(source.db(), QStringLiteral("CREATE TABLE notes (id INTEGER, remark TEXT, memo VARCHAR, code VARCHAR(4))"));
    const QString remark = QStringLiteral("深沟球轴承").repeated(60);
    const QString memo = QStringLiteral("x").repeated(1000);
    // Five characters repeated 60 times. In UTF-8 they take 900 bytes, so a limit counted in bytes
    // would show up earlier than one counted in characters. The check also catches a compiler that
    // misreads the literal.
    QCOMPARE(remark.size(), 300);
    sql::exec(source.db(), QStringLiteral("INSERT INTO notes (id, remark, memo, code) VALUES (1, ?, ?, 'ab')"), {remark, memo});
    sql::exec(source.db(), QStringLiteral("INSERT INTO notes (id, remark, memo, code) VALUES (2, 'short', NULL, 'cd')"));

    QTemporaryDir dir;
    const QString aliases = writeAliases(dir.filePath(QStringLiteral("aliases.ini")),
                                         {aliasOn(QStringLiteral("Source"), source), aliasOn(QStringLiteral("Target"), target),
                                          fileAlias(QStringLiteral("Back"), dir.filePath(QStringLiteral("back.db")))});
    // The "-" stands for NULL, as asked for in the rowTexts calls below; it keeps the missing memo
    // of row 2 apart from an empty string.
    const QStringList expected = {QStringLiteral("1|") + remark + QLatin1Char('|') + memo + QStringLiteral("|ab"),
                                  QStringLiteral("2|short|-|cd")};
    const QString select = QStringLiteral("SELECT id, remark, memo, code FROM notes ORDER BY id");

    const TransferResult there = transferAll(aliases, QStringLiteral("Source"), QStringLiteral("Target"), dir.path());
    // The two checks cover different things: failure tells of the run as a whole, failedSteps of
    // single steps in its report. Printing the text makes a broken run readable.
    QVERIFY2(there.failure.isEmpty(), qPrintable(there.failure));
    QCOMPARE(failedSteps(there), QStringList());
    QCOMPARE(testdb::rowTexts(target.db(), select, {}, QStringLiteral("-")), expected);

    // Reads the target just filled, not the original source, so a value cut on the first leg could
    // not reappear here.
    const TransferResult back = transferAll(aliases, QStringLiteral("Target"), QStringLiteral("Back"), dir.path());
    QVERIFY2(back.failure.isEmpty(), qPrintable(back.failure));
    QCOMPARE(failedSteps(back), QStringList());
    // Opened only after the transfer, over a connection of its own, so the rows are read from the
    // finished file.
    Database restored(QStringLiteral("back"));
    ConnectionParams p;
    p.driver = QStringLiteral("SQLITE");
    p.databaseName = dir.filePath(QStringLiteral("back.db"));
    restored.configure(p);
    QVERIFY(restored.connect());
    QCOMPARE(testdb::rowTexts(restored, select, {}, QStringLiteral("-")), expected);
}

// Names cut to one are told apart by a number at their end, within the
// driver's limit; the first keeps its name and no table takes another's.
void TestVessmarkBackup::cutNamesStayApart()
{
    const DriverDesc *dbase = drivers::find(QStringLiteral("DBASE"));
    const LanguageDriver language = LanguageDriver::defaultDriver();
    // The second SELLTABL would become SELLTAB1, but a later table already has that name, so it
    // gets 2. "selltabl" clashes regardless of case, finds 1 and 2 taken and gets 3, keeping its
    // lower case.
    QCOMPARE(uniqueNames(*dbase, {"SELLTABL", "SELLTABL", "selltabl", "SELLTAB1", "STOCK"}, NameKind::Table, language),
             (QStringList{"SELLTABL", "SELLTAB2", "selltab3", "SELLTAB1", "STOCK"}));
    QStringList many;
    for (int i = 0; i < 12; ++i)
        many << QStringLiteral("ABCDEFGH");
    const QStringList unique = uniqueNames(*dbase, many, NameKind::Table, language);
    // From the tenth clash on, the number has two digits and the stem gives up another letter:
    // ABCDEFG9 is followed by ABCDEF10, still eight characters.
    QCOMPARE(unique.at(10), QStringLiteral("ABCDEF10"));
    for (const QString &name : unique)
        QVERIFY(name.size() <= 8);
    // A set drops duplicates, so twelve entries left of twelve names means that no two are equal.
    QCOMPARE(QSet<QString>(unique.cbegin(), unique.cend()).size(), 12);
}

void TestVessmarkBackup::desktopTargetKeepsEachTableInItsOwnFile_data()
{
    testdb::addEngineRows();
}

// Three tables whose names a dBASE target cuts to "sellinvo" become three
// files, the report says which table became which file, and a second run
// into the same directory asks about each table by its name.
void TestVessmarkBackup::desktopTargetKeepsEachTableInItsOwnFile()
{
    TESTDB_OPEN(source);
    const QStringList tables = {QStringLiteral("sellinvo"), QStringLiteral("sellinvoice_a"), QStringLiteral("sellinvoice_b")};
    for (const QString &table : tables) {
        sql::exec(source.db(), QStringLiteral("CREATE TABLE %1 (id INTEGER, name VARCHAR(20))").arg(table));
        // Each table holds its own full name as its one value, so a file can later be traced to
        // the table it came from.
        sql::exec(source.db(), QStringLiteral("INSERT INTO %1 (id, name) VALUES (1, ?)").arg(table), {table});
    }
    QTemporaryDir dir;
    QDir target(dir.filePath(QStringLiteral("dbase")));
    QVERIFY(QDir().mkpath(target.path()));
    const QString aliases = writeAliases(dir.filePath(QStringLiteral("aliases.ini")),
                                         {aliasOn(QStringLiteral("Source"), source),
                                          directoryAlias(QStringLiteral("Desk"), target.path(), QStringLiteral("DBASE"))});

    const TransferResult first = transferAll(aliases, QStringLiteral("Source"), QStringLiteral("Desk"), dir.path(), tables);
    QVERIFY2(first.failure.isEmpty(), qPrintable(first.failure));
    // The directory is still empty, so there is nothing to ask about.
    QCOMPARE(first.asked, QStringList());
    QStringList created;
    for (const ReportRow &row : first.rows)
        if (row.Operation == QLatin1String("Create Table"))
            created << row.OldName + QStringLiteral(" -> ") + row.NewName + QLatin1Char('|') + row.Status;
    // The first table is exactly eight letters long and keeps its name. The other two are cut to
    // the same eight letters and give up the last one for a number.
    QCOMPARE(created, (QStringList{"sellinvo -> sellinvo.dbf|Success", "sellinvoice_a -> sellinv1.dbf|Success",
                                   "sellinvoice_b -> sellinv2.dbf|Success"}));
    const QStringList files = {QStringLiteral("sellinvo.dbf"), QStringLiteral("sellinv1.dbf"), QStringLiteral("sellinv2.dbf")};
    for (int i = 0; i < files.size(); ++i) {
        const QList<QVariantList> rows = desktop::readRecords(target.filePath(files.at(i)), {});
        QCOMPARE(rows.size(), 1);
        // Column 1 is name. Trimming drops the blanks a fixed-width text field may be padded with;
        // the comparison then proves that no table overwrote another's file.
        QCOMPARE(rows.first().value(1).toString().trimmed(), tables.at(i));
    }

    const TransferResult again = transferAll(aliases, QStringLiteral("Source"), QStringLiteral("Desk"), dir.path(), tables);
    QVERIFY2(again.failure.isEmpty(), qPrintable(again.failure));
    // The questions must carry the numbered names. Asking three times about "sellinvo" would leave
    // the user unable to tell which table is meant.
    QCOMPARE(again.asked, (QStringList{"sellinvo", "sellinv1", "sellinv2"}));
}

void TestVessmarkBackup::desktopBackupRestoresTypesAndValues_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("format");
    // Two formats by two engines give four rows, named like "DBASE into postgres". The engine is
    // the one restored into; the source stays SQLite.
    for (const char *format : {"DBASE", "PARADOX"})
        for (const char *engine : {"sqlite", "postgres"})
            QTest::addRow("%s into %s", format, engine) << QString::fromLatin1(engine) << QString::fromLatin1(format);
}

// A SQLite database backed up into a folder of desktop tables and restored:
// every column comes back of its kind where the file's field type holds it
// (integers as integers, decimals as decimals), every value as it was, texts
// with their own blanks, tabs and newlines. A number field without decimals
// whose values go beyond 64 bits, and a Paradox decimal of more digits than
// a double holds, come back as decimals, digit for digit.
void TestVessmarkBackup::desktopBackupRestoresTypesAndValues()
{
    QFETCH(QString, format);
    TESTDB_OPEN(restored);
    TESTDB_OPEN_SQLITE(source);
    for (const QString &statement : goodsTable)
        sql::exec(source.db(), statement);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("desk"));
    QVERIFY(QDir().mkpath(folder));
    const QString aliases = writeAliases(dir.filePath(QStringLiteral("aliases.ini")),
                                         {aliasOn(QStringLiteral("Source"), source), directoryAlias(QStringLiteral("Desk"), folder, format),
                                          aliasOn(QStringLiteral("Restored"), restored)});

    const TransferResult backup = transferAll(aliases, QStringLiteral("Source"), QStringLiteral("Desk"), dir.path());
    QVERIFY2(backup.failure.isEmpty(), qPrintable(backup.failure));
    // dBASE keeps no index files: the key's index is reported as not supported.
    const QStringList failed = failedSteps(backup);
    // The lookbehind keeps the entries that do not end in ": not supported". Joined, they must be
    // empty, and if not, the message lists the steps that failed.
    QCOMPARE(failed.filter(QRegularExpression(QStringLiteral("(?<!: not supported)$"))).join(QLatin1Char('\n')), QString());
    const bool dbase = format == QLatin1String("DBASE");
    // The files as a reader of the format sees them.
    if (dbase) {
        const QStringList written = desktopfilereaders::dbaseRows(QDir(folder).filePath(QStringLiteral("goods.dbf")));
        // Width 20 is just enough for -9223372036854775808: 19 digits and the sign. Only the start
        // of the header is compared; the rows below cover the remaining columns by value.
        QVERIFY2(written.value(0).startsWith(QLatin1String("id:N20.0|quantity:N20.0|big:N20.0|price:F")), qPrintable(written.value(0)));
        QCOMPARE(written.mid(1), QStringList({
            QStringLiteral(R"(["1", "10", "9223372036854775807", "12.5", "1234.56", " lead", "20240102"])"),
            QStringLiteral(R"(["2", "5", "-9223372036854775808", "0.1", "12.00", "\t", null])"),
            QStringLiteral(R"(["3", "9", "0", "3.0", "-0.50", "\n", "19991231"])"),
            QStringLiteral(R"(["4", null, null, null, null, "x", null])")}));
    } else {
        const QStringList written = desktopfilereaders::paradoxRows(QDir(folder).filePath(QStringLiteral("goods.db")));
        // Integers go into decimal fields without places, which hold both 64-bit ends. The amount
        // has two places, so 12 is read back as 12.00.
        QCOMPARE(written.value(0), QStringLiteral("id:BCD0|quantity:BCD0|big:BCD0|price:Number|amount:BCD2|name:Alpha20|sold:Date"));
        QCOMPARE(written.mid(1), QStringList({
            QStringLiteral(R"(["1", "10", "9223372036854775807", "12.5", "1234.56", " lead", "2024-01-02"])"),
            QStringLiteral(R"(["2", "5", "-9223372036854775808", "0.1", "12.00", "\t", null])"),
            QStringLiteral(R"(["3", "9", "0", "3.0", "-0.50", "\n", "1999-12-31"])"),
            QStringLiteral(R"(["4", null, null, null, null, "x", null])")}));
    }

    // A table of another program's: numbers beyond 64 bits and beyond a double.
    const QString wide = QDir(folder).filePath(dbase ? QStringLiteral("wide.dbf") : QStringLiteral("wide.db"));
    {
        using namespace vess;
        // The count field has the same width of 20 as the integers of goods.dbf, yet must come
        // back as a decimal while those come back as integers. Width alone therefore cannot decide
        // the kind; the values do.
        const QList<DesktopField> fields = dbase ? QList<DesktopField>{{QStringLiteral("id"), drivers::dbf::Numeric, 4},
                                                                       {QStringLiteral("count"), drivers::dbf::Numeric, 20}}
                                                 : QList<DesktopField>{{QStringLiteral("id"), drivers::px::Short},
                                                                       {QStringLiteral("count"), drivers::px::Bcd, 32, 0},
                                                                       {QStringLiteral("total"), drivers::px::Bcd, 32, 2}};
        auto writer = dbase ? DesktopTableWriter::createDbase(wide, fields, LanguageDriver::defaultDriver())
                            : DesktopTableWriter::createParadox(wide, fields, LanguageDriver::defaultDriver());
        // 99999999999999999999 has 20 digits, where the largest 64-bit integer has 19. The third
        // value has 20 significant digits, more than a double's 17 at best. It belongs to the
        // Paradox total; the dBASE table has no such field.
        writer->append({1, QStringLiteral("99999999999999999999"), QStringLiteral("123456789012345678.25")});
        writer->append({2, 7, 1});
        // The file must be complete before the restore reads it, and the enclosing block ends the
        // writer's life before that.
        writer->close();
    }

    // No table list is given, so the restore takes in the added wide table along with goods.
    const TransferResult back = transferAll(aliases, QStringLiteral("Desk"), QStringLiteral("Restored"), dir.path());
    QVERIFY2(back.failure.isEmpty(), qPrintable(back.failure));
    QCOMPARE(columnClasses(restored, QStringLiteral("goods")),
             QStringList({"id:integer", "quantity:integer", "big:integer", "price:real", "amount:numeric", "name:text", "sold:date"}));
    QCOMPARE(failedSteps(back).join(QLatin1Char('\n')), QString());
    QCOMPARE(columnClasses(restored, QStringLiteral("wide")),
             dbase ? QStringList({"id:integer", "count:numeric"}) : QStringList({"id:integer", "count:numeric", "total:numeric"}));
    // Shows that quantity works as a number. Of 10, 5, 9 and NULL, two exceed 5 and the largest is
    // 10. Compared as text in SQLite, "10" would sort below "5", giving a count of 1 and a maximum
    // of 9.
    const QString counted = QStringLiteral("SELECT count(*), max(quantity) FROM goods WHERE quantity > 5");
    if (restored.engine() == QLatin1String("postgres")) {
        QCOMPARE(psqlRows(restored, counted), QStringList{QStringLiteral("2|10")});
        // to_json writes the tab and newline as visible escapes; a raw newline would split the row
        // in psql's line output. NULL shows as nothing between the bars.
        QCOMPARE(psqlRows(restored, QStringLiteral("SELECT id, quantity, big, price, amount, to_json(name), sold FROM goods ORDER BY id")),
                 QStringList({QStringLiteral(R"(1|10|9223372036854775807|12.5|1234.56|" lead"|2024-01-02)"),
                              QStringLiteral(R"(2|5|-9223372036854775808|0.1|12.00|"\t"|)"),
                              QStringLiteral(R"(3|9|0|3|-0.50|"\n"|1999-12-31)"),
                              QStringLiteral(R"(4|||||"x"|)")}));
        QCOMPARE(psqlRows(restored, QStringLiteral("SELECT * FROM wide ORDER BY id")),
                 dbase ? QStringList({QStringLiteral("1|99999999999999999999"), QStringLiteral("2|7")})
                       : QStringList({QStringLiteral("1|99999999999999999999|123456789012345678.25"), QStringLiteral("2|7|1.00")}));
    } else {
        const QString file = restored.params().databaseName;
        QCOMPARE(sqliteRows(file, counted), QStringList{QStringLiteral("int:2|int:10")});
        // The source itself is the yardstick. Since the reader marks storage types, an integer
        // restored as text would fail even with the same digits.
        QCOMPARE(sqliteRows(file, goodsSelect), sqliteRows(source.params().databaseName, goodsSelect));
        // The decimals are expected as text, the 7 included, because a SQLite number column would
        // turn 99999999999999999999 into a double and lose digits. The total of 1 has no padded
        // places here, unlike PostgreSQL's 1.00.
        QCOMPARE(sqliteRows(file, QStringLiteral("SELECT * FROM wide ORDER BY id")),
                 dbase ? QStringList({QStringLiteral("int:1|str:'99999999999999999999'"), QStringLiteral("int:2|str:'7'")})
                       : QStringList({QStringLiteral("int:1|str:'99999999999999999999'|str:'123456789012345678.25'"),
                                      QStringLiteral("int:2|str:'7'|str:'1'")}));
    }
}

// Supplies main and runs the slots. The class is defined in a .cpp file, so moc's output has to be
// included after it.
QTEST_MAIN(TestVessmarkBackup)
#include "tst_vessmark_backup.moc"
