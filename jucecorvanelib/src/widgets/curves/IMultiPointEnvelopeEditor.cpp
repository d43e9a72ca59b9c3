/*
 * Holds an envelope as arrays of values, shows it as draggable points joined by bendable segments
 * and draws the curve through them. Slot i belongs to point i and tension k to the segment from
 * point k to k + 1; inserting or removing shifts the arrays and adds or drops the last component.
 * Edits store values first, then UpdatePoint and UpdateSegmentHandle refresh the view, while the
 * Read and Send calls exchange values with the outside. RebuildEnvelopePath only compares inputs
 * and asks for a repaint; the outline itself is built when drawn.
 */
#include "jucecorvanelib/src/widgets/curves/IMultiPointEnvelopeEditor.h"

#include "basictools/CException.h"
#include "basictools/NumberText.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/LookAndFeel/ALookAndFeel.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"
#include "jucecorvanelib/src/widgets/curves/EnvelopeCurve.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;

namespace {

constexpr int kPointReferenceSize = 26;
// Handle size in pixels at a rendering scale of 1. The scaled size is cut to whole pixels wherever
// it is used, and UpdateSegmentHandle must cut it the same way to keep handles centred.
constexpr float kHandleWidth = 26.0f;
constexpr float kHandleHeight = 38.0f;
// How far the outline runs past the left and right edges, which keeps its vertical closing sides
// out of view.
constexpr float kPathOverhang = 5.0f;
// Tensions smaller than this in magnitude are drawn as one straight line instead of a vertex per
// pixel column.
constexpr float kStraightTension = 0.0001f;
// Line and glow widths are multiplied by DrawingScale, so they grow with the component's height.
constexpr float kLineThickness = 3.0f;
constexpr float kGlowWidth = 24.0f;

} // namespace

// ---- BendableSegment

IMultiPointEnvelopeEditor::BendableSegment::BendableSegment(const std::string& inName,
                                                            IMultiPointEnvelopeEditor* inOwner, int inIndex)
    : SmartComponent(inName), mOwner(inOwner), mIndex(inIndex)
{
    setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
}

// Limits the tension to the owner's maximum on either side of zero. The fabs matters because a
// negative maximum would otherwise give std::clamp a lower bound above its upper one, which is
// undefined.
void IMultiPointEnvelopeEditor::BendableSegment::SetTension(float inTension)
{
    const float limit = std::fabs(mOwner->GetMaxTension());
    mTension = std::clamp(inTension, -limit, limit);
}

void IMultiPointEnvelopeEditor::BendableSegment::mouseEnter(const juce::MouseEvent&)
{
    // Draw picks its opacity from the hover state, so entering and leaving both need a repaint.
    widgetlog::GuardedFor(*this, "mouseEnter", [&] { repaint(); });
}

void IMultiPointEnvelopeEditor::BendableSegment::mouseExit(const juce::MouseEvent&)
{
    widgetlog::GuardedFor(*this, "mouseExit", [&] { repaint(); });
}

void IMultiPointEnvelopeEditor::BendableSegment::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    widgetlog::GuardedFor(*this, "mouseDown", [&] {
        // Unbounded movement lets a long bend continue past the edge of the screen; the cursor is
        // hidden meanwhile and mouseUp brings it back.
        inEvent.source.enableUnboundedMouseMovement(true, false);
        mLastDragDistance = static_cast<float>(inEvent.getDistanceFromDragStartY());
    });
}

// Works in steps from the previous event and not from the press, so switching fine mode on or off
// in mid-drag affects only the movement still to come.
void IMultiPointEnvelopeEditor::BendableSegment::mouseDrag(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDrag(inEvent);
    widgetlog::GuardedFor(*this, "mouseDrag", [&] {
        const float distance = static_cast<float>(inEvent.getDistanceFromDragStartY());
        // Screen y grows downwards, so moving up gives a positive step: from a distance of 10 to
        // one of 4 is 6 pixels up.
        const float pixelsUp = mLastDragDistance - distance;
        mLastDragDistance = distance;
        const bool fine = inEvent.mods.isCtrlDown() || inEvent.mods.isRightButtonDown();
        float step = EnvelopeCurve::TensionDragStep(pixelsUp, fine);
        const DraggablePoint* from = mOwner->GetPoint(mIndex);
        const DraggablePoint* to = mOwner->GetPoint(mIndex + 1);
        if (from && to && from->getY() < to->getY())
            step = -step; // a segment falling on the screen bends the other way
        SetTension(EnvelopeCurve::DraggedTension(mTension, step, mOwner->GetMaxTension()));
        // The tension must be stored before the handle is updated: UpdateSegmentHandle reads it
        // back from mTensionValues, so the other order would restore the value from before this
        // step.
        mOwner->StoreSegmentTension(mIndex);
        mOwner->UpdateSegmentHandle(mIndex);
        if (!mOwner->IsSetValueOnMouseUp())
            mOwner->SendSegmentTension(mIndex);
    });
}

void IMultiPointEnvelopeEditor::BendableSegment::mouseUp(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseUp(inEvent);
    widgetlog::GuardedFor(*this, "mouseUp", [&] {
        inEvent.source.enableUnboundedMouseMovement(false, false);
        // The hidden cursor may have travelled far from the handle, which has moved with the
        // curve; the pointer reappears at the handle's centre.
        juce::Desktop::setMousePosition(localPointToGlobal(getLocalBounds().getCentre()));
        if (mOwner->IsSetValueOnMouseUp())
            mOwner->SendSegmentTension(mIndex);
    });
}

// Resets the segment to a tension of zero and sends it at once, whatever the set-on-mouse-up
// setting says.
void IMultiPointEnvelopeEditor::BendableSegment::mouseDoubleClick(const juce::MouseEvent&)
{
    widgetlog::GuardedFor(*this, "mouseDoubleClick", [&] {
        SetTension(0.0f);
        mOwner->StoreSegmentTension(mIndex);
        mOwner->UpdateSegmentHandle(mIndex);
        mOwner->SendSegmentTension(mIndex);
        mOwner->RebuildEnvelopePath();
    });
}

// Draws two triangles, one pointing up and one down, at half opacity unless hovered or dragged. At
// 26 by 38 pixels the gap is 8, each triangle is 15 high and the side margins are 5.2.
void IMultiPointEnvelopeEditor::BendableSegment::Draw(juce::Graphics& inGraphics)
{
    juce::Colour colour = mOwner->GetColour();
    if (!isMouseOverOrDragging())
        colour = colour.withAlpha(0.5f);
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    const float gap = 8.0f * width / 26.0f;
    const float left = 0.2f * width;
    const float middle = 0.5f * width;
    const float right = width - left;
    const float half = (height - gap) / 2.0f;
    juce::Path arrows;
    arrows.addTriangle(middle, 0.0f, right, half, left, half);
    arrows.addTriangle(left, half + gap, right, half + gap, middle, height);
    inGraphics.setColour(colour.brighter(0.4f));
    inGraphics.fillPath(arrows);
}

// ---- IMultiPointEnvelopeEditor

IMultiPointEnvelopeEditor::IMultiPointEnvelopeEditor(const std::string& inName) : SmartComponent(inName)
{
    // Registered here so that the signal exists before UpdatePoint first emits it.
    RegisterSignal<void(int)>(Names::kPointMovedSignal);
    // Sizes the arrays for the default maximum, so they agree with mMaxPoints even before
    // ReadAttributes runs.
    SetMaxPoints(mMaxPoints);
}

IMultiPointEnvelopeEditor::~IMultiPointEnvelopeEditor()
{
    // Children are detached before the vectors that own them destroy them. The segments go first;
    // they hold a plain pointer back to this editor.
    removeAllChildren();
    mSegments.clear();
    mMarkers.clear();
    mPoints.clear();
}

int IMultiPointEnvelopeEditor::PointBoxSize() const
{
    return static_cast<int>(64.0f * GetRenderingScale());
}

// Gives the present height relative to the one recorded in InitAfterBuild: 200 pixels then and 300
// now give 1.5. Until a height has been recorded the scale is 1.
float IMultiPointEnvelopeEditor::DrawingScale() const
{
    return mReferenceHeight > 0 ? static_cast<float>(getHeight()) / static_cast<float>(mReferenceHeight) : 1.0f;
}

// Rounded up so that the repaint area and the clip margin that use it never fall short of the glow
// by a fraction of a pixel.
int IMultiPointEnvelopeEditor::GlowWidth() const
{
    return static_cast<int>(std::ceil(kGlowWidth * DrawingScale()));
}

float IMultiPointEnvelopeEditor::FractionOfWidth(int inPixel) const
{
    return getWidth() != 0 ? static_cast<float>(inPixel) / static_cast<float>(getWidth()) : 0.0f;
}

// Turns a row into a value, with half a point box kept free at the top and bottom. With a height
// of 264 and a box of 64 the travel is 200, so row 32 gives 1, row 132 gives 0.5 and row 232 gives
// 0. The result is not clamped, and a component no taller than the box gives 0.
float IMultiPointEnvelopeEditor::ValueOfPixelBetweenMargins(int inPixel) const
{
    const int box = PointBoxSize();
    const int travel = getHeight() - box;
    return travel > 0 ? 1.0f - static_cast<float>(inPixel - box / 2) / static_cast<float>(travel) : 0.0f;
}

// Returns null for an index out of range, which callers rely on: mDraggedIndex is -1 between drags
// and is passed in unchecked.
DraggablePoint* IMultiPointEnvelopeEditor::GetPoint(int inIndex) const
{
    return inIndex >= 0 && inIndex < static_cast<int>(mPoints.size()) ? mPoints[static_cast<std::size_t>(inIndex)].get()
                                                                       : nullptr;
}

IMultiPointEnvelopeEditor::BendableSegment* IMultiPointEnvelopeEditor::GetSegmentHandle(int inSegment) const
{
    return inSegment >= 0 && inSegment < static_cast<int>(mSegments.size())
               ? mSegments[static_cast<std::size_t>(inSegment)].get()
               : nullptr;
}

// The marker list stays empty while randomness is not shown, so callers must expect null even for
// a valid point index.
RandomnessMarker* IMultiPointEnvelopeEditor::GetMarker(int inIndex) const
{
    return inIndex >= 0 && inIndex < static_cast<int>(mMarkers.size())
               ? mMarkers[static_cast<std::size_t>(inIndex)].get()
               : nullptr;
}

// Unlike GetPoint this does not check the index; callers must stay within the points that exist.
juce::Point<int> IMultiPointEnvelopeEditor::CentreOf(int inIndex) const
{
    return mPoints[static_cast<std::size_t>(inIndex)]->GetCentre();
}

// Maps the stored values to pixels, with y turned over because rows count downwards. For a height
// of 264 and a margin of 32, y = 1 lands on row 32 and y = 0 on row 232.
juce::Point<int> IMultiPointEnvelopeEditor::PixelOfValues(int inIndex) const
{
    const auto slot = static_cast<std::size_t>(inIndex);
    const int margin = Margin();
    return {static_cast<int>(mXValues[slot] * static_cast<float>(getWidth())),
            static_cast<int>((1.0f - mYValues[slot]) * static_cast<float>(getHeight() - 2 * margin) +
                             static_cast<float>(margin))};
}

// The row where the filled area is closed. ClipEnvelopePath works out the same row from its
// arguments, so the two must change together.
float IMultiPointEnvelopeEditor::BaseLine() const
{
    if (mBipolar)
        return static_cast<float>(getHeight()) * 0.5f;
    return static_cast<float>(mFillBottom ? getHeight() : getHeight() - Margin());
}

// If the limits ever crossed, the minimum would win and exceed the arrays, which is why
// ReadAttributes refuses a minimum above the maximum.
int IMultiPointEnvelopeEditor::ClampedCount(int inCount) const
{
    return std::max(mMinPoints, std::min(inCount, mMaxPoints));
}

void IMultiPointEnvelopeEditor::SetMaxPoints(int inCount)
{
    // At least one point, because the tension array below holds one entry less and slots - 1 would
    // wrap round for zero.
    mMaxPoints = std::max(1, inCount);
    const auto slots = static_cast<std::size_t>(mMaxPoints);
    // Resizing keeps the values already held and fills new slots with 0.
    mXValues.resize(slots, 0.0f);
    mYValues.resize(slots, 0.0f);
    mRandomnessXValues.resize(slots, 0.0f);
    mRandomnessYValues.resize(slots, 0.0f);
    mTensionValues.resize(slots - 1, 0.0f);
    // Both input sets are swapped back and forth by RebuildEnvelopePath, so both need the room if
    // rebuilding during a drag is not to allocate.
    for (SPathInputs* inputs : {&mPathInputs, &mNewPathInputs})
    {
        inputs->mCentres.reserve(slots);
        inputs->mTensions.reserve(slots);
    }
    mPoints.reserve(slots);
    mMarkers.reserve(slots);
    mSegments.reserve(slots);
}

// The segment colour and the maximum count are required and throw when absent; the other
// attributes leave their defaults in place. The maximum has to be read before the minimum, which
// is checked against it.
void IMultiPointEnvelopeEditor::ReadAttributes(const rapidxml::xml_node<char>* inNode,
                                               DeclarativeUI::SShared& ioShared)
{
    namespace Utils = DeclarativeUI::UIBuilderUtils;
    const Utils::XmlNode* style = Utils::GetNodeStyle(inNode, ioShared);
    const std::string context = getName().toStdString();
    const auto* colour = Utils::GetAttribute(Names::kSegmentColor, inNode, style);
    xml_tools::ThrowIfAttributeMissing(colour, __FILE__, __LINE__, Names::kSegmentColor, std::string());
    mColour = AColour::ColourFromAttribute(colour, ioShared);
    const auto* maxPoints = Utils::GetAttribute(Names::kMaxPoints, inNode, style);
    xml_tools::ThrowIfAttributeMissing(maxPoints, __FILE__, __LINE__, Names::kMaxPoints, std::string());
    const std::string maximum = xml_tools::GetAttributeText(maxPoints);
    // Each point is a component of its own, made at every rebuild.
    if (std::atoi(maximum.c_str()) > kMaxPointCount)
        throw CException(context + ": " + Names::kMaxPoints + " " + maximum + " is above " +
                             std::to_string(kMaxPointCount),
                         __FILE__, __LINE__);
    // Text that does not start with a number reads as 0, which SetMaxPoints raises to 1.
    SetMaxPoints(std::atoi(maximum.c_str()));
    if (const auto* minPoints = Utils::GetAttribute(Names::kMinPoints, inNode, style))
    {
        const std::string text = xml_tools::GetAttributeText(minPoints);
        const int minimum = std::atoi(text.c_str());
        // The value arrays hold the maximum: a larger minimum would build points past them.
        if (minimum > mMaxPoints)
            throw CException(context + ": " + Names::kMinPoints + " " + text + " is above " + Names::kMaxPoints + " " +
                                 std::to_string(mMaxPoints),
                             __FILE__, __LINE__);
        mMinPoints = minimum;
    }
    if (const auto* maxTension = Utils::GetAttribute(Names::kMaxTension, inNode, style))
        mMaxTension = xml_tools::LeadingFloat(maxTension);
    // An absent attribute leaves the field untouched, so the member's initial value serves as the
    // default.
    const auto readBool = [&](const char* inName, bool& outField) {
        if (const auto* attribute = Utils::GetAttribute(inName, inNode, style))
            outField = xml_tools::StringToBool(xml_tools::GetAttributeText(attribute), context, inName);
    };
    readBool(Names::kConstrainedLastPoint, mLastPointFixed);
    readBool(Names::kDrawAlpha, mDrawFill);
    readBool(Names::kFillBottom, mFillBottom);
    mSetValueOnMouseUp = Utils::GetBoolAttribute(Names::kSetValueOnMouseUp, inNode, style, false,
                                                 ioShared.mConstants);
}

void IMultiPointEnvelopeEditor::SetBipolar(bool inBipolar)
{
    if (inBipolar == mBipolar)
        return;
    mBipolar = inBipolar;
    // The base line depends on the mode, so the path inputs have to be gathered again.
    RebuildEnvelopePath();
}

void IMultiPointEnvelopeEditor::InitAfterBuild()
{
    SmartComponent::InitAfterBuild();
    // Recorded before the points are built, because their first path update already uses
    // DrawingScale through GlowWidth.
    mReferenceHeight = getHeight();
    RebuildPoints(false);
}

void IMultiPointEnvelopeEditor::DeleteComponents()
{
    for (auto& segment : mSegments)
        removeChildComponent(segment.get());
    for (auto& marker : mMarkers)
        removeChildComponent(marker.get());
    for (auto& point : mPoints)
        removeChildComponent(point.get());
    mSegments.clear();
    mMarkers.clear();
    mPoints.clear();
    // The value arrays are left alone; only the components go, and the count follows them.
    mNbPoints = 0;
}

// Adds the component for the next free index, at the origin until it is placed. It does not touch
// mNbPoints, which callers keep in step themselves, and adds a marker only when randomness is
// shown.
void IMultiPointEnvelopeEditor::AppendPoint()
{
    const int index = static_cast<int>(mPoints.size());
    const int box = PointBoxSize();
    auto point = std::make_unique<DraggablePoint>("Point " + std::to_string(index), this, index,
                                                  juce::Point<int>(0, 0), kPointReferenceSize);
    point->setSize(box, box);
    point->SetColour(mColour);
    addAndMakeVisible(point.get());
    mPoints.push_back(std::move(point));
    if (!mShowRandomness)
        return;
    auto marker =
        std::make_unique<RandomnessMarker>("RandMarker " + std::to_string(index), index, juce::Point<int>(0, 0));
    marker->setSize(getWidth() / 4, getHeight() / 2);
    marker->SetColour(mColour);
    marker->SetPointSize(box);
    marker->SetRandomnessX(mRandomnessXValues[static_cast<std::size_t>(index)]);
    marker->SetRandomnessY(mRandomnessYValues[static_cast<std::size_t>(index)]);
    addAndMakeVisible(marker.get());
    mMarkers.push_back(std::move(marker));
}

void IMultiPointEnvelopeEditor::AppendSegmentHandle()
{
    const int segment = static_cast<int>(mSegments.size());
    // CreateSegment hands over a raw pointer that is owned from this line on.
    std::unique_ptr<BendableSegment> handle(CreateSegment("Segment " + std::to_string(segment), segment));
    const float scale = GetRenderingScale();
    handle->setSize(static_cast<int>(kHandleWidth * scale), static_cast<int>(kHandleHeight * scale));
    addAndMakeVisible(handle.get());
    // Handles go behind the points, so where the two overlap the point receives the mouse.
    handle->toBack();
    mSegments.push_back(std::move(handle));
}

// Fetches the count and the values anew and replaces all components. With inSendValues set and the
// last point fixed, that point is sent back, since its x was forced to 1 here whatever the source
// held.
void IMultiPointEnvelopeEditor::RebuildPoints(bool inSendValues)
{
    const int count = ClampedCount(ReadNbPoints());
    DeleteComponents();
    for (int i = 0; i < count; ++i)
    {
        AppendPoint();
        const auto slot = static_cast<std::size_t>(i);
        mYValues[slot] = ReadPointY(i);
        mXValues[slot] = (i == count - 1 && mLastPointFixed) ? 1.0f : ReadPointX(i);
    }
    // Set before the calls below, because SelectPoint and UpdateSegmentHandle refuse indices that
    // lie beyond mNbPoints.
    mNbPoints = count;
    for (int k = 0; k < count - 1; ++k)
    {
        AppendSegmentHandle();
        mTensionValues[static_cast<std::size_t>(k)] = ReadSegmentTension(k);
    }
    if (inSendValues && mLastPointFixed)
        SendPointValues(count - 1);
    SelectPoint(0, true);
    // Points come before handles, since each handle is placed from the centres of its two end
    // points.
    for (int i = 0; i < mNbPoints; ++i)
        UpdatePoint(i);
    for (int k = 0; k < mNbPoints - 1; ++k)
        UpdateSegmentHandle(k);
}

// Follows a count set from outside by adding or removing single points, then reads the values
// again. Nothing is notified or sent by the adding and removing, as the source already holds the
// new state.
void IMultiPointEnvelopeEditor::SetNbPoints(int inCount)
{
    const int count = ClampedCount(inCount);
    if (count == mNbPoints)
        return;
    if (count > mNbPoints)
    {
        // The segment that will join the present last point to the first added one. Going from 3
        // points to 5, the first pass uses tension 2 before point 3 and tension 3 after it, then
        // tension 3 becomes the one before point 4.
        float previous = mNbPoints < 1 ? 0.5f : ReadSegmentTension(mNbPoints - 1);
        const int margin = Margin();
        for (int j = mNbPoints; j < count; ++j)
        {
            // The last possible point has no segment after it, so no tension is read for it.
            const float tension = j < mMaxPoints - 1 ? ReadSegmentTension(j) : 0.5f;
            const int x = static_cast<int>(ReadPointX(j) * static_cast<float>(getWidth()));
            const int y = static_cast<int>((1.0f - ReadPointY(j)) * static_cast<float>(getHeight() - 2 * margin) +
                                           static_cast<float>(margin));
            AddPoint(x, y, previous, tension, false);
            previous = tension;
        }
    }
    else
    {
        // Starts at the last but one, because RemovePoint may refuse the last. From 6 points to 4
        // it removes index 4, then index 3. Which slots are lost does not matter, since the values
        // are read again below.
        for (int i = mNbPoints - 2; mNbPoints > count && i >= 0; --i)
            RemovePoint(i, false);
    }
    for (int i = 0; i < mNbPoints; ++i)
    {
        const auto slot = static_cast<std::size_t>(i);
        mXValues[slot] = ReadPointX(i);
        mYValues[slot] = ReadPointY(i);
        mRandomnessXValues[slot] = ReadRandomnessX(i);
        mRandomnessYValues[slot] = ReadRandomnessY(i);
        if (RandomnessMarker* marker = GetMarker(i))
        {
            marker->SetRandomnessX(mRandomnessXValues[slot]);
            marker->SetRandomnessY(mRandomnessYValues[slot]);
        }
        // Points that were neither added nor removed may still have new values, so all centres are
        // set from the arrays before the handles are worked out.
        const juce::Point<int> centre = PixelOfValues(i);
        mPoints[slot]->SetCentrePosition(centre.x, centre.y);
    }
    // Covers the segments up to the maximum and not just those on show.
    for (int k = 0; k < mMaxPoints - 1; ++k)
        mTensionValues[static_cast<std::size_t>(k)] = ReadSegmentTension(k);
    for (int i = 0; i < mNbPoints; ++i)
        UpdatePoint(i);
    for (int k = 0; k < mNbPoints - 1; ++k)
        UpdateSegmentHandle(k);
}

void IMultiPointEnvelopeEditor::SelectPoint(int inIndex, bool)
{
    if (inIndex < 0 || inIndex >= mNbPoints)
        return;
    // The old point is deselected before the new one is selected; the other way round, selecting
    // the same point twice would leave it unselected.
    if (DraggablePoint* previous = GetPoint(mSelectedIndex))
    {
        previous->SetSelected(false);
        if (RandomnessMarker* marker = GetMarker(mSelectedIndex))
            marker->SetSelected(false);
    }
    mSelectedIndex = inIndex;
    mPoints[static_cast<std::size_t>(inIndex)]->SetSelected(true);
    if (RandomnessMarker* marker = GetMarker(inIndex))
        marker->SetSelected(true);
}

// Inserts by x position, after any points on the same column, and returns the new index, or -1
// when the maximum is reached. The new component goes to the end of the list, the values are
// shifted to open a slot, and the points and handles from just before the slot are refreshed.
int IMultiPointEnvelopeEditor::AddPoint(int inX, int inY, float inTensionBefore, float inTensionAfter, bool inNotify)
{
    if (mNbPoints >= mMaxPoints)
        return -1;
    int insertAt = mNbPoints;
    for (int i = 0; i < mNbPoints; ++i)
        if (CentreOf(i).x > inX)
        {
            insertAt = i;
            break;
        }
    ++mNbPoints;
    AppendPoint();
    mPoints.back()->SetCentrePosition(inX, inY);
    if (mNbPoints > 1)
        AppendSegmentHandle();
    const auto at = static_cast<std::size_t>(insertAt);
    const auto last = static_cast<std::size_t>(mNbPoints - 1);
    // Opens the slot by moving later values up one place, from the end so that none is
    // overwritten. Inserting at 2 into 4 points makes last 4 and moves slots 2 and 3 to 3 and 4.
    for (auto* values : {&mXValues, &mYValues, &mRandomnessXValues, &mRandomnessYValues})
        std::move_backward(values->begin() + static_cast<long>(at), values->begin() + static_cast<long>(last),
                           values->begin() + static_cast<long>(last) + 1);
    // The split segment's tension moves up with the later ones, and both halves are then written
    // below. Inserting at 2 into 4 points moves tensions 1 and 2 to 2 and 3, then sets 1 and 2
    // from the arguments.
    if (insertAt >= 1 && mNbPoints >= 3)
        std::move_backward(mTensionValues.begin() + insertAt - 1, mTensionValues.begin() + mNbPoints - 2,
                           mTensionValues.begin() + mNbPoints - 1);
    mXValues[at] = PixelToX(inX, insertAt - 1);
    mYValues[at] = std::clamp(PixelToY(inY), 0.0f, 1.0f);
    mRandomnessXValues[at] = 0.0f;
    mRandomnessYValues[at] = 0.0f;
    if (RandomnessMarker* marker = GetMarker(insertAt))
    {
        marker->SetRandomnessX(0.0f);
        marker->SetRandomnessY(0.0f);
    }
    if (insertAt >= 1)
        mTensionValues[at - 1] = inTensionBefore;
    // A point added at the end has no segment after it, so its tension argument is not used.
    if (insertAt < mNbPoints - 1)
        mTensionValues[at] = inTensionAfter;
    // Starts one point early, because the segment that leads into the new point has changed as
    // well.
    for (int i = std::max(insertAt - 1, 0); i < mNbPoints; ++i)
        UpdatePoint(i);
    for (int k = std::max(insertAt - 1, 0); k < mNbPoints - 1; ++k)
        UpdateSegmentHandle(k);
    if (inNotify)
    {
        NotifyPointAdded(insertAt);
        SendNbPoints();
        SendValuesFrom(insertAt);
    }
    return insertAt;
}

// Does nothing at the minimum count, for an index out of range, or for a last point that is fixed
// or may not be removed. Values slide down over the removed slot and the last component is
// dropped, so the remaining components keep their indices.
void IMultiPointEnvelopeEditor::RemovePoint(int inIndex, bool inNotify)
{
    if (mNbPoints <= mMinPoints || inIndex < 0 || inIndex > mNbPoints - 1)
        return;
    if (inIndex == mNbPoints - 1 && (mLastPointFixed || !CanRemoveLastPoint()))
        return;
    const auto at = static_cast<std::size_t>(inIndex);
    const auto count = static_cast<std::size_t>(mNbPoints);
    for (auto* values : {&mXValues, &mYValues, &mRandomnessXValues, &mRandomnessYValues})
        std::move(values->begin() + static_cast<long>(at) + 1, values->begin() + static_cast<long>(count),
                  values->begin() + static_cast<long>(at));
    // The segment before the removed point keeps its tension and the one after it is lost.
    // Removing point 2 of 5 copies tension 3 into slot 2, while tension 1 now leads to the former
    // point 3. Removing the last or last but one point leaves nothing to shift.
    if (count >= 3 && at + 1 <= count - 2)
        std::move(mTensionValues.begin() + static_cast<long>(at) + 1,
                  mTensionValues.begin() + static_cast<long>(count) - 1,
                  mTensionValues.begin() + static_cast<long>(at));
    removeChildComponent(mPoints.back().get());
    mPoints.pop_back();
    if (!mSegments.empty())
    {
        removeChildComponent(mSegments.back().get());
        mSegments.pop_back();
    }
    if (!mMarkers.empty())
    {
        removeChildComponent(mMarkers.back().get());
        mMarkers.pop_back();
    }
    --mNbPoints;
    // The selected component may have been the one dropped, so the index is kept within the
    // remaining points.
    if (mSelectedIndex >= mNbPoints)
        mSelectedIndex = mNbPoints - 1;
    if (inIndex >= 1)
    {
        for (int i = inIndex - 1; i < mNbPoints; ++i)
            UpdatePoint(i);
        for (int k = inIndex - 1; k < mNbPoints - 1; ++k)
            UpdateSegmentHandle(k);
    }
    if (inNotify)
    {
        NotifyPointRemoved(inIndex);
        SendNbPoints();
        // If the last point was removed, inIndex now equals mNbPoints, and SendValuesFrom sends
        // just the new last point.
        SendValuesFrom(inIndex);
    }
}

IMultiPointEnvelopeEditor::BendableSegment* IMultiPointEnvelopeEditor::CreateSegment(const std::string& inName,
                                                                                     int inSegment)
{
    return new BendableSegment(inName, this, inSegment);
}

// Returns the column a point may take. The first stays at 0 and a fixed last one at the full
// width; the others lie between their neighbours, so the order by x is kept.
int IMultiPointEnvelopeEditor::ConstrainPointX(int inIndex, int inPixelX, bool inMoveFollowing)
{
    if (inIndex <= 0)
        return 0;
    if (inIndex == mNbPoints - 1 && mLastPointFixed)
        return getWidth();
    int bound = getWidth();
    // When the following points move along, the limit is the room the last one has left: with a
    // width of 400, this point at 100 and the last at 350, the bound is 150.
    if (inIndex < mNbPoints - 1)
        bound = inMoveFollowing ? CentreOf(inIndex).x + getWidth() - CentreOf(mNbPoints - 1).x
                                : CentreOf(inIndex + 1).x;
    if (inPixelX >= bound)
        return bound;
    return std::max(CentreOf(inIndex - 1).x, inPixelX);
}

// Writes the handle's tension back to the array in normalised form. The handle works in the range
// of mMaxTension, while the array and the Read calls use the normalised one.
void IMultiPointEnvelopeEditor::StoreSegmentTension(int inSegment)
{
    const BendableSegment* handle = GetSegmentHandle(inSegment);
    if (!handle || inSegment >= static_cast<int>(mTensionValues.size()))
        return;
    mTensionValues[static_cast<std::size_t>(inSegment)] =
        EnvelopeCurve::NormalizedFromTension(handle->GetTension(), mMaxTension);
}

void IMultiPointEnvelopeEditor::UpdatePoint(int inIndex)
{
    // The notification comes first, so the marker and the path below are worked out from the
    // centre as it stands afterwards.
    NotifyPointMoved(inIndex);
    if (RandomnessMarker* marker = GetMarker(inIndex))
    {
        const juce::Point<int> centre = CentreOf(inIndex);
        marker->SetCentrePosition(centre.x, centre.y);
        marker->SetRandomnessX(mRandomnessXValues[static_cast<std::size_t>(inIndex)]);
        marker->SetRandomnessY(mRandomnessYValues[static_cast<std::size_t>(inIndex)]);
    }
    RebuildEnvelopePath();
}

void IMultiPointEnvelopeEditor::NotifyPointMoved(int inIndex)
{
    Emit<void(int)>(Names::kPointMovedSignal, inIndex);
}

void IMultiPointEnvelopeEditor::SendValuesFrom(int inIndex)
{
    // The last point has no segment after it, so it is handled after the loop. From index 3 of 5
    // points, this sends the position, tension and randomness of 3, then the position and
    // randomness of 4.
    for (int j = inIndex; j < mNbPoints - 1; ++j)
    {
        SendPointValues(j);
        SendSegmentTension(j);
        SendRandomness(j);
    }
    SendPointValues(mNbPoints - 1);
    SendRandomness(mNbPoints - 1);
}

// Takes the tension from the array, centres the handle on the curve halfway between its two points
// and refreshes the path. An index without both end points and a handle is reported and ignored.
void IMultiPointEnvelopeEditor::UpdateSegmentHandle(int inSegment)
{
    if (inSegment < 0 || inSegment + 1 >= mNbPoints || inSegment >= static_cast<int>(mSegments.size()))
    {
        std::cout << "out of bounds dragging" << std::endl;
        return;
    }
    const juce::Point<int> from = CentreOf(inSegment);
    const juce::Point<int> to = CentreOf(inSegment + 1);
    const float xm = static_cast<float>(from.x + to.x) * 0.5f;
    const float tension = EnvelopeCurve::TensionFromNormalized(mTensionValues[static_cast<std::size_t>(inSegment)],
                                                               mMaxTension);
    // A zero tension or two points on one column need no curve: the handle goes to the average of
    // the two rows, for example 100 for rows 50 and 150.
    const float ym = (tension != 0.0f && from.x != to.x)
                         ? EnvelopeCurve::SegmentY(tension, static_cast<float>(from.x), static_cast<float>(from.y),
                                                   static_cast<float>(to.x), static_cast<float>(to.y), xm)
                         : static_cast<float>(from.y + to.y) * 0.5f;
    const float scale = GetRenderingScale();
    const float halfWidth = static_cast<float>(static_cast<int>(kHandleWidth * scale)) * 0.5f;
    const float halfHeight = static_cast<float>(static_cast<int>(kHandleHeight * scale)) * 0.5f;
    BendableSegment& handle = *mSegments[static_cast<std::size_t>(inSegment)];
    handle.setTopLeftPosition(static_cast<int>(xm - halfWidth), static_cast<int>(ym - halfHeight));
    // The path takes its tensions from the handles, so this has to happen before the rebuild on
    // the next line.
    handle.SetTension(tension);
    RebuildEnvelopePath();
}

// Gathers what the outline depends on and compares it with the set in use. It is called once per
// point and once per handle during a refresh, so unchanged inputs return early, with no repaint
// and the built path kept.
void IMultiPointEnvelopeEditor::RebuildEnvelopePath()
{
    SPathInputs& inputs = mNewPathInputs;
    inputs.mCentres.clear();
    inputs.mTensions.clear();
    for (int i = 0; i < mNbPoints; ++i)
        inputs.mCentres.push_back(CentreOf(i));
    for (int k = 0; k + 1 < mNbPoints; ++k)
        inputs.mTensions.push_back(k < static_cast<int>(mSegments.size())
                                       ? mSegments[static_cast<std::size_t>(k)]->GetTension()
                                       : 0.0f);
    inputs.mWidth = getWidth();
    inputs.mHeight = getHeight();
    inputs.mBase = mNbPoints > 0 ? BaseLine() : 0.0f;
    const std::optional<juce::Rectangle<int>> changed = ChangedArea(inputs);
    if (changed && changed->isEmpty())
        return;
    // The new inputs must be in place before the next drawing; the old set becomes the buffer that
    // the next call clears and fills.
    std::swap(mPathInputs, mNewPathInputs); // both keep room for the maximum count
    mPathStale = true;
    if (!changed)
    {
        repaint();
        return;
    }
    repaint(changed->expanded(GlowWidth()));
}

// Compares the two input sets. No value means that everything must be repainted, an empty
// rectangle that nothing changed, and any other rectangle bounds the change without the glow,
// which the caller adds.
std::optional<juce::Rectangle<int>> IMultiPointEnvelopeEditor::ChangedArea(const SPathInputs& inNew) const
{
    const SPathInputs& old = mPathInputs;
    if (old.mCentres.size() != inNew.mCentres.size() || old.mWidth != inNew.mWidth ||
        old.mHeight != inNew.mHeight || old.mBase != inNew.mBase)
        return std::nullopt;
    const std::size_t count = inNew.mCentres.size();
    for (std::size_t i = 0; i < count; ++i)
        if (old.mCentres[i].x < 0 || inNew.mCentres[i].x < 0)
            return std::nullopt; // the path ends at such a point, so a change there reaches past it
    // A segment lies between its ends' rows, and a pixel's fill changes only between the old and
    // the new line: the ends of the changed segments bound all that changes.
    std::optional<juce::Rectangle<int>> area;
    const auto include = [&](std::size_t inPoint) {
        for (const juce::Point<int> centre : {old.mCentres[inPoint], inNew.mCentres[inPoint]})
        {
            // One pixel in size, since JUCE's union ignores empty rectangles. If just the tension
            // between (100, 50) and (200, 150) changes, the area is 101 by 101 pixels from (100,
            // 50).
            const juce::Rectangle<int> spot(centre.x, centre.y, 1, 1);
            area = area ? area->getUnion(spot) : spot;
        }
    };
    const auto moved = [&](std::size_t inPoint) { return old.mCentres[inPoint] != inNew.mCentres[inPoint]; };
    const int overhang = static_cast<int>(std::ceil(kPathOverhang));
    // The flat stretch from the left edge sits at the first point's height and moves with it, so
    // the area is widened to the overhang. The last point does the same on the right.
    if (count > 0 && moved(0))
    {
        include(0);
        area = area->withLeft(std::min(area->getX(), -overhang));
    }
    if (count > 0 && moved(count - 1))
    {
        include(count - 1);
        area = area->withRight(std::max(area->getRight(), inNew.mWidth + overhang + 1));
    }
    for (std::size_t k = 0; k + 1 < count; ++k)
        if (moved(k) || moved(k + 1) || old.mTensions[k] != inNew.mTensions[k])
        {
            include(k);
            include(k + 1);
        }
    return area ? area : juce::Rectangle<int>();
}

// Builds the outline from the stored inputs: up from the base left of the component, flat to the
// first point, along the segments, then flat to the right and down to the base. Curved segments
// have a vertex per column only around inColumns, so the result is valid for that range alone,
// which is why it is recorded.
void IMultiPointEnvelopeEditor::BuildEnvelopePath(juce::Range<int> inColumns) const
{
    mPathStale = false;
    mPathColumns = inColumns;
    juce::Path& path = mEnvelopePath;
    path.clear();
    const SPathInputs& inputs = mPathInputs;
    if (inputs.mCentres.empty())
        return;
    const float base = inputs.mBase;
    juce::Point<int> reached = inputs.mCentres.front();
    path.startNewSubPath(-kPathOverhang, base);
    path.lineTo(-kPathOverhang, static_cast<float>(reached.y));
    path.lineTo(reached.toFloat());
    for (std::size_t k = 0; k + 1 < inputs.mCentres.size(); ++k)
    {
        const juce::Point<int> from = inputs.mCentres[k];
        const juce::Point<int> to = inputs.mCentres[k + 1];
        if (from.x < 0 || to.x < 0)
            break;
        const float tension = inputs.mTensions[k];
        // Two points on one column give a vertical step; there is no width over which to evaluate
        // a curve.
        if (from.x == to.x)
            path.lineTo(static_cast<float>(from.x), static_cast<float>(to.y));
        else if (std::fabs(tension) < kStraightTension)
            path.lineTo(to.toFloat());
        else
        {
            // The columns asked for and two more either side: a cut at their edges then falls
            // between two vertices on the curve, as it would with every column.
            const int first = std::max(from.x, inColumns.getStart() - 2);
            // For a segment from column 0 to 400 and columns 100 to 150 asked for, the loop runs
            // from 98 to 151. The line to the segment's end then covers the rest, outside the
            // range that will be shown.
            const int end = std::min(to.x, inColumns.getEnd() + 2);
            for (int x = first; x < end; ++x)
                path.lineTo(static_cast<float>(x + 1),
                            EnvelopeCurve::SegmentY(tension, static_cast<float>(from.x), static_cast<float>(from.y),
                                                    static_cast<float>(to.x), static_cast<float>(to.y),
                                                    static_cast<float>(x)));
            path.lineTo(to.toFloat());
        }
        // Kept for the closing stretch: if the loop stops early at a point with negative x, the
        // outline runs flat from the last point reached.
        reached = to;
    }
    const float right = static_cast<float>(inputs.mWidth) + kPathOverhang;
    path.lineTo(right, static_cast<float>(reached.y));
    path.lineTo(right, base);
}

// Reuses the built outline while the inputs are unchanged and the range fits. One built for
// columns 0 to 400 serves 100 to 150, but not the reverse. The reference is only good until the
// next build.
const juce::Path& IMultiPointEnvelopeEditor::GetEnvelopePath(juce::Range<int> inColumns) const
{
    if (mPathStale || !mPathColumns.contains(inColumns))
        BuildEnvelopePath(inColumns);
    return mEnvelopePath;
}

// Copies the part of an outline that lies between the clip's left and right edges, adding a vertex
// where a line crosses either edge. It handles straight lines only and relies on x not running
// backwards, since it stops at the first vertex beyond the right edge.
juce::Path IMultiPointEnvelopeEditor::ClipEnvelopePath(const juce::Rectangle<int>& inClip, const juce::Path& inSource,
                                                       bool inBipolar, int inHeight, bool inFillBottom, int inMargin)
{
    const float left = static_cast<float>(inClip.getX());
    const float right = static_cast<float>(inClip.getRight());
    const float base = inBipolar ? static_cast<float>(inHeight) * 0.5f
                                 : static_cast<float>(inFillBottom ? inHeight : inHeight - inMargin);
    juce::Path clipped;
    clipped.startNewSubPath(inBipolar ? left - kPathOverhang : -kPathOverhang, base);
    bool open = true;
    juce::Point<float> last;
    bool haveLast = false;
    juce::Path::Iterator it(inSource);
    while (it.next())
    {
        if (it.elementType == juce::Path::Iterator::closePath)
        {
            clipped.closeSubPath();
            open = false;
            continue;
        }
        if (it.elementType != juce::Path::Iterator::startNewSubPath && it.elementType != juce::Path::Iterator::lineTo)
            continue;
        const juce::Point<float> here(it.x1, it.y1);
        if (here.x > right)
        {
            if (haveLast && last.x <= right && it.elementType == juce::Path::Iterator::lineTo)
            {
                // The divisor cannot be zero here, as the last vertex is at or before the right
                // edge and this one is beyond it.
                const float y = last.y + (here.y - last.y) * (right - last.x) / (here.x - last.x);
                clipped.lineTo(right, y);
            }
            break;
        }
        if (here.x >= left)
        {
            if (haveLast && last.x < left && it.elementType == juce::Path::Iterator::lineTo)
            {
                // A line from (90, 40) to (110, 60) with the edge at 100 enters at y = 50.
                const float y = last.y + (here.y - last.y) * (left - last.x) / (here.x - last.x);
                clipped.lineTo(left, y);
            }
            // The result already has an open subpath that starts on the base, so the source's own
            // start is joined to it with a line. Only after a closed subpath does a new one begin.
            if (it.elementType == juce::Path::Iterator::startNewSubPath && !open)
                clipped.startNewSubPath(here);
            else
                clipped.lineTo(here);
            open = true;
        }
        last = here;
        haveLast = true;
    }
    // Drops back to the base past the right edge, so the fill's closing side stays out of the
    // visible clip.
    if (open)
    {
        clipped.lineTo(right + kPathOverhang, haveLast ? last.y : base);
        clipped.lineTo(right + kPathOverhang, base);
    }
    return clipped;
}

void IMultiPointEnvelopeEditor::Draw(juce::Graphics& inGraphics)
{
    SmartComponent::Draw(inGraphics);
    DrawEnvelope(inGraphics);
}

void IMultiPointEnvelopeEditor::DrawEnvelope(juce::Graphics& inGraphics)
{
    if (mNbPoints == 0)
        return;
    const float scale = DrawingScale();
    // Widened by the glow, because a line just outside the clip still casts its glow into it.
    const juce::Rectangle<int> clip = inGraphics.getClipBounds().expanded(GlowWidth());
    const juce::Path& path = GetEnvelopePath(clip.getHorizontalRange());
    const juce::Rectangle<int> pathBounds = path.getBounds().getSmallestIntegerContainer();
    // An outline that fits inside is drawn as it is, which saves copying it.
    const bool inside = clip.contains(pathBounds);
    const juce::Path clipped =
        inside ? juce::Path() : ClipEnvelopePath(clip, path, mBipolar, getHeight(), mFillBottom, Margin());
    const juce::Path& drawn = inside ? path : clipped;
    ALookAndFeel::getInstance()->DrawGlowingPath(inGraphics, drawn, mColour, kLineThickness * scale,
                                                 kGlowWidth * scale);
    if (!mDrawFill)
        return;
    if (mBipolar)
    {
        inGraphics.setColour(mColour);
        inGraphics.drawHorizontalLine(getHeight() / 2, 0.0f, static_cast<float>(getWidth()));
    }
    inGraphics.setColour(mColour.withAlpha(mFillAlpha));
    inGraphics.fillPath(drawn);
}

void IMultiPointEnvelopeEditor::OnResized()
{
    SmartComponent::OnResized();
    // Resizing can happen before InitAfterBuild has made any points, and then there is nothing to
    // lay out.
    if (mPoints.empty())
        return;
    const int box = PointBoxSize();
    const float scale = GetRenderingScale();
    // Sizes are set before positions: the updates below place the handles and markers in their new
    // size.
    for (auto& point : mPoints)
        point->setSize(box, box);
    for (auto& handle : mSegments)
        handle->setSize(static_cast<int>(kHandleWidth * scale), static_cast<int>(kHandleHeight * scale));
    for (auto& marker : mMarkers)
    {
        marker->setSize(getWidth() / 4, getHeight() / 2);
        marker->SetPointSize(box);
    }
    for (int i = 0; i < mNbPoints; ++i)
        UpdatePoint(i);
    for (int k = 0; k < mNbPoints - 1; ++k)
        UpdateSegmentHandle(k);
}

// A left press on the editor itself adds a point there and passes the press on to it, so the same
// gesture goes on to drag the new point.
void IMultiPointEnvelopeEditor::mouseDown(const juce::MouseEvent& inEvent)
{
    if (!isEnabled())
        return;
    SmartComponent::mouseDown(inEvent);
    widgetlog::GuardedFor(*this, "mouseDown", [&] {
        if (!inEvent.mods.isLeftButtonDown() || mNbPoints >= mMaxPoints)
            return;
        const juce::Point<int> at = inEvent.getPosition();
        // Finds the segment under the pointer: with centres at 0, 100 and 200, a press at 150
        // gives split 1. The part before the new point keeps that segment's tension. A press right
        // of every point leaves -1 and uses 0.5.
        int split = -1;
        for (int i = 0; i < mNbPoints; ++i)
            if (CentreOf(i).x > at.x)
            {
                split = i - 1;
                break;
            }
        const float before =
            split >= 0 && split < mNbPoints - 1 ? mTensionValues[static_cast<std::size_t>(split)] : 0.5f;
        mDraggedIndex = AddPoint(at.x, at.y, before, 0.5f, true);
        SelectPoint(mDraggedIndex, true);
        if (DraggablePoint* point = GetPoint(mDraggedIndex))
            point->mouseDown(inEvent.getEventRelativeTo(point));
    });
}

void IMultiPointEnvelopeEditor::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (!isEnabled())
        return;
    SmartComponent::mouseDrag(inEvent);
    widgetlog::GuardedFor(*this, "mouseDrag", [&] {
        // The point is looked up by index for each event and not kept as a pointer, since a
        // rebuild during the drag would destroy it. With no drag under way the index is -1 and
        // nothing is forwarded.
        if (DraggablePoint* point = GetPoint(mDraggedIndex))
            point->mouseDrag(inEvent.getEventRelativeTo(point));
    });
}

void IMultiPointEnvelopeEditor::mouseUp(const juce::MouseEvent& inEvent)
{
    if (!isEnabled())
        return;
    SmartComponent::mouseUp(inEvent);
    widgetlog::GuardedFor(*this, "mouseUp", [&] {
        if (DraggablePoint* point = GetPoint(mDraggedIndex))
            point->mouseUp(inEvent.getEventRelativeTo(point));
        mDraggedIndex = -1;
    });
}

void IMultiPointEnvelopeEditor::PointPressed(DraggablePoint*, int inIndex, const juce::Point<int>&,
                                             const juce::MouseEvent& inEvent)
{
    // Entering the point had stored the previous selection; pressing makes this point the one that
    // stays selected when the pointer leaves.
    mSelectionToRestore = inIndex;
    // A right press only marks the point, and PointReleased removes it. The first point cannot be
    // marked.
    if (inIndex > 0 && inIndex < mNbPoints && inEvent.mods.isRightButtonDown())
        mRemovalPending = true;
}

// Limits the wanted position to the neighbours, stores it as values and refreshes the view. The
// parameters follow at once, or on release when the set-on-mouse-up option is on.
void IMultiPointEnvelopeEditor::PointDragged(DraggablePoint*, int inIndex, const juce::Point<int>& inWantedCentre,
                                             const juce::MouseEvent&)
{
    if (inIndex < 0 || inIndex >= mNbPoints)
        return;
    const int px = ConstrainPointX(inIndex, inWantedCentre.x, false);
    const auto slot = static_cast<std::size_t>(inIndex);
    mXValues[slot] = PixelToX(px, inIndex - 1);
    mYValues[slot] = std::clamp(PixelToY(inWantedCentre.y), 0.0f, 1.0f);
    UpdatePoint(inIndex);
    NotifyPointMoved(inIndex);
    if (!mSetValueOnMouseUp)
        SendPointValues(inIndex);
}

void IMultiPointEnvelopeEditor::PointReleased(DraggablePoint*, int inIndex, const juce::Point<int>&)
{
    // Sent before any removal, because afterwards the index belongs to another point.
    if (mSetValueOnMouseUp)
        SendPointValues(inIndex);
    if (mRemovalPending)
    {
        // Cleared even if RemovePoint then refuses, so the mark cannot carry over to the next
        // release.
        mRemovalPending = false;
        RemovePoint(inIndex, true);
    }
}

void IMultiPointEnvelopeEditor::PointMouseEnter(DraggablePoint*, int inIndex, const juce::MouseEvent&)
{
    // Hovering selects a point for the time being; the selection before it is remembered for
    // PointMouseExit, unless a press replaces it.
    mSelectionToRestore = mSelectedIndex;
    SelectPoint(inIndex, true);
}

void IMultiPointEnvelopeEditor::PointMouseExit(DraggablePoint*, int, const juce::MouseEvent&)
{
    SelectPoint(mSelectionToRestore, true);
}

void IMultiPointEnvelopeEditor::PointDoubleClicked(DraggablePoint*, int inIndex, const juce::MouseEvent&)
{
    if (inIndex < 0 || inIndex >= mNbPoints)
        return;
    // Resets the height alone: to the middle in bipolar mode, otherwise to the bottom. The x value
    // is kept, and the result is sent at once even when values are otherwise held until release.
    mYValues[static_cast<std::size_t>(inIndex)] = mBipolar ? 0.5f : 0.0f;
    SendPointValues(inIndex);
    UpdatePoint(inIndex);
    NotifyPointMoved(inIndex);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
