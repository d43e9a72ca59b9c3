#pragma once

#include <chrono>
#include <functional>

namespace Corvane {
namespace JuceCorvaneLib {

// The time the animations read; tests install their own so that they can call timerCallback()
// at set times. An empty provider restores the steady clock.
class AnimationClock
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Provider = std::function<TimePoint()>;

    static TimePoint Now();
    static void SetProvider(Provider inProvider);
};

} // namespace JuceCorvaneLib
} // namespace Corvane
