// The preset toolbar in a window on a desktop (ctest label "needs-display", Xvfb): a real
// pointer, moved and pressed through XTest, clicks Next, picks a preset in JUCE's own Type menu
// and an item of the settings menu, and cancels JUCE's own file browser; the window system
// delivers every event through the window's peer.
#include "jucecorvanelib/tests/widgets/browser/BrowserToolbarRig.h"
#include "tests/support/gui/FakePointer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {
namespace BrowserToolbarOnDesktop_test {

using DeclarativeUI::SmartComponent;
using testsupport::gui::FakePointer;
using testsupport::gui::PumpMessages;
using testsupport::gui::PumpPostedMessages;
using testsupport::gui::SignalRecorder;

class BrowserToolbarOnDesktop : public ::testing::Test, protected test::BrowserToolbarRig
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mPointer.IsOpen()) << "no display: run under Xvfb";
        ASSERT_NO_FATAL_FAILURE(BuildRig());
        mToolbar->SetMenuPresenter(nullptr); // JUCE's own menus
        mToolbar->setBounds(0, 0, 500, 30);
        int x = 0;
        for (const char* name : test::kToolbarButtons)
        {
            SmartComponent* button = mToolbar->GetDirectChild(name);
            button->setBounds(x, 0, 90, 30);
            // A button without image takes the mouse where its background is not transparent.
            button->SetBackgroundColour(juce::Colours::grey);
            button->setVisible(true);
            x += 100;
        }
        juce::Component& window = mView.View();
        window.setTopLeftPosition(40, 40);
        window.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        window.setVisible(true);
        ASSERT_TRUE(PumpMessages(2000, [&] { return window.isShowing() && window.getPeer() != nullptr; }));
    }
    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        mView.View().removeFromDesktop();
    }

    void PointAt(juce::Component& inComponent) { mPointer.MoveTo(inComponent.getScreenBounds().getCentre()); }
    void ClickOn(juce::Component& inComponent)
    {
        PointAt(inComponent);
        mPointer.Button(true);
        mPointer.Button(false);
    }
    // JUCE closes a menu at once while none of the process's windows has the keyboard focus.
    bool TakeFocus()
    {
        juce::Component& window = mView.View();
        window.setWantsKeyboardFocus(true);
        window.grabKeyboardFocus();
        return PumpMessages(2000, [&] { return window.hasKeyboardFocus(true); });
    }
    // JUCE takes no release as a choice in a menu younger than a quarter of a second: clicks
    // where the pointer is until the menus close.
    bool ClickUntilTheMenusClose()
    {
        for (int attempt = 0; attempt < 20; ++attempt)
        {
            mPointer.Button(true);
            mPointer.Button(false);
            if (PumpMessages(200, [&] { return MenuWindows().empty(); }))
                return true;
        }
        return false;
    }
    // The windows shown on the desktop besides the toolbar's, in the order they came (a
    // sub-menu after its menu).
    std::vector<juce::Component*> MenuWindows()
    {
        std::vector<juce::Component*> windows;
        juce::Desktop& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (juce::Component* window = desktop.getComponent(i); window != &mView.View() && window->isShowing())
                windows.push_back(window);
        return windows;
    }
    // The item of a menu window showing inText, or null. JUCE gives its items' texts to
    // accessibility clients only.
    static juce::Component* MenuItem(juce::Component& inWindow, const juce::String& inText)
    {
        for (juce::Component* item : inWindow.getChildren())
            if (juce::AccessibilityHandler* handler = item->getAccessibilityHandler();
                handler && handler->getTitle() == inText)
                return item;
        return nullptr;
    }
    // The text button of a window showing inText, at any depth, or null.
    static juce::TextButton* TextButton(juce::Component& inWindow, const juce::String& inText)
    {
        for (juce::Component* child : inWindow.getChildren())
        {
            if (auto* button = dynamic_cast<juce::TextButton*>(child); button && button->getButtonText() == inText)
                return button;
            if (juce::TextButton* inner = TextButton(*child, inText))
                return inner;
        }
        return nullptr;
    }
    Button& SettingsButton() { return *dynamic_cast<Button*>(mToolbar->GetDirectChild("Toolbar_Settings_Button")); }
    // Import chosen in the settings menu, answered by the recording presenter; true once JUCE's own
    // file browser shows, starting in a folder of the test's.
    bool OpenImportBrowser()
    {
        mToolbar->SetMenuPresenter(mPresenter);
        mToolbar->SetChooserPresenter(std::make_shared<JuceFileChooserPresenter>(false));
        mToolbar->SetLastFolder(juce::File(mFolder.Path()));
        SettingsButton().SetToggleState(true);
        mToolbar->OpenSettingsMenu();
        mPresenter->Pick(BrowserToolbarPreset::kImportItem);
        return PumpMessages(3000, [&] {
            return MenuWindows().size() == 1 && TextButton(*MenuWindows().front(), "Cancel") != nullptr;
        });
    }

    FakePointer mPointer;
    testsupport::TempDir mFolder;
};

