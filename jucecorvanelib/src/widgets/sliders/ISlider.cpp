/*
 * Turns mouse, wheel and timer input into parameter writes, and parameter values back into text
 * and cursor geometry. Drags, wheel notches, double-clicks and the automatic reset all end in
 * ChangeValue, which goes from slider space to controller space, applies a discrete step or
 * rounding, and writes through IViewControlled. mOpenEdits brackets user gestures: a press opens
 * an edit that the release closes, while a wheel notch or double-click outside a press opens and
 * closes its own. Press, drag and wheel share the drag fields, because a wheel notch is replayed
 * as a drag. ParameterChanged closes the loop by repainting when the painted value differs.
 */
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

#include "basictools/CException.h"
#include "basictools/NumberText.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"
#include "jucecorvanelib/src/widgets/general/Slider.h"
#include "jucecorvanelib/src/widgets/sliders/SliderNames.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Corvane {
namespace JuceCorvaneLib {

namespace ub = DeclarativeUI::UIBuilderUtils;
namespace names = SliderNames;

// ---- ISliderTimerReset

void ISliderTimerReset::Start()
{
    // Restarting replaces a reset still under way: the old timer is stopped and the ramp begins at
    // the slider's current value.
    if (!mSlider)
        return;
    stopTimer();
    // One step per 10 ms, rounded up: 50 ms gives 5 steps, 95 ms gives 10. With 0 or less the
    // timer is not started and the value stays.
    mStepsLeft = static_cast<int>(std::ceil(mResetMs / 10.0));
    mStartValue = mSlider->GetValue();
    if (mResetMs > 0)
        startTimer(std::min(mResetMs, 10));
}

void ISliderTimerReset::timerCallback()
{
    widgetlog::Guarded(mSlider ? mSlider->getName().toStdString() : std::string(), "ISliderTimerReset", [&] {
        stopTimer();
        if (!mSlider || mStepsLeft < 1)
            return;
        const int k = mStepsLeft;
        // The default comes in controller space and is turned into slider space, where mStartValue
        // and SetValue also work.
        const float target = mSlider->ApplyReverse(mSlider->GetParameterController(mSlider->GetCurrentParamId())->GetDefaultValue());
        const float steps = static_cast<float>(std::ceil(mResetMs / 10.0));
        // Linear ramp whose last step, k = 1, lands on the target itself. From 1.0 to 0.0 in 50 ms
        // the steps ask for 0.8, 0.6, 0.4, 0.2 and 0.0, before the rounding in ChangeValue.
        mSlider->SetValue(target + static_cast<float>(k - 1) * (mStartValue - target) / steps);
        if (k >= 2)
        {
            mStepsLeft = k - 1;
            // JUCE runs a timer of 0 ms or less at its shortest period.
            startTimer(std::max(1, std::min(mResetMs - 10 * k, 10)));
        }
        else
            mStepsLeft = 0;
    });
}

// ---- ISlider

ISlider::ISlider(const std::string& inName, const ISliderAttribute& inAttributes,
                 DeclarativeUI::IParameterControllerGenerator* inGenerator, const std::vector<std::uint32_t>& inParamIds)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamIds, this), ISliderAttribute(inAttributes),
      mTimerReset(this)
{
    Init();
}

ISlider::~ISlider()
{
    // The timer goes first, so that no further step can write to a slider being destroyed. Ending
    // the edits afterwards keeps a gesture cut short by the destruction from leaving one open.
    mTimerReset.stopTimer();
    widgetlog::Guarded(getName().toStdString(), "~ISlider", [&] { EndAllEdits(); });
}

// Adds the slider's name to the call, so handlers pass in just the name of the operation and its
// body.
template <typename Body>
void ISlider::Guard(const char* inWhat, Body&& inBody)
{
    widgetlog::Guarded(getName().toStdString(), inWhat, std::forward<Body>(inBody));
}

