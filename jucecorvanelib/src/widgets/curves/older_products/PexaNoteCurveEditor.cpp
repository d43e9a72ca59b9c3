/*
 * Lets the user shape a curve over the notes through child components: points to drag and, between
 * neighbouring points, handles that bend the segment. Segment k joins points k and k + 1, and each
 * child carries its own index, which has to be renumbered after an insertion or removal. User
 * edits end by sending two blocks of data, the points with their tensions and the curve sampled
 * once per note. A points block that comes in through ParameterChanged rebuilds the children and
 * sends nothing back. Note parameters light columns, which the timer fades.
 */
#include "jucecorvanelib/src/widgets/curves/older_products/PexaNoteCurveEditor.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/LookAndFeel/ALookAndFeel.h"
#include "jucecorvanelib/src/widgets/curves/EnvelopeCurve.h"
#include "jucecorvanelib/src/widgets/curves/NoteCurveEditor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

constexpr const char* kPointName = "Note Curve Editor Point ";
constexpr const char* kSegmentName = "Note Curve Editor Segment ";

// A share of a span, 0 for an empty span.
float Fraction(float inPart, int inSpan)
{
    return inSpan > 0 ? inPart / static_cast<float>(inSpan) : 0.0f;
}

// Halves an integer by an arithmetic shift (towards minus infinity).
int HalfDown(int inValue)
{
    return inValue >> 1;
}

} // namespace

PexaNoteCurveEditor::DraggablePoint::DraggablePoint(const std::string& inName, PexaNoteCurveEditor* inEditor,
                                                    std::uint32_t inIndex)
    : SmartComponent(inName), mEditor(inEditor), mIndex(inIndex)
{
    // The size is read from the editor here, so the editor's point size has to be set before its
    // points are made.
    setBounds(0, 0, inEditor->mPointSize, inEditor->mPointSize);
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
}

void PexaNoteCurveEditor::DraggablePoint::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    widgetlog::GuardedFor(*this, "mouseDown", [&] {
        if (inEvent.mods.isLeftButtonDown())
            mDragStart = getPosition();
        else if (inEvent.mods.isRightButtonDown())
            mEditor->RemovePoint(mIndex); // may delete this point
    });
}

void PexaNoteCurveEditor::DraggablePoint::mouseDrag(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDrag(inEvent);
    widgetlog::GuardedFor(*this, "mouseDrag", [&] {
        if (!inEvent.mods.isLeftButtonDown())
            return;
        // The whole offset is added to the position at the press, not step by step, so a point
        // held back at a limit meets the cursor again when the cursor returns.
        const juce::Point<int> wanted = mDragStart + inEvent.getOffsetFromDragStart();
        mEditor->MovePoint(mIndex, wanted.x, wanted.y);
    });
}

void PexaNoteCurveEditor::DraggablePoint::Draw(juce::Graphics& inGraphics)
{
    const float h = static_cast<float>(getHeight());
    inGraphics.setColour(mEditor->mCurveColour);
    // The ring takes the middle 40 percent of the component, 8 pixels of 20, and leaves the rest
    // as an unpainted margin that still belongs to the point. The disc is inset by one pixel on
    // each side.
    inGraphics.drawEllipse(0.3f * h, 0.3f * h, 0.4f * h, 0.4f * h, 2.0f);
    inGraphics.setColour(mEditor->mCurveColour.withAlpha(0.8f));
    inGraphics.fillEllipse(0.3f * h + 1.0f, 0.3f * h + 1.0f, 0.4f * h - 2.0f, 0.4f * h - 2.0f);
}

PexaNoteCurveEditor::BendableSegment::BendableSegment(const std::string& inName, PexaNoteCurveEditor* inEditor,
                                                      std::uint32_t inIndex)
    : SmartComponent(inName), mEditor(inEditor), mIndex(inIndex)
{
    setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    setBounds(0, 0, inEditor->mHandleWidth, inEditor->mHandleHeight);
}

void PexaNoteCurveEditor::BendableSegment::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    if (inEvent.mods.isLeftButtonDown())
        mDragStart = getPosition();
}

void PexaNoteCurveEditor::BendableSegment::mouseDrag(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDrag(inEvent);
    widgetlog::GuardedFor(*this, "mouseDrag", [&] {
        // Only the height is passed on; the handle's x follows from its two points.
        if (inEvent.mods.isLeftButtonDown())
            mEditor->MoveSegmentHandle(mIndex, mDragStart.y + inEvent.getDistanceFromDragStartY());
    });
}

