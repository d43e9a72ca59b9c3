/*
 * Turns mouse gestures, typed text and an optional timed return into values of a parameter, and
 * draws the value in one of nine styles. A value has three forms: the parameter's 0 to 1, the
 * displayed one, flipped when mReverse is set, and the plain one given by mMapping.
 * HandleMouseDown opens an edit and records the start value, HandleMouseDrag adds the distance to
 * it, and ChangeValue rounds, stores and announces the result. ParameterChanged then picks the
 * image frame and repaints, and DrawAtValue hands over to the style's drawing method. Edits are
 * closed on release, disabling, hiding and destruction.
 */
#include "jucecorvanelib/src/widgets/general/Slider.h"

#include "basictools/CException.h"
#include "basictools/NumberText.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/dialogs/checks/NameValidation.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"
#include "jucecorvanelib/src/widgets/general/Tooltip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

namespace ub = DeclarativeUI::UIBuilderUtils;

namespace {

// The order must match the SliderStyle enumeration, because ReadStyle casts the position of the
// matching name to the style.
constexpr const char* kStyleNames[] = {"kRotaryKnob",      "kVerticalFader",   "kVerticalBar",
                                       "kVerticalFaderAndBar", "kHorizontalFader", "kHorizontalBar",
                                       "kHorizontalFaderAndBar", "kDraggableText", "kDraggableIcon"};
// Pixels of drag that cover the whole range. Moving 25 pixels changes the value by 0.1 normally
// and by 0.00625 in fine tuning.
constexpr float kNormalDragPixels = 250.0f;
constexpr float kFineDragPixels = 4000.0f;
constexpr int kResetStepMs = 10;

// Transparent white is the mark for a colour that was not given.
bool IsSet(juce::Colour inColour)
{
    return inColour != juce::Colours::transparentWhite;
}

SliderStyle ReadStyle(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle)
{
    const auto* attribute = ub::GetAttribute("style", inNode, inStyle);
    if (!attribute)
        return kRotaryKnob;
    const std::string text = xml_tools::GetAttributeText(attribute);
    for (std::size_t i = 0; i < std::size(kStyleNames); ++i)
        if (text == kStyleNames[i])
            return static_cast<SliderStyle>(i);
    CLog::getInstance()->buildLog("description", kLogWarning, "unknown style :", text,
                                  ", set it to default value kRotaryKnob");
    return kRotaryKnob;
}

// atof/atoi of an attribute, as these attributes were always read.
double ReadLoose(const char* inName, const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                 double inDefault)
{
    const auto* attribute = ub::GetAttribute(inName, inNode, inStyle);
    return attribute ? xml_tools::LeadingNumber(attribute) : inDefault;
}

// Pixels of the drawing's offset or cropping, 0 when absent: a value no int holds (NaN, 2^31) is
// refused.
std::int32_t ReadPixels(const char* inName, const rapidxml::xml_node<char>* inNode,
                        const rapidxml::xml_node<char>* inStyle, const std::string& inSliderName)
{
    const double pixels = ReadLoose(inName, inNode, inStyle, 0.0);
    // Written as a negated comparison because comparing with NaN is false, so NaN is refused along
    // with values that are too large.
    if (!(std::fabs(pixels) <= ub::kMaxInt))
        throw CException(inSliderName + ": " + inName + " out of range: " + numbertext::FixedText(pixels), __FILE__,
                         __LINE__);
    return static_cast<std::int32_t>(pixels);
}

std::int32_t ReadInt(const char* inName, const rapidxml::xml_node<char>* inNode,
                     const rapidxml::xml_node<char>* inStyle, const DeclarativeUI::SShared& inShared,
                     double inDefault, double inMax = ub::kMaxInt)
{
    return ub::ToInt(widgetattributes::GetNumber(inName, inNode, inStyle, inShared, inDefault, inMax), inName);
}

// An hour: the reset's steps of kResetStepMs, counted in an int, stay far from its end.
constexpr double kMaxAutomaticResetMs = 3600000.0;

// Finds the number of frames in the image: the attribute comes first, then a count in the image's
// name. A rotary knob must have one of the two, while other styles fall back to 0, which means a
// single image.
std::int32_t ReadFrameCount(const std::string& inImage, SliderStyle inStyle, const rapidxml::xml_node<char>* inNode,
                            const rapidxml::xml_node<char>* inNodeStyle, const DeclarativeUI::SShared& inShared)
{
    const auto* attribute = ub::GetAttribute("image-nb", inNode, inNodeStyle);
    if (attribute)
    {
        const std::string text = xml_tools::GetAttributeText(attribute);
        if (IsInteger(text))
            return widgetattributes::GetWholeNumber(
                attribute, std::string("Element ") + inNode->name() + ", attribute image-nb");
        // Not a bare integer: an expression over the constants, whose failure names the element.
        return ReadInt("image-nb", inNode, inNodeStyle, inShared, 0);
    }
    const std::optional<int> fromName = widgetattributes::FrameCountInName(inImage);
    if (!fromName && inStyle == kRotaryKnob)
        throw CException(std::string("Attribute (image-nb) required not defined for element ") + inNode->name(), __FILE__,
                         __LINE__);
    return fromName.value_or(0);
}

bool ReadShowGhost(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                   const DeclarativeUI::SShared& inShared)
{
    const auto* attribute = ub::GetAttribute("show-ghost", inNode, inStyle);
    if (attribute)
    {
        // The text is tried as the name of a constant first, where any value other than 0 means
        // true, and is read as an ordinary boolean otherwise.
        const auto constant = inShared.mConstants.find(xml_tools::GetAttributeText(attribute));
        if (constant != inShared.mConstants.end())
            return constant->second != 0.0;
    }
    return ub::GetBoolAttribute("show-ghost", inNode, inStyle, false, inShared.mConstants);
}

} // namespace

// Gives about three significant digits: 0.125 gets three decimals, 1.25 two, 12.5 one and 125
// none. Zero has no magnitude to go by and gets two.
std::int32_t AutomaticDecimals(float inValue)
{
    const float magnitude = std::fabs(inValue);
    if (inValue == 0.0f)
        return 2;
    if (magnitude < 1.0f)
        return 3;
    if (magnitude < 10.0f)
        return 2;
    if (magnitude < 100.0f)
        return 1;
    return 0;
}

float RoundTo(float inValue, std::int32_t inDecimals)
{
    // Beyond 15 decimals a float has nothing left to round, and 10^d must stay finite.
    std::int32_t decimals = std::clamp(inDecimals, -1, 15);
    // -1 asks for automatic decimals, chosen from the value before rounding. For 3.14159 that is
    // 2, so the scale is 100 and the result 3.14.
    if (decimals == -1)
        decimals = AutomaticDecimals(inValue);
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(static_cast<double>(inValue) * scale) / scale;
    // Clears tiny remains and also negative zero: -0.001 at two decimals rounds to -0.0, which
    // would otherwise be written with a minus sign.
    if (std::fabs(rounded) < std::ldexp(1.0, -52))
        rounded = 0.0;
    // Infinity and NaN have no decimal text to go through, so they are returned before the
    // conversion below.
    if (!std::isfinite(rounded))
        return static_cast<float>(rounded);
    try
    {
        // Going through text yields the float that the written decimal reads back as.
        // ApplyTypedText reads with the same function, so a rounded value and the same number
        // typed by hand agree.
        return numbertext::StringToFloat(numbertext::FixedText(rounded, decimals));
    }
    catch (const std::out_of_range&)
    {
        // Beyond a float's range: the rounded double, narrowed.
        return static_cast<float>(rounded);
    }
}

