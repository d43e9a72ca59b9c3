#pragma once

#include "jucecorvanelib/src/dialogs/CorvaneDialog.h"

#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

// A dialog with "Cancel" (button 0) and "Ok" (button 1): OK runs its callback only when every text
// editor not added with the skip flag holds a valid name; a failed check shows its message in red
// and disables OK until the user types again.
class OkCancelDialog : public CorvaneDialog
{
public:
    OkCancelDialog(const std::string& inName, const juce::String& inDescription, Callback inOnOk,
                   const std::string& inOkText, const std::string& inCancelText);

    void ShowError(const juce::String& inText, bool inOkEnabled) override;
    void buttonClicked(juce::Button* inButton) override;
    void textEditorTextChanged(juce::TextEditor& inEditor) override;
    void textEditorReturnKeyPressed(juce::TextEditor& inEditor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& inEditor) override;

    void SetOkEnabled(bool inEnabled);
    void SetCancelVisible(bool inVisible);
    bool ValidateName(const std::string& inText);
    bool ValidateTextEditors();
};

} // namespace JuceCorvaneLib
} // namespace Corvane
