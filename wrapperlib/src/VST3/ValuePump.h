#pragma once

#include <functional>
#include <memory>

namespace Corvane {
namespace WrapperLib {

// The 20 ms timer of the value pump, on JUCE's message thread (see PluginMessageThread). Its
// callback reaches the work through a shared link, so that the owner can stop it from another
// thread while a callback is under way: once Stop returns, the work is never called again, and
// the JUCE timer object itself is disposed of on the message thread.
class ValuePump
{
public:
    static constexpr int kIntervalMs = 20;

    ValuePump();
    ~ValuePump();
    ValuePump(const ValuePump&) = delete;
    ValuePump& operator=(const ValuePump&) = delete;

    // Needs a message thread (a MessageThreadAttachment). Replaces a running pump.
    void Start(std::function<void()> inWork, int inIntervalMs = kIntervalMs);
    // Waits for a callback under way. Must not be called while holding a lock the work takes.
    void Stop();
    bool IsRunning() const { return static_cast<bool>(mTimer); }

private:
    struct Link;
    class Timer;

    std::shared_ptr<Link> mLink;
    std::shared_ptr<Timer> mTimer;
};

} // namespace WrapperLib
} // namespace Corvane