// The part of a value that fine precision keeps and normal precision drops. With precisions 2 and
// 1, 4.63 gives 4.63 - 4.6 = 0.03; a value already on the normal grid gives 0. ChangeValue adds
// this part back during a normal drag, and GetParamValueAsString uses it to choose the decimals.
float RoundToMappingPrecision(float inValue, const MappingTools::Mapping& inMapping)
{
    return RoundTo(inValue, inMapping.mPrecisionFinetune) - RoundTo(inValue, inMapping.mPrecision);
}


// ---- TimerReset

void TimerReset::Start()
{
    if (!mOwner)
        return;
    // A new release restarts the return from the value shown now. The step count is rounded up, so
    // 95 ms gives 10 steps, and a reset time below 1 starts no timer.
    stopTimer();
    mStepsLeft = static_cast<int>(std::ceil(mResetMs / static_cast<double>(kResetStepMs)));
    mStartValue = mOwner->GetDisplayedValue(-1);
    if (mResetMs >= 1)
        startTimer(std::min(mResetMs, kResetStepMs));
}

void TimerReset::timerCallback()
{
    widgetlog::Guarded(mOwner ? mOwner->getName().toStdString() : std::string(), "TimerReset", [&] {
        // Each tick is a single shot: the timer is stopped and started again with its own interval
        // while steps remain.
        stopTimer();
        if (!mOwner || mStepsLeft < 1)
            return;
        const int steps = mStepsLeft;
        const float target = mOwner->GetDisplayedDefault();
        const float total = static_cast<float>(std::ceil(mResetMs / static_cast<double>(kResetStepMs)));
        // A straight line from the start value to the default. For 100 ms, start 1.0 and default
        // 0.5, the first tick gives 9 * 0.5 / 10 + 0.5 = 0.95. At the last tick the factor is 0,
        // so the default is reached exactly. All these values are displayed ones, as ChangeValue
        // expects.
        mOwner->ChangeValue(static_cast<float>(steps - 1) * (mStartValue - target) / total + target);
        if (steps >= 2)
        {
            mStepsLeft = steps - 1;
            // JUCE runs a timer of 0 ms or less at its shortest period.
            startTimer(std::max(1, std::min(mResetMs - kResetStepMs * steps, kResetStepMs)));
        }
        else
            mStepsLeft = 0;
    });
}

// ---- Slider: construction

Slider::Slider(const std::string& inName, const SSliderAttribute& inAttributes,
               DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId)
    : DeclarativeUI::SmartComponent(inName), DeclarativeUI::IViewControlled(inGenerator, inParamId, this)
{
    Init(inAttributes);
}

// With several parameters the current index decides which one is read and shown, while a change is
// written through SetAllValues.
Slider::Slider(const std::string& inName, const SSliderAttribute& inAttributes,
               DeclarativeUI::IParameterControllerGenerator* inGenerator, const std::vector<std::uint32_t>& inParamIds)
    : DeclarativeUI::SmartComponent(inName), DeclarativeUI::IViewControlled(inGenerator, inParamIds, this)
{
    Init(inAttributes);
}

Slider::~Slider()
{
    // The timer goes first because its callback changes the value through this slider. The editor
    // is a member and outlives this body, so the slider stops listening before the editor is torn
    // down.
    mTimerReset.stopTimer();
    Guard("~Slider", [&] { EndEdits(); });
    if (mValueEditor)
        mValueEditor->removeListener(this);
}

