/*
 * Shows an envelope as a glowing line over a faded fill and lets the mouse drag its five points.
 * Parameter values are copied into mTimes and mLevels, from which UpdatePositions lays out mXs;
 * drawing and hit testing read these copies. A press picks the nearest point and opens an edit on
 * its parameters, a drag writes them and reads them back, and the release closes the edit.
 * mSelectedPoint, -1 between gestures, ties the three handlers together.
 */
#include "jucecorvanelib/src/widgets/curves/EnvelopeEditor.h"

#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/LookAndFeel/ALookAndFeel.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"
#include "jucecorvanelib/src/widgets/general/Tooltip.h"

#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;
namespace Utils = DeclarativeUI::UIBuilderUtils;

namespace {

// Positions in mIds from the last segment on. Positions 0 to 6 are the start level and three pairs
// of time and level, which UpdatePoint and PointParameters compute instead.
constexpr std::size_t kLastTime = 7;
constexpr std::size_t kEndLevel = 8;
constexpr std::size_t kShownLastTime = 9;
constexpr std::size_t kSelector = 10;

} // namespace

EnvelopeEditor::EnvelopeEditor(const std::string& inName, const SEnvelopeEditorAttribute& inAttributes,
                               DeclarativeUI::IParameterControllerGenerator* inGenerator,
                               const std::vector<std::uint32_t>& inIds)
    : SmartComponent(inName), IViewControlled(inGenerator, inIds, this), mIds(inIds),
      mPrecision(inAttributes.mNormalPrecision), mNormalPrecision(inAttributes.mNormalPrecision),
      mFinePrecision(inAttributes.mFinePrecision), mLineColour(inAttributes.mLineColour),
      mEndLevelLocked(inAttributes.mEndLevelLocked)
{
    // Has to come before the first read, since ValueAt indexes mIds without a bounds check.
    RequireParameterCount(inIds, kParameterCount, Names::kEnvelopeEditorElement);
    SetClickOnMouseDown(true);
    // Fills times, levels and positions from the parameters; the handler ignores its id argument.
    ParameterChanged(kNoParamId);
}

EnvelopeEditor* EnvelopeEditor::Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                       DeclarativeUI::SShared& ioShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inName, ioShared);
    const auto* style = Utils::GetNodeStyle(inNode, ioShared);
    SEnvelopeEditorAttribute attributes;
    attributes.mNormalPrecision = ReadMousePrecision(inNode, style, Names::kMousePrecision, -1);
    attributes.mFinePrecision = ReadMousePrecision(inNode, style, Names::kMousePrecisionFinetune, -5);
    if (const auto* locked = Utils::GetAttribute(Names::kY5Locked, inNode, style))
        attributes.mEndLevelLocked = xml_tools::StringToBool(xml_tools::GetAttributeText(locked),
                                                             Names::kEnvelopeEditorElement, Names::kY5Locked);
    if (const auto* colour = Utils::GetAttribute(Names::kLineColor, inNode, style))
        attributes.mLineColour = AColour::ColourFromAttribute(colour, ioShared);
    // The unique_ptr frees the editor if recording the tooltip throws; after release the caller
    // owns it.
    auto editor = std::make_unique<EnvelopeEditor>(inName, attributes, ioShared.mParamControllerGenerator,
                                                   params.mParamIds);
    if (ioShared.mParamTooltipManager && params.mShowParamTooltip)
        ioShared.mParamTooltipManager->RecordComponent(editor.get(), editor.get());
    return editor.release();
}

float EnvelopeEditor::ValueAt(std::size_t inPosition)
{
    return GetParameterController(mIds[inPosition])->GetValue();
}

// Reloads one point from its parameters. Point 3, for example, ends segment 2: its time goes from
// position 3 into mTimes[1] and its level from position 4 into mLevels[2]. A number outside 1 to 5
// loads nothing, though the positions are still laid out again.
void EnvelopeEditor::UpdatePoint(int inPoint)
{
    switch (inPoint)
    {
    case 1:
        mLevels[0] = ValueAt(0);
        break;
    case 2:
    case 3:
    case 4:
    {
        const auto segment = static_cast<std::size_t>(inPoint - 1);
        mTimes[segment - 1] = ValueAt(2 * segment - 1);
        mLevels[segment] = ValueAt(2 * segment);
        break;
    }
    case 5:
        // The cast truncates, so a selector value of 0.9 still counts as 0 and shows kLastTime.
        mSelector = static_cast<std::int32_t>(ValueAt(kSelector));
        mTimes[3] = ValueAt(mSelector == 0 ? kLastTime : kShownLastTime);
        mLevels[4] = ValueAt(kEndLevel);
        break;
    default:
        break;
    }
    UpdatePositions();
}

// Times are durations, so each x is a running sum and a longer segment pushes the later points
// right. Times of 0.5, 0.25, 0.25 and 0.5 give 0, 0.5, 0.75, 1, 1.2 and 1.7, the step of 0.2 being
// kHeldWidth.
void EnvelopeEditor::UpdatePositions()
{
    mXs[0] = 0.0f;
    mXs[1] = 0.0f + mTimes[0];
    mXs[2] = mXs[1] + mTimes[1];
    mXs[3] = mXs[2] + mTimes[2];
    mXs[4] = mXs[3] + kHeldWidth;
    mXs[5] = mXs[4] + mTimes[3];
}

juce::Point<float> EnvelopeEditor::GetPoint(int inPoint) const
{
    const auto index = static_cast<std::size_t>(inPoint - 1);
    // mXs has one entry more than mLevels: x4, the end of the held width, has no handle, so the
    // last point skips to x5.
    return {inPoint == kPointCount ? mXs[5] : mXs[index], mLevels[index]};
}

// Reloads all five points whichever parameter changed, as a change of one time also moves the
// points after it.
void EnvelopeEditor::ParameterChanged(std::uint32_t)
{
    widgetlog::GuardedFor(*this, "ParameterChanged", [&] {
        for (int point = 1; point <= kPointCount; ++point)
            UpdatePoint(point);
        repaint();
    });
}

void EnvelopeEditor::OnResized()
{
    mHandleSize = static_cast<int>(static_cast<float>(getHeight()) * 0.05f);
    ParameterChanged(kNoParamId);
}

// The level is in the last used entry, which SetPointValues relies on; only the first point has no
// time. The last point's time maps to kLastTime whatever the selector shows.
SParameterPositions EnvelopeEditor::PointParameters(int inPoint) const
{
    if (inPoint == 1)
        return {{0, 0}, 1};
    if (inPoint == kPointCount)
        return {{kLastTime, kEndLevel}, 2};
    const auto segment = static_cast<std::size_t>(inPoint - 1);
    return {{2 * segment - 1, 2 * segment}, 2};
}

// Takes a position in value space. Success leaves an edit open on the point's parameters, which
// mouseUp closes; a miss opens none.
bool EnvelopeEditor::SelectPoint(float inX, float inY)
{
    int selected = 1;
    float best = 0.0f;
    for (int point = 1; point <= kPointCount; ++point)
    {
        const juce::Point<float> at = GetPoint(point);
        const float distance = (at.x - inX) * (at.x - inX) + (at.y - inY) * (at.y - inY);
        // Strictly smaller, so of two points at the same spot the lower-numbered one wins.
        if (point == 1 || distance < best)
        {
            selected = point;
            best = distance;
        }
    }
    // best is a squared distance, so a kReach of 0.01 means a radius of 0.1. The negated test also
    // rejects a distance that is not a number.
    if (!(best <= kReach))
    {
        mSelectedPoint = -1;
        return false;
    }
    mSelectedPoint = selected;
    SetEditing(*this, mIds, PointParameters(selected), true);
    const float time = selected == 1 ? 0.0f : mTimes[static_cast<std::size_t>(selected - 2)];
    // Keeps the segment's duration, not the point's x, because the duration is what the parameter
    // stores and the drag adds to.
    mPointReference = {time, mLevels[static_cast<std::size_t>(selected - 1)]};
    return true;
}

void EnvelopeEditor::SetPointValues(int inPoint, float inTime, float inLevel)
{
    const SParameterPositions positions = PointParameters(inPoint);
    if (positions.mCount == 2)
        SetValue(mIds[positions.mAt[0]], false, inTime);
    SetValue(mIds[positions.mAt[positions.mCount - 1]], false, inLevel);
}

void EnvelopeEditor::mouseDown(const juce::MouseEvent& inEvent)
{
    OnEnabledMouse(
        *this, "mouseDown",
        [&] {
            const juce::Point<float> value = PixelToValue(inEvent.getPosition());
            if (!SelectPoint(value.x, value.y))
                return;
            // Ctrl, or the right button: Linux's popup-menu modifier is the right button only.
            const bool fine = inEvent.mods.isCtrlDown() || inEvent.mods.isRightButtonDown();
            // Chosen once at the press, so pressing or releasing Ctrl during the drag does not
            // change the precision.
            mPrecision = fine ? mFinePrecision : mNormalPrecision;
            mGrabPoint = value;
            repaint();
        },
        [&] { SmartComponent::mouseDown(inEvent); });
}

