#pragma once

// The host's Linux::IRunLoop: file-descriptor handlers and timers registered by the plug-in,
// dispatched by poll() on the thread that made the loop - the host's main thread. The loop is as
// strict as the strictest real host: it aborts the process when a handler or timer is registered
// or unregistered from another thread, when a descriptor handler changes while descriptors are
// being dispatched (hosts walk their handler lists while calling onFDIsSet), or when a timer
// changes while timers are being dispatched. Callbacks never run under the registration lock.

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"
#include "tools/vst3-testhost/HostObject.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Vst3TestHost
{

class RunLoop final : public HostObject<Steinberg::Linux::IRunLoop>
{
public:
    // inRefusesHandlers: the loop is offered but refuses every descriptor handler and timer, as
    // the SDK's validator does; the plug-in must then serve itself.
    explicit RunLoop(bool inRefusesHandlers = false);

    // Waits at most inMaxWaitMs for a readable descriptor or a due timer, then dispatches what
    // is ready. Returns the number of callbacks made.
    int RunOnce(int inMaxWaitMs);
    // Dispatches for inDurationMs in total.
    int RunFor(int inDurationMs);
    // Dispatches until inDone() is true (checked between rounds) or inTimeoutMs passed;
    // returns inDone().
    bool RunUntil(const std::function<bool()>& inDone, int inTimeoutMs);
    // Dispatches until every timer registered now has fired once more or gone; the descriptors
    // ready by then are dispatched in the same rounds. What a plug-in whose message thread these
    // timers serve had been handed before the call has been served then. False after inTimeoutMs.
    bool RunUntilEveryTimerFired(int inTimeoutMs);

    std::size_t GetEventHandlerCount() const;
    std::size_t GetTimerCount() const;

    Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* inHandler,
                                                       Steinberg::Linux::FileDescriptor inFd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler* inHandler) override;
    Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler* inHandler,
                                                Steinberg::Linux::TimerInterval inMilliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler* inHandler) override;

private:
    ~RunLoop() override = default;

    using Clock = std::chrono::steady_clock;

    struct FdEntry
    {
        Steinberg::IPtr<Steinberg::Linux::IEventHandler> mHandler;
        Steinberg::Linux::FileDescriptor mFd;
    };
    struct TimerEntry
    {
        Steinberg::IPtr<Steinberg::Linux::ITimerHandler> mHandler;
        std::chrono::milliseconds mInterval;
        Clock::time_point mNextDue;
        unsigned mSerial;
        unsigned mFirings = 0;
    };

    bool IsTimerRegistered(unsigned inSerial) const;
    // Aborts with inCall's name when the caller breaks the loop's rules (see the top).
    void CheckFdChange(const char* inCall) const;
    void CheckTimerChange(const char* inCall) const;
    void CheckOwnerThread(const char* inCall) const;

    const std::thread::id mOwner;
    const bool mRefusesHandlers;
    bool mDispatchingFds = false;     // owner thread only
    bool mDispatchingTimers = false;  // owner thread only

    mutable std::mutex mMutex;
    std::vector<FdEntry> mFds;
    std::vector<TimerEntry> mTimers;
    unsigned mNextSerial = 1;
};

}  // namespace Vst3TestHost