void Slider::Init(const SSliderAttribute& inAttributes)
{
    mFrameCount = inAttributes.mFrameCount;
    mStyle = inAttributes.mStyle;
    mReverse = inAttributes.mReverse;
    mCircular = inAttributes.mCircular;
    mFaderCursorSize = inAttributes.mFaderCursorSize;
    mFineTuneEnabled = inAttributes.mFineTune;
    mFollowMouse = inAttributes.mFollowMouse;
    mDiscreteValueOffset = inAttributes.mDiscreteValueOffset;
    mOrigin = inAttributes.mOrigin;
    mShowGhost = inAttributes.mShowGhost;
    // A width outside 0 to 1 means the full width: 1.5 and -0.2 both become 1.
    mInnerWidth = inAttributes.mInnerWidth > 1.0f || inAttributes.mInnerWidth < 0.0f ? 1.0f : inAttributes.mInnerWidth;
    mShift = inAttributes.mShift;
    mCroppingMin = inAttributes.mCroppingMin;
    mCroppingMax = inAttributes.mCroppingMax;
    SetClickOnMouseDown(true);

    // This is the one style that has a value editor; elsewhere the pointer stays null and is
    // tested before use. addChildComponent leaves the editor hidden until ShowValueEditor.
    if (mStyle == kDraggableText)
    {
        setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
        mValueEditor = std::make_unique<juce::TextEditor>(juce::String());
        mValueEditor->setInputRestrictions(6, "-0.123456789");
        mValueEditor->setSelectAllWhenFocused(true);
        mValueEditor->setColour(juce::TextEditor::textColourId, juce::Colours::red);
        mValueEditor->setColour(juce::TextEditor::highlightColourId, juce::Colour(255, 153, 0).withAlpha(0.4f));
        mValueEditor->setColour(juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
        addChildComponent(*mValueEditor);
    }

    // Must run before ParameterChanged below, which needs the number of discrete values to find
    // the item name of a draggable text. The -1 is what mNbDiscreteValues holds for a continuous
    // parameter.
    ReadDiscreteValues(-1.0f, "Slider");
    // The controller's mapping is the starting point and serves the first value and notice. A
    // mapping from the attributes replaces it further down, and HandleMouseDown computes the fine
    // part again with the final one.
    mMapping = CurrentController()->GetMapping();
    mDragStartValue = GetDisplayedValue(-1);
    mFineTuneRemainder = RoundToMappingPrecision(PlainOf(mDragStartValue), mMapping);
    ParameterChanged(CurrentParamId());
    RegisterSignal("ValueScaledChanged", &mValueScaledChanged);

    if (inAttributes.mHasOwnMapping)
        mMapping = inAttributes.mMapping;
    // Applied after the mapping is chosen, so a given precision overrides either mapping. The fine
    // precision falls back to the normal one, which leaves no fine part to keep.
    if (inAttributes.mPrecision != -1)
    {
        mMapping.mPrecision = inAttributes.mPrecision;
        mMapping.mPrecisionFinetune =
            inAttributes.mFineTunePrecision != -1 ? inAttributes.mFineTunePrecision : inAttributes.mPrecision;
    }
    if (inAttributes.mAutomaticResetMs != -1)
        mTimerReset.SetResetMs(inAttributes.mAutomaticResetMs);
}

bool Slider::OffsetFits(std::uint32_t inParamId)
{
    // An offset of 0 changes nothing and suits any parameter; another offset shifts an item
    // number, which a continuous parameter does not have.
    return mDiscreteValueOffset == 0 || ControllerOf(inParamId)->IsDiscrete();
}

void Slider::ReadDiscreteValues(float inContinuous, const char* inUnit)
{
    if (!OffsetFits(CurrentParamId()))
        throw CException("The slider attribute discrete-value-offset can be used only for discrete parameters (" +
                             getName().toStdString() + ").",
                         inUnit, __LINE__);
    IParameterController* controller = CurrentController();
    mNbDiscreteValues =
        controller->IsDiscrete() ? static_cast<float>(controller->GetNbDiscreteValues()) : inContinuous;
}

SSliderAttribute Slider::ReadSliderAttribute(const rapidxml::xml_node<char>* inNode,
                                             const DeclarativeUI::SShared& inShared, const std::string& inSliderName)
{
    const rapidxml::xml_node<char>* style = ub::GetNodeStyle(inNode, inShared);
    const auto& constants = inShared.mConstants;
    SSliderAttribute attributes;
    attributes.mStyle = ReadStyle(inNode, style);
    attributes.mInnerWidth = static_cast<float>(ReadLoose("inner-width", inNode, style, 1.0));
    attributes.mShift = ReadPixels("shift-px", inNode, style, inSliderName);
    attributes.mReverse = ub::GetBoolAttribute("style-reverse", inNode, style, false, constants);
    attributes.mCircular = ub::GetBoolAttribute("circular", inNode, style, false, constants);
    attributes.mFineTune = ub::GetBoolAttribute("fine-tune", inNode, style, true, constants);
    attributes.mFollowMouse = ub::GetBoolAttribute("follow-mouse", inNode, style, false, constants);
    attributes.mImage = ub::GetStringAttribute("image", inNode, style, "", inShared.mStringConstants);
    // Frames are counted when there is an image, so a knob without one is not refused for lacking
    // image-nb and is drawn as a bar instead.
    if (!attributes.mImage.empty())
        attributes.mFrameCount = ReadFrameCount(attributes.mImage, attributes.mStyle, inNode, style, inShared);
    attributes.mShowGhost = ReadShowGhost(inNode, style, inShared);

    const auto* type = ub::GetAttribute("mapping", inNode, style);
    // Any one of the three attributes asks for an own mapping, and then both limits are required.
    // The type defaults to linear. The precision is left at -1 here, and Init sets it from the
    // attributes read below.
    if (type || ub::GetAttribute("mapping-min", inNode, style) || ub::GetAttribute("mapping-max", inNode, style))
    {
        const float min = widgetattributes::ReadRequiredDecimal("mapping-min", inNode, style, inSliderName);
        const float max = widgetattributes::ReadRequiredDecimal("mapping-max", inNode, style, inSliderName);
        attributes.mMapping = MappingTools::Mapping(type ? xml_tools::GetAttributeText(type) : "linear", -1, min, max);
        attributes.mHasOwnMapping = true;
    }
    attributes.mPrecision = widgetattributes::ReadPrecision("mapping-precision", inNode, style, inSliderName);
    attributes.mFineTunePrecision =
        widgetattributes::ReadPrecision("mapping-precision-finetune", inNode, style, inSliderName);
    // -1 stands for no automatic return, and Init then leaves the timer's time as it is.
    attributes.mAutomaticResetMs = ReadInt("automatic-reset-ms", inNode, style, inShared, -1, kMaxAutomaticResetMs);
    attributes.mFaderCursorSize = ReadInt("fader-cursor-size", inNode, style, inShared, 0);
    attributes.mDiscreteValueOffset = ReadInt("discrete-value-offset", inNode, style, inShared, 0);
    // A fraction of the slider's length: beyond one the bar's ends leave the int range.
    attributes.mOrigin =
        static_cast<float>(widgetattributes::GetNumber("origin", inNode, style, inShared, 0.0, 1.0, -1.0));
    attributes.mCroppingMin = ReadPixels("cropping-min", inNode, style, inSliderName);
    attributes.mCroppingMax = ReadPixels("cropping-max", inNode, style, inSliderName);
    return attributes;
}

void Slider::LoadSliderImage(const SSliderAttribute& inAttributes, const std::string& inKind)
{
    if (inAttributes.mImage.empty())
        return;
    const std::string name = getName().toStdString();
    // Fewer than two frames means a plain image under kImageKey; two or more are cut from a strip
    // under the same key. Either way a missing image stops the build with an exception, and an
    // empty name loads nothing.
    if (inAttributes.mFrameCount < 2)
    {
        if (!LoadImage(kImageKey, inAttributes.mImage, false))
            throw CException("Can't find image " + inAttributes.mImage + " for " + inKind + " " + name, __FILE__,
                             __LINE__);
    }
    else if (!ReplaceImage(kImageKey, inAttributes.mImage, inAttributes.mFrameCount))
        throw CException("Can't find image strip " + inAttributes.mImage + " for " + inKind + " " + name, __FILE__,
                         __LINE__);
}

Slider* Slider::Create(rapidxml::xml_node<char>* inNode, const std::string& inName, IMidiAssignmentManager* inMidi,
                       DeclarativeUI::SShared& ioShared)
{
    const rapidxml::xml_node<char>* style = ub::GetNodeStyle(inNode, ioShared);
    const DeclarativeUI::ParametersAttributes params(inNode, inName, ioShared);
    const SSliderAttribute attributes = ReadSliderAttribute(inNode, ioShared, inName);
    // Kept in a unique_ptr until the end, since the loading and styling steps can throw; the
    // caller receives ownership of the raw pointer.
    auto slider = std::make_unique<Slider>(inName, attributes, ioShared.mParamControllerGenerator, params.mParamId);
    slider->LoadSliderImage(attributes, "slider");
    const auto* background = ub::GetAttribute("focused-bg-color", inNode, style);
    const auto* border = ub::GetAttribute("focused-border-color", inNode, style);
    // The two focus colours are taken as a pair: one given without the other is ignored.
    if (background && border)
        slider->SetFocusColours(
            ADrawable::ColourFromHex(ub::GetStringAttribute("focused-bg-color", inNode, style, "", ioShared.mStringConstants)),
            ADrawable::ColourFromHex(
                ub::GetStringAttribute("focused-border-color", inNode, style, "", ioShared.mStringConstants)));
    // The presence of the attribute is what counts; its text is not read.
    slider->SetTypeValue(ub::GetAttribute("type-value", inNode, style) != nullptr);
    // Needs the image loaded above.
    slider->FitSizeToImage(kImageKey);
    ub::ApplyStyleAndMacroParam(inNode, inName, ioShared, params, slider.get(), false);
    slider->SetShowParamTooltip(params.mShowParamTooltip);
    slider->SetMidiLearnCallbacks(inMidi, slider.get());
    if (ioShared.mParamTooltipManager && params.mShowParamTooltip)
        ioShared.mParamTooltipManager->RecordComponent(slider.get(), slider.get());
    return slider.release();
}

void Slider::SetFocusColours(juce::Colour inBackground, juce::Colour inBorder)
{
    mFocusedBackground = inBackground;
    mFocusedBorder = inBorder;
}

// ---- values

std::uint32_t Slider::CurrentParamId() const
{
    // A negative current index is read as the first parameter.
    return GetParamIdFromIdx(std::max(0, GetCurrentIndex()));
}

IParameterController* Slider::ControllerOf(std::uint32_t inParamId)
{
    // The controllers held in the slider's own records are used first. GetParameterController is
    // asked when the id has no record or the record holds no controller.
    const int index = GetParamIdxFromId(inParamId);
    if (index >= 0 && IViewControlled::mRecords[static_cast<std::size_t>(index)].mController)
        return IViewControlled::mRecords[static_cast<std::size_t>(index)].mController.get();
    return GetParameterController(inParamId);
}

IParameterController* Slider::CurrentController()
{
    return ControllerOf(CurrentParamId());
}

bool Slider::InAssignMode()
{
    auto* midi = GetMidiAssignable(CurrentParamId());
    return midi && midi->IsInAssignMode();
}

bool Slider::IsHorizontal() const
{
    return mStyle == kHorizontalFader || mStyle == kHorizontalBar || mStyle == kHorizontalFaderAndBar;
}

float Slider::PlainOf(float inDisplayedValue) const
{
    // Undoes the flip before mapping. On a reversed slider with a linear 0 to 100 mapping, a
    // displayed 0.25 is the parameter value 0.75 and the plain value 75.
    const float value = mReverse ? 1.0f - inDisplayedValue : inDisplayedValue;
    return mMapping.NormalizedToValue(std::clamp(value, 0.0f, 1.0f));
}

float Slider::GetDisplayedValue(int inParamId)
{
    // Any negative id, such as the -1 passed throughout this class, means the current parameter.
    IParameterController* controller =
        inParamId < 0 ? CurrentController() : ControllerOf(static_cast<std::uint32_t>(inParamId));
    const float value = controller->GetValue();
    return mReverse ? 1.0f - value : value;
}

float Slider::GetDisplayedDefault()
{
    const float value = CurrentController()->GetDefaultValue();
    return mReverse ? 1.0f - value : value;
}

// Frames are numbered from 1. With 64 frames, 0.5 gives 32 and so frame 33, while 1.0 gives 64,
// which is held to 63 and so frame 64. The first clamp bounds the float before it is cast to int.
// Without frames the answer is 1 for every value.
int Slider::GetFrameIndex(float inDisplayedValue) const
{
    if (mFrameCount <= 0)
        return 1;
    const float scaled = std::clamp(static_cast<float>(mFrameCount) * inDisplayedValue, -1.0f,
                                    static_cast<float>(mFrameCount));
    return std::clamp(static_cast<int>(scaled), 0, mFrameCount - 1) + 1;
}

// The common way for a displayed value to reach the parameter. It undoes the flip, snaps to an
// item or rounds the plain value, and then writes and announces the result. Listeners of
// mValueScaledChanged get the plain value and EmitValueChanged the normalized one, both in the
// parameter's own direction.
void Slider::ChangeValue(const float& inValue)
{
    float p = mReverse ? 1.0f - inValue : inValue;
    if (IsDiscrete())
    {
        const int n = static_cast<int>(mNbDiscreteValues);
        // The range is cut into n equal parts and the chosen part is spread over 0 to 1. With four
        // items, 0.6 falls in part 2 and is stored as 2/3, and 1.0 is held to part 3 and stored as
        // 1. A single item is stored as 0, which avoids dividing by zero.
        const int index = std::clamp(static_cast<int>(std::clamp(p, 0.0f, 1.0f) * static_cast<float>(n)), 0, n - 1);
        p = n > 1 ? static_cast<float>(index) / static_cast<float>(n - 1) : 0.0f;
    }
    else if (mMapping.mPrecision != -1)
    {
        const float plain = mMapping.NormalizedToValue(std::clamp(p, 0.0f, 1.0f));
        // Rounding is done on the plain value. On a linear 0 to 10 mapping with precisions 1 and
        // 2, 0.456 is 4.56: fine tuning keeps it, while a normal drag gives 4.6 plus the fine part
        // from the press, so 4.63 when that was 0.03. A precision of -1 skips this branch and
        // stores the value unrounded.
        const float rounded = mFineTuneActive ? RoundTo(plain, mMapping.mPrecisionFinetune)
                                              : RoundTo(plain, mMapping.mPrecision) + mFineTuneRemainder;
        p = mMapping.ValueToNormalized(rounded);
    }
    const std::uint32_t id = CurrentParamId();
    SetAllValues(true, p);
    mValueScaledChanged(static_cast<double>(id),
                        static_cast<double>(mMapping.NormalizedToValue(std::clamp(p, 0.0f, 1.0f))));
    EmitValueChanged(id, p);
}

// Takes a displayed value like ChangeValue, but pays no attention to fine tuning: the fine part is
// dropped, so 4.56 at one decimal becomes 4.6. A precision of -1 rounds here with automatic
// decimals, and the result is clamped before it is written.
void Slider::SetNormalizedValue(float inValue)
{
    float p = mReverse ? 1.0f - inValue : inValue;
    if (IsDiscrete())
    {
        const int n = static_cast<int>(mNbDiscreteValues);
        const int index = std::clamp(static_cast<int>(std::clamp(p, 0.0f, 1.0f) * static_cast<float>(n)), 0, n - 1);
        p = n > 1 ? static_cast<float>(index) / static_cast<float>(n - 1) : 0.0f;
    }
    else
        p = mMapping.ValueToNormalized(RoundTo(mMapping.NormalizedToValue(std::clamp(p, 0.0f, 1.0f)), mMapping.mPrecision));
    p = std::clamp(p, 0.0f, 1.0f);
    const std::uint32_t id = CurrentParamId();
    SetAllValues(true, p);
    mValueScaledChanged(static_cast<double>(id), static_cast<double>(mMapping.NormalizedToValue(p)));
    EmitValueChanged(id, p);
}

// Returns the pixels of drag for the full range and, on the way, sets mFineTuneActive, which
// ChangeValue reads. HandleMouseDrag therefore calls it before ChangeValue on each move.
float Slider::GetDragSensitivity(const juce::MouseEvent& inEvent)
{
    // With the slider's own length as the range, the value moves at the pointer's pace. Text and
    // icon styles keep the fixed distances.
    if (mFollowMouse && mStyle != kDraggableText && mStyle != kDraggableIcon)
    {
        mFineTuneActive = false;
        // A slider of no size yet counts as one pixel long.
        return static_cast<float>(std::max(1, IsHorizontal() ? getWidth() : getHeight()));
    }
    if (mFineTuneEnabled && (inEvent.mods.isCtrlDown() || inEvent.mods.isRightButtonDown()))
    {
        mFineTuneActive = true;
        return kFineDragPixels;
    }
    mFineTuneActive = false;
    // A discrete vertical fader covers its range over twice its height: 200 pixels of drag for 100
    // pixels of fader.
    if (IsDiscrete() && mStyle == kVerticalFader)
        return static_cast<float>(std::max(1, 2 * getHeight()));
    return kNormalDragPixels;
}

// ---- parameter notices

void Slider::ParameterChanged(std::uint32_t)
{
    const float value = GetDisplayedValue(-1);
    if (mStyle == kDraggableText)
    {
        if (IsDiscrete())
        {
            const int n = static_cast<int>(mNbDiscreteValues);
            const int index = std::clamp(static_cast<int>(static_cast<float>(n) * std::clamp(value, 0.0f, 1.0f)), 0, n - 1);
            const std::vector<std::string> items = CurrentController()->GetItemNames();
            // The name is set when it differs from the text already there. An index beyond the
            // list of names leaves the text alone.
            if (static_cast<std::size_t>(index) < items.size() && items[static_cast<std::size_t>(index)] != GetText())
                SetText(items[static_cast<std::size_t>(index)]);
        }
        repaint();
        return;
    }
    const int index = GetFrameIndex(value);
    // A redraw is skipped when the strip would show the same frame. The test on mFrameCount is
    // needed because without frames the index is 1 for every value, and comparing it would
    // suppress each repaint.
    if (mFrameCount > 0 && index == mFrameIndex)
        return;
    mFrameIndex = index;
    repaint();
}

void Slider::OnFeedbackValue(float inValue)
{
    if (!mShowGhost)
        return;
    // A negative value is stored too: it is the mark for no ghost, which the drawing methods test.
    mGhostValue = inValue;
    if (inValue < 0.0f || mStyle == kDraggableText)
        return;
    const int index = GetFrameIndex(inValue);
    if (mFrameCount > 0 && index == mGhostFrameIndex)
        return;
    mGhostFrameIndex = index;
    repaint();
}

std::string Slider::GetParamValueAsString(std::uint32_t inParamId)
{
    IParameterController* controller = ControllerOf(inParamId);
    if (controller->IsDiscrete())
    {
        const int n = controller->GetNbDiscreteValues();
        const float value = mReverse ? 1.0f - controller->GetValue() : controller->GetValue();
        // With four items, the value 2/3 falls on index 2 and an offset of 1 shows it as 3. The
        // offset affects the number shown, not the value stored.
        const int index = std::clamp(static_cast<int>(static_cast<float>(n) * std::clamp(value, 0.0f, 1.0f)), 0,
                                     std::max(0, n - 1));
        return std::to_string(index + mDiscreteValueOffset);
    }
    const float plain = mMapping.NormalizedToValue(std::clamp(controller->GetValue(), 0.0f, 1.0f));
    const std::int32_t decimals = std::clamp(
        RoundToMappingPrecision(plain, mMapping) == 0.0f ? mMapping.mPrecision : mMapping.mPrecisionFinetune, -1, 15);
    const float rounded = RoundTo(plain, decimals);
    return numbertext::FixedText(rounded, decimals == -1 ? AutomaticDecimals(rounded) : decimals);
}

// ---- mouse

std::optional<float> Slider::ValueAtPoint(juce::Point<float> inPosition) const
{
    // Gives the displayed value under a point in the slider's own coordinates, or nothing for
    // styles in which a position means no value. The top of a vertical slider is 1: at height 200,
    // y = 50 gives 0.75. Points outside are held to the ends.
    switch (mStyle)
    {
        case kVerticalFader:
        case kVerticalBar:
        case kVerticalFaderAndBar:
        case kDraggableIcon:
            // No size: no position to jump to.
            if (getHeight() <= 0)
                return std::nullopt;
            return std::clamp(1.0f - inPosition.y / static_cast<float>(getHeight()), 0.0f, 1.0f);
        case kHorizontalFader:
        case kHorizontalBar:
        case kHorizontalFaderAndBar:
            if (getWidth() <= 0)
                return std::nullopt;
            return std::clamp(inPosition.x / static_cast<float>(getWidth()), 0.0f, 1.0f);
        default:
            return std::nullopt;
    }
}

void Slider::BeginEdit()
{
    // Has to come before the value changes it covers. EndEdits needs no id, so closing does not
    // depend on the current index staying the same.
    mEdits.Begin(CurrentParamId());
}

void Slider::EndEdits()
{
    mEdits.EndAll();
}

void Slider::HandleMouseDown(const juce::MouseEvent& inEvent)
{
    if (!isEnabled())
        return;
    BeginEdit();
    // Taken from the value before any jump, so a normal drag keeps the fine part that was set
    // earlier.
    mFineTuneRemainder = RoundToMappingPrecision(PlainOf(GetDisplayedValue(-1)), mMapping);
    CurrentController()->SelectForAssignment(inEvent.mods.isRightButtonDown());
    // While a MIDI assignment is awaited, the press selects the parameter and leaves its value
    // alone. The edit opened above is closed by the release.
    if (InAssignMode())
        return;
    if (const std::optional<float> target = ValueAtPoint(inEvent.position))
    {
        if (!mClickThreshold)
            ChangeValue(*target);
        else if (mInitialHeight > 0)
        {
            const float length = static_cast<float>(IsHorizontal() ? getWidth() : getHeight());
            const float cursor = static_cast<float>(mFaderCursorSize) * static_cast<float>(getHeight()) /
                                 static_cast<float>(mInitialHeight);
            // With the click threshold on, a press on the cursor does not move it. If the cursor
            // is 20 at an initial height of 100, it is 40 at height 200, and half of it is 0.1 of
            // the length: at value 0.5 a press at 0.55 is ignored and one at 0.7 jumps. A cursor
            // size of 0 means no jump.
            if (cursor > 0.0f && std::fabs(*target - GetDisplayedValue(-1)) > cursor * 0.5f / length)
                ChangeValue(*target);
        }
    }
    // Read after the possible jump, so the drag continues from where the press put the value.
    mDragStartValue = GetDisplayedValue(-1);
    SmartComponent::mouseDown(inEvent);
}

void Slider::HandleMouseDrag(const juce::MouseEvent& inEvent)
{
    if (!isEnabled())
        return;
    if (!mDragSuspended && !InAssignMode())
    {
        const float sensitivity = GetDragSensitivity(inEvent);
        // Screen y grows downwards, so the vertical distance is negated and dragging up raises the
        // value.
        const float distance = IsHorizontal() ? static_cast<float>(inEvent.getDistanceFromDragStartX())
                                              : -static_cast<float>(inEvent.getDistanceFromDragStartY());
        // Computed from the press and the whole distance, not from the previous move, so rounding
        // in ChangeValue does not build up. From 0.5, 50 pixels up at 250 pixels per range gives
        // 0.7.
        float value = mDragStartValue + distance / sensitivity;
        // A circular slider wraps round its ends: 1.2 becomes 0.2 and -0.2 becomes 0.8. Others
        // stop at the clamp below.
        if (mCircular && value > 1.0f)
            value = std::fmod(value, 1.0f);
        else if (mCircular && value < 0.0f)
            value = 1.0f - std::fmod(-value, 1.0f);
        ChangeValue(std::clamp(value, 0.0f, 1.0f));
        CLog::getInstance()->buildLog("gui_event", kLogNotice, "Slider::MouseDrag mGuiOldValueNormalized=",
                                      mDragStartValue, " - mParamFloatValue=", GetDisplayedValue(-1),
                                      widgetlog::Named("sensitivity", sensitivity),
                                      widgetlog::Named("mouseDiff", distance / sensitivity),
                                      widgetlog::Named("offset", distance));
    }
    SmartComponent::mouseDrag(inEvent);
}

void Slider::HandleMouseUp(const juce::MouseEvent& inEvent)
{
    // Also when disabled mid-gesture: no edit may stay open.
    EndEdits();
    if (!isEnabled())
        return;
    SmartComponent::mouseUp(inEvent);
    // The timed return begins with the release, and a slider disabled during the gesture does not
    // start it.
    mTimerReset.Start();
}

void Slider::mouseDown(const juce::MouseEvent& inEvent)
{
    Guard("mouseDown", [&] { HandleMouseDown(inEvent); });
}

void Slider::mouseDrag(const juce::MouseEvent& inEvent)
{
    Guard("mouseDrag", [&] { HandleMouseDrag(inEvent); });
}

void Slider::mouseUp(const juce::MouseEvent& inEvent)
{
    Guard("mouseUp", [&] { HandleMouseUp(inEvent); });
}

void Slider::mouseDoubleClick(const juce::MouseEvent& inEvent)
{
    Guard("mouseDoubleClick", [&] {
        if (InAssignMode())
            return;
        IParameterController* controller = CurrentController();
        // A draggable text opens its editor when the parameter cannot be reset or when typing was
        // asked for; otherwise a double click goes back to the default value.
        if (mStyle == kDraggableText && (!controller->IsResetable() || mTypeValue))
        {
            if (!isEnabled())
                return;
            ShowValueEditor(true);
        }
        else if (controller->IsResetable())
        {
            if (inEvent.mods.isCtrlDown())
            {
                // With Ctrl the value stays but loses its fine part: with both fields cleared,
                // ChangeValue rounds to normal precision, so 4.63 becomes 4.6.
                mFineTuneActive = false;
                mFineTuneRemainder = 0.0f;
                ChangeValue(GetDisplayedValue(-1));
            }
            else
                ChangeValue(GetDisplayedDefault());
        }
        SmartComponent::mouseDoubleClick(inEvent);
    });
}

void Slider::enablementChanged()
{
    SmartComponent::enablementChanged();
    // A slider disabled or hidden during a gesture closes its edit at once, without waiting for a
    // release.
    if (!isEnabled())
        Guard("enablementChanged", [&] { EndEdits(); });
}

void Slider::visibilityChanged()
{
    SmartComponent::visibilityChanged();
    if (!isVisible())
        Guard("visibilityChanged", [&] { EndEdits(); });
}

// Moves the value to a point without a press on this slider. The edit opened here stays open over
// repeated calls, so the stroke must finish with EndStroke. Styles without positions keep their
// value.
void Slider::SetFromPosition(juce::Point<float> inPosition)
{
    // As with its own press, a disabled fader or one waiting for a MIDI assignment keeps its value.
    if (!isEnabled() || InAssignMode())
        return;
    BeginEdit();
    if (const std::optional<float> target = ValueAtPoint(inPosition))
        ChangeValue(*target);
}

void Slider::EndStroke()
{
    EndEdits();
}

// ---- value editor

void Slider::ShowValueEditor(bool inShow)
{
    if (!mValueEditor)
        return;
    if (inShow)
    {
        if (IsSet(mFocusedBackground))
            mValueEditor->setColour(juce::TextEditor::backgroundColourId, mFocusedBackground);
        mValueEditor->setText(GetParamValueAsString(CurrentParamId()), true);
        mValueEditor->setVisible(true);
        // JUCE holds a listener once however often it is added, so opening the editor again does
        // not double the callbacks.
        mValueEditor->addListener(this);
        // While the slider is modal, a click elsewhere arrives in inputAttemptWhenModal, which
        // closes the editor. The slider does not take the focus itself, as the editor grabs it
        // next.
        if (!isCurrentlyModal())
            enterModalState(false);
        mValueEditor->grabKeyboardFocus();
        mValueEditor->setCaretVisible(true);
        return;
    }
    if (IsSet(mFocusedBackground))
        mValueEditor->setColour(juce::TextEditor::backgroundColourId, GetBackgroundColour());
    exitModalState(0);
    mValueEditor->setVisible(false);
    mValueEditor->setCaretVisible(false);
}

// Converts the text in full before opening the edit, so text that cannot be read throws while no
// edit is open. The conversion errors of the standard library derive from logic_error; they are
// logged and the old value stays.
void Slider::ApplyTypedText(const std::string& inText)
{
    try
    {
        float value = 0.0f;
        if (IsDiscrete())
        {
            const int n = static_cast<int>(mNbDiscreteValues);
            // Undoes the offset of GetParamValueAsString: with offset 1 and four items, a typed 3
            // is index 2 and the value 2/3. Numbers below the first item are held to 0 here, and
            // those above the last are held to it by ChangeValue.
            const int index = std::max(0, std::stoi(inText, nullptr, 10) - mDiscreteValueOffset);
            value = n > 1 ? static_cast<float>(index) / static_cast<float>(n - 1) : 0.0f;
        }
        else
            value = mMapping.ValueToNormalized(numbertext::StringToFloat(inText));
        // The typed value is the parameter's; ChangeValue takes the shown one.
        BeginEdit();
        ChangeValue(mReverse ? 1.0f - value : value);
        EndEdits();
    }
    catch (const std::logic_error& inError)
    {
        CLog::getInstance()->buildLog("gui", kLogWarning, "Slider ", getName().toStdString(),
                                      ": typed value not applied: ", inText, " (", inError.what(), ")");
    }
}

void Slider::textEditorReturnKeyPressed(juce::TextEditor& inEditor)
{
    Guard("textEditorReturnKeyPressed", [&] {
        // Return is the one way to apply the text; Escape, loss of focus and a click elsewhere
        // close the editor and leave the value alone.
        ApplyTypedText(inEditor.getText().toStdString());
        ShowValueEditor(false);
    });
}

void Slider::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    Guard("textEditorEscapeKeyPressed", [&] { ShowValueEditor(false); });
}

