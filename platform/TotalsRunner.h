#pragma once

#include "Database.h"

#include <QObject>

#include <functional>
#include <memory>

class QWidget;
class TotalsConnection;

// Computes a window's totals off the GUI thread, on the program's one totals
// connection (TotalsConnection), opened with the parameters and time limits
// of the window's database, so that the list is painted and the window
// answers while a sum over a whole range runs. Only the window's newest
// request counts: a new start() or cancel() drops the result of its earlier
// one and interrupts its statement; requests of other windows wait their
// turn and are never dropped by this one. A failure of the newest request is
// shown in the error box over the owner.
class TotalsRunner : public QObject
{
    Q_OBJECT
public:
    TotalsRunner(Database &source, QWidget *owner);
    ~TotalsRunner() override;

    // compute runs on the connection's thread and may run on after this
    // object is gone: it holds copies, or what lives as long as the program.
    // show runs on this object's thread with its result, unless a newer
    // request came first.
    template <class T>
    void start(std::function<T(Database &)> compute, std::function<void(const T &)> show)
    {
        auto result = std::make_shared<T>();
        startJob([compute = std::move(compute), result](Database &db) { *result = compute(db); },
                 [show = std::move(show), result] { show(*result); });
    }

    // Drops the request still waiting or running, if any.
    void cancel();
    // A request is waiting or running whose result is still to be shown.
    bool pending() const { return m_pending; }

signals:
    // The newest request's result was shown.
    void shown();

private:
    void startJob(std::function<void(Database &)> compute, std::function<void()> show);
    void finish(quint64 request, const std::shared_ptr<DbError> &failure);

    ConnectionParams m_params;
    QWidget *m_owner;
    std::shared_ptr<TotalsConnection> m_connection; // taken with the first request
    quint64 m_request = 0;
    std::function<void()> m_show;
    bool m_pending = false;
};
