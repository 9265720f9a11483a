#include "ConnectionSettings.h"
#include "MessageService.h"
#include "Sql.h"
#include "StoppedProcesses.h"
#include "TestDatabase.h"
#include "TotalsConnection.h"
#include "TotalsRunner.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

using namespace Qt::StringLiterals;

// Totals on a server that stops answering: a stopped session, a frozen
// server, a session ended under the program. The GUI thread never waits for
// them. Runs alone: it stops the whole test server for a few seconds.
class TestStuckTotals : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void stoppedSessionHoldsNoWindow();
    void frozenServerHoldsNoWindow_data();
    void frozenServerHoldsNoWindow();
    void firstTotalAfterALostSessionIsInterrupted();
    void programEndsWhileATotalIsStuck();
};

namespace {

// The longest pause of the GUI thread's event loop while it lives: a timer
// meant to tick every 20 ms notes the longest time between two ticks.
class Heartbeat
{
public:
    Heartbeat()
    {
        m_clock.start();
        m_timer.callOnTimeout([this] {
            const qint64 now = m_clock.elapsed();
            m_largest = std::max(m_largest, now - m_last);
            m_last = now;
        });
        m_timer.start(20);
    }
    qint64 largestGapMs() const { return std::max(m_largest, m_clock.elapsed() - m_last); }

private:
    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_largest = 0;
};

// A window that shows totals: its runner goes with it.
class TotalsWindow
{
public:
    explicit TotalsWindow(Database &db)
        : m_owner(std::make_unique<QWidget>())
        , m_runner(new TotalsRunner(db, m_owner.get()))
    {
    }

    void ask(const QString &statement)
    {
        m_runner->start<QString>([statement](Database &own) { return sql::scalar(own, statement).toString(); },
                                 [this](const QString &s) { m_shown << s; });
    }
    void close()
    {
        m_owner.reset();
        m_runner = nullptr;
    }
    bool pending() const { return m_runner && m_runner->pending(); }
    const QStringList &shown() const { return m_shown; }

private:
    std::unique_ptr<QWidget> m_owner;
    TotalsRunner *m_runner;
    QStringList m_shown;
};

// Amounts 1 to 100: a sum over the first n of them is n(n+1)/2.
void fillAmounts(Database &db)
{
    sql::exec(db, u"CREATE TABLE amounts (n INTEGER)"_s);
    sql::exec(db, u"INSERT INTO amounts SELECT g FROM generate_series(1, 100) g"_s);
}

QString sum(int upTo)
{
    return u"SELECT SUM(n) FROM amounts WHERE n <= %1"_s.arg(upTo);
}

// The same sum, after the session has slept for a while.
QString slowSum(int upTo)
{
    return u"SELECT SUM(n) FROM amounts, pg_sleep(8) WHERE n <= %1"_s.arg(upTo);
}

// The session of the test's database asleep in pg_sleep other than `other`,
// 0 while there is none.
qint64 sleepingSession(Database &db, qint64 other = 0)
{
    return sql::scalar(db, u"SELECT COALESCE(MAX(pid), 0) FROM pg_stat_activity "
                           "WHERE datname = current_database() AND wait_event = 'PgSleep' AND pid <> ?"_s,
                       {other})
        .toLongLong();
}

} // namespace

// A total stuck on its own stopped session: the window that asked it asks a
// newer one and closes, another window asks meanwhile; the GUI thread goes
// on, and the totals shown once the session goes on are the right ones.
void TestStuckTotals::stoppedSessionHoldsNoWindow()
{
    TESTDB_OPEN_POSTGRES(scratch);
    fillAmounts(scratch.db());
    const std::unique_ptr<Database> program = scratch.connectAgain(u"program"_s, connection::defaultLimits());
    QVERIFY2(program->isConnected(), qPrintable(program->lastError()));
    msgbox::ScriptedResponder boxes;
    TotalsWindow a(*program);
    TotalsWindow b(*program);
    a.ask(slowSum(10));
    qint64 session = 0;
    QTRY_VERIFY((session = sleepingSession(scratch.db())) != 0);
    qint64 gap = 0;
    {
        const testdb::StoppedProcesses stopped({session}, 4);
        Heartbeat heartbeat;
        a.ask(sum(10));
        b.ask(sum(100));
        a.close();
        QTest::qWait(1000);
        gap = heartbeat.largestGapMs();
    }
    QVERIFY2(gap < 500, qPrintable(u"the GUI thread stood still for %1 ms"_s.arg(gap)));
    TotalsWindow c(*program);
    c.ask(sum(20));
    QTRY_VERIFY_WITH_TIMEOUT(!b.pending() && !c.pending(), 30000);
    QVERIFY2(boxes.shown().isEmpty(), qPrintable(boxes.texts().join(u'|')));
    QCOMPARE(b.shown(), QStringList{u"5050"_s});
    QCOMPARE(c.shown(), QStringList{u"210"_s});
}

void TestStuckTotals::frozenServerHoldsNoWindow_data()
{
    QTest::addColumn<bool>("closes");
    QTest::newRow("a newer total asked") << false;
    QTest::newRow("the window closed") << true;
}

// The whole server frozen while a window's total runs and another's waits:
// the window asks a newer total, or closes; the GUI thread goes on, and once
// the server goes on the windows still open show their right totals.
void TestStuckTotals::frozenServerHoldsNoWindow()
{
    QFETCH(bool, closes);
    TESTDB_OPEN_POSTGRES(scratch);
    fillAmounts(scratch.db());
    const std::unique_ptr<Database> program = scratch.connectAgain(u"program"_s, connection::defaultLimits());
    QVERIFY2(program->isConnected(), qPrintable(program->lastError()));
    msgbox::ScriptedResponder boxes;
    TotalsWindow a(*program);
    TotalsWindow b(*program);
    a.ask(slowSum(100));
    QTRY_VERIFY(sleepingSession(scratch.db()) != 0);
    qint64 gap = 0;
    {
        const testdb::StoppedProcesses frozen(testdb::serverProcesses(), 6);
        QVERIFY2(frozen.stopped(), "the test server's processes were not found");
        Heartbeat heartbeat;
        b.ask(sum(20));
        if (closes)
            a.close();
        else
            a.ask(sum(10));
        // Longer than a cancelled statement may hold the connection.
        QTest::qWait(3000);
        gap = heartbeat.largestGapMs();
    }
    QVERIFY2(gap < 500, qPrintable(u"the GUI thread stood still for %1 ms"_s.arg(gap)));
    QTRY_VERIFY_WITH_TIMEOUT(!a.pending() && !b.pending(), 30000);
    QVERIFY2(boxes.shown().isEmpty(), qPrintable(boxes.texts().join(u'|')));
    QCOMPARE(a.shown(), closes ? QStringList() : QStringList{u"55"_s});
    QCOMPARE(b.shown(), QStringList{u"210"_s});
}

// The totals session ended under the program (a server restarted, say): the
// window's next total opens a new one, and a newer total interrupts it there
// at once; the newer one runs on that same session.
void TestStuckTotals::firstTotalAfterALostSessionIsInterrupted()
{
    TESTDB_OPEN_POSTGRES(scratch);
    SessionLimits limits = connection::defaultLimits();
    limits.statementSeconds = 20;
    const std::unique_ptr<Database> program = scratch.connectAgain(u"program"_s, limits);
    QVERIFY2(program->isConnected(), qPrintable(program->lastError()));
    msgbox::ScriptedResponder boxes;
    TotalsWindow a(*program);
    const QString session = u"SELECT pg_backend_pid()"_s;
    a.ask(session);
    QTRY_VERIFY(!a.pending());
    QCOMPARE(a.shown().size(), 1);
    const qint64 lost = a.shown().first().toLongLong();
    QVERIFY(sql::scalar(scratch.db(), u"SELECT pg_terminate_backend(?)"_s, {lost}).toBool());

    a.ask(u"SELECT 'slept' FROM pg_sleep(60)"_s);
    qint64 opened = 0;
    QTRY_VERIFY((opened = sleepingSession(scratch.db(), lost)) != 0);
    a.ask(session);
    // Well before the statement limit.
    QTRY_VERIFY_WITH_TIMEOUT(!a.pending(), 10000);
    QCOMPARE(a.shown().mid(1), QStringList{QString::number(opened)});
    QVERIFY2(boxes.shown().isEmpty(), qPrintable(boxes.texts().join(u'|')));
}

// The program ends while a total is stuck on its stopped session: the
// totals connection's thread ends at once, not at the statement limit.
void TestStuckTotals::programEndsWhileATotalIsStuck()
{
    TESTDB_OPEN_POSTGRES(scratch);
    fillAmounts(scratch.db());
    const std::unique_ptr<Database> program = scratch.connectAgain(u"program"_s, connection::defaultLimits());
    QVERIFY2(program->isConnected(), qPrintable(program->lastError()));
    TotalsConnection totals(program->params());
    int client = 0;
    const QString statement = slowSum(100);
    totals.post(&client, [statement](Database &own) { sql::scalar(own, statement); }, nullptr);
    qint64 session = 0;
    QTRY_VERIFY((session = sleepingSession(scratch.db())) != 0);
    const testdb::StoppedProcesses stopped({session}, 4);
    QElapsedTimer stopping;
    stopping.start();
    totals.stop();
    QVERIFY2(stopping.elapsed() < 500, qPrintable(u"stopping took %1 ms"_s.arg(stopping.elapsed())));
}

QTEST_MAIN(TestStuckTotals)
#include "tst_stucktotals.moc"
