#pragma once

#include "jucecorvanelib/src/widgets/general/ButtonControlled.h"

#include <rapidxml/rapidxml.hpp>

#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

class IMidiAssignmentManager;
class MessagePopup;

// A parameter-bound button whose press asks first: the editor's message pop-up shows "Warning"
// with the button's information text, and only "Ok" lets the press through as a whole click.
class ConfirmationButton : public ButtonControlled
{
public:
    ConfirmationButton(const std::string& inTitle, bool inIsToggle,
                       DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId);
    ~ConfirmationButton() override;

    // "confirmationbutton".
    static ConfirmationButton* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                      IMidiAssignmentManager* inMidi, DeclarativeUI::SShared& inShared);

    void mouseDown(const juce::MouseEvent& inEvent) override;
    // Finds the "MessagePopup" of the GUI; a GUI without one is refused.
    void InitAfterAllGUILoaded(SmartComponent* inRoot) override;

    void SetInfoText(const std::string& inText) { mInfoText = inText; }

private:
    MessagePopup* mMessagePopup = nullptr;
    std::string mInfoText;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
