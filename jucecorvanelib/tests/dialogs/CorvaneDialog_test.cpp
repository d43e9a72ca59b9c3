/*
 * Tests CorvaneDialog and OkCancelDialog without opening a window. The first tests create dialogs
 * directly and check how description, inputs, content and buttons are stacked, how values are
 * collected by name and how callbacks are run. The DialogXmlTest ones build dialogs from XML and
 * check which attributes reach them and where they are placed. Button clicks are simulated by
 * calling buttonClicked, and log output is caught with ScopedGuiLog.
 */
#include "jucecorvanelib/src/dialogs/CorvaneDialog.h"

#include "jucecorvanelib/src/dialogs/DialogRegistration.h"
#include "jucecorvanelib/src/dialogs/OkCancelDialog.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"
#include "basictools/CException.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
namespace CorvaneDialog_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::SmartComponent;
using testsupport::gui::BuiltView;
using testsupport::gui::ScopedGuiLog;

// Callback for inputs and buttons whose outcome the test does not look at.
bool Accept(CorvaneDialog*)
{
    return true;
}

TEST(CorvaneDialog, StacksItsInputsBelowTheDescription)
{
    CorvaneDialog dialog("dialog", 400, 200, nullptr);
    dialog.AddButton("One", Accept);
    // One description text and height, with the label bounds and the y of the first input that
    // should follow from them.
    struct Case
    {
        const char* mText;
        int mHeight;
        juce::Rectangle<int> mLabel;
        int mFirstY;
    };
    // An empty text takes no room; -1 fills the dialog down to the button row, so the first
    // input lands on the buttons' line.
    const Case cases[] = {{"", 40, {10, 5, 0, 0}, 10},
                          {"Text", -1, {10, 5, 380, 163}, 173},
                          {"Text", 50, {10, 5, 380, 50}, 60}};
    // The inputs are added before any description is set, so each SetDescription in the loop has
    // to move them again.
    dialog.AddToggleButton("toggle", "Toggle", true, 20, Accept);
    dialog.AddTextEditor("name", "Name", "first", 25, 16, Accept, false);
    for (const Case& c : cases)
    {
        // The label starts at y 5 and the first input comes 5 below its end: 5 + 50 + 5 gives 60,
        // and an empty text gives 5 + 0 + 5. The width of 380 is the dialog's 400 less 10 on
        // either side.
        dialog.SetDescription(c.mText, c.mHeight);
        EXPECT_EQ(dialog.GetDescription().getBounds(), c.mLabel) << c.mText << " " << c.mHeight;
        EXPECT_EQ(dialog.GetToggleButton(0)->getBounds(), juce::Rectangle<int>(100, c.mFirstY, 200, 20));
        // The editor follows the toggle's 20 pixels after a gap of 5, hence 25 further down.
        EXPECT_EQ(dialog.GetTextEditor(0)->getBounds(), juce::Rectangle<int>(100, c.mFirstY + 25, 200, 25));
    }
    dialog.ShowError("Wrong", true);
    // The error text replaces the description and its height: 5 + 30 + 5 puts the toggle at 40.
    EXPECT_EQ(dialog.GetToggleButton(0)->getY(), 40) << "an error takes 30 pixels";
    EXPECT_EQ(dialog.GetDescription().findColour(juce::Label::textColourId), juce::Colour(255, 0, 0));
    EXPECT_TRUE(dialog.GetDescription().getFont().isBold());
    EXPECT_EQ(dialog.GetEditLength(), 16) << "the last editor's length limits names";
}

TEST(CorvaneDialog, GrowsByItsContentComponent)
{
    CorvaneDialog dialog("dialog", 400, 200, nullptr);
    dialog.AddButton("One", Accept);
    dialog.SetDescription("Text", 50);
    dialog.AddToggleButton("toggle", "Toggle", false, 20, Accept);
    juce::Component content;
    content.setSize(500, 100); // wider than the dialog allows
    int calls = 0;
    dialog.SetContentComponent(&content, [&] { ++calls; });
    EXPECT_EQ(dialog.getBounds().getWidth(), 400);
    // The content's height is added to the dialog's own: 200 + 100.
    EXPECT_EQ(dialog.getHeight(), 300);
    // The width is cut to 400 less both 10-pixel margins. The content lies below the other inputs:
    // the toggle starts at 60, is 20 high and is followed by a gap of 5, which makes 85.
    EXPECT_EQ(content.getBounds(), juce::Rectangle<int>(10, 85, 380, 100));
    EXPECT_EQ(dialog.GetButton(0)->getY(), 273) << "the button row stays at the bottom";

    // The dialog reacts to a resize of the content itself, and again counts from its own 200: 200
    // + 150.
    content.setSize(380, 150);
    EXPECT_EQ(dialog.getHeight(), 350) << "the dialog follows its content's height";
    EXPECT_EQ(content.getPosition(), juce::Point<int>(10, 85));

    dialog.setVisible(true);
    dialog.setVisible(false);
    EXPECT_FALSE(content.isVisible()) << "the content shares the dialog's visibility";
    dialog.setVisible(true);
    EXPECT_TRUE(content.isVisible());
    // Neither resizing nor showing the content runs the callback passed along with it.
    EXPECT_EQ(calls, 0);

    // The content was declared after the dialog and is destroyed before it, so it is taken out
    // while both exist.
    dialog.SetContentComponent(nullptr, nullptr);
    dialog.setSize(400, 200);
    EXPECT_EQ(dialog.getHeight(), 200) << "without content the dialog keeps the size it is given";
}

TEST(CorvaneDialog, CollectsTogglesComboBoxesAndEditorsUnderTheirNames)
{
    CorvaneDialog dialog("dialog", 400, 200, nullptr);
    // Records the order in which the callbacks run.
    std::vector<std::string> seen;
    dialog.AddToggleButton("on", "On", true, 20, [&](CorvaneDialog*) {
        seen.push_back("toggle");
        return false; // ignored
    });
    dialog.AddToggleButton("off", "Off", false, 20, Accept);
    dialog.AddComboBox("choice", {"First", "Second"}, 20);
    dialog.AddTextEditor("name", "Name", "typed", 25, 32, [&](CorvaneDialog*) {
        seen.push_back("editor");
        return true;
    }, false);
    // The editor's callback arrives through the message loop, not inside AddTextEditor. The result
    // of pumping is not checked, because the next expectation fails if nothing came.
    testsupport::gui::PumpMessages(200, [&] { return !seen.empty(); });
    EXPECT_EQ(seen, std::vector<std::string>({"editor"})) << "the initial text reaches the editor's callback";
    // Selected without a notification: CollectValues reads the state of the widgets and does not
    // depend on having been told of changes.
    dialog.GetComboBox(0)->setSelectedItemIndex(1, juce::dontSendNotification);
    dialog.buttonClicked(dialog.GetToggleButton(0));
    EXPECT_EQ(seen.back(), "toggle");

    dialog.CollectValues();
    // Toggles are stored as "1" or "0", and a combo box as the text of its selected item, here
    // index 1.
    EXPECT_EQ(dialog.GetAttributeValue("on"), "1");
    EXPECT_EQ(dialog.GetAttributeValue("off"), "0");
    EXPECT_EQ(dialog.GetAttributeValue("choice"), "Second");
    EXPECT_EQ(dialog.GetAttributeValue("name"), "typed");

    dialog.GetToggleButton(0)->setToggleState(false, juce::dontSendNotification);
    dialog.GetTextEditor(0)->setText(juce::String::fromUTF8("r\xC3\xA9sum\xC3\xA9"), false);
    EXPECT_EQ(dialog.GetAttributeValue("on"), "1") << "values change only when collected";
    dialog.CollectValues();
    EXPECT_EQ(dialog.GetAttributeValue("on"), "0");
    EXPECT_EQ(dialog.GetAttributeValue("name"), "r\xC3\xA9sum\xC3\xA9") << "stored as UTF-8";

    ScopedGuiLog log;
    // An unknown name gives an empty string and a log line, not an exception.
    EXPECT_EQ(dialog.GetAttributeValue("missing"), "");
    EXPECT_TRUE(log.Contains("Attribute missing not found for dialog dialog")) << log.Text();
}

TEST(CorvaneDialog, ButtonCallbacksDecideWithoutAWindow)
{
    CorvaneDialog dialog("dialog", 400, 200, nullptr);
    int calls = 0;
    dialog.AddButton("Keep", [&](CorvaneDialog* inDialog) {
        ++calls;
        // The callback gets the dialog that owns the button.
        EXPECT_EQ(inDialog, &dialog);
        return false;
    });
    // The return type is spelled out because a body that only throws would otherwise be deduced as
    // void.
    dialog.AddButton("Throws", [](CorvaneDialog*) -> bool { throw std::runtime_error("button failed"); });
    dialog.buttonClicked(dialog.GetButton(0));
    EXPECT_EQ(calls, 1);
    ScopedGuiLog log;
    dialog.buttonClicked(dialog.GetButton(1)); // caught and logged, never out of a JUCE callback
    EXPECT_TRUE(log.Contains("button failed")) << log.Text();
    EXPECT_FALSE(dialog.IsShown());
}

TEST(CorvaneDialog, NeedsASmartComponentParent)
{
    juce::Component plain;
    CorvaneDialog dialog("orphan", 100, 100, nullptr);
    plain.addChildComponent(dialog);
    // Caught by hand instead of with EXPECT_THROW, because the message must also name the dialog.
    try
    {
        dialog.UpdateAfterChildrenLoading();
        FAIL() << "no error";
    }
    catch (const Corvane::CException& inError)
    {
        EXPECT_NE(std::string(inError.what()).find("The parent component of toplevel orphan should be a smartcomponent"),
                  std::string::npos)
            << inError.what();
    }
    // The dialog is detached before the two stack objects are destroyed.
    plain.removeChildComponent(&dialog);
}

// Registers the widget and dialog factories after the reset, so that the XML elements used below
// can be built.
class DialogXmlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::gui::ResetFrameworkState();
        RegisterGeneralWidgets();
        RegisterDialogs();
    }
};

TEST_F(DialogXmlTest, DialogReadsItsAttributesAndCoversItsParent)
{
    BuiltView view;
    ASSERT_TRUE(view.Build("<label title='Holder' x='0' y='0' w='400' h='300'>"
                           "<dialog title='Ask' window-title='Question' padding-w='20x' comp-h='33' edit-length='12'"
                           " darkening-parent='1' modal='0' x='50' y='50' w='200' h='100'/></label>"))
        << view.Error();
    auto* dialog = view.Get<CorvaneDialog>("Ask");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetWindowTitle(), "Question");
    // The attribute reads '20x'.
    EXPECT_EQ(dialog->GetPaddingW(), 20) << "a number followed by text gives its leading number";
    EXPECT_EQ(dialog->GetComponentHeight(), 33.0f);
    EXPECT_EQ(dialog->GetEditLength(), 12);
    EXPECT_FALSE(dialog->IsModal());
    SmartComponent& panel = dialog->GetTransparentPanel();
    // The panel's name is the dialog's title with a suffix.
    EXPECT_EQ(panel.getName(), "Ask_TransparentPanel");
    // The panel is a child of the holder, beside the dialog and not inside it.
    EXPECT_EQ(panel.getParentComponent(), view.Get<SmartComponent>("Holder"));
    EXPECT_FALSE(panel.isVisible()) << "the panel shows only while the dialog is open";
    EXPECT_EQ(panel.GetBackgroundColour(), juce::Colours::black.withAlpha(0.5f));
    // The described position is not used: 50, 50 with a size of 200 x 100 would put the centre at
    // 150, 100, while the middle of the 400 x 300 holder is 200, 150.
    EXPECT_EQ(dialog->getBounds().getCentre(), juce::Point<int>(200, 150)) << "centred in its parent";
}

TEST_F(DialogXmlTest, FactoriesRefuseAMissingWindowTitle)
{
    const char* const elements[] = {"dialog", "okcanceldialog"};
    for (const char* element : elements)
    {
        // A new view for each element keeps one build's error out of the next.
        BuiltView view;
        EXPECT_FALSE(view.Build(std::string("<") + element + " title='Ask' x='0' y='0' w='10' h='10'/>")) << element;
        EXPECT_NE(view.Error().find("Attribute (window-title) required not defined"), std::string::npos)
            << element << ": " << view.Error();
    }
}

TEST_F(DialogXmlTest, OkCancelDialogReadsOnlyItsTitleAndLabel)
{
    BuiltView view;
    ASSERT_TRUE(view.Build("<label title='Holder' x='0' y='0' w='400' h='300'>"
                           "<okcanceldialog title='Confirm' window-title='Sure?' label='Really?' modal='0'"
                           " edit-length='3' x='0' y='0' w='400' h='200'/></label>"))
        << view.Error();
    auto* dialog = view.Get<OkCancelDialog>("Confirm");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetWindowTitle(), "Sure?");
    EXPECT_EQ(dialog->GetDescription().getText(), "Really?");
    EXPECT_TRUE(dialog->IsModal()) << "the base's attributes are not read here";
    // The description asks for 3, but the default of 128 stays.
    EXPECT_EQ(dialog->GetEditLength(), 128);
    // Cancel comes first: index 0 is Cancel and index 1 is Ok.
    EXPECT_EQ(dialog->GetButton(0)->getButtonText(), "Cancel");
    EXPECT_EQ(dialog->GetButton(1)->getButtonText(), "Ok");
}

} // namespace

} // namespace CorvaneDialog_test
} // namespace
