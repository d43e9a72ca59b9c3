#pragma once

#include "jucecorvanelib/src/dialogs/CorvaneDialog.h"

#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

// A dialog with "Cancel" (button 0) and "Ok" (button 1): OK runs its callback only when every text
// editor not added with the skip flag and every combo box holds a valid name; a failed check shows
// its message in red and disables OK until the user types again. The callbacks given to
// AddTextEditor are not run here. Return in a non-empty editor clicks OK, Escape clicks Cancel.
class OkCancelDialog : public CorvaneDialog
{
public:
    static constexpr const char* kXmlType = "okcanceldialog";

    // 400 x 200; empty button texts read "Ok" and "Cancel".
    OkCancelDialog(const std::string& inName, const juce::String& inDescription, Callback inOnOk,
                   const std::string& inOkText, const std::string& inCancelText);

    // "okcanceldialog": "window-title" (required) and "label", the description; an OK that only
    // closes. The base's other attributes are not read.
    static OkCancelDialog* Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                  const DeclarativeUI::SShared& inShared);

    void ShowError(const juce::String& inText, bool inOkEnabled) override;
    void buttonClicked(juce::Button* inButton) override;
    void textEditorTextChanged(juce::TextEditor& inEditor) override;
    void textEditorReturnKeyPressed(juce::TextEditor& inEditor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& inEditor) override;
    void comboBoxChanged(juce::ComboBox* inComboBox) override;

    void SetOkEnabled(bool inEnabled);
    void SetCancelVisible(bool inVisible);
    bool ValidateName(const std::string& inText);
    bool ValidateTextEditors();
    bool ValidateComboBoxes();
};

} // namespace JuceCorvaneLib
} // namespace Corvane