void Slider::textEditorFocusLost(juce::TextEditor&)
{
    Guard("textEditorFocusLost", [&] { ShowValueEditor(false); });
}

void Slider::inputAttemptWhenModal()
{
    Guard("inputAttemptWhenModal", [&] {
        if (mValueEditor && mValueEditor->isVisible())
            ShowValueEditor(false);
    });
}

// ---- build hooks

void Slider::UpdateAfterChildrenLoading()
{
    if (mValueEditor && (IsSet(mFocusedBackground) || IsSet(mFocusedBorder)))
    {
        // Selected text takes the focus background, while outline, caret and selection share the
        // border colour, so selected text appears in inverted colours.
        mValueEditor->setColour(juce::TextEditor::highlightedTextColourId,
                                IsSet(mFocusedBackground) ? mFocusedBackground : GetBackgroundColour());
        for (const int id : {static_cast<int>(juce::TextEditor::outlineColourId),
                             static_cast<int>(juce::TextEditor::focusedOutlineColourId),
                             static_cast<int>(juce::CaretComponent::caretColourId),
                             static_cast<int>(juce::TextEditor::highlightColourId)})
            mValueEditor->setColour(id, mFocusedBorder);
        mValueEditor->setColour(juce::TextEditor::textColourId, GetTextColour());
        mValueEditor->setFont(GetFont());
    }
    // The reference for sizes given in pixels: the fader's cursor, shift and cropping are scaled
    // by the current height over this one.
    mInitialHeight = getHeight();
}

void Slider::OnResized()
{
    SmartComponent::OnResized();
    if (!mValueEditor)
        return;
    mValueEditor->setBoundsInset(juce::BorderSize<int>());
    const juce::Font font = GetFont();
    // The font may be at most two pixels taller than the editor: a 24 pixel font in an editor 16
    // high is reduced to 18.
    mValueEditor->applyFontToAllText(
        font.withHeight(std::min(static_cast<float>(mValueEditor->getHeight() + 2), font.getHeight())));
}

void Slider::FitSizeToImage(const std::string& inKey)
{
    const juce::Image image = GetImage(inKey, mFrameCount < 2 ? 1 : mFrameIndex);
    if (!image.isValid())
        return;
    // A side that already has a size keeps it; just a side below one pixel is taken from the
    // image. For a strip that is the size of one frame.
    setSize(getWidth() < 1 ? image.getWidth() : getWidth(), getHeight() < 1 ? image.getHeight() : getHeight());
}

// ---- drawing

void Slider::Draw(juce::Graphics& inGraphics)
{
    DrawAtValue(inGraphics, GetDisplayedValue(-1), getLocalBounds().toFloat());
}

// Draws the slider at any value and in any area, not just its current state. The origin is moved
// to the area's corner so that the style methods can work from 0, 0, and the saved state puts it
// back.
void Slider::DrawAtValue(juce::Graphics& inGraphics, float inDisplayedValue, juce::Rectangle<float> inArea)
{
    const juce::Graphics::ScopedSaveState state(inGraphics);
    const juce::Rectangle<int> area = inArea.toNearestInt();
    inGraphics.setOrigin(area.getPosition());
    const juce::Rectangle<int> size(area.getWidth(), area.getHeight());
    switch (mStyle)
    {
        case kRotaryKnob:
            DrawImageFrame(inGraphics, kImageKey, inDisplayedValue, GetFrameIndex(inDisplayedValue), size);
            break;
        case kVerticalFader:
        case kHorizontalFader:
            DrawFader(inGraphics, inDisplayedValue, size);
            break;
        case kVerticalBar:
        case kVerticalFaderAndBar:
            DrawVerticalBar(inGraphics, inDisplayedValue, size);
            break;
        case kHorizontalBar:
        case kHorizontalFaderAndBar:
            DrawHorizontalBar(inGraphics, inDisplayedValue, size);
            break;
        case kDraggableText:
            DrawText(inGraphics, size);
            break;
        case kDraggableIcon:
            DrawIcon(inGraphics, inDisplayedValue, size);
            break;
    }
}

