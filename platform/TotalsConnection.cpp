#include "TotalsConnection.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSqlDriver>
#include <QThread>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

std::atomic<qint64> g_idleLimitMs{60000};

// Every totals connection of the program, kept until the application ends.
struct Registry {
    QMutex mutex;
    std::vector<std::shared_ptr<TotalsConnection>> all;
};

Registry &registry()
{
    static Registry r;
    return r;
}

// The threads end before the application and its database drivers go.
void stopAll()
{
    std::vector<std::shared_ptr<TotalsConnection>> all;
    {
        QMutexLocker lock(&registry().mutex);
        all.swap(registry().all);
    }
    for (const std::shared_ptr<TotalsConnection> &c : all)
        c->stop();
}

} // namespace

// Ends the statement running on the connection, from any thread. Armed only
// while a request runs, so the handles it holds are alive.
class TotalsConnection::Canceller
{
public:
    ~Canceller() { disarm(); }

    void arm(Database &db)
    {
        const QSqlDatabase connection = db.handle();
        const QVariant handle = connection.driver() ? connection.driver()->handle() : QVariant();
        QMutexLocker lock(&m_mutex);
        if (qstrcmp(handle.typeName(), "sqlite3*") == 0) {
            m_sqlite = *static_cast<sqlite3 *const *>(handle.data());
        } else if (qstrcmp(handle.typeName(), "PGconn*") == 0 || qstrcmp(handle.typeName(), "pg_conn*") == 0) {
            m_postgres = PQgetCancel(*static_cast<PGconn *const *>(handle.data()));
        }
    }

    void disarm()
    {
        QMutexLocker lock(&m_mutex);
        m_sqlite = nullptr;
        if (m_postgres)
            PQfreeCancel(m_postgres);
        m_postgres = nullptr;
    }

    void cancel()
    {
        QMutexLocker lock(&m_mutex);
        if (m_sqlite)
            sqlite3_interrupt(m_sqlite);
        if (m_postgres) {
            char error[256];
            PQcancel(m_postgres, error, sizeof error);
        }
    }

private:
    QMutex m_mutex;
    sqlite3 *m_sqlite = nullptr;
    PGcancel *m_postgres = nullptr;
};

std::shared_ptr<TotalsConnection> TotalsConnection::of(const ConnectionParams &params)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    const auto found = std::find_if(r.all.begin(), r.all.end(),
                                    [&params](const auto &c) { return c->params() == params; });
    if (found != r.all.end())
        return *found;
    if (r.all.empty())
        qAddPostRoutine(stopAll);
    r.all.push_back(std::make_shared<TotalsConnection>(params));
    return r.all.back();
}

void TotalsConnection::setIdleLimit(std::chrono::milliseconds limit)
{
    g_idleLimitMs = limit.count();
}

std::chrono::milliseconds TotalsConnection::idleLimit()
{
    return std::chrono::milliseconds(g_idleLimitMs.load());
}

TotalsConnection::TotalsConnection(const ConnectionParams &params)
    : m_params(params)
    , m_canceller(std::make_unique<Canceller>())
{
}

TotalsConnection::~TotalsConnection()
{
    stop();
}

void TotalsConnection::post(Client client, Compute compute, Done done)
{
    QMutexLocker lock(&m_mutex);
    if (m_stopping)
        return;
    interruptRunning(client);
    // A replaced request keeps its place in the queue.
    const auto waiting = std::find_if(m_waiting.begin(), m_waiting.end(),
                                      [client](const Request &r) { return r.client == client; });
    if (waiting != m_waiting.end())
        *waiting = Request{client, std::move(compute), std::move(done)};
    else
        m_waiting.push_back(Request{client, std::move(compute), std::move(done)});
    if (m_threadRunning) {
        m_wake.wakeOne();
        return;
    }
    // The thread that ended idle has let go of the mutex and only closes
    // its connection now.
    if (m_thread)
        m_thread->wait();
    m_thread.reset(QThread::create([this] { run(); }));
    m_threadRunning = true;
    m_thread->start();
}

void TotalsConnection::drop(Client client, bool waitForRunning)
{
    QMutexLocker lock(&m_mutex);
    std::erase_if(m_waiting, [client](const Request &r) { return r.client == client; });
    interruptRunning(client);
    while (waitForRunning && m_running == client)
        m_finished.wait(&m_mutex);
}

void TotalsConnection::stop()
{
    {
        QMutexLocker lock(&m_mutex);
        m_stopping = true;
        m_waiting.clear();
        if (m_running) {
            m_runningDropped = true;
            m_canceller->cancel();
        }
        m_wake.wakeAll();
    }
    if (m_thread)
        m_thread->wait();
}

void TotalsConnection::interruptRunning(Client client)
{
    if (!m_running || m_running != client)
        return;
    m_runningDropped = true;
    m_canceller->cancel();
}

bool TotalsConnection::runningDropped()
{
    QMutexLocker lock(&m_mutex);
    return m_runningDropped;
}

void TotalsConnection::run()
{
    static std::atomic<int> serial{0};
    // Declared before the lock, so the connection closes after the lock is
    // let go: a new request may then wait for this thread to end.
    Database db(QStringLiteral("totals-%1").arg(++serial));
    db.configure(m_params);
    QMutexLocker lock(&m_mutex);
    for (;;) {
        const QDeadlineTimer idle(idleLimit().count());
        while (m_waiting.empty() && !m_stopping) {
            if (!m_wake.wait(&m_mutex, idle))
                break;
        }
        if (m_stopping || m_waiting.empty())
            break;
        Request request = std::move(m_waiting.front());
        m_waiting.pop_front();
        m_running = request.client;
        m_runningDropped = false;
        lock.unlock();

        std::shared_ptr<DbError> failure;
        try {
            m_canceller->arm(db);
            // A newer request that came while arming found nothing to
            // interrupt yet.
            if (!runningDropped())
                request.compute(db);
        } catch (const DbError &e) {
            failure = std::make_shared<DbError>(e);
        }
        m_canceller->disarm();
        // What the request captured goes with it, before its client may.
        request.compute = nullptr;

        lock.relock();
        if (!m_runningDropped && request.done)
            request.done(failure);
        m_running = nullptr;
        m_finished.wakeAll();
    }
    m_threadRunning = false;
}
