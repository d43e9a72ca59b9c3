/*
 * Opens and closes a custom panel that serves as the item list of a combo box, and checks where
 * the panel is placed and what each click does. The fixture builds the panel and its named buttons
 * first; the combo box then links to them in UpdateAfterChildrenLoading, which has to run before
 * any click. Choosing an item writes the value at once but hides the panel later through a timer,
 * which the tests fire by hand. The last test destroys the panel while that timer is pending.
 */
#include "jucecorvanelib/src/widgets/general/ComboboxCustom.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
namespace ComboboxCustom_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using Corvane::CException;
using DeclarativeUI::IViewControlled;
using DeclarativeUI::SmartComponent;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::MinimalShared;
using testsupport::gui::ScopedGuiLog;
using testsupport::gui::XmlSnippet;

// Has to agree with the param="6" written into the snippet below.
constexpr std::uint32_t kParam = 6;

// A root 400 x 300 holding the combo box at (100, 200) and a panel of 3 item buttons (one
// missing when asked) and a close button.
struct CustomFixture
{
    // Stops short of UpdateAfterChildrenLoading, so that a test can choose when linking and
    // placement happen and can catch their errors.
    explicit CustomFixture(const std::string& inAttributes, int inButtons = 3, int inComboY = 200,
                           const std::string& inPanel = "panel")
    {
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return IViewControlled::kNoParamId;
        };
        shared.AddParameter(kParam, "Shape", 0.0f, {"a", "b", "c"});
        root = std::make_unique<SmartComponent>("root");
        root->setSize(400, 300);
        shared.mShared.mRootView = root.get();
        panel = new SmartComponent("panel");
        panel->setSize(90, 60);
        // Unlike addAndMakeVisible, addChildComponent leaves the panel hidden until the combo box
        // opens it.
        root->addChildComponent(panel);
        root->AddSmartChild(panel);
        // Button names count from 1, so the item with index 0 belongs to "panel_Item1". Fewer than
        // 3 buttons leave an item of the parameter without its button.
        for (int i = 1; i <= inButtons; ++i)
            AddButton("panel_Item" + std::to_string(i));
        AddButton("panel_Close");
        XmlSnippet snippet("<combobox-custom param=\"6\" custom-comp=\"" + inPanel + "\" " + inAttributes + "/>");
        combobox.reset(ComboboxCustom::Create(snippet.Root(), "cc", shared.mShared));
        combobox->setBounds(100, inComboY, 80, 20);
        root->addAndMakeVisible(*combobox);
    }

    void AddButton(const std::string& inName)
    {
        auto* button = new Button(inName, true);
        button->setSize(20, 20);
        button->SetBackgroundColour(juce::Colours::grey);
        panel->addAndMakeVisible(button);
        panel->AddSmartChild(button);
    }

    // Sends the full sequence of a real click, ending with an exit at a point outside the
    // component so that no hover state is left behind.
    void Click(SmartComponent& inComponent, int inClicks = 1)
    {
        inComponent.mouseEnter(MakeMouseEvent(inComponent, {2, 2}));
        inComponent.mouseDown(MakeMouseEvent(inComponent, {2, 2}, juce::ModifierKeys::leftButtonModifier, inClicks));
        inComponent.mouseUp(MakeMouseEvent(inComponent, {2, 2}, juce::ModifierKeys::leftButtonModifier, inClicks));
        inComponent.mouseExit(MakeMouseEvent(inComponent, {500, 500}));
    }

    // Zero-based, as the items are: Item(1) is "panel_Item2".
    Button& Item(int inIndex) { return *combobox->GetItemButtons()[static_cast<std::size_t>(inIndex)]; }
    float Value() { return shared.mTable.FindParameter(kParam)->mValue; }

    MinimalShared shared;
    std::unique_ptr<SmartComponent> root;
    // Belongs to the root's children, so this pointer is no longer valid once the root's child
    // records are cleared.
    SmartComponent* panel = nullptr;
    std::unique_ptr<ComboboxCustom> combobox;
};