// Runs inside the constructor, so a virtual call made here reaches ISlider's version and not that
// of a derived class.
void ISlider::Init()
{
    mGuiOldValueNormalized = 0.0f;
    SetClickOnMouseDown(true);
    const std::uint32_t id = GetCurrentParamId();
    if (!mHasOwnMapping)
    {
        // Without a mapping of its own the slider takes over range, precisions and curve of the
        // parameter. This has to happen before the precision override further down, which would
        // otherwise be overwritten.
        const MappingTools::Mapping& source = ControllerOf(id)->GetMapping();
        mMapping.mMin = source.mMin;
        mMapping.mMax = source.mMax;
        mMapping.mPrecision = source.mPrecision;
        mMapping.mPrecisionFinetune = source.mPrecisionFinetune;
        mMapping.mCurve = source.mCurve;
    }
    mGuiOldValueNormalized = GetValue();
    mFineTuneOffset = RoundToMappingPrecision(mGuiOldValueNormalized, mMapping);
    ParameterChanged(id);
    RegisterSignal(names::kValueScaledChanged, &mValueScaledChanged);
    RegisterSlot<void(int)>(names::kSetParamIdxToPaint, [this](int inIndex) {
        SetParamIdxToPaint(static_cast<std::size_t>(std::max(0, inIndex)));
    });
    // An argument above 0 switches the wheel off, 0 or less switches it on. Switching on also
    // forgets the drag's parameter, so that the next notch starts a fresh wheel drag.
    RegisterSlot<void(int)>(names::kDisableWheel, [this](int inArgument) {
        mUseWheel = inArgument <= 0;
        mWheelOffset = 0.0f;
        if (inArgument <= 0)
            mDragParamId = -1;
    });
    if (mMappingPrecision != -1)
    {
        // A precision given for the slider replaces that of the mapping. Without a separate
        // fine-tune precision it counts for both: 2 alone gives 2 and 2.
        mMapping.mPrecision = mMappingPrecision;
        mMapping.mPrecisionFinetune = mMappingPrecisionFineTune != -1 ? mMappingPrecisionFineTune : mMappingPrecision;
    }
    if (mAutomaticResetMs != -1)
        mTimerReset.SetResetMs(mAutomaticResetMs);
}

// Looks at the node and its style and uses the values already in ioAttributes as defaults, so a
// slider type can preset its own before the call.
void ISlider::ReadCommonAttributes(const rapidxml::xml_node<char>* inNode, const DeclarativeUI::SShared& inShared,
                                   ISliderAttribute& ioAttributes, const std::string& inSliderName)
{
    const rapidxml::xml_node<char>* style = ub::GetNodeStyle(inNode, inShared);
    const auto& constants = inShared.mConstants;
    // The attribute is a yes or no for horizontal, the field a number: 0 is horizontal, 1
    // vertical.
    ioAttributes.mOrientation =
        ub::GetBoolAttribute(names::kHorizontal, inNode, style, ioAttributes.mOrientation == 0, constants) ? 0 : 1;
    ioAttributes.mReverse = ub::GetBoolAttribute(names::kReverse, inNode, style, ioAttributes.mReverse, constants);
    ioAttributes.mFineTune = ub::GetBoolAttribute(names::kFineTune, inNode, style, ioAttributes.mFineTune, constants);
    ioAttributes.mFollowMouse =
        ub::GetBoolAttribute(names::kFollowMouse, inNode, style, ioAttributes.mFollowMouse, constants);
    ioAttributes.mUseWheel = ub::GetBoolAttribute(names::kUseWheel, inNode, style, ioAttributes.mUseWheel, constants);
    ioAttributes.mDiscreteWheel =
        ub::GetBoolAttribute(names::kDiscreteWheel, inNode, style, ioAttributes.mDiscreteWheel, constants);

    const auto* type = ub::GetAttribute(names::kMapping, inNode, style);
    // Naming the type or either end is enough to give the slider its own mapping, and then both
    // ends are read as required. A missing type falls back to the default one.
    if (type || ub::GetAttribute(names::kMappingMin, inNode, style) || ub::GetAttribute(names::kMappingMax, inNode, style))
    {
        const float min = widgetattributes::ReadRequiredDecimal(names::kMappingMin, inNode, style, inSliderName);
        const float max = widgetattributes::ReadRequiredDecimal(names::kMappingMax, inNode, style, inSliderName);
        ioAttributes.mMapping =
            MappingTools::Mapping(type ? std::string(type->value()) : std::string(names::kDefaultMappingType), -1, min, max);
        // From here on Init leaves mMapping's range alone, and ChangeValue uses it in place of the
        // controller's mapping.
        ioAttributes.mHasOwnMapping = true;
    }

    const bool hasPrecision = ub::GetAttribute(names::kMappingPrecision, inNode, style) != nullptr;
    const bool hasFine = ub::GetAttribute(names::kMappingPrecisionFinetune, inNode, style) != nullptr;
    if (hasPrecision)
        ioAttributes.mMappingPrecision = widgetattributes::ReadPrecision(names::kMappingPrecision, inNode, style, inSliderName);
    if (hasFine)
        ioAttributes.mMappingPrecisionFineTune =
            widgetattributes::ReadPrecision(names::kMappingPrecisionFinetune, inNode, style, inSliderName);
    if (hasPrecision || hasFine)
        ioAttributes.mHasOwnPrecision = true;

    ioAttributes.mAutomaticResetMs = ub::ToInt(
        widgetattributes::GetNumber(names::kAutomaticResetMs, inNode, style, inShared, ioAttributes.mAutomaticResetMs,
                                    ub::kMaxInt),
        names::kAutomaticResetMs);
    ioAttributes.mDiscreteValueOffset = ub::ToInt(
        widgetattributes::GetNumber(names::kDiscreteValueOffset, inNode, style, inShared,
                                    ioAttributes.mDiscreteValueOffset, ub::kMaxInt),
        names::kDiscreteValueOffset);
}

int ISlider::ReadMouseModifiersAttribute(const std::string& inAttribute, const rapidxml::xml_node<char>* inNode,
                                         const rapidxml::xml_node<char>* inStyle, int inDefaultFlags,
                                         const DeclarativeUI::SShared& inShared)
{
    const std::string text = ub::GetStringAttribute(inAttribute, inNode, inStyle, "", inShared.mStringConstants);
    // An attribute that is present but empty counts as absent and yields the default flags.
    return text.empty() ? inDefaultFlags : ParseMouseModifiers(text);
}

// Splits at each plus sign and combines the flags, so "ctrl+left" equals "left+ctrl" and a
// repeated word changes nothing. Words must match exactly, in lower case and without blanks.
int ISlider::ParseMouseModifiers(const std::string& inText)
{
    struct SWord
    {
        const char* mWord;
        int mFlag;
    };
    static constexpr SWord kWords[] = {{"left", juce::ModifierKeys::leftButtonModifier},
                                       {"right", juce::ModifierKeys::rightButtonModifier},
                                       {"middle", juce::ModifierKeys::middleButtonModifier},
                                       {"ctrl", juce::ModifierKeys::ctrlModifier},
                                       {"cmd", juce::ModifierKeys::commandModifier},
                                       {"shift", juce::ModifierKeys::shiftModifier},
                                       {"alt", juce::ModifierKeys::altModifier}};
    int flags = 0;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t plus = inText.find('+', start);
        const std::string word = inText.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        const auto* found = std::find_if(std::begin(kWords), std::end(kWords),
                                         [&](const SWord& inEntry) { return word == inEntry.mWord; });
        // Empty words end up here too: "left+" and an empty text both throw.
        if (found == std::end(kWords))
            throw CException("unknown mouse modifier '" + word + "'", __FILE__, __LINE__);
        flags |= found->mFlag;
        if (plus == std::string::npos)
            return flags;
        start = plus + 1;
    }
}

std::string ISlider::FormatRounded(float inValue, std::int32_t inDecimals)
{
    // At most 15 decimals, about what a double can hold; -1 or less lets AutomaticDecimals choose
    // by the value.
    std::int32_t decimals = std::clamp(inDecimals, -1, 15);
    if (decimals == -1)
        decimals = AutomaticDecimals(inValue);
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(static_cast<double>(inValue) * scale) / scale;
    // Removes the minus sign of a negative zero: -0.001 with 2 decimals rounds to -0.0 and would
    // otherwise print with a sign.
    if (std::fabs(rounded) < 2.220446e-16)
        rounded = 0.0;
    return numbertext::FixedText(rounded, decimals);
}

std::string ISlider::FormatValue(float inPlainValue, std::uint32_t inParamId)
{
    // The precision comes from the slider if it was given one, else from the parameter; the value
    // itself is expected in plain units, not normalized.
    const MappingTools::Mapping& mapping = mHasOwnPrecision ? mMapping : ControllerOf(inParamId)->GetMapping();
    return FormatRounded(inPlainValue, mapping.mPrecision);
}

// ---- parameter access

