/*
 * Keeps a draggable curve and a list of parameters in step, with the points' pixel positions as
 * the stored form of the curve. User edits run through the base editor first and are then written
 * out by SendPointsToParameters. Parameter changes come in through ParameterChanged, which leads
 * to rebuilding the points for a new count or moving one of them. Flash levels are held apart from
 * the curve, ticked by the timer and drawn as vertical lines from the curve down.
 */
#include "jucecorvanelib/src/widgets/curves/older_products/DeprecatedVelocityCurveEditor.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"

#include <algorithm>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

// An empty or negative span gives 0 instead of a division by zero, so an editor without a size
// still yields finite values.
float Fraction(int inPart, int inSpan)
{
    return inSpan > 0 ? static_cast<float>(inPart) / static_cast<float>(inSpan) : 0.0f;
}

} // namespace

DeprecatedVelocityCurveEditor::DeprecatedVelocityCurveEditor(
    const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
    const std::vector<std::uint32_t>& inParamIds, bool inSeqXAxisConstraint, bool inFirstXAxisFixed,
    bool inLastXAxisFixed, int inGapSize)
    : DeprecatedBasicCurveEditor(inName, inSeqXAxisConstraint, inFirstXAxisFixed, inLastXAxisFixed, inGapSize),
      IViewControlled(inGenerator, inParamIds, this), mIds(inParamIds)
{
    mMaxPoints = mIds.MaxPoints();
}

DeprecatedVelocityCurveEditor::~DeprecatedVelocityCurveEditor()
{
    stopTimer();
}

DeprecatedVelocityCurveEditor* DeprecatedVelocityCurveEditor::Create(rapidxml::xml_node<char>* inNode,
                                                                     const std::string& inTitle,
                                                                     DeclarativeUI::SShared& ioShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, ioShared);
    const BasicCurveEditor::SAttributes attributes = BasicCurveEditor::ReadAttributes(inNode);
    return new DeprecatedVelocityCurveEditor(inTitle, ioShared.mParamControllerGenerator, params.mParamIds,
                                             attributes.mSeqXAxisConstraint, attributes.mFirstXAxisFixed,
                                             attributes.mLastXAxisFixed, attributes.mGapSize);
}

// A corner can travel over the editor's size less one point's side, and that travel maps to 0 ..
// 1. At 210 wide with a side of 10, a corner at x 50 gives 50 / 200 = 0.25. Pixels count from the
// top, so the height is flipped: a corner at y 0 gives 1.
std::pair<float, float> DeprecatedVelocityCurveEditor::ValuesOf(const DeprecatedBasicPoint& inPoint) const
{
    const int side = PointSide();
    return {Fraction(inPoint.getX(), getWidth() - side), 1.0f - Fraction(inPoint.getY(), getHeight() - side)};
}

void DeprecatedVelocityCurveEditor::SendPointsToParameters()
{
    // The count is sent as a share of the maximum: 3 points of 8 go out as 0.375.
    SetValue(mIds.mCountParamId, false,
             mMaxPoints > 0 ? static_cast<float>(mPoints.size()) / static_cast<float>(mMaxPoints) : 0.0f);
    // Point i owns ids 2i (x) and 2i + 1 (y), so the second test stops before an incomplete pair.
    // Pairs past the last point keep their old values.
    for (std::size_t i = 0; i < mPoints.size() && 2 * i + 1 < mIds.mPointParamIds.size(); ++i)
    {
        const auto [x, y] = ValuesOf(*mPoints[i]);
        SetValue(mIds.mPointParamIds[2 * i], false, x);
        SetValue(mIds.mPointParamIds[2 * i + 1], false, y);
    }
}

void DeprecatedVelocityCurveEditor::SetPoints(const Points& inPoints)
{
    // No point would leave nothing for the next click to take its size from.
    if (inPoints.empty())
        throw CException("Velocity curve editor - Trying to load an empty curve", __FILE__, __LINE__);
    if (inPoints.size() > mMaxPoints)
        throw CException("Velocity curve editor - Trying to load too many points", __FILE__, __LINE__);
    // Both checks come before this line, so a refused list leaves the curve and the parameters
    // untouched.
    DeleteAllPoints();
    for (const auto& [x, y] : inPoints)
        AddPoint(std::clamp(x, 0.0f, 1.0f), 1.0f - std::clamp(y, 0.0f, 1.0f));
    MoveEveryPointOntoItself();
    UpdateCurve();
    SendPointsToParameters();
}

DeprecatedVelocityCurveEditor::Points DeprecatedVelocityCurveEditor::GetPoints() const
{
    Points points;
    for (const auto& point : mPoints)
        points.push_back(ValuesOf(*point));
    return points;
}

void DeprecatedVelocityCurveEditor::InitAfterBuild()
{
    DeprecatedBasicCurveEditor::InitAfterBuild();
    // The count goes first so that the points exist when their values arrive; ApplyPointParameter
    // ignores an index with no point.
    ParameterChanged(mIds.mCountParamId);
    for (const std::uint32_t id : mIds.mPointParamIds)
        ParameterChanged(id);
}

void DeprecatedVelocityCurveEditor::ApplyPointParameter(std::size_t inPoint)
{
    if (inPoint >= mPoints.size())
        return;
    // Both coordinates are read whichever of the two changed, and turned back into a corner as the
    // reverse of ValuesOf: 0.25 of a travel of 200 gives x 50.
    const float x = GetParameterController(mIds.mPointParamIds[2 * inPoint])->GetValue();
    const float y = GetParameterController(mIds.mPointParamIds[2 * inPoint + 1])->GetValue();
    const int side = PointSide();
    const juce::Point<int> corner(static_cast<int>(static_cast<float>(getWidth() - side) * x),
                                  static_cast<int>(static_cast<float>(getHeight() - side) * (1.0f - y)));
    if (corner == mPoints[inPoint]->getPosition())
        return;
    // The moved point is held within its neighbours first, so it does not drag them along.
    MovePointTo(static_cast<int>(inPoint), corner.x, corner.y);
    MoveEveryPointOntoItself();
    UpdateCurve();
}

void DeprecatedVelocityCurveEditor::ApplyCount()
{
    // A count past the pairs has no parameters for its points.
    const int count =
        std::min(GetParameterController(mIds.mCountParamId)->GetDiscreteIndex(), static_cast<int>(mMaxPoints));
    // A count below two is ignored, and an unchanged count keeps the points where they are instead
    // of resetting them.
    if (count < 2 || static_cast<std::size_t>(count) == mPoints.size())
        return;
    // The loop starts at 2, counting on ResetPoints to leave two points. Added points start at the
    // right edge with value 0, as y counts from the top here, and move when their own parameters
    // are applied.
    ResetPoints();
    for (int i = 2; i < count; ++i)
        AddPoint(1.0f, 1.0f);
    UpdateCurve();
}

void DeprecatedVelocityCurveEditor::ParameterChanged(std::uint32_t inParamId)
{
    widgetlog::GuardedFor(*this, "ParameterChanged", [&] {
        RouteVelocityParameter(
            mIds, mFlashes, *this, *this, inParamId, [this](std::size_t inPoint) { ApplyPointParameter(inPoint); },
            [this] { ApplyCount(); });
    });
}

void DeprecatedVelocityCurveEditor::timerCallback()
{
    widgetlog::GuardedFor(*this, "timerCallback", [&] { TickVelocityFlashes(mFlashes, *this, *this); });
}

void DeprecatedVelocityCurveEditor::UpdateCurve()
{
    DeprecatedBasicCurveEditor::UpdateCurve();
    // A lit flash line meets the curve anywhere along it, and past its ends.
    if (mFlashes.AnyLit())
        repaint();
}

void DeprecatedVelocityCurveEditor::Draw(juce::Graphics& inGraphics)
{
    DeprecatedBasicCurveEditor::Draw(inGraphics);
    const std::size_t count = mPoints.size();
    if (count < 2)
        return;
    const int side = PointSide();
    const float half = static_cast<float>(side) * 0.5f;
    const auto centreOf = [this, half](std::size_t inAt) {
        return juce::Point<float>(static_cast<float>(mPoints[inAt]->getX()) + half,
                                  static_cast<float>(mPoints[inAt]->getY()) + half);
    };
    for (int v = 0; v < SVelocityCurveIds::kFeedbackCount; ++v)
    {
        const int level = mFlashes.GetLevel(v);
        if (level <= 0)
            continue;
        inGraphics.setColour(VelocityFlashes::Colour(level));
        // The position covers the same travel as a point's corner, and half a side moves the line
        // to the point's centre: at 210 wide with a side of 10, position 0.5 gives 100 + 5 = 105.
        const int x = static_cast<int>(static_cast<float>(getWidth() - side) * mFlashes.GetPosition(v) +
                                       static_cast<float>(side / 2));
        inGraphics.drawVerticalLine(x, SegmentHeightAt(count, centreOf, static_cast<float>(x)),
                                    static_cast<float>(getHeight()));
    }
}

void DeprecatedVelocityCurveEditor::mouseDown(const juce::MouseEvent& inEvent)
{
    DeprecatedBasicCurveEditor::mouseDown(inEvent);
    widgetlog::GuardedFor(*this, "mouseDown", [&] {
        // The base class has handled the click by now, so the points sent are the ones it left
        // behind.
        if (inEvent.mods.isLeftButtonDown())
            SendPointsToParameters();
    });
}

void DeprecatedVelocityCurveEditor::PointDragged(int inIndex, const juce::Point<int>& inPosition)
{
    DeprecatedBasicCurveEditor::PointDragged(inIndex, inPosition);
    SendPointsToParameters();
}

void DeprecatedVelocityCurveEditor::PointPressed(int inIndex, const juce::MouseEvent& inEvent)
{
    // Other buttons stop here without reaching the base class; dragging a point reports through
    // PointDragged instead.
    if (!inEvent.mods.isRightButtonDown())
        return;
    DeprecatedBasicCurveEditor::PointPressed(inIndex, inEvent);
    SendPointsToParameters();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
