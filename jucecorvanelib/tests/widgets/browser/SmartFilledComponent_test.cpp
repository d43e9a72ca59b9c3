/*
 * Exercises the browser's filter panels: which names stay selected, how items are laid out, what
 * SQL a selection yields, how a new name is added and how a user pack is deleted. The base
 * fixture's Make creates a panel from an XML element, puts it under a host and records its
 * signals. Simple tests fill the panel themselves with UpdateItems; the filtering tests attach
 * panels to a real controller and let it fill them from the index. A second fixture adds a working
 * message pop-up and a recording menu presenter, so that a deletion can be followed down to the
 * files and rows.
 */
#include "jucecorvanelib/src/widgets/browser/SmartFilledComponent.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/widgets/browser/EditableButton.h"
#include "jucecorvanelib/src/widgets/browser/SmartFilledVariants.h"
#include "jucecorvanelib/src/dialogs/DialogRegistration.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"
#include "jucecorvanelib/tests/PresetBrowser/PresetBrowserTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "tests/support/gui/RecordingPresenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {
namespace SmartFilledComponent_test {

using test::FakeBrowser;
using test::FakeFilterPanel;
using test::PresetTree;
using test::PumpMessagesUntil;
using test::RecordingManager;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::MinimalShared;
using testsupport::gui::SignalRecorder;
using testsupport::gui::XmlSnippet;
using Names = std::vector<std::string>;

// Make gives this colour to each panel as its active text colour. A test finds it again in the
// UpdateListenersColor signal.
constexpr const char* kActive = "FFFF8000";
constexpr const char* kTitle = "FF00FF00";

// A panel made by its element's factory inside a root that holds the GUI's message pop-up, over a
// controller of three presets: Alpha (pack Rock'n'Roll, type Standard), Beta (Pads, Bass) and Gamma
// (factory pack Factory, Standard), with the characteristics Dark, Soft and Warm.
class SmartFilledComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::gui::ResetFrameworkState();
        // The raw pointer is taken before the controller is moved into the manager, and stays
        // usable for as long as the manager holds the controller.
        auto controller = mManager.CreatePresetBrowserController(mTree.DatabasePath(), {mTree.Product()});
        mController = controller.get();
        mManager.SetPresetBrowserController(std::move(controller));
        // Messages are pumped until the controller's own update has ended, so the rows below go
        // into an index that nothing else is changing.
        ASSERT_TRUE(PumpMessagesUntil([&] { return !mController->IsUpdatePending(); }));
        struct SRow
        {
            const char* mName;
            const char* mPack;
            bool mFactory;
            const char* mType;
            const char* mCharacteristic;
        };
        // Chosen so that filters overlap: Alpha and Gamma share the type Standard, which makes two
        // types for three presets, while pack and characteristic differ in each. The quotes in
        // Rock'n'Roll put SQL escaping to the test.
        for (const SRow& row : {SRow{"Alpha", "Rock'n'Roll", false, "Standard", "Dark"},
                                SRow{"Beta", "Pads", false, "Bass", "Soft"},
                                SRow{"Gamma", "Factory", true, "Standard", "Warm"}})
        {
            PresetDataId id;
            id.mName = row.mName;
            id.mPack = row.mPack;
            id.mFactory = row.mFactory;
            id.mType = row.mType;
            id.mSoundDesigner = "Tester";
            id.mCharacteristics = {row.mCharacteristic};
            id.mInstrumentId = PresetUtils::GetCurrentInstrumentId();
            ASSERT_GT(mController->UpdatePresetInDatabase(id, mTree.Root() + "/x/" + row.mPack + "/" + row.mName,
                                                          1600000000, true),
                      0);
        }
        mRoot.setSize(400, 300);
        // Panels look for this component in InitAfterAllGUILoaded and throw if it is absent, as
        // BuildErrors shows.
        mRoot.AddSmartChild(new MessagePopup(MessagePopup::kComponentName, false));
        mShared.mShared.mPresetManager = &mManager;
    }
    void TearDown() override
    {
        // The controller outlives the panels, since the manager is declared before the root and
        // the fakes and so is destroyed after them. Detaching here keeps it from holding pointers
        // to panels that are gone. The check covers a SetUp that stopped before the controller was
        // set.
        if (mController)
        {
            mController->DetachPanels();
            mController->SetPlaylistsPanel(nullptr);
        }
    }

    // Element attributes after the fixed title, table, column and item height.
    template <class Panel = SmartFilledComponent>
    Panel* Make(const std::string& inAttributes, const std::string& inTable = "Packs",
                const std::string& inColumn = "pi.pack")
    {
        // The table name doubles as the title, which is why items of the default panel are named
        // "Packs filters button 0" and so on. The padding is read from mPadding at this point, so
        // a test has to change it before calling Make.
        XmlSnippet element("<" + std::string(Panel::kXmlType) + " title='" + inTable + "' table='" + inTable +
                           "' column='" + inColumn + "' item-h='20' padding='" + mPadding + "' text-color-active='" + kActive + "' " +
                           inAttributes + "/>");
        Panel* panel = Panel::Create(element.Root(), inTable, mShared.mShared);
        // The panel joins its host before InitAfterAllGUILoaded, which needs the host to find the
        // message pop-up. The width of 100 is the reference for the layout numbers in the tests.
        mHost->AddSmartChild(panel);
        panel->setBounds(0, 0, 100, 20);
        panel->InitAfterAllGUILoaded(mHost);
        // Listening starts after the initialisation, so signals sent during it are not recorded.
        // All panels of a test share mRecorder, hence the Clear calls before a check that must see
        // one panel alone.
        mRecorder.Listen<void(int)>(*panel, "SelectionChanged");
        mRecorder.Listen<void(int)>(*panel, "IsEmpty");
        mRecorder.Listen<void(const std::string&)>(*panel, "UpdateListenersColor");
        return panel;
    }
    // The real packs, types and characteristics panels attached to the controller.
    void Attach(SmartFilledComponent* inPacks, SmartFilledComponent* inTypes, SmartFilledComponent* inCharacteristics)
    {
        mController->SetPresetBrowser(&mBrowser);
        mController->SetPlaylistsPanel(&mPlaylists);
        // One fake panel fills both of the last two places, as these tests filter by neither.
        mController->SetFilterPanels(inPacks, inTypes, inCharacteristics, &mVariations, &mVariations);
    }
    // Runs the controller's filter with the current selections and returns the names left, in the
    // order of the model's rows. The run also tells the panels which of their items still give
    // results.
    std::vector<std::string> ResultNames()
    {
        mController->filterPresetList("", PresetBrowserController::SFilterArgs{false, 2, 1, false, 2, false});
        std::vector<std::string> names;
        for (const SPresetEntry& row : mController->GetModel().mRows)
            names.push_back(row.mId.mName);
        return names;
    }
    // Goes by GetItemCount, so item components kept hidden after a shorter refill are not
    // included.
    static Names ItemTexts(const SmartFilledComponent& inPanel)
    {
        Names texts;
        for (int k = 0; k < inPanel.GetItemCount(); ++k)
            texts.push_back(inPanel.GetItemText(k));
        return texts;
    }
    static void Click(SmartFilledComponent& inPanel, int inIndex, bool inCommand = false)
    {
        FilterItem& item = *inPanel.GetItem(inIndex);
        // JUCE keeps the current modifiers in one static variable. It is put back after the press,
        // or the Command key would seem held down in each later click.
        const juce::ModifierKeys saved = juce::ModifierKeys::currentModifiers;
        if (inCommand)
            juce::ModifierKeys::currentModifiers = juce::ModifierKeys(juce::ModifierKeys::commandModifier);
        // A press alone is enough, since the selection changes on mouse down.
        item.mouseDown(MakeMouseEvent(item, {5.0f, 5.0f}));
        juce::ModifierKeys::currentModifiers = saved;
    }
    static Names Selected(const SmartFilledComponent& inPanel) { return inPanel.GetSelectedItems(); }
    // Read from the item components, so a test can compare what is drawn as selected with the
    // names the panel reports.
    static std::vector<bool> Toggled(const SmartFilledComponent& inPanel)
    {
        std::vector<bool> states;
        for (int k = 0; k < inPanel.GetItemCount(); ++k)
            states.push_back(inPanel.GetItem(k)->GetToggleState());
        return states;
    }

    PresetTree mTree;
    RecordingManager mManager;
    PresetBrowserController* mController = nullptr;
    DeclarativeUI::SmartComponent mRoot{"root"};
    // Where Make puts its panels, and their padding.
    DeclarativeUI::SmartComponent* mHost = &mRoot;
    std::string mPadding = "4";
    MinimalShared mShared;
    SignalRecorder mRecorder;
    // Declared before mVariations, whose initialiser takes it. It stays null in these tests.
    std::unique_ptr<PresetBrowserController> mNoController;
    FakeFilterPanel mVariations{mNoController, "Variations", "pi.instrument_variation_key_id"};
    test::FakePlaylistPanel mPlaylists;
    FakeBrowser mBrowser;
};