void PexaNoteCurveEditor::BendableSegment::Draw(juce::Graphics& inGraphics)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float arrowWidth = 0.36f * w;
    const int left = HalfDown(static_cast<int>(static_cast<float>(mEditor->mHandleWidth) - arrowWidth));
    // The two heads of 0.12 h and the gap of 0.18 h between them make 0.42 h, which is centred in
    // the handle and moved down a pixel. A handle of 10 by 15 gives an arrow width of 3.6, left 3
    // and top 5.
    const int top = HalfDown(static_cast<int>(static_cast<float>(mEditor->mHandleHeight) - 0.24f * h - 0.18f * h)) + 1;
    const float l = static_cast<float>(left);
    const float t = static_cast<float>(top);
    const float m = static_cast<float>(HalfDown(static_cast<int>(arrowWidth)) + left);
    const float r = arrowWidth + l - 1.0f;
    const float a = t + 0.12f * h;
    const float b = a + 0.18f * h;
    const float e = t + 0.42f * h;
    juce::Path arrows;
    // The upper head has a tip one pixel wide at t and its base at a - 1; the lower one has its
    // base at b and its tip at e - 1. For the 10 by 15 handle, a is 6.8, b is 9.5 and e is 11.3.
    arrows.startNewSubPath(m - 1.0f, t);
    arrows.lineTo(m, t);
    arrows.lineTo(r, a - 1.0f);
    arrows.lineTo(l, a - 1.0f);
    arrows.closeSubPath();
    arrows.startNewSubPath(l, b);
    arrows.lineTo(r, b);
    arrows.lineTo(m, e - 1.0f);
    arrows.lineTo(m - 1.0f, e - 1.0f);
    arrows.closeSubPath();
    inGraphics.setColour(mEditor->mCurveColour.brighter(0.4f));
    inGraphics.fillPath(arrows);
}

PexaNoteCurveEditor::PexaNoteCurveEditor(const std::string& inName,
                                         DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                         const std::vector<std::uint32_t>& inParamIds, const juce::Colour& inBackground,
                                         const juce::Colour& inForeground)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamIds, this), mCurveColour(inBackground),
      mGridColour(inForeground)
{
    // The ids are told apart by position alone: first one per note, then the points' data, then
    // the sampled curve. The check has to come before the list is cut up below.
    if (inParamIds.size() != kParamCount)
        throw CException("Note curve editor - Wrong number of parameters (" + inName + ")", __FILE__, __LINE__);
    mNoteParamIds.assign(inParamIds.begin(), inParamIds.begin() + kNotes);
    mGuiDataParamId = inParamIds[kNotes];
    mNoteCurveParamId = inParamIds[kNotes + 1];
    setMouseCursor(juce::MouseCursor::CrosshairCursor);
}

PexaNoteCurveEditor::~PexaNoteCurveEditor()
{
    stopTimer();
    // The children are detached while the editor is still whole, before the lists that own them
    // are destroyed.
    Clear();
}

PexaNoteCurveEditor* PexaNoteCurveEditor::Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                 DeclarativeUI::SShared& ioShared)
{
    const auto* style = DeclarativeUI::UIBuilderUtils::GetNodeStyle(inNode, ioShared);
    // The background attribute ends up as the colour of the curve, points and handles, and the
    // foreground attribute as the colour of the grid, through the order of the constructor's
    // arguments.
    const juce::Colour background =
        AColour::ColourFromAttribute(DeclarativeUI::UIBuilderUtils::GetAttribute("bg-color", inNode, style), ioShared);
    const juce::Colour foreground =
        AColour::ColourFromAttribute(DeclarativeUI::UIBuilderUtils::GetAttribute("fg-color", inNode, style), ioShared);
    const DeclarativeUI::ParametersAttributes params(inNode, inName, ioShared);
    return new PexaNoteCurveEditor(inName, ioShared.mParamControllerGenerator, params.mParamIds, background, foreground);
}

// The editor keeps ownership, so the pointer is good only until the point is removed or the curve
// is rebuilt. An index past the end gives null.
PexaNoteCurveEditor::DraggablePoint* PexaNoteCurveEditor::GetPoint(std::size_t inIndex) const
{
    return inIndex < mPoints.size() ? mPoints[inIndex].get() : nullptr;
}

PexaNoteCurveEditor::BendableSegment* PexaNoteCurveEditor::GetSegment(std::size_t inIndex) const
{
    return inIndex < mSegments.size() ? mSegments[inIndex].get() : nullptr;
}

// Note 0 falls on the left edge and note 127 on the full width, with fractions cut off: at 254
// wide, note 60 is at x 120.
int PexaNoteCurveEditor::NoteX(int inNote) const
{
    return static_cast<int>(static_cast<float>(getWidth()) * static_cast<float>(inNote) / 127.0f);
}

