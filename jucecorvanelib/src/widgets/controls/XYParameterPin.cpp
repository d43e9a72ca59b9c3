/*
 * Places a pin inside its parent from two parameter values, and turns drags of the pin back into
 * those values. UpdatePosition is the centre of it: it reads both controllers, maps them to a
 * pixel position and either jumps there or starts a timed glide. Parameter changes may glide,
 * while resizes and drags jump. A glide runs through StartAnimationTo and then AnimationStep on
 * each timer tick until the time is up.
 */
#include "jucecorvanelib/src/widgets/controls/XYParameterPin.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"
#include "jucecorvanelib/src/widgets/controls/XYPinMapping.h"

#include <algorithm>
#include <chrono>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;
namespace UIBuilderUtils = DeclarativeUI::UIBuilderUtils;

void XYParameterPinTimer::timerCallback()
{
    if (mPin)
        mPin->AnimationStep();
}

XYParameterPin::XYParameterPin(const std::string& inTitle, const std::vector<std::uint32_t>& inParamIds,
                               DeclarativeUI::IParameterControllerGenerator* inGenerator)
    : SmartComponent(inTitle), IViewControlled(inGenerator, inParamIds, this), mParamIds(inParamIds),
      mEdits([this](std::uint32_t inId) { return GetParameterController(inId); })
{
    if (inParamIds.size() < 2)
        throw CException(std::string("Element ") + Names::kXYParameterPinElement + " " + inTitle +
                             ": needs two parameters (X, Y), has " + std::to_string(inParamIds.size()),
                         __FILE__, __LINE__);
    // A component under construction has no parent yet, so the methods that need one call
    // FindParent again.
    FindParent();
}

// Closes edits still open if the pin is destroyed while being dragged.
XYParameterPin::~XYParameterPin()
{
    mEdits.EndAll();
}

XYParameterPin* XYParameterPin::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                       DeclarativeUI::SShared& inShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    const auto* style = UIBuilderUtils::GetNodeStyle(inNode, inShared);
    auto pin = std::make_unique<XYParameterPin>(inTitle, params.mParamIds, inShared.mParamControllerGenerator);
    if (const auto* time = UIBuilderUtils::GetAttribute(Names::kTimeMs, inNode, style))
    {
        const std::int32_t ms = widgetattributes::LeadingWholeNumber(xml_tools::GetAttributeText(time),
                                                                     Names::kXYParameterPinElement, Names::kTimeMs);
        // A time of 0 is accepted and means no glide, as UpdatePosition then always jumps. The
        // unique_ptr frees the pin when this throws.
        if (ms < 0)
            throw CException(std::string("Element ") + Names::kXYParameterPinElement + " " + inTitle + ", attribute " +
                                 Names::kTimeMs + ": a glide time below 0 (" + std::to_string(ms) + ")",
                             __FILE__, __LINE__);
        pin->SetAnimationTime(ms);
    }
    return pin.release();
}

// The first SmartComponent parent found is kept. Until there is one, or if the parent is of
// another type, mParent stays null and each call tries again.
void XYParameterPin::FindParent()
{
    if (!mParent)
        mParent = dynamic_cast<SmartComponent*>(getParentComponent());
}

// Time and timer are set together, so a nonzero time comes with a timer for the glide to run on.
void XYParameterPin::SetAnimationTime(std::int32_t inMs)
{
    mAnimationTime = inMs;
    mTimer = std::make_unique<XYParameterPinTimer>(this);
}

void XYParameterPin::RestartTimer()
{
    if (!mTimer || !mTimer->IsBound())
        return;
    mTimer->stopTimer();
    mTimer->startTimer(kTimerMs);
}

// Starts from where the pin is now, so a new target during a glide bends the path without a jump
// and gets the full time again.
void XYParameterPin::StartAnimationTo(int inX, int inY)
{
    mAnimationStart = getPosition();
    mAnimationTarget = {inX, inY};
    mAnimationStartTime = AnimationClock::Now();
    RestartTimer();
}

void XYParameterPin::AnimationStep()
{
    widgetlog::Guarded(getName().toStdString(), "timerCallback", [&] {
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(AnimationClock::Now() - mAnimationStartTime).count();
        // Progress follows the clock and not the number of ticks, so late ticks do not lengthen
        // the glide. The lower bound of 1 prevents a division by zero.
        const float t = static_cast<float>(elapsed) / static_cast<float>(std::max(mAnimationTime, 1));
        if (t >= 1.0f)
        {
            // Set to the exact target, because the interpolation below truncates to whole pixels.
            setTopLeftPosition(mAnimationTarget);
            mTimer->stopTimer();
            return;
        }
        // Linear: from 0 to 100 over 200 ms, the step at 50 ms has t = 0.25 and lands on 25.
        const auto between = [t](int inFrom, int inTo) {
            return static_cast<int>(static_cast<float>(inFrom) * (1.0f - t) + static_cast<float>(inTo) * t);
        };
        setTopLeftPosition(between(mAnimationStart.x, mAnimationTarget.x),
                           between(mAnimationStart.y, mAnimationTarget.y));
    });
}

void XYParameterPin::UpdatePosition(bool inAnimate)
{
    FindParent();
    mX = GetParameterController(mParamIds[0])->GetValue();
    mY = GetParameterController(mParamIds[1])->GetValue();
    // Without a parent there is nothing to map to, and the target stays at (0, 0).
    juce::Point<int> target;
    if (mParent)
        XYPinValueToPosition(mX, mY, {getWidth(), getHeight(), mParent->getWidth(), mParent->getHeight()}, target.x,
                             target.y);
    // The first placement always jumps, since mPositioned is still false; otherwise the pin would
    // glide in from its initial position.
    if (mAnimationTime != 0 && inAnimate && mPositioned)
    {
        StartAnimationTo(target.x, target.y);
        return;
    }
    mPositioned = true;
    setTopLeftPosition(target);
}

void XYParameterPin::SetValues(float inX, float inY)
{
    mX = inX;
    mY = inY;
    SetValue(mParamIds[0], false, inX);
    SetValue(mParamIds[1], false, inY);
    // The id is not looked at, so one call covers both axes.
    ParameterChanged(mParamIds[0]);
}

// A limit outside 0..extent is dropped: in a parent 300 wide, 250 is kept and 301 becomes
// kNoLimit. Without a parent the extent is 0 and only a limit of 0 survives, so limits are to be
// set once the pin sits in a parent that has its size.
std::int32_t XYParameterPin::Limit(std::int32_t inValue, int inExtent)
{
    return inValue >= 0 && inValue <= inExtent ? inValue : kNoLimit;
}

void XYParameterPin::SetMinX(std::int32_t inValue)
{
    FindParent();
    mMinX = Limit(inValue, mParent ? mParent->getWidth() : 0);
}

void XYParameterPin::SetMaxX(std::int32_t inValue)
{
    FindParent();
    mMaxX = Limit(inValue, mParent ? mParent->getWidth() : 0);
}

void XYParameterPin::SetMinY(std::int32_t inValue)
{
    FindParent();
    mMinY = Limit(inValue, mParent ? mParent->getHeight() : 0);
}

void XYParameterPin::SetMaxY(std::int32_t inValue)
{
    FindParent();
    mMaxY = Limit(inValue, mParent ? mParent->getHeight() : 0);
}

void XYParameterPin::ParameterChanged(std::uint32_t)
{
    UpdatePosition(true);
}

// Positions depend on the sizes of pin and parent, so a change of either recomputes the place at
// once, without a glide.
void XYParameterPin::OnResized()
{
    SmartComponent::OnResized();
    UpdatePosition(false);
}

void XYParameterPin::parentSizeChanged()
{
    widgetlog::Guarded(getName().toStdString(), "parentSizeChanged", [&] { UpdatePosition(false); });
}

void XYParameterPin::mouseEnter(const juce::MouseEvent&)
{
    repaint();
}

void XYParameterPin::mouseExit(const juce::MouseEvent&)
{
    repaint();
}

void XYParameterPin::mouseDown(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "mouseDown", [&] {
        // Each drag event adds its total distance to this position, so rounding does not build up
        // from event to event.
        mMouseDownPosition = getPosition();
        mEdits.Begin(mParamIds[0]);
        mEdits.Begin(mParamIds[1]);
        SmartComponent::mouseDown(inEvent);
    });
}

void XYParameterPin::mouseDrag(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "mouseDrag", [&] {
        int nx = mMouseDownPosition.x + inEvent.getDistanceFromDragStartX();
        int ny = mMouseDownPosition.y + inEvent.getDistanceFromDragStartY();
        // The minimum goes first and the maximum second, so the maximum wins if the two cross.
        if (mMinX != kNoLimit)
            nx = std::max(nx, mMinX);
        if (mMinY != kNoLimit)
            ny = std::max(ny, mMinY);
        FindParent();
        if (mParent)
        {
            if (mMaxX != kNoLimit)
                nx = std::min(nx, mMaxX);
            if (mMaxY != kNoLimit)
                ny = std::min(ny, mMaxY);
            const SXYPinGeometry geometry{getWidth(), getHeight(), mParent->getWidth(), mParent->getHeight()};
            // Start from the current values, and are copied back only for an axis on which the pin
            // can move.
            float x = mX;
            float y = mY;
            XYPinPositionToValue(nx, ny, geometry, x, y);
            // An axis without travel has no value to give: it keeps its own.
            if (geometry.mParentWidth - geometry.mPinWidth > 0)
            {
                mX = x;
                SetValue(mParamIds[0], false, mX);
            }
            if (geometry.mParentHeight - geometry.mPinHeight > 0)
            {
                mY = y;
                SetValue(mParamIds[1], false, mY);
            }
        }
        // Places the pin from the values the controllers now hold, not from nx and ny, and without
        // a glide so that it keeps up with the mouse.
        UpdatePosition(false);
        SmartComponent::mouseDrag(inEvent);
    });
}

void XYParameterPin::mouseUp(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "mouseUp", [&] {
        // Closes the edits that mouseDown began on both parameters, so a whole drag lies between
        // one begin and one end.
        mEdits.EndAll();
        SmartComponent::mouseUp(inEvent);
    });
}

} // namespace JuceCorvaneLib
} // namespace Corvane
