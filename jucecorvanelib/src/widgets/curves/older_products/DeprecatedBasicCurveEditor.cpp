/*
 * An editor for a curve through draggable points, each a child component that passes its mouse
 * events back to the editor by index. The points are kept in order of their left edges, and
 * inserting or removing one renumbers the rest so that those indexes stay right. Moves go through
 * MovePointTo, which applies the limits, and UpdateCurve then rebuilds the drawn paths.
 * InitAfterBuild has to run before the editor is of use: it records the reference height and image
 * size that point sizes depend on, then creates the two end points.
 */
#include "jucecorvanelib/src/widgets/curves/older_products/DeprecatedBasicCurveEditor.h"

#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"

#include <algorithm>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

// A share of a span, 0 for an empty span.
float Fraction(float inPart, float inSpan)
{
    return inSpan > 0.0f ? inPart / inSpan : 0.0f;
}

} // namespace

// The editor is held as a plain pointer, which works because the editor owns its points and
// deletes them in its own destructor.
DeprecatedBasicCurveEditor::DeprecatedBasicPoint::DeprecatedBasicPoint(const std::string& inName,
                                                                       DeprecatedBasicCurveEditor* inEditor,
                                                                       int inIndex)
    : SmartComponent(inName), mEditor(inEditor), mIndex(inIndex)
{
}

void DeprecatedBasicCurveEditor::DeprecatedBasicPoint::mouseEnter(const juce::MouseEvent&)
{
    repaint();
}

void DeprecatedBasicCurveEditor::DeprecatedBasicPoint::mouseExit(const juce::MouseEvent&)
{
    repaint();
}

void DeprecatedBasicCurveEditor::DeprecatedBasicPoint::mouseDown(const juce::MouseEvent& inEvent)
{
    widgetlog::GuardedFor(*this, "mouseDown", [&] {
        mDragStart = getPosition();
        // Set first: a right click removes (deletes) this point.
        mPressed = true;
        // Last in the handler, because the point may no longer exist when this returns.
        mEditor->PointPressed(mIndex, inEvent);
    });
}

void DeprecatedBasicCurveEditor::DeprecatedBasicPoint::mouseDrag(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDrag(inEvent);
    widgetlog::GuardedFor(*this, "mouseDrag", [&] {
        // The offset is counted from the press, not from the previous event, so a drag that ran
        // past a limit comes back in step with the mouse. A start of (100, 50) with an offset of
        // (30, -70) asks for (130, -20), which is clamped to (130, 0); MovePointTo then applies
        // the tighter limits.
        const juce::Point<int> wanted = mDragStart + inEvent.getOffsetFromDragStart();
        mEditor->PointDragged(mIndex, {std::clamp(wanted.x, 0, mEditor->getWidth()),
                                       std::clamp(wanted.y, 0, mEditor->getHeight())});
    });
}

void DeprecatedBasicCurveEditor::DeprecatedBasicPoint::mouseUp(const juce::MouseEvent&)
{
    mPressed = false;
}

void DeprecatedBasicCurveEditor::DeprecatedBasicPoint::Draw(juce::Graphics& inGraphics)
{
    // The hover image doubles as the pressed look; without a valid one the usual drawing is used.
    const juce::Image* pressed = mPressed ? FindImage(kHoverImageKey) : nullptr;
    if (pressed && pressed->isValid())
        inGraphics.drawImage(*pressed, getLocalBounds().toFloat());
    else
        SmartComponent::Draw(inGraphics);
}

DeprecatedBasicCurveEditor::DeprecatedBasicCurveEditor(const std::string& inName, bool inSeqXAxisConstraint,
                                                       bool inFirstXAxisFixed, bool inLastXAxisFixed, int inGapSize)
    : SmartComponent(inName), mSeqXAxisConstraint(inSeqXAxisConstraint), mFirstXAxisFixed(inFirstXAxisFixed),
      mLastXAxisFixed(inLastXAxisFixed), mGapSize(inGapSize)
{
}

DeprecatedBasicCurveEditor::~DeprecatedBasicCurveEditor()
{
    DeleteAllPoints();
}

DeprecatedBasicCurveEditor::DeprecatedBasicPoint* DeprecatedBasicCurveEditor::GetPoint(int inIndex) const
{
    return PointAt(mPoints, inIndex);
}

float DeprecatedBasicCurveEditor::Scale() const
{
    return CurveScale(getHeight(), mReferenceHeight);
}

int DeprecatedBasicCurveEditor::PointSide() const
{
    return CurvePointSide(getHeight(), mPointImageHeight, mReferenceHeight);
}

void DeprecatedBasicCurveEditor::DeleteAllPoints()
{
    DeletePoints(*this, mPoints);
}

void DeprecatedBasicCurveEditor::AddPoint(float inX, float inY)
{
    const int side = PointSide();
    // The index given here is provisional, since the point may be inserted further left;
    // RenumberPoints settles it below.
    auto point = std::make_unique<DeprecatedBasicPoint>(getName().toStdString() + std::to_string(mPoints.size()),
                                                        this, static_cast<int>(mPoints.size()));
    // Normalised values span the editor less one point: with width 400 and side 40, x 0.5 puts the
    // left edge at 180 and the centre at 200.
    const int left = static_cast<int>(static_cast<float>(getWidth() - side) * inX);
    point->setBounds(left, static_cast<int>(static_cast<float>(getHeight() - side) * inY), side, side);
    CopyPointImages(*this, *point);
    // A JUCE parent does not own its children; the deque entry made below does.
    addAndMakeVisible(point.get());
    // Inserts before the first point further right, so a point with an equal x goes after those
    // already there.
    const auto at = std::find_if(mPoints.begin(), mPoints.end(), [left](const std::unique_ptr<DeprecatedBasicPoint>& inPoint) {
        return inPoint->getX() > left;
    });
    mPoints.insert(at, std::move(point));
    RenumberPoints(mPoints);
}

void DeprecatedBasicCurveEditor::MovePointTo(int inIndex, int inX, int inY)
{
    if (inIndex < 0 || static_cast<std::size_t>(inIndex) >= mPoints.size())
        return;
    const juce::Range<int> limits =
        PointXLimits(inIndex, static_cast<int>(mPoints.size()) - 1, mFirstXAxisFixed, mLastXAxisFixed,
                     getWidth() - PointSide(), [this](int inAt) { return mPoints[static_cast<std::size_t>(inAt)]->getX(); });
    // With min outermost the upper limit wins when the two cross, as they do for y when the editor
    // is lower than a point: height 30 and side 40 give y -10. std::clamp would be undefined
    // there.
    const int x = std::min(limits.getEnd(), std::max(limits.getStart(), inX));
    const int y = std::min(getHeight() - PointSide(), std::max(0, inY));
    mPoints[static_cast<std::size_t>(inIndex)]->setTopLeftPosition(x, y);
}

// Puts each point through the limits of MovePointTo again after an insertion, reset or resize. It
// runs from left to right, so a point is checked against a left neighbour that has already been
// corrected.
void DeprecatedBasicCurveEditor::MoveEveryPointOntoItself()
{
    for (std::size_t i = 0; i < mPoints.size(); ++i)
        MovePointTo(static_cast<int>(i), mPoints[i]->getX(), mPoints[i]->getY());
}

void DeprecatedBasicCurveEditor::RemovePoint(int inIndex)
{
    // The first and last points stay, so a curve of two points cannot lose either.
    if (inIndex <= 0 || static_cast<std::size_t>(inIndex) + 1 >= mPoints.size())
        return;
    const auto at = mPoints.begin() + inIndex;
    // Detached while the point is still alive, since the erase destroys it.
    removeChildComponent(at->get());
    mPoints.erase(at);
    RenumberPoints(mPoints);
    UpdateCurve();
}

void DeprecatedBasicCurveEditor::UpdateCurve()
{
    // The curve runs through the points' centres, although they are placed by their corners. Only
    // the area that the path update returns is repainted.
    repaint(mCurve.Update(
        mPoints, [](const DeprecatedBasicPoint& inPoint) { return inPoint.getBounds().getCentre(); }, mGapSize,
        Scale(), getWidth(), getHeight()));
}