// The index is not checked here, so callers must stay within the points.
juce::Point<float> PexaNoteCurveEditor::CentreOf(std::size_t inIndex) const
{
    const float half = static_cast<float>(mPointSize / 2);
    return mPoints[inIndex]->getPosition().toFloat() + juce::Point<float>(half, half);
}

void PexaNoteCurveEditor::InitAfterBuild()
{
    SmartComponent::InitAfterBuild();
    // The last height and point size are seeded with the current ones so that OnResized works with
    // a ratio of 1. It has to run before ResetCurve, because a new segment takes its size from the
    // handle size computed there.
    mLastHeight = getHeight();
    mLastPointSize = kInitialPointSize;
    mPointSize = kInitialPointSize;
    OnResized();
    ResetCurve();
}

// Children are taken out of the component while they are alive, and clearing the lists then
// destroys them. Nothing is sent or repainted, so callers can rebuild the curve straight after.
void PexaNoteCurveEditor::Clear()
{
    for (auto& point : mPoints)
        removeChildComponent(point.get());
    for (auto& segment : mSegments)
        removeChildComponent(segment.get());
    mPoints.clear();
    mSegments.clear();
}

void PexaNoteCurveEditor::ResetCurve()
{
    Clear();
    // A flat line at half height. The segment's handle cannot be placed until both of its points
    // exist, so it is the second AddPoint that puts it in position.
    AddPoint(false, 0.0f, 0.5f, 0.0f);
    AddSegment(0, 0.0f);
    AddPoint(false, 1.0f, 0.5f, 0.0f);
}

void PexaNoteCurveEditor::OnResized()
{
    // The handles follow the height even before there are points, so the first ones can be taken.
    mHandleWidth = static_cast<int>(static_cast<float>(getHeight()) * 0.1f);
    // Derived from the handle width, not from the editor, so the handle keeps its shape: an editor
    // 100 high gives handles 10 wide and 15 high.
    mHandleHeight = static_cast<int>(static_cast<float>(mHandleWidth) * 1.55f);
    if (!mPoints.empty())
    {
        const float ratio = mLastHeight > 0 ? static_cast<float>(getHeight()) / static_cast<float>(mLastHeight) : 1.0f;
        int size = static_cast<int>(static_cast<float>(mLastPointSize) * ratio);
        // Odd sizes grow to the next even one, so that half a point is a whole number of pixels
        // and centres do not shift between integer and float halves. A size of 20 in an editor
        // growing from 200 to 250 becomes 25, then 26.
        if (size % 2 != 0)
            size += size > 0 ? 1 : -1;
        mPointSize = size;
        const int half = size / 2;
        for (std::size_t i = 0; i < mPoints.size(); ++i)
        {
            DraggablePoint& point = *mPoints[i];
            // The two end points are pinned so that their centres sit on the left and right edges,
            // whatever rounding did to them before.
            const int x = i == 0                    ? -half
                          : i + 1 == mPoints.size() ? getWidth() - half
                                                    : static_cast<int>(static_cast<float>(point.getX()) * ratio);
            // The centre may lie anywhere from the top to the bottom edge, hence corners from
            // -half to height - half. The max keeps the upper bound from falling below the lower
            // one, which std::clamp does not allow.
            const int y = std::clamp(static_cast<int>(static_cast<float>(point.getY()) * ratio), -half,
                                     std::max(-half, getHeight() - half));
            point.setBounds(x, y, size, size);
        }
    }
    for (auto& segment : mSegments)
    {
        // Placing a handle reads the point positions, the point size and the handle size, so it
        // has to follow the loop over the points.
        PlaceSegmentHandle(segment->GetIndex());
        segment->setSize(mHandleWidth, mHandleHeight);
    }
    // These are the base of the next call's ratio and may change only after the scaling above has
    // used them.
    mLastHeight = getHeight();
    mLastPointSize = mPointSize;
    repaint();
}

// The mouse handlers pass their own index back to the editor, so a stale one would move or remove
// a different point.
void PexaNoteCurveEditor::RenumberPoints()
{
    for (std::size_t i = 0; i < mPoints.size(); ++i)
        mPoints[i]->SetIndex(static_cast<std::uint32_t>(i));
}

void PexaNoteCurveEditor::RenumberSegments()
{
    for (std::size_t i = 0; i < mSegments.size(); ++i)
        mSegments[i]->SetIndex(static_cast<std::uint32_t>(i));
}

