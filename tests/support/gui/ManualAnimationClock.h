#pragma once

// The animation clock held still for a test and moved by hand; the real clock comes back with
// the object's end.
#include "jucecorvanelib/src/DeclarativeUI/AnimationClock.h"

#include <chrono>

namespace testsupport {
namespace gui {

class ManualAnimationClock
{
public:
    using AnimationClock = Corvane::JuceCorvaneLib::AnimationClock;

    ManualAnimationClock() { AnimationClock::SetProvider([this] { return mNow; }); }
    ~ManualAnimationClock() { AnimationClock::SetProvider({}); }
    ManualAnimationClock(const ManualAnimationClock&) = delete;
    ManualAnimationClock& operator=(const ManualAnimationClock&) = delete;

    void Advance(int inMs) { mNow += std::chrono::milliseconds(inMs); }

private:
    AnimationClock::TimePoint mNow{std::chrono::seconds(1000)};
};

} // namespace gui
} // namespace testsupport
