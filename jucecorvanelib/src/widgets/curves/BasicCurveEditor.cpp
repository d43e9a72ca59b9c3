/*
 * Lets the user shape a curve by adding, dragging and removing points, and draws it as a glowing
 * line over a shaded area. A press on empty space adds a point and passes the same press on to it;
 * its movement comes back through PointDragged, where MovePointTo limits it. Each change ends in
 * UpdateCurve, which hands the centres to CurvePaths and repaints the rectangle it gets back.
 * CurvePaths keeps the old and the new inputs to find that rectangle, and builds its paths when
 * they are next asked for. InitAfterBuild must come first, as it sets the reference height and the
 * two starting points.
 */
#include "jucecorvanelib/src/widgets/curves/BasicCurveEditor.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/ALookAndFeel.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;

namespace {

constexpr int kPointReferenceSize = 26;
constexpr float kLineThickness = 3.0f;
// Used both for drawing and for the repaint margin in TakeNewInputs, so a wider glow drawn without
// it would leave traces behind.
constexpr float kGlowWidth = 30.0f;

// The leading integer of an attribute's text, 0 without the attribute.
int LeadingInteger(const rapidxml::xml_node<char>* inNode, const char* inName)
{
    const auto* attribute = xml_tools::FindAttribute(inNode, inName);
    return attribute ? xml_tools::LeadingInt(attribute) : 0;
}

// False for fewer than two centres or when they are all the same.
bool HasDistinctCentres(const std::vector<juce::Point<int>>& inCentres)
{
    // Looks for the first pair of neighbours that differ; if no neighbours differ, all centres are
    // equal.
    return std::adjacent_find(inCentres.begin(), inCentres.end(), std::not_equal_to<>()) != inCentres.end();
}

} // namespace

float CurveScale(int inHeight, int inReferenceHeight)
{
    return inReferenceHeight > 0 ? static_cast<float>(inHeight) / static_cast<float>(inReferenceHeight) : 1.0f;
}

int CurvePointSide(int inHeight, int inImageHeight, int inReferenceHeight)
{
    // Multiplies before dividing to keep the fraction: height 100, image 26 and reference 200 give
    // 2600 / 200 = 13, whereas 100 / 200 would already be 0.
    return inReferenceHeight > 0 ? inHeight * inImageHeight / inReferenceHeight : inImageHeight;
}

int EvenCurvePointSide(int inImageHeight, float inScale)
{
    const int side = static_cast<int>(static_cast<float>(inImageHeight) * inScale);
    // An even side has a whole half, so the point can sit exactly around its centre: an image of
    // 26 at scale 0.5 gives 13, which becomes 14.
    return side % 2 != 0 ? side + 1 : side;
}

CurvePaths::CurvePaths()
{
    for (SInputs* inputs : {&mInputs, &mNewInputs})
        inputs->mCentres.reserve(BasicCurveEditor::kDefaultMaxPoints);
}

juce::Rectangle<int> CurvePaths::TakeNewInputs()
{
    // With a gap, centres that all coincide would give no line at all. The new inputs are then
    // dropped and the previous curve stays.
    if (mNewInputs.mGap > 0.0f && !HasDistinctCentres(mNewInputs.mCentres))
        return {};
    const std::optional<juce::Rectangle<int>> changed = ChangedArea();
    // An empty rectangle means that nothing changed, while no rectangle means that everything did.
    // The two must not be confused.
    if (changed && changed->isEmpty())
        return {};
    std::swap(mInputs, mNewInputs); // both keep their room
    mStale = true;
    if (!changed)
        return {mInputs.mWidth, mInputs.mHeight};
    // The widest glow stroke reaches half its width around the line; a gap's cut runs past the
    // end of a segment shorter than the gap by less than the gap.
    return changed->expanded(static_cast<int>(std::ceil(0.5f * kGlowWidth * mInputs.mScale + mInputs.mGap)) + 1);
}

