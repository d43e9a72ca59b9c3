/*
 * Turns JUCE's mouse enter and exit callbacks into two named signals, each fired after the base
 * class has handled the event.
 */
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentOver.h"

#include "basictools/logger/CLog.h"

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

namespace {

// Logs whatever the body throws instead of letting it travel up into JUCE's event dispatch. The
// base class calls in the handlers run outside this guard.
template <typename Body>
void GuardedSignal(const juce::Component& inComponent, const char* inWhat, Body&& inBody)
{
    try
    {
        inBody();
    }
    catch (const std::exception& inError)
    {
        CLog::getInstance()->buildLog("gui", kLogError, "exception in ", inWhat, " of ", inComponent.getName(), " : ",
                                      inError.what());
    }
    catch (...)
    {
        CLog::getInstance()->buildLog("gui", kLogError, "unknown exception in ", inWhat, " of ", inComponent.getName());
    }
}

} // namespace

SmartComponentOver::SmartComponentOver(const std::string& inName) : SmartComponent(inName)
{
    // Registration takes the address of the member signals, so the names lead to this object's own
    // signals.
    RegisterSignal("MouseEnterVoid", &mMouseEnter);
    RegisterSignal("MouseExitVoid", &mMouseExit);
    setRepaintsOnMouseActivity(true);
}

SmartComponentOver::~SmartComponentOver() = default;

void SmartComponentOver::mouseEnter(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseEnter(inEvent);
    GuardedSignal(*this, "mouseEnter", [&] { mMouseEnter(); });
}

void SmartComponentOver::mouseExit(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseExit(inEvent);
    GuardedSignal(*this, "mouseExit", [&] { mMouseExit(); });
}

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