void EnvelopeEditor::mouseDrag(const juce::MouseEvent& inEvent)
{
    OnEnabledMouse(
        *this, "mouseDrag",
        [&] {
            if (mSelectedPoint < 0)
                return;
            const juce::Point<float> value = PixelToValue(inEvent.getPosition());
            // Both offsets count from the press, not from the previous event, so small errors do
            // not add up over a long drag.
            const float time = DraggedValue(mPointReference.x, value.x - mGrabPoint.x, mPrecision);
            float level = DraggedValue(mPointReference.y, value.y - mGrabPoint.y, mPrecision);
            // A locked end level is written back as it was at the press; the last point's time can
            // still be dragged.
            if (mSelectedPoint == kPointCount && mEndLevelLocked)
                level = mPointReference.y;
            SetPointValues(mSelectedPoint, time, level);
            // Reads back what the controllers now hold, so the handle shows the parameter and not
            // the requested value, and moves the later points along.
            UpdatePoint(mSelectedPoint);
            repaint();
        },
        [&] { SmartComponent::mouseDrag(inEvent); });
}

void EnvelopeEditor::mouseUp(const juce::MouseEvent& inEvent)
{
    OnEnabledMouse(
        *this, "mouseUp",
        [&] {
            mGrabPoint = {};
            if (mSelectedPoint < 0)
                return;
            // Has to come before the reset, as PointParameters finds the parameters from the
            // selected point.
            SetEditing(*this, mIds, PointParameters(mSelectedPoint), false);
            mSelectedPoint = -1;
        },
        [&] { SmartComponent::mouseUp(inEvent); });
}

// Expects the fill to have been started at the bottom left; it climbs the left edge to the start
// level before following the line.
void EnvelopeEditor::BuildSegments(juce::Path& ioLine, juce::Path& ioFill) const
{
    const juce::Point<float> first = ValueToPixel(mXs[0], mLevels[0]).toFloat();
    ioLine.startNewSubPath(first);
    ioFill.lineTo(0.0f, first.y);
    ioFill.lineTo(first);
    for (std::size_t point = 1; point <= 3; ++point)
    {
        const juce::Point<float> at = ValueToPixel(mXs[point], mLevels[point]).toFloat();
        ioLine.lineTo(at);
        ioFill.lineTo(at);
    }
}

// Continues from the current point of both paths, so BuildSegments has to run first. The curve
// goes from x3 to x5 in one sweep, held width included.
void EnvelopeEditor::BuildLastSegment(juce::Path& ioLine, juce::Path& ioFill) const
{
    const juce::Point<int> a = ValueToPixel(mXs[3], mLevels[3]);
    const juce::Point<int> b = ValueToPixel(mXs[5], mLevels[4]);
    const float dx = static_cast<float>(std::abs(b.x - a.x));
    const float dy = static_cast<float>(std::abs(b.y - a.y));
    // The control point lies 30% across and 92% of the way to the end level, so the curve moves
    // fast and then flattens. From (100, 50) to (200, 150) it is (130, 142).
    const juce::Point<float> control(static_cast<float>(a.x) + 0.3f * dx,
                                     b.y >= a.y ? static_cast<float>(a.y) + 0.92f * dy
                                                : static_cast<float>(a.y) - 0.92f * dy);
    ioLine.quadraticTo(control, b.toFloat());
    ioFill.quadraticTo(control, b.toFloat());
    // Only the fill runs on to the right edge; the visible line stops at the last point.
    ioFill.lineTo(static_cast<float>(getWidth()), static_cast<float>(b.y));
}

void EnvelopeEditor::DrawPoint(juce::Graphics& inGraphics, juce::Point<float> inValue) const
{
    const juce::Point<int> centre = ValueToPixel(inValue.x, inValue.y);
    const int size = mHandleSize;
    const int left = centre.x - size / 2;
    const int top = centre.y - size / 2;
    const float height = static_cast<float>(getHeight());
    inGraphics.setColour(mLineColour);
    inGraphics.drawEllipse(static_cast<float>(left), static_cast<float>(top), static_cast<float>(size),
                           static_cast<float>(size), 0.005f * height);
    inGraphics.setColour(mLineColour.withAlpha(0.5f));
    inGraphics.fillEllipse(static_cast<float>(left + 1), static_cast<float>(top + 1), static_cast<float>(size - 2),
                           static_cast<float>(size - 2));
}

void EnvelopeEditor::Draw(juce::Graphics& inGraphics)
{
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    juce::Path line;
    juce::Path fill;
    fill.startNewSubPath(0.0f, height);
    BuildSegments(line, fill);
    BuildLastSegment(line, fill);
    ALookAndFeel::getInstance()->DrawGlowingPath(inGraphics, line, mLineColour, 0.007f * height, 0.03f * height);
    // Goes down to the bottom right corner, so that closing the path runs along the bottom edge.
    fill.lineTo(width, height);
    fill.closeSubPath();
    inGraphics.setGradientFill(juce::ColourGradient(mLineColour.withAlpha(0.13f), 0.0f, 0.0f,
                                                    mLineColour.withAlpha(0.0f), 0.0f, height, false));
    inGraphics.fillPath(fill);
    // The handles come last so that neither the line nor the fill covers them.
    for (int point = 1; point <= kPointCount; ++point)
        DrawPoint(inGraphics, GetPoint(point));
}

} // namespace JuceCorvaneLib
} // namespace Corvane