std::optional<juce::Rectangle<int>> CurvePaths::ChangedArea() const
{
    const SInputs& old = mInputs;
    const SInputs& now = mNewInputs;
    // With another number of points the old and new centres can't be paired by index, and a new
    // size, scale or gap touches the whole curve, so no smaller area is worked out.
    if (old.mCentres.size() != now.mCentres.size() || old.mGap != now.mGap || old.mScale != now.mScale ||
        old.mWidth != now.mWidth || old.mHeight != now.mHeight)
        return std::nullopt;
    // A segment lies within the box of its ends, and a pixel's shade changes only between the old
    // and the new line: the old and new ends of the segments at each moved centre bound what
    // changes, with the shaded area's sides at 0 and at the width for the end points. The line's
    // mitred joints end the next segments' outlines too, and a moved end can shift a whole edge's
    // pixels by a rounding step: those segments count as well.
    juce::Rectangle<int> area;
    const auto include = [&](int inX, const juce::Point<int>& inOld, const juce::Point<int>& inNew) {
        // Each position is passed as a rectangle of one pixel, because a union leaves out empty
        // rectangles.
        area = area.getUnion({inX, inOld.y, 1, 1}).getUnion({inX, inNew.y, 1, 1});
    };
    const std::size_t count = now.mCentres.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        if (old.mCentres[i] == now.mCentres[i])
            continue;
        // Two centres on either side are taken in, cut off at the ends of the list: if centre 3 of
        // 0 to 5 moves, centres 1 to 5 count.
        for (std::size_t j = i > 2 ? i - 2 : 0; j <= std::min(i + 2, count - 1); ++j)
        {
            include(old.mCentres[j].x, old.mCentres[j], old.mCentres[j]);
            include(now.mCentres[j].x, now.mCentres[j], now.mCentres[j]);
        }
        if (i == 0)
            include(0, old.mCentres[i], now.mCentres[i]);
        if (i + 1 == count)
            include(now.mWidth, old.mCentres[i], now.mCentres[i]);
    }
    return area;
}

void CurvePaths::Build() const
{
    mStale = false;
    const SInputs& inputs = mInputs;
    const std::vector<juce::Point<int>>& centres = inputs.mCentres;
    mLinePath.clear();
    if (inputs.mGap > 0.0f)
    {
        for (std::size_t i = 0; i + 1 < centres.size(); ++i)
        {
            const juce::Point<float> a = centres[i].toFloat();
            const juce::Point<float> d = centres[i + 1].toFloat() - a;
            const float length = std::sqrt(d.x * d.x + d.y * d.y);
            // Two equal centres have no direction, and the division below would be by zero.
            if (length == 0.0f)
                continue;
            // Shortens the segment at both ends by the gap: from (0, 0) to (100, 0) with a gap of
            // 10, the line runs from 10 to 90. Each segment is a sub-path of its own, which leaves
            // the points free.
            const juce::Point<float> cut = d * (inputs.mGap / length);
            const juce::Point<float> start = a + cut;
            const juce::Point<float> end = a + d - cut;
            mLinePath.startNewSubPath(static_cast<float>(static_cast<int>(start.x)),
                                      static_cast<float>(static_cast<int>(start.y)));
            mLinePath.lineTo(static_cast<float>(static_cast<int>(end.x)), static_cast<float>(static_cast<int>(end.y)));
        }
    }
    else if (!centres.empty())
    {
        mLinePath.startNewSubPath(centres.front().toFloat());
        for (std::size_t i = 1; i < centres.size(); ++i)
            mLinePath.lineTo(centres[i].toFloat());
    }
    mFillPath.clear();
    if (!centres.empty())
    {
        const float width = static_cast<float>(inputs.mWidth);
        const float height = static_cast<float>(inputs.mHeight);
        // The shaded area runs up the left edge to the height of the first centre, through all
        // centres, then level to the right edge and down. It thus covers the full width even if
        // the end points are not at the edges.
        mFillPath.startNewSubPath(0.0f, height);
        mFillPath.lineTo(0.0f, static_cast<float>(centres.front().y));
        for (const juce::Point<int>& centre : centres)
            mFillPath.lineTo(centre.toFloat());
        mFillPath.lineTo(width, static_cast<float>(centres.back().y));
        mFillPath.lineTo(width, height);
    }
}

const juce::Path& CurvePaths::GetLinePath() const
{
    // Built on demand, so several moves between two repaints cost a single build, which serves
    // both paths.
    if (mStale)
        Build();
    return mLinePath;
}

const juce::Path& CurvePaths::GetFillPath() const
{
    if (mStale)
        Build();
    return mFillPath;
}

void CurvePaths::Draw(juce::Graphics& inGraphics, juce::Colour inColour, float inScale, float inHeight) const
{
    ALookAndFeel::getInstance()->DrawGlowingPath(inGraphics, GetLinePath(), inColour, kLineThickness * inScale,
                                                 kGlowWidth * inScale);
    // The shade fades from half the colour's alpha at the top to nothing at the bottom. The
    // gradient must be set after the line is drawn and before the fill that uses it.
    inGraphics.setGradientFill(juce::ColourGradient(inColour.withMultipliedAlpha(0.5f), 0.0f, 0.0f,
                                                    inColour.withMultipliedAlpha(0.0f), 0.0f, inHeight, false));
    inGraphics.fillPath(GetFillPath());
}

void CopyPointImages(DeclarativeUI::SmartComponent& inEditor, DeclarativeUI::SmartComponent& ioPoint)
{
    // The editor's own background image serves as the picture of its points; an empty path leaves
    // the point's own look.
    const std::string image = inEditor.GetImagePath(DeclarativeUI::SmartComponent::kBackgroundImageKey);
    if (!image.empty())
        ioPoint.SetImage(image);
    const std::string hover = inEditor.GetImagePath(DeclarativeUI::SmartComponent::kHoverImageKey);
    if (!hover.empty())
        ioPoint.LoadImage(DeclarativeUI::SmartComponent::kHoverImageKey, hover, true);
}

BasicCurveEditor::BasicCurveEditor(const std::string& inName, bool inSeqXAxisConstraint, bool inFirstXAxisFixed,
                                   bool inLastXAxisFixed, int inGapSize)
    : SmartComponent(inName), mSeqXAxisConstraint(inSeqXAxisConstraint), mFirstXAxisFixed(inFirstXAxisFixed),
      mLastXAxisFixed(inLastXAxisFixed), mGapSize(inGapSize)
{
}

BasicCurveEditor::~BasicCurveEditor()
{
    DeleteAllPoints();
}

BasicCurveEditor::SAttributes BasicCurveEditor::ReadAttributes(const rapidxml::xml_node<char>* inNode)
{
    const int gap = LeadingInteger(inNode, Names::kGapSize);
    // Pixels kept between points: a gap no editor holds overflows the points' bounds.
    const auto* title = xml_tools::FindAttribute(inNode, "title");
    if (gap < 0 || gap > kMaxGapSize)
        throw CException(std::string(inNode->name(), inNode->name_size()) + " " +
                             (title ? std::string(title->value(), title->value_size()) : std::string()) +
                             ": curve editor: attribute " +
                             Names::kGapSize + " " + std::to_string(gap) + " is outside 0 .. " + std::to_string(kMaxGapSize),
                         __FILE__, __LINE__);
    // A flag is on for exactly 1; another number, such as 2, leaves it off.
    return {LeadingInteger(inNode, Names::kSeqXAxisConstraint) == 1, LeadingInteger(inNode, Names::kFirstXAxisFixed) == 1,
            LeadingInteger(inNode, Names::kLastXAxisFixed) == 1, gap};
}

BasicCurveEditor* BasicCurveEditor::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                           DeclarativeUI::SShared&)
{
    // Read before the editor is created, so a bad gap throws while there is nothing to free.
    const SAttributes attributes = ReadAttributes(inNode);
    return new BasicCurveEditor(inTitle, attributes.mSeqXAxisConstraint, attributes.mFirstXAxisFixed,
                                attributes.mLastXAxisFixed, attributes.mGapSize);
}

DraggablePoint* BasicCurveEditor::GetPoint(int inIndex) const
{
    return PointAt(mPoints, inIndex);
}

float BasicCurveEditor::Scale() const
{
    return CurveScale(getHeight(), mReferenceHeight);
}

int BasicCurveEditor::PointSide() const
{
    return CurvePointSide(getHeight(), mPointImageHeight, mReferenceHeight);
}

void BasicCurveEditor::DeleteAllPoints()
{
    DeletePoints(*this, mPoints);
}

void BasicCurveEditor::Renumber()
{
    RenumberPoints(mPoints);
}

int BasicCurveEditor::AddPoint(float inX, float inY)
{
    const int side = PointSide();
    // The name and index use the current count for now; the index is put right by Renumber once
    // the point has its place in the list.
    auto point = std::make_unique<DraggablePoint>(getName().toStdString() + std::to_string(mPoints.size()), this,
                                                  static_cast<int>(mPoints.size()), juce::Point<int>(0, 0),
                                                  kPointReferenceSize);
    point->setSize(side, side);
    const int x = static_cast<int>(inX);
    point->SetCentrePosition(x, static_cast<int>(inY));
    CopyPointImages(*this, *point);
    addAndMakeVisible(point.get());
    // Finds the first point further right, so a new point with an equal x goes behind the existing
    // one: adding 100 to 0, 100, 200 gives index 2.
    const auto at = std::find_if(mPoints.begin(), mPoints.end(),
                                 [x](const std::unique_ptr<DraggablePoint>& inPoint) { return inPoint->GetCentre().x > x; });
    // Taken before the insertion, which makes the iterator invalid.
    const int index = static_cast<int>(at - mPoints.begin());
    mPoints.insert(at, std::move(point));
    Renumber();
    return index;
}

void BasicCurveEditor::MovePointTo(int inIndex, int inX, int inY)
{
    // Callers may pass an index that is no longer valid; it is ignored.
    if (inIndex < 0 || static_cast<std::size_t>(inIndex) >= mPoints.size())
        return;
    // The horizontal limits depend on the other points' present centres, which the lambda reads,
    // and on whether the first or last point is fixed. The result therefore depends on the order
    // in which points are moved.
    const juce::Range<int> limits =
        PointXLimits(inIndex, static_cast<int>(mPoints.size()) - 1, mFirstXAxisFixed, mLastXAxisFixed, getWidth(),
                     [this](int inAt) { return mPoints[static_cast<std::size_t>(inAt)]->GetCentre().x; });
    const int x = std::min(limits.getEnd(), std::max(limits.getStart(), inX));
    const int y = std::min(getHeight(), std::max(0, inY));
    mPoints[static_cast<std::size_t>(inIndex)]->SetCentrePosition(x, y);
}

void BasicCurveEditor::ApplyConstraints()
{
    // Goes from left to right, so each point is checked against a left neighbour that has already
    // been corrected. The curve is updated once, after the last move.
    for (std::size_t i = 0; i < mPoints.size(); ++i)
    {
        const juce::Point<int> centre = mPoints[i]->GetCentre();
        MovePointTo(static_cast<int>(i), centre.x, centre.y);
    }
    UpdateCurve();
}

void BasicCurveEditor::RemovePoint(int inIndex)
{
    // The first and last points hold up the curve's ends and can't be removed, so two points
    // always remain of two.
    if (inIndex <= 0 || static_cast<std::size_t>(inIndex) + 1 >= mPoints.size())
        return;
    const auto at = mPoints.begin() + inIndex;
    // Taken out of the component tree while it still exists; the erase then destroys it.
    removeChildComponent(at->get());
    mPoints.erase(at);
    Renumber();
    UpdateCurve();
}

void BasicCurveEditor::UpdateCurve()
{
    repaint(mCurve.Update(
        mPoints, [](const DraggablePoint& inPoint) { return inPoint.GetCentre(); }, mGapSize, Scale(), getWidth(),
        getHeight()));
}

void BasicCurveEditor::Draw(juce::Graphics& inGraphics)
{
    mCurve.Draw(inGraphics, GetForegroundColour(), Scale(), static_cast<float>(getHeight()));
}

void BasicCurveEditor::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    widgetlog::GuardedFor(*this, "mouseDown", [&] {
        // At the maximum number of points no point is added and mDraggedIndex is left alone, so a
        // drag that follows has nothing to move.
        if (!inEvent.mods.isLeftButtonDown() || mPoints.size() >= mMaxPoints)
            return;
        const int index = AddPoint(static_cast<float>(inEvent.x), static_cast<float>(inEvent.y));
        mDraggedIndex = index;
        DraggablePoint& point = *mPoints[static_cast<std::size_t>(index)];
        // The mouse keeps reporting to the editor, where the press began, so the new point has to
        // be given the press here and the movement in mouseDrag, both in its own coordinates.
        point.mouseDown(inEvent.getEventRelativeTo(&point));
        ApplyConstraints();
    });
}

void BasicCurveEditor::mouseDrag(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDrag(inEvent);
    widgetlog::GuardedFor(*this, "mouseDrag", [&] {
        // With mDraggedIndex at -1 there is no point to pass the movement to.
        if (DraggablePoint* point = GetPoint(mDraggedIndex))
            point->mouseDrag(inEvent.getEventRelativeTo(point));
    });
}

void BasicCurveEditor::mouseUp(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseUp(inEvent);
    // Forgets the point, so that the next drag can't move it unless a new press has added one.
    mDraggedIndex = -1;
}

void BasicCurveEditor::PointDragged(DraggablePoint*, int inIndex, const juce::Point<int>& inPosition,
                                    const juce::MouseEvent&)
{
    if (inIndex < 0 || static_cast<std::size_t>(inIndex) >= mPoints.size())
        return;
    MovePointTo(inIndex, inPosition.x, inPosition.y);
    UpdateCurve();
}

void BasicCurveEditor::PointPressed(DraggablePoint*, int inIndex, const juce::Point<int>&,
                                    const juce::MouseEvent& inEvent)
{
    if (!inEvent.mods.isRightButtonDown() || inIndex < 0 || static_cast<std::size_t>(inIndex) >= mPoints.size())
        return;
    RemovePoint(inIndex);
    UpdateCurve();
}

void BasicCurveEditor::InitAfterBuild()
{
    SmartComponent::InitAfterBuild();
    // Must be set before ResetPoints, whose points take their side from this height and the image
    // height. At this moment the scale is 1.
    mReferenceHeight = getHeight();
    mLastBounds = getBounds();
    const juce::Image* image = FindImage(kBackgroundImageKey);
    mPointImageHeight = image && image->isValid() ? image->getHeight() : kDefaultPointImageHeight;
    ResetPoints();
}

void BasicCurveEditor::ResetPoints()
{
    DeleteAllPoints();
    // The start is a rising diagonal from bottom left to top right: in an editor of 300 by 200,
    // from (0, 200) to (300, 0).
    AddPoint(0.0f, static_cast<float>(getHeight()));
    AddPoint(static_cast<float>(getWidth()), 0.0f);
    ApplyConstraints();
}

void BasicCurveEditor::OnResized()
{
    // Before InitAfterBuild there are no points and no earlier bounds to scale from.
    if (mPoints.empty())
        return;
    const int side = EvenCurvePointSide(mPointImageHeight, Scale());
    const float lastWidth = static_cast<float>(mLastBounds.getWidth());
    const float lastHeight = static_cast<float>(mLastBounds.getHeight());
    for (auto& point : mPoints)
    {
        // Read before setSize, which keeps the top-left corner and so shifts the centre.
        const juce::Point<int> centre = point->GetCentre();
        // The centre keeps its share of the size: x 50 in a width of 200 is 0.25, which becomes 75
        // in a width of 300. An earlier size of 0 has no shares and puts the point at 0.
        const float fx = lastWidth > 0.0f ? static_cast<float>(centre.x) / lastWidth : 0.0f;
        const float fy = lastHeight > 0.0f ? static_cast<float>(centre.y) / lastHeight : 0.0f;
        point->setSize(side, side);
        point->SetCentrePosition(static_cast<int>(static_cast<float>(getWidth()) * fx),
                                 static_cast<int>(static_cast<float>(getHeight()) * fy));
    }
    // Replaced after the loop, since each point is scaled from the old bounds. The constraints
    // then run on the new size.
    mLastBounds = getBounds();
    ApplyConstraints();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
