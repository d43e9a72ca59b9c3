// The local preset browser's menu and its entries: the look entries take, the delete mark's
// request bound to its own entry and to one showing, and the entries' drawing.
#include "jucecorvanelib/src/widgets/controls/LocalPresetPopupMenu.h"

#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace {
namespace LocalPresetPopupMenu_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::PixelAt;
using testsupport::gui::RenderComponent;

// The height each of the menu's custom items asks for, in order.
std::vector<int> ItemHeights(const juce::PopupMenu& inMenu)
{
    // Items without a custom component are skipped, and submenus are not entered, because the
    // iterator stays on the top level unless asked to recurse.
    std::vector<int> heights;
    for (juce::PopupMenu::MenuItemIterator it(inMenu); it.next();)
        if (auto* custom = it.getItem().customComponent.get())
        {
            int width = 0;
            int height = 0;
            // The call hands back both measures through references, so a width has to be supplied
            // even though only the height is kept.
            custom->getIdealSize(width, height);
            heights.push_back(height);
        }
    return heights;
}

// An entry takes its look at the moment it is added. Early is added before SetLook and must stay
// white, while Later and Current are added after it and must carry the new colours, font and
// height. None of the new colours is white, so an entry restyled afterwards would show up.
TEST(LocalPresetPopupMenu, EntriesTakeTheLookSetBeforeThem)
{
    LocalPresetPopupMenu menu;
    menu.AddPopupItem(1, "Early", false, false);
    LocalPresetPopupMenu::SLook look;
    look.mFont = juce::Font(17.0f);
    look.mHoverColour = juce::Colour(0xFF203040);
    look.mTextColour = juce::Colours::grey;
    look.mHighlightTextColour = juce::Colours::yellow;
    look.mItemHeight = 26;
    menu.SetLook(look);
    menu.AddPopupItem(2, "Later", true, false);
    menu.AddPopupItem(3, "Current", true, true);
    const auto& items = menu.GetItems();
    // This stops the test on a wrong count, since the checks below index the list directly.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->GetTextColour(), juce::Colours::white) << "the initial look";
    EXPECT_EQ(items[0]->GetHighlightedTextColour(), juce::Colours::white);
    EXPECT_TRUE(items[0]->GetHoverColour().isTransparent());
    EXPECT_EQ(items[1]->GetTextColour(), juce::Colours::grey);
    EXPECT_EQ(items[1]->GetHighlightedTextColour(), juce::Colours::yellow);
    EXPECT_EQ(items[1]->GetHoverColour(), juce::Colour(0xFF203040));
    EXPECT_FLOAT_EQ(items[1]->GetFont().getHeight(), 17.0f);
    EXPECT_FALSE(items[1]->IsSelected());
    EXPECT_TRUE(items[2]->IsSelected());
    EXPECT_EQ(items[2]->GetBackgroundColour(), juce::Colour(0xFF203040).brighter(0.2f)) << "the current entry";
    // Early still asks for the 1 pixel of the initial look; the other two ask for the 26 set
    // above.
    EXPECT_EQ(ItemHeights(menu), (std::vector<int>{1, 26, 26}));
}

// Pressing the mark only notes a request. It is granted when TakeDeleteRequest is given the id of
// that same entry, and asking uses it up whatever the answer.
TEST(LocalPresetPopupMenu, TheDeleteMarkAsksOnlyForItsOwnEntryInOneShowing)
{
    LocalPresetPopupMenu menu;
    menu.AddPopupItem(1, "Factory", false, false);
    menu.AddPopupItem(2, "Mine", true, false);
    menu.AddPopupItem(3, "Other", true, false);
    // The entries are never put on screen here, so they get their size by hand; the x positions in
    // the cases count on a width of 200.
    for (const auto& item : menu.GetItems())
        item->setSize(200, 20);
    // Takes the position in the list, counted from 0, whereas TakeDeleteRequest takes the id given
    // to AddPopupItem: position 1 is id 2.
    const auto press = [&](std::size_t inItem, float inX) {
        LocalPresetPopupItem& item = *menu.GetItems()[inItem];
        item.mouseDown(MakeMouseEvent(item, {inX, 10.0f}));
    };
    struct Case
    {
        const char* mWhat;
        std::size_t mPressed;
        float mX;
        // The id the menu would return; 0 is what a JUCE menu gives when it closes without a
        // choice.
        int mChosen;
        bool mDelete;
    };
    const Case cases[] = {
        {"the mark of a user entry", 1, 190.0f, 2, true},
        {"its name: a load", 1, 160.0f, 2, false},
        {"a factory entry has no mark", 0, 190.0f, 1, false},
        {"another entry chosen after the mark", 1, 190.0f, 3, false},
        {"dismissed after the mark", 1, 190.0f, 0, false},
    };
    for (const Case& c : cases)
    {
        press(c.mPressed, c.mX);
        EXPECT_EQ(menu.TakeDeleteRequest(c.mChosen), c.mDelete) << c.mWhat;
        // All cases share one menu, so a request left over from a mismatch or a dismissal would
        // leak into the next case.
        EXPECT_FALSE(menu.TakeDeleteRequest(c.mChosen)) << c.mWhat << ": the next showing starts clear";
    }
}

TEST(LocalPresetPopupMenu, EntriesDrawTheirBackgroundAndAMarkOnlyWhenDeletable)
{
    LocalPresetPopupMenu menu;
    LocalPresetPopupMenu::SLook look;
    look.mHoverColour = juce::Colour(0xFF203040);
    look.mTextColour = juce::Colours::red;
    look.mItemHeight = 20;
    menu.SetLook(look);
    // Both names are empty so that no lettering adds red pixels to the ones counted below.
    menu.AddPopupItem(1, "", false, true);
    menu.AddPopupItem(2, "", true, false);
    LocalPresetPopupItem& current = *menu.GetItems()[0];
    LocalPresetPopupItem& user = *menu.GetItems()[1];
    for (LocalPresetPopupItem* item : {&current, &user})
        item->setSize(200, 20);
    const juce::Image currentImage = RenderComponent(current);
    EXPECT_EQ(PixelAt(currentImage, 100, 10), juce::Colour(0xFF203040).brighter(0.2f)) << "the current entry";
    // x = 186 is the middle of the band from 176 to 195 where the other entry is searched for its
    // mark.
    EXPECT_EQ(PixelAt(currentImage, 186, 10), juce::Colour(0xFF203040).brighter(0.2f)) << "no mark";
    const juce::Image userImage = RenderComponent(user);
    EXPECT_TRUE(PixelAt(userImage, 100, 10).isTransparent()) << "no background of its own";
    // Counting clearly red pixels over the whole band, instead of probing one point, keeps the
    // check independent of the mark's exact shape and of its softened edges.
    int marked = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 176; x < 196; ++x)
            marked += PixelAt(userImage, x, y).getRed() > 100 ? 1 : 0;
    EXPECT_GT(marked, 3) << "the delete mark in the text colour";
}

} // namespace

} // namespace LocalPresetPopupMenu_test
} // namespace
