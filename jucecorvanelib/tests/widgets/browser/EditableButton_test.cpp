/*
 * Builds buttons from XML descriptions, calls their mouse and text editor handlers directly, and
 * checks label, toggle state, rename box, icons, hover, flashing and dragging. The fixture resets
 * the framework and registers the widgets; its Build then creates the button inside a view and
 * connects the TextChanged signal to a recorder, so a test sees the changes made after the build.
 * Click plays enter, press and release, which toggles the button and opens the rename box on an
 * editable one. Shortening is checked as a static function, while the drag and bevel tests
 * construct their widgets without a description.
 */
#include "jucecorvanelib/src/widgets/browser/EditableButton.h"

#include "jucecorvanelib/src/widgets/browser/PresetBrowserWidgetRegistration.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
namespace EditableButton_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using testsupport::gui::BuiltView;
using testsupport::gui::MakeDragEvent;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::SignalRecorder;

// Has to equal text-color-active in BuildIn: the highlight and flash tests compare what the widget
// took from the description with this constant.
const juce::Colour kActive(0xFFFF8000);

// Holds the view and recorder that Build uses. A test that needs a fresh button per case declares
// its own pair and calls the static BuildIn instead.
class EditableButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The reset comes ahead of the registrations so that it cannot undo them, and both sets
        // are in place before a test builds its first element.
        testsupport::gui::ResetFrameworkState();
        RegisterGeneralWidgets();
        RegisterPresetBrowserWidgets();
    }

    // A 200 x 20 button "b" labelled "Old", its text changes recorded.
    static EditableButton* BuildIn(BuiltView& ioView, SignalRecorder& ioRecorder, const std::string& inAttributes,
                                   const std::string& inElement = "editablebutton")
    {
        // inAttributes adds to the fixed attributes; naming one of those again would repeat an
        // attribute, which is not well-formed XML. The check is an EXPECT because ASSERT macros
        // need a function that returns void.
        EXPECT_TRUE(ioView.Build("<" + inElement + " title='b' x='0' y='0' w='200' h='20' text='Old' "
                                 "text-color-active='FFFF8000' bg-active-color='FF202020' " + inAttributes + "/>"))
            << ioView.Error();
        auto* button = ioView.Get<EditableButton>("b");
        // Listening starts after the build, so setting the described label "Old" leaves no event
        // in the recorder. If the title is not found as an EditableButton the result is null,
        // hence the ASSERT_NE in the callers.
        if (button)
            ioRecorder.Listen<void(const std::string&)>(*button, "TextChanged");
        return button;
    }
    EditableButton* Build(const std::string& inAttributes, const std::string& inElement = "editablebutton")
    {
        return BuildIn(mView, mRecorder, inAttributes, inElement);
    }

    // Enter, press and release in the middle of the button.
    static void Click(EditableButton& inButton)
    {
        const juce::MouseEvent event = MakeMouseEvent(inButton, {50.0f, 10.0f});
        // The handlers are called in the order JUCE delivers them for a real click. The rename box
        // opens on the release, so without mouseUp the button would stay merely pressed.
        inButton.mouseEnter(event);
        inButton.mouseDown(event);
        inButton.mouseUp(event);
    }

    BuiltView mView;
    SignalRecorder mRecorder;
};

