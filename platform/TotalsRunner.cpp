#include "TotalsRunner.h"

#include "MessageService.h"

#include <QMutex>
#include <QSqlDriver>
#include <QThread>
#include <QWaitCondition>
#include <QWidget>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <optional>

namespace {

// Ends the statement running on a connection, from any thread. Armed only
// while a request runs, so the handles it holds are alive.
class StatementCanceller
{
public:
    ~StatementCanceller() { disarm(); }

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

} // namespace

// The thread and its connection. It holds one request at a time: a newer
// one replaces a request not yet begun and interrupts the one running.
class TotalsRunner::Worker : public QThread
{
public:
    Worker(TotalsRunner *runner, const ConnectionParams &params)
        : m_runner(runner)
        , m_params(params)
    {
    }

    void post(quint64 request, std::function<void(Database &)> compute)
    {
        QMutexLocker lock(&m_mutex);
        m_latest = request;
        m_next = std::move(compute);
        m_canceller.cancel();
        m_wake.wakeOne();
    }

    void drop(quint64 request)
    {
        QMutexLocker lock(&m_mutex);
        m_latest = request;
        m_next = nullptr;
        m_canceller.cancel();
    }

    void stop()
    {
        {
            QMutexLocker lock(&m_mutex);
            m_stopping = true;
            m_next = nullptr;
            m_canceller.cancel();
            m_wake.wakeOne();
        }
        wait();
    }

protected:
    void run() override
    {
        static std::atomic<int> serial{0};
        Database db(QStringLiteral("totals-%1").arg(++serial));
        db.configure(m_params);
        for (;;) {
            quint64 request = 0;
            std::function<void(Database &)> compute;
            {
                QMutexLocker lock(&m_mutex);
                while (!m_next && !m_stopping)
                    m_wake.wait(&m_mutex);
                if (m_stopping)
                    break;
                request = m_latest;
                compute = std::move(m_next);
                m_next = nullptr;
            }
            std::shared_ptr<DbError> failure;
            try {
                m_canceller.arm(db);
                // A newer request that came while arming found nothing to
                // interrupt yet.
                if (stale(request)) {
                    m_canceller.disarm();
                    continue;
                }
                compute(db);
            } catch (const DbError &e) {
                failure = std::make_shared<DbError>(e);
            }
            m_canceller.disarm();
            QMetaObject::invokeMethod(
                m_runner, [runner = m_runner, request, failure] { runner->finish(request, failure); },
                Qt::QueuedConnection);
        }
        m_canceller.disarm();
    }

private:
    bool stale(quint64 request)
    {
        QMutexLocker lock(&m_mutex);
        return request != m_latest || m_stopping;
    }

    TotalsRunner *m_runner;
    ConnectionParams m_params;
    QMutex m_mutex;
    QWaitCondition m_wake;
    quint64 m_latest = 0;
    std::function<void(Database &)> m_next;
    bool m_stopping = false;
    StatementCanceller m_canceller;
};

TotalsRunner::TotalsRunner(Database &source, QWidget *owner)
    : QObject(owner)
    , m_params(source.params())
    , m_owner(owner)
{
    // Totals only read: a SQLite file is opened read-only, and its
    // write-ahead log lets the sum read while the window's connection writes.
    if (source.dialect().name() == QLatin1String("SQLITE") && m_params.databaseName != QLatin1String(":memory:"))
        m_params.readOnly = true;
}

TotalsRunner::~TotalsRunner()
{
    if (m_worker)
        m_worker->stop();
}

void TotalsRunner::startJob(std::function<void(Database &)> compute, std::function<void()> show)
{
    if (!m_worker) {
        m_worker = std::make_unique<Worker>(this, m_params);
        m_worker->start();
    }
    m_show = std::move(show);
    m_pending = true;
    m_worker->post(++m_request, std::move(compute));
}

void TotalsRunner::cancel()
{
    m_show = nullptr;
    m_pending = false;
    ++m_request;
    if (m_worker)
        m_worker->drop(m_request);
}

void TotalsRunner::finish(quint64 request, const std::shared_ptr<DbError> &failure)
{
    if (request != m_request || !m_pending)
        return;
    m_pending = false;
    const std::function<void()> show = std::exchange(m_show, nullptr);
    if (failure) {
        msgbox::error(m_owner, *failure);
        return;
    }
    show();
    emit shown();
}
