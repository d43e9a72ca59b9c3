// The preset menu over a controller whose lists come from a table, once over a real index; the
// loader component built by the builder; the guards of their callbacks.
#include "jucecorvanelib/src/widgets/browser/PresetPopupMenu.h"

#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/widgets/browser/PresetBrowserWidgetRegistration.h"
#include "jucecorvanelib/src/widgets/browser/PresetLoaderComponent.h"
#include "jucecorvanelib/src/dialogs/DialogRegistration.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"
#include "jucecorvanelib/tests/PresetBrowser/PresetBrowserTestSupport.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "tests/support/gui/RecordingPresenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {
namespace PresetPopupMenu_test {

using testsupport::gui::BuiltView;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::RecordingPresenter;
using testsupport::gui::ScopedGuiLog;
using testsupport::gui::SignalRecorder;
using Names = std::vector<std::string>;

constexpr int kHostRow = 1; // Multis of two parts

// Fills just the fields the menus filter or display by and leaves the rest at their defaults.
// Calls that omit the last two arguments give a mode 0 preset on the host row.
PresetDataId Id(const std::string& inName, const std::string& inPack, bool inFactory, const std::string& inType,
                int inMode = 0, int inInstrument = kHostRow)
{
    PresetDataId id;
    id.mName = inName;
    id.mPack = inPack;
    id.mFactory = inFactory;
    id.mType = inType;
    id.mMode = inMode;
    id.mInstrumentId = inInstrument;
    return id;
}

bool LessIgnoringCase(const std::string& inLeft, const std::string& inRight)
{
    // The parameters are unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    return std::lexicographical_compare(inLeft.begin(), inLeft.end(), inRight.begin(), inRight.end(),
                                        [](unsigned char a, unsigned char b) { return std::tolower(a) < std::tolower(b); });
}

// The menus' four lists answered from a table of identities, filtered as the index filters.
class TableController : public PresetBrowserController
{
public:
    TableController(const std::string& inPath, std::vector<PresetDataId> inPresets)
        : PresetBrowserController(inPath, nullptr, {}), mPresets(std::move(inPresets))
    {
        // Sorting once here lets Select return its matches in menu order without sorting again.
        // For kTable the order is the empty name, Bass One, Elsewhere, Lead A, mine, Multi X.
        // Names equal but for case keep their table order.
        std::stable_sort(mPresets.begin(), mPresets.end(),
                         [](const PresetDataId& a, const PresetDataId& b) { return LessIgnoringCase(a.mName, b.mName); });
    }

    // The overrides order their arguments differently: kind comes first here, mode first in the
    // other two. All are plain integers, so a swap would compile unnoticed.
    std::vector<std::string> GetPackNames(int inKind, int inMode, int inInstrument) override
    {
        Names names;
        for (const PresetDataId& id : Select(inMode, "", inKind, "", inInstrument))
            names.push_back(id.mPack);
        return Distinct(names);
    }
    std::vector<std::string> GetTypeNames(int inMode, const std::string& inPack, int inKind, int inInstrument) override
    {
        Names names;
        for (const PresetDataId& id : Select(inMode, inPack, inKind, "", inInstrument))
            names.push_back(id.mType);
        return Distinct(names);
    }
    std::vector<PresetDataId> GetPresetIds(int inMode, const std::string& inPack, int inKind, const std::string& inType,
                                           int inInstrument) override
    {
        return Select(inMode, inPack, inKind, inType, inInstrument);
    }

private:
    // Each filter has a value that lets everything through: 2 for mode and kind, 34 for the
    // instrument, an empty string for pack and type. Kind 0 keeps factory presets and kind 1 user
    // presets, because the flag is compared with inKind == 0. An empty inType therefore cannot ask
    // for presets that have no type.
    std::vector<PresetDataId> Select(int inMode, const std::string& inPack, int inKind, const std::string& inType,
                                     int inInstrument) const
    {
        std::vector<PresetDataId> selected;
        for (const PresetDataId& id : mPresets)
            if ((inMode == 2 || id.mMode == inMode) && (inPack.empty() || id.mPack == inPack) &&
                (inKind == 2 || id.mFactory == (inKind == 0)) && (inType.empty() || id.mType == inType) &&
                (inInstrument == 34 || id.mInstrumentId == inInstrument))
                selected.push_back(id);
        return selected;
    }
    static Names Distinct(Names inNames)
    {
        // std::unique drops only neighbouring duplicates, so equal names must be brought together
        // first. Its comparison is exact, which keeps names differing in case as separate entries.
        std::stable_sort(inNames.begin(), inNames.end(), LessIgnoringCase);
        inNames.erase(std::unique(inNames.begin(), inNames.end()), inNames.end());
        return inNames;
    }

    std::vector<PresetDataId> mPresets;
};

// Each row has a purpose: the nameless preset takes a number without being shown, Multi X has mode
// 1, mine is the only user preset, and Elsewhere belongs to instrument 7, so menus for the host
// row must leave it out.
const std::vector<PresetDataId> kTable = {
    Id("Bass One", "Alpha", true, "Bass"), Id("", "Alpha", true, "Bass"),       Id("Lead A", "Alpha", true, "Lead"),
    Id("Multi X", "Alpha", true, "Bass", 1), Id("mine", "Mine", false, "Lead"), Id("Elsewhere", "Alpha", true, "Bass", 0, 7),
};

// Holds everything a menu needs, declared so that destruction runs in a workable order. The menu
// goes before the owner and manager it was given, and the JUCE initialiser, declared first, goes
// last.
struct MenuFixture
{
    explicit MenuFixture(int inDisplayMode = PresetPopupMenu::kDisplayAll, bool inMultiChild = true,
                         const std::vector<PresetDataId>& inTable = kTable)
    {
        // The edited preset's instrument is what the menu filters by. This identity uses the host
        // row, which is why Elsewhere stays out of the lists.
        manager.SetCurrentPresetId(Id("Edited", "Alpha", true, "Bass"), false);
        manager.SetPresetBrowserController(std::make_unique<TableController>(tree.DatabasePath(), inTable));
        // A new controller may still have an update pending. The messages are pumped until it is
        // done, so that a late notification cannot empty a menu's entries in the middle of a test.
        test::PumpMessagesUntil([&] { return !manager.GetPresetBrowserController().IsUpdatePending(); });
        owner.setSize(120, 20);
        menu = std::make_unique<PresetPopupMenu>(manager, inDisplayMode, inMultiChild, owner);
        menu->SetMenuPresenter(presenter);
    }

    // Shows the menu; the answers land in mChoices.
    std::string Show(int inKind = PresetPopupMenu::kPackMenu)
    {
        // The callback runs later, when a test calls Pick on the presenter. In the returned text,
        // brackets enclose a sub-menu, a number and colon give the item ID, a bar is a separator,
        // a plus is a tick and a minus marks a disabled item.
        menu->ShowPopupMenu(inKind, true, [this](int inChoice) { choices.push_back(inChoice); });
        return presenter->Menu();
    }

    // Every item of the menu tree names its entry: the preset's name, or its part's label.
    void ExpectItemsAlignedWithEntries(const juce::PopupMenu& inMenu)
    {
        // The second argument makes the iterator descend into sub-menus, so one loop covers the
        // whole tree.
        for (juce::PopupMenu::MenuItemIterator it(inMenu, true); it.next();)
        {
            const auto& item = it.getItem();
            // Sub-menu titles and separators stand for no entry and carry no number to check.
            if (item.subMenu || item.isSeparator)
                continue;
            // Item IDs count from one because JUCE reports 0 for a dismissed menu. ID 10 therefore
            // belongs to entry index 9. Both bounds are asserted before the list is indexed.
            ASSERT_GE(item.itemID, 1);
            ASSERT_LE(static_cast<std::size_t>(item.itemID), menu->GetEntries().size());
            const SPresetEntry& entry = menu->GetEntries()[static_cast<std::size_t>(item.itemID - 1)];
            // A part's item shows its label while its entry keeps the Multi's name, so the two
            // need different expectations. Part index 1 is labelled "Part 2".
            const bool isPart = entry.mId.mMode == 1 && item.text.startsWith("Part ");
            EXPECT_EQ(item.text.toStdString(),
                      isPart ? "Part " + std::to_string(entry.mPart + 1) : entry.mId.mName)
                << item.itemID;
        }
    }

    juce::ScopedJuceInitialiser_GUI juce;
    test::PresetTree tree;
    IPresetManager manager;
    juce::Component owner;
    std::shared_ptr<RecordingPresenter> presenter = std::make_shared<RecordingPresenter>();
    std::unique_ptr<PresetPopupMenu> menu;
    std::vector<int> choices;
};

TEST(PresetPopupMenu, PackMenuNumbersEveryEntry)
{
    MenuFixture fixture;
    // Numbers 1, 6, 11 and 15 are absent from the text because they went to the nameless preset,
    // once in every list that would hold it. Repeated presets get a new number each time, which
    // brings the count to 20.
    EXPECT_EQ(fixture.Show(),
              "[ALL PACKS [ALL TYPES 2:Bass One 3:Lead A 4:mine 5:Multi X] | [Bass 7:Bass One 8:Multi X] "
              "[Lead 9:Lead A 10:mine]] | "
              "[Alpha [ALL TYPES 12:Bass One 13:Lead A 14:Multi X] | [Bass 16:Bass One 17:Multi X] [Lead 18:Lead A]] | "
              "[Mine [ALL TYPES 19:mine] | [Lead 20:mine]]");
    EXPECT_EQ(fixture.menu->GetEntries().size(), 20u);
    fixture.ExpectItemsAlignedWithEntries(fixture.presenter->mMenu);
    EXPECT_EQ(fixture.menu->GetInstrumentId(), kHostRow);
    // Mode 2 applies no mode filter, so singles and Multis appear in the same lists.
    EXPECT_EQ(fixture.menu->GetModeFilter(), 2);
    // Shown at the mouse: no target, the owner named.
    EXPECT_EQ(fixture.presenter->mOwner, &fixture.owner);
    EXPECT_EQ(fixture.presenter->mTarget, nullptr);
}

TEST(PresetPopupMenu, SingleDisplayShowsMultisByPartsOrNotAtAll)
{
    {
        // In this display a Multi turns into a sub-menu with one numbered item per part. The host
        // row has two parts, so Multi X uses 5 and 6 in the first list, then 9 and 10 under Bass.
        MenuFixture fixture(PresetPopupMenu::kDisplaySingle, true);
        const std::string menu = fixture.Show(PresetPopupMenu::kTypeMenu);
        EXPECT_EQ(menu, "[ALL TYPES 2:Bass One 3:Lead A 4:mine [Multi X 5:Part 1 6:Part 2]] | "
                        "[Bass 8:Bass One [Multi X 9:Part 1 10:Part 2]] [Lead 11:Lead A 12:mine]");
        fixture.ExpectItemsAlignedWithEntries(fixture.presenter->mMenu);
        fixture.presenter->Pick(10);
        EXPECT_EQ(fixture.choices, (std::vector<int>{10}));
        EXPECT_EQ(fixture.menu->GetCurrentEntry().mId.mName, "Multi X");
        // The stored part counts from zero, so the item labelled "Part 2" yields 1.
        EXPECT_EQ(fixture.menu->GetCurrentEntry().mPart, 1);
        // Ticked: the Multi and the chosen part.
        EXPECT_NE(fixture.Show(PresetPopupMenu::kTypeMenu).find("[Multi X+ 5:Part 1 6:Part 2+]"), std::string::npos);
    }
    {
        // With the last flag false, Multis are dropped before numbering: mine at 4 is followed by
        // the nameless preset at 5 and Bass One at 6, with no gap for Multi X.
        MenuFixture fixture(PresetPopupMenu::kDisplaySingle, false);
        EXPECT_EQ(fixture.Show(PresetPopupMenu::kTypeMenu),
                  "[ALL TYPES 2:Bass One 3:Lead A 4:mine] | [Bass 6:Bass One] [Lead 7:Lead A 8:mine]");
        fixture.ExpectItemsAlignedWithEntries(fixture.presenter->mMenu);
    }
    {
        // An instrument without parts: its Multis are empty sub-menus, which leave their type
        // menus without active items.
        MenuFixture fixture(PresetPopupMenu::kDisplaySingle, true,
                            {Id("Solo", "P", true, "T", 0, 9), Id("Many", "P", true, "T", 1, 9)});
        // Replaces the identity set by the fixture, since the menu takes its instrument from the
        // edited preset. Without this the filter would stay on the host row and neither preset of
        // instrument 9 would be listed.
        fixture.manager.SetCurrentPresetId(Id("Solo", "P", true, "T", 0, 9), false);
        // The Multi without parts adds no entry, so Solo is number 1 in the first list and 2 under
        // its type.
        EXPECT_EQ(fixture.Show(PresetPopupMenu::kTypeMenu), "[ALL TYPES [Many- ] 1:Solo] | [T [Many- ] 2:Solo]");
    }
}