// The selection is kept by name and not by position, and can be set before any item exists. B is
// in the new list and stays selected; X is not and is dropped.
TEST_F(SmartFilledComponentTest, RefillKeepsTheSelectedNamesStillListed)
{
    SmartFilledComponent* panel = Make("");
    panel->SetSelectedItems({"B", "X"});
    mRecorder.Clear();
    panel->UpdateItems({"A", "B", "C"}, true, false);
    EXPECT_EQ(Selected(*panel), (Names{"B"}));
    // The signal carries the number of selected names, here 1.
    EXPECT_EQ(mRecorder.Events().back(), "SelectionChanged(1)");
    EXPECT_EQ(Toggled(*panel), (std::vector<bool>{false, true, false}));
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(panel->GetItem(k)->isEnabled() && panel->GetItem(k)->isVisible()) << k;
    // The component name is made of the panel's title and the item's index.
    EXPECT_EQ(panel->GetItem(0)->getName(), "Packs filters button 0");
}

// Names without results are left alone by "show", disabled by "obscure" and removed from sight by
// "hide". Only A is available: with "obscure" C is disabled, but B stays enabled because it is
// selected. With "hide" B disappears and loses its selection.
TEST_F(SmartFilledComponentTest, NamesThatNoLongerMatch)
{
    struct Case
    {
        const char* mMode;
        std::vector<bool> mVisible;
        std::vector<bool> mEnabled;
        Names mSelected;
    };
    // A and B listed and B selected; then only A still gives results.
    const std::vector<Case> cases{
        {"show", {true, true, true}, {true, true, true}, {"B"}},
        {"obscure", {true, true, true}, {true, true, false}, {"B"}},
        {"hide", {true, false, false}, {true, true, true}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mMode);
        // Each mode gets a panel of its own, because the attribute is read when the panel is
        // created.
        SmartFilledComponent* panel = Make(std::string("not-matching='") + c.mMode + "'");
        panel->UpdateItems({"A", "B", "C"}, true, false);
        panel->SelectItem("B");
        panel->SetAvailableItems({"A"});
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_EQ(panel->GetItem(k)->isVisible(), c.mVisible[static_cast<std::size_t>(k)]) << k;
            EXPECT_EQ(panel->GetItem(k)->isEnabled(), c.mEnabled[static_cast<std::size_t>(k)]) << k;
        }
        EXPECT_EQ(Selected(*panel), c.mSelected);
        // Disabled items still count as shown; only "hide" shortens the list, to A alone.
        EXPECT_EQ(panel->GetShownItemIndexes().size(), c.mMode == std::string("hide") ? 1u : 3u);
    }
}

