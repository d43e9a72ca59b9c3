/*
 * Tests the combo box that lists packs or types from the preset index, from building it out of an
 * element to the choice its owner hears about. The fixture fills an index with three presets and
 * hands the preset manager to the factory through the shared data. Clicks go directly to the combo
 * box, which shows its menu through a recording presenter; a test then reads that menu as text and
 * picks an item by id. A listener on the combo box collects the validations that result.
 */
#include "jucecorvanelib/src/widgets/browser/BrowserCombobox.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/Combobox.h"
#include "jucecorvanelib/src/widgets/general/TextBox.h"
#include "jucecorvanelib/tests/PresetBrowser/PresetBrowserTestSupport.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "tests/support/gui/RecordingPresenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {
namespace BrowserCombobox_test {

using testsupport::gui::MakeMouseEvent;
using testsupport::gui::MinimalShared;
using testsupport::gui::RecordingPresenter;
using testsupport::gui::XmlSnippet;

// Counts the validated texts a combo box hands on.
class ValidationCounter : public DeclarativeUI::ISmartComponentListener
{
public:
    ValidationCounter() : ISmartComponentListener("counter") {}
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    // Every call adds its sender, but only a call with true raises the count, so the two together
    // reveal a rejected text as well as a repeated one.
    void onSmartComponentTextValidated(DeclarativeUI::SmartComponent* inComponent, bool inValidated) override
    {
        mSenders.push_back(inComponent);
        mValidated += inValidated ? 1 : 0;
    }
    std::vector<DeclarativeUI::SmartComponent*> mSenders;
    int mValidated = 0;
};

// Combo boxes made by their element's factory, with a text box and a button as their children,
// over an index of user packs "Mine" and "Zeta", the factory pack "Shipped" and the types Bass and Lead.
class BrowserComboboxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::gui::ResetFrameworkState();
        auto controller = mManager.CreatePresetBrowserController(mTree.DatabasePath(), {mTree.Product()});
        // The raw pointer is taken before the move below, which leaves the local owner empty.
        mController = controller.get();
        mManager.SetPresetBrowserController(std::move(controller));
        // Waits for the controller's pending update to end before the rows are added. A fatal
        // failure in SetUp keeps the test body from running.
        ASSERT_TRUE(test::PumpMessagesUntil([&] { return !mController->IsUpdatePending(); }));
        struct SRow
        {
            const char* mName;
            const char* mPack;
            bool mFactory;
            const char* mType;
        };
        // Lead occurs twice and is entered before Bass, so the type list has to drop duplicates
        // and sort. Shipped is the only factory pack.
        for (const SRow& row : {SRow{"One", "Mine", false, "Lead"}, SRow{"Two", "Zeta", false, "Bass"},
                                SRow{"Three", "Shipped", true, "Lead"}})
        {
            PresetDataId id;
            id.mName = row.mName;
            id.mPack = row.mPack;
            id.mFactory = row.mFactory;
            id.mType = row.mType;
            id.mSoundDesigner = "Tester";
            id.mInstrumentId = PresetUtils::GetCurrentInstrumentId();
            ASSERT_GT(mController->UpdatePresetInDatabase(id, mTree.Root() + "/x/" + row.mPack + "/" + row.mName,
                                                          1600000000, true),
                      0);
        }
        mShared.mShared.mPresetManager = &mManager;
    }

    // The children must be in place before UpdateAfterChildrenLoading, which throws when it does
    // not get its text box or button. The presenter is set before any menu can open, and the
    // listener comes last, so only later events are counted.
    std::unique_ptr<BrowserCombobox> Make(const std::string& inItemType)
    {
        XmlSnippet element("<browsercombobox title='c' item-type='" + inItemType + "'/>");
        std::unique_ptr<BrowserCombobox> combobox(BrowserCombobox::Create(element.Root(), "c", mShared.mShared));
        combobox->setSize(120, 20);
        combobox->AddSmartChild(new TextBox("c text", TextBox::STextBoxAttribute{}));
        combobox->AddSmartChild(new Button("c button", false));
        combobox->UpdateAfterChildrenLoading();
        combobox->GetMenu().SetPresenter(mPresenter);
        combobox->AddListener(&mCounter);
        return combobox;
    }
    // The menu the button opens, described.
    std::string OpenMenu(BrowserCombobox& inCombobox)
    {
        // The button is passed as the clicked component, as if it had reported the click to its
        // listener.
        Button& button = *inCombobox.GetButton();
        inCombobox.onSmartComponentClicked(&button, MakeMouseEvent(button, {2.0f, 2.0f}));
        return RecordingPresenter::Describe(mPresenter->mMenu);
    }

    // Members are destroyed in reverse order, so the manager outlives the shared data that points
    // to it. The combo boxes are locals of the tests and are gone before the counter they report
    // to.
    test::PresetTree mTree;
    test::RecordingManager mManager;
    PresetBrowserController* mController = nullptr;
    MinimalShared mShared;
    std::shared_ptr<RecordingPresenter> mPresenter = std::make_shared<RecordingPresenter>();
    ValidationCounter mCounter;
};

