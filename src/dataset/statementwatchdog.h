#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace dataset {

// A guard thread beside one server connection that breaks off a statement
// the server does not answer: when the limit passes it asks whether the
// server still answers at all (a cheap probe over a new connection); a
// server that does not, or a statement that outlasts the longest allowed
// run, gets the connection's socket shut, so the call blocked on it returns
// with an error instead of waiting forever.
class StatementWatchdog {
public:
    using Clock = std::chrono::steady_clock;

    struct Limits {
        Clock::duration response;   // no answer for this long: probe the server
        Clock::duration longestRun; // never wait longer than this for one statement
    };

    // socket: the connection's descriptor; alive: the probe, true while the
    // server answers (called on the guard thread, without the lock).
    StatementWatchdog(int socket, Limits limits, std::function<bool()> alive);
    ~StatementWatchdog();
    StatementWatchdog(const StatementWatchdog &) = delete;
    StatementWatchdog &operator=(const StatementWatchdog &) = delete;

    // Watches one statement for as long as it lives. A null watchdog (an
    // engine without one) watches nothing.
    class Watch {
    public:
        explicit Watch(StatementWatchdog *watchdog);
        ~Watch();
        Watch(const Watch &) = delete;
        Watch &operator=(const Watch &) = delete;
        // Stops watching; true when the statement was broken off.
        bool finish();

    private:
        StatementWatchdog *watchdog_;
    };

private:
    void arm();
    bool disarm();
    void run();
    // Waits until the check time of the statement running then; false when
    // none runs any more (or the watchdog stops). Statements that start and
    // end meanwhile do not wake the thread: it checks, when it wakes, the
    // statement of that moment.
    bool waitForCheck(std::unique_lock<std::mutex> &lock);

    const int socket_;
    const Limits limits_;
    const std::function<bool()> alive_;

    std::mutex mutex_;
    std::condition_variable wake_;
    unsigned long long ticket_ = 0; // changes with every start and end of a statement
    bool armed_ = false;
    bool fired_ = false;
    bool stopping_ = false;
    bool idle_ = false; // the thread waits for a statement, not for a check time
    Clock::time_point started_;
    Clock::time_point checkAt_;
    std::thread thread_;
};

} // namespace dataset
