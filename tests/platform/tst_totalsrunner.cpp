#include "MessageService.h"
#include "Sql.h"
#include "TestDatabase.h"
#include "TotalsRunner.h"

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
    void ownConnectionWithTheSameLimits_data() { testdb::addEngineRows(); }
    void ownConnectionWithTheSameLimits();
    void eventLoopRunsWhileTotalsComputeAndStaleResultIsDropped_data() { testdb::addEngineRows(); }
    void eventLoopRunsWhileTotalsComputeAndStaleResultIsDropped();
    void newerRequestInterruptsTheRunningStatement_data() { testdb::addEngineRows(); }
    void newerRequestInterruptsTheRunningStatement();
    void failureOfTheNewestRequestIsShown_data() { testdb::addEngineRows(); }
    void failureOfTheNewestRequestIsShown();
};

namespace {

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
    return sql::scalar(db, db.dialect().name() == "POSTGRES"_L1 ? u"SELECT pg_backend_pid()"_s
                                                                : u"SELECT 'one file'"_s)
        .toString();
}

// A statement that runs for minutes unless interrupted.
QString endlessStatement(Database &db)
{
    if (db.dialect().name() == "POSTGRES"_L1)
        return u"SELECT pg_sleep(300)"_s;
    return u"WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 100000000000) "
           "SELECT SUM(n) FROM c"_s;
}

} // namespace

void TestTotalsRunner::ownConnectionWithTheSameLimits()
{
    TESTDB_OPEN(scratch);
    const std::unique_ptr<Database> source = scratch.connectAgain(u"limited"_s, kLimits);
    QVERIFY2(source->isConnected(), qPrintable(source->lastError()));
    QWidget owner;
    msgbox::ScriptedResponder boxes;
    TotalsRunner runner(*source, &owner);
    struct Seen {
        bool otherThread = false;
        QString connection;
        QStringList settings;
        QString session;
    };
    std::optional<Seen> seen;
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
        if (++ticks == 5)
            ticked.release();
    });
    timer.start(10);
    QStringList shown;
    runner.start<QString>(
        [&ticked, &secondMade](Database &own) {
            const QString value = sql::scalar(own, u"SELECT 'first'"_s).toString();
            if (!ticked.tryAcquire(1, 30000))
                return u"the event loop stood still"_s;
            secondMade.tryAcquire(1, 30000);
            return value;
        },
        [&shown](const QString &s) { shown << s; });
    QVERIFY(runner.pending());
    QTRY_VERIFY(ticks >= 5);
    runner.start<QString>([](Database &own) { return sql::scalar(own, u"SELECT 'second'"_s).toString(); },
                          [&shown](const QString &s) { shown << s; });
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
        TotalsRunner runner(scratch.db(), &owner);
        std::atomic<bool> started{false};
        const QString endless = endlessStatement(scratch.db());
        runner.start<QString>(
            [&started, endless](Database &own) {
                started = true;
                return sql::scalar(own, endless).toString();
            },
            [&shown](const QString &s) { shown << s; });
        QTRY_VERIFY(started);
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
    QTRY_VERIFY(!runner.pending());
    QVERIFY(!shown);
    QCOMPARE(boxes.shown().size(), 1);
}

QTEST_MAIN(TestTotalsRunner)
#include "tst_totalsrunner.moc"
