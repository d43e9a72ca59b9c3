#include "wrapperlib/src/VST3/ValuePump.h"

#include "wrapperlib/src/Params/WrapperLog.h"

#include <juce_events/juce_events.h>

#include <exception>
#include <mutex>

namespace Corvane {
namespace WrapperLib {

struct ValuePump::Link
{
    std::mutex mMutex;
    std::function<void()> mWork; // empty once stopped
};

class ValuePump::Timer final : public juce::Timer
{
public:
    explicit Timer(std::shared_ptr<Link> inLink) : mLink(std::move(inLink)) {}
    ~Timer() override { stopTimer(); }

    void timerCallback() override
    {
        std::lock_guard<std::mutex> lock(mLink->mMutex);
        if (!mLink->mWork)
            return;
        try
        {
            mLink->mWork();
        }
        catch (const std::exception& e)
        {
            wlog::Log("message", kLogError, "[Processor] value pump: exception : ", e.what());
        }
        catch (...)
        {
            wlog::Log("message", kLogError, "[Processor] value pump: exception");
        }
    }

private:
    std::shared_ptr<Link> mLink;
};

ValuePump::ValuePump() = default;

ValuePump::~ValuePump()
{
    Stop();
}

void ValuePump::Start(std::function<void()> inWork, int inIntervalMs)
{
    Stop();
    mLink = std::make_shared<Link>();
    mLink->mWork = std::move(inWork);
    mTimer = std::make_shared<Timer>(mLink);
    mTimer->startTimer(inIntervalMs);
}

void ValuePump::Stop()
{
    if (!mTimer)
        return;
    {
        // Waits for a callback under way; later callbacks find no work.
        std::lock_guard<std::mutex> lock(mLink->mMutex);
        mLink->mWork = nullptr;
    }
    mTimer->stopTimer();
    // A callback may still be about to enter the timer object on the message thread: it is
    // deleted there, after anything already queued.
    std::shared_ptr<Timer> timer = std::move(mTimer);
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    if (manager && !manager->isThisTheMessageThread())
        if (juce::MessageManager::callAsync([timer] {}))
            timer.reset();
    mLink.reset();
}

} // namespace WrapperLib
} // namespace Corvane
