/*
 * Waits in poll() for descriptors and timers and calls their handlers, while policing how the
 * plug-in uses the loop. RunOnce does one round: it copies the registrations under mMutex, waits,
 * then serves host descriptors, plug-in descriptors and due timers in that order. Each
 * registration has a serial from one shared counter, and a handler is looked up again by serial
 * just before its call, so removals during the round take effect. The other Run methods repeat
 * rounds until a time or condition is reached. Breaking a rule ends the process through Violation.
 */
#include "tools/vst3-testhost/RunLoop.h"

#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

using namespace Steinberg;

namespace Vst3TestHost
{

namespace
{

// Prints the message as call name followed by complaint, then aborts. The explicit flush matters
// because abort need not write out buffered output.
[[noreturn]] void Violation(const char* inCall, const char* inWhat)
{
    std::fprintf(stderr, "vst3-testhost: run loop: %s %s\n", inCall, inWhat);
    std::fflush(stderr);
    std::abort();
}

// Sets a dispatch flag for the length of a dispatch round.
class DispatchScope
{
public:
    explicit DispatchScope(bool& ioFlag) : mFlag(ioFlag) { mFlag = true; }
    ~DispatchScope() { mFlag = false; }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

private:
    bool& mFlag;
};

}  // namespace

// The constructing thread becomes the owner for good, so the loop must be made on the thread that
// will run it.
RunLoop::RunLoop(bool inRefusesHandlers)
    : HostObject(Linux::IRunLoop_iid), mOwner(std::this_thread::get_id()), mRefusesHandlers(inRefusesHandlers)
{
}

void RunLoop::CheckOwnerThread(const char* inCall) const
{
    if (std::this_thread::get_id() != mOwner)
        Violation(inCall, "called from a thread other than the host's main thread");
}

void RunLoop::CheckFdChange(const char* inCall) const
{
    // The thread is checked first because the dispatch flag is a plain bool that other threads
    // must not read.
    CheckOwnerThread(inCall);
    if (mDispatchingFds)
        Violation(inCall, "called while the loop dispatches descriptors");
}

void RunLoop::CheckTimerChange(const char* inCall) const
{
    CheckOwnerThread(inCall);
    if (mDispatchingTimers)
        Violation(inCall, "called while the loop dispatches timers");
}

namespace
{

template <typename Entries>
bool HasSerial(const Entries& inEntries, unsigned inSerial)
{
    return std::any_of(inEntries.begin(), inEntries.end(), [&](const auto& inEntry) { return inEntry.mSerial == inSerial; });
}

// Returns a copy of the smart pointer, made while the caller holds the lock. That reference keeps
// the handler alive during its callback, after the lock is gone.
template <typename Entries>
auto HandlerOf(const Entries& inEntries, unsigned inSerial) -> decltype(inEntries.front().mHandler)
{
    for (const auto& entry : inEntries)
        if (entry.mSerial == inSerial)
            return entry.mHandler;
    return nullptr;
}

}  // namespace

IPtr<Linux::ITimerHandler> RunLoop::FindTimer(unsigned inSerial) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return HandlerOf(mTimers, inSerial);
}

IPtr<Linux::IEventHandler> RunLoop::FindFdHandler(unsigned inSerial) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return HandlerOf(mFds, inSerial);
}

bool RunLoop::IsHostFdRegistered(unsigned inSerial) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return HasSerial(mHostFds, inSerial);
}

int RunLoop::RunOnce(int inMaxWaitMs)
{
    CheckOwnerThread("RunOnce");
    // Serials, not references: a handler the plug-in removes during the round is not held past it
    // (its module may be unloaded by then).
    struct ReadyCandidate
    {
        int mFd;
        unsigned mSerial;
    };
    // Host entries are copied together with their callables, so a host handler may remove itself
    // while it runs without destroying the function being executed.
    std::vector<HostFdEntry> hostEntries;
    std::vector<ReadyCandidate> fdEntries;
    Clock::time_point nextDue = Clock::time_point::max();
    {
        std::lock_guard<std::mutex> lock(mMutex);
        hostEntries = mHostFds;
        for (const auto& entry : mFds)
            fdEntries.push_back(ReadyCandidate{entry.mFd, entry.mSerial});
        for (const auto& timer : mTimers)
            nextDue = std::min(nextDue, timer.mNextDue);
    }

    int waitMs = std::max(0, inMaxWaitMs);
    if (nextDue != Clock::time_point::max())
    {
        // Rounded up, since rounding down would wake poll shortly before the timer is due and cost
        // extra rounds. With a limit of 50 ms, a timer due in 12.3 ms gives a wait of 13, an
        // overdue one 0 and one due in 80 ms gives 50.
        const auto untilDue = std::chrono::ceil<std::chrono::milliseconds>(nextDue - Clock::now()).count();
        waitMs = static_cast<int>(std::clamp<long long>(untilDue, 0, waitMs));
    }

    // Host descriptors come first, then the plug-in's. With one host entry, the plug-in's second
    // descriptor is at index 2; the index arithmetic below relies on this order.
    std::vector<pollfd> pollFds;
    pollFds.reserve(hostEntries.size() + fdEntries.size());
    for (const auto& entry : hostEntries)
        pollFds.push_back(pollfd{entry.mFd, POLLIN | POLLPRI, 0});
    for (const auto& entry : fdEntries)
        pollFds.push_back(pollfd{entry.mFd, POLLIN | POLLPRI, 0});

    // A descriptor closed without unregistering stays invalid: skipping it keeps the loop from
    // spinning on it.
    const auto isReady = [&](std::size_t inIndex) {
        // Hang-ups and errors are reported by poll without being asked for and count as ready too,
        // so the handler gets to notice them.
        const short events = pollFds[inIndex].revents;
        return events != 0 && (events & POLLNVAL) == 0;
    };
    int calls = 0;
    // A result of 0 (timeout) or -1 (an interrupting signal, for instance) skips the descriptors,
    // but the timers below are still served.
    const int ready = poll(pollFds.data(), pollFds.size(), waitMs);
    if (ready > 0)
    {
        for (std::size_t i = 0; i < hostEntries.size(); ++i)
        {
            // An earlier host handler in this round may have removed this one, so the copied entry
            // alone does not justify the call.
            if (!isReady(i) || !IsHostFdRegistered(hostEntries[i].mSerial))
                continue;
            hostEntries[i].mOnReady();
            ++calls;
        }
        // Set only after the host's handlers ran, which may lead the plug-in to change its
        // registrations. It ends with this block, so timer callbacks may change descriptor
        // handlers again.
        const DispatchScope dispatching(mDispatchingFds);
        for (std::size_t i = 0; i < fdEntries.size(); ++i)
        {
            if (!isReady(hostEntries.size() + i))
                continue;
            // A handler the plug-in removed while the host's handlers ran is not called.
            if (const IPtr<Linux::IEventHandler> handler = FindFdHandler(fdEntries[i].mSerial))
            {
                handler->onFDIsSet(fdEntries[i].mFd);
                ++calls;
            }
        }
    }

    // The due timers are fixed before the first callback, so each fires at most once per round,
    // however long the callbacks take.
    std::vector<unsigned> dueTimers;
    const auto now = Clock::now();
    {
        std::lock_guard<std::mutex> lock(mMutex);
        for (const auto& timer : mTimers)
            if (timer.mNextDue <= now)
                dueTimers.push_back(timer.mSerial);
    }
    const DispatchScope dispatching(mDispatchingTimers);
    for (const unsigned serial : dueTimers)
    {
        const IPtr<Linux::ITimerHandler> handler = FindTimer(serial);
        if (!handler)
            continue;
        handler->onTimer();
        ++calls;
        // Locked only after onTimer returned: the mutex is not recursive, and a callback that asks
        // for GetTimerCount would otherwise block itself.
        std::lock_guard<std::mutex> lock(mMutex);
        for (auto& entry : mTimers)
        {
            if (entry.mSerial != serial)
                continue;
            ++entry.mFirings;
            // Adding to the old due time keeps the rhythm free of drift. With interval 10 and due
            // time 100, a round at 104 sets 110; a round at 135 finds 110 already past and sets
            // 145.
            entry.mNextDue += entry.mInterval;
            // A loop that was not run for a while fires once, not once per missed interval.
            if (entry.mNextDue <= now)
                entry.mNextDue = now + entry.mInterval;
        }
    }
    return calls;
}

// Rounds end early when something is dispatched, so the remaining time is computed anew for each.
// A duration of 0 or less returns 0 without a round.
int RunLoop::RunFor(int inDurationMs)
{
    const auto end = Clock::now() + std::chrono::milliseconds(inDurationMs);
    int calls = 0;
    for (;;)
    {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0)
            return calls;
        calls += RunOnce(static_cast<int>(left));
    }
}

bool RunLoop::RunUntil(const std::function<bool()>& inDone, int inTimeoutMs)
{
    const auto end = Clock::now() + std::chrono::milliseconds(inTimeoutMs);
    // The condition is tested before the first round, so one that already holds returns true
    // without dispatching anything.
    while (!inDone())
    {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
        // One last test after the deadline catches a condition that the final round made true.
        if (left <= 0)
            return inDone();
        // Short rounds: inDone() may turn true without any descriptor becoming readable.
        RunOnce(static_cast<int>(std::min<long long>(left, 5)));
    }
    return true;
}

bool RunLoop::RunUntilEveryTimerFired(int inTimeoutMs)
{
    // Timers registered after this snapshot are not waited for. With no timers, the condition
    // holds at once and no round is run.
    std::vector<std::pair<unsigned, unsigned>> before;  // serial, firings
    {
        std::lock_guard<std::mutex> lock(mMutex);
        for (const auto& timer : mTimers)
            before.emplace_back(timer.mSerial, timer.mFirings);
    }
    return RunUntil(
        [&] {
            std::lock_guard<std::mutex> lock(mMutex);
            return std::all_of(before.begin(), before.end(), [&](const auto& inBefore) {
                const auto timer = std::find_if(mTimers.begin(), mTimers.end(), [&](const TimerEntry& inEntry) {
                    return inEntry.mSerial == inBefore.first;
                });
                // A timer that is gone counts as done. One unregistered and registered again has a
                // new serial, so its old entry counts as gone as well.
                return timer == mTimers.end() || timer->mFirings != inBefore.second;
            });
        },
        inTimeoutMs);
}

bool RunLoop::RunUntilDescriptorsQuiet(int inTimeoutMs)
{
    // Asks poll with a zero timeout, so the test itself never waits. Only the plug-in's
    // descriptors are looked at; with none registered the loop is quiet at once.
    const auto quiet = [this] {
        std::vector<pollfd> pollFds;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            for (const auto& entry : mFds)
                pollFds.push_back(pollfd{entry.mFd, POLLIN | POLLPRI, 0});
        }
        return poll(pollFds.data(), pollFds.size(), 0) <= 0;
    };
    return RunUntil(quiet, inTimeoutMs);
}

std::size_t RunLoop::GetEventHandlerCount() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mFds.size();
}

std::size_t RunLoop::GetTimerCount() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mTimers.size();
}

void RunLoop::CheckNothingRegistered(const char* inWhen) const
{
    CheckRegistrations(inWhen, true);
}

void RunLoop::CheckNoDescriptorHandlers(const char* inWhen) const
{
    CheckRegistrations(inWhen, false);
}

// The counts are taken through the locking getters, one after the other, so the caller must not
// hold mMutex.
void RunLoop::CheckRegistrations(const char* inWhen, bool inTimersToo) const
{
    const std::size_t handlers = GetEventHandlerCount();
    const std::size_t timers = inTimersToo ? GetTimerCount() : 0;
    if (handlers == 0 && timers == 0)
        return;
    const std::string what = std::to_string(handlers) + " descriptor handler(s) and " + std::to_string(timers) +
                             " timer(s) of the plug-in still registered";
    Violation(inWhen, what.c_str());
}

unsigned RunLoop::AddHostHandler(int inFd, std::function<void()> inOnReady)
{
    CheckOwnerThread("AddHostHandler");
    std::lock_guard<std::mutex> lock(mMutex);
    mHostFds.push_back(HostFdEntry{inFd, std::move(inOnReady), mNextSerial});
    // Ids come from the counter that also numbers the plug-in's handlers and timers, so no id is
    // handed out for two kinds of entry.
    return mNextSerial++;
}

void RunLoop::RemoveHostHandler(unsigned inId)
{
    CheckOwnerThread("RemoveHostHandler");
    // Declared before the lock and thus destroyed after it: what a callable captured may run code
    // on destruction that calls back into the loop. An unknown id removes nothing.
    std::vector<HostFdEntry> removed;  // destroyed outside the lock
    std::lock_guard<std::mutex> lock(mMutex);
    // The stable partition keeps the remaining handlers in the order they were added, which is
    // their dispatch order.
    auto keep = std::stable_partition(mHostFds.begin(), mHostFds.end(),
                                      [&](const HostFdEntry& inEntry) { return inEntry.mSerial != inId; });
    std::move(keep, mHostFds.end(), std::back_inserter(removed));
    mHostFds.erase(keep, mHostFds.end());
}

tresult PLUGIN_API RunLoop::registerEventHandler(Linux::IEventHandler* inHandler, Linux::FileDescriptor inFd)
{
    CheckFdChange("registerEventHandler");
    // Bad arguments are reported even by a loop that refuses handlers; the refusal comes second.
    if (!inHandler || inFd < 0)
        return kInvalidArgument;
    if (mRefusesHandlers)
        return kNotImplemented;
    std::lock_guard<std::mutex> lock(mMutex);
    // The entry holds its own reference to the handler until it is unregistered. Registering a
    // handler again adds another entry.
    mFds.push_back(FdEntry{IPtr<Linux::IEventHandler>(inHandler), inFd, mNextSerial++});
    return kResultTrue;
}

tresult PLUGIN_API RunLoop::unregisterEventHandler(Linux::IEventHandler* inHandler)
{
    CheckFdChange("unregisterEventHandler");
    // As the SDK's editor host does: one call removes one registration of the handler, the
    // first made, whatever else it is registered for.
    IPtr<Linux::IEventHandler> removed;  // released outside the lock: a release may re-enter
    {
        std::lock_guard<std::mutex> lock(mMutex);
        const auto found = std::find_if(mFds.begin(), mFds.end(),
                                        [&](const FdEntry& inEntry) { return inEntry.mHandler.get() == inHandler; });
        if (found == mFds.end())
            return kInvalidArgument;
        removed = found->mHandler;
        mFds.erase(found);
    }
    return kResultTrue;
}

tresult PLUGIN_API RunLoop::registerTimer(Linux::ITimerHandler* inHandler, Linux::TimerInterval inMilliseconds)
{
    CheckTimerChange("registerTimer");
    // An interval of 0 would be due in every round and keep RunOnce from ever waiting.
    if (!inHandler || inMilliseconds == 0)
        return kInvalidArgument;
    if (mRefusesHandlers)
        return kNotImplemented;
    const std::chrono::milliseconds interval(inMilliseconds);
    std::lock_guard<std::mutex> lock(mMutex);
    // The first firing comes one full interval after registration, not in the next round.
    mTimers.push_back(TimerEntry{IPtr<Linux::ITimerHandler>(inHandler), interval, Clock::now() + interval, mNextSerial++});
    return kResultTrue;
}

tresult PLUGIN_API RunLoop::unregisterTimer(Linux::ITimerHandler* inHandler)
{
    CheckTimerChange("unregisterTimer");
    // Unlike unregisterEventHandler, this takes out every registration of the handler in one call.
    // The entries move here so that their references are released after the inner block has given
    // up the lock.
    std::vector<TimerEntry> removed;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        auto keep = std::stable_partition(mTimers.begin(), mTimers.end(), [&](const TimerEntry& inEntry) {
            return inEntry.mHandler.get() != inHandler;
        });
        std::move(keep, mTimers.end(), std::back_inserter(removed));
        mTimers.erase(keep, mTimers.end());
    }
    return removed.empty() ? kInvalidArgument : kResultTrue;
}

}  // namespace Vst3TestHost
