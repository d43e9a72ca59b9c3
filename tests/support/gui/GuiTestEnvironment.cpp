/*
 * Brings JUCE up and down around a test run and pumps its message queue by hand. PumpMessages is
 * the one loop; the other two pumps only hand it a condition, a flag set by a posted message or a
 * fired timer. ResetFrameworkState clears state shared by the whole process, and TearDown runs it
 * too, before the singletons are deleted.
 */
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/OneShotTimer.h"

#include "jucecorvanelib/src/DeclarativeUI/QueuedWindowEvents.h"
#include "jucecorvanelib/src/DeclarativeUI/UrlOpener.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/LookAndFeel/AFont.h"
#include "jucecorvanelib/src/LookAndFeel/ALookAndFeel.h"
#include "jucecorvanelib/src/LookAndFeel/CorvaneImageManager.h"
#include "jucecorvanelib/src/LookAndFeel/DisplayInfo.h"
#include "jucecorvanelib/src/actions/ActionRegistration.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace juce {
// JUCE's Linux message loop step (juce_linux_Messaging.cpp); not in its public headers.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace testsupport {
namespace gui {

using namespace Corvane::JuceCorvaneLib;

void GuiEnvironment::SetUp()
{
    mJuce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    // Every build of a test may use the description's actions, as every build of the product can.
    RegisterActions();
}

void GuiEnvironment::TearDown()
{
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    // Reaches CorvaneImageManager and AFont through getInstance(), so it has to run before their
    // deletion below.
    ResetFrameworkState();
    ALookAndFeel::deleteInstance();
    CorvaneImageManager::deleteInstance();
    AFont::deleteInstance();
    AColour::deleteInstance();
    mJuce.reset();
}

bool PumpMessages(int inMaxMs, const std::function<bool()>& inDone)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(inMaxMs);
    for (;;)
    {
        // Asked before the deadline is looked at, so a condition met by the last dispatch still
        // counts, and a limit of 0 still gets one check.
        if (inDone && inDone())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return !inDone;
        const bool dispatched = juce::dispatchNextMessageOnSystemQueue(true);
        // As a host's loop does: without it, the events Xlib read ahead pile up unread.
        DeclarativeUI::DispatchQueuedWindowEvents();
        // Sleeps only when the queue was empty, so a backlog drains without pauses.
        if (!dispatched)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool PumpPostedMessages(int inMaxMs)
{
    // Shared with the posted lambda because the message may still be queued when the wait times
    // out; a local flag would be gone by the time it runs.
    auto done = std::make_shared<std::atomic<bool>>(false);
    juce::MessageManager::callAsync([done] { done->store(true); });
    return PumpMessages(inMaxMs, [&] { return done->load(); });
}

bool PumpPastTimersDueWithin(int inIntervalMs, int inMaxMs)
{
    // inMaxMs must leave room beyond inIntervalMs: 50 against 200 gives up before the witness is
    // due.
    const OneShotTimer witness(inIntervalMs);
    return PumpMessages(inMaxMs, [&] { return witness.HasFired(); });
}

juce::Component* ShownWindowBesides(const juce::Component* inExcept)
{
    auto& screen = juce::Desktop::getInstance();
    for (int i = 0; i < screen.getNumComponents(); ++i)
        if (auto* window = screen.getComponent(i); window != inExcept && window->isShowing())
            return window;
    return nullptr;
}

void ResetFrameworkState()
{
    AColour::ResetToDefaults();
    CorvaneImageManager::getInstance()->ClearCache();
    CorvaneImageManager::getInstance()->SetSkin({});
    CorvaneImageManager::getInstance()->SetSize({});
    CorvaneImageManager::getInstance()->SetClock({});
    AFont::getInstance()->Clear();
    DisplayInfo::SetProvider({});
    DeclarativeUI::UrlOpener::SetLauncher({});
}

} // namespace gui
} // namespace testsupport
