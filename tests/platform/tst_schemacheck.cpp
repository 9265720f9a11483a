/*
 * Runs ensureSchema against scratch databases in four situations: three connections building at
 * once, a start beside an uncommitted update, a repeat where DDL is refused, and a repair after an
 * index and a table were dropped. The tests share the catalogue from wideCatalogue, whose names
 * come from tableName, so a test can address a table by its index. verifyComplete is the end check
 * for the tests that build something, and SecondConnection gives a test another session beside the
 * scratch one. Where the engines need different statements, the test body branches on
 * scratch.engine().
 */
#include "AtOnce.h"
#include "Database.h"
#include "DbTransaction.h"
#include "SchemaCatalogue.h"
#include "Sql.h"
#include "TestDatabase.h"

#include <QSqlDatabase>
#include <QTest>

#include <vector>

// The schema check at start-up: several workstations starting at once on a
// new database, and starts beside other workstations' open postings.
class TestSchemaCheck : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls the slot with the _data suffix first and then runs its partner once per row
    // added there.
    void simultaneousFirstStartsBuildOneSchema_data() { testdb::addEngineRows(); }
    void simultaneousFirstStartsBuildOneSchema();
    void startDoesNotWaitForAnOpenPosting_data() { testdb::addEngineRows(); }
    void startDoesNotWaitForAnOpenPosting();
    void completeDatabaseGetsNoDdl_data() { testdb::addEngineRows(); }
    void completeDatabaseGetsNoDdl();
    void onlyTheMissingPartsAreBuilt_data() { testdb::addEngineRows(); }
    void onlyTheMissingPartsAreBuilt();
};

namespace {

// Has to stay above 3, because the tests address tables 0 to 3 by index.
const int tableCount = 24;

QString tableName(int i) { return QStringLiteral("schemacheck_%1").arg(i); }

// Enough tables that simultaneous starts overlap while building them.
SchemaCatalogue wideCatalogue()
{
    SchemaCatalogue c;
    for (int i = 0; i < tableCount; ++i) {
        const QString name = tableName(i);
        // The unique key on model and depot comes first and the plain quantity index second;
        // onlyTheMissingPartsAreBuilt relies on that order when it takes indexes.at(1).
        c.add({name,
               {textCol(QStringLiteral("model"), 50), textCol(QStringLiteral("depot"), 50),
                intCol(QStringLiteral("quantity"))},
               {},
               {{QStringLiteral("ix_%1_key").arg(name), {QStringLiteral("model"), QStringLiteral("depot")}, true},
                {QStringLiteral("ix_%1_qty").arg(name), {QStringLiteral("quantity")}}}});
    }
    return c;
}

// A second connection to the scratch database, opened without a hook.
struct SecondConnection {
    SecondConnection(const testdb::Scratch &scratch, const QString &name, const QString &options = {})
        : db(name)
    {
        db.configure(scratch.params());
        if (!options.isEmpty())
            QSqlDatabase::database(name, false).setConnectOptions(options);
        // Connect options count only if they are set before the connection opens, so this comes
        // last.
        opened = db.connect();
    }
    Database db;
    // Keeps the result of connect(), which a constructor cannot return; the tests check it before
    // using db.
    bool opened = false;
};

// Leaves a row in table 0, so that table must not hold model 6204 at depot A beforehand. A failed
// QCOMPARE returns only from this helper and not from the calling test, which is why both callers
// call it last.
void verifyComplete(Database &db, const SchemaCatalogue &catalogue)
{
    QCOMPARE(missingSchemaStatements(db, catalogue), QStringList());
    for (const TableDef &table : catalogue.tables())
        QCOMPARE(testdb::physicalColumns(db, table.name),
                 (QStringList{QStringLiteral("model"), QStringLiteral("depot"), QStringLiteral("quantity")}));
    // The unique key was built, not merely reported.
    const QString insert = QStringLiteral("INSERT INTO %1 (model, depot, quantity) VALUES ('6204', 'A', 1)").arg(tableName(0));
    sql::exec(db, insert);
    QVERIFY_THROWS_EXCEPTION(DbError, sql::exec(db, insert));
}

} // namespace

void TestSchemaCheck::simultaneousFirstStartsBuildOneSchema()
{
    TESTDB_OPEN(scratch);
    const SchemaCatalogue catalogue = wideCatalogue();
    const int starts = 3;
    std::vector<QString> errors(starts);
    testdb::atOnce(starts, [&](int i) {
        // Qt keys connections by name and ties each to the thread that created it, so every start
        // makes its own Database under its own name in here.
        Database workstation(QStringLiteral("workstation-%1").arg(i));
        workstation.configure(scratch.params());
        workstation.setOnConnected([&catalogue](Database &d) { ensureSchema(d, catalogue); });
        if (!workstation.connect())
            errors[i] = workstation.lastError();
    });
    // Expects three empty strings; otherwise the error stands at the index of the start that
    // failed.
    QCOMPARE(QStringList(errors.begin(), errors.end()), QStringList(starts));
    verifyComplete(scratch.db(), catalogue);
}