// Returns the message of the first failure, or an empty text when all goes well. Creation and
// linking share one try block, so it does not matter which of the two throws.
std::string BuildError(const std::string& inAttributes, int inButtons = 3, int inComboY = 200,
                       const std::string& inPanel = "panel")
{
    try
    {
        CustomFixture fixture(inAttributes, inButtons, inComboY, inPanel);
        fixture.combobox->UpdateAfterChildrenLoading();
        return "";
    }
    catch (const CException& inError)
    {
        return inError.what();
    }
}

TEST(ComboboxCustom, PlacementAndItemLinking)
{
    {
        CustomFixture fixture("");
        fixture.combobox->UpdateAfterChildrenLoading(); // above the combo box, left edges aligned
        // Positions are kept as fractions of the parent. The panel is 60 high, so it starts at 200
        // - 60 = 140 of 300 and ends where the combo box begins.
        EXPECT_FLOAT_EQ(fixture.combobox->GetX(), 100.0f / 400.0f);
        EXPECT_FLOAT_EQ(fixture.combobox->GetY(), 140.0f / 300.0f);
    }
    {
        CustomFixture fixture("custom-comp-x-rel=\"10\"");
        fixture.combobox->UpdateAfterChildrenLoading(); // y -1 is relative too: one pixel above the top
        // Giving one relative offset switches both axes to relative: x is 100 + 10 = 110, and y is
        // 200 - 1 = 199, with no room taken off for the panel's height.
        EXPECT_FLOAT_EQ(fixture.combobox->GetX(), 110.0f / 400.0f);
        EXPECT_FLOAT_EQ(fixture.combobox->GetY(), 199.0f / 300.0f);
    }
    // With the combo box at y 10 the default place would be 10 - 60 = -50, outside the root.
    EXPECT_NE(BuildError("", 3, 10).find("Custom Component not well positionned - y:-50.000000"), std::string::npos);
    // A panel must fit entirely: 350 + 90 = 440 exceeds the width of 400, and below 280 + 60 = 340
    // exceeds the height of 300.
    EXPECT_NE(BuildError("custom-comp-x=\"350\" custom-comp-y=\"0\"").find(
                  "Custom Component too large - x:350.000000 w:90 pw:400 for component cc"),
              std::string::npos);
    EXPECT_NE(BuildError("custom-comp-x=\"0\" custom-comp-y=\"280\"").find(
                  "Custom Component too high - y:280.000000 h:60 ph:300 for component cc"),
              std::string::npos);
    EXPECT_NE(BuildError("", 1).find("The item has not been defined panel_Item2 for component cc"), std::string::npos);
    EXPECT_NE(BuildError("", 3, 200, "nothing").find("The custom component nothing has not been found."),
              std::string::npos);
}

TEST(ComboboxCustom, ChoosingAnItemClosesThePanelLater)
{
    CustomFixture fixture("custom-comp-x=\"10\" custom-comp-y=\"20\"");
    fixture.combobox->UpdateAfterChildrenLoading();
    fixture.Click(*fixture.combobox);
    EXPECT_TRUE(fixture.combobox->IsOpen());
    EXPECT_TRUE(fixture.panel->isVisible());
    EXPECT_EQ(fixture.panel->getPosition(), juce::Point<int>(10, 20));
    // The value 0 is item 0, so opening marks that button.
    EXPECT_TRUE(fixture.Item(0).GetToggleState());
    fixture.Click(fixture.Item(1));
    // Item 1 of 3 is 1 / (3 - 1) = 0.5.
    EXPECT_FLOAT_EQ(fixture.Value(), 0.5f);
    // The combo box already counts as closed while its panel stays on screen until the timer
    // fires.
    EXPECT_FALSE(fixture.combobox->IsOpen());
    EXPECT_TRUE(fixture.panel->isVisible());
    EXPECT_TRUE(fixture.combobox->isTimerRunning());
    // Called directly, so the test neither waits nor needs a running message loop.
    fixture.combobox->timerCallback(); // the 300 ms close
    EXPECT_FALSE(fixture.panel->isVisible());
    // Resizing the GUI keeps the panel at the same fraction of its parent.
    fixture.Click(*fixture.combobox);
    fixture.root->setSize(800, 600);
    // JUCE calls resized only when the size really changes, hence 81 instead of 80. The panel's
    // fractions 10/400 and 20/300 give 20 and 40 in the 800 x 600 root.
    fixture.combobox->setSize(81, 20);
    EXPECT_EQ(fixture.panel->getPosition(), juce::Point<int>(20, 40));
    fixture.Click(*fixture.panel); // close-on-click
    EXPECT_FALSE(fixture.combobox->IsOpen());
    // A click on the panel itself hides it at once, without the delay used after a choice.
    EXPECT_FALSE(fixture.panel->isVisible());
}

TEST(ComboboxCustom, DoubleClickModeAndTheCloseButton)
{
    CustomFixture fixture("custom-comp-x=\"0\" custom-comp-y=\"0\" close-on-double-click=\"1\"");
    fixture.combobox->UpdateAfterChildrenLoading();
    fixture.Click(*fixture.combobox);
    fixture.Click(fixture.Item(2)); // only marks
    EXPECT_TRUE(fixture.combobox->IsOpen());
    // A single click moves the mark from item 0 to item 2 but starts no closing.
    EXPECT_FALSE(fixture.combobox->isTimerRunning());
    EXPECT_TRUE(fixture.Item(2).GetToggleState());
    EXPECT_FALSE(fixture.Item(0).GetToggleState());
    // The double click is reported straight to the combo box as a listener of the button. It
    // confirms the choice, 2 / 2 = 1, and starts the delayed close.
    fixture.combobox->onSmartComponentDoubleClicked(&fixture.Item(2), MakeMouseEvent(fixture.Item(2), {2, 2}));
    EXPECT_FLOAT_EQ(fixture.Value(), 1.0f);
    EXPECT_TRUE(fixture.combobox->isTimerRunning());
    EXPECT_FALSE(fixture.combobox->IsOpen());

    CustomFixture closing("custom-comp-x=\"0\" custom-comp-y=\"0\"");
    closing.combobox->UpdateAfterChildrenLoading();
    closing.Click(*closing.combobox);
    auto* close = dynamic_cast<Button*>(closing.panel->FindChild("panel_Close", false));
    ASSERT_NE(close, nullptr);
    closing.Click(*close);
    EXPECT_FALSE(closing.combobox->IsOpen());
    EXPECT_FALSE(closing.panel->isVisible());
    // The slot can be called on a panel that is already closed.
    EXPECT_TRUE(closing.combobox->CallSlot<void()>("CloseCustomComp"));
}

TEST(ComboboxCustom, APanelDestroyedLeavesTheComboboxHarmless)
{
    CustomFixture fixture("custom-comp-x=\"0\" custom-comp-y=\"0\"");
    fixture.combobox->UpdateAfterChildrenLoading();
    fixture.Click(*fixture.combobox);
    fixture.Click(fixture.Item(1)); // the close is pending
    // From here on fixture.panel points to a destroyed object and must not be used.
    fixture.root->ClearChildRecords(); // the panel and its buttons go
    EXPECT_EQ(fixture.combobox->GetCustomComponent(), nullptr);
    // The pending close, a click, a resize and the slot each reach for the panel, and each has to
    // cope with its absence.
    fixture.combobox->timerCallback();
    fixture.Click(*fixture.combobox);
    fixture.combobox->setSize(90, 20);
    EXPECT_TRUE(fixture.combobox->CallSlot<void()>("CloseCustomComp"));
    EXPECT_FALSE(fixture.combobox->IsOpen());
}

} // namespace

} // namespace ComboboxCustom_test
} // namespace
