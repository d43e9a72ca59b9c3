/*
 * Checks a list that keeps a selection and a last active item, restacks its items and reports
 * through signals. The fixture adds named children and then calls the build hook, where the list
 * takes them over as items. Clicks, keys and a slot change the selection, and the tests read it
 * back as a short text together with the recorded signals. Later changes, such as hiding, growing,
 * adding or removing an item, move the items below and fit the list's height to what is shown.
 */
#include "jucecorvanelib/src/widgets/general/SCList.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
namespace SCList_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using Corvane::CException;
using DeclarativeUI::SmartComponent;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::MinimalShared;
using testsupport::gui::ScopedGuiLog;
using testsupport::gui::SignalRecorder;
using testsupport::gui::XmlSnippet;

const juce::ModifierKeys kCommand(juce::ModifierKeys::commandModifier | juce::ModifierKeys::leftButtonModifier);
const juce::ModifierKeys kShift(juce::ModifierKeys::shiftModifier | juce::ModifierKeys::leftButtonModifier);
const juce::ModifierKeys kPlain(juce::ModifierKeys::leftButtonModifier);

// A list named "l" with its items built as the description's children l_Item_1 ... (item 2 has a
// clean button), collected by the build hook.
struct ListFixture
{
    // Names count from 1 but list indices from 0: l_Item_2, the one with the clean button, is item
    // 1 to GetItem and in the signals.
    explicit ListFixture(int inItems, const std::string& inAttributes = {})
    {
        XmlSnippet snippet("<sclist title=\"l\" " + inAttributes + "/>");
        list.reset(SCList::Create(snippet.Root(), "l", shared.mShared));
        list->setSize(100, 200);
        for (int i = 1; i <= inItems; ++i)
        {
            auto* item = new SmartComponent("l_Item_" + std::to_string(i));
            item->setBounds(0, (i - 1) * 20, 100, 20);
            item->SetBackgroundColour(juce::Colours::grey);
            item->setVisible(true);
            list->addChildComponent(item);
            list->AddSmartChild(item);
            if (i == 2)
            {
                auto* clean = new SmartComponent("l_Item_2_Clean");
                item->addChildComponent(clean);
                item->AddSmartChild(clean);
            }
        }
        // The children have to be added before this call, which collects them. The recorder
        // connects afterwards and so hears what happens from then on, not the build.
        list->UpdateAfterChildrenLoading();
        recorder.Listen<void(const std::string&, int)>(*list, "SCList_LastActive");
        recorder.Listen<void(const std::string&, int)>(*list, "SCList_CleanItem");
    }

    void Click(int inIndex, juce::ModifierKeys inMods = kPlain)
    {
        SmartComponent* item = list->GetItem(inIndex);
        // Goes straight to the list's click handler, past the item's own mouse handling.
        list->onSmartComponentClicked(item, MakeMouseEvent(*item, {1, 1}, inMods));
    }

    std::string Active() const
    {
        // Active indices run together, then a slash and the last active index: 13/3 means items 1
        // and 3 with 3 last, and /-1 an empty selection. The digits can be told apart only below
        // ten items.
        std::string text;
        for (int index : list->GetActiveIndices())
            text += std::to_string(index);
        return text + "/" + std::to_string(list->GetLastActiveIdx());
    }

    // Members are destroyed in reverse order: the recorder goes before the list it listens to, and
    // the list before the shared state.
    MinimalShared shared;
    std::unique_ptr<SCList> list;
    SignalRecorder recorder;
};

TEST(SCList, ClicksSelect)
{
    ListFixture fixture(5, "active-color=\"FF00FF00\"");
    ASSERT_EQ(fixture.list->GetNbItems(), 5);
    fixture.Click(1);
    EXPECT_EQ(fixture.Active(), "1/1");
    EXPECT_EQ(fixture.list->GetItem(1)->GetBackgroundColour(), juce::Colour(0xFF00FF00));
    fixture.Click(3, kCommand);
    EXPECT_EQ(fixture.Active(), "13/3");
    fixture.Click(1, kCommand); // toggled off
    EXPECT_EQ(fixture.Active(), "3/3");
    EXPECT_EQ(fixture.list->GetItem(1)->GetBackgroundColour(), juce::Colours::grey);
    fixture.Click(0, kShift); // from the anchor 3 down to 0: the anchor ends the list
    EXPECT_EQ(fixture.Active(), "0123/3");
    fixture.Click(4);
    EXPECT_EQ(fixture.Active(), "4/4");
    // There is one signal for each of the five clicks, also when the last active index stays at 3.
    EXPECT_EQ(fixture.recorder.Events(),
              (std::vector<std::string>{"SCList_LastActive(l,1)", "SCList_LastActive(l,3)", "SCList_LastActive(l,3)",
                                        "SCList_LastActive(l,3)", "SCList_LastActive(l,4)"}));
    // A real press and release reaches the list through its listener.
    SmartComponent* item = fixture.list->GetItem(2);
    item->mouseDown(MakeMouseEvent(*item, {1, 1}));
    item->mouseUp(MakeMouseEvent(*item, {1, 1}));
    EXPECT_EQ(fixture.Active(), "2/2");
}

TEST(SCList, SelectionRules)
{
    {
        ListFixture fixture(3, "allow-empty-selection=\"0\"");
        fixture.Click(0);
        fixture.Click(0, kCommand); // the only active item stays
        EXPECT_EQ(fixture.Active(), "0/0");
    }
    {
        ListFixture fixture(3);
        fixture.Click(0);
        fixture.Click(0, kCommand);
        EXPECT_EQ(fixture.Active(), "/-1");
        EXPECT_EQ(fixture.list->GetLastActiveItem(), nullptr);
    }
    {
        // Without multiple selection the command and shift clicks act like plain ones, each
        // replacing the selection.
        ListFixture fixture(3, "allow-multiple-selection=\"0\"");
        fixture.Click(0);
        fixture.Click(2, kCommand);
        fixture.Click(1, kShift);
        EXPECT_EQ(fixture.Active(), "1/1");
    }
    {
        ListFixture fixture(3, "multi-select-order=\"1\"");
        // The attribute's 1 reads back as 0. In this order a command click leaves the last active
        // item alone, whereas the default, seen in ClicksSelect, moves it to the clicked one.
        EXPECT_EQ(fixture.list->GetMultiSelectOrder(), 0);
        fixture.Click(0);
        fixture.Click(2, kCommand); // appended, the last active stays
        EXPECT_EQ(fixture.Active(), "02/0");
    }
    {
        ListFixture fixture(3);
        EXPECT_TRUE(fixture.list->CallSlot<void(int)>("SCList_UpdateLastActive", 9)); // clamped
        EXPECT_EQ(fixture.Active(), "2/2");
        // Opened before the bad index so that it catches the message; the lookup itself returns
        // null instead of clamping as the slot does.
        ScopedGuiLog log;
        EXPECT_EQ(fixture.list->GetItem(7), nullptr);
        EXPECT_TRUE(log.Contains("no item 7 in SCList l"));
    }
}

TEST(SCList, KeysMoveAndOthersGoToTheHost)
{
    ListFixture fixture(25);
    fixture.Click(5);
    struct Case
    {
        int mKey;
        int mExpected;
    };
    // The keys run in sequence, each starting where the one before ended. A page moves by 3 here:
    // 5 to 8, back to 5, to 2, then to 0 since -1 is clamped. Up at the first item moves nothing
    // but still counts as handled.
    const Case cases[] = {{juce::KeyPress::downKey, 6}, {juce::KeyPress::upKey, 5}, {juce::KeyPress::pageDownKey, 8},
                          {juce::KeyPress::pageUpKey, 5}, {juce::KeyPress::pageUpKey, 2}, {juce::KeyPress::pageUpKey, 0},
                          {juce::KeyPress::upKey, 0}};
    for (const Case& test : cases)
    {
        EXPECT_TRUE(fixture.list->keyPressed(juce::KeyPress(test.mKey)));
        EXPECT_EQ(fixture.list->GetLastActiveIdx(), test.mExpected) << test.mKey;
    }
    for (int i = 0; i < 30; ++i)
        fixture.list->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    EXPECT_EQ(fixture.list->GetLastActiveIdx(), 24);
    // False tells JUCE that the key was not used, so it can be offered further up.
    EXPECT_FALSE(fixture.list->keyPressed(juce::KeyPress('s', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_FALSE(fixture.list->keyPressed(juce::KeyPress(juce::KeyPress::spaceKey)));

    ListFixture empty(0);
    // With no items even the down key is passed on, and the last active index stays -1.
    EXPECT_FALSE(empty.list->keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_EQ(empty.list->GetLastActiveIdx(), -1);
}

TEST(SCList, CleanButtonsAndRestacking)
{
    ListFixture fixture(3, "fit-on-child-resize=\"1\"");
    SmartComponent* clean = fixture.list->GetItem(1)->FindChild("l_Item_2_Clean", false);
    ASSERT_NE(clean, nullptr);
    fixture.list->onSmartComponentClicked(clean, MakeMouseEvent(*clean, {0, 0}));
    EXPECT_EQ(fixture.recorder.Events(), (std::vector<std::string>{"SCList_CleanItem(l,1)"}));
    // The clean button reports its item without selecting it.
    EXPECT_EQ(fixture.Active(), "/-1");

    // Hiding the middle item restacks the last one under the first; the list fits.
    fixture.list->SetItemShown(fixture.list->GetItem(1), false);
    EXPECT_EQ(fixture.list->GetItem(2)->getY(), 20);
    EXPECT_EQ(fixture.list->getHeight(), 40);
    EXPECT_EQ(fixture.list->GetShownCount(), 2u);
    fixture.list->GetItem(0)->setSize(100, 50); // an item growing pushes the rest down
    EXPECT_EQ(fixture.list->GetItem(2)->getY(), 50);
    EXPECT_EQ(fixture.list->getHeight(), 70);

    auto* added = new SmartComponent("added");
    added->setSize(10, 30);
    // The new item goes below the last shown one, at 50 + 20 = 70, and is widened from 10 to the
    // list's 100.
    fixture.list->AddItem(added, true);
    EXPECT_EQ(added->getY(), 70);
    EXPECT_EQ(added->getWidth(), 100);
    EXPECT_EQ(fixture.list->getHeight(), 100);
    fixture.list->Activate(3, false);
    // The pointer added dangles from here on. The removed item was the last active one, so the
    // selection becomes empty instead of pointing past the end.
    fixture.list->RemoveLastItems(true, 1); // deletes the owned item
    EXPECT_EQ(fixture.Active(), "/-1");
    EXPECT_EQ(fixture.list->getHeight(), 70);
    ScopedGuiLog log;
    // The size in the message is 3 although two items are shown: the hidden one still holds its
    // index.
    fixture.list->ReorganizeToFit(9);
    EXPECT_TRUE(log.Contains("SCList: ReorganizeToFit called with invalid index 9 (size = 3)"));
    fixture.list->AddItem(nullptr, true);
    EXPECT_TRUE(log.Contains("Attemp to insert a nullptr in SCList l_Listener"));
}

} // namespace

} // namespace SCList_test
} // namespace
