/*
 * Lets the user drag the two ends of a 0..1 zone, held in a start and a stop parameter, across a
 * child component whose width stands for the range. Create resolves the ids from XML,
 * InitAfterBuild attaches to the child's mouse events, and InitAfterAllGUILoaded fixes the width
 * that the grab distance scales with. A press near a handle opens edits on both parameters, drags
 * write one of them, and the release closes both. Hit tests and drawing share Zone, so they work
 * on the same clamped, ordered pair. Optional split parameters copy their value into an end
 * through ParameterChanged.
 */
#include "jucecorvanelib/src/widgets/controls/RangeSelector.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/IDrawableComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/LookAndFeel/CorvaneImageManager.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"

#include <algorithm>
#include <cmath>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;

namespace {

std::string TextOf(const rapidxml::xml_attribute<char>* inAttribute, const DeclarativeUI::SShared& inShared)
{
    return xml_tools::ReplaceConstants(xml_tools::GetAttributeText(inAttribute), inShared.mStringConstants);
}

} // namespace

// The id list must hold the start first and the stop second; at() throws std::out_of_range when
// either is absent.
RangeSelector::RangeSelector(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                             const std::vector<std::uint32_t>& inParamIds, const std::vector<juce::Image>& inImages)
    : SmartComponent(inTitle), IViewControlled(inGenerator, inParamIds, this), mStartParam(inParamIds.at(0)),
      mStopParam(inParamIds.at(1)), mDraggedParam(inParamIds.at(0)), mImages(inImages),
      mEdits([this](std::uint32_t inId) { return GetParameterController(inId); })
{
    // A stored zone out of range or order would lock the editor out for good: it is shown and
    // dragged corrected instead, and the next drag stores a sound one.
    const float start = GetParameterController(mStartParam)->GetValue();
    const float stop = GetParameterController(mStopParam)->GetValue();
    // This just logs: the parameters stay as stored, and Zone corrects them on every read. A start
    // of 0.8 with a stop of 0.3 is reported, equal values are not.
    if (start < 0.0f || start > 1.0f || stop < 0.0f || stop > 1.0f || stop < start)
        widgetlog::LogAt("gui", kLogWarning, __FILE__, __LINE__, "RangeSelector", "Midi Zone ", inTitle,
                         ": start ", start, " and stop ", stop, " are used clamped to 0..1 and in order");
}

RangeSelector::~RangeSelector()
{
    // Closes the edits of a drag that is still running when the selector is destroyed.
    mEdits.EndAll();
    // The child holds a plain pointer to this listener, so it has to be unregistered here. There
    // is no child if InitAfterBuild did not run or threw.
    if (mKeyboardChild)
        mKeyboardChild->removeMouseListener(this);
}

RangeSelector* RangeSelector::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                     DeclarativeUI::SShared& inShared)
{
    const bool internal = widgetattributes::OwnWholeNumber(inNode, Names::kInternal, 0) > 0;
    const auto resolve = [&](const rapidxml::xml_attribute<char>* inAttribute) {
        // A fresh copy for each call, so whatever the lookup does to the flag, the next id starts
        // from the node's own setting.
        bool isInternal = internal;
        return inShared.mGetParamIdFromName(inTitle, TextOf(inAttribute, inShared), isInternal);
    };
    std::vector<std::uint32_t> ids;
    // The order matters: the constructor takes position 0 as the start and position 1 as the stop.
    for (const char* name : {Names::kParamIdStart, Names::kParamIdStop})
    {
        const auto* attribute = xml_tools::FindAttribute(inNode, name);
        xml_tools::ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, name, inTitle);
        ids.push_back(resolve(attribute));
    }
    std::vector<juce::Image> images;
    // The images are optional; with none found, DrawHighlight falls back to triangle markers for
    // both handles.
    for (const char* name : {Names::kSelectorImgPath1, Names::kSelectorImgPath2})
        if (const auto* attribute = xml_tools::FindAttribute(inNode, name))
            if (const juce::Image* image = CorvaneImageManager::getInstance()->FindCachedImage(TextOf(attribute, inShared)))
                images.push_back(*image);
    std::optional<std::uint32_t> splitStop;
    std::optional<std::uint32_t> splitStart;
    // Split ids are appended behind the start and stop, whose positions must not shift. The
    // assignment also keeps the id for the setter below.
    if (const auto* attribute = xml_tools::FindAttribute(inNode, Names::kSplitParamStop))
        ids.push_back(*(splitStop = resolve(attribute)));
    if (const auto* attribute = xml_tools::FindAttribute(inNode, Names::kSplitParamStart))
        ids.push_back(*(splitStart = resolve(attribute)));
    auto selector = std::make_unique<RangeSelector>(inTitle, inShared.mParamControllerGenerator, ids, images);
    if (splitStop)
        selector->SetSplitStopParam(*splitStop);
    if (splitStart)
        selector->SetSplitStartParam(*splitStart);
    if (const auto* colour = xml_tools::FindAttribute(inNode, Names::kSelectorColor))
        selector->SetSelectorColour(AColour::ColourFromAttribute(colour, inShared));
    // Until here the unique_ptr frees the selector if a step throws; from here the caller owns it.
    return selector.release();
}

void RangeSelector::InitAfterBuild()
{
    const std::string childName = getName().toStdString() + Names::kRangeSelectorChildSuffix;
    mKeyboardChild = FindChild(childName, false);
    if (!mKeyboardChild)
        throw CException("Midi Zone should have a keyboard child name " + childName, __FILE__, __LINE__);
    // The second argument also delivers events from components nested inside the child.
    mKeyboardChild->addMouseListener(this, true);
}

void RangeSelector::InitAfterAllGUILoaded(SmartComponent*)
{
    // Kept at 1 or more because UpdateGrabDistance divides by it.
    mReferenceWidth = std::max(getWidth(), 1);
    // The build's own resizes ran against no reference yet.
    UpdateGrabDistance();
}

void RangeSelector::OnResized()
{
    SmartComponent::OnResized();
    UpdateGrabDistance();
}

// Scales the grab distance with the widget: at twice the reference width it is twice
// kGrabDistance.
void RangeSelector::UpdateGrabDistance()
{
    mGrabDistance = static_cast<float>(getWidth()) * kGrabDistance / static_cast<float>(mReferenceWidth);
}

// Clamps first, then orders: a start of 1.2 and a stop of 0.4 give 0.4 and 1.0. The parameters
// themselves are not written.
std::pair<float, float> RangeSelector::Zone()
{
    const float start = std::clamp(GetParameterController(mStartParam)->GetValue(), 0.0f, 1.0f);
    const float stop = std::clamp(GetParameterController(mStopParam)->GetValue(), 0.0f, 1.0f);
    return {std::min(start, stop), std::max(start, stop)};
}

float RangeSelector::GetHandleX(std::uint32_t inParamId)
{
    const auto [start, stop] = Zone();
    const float position = inParamId == mStopParam ? stop : start;
    if (!mKeyboardChild)
        return 0.0f;
    // The last pixel stands for 1.0, hence the width minus one: a child at x 10 and 101 wide puts
    // 0.5 at x 60.
    return position * static_cast<float>(mKeyboardChild->getWidth() - 1) + static_cast<float>(mKeyboardChild->getX());
}

std::optional<float> RangeSelector::GetValueFromX(float inX) const
{
    // A width of one would divide by zero. The empty result makes mouseDrag skip the write.
    if (!mKeyboardChild || mKeyboardChild->getWidth() <= 1)
        return std::nullopt;
    // The inverse of GetHandleX: with that child, x 60 gives 0.5 and x 150 is clamped to 1.0.
    return std::clamp((inX - static_cast<float>(mKeyboardChild->getX())) /
                          static_cast<float>(mKeyboardChild->getWidth() - 1),
                      0.0f, 1.0f);
}

// Writes to mDraggedParam, so the caller sets that first. It brackets the write in its own edit,
// while mouseDrag relies on the edits opened by mouseDown.
void RangeSelector::SetDraggedValue(float inValue)
{
    IParameterController* controller = GetParameterController(mDraggedParam);
    controller->BeginEdit();
    SetValue(mDraggedParam, false, inValue);
    controller->EndEdit();
}

void RangeSelector::SetMouseEditOfChild(bool inOn)
{
    // The cast yields null for a missing child or one that is not drawable, and the call then does
    // nothing.
    if (auto* drawable = dynamic_cast<DeclarativeUI::IDrawableComponent*>(mKeyboardChild))
        drawable->SetMouseEdit(inOn);
}

void RangeSelector::mouseDown(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "mouseDown", [&] {
        // Presses on the child arrive in its coordinates: the handles are in the selector's.
        const juce::Point<int> at = inEvent.getEventRelativeTo(this).getPosition();
        // Ends a gesture still open from an earlier press before a new one can begin.
        EndGesture();
        const auto near = [&](std::uint32_t inParamId) {
            return std::fabs(static_cast<float>(at.x) - GetHandleX(inParamId)) < mGrabDistance && at.y < kHandleHeight;
        };
        // When both handles are in reach the start wins; mouseDrag can still hand over to the
        // stop.
        if (near(mStartParam))
            mDraggedParam = mStartParam;
        else if (near(mStopParam))
            mDraggedParam = mStopParam;
        else
            return;
        mDragging = true;
        // Both edits are opened because the drag may switch from one parameter to the other
        // midway.
        mEdits.Begin(mStartParam);
        mEdits.Begin(mStopParam);
        SetMouseEditOfChild(false);
    });
}

void RangeSelector::mouseDrag(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "mouseDrag", [&] {
        if (mDragging)
        {
            if (const std::optional<float> value =
                    GetValueFromX(static_cast<float>(inEvent.getEventRelativeTo(this).getPosition().x)))
            {
                const auto [start, stop] = Zone();
                // Crossing the other end switches parameters, so the order holds. With both ends
                // at 0.5 a press takes the start; dragging to 0.6 exceeds the stop, so the stop
                // becomes 0.6 and the start stays at 0.5.
                if (mDraggedParam == mStartParam && *value > stop)
                    mDraggedParam = mStopParam;
                else if (mDraggedParam == mStopParam && *value < start)
                    mDraggedParam = mStartParam;
                CLog::getInstance()->buildLog("gui", kLogNotice, "Drag (", getName(), ": val = ", *value, " for param ",
                                              mDraggedParam);
                SetValue(mDraggedParam, false, *value);
            }
        }
        repaint();
    });
}

void RangeSelector::EndGesture()
{
    mDragging = false;
    mEdits.EndAll();
}

void RangeSelector::mouseUp(const juce::MouseEvent&)
{
    widgetlog::Guarded(getName().toStdString(), "mouseUp", [&] {
        // Also runs after a press that missed both handles, when no drag was started.
        EndGesture();
        SetMouseEditOfChild(true);
    });
}

void RangeSelector::ParameterChanged(std::uint32_t inParamId)
{
    // Picks the end to move, then copies the split parameter's current value into it.
    const auto follow = [&](std::uint32_t inTarget, std::uint32_t inSource) {
        mDraggedParam = inTarget;
        SetDraggedValue(GetParameterController(inSource)->GetValue());
    };
    if (mSplitStopParam && inParamId == *mSplitStopParam)
        follow(mStopParam, *mSplitStopParam);
    else if (mSplitStartParam && inParamId == *mSplitStartParam)
        follow(mStartParam, *mSplitStartParam);
    repaint();
}

void RangeSelector::DrawHighlight(juce::Graphics& inGraphics)
{
    SmartComponent::DrawHighlight(inGraphics);
    if (!mKeyboardChild)
        return;
    // The shading covers what lies outside the zone: in a widget 200 wide with handles at 50 and
    // 150, pixels 0 to 49 and 150 to 199 are darkened.
    const int startX = static_cast<int>(GetHandleX(mStartParam));
    const int stopX = static_cast<int>(GetHandleX(mStopParam));
    inGraphics.setColour(juce::Colours::darkgrey.withAlpha(0.5f));
    inGraphics.fillRect(0, 0, startX, getHeight());
    inGraphics.fillRect(stopX, 0, getWidth() - stopX, getHeight());
    const int xs[] = {startX, stopX};
    for (std::size_t i = 0; i < 2; ++i)
    {
        const int x = xs[i];
        if (i < mImages.size())
        {
            const juce::Image& image = mImages[i];
            // The start image extends right from its handle and the stop image left, then both are
            // kept inside the widget: 20 wide in 200, a start at 195 is drawn from 180. The inner
            // max keeps the upper bound from going below zero, which std::clamp does not allow,
            // when the image is wider than the widget.
            const int left = std::clamp(i == 0 ? x : x - image.getWidth(), 0, std::max(0, getWidth() - image.getWidth()));
            inGraphics.drawImage(image, left, 0, image.getWidth(), getHeight(), 0, 0, image.getWidth(), image.getHeight());
            continue;
        }
        inGraphics.setColour(mSelectorColour);
        juce::Path marker;
        marker.addTriangle(static_cast<float>(x - 7), 0.0f, static_cast<float>(x + 7), 0.0f, static_cast<float>(x),
                           10.0f);
        inGraphics.fillPath(marker);
        inGraphics.drawVerticalLine(x, 0.0f, static_cast<float>(getHeight()));
    }
}

} // namespace JuceCorvaneLib
} // namespace Corvane
