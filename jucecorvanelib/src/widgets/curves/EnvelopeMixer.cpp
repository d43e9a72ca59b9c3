/*
 * Draws five points joined by four segments in a square turned into a diamond, and lets the mouse
 * drag the points. Ten parameters hold the coordinates, cached in mPointValues; with
 * mComputeCoefficients set, four more receive corner weights computed from the dragged point. A
 * press converts the pixel to value space, selects the nearest point and opens an edit; drags
 * write and read back its two parameters, and the release closes the edit. Slots let other widgets
 * highlight a segment. Methods number points from 1, while image keys and DrawPoint count from 0.
 */
#include "jucecorvanelib/src/widgets/curves/EnvelopeMixer.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"
#include "jucecorvanelib/src/widgets/controls/Joystick.h"
#include "jucecorvanelib/src/widgets/curves/HandleWidgetSupport.h"
#include "jucecorvanelib/src/widgets/general/Tooltip.h"

#include <memory>
#include <utility>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;
namespace Utils = DeclarativeUI::UIBuilderUtils;

namespace {

// The value square drawn turned by 45 degrees and shrunk, and the pointer turned back; the angle is
// 0.785379 rad, not pi / 4.
constexpr SRotation kDisplayTransform{-0.785379f, 0.5f, 0.5f, 0.70710677f};
// Has to stay the inverse of kDisplayTransform: the opposite angle and the reciprocal factor, as
// 0.70710677 * 1.4142135 is about 1. If only one of them changed, presses would miss the points as
// drawn.
constexpr SRotation kInputTransform{0.785379f, 0.5f, 0.5f, 1.4142135f};

// In the order of mIds, x before y for each point; the names serve the constructor's error
// message.
constexpr const char* kCoordinateNames[EnvelopeMixer::kCoordinateCount] = {"X0", "Y0", "X1", "Y1", "X2",
                                                                           "Y2", "X3", "Y3", "X4", "Y4"};
// Off before On: DrawPoint adds 1 to the image number for a selected point.
constexpr const char* kImageSuffixes[] = {"Off.png", "On.png"};

juce::Point<float> Turned(const SRotation& inTransform, float inX, float inY)
{
    return inTransform.Apply(inX, inY).toFloat();
}

} // namespace

// The base class is initialised before the members, so it still sees the full inIds; after the
// move into mIds the body has to use mIds. Throws when one of the ten coordinates has no
// parameter.
EnvelopeMixer::EnvelopeMixer(const std::string& inName, const SEnvelopeMixerAttribute& inAttributes,
                             DeclarativeUI::IParameterControllerGenerator* inGenerator,
                             std::vector<std::uint32_t> inIds)
    : SmartComponent(inName), IViewControlled(inGenerator, inIds, this), mImages(inAttributes.mImages),
      mIds(std::move(inIds)), mDragPrecision(inAttributes.mMousePrecision),
      mMousePrecision(inAttributes.mMousePrecision), mFineMousePrecision(inAttributes.mFineMousePrecision),
      mLineColour(inAttributes.mLineColour), mHighlightLineColour(inAttributes.mHighlightLineColour),
      mComputeCoefficients(inAttributes.mComputeCoefficients)
{
    // The four weight parameters are required only when the weights are to be sent, since
    // SendCoefficients indexes mIds right behind the coordinates.
    RequireParameterCount(mIds, kCoordinateCount + (mComputeCoefficients ? kWeightCount : 0),
                          Names::kEnvelopeMixerElement);
    SetClickOnMouseDown(true);
    for (std::size_t position = 0; position < kCoordinateCount; ++position)
    {
        if (mIds[position] == kNoParamId)
            throw CException(std::string("EnvelopeMixer::Create : unable to find parameter attached to ") +
                                 kCoordinateNames[position],
                             __FILE__, __LINE__);
        mPointValues[position] = GetParameterController(mIds[position])->GetValue();
    }
    const char* const highlightSlots[] = {Names::kSegment1HlSlot, Names::kSegment2HlSlot, Names::kSegment3HlSlot,
                                          Names::kSegment4HlSlot};
    const char* const clearSlots[] = {Names::kSegment1NoHlSlot, Names::kSegment2NoHlSlot, Names::kSegment3NoHlSlot,
                                      Names::kSegment4NoHlSlot};
    // The segment is captured by value, because the loop variable is gone by the time a slot is
    // called.
    for (int segment = 1; segment <= 4; ++segment)
        RegisterSlot<void()>(highlightSlots[segment - 1], [this, segment] { SetSegmentHighlighted(segment, true); });
    for (int segment = 1; segment <= 4; ++segment)
        RegisterSlot<void()>(clearSlots[segment - 1], [this, segment] { SetSegmentHighlighted(segment, false); });
    ParameterChanged(kNoParamId);
}

std::string EnvelopeMixer::ImageKey(int inPosition)
{
    // Numbers run through both images of each point: 0 and 1 are the first point's Off and On, 3
    // is the second point's On.
    return std::string(Names::kImgPath) + std::to_string(inPosition);
}

// Builds a mixer from its XML node and passes ownership to the caller. The image prefix and all
// ten images are mandatory and throw when missing; precision, colours and weights are optional.
EnvelopeMixer* EnvelopeMixer::Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                     DeclarativeUI::SShared& ioShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inName, ioShared);
    const auto* style = Utils::GetNodeStyle(inNode, ioShared);
    SEnvelopeMixerAttribute attributes;
    // Without the images' prefix there is nothing to draw the points with.
    const auto* prefixAttribute = Utils::GetAttribute(Names::kImgPath, inNode, style);
    xml_tools::ThrowIfAttributeMissing(prefixAttribute, __FILE__, __LINE__, Names::kImgPath,
                                       Names::kEnvelopeMixerElement);
    const std::string prefix =
        xml_tools::ReplaceConstants(xml_tools::GetAttributeText(prefixAttribute), ioShared.mStringConstants);
    // A prefix "dot" gives dot0Off.png, dot0On.png, dot1Off.png and so on, so an image's index is
    // 2 * point, plus 1 for On. That index becomes its key below.
    for (int point = 0; point < kPointCount; ++point)
        for (const char* suffix : kImageSuffixes)
            attributes.mImages.push_back(prefix + std::to_string(point) + suffix);
    attributes.mMousePrecision = ReadMousePrecision(inNode, style, Names::kMousePrecision, -1);
    attributes.mFineMousePrecision = ReadMousePrecision(inNode, style, Names::kMousePrecisionFinetune, -5);
    if (const auto* compute = Utils::GetAttribute(Names::kComputeCoeff, inNode, style))
        attributes.mComputeCoefficients = xml_tools::StringToBool(xml_tools::GetAttributeText(compute),
                                                                  Names::kEnvelopeMixerElement, Names::kComputeCoeff);
    if (const auto* colour = Utils::GetAttribute(Names::kLineColor, inNode, style))
        attributes.mLineColour = AColour::ColourFromAttribute(colour, ioShared);
    if (const auto* colour = Utils::GetAttribute(Names::kHlLineColor, inNode, style))
        attributes.mHighlightLineColour = AColour::ColourFromAttribute(colour, ioShared);
    // Held by a unique_ptr because a missing image throws below, and the mixer is then destroyed.
    auto mixer = std::make_unique<EnvelopeMixer>(inName, attributes, ioShared.mParamControllerGenerator,
                                                 params.mParamIds);
    for (std::size_t i = 0; i < attributes.mImages.size(); ++i)
        if (!mixer->LoadImage(ImageKey(static_cast<int>(i)), attributes.mImages[i], false))
            throw CException("Can't find image " + attributes.mImages[i] + " for envelopemixer " + inName, __FILE__,
                             __LINE__);
    if (ioShared.mParamTooltipManager && params.mShowParamTooltip)
        ioShared.mParamTooltipManager->RecordComponent(mixer.get(), mixer.get());
    return mixer.release();
}

// Expects a segment from 1 to 4; the index is not checked. Several flags may be set at once, and
// DrawSegments decides which one shows.
void EnvelopeMixer::SetSegmentHighlighted(int inSegment, bool inOn)
{
    mSegmentHighlighted[static_cast<std::size_t>(inSegment - 1)] = inOn;
    repaint();
}

// Point 3 is at indices 4 and 5, the pair named X2 and Y2, because points count from 1 here.
juce::Point<float> EnvelopeMixer::GetPointValue(int inPoint) const
{
    const auto x = static_cast<std::size_t>(2 * inPoint - 2);
    return {mPointValues[x], mPointValues[x + 1]};
}

SParameterPositions EnvelopeMixer::PointParameters(int inPoint)
{
    const auto x = static_cast<std::size_t>(2 * inPoint - 2);
    return {{x, x + 1}, 2};
}

void EnvelopeMixer::RefreshPoint(int inPoint)
{
    const auto x = static_cast<std::size_t>(2 * inPoint - 2);
    mPointValues[x] = GetParameterController(mIds[x])->GetValue();
    mPointValues[x + 1] = GetParameterController(mIds[x + 1])->GetValue();
}

