/*
 * Turns a two-parameter joystick node into a component and keeps its picture in step with both
 * values. Create reads the attributes, builds the component, loads the image and then fits the
 * size, in that order, since fitting needs the image. The mouse handlers write through SetValue,
 * while ParameterChanged reads the controllers and picks the frame that Draw shows. mouseDown
 * stores the start values on which mouseDrag builds, and mouseUp closes the edits that mouseDown
 * opened. Drawing and dragging convert in opposite directions: ComputeFrame goes from values to a
 * grid cell, ToParameterSpace from pixels back to values.
 */
#include "jucecorvanelib/src/widgets/controls/Joystick.h"

#include "basictools/CException.h"
#include "basictools/NumberText.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/MidiAssignable.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"
#include "jucecorvanelib/src/widgets/general/Slider.h"
#include "jucecorvanelib/src/widgets/general/Tooltip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;
namespace UIBuilderUtils = DeclarativeUI::UIBuilderUtils;

namespace {

constexpr float kSensitivity = 250.0f;     // pixels per full range
constexpr float kFineSensitivity = 4000.0f; // right button or ctrl

// A required plain decimal (no constants, no expressions) of the node or its style.
float RequiredDecimal(const char* inName, const rapidxml::xml_node<char>* inNode,
                      const rapidxml::xml_node<char>* inStyle)
{
    const auto* attribute = UIBuilderUtils::GetAttribute(inName, inNode, inStyle);
    xml_tools::ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, inName, Names::kJoystickElement);
    return widgetattributes::LeadingDecimal(xml_tools::GetAttributeText(attribute), Names::kJoystickElement, inName);
}

// The cast drops the fraction and the clamp catches the ends: with 5 cells, 5.0 (a value of
// exactly 1) becomes cell 4 and -0.2 becomes 0. inCount must be at least 1, since std::clamp needs
// a lower bound that is not above the upper one.
int ClampedCell(double inValue, int inCount)
{
    return std::clamp(static_cast<int>(inValue), 0, inCount - 1);
}

} // namespace

// With kJoystickForward the unit square becomes a diamond that touches the middle of each side:
// (1, 1) goes to about (1, 0.5) and (0, 1) to about (0.5, 1). kJoystickInverse undoes this up to
// rounding, as the angles cancel and the scales multiply to about 1.
juce::Point<double> SRotation::Apply(double inX, double inY) const
{
    const double angle = mAngle;
    const double dx = inX - mPivotX;
    const double dy = inY - mPivotY;
    return {mPivotX + mScale * (std::cos(angle) * dx - std::sin(angle) * dy),
            mPivotY + mScale * (std::sin(angle) * dx + std::cos(angle) * dy)};
}

// The mappings are settled in layers: the controllers' own, then the node's if it gave one, then
// the node's precision over whichever won.
Joystick::Joystick(const std::string& inTitle, const JoystickAttribute& inAttributes,
                   DeclarativeUI::IParameterControllerGenerator* inGenerator,
                   const std::vector<std::uint32_t>& inParamIds)
    : SmartComponent(inTitle), IViewControlled(inGenerator, inParamIds, this), mImageNb(inAttributes.mImageNb),
      mParamIds(inParamIds), mRotate(inAttributes.mRotate)
{
    // X() and Y() index mParamIds at 0 and 1, so the count has to be settled before the first call
    // to either.
    if (inParamIds.size() != 2)
        throw CException(std::string("Element ") + Names::kJoystickElement + " " + inTitle +
                             ": needs two parameters (X, Y), has " + std::to_string(inParamIds.size()),
                         __FILE__, __LINE__);
    if (inAttributes.mImageNb < 0)
        throw CException(std::string("Element ") + Names::kJoystickElement + " " + inTitle + ", attribute " +
                             Names::kImageNb + ": " + std::to_string(inAttributes.mImageNb) + " frames",
                         __FILE__, __LINE__);
    mXMapping = X().GetMapping();
    mYMapping = Y().GetMapping();
    if (inAttributes.mHasMapping)
    {
        mXMapping = inAttributes.mXMapping;
        mYMapping = inAttributes.mYMapping;
    }
    if (inAttributes.mMappingPrecision != -1)
        for (MappingTools::Mapping* mapping : {&mXMapping, &mYMapping})
        {
            mapping->mPrecision = inAttributes.mMappingPrecision;
            mapping->mPrecisionFinetune = 1;
        }
    mStartX = X().GetValue();
    mStartY = Y().GetValue();
    SetClickOnMouseDown(true);
    // The argument is ignored. The call sets mCurrentFrame from the initial values, so Create
    // later fits the size to a frame that matches them.
    ParameterChanged(0);
}

Joystick::~Joystick() = default;

// A frame count found in the image's file name wins over the image count attribute, which is
// required only when the name holds none. Without an image the count stays 0, and Draw then paints
// nothing.
JoystickAttribute Joystick::ReadAttributes(const rapidxml::xml_node<char>* inNode,
                                           const DeclarativeUI::SShared& inShared)
{
    const auto* style = UIBuilderUtils::GetNodeStyle(inNode, inShared);
    JoystickAttribute attributes;
    if (UIBuilderUtils::GetAttribute(Names::kImage, inNode, style))
    {
        attributes.mImagePath =
            UIBuilderUtils::GetStringAttribute(Names::kImage, inNode, style, {}, inShared.mStringConstants);
        // The count stands in the file name; a folder's "_" never counts.
        if (const std::optional<int> count = widgetattributes::FrameCountInName(attributes.mImagePath))
            attributes.mImageNb = *count;
        else
        {
            const auto* imageNb = UIBuilderUtils::GetAttribute(Names::kImageNb, inNode, style);
            xml_tools::ThrowIfAttributeMissing(imageNb, __FILE__, __LINE__, Names::kImageNb, Names::kJoystickElement);
            attributes.mImageNb = widgetattributes::LeadingWholeNumber(xml_tools::GetAttributeText(imageNb),
                                                                       Names::kJoystickElement, Names::kImageNb);
        }
    }
    // One of the three attributes is enough to ask for a custom mapping, and then both limits
    // become mandatory; only the tag has a default.
    const bool anyMapping = UIBuilderUtils::GetAttribute(Names::kMapping, inNode, style) ||
                            UIBuilderUtils::GetAttribute(Names::kMappingMin, inNode, style) ||
                            UIBuilderUtils::GetAttribute(Names::kMappingMax, inNode, style);
    if (anyMapping)
    {
        const std::string tag =
            UIBuilderUtils::GetStringAttribute(Names::kMapping, inNode, style, "linear", inShared.mStringConstants);
        const float min = RequiredDecimal(Names::kMappingMin, inNode, style);
        const float max = RequiredDecimal(Names::kMappingMax, inNode, style);
        attributes.mHasMapping = true;
        attributes.mXMapping = MappingTools::Mapping(tag, -1, min, max);
        attributes.mYMapping = MappingTools::Mapping(tag, -1, min, max);
    }
    if (const auto* precision = UIBuilderUtils::GetAttribute(Names::kMappingPrecision, inNode, style))
        attributes.mMappingPrecision = widgetattributes::LeadingWholeNumber(
            xml_tools::GetAttributeText(precision), Names::kJoystickElement, Names::kMappingPrecision);
    if (const auto* rotate = UIBuilderUtils::GetAttribute(Names::kRotate, inNode, style))
        attributes.mRotate = xml_tools::StringToBool(xml_tools::GetAttributeText(rotate),
                                                     std::string(inNode->name(), inNode->name_size()), Names::kRotate);
    return attributes;
}

// The unique_ptr frees the component if a later step throws; release() at the end hands ownership
// to the caller.
Joystick* Joystick::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                           IMidiAssignmentManager* inMidi, DeclarativeUI::SShared& inShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    const JoystickAttribute attributes = ReadAttributes(inNode, inShared);
    auto joystick = std::make_unique<Joystick>(inTitle, attributes, inShared.mParamControllerGenerator, params.mParamIds);
    if (!attributes.mImagePath.empty() &&
        !joystick->ReplaceImage(kImageKey, attributes.mImagePath, std::max(attributes.mImageNb, 1)))
        throw CException("Can't find image " + attributes.mImagePath + " for joystick " + inTitle, "Create", __LINE__);
    joystick->FitSizeToImage(kImageKey);
    joystick->SetMidiLearnCallbacks(inMidi, joystick.get());
    if (inShared.mParamTooltipManager && params.mShowParamTooltip)
        inShared.mParamTooltipManager->RecordComponent(joystick.get(), joystick.get());
    return joystick.release();
}

IParameterController& Joystick::X()
{
    return *GetParameterController(mParamIds[0]);
}

IParameterController& Joystick::Y()
{
    return *GetParameterController(mParamIds[1]);
}

// Only the X parameter is asked, and it answers for the whole control. No assignable object counts
// as not assigning.
bool Joystick::InAssignMode()
{
    const MidiAssignable* assignable = GetMidiAssignable(mParamIds[0]);
    return assignable && assignable->IsInAssignMode();
}

// Frames fill a square grid of n by n, row by row, with n the whole part of the square root of the
// count: 25 frames give n = 5, while 10 give n = 3 and leave the tenth unused. In the plain grid
// (0.5, 0.5) is column 2, row 2, frame 2 * 5 + 2 + 1 = 13.
std::uint32_t Joystick::ComputeFrame(float inX, float inY) const
{
    const int n = static_cast<int>(std::sqrt(static_cast<double>(std::max(mImageNb, 0))));
    if (n == 0)
        return 1;
    int column = 0;
    int row = 0;
    if (mRotate)
    {
        // The turned grid has no flip of y: with n = 5, (1, 1) turns to about (1, 0.5), so column
        // 4, row 2, frame 15.
        const juce::Point<double> turned = kJoystickForward.Apply(inX, inY);
        column = ClampedCell(n * turned.x, n);
        row = ClampedCell(n * turned.y, n);
    }
    else
    {
        // Row 0 holds the highest Y values, hence 1 - inY: (1, 1) with n = 5 is column 4, row 0,
        // frame 5.
        column = ClampedCell(static_cast<double>(n * inX), n);
        row = ClampedCell(static_cast<double>(n * (1.0f - inY)), n);
    }
    return static_cast<std::uint32_t>(row * n + column + 1);
}

// Either parameter can change the cell, so both values are read whichever id comes in. A change
// within the same cell asks for no repaint.
void Joystick::ParameterChanged(std::uint32_t)
{
    const std::uint32_t frame = ComputeFrame(X().GetValue(), Y().GetValue());
    if (frame > 0 && frame != mCurrentFrame)
    {
        mCurrentFrame = frame;
        repaint();
    }
}

// Both forms carry a constant offset: the plain one sends y = 0 to 1, and the turn is about (0.5,
// 0.5). To convert a distance, the converted origin has to be subtracted, as mouseDrag does.
void Joystick::ToParameterSpace(float& ioX, float& ioY) const
{
    if (!mRotate)
    {
        ioY = 1.0f - ioY;
        return;
    }
    const juce::Point<double> back = kJoystickInverse.Apply(ioX, ioY);
    ioX = static_cast<float>(back.x);
    ioY = static_cast<float>(back.y);
}

void Joystick::mouseDown(const juce::MouseEvent& inEvent)
{
    if (!isEnabled())
        return;
    widgetlog::Guarded(getName().toStdString(), "mouseDown", [&] {
        // The edits open before the assign mode test because mouseUp ends both without that test;
        // returning earlier would break the pairs.
        X().BeginEdit();
        Y().BeginEdit();
        (inEvent.mods.isShiftDown() ? Y() : X()).SelectForAssignment(inEvent.mods.isRightButtonDown());
        if (InAssignMode())
            return;
        mStartX = X().GetValue();
        mStartY = Y().GetValue();
        SmartComponent::mouseDown(inEvent);
    });
}

// Each event computes the values afresh from the start values and the whole distance since the
// press, so rounding and clamping don't add up from one event to the next.
void Joystick::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (!isEnabled())
        return;
    widgetlog::Guarded(getName().toStdString(), "mouseDrag", [&] {
        if (InAssignMode())
            return;
        const float sensitivity =
            inEvent.mods.isRightButtonDown() || inEvent.mods.isCtrlDown() ? kFineSensitivity : kSensitivity;
        // The displacement is a vector: the image of the start point is taken off, so that a press
        // that has not moved moves nothing.
        float dx = static_cast<float>(inEvent.getDistanceFromDragStartX());
        float dy = static_cast<float>(inEvent.getDistanceFromDragStartY());
        float originX = 0.0f;
        float originY = 0.0f;
        // Plain case: 50 pixels up give dy = -50, which becomes 51; less the origin's 1 that is
        // 50, and 50 / 250 raises Y by 0.2. Turned case: 100 pixels to the right become about
        // (100, 100), so X and Y both rise by 0.4.
        ToParameterSpace(dx, dy);
        ToParameterSpace(originX, originY);
        dx -= originX;
        dy -= originY;
        const auto moved = [&](float inStart, float inOffset) {
            return static_cast<float>(std::clamp(static_cast<double>(inStart) + inOffset / static_cast<double>(sensitivity),
                                                 0.0, 1.0));
        };
        SetValue(mParamIds[0], true, moved(mStartX, dx));
        SetValue(mParamIds[1], true, moved(mStartY, dy));
        const auto log = [&](const char* inAxis, float inStart, IParameterController& inController, float inOffset) {
            CLog::getInstance()->buildLog("gui_event", kLogNotice, "Joystick::MouseDrag mGuiOldValueNormalized", inAxis,
                                          "=", inStart, " - mParamFloatValue=", inController.GetValue(),
                                          widgetlog::Named("sensitivity", sensitivity),
                                          widgetlog::Named((std::string("mouseDiff") + inAxis).c_str(), inOffset / sensitivity),
                                          widgetlog::Named((std::string("offset") + inAxis).c_str(), inOffset));
        };
        log("X", mStartX, X(), dx);
        log("Y", mStartY, Y(), dy);
        SmartComponent::mouseDrag(inEvent);
    });
}

void Joystick::mouseUp(const juce::MouseEvent& inEvent)
{
    if (!isEnabled())
        return;
    widgetlog::Guarded(getName().toStdString(), "mouseUp", [&] {
        X().EndEdit();
        Y().EndEdit();
        SmartComponent::mouseUp(inEvent);
    });
}

// Both parameters must be resetable, or neither is touched. With ctrl the current values are
// written again with the flag false, and nothing is reset.
void Joystick::mouseDoubleClick(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "mouseDoubleClick", [&] {
        if (InAssignMode() || !X().IsResetable() || !Y().IsResetable())
            return;
        if (inEvent.mods.isCtrlDown())
        {
            SetValue(mParamIds[0], false, X().GetValue());
            SetValue(mParamIds[1], false, Y().GetValue());
            return;
        }
        SetValue(mParamIds[0], true, GetParamDefaultValue(mParamIds[0]) * 0.5f);
        SetValue(mParamIds[1], true, GetParamDefaultValue(mParamIds[1]) * 0.5f);
    });
}

// Index 0 is X and 1 is Y; another index gives the text of a normalised 0 through the X mapping.
std::string Joystick::GetParamValueAsString(std::uint32_t inIndex)
{
    const MappingTools::Mapping& mapping = inIndex == 1 ? mYMapping : mXMapping;
    float normalised = 0.0f;
    if (inIndex < 2)
        normalised = std::clamp((inIndex == 0 ? X() : Y()).GetValue(), 0.0f, 1.0f);
    const float plain = mapping.NormalizedToValue(normalised);
    // -1 leaves the number of decimals to AutomaticDecimals, which sees the plain value; a set
    // precision is held to 0 to 15. Rounding and text use the same count.
    const std::int32_t decimals =
        mapping.mPrecision == -1 ? AutomaticDecimals(plain) : std::clamp(mapping.mPrecision, 0, 15);
    return numbertext::FixedText(static_cast<double>(RoundTo(plain, decimals)), decimals);
}

void Joystick::Draw(juce::Graphics& inGraphics)
{
    const juce::Image frame = GetImage(kImageKey, static_cast<int>(mCurrentFrame));
    if (!frame.isValid() || mImageNb < 1)
        return;
    const juce::Rectangle<float> bounds = getLocalBounds().toFloat();
    // With inAsMask set, JUCE fills the image's opaque shape with the current colour instead of
    // drawing its pixels, so the overlays follow the outline of the drawing and not its rectangle.
    const auto drawFrame = [&](bool inAsMask) {
        inGraphics.drawImage(frame, bounds, juce::RectanglePlacement::stretchToFit, inAsMask);
    };
    drawFrame(false);
    if (MidiAssignable* assignable = GetMidiAssignable(mParamIds[0]); assignable && assignable->PaintAssignOverlay(inGraphics))
        drawFrame(true);
    if (isEnabled() && isMouseOver(false) && GetHoverColour().getAlpha() != 0)
    {
        inGraphics.setColour(GetHoverColour());
        drawFrame(true);
    }
}

void Joystick::FitSizeToImage(const std::string& inKey)
{
    const juce::Image image = GetImage(inKey, static_cast<int>(mCurrentFrame));
    if (!image.isValid())
        return;
    int width = getWidth();
    int height = getHeight();
    // A side already set to at least 1 is kept; only a missing one comes from the image.
    if (width < 1)
        width = image.getWidth();
    if (height < 1)
        height = mImageNb >= 2 ? GetImage(kImageKey, static_cast<int>(mCurrentFrame)).getHeight() / mImageNb
                               : image.getHeight();
    setSize(width, height);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
