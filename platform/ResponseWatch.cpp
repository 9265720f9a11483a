/*
 * Keeps deadlines for sockets and shuts down those that pass theirs. Each ResponseWatch registers
 * itself on its first arm(), and one detached thread scans the registered watches, sleeping until
 * the nearest deadline. One mutex guards the set and the watches' socket, deadline and flags.
 */
#include "ResponseWatch.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_set>

#include <sys/socket.h>

using Clock = std::chrono::steady_clock;

// The one thread that shuts the sockets of watches past their deadline.
class ResponseWatcher
{
public:
    // Started on the first armed watch and left running until the process
    // ends, so no watch can outlive it.
    static ResponseWatcher &instance()
    {
        // Never deleted, so the detached thread cannot find its mutex or set destroyed while the
        // process exits.
        static ResponseWatcher *watcher = new ResponseWatcher;
        return *watcher;
    }

    std::mutex mutex;

    // Under the mutex.
    void add(ResponseWatch *watch)
    {
        m_watches.insert(watch);
        watch->m_registered = true;
    }
    void remove(ResponseWatch *watch) { m_watches.erase(watch); }
    // Under the mutex: a deadline earlier than the next wake-up wakes the
    // thread; a later one is found when it wakes.
    void deadlineSet(Clock::time_point deadline)
    {
        // If the thread sleeps for 5 more seconds, a deadline in 2 seconds wakes it, while one in
        // 30 seconds does not.
        if (deadline < m_nextWake)
            m_wake.notify_one();
    }

private:
    ResponseWatcher()
    {
        std::thread([this] { run(); }).detach();
    }

    void run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            const Clock::time_point now = Clock::now();
            m_nextWake = Clock::time_point::max();
            for (ResponseWatch *w : m_watches) {
                // A fired watch is passed over until reset(); arming it again does not clear the
                // flag.
                if (!w->m_armed || w->m_fired || w->m_socket < 0)
                    continue;
                // The socket is shut down, not closed, so the descriptor still belongs to the
                // connection. This happens under the mutex: once forgetSocket() has returned, a
                // reused descriptor number cannot be hit.
                if (w->m_deadline <= now) {
                    ::shutdown(w->m_socket, SHUT_RDWR);
                    w->m_fired = true;
                } else if (w->m_deadline < m_nextWake) {
                    m_nextWake = w->m_deadline;
                }
            }
            // Both waits release the mutex while sleeping, and each wake-up scans afresh, so
            // spurious or outdated ones do no harm.
            if (m_nextWake == Clock::time_point::max())
                m_wake.wait(lock);
            else
                m_wake.wait_until(lock, m_nextWake);
        }
    }

    std::unordered_set<ResponseWatch *> m_watches;
    std::condition_variable m_wake;
    Clock::time_point m_nextWake = Clock::time_point::max();
};

ResponseWatch::~ResponseWatch()
{
    // A watch that was never armed is not in the set, and returning here avoids starting the
    // thread just to remove it.
    if (!m_registered)
        return;
    ResponseWatcher &watcher = ResponseWatcher::instance();
    std::lock_guard lock(watcher.mutex);
    watcher.remove(this);
}

void ResponseWatch::arm(int socket, std::chrono::milliseconds within)
{
    ResponseWatcher &watcher = ResponseWatcher::instance();
    std::lock_guard lock(watcher.mutex);
    if (!m_registered)
        watcher.add(this);
    m_socket = socket;
    m_deadline = Clock::now() + within;
    m_armed = true;
    watcher.deadlineSet(m_deadline);
}

void ResponseWatch::disarm()
{
    if (!m_registered)
        return;
    std::lock_guard lock(ResponseWatcher::instance().mutex);
    m_armed = false;
}

void ResponseWatch::shorten(std::chrono::milliseconds within)
{
    ResponseWatcher &watcher = ResponseWatcher::instance();
    std::lock_guard lock(watcher.mutex);
    if (!m_registered || !m_armed || m_fired)
        return;
    // The minimum only brings the end nearer: with 30 seconds left, 5 makes it 5; with 3 left, it
    // stays 3.
    m_deadline = std::min(m_deadline, Clock::now() + within);
    watcher.deadlineSet(m_deadline);
}

void ResponseWatch::forgetSocket()
{
    if (!m_registered)
        return;
    std::lock_guard lock(ResponseWatcher::instance().mutex);
    m_socket = -1;
}

bool ResponseWatch::fired() const
{
    if (!m_registered)
        return false;
    std::lock_guard lock(ResponseWatcher::instance().mutex);
    return m_fired;
}

void ResponseWatch::reset()
{
    if (!m_registered)
        return;
    std::lock_guard lock(ResponseWatcher::instance().mutex);
    m_fired = false;
}