TEST_F(BrowserToolbarOnDesktop, NextClickedLoadsTheFollowingPresetAfterTheReloadDelay)
{
    mBrowser->SelectPreset(mIds.at("Blue"), mPaths.at("Blue"));
    ClickOn(*mToolbar->GetDirectChild("Toolbar_Preset_Next"));
    ASSERT_TRUE(PumpMessages(2000, [&] { return mToolbar->IsReloadArmed() || !mManager.mLoads.empty(); }));
    const auto armed = std::chrono::steady_clock::now();
    EXPECT_TRUE(mManager.mLoads.empty()) << "not at once";
    EXPECT_EQ(CurrentName(), "Coral");
    EXPECT_EQ(mToolbar->GetPresetButton()->GetText(), "Coral");

    ASSERT_TRUE(PumpMessages(3000, [&] { return !mManager.mLoads.empty(); }));
    // Seen armed at most the pointer's settling time after the click.
    EXPECT_GE(std::chrono::steady_clock::now() - armed, std::chrono::milliseconds(BrowserToolbarPreset::kReloadDelayMs / 2));
    EXPECT_EQ(mManager.LoadedNames(), std::vector<std::string>{"Coral"});
    EXPECT_EQ(mManager.mLoads.front().second, 0);
    EXPECT_FALSE(mToolbar->IsReloadArmed());
}

TEST_F(BrowserToolbarOnDesktop, TheTypeMenuOpensAndAPresetPickedInItLoads)
{
    Button* type = mToolbar->GetTypeButton();
    ClickOn(*type);
    ASSERT_TRUE(PumpMessages(3000, [&] { return MenuWindows().size() == 1; })) << "the Type menu opens";
    EXPECT_TRUE(type->GetToggleState());
    for (const char* entry : {"FILTER", "ALL TYPES", "Standard"})
        EXPECT_NE(MenuItem(*MenuWindows().front(), entry), nullptr) << entry;

    juce::Component* allTypes = MenuItem(*MenuWindows().front(), "ALL TYPES");
    ASSERT_NE(allTypes, nullptr);
    PointAt(*allTypes);
    ASSERT_TRUE(PumpMessages(3000, [&] { return MenuWindows().size() == 2; })) << "its sub-menu opens on hover";
    juce::Component* blue = MenuItem(*MenuWindows().back(), "Blue");
    ASSERT_NE(blue, nullptr);
    PointAt(*blue);
    ASSERT_TRUE(ClickUntilTheMenusClose()) << "the menu closes with the choice";
    ASSERT_TRUE(PumpMessages(2000, [&] { return !type->GetToggleState(); }));
    EXPECT_EQ(type->GetText(), "ALL TYPES");
    EXPECT_EQ(CurrentName(), "Blue");
    EXPECT_EQ(mToolbar->GetReloadPath(), mPaths.at("Blue"));
    ASSERT_TRUE(PumpMessages(3000, [&] { return !mManager.mLoads.empty(); }));
    EXPECT_EQ(mManager.LoadedNames(), std::vector<std::string>{"Blue"});
}

TEST_F(BrowserToolbarOnDesktop, TheSettingsMenuOpensAndAnItemPickedInItsWindowActs)
{
    ASSERT_TRUE(TakeFocus());
    SignalRecorder recorder;
    ASSERT_TRUE(recorder.Listen<void()>(*mToolbar, "OpenAbout"));
    ClickOn(SettingsButton());
    ASSERT_TRUE(PumpMessages(3000, [&] { return MenuWindows().size() == 1; })) << "the settings menu opens";
    EXPECT_TRUE(SettingsButton().GetToggleState());
    for (const char* entry : {"Save", "Save As...", "Import...", "Export", "Resize Window", "About"})
        EXPECT_NE(MenuItem(*MenuWindows().front(), entry), nullptr) << entry;

    juce::Component* about = MenuItem(*MenuWindows().front(), "About");
    ASSERT_NE(about, nullptr);
    PointAt(*about);
    ASSERT_TRUE(ClickUntilTheMenusClose()) << "the menu closes with the choice";
    ASSERT_TRUE(PumpMessages(2000, [&] { return !recorder.Events().empty(); }));
    EXPECT_EQ(recorder.Events(), std::vector<std::string>{"OpenAbout()"});
    EXPECT_FALSE(SettingsButton().GetToggleState());
}

TEST_F(BrowserToolbarOnDesktop, JucesOwnFileBrowserOpensForImportAndIsCancelled)
{
    ASSERT_TRUE(OpenImportBrowser()) << "the file browser opens";
    EXPECT_TRUE(mPopup->isVisible()) << "the waiting pop-up stays while it shows";
    juce::Component& browser = *MenuWindows().front();
    ASSERT_TRUE(mPointer.WaitUntilViewable(browser));
    ClickOn(*TextButton(browser, "Cancel"));
    ASSERT_TRUE(PumpMessages(3000, [&] { return MenuWindows().empty(); })) << "the file browser closes";
    EXPECT_TRUE(PumpMessages(2000, [&] { return !mPopup->isVisible(); })) << "the waiting pop-up closes";
    EXPECT_EQ(mToolbar->GetLastFolder(), juce::File(mFolder.Path()));
}

// The toolbar goes while JUCE's file browser shows: the browser closes and no answer comes (ASan
// watches).
TEST_F(BrowserToolbarOnDesktop, JucesOwnFileBrowserClosesWhenTheToolbarGoes)
{
    ASSERT_TRUE(OpenImportBrowser()) << "the file browser opens";
    ASSERT_TRUE(mView.View().ReleaseSmartChild(mToolbar));
    delete mToolbar;
    mToolbar = nullptr;
    EXPECT_TRUE(PumpMessages(3000, [&] { return MenuWindows().empty(); })) << "the file browser closes";
    EXPECT_FALSE(mPopup->isVisible());
    EXPECT_TRUE(PumpPostedMessages());
}

} // namespace BrowserToolbarOnDesktop_test
} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane
