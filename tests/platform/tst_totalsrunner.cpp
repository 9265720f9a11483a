/*
 * Runs sums through runners that post each compute to one totals connection on another thread and
 * hand the result back to the GUI thread, and checks what gets through. The computes collect
 * values on that other thread, while the assertions run in the test function once the runner is no
 * longer pending. Semaphores, atomic flags and short waits put the requests in a known order, so
 * that replacing, interrupting and dropping happen at chosen moments. Most tests repeat per
 * engine; where only a server can tell sessions apart, the check is limited to PostgreSQL.
 */
#include "MessageService.h"
#include "Sql.h"
#include "TestDatabase.h"
#include "TotalsConnection.h"
#include "TotalsRunner.h"

#include <QMutex>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <atomic>

using namespace Qt::StringLiterals;

class TestTotalsRunner : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls the _data slot first and then runs the test once for each row it added, here
    // the engine rows.
    void ownConnectionWithTheSameLimits_data() { testdb::addEngineRows(); }
    void ownConnectionWithTheSameLimits();
    void eventLoopRunsWhileTotalsComputeAndStaleResultIsDropped_data() { testdb::addEngineRows(); }
    void eventLoopRunsWhileTotalsComputeAndStaleResultIsDropped();
    void newerRequestInterruptsTheRunningStatement_data() { testdb::addEngineRows(); }
    void newerRequestInterruptsTheRunningStatement();
    void failureOfTheNewestRequestIsShown_data() { testdb::addEngineRows(); }
    void failureOfTheNewestRequestIsShown();
    void windowsShareOneConnection_data() { testdb::addEngineRows(); }
    void windowsShareOneConnection();
    void windowsTakeTurnsAndReplaceOnlyTheirOwnRequests_data() { testdb::addEngineRows(); }
    void windowsTakeTurnsAndReplaceOnlyTheirOwnRequests();
    // Has no engine rows: it counts server sessions, so it opens PostgreSQL only.
    void idleConnectionCloses();
};

namespace {

// Four different numbers, so that limits mixed up on the way to the totals connection do not read
// back as equal.
const SessionLimits kLimits{7, 11, 13, 5};

// What a session's limits and identity read as on its engine.
QStringList sessionSettings(Database &db)
{
    if (db.dialect().name() == "POSTGRES"_L1)
        return testdb::rowTexts(db, u"SELECT current_setting('lock_timeout'), current_setting('statement_timeout')"_s);
    return testdb::rowTexts(db, u"PRAGMA busy_timeout"_s);
}

QString sessionId(Database &db)
{
    // The fixed text means that ids differ between sessions only on PostgreSQL; elsewhere
    // comparing them proves nothing.
    return sql::scalar(db, db.dialect().name() == "POSTGRES"_L1 ? u"SELECT pg_backend_pid()"_s
                                                                : u"SELECT 'one file'"_s)
        .toString();
}

// A statement that runs for minutes unless interrupted.
QString endlessStatement(Database &db)
{
    if (db.dialect().name() == "POSTGRES"_L1)
        return u"SELECT pg_sleep(300)"_s;
    // Counting to 100000000000 keeps the engine itself busy, so the statement can end early only
    // by being interrupted.
    return u"WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 100000000000) "
           "SELECT SUM(n) FROM c"_s;
}

// A statement that runs for a moment.
QString slowStatement(Database &db)
{
    if (db.dialect().name() == "POSTGRES"_L1)
        return u"SELECT 'slow' FROM pg_sleep(0.5)"_s;
    // The filter matches only the last number counted, so the single row 'slow' comes after the
    // whole recursion up to 2000000.
    return u"WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 2000000) "
           "SELECT 'slow' FROM c WHERE n = 2000000"_s;
}

// The server's sessions on the test's database, the asking one included.
int backends(Database &db)
{
    return sql::scalar(db, u"SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database()"_s).toInt();
}

} // namespace

void TestTotalsRunner::ownConnectionWithTheSameLimits()
{
    TESTDB_OPEN(scratch);
    const std::unique_ptr<Database> source = scratch.connectAgain(u"limited"_s, kLimits);
    QVERIFY2(source->isConnected(), qPrintable(source->lastError()));
    // The owner is declared before the runner, so the runner is destroyed first and takes itself
    // off its parent; the other way round the widget would delete an object on the stack.
    QWidget owner;
    msgbox::ScriptedResponder boxes;
    TotalsRunner runner(*source, &owner);
    struct Seen {
        bool otherThread = false;
        QString connection;
        QStringList settings;
        QString session;
    };
    // Stays empty when the compute fails, because the result function is then not called; the
    // check below reports the box texts instead.
    std::optional<Seen> seen;
    // Taken here because inside the compute currentThread() names the thread that runs it.
    QThread *gui = QThread::currentThread();
    runner.start<Seen>(
        [gui](Database &own) {
            return Seen{QThread::currentThread() != gui, own.connectionName(), sessionSettings(own), sessionId(own)};
        },
        [&seen](const Seen &s) { seen = s; });
    QTRY_VERIFY(!runner.pending());
    QVERIFY2(seen.has_value(), qPrintable(boxes.texts().join(u'|')));
    QVERIFY(seen->otherThread);
    QVERIFY(seen->connection != source->connectionName());
    QCOMPARE(seen->settings, sessionSettings(*source));
    if (source->dialect().name() == "POSTGRES"_L1)
        QVERIFY(seen->session != sessionId(*source));
}

// The compute waits until the GUI thread's timer has ticked: on the GUI
// thread it could never return. A second request made before it returns
// wins.
void TestTotalsRunner::eventLoopRunsWhileTotalsComputeAndStaleResultIsDropped()
{
    TESTDB_OPEN(scratch);
    QWidget owner;
    TotalsRunner runner(scratch.db(), &owner);
    QSemaphore ticked;
    QSemaphore secondMade;
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, &timer, [&] {
        // Equality, not at least, releases the semaphore once, at the fifth tick, however long the
        // timer goes on.
        if (++ticks == 5)
            ticked.release();
    });
    timer.start(10);
    QStringList shown;
    runner.start<QString>(
        [&ticked, &secondMade](Database &own) {
            const QString value = sql::scalar(own, u"SELECT 'first'"_s).toString();
            // The time limit turns a blocked event loop into a wrong text that the final
            // comparison shows, instead of a test that hangs.
            if (!ticked.tryAcquire(1, 30000))
                return u"the event loop stood still"_s;
            // The value is already computed while this waits, so the test is about dropping a
            // finished result, not about interrupting a statement.
            secondMade.tryAcquire(1, 30000);
            return value;
        },
        [&shown](const QString &s) { shown << s; });
    QVERIFY(runner.pending());
    QTRY_VERIFY(ticks >= 5);
    runner.start<QString>([](Database &own) { return sql::scalar(own, u"SELECT 'second'"_s).toString(); },
                          [&shown](const QString &s) { shown << s; });
    // Must come after the second start: released earlier, the first result could arrive while it
    // was still the newest and be shown rightly.
    secondMade.release();
    QTRY_VERIFY(!runner.pending());
    QTest::qWait(50); // a late first result would come now
    QCOMPARE(shown, QStringList{u"second"_s});
}

void TestTotalsRunner::newerRequestInterruptsTheRunningStatement()
{
    TESTDB_OPEN(scratch);
    QWidget owner;
    msgbox::ScriptedResponder boxes;
    QStringList shown;
    {
        // The inner block ends the runner before the last checks, with its statement still
        // running.
        TotalsRunner runner(scratch.db(), &owner);
        std::atomic<bool> started{false};
        // Built on the GUI thread and captured as text, so the compute never touches the test's
        // main connection.
        const QString endless = endlessStatement(scratch.db());
        runner.start<QString>(
            [&started, endless](Database &own) {
                started = true;
                return sql::scalar(own, endless).toString();
            },
            [&shown](const QString &s) { shown << s; });
        QTRY_VERIFY(started);
        // The flag is set before the statement is sent, so seeing it does not yet mean that the
        // engine is working on it.
        QTest::qWait(100); // into the statement
        runner.start<QString>([](Database &own) { return sql::scalar(own, u"SELECT 'newer'"_s).toString(); },
                              [&shown](const QString &s) { shown << s; });
        // Well before the first statement could end.
        QTRY_VERIFY_WITH_TIMEOUT(!runner.pending(), 10000);
        QCOMPARE(shown, QStringList{u"newer"_s});

        // Closing the window while a sum runs ends it too.
        runner.start<QString>([endless](Database &own) { return sql::scalar(own, endless).toString(); },
                              [&shown](const QString &s) { shown << s; });
        QTest::qWait(100);
    }
    QCOMPARE(shown, QStringList{u"newer"_s});
    // An interrupted statement ends with an error inside the compute; it must not reach the user
    // as a message box.
    QVERIFY2(boxes.shown().isEmpty(), qPrintable(boxes.texts().join(u'|')));
}

void TestTotalsRunner::failureOfTheNewestRequestIsShown()
{
    TESTDB_OPEN(scratch);
    QWidget owner;
    msgbox::ScriptedResponder boxes;
    TotalsRunner runner(scratch.db(), &owner);
    bool shown = false;
    runner.start<QString>([](Database &own) { return sql::scalar(own, u"SELECT nothing FROM no_such_table"_s).toString(); },
                          [&shown](const QString &) { shown = true; });
    // A failed request also ends pending, so this wait covers both outcomes and the two checks
    // below tell them apart.
    QTRY_VERIFY(!runner.pending());
    QVERIFY(!shown);
    QCOMPARE(boxes.shown().size(), 1);
}

// Windows of one program sum on one connection: the program holds its main
// connection and one more, whatever is open.
void TestTotalsRunner::windowsShareOneConnection()
{
    TESTDB_OPEN(scratch);
    msgbox::ScriptedResponder boxes;
    std::vector<std::unique_ptr<QWidget>> owners;
    // Declared after the owners so that it is destroyed first: each runner leaves its parent
    // widget before that widget goes, and none is deleted twice.
    std::vector<std::unique_ptr<TotalsRunner>> runners;
    QStringList seen;
    for (int i = 0; i < 4; ++i) {
        owners.push_back(std::make_unique<QWidget>());
        runners.push_back(std::make_unique<TotalsRunner>(scratch.db(), owners.back().get()));
        runners.back()->start<QString>(
            [](Database &own) { return own.connectionName() + u' ' + sessionId(own); },
            [&seen](const QString &s) { seen << s; });
    }
    for (const auto &runner : runners)
        QTRY_VERIFY(!runner->pending());
    QVERIFY2(boxes.shown().isEmpty(), qPrintable(boxes.texts().join(u'|')));
    QCOMPARE(seen.size(), 4);
    // All four texts equal the first one, so the connection name and, on PostgreSQL, the session
    // id were the same for every window.
    QCOMPARE(seen.count(seen.first()), 4);
    // The added space ends the name: a totals connection whose name merely begins with the main
    // one's, as "main2" does with "main", is not mistaken for it.
    QVERIFY(!seen.first().startsWith(scratch.db().connectionName() + u' '));
    if (scratch.engine() == "postgres"_L1)
        QCOMPARE(backends(scratch.db()), 2);
}

// One window's newer request replaces its own request still waiting, never
// another window's, and interrupts no other window's statement; a closed
// window's waiting request never runs.
void TestTotalsRunner::windowsTakeTurnsAndReplaceOnlyTheirOwnRequests()
{
    TESTDB_OPEN(scratch);
    msgbox::ScriptedResponder boxes;
    QWidget ownerA;
    QWidget ownerB;
    TotalsRunner a(scratch.db(), &ownerA);
    TotalsRunner b(scratch.db(), &ownerB);
    QStringList shown;
    // Notes which computes ran, while the other list notes which results were delivered; a request
    // could run and still have its result dropped.
    QStringList ran;
    QMutex ranMutex;
    const auto note = [&ran, &ranMutex](const QString &s) {
        QMutexLocker lock(&ranMutex);
        ran << s;
    };
    std::atomic<bool> started{false};
    QSemaphore othersPosted;
    const QString slow = slowStatement(scratch.db());
    a.start<QString>(
        [&started, &othersPosted, note, slow](Database &own) {
            started = true;
            // Into the statement while the others ask.
            const QString value = sql::scalar(own, slow).toString();
            // Holds the shared connection until every other request is posted, so b1 and c are
            // still waiting when they are replaced or closed.
            othersPosted.tryAcquire(1, 30000);
            note(u"a"_s);
            return value;
        },
        [&shown](const QString &s) { shown << u"a:"_s + s; });
    QTRY_VERIFY(started);
    QTest::qWait(100);
    const auto request = [&shown, note](TotalsRunner &runner, const QString &name) {
        runner.start<QString>([note, name](Database &own) {
            note(name);
            return sql::scalar(own, u"SELECT 'x'"_s).toString();
        },
                              [&shown, name](const QString &s) { shown << name + u':' + s; });
    };
    request(b, u"b1"_s);
    request(b, u"b2"_s);
    {
        // The block destroys c's runner before the semaphore is released, so its request is
        // withdrawn while a still occupies the connection.
        QWidget ownerC;
        TotalsRunner c(scratch.db(), &ownerC);
        request(c, u"c"_s);
    }
    othersPosted.release();
    QTRY_VERIFY(!a.pending() && !b.pending());
    QTest::qWait(50); // a late result would come now
    // The text "slow" shows that a's statement ran to its end although b asked twice meanwhile; b2
    // follows, and b1 left no result.
    QCOMPARE(shown, (QStringList{u"a:slow"_s, u"b2:x"_s}));
    // Each request notes its name before its statement, so the absence of b1 and c means that they
    // never started.
    QCOMPARE(ran, (QStringList{u"a"_s, u"b2"_s}));
    QVERIFY2(boxes.shown().isEmpty(), qPrintable(boxes.texts().join(u'|')));
}

// The connection closes when no request came for the idle limit and opens
// again with the next one.
void TestTotalsRunner::idleConnectionCloses()
{
    TESTDB_OPEN_POSTGRES(scratch);
    // The idle limit is shared by the whole program; the guard puts it back even when a failed
    // check returns early.
    const auto restore =
        qScopeGuard([before = TotalsConnection::idleLimit()] { TotalsConnection::setIdleLimit(before); });
    TotalsConnection::setIdleLimit(std::chrono::milliseconds(300));
    QWidget owner;
    TotalsRunner runner(scratch.db(), &owner);
    QStringList sessions;
    for (int round = 0; round < 2; ++round) {
        runner.start<QString>([](Database &own) { return sessionId(own); },
                              [&sessions](const QString &s) { sessions << s; });
        QTRY_VERIFY(!runner.pending());
        QCOMPARE(sessions.size(), round + 1);
        // The asking session counts itself, so 1 means that the totals session has gone; the next
        // round then has to open a new one.
        QTRY_COMPARE(backends(scratch.db()), 1);
    }
    // A connection kept open through both rounds would give the same backend pid twice.
    QVERIFY(sessions.at(0) != sessions.at(1));
}

QTEST_MAIN(TestTotalsRunner)
#include "tst_totalsrunner.moc"
