/*
 * Runs whole-database transfers between throwaway SQLite and PostgreSQL databases and checks the
 * structure and rows that arrive. A typical test builds tables with SQL on the source, calls
 * transferBetween, then compares the target through targetRows and targetForeignKeys. Both helpers
 * bring the two engines to the same text form, so one expected list serves either target. The
 * tests look at the transfer's failure text before the target's contents, so a broken run shows
 * its own message rather than a row mismatch. Scratch databases must pass their readiness check
 * before db() is used.
 */
#include "AliasTransfer.h"
#include "PythonReader.h"
#include "Sql.h"
#include "core/VessmarkTexts.h"

#include <QTemporaryDir>
#include <QTest>

using namespace vess;
using namespace vesstest;

// How a source's structure arrives between SQL engines: each table read by
// its own name and on its own, foreign keys with their actions, views named
// in the report as not copied.
namespace {

// A macro rather than a function because QFAIL and QSKIP return from the function they stand in,
// so it has to be written directly in the test body. A SQLite database that is not ready fails the
// test; a PostgreSQL one only skips it, unless testdb::postgresRequired() says otherwise. The
// argument is evaluated more than once, so pass a plain variable.
#define REQUIRE_READY(scratch)                                                                     \
    if (!(scratch).ready()) {                                                                      \
        if ((scratch).engine() == QLatin1String("sqlite") || testdb::postgresRequired())           \
            QFAIL(qPrintable((scratch).problem()));                                                \
        QSKIP(qPrintable((scratch).problem()));                                                    \
    }

// Makes four rows, from "sqlite to sqlite" to "postgres to postgres", so same-engine transfers are
// covered as well. The column names must match the QFETCH names in the tests that use these rows.
void addEnginePairs()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    for (const char *from : {"sqlite", "postgres"})
        for (const char *to : {"sqlite", "postgres"})
            QTest::addRow("%s to %s", from, to) << QString::fromLatin1(from) << QString::fromLatin1(to);
}

// The rows of a query on the target: a SQLite file read by python's sqlite3,
// a PostgreSQL database by a plain query. Values joined by "|", NULL as NULL.
QStringList targetRows(testdb::Scratch &target, const QString &select)
{
    if (target.engine() == QLatin1String("postgres"))
        return testdb::rowTexts(target.db(), select, {}, QStringLiteral("NULL"));
    // The query is pasted into a Python string between triple single quotes, so it must not end in
    // a single quote, contain three in a row, or rely on backslashes. mode=ro keeps the check from
    // changing the target or creating a missing file. Values go through Python's str(), so a real
    // 40 reads as "40.0".
    const QString script = QStringLiteral("import sqlite3, sys\n"
                                          "c = sqlite3.connect('file:' + sys.argv[1] + '?mode=ro', uri=True)\n"
                                          "for r in c.execute(%1):\n"
                                          "    print('|'.join('NULL' if v is None else str(v) for v in r))\n")
                               .arg(QStringLiteral("'''") + select + QStringLiteral("'''"));
    QStringList rows = pythonreader::rows(script, target.params().databaseName, QStringLiteral("python could not read the target"));
    // Drops blank lines from the script's output. A row whose whole text is empty, such as a
    // single column holding '', is lost with them; a row of two empty columns still reads "|" and
    // stays.
    rows.removeAll(QString());
    return rows;
}

// Every table of one scratch database into another, as the wizard runs it.
TransferResult transferBetween(testdb::Scratch &from, testdb::Scratch &to, const QTemporaryDir &dir)
{
    // The alias file lives in the caller's temporary directory, which is deleted with its
    // QTemporaryDir, so dir has to outlive the transfer. The two alias names written here must
    // match those handed to transferAll.
    const QString aliases = writeAliases(dir.filePath(QStringLiteral("aliases.ini")),
                                         {aliasOn(QStringLiteral("Source"), from), aliasOn(QStringLiteral("Target"), to)});
    return transferAll(aliases, QStringLiteral("Source"), QStringLiteral("Target"), dir.path());
}

