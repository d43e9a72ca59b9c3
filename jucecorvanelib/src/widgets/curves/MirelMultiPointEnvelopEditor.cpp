/*
 * Shows an envelope as points joined by bendable segments, lets the mouse edit it, and keeps it in
 * step with a set of parameters. ParameterChanged fills points and tensions from stored values;
 * mouse actions change them and send them back. mLastActiveIndex splits mPoints into the active
 * points, whose first and last stand at the side edges, and the hidden rest. A parameter belongs
 * to a place in that order, not to a point object, so adding or removing a point shifts tensions,
 * sorts, renumbers through PinEndPoints and then sends. InitAfterBuild must run once the size and
 * the parents are known.
 */
#include "jucecorvanelib/src/widgets/curves/MirelMultiPointEnvelopEditor.h"

#include "basictools/CException.h"
#include "basictools/NumberText.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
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
#include <cstring>
#include <iostream>
#include <limits>
#include <stdexcept>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;

namespace {

// Component positions are top-left corners, so these halves turn them into centres and back.
constexpr int kHalfPoint = MirelMultiPointEnvelopEditor::kPointSize / 2;
constexpr int kHalfHandleWidth = MirelMultiPointEnvelopEditor::kHandleWidth / 2;
constexpr int kHalfHandleHeight = MirelMultiPointEnvelopEditor::kHandleHeight / 2;

// A share of a span, 0 for an empty span.
float Fraction(float inPart, int inSpan)
{
    return inSpan > 0 ? inPart / static_cast<float>(inSpan) : 0.0f;
}

// The least room between two vertical grid lines, in pixels: closer units share a line.
constexpr float kMinGridSpacing = 4.0f;

// The length of each of the grid's dashes and of the gaps between them.
constexpr float kDash = 6.0f;

// A grid line along one axis, at inAcross on the other, from inFrom to inTo: only the part the
// clip shows (inClipFrom .. inClipTo), started at the dash that part begins in, so that a paint's
// work follows what is visible however long the line.
void DrawVisibleDashes(juce::Graphics& inGraphics, const std::vector<float>& inDashes, bool inVertical, float inAcross,
                       float inFrom, float inTo, float inClipFrom, float inClipTo)
{
    // Whole dashes left of the clip are skipped: from 0 with the clip at 20, floor(20 / 6) = 3
    // dashes go and the line starts at 18.
    const double skipped = std::max(0.0, std::floor((static_cast<double>(inClipFrom) - inFrom) / kDash));
    const float start = inFrom + static_cast<float>(skipped * kDash);
    const float end = std::min(inTo, inClipTo);
    if (inDashes.empty() || !(start < end))
        return;
    // The start index keeps the dash and gap pattern where a line drawn from inFrom would have it:
    // after 3 skipped entries it begins with entry 3, a gap. The remainder keeps the index inside
    // the list, as drawDashedLine requires.
    const int index = static_cast<int>(std::fmod(skipped, static_cast<double>(inDashes.size())));
    const juce::Line<float> line = inVertical ? juce::Line<float>(inAcross, start, inAcross, end)
                                              : juce::Line<float>(start, inAcross, end, inAcross);
    inGraphics.drawDashedLine(line, inDashes.data(), static_cast<int>(inDashes.size()), 1.0f, index);
}

// The leading number of an attribute's text, or the default without the attribute. A number no
// float holds (NaN, inf, 1e39) is refused: every paint and drag divides by these values.
float NumberAttribute(const rapidxml::xml_node<char>* inNode, const char* inName, float inDefault)
{
    const auto* attribute = xml_tools::FindAttribute(inNode, inName);
    return attribute ? xml_tools::LeadingFloat(attribute) : inDefault;
}

} // namespace

// The centre is kept twice: in pixels as the component's position, and as a share of the owner's
// size for later resizes. In an owner 400 wide, a centre at 100 is stored as 0.25. While the owner
// has no size the share is not set here.
MirelDraggablePoint::MirelDraggablePoint(const std::string& inName, Owner* inOwner, int inIndex,
                                         const juce::Point<int>& inCentre, int inSize)
    : SmartComponent(inName), mOwner(inOwner), mIndex(inIndex)
{
    setSize(inSize, inSize);
    const juce::Point<int> owner = OwnerSize();
    if (owner.x > 0 && owner.y > 0)
        mRelativeCentre = {static_cast<float>(inCentre.x) / static_cast<float>(owner.x),
                           static_cast<float>(inCentre.y) / static_cast<float>(owner.y)};
    setTopLeftPosition(inCentre.x - inSize / 2, inCentre.y - inSize / 2);
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
    // Draw depends on isMouseOverOrDragging, so the point must repaint when the mouse comes or
    // goes.
    setRepaintsOnMouseActivity(true);
}

// The owner is known only through its interface, so its size comes from a cast to Component. An
// owner that is no component counts as 0 by 0, which the callers treat as having no size.
juce::Point<int> MirelDraggablePoint::OwnerSize() const
{
    const auto* owner = dynamic_cast<const juce::Component*>(mOwner);
    return owner ? juce::Point<int>(owner->getWidth(), owner->getHeight()) : juce::Point<int>();
}

// Both far edges are allowed, so a centre may lie exactly at the owner's width or height. The
// inner max keeps the upper bound from falling below 0, which std::clamp does not permit.
juce::Point<int> MirelDraggablePoint::Clamped(juce::Point<int> inCentre) const
{
    const juce::Point<int> owner = OwnerSize();
    return {std::clamp(inCentre.x, 0, std::max(0, owner.x)), std::clamp(inCentre.y, 0, std::max(0, owner.y))};
}

// Takes the centre as given, without clamping: the editor relies on this to park points one pixel
// beyond its right edge. The width serves for both axes because a point is square.
void MirelDraggablePoint::SetCentrePosition(int inX, int inY)
{
    const juce::Point<int> owner = OwnerSize();
    if (owner.x > 0 && owner.y > 0)
        mRelativeCentre = {static_cast<float>(inX) / static_cast<float>(owner.x),
                           static_cast<float>(inY) / static_cast<float>(owner.y)};
    setTopLeftPosition(inX - getWidth() / 2, inY - getWidth() / 2);
}

// Moves one axis and leaves the other's share untouched, so a sideways move adds no rounding to
// the height.
void MirelDraggablePoint::SetCentreX(int inX)
{
    const juce::Point<int> owner = OwnerSize();
    if (owner.x > 0)
        mRelativeCentre.x = static_cast<float>(inX) / static_cast<float>(owner.x);
    setTopLeftPosition(inX - getWidth() / 2, getY());
}

void MirelDraggablePoint::SetCentreY(int inY)
{
    const juce::Point<int> owner = OwnerSize();
    if (owner.y > 0)
        mRelativeCentre.y = static_cast<float>(inY) / static_cast<float>(owner.y);
    setTopLeftPosition(getX(), inY - getWidth() / 2);
}

// Turns the stored shares back into pixels for the owner's present size. A point parked at 401 of
// 400 has the share 1.0025 and lands at 802 of 800, still outside. If the owner shrinks to nothing
// the centre goes to 0 but the shares stay, because SetCentrePosition does not store them then,
// and the next real size restores the point.
void MirelDraggablePoint::RestoreRelativePosition()
{
    const juce::Point<int> owner = OwnerSize();
    SetCentrePosition(static_cast<int>(static_cast<float>(owner.x) * mRelativeCentre.x),
                      static_cast<int>(static_cast<float>(owner.y) * mRelativeCentre.y));
}

void MirelDraggablePoint::mouseEnter(const juce::MouseEvent& inEvent)
{
    widgetlog::GuardedFor(*this, "mouseEnter", [&] {
        setMouseCursor(juce::MouseCursor::DraggingHandCursor);
        mOwner->PointMouseEnter(this, mIndex, inEvent);
    });
}

void MirelDraggablePoint::mouseExit(const juce::MouseEvent& inEvent)
{
    widgetlog::GuardedFor(*this, "mouseExit", [&] {
        setMouseCursor(juce::MouseCursor::NormalCursor);
        mOwner->PointMouseExit(this, mIndex, inEvent);
    });
}

void MirelDraggablePoint::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    widgetlog::GuardedFor(*this, "mouseDown", [&] {
        // The start is stored before the owner is told, since the owner may move this point in
        // answer to the press.
        mDragStart = GetCentre();
        mOwner->PointPressed(this, mIndex, Clamped(GetCentre()), inEvent);
    });
}

void MirelDraggablePoint::mouseDrag(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDrag(inEvent);
    widgetlog::GuardedFor(*this, "mouseDrag", [&] {
        // Each drag is counted from the centre at the press, not from the last position, so
        // clamping does not add up. Pressed at y 50 and dragged by -80, the point stops at 0, and
        // it follows the mouse again once the offset is above -50. mIndex is read at each event
        // because the owner may renumber the points.
        mOwner->PointDragged(this, mIndex, Clamped(mDragStart + inEvent.getOffsetFromDragStart()));
    });
}

void MirelDraggablePoint::mouseUp(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseUp(inEvent);
    widgetlog::GuardedFor(*this, "mouseUp", [&] { mOwner->PointReleased(this, mIndex, Clamped(GetCentre())); });
}

void MirelDraggablePoint::mouseDoubleClick(const juce::MouseEvent& inEvent)
{
    widgetlog::GuardedFor(*this, "mouseDoubleClick", [&] { mOwner->PointDoubleClicked(this, mIndex, inEvent); });
}

void MirelDraggablePoint::Draw(juce::Graphics& inGraphics)
{
    if (mVisibleOnlyOnHover && !isMouseOverOrDragging())
        return;
    const juce::Colour fill = mHighlighted ? mColour : mColour.withAlpha(0.3f);
    inGraphics.setColour(mColour);
    const float w = static_cast<float>(getWidth());
    // The visible shape takes the middle 40 percent of the component, and the rest is room to grab
    // it. At a width of 26 the shape starts at 7.8, is 10.4 across and has an outline of 1.
    const float o = 0.3f * w;
    const float d = w - 2.0f * o;
    const float thickness = w / 26.0f;
    if (mShape == kCircle)
    {
        inGraphics.drawEllipse(o, o, d, d, thickness);
        inGraphics.setColour(fill);
        inGraphics.fillEllipse(o, o, d, d);
        // Only a circle shows the selection, as a thin ring 3 pixels inside the component's edge.
        if (mSelected)
        {
            inGraphics.setColour(mColour);
            inGraphics.drawEllipse(3.0f, 3.0f, w - 6.0f, w - 6.0f, 0.8f);
        }
    }
    else if (mShape == kSquare)
    {
        inGraphics.drawRect(o, o, d, d, thickness);
        inGraphics.setColour(fill);
        inGraphics.fillRect(o, o, d, d);
    }
}

// A segment keeps its index for life. When points are added or removed, the editor moves tensions
// from segment to segment instead of reordering these objects.
MirelMultiPointEnvelopEditor::BendableSegment::BendableSegment(const std::string& inName,
                                                               MirelMultiPointEnvelopEditor* inEditor,
                                                               std::uint32_t inIndex)
    : SmartComponent(inName), mEditor(inEditor), mIndex(inIndex)
{
    setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    setBounds(0, 0, kHandleWidth, kHandleHeight);
}

void MirelMultiPointEnvelopEditor::BendableSegment::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    if (inEvent.mods.isLeftButtonDown())
        mDragStart = getPosition();
}

// Only the vertical distance counts, since the handle's x follows from the two points it lies
// between.
void MirelMultiPointEnvelopEditor::BendableSegment::mouseDrag(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDrag(inEvent);
    widgetlog::GuardedFor(*this, "mouseDrag", [&] {
        if (inEvent.mods.isLeftButtonDown())
            mEditor->MoveSegmentHandle(mIndex, mDragStart.y + inEvent.getDistanceFromDragStartY());
    });
}

void MirelMultiPointEnvelopEditor::BendableSegment::mouseDoubleClick(const juce::MouseEvent&)
{
    widgetlog::GuardedFor(*this, "mouseDoubleClick", [&] {
        // The tension must be reset first: both the placing and the sending read it from this
        // segment.
        mTension = 0.0f;
        mEditor->PlaceSegmentHandle(mIndex);
        mEditor->SendSegmentTension(mIndex);
        mEditor->repaint();
    });
}

