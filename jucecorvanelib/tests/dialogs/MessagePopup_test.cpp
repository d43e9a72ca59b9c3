/*
 * Tests the message pop-up: its mandatory children, its three buttons, how its height follows the
 * text, and how it opens, closes and survives what its callbacks do. Most tests share a fixture
 * that builds the pop-up from PopupXml, then set text and buttons, open it and click. Heights
 * follow one rule, in which the message area changes and the remaining 70 pixels stay, up to the
 * height of the parent. The last test assembles a pop-up by hand, because there the callback
 * deletes it.
 */
#include "jucecorvanelib/src/dialogs/MessagePopup.h"

#include "jucecorvanelib/src/dialogs/DialogRegistration.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <utility>
#include <string>
#include <vector>

namespace {
namespace MessagePopup_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::SmartComponent;
using testsupport::gui::BuiltView;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::ScopedGuiLog;

constexpr int kNonMessageHeight = 70; // pop-up 100, message 30

// Describes a complete pop-up by default. The parameters break one thing at a time: another
// element type for the title, no third button, or extra attributes on the pop-up itself.
std::string PopupXml(const std::string& inTitleElement = "button", bool inWithButton3 = true,
                     const std::string& inAttributes = "")
{
    return "<message-popup title='MessagePopup' x='100' y='50' w='200' h='100' " + inAttributes + ">"
           "<" + inTitleElement + " title='MessagePopup Title' x='0' y='0' w='200' h='20'/>"
           "<label title='MessagePopup Message' x='10' y='25' w='180' h='30'/>"
           "<button title='MessagePopup Buttons 1' x='10' y='70' w='50' h='20'/>"
           "<button title='MessagePopup Buttons 2' x='70' y='70' w='50' h='20'/>" +
           std::string(inWithButton3 ? "<button title='MessagePopup Buttons 3' x='130' y='70' w='50' h='20'/>" : "") +
           "</message-popup>";
}

// Builds a fresh pop-up for each test. A fatal failure in SetUp keeps the test body from running,
// so tests may use mPopup without checking it.
class MessagePopupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::gui::ResetFrameworkState();
        RegisterGeneralWidgets();
        RegisterDialogs();
        ASSERT_TRUE(mView.Build(PopupXml())) << mView.Error();
        mPopup = mView.Get<MessagePopup>(MessagePopup::kComponentName);
        ASSERT_NE(mPopup, nullptr);
    }

    void ClickButton(int inIndex)
    {
        Button& button = *mPopup->GetButton(inIndex);
        // Sends the full sequence of a real click, in order, to the button itself, so the pop-up
        // hears of it through the button.
        button.mouseEnter(MakeMouseEvent(button, {2, 2}));
        button.mouseDown(MakeMouseEvent(button, {2, 2}));
        button.mouseUp(MakeMouseEvent(button, {2, 2}));
    }

    // Gives the texts of the visible buttons in index order. A JUCE component's isVisible tells
    // its own flag only, so this also works while the pop-up is closed.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> shown;
        for (int i = 0; i < MessagePopup::kButtonCount; ++i)
            if (mPopup->GetButton(i)->isVisible())
                shown.push_back(mPopup->GetButton(i)->GetText());
        return shown;
    }

    BuiltView mView;
    // Points into the tree built by mView and must not be deleted here.
    MessagePopup* mPopup = nullptr;
};

// Does not use the fixture, whose SetUp needs a build that succeeds.
TEST(MessagePopupBuild, EachMissingChildFailsTheBuild)
{
    RegisterGeneralWidgets();
    RegisterDialogs();
    struct Case
    {
        std::string mXml;
        const char* mError;
    };
    std::string noMessage = PopupXml();
    // Cuts out the only label element, from "<label" to the end of its "/>". The 2 is the length
    // of that ending, and subtracting the start turns the end position into a count.
    noMessage.erase(noMessage.find("<label"), noMessage.find("/>", noMessage.find("<label")) + 2 - noMessage.find("<label"));
    // The last case has all its children and fails on an attribute value instead.
    const Case cases[] = {
        {PopupXml("label"), "Missing mandatory button in MessagePopup"}, // a title that is no button
        {noMessage, "Missing mandatory button in MessagePopup"},
        {PopupXml("button", false), "Missing mandatory button in MessagePopup"},
        {PopupXml("button", true, "darkening-parent='yes'"), "required 0 or 1"},
    };
    for (const Case& test : cases)
    {
        BuiltView view;
        EXPECT_FALSE(view.Build(test.mXml));
        EXPECT_NE(view.Error().find(test.mError), std::string::npos) << view.Error();
    }
}

TEST_F(MessagePopupTest, ResetShowsOnlyOkAndFitsAnEmptyMessage)
{
    EXPECT_EQ(mPopup->GetTitle()->GetText(), "Info");
    EXPECT_EQ(mPopup->GetMessage()->GetText(), "");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Ok"}));
    EXPECT_EQ(mPopup->GetMessage()->getHeight(), 10); // 0.15 x 70, truncated
    EXPECT_EQ(mPopup->getHeight(), 80);
    EXPECT_EQ(mPopup->GetButton(0)->getY(), 50); // 30 above the bottom, as built

    mPopup->SetTitle("Delete");
    mPopup->SetMessage("Really?");
    // The last argument decides whether the button is shown, so "Later", passed with false, does
    // not join the list.
    mPopup->SetButton(1, "Cancel", [] { return true; }, true);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Ok", "Cancel"}));
    mPopup->SetButton(2, "Later", [] { return true; }, false);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Ok", "Cancel"}));
    // Reset hides Cancel again and restores the default title and the empty message.
    mPopup->Reset();
    EXPECT_EQ(mPopup->GetTitle()->GetText(), "Info");
    EXPECT_EQ(mPopup->GetMessage()->GetText(), "");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Ok"}));

    // Valid indexes are 0 to 2. One on either side throws and leaves the buttons as they were.
    for (int index : {3, -1})
    {
        EXPECT_THROW(mPopup->SetButton(index, "x", [] { return true; }, true), std::out_of_range);
        EXPECT_EQ(Shown(), (std::vector<std::string>{"Ok"}));
    }
}

// The message area is the text's height (lines of the 14-pixel font, 180 pixels wide) plus 15 % of
// the rest of the pop-up (70 pixels), whole pixels.
TEST_F(MessagePopupTest, TheMessageAreaFollowsTheTextAndTheButtonsTheBottom)
{
    const float fontHeight = mPopup->GetMessage()->GetFont().getHeight();
    ASSERT_FLOAT_EQ(fontHeight, 14.0f);
    // The 15 % share is always 10 pixels here, 10.5 cut to whole pixels. One line gives 14 + 10 =
    // 24 and three lines give 42 + 10 = 52.
    const std::pair<std::string, int> cases[] = {
        {"", 10},
        {"Short", 24},
        {"This message is long enough to wrap over several lines of the message area.", 52},
    };
    // The cases run on the same pop-up, so each height must come from the new text and not add to
    // the last one.
    for (const auto& [text, messageHeight] : cases)
    {
        SCOPED_TRACE(text);
        mPopup->SetMessage(text);
        EXPECT_EQ(mPopup->GetMessage()->getHeight(), messageHeight);
        EXPECT_EQ(mPopup->getHeight(), messageHeight + kNonMessageHeight);
        for (int i = 0; i < MessagePopup::kButtonCount; ++i)
            EXPECT_EQ(mPopup->getHeight() - mPopup->GetButton(i)->getY(), 30);
        // The pop-up grows to fit the text; the font is not shrunk.
        EXPECT_FLOAT_EQ(mPopup->GetMessage()->GetFont().getHeight(), fontHeight);
        // The ratio is height over the width of 200 and is renewed with each message: "Short"
        // gives 94 / 200 = 0.47.
        EXPECT_FLOAT_EQ(mPopup->GetRatio(), static_cast<float>(mPopup->getHeight()) / 200.0f);
    }
}

// A message taller than the editor: the pop-up stops at the parent's height with its buttons
// still inside.
TEST_F(MessagePopupTest, AHugeMessageNeverPushesTheButtonsOut)
{
    std::string huge;
    for (int i = 0; i < 400; ++i)
        huge += "line " + std::to_string(i) + " ";
    mPopup->SetMessage(huge);
    const int parentHeight = mPopup->getParentComponent()->getHeight();
    EXPECT_EQ(mPopup->getHeight(), parentHeight);
    // At the limit it is the message area that gives way, and the 70 pixels around it keep their
    // size.
    EXPECT_EQ(mPopup->GetMessage()->getHeight(), parentHeight - kNonMessageHeight);
    mPopup->OpenComponent({});
    for (int i = 0; i < MessagePopup::kButtonCount; ++i)
    {
        // Button bounds are relative to the pop-up, so they are converted to the parent's
        // coordinates before the comparison.
        const auto bounds = mPopup->getParentComponent()->getLocalArea(mPopup->GetButton(i), mPopup->GetButton(i)->getLocalBounds());
        EXPECT_TRUE(mPopup->getParentComponent()->getLocalBounds().contains(bounds)) << i;
    }
}

TEST_F(MessagePopupTest, ClicksRunOneCallbackThenClose)
{
    int ok = 0;
    int cancel = 0;
    // The callbacks count and return true in one expression, since the count is above 0 after the
    // increment.
    mPopup->SetButton(0, "Ok", [&] { return ++ok > 0; }, true);
    mPopup->SetButton(1, "Cancel", [&] { return ++cancel > 0; }, true);
    mPopup->OpenComponent({});
    ASSERT_TRUE(mPopup->isVisible());
    ClickButton(0);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(cancel, 0);
    EXPECT_FALSE(mPopup->isVisible());
    // The backdrop must go with the pop-up, or it would stay behind over the parent.
    EXPECT_FALSE(mPopup->GetBackdrop().isVisible());

    // The backdrop closes it without a callback; Escape does nothing.
    mPopup->OpenComponent({});
    // False means that the key was not used, so it can go on to other handlers.
    EXPECT_FALSE(mPopup->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_TRUE(mPopup->isVisible());
    SmartComponent& backdrop = mPopup->GetBackdrop();
    // Pressing is enough; no release is needed.
    backdrop.mouseDown(MakeMouseEvent(backdrop, {1, 1}));
    EXPECT_FALSE(mPopup->isVisible());
    // Still the single call from the first click.
    EXPECT_EQ(ok + cancel, 1);
}

// A callback that asks a further question leaves the pop-up open with it.
TEST_F(MessagePopupTest, ACallbackThatReopensLeavesItOpen)
{
    mPopup->SetButton(0, "Overwrite", [this] {
        // Runs while the callback of button 0 is still being executed, so replacing the buttons
        // must not disturb the running call. The callback returns true, which closes the pop-up in
        // the plain case above, but not after it has been opened again.
        mPopup->Reset();
        mPopup->SetTitle("Saved");
        mPopup->SetMessage("Done.");
        mPopup->OpenComponent({});
        return true;
    }, true);
    mPopup->OpenComponent({});
    ClickButton(0);
    EXPECT_TRUE(mPopup->isVisible());
    EXPECT_EQ(mPopup->GetTitle()->GetText(), "Saved");
}

// A failing callback is logged once and shown in the pop-up, titled "Error".
TEST_F(MessagePopupTest, AFailingCallbackIsShownAsAnError)
{
    mPopup->SetButton(0, "Ok", []() -> bool { throw std::runtime_error("disk full"); }, true);
    mPopup->OpenComponent({});
    // Started after opening, so that it holds only the lines caused by the click.
    ScopedGuiLog log;
    ClickButton(0);
    EXPECT_EQ(log.LinesContaining("disk full").size(), 1u) << log.Text();
    EXPECT_TRUE(mPopup->isVisible());
    EXPECT_EQ(mPopup->GetTitle()->GetText(), "Error");
    EXPECT_EQ(mPopup->GetMessage()->GetText(), "disk full");
    // The error is shown with a single Ok button.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Ok"}));
}

TEST_F(MessagePopupTest, RatioKeptOverTwoResolutionChanges)
{
    mPopup->SetMessage("Short");
    // Taken at the original size: 94 / 200 = 0.47.
    const float ratio = mPopup->GetRatio();
    auto* parent = mPopup->getParentComponent();
    ASSERT_NE(parent, nullptr);
    parent->setSize(800, 600);
    // The width follows the parent, and the height is recomputed from it by the ratio, cut to
    // whole pixels.
    EXPECT_EQ(mPopup->getHeight(), static_cast<int>(ratio * static_cast<float>(mPopup->getWidth())));
    parent->setSize(2000, 100);
    EXPECT_EQ(mPopup->getHeight(), 100); // the ratio would give more than the parent
    // The cut to the parent's height does not overwrite the ratio, so a later, larger parent can
    // restore the shape.
    EXPECT_FLOAT_EQ(mPopup->GetRatio(), ratio);
    EXPECT_EQ(mPopup->GetNonMessageHeight(), mPopup->getHeight() - mPopup->GetMessage()->getHeight());
}

// The pop-up goes inside its own callback (the GUI is rebuilt): nothing touches it afterwards.
TEST(MessagePopupLifetime, DeletedByItsOwnCallback)
{
    testsupport::gui::ResetFrameworkState();
    SmartComponent parent("parent");
    parent.setSize(400, 300);
    // Held by a unique_ptr so that the callback can delete the pop-up at a moment of its own
    // choosing.
    auto popup = std::make_unique<MessagePopup>("MessagePopup", true);
    popup->setBounds(100, 50, 200, 100);
    parent.addChildComponent(*popup);
    // The same names that PopupXml gives its children, by which the pop-up finds its parts.
    const char* names[] = {"MessagePopup Title", "MessagePopup Buttons 1", "MessagePopup Buttons 2",
                           "MessagePopup Buttons 3"};
    for (const char* name : names)
    {
        auto* button = new Button(name, false);
        button->setSize(40, 20);
        // Two separate steps: this one puts the button into JUCE's component tree, and
        // AddSmartChild makes it known to the pop-up as a smart child.
        popup->addAndMakeVisible(button);
        popup->AddSmartChild(button);
    }
    auto* message = new SmartComponent("MessagePopup Message");
    message->setBounds(10, 25, 180, 30);
    popup->addAndMakeVisible(message);
    popup->AddSmartChild(message);
    // Called by hand, as no XML build does it here, and only after all four buttons and the
    // message are in place.
    popup->UpdateAfterChildrenLoading();

    bool ran = false;
    popup->SetButton(0, "Ok", [&] {
        // The captured references are still used after this line, so the callback being run must
        // not live only inside the pop-up.
        popup.reset();
        ran = true;
        return true;
    }, true);
    popup->OpenComponent({});
    // Fetched before the click; the pointer is of no use once the callback has run.
    Button* ok = popup->GetButton(0);
    // Calls the pop-up's handler directly, so that none of the button's own mouse handlers are on
    // the call stack when the button is deleted.
    popup->onSmartComponentClicked(ok, MakeMouseEvent(*ok, {1, 1}));
    EXPECT_TRUE(ran);
    EXPECT_EQ(popup, nullptr);
}

} // namespace

} // namespace MessagePopup_test
} // namespace
