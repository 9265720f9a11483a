#include "TotalsConnection.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSqlDriver>
#include <QThread>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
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

// How long a cancelled statement may keep the connection: a cancel that
// reaches the server ends it within moments; one that does not (the
// session or the server stopped) leaves the statement to the server, and
// the connection opens a new session for the next request.
constexpr std::chrono::milliseconds cancelLimit{2000};

// Sends PostgreSQL cancel requests on a thread of its own: libpq's PQcancel
// waits for the server's answer without a limit, and a frozen server never
// answers. Cancels asked while one is on its way are merged into the newest.
// The thread ends when none is left; nothing waits for it beyond a limit,
// and what it uses it holds itself.
class CancelSender
{
public:
    void send(std::shared_ptr<PGcancel> key)
    {
        std::lock_guard lock(m_state->mutex);
        m_state->next = std::move(key);
        if (m_state->sending)
            return;
        m_state->sending = true;
        std::thread([state = m_state] { run(*state); }).detach();
    }

    // Whether every cancel asked has reached the server within `limit`.
    bool waitUntilSent(std::chrono::milliseconds limit)
    {
        std::unique_lock lock(m_state->mutex);
        return m_state->sent.wait_for(lock, limit, [this] { return !m_state->sending; });
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable sent;
        std::shared_ptr<PGcancel> next;
        bool sending = false;
    };

    static void run(State &state)
    {
        for (;;) {
            std::shared_ptr<PGcancel> key;
            {
                std::lock_guard lock(state.mutex);
                if (!state.next) {
                    state.sending = false;
                    state.sent.notify_all();
                    return;
                }
                key = std::move(state.next);
            }
            char error[256];
            PQcancel(key.get(), error, sizeof error);
        }
    }

    const std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace

// Ends the statement running on the connection, from any thread, without
// waiting on the network. It holds the cancel key of the session open now,
// taken each time the connection opens (a request that finds its session
// lost opens another), and is armed only while a request runs, so the
// handles it holds are alive.
class TotalsConnection::Canceller
{
public:
    // On the connection's thread, right after it opened.
    void sessionOpened(Database &db)
    {
        const QSqlDatabase connection = QSqlDatabase::database(db.connectionName(), false);
        const QVariant handle = connection.driver() ? connection.driver()->handle() : QVariant();
        QMutexLocker lock(&m_mutex);
        m_sqlite = nullptr;
        m_postgres.reset();
        if (qstrcmp(handle.typeName(), "sqlite3*") == 0) {
            m_sqlite = *static_cast<sqlite3 *const *>(handle.data());
        } else if (qstrcmp(handle.typeName(), "PGconn*") == 0 || qstrcmp(handle.typeName(), "pg_conn*") == 0) {
            if (PGcancel *key = PQgetCancel(*static_cast<PGconn *const *>(handle.data())))
                m_postgres.reset(key, PQfreeCancel);
        }
    }

    // Opens the connection first when it is closed, so that the handles
    // held are the open session's.
    void arm(Database &db)
    {
        db.handle();
        QMutexLocker lock(&m_mutex);
        m_db = &db;
    }

    void disarm()
    {
        QMutexLocker lock(&m_mutex);
        m_db = nullptr;
    }

    // Once disarmed: whether the cancels asked have reached the server
    // within `limit`, so that none can end the session's next statement.
    bool cancelsDelivered(std::chrono::milliseconds limit) { return m_sender.waitUntilSent(limit); }

    // Asks the engine to end the statement; should a server not answer
    // within `limit`, the connection lets go of the statement.
    void cancel(std::chrono::milliseconds limit)
    {
        QMutexLocker lock(&m_mutex);
        if (!m_db)
            return;
        if (m_sqlite)
            sqlite3_interrupt(m_sqlite);
        if (m_postgres)
            m_sender.send(m_postgres);
        m_db->shortenWait(limit);
    }

private:
    QMutex m_mutex;
    Database *m_db = nullptr;
    sqlite3 *m_sqlite = nullptr;
    std::shared_ptr<PGcancel> m_postgres;
    CancelSender m_sender;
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

void TotalsConnection::drop(Client client)
{
    QMutexLocker lock(&m_mutex);
    std::erase_if(m_waiting, [client](const Request &r) { return r.client == client; });
    interruptRunning(client);
}

void TotalsConnection::stop()
{
    {
        QMutexLocker lock(&m_mutex);
        m_stopping = true;
        m_waiting.clear();
        if (m_running) {
            // The program ends: nothing waits for the server's answer.
            m_runningDropped = true;
            m_canceller->cancel(std::chrono::milliseconds(0));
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
    m_canceller->cancel(cancelLimit);
}

bool TotalsConnection::stopping()
{
    QMutexLocker lock(&m_mutex);
    return m_stopping;
}

bool TotalsConnection::runningDropped()
{
    QMutexLocker lock(&m_mutex);
    return m_runningDropped;
}

void TotalsConnection::sessionOpened(Database &db)
{
    // A request dropped after its session was lost needs no new one.
    if (runningDropped())
        throw DbError(QStringLiteral("the totals were no longer wanted"), DbCause::Other);
    m_canceller->sessionOpened(db);
}

void TotalsConnection::run()
{
    static std::atomic<int> serial{0};
    // Declared before the lock, so the connection closes after the lock is
    // let go: a new request may then wait for this thread to end.
    Database db(QStringLiteral("totals-%1").arg(++serial));
    db.configure(m_params);
    db.setOnConnected([this](Database &opened) { sessionOpened(opened); });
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
            // A newer request that came before arming found nothing to
            // interrupt.
            if (!runningDropped())
                request.compute(db);
        } catch (const DbError &e) {
            failure = std::make_shared<DbError>(e);
        }
        m_canceller->disarm();
        // What the request captured goes with it, outside the lock.
        request.compute = nullptr;
        // A cancel still on its way would end the next statement on this
        // session, another window's perhaps: the next one opens a new session.
        if (!m_canceller->cancelsDelivered(stopping() ? std::chrono::milliseconds(0) : cancelLimit))
            db.disconnect();

        lock.relock();
        if (!m_runningDropped && request.done)
            request.done(failure);
        m_running = nullptr;
    }
    m_threadRunning = false;
}
