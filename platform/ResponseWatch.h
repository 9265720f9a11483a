#pragma once

#include <chrono>

// Ends a wait on a database server that has stopped answering (its process
// frozen, its host gone): once the deadline has passed, the connection's
// socket is shut down, so a read blocked on it returns at once and the
// driver reports the connection broken. One thread of the process watches
// every armed watch; a watch belongs to one connection and is armed and
// disarmed by the thread that uses that connection.
class ResponseWatch
{
public:
    ResponseWatch() = default;
    ~ResponseWatch();
    ResponseWatch(const ResponseWatch &) = delete;
    ResponseWatch &operator=(const ResponseWatch &) = delete;

    // Watches the socket until `within` from now; armed again, the deadline
    // moves. A socket of -1 is never shut down.
    void arm(int socket, std::chrono::milliseconds within);
    void disarm();
    // From any thread: the wait armed now ends no later than `within` from
    // now. Nothing when no wait is armed.
    void shorten(std::chrono::milliseconds within);
    // Stops watching the socket (it is about to be closed), keeping the rest.
    void forgetSocket();
    // Whether a deadline passed and the socket was shut down since reset().
    bool fired() const;
    void reset();

private:
    friend class ResponseWatcher;

    int m_socket = -1;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_armed = false;
    bool m_fired = false;
    bool m_registered = false;
};
