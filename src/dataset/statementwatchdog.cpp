/*
 * Each watchdog runs one guard thread that sleeps until a Watch arms it, waits for the statement's
 * check time, and runs the probe outside the mutex. If the server does not answer, or the longest
 * run has passed, the thread shuts the socket both ways. arm and disarm change a shared ticket
 * under the mutex, so a probe result that arrives after its statement has ended, or after another
 * has started, is dropped. The destructor sets stopping_ and joins the thread, so no probe runs
 * once it returns.
 */
#include "statementwatchdog.h"

#include <sys/socket.h>
#include <utility>

namespace dataset {

// thread_ is the last member declared, so the thread starts only after the socket, limits, probe
// and every state field are initialised.
StatementWatchdog::StatementWatchdog(int socket, Limits limits, std::function<bool()> alive)
    : socket_(socket), limits_(limits), alive_(std::move(alive)), thread_([this] { run(); })
{
}

StatementWatchdog::~StatementWatchdog()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void StatementWatchdog::arm()
{
    bool idle = false;
    {
        const std::lock_guard lock(mutex_);
        // The new ticket makes a probe already running for an earlier statement come back stale,
        // so its answer cannot shut this statement's socket.
        ++ticket_;
        armed_ = true;
        fired_ = false;
        started_ = Clock::now();
        checkAt_ = started_ + limits_.response;
        idle = idle_;
    }
    // A thread asleep until an earlier statement's check time wakes by
    // itself before this one's: no wake-up per statement.
    if (idle)
        wake_.notify_all();
}

bool StatementWatchdog::disarm()
{
    const std::lock_guard lock(mutex_);
    // Changing the ticket here discards any probe still in flight for this statement; fired_
    // reports whether the socket was already shut.
    ++ticket_;
    armed_ = false;
    return fired_;
}

bool StatementWatchdog::waitForCheck(std::unique_lock<std::mutex> &lock)
{
    while (!stopping_ && armed_) {
        if (Clock::now() >= checkAt_)
            return true;
        wake_.wait_until(lock, checkAt_);
    }
    return false;
}

void StatementWatchdog::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        idle_ = true;
        wake_.wait(lock, [this] { return stopping_ || armed_; });
        idle_ = false;
        if (stopping_)
            return;
        if (!waitForCheck(lock))
            continue;
        const unsigned long long ticket = ticket_;
        // The run is measured from arm(). Example: response 5 s and longestRun 60 s give probes at
        // about 5 s, 10 s and so on while the server answers, and no probe once 60 s have passed.
        const bool withinLongestRun = Clock::now() - started_ < limits_.longestRun;
        lock.unlock();
        // Past the longest run the probe is skipped and the socket is shut without asking; an
        // empty alive_ also counts as not answering.
        const bool answering = withinLongestRun && alive_ && alive_();
        lock.lock();
        // A changed ticket means the statement ended or another began during the probe, so the
        // result no longer applies.
        if (stopping_ || ticket_ != ticket)
            continue;
        if (answering) {
            // A busy server, not a dead one: the statement may go on.
            checkAt_ = Clock::now() + limits_.response;
            continue;
        }
        fired_ = true;
        armed_ = false;
        ::shutdown(socket_, SHUT_RDWR);
    }
}

StatementWatchdog::Watch::Watch(StatementWatchdog *watchdog) : watchdog_(watchdog)
{
    if (watchdog_)
        watchdog_->arm();
}

StatementWatchdog::Watch::~Watch()
{
    finish();
}

bool StatementWatchdog::Watch::finish()
{
    if (!watchdog_)
        return false;
    StatementWatchdog *watchdog = std::exchange(watchdog_, nullptr);
    return watchdog->disarm();
}

} // namespace dataset