void MirelMultiPointEnvelopEditor::BendableSegment::Draw(juce::Graphics& inGraphics)
{
    // Two small wedges, one pointing up and one down, in fixed pixels that do not follow the
    // handle's size constants.
    juce::Path arrows;
    arrows.addQuadrilateral(10.0f, 11.0f, 11.0f, 11.0f, 14.0f, 14.0f, 7.0f, 14.0f);
    arrows.addQuadrilateral(7.0f, 21.0f, 14.0f, 21.0f, 11.0f, 24.0f, 10.0f, 24.0f);
    inGraphics.setColour(mEditor->GetSegmentColour().brighter(0.4f));
    inGraphics.fillPath(arrows);
}

// The order of inParamIds matters: points first, then segments, possibly with the last-active
// parameter among them, and the main parameter at the end. With 9 ids and inMaxPoints 4, 8 ids are
// listed, the first 4 are points, and the other 4 give 3 segments if one of them is the
// last-active id.
MirelMultiPointEnvelopEditor::MirelMultiPointEnvelopEditor(const std::string& inName,
                                                           DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                                           const std::vector<std::uint32_t>& inParamIds,
                                                           std::uint64_t inMaxPoints, std::uint32_t inMainParamId,
                                                           std::uint32_t inLastActiveParamId)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamIds, this), mMainParamId(inMainParamId),
      mLastActiveParamId(inLastActiveParamId)
{
    // The list ends with the main parameter, which is no point.
    const std::size_t listed = inParamIds.empty() ? 0 : inParamIds.size() - 1;
    const std::size_t points = static_cast<std::size_t>(std::min<std::uint64_t>(inMaxPoints, listed));
    mPointParamIds.assign(inParamIds.begin(), inParamIds.begin() + static_cast<std::ptrdiff_t>(points));
    if (mPointParamIds.size() < 2)
        throw std::logic_error("MirelMultiPointEnvelopEditor needs at least 2 points (" + getName().toStdString() + ": max-points and the parameter list)");
    // Reading up to end() - 1 is valid because the check above has already refused a list too
    // short to hold two points and the main parameter.
    std::copy_if(inParamIds.begin() + static_cast<std::ptrdiff_t>(points), inParamIds.end() - 1,
                 std::back_inserter(mSegmentParamIds),
                 [inLastActiveParamId](std::uint32_t inId) { return inId != inLastActiveParamId; });
    if (mSegmentParamIds.empty())
        throw std::logic_error("MirelMultiPointEnvelopEditor needs at least 1 segment (" + getName().toStdString() + ": max-points and the parameter list)");
    setMouseCursor(juce::MouseCursor::CrosshairCursor);
    for (std::size_t k = 0; k < mSegmentParamIds.size(); ++k)
    {
        // All segments exist from the start, hidden until placed, while points are created as
        // their values arrive. Code that uses both must therefore allow for fewer points than
        // segments.
        mSegments.push_back(std::make_unique<BendableSegment>("MirelMultiPointEnvelopEditorSegment" + std::to_string(k),
                                                              this, static_cast<std::uint32_t>(k)));
        addChildComponent(mSegments.back().get());
    }
    mPoints.reserve(mPointParamIds.size());
}

MirelMultiPointEnvelopEditor::~MirelMultiPointEnvelopEditor()
{
    // The timer is stopped while the members its callback uses still exist.
    stopTimer();
}

// The caller owns the returned editor. Until the release at the end a unique_ptr holds it, so an
// exception from reading an attribute does not leak it.
MirelMultiPointEnvelopEditor* MirelMultiPointEnvelopEditor::Create(rapidxml::xml_node<char>* inNode,
                                                                   const std::string& inName,
                                                                   DeclarativeUI::SShared& ioShared)
{
    const auto* segmentColour = xml_tools::FindAttribute(inNode, Names::kSegmentColor);
    const juce::Colour segment =
        segmentColour ? AColour::ColourFromAttribute(segmentColour, ioShared) : juce::Colour(0x00000000);
    const auto* maxPoints = xml_tools::FindAttribute(inNode, Names::kMaxPoints);
    // The attribute is needed in practice: without it the count is 0, and the constructor throws
    // for fewer than 2 points.
    const int points = maxPoints ? xml_tools::LeadingInt(maxPoints) : 0;
    const DeclarativeUI::ParametersAttributes params(inNode, inName, ioShared);
    std::vector<std::uint32_t> ids = params.mParamIds;
    // The constructor expects the main parameter as the last id.
    ids.push_back(params.mParamId);
    std::uint32_t lastActive = 0;
    const auto titled = std::find(params.mParamNames.begin(), params.mParamNames.end(),
                                  Names::kEnvelopLastActivePointIndexParam);
    // A title's place in the name list is used as the place of its id, so it counts only while the
    // id list reaches that far.
    if (titled != params.mParamNames.end() &&
        static_cast<std::size_t>(titled - params.mParamNames.begin()) < params.mParamIds.size())
        lastActive = params.mParamIds[static_cast<std::size_t>(titled - params.mParamNames.begin())];
    else if (ioShared.mGetParamIdFromName)
    {
        // An entry without that title may still bind the parameter of that name.
        try
        {
            bool internal = false;
            const std::uint32_t named =
                ioShared.mGetParamIdFromName(inName, Names::kEnvelopLastActivePointIndexParam, internal);
            // An id found by name is accepted only if it is one of this widget's own parameters.
            // Otherwise lastActive stays 0, and InitAfterBuild then skips that parameter.
            if (std::find(params.mParamIds.begin(), params.mParamIds.end(), named) != params.mParamIds.end())
                lastActive = named;
        }
        catch (const std::exception&)
        {
            // No parameter bears that name.
        }
    }
    // A negative count becomes 0 before the cast; cast directly, -1 would turn into a huge
    // unsigned number and take every listed id as a point.
    auto editor = std::make_unique<MirelMultiPointEnvelopEditor>(inName, ioShared.mParamControllerGenerator, ids,
                                                                 static_cast<std::uint64_t>(std::max(points, 0)),
                                                                 params.mParamId, lastActive);
    editor->SetSegmentColour(segment);
    const auto* cursorWidth = xml_tools::FindAttribute(inNode, Names::kCursorWidth);
    // The cursor is a rectangle of that width: one no layout holds overflows its far edge.
    if (cursorWidth)
        editor->SetCursorWidth(
            xml_tools::LeadingInt(cursorWidth, 0, static_cast<int>(DeclarativeUI::UIBuilderUtils::kMaxExtent)));
    // The value is the time between two timer ticks in milliseconds, so a larger number means
    // fewer cursor steps: 50 gives about 20 a second.
    editor->SetCursorRate(NumberAttribute(inNode, Names::kCursorRate, 50.0f));
    if (const auto* cursorColour = xml_tools::FindAttribute(inNode, Names::kCursorColor))
        editor->SetCursorColour(AColour::ColourFromAttribute(cursorColour, ioShared));
    editor->SetMinX(NumberAttribute(inNode, Names::kMinX, 0.0f));
    editor->SetMinY(NumberAttribute(inNode, Names::kMinY, -1.0f));
    editor->SetMaxX(NumberAttribute(inNode, Names::kMaxX, 40.0f));
    editor->SetMaxY(NumberAttribute(inNode, Names::kMaxY, 1.0f));
    editor->SetMaxTension(NumberAttribute(inNode, Names::kMaxTension, 10.0f));
    return editor.release();
}

// Returns null for a point whose value has not arrived yet, even if its parameter exists.
MirelDraggablePoint* MirelMultiPointEnvelopEditor::GetPoint(std::size_t inIndex) const
{
    return inIndex < mPoints.size() ? mPoints[inIndex].get() : nullptr;
}

MirelMultiPointEnvelopEditor::BendableSegment* MirelMultiPointEnvelopEditor::GetSegment(std::size_t inIndex) const
{
    return inIndex < mSegments.size() ? mSegments[inIndex].get() : nullptr;
}

// Maps the normalized bend 0 .. 1 to the parameter's range, turned round: 0 gives +mMaxTension and
// 1 gives -mMaxTension. With a maximum of 10, a bend of 0.25 gives 10 - 20 * 0.25 = 5.
float MirelMultiPointEnvelopEditor::ValueFromTension(float inTension) const
{
    return mMaxTension + (-2.0f * mMaxTension) * EnvelopeCurve::NormalizedBend(inTension);
}

// The way back from ValueFromTension: with a maximum of 10, the value 5 gives (5 - 10) / -20 =
// 0.25, a quarter of the way from mFirst to mSecond. A maximum of 0 leaves no span to divide by,
// and the result is mFirst.
float MirelMultiPointEnvelopEditor::TensionFromValue(float inValue) const
{
    const EnvelopeCurve::BendRange& range = EnvelopeCurve::kBendRange;
    const float span = -2.0f * mMaxTension;
    return range.mFirst + (range.mSecond - range.mFirst) * (span != 0.0f ? (inValue - mMaxTension) / span : 0.0f);
}

// Switches unit at ten seconds: 2.5 becomes "2500 ms" and 12.5 becomes "12.500 s".
std::string MirelMultiPointEnvelopEditor::FormatTime(double inSeconds)
{
    return inSeconds < 10.0 ? numbertext::FixedText(inSeconds * 1000.0, 0) + " ms"
                            : numbertext::FixedText(inSeconds, 3) + " s";
}

// The highest index the last active point may have. Segment k joins points k and k + 1, so both
// lists set a limit: 8 points with 5 segments allow index 5, the end of segment 4.
std::uint64_t MirelMultiPointEnvelopEditor::MaxActiveIndex() const
{
    return mPoints.empty() ? 0 : std::min<std::uint64_t>(mPoints.size() - 1, mSegments.size());
}

// Sets all three labels anew, to null where none is found; a null component leaves them as they
// were.
void MirelMultiPointEnvelopEditor::FindLabels(DeclarativeUI::SmartComponent* inComponent)
{
    if (inComponent == nullptr)
        return;
    const std::string name = getName().toStdString();
    mTimeLabel = inComponent->FindChild(name + "_XLabel", true, 0);
    mValueLabel = inComponent->FindChild(name + "_YLabel", true, 0);
    mCursorLabel = inComponent->FindChild(name + "_CursorLabel", true, 0);
}

void MirelMultiPointEnvelopEditor::InitAfterBuild()
{
    SmartComponent::InitAfterBuild();
    // DrawEnvelope measures later heights against this one to scale the curve's stroke.
    mInitialHeight = getHeight();
    auto* parent = dynamic_cast<DeclarativeUI::SmartComponent*>(getParentComponent());
    FindLabels(parent);
    // The time label alone decides whether the search goes one level up. That second search
    // replaces the results for all three labels.
    if (parent != nullptr && mTimeLabel == nullptr)
        FindLabels(dynamic_cast<DeclarativeUI::SmartComponent*>(parent->getParentComponent()));
    const auto dashes = [](int inLength) {
        int n = inLength / static_cast<int>(kDash);
        // The count is made odd, so the list begins and ends with a dash: a length of 100 gives
        // 16, raised to 17.
        if (n % 2 == 0)
            ++n;
        return std::vector<float>(static_cast<std::size_t>(std::max(n, 0)), kDash);
    };
    mVerticalDashes = dashes(getHeight());
    mHorizontalDashes = dashes(getWidth());
    // No notification comes for values already stored: the editor takes them now, in the order
    // the framework delivers changes, so a stored envelope shows when the editor opens.
    for (const std::uint32_t id : mPointParamIds)
        ParameterChanged(id);
    for (const std::uint32_t id : mSegmentParamIds)
        ParameterChanged(id);
    // This has to follow the points and tensions. Without points the index is ignored, and handles
    // are placed from the tensions set just before.
    if (mLastActiveParamId != 0)
        ParameterChanged(mLastActiveParamId);
    ParameterChanged(mMainParamId);
}

// A new point waits hidden in the bottom right corner. Its index is its place in mPoints at this
// moment; PinEndPoints renews it after each sort.
void MirelMultiPointEnvelopEditor::AddPoint()
{
    const std::size_t index = mPoints.size();
    mPoints.push_back(std::make_unique<MirelDraggablePoint>("Point " + std::to_string(index), this,
                                                            static_cast<int>(index),
                                                            juce::Point<int>(getWidth(), getHeight()), kPointSize));
    addChildComponent(mPoints.back().get());
}

// Moves only the pointers, so references to points stay valid. Points with equal x may end in
// either order, and the points' own indexes are out of date until PinEndPoints runs.
void MirelMultiPointEnvelopEditor::SortPoints()
{
    std::sort(mPoints.begin(), mPoints.end(),
              [](const std::unique_ptr<MirelDraggablePoint>& inA, const std::unique_ptr<MirelDraggablePoint>& inB) {
                  return inA->GetCentreX() < inB->GetCentreX();
              });
}

// Puts the first and last active points on the side edges, then shows the active points, hides the
// rest and renumbers them all. mLastActiveIndex must already be a valid index into mPoints. Pass
// false when the points are in order already; with true they are sorted after the pinning.
void MirelMultiPointEnvelopEditor::PinEndPoints(bool inSort)
{
    if (mPoints.empty())
        return;
    mPoints.front()->SetCentreX(0);
    mPoints[static_cast<std::size_t>(mLastActiveIndex)]->SetCentreX(getWidth());
    if (inSort)
        SortPoints();
    if (mLastActiveIndex < mPoints.size())
        for (std::size_t k = 0; k < mPoints.size(); ++k)
            mPoints[k]->setVisible(k <= mLastActiveIndex);
    for (std::size_t k = 0; k < mPoints.size(); ++k)
        mPoints[k]->SetIndex(static_cast<int>(k));
}

// Sends the index as a share of the highest index: 3 among 9 points is 3 / 8 = 0.375.
// ParameterChanged multiplies by the same number.
void MirelMultiPointEnvelopEditor::SendLastActiveIndex()
{
    SetValue(mLastActiveParamId, false,
             mPoints.size() > 1 ? static_cast<float>(mLastActiveIndex) / static_cast<float>(mPoints.size() - 1) : 0.0f);
}

// Needs at least one point. A spare hidden point is brought to the given place; if none is left,
// the last active point takes the given height and stays at the right edge.
void MirelMultiPointEnvelopEditor::ActivatePointAt(int inX, int inY)
{
    if (mLastActiveIndex >= MaxActiveIndex())
        mPoints[static_cast<std::size_t>(mLastActiveIndex)]->SetCentrePosition(getWidth(), inY);
    else
    {
        ++mLastActiveIndex;
        // The point just after the active ones is the spare. It is still last in the list here, so
        // the loop below sees the earlier points in their old order.
        mPoints[static_cast<std::size_t>(mLastActiveIndex)]->SetCentrePosition(inX, inY);
        // The segments right of the new point move one place on; the new one is straight.
        float carry = 0.0f;
        // With points at 0, 100 and 400, tensions 2 and 5, and a click at 50, segment 1 becomes 0
        // and segment 2 takes the 5, giving 2, 0, 5. The segment left of the new point keeps its
        // bend. After the sort the indexes would no longer match the old segments.
        for (std::size_t k = 0; k < mLastActiveIndex; ++k)
            if (mPoints[k]->GetCentreX() > inX)
            {
                const float tension = mSegments[k]->GetTension();
                mSegments[k]->SetTension(carry);
                carry = tension;
            }
        SortPoints();
        PinEndPoints(false);
        SendLastActiveIndex();
    }
    // Handles come after the sort and the shift, since their places depend on both point order and
    // tension.
    for (std::size_t i = 0; i + 1 < mSegments.size(); ++i)
        PlaceSegmentHandle(i);
    mSegments.back()->setVisible(false);
    repaint();
}

// The first and last active points cannot be removed. The point is hidden and parked, not
// destroyed, which matters because this can run inside that point's own mouse press.
void MirelMultiPointEnvelopEditor::RemovePoint(std::size_t inIndex)
{
    if (inIndex == 0 || inIndex >= mLastActiveIndex)
        return;
    // Segments right of the point move one place down and the one starting at it is dropped. With
    // last index 4 and point 2 removed, segment 2 takes the tension of segment 3; segment 1 keeps
    // its bend and now reaches the next point.
    for (std::size_t k = inIndex; k + 2 <= mLastActiveIndex; ++k)
        mSegments[k]->SetTension(mSegments[k + 1]->GetTension());
    MirelDraggablePoint& point = *mPoints[inIndex];
    point.setVisible(false);
    // One pixel beyond the right edge sorts the point behind the last active one, which stands at
    // the edge itself. For a range of -1 .. 1 the height is the middle.
    point.SetCentrePosition(getWidth() + 1,
                            static_cast<int>(static_cast<float>(getHeight()) *
                                             (mMaxY != mMinY ? (0.0f - mMinY) / (mMaxY - mMinY) : 0.0f)));
    // The index drops before PinEndPoints runs, which uses it to choose the point to pin right and
    // the ones to show.
    --mLastActiveIndex;
    SortPoints();
    PinEndPoints(false);
    SendLastActiveIndex();
    UpdateSegmentHandles();
    repaint();
}

// The handle sits halfway between the two points in x, and in y at the share of the height that
// its tension gives. For ends at 100 and 200 and a share of 0.25 its centre is at 125. It shows
// only if the segment is active.
void MirelMultiPointEnvelopEditor::PlaceSegmentHandle(std::size_t inIndex)
{
    if (inIndex + 1 >= mPoints.size() || inIndex >= mSegments.size())
    {
        std::cout << "out of bounds dragging" << std::endl;
        return;
    }
    const MirelDraggablePoint& a = *mPoints[inIndex];
    const MirelDraggablePoint& b = *mPoints[inIndex + 1];
    BendableSegment& handle = *mSegments[inIndex];
    const int hx = (a.getX() + b.getX() + kPointSize) / 2 - kHalfHandleWidth;
    const int ca = a.getY() + kHalfPoint;
    const int cb = b.getY() + kHalfPoint;
    const float tension = handle.GetTension();
    const int hy = tension == 0.0f ? (ca + cb) / 2 - kHalfHandleHeight
                                   : static_cast<int>(ca + (cb - ca) * EnvelopeCurve::HandleShare(tension) -
                                                      kHalfHandleHeight);
    handle.setTopLeftPosition(hx, hy);
    handle.setVisible(inIndex < mLastActiveIndex);
}

// Moving point i affects the segment ending at it, i - 1, and the one starting at it, i. The first
// check also keeps 0 - 1 from wrapping to a huge index.
void MirelMultiPointEnvelopEditor::PlaceSegmentHandlesAround(std::size_t inIndex)
{
    if (inIndex > 0)
        PlaceSegmentHandle(inIndex - 1);
    if (inIndex < mSegments.size())
        PlaceSegmentHandle(inIndex);
    repaint();
}

void MirelMultiPointEnvelopEditor::UpdateSegmentHandles()
{
    // The constructor guarantees at least one segment, so size() - 1 cannot wrap. The last segment
    // is left out: with 5 segments and last index 5, handles 0 to 3 are placed.
    const std::size_t shown = static_cast<std::size_t>(std::min<std::uint64_t>(mSegments.size() - 1, mLastActiveIndex));
    for (std::size_t i = 0; i < mSegments.size(); ++i)
    {
        if (i < shown)
            PlaceSegmentHandle(i);
        else
            mSegments[i]->setVisible(false);
    }
}

// The two ends must differ in height, as their distance is the divisor; MoveSegmentHandle checks
// this first. For ends at 100 and 200 and a handle centred at 125, share is 0.75 and 1 - 0.75 =
// 0.25 is the distance from the first point, the measure PlaceSegmentHandle uses.
void MirelMultiPointEnvelopEditor::SetTensionFromHandle(std::size_t inIndex)
{
    const int ca = mPoints[inIndex]->getY() + kHalfPoint;
    const int cb = mPoints[inIndex + 1]->getY() + kHalfPoint;
    BendableSegment& handle = *mSegments[inIndex];
    const float share = std::abs(static_cast<float>(handle.getY() + kHalfHandleHeight - cb) / static_cast<float>(ca - cb));
    handle.SetTension(EnvelopeCurve::TensionAtHandleShare(1.0f - share));
    SendSegmentTension(inIndex);
    repaint();
}

void MirelMultiPointEnvelopEditor::MoveSegmentHandle(std::size_t inIndex, int inY)
{
    if (inIndex + 1 >= mPoints.size() || inIndex >= mSegments.size())
        return;
    const int ca = mPoints[inIndex]->getY() + kHalfPoint;
    const int cb = mPoints[inIndex + 1]->getY() + kHalfPoint;
    // Between ends of equal height every handle position means the same, so there is no tension to
    // read from it.
    if (ca == cb)
        return;
    BendableSegment& handle = *mSegments[inIndex];
    // The clamp works on the handle's centre, hence the half height added before and taken off
    // after.
    handle.setTopLeftPosition(handle.getX(),
                              std::clamp(inY + kHalfHandleHeight, std::min(ca, cb), std::max(ca, cb)) - kHalfHandleHeight);
    SetTensionFromHandle(inIndex);
}

void MirelMultiPointEnvelopEditor::SendPointValue(std::size_t inIndex)
{
    if (inIndex >= mPoints.size() || inIndex >= mPointParamIds.size())
        return;
    const juce::Point<int> centre = mPoints[inIndex]->GetCentre();
    // The data is a pair of shares, x from the left and y from the bottom, while pixels count from
    // the top. A centre at 100, 50 in 400 by 200 is sent as 0.25 and 0.75.
    const float values[2] = {Fraction(static_cast<float>(centre.x), getWidth()),
                             1.0f - Fraction(static_cast<float>(centre.y), getHeight())};
    GetParameterController(mPointParamIds[inIndex])->SetData({values, sizeof(values)}, false);
}

void MirelMultiPointEnvelopEditor::SendSegmentTension(std::size_t inIndex)
{
    if (inIndex < mSegments.size())
        SetValue(mSegmentParamIds[inIndex], false, ValueFromTension(mSegments[inIndex]->GetTension()));
}

// One point more than segments is sent: with last index 3 that is points 0 to 3 and segments 0 to
// 2.
void MirelMultiPointEnvelopEditor::SendActivePoints()
{
    for (std::size_t k = 0; k < mLastActiveIndex; ++k)
    {
        SendPointValue(k);
        SendSegmentTension(k);
    }
    SendPointValue(static_cast<std::size_t>(mLastActiveIndex));
}

// Begins at the last active point, so that the segment starting there, the first unused one, is
// sent as well. After a removal this is needed because the sort may have put other points at these
// places.
void MirelMultiPointEnvelopEditor::SendInactivePoints()
{
    if (mPoints.empty() || mLastActiveIndex >= mPoints.size() - 1)
        return;
    for (std::size_t k = static_cast<std::size_t>(mLastActiveIndex); k + 1 < mPoints.size(); ++k)
    {
        SendPointValue(k);
        SendSegmentTension(k);
    }
    SendPointValue(mPoints.size() - 1);
}

void MirelMultiPointEnvelopEditor::ParameterChanged(std::uint32_t inParamId)
{
    widgetlog::GuardedFor(*this, "ParameterChanged", [&] {
        if (inParamId == mMainParamId)
        {
            if (GetParameterController(inParamId)->GetValue() > 0.0f)
            {
                mCursorPosition = 0.0f;
                // The clamp keeps the interval at 1 ms or more and within what an int can hold.
                startTimer(static_cast<int>(
                    std::clamp<double>(mCursorRate, 1.0, DeclarativeUI::UIBuilderUtils::kMaxInt)));
            }
            else
            {
                // -1 marks a cursor that is not running; DrawCursor draws nothing for it.
                mCursorPosition = -1.0f;
                stopTimer();
            }
            return;
        }
        if (inParamId == mLastActiveParamId)
        {
            // Nothing to activate before the points arrive; the index stays within the points
            // and the segments that join them.
            if (mPoints.empty())
                return;
            const float value = std::clamp(GetParameterController(inParamId)->GetValue(), 0.0f, 1.0f);
            // The cast drops the fraction: 0.5 among 8 points is 3.5, so index 3. Clamping to 0 ..
            // 1 comes first because a negative float has no defined unsigned value.
            const auto wanted = static_cast<std::uint64_t>(value * static_cast<float>(mPoints.size() - 1));
            const std::uint64_t highest = MaxActiveIndex();
            // At least index 1 is kept as soon as two points exist, so the envelope has both ends.
            // With a single point, highest is 0 and so is the lower bound.
            mLastActiveIndex = std::clamp<std::uint64_t>(wanted, std::min<std::uint64_t>(1, highest), highest);
            // Sorting is needed here because the stored points arrive by parameter, not by x.
            PinEndPoints(true);
            UpdateSegmentHandles();
            return;
        }
        // Relies on the point ids being consecutive, in list order. With the first at 20, id 23
        // gives 3, while a smaller id wraps to a huge number and fails the next test.
        const std::uint32_t k = inParamId - (mPointParamIds.empty() ? 0 : mPointParamIds.front());
        if (k < mPointParamIds.size())
        {
            const auto [data, size] = GetParameterController(inParamId)->GetData();
            float values[2] = {0.0f, 0.0f};
            if (size != sizeof(values) || data == nullptr)
                return repaint();
            std::memcpy(values, data, sizeof(values));
            // NaN would pass through the clamp, and converting it to int is undefined, so such a
            // pair leaves the point as it was.
            if (!std::isfinite(values[0]) || !std::isfinite(values[1]))
                return repaint();
            const float height = static_cast<float>(getHeight());
            const float x = static_cast<float>(getWidth()) * std::clamp(values[0], 0.0f, 1.0f);
            const float y = height - height * std::clamp(values[1], 0.0f, 1.0f);
            // Values may come in any order. If point 3 comes first, points 0 to 2 are created too
            // and wait in the corner for their own values.
            while (mPoints.size() <= k)
                AddPoint();
            // The fraction is dropped before the test for 0: a share of 0.001 in a width of 400 is
            // 0.4, which becomes 0.
            int ix = static_cast<int>(x);
            // Any point but the first at x 0 is parked just right of the editor.
            if (k != 0 && ix == 0)
                ix = getWidth() + 1;
            mPoints[k]->SetCentrePosition(ix, static_cast<int>(y));
            return repaint();
        }
        // Segment ids are searched, not computed, because taking out the last-active id may leave
        // a gap in them. The new tension does not move the handle here; the last-active branch
        // does that.
        const auto segment = std::find(mSegmentParamIds.begin(), mSegmentParamIds.end(), inParamId);
        if (segment != mSegmentParamIds.end())
            mSegments[static_cast<std::size_t>(segment - mSegmentParamIds.begin())]->SetTension(
                TensionFromValue(GetParameterController(inParamId)->GetValue()));
    });
}

void MirelMultiPointEnvelopEditor::UpdateLabels(int inX, int inY)
{
    if (mTimeLabel != nullptr)
    {
        // With 0 .. 40 over a width of 400, x 100 reads as 10 seconds.
        mTimeLabel->SetText("Time: " + FormatTime(mMinX + (mMaxX - mMinX) * Fraction(static_cast<float>(inX), getWidth())));
        mTimeLabel->repaint();
    }
    if (mValueLabel != nullptr)
    {
        // The minus sign accounts for y growing downwards: with -1 .. 1 and a height of 200, y 50
        // gives -(-1 + 2 * 0.25) = 0.5.
        mValueLabel->SetText("Value: " +
                             numbertext::FixedText(
                                 -(mMinY + (mMaxY - mMinY) * Fraction(static_cast<float>(inY), getHeight())), 2));
        mValueLabel->repaint();
    }
}

void MirelMultiPointEnvelopEditor::mouseMove(const juce::MouseEvent& inEvent)
{
    widgetlog::GuardedFor(*this, "mouseMove", [&] { UpdateLabels(inEvent.x, inEvent.y); });
}

void MirelMultiPointEnvelopEditor::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    widgetlog::GuardedFor(*this, "mouseDown", [&] {
        if (!inEvent.mods.isLeftButtonDown() || mPoints.empty() || mLastActiveIndex >= MaxActiveIndex())
            return;
        ActivatePointAt(inEvent.x, inEvent.y);
        // Every active point is sent, not just the new one, since those to its right now belong to
        // the next parameter.
        SendActivePoints();
    });
}

// The first and last active points move only up and down. An inner point stops at its neighbours,
// so a drag does not change the order and indexes stay valid: between 100 and 300, a wish for 350
// gives 300. Equal x is allowed, and DrawEnvelope treats it apart.
void MirelMultiPointEnvelopEditor::PointDragged(MirelDraggablePoint* inPoint, int inIndex,
                                                const juce::Point<int>& inWantedCentre)
{
    const auto i = static_cast<std::size_t>(inIndex);
    if (inIndex < 0 || i >= mPoints.size())
        return;
    if (i > 0 && i < mLastActiveIndex)
    {
        const int right = mPoints[i + 1]->GetCentreX();
        const int left = mPoints[i - 1]->GetCentreX();
        int x = std::min(inWantedCentre.x, right);
        if (x <= right)
            x = std::max(x, left);
        inPoint->SetCentreX(x);
    }
    inPoint->SetCentreY(inWantedCentre.y);
    UpdateLabels(inPoint->GetCentreX(), inPoint->GetCentreY());
    SendPointValue(i);
    PlaceSegmentHandlesAround(i);
}

// A right click removes an inner active point. Both groups are sent afterwards, because the
// removal shifts the later active points and moves the parked one among the inactive.
void MirelMultiPointEnvelopEditor::PointPressed(MirelDraggablePoint*, int inIndex, const juce::Point<int>&,
                                                const juce::MouseEvent& inEvent)
{
    if (inIndex <= 0 || !inEvent.mods.isRightButtonDown() || static_cast<std::uint64_t>(inIndex) >= mLastActiveIndex)
        return;
    RemovePoint(static_cast<std::size_t>(inIndex));
    SendActivePoints();
    SendInactivePoints();
}

void MirelMultiPointEnvelopEditor::PointDoubleClicked(MirelDraggablePoint* inPoint, int inIndex, const juce::MouseEvent&)
{
    if (inIndex < 0 || static_cast<std::size_t>(inIndex) >= mPoints.size())
        return;
    inPoint->SetCentreY(getHeight() / 2);
    SendPointValue(static_cast<std::size_t>(inIndex));
    PlaceSegmentHandlesAround(static_cast<std::size_t>(inIndex));
}

void MirelMultiPointEnvelopEditor::timerCallback()
{
    widgetlog::GuardedFor(*this, "timerCallback", [&] {
        const float width = static_cast<float>(getWidth());
        // The cursor crosses the width in about mMaxX seconds: 400 pixels, 50 ms and 40 give 400 *
        // 50 / 40000 = 0.5 pixels a tick, so 800 ticks or 40 seconds. It goes on until
        // ParameterChanged stops the timer.
        mCursorPosition += mMaxX != 0.0f ? width * mCursorRate / (1000.0f * mMaxX) : 0.0f;
        if (mCursorLabel != nullptr)
        {
            mCursorLabel->SetText("Cursor: " + FormatTime(mMinX + (mMaxX - mMinX) * Fraction(mCursorPosition, getWidth())));
            mCursorLabel->repaint();
        }
        repaint();
    });
}

// Points go first, from their stored shares, because handles have no share of their own and are
// placed anew from the points and tensions.
void MirelMultiPointEnvelopEditor::OnResized()
{
    for (auto& point : mPoints)
        point->RestoreRelativePosition();
    if (!mPoints.empty())
        UpdateSegmentHandles();
    SmartComponent::OnResized();
}

void MirelMultiPointEnvelopEditor::Draw(juce::Graphics& inGraphics)
{
    SmartComponent::Draw(inGraphics);
    const int width = getWidth();
    const int height = getHeight();
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    inGraphics.setColour(mSegmentColour);
    inGraphics.drawHorizontalLine(height / 2, 0.0f, w);
    inGraphics.setColour(juce::Colour(115, 115, 115));
    // Only what the clip shows, in both directions: the lines it crosses, the dashes inside it
    // (and a pixel around, which a line's edge may still touch).
    const juce::Rectangle<float> clip = inGraphics.getClipBounds().toFloat().expanded(1.0f);
    // The fourth of the eight steps is missing since the solid line drawn above already marks the
    // middle.
    for (const int k : {1, 2, 3, 5, 6, 7, 8})
    {
        const float y = static_cast<float>((height / 8) * k);
        if (y >= clip.getY() && y <= clip.getBottom())
            DrawVisibleDashes(inGraphics, mHorizontalDashes, false, y, 0.0f, w, clip.getX(), clip.getRight());
    }
    if (mMaxX > 1.0f && width > 0)
    {
        // A line per unit, or per so many units that the lines keep their room: the paint draws
        // at most a line every few pixels, whatever "max-x" is.
        const double units = static_cast<double>(mMaxX);
        const double stride = std::max(1.0, std::ceil(units * kMinGridSpacing / w));
        // The first multiple of the stride inside the clip: with 40 units over 400 pixels and the
        // clip at 95, 9.5 rounds up to unit 10. The loop starts no lower than one stride, so the
        // left edge gets no line.
        const double firstShown = std::ceil(static_cast<double>(clip.getX()) * units / w / stride) * stride;
        for (double unit = std::max(stride, firstShown); unit < units; unit += stride)
        {
            const float x = static_cast<float>(static_cast<double>(w) * unit / units);
            if (x > clip.getRight())
                break;
            DrawVisibleDashes(inGraphics, mVerticalDashes, true, x, 0.0f, h, clip.getY(), clip.getBottom());
        }
    }
    DrawCursor(inGraphics);
    DrawEnvelope(inGraphics);
}

void MirelMultiPointEnvelopEditor::DrawCursor(juce::Graphics& inGraphics)
{
    if (mCursorPosition <= -1.0f)
        return;
    inGraphics.setColour(mCursorColour);
    inGraphics.fillRect(static_cast<int>(mCursorPosition), 0, mCursorWidth, getHeight());
}

void MirelMultiPointEnvelopEditor::DrawEnvelope(juce::Graphics& inGraphics)
{
    if (mPoints.empty())
        return;
    const float h = static_cast<float>(getHeight());
    mEnvelopePath.clear();
    mEnvelopePath.startNewSubPath(-100.0f, h);
    // The path begins outside the left edge, at the bottom, so its rise to the first point's
    // height stays out of sight while still bounding the area filled below.
    mEnvelopePath.lineTo(-50.0f, static_cast<float>(mPoints.front()->GetCentreY()));
    for (std::size_t k = 0; k < mLastActiveIndex && k + 1 < mPoints.size() && k < mSegments.size(); ++k)
    {
        const MirelDraggablePoint& a = *mPoints[k];
        const MirelDraggablePoint& b = *mPoints[k + 1];
        if (!b.isVisible() || a.getX() < -kHalfPoint || b.getX() < -kHalfPoint)
            break;
        const float x1 = static_cast<float>(a.getX() + kHalfPoint);
        const float y1 = static_cast<float>(a.getY() + kHalfPoint);
        const float x2 = static_cast<float>(b.getX() + kHalfPoint);
        const float y2 = static_cast<float>(b.getY() + kHalfPoint);
        // The curve is sampled along x, and a segment without width has nothing to sample, so it
        // is drawn as an upright line and not added to the path.
        if (x1 == x2)
        {
            inGraphics.setColour(mSegmentColour);
            inGraphics.drawLine(x1, y1, x1, y2, 2.0f);
            continue;
        }
        // The limit applies to drawing only; the segment's own tension is unchanged.
        const float tension = std::clamp(mSegments[k]->GetTension(), -40.0f, 40.0f);
        for (float x = x1; x <= x2; x += 1.0f)
            mEnvelopePath.lineTo(x + 1.0f, EnvelopeCurve::HandleSegmentY(tension, x1, y1, x2, y2, x));
    }
    // Built at a height of 200 and now 300 high, the editor scales both sizes by 1.5, to 6 and 48.
    const float scale = mInitialHeight > 0 ? h / static_cast<float>(mInitialHeight) : 1.0f;
    ALookAndFeel::getInstance()->DrawGlowingPath(inGraphics, mEnvelopePath, mSegmentColour, 4.0f * scale, 32.0f * scale);
    // The corner at the bottom right is added only after the glow is drawn, so the glow follows
    // the curve and not this closing edge. The fill then closes the shape along the bottom.
    mEnvelopePath.lineTo(static_cast<float>(getWidth()), h);
    inGraphics.setGradientFill(juce::ColourGradient(mSegmentColour.withAlpha(0.6f), 0.0f, 0.0f,
                                                    mSegmentColour.withAlpha(0.05f), 0.0f, h, false));
    inGraphics.fillPath(mEnvelopePath);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
