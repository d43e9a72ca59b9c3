// The lists of the preset menus on a real index: pack names by kind, type names and preset
// identities of a selection, each filter on and off.
#include "jucecorvanelib/tests/PresetBrowser/PresetBrowserTestSupport.h"

#include <gtest/gtest.h>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {
namespace PresetBrowserMenuLists_test {

using test::PresetTree;
using test::PumpMessagesUntil;

// One row of the index in short form; SetUp turns it into a full PresetDataId and derives the
// preset's path from it.
struct SPreset
{
    const char* mName;
    const char* mPack;
    bool mFactory;
    const char* mType;
    int mMode;
    int mInstrument; // 0: this product
};

// The rows are chosen so that each filter has something to drop. "Pads" holds both factory and
// user presets, only O'Brien and Delta have mode 1, and only Other belongs to instrument 2. Names
// are out of order and of mixed case, so sorting shows. A change here alters the expected lists of
// all three tests.
const std::vector<SPreset> kPresets = {
    {"beta", "Pads", true, "Keys", 0, 0},
    {"Alpha", "Pads", true, "bass", 0, 0},
    {"O'Brien", "O'Neil Pack", false, "Lead's", 1, 0},
    {"Gamma", "zeta", false, "Keys", 0, 0},
    {"Delta", "Pads", false, "Keys", 1, 0},
    {"Other", "Elsewhere", true, "Keys", 0, 2},
};

class PresetBrowserMenuLists : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mController = std::make_unique<PresetBrowserController>(mTree.DatabasePath(), nullptr,
                                                                std::vector<std::string>{mTree.Product()});
        // The rows go in only after the controller's own update has ended. A fatal failure here or
        // below also keeps the test body from running.
        ASSERT_TRUE(PumpMessagesUntil([&] { return !mController->IsUpdatePending(); }));
        for (const SPreset& preset : kPresets)
        {
            PresetDataId id;
            id.mName = preset.mName;
            id.mPack = preset.mPack;
            id.mFactory = preset.mFactory;
            id.mType = preset.mType;
            id.mMode = preset.mMode;
            id.mSoundDesigner = "Tester";
            id.mInstrumentId = preset.mInstrument ? preset.mInstrument : Product();
            // The kind picks the folder: beta gets Root/F/Pads/beta and Delta gets
            // Root/U/Pads/Delta, so the two presets of the pack name "Pads" lie in different
            // folders.
            const std::string path =
                mTree.Root() + "/" + (preset.mFactory ? "F/" : "U/") + preset.mPack + "/" + preset.mName;
            ASSERT_GT(mController->UpdatePresetInDatabase(id, path, 1600000000, true), 0) << preset.mName;
        }
    }
    static int Product() { return PresetUtils::GetCurrentInstrumentId(); }
    // Keeps the order of the ids, so comparing the names also checks the sorting.
    static std::vector<std::string> NamesOf(const std::vector<PresetDataId>& inIds)
    {
        std::vector<std::string> names;
        for (const PresetDataId& id : inIds)
            names.push_back(id.mName);
        return names;
    }

    // The order of these members matters: JUCE is set up first and shut down last, and the
    // controller goes before the tree whose database path it was given.
    juce::ScopedJuceInitialiser_GUI mJuce;
    PresetTree mTree;
    std::unique_ptr<PresetBrowserController> mController;
};

using Names = std::vector<std::string>;

TEST_F(PresetBrowserMenuLists, PackNamesByKindModeAndInstrument)
{
    struct Case
    {
        int mKind;
        int mMode;
        int mInstrument;
        Names mExpected;
    };
    // Kind 0 gives factory packs and 1 user packs; mode 2 and instrument 34 drop none of the rows.
    // "Pads" exists in both kinds but is listed once. With mode 1 only O'Brien and Delta remain,
    // so "zeta", whose one preset has mode 0, disappears.
    const std::vector<Case> cases = {
        {2, 2, 34, {"Elsewhere", "O'Neil Pack", "Pads", "zeta"}}, // case-blind order
        {0, 2, 34, {"Elsewhere", "Pads"}},
        {1, 2, 34, {"O'Neil Pack", "Pads", "zeta"}},
        {2, 1, 34, {"O'Neil Pack", "Pads"}},
        {2, 0, Product(), {"Pads", "zeta"}},
        {2, 2, 2, {"Elsewhere"}},
        {7, 2, Product(), {"O'Neil Pack", "Pads", "zeta"}}, // any other kind: all packs
    };
    for (const Case& test : cases)
        EXPECT_EQ(mController->GetPackNames(test.mKind, test.mMode, test.mInstrument), test.mExpected)
            << test.mKind << " " << test.mMode << " " << test.mInstrument;
}

TEST_F(PresetBrowserMenuLists, TypeNamesOfASelection)
{
    struct Case
    {
        int mMode;
        const char* mPack;
        int mKind;
        int mInstrument;
        Names mExpected;
    };
    // An empty pack name means no pack filter. A type is listed once however many presets carry
    // it: "Keys" belongs to four. In "Pads", kind 1 leaves only Delta and so only "Keys". Text
    // with quotes is compared as a whole name, so the last row matches no pack.
    const std::vector<Case> cases = {
        {2, "", 2, 34, {"bass", "Keys", "Lead's"}},
        {2, "Pads", 2, 34, {"bass", "Keys"}},
        {2, "Pads", 0, 34, {"bass", "Keys"}},
        {2, "Pads", 1, 34, {"Keys"}},
        {2, "", 1, 34, {"Keys", "Lead's"}},
        {1, "", 2, 34, {"Keys", "Lead's"}},
        {2, "O'Neil Pack", 2, Product(), {"Lead's"}}, // a quote in the pack name
        {2, "", 0, 2, {"Keys"}},
        {2, "Nowhere' OR '1'='1", 2, 34, {}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(mController->GetTypeNames(test.mMode, test.mPack, test.mKind, test.mInstrument), test.mExpected)
            << test.mMode << " [" << test.mPack << "] " << test.mKind << " " << test.mInstrument;
}

TEST_F(PresetBrowserMenuLists, PresetIdsOfASelection)
{
    struct Case
    {
        int mMode;
        const char* mPack;
        int mKind;
        const char* mType;
        int mInstrument;
        Names mExpected;
    };
    // All filters must hold together. For {0, "Pads", 2, "Keys", Product()} Alpha fails by type
    // and Delta by mode, which leaves beta. Empty pack and type strings switch those filters off.
    const std::vector<Case> cases = {
        {2, "", 2, "", 34, {"Alpha", "beta", "Delta", "Gamma", "O'Brien", "Other"}},
        {2, "Pads", 2, "", 34, {"Alpha", "beta", "Delta"}},
        {2, "Pads", 0, "", 34, {"Alpha", "beta"}},
        {2, "", 1, "", 34, {"Delta", "Gamma", "O'Brien"}},
        {2, "", 2, "Keys", 34, {"beta", "Delta", "Gamma", "Other"}},
        {2, "", 2, "Lead's", 34, {"O'Brien"}},
        {1, "", 2, "", 34, {"Delta", "O'Brien"}},
        {2, "", 2, "", Product(), {"Alpha", "beta", "Delta", "Gamma", "O'Brien"}},
        {0, "Pads", 2, "Keys", Product(), {"beta"}},
        {2, "Pads", 2, "' OR '1'='1", 34, {}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(NamesOf(mController->GetPresetIds(test.mMode, test.mPack, test.mKind, test.mType, test.mInstrument)),
                  test.mExpected)
            << test.mMode << " [" << test.mPack << "] " << test.mKind << " [" << test.mType << "] " << test.mInstrument;
    // The whole identity comes back, and the list of an instrument is the same query.
    const std::vector<PresetDataId> ids = mController->GetPresetIds(2, "O'Neil Pack", 2, "", 34);
    // Fatal, because the lines below index the first element.
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0].mType, "Lead's");
    EXPECT_FALSE(ids[0].mFactory);
    EXPECT_EQ(ids[0].mMode, 1);
    // The id is the preset's own instrument, not the 34 that was asked for.
    EXPECT_EQ(ids[0].mInstrumentId, Product());
    EXPECT_EQ(NamesOf(mController->GetPresetList(1, 34)), (Names{"Delta", "O'Brien"}));
}

} // namespace PresetBrowserMenuLists_test
} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane
