/*
 * Binds a draggable point curve to parameters in both directions and flashes lines where incoming
 * values meet it. A changed parameter enters through ParameterChanged, which either lights a flash
 * and starts the timer, moves one point or rebuilds the points for a new count. Mouse edits go
 * through the base editor first and are then written out whole by SendPointsToParameters. The
 * pixel centres of the points are the only store of the curve, so values read back are computed
 * from them and rounded to 1/127. The count has to be applied before the pairs, because a pair
 * whose point does not exist yet is ignored.
 */
#include "jucecorvanelib/src/widgets/curves/VelocityCurveEditor.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

// The feedback ids fill indexes 0 to 127, so the count sits at index 128 and the pairs start at
// 129.
constexpr std::size_t kCountPosition = SVelocityCurveIds::kFeedbackCount;

// The feedback parameters and the count come first, then two (x, y) pairs at least.
const std::vector<std::uint32_t>& CheckedVelocityIds(const std::vector<std::uint32_t>& inParamIds)
{
    // This test has to come first: the sizes are unsigned, so the subtractions below would wrap
    // round on a shorter list.
    if (inParamIds.size() <= kCountPosition)
        throw CException("Velocity curve editor - Wrong number of parameters", __FILE__, __LINE__);
    // A list of 133 ids leaves 4 for the curve, which is two points; 134 leaves 5 and is refused.
    if ((inParamIds.size() - kCountPosition - 1) % 2 != 0)
        throw CException("Velocity curve editor - Wrong number of curve parameters (velocitycurveeditor: an odd count of "
                         "point parameters)",
                         __FILE__, __LINE__);
    // The curve's two ends are points of their own.
    if (inParamIds.size() - kCountPosition - 1 < 4)
        throw CException("Velocity curve editor - Wrong number of curve parameters (velocitycurveeditor: fewer than "
                         "two points)",
                         __FILE__, __LINE__);
    // Handing the list back lets the constructor below run the check inside its first initialiser.
    return inParamIds;
}

} // namespace

// mCountParamId is declared first and so initialised first: a bad list throws before the iterator
// arithmetic for the other two members runs.
SVelocityCurveIds::SVelocityCurveIds(const std::vector<std::uint32_t>& inParamIds)
    : mCountParamId(CheckedVelocityIds(inParamIds)[kCountPosition]),
      mFeedbackParamIds(inParamIds.begin(), inParamIds.begin() + kFeedbackCount),
      mPointParamIds(inParamIds.begin() + kCountPosition + 1, inParamIds.end())
{
}

// Striking a feedback that is still fading puts it back to the full level and moves its line to
// the new value. A refused value leaves the running flash as it was.
bool VelocityFlashes::Strike(int inFeedback, float inValue)
{
    if (inFeedback < 0 || inFeedback >= SVelocityCurveIds::kFeedbackCount || inValue <= 0.0f || inValue > 1.0f)
        return false;
    mLevels[static_cast<std::size_t>(inFeedback)] = kFlashSteps;
    mPositions[static_cast<std::size_t>(inFeedback)] = inValue;
    return true;
}

// Levels stop at 0. A line struck at 20 is dark after 20 ticks, about 1.2 seconds at 60 ms each.
bool VelocityFlashes::Tick()
{
    for (std::int32_t& level : mLevels)
        if (level <= kFlashSteps)
            level = std::max(level - 1, 0);
    return AnyLit();
}

bool VelocityFlashes::AnyLit() const
{
    return std::any_of(mLevels.begin(), mLevels.end(), [](std::int32_t inLevel) { return inLevel > 0; });
}

juce::Colour VelocityFlashes::Colour(int inLevel)
{
    // Level 20 is opaque, 10 is half transparent and 0 is invisible.
    return juce::Colours::lightgrey.withAlpha(static_cast<float>(inLevel) / kFlashSteps);
}

void TickVelocityFlashes(VelocityFlashes& ioFlashes, juce::Timer& ioTimer, juce::Component& ioEditor)
{
    if (!ioFlashes.Tick())
        ioTimer.stopTimer();
    // The repaint also follows the last tick, otherwise the faintest line would stay on screen
    // after the timer stops.
    ioEditor.repaint();
}

// With duplicate ids the first position wins.
int IndexOfParam(const std::vector<std::uint32_t>& inIds, std::uint32_t inId)
{
    const auto found = std::find(inIds.begin(), inIds.end(), inId);
    return found == inIds.end() ? -1 : static_cast<int>(found - inIds.begin());
}

VelocityCurveEditor::VelocityCurveEditor(const std::string& inName,
                                         DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                         const std::vector<std::uint32_t>& inParamIds, bool inSeqXAxisConstraint,
                                         bool inFirstXAxisFixed, bool inLastXAxisFixed, int inGapSize)
    : BasicCurveEditor(inName, inSeqXAxisConstraint, inFirstXAxisFixed, inLastXAxisFixed, inGapSize),
      IViewControlled(inGenerator, inParamIds, this), mIds(inParamIds)
{
    // One point per id pair, so each point that may exist has parameters to be written to.
    mMaxPoints = mIds.MaxPoints();
}

VelocityCurveEditor::~VelocityCurveEditor()
{
    // Stopped while the flashes and points still exist, since the timer callback uses them.
    stopTimer();
}

VelocityCurveEditor* VelocityCurveEditor::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                                 DeclarativeUI::SShared& ioShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, ioShared);
    const SAttributes attributes = ReadAttributes(inNode);
    return new VelocityCurveEditor(inTitle, ioShared.mParamControllerGenerator, params.mParamIds,
                                   attributes.mSeqXAxisConstraint, attributes.mFirstXAxisFixed,
                                   attributes.mLastXAxisFixed, attributes.mGapSize);
}

// Halves round away from zero: 0.5 gives 63.5, then 64, so the result is 64/127 or about 0.504.
// The input is not clamped.
float VelocityCurveEditor::Quantised(float inValue)
{
    return std::round(inValue * 127.0f) / 127.0f;
}

// Pixels count y from the top and parameters from the bottom, hence the 1 minus. In an editor 200
// high, a centre at y 50 gives 0.75 before rounding. An editor without width or height gives 0 for
// that axis instead of dividing by zero.
std::pair<float, float> VelocityCurveEditor::ValuesOf(const DraggablePoint& inPoint) const
{
    const juce::Point<int> centre = inPoint.GetCentre();
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    return {Quantised(width > 0.0f ? static_cast<float>(centre.x) / width : 0.0f),
            Quantised(height > 0.0f ? 1.0f - static_cast<float>(centre.y) / height : 0.0f)};
}

void VelocityCurveEditor::SendPointsToParameters()
{
    // The count travels as a share of the maximum: 3 points of 8 possible are sent as 0.375.
    SetValue(mIds.mCountParamId, false,
             mMaxPoints > 0 ? static_cast<float>(mPoints.size()) / static_cast<float>(mMaxPoints) : 0.0f);
    // Pairs beyond the current points are not written and keep their old values.
    for (std::size_t i = 0; i < mPoints.size() && 2 * i + 1 < mIds.mPointParamIds.size(); ++i)
    {
        const auto [x, y] = ValuesOf(*mPoints[i]);
        SetValue(mIds.mPointParamIds[2 * i], false, x);
        SetValue(mIds.mPointParamIds[2 * i + 1], false, y);
    }
}

void VelocityCurveEditor::SetPoints(const Points& inPoints)
{
    // Checked before anything is deleted, so a refused load leaves the present curve intact.
    if (inPoints.size() > mMaxPoints)
        throw CException("Velocity curve editor - Trying to load too many points", __FILE__, __LINE__);
    DeleteAllPoints();
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    // AddPoint takes pixels here: (0.25, 0.75) in an editor of 400 by 200 becomes (100, 50).
    // Values outside 0 to 1 are pulled to the nearest edge.
    for (const auto& [x, y] : inPoints)
        AddPoint(std::clamp(x, 0.0f, 1.0f) * width, (1.0f - std::clamp(y, 0.0f, 1.0f)) * height);
    ApplyConstraints();
    SendPointsToParameters();
}

VelocityCurveEditor::Points VelocityCurveEditor::GetPoints() const
{
    Points points;
    for (const auto& point : mPoints)
        points.push_back(ValuesOf(*point));
    return points;
}

void VelocityCurveEditor::InitAfterBuild()
{
    BasicCurveEditor::InitAfterBuild();
    // The count goes first so that the points exist by the time their pairs are applied.
    ParameterChanged(mIds.mCountParamId);
    for (const std::uint32_t id : mIds.mPointParamIds)
        ParameterChanged(id);
}

void VelocityCurveEditor::ApplyPointParameter(std::size_t inPoint)
{
    if (inPoint >= mPoints.size())
        return;
    const float x = GetParameterController(mIds.mPointParamIds[2 * inPoint])->GetValue();
    const float y = GetParameterController(mIds.mPointParamIds[2 * inPoint + 1])->GetValue();
    // The first point is held at the left edge and the last at the right, whatever their x
    // parameters say.
    const float usedX = inPoint == 0 ? 0.0f : inPoint + 1 == mPoints.size() ? 1.0f : x;
    const juce::Point<int> target(static_cast<int>(static_cast<float>(getWidth()) * usedX),
                                  static_cast<int>(static_cast<float>(getHeight()) * (1.0f - y)));
    // A value that lands on the same pixel needs no new curve.
    if (target == mPoints[inPoint]->GetCentre())
        return;
    mPoints[inPoint]->SetCentrePosition(target.x, target.y);
    UpdateCurve();
}

void VelocityCurveEditor::ApplyCount()
{
    // A count past the pairs has no parameters for its points.
    const int count = std::min(GetParameterController(mIds.mCountParamId)->GetDiscreteIndex(), static_cast<int>(mMaxPoints));
    // A curve needs its two ends, so smaller counts are ignored. An unchanged count must not reset
    // the points either, as that would lose their positions.
    if (count < 2 || static_cast<std::size_t>(count) == mPoints.size())
        return;
    ResetPoints();
    // The loop starts at 2 because the reset supplies the two ends: a count of 4 adds two more.
    // They start in the bottom-right corner and move when ParameterChanged arrives for their pair
    // ids.
    for (int i = 2; i < count; ++i)
        AddPoint(static_cast<float>(getWidth()), static_cast<float>(getHeight()));
    UpdateCurve();
}

void VelocityCurveEditor::ParameterChanged(std::uint32_t inParamId)
{
    widgetlog::GuardedFor(*this, "ParameterChanged", [&] {
        // Feedback ids are looked up first, so an id that is also in a pair would only flash. The
        // editor is passed twice, as the holder of the controllers and as the timer.
        RouteVelocityParameter(
            mIds, mFlashes, *this, *this, inParamId, [this](std::size_t inPoint) { ApplyPointParameter(inPoint); },
            [this] { ApplyCount(); });
    });
}

void VelocityCurveEditor::timerCallback()
{
    widgetlog::GuardedFor(*this, "timerCallback", [&] { TickVelocityFlashes(mFlashes, *this, *this); });
}

void VelocityCurveEditor::UpdateCurve()
{
    BasicCurveEditor::UpdateCurve();
    // A lit flash line meets the curve anywhere along it, and past its ends.
    if (mFlashes.AnyLit())
        repaint();
}

void VelocityCurveEditor::Draw(juce::Graphics& inGraphics)
{
    BasicCurveEditor::Draw(inGraphics);
    const std::size_t count = mPoints.size();
    // SegmentHeightAt reads two centres at least.
    if (count < 2)
        return;
    const int side = PointSide();
    const float half = static_cast<float>(side / 2);
    for (int v = 0; v < kFeedbackCount; ++v)
    {
        const int level = mFlashes.GetLevel(v);
        if (level <= 0)
            continue;
        inGraphics.setColour(VelocityFlashes::Colour(level));
        // Positions span the width less one point size, shifted by half a point: with width 420,
        // side 20 and position 0.5 the line stands at 400 * 0.5 + 10 = 210. The height is then
        // taken at this whole pixel, so the line starts on the curve.
        const int x = static_cast<int>(static_cast<float>(getWidth() - side) * mFlashes.GetPosition(v) + half);
        const float y = SegmentHeightAt(
            count, [this](std::size_t inAt) { return mPoints[inAt]->GetCentre(); }, static_cast<float>(x));
        inGraphics.drawVerticalLine(x, y, static_cast<float>(getHeight()));
    }
}

void VelocityCurveEditor::mouseDown(const juce::MouseEvent& inEvent)
{
    BasicCurveEditor::mouseDown(inEvent);
    widgetlog::GuardedFor(*this, "mouseDown", [&] {
        // The base has handled the click by now, so what is sent includes its changes.
        if (inEvent.mods.isLeftButtonDown())
            SendPointsToParameters();
    });
}

void VelocityCurveEditor::PointDragged(DraggablePoint* inPoint, int inIndex, const juce::Point<int>& inPosition,
                                       const juce::MouseEvent& inEvent)
{
    BasicCurveEditor::PointDragged(inPoint, inIndex, inPosition, inEvent);
    SendPointsToParameters();
}

void VelocityCurveEditor::PointPressed(DraggablePoint* inPoint, int inIndex, const juce::Point<int>& inPosition,
                                       const juce::MouseEvent& inEvent)
{
    // Other buttons are dropped here and do not reach the base's handling of a press.
    if (!inEvent.mods.isRightButtonDown())
        return;
    BasicCurveEditor::PointPressed(inPoint, inIndex, inPosition, inEvent);
    // This works from mPoints alone, so inPoint is not touched after the base has dealt with the
    // press.
    SendPointsToParameters();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
