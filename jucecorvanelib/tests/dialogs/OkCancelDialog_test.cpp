/*
 * Drives OkCancelDialog without opening a window: the tests call its listener methods directly and
 * then read button states, the description text and counters raised by the callbacks. A click on
 * button 1 has the named fields checked first, and a refusal replaces the description with the
 * reason and disables OK. Valid input lets the OK callback run, after which GetAttributeValue
 * returns the collected values. Setters are told not to notify, so each test decides when the
 * dialog hears of a change. Only the Return key test needs the message loop, because that click is
 * posted.
 */
#include "jucecorvanelib/src/dialogs/OkCancelDialog.h"

#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {
namespace OkCancelDialog_test {

namespace {

using namespace Corvane::JuceCorvaneLib;

TEST(OkCancelDialog, LaysOutItsButtonsDescriptionAndEditors)
{
    // Empty strings for the last two arguments select the default captions "Ok" and "Cancel"; the
    // second dialog below passes its own.
    OkCancelDialog dialog("dialog", "Describe", [](CorvaneDialog*) { return true; }, "", "");
    EXPECT_EQ(dialog.GetButton(0)->getButtonText(), "Cancel");
    EXPECT_EQ(dialog.GetButton(1)->getButtonText(), "Ok");
    // The numbers fit a start size of 400 by 200: each button is 80 wide with 20 free to its
    // right, so the last ends at 380, and 173 + 22 leaves 5 below. The description takes 400 - 2 *
    // 10 = 380 in width and stops 5 above the buttons, at 168.
    EXPECT_EQ(dialog.GetButton(0)->getBounds(), juce::Rectangle<int>(200, 173, 80, 22));
    EXPECT_EQ(dialog.GetButton(1)->getBounds(), juce::Rectangle<int>(300, 173, 80, 22));
    EXPECT_EQ(dialog.GetDescription().getBounds(), juce::Rectangle<int>(10, 5, 380, 163));
    dialog.AddButton("Third", [](CorvaneDialog*) { return true; });
    dialog.setSize(200, 120);
    // Three buttons no longer fit at full width in 200, so each gets 200 / 3 = 66, of which 20 is
    // the gap and 46 the button. The row is aligned to the right: 200 - 3 * 66 = 2 for the first,
    // 2 + 2 * 66 = 134 for the third. The top is 120 - 22 - 5 = 93.
    EXPECT_EQ(dialog.GetButton(0)->getBounds(), juce::Rectangle<int>(2, 93, 46, 22));
    EXPECT_EQ(dialog.GetButton(2)->getX(), 134);

    // The velocity curve's dialog: its name editor under a 50-pixel description.
    OkCancelDialog save("save", "Name", [](CorvaneDialog*) { return true; }, "Save", "Back");
    EXPECT_EQ(save.GetButton(1)->getButtonText(), "Save");
    save.setSize(300, 130);
    save.SetDescription("Name", 50);
    save.SetPaddingW(20);
    save.AddTextEditor("name", "", "first", 25, 32, [](CorvaneDialog*) { return true; }, false);
    // The left edge is the padding of 20 and the width 300 - 2 * 20 = 260. The top is 5 above the
    // description, its 50, and 5 below it.
    EXPECT_EQ(save.GetTextEditor(0)->getBounds(), juce::Rectangle<int>(20, 60, 260, 25));
}

TEST(OkCancelDialog, OkRunsItsCallbackOnlyForValidNames)
{
    int calls = 0;
    OkCancelDialog dialog("dialog", "Describe", [&](CorvaneDialog* inDialog) {
        ++calls;
        return !inDialog->GetAttributeValue("name").empty();
    }, "", "");
    // The limit of 8 is what the "ninechars" case exceeds by one. The final false keeps the editor
    // subject to the name check, while the true on "free" exempts it.
    dialog.AddTextEditor("name", "", "", 25, 8, [](CorvaneDialog*) { return true; }, false);
    dialog.AddTextEditor("free", "", "", 25, 8, [](CorvaneDialog*) { return true; }, true);
    juce::TextEditor& name = *dialog.GetTextEditor(0);
    struct Case
    {
        const char* mText;
        const char* mMessage;
    };
    const Case cases[] = {{"", "Please enter a name for this config"},
                          {"ninechars", "The name's length cannot exceed 8 characters"},
                          {"a/b", "Please use alphanumeric characters or any of ' _-.&(){}[]'"}};
    for (const Case& c : cases)
    {
        name.setText(c.mText, false);
        // Calling the handler directly bypasses the button's enabled state, so the second and
        // third cases are still checked although the first has already disabled OK.
        dialog.buttonClicked(dialog.GetButton(1));
        EXPECT_EQ(dialog.GetDescription().getText(), c.mMessage) << c.mText;
        EXPECT_FALSE(dialog.GetButton(1)->isEnabled()) << c.mText;
        EXPECT_EQ(calls, 0) << c.mText;
    }
    // The false keeps the editor from notifying its listeners, so OK stays disabled until the next
    // line reports the change by hand.
    name.setText("fine", false);
    dialog.textEditorTextChanged(name); // as the editor tells its listeners
    EXPECT_TRUE(dialog.GetButton(1)->isEnabled()) << "typing enables OK again";
    dialog.buttonClicked(dialog.GetButton(1));
    EXPECT_EQ(calls, 1) << "the unchecked editor may stay empty";
    EXPECT_EQ(dialog.GetAttributeValue("name"), "fine");
    EXPECT_EQ(dialog.GetAttributeValue("free"), "");
    {
        // An unknown attribute name yields an empty string, just like an empty field; only the log
        // entry tells the two apart.
        testsupport::gui::ScopedGuiLog log;
        EXPECT_EQ(dialog.GetAttributeValue("other"), "");
        EXPECT_TRUE(log.Contains("Attribute other not found for dialog dialog")) << log.Text();
    }
}

TEST(OkCancelDialog, ChecksComboBoxesAndRunsTheContentCallbackOnEveryOk)
{
    int okCalls = 0;
    OkCancelDialog dialog("dialog", "Describe", [&](CorvaneDialog*) {
        ++okCalls;
        return true;
    }, "", "");
    dialog.AddComboBox("bank", {"Good", "Bad/Name"}, 20);
    juce::Component content;
    content.setSize(100, 40);
    int contentCalls = 0;
    // The content callback takes no dialog and returns nothing, so unlike the OK callback it has
    // no say in whether the click is accepted.
    dialog.SetContentComponent(&content, [&] { ++contentCalls; });
    juce::ComboBox& bank = *dialog.GetComboBox(0);

    // No item is selected yet, which counts as an empty name and gives the same message as an
    // empty editor.
    dialog.buttonClicked(dialog.GetButton(1));
    EXPECT_EQ(dialog.GetDescription().getText(), "Please enter a name for this config") << "nothing chosen yet";
    EXPECT_EQ(okCalls, 0);
    EXPECT_EQ(contentCalls, 1) << "the content callback runs also when the names are refused";

    bank.setSelectedItemIndex(1, juce::dontSendNotification);
    // A combo box is checked as soon as its choice changes, without waiting for OK: the slash in
    // "Bad/Name" is refused here and disables the button.
    dialog.comboBoxChanged(&bank);
    EXPECT_EQ(dialog.GetDescription().getText(), "Please use alphanumeric characters or any of ' _-.&(){}[]'");
    EXPECT_FALSE(dialog.GetButton(1)->isEnabled());
    bank.setSelectedItemIndex(0, juce::dontSendNotification);
    dialog.comboBoxChanged(&bank);
    EXPECT_TRUE(dialog.GetButton(1)->isEnabled()) << "a valid choice enables OK";

    dialog.buttonClicked(dialog.GetButton(1));
    EXPECT_EQ(okCalls, 1);
    EXPECT_EQ(contentCalls, 2);
    EXPECT_EQ(dialog.GetAttributeValue("bank"), "Good");
}

TEST(OkCancelDialog, ReturnClicksOkOnlyInANonEmptyEditor)
{
    int okCalls = 0;
    OkCancelDialog dialog("dialog", "Describe", [&](CorvaneDialog*) {
        ++okCalls;
        return true;
    }, "", "");
    dialog.AddTextEditor("name", "", "", 25, 32, [](CorvaneDialog*) { return true; }, false);
    juce::TextEditor& name = *dialog.GetTextEditor(0);
    // OK starts disabled so that the checks can tell whether Return in an empty editor enables it.
    dialog.SetOkEnabled(false);
    dialog.textEditorReturnKeyPressed(name);
    // The posted messages must run before the counter is read, or a click still waiting in the
    // queue would go unnoticed.
    ASSERT_TRUE(testsupport::gui::PumpPostedMessages());
    EXPECT_EQ(okCalls, 0);
    EXPECT_FALSE(dialog.GetButton(1)->isEnabled()) << "an empty editor changes nothing";

    name.setText("named", false);
    // Nothing has reported the new text and OK is still disabled at this point, yet the click gets
    // through, so Return in a filled editor does not depend on an earlier change notification.
    dialog.textEditorReturnKeyPressed(name);
    EXPECT_TRUE(testsupport::gui::PumpMessages(500, [&] { return okCalls == 1; })) << "the click arrives later";
    EXPECT_EQ(dialog.GetAttributeValue("name"), "named");
}

} // namespace

} // namespace OkCancelDialog_test
} // namespace
