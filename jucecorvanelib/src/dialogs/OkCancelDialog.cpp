/*
 * Lets OK reach the base dialog's click handling only after the editors' and combo boxes' texts
 * pass a name check. A click on OK enters buttonClicked, which collects the values and then
 * validates them; the first failure goes to ShowError, which disables OK along with showing the
 * message. Typing, Return or a valid combo box choice enables OK again, and the next click repeats
 * the check.
 */
#include "jucecorvanelib/src/dialogs/OkCancelDialog.h"

#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/dialogs/checks/NameValidation.h"

#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

// These indexes follow the order of the AddButton calls in the constructor, where Cancel comes
// first. Swapping those calls without changing the indexes would make Escape click OK.
constexpr std::size_t kCancel = 0;
constexpr std::size_t kOk = 1;

} // namespace

OkCancelDialog::OkCancelDialog(const std::string& inName, const juce::String& inDescription, Callback inOnOk,
                               const std::string& inOkText, const std::string& inCancelText)
    : CorvaneDialog(inName, 400, 200, nullptr)
{
    SetDescription(inDescription, -1);
    AddButton(inCancelText.empty() ? "Cancel" : juce::String::fromUTF8(inCancelText.c_str()),
              [](CorvaneDialog*) { return true; });
    AddButton(inOkText.empty() ? "Ok" : juce::String::fromUTF8(inOkText.c_str()), std::move(inOnOk));
}

OkCancelDialog* OkCancelDialog::Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                       const DeclarativeUI::SShared&)
{
    const auto* title = xml_tools::FindAttribute(inNode, "window-title");
    xml_tools::ThrowIfAttributeMissing(title, __FILE__, __LINE__, "window-title", std::string());
    const auto* label = xml_tools::FindAttribute(inNode, "label");
    const std::string description = label ? xml_tools::GetAttributeText(label) : std::string();
    // The unique_ptr keeps the dialog from leaking if setting the window title throws; release
    // then hands it to the caller.
    auto dialog = std::make_unique<OkCancelDialog>(inName, juce::String::fromUTF8(description.c_str()),
                                                   [](CorvaneDialog*) { return true; }, std::string(), std::string());
    dialog->SetWindowTitle(xml_tools::GetAttributeText(title));
    return dialog.release();
}

void OkCancelDialog::SetOkEnabled(bool inEnabled)
{
    mButtons[kOk].mButton->setEnabled(inEnabled);
}

void OkCancelDialog::SetCancelVisible(bool inVisible)
{
    mButtons[kCancel].mButton->setVisible(inVisible);
}

void OkCancelDialog::ShowError(const juce::String& inText, bool inOkEnabled)
{
    SetOkEnabled(inOkEnabled);
    CorvaneDialog::ShowError(inText, inOkEnabled);
}

bool OkCancelDialog::ValidateName(const std::string& inText)
{
    std::string message;
    if (IsValidName(inText, mEditLength, message))
        return true;
    ShowError(juce::String::fromUTF8(message.c_str()), false);
    return false;
}

bool OkCancelDialog::ValidateTextEditors()
{
    // mSkipNameCheck runs parallel to mTextEditors, one flag per editor at the same index. The
    // loop stops at the first bad name, so a single message is shown even when several editors
    // would fail.
    for (std::size_t i = 0; i < mTextEditors.size(); ++i)
        if (!mSkipNameCheck[i] && !ValidateName(mTextEditors[i].mEditor->getText().toStdString()))
            return false;
    return true;
}

void OkCancelDialog::buttonClicked(juce::Button* inButton)
{
    if (inButton != mButtons[kOk].mButton.get())
        return CorvaneDialog::buttonClicked(inButton);
    widgetlog::GuardedFor(*this, "buttonClicked", [&] {
        CollectValues();
        if (ValidateTextEditors() && ValidateComboBoxes())
            CorvaneDialog::buttonClicked(inButton);
        if (mContent != nullptr && mContentCallback)
            mContentCallback();
    });
}

bool OkCancelDialog::ValidateComboBoxes()
{
    for (const auto& box : mComboBoxes)
        if (!ValidateName(box->getText().toStdString()))
            return false;
    return true;
}

void OkCancelDialog::comboBoxChanged(juce::ComboBox* inComboBox)
{
    widgetlog::GuardedFor(*this, "comboBoxChanged", [&] {
        // An invalid choice needs no branch of its own, as ValidateName has by then shown the
        // error and disabled OK.
        if (ValidateName(inComboBox->getText().toStdString()))
            SetOkEnabled(true);
    });
}

void OkCancelDialog::textEditorTextChanged(juce::TextEditor& inEditor)
{
    // The name is not checked while typing, only at the click. An emptied editor leaves OK as it
    // was.
    if (inEditor.getText().isNotEmpty())
        SetOkEnabled(true);
}

void OkCancelDialog::textEditorReturnKeyPressed(juce::TextEditor& inEditor)
{
    if (inEditor.getText().isEmpty())
        return;
    // OK must be enabled first, because a disabled juce::Button ignores triggerClick. Return after
    // a failed check therefore checks the unchanged text again.
    SetOkEnabled(true);
    mButtons[kOk].mButton->triggerClick();
}

void OkCancelDialog::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    mButtons[kCancel].mButton->triggerClick();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