// Takes the centre as shares of the width and height, with y from the top, and returns the place
// in the list or -1 when the list is full. Nothing is sent to the parameters from here; a caller
// acting for the user does that afterwards.
int PexaNoteCurveEditor::AddPoint(bool inWithSegment, float inX, float inY, float inTension)
{
    if (mPoints.size() >= kMaxPoints)
        return -1;
    const std::size_t count = mPoints.size();
    auto point = std::make_unique<DraggablePoint>(kPointName + std::to_string(count), this,
                                                  static_cast<std::uint32_t>(count));
    const float half = static_cast<float>(mPointSize) * 0.5f;
    // From centre to corner: at 200 wide with a size of 20, a share of 0.25 gives 50 - 10 = 40.
    const int left = static_cast<int>(static_cast<float>(getWidth()) * inX - half);
    point->setTopLeftPosition(left, static_cast<int>(static_cast<float>(getHeight()) * inY - half));
    addAndMakeVisible(point.get());
    // The search stops at the first point strictly further right, so a point with an equal x goes
    // behind the ones already there. A click on the left edge therefore lands after the first
    // point and does not take its place.
    const auto at = std::find_if(mPoints.begin(), mPoints.end(),
                                 [left](const std::unique_ptr<DraggablePoint>& inPoint) { return inPoint->getX() > left; });
    const std::size_t position = static_cast<std::size_t>(at - mPoints.begin());
    mPoints.insert(at, std::move(point));
    RenumberPoints();
    // Splitting a segment leaves the old one, with its tension, on the left of the new point and
    // puts the new one on the right. With points A and B and segment 0, a point at 1 makes segment
    // 0 run from A to the point and segment 1 from the point to B.
    if (inWithSegment)
        AddSegment(static_cast<int>(position), inTension);
    PlaceSegmentHandlesAround(position, false);
    return static_cast<int>(position);
}

// The range constant holds its larger bound in mFirst and the smaller in mSecond, hence the order
// in the clamp. An index past the end appends, yet the index returned is the one passed in.
int PexaNoteCurveEditor::AddSegment(int inIndex, float inTension)
{
    if (inIndex < 0)
        return -1;
    auto segment = std::make_unique<BendableSegment>(kSegmentName + std::to_string(inIndex), this,
                                                     static_cast<std::uint32_t>(inIndex));
    // Stored tensions stay within what a handle can reach.
    segment->SetTension(
        std::clamp(inTension, EnvelopeCurve::kBendRange.mSecond, EnvelopeCurve::kBendRange.mFirst));
    // The handle is shown but not yet positioned; that is left to PlaceSegmentHandle once both
    // neighbouring points exist.
    addAndMakeVisible(segment.get());
    const std::size_t at = std::min(static_cast<std::size_t>(inIndex), mSegments.size());
    mSegments.insert(mSegments.begin() + static_cast<std::ptrdiff_t>(at), std::move(segment));
    RenumberSegments();
    return inIndex;
}

void PexaNoteCurveEditor::RemovePoint(std::size_t inIndex)
{
    // The ends always stay, so a curve keeps at least its two points. The second test also catches
    // an index past the list.
    if (inIndex == 0 || inIndex + 1 >= mPoints.size())
        return;
    removeChildComponent(mPoints[inIndex].get());
    mPoints.erase(mPoints.begin() + static_cast<std::ptrdiff_t>(inIndex));
    RenumberPoints();
    // The segment to the right of the removed point goes, and the one to its left stretches to the
    // next point with its tension unchanged, which mirrors the split in AddPoint.
    RemoveSegment(inIndex);
    PlaceSegmentHandlesAround(inIndex, true);
}

void PexaNoteCurveEditor::RemoveSegment(std::size_t inIndex)
{
    if (inIndex >= mSegments.size())
        return;
    removeChildComponent(mSegments[inIndex].get());
    mSegments.erase(mSegments.begin() + static_cast<std::ptrdiff_t>(inIndex));
    RenumberSegments();
}

// End points move only up and down. Inner points stop at their neighbours, so the order of the
// list holds and no renumbering is needed. Two points may share an x, which makes a vertical step
// in the curve.
void PexaNoteCurveEditor::MovePoint(std::size_t inIndex, int inX, int inY)
{
    if (inIndex >= mPoints.size())
        return;
    const int half = mPointSize / 2;
    int lower = 0;
    int upper = 0;
    if (inIndex == 0)
        lower = upper = -half;
    else if (inIndex + 1 == mPoints.size())
        lower = upper = getWidth() - half;
    else
    {
        lower = mPoints[inIndex - 1]->getX();
        upper = mPoints[inIndex + 1]->getX();
    }
    const int x = std::min(std::max(inX, lower), upper);
    const int y = std::clamp(inY, -half, std::max(-half, getHeight() - half));
    mPoints[inIndex]->setTopLeftPosition(x, y);
    PlaceSegmentHandlesAround(inIndex, true);
}

void PexaNoteCurveEditor::PlaceSegmentHandle(std::size_t inIndex)
{
    if (inIndex >= mSegments.size() || inIndex + 1 >= mPoints.size())
        return;
    const int half = mPointSize / 2;
    const DraggablePoint& a = *mPoints[inIndex];
    const DraggablePoint& b = *mPoints[inIndex + 1];
    const int ca = a.getY() + half;
    const int cb = b.getY() + half;
    const float tension = mSegments[inIndex]->GetTension();
    // Halfway between the two centres: corners at -10 and 90 with a half of 10 give 50, and a
    // handle 10 wide then starts at 45.
    const int hx = (a.getX() + b.getX() + 2 * half) / 2 - mHandleWidth / 2;
    int hy = 0;
    if (tension == 0.0f)
        hy = (ca + cb) / 2 - mHandleHeight / 2;
    else
    {
        // The share runs from the left point's height to the right one's. With centres at 100 and
        // 60 and a share of 0.25, the handle's centre is at 90, and a handle 16 high starts at 82.
        const double f = EnvelopeCurve::HandleShare(tension);
        hy = static_cast<int>(ca + (cb - ca) * f - mHandleHeight * 0.5);
    }
    mSegments[inIndex]->setTopLeftPosition(hx, hy);
}

// A point touches the segments at inIndex - 1 and inIndex. For the last point the second does not
// exist, and PlaceSegmentHandle ignores it. inSend stays false while a curve is being built, so
// that unfinished states are not sent.
void PexaNoteCurveEditor::PlaceSegmentHandlesAround(std::size_t inIndex, bool inSend)
{
    if (inIndex > 0)
        PlaceSegmentHandle(inIndex - 1);
    PlaceSegmentHandle(inIndex);
    repaint();
    if (inSend)
    {
        SendGuiData();
        SendNoteCurve();
    }
}

void PexaNoteCurveEditor::MoveSegmentHandle(std::size_t inIndex, int inY)
{
    if (inIndex >= mSegments.size() || inIndex + 1 >= mPoints.size())
        return;
    const int half = mPointSize / 2;
    const int ca = mPoints[inIndex]->getY() + half;
    const int cb = mPoints[inIndex + 1]->getY() + half;
    // Between points of equal height the handle has no travel, and SetTensionFromHandle would
    // divide by zero.
    if (ca == cb)
        return;
    BendableSegment& handle = *mSegments[inIndex];
    // The handle's centre is held between the two points' heights, and the tension is then read
    // from where the handle really stands.
    const int centre = std::clamp(inY + mHandleHeight / 2, std::min(ca, cb), std::max(ca, cb));
    handle.setTopLeftPosition(handle.getX(), centre - mHandleHeight / 2);
    SetTensionFromHandle(inIndex, true);
}

// The reverse of PlaceSegmentHandle. It needs an existing segment whose points differ in height,
// which MoveSegmentHandle has checked.
void PexaNoteCurveEditor::SetTensionFromHandle(std::size_t inIndex, bool inSend)
{
    const int half = mPointSize / 2;
    const int ca = mPoints[inIndex]->getY() + half;
    const int cb = mPoints[inIndex + 1]->getY() + half;
    BendableSegment& handle = *mSegments[inIndex];
    // This share is 1 at the left point and 0 at the right one, so it is turned round below.
    // Centres at 100 and 60 with the handle's centre at 90 give 30 / 40 = 0.75, and 0.25 goes into
    // the tension.
    const float share = std::abs(static_cast<float>(handle.getY() - cb + mHandleHeight / 2) / static_cast<float>(ca - cb));
    handle.SetTension(EnvelopeCurve::TensionAtHandleShare(1.0f - share));
    repaint();
    if (inSend)
    {
        SendGuiData();
        SendNoteCurve();
    }
}

void PexaNoteCurveEditor::SendGuiData()
{
    SNoteCurveData record;
    record.mCount = static_cast<std::int32_t>(mPoints.size());
    const float half = static_cast<float>(mPointSize) * 0.5f;
    for (std::size_t k = 0; k < std::min(mPoints.size(), kMaxPoints); ++k)
    {
        // Centres are stored as shares of the editor's size, so the data does not depend on the
        // size it was drawn at. The y share counts from the top, unlike the values in
        // SendNoteCurve.
        record.mX[k] = Fraction(static_cast<float>(mPoints[k]->getX()) + half, getWidth());
        record.mY[k] = Fraction(static_cast<float>(mPoints[k]->getY()) + half, getHeight());
        if (k < mSegments.size() && k + 1 < kMaxPoints)
            record.mTensions[k] = mSegments[k]->GetTension();
    }
    GetParameterController(mGuiDataParamId)->SetData({&record, kGuiDataSize}, false);
}

void PexaNoteCurveEditor::SendNoteCurve()
{
    if (mPoints.size() < 2)
        return;
    const float half = static_cast<float>(mPointSize) * 0.5f;
    const auto centreX = [&](std::size_t inAt) { return static_cast<float>(mPoints[inAt]->getX()) + half; };
    const auto centreY = [&](std::size_t inAt) { return static_cast<float>(mPoints[inAt]->getY()) + half; };
    std::array<float, kNotes> curve{};
    std::size_t a = 0;
    for (int k = 0; k < kNotes; ++k)
    {
        const float x = static_cast<float>(NoteX(k));
        // The notes run from left to right, so a only moves forward and one pass serves them all.
        // Of several points at the same x the last is taken, and the next centre is then strictly
        // right of x, so the segment used below has a width above zero.
        while (a + 1 < mPoints.size() && centreX(a + 1) <= x)
            ++a;
        float y = centreY(a);
        // Notes left of the first point take its height, those at or right of the last point its.
        if (a + 1 < mPoints.size() && centreX(a) <= x)
        {
            const float tension = a < mSegments.size() ? mSegments[a]->GetTension() : 0.0f;
            y = EnvelopeCurve::HandleSegmentY(tension, centreX(a), centreY(a), centreX(a + 1), centreY(a + 1), x);
        }
        // Flipped so that the top is 1: a y of 50 in an editor 200 high gives 0.75.
        curve[static_cast<std::size_t>(k)] = 1.0f - Fraction(y, getHeight());
    }
    GetParameterController(mNoteCurveParamId)
        ->SetData({curve.data(), kNoteCurveSize}, false);
}

// Falls back to the flat two-point curve on screen without sending it to the parameters.
void PexaNoteCurveEditor::ReportCorruptedData()
{
    WIDGET_LOG_AT("preset", kLogError, "ConsumeGuiData", "Note curve editor : corrupted preset data");
    ResetCurve();
}

// Returns false after falling back to the flat curve when the data is refused. The size has to
// match exactly, and the bytes are copied into a record because the pointer carries no promise of
// alignment.
bool PexaNoteCurveEditor::ConsumeGuiData(const std::uint8_t* inData, std::uint32_t inSize)
{
    Clear();
    SNoteCurveData record;
    if (inData == nullptr || inSize != kGuiDataSize)
        return ReportCorruptedData(), false;
    std::memcpy(&record, inData, kGuiDataSize);
    // Cast to unsigned, a negative count becomes a very large one, so the upper limit refuses it
    // as well: -1 turns into 4294967295.
    const auto count = static_cast<std::uint32_t>(record.mCount);
    if (count < 2 || count > kMaxPoints)
        return ReportCorruptedData(), false;
    for (std::size_t k = 0; k < kMaxPoints; ++k)
    {
        const float x = record.mX[k];
        const float y = record.mY[k];
        if (x == 0.0f && y == 0.0f)
            continue;
        const bool withTension = k + 1 < count;
        // Clamping does not remove a NaN, and converting one to a pixel position is undefined, so
        // such values are refused before they reach AddPoint. The last point has no segment, so
        // its tension is not examined.
        if (mPoints.size() >= count || !std::isfinite(x) || !std::isfinite(y) ||
            (withTension && !std::isfinite(record.mTensions[k])))
        {
            Clear();
            return ReportCorruptedData(), false;
        }
        AddPoint(false, std::clamp(x, 0.0f, 1.0f), std::clamp(y, 0.0f, 1.0f), 0.0f);
        if (withTension)
            AddSegment(static_cast<int>(k), record.mTensions[k]);
    }
    // A point inserted later can change which pair a segment spans, so the handles are placed once
    // more when all points and segments stand.
    for (std::size_t i = 0; i < mSegments.size(); ++i)
        PlaceSegmentHandle(i);
    return true;
}

void PexaNoteCurveEditor::ParameterChanged(std::uint32_t inParamId)
{
    widgetlog::GuardedFor(*this, "ParameterChanged", [&] {
        if (inParamId == mGuiDataParamId)
        {
            const auto [data, size] = GetParameterController(inParamId)->GetData();
            ConsumeGuiData(static_cast<const std::uint8_t*>(data), size);
            repaint();
            return;
        }
        const auto note = std::find(mNoteParamIds.begin(), mNoteParamIds.end(), inParamId);
        if (note == mNoteParamIds.end())
            return;
        const float value = GetParameterController(inParamId)->GetValue();
        // A value of 0 does not put the column out; the timer fades it from the last value above
        // 0.
        if (value == 0.0f || !std::isfinite(value))
            return;
        const auto k = static_cast<std::size_t>(note - mNoteParamIds.begin());
        mNoteHeights[k] = static_cast<int>(std::clamp(value, 0.0f, 1.0f)) * getHeight();
        mNoteLevels[k] = kLevelSteps;
        startTimer(kLevelPeriodMs);
        repaint();
    });
}

void PexaNoteCurveEditor::timerCallback()
{
    widgetlog::GuardedFor(*this, "timerCallback", [&] {
        bool any = false;
        for (std::int32_t& level : mNoteLevels)
        {
            // Each tick takes one step off a lit note, and notes already at 0 stay there.
            if (level >= 1 && level <= kLevelSteps)
                --level;
            any = any || level != 0;
        }
        // The timer runs only while a note is lit. The repaint below still follows the last tick,
        // so the final column is erased.
        if (!any)
            stopTimer();
        repaint();
    });
}

void PexaNoteCurveEditor::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    widgetlog::GuardedFor(*this, "mouseDown", [&] {
        if (!inEvent.mods.isLeftButtonDown())
            return;
        AddPoint(true, Fraction(static_cast<float>(inEvent.x), getWidth()),
                 Fraction(static_cast<float>(inEvent.y), getHeight()), 0.0f);
        // AddPoint sends nothing itself, so both blocks go out here, after the new segment is in
        // place.
        SendGuiData();
        SendNoteCurve();
    });
}

void PexaNoteCurveEditor::Draw(juce::Graphics& inGraphics)
{
    const int width = getWidth();
    const int height = getHeight();
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    inGraphics.setColour(mCurveColour);
    inGraphics.drawHorizontalLine(height / 2, 0.0f, w);

    const int labelSide = static_cast<int>(0.083f * h);
    // One label per octave, with note 0 as C-2, so note 60 reads C3 and note 120 reads C8. The
    // column at note 0 is left out, as it would lie on the left edge.
    for (int k = 0, octave = -2; k <= 120; k += 12, ++octave)
    {
        const int x = NoteX(k);
        inGraphics.setColour(mGridColour);
        if (k > 0)
            NoteCurveEditor::DrawDottedColumn(inGraphics, x, height);
        inGraphics.setColour(GetTextColour());
        inGraphics.setFont(GetFont().withHeight(0.05f * h));
        inGraphics.drawText("C" + juce::String(octave),
                            juce::Rectangle<int>(static_cast<int>(0.01f * w + static_cast<float>(x)),
                                                 static_cast<int>(0.87f * h), labelSide, labelSide),
                            juce::Justification::bottomLeft, false);
    }

    for (int k = 0; k < kNotes; ++k)
    {
        const int level = mNoteLevels[static_cast<std::size_t>(k)];
        if (level <= 0)
            continue;
        const int x = NoteX(k);
        const float top = h - static_cast<float>(mNoteHeights[static_cast<std::size_t>(k)]) + 0.5f;
        for (int q = x - 4; q <= x + 4; ++q)
        {
            // The light falls off over four columns either side and with the level, and is squared
            // for the alpha. At full level the middle column has 1, its neighbour 0.8 * 0.8 = 0.64
            // and the outermost 0.2 * 0.2 = 0.04.
            const float weight = static_cast<float>(5 - std::abs(q - x)) * (static_cast<float>(level) / kLevelSteps) / 5.0f;
            const juce::Colour colour = mCurveColour.withAlpha(weight * weight);
            inGraphics.setColour(colour);
            inGraphics.drawVerticalLine(q, top, h);
            inGraphics.setGradientFill(juce::ColourGradient(colour, static_cast<float>(q), top,
                                                            colour.withAlpha(0.0f), static_cast<float>(q), 0.0f, false));
            // The heights are pixels kept from when the note came in, so after the editor shrinks
            // the top can lie above the edge; the max keeps the rectangle from getting a negative
            // height.
            inGraphics.fillRect(juce::Rectangle<float>(static_cast<float>(q), 0.0f, 1.0f, std::max(0.0f, top)));
        }
    }

    if (mPoints.size() >= 2)
        DrawCurve(inGraphics);
}

