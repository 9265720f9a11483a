/*
 * Runs the database layer against real engines: building a schema, transactions, dialect-specific
 * SQL and reconnecting. The _data slots add one row per engine through testdb::addEngineRows, and
 * each of those tests opens its scratch database with TESTDB_OPEN before doing anything else. They
 * then create the tables of sampleCatalogue with ensureSchema and judge the outcome by querying
 * the tables. The last test needs no engine rows, since it configures its own connections that
 * must fail.
 */
#include "Database.h"
#include "DbTransaction.h"
#include "SchemaCatalogue.h"
#include "Sql.h"
#include "TestDatabase.h"

#include <QSqlRecord>
#include <QTest>

class TestDatabaseLayer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void schemaCreatesMissingTablesAndIndexes_data() { testdb::addEngineRows(); }
    void schemaCreatesMissingTablesAndIndexes();
    void transactionRollsBackUnlessCommitted_data() { testdb::addEngineRows(); }
    void transactionRollsBackUnlessCommitted();
    void dialectStatementsRun_data() { testdb::addEngineRows(); }
    void dialectStatementsRun();
    void reconnectsAfterLostConnection_data() { testdb::addEngineRows(); }
    void reconnectsAfterLostConnection();
    void unreachableDatabaseGivesDriverText();
};

namespace {

// Two tables that cover the awkward cases: Chinese table and column names, a mixed-case column,
// and money and date types. The true at the end of each index makes it unique, and the tests rely
// on this to provoke duplicate key errors.
SchemaCatalogue sampleCatalogue()
{
    SchemaCatalogue c;
    c.add({QStringLiteral("权限样表"),
           {textCol(QStringLiteral("编号"), 20), textCol(QStringLiteral("姓名"), 50), intCol(QStringLiteral("quantity")),
            moneyCol(QStringLiteral("ArrearCash")), dateCol(QStringLiteral("stocktime"))},
           {},
           {{QStringLiteral("ix_sample_no"), {QStringLiteral("编号")}, true}}});
    c.add({QStringLiteral("storage"),
           {textCol(QStringLiteral("model"), 50), textCol(QStringLiteral("depot"), 50), intCol(QStringLiteral("quantity"))},
           {},
           {{QStringLiteral("ix_storage_key"), {QStringLiteral("model"), QStringLiteral("depot")}, true}}});
    return c;
}

} // namespace

void TestDatabaseLayer::schemaCreatesMissingTablesAndIndexes()
{
    TESTDB_OPEN(scratch);
    Database &db = scratch.db();
    // A partly built database: one table there, without its index.
    sql::exec(db, QStringLiteral("CREATE TABLE storage (model VARCHAR(50), depot VARCHAR(50), quantity INTEGER)"));
    sql::exec(db, QStringLiteral("INSERT INTO storage (model, depot, quantity) VALUES ('6204', 'A', 3)"));

    const SchemaCatalogue catalogue = sampleCatalogue();
    ensureSchema(db, catalogue);
    ensureSchema(db, catalogue); // a second connect changes nothing

    // ArrearCash is expected back as arrearcash, so the physical names are in lower case whatever
    // the catalogue says. The columns must also keep the catalogue's order.
    QCOMPARE(testdb::physicalColumns(db, QStringLiteral("权限样表")),
             (QStringList{QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("quantity"),
                          QStringLiteral("arrearcash"), QStringLiteral("stocktime")}));
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT quantity FROM storage")).toInt(), 3); // kept its rows
    // The unique indexes exist: a duplicate key is refused.
    QVERIFY_THROWS_EXCEPTION(DbError, sql::exec(db, QStringLiteral("INSERT INTO storage (model, depot) VALUES ('6204', 'A')")));
    // The first insert must succeed so that the second, with the same 编号, has a row to collide
    // with.
    sql::exec(db, QStringLiteral("INSERT INTO 权限样表 (编号, 姓名) VALUES (?, ?)"), QVariantList{QStringLiteral("QV001"), QStringLiteral("张三")});
    QVERIFY_THROWS_EXCEPTION(DbError, sql::exec(db, QStringLiteral("INSERT INTO 权限样表 (编号) VALUES ('QV001')")));
    // Mixed-case names work unquoted on every engine.
    sql::exec(db, QStringLiteral("UPDATE 权限样表 SET ArrearCash = 12.5 WHERE 编号 = 'QV001'"));
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT ARREARCASH FROM 权限样表")).toDouble(), 12.5);
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT ARREARCASH FROM 权限样表")).toDouble(), 12.5);
}

void TestDatabaseLayer::transactionRollsBackUnlessCommitted()
{
    TESTDB_OPEN(scratch);
    Database &db = scratch.db();
    ensureSchema(db, sampleCatalogue());
    const QString insert = QStringLiteral("INSERT INTO storage (model, depot, quantity) VALUES (?, 'A', 1)");
    const QString count = QStringLiteral("SELECT COUNT(*) FROM storage");

    {
        DbTransaction tx(db);
        sql::exec(db, insert, QVariantList{QStringLiteral("6204")});
    } // not committed
    // Leaving the block destroyed the uncommitted transaction, which must have undone the insert.
    QCOMPARE(sql::scalar(db, count).toInt(), 0);

    try {
        // The transaction lives inside the try block, so the exception destroys it, and thereby
        // rolls it back, before the handler runs.
        DbTransaction tx(db);
        sql::exec(db, insert, QVariantList{QStringLiteral("6205")});
        sql::exec(db, insert, QVariantList{QStringLiteral("6205")}); // duplicate key
        tx.commit();
        QFAIL("the duplicate should have thrown");
    } catch (const DbError &e) {
        QVERIFY(!e.text().isEmpty());
    }
    // Zero shows that the first 6205 row went too, although its own insert had succeeded.
    QCOMPARE(sql::scalar(db, count).toInt(), 0);
    QVERIFY(!db.inTransaction());

    {
        DbTransaction tx(db);
        sql::exec(db, insert, QVariantList{QStringLiteral("6206")});
        tx.commit();
    }
    // Exactly one row remains, the committed 6206, since the two earlier attempts left nothing
    // behind.
    QCOMPARE(sql::scalar(db, count).toInt(), 1);
}

void TestDatabaseLayer::dialectStatementsRun()
{
    TESTDB_OPEN(scratch);
    Database &db = scratch.db();
    ensureSchema(db, sampleCatalogue());
    const SqlDialect &d = db.dialect();

    const QString upsert = d.upsert(QStringLiteral("storage"), {QStringLiteral("model"), QStringLiteral("depot")},
                                    {QStringLiteral("quantity")});
    // The values are bound with the key columns first and the updated column after them.
    sql::exec(db, upsert, QVariantList{QStringLiteral("6204"), QStringLiteral("A"), 5});
    sql::exec(db, upsert, QVariantList{QStringLiteral("6204"), QStringLiteral("A"), 7});
    sql::exec(db, upsert, QVariantList{QStringLiteral("6205zz"), QStringLiteral("A"), 1});
    // The second upsert overwrites 5 with 7 and does not add to it, so the sum is 7 + 1 = 8.
    // Adding would give 13, and a second row would break the unique key.
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT SUM(quantity) FROM storage")).toInt(), 8);

    // The limit must apply after the sorting: in descending order 6205zz comes before 6204, so it
    // is the one row kept.
    const QString top = d.limitRows(QStringLiteral("SELECT model FROM storage ORDER BY model DESC"), 1);
    QCOMPARE(sql::scalar(db, top).toString(), QStringLiteral("6205zz"));

    const QString like = QStringLiteral("SELECT COUNT(*) FROM storage WHERE ")
                         + d.likeInsensitive(QStringLiteral("model"), QStringLiteral("?"));
    // The upper-case pattern has to find the lower-case zz in 6205zz.
    QCOMPARE(sql::scalar(db, like, QVariantList{QStringLiteral("%ZZ%")}).toInt(), 1);

    sql::exec(db, QStringLiteral("INSERT INTO 权限样表 (编号, stocktime) VALUES ('x', ?)"),
              QVariantList{sql::dateText(QDate(2026, 2, 28))});
    // A half-open range of one day. The day is bound twice, once for the lower limit and once
    // inside addDays, which takes pieces of SQL and not values.
    const QString nextDay = QStringLiteral("SELECT COUNT(*) FROM 权限样表 WHERE stocktime >= ? AND stocktime < ")
                            + d.addDays(QStringLiteral("?"), QStringLiteral("1"));
    // The day after 2026-02-28 is 2026-03-01, so the row falls inside and the step over a month
    // end is tested as well. Starting from 2026-02-27 the upper limit is the 28th itself, which is
    // excluded.
    QCOMPARE(sql::scalar(db, nextDay, QVariantList{QStringLiteral("2026-02-28"), QStringLiteral("2026-02-28")}).toInt(), 1);
    QCOMPARE(sql::scalar(db, nextDay, QVariantList{QStringLiteral("2026-02-27"), QStringLiteral("2026-02-27")}).toInt(), 0);

    // The expression is used in the select list, and the first row of the result must already hold
    // the full count of 2.
    const QString counted = QStringLiteral("SELECT ") + d.rowCountOfResult() + QStringLiteral(" FROM storage");
    QCOMPARE(sql::scalar(db, counted).toInt(), 2);
}

void TestDatabaseLayer::reconnectsAfterLostConnection()
{
    TESTDB_OPEN(scratch);
    Database &db = scratch.db();
    ensureSchema(db, sampleCatalogue());
    db.disconnect();
    // No explicit connect follows the disconnect, so the query itself must reopen the connection.
    // The count of 0 also shows that the table outlived it.
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM storage")).toInt(), 0);
    if (scratch.engine() == QLatin1String("postgres")) {
        // The server ends the session; the next query opens a new one.
        try {
            // The statement ends its own session, so an error from it is expected and ignored.
            // What counts is that the next query works.
            sql::exec(db, QStringLiteral("SELECT pg_terminate_backend(pg_backend_pid())"));
        } catch (const DbError &) {
        }
        QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM storage")).toInt(), 0);
    }
}

void TestDatabaseLayer::unreachableDatabaseGivesDriverText()
{
    struct Case {
        const char *driver;
        const char *database;
        const char *server;
    };
    // The PostgreSQL server name starts with a slash, which its client library takes as a
    // directory for a local socket, so no network host is contacted.
    const Case cases[] = {
        {"SQLITE", "/proc/no/such/dir/pelodrin.db", ""},
        {"SQLITE", "", ""},
        {"POSTGRES", "pelodrin", "/nonexistent-socket-dir"},
    };
    int n = 0;
    for (const Case &c : cases) {
        // The counter gives each attempt its own connection name, from unreachable-1 to
        // unreachable-3.
        Database db(QStringLiteral("unreachable-%1").arg(++n));
        ConnectionParams p;
        p.driver = QLatin1String(c.driver);
        p.databaseName = QLatin1String(c.database);
        p.serverName = QLatin1String(c.server);
        db.configure(p);
        // A direct connect reports failure by its return value and leaves a text in lastError,
        // whereas running a statement on the same object throws DbError. The driver name is
        // printed if a check fails, to tell the cases apart.
        QVERIFY2(!db.connect(), c.driver);
        QVERIFY2(!db.lastError().trimmed().isEmpty(), c.driver);
        QVERIFY_THROWS_EXCEPTION(DbError, sql::exec(db, QStringLiteral("SELECT 1")));
    }
}

// Qt loads its SQL drivers as plugins and needs an application object for that, which this macro
// creates without a GUI.
QTEST_GUILESS_MAIN(TestDatabaseLayer)
#include "tst_database.moc"