void DeprecatedBasicCurveEditor::Draw(juce::Graphics& inGraphics)
{
    mCurve.Draw(inGraphics, GetForegroundColour(), Scale(), static_cast<float>(getHeight()));
}

void DeprecatedBasicCurveEditor::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    widgetlog::GuardedFor(*this, "mouseDown", [&] {
        if (!inEvent.mods.isLeftButtonDown() || mPoints.size() >= mMaxPoints)
            return;
        // An existing point gives the real size on screen; the computed size serves when there is
        // none.
        const float side = static_cast<float>(mPoints.empty() ? PointSide() : mPoints.front()->getWidth());
        // Centres the new point on the click: with width 400 and side 40, a click at x 200 gives
        // 180 / 360 = 0.5, which AddPoint turns back into a left edge of 180.
        AddPoint(Fraction(static_cast<float>(inEvent.x) - side / 2.0f, static_cast<float>(getWidth()) - side),
                 Fraction(static_cast<float>(inEvent.y) - side / 2.0f, static_cast<float>(getHeight()) - side));
        mChanged = true;
        // A click near the border gives a share outside 0 to 1. With height 200 and side 40, a
        // click at y 10 puts the top at -10, and this brings it back to 0.
        MoveEveryPointOntoItself();
        UpdateCurve();
    });
}

void DeprecatedBasicCurveEditor::PointDragged(int inIndex, const juce::Point<int>& inPosition)
{
    if (inIndex < 0 || static_cast<std::size_t>(inIndex) >= mPoints.size())
        return;
    MovePointTo(inIndex, inPosition.x, inPosition.y);
    UpdateCurve();
}

void DeprecatedBasicCurveEditor::PointPressed(int inIndex, const juce::MouseEvent& inEvent)
{
    if (!inEvent.mods.isRightButtonDown() || inIndex < 0 || static_cast<std::size_t>(inIndex) >= mPoints.size())
        return;
    // An end point is refused here, so a right click on one just redraws the curve.
    RemovePoint(inIndex);
    UpdateCurve();
}

void DeprecatedBasicCurveEditor::ResetPoints()
{
    DeleteAllPoints();
    // Here y counts from the top. In an editor of 400 by 200 with side 40 the corners are (0, 160)
    // and, for the second point, (360, 0).
    AddPoint(0.0f, 1.0f);
    AddPoint(1.0f, 0.0f);
    MoveEveryPointOntoItself();
    UpdateCurve();
}

void DeprecatedBasicCurveEditor::InitAfterBuild()
{
    SmartComponent::InitAfterBuild();
    // Both heights must be set before ResetPoints, because AddPoint sizes the new points from
    // them.
    mReferenceHeight = getHeight();
    mLastBounds = getBounds();
    const juce::Image* image = FindImage(kBackgroundImageKey);
    mPointImageHeight = image && image->isValid() ? image->getHeight() : kDefaultPointImageHeight;
    ResetPoints();
}

void DeprecatedBasicCurveEditor::OnResized()
{
    // Before InitAfterBuild there are no points and no last bounds to scale from.
    if (mPoints.empty())
        return;
    const int side = EvenCurvePointSide(mPointImageHeight, Scale());
    const float lastWidth = static_cast<float>(mLastBounds.getWidth());
    const float lastHeight = static_cast<float>(mLastBounds.getHeight());
    // Scales a corner by the change in size: left 100 at width 400 becomes 150 at width 600. An
    // empty last size gives 0.
    const auto scaled = [](int inSize, int inAt, float inLastSize) {
        return inLastSize > 0.0f ? static_cast<int>(static_cast<float>(inSize) * static_cast<float>(inAt) / inLastSize) : 0;
    };
    for (auto& point : mPoints)
        point->setBounds(scaled(getWidth(), point->getX(), lastWidth), scaled(getHeight(), point->getY(), lastHeight),
                         side, side);
    // Recorded at each resize, since the next one scales from these bounds.
    mLastBounds = getBounds();
    // Corners scale with the full width, but their range is the width less a point. Left 360 of
    // 400 becomes 180 of 200, where a point of side 40 may reach only 160, so the limits are
    // applied again.
    MoveEveryPointOntoItself();
    UpdateCurve();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