// With multiple selection off, a click replaces the selection, and a click on the selected name
// clears it. With it on, a plain click still replaces, and Command adds to what is selected.
TEST_F(SmartFilledComponentTest, ClicksSingleMultipleAndCommand)
{
    SmartFilledComponent* single = Make("multiple-selection='0' title-text-color='" + std::string(kTitle) + "'");
    // The last argument turns on the change log, which the second panel below leaves off.
    single->UpdateItems({"A", "B", "C"}, true, true);
    Click(*single, 0);
    Click(*single, 1);
    EXPECT_EQ(Selected(*single), (Names{"B"}));
    EXPECT_EQ(Toggled(*single), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(mRecorder.Events().back(), "SelectionChanged(1)");
    // A was switched on and then off by the click on B, and B is now switched off too. Four or so
    // changes thus end as two records, each with its final state.
    Click(*single, 1);
    EXPECT_EQ(Selected(*single), Names{});
    EXPECT_EQ(single->GetChangeLog(),
              (std::vector<SmartFilledComponent::SItemInfo>{{"A", false}, {"B", false}}))
        << "one record per name, with its last state";
    // The colour signal comes just before the final SelectionChanged. With nothing selected it
    // carries the title colour, while a selection gives the active colour, as checked for the
    // second panel.
    EXPECT_EQ(mRecorder.Events()[mRecorder.Events().size() - 2], std::string("UpdateListenersColor(") + kTitle + ")");

    // Cleared so that the events of the first panel cannot satisfy the checks on the second.
    mRecorder.Clear();
    SmartFilledComponent* multiple = Make("");
    multiple->UpdateItems({"A", "B", "C"}, true, false);
    Click(*multiple, 0);
    Click(*multiple, 1);
    EXPECT_EQ(Selected(*multiple), (Names{"B"})) << "without Command a click selects one name";
    Click(*multiple, 2, true);
    EXPECT_EQ(Selected(*multiple), (Names{"B", "C"}));
    EXPECT_EQ(Toggled(*multiple), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(mRecorder.Events().back(), "SelectionChanged(2)");
    EXPECT_NE(std::find(mRecorder.Events().begin(), mRecorder.Events().end(),
                        std::string("UpdateListenersColor(") + kActive + ")"),
              mRecorder.Events().end());
    EXPECT_TRUE(multiple->GetChangeLog().empty()) << "changes are not tracked";
}

// With elem-by-row the width is shared out into equal columns; without it items flow, each as wide
// as it needs, and wrap at the panel's edge. In both cases the panel sets its own height from the
// number of rows.
TEST_F(SmartFilledComponentTest, GridAndFlowLayouts)
{
    SmartFilledComponent* grid = Make("elem-by-row='3'");
    grid->UpdateItems({"A", "B", "C", "D", "E"}, true, false);
    EXPECT_EQ(grid->GetItemBounds(0), juce::Rectangle<int>(0, 0, 30, 20));
    // Item 4 is in row 4 / 3 = 1 and column 4 % 3 = 1. Columns are 30 wide with gaps of 5, one
    // pixel more than the padding of 4, and 3 x 30 + 2 x 5 fills the 100. So x is 30 + 5 and y is
    // 20 + 5.
    EXPECT_EQ(grid->GetItemBounds(4), juce::Rectangle<int>(35, 25, 30, 20));
    EXPECT_EQ(grid->getHeight(), 56) << "two rows: (20 + 4) x 2 + 8";
    // An index past the last item gives an empty rectangle.
    EXPECT_EQ(grid->GetItemBounds(9), juce::Rectangle<int>());

    mRecorder.Clear();
    grid->UpdateItems({"A", "B"}, true, false);
    // The count drops to 2, yet the three surplus components remain and can still be fetched; they
    // are only hidden.
    EXPECT_EQ(grid->GetItemCount(), 2);
    for (int k = 2; k < 5; ++k)
        EXPECT_FALSE(grid->GetItem(k)->isVisible()) << k;
    EXPECT_EQ(mRecorder.Events().front(), "IsEmpty(0)");
    grid->UpdateItems({}, true, false);
    // The emptiness signal comes first in a refill and two more signals follow it, so it is third
    // from the end.
    EXPECT_EQ(mRecorder.Events()[mRecorder.Events().size() - 3], "IsEmpty(1)") << testing::PrintToString(mRecorder.Events());

    SmartFilledComponent* flow = Make("");
    flow->UpdateItems({}, true, false);
    EXPECT_EQ(flow->getHeight(), 32) << "one row: (20 + 4) + 2 x 4";
    flow->UpdateItems({"A", "B", "C", "D"}, true, false);
    const juce::Rectangle<int> first = flow->GetItemBounds(0);
    EXPECT_EQ(first.getHeight(), 20);
    EXPECT_GE(first.getWidth(), 40) << "at least twice as wide as high";
    // In the flow layout the gap equals the padding, without the extra pixel of the grid.
    EXPECT_EQ(flow->GetItemBounds(1).getX(), first.getRight() + 4);
    // Two items of at least 40 with a gap of 4 end at 84 or later. A third would start at 88 or
    // later and reach at least 128, past the width of 100, so it moves to y = 20 + 4.
    EXPECT_EQ(flow->GetItemBounds(2).getY(), 24) << "the third does not fit on the first row of 100";
}

// Every item lies inside its panel and takes the clicks at its centre, whatever the padding
// (0 still puts a pixel between rows), the number of rows and the scale.
TEST_F(SmartFilledComponentTest, ThePanelHoldsItsLastRowAtAnyPaddingAndScale)
{
    // Widths of 125 and 75 scale the panel by 1.25 and 0.75. With padding 0 the rows are 21 apart,
    // which becomes 15.75 at 0.75, so rounding has to come out right over many rows. This is why
    // the cases use up to 30 items.
    const struct
    {
        const char* mPadding;
        const char* mLayout;
        int mItems;
        int mWidth;
    } cases[] = {
        {"0", "elem-by-row='1'", 14, 100}, {"0", "elem-by-row='1'", 30, 125}, {"0", "elem-by-row='1'", 14, 75},
        {"0", "elem-by-row='2'", 9, 100},  {"1", "elem-by-row='1'", 14, 100}, {"4", "elem-by-row='3'", 7, 125},
        {"0", "", 20, 100},                {"0", "", 20, 75},
    };
    for (const auto& each : cases)
    {
        // Set before Make, which writes it into the element.
        mPadding = each.mPadding;
        SmartFilledComponent* panel = Make(each.mLayout);
        // JUCE's getComponentAt finds nothing in an invisible component, so the hit test below
        // needs the panel shown.
        panel->setVisible(true);
        Names names;
        for (int k = 0; k < each.mItems; ++k)
            names.push_back("Item " + std::to_string(k));
        panel->UpdateItems(names, true, false);
        // The reference width is 100: another width scales the panel.
        panel->setSize(each.mWidth, panel->getHeight());
        for (int k = 0; k < each.mItems; ++k)
        {
            SCOPED_TRACE(testing::Message() << "padding " << each.mPadding << " " << each.mLayout << " of "
                                            << each.mItems << " at width " << each.mWidth << ", item " << k);
            const juce::Rectangle<int> bounds = panel->GetItemBounds(k);
            EXPECT_TRUE(panel->getLocalBounds().contains(bounds))
                << bounds.toString() << " in " << panel->getLocalBounds().toString();
            // Bounds alone would not show an item covered by a neighbour or cut off by its panel.
            // The hit test asks which component would really receive the click.
            EXPECT_EQ(panel->getComponentAt(bounds.getCentre()), panel->GetItem(k));
        }
    }
}

// Faulty attributes are reported by Create as a CException. An absent message pop-up cannot be
// noticed until the panel is placed in a GUI, so it is InitAfterAllGUILoaded that throws, with a
// std::runtime_error.
TEST_F(SmartFilledComponentTest, BuildErrors)
{
    struct Case
    {
        const char* mElement;
        const char* mMessage;
    };
    for (const Case& c : {Case{"<smartfilledcomponent title='p' table='Packs'/>", "item-h"},
                          Case{"<smartfilledcomponent title='p' table='Packs' item-h='20' filter-column='factory'/>",
                               "SmartFilledComponent: attribute filter-value is required if attribute filter-column is "
                               "present (and vice-versa)"},
                          Case{"<smartfilledcomponent title='p' table='Packs' item-h='20' filter-value='1'/>",
                               "attribute filter-value is required"}})
    {
        XmlSnippet element(c.mElement);
        try
        {
            // Create returns a raw pointer that the caller owns. Should it succeed against
            // expectation, the panel is deleted and the next line reports the failure.
            delete SmartFilledComponent::Create(element.Root(), "p", mShared.mShared);
            ADD_FAILURE() << c.mElement;
        }
        catch (const CException& inError)
        {
            EXPECT_NE(std::string(inError.what()).find(c.mMessage), std::string::npos) << inError.what();
        }
    }

    // This element has all it needs, so Create succeeds and the error can only come from the bare
    // root, which holds no message pop-up.
    XmlSnippet element("<smartfilledcomponent title='p' table='Packs' item-h='20'/>");
    std::unique_ptr<SmartFilledComponent> panel(SmartFilledComponent::Create(element.Root(), "p", mShared.mShared));
    DeclarativeUI::SmartComponent bare("bare");
    try
    {
        panel->InitAfterAllGUILoaded(&bare);
        ADD_FAILURE() << "no message pop-up";
    }
    catch (const std::runtime_error& inError)
    {
        EXPECT_STREQ(inError.what(), "Mandatory component MessagePopup not found");
    }
}

TEST_F(SmartFilledComponentTest, RealPanelsFillAndFilterThroughTheController)
{
    SmartFilledComponent* packs = Make("enable-icon='1'");
    SmartFilledComponent* types = Make("", "Types", "pi.type");
    Attach(packs, types, Make<FilterCharacteristicsHolder>("", "Characteristics", ""));

    // Fills the attached panels from the index, so the names below come from the three presets of
    // SetUp and not from UpdateItems.
    mController->UpdateSmartFilledComponents(false);
    EXPECT_EQ(ItemTexts(*packs), (Names{"Factory", "Pads", "Rock'n'Roll"})) << "the factory pack first";
    EXPECT_EQ(packs->GetItem(0)->GetIconText(), SmartFilledComponent::kFactoryBadgeGlyph);
    EXPECT_EQ(packs->GetItem(1)->GetIconText(), "");
    EXPECT_EQ(types->GetItemCount(), 2);

    // Opened after the fill, so the statements of the fill itself are not in the log.
    test::DatabaseLog log(true);
    packs->SelectItem("Rock'n'Roll");
    std::string joins;
    const SqlText condition = packs->BuildCondition(" OR ", joins);
    // A search backwards from position 0 that returns 0 means the text starts with this. The pack
    // is a column of the preset row itself, so no join is added.
    EXPECT_EQ(condition.mText.rfind("(pi.pack=", 0), 0u) << condition.mText;
    // The pack's key is looked up by name, and each quote in the name appears doubled in the
    // logged statement.
    EXPECT_TRUE(log.Contains("name IN ('Rock''n''Roll')")) << log.Text();
    EXPECT_TRUE(joins.empty());

    EXPECT_EQ(ResultNames(), (Names{"Alpha"}));
    // The types are Bass at 0 and Standard at 1. Alpha, the only preset in Rock'n'Roll, is of type
    // Standard, so index 1 alone remains. The panel has no not-matching attribute and dims Bass as
    // "obscure" would.
    EXPECT_EQ(types->GetAvailableIndices(), (std::vector<int>{1})) << "only Standard still gives results";
    EXPECT_FALSE(types->GetItem(0)->isEnabled()) << "Bass is dimmed";
}

// A preset can have several characteristics, kept in a link table, so this panel has no column and
// contributes two joins along with its condition. An empty selection must add neither, or the
// joins would limit the results for no reason.
TEST_F(SmartFilledComponentTest, CharacteristicsJoinTheirLinkTable)
{
    auto* characteristics = Make<FilterCharacteristicsHolder>("", "Characteristics", "");
    Attach(Make(""), Make("", "Types", "pi.type"), characteristics);
    mController->UpdateSmartFilledComponents(false);
    EXPECT_EQ(ItemTexts(*characteristics), (Names{"Dark", "Soft", "Warm"}));

    // A text is already in place to show that the joins are appended to it and do not replace it.
    std::string joins = "J";
    EXPECT_TRUE(characteristics->BuildCondition(" OR ", joins).IsEmpty());
    EXPECT_EQ(joins, "J") << "no selection, no join";

    characteristics->SelectItems({"Dark", "Soft"});
    const SqlText condition = characteristics->BuildCondition(" OR ", joins);
    EXPECT_EQ(joins, "J JOIN Preset_Characteristics pc0 ON pi.key_id = pc0.preset_key JOIN Characteristics c0 ON "
                     "pc0.characteristic_key = c0.key_id ");
    // The names travel as bound values, one placeholder for each, in the order of mValues. The
    // text itself never contains a name, so quotes in names need no care here.
    EXPECT_EQ(condition.mText, "c0.name IN ( ?, ? )");
    ASSERT_EQ(condition.mValues.size(), 2u);
    EXPECT_EQ(condition.mValues[0].GetText() + "," + condition.mValues[1].GetText(), "Dark,Soft");

    // Replaces the earlier selection of two, so only the preset with Dark is left.
    characteristics->SetSelectedItems({"Dark"});
    test::DatabaseLog log(true);
    EXPECT_EQ(ResultNames(), (Names{"Alpha"}));
    // The log shows the statement with its bound values filled in, hence 'Dark' where the
    // condition has a placeholder.
    EXPECT_TRUE(log.Contains("c0.name IN ( 'Dark' )")) << log.Text();
}

// Naming the add item and pressing Return inserts the new name in front of " + ", selects it and
// signals once. Escape or a loss of focus restores the list, and the typed text is dropped without
// a signal.
TEST_F(SmartFilledComponentTest, AddItemCycle)
{
    enum class EEnd
    {
        kReturn,
        kEscape,
        kFocusLost
    };
    struct Case
    {
        const char* mName;
        EEnd mEnd;
        Names mItems;
        Names mSelected;
        std::size_t mAdded;
    };
    for (const Case& c : {Case{"Return", EEnd::kReturn, {"A", "B", "C", " + "}, {"C"}, 1},
                          Case{"Escape", EEnd::kEscape, {"A", "B", " + "}, {}, 0},
                          Case{"focus lost", EEnd::kFocusLost, {"A", "B", " + "}, {}, 0}})
    {
        SCOPED_TRACE(c.mName);
        auto* panel = Make<EditableSmartFilledComponent>("");
        // A recorder for this panel alone, so its event count is the number of names added in this
        // case.
        SignalRecorder added;
        added.Listen<void()>(*panel, "NewComponentAdded");
        panel->UpdateItems({"A", "B"}, true, false);
        // Puts " + " at the end of the list. It counts as an item, so GetItemCount includes it,
        // and it is the only one that can be edited.
        panel->AppendAddItem();
        ASSERT_EQ(ItemTexts(*panel), (Names{"A", "B", " + "}));
        EXPECT_FALSE(panel->GetItem(0)->IsEditOnClick());
        FilterItem& item = *panel->GetItem(2);
        ASSERT_TRUE(item.IsEditOnClick()) << "only the add item is editable";

        const juce::MouseEvent event = MakeMouseEvent(item, {5.0f, 5.0f});
        // The order matters: the press widens the item to make room for the text, and the release
        // opens the editor.
        item.mouseEnter(event);
        item.mouseDown(event);
        EXPECT_EQ(item.getWidth(), EditableSmartFilledComponent::kDefaultEditWidth) << "widened while named";
        item.mouseUp(event);
        ASSERT_TRUE(item.IsEditing());
        // The outer call gives the item's text box, the inner one the JUCE editor in it, which the
        // key handlers below expect as their argument.
        juce::TextEditor& editor = item.GetEditor().GetEditor();
        editor.setText("C", false);
        switch (c.mEnd)
        {
            // The handlers are called directly, so the test needs neither a window nor keyboard
            // focus.
            case EEnd::kReturn: item.textEditorReturnKeyPressed(editor); break;
            case EEnd::kEscape: item.textEditorEscapeKeyPressed(editor); break;
            case EEnd::kFocusLost: item.textEditorFocusLost(editor); break;
        }
        EXPECT_EQ(ItemTexts(*panel), c.mItems);
        EXPECT_EQ(Selected(*panel), c.mSelected);
        EXPECT_EQ(added.Events().size(), c.mAdded);
        // However the edit ends, the last item is an add item again, so another name can be
        // entered.
        EXPECT_TRUE(panel->GetItem(panel->GetItemCount() - 1)->IsEditOnClick());
    }
}

// The item's name is taken as the path of its image. A path without a file leaves the item with no
// image and an empty image path, and does not fail.
TEST_F(SmartFilledComponentTest, IconItemsShowTheImageTheirNameGives)
{
    const testsupport::TempDir folder;
    const std::string image = testsupport::gui::WriteImageFile(folder / "icon.png", 4, 4, juce::Colours::red);
    const std::string missing = folder / "missing.png";
    auto* panel = Make<SmartFilledIcon>("");
    panel->UpdateItems({image, missing}, true, false);
    EXPECT_EQ(panel->GetItem(0)->GetBackgroundImage(), image);
    EXPECT_NE(panel->GetItem(0)->HasBackgroundImage(), nullptr);
    EXPECT_EQ(panel->GetItem(1)->GetBackgroundImage(), "");
    EXPECT_EQ(panel->GetItem(1)->HasBackgroundImage(), nullptr);
}

// The GUI's real message pop-up, built from its element, and a packs panel with "delete-item" in
// the same view; the user pack "Old Pack" has two preset files, a factory pack of the same name one,
// the factory pack "Vendor" one.
class SmartFilledDelete : public SmartFilledComponentTest
{
protected:
    void SetUp() override
    {
        // The base comes first because it resets the framework, and the registrations that follow
        // have to be made after that.
        SmartFilledComponentTest::SetUp();
        RegisterGeneralWidgets();
        RegisterDialogs();
        ASSERT_TRUE(mView.Build("<message-popup title='MessagePopup' x='100' y='50' w='200' h='100'>"
                                "<button title='MessagePopup Title' x='0' y='0' w='200' h='20'/>"
                                "<label title='MessagePopup Message' x='10' y='25' w='180' h='30'/>"
                                "<button title='MessagePopup Buttons 1' x='10' y='70' w='50' h='20'/>"
                                "<button title='MessagePopup Buttons 2' x='70' y='70' w='50' h='20'/>"
                                "<button title='MessagePopup Buttons 3' x='130' y='70' w='50' h='20'/>"
                                "</message-popup>"))
            << mView.Error();
        mPopup = mView.Get<MessagePopup>(MessagePopup::kComponentName);
        ASSERT_NE(mPopup, nullptr);
        // mFiles is filled in this order, and FilesThere answers in the same order: One, Two,
        // Shipped, Three. "Old Pack" exists both as a user and as a factory pack, which tests that
        // a deletion goes by more than the name.
        for (const auto& [pack, name, factory] : {std::tuple{"Old Pack", "One", false}, std::tuple{"Old Pack", "Two", false},
                                                  std::tuple{"Old Pack", "Shipped", true}, std::tuple{"Vendor", "Three", true}})
        {
            const std::string path = mTree.Write(mTree.Product(), factory, pack, name);
            mFiles.push_back(path);
            PresetDataId id;
            ASSERT_TRUE(ReadPresetIdFromFile(path, id));
            ASSERT_GT(mController->UpdatePresetInDatabase(id, path, 1600000000, true), 0);
        }
        // Moves the host from the plain root to the built view before Make is called, so the
        // panels find the working message pop-up there.
        mHost = &mView.View();
        // The display name "Banks" turns up in the singular in the menu and in the question:
        // "Delete Bank Old Pack".
        mPacks = Make("delete-item='1' display-name='Banks'");
        Attach(mPacks, Make("", "Types", "pi.type"), Make<FilterCharacteristicsHolder>("", "Characteristics", ""));
        mController->UpdateSmartFilledComponents(false);
        // The presenter records the menu in place of showing it. A test can then inspect the
        // entries and choose one through Pick.
        mPacks->GetMenu().SetPresenter(mPresenter);
    }
    // Finds the item by its text, since positions shift with the packs in the index. An unknown
    // name is reported as a failure instead of passing silently as "no menu".
    void RightClick(const std::string& inName)
    {
        for (int k = 0; k < mPacks->GetItemCount(); ++k)
            if (mPacks->GetItemText(k) == inName)
            {
                FilterItem& item = *mPacks->GetItem(k);
                item.mouseDown(MakeMouseEvent(item, {5.0f, 5.0f}, juce::ModifierKeys::rightButtonModifier));
                return;
            }
        ADD_FAILURE() << "no item " << inName;
    }
    // Button 0 confirms the deletion and button 1 cancels it. The press and release go through the
    // button itself, so its own click handling is covered.
    void ClickPopupButton(int inIndex)
    {
        Button& button = *mPopup->GetButton(inIndex);
        button.mouseEnter(MakeMouseEvent(button, {2, 2}));
        button.mouseDown(MakeMouseEvent(button, {2, 2}));
        button.mouseUp(MakeMouseEvent(button, {2, 2}));
    }
    // Read from the database and not from a panel, sorted by name so that the result does not
    // depend on the order of insertion.
    std::vector<std::string> PresetNames()
    {
        std::vector<std::string> names;
        mController->GetConnection().executeForList("SELECT name FROM Preset_Id ORDER BY name", names);
        return names;
    }
    std::vector<bool> FilesThere() const
    {
        std::vector<bool> there;
        for (const std::string& path : mFiles)
            there.push_back(juce::File(path).existsAsFile());
        return there;
    }

    // Destroyed before the base fixture's members, with the panels it hosts. TearDown has detached
    // them from the controller by then.
    testsupport::gui::BuiltView mView;
    MessagePopup* mPopup = nullptr;
    SmartFilledComponent* mPacks = nullptr;
    std::vector<std::string> mFiles;
    std::shared_ptr<testsupport::gui::RecordingPresenter> mPresenter = std::make_shared<testsupport::gui::RecordingPresenter>();
};

// Follows a deletion from the right click through the menu and the question to the disk and the
// index. Factory packs offer no menu. Of the two packs named "Old Pack" only the user's loses its
// presets, so Shipped keeps both its file and its row.
TEST_F(SmartFilledDelete, OkRemovesOnlyTheUserPacksPresets)
{
    RightClick("Factory");
    RightClick("Vendor");
    EXPECT_EQ(mPresenter->mShown, 0) << "no menu for a factory pack";
    RightClick("Old Pack");
    ASSERT_EQ(mPresenter->mShown, 1);
    EXPECT_EQ(testsupport::gui::RecordingPresenter::Describe(mPresenter->mMenu), "1:Delete Bank Old Pack");
    EXPECT_EQ(Selected(*mPacks), Names{}) << "a right click selects nothing";
    mPresenter->Pick(1);
    ASSERT_TRUE(mPopup->isVisible());
    EXPECT_EQ(mPopup->GetTitle()->GetText(), "Delete");
    EXPECT_EQ(mPopup->GetMessage()->GetText(), "Are you sure you want to delete Bank Old Pack ? This will delete any "
                                               "presets it contains. This process cannot be undone.");
    ClickPopupButton(0);
    EXPECT_EQ(FilesThere(), (std::vector<bool>{false, false, true, true})) << "the factory pack's file stays";
    EXPECT_EQ(PresetNames(), (Names{"Alpha", "Beta", "Gamma", "Shipped", "Three"}));
    EXPECT_FALSE(mPopup->isVisible());
}

// Neither a declined question nor a menu whose panel has gone may delete anything. The second half
// takes the panel away while its menu is open.
TEST_F(SmartFilledDelete, CancelAndAClosedPanelChangeNothing)
{
    const Names before = PresetNames();
    RightClick("Old Pack");
    mPresenter->Pick(1);
    ClickPopupButton(1);
    EXPECT_EQ(PresetNames(), before);
    EXPECT_EQ(FilesThere(), (std::vector<bool>{true, true, true, true}));

    RightClick("Old Pack");
    // The panel is released from the view and detached from the controller before it is deleted,
    // so neither keeps a pointer to it.
    ASSERT_TRUE(mView.View().ReleaseSmartChild(mPacks));
    mController->DetachPanels();
    delete mPacks;
    EXPECT_EQ(mPresenter->mDismissed, 1) << "the open menu goes with the panel";
    // A choice arriving after the panel's end must have no effect, although the menu was opened
    // for a pack that still exists.
    mPresenter->Pick(1);
    EXPECT_EQ(PresetNames(), before);
}

} // namespace SmartFilledComponent_test
} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane
