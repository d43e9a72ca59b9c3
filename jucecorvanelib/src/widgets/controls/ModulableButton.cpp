/*
 * Runs a button whose clicks edit one of two parameters: its own value, or its modulation amount
 * while modulation mode is on. SetModulationMode switches between them, and mouseDown and mouseUp
 * route each click accordingly unless an assignment is in progress. ParameterChanged sorts changes
 * by parameter id into amount, feedback and the base button's own. mModulationMode and
 * mFeedbackState are the shared state: together they decide whether the button is enabled, what
 * Draw shows and what the tooltip says.
 */
#include "jucecorvanelib/src/widgets/controls/ModulableButton.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/MidiAssignable.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"
#include "jucecorvanelib/src/widgets/general/Tooltip.h"

#include <algorithm>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;
namespace ub = DeclarativeUI::UIBuilderUtils;

namespace {

// Throws unless the parameter is discrete with exactly inCount choices, because later code relies
// on those counts without checking again.
void RequireDiscrete(IParameterController* inController, int inCount, const char* inMessage)
{
    if (!inController->IsDiscrete() || inController->GetNbDiscreteValues() != inCount)
        throw CException(inMessage, __FILE__, __LINE__);
}

} // namespace

ModulableButton::ModulableButton(const std::string& inTitle, bool inIsToggle,
                                 DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                 const std::vector<std::uint32_t>& inParamIds)
    : ButtonControlled(inTitle, inIsToggle, inGenerator, inParamIds)
{
    // The pointer is dereferenced without a check in SetModulationMode and ParameterChanged, so it
    // has to be set here.
    mHasModulationSignal = RegisterSignal<void(int)>(Names::kHasModulationSignal);
    // Must precede the read of inParamIds[1] below.
    if (inParamIds.size() < 2)
        throw CException("ModulableButton need a param for the on/off value and a param for the modulation.",
                         __FILE__, __LINE__);
    RequireDiscrete(GetParameterController(inParamIds[1]), 2, "ModulableButton: Mod Amount must be a On/Off parameter.");
    if (inParamIds.size() >= 3)
    {
        // Without a third parameter mFeedbackState stays kFeedbackOff, so feedback never disables
        // the button or changes its image. The four choices match EFeedback one to one, which lets
        // ParameterChanged store the discrete index as the state.
        mHasFeedback = true;
        RequireDiscrete(GetParameterController(inParamIds[2]), 4,
                        "ModulableButton: Feedback param must have 4 discrete values: Off, Not Assigned Off, Note "
                        "Assigned On, and On.");
    }
}

ModulableButton::~ModulableButton() = default;

ModulableButton* ModulableButton::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                         IMidiAssignmentManager* inMidi, DeclarativeUI::SShared& inShared)
{
    const auto* style = ub::GetNodeStyle(inNode, inShared);
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    const ButtonToggleAttributes toggle = GetToggleAttribute(inNode, inShared);
    // Held by a unique_ptr while it is set up, so an exception on the way frees it; the caller
    // takes ownership at release().
    auto button = std::make_unique<ModulableButton>(inTitle, toggle.mIsToggle, inShared.mParamControllerGenerator,
                                                    params.mParamIds);
    button->SetToggleAttributes(toggle);
    ub::ApplyStyleAndMacroParam(inNode, inTitle, inShared, params, button.get(), false);
    button->SetMidiLearnCallbacks(inMidi, button.get());
    button->SetButtonControlledAttributes(inNode, inShared);
    // With no colour attribute the button keeps kDefaultModColour.
    if (const auto* colour = ub::GetAttribute(Names::kModColor, inNode, style))
        button->SetModColour(AColour::ColourFromAttribute(colour, inShared));
    for (const char* key : {Names::kImgAssignedOn, Names::kImgAssignedOff})
    {
        const std::string path = ub::GetStringAttribute(key, inNode, style, {}, inShared.mStringConstants);
        if (!path.empty())
            button->LoadImage(key, path, true);
    }
    if (inShared.mParamTooltipManager && params.mShowParamTooltip)
        inShared.mParamTooltipManager->RecordComponent(button.get(), button.get());
    return button.release();
}

bool ModulableButton::AmountIsOn()
{
    return GetParameterController(AmountId())->GetValue() > 0.0f;
}

void ModulableButton::ToggleAmount()
{
    // Writes the opposite end of the two-valued amount: 0 becomes 1, and 1 becomes 0.
    SetValue(AmountId(), true, AmountIsOn() ? 0.0f : 1.0f);
}

bool ModulableButton::InAssignedFeedback() const
{
    return mFeedbackState == kFeedbackAssignedOff || mFeedbackState == kFeedbackAssignedOn;
}

void ModulableButton::UpdateEnabledState()
{
    // Disabled only while an assignment source drives the value and modulation mode is off. In
    // modulation mode clicks edit the amount instead, so they stay allowed. Call this after any
    // change to either state.
    setEnabled(mModulationMode || !InAssignedFeedback());
}

void ModulableButton::SetModulationMode(bool inOn)
{
    // A repeated call with the same mode sends no signal.
    if (mModulationMode == inOn)
        return;
    mModulationMode = inOn;
    // Must follow the assignment above, since ParameterChanged ignores the amount while the mode
    // is off. Switching on thus announces the current amount as 1 or 0; switching off announces
    // nothing here, and the explicit 0 at the end does it.
    ParameterChanged(AmountId());
    UpdateEnabledState();
    repaint();
    if (!inOn)
        (*mHasModulationSignal)(0);
}

void ModulableButton::ParameterChanged(std::uint32_t inParamId)
{
    widgetlog::Guarded(getName().toStdString(), "ParameterChanged", [&] {
        if (inParamId == AmountId())
        {
            if (!mModulationMode)
                return;
            (*mHasModulationSignal)(AmountIsOn() ? 1 : 0);
            repaint();
            return;
        }
        // mHasFeedback is tested first because parameter index 2 exists only when it is true.
        if (mHasFeedback && inParamId == GetParamIdFromIdx(2))
        {
            const auto state = static_cast<std::uint32_t>(GetParameterController(inParamId)->GetDiscreteIndex());
            if (state == mFeedbackState)
                return;
            // Stored before UpdateEnabledState, which reads it.
            mFeedbackState = state;
            UpdateEnabledState();
            repaint();
            return;
        }
        ButtonControlled::ParameterChanged(inParamId);
    });
}

void ModulableButton::mouseDown(const juce::MouseEvent& inEvent)
{
    if (!isEnabled())
        return;
    bool assigning = false;
    widgetlog::Guarded(getName().toStdString(), "mouseDown", [&] {
        // A negative current index falls back to parameter 0.
        GetParameterController(GetParamIdFromIdx(std::max(GetCurrentIndex(), 0)))
            ->SelectForAssignment(inEvent.mods.isRightButtonDown());
        // Read after the selection above so that it reflects its outcome. While assigning, the
        // click neither flips the amount nor reaches the button handling.
        assigning = InAssignMode();
        // mClickOnMouseDown picks press or release as the moment of the flip. mouseUp tests the
        // opposite, so one click flips the amount once.
        if (!assigning && mModulationMode && mClickOnMouseDown)
            ToggleAmount();
    });
    if (assigning)
        return;
    // In modulation mode the event goes straight to SmartComponent, bypassing the button's press
    // handling so that its own value is left alone.
    if (mModulationMode)
        SmartComponent::mouseDown(inEvent);
    else
        PressAsButton(inEvent);
}

void ModulableButton::mouseUp(const juce::MouseEvent& inEvent)
{
    if (!isEnabled())
        return;
    bool assigning = false;
    widgetlog::Guarded(getName().toStdString(), "mouseUp", [&] {
        assigning = InAssignMode();
        // Counterpart of the test in mouseDown: flips here only if the press did not.
        if (!assigning && mModulationMode && !mClickOnMouseDown)
            ToggleAmount();
    });
    if (assigning)
        return;
    if (mModulationMode)
        SmartComponent::mouseUp(inEvent);
    else
        ReleaseAsButton(inEvent);
}

void ModulableButton::Draw(juce::Graphics& inGraphics)
{
    // The two assigned states override the toggle image; kFeedbackOff and kFeedbackOn both use the
    // image of the toggle state.
    const juce::Image* image = mFeedbackState == kFeedbackAssignedOff  ? FindImage(Names::kImgAssignedOff)
                               : mFeedbackState == kFeedbackAssignedOn ? FindImage(Names::kImgAssignedOn)
                                                                       : GetStateImage(GetToggleState());
    DrawWithImage(inGraphics, image);
    // Painted after the image so that the modulation colour lies over it; the assignment overlay
    // comes last and covers both.
    if (mModulationMode && AmountIsOn())
    {
        PaintBackground(inGraphics, 0, IsHovered() ? 1 : 0, mModColour, false);
        PaintBorder(inGraphics);
    }
    PaintAssignOverlay(inGraphics, image);
}

std::string ModulableButton::GetTooltipText()
{
    std::string text;
    // For a button named "Sync" with amount "Sync Mod", the assigned-off state reads "Sync: Off
    // (Controlled by an ASSIGN source)", and in modulation mode with the amount on "Sync: Off,
    // Sync Mod: On".
    if (InAssignedFeedback())
    {
        text = GetDisplayName() + ": " + (mFeedbackState == kFeedbackAssignedOff ? "Off" : "On");
        if (!mModulationMode)
            text += " (Controlled by an ASSIGN source)";
    }
    else
        text = IViewControlled::GetTooltipText();
    if (mModulationMode)
        text += ", " + GetDisplayName(1) + ": " + (AmountIsOn() ? "On" : "Off");
    return text;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