void TestSchemaCheck::startDoesNotWaitForAnOpenPosting()
{
    const SchemaCatalogue catalogue = wideCatalogue();
    TESTDB_OPEN_SCHEMA(scratch, catalogue);
    sql::exec(db, QStringLiteral("INSERT INTO %1 (model, depot, quantity) VALUES ('6204', 'A', 5)").arg(tableName(3)));

    // Another workstation's posting holds its rows.
    DbTransaction posting(db);
    // The count of 1 proves that the open transaction really changed a row; without that there
    // would be nothing to wait for.
    QCOMPARE(sql::execCount(db, QStringLiteral("UPDATE %1 SET quantity = 4 WHERE model = '6204'").arg(tableName(3))), 1);

    SecondConnection start(scratch, QStringLiteral("starting"));
    QVERIFY2(start.opened, qPrintable(start.db.lastError()));
    // Waiting at all would end in an error here rather than a hang.
    if (scratch.engine() == QLatin1String("postgres"))
        sql::exec(start.db, QStringLiteral("SET lock_timeout = '1s'"));
    else
        sql::exec(start.db, QStringLiteral("PRAGMA busy_timeout = 100"));
    QVERIFY_THROWS_NO_EXCEPTION(ensureSchema(start.db, catalogue));
    // The update to 4 is not committed yet, so the other session still reads 5.
    QCOMPARE(sql::scalar(start.db, QStringLiteral("SELECT quantity FROM %1").arg(tableName(3))).toInt(), 5);
    posting.commit();
}

void TestSchemaCheck::completeDatabaseGetsNoDdl()
{
    const SchemaCatalogue catalogue = wideCatalogue();
    TESTDB_OPEN_SCHEMA(scratch, catalogue);
    if (scratch.engine() == QLatin1String("postgres")) {
        // Every DDL statement in this database fails from here on.
        sql::exec(db, QStringLiteral("CREATE FUNCTION refuse_ddl() RETURNS event_trigger LANGUAGE plpgsql "
                                     "AS $$ BEGIN RAISE EXCEPTION 'DDL refused: %', tg_tag; END $$"));
        sql::exec(db, QStringLiteral("CREATE EVENT TRIGGER refuse_ddl ON ddl_command_start EXECUTE FUNCTION refuse_ddl()"));
        QVERIFY_THROWS_NO_EXCEPTION(ensureSchema(db, catalogue));
        // PostgreSQL fires no event trigger for commands on event triggers themselves, so this
        // drop gets through.
        sql::exec(db, QStringLiteral("DROP EVENT TRIGGER refuse_ddl"));
    } else {
        SecondConnection readOnly(scratch, QStringLiteral("read-only"), QStringLiteral("QSQLITE_OPEN_READONLY"));
        QVERIFY2(readOnly.opened, qPrintable(readOnly.db.lastError()));
        // Proves that this connection does refuse DDL; otherwise the next check would say nothing.
        QVERIFY_THROWS_EXCEPTION(DbError, sql::exec(readOnly.db, QStringLiteral("CREATE TABLE refused (x INTEGER)")));
        QVERIFY_THROWS_NO_EXCEPTION(ensureSchema(readOnly.db, catalogue));
    }
}

void TestSchemaCheck::onlyTheMissingPartsAreBuilt()
{
    const SchemaCatalogue catalogue = wideCatalogue();
    TESTDB_OPEN_SCHEMA(scratch, catalogue);
    const TableDef &kept = catalogue.tables().at(1);
    const TableDef &lost = catalogue.tables().at(2);
    sql::exec(db, QStringLiteral("INSERT INTO %1 (model, depot, quantity) VALUES ('6204', 'A', 5)").arg(kept.name));
    sql::exec(db, QStringLiteral("DROP INDEX ") + kept.indexes.at(1).name);
    sql::exec(db, QStringLiteral("DROP TABLE ") + lost.name);

    const SqlDialect &d = db.dialect();
    // The whole list is compared, in catalogue order and with a table ahead of its indexes, so a
    // statement for one of the 22 untouched tables would fail here too.
    QCOMPARE(missingSchemaStatements(db, catalogue),
             (QStringList{d.createIndex(kept.name, kept.indexes.at(1)), d.createTable(lost),
                          d.createIndex(lost.name, lost.indexes.at(0)), d.createIndex(lost.name, lost.indexes.at(1))}));
    ensureSchema(db, catalogue);
    // The 5 is still there, so the table was given its index without being built anew.
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT quantity FROM %1").arg(kept.name)).toInt(), 5);
    verifyComplete(db, catalogue);
}

QTEST_GUILESS_MAIN(TestSchemaCheck)
#include "tst_schemacheck.moc"
