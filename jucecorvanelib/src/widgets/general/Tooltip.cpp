/*
 * Shows a text or a parameter's message while the mouse is over a recorded component. Mouse
 * callbacks set mCurrent and start a poll; each poll looks up the recorded source and hands it to
 * UpdateTooltip, which tells the display what to show. HideTooltip ends the poll, and a bubble
 * then fades on its own timer once its deadline has passed. With a MessageManagerControlled
 * display, the parameter manager sends requests from enter, move, drag and exit events instead of
 * polling for them.
 */
#include "jucecorvanelib/src/widgets/general/Tooltip.h"

#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/JuceText.h"
#include "jucecorvanelib/src/widgets/general/Combobox.h"
#include "jucecorvanelib/src/widgets/general/MessageManager.h"

namespace Corvane {
namespace JuceCorvaneLib {

using DeclarativeUI::IViewControlled;
using DeclarativeUI::SmartComponent;

// ---- Tooltip

Tooltip::Tooltip()
{
    setAlwaysOnTop(true);
    // Removes the drop shadow that juce::BubbleComponent installs.
    setComponentEffect(nullptr);
}

Tooltip::~Tooltip() = default;

void Tooltip::ShowText(SmartComponent* inTarget, const juce::String& inText)
{
    if (!inTarget)
        return;
    juce::AttributedString text;
    text.setJustification(juce::Justification::centred);
    text.append(inText, juce::Font(kFontHeight, juce::Font::plain));
    // The layout must be ready before ShowOnDesktop: placing the bubble asks getContentSize, which
    // reads mLayout.
    mLayout.createLayout(text, kMaxTextWidth);
    ShowOnDesktop(*inTarget);
    // An earlier fade can leave the bubble hidden and transparent, so both states are restored.
    setVisible(true);
    setAlpha(1.0f);
    repaint();
}

void Tooltip::ShowOnDesktop(juce::Component& inTarget)
{
    setPosition(&inTarget);
    // Comes forward without taking the keyboard focus, so typing in an editor goes on undisturbed.
    toFront(false);
    addToDesktop(juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresKeyPresses, nullptr);
}

void Tooltip::HideAfter(int inDelayMs)
{
    // The unsigned sum may wrap: counter 4294967290 plus 50 gives 44, which timerCallback still
    // compares correctly.
    mHideDeadline = inDelayMs > 0 ? MillisecondCounter() + static_cast<std::uint32_t>(inDelayMs) : 0u;
    // 0 means "no fade pending": a deadline that wraps onto it moves on by one millisecond.
    if (inDelayMs > 0 && mHideDeadline == 0)
        mHideDeadline = 1;
    // A running timer is left alone, since starting it again would put off its next check.
    if (!isTimerRunning())
        startTimer(kFadeCheckMs);
}

std::uint32_t Tooltip::MillisecondCounter() const
{
    return juce::Time::getMillisecondCounter();
}

void Tooltip::getContentSize(int& outWidth, int& outHeight)
{
    outWidth = static_cast<int>(mLayout.getWidth()) + 16;
    outHeight = static_cast<int>(mLayout.getHeight()) + 16;
}

void Tooltip::paintContent(juce::Graphics& inGraphics, int inWidth, int inHeight)
{
    inGraphics.setColour(getLookAndFeel().findColour(juce::TooltipWindow::textColourId));
    mLayout.draw(inGraphics, juce::Rectangle<float>(0.0f, 0.0f, static_cast<float>(inWidth),
                                                    static_cast<float>(inHeight)));
}

// With deadline 44, counter 4294967290 gives a signed distance of -50 and waits; counter 60 gives
// 16 and fades. The fade starts on the first check past the deadline, so up to one check interval
// late.
void Tooltip::timerCallback()
{
    widgetlog::Guarded("Tooltip", "timerCallback", [&] {
        if (mHideDeadline == 0)
            return;
        // The counter wraps: compare the signed distance.
        if (static_cast<std::int32_t>(MillisecondCounter() - mHideDeadline) <= 0)
            return;
        stopTimer();
        juce::Desktop::getInstance().getAnimator().fadeOut(this, kFadeOutMs);
    });
}

// Cancels a pending fade; the timer keeps ticking without effect until HideAfter sets a new
// deadline.
void Tooltip::mouseDown(const juce::MouseEvent&)
{
    widgetlog::Guarded("Tooltip", "mouseDown", [&] {
        mHideDeadline = 0;
        if (!isTimerRunning())
            startTimer(kFadeCheckMs);
    });
}

// Accepts a null node, which leaves the setting off. The caller owns the result.
ParamTooltip* ParamTooltip::Create(rapidxml::xml_node<char>* inNode)
{
    auto tooltip = std::make_unique<ParamTooltip>();
    if (const auto* attribute = inNode ? xml_tools::FindAttribute(inNode, "display-all-notified") : nullptr)
        tooltip->mDisplayAllNotified = xml_tools::StringToBool(attribute->value(), inNode->name(),
                                                               "display-all-notified");
    return tooltip.release();
}

// ---- TooltipManager<T>

template <typename T>
TooltipManager<T>::TooltipManager(juce::Component* inDisplay)
    : ISmartComponentListener("Tooltip_Listener"), mDisplay(inDisplay)
{
}

// Every component still in the map must be alive here; deleted ones have left it through
// onSmartComponentDeleted. The display is used too, so it must still exist.
template <typename T>
TooltipManager<T>::~TooltipManager()
{
    HideTooltip(kPollMs);
    for (const auto& [component, source] : mRecorded)
        component->RemoveListener(this);
    mRecorded.clear();
}

template <typename T>
void TooltipManager<T>::RecordComponent(SmartComponent* inComponent, T* inSource)
{
    if (!inComponent)
        return;
    if (mRecorded.count(inComponent) != 0)
    {
        WIDGET_LOG_AT("gui", kLogError, "RecordComponent", "Component already recorded in tooltip manager ",
                      inComponent->getName());
        return;
    }
    inComponent->AddListener(this);
    // Neither pointer is owned. A null source may be stored, as both UpdateTooltip overrides skip
    // it.
    mRecorded.emplace(inComponent, inSource);
}

// Stops the poll first, or its next tick would bring the text back. The delay matters only to a
// bubble, and a null display fails both casts and is skipped.
template <typename T>
void TooltipManager<T>::HideTooltip(int inDelayMs)
{
    stopTimer();
    if (auto* manager = dynamic_cast<MessageManager*>(mDisplay))
        manager->HideNotification();
    else if (auto* bubble = dynamic_cast<Tooltip*>(mDisplay))
        bubble->HideAfter(inDelayMs);
    mCurrent = nullptr;
}

// Runs as the poll and directly from mouse enter, so the text appears at once and is then
// refreshed, following changes while the mouse rests. The restart is outside the guarded body and
// also happens without a current component.
template <typename T>
void TooltipManager<T>::timerCallback()
{
    widgetlog::Guarded("Tooltip_Listener", "timerCallback", [&] {
        if (mCurrent)
        {
            const auto found = mRecorded.find(mCurrent);
            if (found != mRecorded.end())
                UpdateTooltip(found->second);
            else
                WIDGET_LOG_AT("gui", kLogError, "timerCallback", "Component ", mCurrent->getName(),
                              " not found in map, should never happened");
        }
    });
    startTimer(kPollMs);
}

template <typename T>
void TooltipManager<T>::onSmartComponentMouseEnter(SmartComponent* inComponent, const juce::MouseEvent&)
{
    mCurrent = inComponent;
    timerCallback();
}

// The qualified call bypasses overrides, so a double click starts the poll even in
// ParamTooltipManager.
template <typename T>
void TooltipManager<T>::onSmartComponentDoubleClicked(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    TooltipManager<T>::onSmartComponentMouseEnter(inComponent, inEvent);
}

template <typename T>
void TooltipManager<T>::onSmartComponentMouseDrag(SmartComponent* inComponent, const juce::MouseEvent&)
{
    // A running poll already refreshes the text; only the first drag after a hide has to start it
    // again.
    if (isTimerRunning())
        return;
    mCurrent = inComponent;
    startTimer(kPollMs);
}

template <typename T>
void TooltipManager<T>::onSmartComponentMouseUp(SmartComponent*, const juce::MouseEvent&)
{
}

template <typename T>
void TooltipManager<T>::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    // A combo box's list covers its tooltip: hide it for good.
    if (dynamic_cast<Combobox*>(inComponent))
    {
        HideTooltip(kPollMs);
        if (mDisplay)
        {
            // HideTooltip merely schedules a bubble's fade; this removes the display immediately.
            mDisplay->setVisible(false);
            mDisplay->repaint();
        }
        mCurrent = nullptr;
        return;
    }
    TooltipManager<T>::onSmartComponentMouseEnter(inComponent, inEvent);
}

template <typename T>
void TooltipManager<T>::onSmartComponentMouseExit(SmartComponent*, const juce::MouseEvent&)
{
    HideTooltip(kPollMs);
}

// Hiding clears mCurrent and erasing drops the map entry, so neither the poll nor the destructor
// touches the dead component.
template <typename T>
void TooltipManager<T>::onSmartComponentDeleted(SmartComponent* inComponent)
{
    HideTooltip(kPollMs);
    mRecorded.erase(inComponent);
}

// The member definitions live here, so another T needs its own line here and an extern declaration
// in the header.
template class TooltipManager<SmartComponent>;
template class TooltipManager<IViewControlled>;

// ---- TextTooltipManager

void TextTooltipManager::onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&)
{
    // A click dismisses a fixed text, where the base class would show it again.
    HideTooltip(kPollMs);
}