std::uint32_t ISlider::GetCurrentParamId() const
{
    const int index = GetCurrentIndex();
    // A negative index, meaning that none is current, falls back to the first parameter.
    return GetParamIdFromIdx(index < 0 ? 0 : index);
}

// Takes the controller held in the parameter's record and asks GetParameterController just for ids
// without one. The record keeps ownership, so callers must not store or delete the pointer.
IParameterController* ISlider::ControllerOf(std::uint32_t inParamId)
{
    const int index = GetParamIdxFromId(inParamId);
    if (index >= 0 && IViewControlled::mRecords[static_cast<std::size_t>(index)].mController)
        return IViewControlled::mRecords[static_cast<std::size_t>(index)].mController.get();
    return GetParameterController(inParamId);
}

// Returns a reference into the slider or the controller; it is meant for use within the calling
// method.
const MappingTools::Mapping& ISlider::MappingFor(std::uint32_t inParamId, bool inUseOwnMapping)
{
    return inUseOwnMapping ? mMapping : ControllerOf(inParamId)->GetMapping();
}

float ISlider::GetValue()
{
    return GetSliderValue(GetCurrentParamId());
}

float ISlider::GetSliderValue(std::uint32_t inParamId)
{
    // Controller space to slider space. ChangeValue applies the same ApplyReverse on the way back,
    // so the function has to be its own inverse.
    return ApplyReverse(ControllerOf(inParamId)->GetValue());
}

float ISlider::GetScale() const
{
    // Ratio of the present height to the one noted in InitAfterBuild: 150 against 100 gives 1.5.
    // Without a positive reference height the scale is 1, which also avoids a division by zero.
    return mReferenceHeight > 0 ? static_cast<float>(getHeight()) / static_cast<float>(mReferenceHeight) : 1.0f;
}

float ISlider::IsResetable()
{
    return ControllerOf(GetCurrentParamId())->IsResetable() ? 1.0f : 0.0f;
}

std::uint32_t ISlider::GetParamIdToPaint() const
{
    return GetParamIdFromIdx(static_cast<int>(mParamIdxToPaint));
}

bool ISlider::InAssignMode(std::uint32_t inParamId)
{
    auto* midi = GetMidiAssignable(inParamId);
    // A parameter that offers no MIDI assignment interface gives a null pointer and counts as not
    // being assigned.
    return midi && midi->IsInAssignMode();
}

void ISlider::BeginEditOf(std::uint32_t inParamId)
{
    mOpenEdits.Begin(inParamId);
}

template <typename Body>
void ISlider::InOwnEdit(std::uint32_t inParamId, Body&& inBody)
{
    // Must be read before the edit is opened. If a gesture is already running its edit is left for
    // the release to close; otherwise the write gets an edit that ends right after it.
    const bool idle = mOpenEdits.Open().empty();
    BeginEditOf(inParamId);
    inBody();
    if (idle)
        EndAllEdits();
}

void ISlider::ResetToValue(float inValue, std::uint32_t inParamId)
{
    // A double-click arrives after the release that ended the press's edit.
    InOwnEdit(inParamId, [&] {
        // Cleared before the write, because ChangeValue adds the offset to coarsely rounded values
        // and would shift the reset value by it.
        mFineTuneOffset = 0.0f;
        mGuiOldValueNormalized = ChangeValue(inValue, inParamId, mHasOwnMapping, false);
    });
}

void ISlider::WriteInOwnEdit(float inValue, std::uint32_t inParamId)
{
    InOwnEdit(inParamId, [&] { SetValueForParam(inValue, inParamId); });
}

void ISlider::EndEditsExcept(std::uint32_t inParamId)
{
    mOpenEdits.EndAllExcept(inParamId);
}

void ISlider::EndAllEdits()
{
    mOpenEdits.EndAll();
}

float ISlider::GetEffectiveSensitivity(const juce::MouseEvent& inEvent, std::uint32_t inParamId)
{
    const float s = GetDragSensitivity(inEvent, inParamId);
    // A magnitude other than kStandardSensitivity is a concrete choice and is used as it stands.
    // The standard one is a marker that is replaced below, with its sign kept so that an inverted
    // direction stays inverted.
    if (std::fabs(s) != kStandardSensitivity)
        return s;
    float standard = kNormalSensitivity;
    if (mFollowMouse)
    {
        // A slider of no size yet counts as one pixel long.
        const int length = mOrientation == 0 ? getWidth() : getHeight();
        // The full range spans the slider's length, so the value keeps up with the pointer: at 200
        // pixels each pixel is worth 0.005. This takes precedence over fine tuning.
        standard = 1.0f / static_cast<float>(std::max(1, length));
    }
    else if (mFineTune && (inEvent.mods.isCtrlDown() || inEvent.mods.isRightButtonDown()))
        standard = kFineSensitivity;
    return std::copysign(standard, s);
}

// Screen coordinates stay valid if the component moves during the drag.
float ISlider::ScreenCoordinate(const juce::MouseEvent& inEvent) const
{
    const juce::Point<float> screen = inEvent.getScreenPosition().toFloat();
    return mOrientation == 0 ? screen.x : screen.y;
}

// Distance along the slider's axis, positive to the right or upwards; screen y grows downwards,
// hence the swapped signs for the vertical case. An incremental drag measures from the last
// reference position, an ordinary one from the press.
float ISlider::GetDragDistance(const juce::MouseEvent& inEvent)
{
    if (mIncrementalDrag)
        return mOrientation == 0 ? ScreenCoordinate(inEvent) - mDragReferencePos
                                 : mDragReferencePos - ScreenCoordinate(inEvent);
    return mOrientation == 0 ? static_cast<float>(inEvent.getDistanceFromDragStartX())
                             : -static_cast<float>(inEvent.getDistanceFromDragStartY());
}

// ---- mouse

void ISlider::mouseEnter(const juce::MouseEvent& inEvent)
{
    // A new visit of the pointer starts the wheel at zero travel. Clearing the drag's parameter
    // makes the next notch set its starting value and position anew.
    mWheelOffset = 0.0f;
    if (mUseWheel)
        mDragParamId = -1;
    SmartComponent::mouseEnter(inEvent);
}

void ISlider::mouseExit(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseExit(inEvent);
}

void ISlider::mouseDown(const juce::MouseEvent& inEvent)
{
    if (!isEnabled())
        return;
    // Turned off just in assign mode, where the press selects a parameter and should not reach the
    // base class as a click. A press consumed by HandleMouseEvent still does.
    bool callBase = true;
    Guard("mouseDown", [&] {
        std::uint32_t id = GetCurrentParamId();
        if (HandleMouseEvent(kMouseDown, inEvent, id))
            return;
        IParameterController* controller = ControllerOf(id);
        BeginEditOf(id);
        const MappingTools::Mapping& mapping = MappingFor(id, mHasOwnMapping);
        // Taken at the press, so that coarse steps during the drag can keep the offset the value
        // had before it.
        mFineTuneOffset = RoundToMappingPrecision(mapping.NormalizedToValue(GetSliderValue(id)), mapping);
        controller->SelectForAssignment(inEvent.mods.isRightButtonDown());
        if (InAssignMode(id))
        {
            callBase = false;
            return;
        }
        // Starting point of the gesture. mouseDrag computes each value from this one and the whole
        // distance, so rounding errors of the single steps do not add up.
        mGuiOldValueNormalized = GetSliderValue(id);
        mDragParamId = id;
        mDragSensitivity = GetEffectiveSensitivity(inEvent, id);
        mDragReferencePos = ScreenCoordinate(inEvent);
        mIncrementalDrag = false;
    });
    if (callBase)
        SmartComponent::mouseDown(inEvent);
}

void ISlider::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (!isEnabled())
        return;
    Guard("mouseDrag", [&] {
        std::uint32_t id = GetCurrentParamId();
        // In assign mode a drag must not change the value; otherwise a feature may take the event
        // first. mDragEventKind tells that feature whether a real drag or a wheel notch is behind
        // it.
        if (InAssignMode(id) || HandleMouseEvent(mDragEventKind, inEvent, id))
            return;
        // Widened to a signed 64-bit number, so that -1 for "no parameter" cannot equal an id, not
        // even the largest 32-bit one.
        if (static_cast<std::int64_t>(id) != mDragParamId)
        {
            // The gesture moves to another parameter: its edit replaces the old one's.
            EndEditsExcept(id);
            BeginEditOf(id);
            mDragParamId = id;
            mGuiOldValueNormalized = GetSliderValue(id);
            mDragReferencePos = ScreenCoordinate(inEvent);
        }
        const float s = GetEffectiveSensitivity(inEvent, id);
        // Pressing a modifier mid-drag must not rescale the distance already covered: 100 pixels
        // worth 0.005 each would shrink from 0.5 to 0.1 at 0.001. From here until the next press
        // the drag adds small distances to the current value instead.
        if (s != mDragSensitivity)
            mIncrementalDrag = true;
        const float d = GetDragDistance(inEvent);
        const float base = mIncrementalDrag ? GetSliderValue(id) : mGuiOldValueNormalized;
        float v = ApplyDelta(id, base, d * s);
        // Noted before the clamp, which would hide it; mouseWheelMove reads it to decide whether
        // the wheel's travel counts.
        mOutOfRange = v > 1.0f || v < 0.0f;
        v = std::clamp(v, 0.0f, 1.0f);
        const float written = ChangeValue(v, id, mHasOwnMapping, s >= kFineSensitivity);
        CLog::getInstance()->buildLog("gui_event", kLogNotice, "ISlider::MouseDrag mGuiOldValueNormalized=",
                                      mGuiOldValueNormalized, " - mParamFloatValue=", GetSliderValue(id),
                                      widgetlog::Named("sensitivity", s), widgetlog::Named("mouseDiff", d * s),
                                      widgetlog::Named("offset", d));
        // Compared in slider space, so that a reversed slider too keeps moves below one step.
        if (ApplyReverse(written) != base)
            mDragReferencePos = ScreenCoordinate(inEvent);
    });
    SmartComponent::mouseDrag(inEvent);
}

void ISlider::mouseUp(const juce::MouseEvent& inEvent)
{
    if (!isEnabled())
    {
        // Disabled mid-gesture: the edits were ended then; nothing may stay open.
        Guard("mouseUp", [&] { EndAllEdits(); });
        return;
    }
    Guard("mouseUp", [&] {
        // Read before the edits end, so the release is reported for the parameter that is current
        // at that moment.
        std::uint32_t id = GetCurrentParamId();
        const bool consumed = HandleMouseEvent(kMouseUp, inEvent, id);
        // Every edit of the gesture ends here, also when a feature took the release.
        EndAllEdits();
        // The automatic return to the default begins only once the gesture is over, and not at all
        // if a feature consumed the release.
        if (!consumed)
            mTimerReset.Start();
        mWheelOffset = 0.0f;
        if (mUseWheel)
            mDragParamId = -1;
    });
    SmartComponent::mouseUp(inEvent);
}

void ISlider::mouseDoubleClick(const juce::MouseEvent& inEvent)
{
    bool callBase = true;
    Guard("mouseDoubleClick", [&] {
        std::uint32_t id = GetCurrentParamId();
        // Checked first: while assigning, a double-click must neither reset the value nor reach
        // the base class.
        if (InAssignMode(id))
        {
            callBase = false;
            return;
        }
        if (HandleMouseEvent(kDoubleClick, inEvent, id) || !ControllerOf(id)->IsResetable())
            return;
        // With Ctrl the current value is written again instead of the default. As ResetToValue
        // clears the fine-tune offset, this snaps it to the coarse precision: 0.537 becomes 0.54
        // at two decimals.
        ResetToValue(inEvent.mods.isCtrlDown() ? GetSliderValue(id) : ApplyReverse(ControllerOf(id)->GetDefaultValue()),
                     id);
    });
    if (callBase)
        SmartComponent::mouseDoubleClick(inEvent);
}

void ISlider::mouseWheelMove(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails& inWheel)
{
    // Inertial events are the system's run-out after a swipe and would keep moving the value after
    // the user has let go.
    if (!isEnabled() || inWheel.isInertial)
        return;
    if (!mUseWheel)
    {
        // JUCE's default handler hands the event to the parent, so a scrollable area around the
        // slider can still scroll.
        Component::mouseWheelMove(inEvent, inWheel);
        return;
    }
    Guard("mouseWheelMove", [&] {
        const bool shiftOnly = inEvent.mods.withoutMouseButtons() == juce::ModifierKeys(juce::ModifierKeys::shiftModifier);
        // Some systems report a wheel turned with Shift held as horizontal movement, so the
        // horizontal delta is taken then.
        const float delta = shiftOnly ? inWheel.deltaX : inWheel.deltaY;
        const std::uint32_t id = GetCurrentParamId();
        IParameterController* controller = ControllerOf(id);
        // A wheel turn outside a press is a gesture of its own: its edit ends with it.
        const bool pressed = !mOpenEdits.Open().empty();
        BeginEditOf(id);
        const int n = controller->GetNbDiscreteValues();
        // One notch moves exactly one step, whatever its size. Five values lie 0.25 apart, so 0.5
        // goes to 0.75, which ChangeValue maps to index 3 and back to 0.75. The check n > 1 also
        // prevents a division by zero.
        if (mDiscreteWheel && controller->IsDiscrete() && n > 1)
        {
            const float step = 1.0f / static_cast<float>(n - 1);
            SetValue(GetSliderValue(id) + (delta >= 0.0f ? step : -step));
            if (!pressed)
                EndAllEdits();
            return;
        }
        // The made-up event is no real press, so its distance must be measured from
        // mDragReferencePos and not from a drag start.
        mIncrementalDrag = true;
        // Replayed as a drag along the slider's own axis, so that a horizontal slider takes the wheel too.
        const auto dragTo = [&](float inTravel) {
            const juce::Point<float> position = mOrientation == 0 ? juce::Point<float>(-inTravel, 0.0f)
                                                                  : juce::Point<float>(0.0f, inTravel);
            return juce::MouseEvent(inEvent.source, position, inEvent.mods, inEvent.pressure, inEvent.orientation,
                                    inEvent.rotation, inEvent.tiltX, inEvent.tiltY, this, this, inEvent.eventTime,
                                    juce::Point<float>(), inEvent.eventTime, 1, true);
        };
        if (static_cast<std::int64_t>(id) != mDragParamId)
        {
            // The first notch since the pointer came starts the wheel's drag where its travel
            // stands: the drag would otherwise take this notch's end for its start, and move nothing.
            mDragParamId = id;
            mGuiOldValueNormalized = GetSliderValue(id);
            mDragReferencePos = ScreenCoordinate(dragTo(mWheelOffset));
        }
        const float travel = mWheelOffset + delta * kWheelPixels;
        // The same distance GetDragDistance finds for this notch in either orientation, as dragTo
        // negates the travel on the horizontal axis.
        mWheelStep = -delta * kWheelPixels;
        const juce::MouseEvent drag = dragTo(travel);
        // Set just for this call and put back afterwards, so that the next real drag is not
        // reported as a wheel notch.
        mDragEventKind = kWheelDrag;
        mOutOfRange = false;
        mouseDrag(drag);
        mDragEventKind = kDrag;
        if (!pressed)
            EndAllEdits();
        // Travel beyond an end of the range is not added up in mWheelOffset.
        if (!mOutOfRange)
            mWheelOffset = travel;
    });
}

void ISlider::enablementChanged()
{
    SmartComponent::enablementChanged();
    // A slider disabled during a press closes its edits at once, without waiting for the release.
    if (!isEnabled())
        Guard("enablementChanged", [&] { EndAllEdits(); });
}

// ---- build, refresh, values

void ISlider::InitAfterBuild()
{
    // The height at build time becomes the reference for GetScale, so this has to run after the
    // builder has set the size.
    mReferenceHeight = getHeight();
    SmartComponent::InitAfterBuild();
}

void ISlider::ParameterChanged(std::uint32_t inParamId)
{
    // Other parameters of the slider do not affect the picture. Comparing with the value last
    // painted avoids repaints when a write leaves it unchanged.
    if (inParamId != GetParamIdToPaint())
        return;
    const float value = GetSliderValue(inParamId);
    if (value != mPaintedValue)
    {
        mPaintedValue = value;
        repaint();
    }
}

std::string ISlider::GetParamValueAsString(std::uint32_t inParamId)
{
    IParameterController* controller = ControllerOf(inParamId);
    const int n = controller->GetNbDiscreteValues();
    if (n > 0)
    {
        const float scaled = static_cast<float>(n) * GetSliderValue(inParamId);
        // With 4 values 0.5 gives index 2, and 1.0 would give 4 but is limited to 3.
        // mDiscreteValueOffset is added for display only: an offset of 1 numbers them from 1.
        const int index = std::max(0, std::min(n - 1, static_cast<int>(std::clamp(scaled, -1.0f, static_cast<float>(n)))));
        return std::to_string(index + mDiscreteValueOffset);
    }
    const float plain = MappingFor(inParamId, mHasOwnMapping).NormalizedToValue(controller->GetValue());
    const MappingTools::Mapping& precisions = mHasOwnPrecision ? mMapping : controller->GetMapping();
    // Any nonzero result switches the text to the fine-tune decimals, so a finely set value is not
    // shown as if it were coarse.
    const bool fine = RoundToMappingPrecision(plain, precisions) != 0.0f;
    return FormatRounded(plain, fine ? precisions.mPrecisionFinetune : precisions.mPrecision);
}