// The limit counts the characters kept, not the length of the result: the last four stay, the
// first limit - 4 stay, and three dots go between. Sixteen letters with a limit of 10 keep 6 + 4,
// giving "ABCDEF...MNOP", which is 13 characters long. A limit of 5 leaves one leading letter, and
// a limit of 4 or 1 returns the text whole, as no head would be left.
TEST(EditableButtonShortening, CountsCharactersAndLeavesSmallLimitsAlone)
{
    struct Case
    {
        std::string mText;
        int mLimit;
        std::string mShown;
    };
    const std::vector<Case> cases{
        {"ABCDEFGHIJKLMNOP", 10, "ABCDEF...MNOP"},
        {"ABCDEFGHIJ", 10, "ABCDEFGHIJ"},
        // Two bytes per character: cut by characters, never inside one.
        {"\xC3\x84\xC3\x96\xC3\x9C\xC3\xA9\xC3\xA8\xC3\xA0\xC3\xA7\xC3\xB1\xC3\xB8\xC3\xA5\xC3\xA6", 10,
         "\xC3\x84\xC3\x96\xC3\x9C\xC3\xA9\xC3\xA8\xC3\xA0...\xC3\xB1\xC3\xB8\xC3\xA5\xC3\xA6"},
        // Ten two-byte characters are twenty bytes but within a limit of 10.
        {"\xC3\x84\xC3\x96\xC3\x9C\xC3\xA9\xC3\xA8\xC3\xA0\xC3\xA7\xC3\xB1\xC3\xB8\xC3\xA5", 10,
         "\xC3\x84\xC3\x96\xC3\x9C\xC3\xA9\xC3\xA8\xC3\xA0\xC3\xA7\xC3\xB1\xC3\xB8\xC3\xA5"},
        {"ABCDEFG", 5, "A...DEFG"},
        {"ABCDEFG", 4, "ABCDEFG"},
        {"ABCDEFG", 1, "ABCDEFG"},
        {"", 10, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EditableButton::ShortenMiddle(c.mText, c.mLimit), c.mShown) << c.mText << " / " << c.mLimit;
}

TEST_F(EditableButtonTest, ShownLabelAndFullText)
{
    EditableButton* button = Build("");
    ASSERT_NE(button, nullptr);
    // The long instrument name is shown as its fixed short counterpart while GetText keeps the
    // long one, so code that needs the real value must not read the shown text.
    button->SetText(EditableButton::kLongInstrumentName);
    EXPECT_EQ(button->GetShownText(), EditableButton::kShortInstrumentName);
    EXPECT_EQ(button->GetText(), EditableButton::kLongInstrumentName);

    button->SetMaxDisplayChars(10);
    button->SetText("ABCDEFGHIJKLMNOP");
    EXPECT_EQ(button->GetShownText(), "ABCDEF...MNOP");
    EXPECT_EQ(button->GetText(), "ABCDEFGHIJKLMNOP");
    // The signal carries the shortened label; a listener that wants the whole text has to ask
    // GetText.
    EXPECT_EQ(mRecorder.Events().back(), "TextChanged(ABCDEF...MNOP)");
}

// Of the endings listed, only Return puts the typed text into the label and signals it. The click
// has turned the toggle on; Return, Escape and a lost focus turn it off again, unless
// SetKeepToggledAfterEdit was set before Return. Turning the button read-only ends the edit but
// leaves the toggle on.
TEST_F(EditableButtonTest, EditCycleEndings)
{
    enum class EEnd
    {
        kReturn,
        kEscape,
        kFocusLost,
        kNotEditable
    };
    struct Case
    {
        const char* mName;
        EEnd mEnd;
        bool mKeepToggled;
        std::string mLabel;
        bool mToggled;
        bool mTextSignal;
    };
    const std::vector<Case> cases{
        {"Return", EEnd::kReturn, false, "Typed", false, true},
        {"Return, kept toggled", EEnd::kReturn, true, "Typed", true, true},
        // The editor reverts to what the box held: nothing, since nobody filled it.
        {"Escape", EEnd::kEscape, false, "", false, false},
        {"focus lost", EEnd::kFocusLost, false, "Old", false, false},
        {"made read-only", EEnd::kNotEditable, false, "Old", true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // A new view and recorder for each case keep the toggle state and events of one ending out
        // of the next.
        BuiltView view;
        SignalRecorder recorder;
        EditableButton* button = BuildIn(view, recorder, "editable='1'");
        ASSERT_NE(button, nullptr);
        button->SetKeepToggledAfterEdit(c.mKeepToggled);
        Click(*button);
        ASSERT_TRUE(button->IsEditing()) << "the editor opens on release";
        EXPECT_TRUE(button->GetToggleState());
        EXPECT_FALSE(button->IsTextDisplayed());
        // The rename box reaches from the start of the text to the right edge, over the full
        // height of the button.
        EXPECT_EQ(button->GetEditor().getBounds(), juce::Rectangle<int>(button->GetTextX(), 0, 200 - button->GetTextX(), 20));

        juce::TextEditor& editor = button->GetEditor().GetEditor();
        // The false argument suppresses the editor's own change message. "Typed" differs from the
        // label "Old", so the label read later tells a committed edit from a dropped one.
        editor.setText("Typed", false);
        switch (c.mEnd)
        {
            case EEnd::kReturn: button->textEditorReturnKeyPressed(editor); break;
            case EEnd::kEscape: button->textEditorEscapeKeyPressed(editor); break;
            case EEnd::kFocusLost: button->textEditorFocusLost(editor); break;
            case EEnd::kNotEditable: button->SetEditable(false); break;
        }
        EXPECT_FALSE(button->IsEditing());
        EXPECT_FALSE(button->GetEditor().isEnabled());
        EXPECT_TRUE(button->IsTextDisplayed());
        EXPECT_EQ(button->GetEditor().GetEditorText(), "") << "an ended edit leaves an empty editor";
        EXPECT_EQ(button->GetText(), c.mLabel);
        EXPECT_EQ(button->GetToggleState(), c.mToggled);
        // Compares whether an event came at all. With Escape the label changes to empty and still
        // no TextChanged is expected.
        EXPECT_EQ(!recorder.Events().empty(), c.mTextSignal);
    }
}

// The rename box is made at the first edit, under the icons, with the restrictions and the look
// the button was given before.
TEST_F(EditableButtonTest, TheRenameBoxMadeAtTheFirstEditTakesWhatWasSetBefore)
{
    EditableButton* button = Build("editable='1'");
    ASSERT_NE(button, nullptr);
    button->AddDeleteButton();
    // Counted once the delete icon is there, so the one child added later can only come from
    // opening the editor.
    const int childrenBefore = button->getNumChildComponents();
    button->SetInputRestrictions(3, "ab");
    Click(*button);
    ASSERT_TRUE(button->IsEditing());
    EXPECT_EQ(button->getNumChildComponents(), childrenBefore + 1);
    EXPECT_EQ(button->getIndexOfChildComponent(&button->GetEditor()), 0) << "under the icons";

    juce::TextEditor& editor = button->GetEditor().GetEditor();
    // insertTextAtCaret runs the text through the editor's input filter, which setText would
    // bypass. From "abcab" the c is dropped first, leaving "abab", and the limit of 3 then cuts it
    // to "aba"; cutting first would have given "ab".
    editor.insertTextAtCaret("abcab");
    EXPECT_EQ(editor.getText(), "aba");
    // The selection inside the box uses the button's active colours: bg-active-color behind the
    // text and text-color-active for the letters.
    EXPECT_EQ(editor.findColour(juce::TextEditor::highlightColourId), juce::Colour(0xFF202020));
    EXPECT_EQ(editor.findColour(juce::TextEditor::highlightedTextColourId), kActive);
}

TEST_F(EditableButtonTest, NotEditableClickOnlyToggles)
{
    EditableButton* button = Build("editable='0'");
    ASSERT_NE(button, nullptr);
    Click(*button);
    EXPECT_TRUE(button->GetToggleState());
    EXPECT_FALSE(button->IsEditing());
}

TEST_F(EditableButtonTest, InvalidFlagIsRefused)
{
    // Goes to the view directly because the fixture's Build expects success. The error has to name
    // the attribute, so that whoever wrote the description can find it.
    EXPECT_FALSE(mView.Build("<editablebutton title='b' x='0' y='0' w='200' h='20' editable='yes'/>"));
    EXPECT_NE(mView.Error().find("editable"), std::string::npos) << mView.Error();
}

// Expected places for a button 200 wide and 20 high: icons are 15 square, three quarters of the
// height. The delete icon ends 2 pixels from the right edge (200 - 2 - 15 = 183), the edit icon 2
// pixels before it (183 - 2 - 15 = 166), and the 30 wide text 4 pixels before that (166 - 4 - 30 =
// 132).
TEST_F(EditableButtonTest, IconsAndOptionalTextPlacedFromTheHeight)
{
    EditableButton* button = Build("");
    ASSERT_NE(button, nullptr);
    button->AddDeleteButton();
    button->AddEditButton();
    button->AddOptionalText("12");
    EXPECT_EQ(button->GetDeleteButton()->getBounds(), juce::Rectangle<int>(183, 2, 15, 15));
    EXPECT_EQ(button->GetEditButton()->getBounds(), juce::Rectangle<int>(166, 2, 15, 15));
    EXPECT_EQ(button->GetDeleteButton()->GetIconText(), EditableButton::kDeleteGlyph);
    EXPECT_EQ(button->GetEditButton()->GetIconText(), EditableButton::kEditGlyph);
    EXPECT_EQ(button->GetOptionalText(), "12");
    // The text component is looked up by its name, the button's title plus a suffix. The flag
    // makes the test fail if no child matches, since the checks in the loop would then be skipped
    // silently.
    bool found = false;
    for (juce::Component* child : button->getChildren())
        if (child->getName() == "b_optionalText")
        {
            found = true;
            EXPECT_EQ(child->getBounds(), juce::Rectangle<int>(132, 2, 30, 15));
            // Both flags start as true, so the check passes only if the call really sets them to
            // false.
            bool self = true;
            bool children = true;
            child->getInterceptsMouseClicks(self, children);
            EXPECT_FALSE(self || children) << "clicks go to the button";
        }
    EXPECT_TRUE(found);
    EXPECT_FALSE(button->GetDeleteButton()->isVisible()) << "shown only while the mouse is over the group";
}

TEST_F(EditableButtonTest, HoverOfTheGroupShowsTheIconsOnce)
{
    EditableButton* button = Build("");
    ASSERT_NE(button, nullptr);
    button->AddDeleteButton();
    button->SetHoverColour(juce::Colour(0xFF404040));
    // Read before the mouse enters, as the colour that has to come back when it leaves.
    const juce::Colour normal = button->GetBackgroundColour();

    // RecordMouse notes where the mouse is, and UpdateMouseGroupNow acts on it at once instead of
    // waiting for the message loop.
    button->RecordMouse(true);
    button->UpdateMouseGroupNow();
    EXPECT_TRUE(button->IsMouseInGroup());
    EXPECT_TRUE(button->GetDeleteButton()->isVisible());
    EXPECT_EQ(button->GetBackgroundColour(), juce::Colour(0xFF404040));

    // From the button onto its icon: an exit then an enter, no change to report.
    button->SetBackgroundColour(juce::Colours::red);
    // The red set just before is a marker: if the exit and enter were reported as a new enter, the
    // hover colour would replace it.
    button->RecordMouse(false);
    button->RecordMouse(true);
    button->UpdateMouseGroupNow();
    EXPECT_EQ(button->GetBackgroundColour(), juce::Colours::red) << "no second enter";

    button->RecordMouse(false);
    EXPECT_TRUE(button->GetDeleteButton()->isVisible()) << "reported later, from the message loop";
    // This time nothing forces the update, so the message loop must deliver it. The wait ends as
    // soon as the button reports the mouse gone.
    EXPECT_TRUE(testsupport::gui::PumpMessages(5000, [&] { return !button->IsMouseInGroup(); }));
    EXPECT_FALSE(button->GetDeleteButton()->isVisible());
    EXPECT_EQ(button->GetBackgroundColour(), normal);
}

TEST_F(EditableButtonTest, OptionalTextFlashesInTheActiveColour)
{
    EditableButton* button = Build("");
    ASSERT_NE(button, nullptr);
    button->AddOptionalText("3");
    ComponentFlasher* flasher = button->GetFlasher();
    ASSERT_NE(flasher, nullptr);
    const auto& [target, record] = *flasher->GetTargets().begin();
    const juce::Colour grey = juce::Colour::fromRGB(128, 128, 128);
    EXPECT_EQ(target->GetTextColour(), grey);
    flasher->Flash();
    // Ticks are called by hand, so the result does not depend on real time. At 20 per second a
    // step lasts 50 ms: 200 ms fade in over 4 steps and 600 ms fade out over 12. One call more
    // finds the flash over and stops the timer.
    for (int tick = 0; tick < 4; ++tick)
        flasher->timerCallback();
    EXPECT_EQ(target->GetTextColour(), kActive) << "200 ms at 20 per second: 4 steps in";
    for (int tick = 0; tick < 12; ++tick)
        flasher->timerCallback();
    EXPECT_EQ(target->GetTextColour(), grey) << "600 ms: 12 steps out";
    flasher->timerCallback();
    EXPECT_FALSE(flasher->isTimerRunning());
}

// A drag-and-drop container around the button, as the browser is.
class DragHost : public juce::Component, public juce::DragAndDropContainer
{
};

TEST_F(EditableButtonTest, ClickVersusDrag)
{
    struct Case
    {
        float mMovedBy;
        bool mDrag;
    };
    // A shift of 0.4 pixels still counts as a click and one of 3 pixels as a drag; the threshold
    // lies somewhere between and is not pinned down here.
    for (const Case& c : {Case{0.4f, false}, Case{3.0f, true}})
    {
        SCOPED_TRACE(c.mMovedBy);
        // Declared ahead of the button so that it is destroyed after it. JUCE looks for the drag
        // container among the parents of the dragged component, so the button has to be a child of
        // the host.
        DragHost host;
        EditableButton button("drag", true);
        host.setSize(200, 40);
        host.addAndMakeVisible(button);
        button.setBounds(0, 0, 200, 20);
        button.SetDraggable(true, "ROW");
        const juce::MouseEvent press = MakeMouseEvent(button, {50.0f, 10.0f});
        button.mouseEnter(press);
        button.mouseDown(press);
        button.mouseDrag(MakeDragEvent(button, {50.0f, 10.0f}, {50.0f + c.mMovedBy, 10.0f}));
        EXPECT_EQ(button.IsDragging(), c.mDrag);
        // The release repeats the moved position. It must end the drag without acting as a click,
        // while the release after the tiny shift has to toggle and open the editor.
        button.mouseUp(MakeDragEvent(button, {50.0f, 10.0f}, {50.0f + c.mMovedBy, 10.0f}));
        EXPECT_FALSE(button.IsDragging());
        EXPECT_EQ(button.GetToggleState(), !c.mDrag) << "a drag's release neither toggles";
        EXPECT_EQ(button.IsEditing(), !c.mDrag) << "nor opens the editor";
    }
}

TEST(FilterItemBevel, DrawnOnlyWhileEnabled)
{
    // This test runs without the fixture, so it resets the framework state itself.
    testsupport::gui::ResetFrameworkState();
    FilterItem item("item", false);
    item.setSize(40, 20);
    for (bool enabled : {true, false})
    {
        item.setEnabled(enabled);
        // The last argument clears the image to transparent, so an alpha of 0 later proves that
        // nothing was drawn there.
        juce::Image image(juce::Image::ARGB, 40, 20, true);
        {
            // The inner scope ends the graphics context before the pixels are read, so that its
            // drawing is finished by then.
            juce::Graphics graphics(image);
            item.PaintBevelBorder(graphics, juce::Colours::red, juce::Colours::blue, false, 0.0f, 0.0f, 40.0f, 20.0f, 4.0f);
        }
        // Samples lie at the middle of the top, bottom and left edges, away from the corners,
        // where two edge colours could mix.
        const juce::Colour top = testsupport::gui::PixelAt(image, 20, 0);
        const juce::Colour bottom = testsupport::gui::PixelAt(image, 20, 19);
        const juce::Colour side = testsupport::gui::PixelAt(image, 0, 10);
        if (enabled)
        {
            // Bounds instead of exact values leave room for blending; what matters is that red
            // stays at the top and blue at the bottom.
            EXPECT_GT(top.getRed(), 100);
            EXPECT_EQ(top.getBlue(), 0);
            EXPECT_GT(bottom.getBlue(), 100);
            EXPECT_EQ(bottom.getRed(), 0);
            EXPECT_GT(side.getAlpha(), 0);
            EXPECT_LT(side.getRed(), 40) << "dark sides";
        }
        else
        {
            EXPECT_EQ(top.getAlpha(), 0);
            EXPECT_EQ(bottom.getAlpha(), 0);
            EXPECT_EQ(side.getAlpha(), 0);
        }
    }
}

TEST_F(EditableButtonTest, FilterItemElement)
{
    // Build returns the base type. The cast gives null if the element created a plain
    // EditableButton, which the next check catches.
    auto* item = dynamic_cast<FilterItem*>(Build("editable='1'", "filteritem"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsEditOnClick());
}

} // namespace

} // namespace EditableButton_test
} // namespace
