/*
 * Edits a curve through draggable child points, kept in mPoints from left to right. Presses, drags
 * and resizes send points through MovePointTo, which holds them inside their limits, and end in
 * UpdateCurve, which collects the centres and has CurvePaths rebuild the line and the fill that
 * Draw paints. Sizes are scaled against the height stored by InitAfterBuild, so that must run
 * before points are added. A point's index is its position in mPoints, so inserting or removing
 * one means renumbering.
 */
#include "jucecorvanelib/src/widgets/BasicCurveEditor.h"

#include "jucecorvanelib/src/LookAndFeel/ALookAndFeel.h"
#include "jucecorvanelib/src/widgets/WidgetLog.h"
#include "jucecorvanelib/src/widgets/WidgetNames.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;

namespace {

constexpr int kPointReferenceSize = 26;

// The leading integer of an attribute's text, 0 without the attribute.
int LeadingInteger(const rapidxml::xml_node<char>* inNode, const char* inName)
{
    const auto* attribute = inNode->first_attribute(inName);
    // atoi reads up to the first character that is not a digit, so "12px" gives 12, and text
    // without a leading number gives 0, just like a missing attribute.
    return attribute ? std::atoi(attribute->value()) : 0;
}

} // namespace

float CurveScale(int inHeight, int inReferenceHeight)
{
    // Without a reference height the scale is 1, which also avoids a division by zero. A height of
    // 300 against a reference of 200 gives 1.5.
    return inReferenceHeight > 0 ? static_cast<float>(inHeight) / static_cast<float>(inReferenceHeight) : 1.0f;
}

int CurvePointSide(int inHeight, int inImageHeight, int inReferenceHeight)
{
    // The multiplication comes first because this is integer arithmetic: 150 * 26 / 200 gives 19,
    // while 150 / 200 would already be 0.
    return inReferenceHeight > 0 ? inHeight * inImageHeight / inReferenceHeight : inImageHeight;
}

int EvenCurvePointSide(int inImageHeight, float inScale)
{
    const int side = static_cast<int>(static_cast<float>(inImageHeight) * inScale);
    // Odd sides grow by one so that half a side is a whole number of pixels: 26 at scale 0.75 is
    // 19.5, cut to 19, then raised to 20.
    return side % 2 != 0 ? side + 1 : side;
}

CurvePaths::CurvePaths()
{
    mPieces.reserve(BasicCurveEditor::kDefaultMaxPoints);
}

// Returns false when a gap is asked for but no piece can be drawn; both paths then keep their
// former shape and the caller need not repaint. Without a gap it succeeds even for no centres,
// which empties the paths.
bool CurvePaths::Rebuild(const std::vector<juce::Point<int>>& inCentres, float inGap, float inWidth, float inHeight)
{
    if (inGap > 0.0f)
    {
        if (inCentres.size() < 2)
            return false;
        mPieces.clear();
        for (std::size_t i = 0; i + 1 < inCentres.size(); ++i)
        {
            const juce::Point<float> a = inCentres[i].toFloat();
            const juce::Point<float> d = inCentres[i + 1].toFloat() - a;
            const float length = std::sqrt(d.x * d.x + d.y * d.y);
            // Two centres on the same spot have no direction, and the division below would be by
            // zero.
            if (length == 0.0f)
                continue;
            // The gap is cut from both ends of a segment: from (0, 0) to (100, 0) with a gap of
            // 10, the piece runs from x 10 to x 90.
            const juce::Point<float> cut = d * (inGap / length);
            const juce::Point<float> start = a + cut;
            const juce::Point<float> end = a + d - cut;
            mPieces.emplace_back(static_cast<int>(start.x), static_cast<int>(start.y), static_cast<int>(end.x),
                                 static_cast<int>(end.y));
        }
        // This test comes before the line path is cleared, so that a refusal leaves the last line
        // in place.
        if (mPieces.empty())
            return false;
        mLinePath.clear();
        for (const juce::Line<int>& piece : mPieces)
        {
            mLinePath.startNewSubPath(piece.getStart().toFloat());
            mLinePath.lineTo(piece.getEnd().toFloat());
        }
    }
    else
    {
        mLinePath.clear();
        if (!inCentres.empty())
        {
            mLinePath.startNewSubPath(inCentres.front().toFloat());
            for (std::size_t i = 1; i < inCentres.size(); ++i)
                mLinePath.lineTo(inCentres[i].toFloat());
        }
    }
    // The fill runs from the bottom left corner up to the first centre's height, through the
    // centres, level to the right edge and down to the bottom. It uses the uncut centres, so the
    // gaps show in the line but not in the fill.
    mFillPath.clear();
    if (!inCentres.empty())
    {
        mFillPath.startNewSubPath(0.0f, inHeight);
        mFillPath.lineTo(0.0f, static_cast<float>(inCentres.front().y));
        for (const juce::Point<int>& centre : inCentres)
            mFillPath.lineTo(centre.toFloat());
        mFillPath.lineTo(inWidth, static_cast<float>(inCentres.back().y));
        mFillPath.lineTo(inWidth, inHeight);
    }
    return true;
}

void CurvePaths::Draw(juce::Graphics& inGraphics, juce::Colour inColour, float inScale, float inHeight) const
{
    ALookAndFeel::getInstance()->DrawGlowingPath(inGraphics, mLinePath, inColour, 3.0f * inScale, 30.0f * inScale);
    // Both gradient points have x 0, so the colour fades straight down, from half its alpha at the
    // top to nothing at inHeight.
    inGraphics.setGradientFill(juce::ColourGradient(inColour.withMultipliedAlpha(0.5f), 0.0f, 0.0f,
                                                    inColour.withMultipliedAlpha(0.0f), 0.0f, inHeight, false));
    inGraphics.fillPath(mFillPath);
}

// The editor's own background and hover images serve as the look of its points. An empty path
// leaves the point's image as it is.
void CopyPointImages(DeclarativeUI::SmartComponent& inEditor, DeclarativeUI::SmartComponent& ioPoint)
{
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
    // Reserved once so that UpdateCurve, which refills this vector on each drag step, need not
    // allocate up to the default number of points.
    mCentres.reserve(kDefaultMaxPoints);
}

BasicCurveEditor::~BasicCurveEditor()
{
    DeleteAllPoints();
}

BasicCurveEditor::SAttributes BasicCurveEditor::ReadAttributes(const rapidxml::xml_node<char>* inNode)
{
    // A flag is on only for the number 1; "true" or "2" reads as off.
    return {LeadingInteger(inNode, Names::kSeqXAxisConstraint) == 1, LeadingInteger(inNode, Names::kFirstXAxisFixed) == 1,
            LeadingInteger(inNode, Names::kLastXAxisFixed) == 1, LeadingInteger(inNode, Names::kGapSize)};
}

BasicCurveEditor* BasicCurveEditor::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                           DeclarativeUI::SShared&)
{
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

// Inserts a point by its x and returns its index. Neither the limits nor the curve are updated
// here, so callers follow up with ApplyConstraints.
int BasicCurveEditor::AddPoint(float inX, float inY)
{
    const int side = PointSide();
    auto point = std::make_unique<DraggablePoint>(getName().toStdString() + std::to_string(mPoints.size()), this,
                                                  static_cast<int>(mPoints.size()), juce::Point<int>(0, 0),
                                                  kPointReferenceSize);
    // setSize keeps the top left corner and so shifts the centre, which is why the centre is set
    // afterwards.
    point->setSize(side, side);
    const int x = static_cast<int>(inX);
    point->SetCentrePosition(x, static_cast<int>(inY));
    CopyPointImages(*this, *point);
    addAndMakeVisible(point.get());
    // Finds the first point further right. An equal x does not count, so adding x 50 to points at
    // 0, 50 and 100 gives index 2.
    const auto at = std::find_if(mPoints.begin(), mPoints.end(),
                                 [x](const std::unique_ptr<DraggablePoint>& inPoint) { return inPoint->GetCentre().x > x; });
    // Taken before the insertion, which can invalidate the iterator.
    const int index = static_cast<int>(at - mPoints.begin());
    mPoints.insert(at, std::move(point));
    Renumber();
    return index;
}

// Limits x to the range PointXLimits works out from the neighbours and the fixed ends, and y to 0
// up to the height. It moves the point only; the curve stays old until UpdateCurve runs.
void BasicCurveEditor::MovePointTo(int inIndex, int inX, int inY)
{
    if (inIndex < 0 || static_cast<std::size_t>(inIndex) >= mPoints.size())
        return;
    const juce::Range<int> limits =
        PointXLimits(inIndex, static_cast<int>(mPoints.size()) - 1, mFirstXAxisFixed, mLastXAxisFixed, getWidth(),
                     [this](int inAt) { return mPoints[static_cast<std::size_t>(inAt)]->GetCentre().x; });
    const int x = std::min(limits.getEnd(), std::max(limits.getStart(), inX));
    const int y = std::min(getHeight(), std::max(0, inY));
    mPoints[static_cast<std::size_t>(inIndex)]->SetCentrePosition(x, y);
}

// Puts each point back at its own position so that MovePointTo can correct it. Going left to
// right, a point is checked when those before it are already corrected.
void BasicCurveEditor::ApplyConstraints()
{
    for (std::size_t i = 0; i < mPoints.size(); ++i)
    {
        const juce::Point<int> centre = mPoints[i]->GetCentre();
        MovePointTo(static_cast<int>(i), centre.x, centre.y);
    }
    UpdateCurve();
}

void BasicCurveEditor::RemovePoint(int inIndex)
{
    // The first and last points stay, so of five points only indices 1 to 3 can go. Adding 1 on
    // the left avoids size() - 1, which would wrap around for an empty vector.
    if (inIndex <= 0 || static_cast<std::size_t>(inIndex) + 1 >= mPoints.size())
        return;
    const auto at = mPoints.begin() + inIndex;
    removeChildComponent(at->get());
    mPoints.erase(at);
    Renumber();
    UpdateCurve();
}

void BasicCurveEditor::UpdateCurve()
{
    mCentres.clear();
    for (const auto& point : mPoints)
        mCentres.push_back(point->GetCentre());
    // The scaled gap is cut to whole pixels: 5 at scale 1.5 becomes 7, while 3 at scale 0.25
    // becomes 0, which makes Rebuild draw one unbroken line.
    if (mCurve.Rebuild(mCentres, std::trunc(static_cast<float>(mGapSize) * Scale()), static_cast<float>(getWidth()),
                       static_cast<float>(getHeight())))
        repaint();
}

void BasicCurveEditor::Draw(juce::Graphics& inGraphics)
{
    mCurve.Draw(inGraphics, GetForegroundColour(), Scale(), static_cast<float>(getHeight()));
}

// A left press on the editor adds a point until mMaxPoints is reached. JUCE keeps sending the drag
// to the component that was pressed, here the editor, so the new point's index is remembered and
// the events are passed on in the point's coordinates.
void BasicCurveEditor::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    widgetlog::GuardedFor(*this, "mouseDown", [&] {
        if (!inEvent.mods.isLeftButtonDown() || mPoints.size() >= mMaxPoints)
            return;
        const int index = AddPoint(static_cast<float>(inEvent.x), static_cast<float>(inEvent.y));
        mDraggedIndex = index;
        DraggablePoint& point = *mPoints[static_cast<std::size_t>(index)];
        point.mouseDown(inEvent.getEventRelativeTo(&point));
        ApplyConstraints();
    });
}

void BasicCurveEditor::mouseDrag(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDrag(inEvent);
    widgetlog::GuardedFor(*this, "mouseDrag", [&] {
        if (DraggablePoint* point = GetPoint(mDraggedIndex))
            point->mouseDrag(inEvent.getEventRelativeTo(point));
    });
}

void BasicCurveEditor::mouseUp(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseUp(inEvent);
    // Without this reset, a later drag whose press added no point, such as one with the right
    // button, would still move the last added point.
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
    // Only a right press removes a point. The end points get past this test, but RemovePoint
    // refuses them.
    if (!inEvent.mods.isRightButtonDown() || inIndex < 0 || static_cast<std::size_t>(inIndex) >= mPoints.size())
        return;
    RemovePoint(inIndex);
    UpdateCurve();
}

void BasicCurveEditor::InitAfterBuild()
{
    SmartComponent::InitAfterBuild();
    // The height at this moment becomes scale 1. It and the image height must be set before
    // ResetPoints, because AddPoint takes the point size from them.
    mReferenceHeight = getHeight();
    mLastBounds = getBounds();
    const juce::Image* image = FindImage(kBackgroundImageKey);
    mPointImageHeight = image && image->isValid() ? image->getHeight() : kDefaultPointImageHeight;
    ResetPoints();
}

void BasicCurveEditor::ResetPoints()
{
    DeleteAllPoints();
    // y grows downwards, so this is the bottom left corner and the next point the top right one: a
    // 300 by 200 editor starts with (0, 200) and (300, 0).
    AddPoint(0.0f, static_cast<float>(getHeight()));
    AddPoint(static_cast<float>(getWidth()), 0.0f);
    ApplyConstraints();
}

void BasicCurveEditor::OnResized()
{
    if (mPoints.empty())
        return;
    const int side = EvenCurvePointSide(mPointImageHeight, Scale());
    const float lastWidth = static_cast<float>(mLastBounds.getWidth());
    const float lastHeight = static_cast<float>(mLastBounds.getHeight());
    for (auto& point : mPoints)
    {
        const juce::Point<int> centre = point->GetCentre();
        // Each centre keeps its share of the old size: x 50 of width 200 is 0.25, which lands on
        // 100 at width 400. An old size of zero gives 0 instead of a division by zero.
        const float fx = lastWidth > 0.0f ? static_cast<float>(centre.x) / lastWidth : 0.0f;
        const float fy = lastHeight > 0.0f ? static_cast<float>(centre.y) / lastHeight : 0.0f;
        point->setSize(side, side);
        point->SetCentrePosition(static_cast<int>(static_cast<float>(getWidth()) * fx),
                                 static_cast<int>(static_cast<float>(getHeight()) * fy));
    }
    // Stored only after the loop, which still needs the old size for its fractions.
    mLastBounds = getBounds();
    ApplyConstraints();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
