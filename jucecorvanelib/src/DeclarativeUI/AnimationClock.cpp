/*
 * Gives animations their current time, from an installed provider or else from the steady clock;
 * one mutex guards the swap and the read.
 */
#include "jucecorvanelib/src/DeclarativeUI/AnimationClock.h"

#include <mutex>
#include <utility>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

std::mutex& ClockMutex()
{
    static std::mutex mutex;
    return mutex;
}

AnimationClock::Provider& ClockProvider()
{
    static AnimationClock::Provider provider;
    return provider;
}

} // namespace

AnimationClock::TimePoint AnimationClock::Now()
{
    std::lock_guard<std::mutex> lock(ClockMutex());
    // The provider runs under the lock, so it must not call Now or SetProvider itself.
    return ClockProvider() ? ClockProvider()() : std::chrono::steady_clock::now();
}

void AnimationClock::SetProvider(Provider inProvider)
{
    std::lock_guard<std::mutex> lock(ClockMutex());
    ClockProvider() = std::move(inProvider);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
