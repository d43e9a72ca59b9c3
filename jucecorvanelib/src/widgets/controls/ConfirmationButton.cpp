/*
 * Puts a question between the press of a parameter button and its effect. Create builds the button
 * from its XML node, and InitAfterAllGUILoaded must run before a press can do anything, since it
 * supplies the pop-up. mouseDown passes nothing on to the base class: it fills the pop-up and
 * keeps a copy of the event, which the "Ok" handler later plays back as a press and a release.
 */
#include "jucecorvanelib/src/widgets/controls/ConfirmationButton.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;
namespace ub = DeclarativeUI::UIBuilderUtils;

ConfirmationButton::ConfirmationButton(const std::string& inTitle, bool inIsToggle,
                                       DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                       std::uint32_t inParamId)
    : ButtonControlled(inTitle, inIsToggle, inGenerator, inParamId)
{
}

ConfirmationButton::~ConfirmationButton() = default;

ConfirmationButton* ConfirmationButton::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                               IMidiAssignmentManager* inMidi, DeclarativeUI::SShared& inShared)
{
    const auto* style = ub::GetNodeStyle(inNode, inShared);
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    const ButtonToggleAttributes toggle = GetToggleAttribute(inNode, inShared);
    // A unique_ptr holds the button until the return, so an exception in one of the setup steps
    // deletes the half-built button.
    auto button = std::make_unique<ConfirmationButton>(inTitle, toggle.mIsToggle, inShared.mParamControllerGenerator,
                                                       params.mParamId);
    button->FinishCreate(inNode, inTitle, inShared, params, toggle, inMidi);
    // The press that "Ok" lets through is the whole click: it must act when it reaches the button.
    button->SetClickOnMouseDown(true);
    if (const auto* info = ub::GetAttribute(Names::kInfoText, inNode, style))
        button->SetInfoText(xml_tools::GetAttributeText(info));
    return button.release();
}

void ConfirmationButton::InitAfterAllGUILoaded(SmartComponent* inRoot)
{
    // A null root counts as a GUI without the pop-up: both leave the pointer null and end in the
    // exception below.
    mMessagePopup = inRoot ? MessagePopup::Find(*inRoot) : nullptr;
    if (!mMessagePopup)
        throw CException("Mandatory component MessagePopup not found", __FILE__, __LINE__);
}

void ConfirmationButton::mouseDown(const juce::MouseEvent& inEvent)
{
    // A press that comes before InitAfterAllGUILoaded has found the pop-up is dropped, as is one
    // on a disabled button.
    if (!isEnabled() || !mMessagePopup)
        return;
    widgetlog::Guarded(getName().toStdString(), "mouseDown", [&] {
        mMessagePopup->Reset();
        mMessagePopup->SetTitle("Warning");
        mMessagePopup->SetMessage(mInfoText);
        // The button may be gone (a new GUI) when the answer comes.
        const juce::Component::SafePointer<ConfirmationButton> button(this);
        // The reference is good just for the length of this call while the answer comes later, so
        // the handler holds its own copy.
        const juce::MouseEvent press = inEvent;
        mMessagePopup->SetButton(
            0, "Ok",
            [button, press] {
                if (button)
                {
                    // The base class is named because a plain mouseDown would reach this class's
                    // override and open the pop-up again.
                    button->ButtonControlled::mouseDown(press);
                    button->ButtonControlled::mouseUp(press);
                }
                return true;
            },
            true);
        mMessagePopup->SetButton(1, "Cancel", [] { return true; }, true);
        mMessagePopup->OpenComponent({});
    });
}

} // namespace JuceCorvaneLib
} // namespace Corvane