// Disabling only skips the update while the poll runs on, so enabling takes effect at the next
// tick.
void TextTooltipManager::UpdateTooltip(SmartComponent* inSource)
{
    if (!mEnabled || !inSource)
        return;
    if (auto* manager = dynamic_cast<MessageManager*>(mDisplay))
        manager->ShowNotification(inSource->GetTooltip());
    else if (auto* bubble = dynamic_cast<Tooltip*>(mDisplay))
        bubble->ShowText(mCurrent, ToJuceString(inSource->GetTooltip()));
}

// ---- ParamTooltipManager

IViewControlled* ParamTooltipManager::Eligible(SmartComponent* inComponent)
{
    // A cross cast between two bases of one widget; it gives null for a null or unbound component.
    auto* bound = dynamic_cast<IViewControlled*>(inComponent);
    return bound && bound->GetShowParamTooltip() ? bound : nullptr;
}

// The flag is read on each poll, so a change to it counts while the mouse stays put.
void ParamTooltipManager::UpdateTooltip(IViewControlled* inSource)
{
    if (!mEnabled || !inSource || !inSource->GetShowParamTooltip())
        return;
    if (auto* manager = dynamic_cast<MessageManager*>(mDisplay))
        manager->ShowNotification(inSource->GetTooltipText());
}

void ParamTooltipManager::onSmartComponentMouseEnter(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    if (auto* controlled = dynamic_cast<MessageManagerControlled*>(mDisplay))
    {
        if (auto* bound = Eligible(inComponent))
        {
            mCurrent = inComponent;
            controlled->RequestEngineMessage(bound);
        }
        // Returns even for an ineligible component, so the poll is not started for this display.
        return;
    }
    TooltipManager::onSmartComponentMouseEnter(inComponent, inEvent);
}

// Does nothing for other displays, whose poll already refreshes the text.
void ParamTooltipManager::onSmartComponentMouseMove(SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (auto* controlled = dynamic_cast<MessageManagerControlled*>(mDisplay))
    {
        if (auto* bound = Eligible(inComponent))
        {
            mCurrent = inComponent;
            controlled->RequestEngineMessage(bound);
        }
    }
}

void ParamTooltipManager::onSmartComponentMouseDrag(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    if (dynamic_cast<MessageManagerControlled*>(mDisplay))
    {
        onSmartComponentMouseMove(inComponent, inEvent);
        return;
    }
    TooltipManager::onSmartComponentMouseDrag(inComponent, inEvent);
}

void ParamTooltipManager::onSmartComponentMouseExit(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    if (auto* controlled = dynamic_cast<MessageManagerControlled*>(mDisplay))
    {
        // Only the component that made the request may withdraw it: leaving A after entering B
        // keeps B's message.
        if (mCurrent && mCurrent == inComponent && Eligible(inComponent))
        {
            mCurrent = nullptr;
            controlled->RequestEngineMessage(nullptr);
        }
        return;
    }
    TooltipManager::onSmartComponentMouseExit(inComponent, inEvent);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