// Returns true when an assignment overlay was painted. Callers then draw their shape a second time
// without setting a colour, so the fill in force after this call covers that shape.
bool Slider::AssignOverlay(juce::Graphics& inGraphics)
{
    auto* midi = GetMidiAssignable(CurrentParamId());
    return midi && midi->PaintAssignOverlay(inGraphics);
}

// A ghost equal to the shown value would lie exactly on it and is left out.
bool Slider::HasGhost(float inValue) const
{
    return mShowGhost && mGhostValue >= 0.0f && mGhostValue != inValue;
}

void Slider::DrawMask(juce::Graphics& inGraphics, const juce::Image& inImage, const juce::Rectangle<int>& inArea,
                      juce::Colour inColour)
{
    inGraphics.setColour(inColour);
    // The final true makes JUCE use the image as a stencil: its alpha is filled with the current
    // colour instead of its own pixels being shown.
    inGraphics.drawImage(inImage, inArea.getX(), inArea.getY(), inArea.getWidth(), inArea.getHeight(), 0, 0,
                         inImage.getWidth(), inImage.getHeight(), true);
}

void Slider::DrawWithOverlay(juce::Graphics& inGraphics, const juce::Image& inImage, const juce::Rectangle<int>& inArea)
{
    // JUCE applies the current opacity to images, so what earlier drawing left behind must be
    // reset.
    inGraphics.setOpacity(1.0f);
    inGraphics.drawImage(inImage, inArea.getX(), inArea.getY(), inArea.getWidth(), inArea.getHeight(), 0, 0,
                         inImage.getWidth(), inImage.getHeight(), false);
    if (AssignOverlay(inGraphics))
        inGraphics.drawImage(inImage, inArea.getX(), inArea.getY(), inArea.getWidth(), inArea.getHeight(), 0, 0,
                             inImage.getWidth(), inImage.getHeight(), true);
}

void Slider::DrawImageFrame(juce::Graphics& inGraphics, const std::string& inKey, float inValue, int inFrame,
                            const juce::Rectangle<int>& inArea)
{
    const int w = inArea.getWidth();
    const int h = inArea.getHeight();
    const juce::Image image = GetImage(inKey, inFrame);
    if (!image.isValid() || mFrameCount < 1)
    {
        // Without a usable frame the value is drawn as a bar from the origin line. At height 100,
        // value 0.75 and origin 0.5 it starts at y = 25 and is 25 high. At least one pixel is
        // kept, so a value on the origin stays visible.
        const int valueY = static_cast<int>((1.0f - inValue) * static_cast<float>(h));
        const int originY = static_cast<int>(static_cast<float>(h) * mOrigin);
        const juce::Rectangle<int> bar(0, std::min(valueY, originY), w, std::max(1, std::abs(valueY - originY)));
        inGraphics.setColour(GetBackgroundColour());
        inGraphics.fillRect(bar);
        // The gradient runs from the foreground colour at the value line to transparent at the
        // origin line, over the background filled before.
        if (mBackgroundGradient)
            inGraphics.setGradientFill(juce::ColourGradient(mForegroundColour, 0.0f, static_cast<float>(valueY),
                                                            juce::Colours::transparentWhite, 0.0f,
                                                            static_cast<float>(originY), false));
        if (mBackgroundGradient || IsSet(mForegroundColour))
        {
            if (!mBackgroundGradient)
                inGraphics.setColour(mForegroundColour);
            inGraphics.fillRect(bar);
        }
        PaintBorder(inGraphics);
        return;
    }
    DrawWithOverlay(inGraphics, image, inArea);
    if (mShowGhost && mGhostValue >= 0.0f)
    {
        const juce::Image ghost = GetImage(inKey, mGhostFrameIndex);
        if (ghost.isValid())
        {
            // The background's own alpha is replaced here, so the ghost is about half opaque
            // whatever that colour is.
            inGraphics.setOpacity(GetBackgroundColour().withAlpha(0.5f).getFloatAlpha());
            inGraphics.drawImage(ghost, inArea.toFloat());
            inGraphics.setOpacity(1.0f);
        }
    }
    // Masks go on in this order: hover, foreground, disabled. The disabled tint thus lies over
    // everything else.
    if (isEnabled() && isMouseOver(false) && mHoverColour.getAlpha() != 0)
        DrawMask(inGraphics, image, inArea, mHoverColour);
    DrawMask(inGraphics, image, inArea, mForegroundColour);
    if (!isEnabled() && mDisabledColour.getAlpha() != 0)
        DrawMask(inGraphics, image, inArea, mDisabledColour);
}

void Slider::DrawFader(juce::Graphics& inGraphics, float inValue, const juce::Rectangle<int>& inArea)
{
    const juce::Image cap = GetImage(kImageKey);
    // A strip, or a missing cap, is drawn like a knob's frame; below this point there is one cap
    // image that moves.
    if (mFrameCount > 0 || !cap.isValid())
    {
        DrawImageFrame(inGraphics, kImageKey, inValue, GetFrameIndex(inValue), inArea);
        return;
    }
    const int width = inArea.getWidth();
    const int height = inArea.getHeight();
    const bool vertical = !IsHorizontal();
    int x = 0;
    int y = 0;
    int w = width;
    int capH = height;
    int travel = 0;
    int capW = 0;
    if (vertical)
    {
        // The cap fills the width and keeps its proportions: an image of 40 by 20 on a fader 20
        // wide is 10 high.
        capH = static_cast<int>(static_cast<float>(cap.getHeight()) * static_cast<float>(width) /
                                static_cast<float>(cap.getWidth()));
        // Pixels are given at the initial height; none recorded yet: scale 1.
        const float scale = mInitialHeight > 0 ? static_cast<float>(height) / static_cast<float>(mInitialHeight) : 1.0f;
        if (mShift != 0)
        {
            // The shift narrows the cap and moves it sideways with the value. At width 50, scale 1
            // and shift 10 the cap is 40 wide, at x = 0 for value 0 and x = 10 for value 1. A
            // negative shift runs the other way.
            const int shift = static_cast<int>(scale * static_cast<float>(mShift));
            const int amount = std::abs(shift);
            const float f = mShift >= 1 ? inValue : 1.0f - inValue;
            w = width - amount;
            x = static_cast<int>(static_cast<float>(amount) * f);
        }
        travel = height - capH;
        // The value 1 is at the top. With 180 pixels of travel, 0.25 puts the cap at y = 135.
        y = static_cast<int>((1.0f - inValue) * static_cast<float>(travel));
        // No travel: nothing to crop.
        if ((mCroppingMin != 0 || mCroppingMax != 0) && travel != 0)
        {
            const float c0 = static_cast<float>(mCroppingMin) * scale;
            const float c1 = static_cast<float>(mCroppingMax) * scale;
            // Stretches the travel past both ends: y = 0 becomes -c0 and y = travel becomes travel
            // + c1. With travel 180 and both at 5, the cap runs from -5 to 185 and the middle
            // stays at 90.
            y = static_cast<int>(static_cast<float>(y) * ((c1 + c0) / static_cast<float>(travel) + 1.0f) - c0);
        }
    }
    else
    {
        capW = static_cast<int>(static_cast<float>(cap.getWidth()) * static_cast<float>(height) /
                                static_cast<float>(cap.getHeight()));
        w = capW;
        x = static_cast<int>(static_cast<float>(width - capW) * inValue);
    }
    DrawWithOverlay(inGraphics, cap, {x, y, w, capH});
    if (HasGhost(inValue))
    {
        const juce::Point<int> ghost =
            vertical ? juce::Point<int>(x, static_cast<int>(static_cast<float>(travel) * (1.0f - mGhostValue)))
                     : juce::Point<int>(static_cast<int>(static_cast<float>(width - capW) * mGhostValue), y);
        inGraphics.setOpacity(GetBackgroundColour().withAlpha(0.5f).getFloatAlpha());
        inGraphics.drawImage(cap, juce::Rectangle<int>(ghost.x, ghost.y, w, capH).toFloat());
        inGraphics.setOpacity(1.0f);
    }
    if (isEnabled() && isMouseOver(false) && mHoverColour.getAlpha() != 0)
        DrawMask(inGraphics, cap, {x, y, w, capH}, mHoverColour);
}

