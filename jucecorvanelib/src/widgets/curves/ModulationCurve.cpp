/*
 * Edits and draws a quadratic curve whose shape is held in four parameters. mValues caches them in
 * the order of EPosition, and drawing and hit testing read that cache alone. A press picks a
 * handle and opens its gesture, a drag writes the parameters and reads them back into the cache,
 * and the release closes the gesture. mSelectedHandle ties the three together: it is -1 between
 * gestures, and drags and releases then change no parameter.
 */
#include "jucecorvanelib/src/widgets/curves/ModulationCurve.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"
#include "jucecorvanelib/src/widgets/general/Tooltip.h"

#include <algorithm>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;
namespace Utils = DeclarativeUI::UIBuilderUtils;

namespace {

// These positions index both mIds and mValues, so their order is also the order in which the
// parameter ids must be given to the constructor.
enum EPosition : std::size_t
{
    kStartLevel,
    kMiddleX,
    kMiddleLevel,
    kEndLevel
};

} // namespace

ModulationCurve::ModulationCurve(const std::string& inName, const std::array<juce::Colour, 3>& inColours,
                                 DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                 const std::vector<std::uint32_t>& inIds)
    : SmartComponent(inName), IViewControlled(inGenerator, inIds, this), mIds(inIds), mLineColour(inColours[0]),
      mArrowColour(inColours[1]), mBackgroundColour(inColours[2])
{
    // The count is checked before the ParameterChanged call below indexes four ids.
    RequireParameterCount(inIds, kParameterCount, Names::kModulationCurveElement);
    SetClickOnMouseDown(true);
    // The id is ignored there, so this simply fills the whole cache for the first paint.
    ParameterChanged(kNoParamId);
}

ModulationCurve* ModulationCurve::Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                         DeclarativeUI::SShared& ioShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inName, ioShared);
    const auto* style = Utils::GetNodeStyle(inNode, ioShared);
    // A colour found neither on the node nor in its style becomes transparent, which leaves that
    // part of the drawing invisible.
    const auto colour = [&](const char* inAttribute) {
        const auto* attribute = Utils::GetAttribute(inAttribute, inNode, style);
        return attribute ? AColour::ColourFromAttribute(attribute, ioShared) : juce::Colours::transparentBlack;
    };
    // The unique_ptr owns the curve until the end, so a throw while recording the tooltip doesn't
    // leak it; the caller then takes ownership of the raw pointer.
    auto curve = std::make_unique<ModulationCurve>(
        inName, std::array<juce::Colour, 3>{colour(Names::kLineColor), colour(Names::kArrowColor),
                                            colour(Names::kBackgroundColor)},
        ioShared.mParamControllerGenerator, params.mParamIds);
    if (ioShared.mParamTooltipManager && params.mShowParamTooltip)
        ioShared.mParamTooltipManager->RecordComponent(curve.get(), curve.get());
    return curve.release();
}

void ModulationCurve::ReadValue(std::size_t inPosition)
{
    // A position without a parameter reads as 0, so its handle coordinate stays at the bottom or
    // left of the unit square.
    mValues[inPosition] = mIds[inPosition] == kNoParamId ? 0.0f : GetParameterController(mIds[inPosition])->GetValue();
}

void ModulationCurve::ParameterChanged(std::uint32_t)
{
    widgetlog::GuardedFor(*this, "ParameterChanged", [&] {
        for (std::size_t position = 0; position < kParameterCount; ++position)
            ReadValue(position);
        repaint();
    });
}

// Handles are numbered from 1: start, middle, end. Only the middle one edits two parameters, since
// the ends keep a fixed x. Any other number, such as the -1 of no selection, gets the default
// value.
SParameterPositions ModulationCurve::HandleParameters(int inHandle) const
{
    switch (inHandle)
    {
    case 1:
        return {{kStartLevel, 0}, 1};
    case 2:
        return {{kMiddleX, kMiddleLevel}, 2};
    case 3:
        return {{kEndLevel, 0}, 1};
    default:
        return {};
    }
}

bool ModulationCurve::SelectHandle(float inX, float inY)
{
    // Squared distances to the three handles, compared without a square root. With a start level
    // of 0.5, a press at (0.1, 0.55) gives 0.01 + 0.0025 = 0.0125, within kReach; one at (0.1,
    // 0.65) gives 0.0325 and misses.
    const float distances[] = {inX * inX + (mValues[kStartLevel] - inY) * (mValues[kStartLevel] - inY),
                               (mValues[kMiddleX] - inX) * (mValues[kMiddleX] - inX) +
                                   (mValues[kMiddleLevel] - inY) * (mValues[kMiddleLevel] - inY),
                               (1.0f - inX) * (1.0f - inX) + (mValues[kEndLevel] - inY) * (mValues[kEndLevel] - inY)};
    int selected = 1;
    float best = distances[0];
    for (int handle = 2; handle <= 3; ++handle)
        if (distances[handle - 1] < best)
        {
            selected = handle;
            best = distances[handle - 1];
        }
    // Written as a negation so that a NaN distance is refused as well.
    if (!(best <= kReach))
    {
        mSelectedHandle = -1;
        return false;
    }
    mSelectedHandle = selected;
    SetEditing(*this, mIds, HandleParameters(selected), true);
    // An end handle's reference x is its fixed 0 or 1; mouseDrag adds the mouse's travel since the
    // press to this reference.
    mHandleReference = {selected == 1 ? 0.0f : selected == 2 ? inX : 1.0f, inY};
    return true;
}

// The ends ignore inX, as they move only vertically.
void ModulationCurve::SetHandleValues(int inHandle, float inX, float inY)
{
    if (inHandle == 2)
    {
        SetValue(mIds[kMiddleX], false, inX);
        SetValue(mIds[kMiddleLevel], false, inY);
    }
    else
        SetValue(mIds[inHandle == 1 ? kStartLevel : kEndLevel], false, inY);
}

// Reads back from the controllers after a write, so the curve shows the values they report and not
// the ones requested.
void ModulationCurve::UpdateHandleValues(int inHandle)
{
    for (const std::size_t position : HandleParameters(inHandle))
        ReadValue(position);
}

void ModulationCurve::mouseDown(const juce::MouseEvent& inEvent)
{
    OnEnabledMouse(
        *this, "mouseDown",
        [&] {
            const juce::Point<float> value = PixelToValue(inEvent.getPosition());
            if (SelectHandle(value.x, value.y))
            {
                mGrabPoint = value;
                // The handle jumps to the press position at once, before any drag.
                SetHandleValues(mSelectedHandle, value.x, value.y);
                UpdateHandleValues(mSelectedHandle);
                repaint();
            }
        },
        [&] { SmartComponent::mouseDown(inEvent); });
}

void ModulationCurve::mouseDrag(const juce::MouseEvent& inEvent)
{
    OnEnabledMouse(
        *this, "mouseDrag",
        [&] {
            if (mSelectedHandle < 0)
                return;
            const juce::Point<float> value = PixelToValue(inEvent.getPosition());
            // The mouse can leave the unit square during a drag, hence the clamps. A press at y
            // 0.6 dragged to 0.7 gives 0.7 - 0.6 + 0.6 = 0.7.
            const float x = std::clamp(value.x - mGrabPoint.x + mHandleReference.x, 0.0f, 1.0f);
            const float y = std::clamp(value.y - mGrabPoint.y + mHandleReference.y, 0.0f, 1.0f);
            SetHandleValues(mSelectedHandle, x, y);
            UpdateHandleValues(mSelectedHandle);
            repaint();
        },
        [&] { SmartComponent::mouseDrag(inEvent); });
}

void ModulationCurve::mouseUp(const juce::MouseEvent& inEvent)
{
    OnEnabledMouse(
        *this, "mouseUp",
        [&] {
            mGrabPoint = {};
            if (mSelectedHandle < 0)
                return;
            // The gesture must be closed before the selection is cleared, because HandleParameters
            // needs the handle number to find the parameters that were opened.
            SetEditing(*this, mIds, HandleParameters(mSelectedHandle), false);
            mSelectedHandle = -1;
        },
        [&] { SmartComponent::mouseUp(inEvent); });
}

void ModulationCurve::DrawHandle(juce::Graphics& inGraphics, float inX, float inY) const
{
    const float diameter = 0.04f * static_cast<float>(getHeight());
    const juce::Point<float> centre = ValueToPixel(inX, inY).toFloat();
    // fillEllipse takes the top left corner, so half the diameter is taken off the centre; a
    // height of 200 gives a dot 8 pixels wide.
    inGraphics.fillEllipse(centre.x - diameter / 2.0f, centre.y - diameter / 2.0f, diameter, diameter);
}

void ModulationCurve::Draw(juce::Graphics& inGraphics)
{
    const float height = static_cast<float>(getHeight());
    inGraphics.fillAll(mBackgroundColour);
    inGraphics.setColour(mArrowColour);
    const auto arrow = [&](juce::Point<int> inFrom, juce::Point<int> inTo) {
        inGraphics.drawArrow(juce::Line<float>(inFrom.toFloat(), inTo.toFloat()), 0.01f * height, 0.04f * height,
                             0.08f * height);
    };
    arrow(ValueToPixel(0.0f, 0.0f), ValueToPixel(0.0f, 1.0f));
    arrow(ValueToPixel(0.0f, 0.5f), ValueToPixel(1.0f, 0.5f));
    inGraphics.setColour(mLineColour);
    DrawHandle(inGraphics, 0.0f, mValues[kStartLevel]);
    DrawHandle(inGraphics, 1.0f, mValues[kEndLevel]);
    DrawHandle(inGraphics, mValues[kMiddleX], mValues[kMiddleLevel]);
    juce::Path curve;
    curve.startNewSubPath(ValueToPixel(0.0f, mValues[kStartLevel]).toFloat());
    // The middle handle is the control point, so the curve is pulled towards it without normally
    // reaching it: with both ends at 0 and the middle at (0.5, 1), the peak is only 0.5.
    curve.quadraticTo(ValueToPixel(mValues[kMiddleX], mValues[kMiddleLevel]).toFloat(),
                      ValueToPixel(1.0f, mValues[kEndLevel]).toFloat());
    inGraphics.strokePath(curve, juce::PathStrokeType(0.01f * height));
}

} // namespace JuceCorvaneLib
} // namespace Corvane
