// The controller's query tables again, with the real packs, types and characteristics panels in
// place of the fakes: the same selections must give the same rows and the same available names.
#include "jucecorvanelib/src/widgets/browser/SmartFilledComponent.h"

#include "jucecorvanelib/src/widgets/browser/SmartFilledVariants.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/tests/PresetBrowser/PresetBrowserQueryCases.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {
namespace SmartFilledQuery_test {

using Names = std::vector<std::string>;

// Only the three SmartFilledComponent panels are real; variations, playlists and browser stay
// fakes. mController is borrowed from what IndexTree returns and is never deleted here.
class SmartFilledQuery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::gui::ResetFrameworkState();
        mController = &mManager.IndexTree(mTree);
        test::SeedQueryRows(*mController, mTree);
        mRoot.setSize(400, 300);
        // Added before the panels are made, so the root already holds it when Make passes that
        // root to InitAfterAllGUILoaded.
        mRoot.AddSmartChild(new MessagePopup(MessagePopup::kComponentName, false));
        // Must be set before the first Make, which hands mShared.mShared to each panel's Create.
        mShared.mShared.mPresetManager = &mManager;
        mPacks = Make<SmartFilledComponent>("Packs", "pi.pack");
        mTypes = Make<SmartFilledComponent>("Types", "pi.type");
        mCharacteristics = Make<FilterCharacteristicsHolder>("Characteristics", "");
        mController->SetPresetBrowser(&mBrowser);
        mController->SetPlaylistsPanel(&mPlaylists);
        // The one fake stands in for both remaining panels, so neither can add a real selection to
        // the queries.
        mController->SetFilterPanels(mPacks, mTypes, mCharacteristics, &mVariations, &mVariations);
        // Comes after the panels are registered and leaves them filled:
        // PanelsAreFilledFromTheIndex reads their items without another call.
        mController->UpdateSmartFilledComponents(false);
    }
    void TearDown() override
    {
        // Runs while the panels still exist. Members are destroyed afterwards in reverse order of
        // declaration, so mBrowser, mPlaylists and mVariations go before mRoot and mManager.
        mController->DetachPanels();
        mController->SetPlaylistsPanel(nullptr);
    }

    // Builds a panel from XML as a layout would: "Packs" and "pi.pack" become title='Packs'
    // table='Packs' column='pi.pack'. Panel must supply kXmlType and Create. The panel becomes a
    // child of mRoot before its late initialisation, and the returned pointer is for use only, not
    // for deletion.
    template <class Panel>
    Panel* Make(const std::string& inTable, const std::string& inColumn)
    {
        testsupport::gui::XmlSnippet element("<" + std::string(Panel::kXmlType) + " title='" + inTable + "' table='" +
                                             inTable + "' column='" + inColumn + "' item-h='20'/>");
        Panel* panel = Panel::Create(element.Root(), inTable, mShared.mShared);
        mRoot.AddSmartChild(panel);
        panel->setBounds(0, 0, 300, 100);
        panel->InitAfterAllGUILoaded(&mRoot);
        return panel;
    }
    // The set makes the names sorted and free of duplicates; an empty set passes an empty list.
    // The case loops rely on each call replacing the previous selection.
    static void Select(SmartFilledComponent& ioPanel, const std::set<std::string>& inNames)
    {
        ioPanel.SetSelectedItems(Names(inNames.begin(), inNames.end()));
    }
    static Names Items(const SmartFilledComponent& inPanel)
    {
        Names names;
        for (int k = 0; k < inPanel.GetItemCount(); ++k)
            names.push_back(inPanel.GetItemText(k));
        return names;
    }
    // Available entries come as indices into the item list and are turned back into texts: with
    // items A, B, C and indices 0 and 2 the result is A, C, in the order of the indices.
    static Names Available(const SmartFilledComponent& inPanel)
    {
        Names names;
        for (int index : inPanel.GetAvailableIndices())
            names.push_back(inPanel.GetItemText(index));
        return names;
    }

    test::PresetTree mTree;
    test::RecordingManager mManager;
    PresetBrowserController* mController = nullptr;
    DeclarativeUI::SmartComponent mRoot{"root"};
    testsupport::gui::MinimalShared mShared;
    SmartFilledComponent* mPacks = nullptr;
    SmartFilledComponent* mTypes = nullptr;
    SmartFilledComponent* mCharacteristics = nullptr;
    // Stays null and must be declared before mVariations, whose initialiser uses it.
    std::unique_ptr<PresetBrowserController> mNoController;
    test::FakeFilterPanel mVariations{mNoController, "Variations", "pi.instrument_variation_key_id"};
    test::FakePlaylistPanel mPlaylists;
    test::FakeBrowser mBrowser;
};

TEST_F(SmartFilledQuery, PanelsAreFilledFromTheIndex)
{
    EXPECT_EQ(Items(*mPacks), test::kQueryFilledPacks);
    EXPECT_EQ(Items(*mTypes), test::kQueryFilledTypes);
    EXPECT_EQ(Items(*mCharacteristics), test::kQueryFilledCharacteristics);
}

TEST_F(SmartFilledQuery, SelectionsSearchAndSortGiveTheseRowsInThisOrder)
{
    // All cases run on the same panels and controller, so each one sets all three selections, even
    // empty ones, to displace those of the case before.
    for (const test::SQuerySelectionCase& entry : test::QuerySelectionCases())
    {
        Select(*mPacks, entry.mPacks);
        Select(*mTypes, entry.mTypes);
        Select(*mCharacteristics, entry.mCharacteristics);
        mController->filterPresetList(entry.mSearch, entry.mArgs);
        EXPECT_EQ(test::QueryResultLabels(*mController), entry.mExpected) << entry.mWhat;
    }
    EXPECT_EQ(mController->GetPresetCount(), test::QueryRows().size()) << "the hostile search left the table intact";
}

TEST_F(SmartFilledQuery, PanelsLearnWhichNamesStillGiveResults)
{
    for (const test::SQueryAvailableCase& entry : test::QueryAvailableCases())
    {
        Select(*mPacks, entry.mPacks);
        // Types stay unselected and the search text empty, so only packs and characteristics
        // differ between cases.
        Select(*mTypes, {});
        Select(*mCharacteristics, entry.mCharacteristics);
        mController->filterPresetList("", PresetBrowserController::SFilterArgs{false, 2, 1, false, 2, false});
        EXPECT_EQ(Available(*mPacks), entry.mAvailablePacks);
        EXPECT_EQ(Available(*mTypes), entry.mAvailableTypes);
        EXPECT_EQ(Available(*mCharacteristics), entry.mAvailableCharacteristics);
    }
}

} // namespace SmartFilledQuery_test
} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane
