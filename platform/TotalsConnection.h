#pragma once

#include "Database.h"

#include <QMutex>
#include <QWaitCondition>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>

class QThread;

// The program's one connection for totals on a database, with the thread
// that runs them, shared by every window, so that a workstation holds its
// main connection and at most this one more. Requests of different windows
// wait their turn; a window's newer request replaces its own request still
// waiting and interrupts its own statement running, never another window's.
// The connection opens with the first request and closes, its thread
// ending, when no request came for the idle limit.
class TotalsConnection
{
public:
    // Who asks: a window's runner. Its requests and their results are told
    // apart by it.
    using Client = const void *;
    using Compute = std::function<void(Database &)>;
    // Runs on the connection's thread once the client's request has run,
    // unless a newer request or a drop came first; failure is null on success.
    using Done = std::function<void(const std::shared_ptr<DbError> &failure)>;

    // The program's one for these parameters, made when first asked for.
    static std::shared_ptr<TotalsConnection> of(const ConnectionParams &params);

    // How long the connection stays open without a request: a minute unless set.
    static void setIdleLimit(std::chrono::milliseconds limit);
    static std::chrono::milliseconds idleLimit();

    explicit TotalsConnection(const ConnectionParams &params);
    ~TotalsConnection();
    TotalsConnection(const TotalsConnection &) = delete;
    TotalsConnection &operator=(const TotalsConnection &) = delete;

    const ConnectionParams &params() const { return m_params; }

    // The client's compute may run on after the client is gone: it holds
    // copies, or what lives as long as the program.
    void post(Client client, Compute compute, Done done);
    // Drops the client's waiting request and interrupts its running one,
    // whose done is not called; returns at once, waiting on nothing.
    void drop(Client client);
    // Ends the thread, letting go of a statement still running at once;
    // later requests are ignored.
    void stop();

private:
    struct Request {
        Client client;
        Compute compute;
        Done done;
    };
    class Canceller;

    void run();
    void sessionOpened(Database &db);
    void interruptRunning(Client client);
    bool runningDropped();
    bool stopping();

    const ConnectionParams m_params;
    const std::unique_ptr<Canceller> m_canceller;
    QMutex m_mutex;
    QWaitCondition m_wake;
    std::deque<Request> m_waiting;
    Client m_running = nullptr;
    bool m_runningDropped = false;
    bool m_threadRunning = false;
    bool m_stopping = false;
    std::unique_ptr<QThread> m_thread;
};