TEST_F(BrowserComboboxTest, PacksOfTheUserOutsideSoundDesign)
{
    auto packs = Make("Packs");
    // Shipped is missing because factory packs are listed only in sound design mode, which is
    // switched on below.
    EXPECT_EQ(OpenMenu(*packs), "1:Mine 2:Zeta");
    // The menu is at least as wide as the combo box, which Make sets to 120.
    EXPECT_EQ(mPresenter->mMinimumWidth, 120);
    EXPECT_EQ(mPresenter->mMaximumColumns, 1);
    mController->SetSoundDesignMode(true);
    const std::string all = OpenMenu(*packs);
    EXPECT_NE(all.find("Shipped"), std::string::npos) << all;
    // Both openings reached the presenter, so the second list was built afresh after the mode
    // changed.
    EXPECT_EQ(mPresenter->mShown, 2);
}

TEST_F(BrowserComboboxTest, TypesTextsAndTheTickedItem)
{
    auto types = Make("Types");
    types->SetText("Lead");
    types->SetText("Lead");
    EXPECT_EQ(types->GetItems(), (std::vector<std::string>{"Bass", "Lead"})) << "replaced, not appended to";
    // Indices count from 0 while menu ids count from 1: Lead is index 1 here and "2:Lead+" in the
    // menu below.
    EXPECT_EQ(types->GetCurrentIndex(), 1);
    EXPECT_TRUE(types->IsCurrentItemText());
    types->SetText("Custom");
    EXPECT_EQ(types->GetShownText(), "Custom");
    EXPECT_EQ(types->GetCurrentIndex(), 1) << "a text not listed keeps the current item";
    EXPECT_FALSE(types->IsCurrentItemText());
    EXPECT_EQ(OpenMenu(*types), "1:Bass 2:Lead+") << "the previous current item ticked";
}

TEST_F(BrowserComboboxTest, AChoiceValidatesOnce)
{
    auto types = Make("Types");
    OpenMenu(*types);
    // Picks by menu id, so 1 is Bass, at index 0.
    mPresenter->Pick(1);
    EXPECT_EQ(types->GetShownText(), "Bass");
    EXPECT_EQ(types->GetCurrentIndex(), 0);
    EXPECT_EQ(mCounter.mValidated, 1);
    ASSERT_EQ(mCounter.mSenders.size(), 1u);
    EXPECT_EQ(mCounter.mSenders[0], types.get()) << "the owner hears the combo box";

    OpenMenu(*types);
    // JUCE reports a menu closed without a choice as result 0, so this stands for a dismissal and
    // must not validate.
    mPresenter->Pick(0);
    EXPECT_EQ(types->GetShownText(), "Bass") << "a dismissed menu changes nothing";
    EXPECT_EQ(mCounter.mSenders.size(), 1u);
}

TEST_F(BrowserComboboxTest, KindNoneOpensEmptyAndAClosedBoxAnswersNothing)
{
    auto none = Make("Instruments");
    EXPECT_EQ(OpenMenu(*none), "");
    EXPECT_TRUE(none->GetItems().empty());

    auto packs = Make("Packs");
    OpenMenu(*packs);
    // Destroys the combo box while its menu is still open. The menu has to be dismissed, and the
    // late pick below must not reach the deleted object or its listener.
    packs.reset();
    EXPECT_EQ(mPresenter->mDismissed, 1);
    mPresenter->Pick(1);
    EXPECT_EQ(mCounter.mValidated, 0);
}