// Reloads every point whichever parameter changed, so the id is not needed.
void EnvelopeMixer::ParameterChanged(std::uint32_t)
{
    widgetlog::GuardedFor(*this, "ParameterChanged", [&] {
        for (int point = 1; point <= kPointCount; ++point)
            RefreshPoint(point);
        repaint();
    });
}

// Records the first image's size as a share of the component's, so that DrawPoint can scale the
// points when the component is resized. An image 20 wide in a width of 200 gives 0.1, hence 40 at
// a width of 400. With no image or an empty component the ratio is left as it was.
void EnvelopeMixer::InitAfterBuild()
{
    const juce::Image* image = FindImage(ImageKey(0));
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    if (image && width > 0.0f && height > 0.0f)
        mImageSizeRatio = {static_cast<float>(image->getWidth()) / width,
                           static_cast<float>(image->getHeight()) / height};
}

// Turns the value into the diamond, then maps the window that starts at kWindowMin and is
// kWindowWidth wide onto the pixels. Width - 1 puts the window's far end on the last pixel, and
// 0.5 makes the cast round to the nearest pixel for positive results.
juce::Point<int> EnvelopeMixer::ValueToPixel(float inX, float inY) const
{
    const juce::Point<float> turned = Turned(kDisplayTransform, inX, inY);
    return {static_cast<int>(static_cast<float>(getWidth() - 1) * (turned.x - kWindowMin) / kWindowWidth + 0.5f),
            static_cast<int>(static_cast<float>(getHeight() - 1) * (turned.y - kWindowMin) / kWindowWidth + 0.5f)};
}

juce::Point<float> EnvelopeMixer::PixelToValue(juce::Point<int> inPixel) const
{
    // At least 1, so that a component without a size does not divide by zero.
    const float width = static_cast<float>(std::max(getWidth(), 1));
    const float height = static_cast<float>(std::max(getHeight(), 1));
    return Turned(kInputTransform, static_cast<float>(inPixel.x) / width * kWindowWidth + kWindowMin,
                  static_cast<float>(inPixel.y) / height * kWindowWidth + kWindowMin);
}

// Selects the point nearest to a position in value space; on equal distance the lower number
// stays. A hit leaves an edit open until mouseUp, while a miss resets the selection to -1 and
// opens nothing.
bool EnvelopeMixer::HitTestPoint(float inX, float inY)
{
    mSelectedPoint = 1;
    const auto distance = [&](int inPoint) {
        const juce::Point<float> at = GetPointValue(inPoint);
        return (at.x - inX) * (at.x - inX) + (at.y - inY) * (at.y - inY);
    };
    float best = distance(1);
    for (int point = 2; point <= kPointCount; ++point)
        if (best > distance(point))
        {
            mSelectedPoint = point;
            best = distance(point);
        }
    // Compares a squared distance with kReach, so the radius is its square root. Written as a
    // negation, the test also rejects a distance that is not a number.
    if (!(best <= kReach))
    {
        mSelectedPoint = -1;
        return false;
    }
    SetEditing(*this, mIds, PointParameters(mSelectedPoint), true);
    // The drag adds its offset to these values, so the point keeps its distance from the pointer
    // and does not jump to it.
    mDragStartValues = GetPointValue(mSelectedPoint);
    return true;
}

// Writes the pair and, if enabled, the weights. The weights follow whichever point was moved last,
// from the requested values and not from those read back afterwards.
void EnvelopeMixer::SetPointValues(int inPoint, float inX, float inY)
{
    const auto x = static_cast<std::size_t>(2 * inPoint - 2);
    SetValue(mIds[x], false, inX);
    SetValue(mIds[x + 1], false, inY);
    if (mComputeCoefficients)
        SendCoefficients(inX, inY);
}

void EnvelopeMixer::SendCoefficients(float inX, float inY)
{
    // Bilinear weights of the corners (0, 0), (1, 0), (1, 1) and (0, 1), which add up to 1. The
    // point (0.25, 0.5) gives 0.375, 0.125, 0.125 and 0.375.
    const float weights[kWeightCount] = {(1.0f - inX) * (1.0f - inY), inX * (1.0f - inY), inX * inY,
                                         (1.0f - inX) * inY};
    for (std::size_t corner = 0; corner < kWeightCount; ++corner)
        SetValue(mIds[kCoordinateCount + corner], false, weights[corner]);
}

void EnvelopeMixer::mouseDown(const juce::MouseEvent& inEvent)
{
    OnEnabledMouse(
        *this, "mouseDown",
        [&] {
            const juce::Point<float> value = PixelToValue(inEvent.getPosition());
            if (!HitTestPoint(value.x, value.y))
                return;
            // Ctrl, or the right button: Linux's popup-menu modifier is the right button only.
            const bool fine = inEvent.mods.isCtrlDown() || inEvent.mods.isRightButtonDown();
            // Fixed for the whole gesture; letting go of Ctrl during the drag does not switch the
            // precision back.
            mDragPrecision = fine ? mFineMousePrecision : mMousePrecision;
            mPressPosition = value;
            repaint();
        },
        [&] { SmartComponent::mouseDown(inEvent); });
}

void EnvelopeMixer::mouseDrag(const juce::MouseEvent& inEvent)
{
    OnEnabledMouse(
        *this, "mouseDrag",
        [&] {
            // A press that hit no point leaves -1 here, so its drag must not reach the index
            // arithmetic in SetPointValues.
            if (mSelectedPoint <= 0)
                return;
            const juce::Point<float> value = PixelToValue(inEvent.getPosition());
            // Offsets are taken in value space, after the turn back, so a purely horizontal drag
            // on screen changes both x and y.
            SetPointValues(mSelectedPoint,
                           DraggedValue(mDragStartValues.x, value.x - mPressPosition.x, mDragPrecision),
                           DraggedValue(mDragStartValues.y, value.y - mPressPosition.y, mDragPrecision));
            // The cache takes the controllers' values, so the point is drawn where its parameters
            // are.
            RefreshPoint(mSelectedPoint);
            repaint();
        },
        [&] { SmartComponent::mouseDrag(inEvent); });
}

void EnvelopeMixer::mouseUp(const juce::MouseEvent& inEvent)
{
    OnEnabledMouse(
        *this, "mouseUp",
        [&] {
            mPressPosition = {};
            if (mSelectedPoint <= 0)
                return;
            // Ends the edit that HitTestPoint began. It needs the selected point, so the reset has
            // to follow it.
            SetEditing(*this, mIds, PointParameters(mSelectedPoint), false);
            mSelectedPoint = -1;
            // Brings back the Off image of the released point.
            repaint();
        },
        [&] { SmartComponent::mouseUp(inEvent); });
}

void EnvelopeMixer::DrawSegments(juce::Graphics& inGraphics) const
{
    const float thickness = 0.007f * static_cast<float>(getHeight());
    int highlighted = 0;
    // Counting down leaves the lowest flagged segment in highlighted: with 2 and 4 flagged, only 2
    // takes the highlight colour. With none flagged it stays 0, which matches no segment.
    for (int segment = 4; segment >= 1; --segment)
        if (mSegmentHighlighted[static_cast<std::size_t>(segment - 1)])
            highlighted = segment;
    for (int segment = 1; segment <= 4; ++segment)
    {
        const juce::Point<float> from = GetPointValue(segment);
        const juce::Point<float> to = GetPointValue(segment + 1);
        inGraphics.setColour(segment == highlighted ? mHighlightLineColour : mLineColour);
        inGraphics.drawLine(juce::Line<float>(ValueToPixel(from.x, from.y).toFloat(), ValueToPixel(to.x, to.y).toFloat()),
                            thickness);
    }
}

// Takes a point from 0 to 4, unlike the methods that count from 1. The second point when selected
// is point 1 and uses image 3. Without an image nothing is drawn.
void EnvelopeMixer::DrawPoint(juce::Graphics& inGraphics, int inPoint, bool inOn, float inX, float inY)
{
    const juce::Image* image = FindImage(ImageKey(2 * inPoint + (inOn ? 1 : 0)));
    if (!image)
        return;
    // The ratio from InitAfterBuild is applied to the current size, so all images are drawn at the
    // first image's proportions and centred on the point.
    const int width = static_cast<int>(static_cast<float>(getWidth()) * mImageSizeRatio.x);
    const int height = static_cast<int>(static_cast<float>(getHeight()) * mImageSizeRatio.y);
    const juce::Point<int> centre = ValueToPixel(inX, inY);
    inGraphics.drawImage(*image, centre.x - width / 2, centre.y - height / 2, width, height, 0, 0, image->getWidth(),
                         image->getHeight());
}

void EnvelopeMixer::Draw(juce::Graphics& inGraphics)
{
    inGraphics.setColour(mLineColour);
    // The segments go first so that the point images cover their ends.
    DrawSegments(inGraphics);
    for (int point = 0; point < kPointCount; ++point)
    {
        const juce::Point<float> value = GetPointValue(point + 1);
        // Without a selection the comparison is with -2, so every point gets its Off image.
        DrawPoint(inGraphics, point, point == mSelectedPoint - 1, value.x, value.y);
    }
}

} // namespace JuceCorvaneLib
} // namespace Corvane
