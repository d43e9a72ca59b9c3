#pragma once

// A JUCE timer that calls back once, started at its making. JUCE calls timers in the order they
// fall due, so once it has fired, every timer due no later has called back first.
#include <juce_events/juce_events.h>

namespace testsupport {
namespace gui {

class OneShotTimer final : public juce::Timer
{
public:
    explicit OneShotTimer(int inIntervalMs) { startTimer(inIntervalMs); }
    ~OneShotTimer() override { stopTimer(); }

    bool HasFired() const { return mFired; }

private:
    void timerCallback() override
    {
        stopTimer();
        mFired = true;
    }

    bool mFired = false;
};

} // namespace gui
} // namespace testsupport