// The foreign keys of the target's tables: "table|master|on delete|on update".
QStringList targetForeignKeys(testdb::Scratch &target)
{
    if (target.engine() == QLatin1String("postgres"))
        return targetRows(target, QStringLiteral(
            "SELECT c.relname, m.relname, "
            "CASE k.confdeltype WHEN 'a' THEN 'NO ACTION' WHEN 'r' THEN 'RESTRICT' WHEN 'c' THEN 'CASCADE' "
            "WHEN 'n' THEN 'SET NULL' ELSE 'SET DEFAULT' END, "
            "CASE k.confupdtype WHEN 'a' THEN 'NO ACTION' WHEN 'r' THEN 'RESTRICT' WHEN 'c' THEN 'CASCADE' "
            "WHEN 'n' THEN 'SET NULL' ELSE 'SET DEFAULT' END "
            "FROM pg_constraint k JOIN pg_class c ON c.oid = k.conrelid JOIN pg_class m ON m.oid = k.confrelid "
            "WHERE k.contype = 'f' ORDER BY 1, 2"));
    return targetRows(target, QStringLiteral("SELECT DISTINCT t.name, f.\"table\", f.on_delete, f.on_update FROM sqlite_master t, "
                                             "pragma_foreign_key_list(t.name) f WHERE t.type = 'table' ORDER BY 1, 2"));
}

// The report's rows of one operation: "new name|status".
QStringList reportRows(const TransferResult &r, const QString &operation)
{
    // Rows keep the order of the report, so expected lists depend on that order too.
    QStringList rows;
    for (const ReportRow &row : r.rows)
        if (row.Operation == operation)
            rows << row.NewName + QLatin1Char('|') + row.Status;
    return rows;
}

} // namespace

// Qt Test finds the tests through the private slots and runs each one once for every row its _data
// partner adds. The partner must carry the same name plus "_data", or the test gets no rows and
// its QFETCH fails.
class TestVessmarkStructure : public QObject
{
    Q_OBJECT

private slots:
    void aDottedNameIsReadAsItself_data() { addEnginePairs(); }
    void aDottedNameIsReadAsItself();
    void aParentIsReadWithoutItsChildren_data() { testdb::addEngineRows(); }
    void aParentIsReadWithoutItsChildren();
    void foreignKeyActionsAreKept_data() { addEnginePairs(); }
    void foreignKeyActionsAreKept();
    void aKeyTheTargetCannotHoldIsReportedChanged_data() { testdb::addEngineRows(); }
    void aKeyTheTargetCannotHoldIsReportedChanged();
    void viewsAreNamedAsNotCopied_data() { testdb::addEngineRows(); }
    void viewsAreNamedAsNotCopied();
};

// A table named "main.goods" beside goods, and one referring to it: each
// arrives with its own rows, the dotted one under a name the target takes,
// and the key refers to it there.
void TestVessmarkStructure::aDottedNameIsReadAsItself()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    testdb::Scratch source(from);
    REQUIRE_READY(source);
    testdb::Scratch target(to);
    REQUIRE_READY(target);
    Database &db = source.db();
    sql::exec(db, QStringLiteral("CREATE TABLE goods (id integer PRIMARY KEY, name varchar(20))"));
    // The quotes make the dot part of the name. Unquoted, main.goods means table goods in schema
    // main, which in SQLite is the plain goods table. The two tables share no ids (1 and 2 against
    // 7 to 9), so reading one in place of the other shows up at once.
    sql::exec(db, QStringLiteral("CREATE TABLE \"main.goods\" (id integer PRIMARY KEY, name varchar(20))"));
    sql::exec(db, QStringLiteral("CREATE TABLE lines (id integer PRIMARY KEY, goods integer REFERENCES \"main.goods\" (id))"));
    sql::exec(db, QStringLiteral("INSERT INTO goods VALUES (1, 'plain'), (2, 'plain 2')"));
    sql::exec(db, QStringLiteral("INSERT INTO \"main.goods\" VALUES (7, 'dotted'), (8, 'dotted 2'), (9, 'dotted 3')"));
    // Id 8 exists only in the dotted table, so this row can satisfy a key to main_goods but not
    // one wrongly pointed at goods.
    sql::exec(db, QStringLiteral("INSERT INTO lines VALUES (1, 8)"));

    QTemporaryDir dir;
    const TransferResult moved = transferBetween(source, target, dir);
    QVERIFY2(moved.failure.isEmpty(), qPrintable(moved.failure));
    QVERIFY2(failedSteps(moved).isEmpty(), qPrintable(failedSteps(moved).join(QLatin1Char('\n'))));
    QCOMPARE(targetRows(target, QStringLiteral("SELECT id, name FROM goods ORDER BY id")), QStringList({"1|plain", "2|plain 2"}));
    QCOMPARE(targetRows(target, QStringLiteral("SELECT id, name FROM main_goods ORDER BY id")),
             QStringList({"7|dotted", "8|dotted 2", "9|dotted 3"}));
    QCOMPARE(targetRows(target, QStringLiteral("SELECT id, goods FROM lines")), QStringList{"1|8"});
    QCOMPARE(targetForeignKeys(target), QStringList{"lines|main_goods|NO ACTION|NO ACTION"});
}

