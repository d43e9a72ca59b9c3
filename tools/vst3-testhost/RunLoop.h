#pragma once

// The host's Linux::IRunLoop: file-descriptor handlers and timers registered by the plug-in,
// dispatched by poll() on the thread that made the loop - the host's main thread. The loop is as
// strict as the strictest real host: it aborts the process when a handler or timer is registered
// or unregistered from another thread, when a descriptor handler changes while descriptors are
// being dispatched (hosts walk their handler lists while calling onFDIsSet), or when a timer
// changes while timers are being dispatched. Callbacks never run under the registration lock.
// unregisterEventHandler removes one registration of the handler per call, as the SDK's editor
// host does: a handler registered for two descriptors must be unregistered twice.
//
// The host's own descriptors (an editor window's X connection) have handlers of the host's,
// dispatched first in a round; while they run, the plug-in may change its handlers, as it does
// when the host closes its editor from there. The round then goes on with the plug-in's handlers
// that are still registered, as hosts walking their own lists do.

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
    // Dispatches until no registered descriptor is readable: the plug-in has read what was sent
    // to it (input from the X server, say). False after inTimeoutMs.
    bool RunUntilDescriptorsQuiet(int inTimeoutMs);

    // The plug-in's registrations.
    std::size_t GetEventHandlerCount() const;
    std::size_t GetTimerCount() const;
    // Aborts when a handler or timer of the plug-in is still registered: after the plug-in has
    // terminated, the loop would call into a module that may be unloaded. inWhen names the moment
    // ("at unload:").
    void CheckNothingRegistered(const char* inWhen) const;
    // The same for descriptor handlers only (a timer of the plug-in may stay).
    void CheckNoDescriptorHandlers(const char* inWhen) const;

    // A handler of the host's own for inFd; returns its id for RemoveHostHandler. Owner thread
    // only; either may be called inside a dispatch.
    unsigned AddHostHandler(int inFd, std::function<void()> inOnReady);
    void RemoveHostHandler(unsigned inId);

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
        unsigned mSerial;
    };
    struct HostFdEntry
    {
        int mFd;
        std::function<void()> mOnReady;
        unsigned mSerial;
    };
    struct TimerEntry
    {
        Steinberg::IPtr<Steinberg::Linux::ITimerHandler> mHandler;
        std::chrono::milliseconds mInterval;
        Clock::time_point mNextDue;
        unsigned mSerial;
        unsigned mFirings = 0;
    };

    void CheckRegistrations(const char* inWhen, bool inTimersToo) const;
    // The registered handler of that serial, null when it is gone.
    Steinberg::IPtr<Steinberg::Linux::ITimerHandler> FindTimer(unsigned inSerial) const;
    Steinberg::IPtr<Steinberg::Linux::IEventHandler> FindFdHandler(unsigned inSerial) const;
    bool IsHostFdRegistered(unsigned inSerial) const;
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
    std::vector<HostFdEntry> mHostFds;
    std::vector<TimerEntry> mTimers;
    unsigned mNextSerial = 1;
};

}  // namespace Vst3TestHost
