#include "TotalsRunner.h"

#include "MessageService.h"
#include "TotalsConnection.h"

#include <QWidget>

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
    // The window goes at once: a statement still running is interrupted and
    // its result dropped when it comes.
    if (m_connection)
        m_connection->drop(this);
}

void TotalsRunner::startJob(std::function<void(Database &)> compute, std::function<void()> show)
{
    if (!m_connection)
        m_connection = TotalsConnection::of(m_params);
    m_show = std::move(show);
    m_pending = true;
    const quint64 request = ++m_request;
    // Called on the connection's thread, never after drop() in the destructor.
    m_connection->post(this, std::move(compute), [this, request](const std::shared_ptr<DbError> &failure) {
        QMetaObject::invokeMethod(
            this, [this, request, failure] { finish(request, failure); }, Qt::QueuedConnection);
    });
}

void TotalsRunner::cancel()
{
    m_show = nullptr;
    m_pending = false;
    ++m_request;
    if (m_connection)
        m_connection->drop(this);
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
