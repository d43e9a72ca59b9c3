/*
 * Keeps a button's toggle state and one parameter in step, in both directions. A press or a call
 * to SetToggleState changes the state first, then SendToggleValue writes the matching value inside
 * an edit gesture. A parameter change arrives in ParameterChanged, which switches the button
 * through Button::SetToggleState so that nothing is written back. Switching off on that path goes
 * through ButtonTimerReset, which may fade the button first. While MIDI assign mode is on, presses
 * and releases select the parameter or do nothing, and the button keeps its state.
 */
#include "jucecorvanelib/src/widgets/general/ButtonControlled.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/CorvaneImageManager.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"
#include "jucecorvanelib/src/widgets/general/Tooltip.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvane {
namespace JuceCorvaneLib {

namespace ub = DeclarativeUI::UIBuilderUtils;

namespace {

// Controller values pass through here before they are compared or turned into an index, so a value
// slightly outside 0 to 1 acts like the nearest end.
float Clamp01(float inValue)
{
    return std::clamp(inValue, 0.0f, 1.0f);
}

} // namespace

// ---- ButtonTimerReset

void ButtonTimerReset::StartReset()
{
    if (!mButton)
        return;
    // A fade already under way is dropped, and the new one starts from its first step.
    stopTimer();
    // Rounded up so that a partial step counts: 95 ms gives 10 steps, and 4 ms gives 1.
    mStepsLeft = static_cast<std::int32_t>(std::ceil(mResetTime / 10.0));
    // A button that is already off gets a start of 0, so its first tick computes alpha 0 and ends
    // at once in the off branch.
    mFadeStart = mButton->GetToggleState() ? 1.0f : 0.0f;
    // Without a reset time the button goes off immediately and no timer runs. The qualified call
    // bypasses ButtonControlled's override, which would write the parameter.
    if (mResetTime < 1)
    {
        mButton->Button::SetToggleState(false);
        return;
    }
    mButton->setAlpha(1.0f);
    // A reset time shorter than one step sets the first delay itself: 4 ms waits 4 ms, 100 ms
    // waits 10 ms.
    startTimer(std::min(mResetTime, kStepMs));
}

// One fade step. With 100 ms there are 10 steps and alpha goes 0.9, 0.8, 0.7, 0.6, 0.5; the sixth
// tick reaches 0.4, falls below one half and switches the button off at full opacity. The later
// ticks repeat that same end state until the steps run out.
void ButtonTimerReset::timerCallback()
{
    // StartReset starts no timer without a button, so the body can use mButton directly; the null
    // test here just supplies a name.
    widgetlog::Guarded(mButton ? mButton->getName().toStdString() : std::string(), "ButtonTimerReset", [&] {
        stopTimer();
        const float steps = static_cast<float>(std::ceil(mResetTime / 10.0));
        const float alpha = steps > 0.0f ? static_cast<float>(mStepsLeft - 1) * mFadeStart / steps : 0.0f;
        mButton->setAlpha(std::max(0.0f, alpha));
        if (mStepsLeft >= 2)
        {
            // JUCE runs a timer of 0 ms or less at its shortest period.
            startTimer(std::max(1, std::min(mResetTime - kStepMs * mStepsLeft, kStepMs)));
            // Decremented after the delay is computed, because the delay uses the count of the
            // step now running.
            --mStepsLeft;
        }
        else
            mStepsLeft = 0;
        if (alpha < 0.5f)
        {
            // Opacity is restored in the same callback as the switch, so the off look appears
            // fully opaque instead of at the faded alpha set above.
            mButton->Button::SetToggleState(false);
            mButton->setAlpha(1.0f);
        }
    });
}

// ---- ButtonControlled

ButtonControlled::ButtonControlled(const std::string& inName, bool inIsToggle,
                                   DeclarativeUI::IParameterControllerGenerator* inGenerator, unsigned inParamId)
    : Button(inName, inIsToggle), IViewControlled(inGenerator, inParamId, this), mResetTimer(this)
{
}

ButtonControlled::ButtonControlled(const std::string& inName, bool inIsToggle,
                                   DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                   const std::vector<std::uint32_t>& inParamIds)
    : Button(inName, inIsToggle), IViewControlled(inGenerator, inParamIds, this), mResetTimer(this)
{
}

ButtonControlled::~ButtonControlled()
{
    // The timer holds a plain pointer to this button, so it is stopped before any part of the
    // button is torn down.
    mResetTimer.stopTimer();
}

// Reads the parameter and toggle records before construction, since the constructor needs the id
// and the toggle flag. The unique_ptr frees the button if a later step throws; on success the
// caller takes ownership.
ButtonControlled* ButtonControlled::Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                           DeclarativeUI::SShared& inShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inName, inShared);
    const ButtonToggleAttributes toggle = GetToggleAttribute(inNode, inShared);
    auto button = std::make_unique<ButtonControlled>(inName, toggle.mIsToggle, inShared.mParamControllerGenerator,
                                                     params.mParamId);
    button->FinishCreate(inNode, inName, inShared, params, toggle, inShared.mMidiAssignmentManager);
    return button.release();
}

void ButtonControlled::FinishCreate(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                    DeclarativeUI::SShared& inShared, const DeclarativeUI::ParametersAttributes& inParams,
                                    const ButtonToggleAttributes& inToggle, IMidiAssignmentManager* inMidi)
{
    InitFromNode(inNode, inName, inShared, inToggle);
    ub::ApplyStyleAndMacroParam(inNode, inName, inShared, inParams, this, false);
    SetShowParamTooltip(inParams.mShowParamTooltip);
    SetMidiLearnCallbacks(inMidi, this);
    if (inShared.mParamTooltipManager && inParams.mShowParamTooltip)
        inShared.mParamTooltipManager->RecordComponent(this, this);
}

void ButtonControlled::InitFromNode(rapidxml::xml_node<char>* inNode, const std::string&, DeclarativeUI::SShared& inShared,
                                    const ButtonToggleAttributes& inToggle)
{
    SetToggleAttributes(inToggle);
    // An exact match on the element name: a derived class built from another element gets no icon
    // record here.
    if (std::string(inNode->name()) == "icon-buttoncontrolled")
        SetIconAttributes(GetIconAttribute(inNode, inShared));
    SetButtonControlledAttributes(inNode, inShared);
}

void ButtonControlled::SetButtonControlledAttributes(rapidxml::xml_node<char>* inNode, DeclarativeUI::SShared& inShared)
{
    const rapidxml::xml_node<char>* style = ub::GetNodeStyle(inNode, inShared);
    const std::string name = getName().toStdString();
    const std::string prefix = "buttoncontrolled " + name + ": ";

    if (ub::GetAttribute("invert", inNode, style))
    {
        mInvert = ub::GetBoolAttribute("invert", inNode, style, false, inShared.mConstants);
        // Shows the inversion at once. The state values are read further down, so this pass still
        // uses their earlier settings; UpdateAfterChildrenLoading synchronises again once they are
        // known.
        ParameterChanged(ParamId());
    }
    if (const auto* reset = ub::GetAttribute("automatic-reset-ms", inNode, style))
    {
        mResetTimer.SetResetTime(widgetattributes::GetWholeNumber(reset, prefix + "automatic-reset-ms"));
        if (inShared.mRecordUsedComponents)
            inShared.mUsedComponents.insert(std::string(inNode->name()) + "_automatic-reset-ms");
    }

    // Reads one state's value, either directly or as an index into the parameter's discrete
    // values. With neither attribute present, outValue keeps what it had.
    auto readState = [&](const char* inValueName, const char* inDiscreteName, const char* inNotDiscreteText,
                         float& outValue) {
        const bool hasValue = ub::GetAttribute(inValueName, inNode, style) != nullptr;
        const bool hasDiscrete = ub::GetAttribute(inDiscreteName, inNode, style) != nullptr;
        if (hasValue && hasDiscrete)
            throw CException(prefix + inValueName + " and " + inDiscreteName + " are exclusive.", __FILE__, __LINE__);
        if (hasValue)
            outValue = static_cast<float>(
                widgetattributes::GetNumber(inValueName, inNode, style, inShared, outValue, ub::kMaxFloat));
        if (!hasDiscrete)
            return;
        const double read = widgetattributes::GetNumber(inDiscreteName, inNode, style, inShared, 0.0, ub::kMaxInt);
        // The conversion drops a fraction, so 2.7 selects index 2.
        const int index = static_cast<int>(read);
        const std::uint32_t id = ParamId();
        if (!IsParamDiscrete(id))
            throw CException(prefix + "can't use " + inDiscreteName + inNotDiscreteText + GetParamName(id), __FILE__,
                             __LINE__);
        // A negative index would give a negative normalised value.
        if (index < 0)
            throw CException(prefix + inDiscreteName + " can't be negative: " + std::to_string(index), __FILE__, __LINE__);
        const int count = GetParamNbDiscreteValues(id);
        if (index >= count)
            throw CException(prefix + "using " + inDiscreteName + "=\"" + std::to_string(index) + "\" but param has " +
                                 std::to_string(count) + " discrete values.",
                             __FILE__, __LINE__);
        // Spreads the indices evenly over 0 to 1: of 5 values, index 2 gives 2 / 4 = 0.5 and index
        // 4 gives 1. A single value maps to 0, which avoids dividing by zero.
        outValue = count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f;
    };
    readState("state-on-value", "state-on-discrete-value", " with non-discrete parameter.", mStateOnValue);
    readState("state-off-value", "state-off-discrete-value", " with non-discrete parameter ", mStateOffValue);
    mMidiOnly = ub::GetBoolAttribute("midi-only", inNode, style, mMidiOnly, inShared.mConstants);
}

void ButtonControlled::SendToggleValue()
{
    const std::uint32_t id = ParamId();
    IParameterController* controller = GetParameterController(id);
    const bool on = GetToggleState();
    // Inversion swaps the two values: with mInvert set, a button that is on writes mStateOffValue.
    const float target = (on != mInvert) ? mStateOnValue : mStateOffValue;
    // If the parameter already holds the target, there is no edit gesture and no signal, so
    // repeated calls for the same state are harmless to the host's edit history.
    if (Clamp01(controller->GetValue()) == target)
        return;
    // A MIDI-only button leaves the parameter alone but still emits the signal below.
    if (!mMidiOnly)
    {
        controller->BeginEdit();
        SetAllValues(true, target);
        controller->EndEdit();
    }
    if (mValueChangedWithParamId)
        (*mValueChangedWithParamId)(static_cast<int>(id), on ? mStateOnValue : mStateOffValue);
}

bool ButtonControlled::InAssignMode()
{
    auto* midi = GetMidiAssignable();
    return midi && midi->IsInAssignMode();
}

void ButtonControlled::mouseDown(const juce::MouseEvent& inEvent)
{
    if (!isEnabled())
        return;
    bool assigning = false;
    widgetlog::Guarded(getName().toStdString(), "mouseDown", [&] {
        // Runs on each enabled press, before the mode is queried, and passes on whether the right
        // button is down.
        GetParameterController(ParamId())->SelectForAssignment(inEvent.mods.isRightButtonDown());
        assigning = InAssignMode();
    });
    if (!assigning)
        PressAsButton(inEvent);
}

void ButtonControlled::PressAsButton(const juce::MouseEvent& inEvent)
{
    // The base handler runs first, because SendToggleValue reads the toggle state it leaves
    // behind.
    Button::mouseDown(inEvent);
    if (mClickOnMouseDown)
        widgetlog::Guarded(getName().toStdString(), "mouseDown", [&] { SendToggleValue(); });
}

void ButtonControlled::mouseUp(const juce::MouseEvent& inEvent)
{
    if (!isEnabled())
        return;
    bool assigning = false;
    widgetlog::Guarded(getName().toStdString(), "mouseUp", [&] { assigning = InAssignMode(); });
    if (!assigning)
        ReleaseAsButton(inEvent);
}

void ButtonControlled::ReleaseAsButton(const juce::MouseEvent& inEvent)
{
    Button::mouseUp(inEvent);
    // A toggle that acts on the press has already sent its value there. A monostable button sends
    // here too, since its release is a change of its own.
    if (!mClickOnMouseDown || !mIsToggle)
        widgetlog::Guarded(getName().toStdString(), "mouseUp", [&] { SendToggleValue(); });
}

void ButtonControlled::UpdateAfterChildrenLoading()
{
    Button::UpdateAfterChildrenLoading();
    // Brings the button to the parameter's current value now that its settings are complete; the
    // id passed is ignored.
    ParameterChanged(ParamId());
}

void ButtonControlled::Draw(juce::Graphics& inGraphics)
{
    const juce::Image* image = GetStateImage(GetToggleState());
    DrawWithImage(inGraphics, image);
    PaintAssignOverlay(inGraphics, image);
}

void ButtonControlled::PaintAssignOverlay(juce::Graphics& inGraphics, const juce::Image* inImage)
{
    auto* midi = GetMidiAssignable();
    if (!midi || !midi->PaintAssignOverlay(inGraphics))
        return;
    const auto area = getLocalBounds().toFloat();
    // The last argument makes JUCE fill the image's alpha shape with the current brush. A fully
    // transparent image would mask out the whole overlay, so that case fills the bounds instead.
    if (inImage && inImage->isValid() && !CorvaneImageManager::IsFullyTransparent(*inImage))
        inGraphics.drawImage(*inImage, area, juce::RectanglePlacement::stretchToFit, true);
    else
        inGraphics.fillRect(area);
}

void ButtonControlled::SetToggleState(bool inOn)
{
    // The state must change before the send, which derives the value from it.
    Button::SetToggleState(inOn);
    SendToggleValue();
}

void ButtonControlled::ParameterChanged(std::uint32_t)
{
    widgetlog::Guarded(getName().toStdString(), "ParameterChanged", [&] {
        const std::uint32_t id = ParamId();
        IParameterController* controller = GetParameterController(id);
        const float value = Clamp01(controller->GetValue());
        // For a continuous parameter, anything above 0 counts as on, whatever mStateOnValue says.
        bool on = value > 0.0f;
        if (controller->IsDiscrete())
        {
            const int count = controller->GetNbDiscreteValues();
            // Clamped before the conversion: "state-on-value" may be any number.
            const float scaled = std::clamp(mStateOnValue * static_cast<float>(count), 0.0f,
                                            static_cast<float>(std::max(0, count - 1)));
            const int onIndex = static_cast<int>(scaled);
            // Value and on-value are turned into indices the same way, so they can be compared
            // exactly. With 5 values, 0.5 gives 2.5 and so index 2, while 1.0 gives 5 and is
            // limited to index 4.
            const int index = std::max(0, std::min(count - 1, static_cast<int>(count * value)));
            on = onIndex == index;
        }
        // Compares with the state before the switch below, so it has to stay ahead of it.
        if (GetToggleState() != on && mValueChanged)
            (*mValueChanged)(static_cast<double>(value));
        // With mInvert set, a parameter at 0 shows the button on. Switching on cancels a pending
        // fade, which would otherwise turn the button off again.
        if (on != mInvert)
        {
            Button::SetToggleState(true);
            mResetTimer.StopReset();
        }
        else
            mResetTimer.StartReset();
    });
}

} // namespace JuceCorvaneLib
} // namespace Corvane
