#include "NoteDrafts.h"
#include "SchemaCatalogue.h"
#include "Sql.h"
#include "StoppedProcesses.h"
#include "TestDatabase.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <optional>
#include <thread>

namespace {

using notedrafts::draftTable;
using notedrafts::filing;
using notedrafts::noteTables;

int count(Database &db, const QString &table)
{
    return sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

} // namespace

// A PostgreSQL server that stops answering in the middle of a posting.
// Runs alone: it stops the whole test server for a few seconds.
class TestSilentServer : public QObject
{
    Q_OBJECT
private slots:
    // The posting ends at its statement limit and a few seconds more with
    // the window's failure text and the cause; nothing of it is written, and
    // the next posting connects again and goes through.
    void postingOnAFrozenServerEndsAtItsLimit()
    {
        TESTDB_OPEN_POSTGRES(scratch);
        Database &db = scratch.db();
        ensureSchema(db, noteTables());
        const QList<sql::ColumnValues> lines(2, {{QStringLiteral("model"), QStringLiteral("6204")}});
        const QString number = DraftStore(db, draftTable()).save({}, lines, QDate(2024, 3, 5)).number;
        // Each line filed waits a second in the server: time to stop it there.
        sql::exec(db, QStringLiteral("CREATE FUNCTION slow_filing() RETURNS trigger LANGUAGE plpgsql AS "
                                     "$$ BEGIN PERFORM pg_sleep(1); RETURN NEW; END $$"));
        sql::exec(db, QStringLiteral("CREATE TRIGGER slow_filing BEFORE INSERT ON noteledger FOR EACH ROW "
                                     "EXECUTE FUNCTION slow_filing()"));
        SessionLimits limits;
        limits.statementSeconds = 2;
        auto posting = scratch.connectAgain(QStringLiteral("posting"), limits);
        QVERIFY2(posting->isConnected(), qPrintable(posting->lastError()));
        const int backend = sql::scalar(*posting, QStringLiteral("SELECT pg_backend_pid()")).toInt();

        std::optional<testdb::StoppedProcesses> frozen;
        std::thread freezer([&] {
            {
                Database watcher(QStringLiteral("watcher"));
                watcher.configure(scratch.params());
                for (int i = 0; i < 1000; ++i) {
                    if (sql::scalar(watcher, QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity "
                                                            "WHERE pid = ? AND wait_event = 'PgSleep'"),
                                    {backend})
                            .toInt()
                        == 1)
                        break;
                    QThread::msleep(10);
                }
            }
            frozen.emplace(testdb::serverProcesses());
        });
        QElapsedTimer waited;
        waited.start();
        const DocumentOutcome outcome = filing(*posting).file(number);
        const qint64 seconds = waited.elapsed() / 1000;
        freezer.join();
        QVERIFY2(frozen && frozen->stopped(), "the test server's processes were not found");
        frozen.reset();

        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.text, notedrafts::kFilingTexts.failure);
        QCOMPARE(outcome.cause, QStringLiteral("原因：数据库服务器没有响应。"));
        QVERIFY2(seconds < 2 + 5 + 5, qPrintable(QString::number(seconds)));

        QCOMPARE(count(db, QStringLiteral("notetable")), 2);
        QCOMPARE(count(db, QStringLiteral("noteledger")), 0);
        sql::exec(db, QStringLiteral("DROP TRIGGER slow_filing ON noteledger"));
        const DocumentOutcome again = filing(*posting).file(number);
        QVERIFY2(again.ok, qPrintable(again.detail));
        QCOMPARE(count(db, QStringLiteral("noteledger")), 2);
    }
};

QTEST_MAIN(TestSilentServer)
#include "tst_silentserver.moc"