TEST(PresetPopupMenu, TicksFilterEntriesAndAllTypes)
{
    MenuFixture fixture;
    fixture.menu->SetCurrentId(Id("Bass One", "Alpha", true, "Bass"));
    // This is a reference into the controller's own model, so rows pushed below are what the next
    // menu finds as its filter result.
    auto& rows = fixture.manager.GetPresetBrowserController().GetModel().mRows;
    SPresetEntry row;
    row.mId = Id("Lead A", "Alpha", true, "Lead");
    rows.push_back(row);
    rows.push_back(SPresetEntry{}); // an empty playlist place
    row.mId = Id("Bass One", "Alpha", true, "Bass");
    rows.push_back(row);

    const std::string menu = fixture.Show(PresetPopupMenu::kTypeMenu);
    // The empty place takes number 2 without being shown, just as the nameless preset takes 4 and
    // 9. Bass One is ticked in each list, since the tick follows the identity and not one
    // particular item.
    EXPECT_EQ(menu, "[FILTER 1:Lead A 3:Bass One+] [ALL TYPES 5:Bass One+ 6:Lead A 7:mine 8:Multi X] | "
                    "[Bass+ 10:Bass One+ 11:Multi X] [Lead 12:Lead A 13:mine]");
    fixture.ExpectItemsAlignedWithEntries(fixture.presenter->mMenu);
    // This is an index counting from zero, not an item number: three filter rows occupy 0 to 2.
    // The count of 5 includes the nameless preset, so the section covers indexes 3 to 7.
    EXPECT_EQ(fixture.menu->GetAllTypesFirst(), 3u);
    EXPECT_EQ(fixture.menu->GetAllTypesCount(), 5u);
    // Filter rows stand for whole presets, so their part is -1, distinct from a Multi's first
    // part, which is 0.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(fixture.menu->GetEntries()[i].mPart, -1);

    // The filter menu comes again inside every pack's type menu; ticks follow pack and factory flag.
    const std::string packs = fixture.Show(PresetPopupMenu::kPackMenu);
    std::size_t filterMenus = 0;
    // Each search starts one character past the last hit, otherwise find would return the same
    // position forever.
    for (std::size_t at = packs.find("[FILTER"); at != std::string::npos; at = packs.find("[FILTER", at + 1))
        ++filterMenus;
    EXPECT_EQ(filterMenus, 3u) << packs; // all packs, "Alpha", "Mine"
    EXPECT_NE(packs.find("[Alpha+ [FILTER"), std::string::npos) << packs;
    EXPECT_NE(packs.find("[Mine [FILTER"), std::string::npos) << packs;
    fixture.menu->SetShowFilterMenu(0);
    EXPECT_EQ(fixture.Show(PresetPopupMenu::kTypeMenu).find("FILTER"), std::string::npos);
}

TEST(PresetPopupMenu, AnswersDismissalAndNumbersPastTheEntries)
{
    MenuFixture fixture;
    fixture.menu->SetCurrentId(Id("Lead A", "Alpha", true, "Lead"));
    fixture.Show();
    // 0 is the dismissal answer. It is still passed to the callback, but the current entry must
    // stay as it was.
    fixture.presenter->Pick(0);
    EXPECT_EQ(fixture.menu->GetCurrentEntry().mId.mName, "Lead A");
    fixture.Show();
    ScopedGuiLog log;
    // The pack menu has 20 entries, so 21 is the first number past the end. The callback receives
    // 0 in that case, the same as for a dismissal, and the log tells the two apart.
    fixture.presenter->Pick(21);
    EXPECT_TRUE(log.Contains("[ ShowPopupMenu ] could not find the preset from index 21")) << log.Text();
    EXPECT_EQ(fixture.menu->GetCurrentEntry().mId.mName, "Lead A");
    fixture.Show();
    fixture.presenter->Pick(2);
    EXPECT_TRUE(log.Contains("presetselected on popupmenu : Name [ Bass One ] - Pack [ Alpha ] - Idx [ 0 ]"));
    EXPECT_EQ(fixture.choices, (std::vector<int>{0, 0, 2}));

    // Built, not shown: -1 at once. Any other kind: an empty menu.
    fixture.menu->ShowPopupMenu(PresetPopupMenu::kPackMenu, false, [&](int inChoice) { fixture.choices.push_back(inChoice); });
    // The value -1 lets a caller tell a menu that was only built from one that was shown and
    // dismissed, which gives 0.
    EXPECT_EQ(fixture.choices.back(), -1);
    // Kind 2 is neither the pack nor the type menu. The entries are cleared as well, so the list
    // from the previous build does not linger.
    EXPECT_EQ(fixture.Show(2), "");
    EXPECT_TRUE(fixture.menu->GetEntries().empty());

    // A change of the preset set while the menu is open: the answer finds no entry.
    fixture.Show();
    // The notification empties the entry list although the menu is still open. Number 2 was valid
    // when shown but now has nothing behind it, so the answer becomes 0.
    fixture.manager.NotifyListeners(IPresetManager::kPresetManagerChanged);
    fixture.presenter->Pick(2);
    EXPECT_EQ(fixture.choices.back(), 0);
}

TEST(PresetPopupMenu, SteppingThroughTheEntries)
{
    MenuFixture fixture(PresetPopupMenu::kDisplaySingle, true);
    // The edited preset's identity carries fields the index has not: it still steps.
    PresetDataId edited = Id("Bass One", "Alpha", true, "Bass");
    // The comment and the save time differ from the table's row. Finding the current entry must
    // ignore both, or stepping would fail as soon as a preset had been edited.
    edited.mComment = "tweaked";
    edited.mTimeLastSave = 42;
    fixture.menu->SetCurrentId(edited);
    // The returned values are indexes from zero: Bass One is at 1, so the next step gives 2.
    EXPECT_EQ(fixture.menu->SelectNextEntry(), 2u); // built on demand: "", Bass One, Lead A ...
    EXPECT_EQ(fixture.menu->GetCurrentEntry().mId.mName, "Lead A");
    EXPECT_EQ(fixture.menu->SelectNextEntry(), 3u);
    EXPECT_EQ(fixture.menu->SelectNextEntry(), 4u); // onto the Multi, at its first part
    EXPECT_EQ(fixture.menu->GetCurrentEntry().mId.mName, "Multi X");
    EXPECT_EQ(fixture.menu->GetCurrentEntry().mPart, 0);
    EXPECT_EQ(fixture.menu->SelectPreviousEntry(), 3u); // from the Multi's first part
    EXPECT_EQ(fixture.menu->SelectNextEntry(), 4u);
    // The parts of Multi X sit at 4 and 5. Stepping treats the Multi as one stop, so it goes on to
    // 6 and not to the second part.
    EXPECT_EQ(fixture.menu->SelectNextEntry(), 6u); // over both parts

    // Before the first entry, and an identity the list does not hold: the end, nothing changes.
    fixture.menu->SetCurrentId(Id("", "Alpha", true, "Bass"));
    // The list size serves as the answer for no such entry, as an end iterator would. Here it is
    // returned for a step back from index 0 and for an identity that is not found.
    const std::size_t end = fixture.menu->GetEntries().size();
    EXPECT_EQ(fixture.menu->SelectPreviousEntry(), end);
    // Only the factory flag differs from the table's Bass One, which proves that the flag takes
    // part in the match.
    fixture.menu->SetCurrentId(Id("Bass One", "Alpha", false, "Bass")); // the user twin
    EXPECT_EQ(fixture.menu->SelectNextEntry(), end);
    EXPECT_EQ(fixture.menu->GetCurrentEntry().mId.mFactory, false);

    // A manager change empties the list; the next step builds it again.
    fixture.manager.NotifyListeners(IPresetManager::kPresetManagerChanged);
    EXPECT_TRUE(fixture.menu->GetEntries().empty());
    fixture.menu->SetCurrentId(Id("Lead A", "Alpha", true, "Lead"));
    // Lead A is at index 2 of the rebuilt list, so the step lands on 3. The identity set after the
    // notification survives the rebuild.
    EXPECT_EQ(fixture.menu->SelectNextEntry(), 3u);
}

TEST(PresetPopupMenu, WithoutAControllerNothingIsBuilt)
{
    juce::ScopedJuceInitialiser_GUI juce;
    IPresetManager manager;
    juce::Component owner;
    PresetPopupMenu menu(manager, PresetPopupMenu::kDisplayAll, true, owner);
    auto presenter = std::make_shared<RecordingPresenter>();
    menu.SetMenuPresenter(presenter);
    // Both ways of building the list need the controller, so each must throw, and it must do so
    // before the presenter is asked to show anything.
    EXPECT_THROW(menu.ShowPopupMenu(0, true, [](int) {}), std::runtime_error);
    EXPECT_THROW(menu.SelectNextEntry(), std::runtime_error);
    EXPECT_EQ(presenter->mShown, 0);
}

// The menu over a real index: the same numbering, from the index's own lists.
TEST(PresetPopupMenu, OverARealIndex)
{
    juce::ScopedJuceInitialiser_GUI juce;
    test::PresetTree tree;
    IPresetManager manager;
    manager.SetPresetBrowserController(manager.CreatePresetBrowserController(tree.DatabasePath(), {tree.Product()}));
    PresetBrowserController& controller = manager.GetPresetBrowserController();
    // The controller's pending update has to finish before rows are added below, so that it does
    // not run alongside them.
    ASSERT_TRUE(test::PumpMessagesUntil([&] { return !controller.IsUpdatePending(); }));
    // The rows and the edited preset must carry the same instrument, otherwise the menu's filter
    // would find nothing.
    const int product = PresetUtils::GetCurrentInstrumentId();
    // The rows go in as beta, Alpha, Mine, while the menu expects Alpha ahead of beta. Insertion
    // order can therefore not pass for sorted output.
    for (const PresetDataId& id : {Id("beta", "Pads", true, "Keys", 0, product), Id("Alpha", "Pads", true, "Bass", 0, product),
                                   Id("Mine", "Own", false, "Keys", 0, product)})
    {
        PresetDataId full = id;
        full.mSoundDesigner = "Tester";
        ASSERT_GT(controller.UpdatePresetInDatabase(full, tree.Root() + "/" + id.mPack + "/" + id.mName, 1600000000, true), 0);
    }
    const PresetDataId edited = Id("Alpha", "Pads", true, "Bass", 0, product);
    manager.SetCurrentPresetId(edited, false);
    juce::Component owner;
    PresetPopupMenu menu(manager, PresetPopupMenu::kDisplayAll, true, owner);
    menu.SetCurrentId(edited);
    auto presenter = std::make_shared<RecordingPresenter>();
    menu.SetMenuPresenter(presenter);
    menu.ShowPopupMenu(PresetPopupMenu::kPackMenu, true, [](int) {});
    // There is no nameless preset here, so the numbers run from 1 to 12 without gaps. Alpha is
    // ticked wherever it appears, together with its pack and type. Pads stands ahead of Own, so
    // packs are not in alphabetical order.
    EXPECT_EQ(presenter->Menu(), "[ALL PACKS [ALL TYPES 1:Alpha+ 2:beta 3:Mine] | [Bass+ 4:Alpha+] [Keys 5:beta 6:Mine]] | "
                                 "[Pads+ [ALL TYPES 7:Alpha+ 8:beta] | [Bass+ 9:Alpha+] [Keys 10:beta]] | "
                                 "[Own [ALL TYPES 11:Mine] | [Keys 12:Mine]]");
}

// ---- the loader component, built from its element

class PresetLoaderTest : public ::testing::Test
{
protected:
    // The XML in Build uses buttons, labels, a message popup and a loader, so the general, dialog
    // and browser widgets all have to be registered first. The reset before them clears what an
    // earlier test may have left.
    void SetUp() override
    {
        testsupport::gui::ResetFrameworkState();
        RegisterGeneralWidgets();
        RegisterDialogs();
        RegisterPresetBrowserWidgets();
    }

    PresetLoaderComponent* Build(const std::string& inAttributes, bool inWithController = true)
    {
        // The components go with the view, after the builder: the manager outlives both.
        mView.Builder().GetShared().mPresetManager = &mManager;
        IPresetManager& manager = mManager;
        // Leaving the controller out lets a test reach the failure path of a mouse press. The
        // build itself must succeed either way.
        if (inWithController)
        {
            manager.SetPresetBrowserController(std::make_unique<TableController>(mTree.DatabasePath(), kTable));
            test::PumpMessagesUntil([&] { return !manager.GetPresetBrowserController().IsUpdatePending(); });
        }
        manager.SetCurrentPresetId(Id("Edited", "Alpha", true, "Bass"), false);
        const std::string popup =
            "<message-popup title='MessagePopup' x='100' y='50' w='200' h='100'>"
            "<button title='MessagePopup Title' x='0' y='0' w='200' h='20'/>"
            "<label title='MessagePopup Message' x='10' y='25' w='180' h='30'/>"
            "<button title='MessagePopup Buttons 1' x='10' y='70' w='50' h='20'/>"
            "<button title='MessagePopup Buttons 2' x='70' y='70' w='50' h='20'/>"
            "<button title='MessagePopup Buttons 3' x='130' y='70' w='50' h='20'/></message-popup>";
        EXPECT_TRUE(mView.Build("<presetloader title='loader' x='10' y='10' w='120' h='20' text='Built' " + inAttributes +
                                "/>" + popup))
            << mView.Error();
        auto* loader = mView.Get<PresetLoaderComponent>("loader");
        // When the build fails there may be no loader, so null is returned for the caller's
        // ASSERT_NE instead of being dereferenced here.
        if (loader)
        {
            // Swaps in the recording presenter, so a press records its menu and waits for Pick.
            loader->GetMenu().SetMenuPresenter(mPresenter);
            EXPECT_TRUE(mRecorder.Listen<void(const std::string&)>(*loader, "ComponentChanged"));
            mRecorder.Listen<void(const std::string&)>(*loader, PresetUtils::kOpenPopupSignal);
            mRecorder.Listen<void(const std::string&)>(*loader, PresetUtils::kPresetNameHoveredSignal);
        }
        return loader;
    }
    MessagePopup* Popup() { return mView.Get<MessagePopup>(MessagePopup::kComponentName); }
    // Calls the handler directly with a point inside the 120 by 20 component, so no window or real
    // mouse is needed.
    void Press(PresetLoaderComponent& inLoader) { inLoader.mouseDown(MakeMouseEvent(inLoader, {2, 2})); }

    // Declared first and so destroyed last, after the manager whose controller was given its
    // database path.
    test::PresetTree mTree;
    IPresetManager mManager;
    BuiltView mView;
    std::shared_ptr<RecordingPresenter> mPresenter = std::make_shared<RecordingPresenter>();
    SignalRecorder mRecorder;
};

TEST_F(PresetLoaderTest, AChoiceBecomesItsPresetOnce)
{
    PresetLoaderComponent* loader = Build("mode='single'");
    ASSERT_NE(loader, nullptr);
    Press(*loader);
    EXPECT_EQ(mRecorder.Events(), (Names{"PresetLoader_OpenPopup(loader)"}));
    ASSERT_EQ(mPresenter->mShown, 1);
    // A dismissal must leave the text alone and send no change signal. The event list further down
    // shows just one ComponentChanged, for the real choice.
    mPresenter->Pick(0); // dismissed
    EXPECT_EQ(loader->GetText(), "Built");
    Press(*loader);
    // In single display the first list is the nameless preset, Bass One, Lead A, mine and the two
    // parts of Multi X, so item 6 is the second part.
    mPresenter->Pick(6); // Multi X, part 2
    EXPECT_EQ(loader->GetText(), "Multi X");
    EXPECT_EQ(mRecorder.Events(), (Names{"PresetLoader_OpenPopup(loader)", "PresetLoader_OpenPopup(loader)",
                                         "ComponentChanged(loader)"}));
    mRecorder.Clear();
    loader->mouseEnter(MakeMouseEvent(*loader, {2, 2}));
    loader->mouseExit(MakeMouseEvent(*loader, {200, 200}));
    // The hover signal names the part as well, while the component's text shows only the Multi's
    // name. Leaving sends an empty string, which tells listeners to clear what they display.
    EXPECT_EQ(mRecorder.Events(), (Names{"CurrentPresetNameHovered(Multi X Part 2)", "CurrentPresetNameHovered()"}));

    // Disabled: nothing at all.
    mRecorder.Clear();
    loader->setEnabled(false);
    Press(*loader);
    EXPECT_TRUE(mRecorder.Events().empty());
    EXPECT_EQ(mPresenter->mShown, 2);
}

TEST_F(PresetLoaderTest, NamesMarkersAndAHiddenName)
{
    PresetLoaderComponent* loader = Build("");
    ASSERT_NE(loader, nullptr);
    IPresetManager& manager = mManager;
    // With false as second argument the entry is set silently. The empty event list checked after
    // ClearEntry depends on it.
    loader->SetEntry(Id("Warm", "Alpha", true, "Bass"), false);
    EXPECT_EQ(loader->GetText(), "Warm");
    manager.MarkSlotModified(0);
    ASSERT_EQ(manager.GetModifiedMarker(), "*");
    loader->RefreshModifiedMarker();
    // The repeated call is deliberate: the marker must be built from the entry's name and not
    // appended to the current text, which would give two asterisks.
    loader->RefreshModifiedMarker();
    EXPECT_EQ(loader->GetText(), "Warm*");
    // Wiping the text leaves the entry untouched, so the refresh can restore both name and marker.
    loader->SetText({});
    loader->RefreshModifiedMarker();
    EXPECT_EQ(loader->GetText(), "Warm*");
    loader->ClearEntry();
    EXPECT_EQ(loader->GetText(), "");
    EXPECT_EQ(loader->GetMenu().GetCurrentEntry().mId.mType, "Unknown");
    EXPECT_TRUE(mRecorder.Events().empty());

    // Declared ahead of the view that points to it, so the view and its components are destroyed
    // first.
    IPresetManager otherManager;
    otherManager.SetPresetBrowserController(std::make_unique<TableController>(mTree.DatabasePath(), kTable));
    BuiltView other;
    other.Builder().GetShared().mPresetManager = &otherManager;
    ASSERT_TRUE(other.Build("<presetloader title='quiet' x='0' y='0' w='50' h='20' text='Built' display-preset-name='0'/>"))
        << other.Error();
    auto* quiet = other.Get<PresetLoaderComponent>("quiet");
    ASSERT_NE(quiet, nullptr);
    quiet->GetMenu().SetMenuPresenter(mPresenter);
    SignalRecorder recorder;
    recorder.Listen<void(const std::string&)>(*quiet, "ComponentChanged");
    Press(*quiet);
    mPresenter->Pick(2);
    // With display-preset-name at 0 the choice is still made and signalled, but neither it nor a
    // marker refresh may replace the text given in the XML.
    EXPECT_EQ(quiet->GetText(), "Built");
    EXPECT_EQ(recorder.Events(), (Names{"ComponentChanged(quiet)"}));
    quiet->RefreshModifiedMarker();
    EXPECT_EQ(quiet->GetText(), "Built");
    BuiltView failing;
    failing.Builder().GetShared().mPresetManager = &otherManager;
    // The attribute does not accept 2, and the build must fail for it instead of falling back to a
    // default.
    EXPECT_FALSE(failing.Build("<presetloader title='bad' x='0' y='0' w='50' h='20' display-multi-child='2'/>"));
}

// Failures of the callbacks: logged once, shown in the pop-up, nothing passed to JUCE.
TEST_F(PresetLoaderTest, GuardsOfTheCallbacks)
{
    {
        // Mouse-down without a browser controller: no menu.
        PresetLoaderComponent* loader = Build("", false);
        ASSERT_NE(loader, nullptr);
        ScopedGuiLog log;
        // JUCE calls mouseDown from its message loop, where an exception would have no handler, so
        // the component has to catch it and report it.
        EXPECT_NO_THROW(Press(*loader));
        EXPECT_EQ(mPresenter->mShown, 0);
        EXPECT_EQ(log.LinesContaining("The preset Browser Controller hasn't been created yet").size(), 1u) << log.Text();
        ASSERT_NE(Popup(), nullptr);
        EXPECT_TRUE(Popup()->isVisible());
        EXPECT_EQ(Popup()->GetTitle()->GetText(), "Error");
        EXPECT_EQ(Popup()->GetMessage()->GetText(), "The preset Browser Controller hasn't been created yet");
    }
    {
        // A menu answer whose listener throws.
        mManager.SetPresetBrowserController(std::make_unique<TableController>(mTree.DatabasePath(), kTable));
        // Reuses the loader built in the first block. Supplying a controller afterwards is enough
        // for the next press to open a menu.
        PresetLoaderComponent* loader = mView.Get<PresetLoaderComponent>("loader");
        auto* changed = loader->GetSignal<void(const std::string&)>("ComponentChanged");
        ASSERT_NE(changed, nullptr);
        // The scoped connection breaks at the end of the block, so the throwing listener cannot be
        // called while the fixture is torn down.
        boost::signals2::scoped_connection connection =
            changed->connect([](const std::string&) { throw std::runtime_error("listener failed"); });
        // The first block left the popup open with its own message. Closing it gives the
        // listener's failure a clean start.
        Popup()->CloseComponent({});
        ScopedGuiLog log;
        Press(*loader);
        // The exception starts in a listener, passes through the signal and must stop inside the
        // menu's answer callback, which Pick runs here.
        EXPECT_NO_THROW(mPresenter->Pick(2));
        EXPECT_EQ(log.LinesContaining("listener failed").size(), 1u) << log.Text();
        EXPECT_EQ(Popup()->GetMessage()->GetText(), "listener failed");
    }
}

// The loader goes while its menu is open: the menu is dismissed and the late answer touches
// nothing (ASan watches).
TEST_F(PresetLoaderTest, DestroyedWithItsMenuOpen)
{
    mManager.SetPresetBrowserController(std::make_unique<TableController>(mTree.DatabasePath(), kTable));
    // Created directly instead of through the view, so that the test owns the loader and can
    // destroy it at a chosen moment.
    auto loader = std::make_unique<PresetLoaderComponent>("owned", mManager, PresetPopupMenu::kDisplayAll, true);
    loader->GetMenu().SetMenuPresenter(mPresenter);
    Press(*loader);
    ASSERT_EQ(mPresenter->mShown, 1);
    loader.reset();
    EXPECT_EQ(mPresenter->mDismissed, 1);
    // The presenter still holds the callback of the dismissed menu. Running it now must not reach
    // the loader or its menu, which no longer exist.
    mPresenter->Pick(2);
}

} // namespace PresetPopupMenu_test
} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane
