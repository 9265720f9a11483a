#include "DraftFiling.h"
#include "DraftStore.h"
#include "MessageService.h"
#include "NoteDrafts.h"
#include "OutcomeMessage.h"
#include "SchemaCatalogue.h"
#include "Sql.h"
#include "TestDatabase.h"
#include "TransactionRunner.h"

#include <QTest>

#include <memory>

namespace {

const QDate kDay(2024, 3, 5);

using notedrafts::draftTable;
using notedrafts::noteTables;

const DraftFiling::Texts kTexts{QStringLiteral("归档成功! "), QStringLiteral("执行操作失败! "),
                                QStringLiteral("没有此单据! ")};

DraftFiling filing(Database &db)
{
    return DraftFiling(db, draftTable(), QStringLiteral("noteledger"),
                       {QStringLiteral("model"), QStringLiteral("noteid"), QStringLiteral("mno")}, kTexts);
}

QString saveNote(Database &db)
{
    return DraftStore(db, draftTable()).save({}, {{{QStringLiteral("model"), QStringLiteral("6204")}}}, kDay).number;
}

int ledgerRows(Database &db)
{
    return sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM noteledger")).toInt();
}

bool isPostgres(Database &db)
{
    return db.dialect().name() == QLatin1String("POSTGRES");
}

} // namespace

class TestTransactions : public QObject
{
    Q_OBJECT
private slots:
    // A body the server aborted for a deadlock or a serialization failure
    // runs again from its start; what the failed runs wrote is gone.
    void abortedBodyRunsAgain_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("cause");
        for (const char *engine : {"sqlite", "postgres"}) {
            QTest::addRow("%s deadlock", engine) << QString::fromLatin1(engine) << int(DbCause::Deadlock);
            QTest::addRow("%s serialization", engine) << QString::fromLatin1(engine) << int(DbCause::Serialization);
        }
    }
    void abortedBodyRunsAgain()
    {
        QFETCH(int, cause);
        TESTDB_OPEN_SCHEMA(scratch, noteTables());
        int runs = 0;
        const int written = dbtx::runTransaction(db, [&](DbTransaction &transaction) {
            ++runs;
            sql::exec(db, QStringLiteral("INSERT INTO noteledger (model, noteid, mno) VALUES (?, ?, ?)"),
                      {QStringLiteral("6204"), QStringLiteral("N1"), runs});
            if (runs < 3)
                throw DbError(QStringLiteral("forced"), DbCause(cause), QStringLiteral("40P01"));
            transaction.commit();
            return runs;
        });
        QCOMPARE(written, 3);
        QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT mno FROM noteledger")), QStringList{QStringLiteral("3")});
    }

    // After the bound the failure reaches the window with its cause; other
    // failures are not run again.
    void failureAfterTheBoundShowsItsCause_data() { testdb::addEngineRows(); }
    void failureAfterTheBoundShowsItsCause()
    {
        TESTDB_OPEN_SCHEMA(scratch, noteTables());
        struct Case {
            DbCause cause;
            int runs;
        };
        for (const Case &c : {Case{DbCause::Deadlock, dbtx::maxRuns}, Case{DbCause::Other, 1}}) {
            int runs = 0;
            try {
                dbtx::runTransaction(db, [&](DbTransaction &) -> bool {
                    ++runs;
                    throw DbError(QStringLiteral("forced"), c.cause);
                });
                QFAIL("no failure");
            } catch (const DbError &e) {
                QCOMPARE(runs, c.runs);
                const DocumentOutcome outcome = DocumentOutcome::failure(kTexts.failure, e);
                QCOMPARE(outcome.text, kTexts.failure);
                msgbox::ScriptedResponder boxes;
                showOutcome(nullptr, outcome);
                QCOMPARE(boxes.shown().size(), 1);
                QCOMPARE(boxes.shown()[0].text, c.cause == DbCause::Other
                                                    ? kTexts.failure
                                                    : kTexts.failure + QLatin1Char('\n')
                                                          + failureCauseText(DbCause::Busy));
            }
        }
    }

    // A real deadlock report of the server, once: the filing goes through.
    void serverDeadlockIsRetriedOnPostgres()
    {
        testdb::Scratch scratch(QStringLiteral("postgres"));
        if (!scratch.ready()) {
            if (testdb::postgresRequired())
                QFAIL(qPrintable(scratch.problem()));
            QSKIP(qPrintable(scratch.problem()));
        }
        Database &db = scratch.db();
        ensureSchema(db, noteTables());
        const QString number = saveNote(db);
        // A sequence survives the rollback, so only the first insert fails.
        sql::exec(db, QStringLiteral("CREATE SEQUENCE forced_runs"));
        sql::exec(db, QStringLiteral("CREATE FUNCTION forced_deadlock() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                     "IF nextval('forced_runs') = 1 THEN "
                                     "RAISE EXCEPTION 'forced deadlock' USING ERRCODE = 'deadlock_detected'; END IF; "
                                     "RETURN NEW; END $$"));
        sql::exec(db, QStringLiteral("CREATE TRIGGER forced_deadlock BEFORE INSERT ON noteledger FOR EACH ROW "
                                     "EXECUTE FUNCTION forced_deadlock()"));
        const DocumentOutcome outcome = filing(db).file(number);
        QVERIFY2(outcome.ok, qPrintable(outcome.detail));
        QCOMPARE(ledgerRows(db), 1);
        QCOMPARE(sql::scalar(db, QStringLiteral("SELECT last_value FROM forced_runs")).toInt(), 2);
    }

    // A filing behind another workstation's open transaction gives up at the
    // lock limit (SQLite: its busy timeout) with the window's text and the
    // cause, and files nothing.
    void filingWaitingForALockEndsWithTheTimeout_data() { testdb::addEngineRows(); }
    void filingWaitingForALockEndsWithTheTimeout()
    {
        TESTDB_OPEN_SCHEMA(scratch, noteTables());
        const QString number = saveNote(db);
        SessionLimits shortWait;
        shortWait.lockSeconds = 1;
        shortWait.busySeconds = 1;
        auto waiting = scratch.connectAgain(QStringLiteral("waiting"), shortWait);
        QVERIFY2(waiting->isConnected(), qPrintable(waiting->lastError()));
        {
            DbTransaction holder(db);
            sql::exec(db, QStringLiteral("UPDATE notetable SET model = model WHERE noteid = ?"), {number});
            const DocumentOutcome outcome = filing(*waiting).file(number);
            QVERIFY(!outcome.ok);
            QCOMPARE(outcome.text, kTexts.failure);
            QCOMPARE(outcome.cause, failureCauseText(DbCause::Busy));
        }
        QCOMPARE(ledgerRows(db), 0);
        QVERIFY(filing(*waiting).file(number).ok);
    }

    // The causes a failure names, from the engines' own codes.
    void causesFromTheEngines_data() { testdb::addEngineRows(); }
    void causesFromTheEngines()
    {
        TESTDB_OPEN_SCHEMA(scratch, noteTables());
        const auto causeOf = [](Database &target, const QString &statement) {
            try {
                dbtx::runTransaction(target, [&](DbTransaction &transaction) {
                    sql::exec(target, statement);
                    transaction.commit();
                });
            } catch (const DbError &e) {
                return e.cause();
            }
            return DbCause(-1);
        };
        const QString insert = QStringLiteral("INSERT INTO noteledger (model, noteid, mno) VALUES ('6204', 'N1', 1)");

        // A database that accepts no changes.
        auto readOnly = scratch.connectAgain(QStringLiteral("readonly"));
        sql::exec(*readOnly, isPostgres(db) ? QStringLiteral("SET default_transaction_read_only = on")
                                            : QStringLiteral("PRAGMA query_only = 1"));
        QCOMPARE(causeOf(*readOnly, insert), DbCause::ReadOnly);
        QCOMPARE(ledgerRows(db), 0);
        if (!isPostgres(db))
            return;

        // A statement past its limit.
        SessionLimits shortStatements;
        shortStatements.statementSeconds = 1;
        auto slow = scratch.connectAgain(QStringLiteral("slow"), shortStatements);
        QCOMPARE(causeOf(*slow, QStringLiteral("SELECT pg_sleep(30)")), DbCause::StatementTimeout);

        // A session the server ended inside a transaction: the transaction
        // fails; the next statement outside one connects again.
        auto dropped = scratch.connectAgain(QStringLiteral("dropped"));
        const int pid = sql::scalar(*dropped, QStringLiteral("SELECT pg_backend_pid()")).toInt();
        try {
            dbtx::runTransaction(*dropped, [&](DbTransaction &transaction) {
                sql::exec(db, QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
                QTRY_VERIFY(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"),
                                        {pid})
                                .toInt()
                            == 0);
                sql::exec(*dropped, insert);
                transaction.commit();
            });
            QFAIL("the dropped session wrote");
        } catch (const DbError &e) {
            QCOMPARE(e.cause(), DbCause::ConnectionLost);
            QCOMPARE(failureCauseText(e.cause()), QStringLiteral("原因：与数据库服务器的连接已断开。"));
        }
        QCOMPARE(ledgerRows(db), 0);
        QCOMPARE(sql::scalar(*dropped, QStringLiteral("SELECT 1")).toInt(), 1);
    }

    // A server that is not there: a cause of its own, within the connect limit.
    void unreachableServer()
    {
        Database db(QStringLiteral("unreachable"));
        ConnectionParams p;
        p.driver = QStringLiteral("POSTGRES");
        p.serverName = QStringLiteral("/nonexistent-socket-dir");
        p.databaseName = QStringLiteral("x");
        p.limits.connectSeconds = 1;
        db.configure(p);
        QVERIFY(!db.connect());
        QCOMPARE(db.lastErrorCause(), DbCause::Unreachable);
        try {
            sql::exec(db, QStringLiteral("SELECT 1"));
            QFAIL("no failure");
        } catch (const DbError &e) {
            QCOMPARE(e.cause(), DbCause::Unreachable);
        }
    }

    // Native codes the engines report, and what they mean.
    void nativeCodes_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("cause");
        const QList<std::tuple<const char *, const char *, DbCause>> rows{
            {"POSTGRES", "40P01", DbCause::Deadlock},       {"POSTGRES", "40001", DbCause::Serialization},
            {"POSTGRES", "55P03", DbCause::Busy},           {"POSTGRES", "57014", DbCause::StatementTimeout},
            {"POSTGRES", "25006", DbCause::ReadOnly},       {"POSTGRES", "08006", DbCause::ConnectionLost},
            {"POSTGRES", "57P01", DbCause::ConnectionLost}, {"POSTGRES", "23505", DbCause::Other},
            {"SQLITE", "5", DbCause::Busy},                 {"SQLITE", "517", DbCause::Busy},
            {"SQLITE", "6", DbCause::Busy},                 {"SQLITE", "8", DbCause::ReadOnly},
            {"SQLITE", "19", DbCause::Other},               {"SQLITE", "", DbCause::Other},
            {"ODBC", "1205", DbCause::Other},
        };
        for (const auto &[engine, code, cause] : rows)
            QTest::addRow("%s %s", engine, code) << QString::fromLatin1(engine) << QString::fromLatin1(code) << int(cause);
    }
    void nativeCodes()
    {
        QFETCH(QString, engine);
        QFETCH(QString, code);
        QFETCH(int, cause);
        QCOMPARE(sql::causeOf(engine, code), DbCause(cause));
    }
};

QTEST_MAIN(TestTransactions)
#include "tst_transactions.moc"
