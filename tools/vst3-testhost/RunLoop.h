#pragma once

// The host's Linux::IRunLoop: file-descriptor handlers and timers registered by the plug-in,
// dispatched by poll() on whichever thread calls Run*() - the host's main thread. Registration
// may come from any thread; callbacks never run under the registration lock, and a handler that
// is unregistered during a dispatch round is not called again.

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"
#include "tools/vst3-testhost/HostObject.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

namespace Vst3TestHost
{

class RunLoop final : public HostObject<Steinberg::Linux::IRunLoop>
{
public:
    RunLoop();

    // Waits at most inMaxWaitMs for a readable descriptor or a due timer, then dispatches what
    // is ready. Returns the number of callbacks made.
    int RunOnce(int inMaxWaitMs);
    // Dispatches for inDurationMs in total.
    int RunFor(int inDurationMs);
    // Dispatches until inDone() is true (checked between rounds) or inTimeoutMs passed;
    // returns inDone().
    bool RunUntil(const std::function<bool()>& inDone, int inTimeoutMs);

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
    };

    bool IsFdRegistered(Steinberg::Linux::IEventHandler* inHandler, Steinberg::Linux::FileDescriptor inFd) const;
    bool IsTimerRegistered(unsigned inSerial) const;

    mutable std::mutex mMutex;
    std::vector<FdEntry> mFds;
    std::vector<TimerEntry> mTimers;
    unsigned mNextSerial = 1;
};

}  // namespace Vst3TestHost