// An ellipsizing text box gives the button room while its text is shortened, once per change of
// state; a text box that scrolls its text keeps its width.
TEST_F(BrowserComboboxTest, EllipsisMakesRoomForTheButtonOnce)
{
    struct SCase
    {
        bool mEllipsize;
        std::vector<const char*> mSlots;
        int mTextWidth;
    };
    // Narrowing takes the button's 20 pixels from the text's 100, leaving 80. A second SetEllipsis
    // must not take them again and give 60, and a SetNoEllipsis with nothing to undo must not
    // widen the text to 120. The five-state run narrows, restores once, ignores the repeat and
    // narrows again. Without ellipsizing, the width stays at 100.
    const std::vector<SCase> cases{
        {true, {"SetEllipsis"}, 80},
        {true, {"SetEllipsis", "SetEllipsis"}, 80},
        {true, {"SetEllipsis", "SetNoEllipsis"}, 100},
        {true, {"SetNoEllipsis"}, 100},
        {true, {"SetEllipsis", "SetNoEllipsis", "SetNoEllipsis", "SetEllipsis"}, 80},
        {false, {"SetEllipsis"}, 100},
    };
    for (const SCase& c : cases)
    {
        XmlSnippet element("<browsercombobox title='c' item-type='Types'/>");
        std::unique_ptr<BrowserCombobox> combobox(BrowserCombobox::Create(element.Root(), "c", mShared.mShared));
        combobox->setSize(120, 20);
        TextBox::STextBoxAttribute attributes;
        attributes.mEllipsize = c.mEllipsize;
        // Kept as a raw pointer to read the width later, which is valid only while the combo box
        // lives.
        auto* text = new TextBox("c text", attributes);
        text->setSize(100, 20);
        combobox->AddSmartChild(text);
        combobox->AddSmartChild(new Button("c button", false));
        combobox->UpdateAfterChildrenLoading();
        std::string sequence;
        for (const char* slot : c.mSlots)
        {
            // Slots are called by name, so a name that finds no slot should stop the test here
            // instead of leaving the width unchanged.
            ASSERT_TRUE(combobox->CallSlot<void()>(slot)) << slot;
            sequence += std::string(slot) + " ";
        }
        EXPECT_EQ(text->getWidth(), c.mTextWidth) << sequence << (c.mEllipsize ? "" : "(no ellipsis)");
        // The button's width is checked only in the cases that end with the text narrowed.
        if (c.mEllipsize && c.mTextWidth == 80)
        {
            EXPECT_EQ(combobox->GetButton()->getWidth(), 20) << sequence;
        }
    }
}

TEST_F(BrowserComboboxTest, BuildErrors)
{
    XmlSnippet noType("<browsercombobox title='c'/>");
    try
    {
        // The call is expected to throw, so the delete matters only if it returns a combo box
        // after all; the next line then records the failure.
        delete BrowserCombobox::Create(noType.Root(), "c", mShared.mShared);
        ADD_FAILURE() << "no item-type";
    }
    catch (const CException& inError)
    {
        EXPECT_NE(std::string(inError.what()).find("Attribute (item-type) required not defined"), std::string::npos)
            << inError.what();
    }

    XmlSnippet element("<browsercombobox title='c' item-type='Packs'/>");
    // Each pass adds one child with the right name but the wrong type, a plain smart component,
    // and leaves the other child out. The error must name the child of the wrong type, not the
    // absent one.
    for (const auto& [child, message] : {std::pair{"c text", "TextBox is nullptr"}, std::pair{"c button", "button is nullptr"}})
    {
        std::unique_ptr<BrowserCombobox> combobox(BrowserCombobox::Create(element.Root(), "c", mShared.mShared));
        combobox->AddSmartChild(new DeclarativeUI::SmartComponent(child));
        try
        {
            combobox->UpdateAfterChildrenLoading();
            ADD_FAILURE() << child;
        }
        catch (const std::runtime_error& inError)
        {
            // Compares the whole message, whereas the check for the missing attribute looks for a
            // part of it.
            EXPECT_STREQ(inError.what(), message);
        }
    }
}

} // namespace BrowserCombobox_test
} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane
