/*
 * Lets one press and drag act on several buttons or sliders inside a common parent. Create finds
 * the parent and the named children, and AddChild registers the selector as their listener. The
 * click handler stores the state to spread; the drag handler looks up what lies under the pointer
 * in the parent's coordinates and applies that state to buttons or the pointer position to
 * sliders. The mouse-up handler ends the gestures and resets the stroke. mTransferring,
 * mLastSlider and mStroked carry a slider stroke from one drag event to the next.
 */
#include "jucecorvanelib/src/widgets/general/ClickAndDragSelector.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/widgets/general/ButtonControlled.h"

#include <algorithm>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

using DeclarativeUI::SmartComponent;

namespace {

// The root itself may be the match, so it is tested before its children. A null root gives null,
// which Create turns into an exception.
SmartComponent* FindInside(SmartComponent* inRoot, const std::string& inName)
{
    if (!inRoot)
        return nullptr;
    if (inRoot->getName().toStdString() == inName)
        return inRoot;
    return inRoot->FindChild(inName, true);
}

// Constants are replaced after the presence check, so names in the XML may contain them.
std::string Required(const rapidxml::xml_node<char>* inNode, const char* inName, const DeclarativeUI::SShared& inShared)
{
    const auto* attribute = xml_tools::FindAttribute(inNode, inName);
    xml_tools::ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, inName, std::string());
    return xml_tools::ReplaceConstants(xml_tools::GetAttributeText(attribute), inShared.mStringConstants);
}

bool IsVertical(SliderStyle inStyle)
{
    return inStyle == kVerticalFader || inStyle == kVerticalBar || inStyle == kVerticalFaderAndBar ||
           inStyle == kDraggableIcon;
}

bool IsHorizontal(SliderStyle inStyle)
{
    return inStyle == kHorizontalFader || inStyle == kHorizontalBar || inStyle == kHorizontalFaderAndBar;
}

} // namespace

ClickAndDragSelector::ClickAndDragSelector(const std::string& inName, SmartComponent* inParent)
    : ISmartComponentListener(inName), mParent(inParent)
{
}

// The parent and the children must already exist in the root view, since they are looked up by
// name here. If a lookup throws, the unique_ptr frees the selector; on success the caller owns it.
ClickAndDragSelector* ClickAndDragSelector::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                                   DeclarativeUI::SShared& ioShared)
{
    const std::string parentName = Required(inNode, "parent-name", ioShared);
    SmartComponent* parent = FindInside(ioShared.mRootView, parentName);
    if (!parent)
        throw CException("Parentcomponent " + parentName + " not found for ClickAndDragSelector ", __FILE__,
                         __LINE__);
    auto selector = std::make_unique<ClickAndDragSelector>(inTitle, parent);
    for (const auto& element : DeclarativeUI::UIBuilderUtils::ExpandArrayNode(inNode, ioShared))
    {
        DeclarativeUI::UIBuilderUtils::CheckConstantsDefined(element.mConstants, ioShared.mStringConstants);
        for (const auto* child = element.mNode->first_node("children"); child;
             child = child->next_sibling("children"))
        {
            const std::string name = Required(child, "component", ioShared);
            // Searches inside the chosen parent, so a component of the same name elsewhere in the
            // view is not picked up.
            SmartComponent* component = parent->FindChild(name, true);
            if (!component)
                throw CException("Child component " + name + " not found for ClickAndDragSelector ", __FILE__,
                                 __LINE__);
            selector->AddChild(component);
        }
    }
    return selector.release();
}

void ClickAndDragSelector::AddChild(SmartComponent* inComponent)
{
    // The click handler reads a button's state at the press and spreads it; a button that switches
    // on release would still have its old state then. The check precedes registration, so a
    // refused component is never listened to.
    if (!inComponent->IsClickOnMouseDown())
        throw CException("Button " + inComponent->getName().toStdString() +
                             " should be trigonmousedown to be used on ClickAndDragSelector",
                         __FILE__, __LINE__);
    mWatched.push_back(inComponent);
    inComponent->AddListener(this);
}

void ClickAndDragSelector::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent&)
{
    widgetlog::Guarded(GetListenerName(), "onSmartComponentClicked", [&] {
        if (auto* button = dynamic_cast<Button*>(inComponent))
        {
            // The stroke spreads the state the pressed button has now: 1 for on, 0 for off.
            mTargetState = button->GetToggleState() ? 1.0f : 0.0f;
            widgetlog::LogAt("gui", kLogDebug, __FILE__, __LINE__, "onSmartComponentClicked", "Click on button ",
                             button->getName(), " on the ClickAndDragSelector : ", mTargetState);
        }
        else if (auto* slider = dynamic_cast<Slider*>(inComponent))
        {
            // The pressed slider starts by handling its own drag. The selector takes over when the
            // stroke reaches another slider.
            slider->SetDragSuspended(false);
            slider->SetClickThreshold(true);
            mLastSlider = nullptr;
            // A stroke that starts on a slider can cross buttons too. DragOverButton tests for
            // above 0, so a displayed value of 0.3 turns them on and 0 turns them off.
            mTargetState = slider->GetDisplayedValue(-1);
            widgetlog::LogAt("gui", kLogDebug, __FILE__, __LINE__, "onSmartComponentClicked", "Click on slider ",
                             slider->getName(), " on the ClickAndDragSelector : ", mTargetState);
        }
    });
}

void ClickAndDragSelector::onSmartComponentMouseDrag(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(GetListenerName(), "onSmartComponentMouseDrag", [&] {
        // The parent is null once onSmartComponentDeleted has run.
        if (!mParent)
            return;
        // JUCE keeps sending drags to the pressed component, in its coordinates, so the position
        // is converted before looking for what lies below.
        const juce::Point<int> pointer = mParent->getLocalPoint(inComponent, inEvent.position).roundToInt();
        juce::Component* under = mParent->getComponentAt(pointer);
        DragOverButton(*inComponent, under);
        auto* source = dynamic_cast<Slider*>(inComponent);
        if (!source)
            return;
        Slider* target = StrokeTarget(*source, under, inEvent);
        if (!target)
            return;
        // From the first other slider on, the stroke is a transfer and stays one until the mouse
        // is released. The source ends its own gesture and stops following the drag, or it would
        // keep moving with the pointer; coming back to it, the selector drives it like the others.
        if (target != source)
        {
            mTransferring = true;
            // Recorded so that the mouse-up handler gives the source its own drags back.
            Reach(*source);
            source->EndStroke();
            source->SetDragSuspended(true);
            source->SetShowParamTooltip(false);
            source->mouseExit(inEvent);
        }
        if (mTransferring)
            StrokeOn(*target, pointer);
        // Updated after StrokeOn, which needs the previous slider to end its gesture.
        mLastSlider = target;
    });
}

void ClickAndDragSelector::DragOverButton(SmartComponent& inSource, juce::Component* inUnder)
{
    auto* button = dynamic_cast<Button*>(inUnder);
    const bool on = mTargetState > 0.0f;
    // Drag events repeat while the pointer rests on a button; one that already has the state is
    // left alone, so it switches once per crossing.
    if (!button || button->GetToggleState() == on)
        return;
    widgetlog::LogAt("gui", kLogInfo, __FILE__, __LINE__, "onSmartComponentMouseDrag", "Drag on button ",
                     inSource.getName(), "->", button->getName(), " on the ClickAndDragSelector : ", mTargetState);
    button->SetToggleState(on);
    if (auto* controlled = dynamic_cast<ButtonControlled*>(button))
        controlled->SendToggleValue();
}

Slider* ClickAndDragSelector::StrokeTarget(Slider& inSource, juce::Component* inUnder, const juce::MouseEvent& inEvent)
{
    auto* candidate = dynamic_cast<Slider*>(inUnder);
    // Shift holds the stroke on the last slider wherever the pointer goes. Before there is one,
    // the slider under the pointer is used, which may be none.
    if (inEvent.mods.isShiftDown())
        return mLastSlider ? mLastSlider.getComponent() : candidate;
    if (candidate)
        return candidate;
    // Off every slider: probe along the source's drag axis from the press point.
    const juce::MouseEvent relative = inEvent.getEventRelativeTo(mParent);
    // Press point and distances are both in the parent's coordinates, as getComponentAt expects.
    const juce::Point<int> down = relative.getMouseDownPosition();
    juce::Point<int> probe;
    // A vertical source keeps the height of the press and follows the pointer sideways: pressed at
    // (20, 50) and dragged to (80, 200), the probe is (80, 50). This finds the neighbour in the
    // row even when the pointer has run past its end.
    if (IsVertical(inSource.GetStyle()))
        probe = {down.x + relative.getDistanceFromDragStartX(), down.y};
    else if (IsHorizontal(inSource.GetStyle()))
        probe = {down.x, down.y + relative.getDistanceFromDragStartY()};
    if (auto* probed = dynamic_cast<Slider*>(mParent->getComponentAt(probe)))
        return probed;
    // Null if the stroke has reached no slider yet; the drag handler then does nothing more.
    return mLastSlider.getComponent();
}

void ClickAndDragSelector::StrokeOn(Slider& inTarget, juce::Point<int> inPointer)
{
    // Crossing to another slider closes the gesture of the one just left, while moving within the
    // same slider keeps its gesture open.
    if (mLastSlider && mLastSlider.getComponent() != &inTarget)
        mLastSlider->EndStroke();
    Reach(inTarget);
    inTarget.SetDragSuspended(true);
    inTarget.SetClickThreshold(false);
    // Uses the real pointer, not the probe point, so the slider gets the position the user points
    // at.
    inTarget.SetFromPosition(inTarget.getLocalPoint(mParent, inPointer).toFloat());
}

void ClickAndDragSelector::Reach(Slider& inSlider)
{
    // Drag events arrive many times per slider; keeping one entry each means one restore on
    // release.
    if (std::find(mStroked.begin(), mStroked.end(), &inSlider) == mStroked.end())
        mStroked.emplace_back(&inSlider);
}

void ClickAndDragSelector::onSmartComponentMouseUp(SmartComponent* inComponent, const juce::MouseEvent&)
{
    widgetlog::Guarded(GetListenerName(), "onSmartComponentMouseUp", [&] {
        // Not above 0, so it counts as off until the next click stores a new state.
        mTargetState = -1.0f;
        mTransferring = false;
        // Undoes the hiding done when the stroke left the pressed slider.
        if (auto* bound = dynamic_cast<DeclarativeUI::IViewControlled*>(inComponent))
            bound->SetShowParamTooltip(true);
        // The sliders the stroke reached end their gestures and take their own drags again.
        for (const auto& slider : mStroked)
            if (slider)
            {
                slider->EndStroke();
                slider->SetDragSuspended(false);
                slider->SetClickThreshold(true);
            }
        mStroked.clear();
    });
}

void ClickAndDragSelector::onSmartComponentDeleted(SmartComponent*)
{
    // Later strokes do nothing; the listener base leaves the living components at destruction.
    mParent = nullptr;
    // Runs whichever component was deleted: the list is dropped along with the parent, so no
    // pointer to a component that is gone remains in it.
    mWatched.clear();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