void PexaNoteCurveEditor::DrawCurve(juce::Graphics& inGraphics)
{
    const float h = static_cast<float>(getHeight());
    const float glowWidth = 0.07f * h;
    // Only the columns the clip shows are smoothed and only its pixels filled; the glow's path
    // runs a glow's width further either side, so that its strokes meet the clip as they would
    // along the whole curve.
    const juce::Rectangle<int> clip = inGraphics.getClipBounds();
    // A glow width of 10.5 gives a reach of 11 + 2 = 13 columns on either side.
    const float reach = std::ceil(glowWidth) + 2.0f;
    const float firstColumn = static_cast<float>(clip.getX()) - reach;
    const float lastColumn = static_cast<float>(clip.getRight()) + reach;
    inGraphics.setColour(mCurveColour);
    mCurvePath.clear();
    mCurvePath.startNewSubPath(mPoints.front()->getPosition().toFloat());
    for (std::size_t k = 0; k + 1 < mPoints.size(); ++k)
    {
        const juce::Point<float> a = CentreOf(k);
        const juce::Point<float> b = CentreOf(k + 1);
        if (a.x == b.x)
        {
            // Points sharing an x have no width to evaluate a curve over, so the step is drawn as
            // a line. The colour is set again because the pixel loop leaves a faded one behind.
            inGraphics.setColour(mCurveColour);
            inGraphics.drawLine(a.x, a.y, a.x, b.y, 2.0f);
            continue;
        }
        const float tension = std::clamp(k < mSegments.size() ? mSegments[k]->GetTension() : 0.0f, -40.0f, 40.0f);
        // The start moves on from the left point in whole steps, so a partial repaint evaluates
        // the same columns as a full one. With a.x at 10 and the first column at 37 it starts at
        // 37; with a.x at 60 it stays at 60.
        const float start = a.x + std::max(0.0f, std::ceil(firstColumn - a.x));
        // When the start has been moved on, the height one column earlier is computed, so the
        // first step joins up with the columns that were left out.
        float previous = start == a.x ? a.y : EnvelopeCurve::HandleSegmentY(tension, a.x, a.y, b.x, b.y, start - 1.0f);
        for (float x = start; x <= std::min(b.x, lastColumn); x += 1.0f)
        {
            const float y = EnvelopeCurve::HandleSegmentY(tension, a.x, a.y, b.x, b.y, x);
            // The step from (x, previous) to (x + 1, y), smoothed pixel by pixel.
            const float d = y - previous;
            // This is the direction at right angles to the step, and 0.7 along it pads the pixel
            // box. A flat step is padded above and below, a steep one mostly to the sides.
            const float angle = std::atan(d) + 1.5707964f;
            const float ex = 0.7f * std::abs(std::cos(angle));
            const float ey = 0.7f * std::sin(angle);
            const float norm = std::sqrt(d * d + 1.0f);
            // The clip's right and bottom edges are exclusive, hence the - 1 for these inclusive
            // ends.
            const int pxEnd = std::min(static_cast<int>(std::ceil(x + 1.0f + ex)), clip.getRight() - 1);
            const int pyFirst = std::max(static_cast<int>(std::floor(std::min(previous, y) - ey)), clip.getY());
            const int pyEnd = std::min(static_cast<int>(std::ceil(std::max(previous, y) + ey)), clip.getBottom() - 1);
            for (int px = std::max(static_cast<int>(std::floor(x - ex)), clip.getX()); px <= pxEnd; ++px)
                for (int py = pyFirst; py <= pyEnd; ++py)
                {
                    // The pixel's distance at right angles to the step, in units of 0.7 pixels and
                    // capped at 2.4, where the weight reaches 0. On a flat step a pixel one row
                    // away has 1 / 0.7 = 1.43, a weight of 0.46 and an alpha of 0.21.
                    const float distance = std::min(
                        2.4f, std::abs(d * static_cast<float>(px) + (previous - d * x) - static_cast<float>(py)) / norm / 0.7f);
                    const float weight = distance <= 0.3f ? 1.0f : (2.4f - distance) * 0.47619045f;
                    inGraphics.setColour(mCurveColour.withAlpha(weight * weight));
                    inGraphics.fillRect(px, py, 1, 1);
                }
            mCurvePath.lineTo(x + 1.0f, y);
            previous = y;
        }
    }
    // The glow is drawn once, after all segments, so that it follows one continuous path.
    ALookAndFeel::getInstance()->DrawGlowingPath(inGraphics, mCurvePath, mCurveColour, 0.01f * h, glowWidth);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
