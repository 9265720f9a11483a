#include "AliasTransfer.h"
#include "DesktopTables.h"
#include "Drivers.h"
#include "NameValidation.h"
#include "Sql.h"
#include "TestDatabase.h"
#include "TypeMapping.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace vess;
using namespace vesstest;

// A backup that loses nothing: what a source declares without limits keeps
// every value on each target, and tables whose names a desktop target cuts
// to one name stay apart.
class TestVessmarkBackup : public QObject
{
    Q_OBJECT

private slots:
    void unsizedTextMapsToLongText_data();
    void unsizedTextMapsToLongText();
    void unsizedTextKeepsEveryValue_data();
    void unsizedTextKeepsEveryValue();
    void cutNamesStayApart();
    void desktopTargetKeepsEachTableInItsOwnFile_data();
    void desktopTargetKeepsEachTableInItsOwnFile();
};

void TestVessmarkBackup::unsizedTextMapsToLongText_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("expected");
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
    FieldDesc field;
    field.number = 1;
    field.name = QStringLiteral("remark");
    field.type = source->typeNamed(type)->code;
    const MappedField mapped = typemap::translate(*source, field, *target);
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
    TESTDB_OPEN_SQLITE(source);
    sql::exec(source.db(), QStringLiteral("CREATE TABLE notes (id INTEGER, remark TEXT, memo VARCHAR, code VARCHAR(4))"));
    const QString remark = QStringLiteral("深沟球轴承").repeated(60);
    const QString memo = QStringLiteral("x").repeated(1000);
    QCOMPARE(remark.size(), 300);
    sql::exec(source.db(), QStringLiteral("INSERT INTO notes (id, remark, memo, code) VALUES (1, ?, ?, 'ab')"), {remark, memo});
    sql::exec(source.db(), QStringLiteral("INSERT INTO notes (id, remark, memo, code) VALUES (2, 'short', NULL, 'cd')"));

    QTemporaryDir dir;
    const QString aliases = writeAliases(dir.filePath(QStringLiteral("aliases.ini")),
                                         {aliasOn(QStringLiteral("Source"), source), aliasOn(QStringLiteral("Target"), target),
                                          fileAlias(QStringLiteral("Back"), dir.filePath(QStringLiteral("back.db")))});
    const QStringList expected = {QStringLiteral("1|") + remark + QLatin1Char('|') + memo + QStringLiteral("|ab"),
                                  QStringLiteral("2|short|-|cd")};
    const QString select = QStringLiteral("SELECT id, remark, memo, code FROM notes ORDER BY id");

    const TransferResult there = transferAll(aliases, QStringLiteral("Source"), QStringLiteral("Target"), dir.path());
    QVERIFY2(there.failure.isEmpty(), qPrintable(there.failure));
    QCOMPARE(failedSteps(there), QStringList());
    QCOMPARE(testdb::rowTexts(target.db(), select, {}, QStringLiteral("-")), expected);

    const TransferResult back = transferAll(aliases, QStringLiteral("Target"), QStringLiteral("Back"), dir.path());
    QVERIFY2(back.failure.isEmpty(), qPrintable(back.failure));
    QCOMPARE(failedSteps(back), QStringList());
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
    QCOMPARE(uniqueNames(*dbase, {"SELLTABL", "SELLTABL", "selltabl", "SELLTAB1", "STOCK"}, NameKind::Table, language),
             (QStringList{"SELLTABL", "SELLTAB2", "selltab3", "SELLTAB1", "STOCK"}));
    QStringList many;
    for (int i = 0; i < 12; ++i)
        many << QStringLiteral("ABCDEFGH");
    const QStringList unique = uniqueNames(*dbase, many, NameKind::Table, language);
    QCOMPARE(unique.at(10), QStringLiteral("ABCDEF10"));
    for (const QString &name : unique)
        QVERIFY(name.size() <= 8);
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
    QCOMPARE(first.asked, QStringList());
    QStringList created;
    for (const ReportRow &row : first.rows)
        if (row.Operation == QLatin1String("Create Table"))
            created << row.OldName + QStringLiteral(" -> ") + row.NewName + QLatin1Char('|') + row.Status;
    QCOMPARE(created, (QStringList{"sellinvo -> sellinvo.dbf|Success", "sellinvoice_a -> sellinv1.dbf|Success",
                                   "sellinvoice_b -> sellinv2.dbf|Success"}));
    const QStringList files = {QStringLiteral("sellinvo.dbf"), QStringLiteral("sellinv1.dbf"), QStringLiteral("sellinv2.dbf")};
    for (int i = 0; i < files.size(); ++i) {
        const QList<QVariantList> rows = desktop::readRecords(target.filePath(files.at(i)), {});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(1).toString().trimmed(), tables.at(i));
    }

    const TransferResult again = transferAll(aliases, QStringLiteral("Source"), QStringLiteral("Desk"), dir.path(), tables);
    QVERIFY2(again.failure.isEmpty(), qPrintable(again.failure));
    QCOMPARE(again.asked, (QStringList{"sellinvo", "sellinv1", "sellinv2"}));
}

QTEST_MAIN(TestVessmarkBackup)
#include "tst_vessmark_backup.moc"