void Slider::DrawVerticalBar(juce::Graphics& inGraphics, float inValue, const juce::Rectangle<int>& inArea)
{
    const int width = inArea.getWidth();
    const int height = inArea.getHeight();
    {
        // The inner scope restores the graphics state before DrawFader puts the cap on top.
        const juce::Graphics::ScopedSaveState state(inGraphics);
        int barWidth = width;
        int x0 = 0;
        if (mInnerWidth < 1.0f)
        {
            // Rounded up and centred: a width of 25 at 0.5 gives a bar of 13 pixels starting at 6.
            barWidth = static_cast<int>(std::ceil(static_cast<float>(width) * mInnerWidth));
            x0 = (width - barWidth) / 2;
        }
        inGraphics.setColour(GetBackgroundColour());
        inGraphics.fillRect(x0, 0, barWidth, height);
        const int filled = static_cast<int>(static_cast<float>(height) * inValue);
        // The bar fills from the bottom: at height 200 and value 0.25 it is 50 high and starts at
        // y = 150.
        const int top = height - filled;
        const juce::Image image = GetImage(kImageKey);
        // For the fader-and-bar style the image is the cap, drawn later by DrawFader, so its bar
        // is a plain fill. In the pure bar style the image is the fill itself.
        if (!image.isValid() || mStyle == kVerticalFaderAndBar)
        {
            inGraphics.setColour(mForegroundColour);
            inGraphics.fillRect(x0, top, barWidth, filled);
            if (AssignOverlay(inGraphics))
                inGraphics.fillRect(x0, top, barWidth, filled);
            if (mStyle == kVerticalBar && HasGhost(inValue))
            {
                inGraphics.setColour(mForegroundColour.withAlpha(0.5f).contrasting(0.1f));
                const int ghost = static_cast<int>(static_cast<float>(height) * mGhostValue);
                const int ghostTop = height - ghost;
                // A ghost above the value shows just the stretch beyond the fill: with 50 filled
                // and the ghost at 120, that is 70 pixels. A lower ghost is drawn inside the fill,
                // in the contrasting colour.
                if (top >= ghostTop)
                    inGraphics.fillRect(x0, ghostTop, barWidth, top - ghostTop);
                else
                    inGraphics.fillRect(x0, ghostTop, barWidth, ghost);
            }
        }
        else
        {
            inGraphics.drawImage(image, juce::Rectangle<int>(x0, top, barWidth, filled).toFloat());
            if (AssignOverlay(inGraphics))
                inGraphics.drawImage(image, x0, top, width, height, 0, 0, image.getWidth(), image.getHeight(), true);
        }
    }
    if (mStyle == kVerticalFaderAndBar)
        DrawFader(inGraphics, inValue, inArea);
}

void Slider::DrawHorizontalBar(juce::Graphics& inGraphics, float inValue, const juce::Rectangle<int>& inArea)
{
    const int width = inArea.getWidth();
    const int height = inArea.getHeight();
    {
        const juce::Graphics::ScopedSaveState state(inGraphics);
        int barHeight = height;
        int y0 = 0;
        if (mInnerWidth < 1.0f)
        {
            barHeight = static_cast<int>(std::ceil(static_cast<float>(height) * mInnerWidth));
            y0 = (height - barHeight) / 2;
        }
        inGraphics.setColour(GetBackgroundColour());
        inGraphics.fillRect(0, y0, width, barHeight);
        const int valueX = static_cast<int>(static_cast<float>(width) * inValue);
        const juce::Image image = GetImage(kImageKey);
        if (!image.isValid() || mStyle == kHorizontalFaderAndBar)
        {
            const int originX = static_cast<int>(static_cast<float>(width) * mOrigin);
            // The bar runs between origin and value in either direction: at width 200, origin 0.5
            // and value 0.25 it covers 50 to 100.
            const int length = std::abs(valueX - originX);
            inGraphics.setColour(mForegroundColour);
            inGraphics.fillRect(std::min(valueX, originX), y0, length, barHeight);
            if (AssignOverlay(inGraphics))
                inGraphics.fillRect(std::min(valueX, originX), y0, length, barHeight);
            if (mStyle == kHorizontalBar && HasGhost(inValue))
            {
                inGraphics.setColour(mForegroundColour.withAlpha(0.5f).contrasting(0.1f));
                const int ghostX = static_cast<int>(static_cast<float>(width) * mGhostValue);
                if (ghostX >= length)
                    inGraphics.fillRect(length, y0, ghostX - length, barHeight);
                else
                    inGraphics.fillRect(0, y0, ghostX, barHeight);
            }
        }
        else
        {
            inGraphics.drawImage(image, juce::Rectangle<int>(0, y0, valueX, barHeight).toFloat());
            if (AssignOverlay(inGraphics))
                inGraphics.drawImage(image, 0, y0, width, height, 0, 0, image.getWidth(), image.getHeight(), true);
        }
    }
    if (mStyle == kHorizontalFaderAndBar)
        DrawFader(inGraphics, inValue, inArea);
}

void Slider::DrawText(juce::Graphics& inGraphics, const juce::Rectangle<int>& inArea)
{
    PaintBackground(inGraphics, 0, 0, juce::Colours::transparentWhite, false);
    inGraphics.setColour(GetTextColour());
    inGraphics.setFont(GetFont());
    // A discrete parameter shows the item name that ParameterChanged stored as text; a continuous
    // value is formatted anew at each paint.
    const std::string text = IsDiscrete() ? GetText() : GetParamValueAsString(CurrentParamId());
    inGraphics.drawFittedText(text, inArea, GetTextJustification(), 1);
    if (AssignOverlay(inGraphics))
        inGraphics.fillRect(inArea);
    if (!isEnabled() && mDisabledColour.getAlpha() != 0)
    {
        inGraphics.setColour(mDisabledColour);
        inGraphics.fillRect(inArea);
    }
}

void Slider::DrawIcon(juce::Graphics& inGraphics, float inValue, const juce::Rectangle<int>& inArea)
{
    const int width = inArea.getWidth();
    const int height = inArea.getHeight();
    const float fontHeight = GetFont().getHeight();
    // The bar runs between the value line and the origin line, and the text is centred on the
    // value line, so it travels with the value.
    const int valueY = static_cast<int>((1.0f - inValue) * static_cast<float>(height));
    const int originY = static_cast<int>(static_cast<float>(height) * mOrigin);
    int barWidth = width;
    int x0 = 0;
    if (mInnerWidth < 1.0f)
    {
        barWidth = static_cast<int>(std::ceil(mInnerWidth * static_cast<float>(width)));
        x0 = barWidth / 2;
    }
    inGraphics.setColour(GetBackgroundColour());
    inGraphics.fillRect(inArea);
    if (IsSet(mForegroundColour))
    {
        inGraphics.setColour(mForegroundColour);
        inGraphics.fillRect(x0, std::min(valueY, originY), barWidth, std::max(1, std::abs(valueY - originY)));
    }
    inGraphics.setColour(GetTextColour());
    inGraphics.setFont(GetFont());
    inGraphics.drawText(GetText(), 0, valueY - static_cast<int>(fontHeight * 0.5f), std::min(width, height),
                        static_cast<int>(fontHeight), GetTextJustification(), false);
}

bool Slider::hitTest(int inX, int inY)
{
    // Styles other than the knob and the vertical fader take the mouse over their whole area. The
    // size tests also protect the divisions below.
    if (mIgnoreAlphaOnHitTest || (mStyle != kRotaryKnob && mStyle != kVerticalFader) || getWidth() <= 0 ||
        getHeight() <= 0)
        return true;
    const juce::Image image = GetImage(kImageKey, mFrameIndex);
    if (!image.isValid())
        return true;
    // The point is scaled to the image: in a slider 50 wide with an image of 100, x = 10 reads
    // pixel 20. An alpha of 64 or more, about a quarter, counts as a hit, so clicks on clearer
    // parts pass through to what lies behind.
    return image.getPixelAt(inX * image.getWidth() / getWidth(), inY * image.getHeight() / getHeight()).getAlpha() > 63;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