void ISlider::OnParamIdChanged(std::size_t inIndex, std::uint32_t inNewParamId)
{
    // mMapping belongs to the painted parameter; a new id at another index leaves it untouched.
    if (inIndex != mParamIdxToPaint)
        return;
    const MappingTools::Mapping& source = ControllerOf(inNewParamId)->GetMapping();
    mMapping.mMin = source.mMin;
    mMapping.mMax = source.mMax;
    mMapping.mPrecision = source.mPrecision;
    mMapping.mPrecisionFinetune = source.mPrecisionFinetune;
    mMapping.mCurve = source.mCurve;
}

void ISlider::SetValue(const float& inValue)
{
    // Uses the slider's own mapping unconditionally, unlike SetValueForParam, which does so just
    // when the slider was given one.
    ChangeValue(inValue, GetCurrentParamId(), true, false);
}

void ISlider::SetValueForParam(const float& inValue, std::uint32_t inParamId)
{
    ChangeValue(inValue, inParamId, mHasOwnMapping, false);
}

// Takes a value in slider space and returns the one written, in controller space; a caller
// comparing it with slider values must apply ApplyReverse first, as mouseDrag does. Observers are
// told after the write, apart from mDiscreteValueChanged, which gets the index before it.
float ISlider::ChangeValue(const float& inValue, std::uint32_t inParamId, bool inUseOwnMapping, bool inFineRounding)
{
    IParameterController* controller = ControllerOf(inParamId);
    const MappingTools::Mapping& mapping = MappingFor(inParamId, inUseOwnMapping);
    float v = ApplyReverse(inValue);
    const int n = controller->GetNbDiscreteValues();
    if (n > 0)
    {
        // Clamped before the conversion: a value far outside 0..1 must not overflow the int.
        const int k = std::clamp(static_cast<int>(std::clamp(v * static_cast<float>(n), -1.0f, static_cast<float>(n))),
                                 0, n - 1);
        if (mDiscreteValueChanged)
            (*mDiscreteValueChanged)(k);
        // A single value would divide 0 by 0, so it is placed at 0.
        v = n == 1 ? 0.0f : static_cast<float>(k) / static_cast<float>(n - 1);
    }
    else if (mapping.mPrecision != -1)
    {
        const float m = mapping.NormalizedToValue(v);
        float r = RoundTo(m, inFineRounding ? mapping.mPrecisionFinetune : mapping.mPrecision);
        // Keeps what an earlier fine adjustment added: in a range of 0..10 with no decimals and an
        // offset of 0.3, 4.2 rounds to 4 and becomes 4.3.
        if (!inFineRounding && mFineTuneOffset != 0.0f)
            r += mFineTuneOffset;
        v = mapping.ValueToNormalized(r);
    }
    IViewControlled::SetValue(inParamId, true, v);
    // Listeners of the signal get the plain value in the mapping's units, the callback below the
    // normalized one.
    mValueScaledChanged(static_cast<double>(inParamId), static_cast<double>(mapping.NormalizedToValue(v)));
    if (mValueChangedWithParamId)
        (*mValueChangedWithParamId)(static_cast<int>(inParamId), v);
    return v;
}

void ISlider::SetParamIdxToPaint(std::size_t inIndex)
{
    mParamIdxToPaint = inIndex;
    // Refreshed together with the index, so that ParameterChanged compares the next change with
    // the new parameter's value and not with the old one's.
    mPaintedValue = GetSliderValue(GetParamIdToPaint());
    repaint();
}

juce::Rectangle<float> ISlider::GetCursorBounds(float inValue, int inSize)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float size = static_cast<float>(inSize);
    if (mOrientation == 1)
        return {0.0f, (h - size) * (1.0f - inValue), w, size};
    if (mOrientation == 0)
        return {(w - size) * inValue, 0.0f, size, h};
    // An orientation other than 0 or 1 has no cursor and yields an empty rectangle.
    return {};
}

} // namespace JuceCorvaneLib
} // namespace Corvane