// PostgreSQL: a parent with an inheriting child and a partitioned table with
// its partitions. Each table arrives with its own rows only: the child's and
// the partitions' rows once, under their own tables.
void TestVessmarkStructure::aParentIsReadWithoutItsChildren()
{
    TESTDB_OPEN(target);
    // Inheritance and partitions exist only in PostgreSQL, so the source engine is fixed and the
    // test rows vary the target.
    testdb::Scratch source(QStringLiteral("postgres"));
    REQUIRE_READY(source);
    Database &db = source.db();
    sql::exec(db, QStringLiteral("CREATE TABLE parts (id integer PRIMARY KEY, name text)"));
    // The child takes id and name from parts and puts grade after them, hence the three values
    // inserted below. On the source a plain SELECT from parts also returns the child's row, three
    // rows in all; its own rows need ONLY.
    sql::exec(db, QStringLiteral("CREATE TABLE special_parts (grade integer) INHERITS (parts)"));
    sql::exec(db, QStringLiteral("CREATE TABLE readings (id integer, region text) PARTITION BY LIST (region)"));
    sql::exec(db, QStringLiteral("CREATE TABLE readings_east PARTITION OF readings FOR VALUES IN ('east')"));
    sql::exec(db, QStringLiteral("CREATE TABLE readings_west PARTITION OF readings FOR VALUES IN ('west')"));
    sql::exec(db, QStringLiteral("INSERT INTO parts VALUES (1, 'a'), (2, 'b')"));
    sql::exec(db, QStringLiteral("INSERT INTO special_parts VALUES (3, 'c', 5)"));
    // PostgreSQL routes each row by region: 1 and 3 go to readings_east, 2 to readings_west, and
    // readings itself stores none.
    sql::exec(db, QStringLiteral("INSERT INTO readings VALUES (1, 'east'), (2, 'west'), (3, 'east')"));

    QTemporaryDir dir;
    const TransferResult moved = transferBetween(source, target, dir);
    QVERIFY2(moved.failure.isEmpty(), qPrintable(moved.failure));
    QVERIFY2(failedSteps(moved).isEmpty(), qPrintable(failedSteps(moved).join(QLatin1Char('\n'))));
    // The query has no ONLY, so on a PostgreSQL target it also shows that special_parts arrived as
    // an independent table: were it still inheriting, row 3 would be listed here.
    QCOMPARE(targetRows(target, QStringLiteral("SELECT id, name FROM parts ORDER BY id")), QStringList({"1|a", "2|b"}));
    QCOMPARE(targetRows(target, QStringLiteral("SELECT id, name, grade FROM special_parts")), QStringList{"3|c|5"});
    // Zero holds only if the partitions arrive detached from readings; a partitioned table would
    // count all three rows.
    QCOMPARE(targetRows(target, QStringLiteral("SELECT count(*) FROM readings")), QStringList{"0"});
    QCOMPARE(targetRows(target, QStringLiteral("SELECT id FROM readings_east ORDER BY id")), QStringList({"1", "3"}));
    QCOMPARE(targetRows(target, QStringLiteral("SELECT id FROM readings_west")), QStringList{"2"});
}

// Keys with every action SQLite and PostgreSQL share arrive with the same
// actions, and the target acts on them.
void TestVessmarkStructure::foreignKeyActionsAreKept()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    testdb::Scratch source(from);
    REQUIRE_READY(source);
    testdb::Scratch target(to);
    REQUIRE_READY(target);
    Database &db = source.db();
    sql::exec(db, QStringLiteral("CREATE TABLE orders (id integer PRIMARY KEY, name varchar(20))"));
    sql::exec(db, QStringLiteral("CREATE TABLE lines (id integer PRIMARY KEY, orders integer REFERENCES orders (id) "
                                 "ON DELETE CASCADE ON UPDATE CASCADE)"));
    sql::exec(db, QStringLiteral("CREATE TABLE notes (id integer PRIMARY KEY, orders integer REFERENCES orders (id) "
                                 "ON DELETE SET NULL ON UPDATE RESTRICT)"));
    // ON UPDATE is left out, so the expected action is the default, NO ACTION; the table plain
    // leaves out both.
    sql::exec(db, QStringLiteral("CREATE TABLE marks (id integer PRIMARY KEY, orders integer REFERENCES orders (id) "
                                 "ON DELETE SET DEFAULT)"));
    sql::exec(db, QStringLiteral("CREATE TABLE plain (id integer PRIMARY KEY, orders integer REFERENCES orders (id))"));
    // The tables marks and plain stay empty on purpose of the later delete: a row in plain
    // pointing at order 1 would make its NO ACTION key refuse it.
    sql::exec(db, QStringLiteral("INSERT INTO orders VALUES (1, 'a'), (2, 'b')"));
    sql::exec(db, QStringLiteral("INSERT INTO lines VALUES (10, 1), (11, 2)"));
    sql::exec(db, QStringLiteral("INSERT INTO notes VALUES (20, 1), (21, 2)"));

    QTemporaryDir dir;
    const TransferResult moved = transferBetween(source, target, dir);
    QVERIFY2(moved.failure.isEmpty(), qPrintable(moved.failure));
    QVERIFY2(failedSteps(moved).isEmpty(), qPrintable(failedSteps(moved).join(QLatin1Char('\n'))));
    QCOMPARE(targetForeignKeys(target), QStringList({"lines|orders|CASCADE|CASCADE", "marks|orders|SET DEFAULT|NO ACTION",
                                                     "notes|orders|SET NULL|RESTRICT", "plain|orders|NO ACTION|NO ACTION"}));

    // The delete goes through the scratch's own connection, because targetRows opens a SQLite file
    // read-only. SQLite acts on foreign keys only on connections that have them switched on, so
    // this step depends on target.db() enforcing them.
    Database &copy = target.db();
    sql::exec(copy, QStringLiteral("DELETE FROM orders WHERE id = 1"));
    QCOMPARE(testdb::rowTexts(copy, QStringLiteral("SELECT id, orders FROM lines ORDER BY id")), QStringList{"11|2"});
    QCOMPARE(testdb::rowTexts(copy, QStringLiteral("SELECT id, orders FROM notes ORDER BY id"), {}, QStringLiteral("NULL")),
             QStringList({"20|NULL", "21|2"}));
}

// PostgreSQL's SET NULL of some of a key's columns, which neither target
// writes: the key is made without it and its row says what was not kept.
void TestVessmarkStructure::aKeyTheTargetCannotHoldIsReportedChanged()
{
    TESTDB_OPEN(target);
    testdb::Scratch source(QStringLiteral("postgres"));
    REQUIRE_READY(source);
    Database &db = source.db();
    sql::exec(db, QStringLiteral("CREATE TABLE shops (shop integer, id integer, PRIMARY KEY (shop, id))"));
    // Deleting a shop would empty only customer and leave the shop column as it is. ON UPDATE
    // CASCADE is there to show that losing one action does not cost the key its other one.
    sql::exec(db, QStringLiteral("CREATE TABLE visits (id integer PRIMARY KEY, shop integer, customer integer, "
                                 "CONSTRAINT visit_customer FOREIGN KEY (shop, customer) REFERENCES shops (shop, id) "
                                 "ON DELETE SET NULL (customer) ON UPDATE CASCADE)"));
    sql::exec(db, QStringLiteral("INSERT INTO shops VALUES (1, 5)"));
    sql::exec(db, QStringLiteral("INSERT INTO visits VALUES (1, 1, 5)"));

    QTemporaryDir dir;
    const TransferResult moved = transferBetween(source, target, dir);
    QVERIFY2(moved.failure.isEmpty(), qPrintable(moved.failure));
    // The step reports a row for shops too, though it has no foreign key. The lost action is
    // appended to the status, which still starts with Success.
    QCOMPARE(reportRows(moved, QStringLiteral("Create Foreign Key")),
             QStringList({"shops|Success", "visits|Success. visit_customer ON DELETE SET NULL (customer) not kept"}));
    // The key itself survives with its delete action fallen back to NO ACTION. Its two columns
    // still give a single entry on either engine.
    QCOMPARE(targetForeignKeys(target), QStringList{"visits|shops|NO ACTION|CASCADE"});
    QCOMPARE(targetRows(target, QStringLiteral("SELECT id, shop, customer FROM visits")), QStringList{"1|1|5"});
}

// Views (PostgreSQL's materialized ones too) are not copied: the report
// names each, and the target holds no table of that name.
void TestVessmarkStructure::viewsAreNamedAsNotCopied()
{
    TESTDB_OPEN(source);
    // The target is fixed to SQLite because the check for stray tables reads sqlite_master; the
    // source engine varies instead.
    testdb::Scratch target(QStringLiteral("sqlite"));
    REQUIRE_READY(target);
    Database &db = source.db();
    sql::exec(db, QStringLiteral("CREATE TABLE goods (id integer PRIMARY KEY, price real)"));
    sql::exec(db, QStringLiteral("INSERT INTO goods VALUES (1, 2.5), (2, 40)"));
    sql::exec(db, QStringLiteral("CREATE VIEW cheap_goods AS SELECT id FROM goods WHERE price < 10"));
    // Views are listed in the order the report is expected to name them, since the comparison
    // below covers order as well as content.
    QStringList views{"cheap_goods"};
    if (source.engine() == QLatin1String("postgres")) {
        sql::exec(db, QStringLiteral("CREATE MATERIALIZED VIEW goods_total AS SELECT sum(price) AS total FROM goods"));
        views << QStringLiteral("goods_total");
    }

    QTemporaryDir dir;
    const TransferResult moved = transferBetween(source, target, dir);
    QVERIFY2(moved.failure.isEmpty(), qPrintable(moved.failure));
    QStringList named;
    for (const ReportRow &row : moved.rows)
        if (row.Object == QLatin1String("View"))
            named << row.OldName + QLatin1Char('|') + row.Status;
    QStringList expected;
    for (const QString &view : views)
        expected << view + QStringLiteral("|Not copied: views are not transferred");
    QCOMPARE(named, expected);
    QCOMPARE(targetRows(target, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")),
             QStringList{"goods"});
    // The price 40 reads as "40.0" because the column arrives as a real and Python prints it so.
    // Both prices are exact in binary, so no rounding digits appear.
    QCOMPARE(targetRows(target, QStringLiteral("SELECT id, price FROM goods ORDER BY id")), QStringList({"1|2.5", "2|40.0"}));
}

// Supplies main() and runs the class's slots. The .moc include after it is needed because a class
// with Q_OBJECT is declared in this .cpp rather than in a header.
QTEST_MAIN(TestVessmarkStructure)
#include "tst_vessmark_structure.moc"
