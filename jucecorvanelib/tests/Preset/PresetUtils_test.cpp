/*
 * Checks the lookups on the fixed product table, the rules for building and judging preset paths,
 * the whole-stream reader and the conversion of presets into factory ones. The PresetProductTable
 * tests use plain TEST and work on constants and values in memory, so they need no folder and no
 * logger. The PresetUtilsTest ones run inside the fixture, which gives each test its own temporary
 * folder and a fresh logger whose lines land in mSink. There the tests write files, call the
 * function and then look at the files, the answer or the captured lines. Many tests are tables of
 * cases, where the streamed suffix names the failing row.
 */
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"

#include "jucecorvanelib/tests/Preset/PresetTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <set>
#include <sstream>

namespace {
namespace PresetUtils_test {

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::PresetUtils;
using testsupport::WriteFile;
namespace fs = std::filesystem;

namespace {

class PresetUtilsTest : public presettest::PresetFixture
{
};

} // namespace

// Row 33 is the last valid id and 34 the first one past the table. Lookups by id answer an empty
// string or 0 beyond it and do not throw, and row 0 has an empty product name too.
TEST(PresetProductTable, FixedRowsAndLookups)
{
    EXPECT_EQ(GetProductName(0), "");
    EXPECT_EQ(GetProductName(1), "Patchyard 3");
    EXPECT_EQ(GetProductName(30), "Tolva-Pre");
    EXPECT_EQ(GetProductName(34), "");
    EXPECT_EQ(GetInstrumentName(33), kProductTable[33].mDisplayName);
    EXPECT_FALSE(GetInstrumentName(33).empty());
    // 34 catches a bound that is off by one, and the largest unsigned value catches index
    // arithmetic that wraps round. The category 0 given here is also the category of the effects,
    // so 0 alone does not tell an unknown id from an effect.
    for (unsigned beyond : {34u, std::numeric_limits<unsigned>::max()})
    {
        EXPECT_EQ(GetInstrumentName(beyond), "");
        EXPECT_EQ(GetInstrumentSuffix(beyond), "");
        EXPECT_EQ(GetInstrumentProductId(beyond), "");
        EXPECT_EQ(GetInstrumentVersion(beyond), 0u);
        EXPECT_EQ(GetInstrumentCategory(beyond), 0);
    }
    EXPECT_EQ(GetInstrumentProductId(30), "Tolva");
    EXPECT_EQ(GetInstrumentVersion(1), 3u);
    EXPECT_EQ(GetInstrumentCategory(1), 4);
    // The first call takes a category, the "Of" variant below takes an instrument id. Category 5
    // is past the last one and gives an empty name, while the unknown id 34 gives "All".
    EXPECT_EQ(GetInstrumentCategoryName(5), "");
    EXPECT_EQ(GetInstrumentCategoryName(2), "Pianos");
    EXPECT_EQ(GetInstrumentCategoryNameOf(34), "All");
    EXPECT_EQ(GetInstrumentCategoryNameOf(1), "Multi");

    EXPECT_EQ(GetInstrumentIdFromProductName("Tolva-Pre"), 30);
    // 0 is the answer for "not found", so callers must test for it before using the id as a row.
    // An empty name gives 0 as well.
    EXPECT_EQ(GetInstrumentIdFromProductName("No Such Product"), 0);
    EXPECT_EQ(GetInstrumentIdFromProductName(""), 0);
    // Rows 16 and 28 share one display name, so a lookup by that name cannot reach 28. Only the
    // full product name, which ends in " V2" for row 28, tells them apart.
    EXPECT_EQ(GetInstrumentIdFromName(kProductTable[28].mDisplayName), 16) << "the lower of two editions";
    EXPECT_EQ(GetInstrumentIdFromName("Patchyard"), 1);
    EXPECT_EQ(GetCurrentInstrumentId(), 30);
    EXPECT_TRUE(IsCurrentInstrumentAnEffect());
    EXPECT_TRUE(IsCurrentProductEffect());
    EXPECT_EQ(GetEffectInstrumentIds(), (std::array<int, 6>{24, 29, 30, 31, 32, 33}));
}

TEST(PresetProductTable, ShapeOfTheRows)
{
    std::set<std::string> fullNames;
    // Starts at 1 because row 0 has no product name. A new row must keep its full name unique,
    // since insert answers false in its second member for a name already seen.
    for (unsigned row = 1; row < kProductCount; ++row)
    {
        const SProductRow& entry = kProductTable[row];
        EXPECT_TRUE(fullNames.insert(GetProductName(row)).second) << "full names are unique: " << row;
        EXPECT_LE(entry.mVersion, 3);
        EXPECT_LE(entry.mCategory, 4);
        // The suffix is meant to be empty for exactly these rows. The comparison works both ways,
        // so a suffix added to one of them fails just like one removed from another row.
        const bool emptySuffix = row == 19 || row == 21 || row == 22 || row == 24 || row == 27 || row >= 29;
        EXPECT_EQ(std::string(entry.mNameSuffix).empty(), emptySuffix) << row;
    }
    // GetEffectInstrumentIds and the category column state the same fact in two places. An effect
    // added to the list needs category 0 in its row.
    for (int effect : GetEffectInstrumentIds())
        EXPECT_EQ(kProductTable[static_cast<unsigned>(effect)].mCategory, 0) << effect;
    EXPECT_STREQ(kProductTable[16].mDisplayName, kProductTable[28].mDisplayName);
    EXPECT_EQ(kProductTable[16].mVersion, 1);
    EXPECT_EQ(kProductTable[28].mVersion, 2);
    EXPECT_EQ(GetProductName(28), std::string(kProductTable[28].mDisplayName) + " V2");
    for (unsigned row : {6u, 16u, 17u, 26u, 28u})
        EXPECT_EQ(kInstrumentVariations.count(row), 1u) << row;
    // The size guards against entries added or dropped unnoticed. The keys checked by name here
    // are 0, 6, 16, 17, 26, 28 and 30, seven of the nine.
    EXPECT_EQ(kInstrumentVariations.size(), 9u);
    EXPECT_EQ(kInstrumentVariations.at(30).parameterName, "Variations");
    EXPECT_EQ(kInstrumentVariations.at(30).variationNames, (std::vector<std::string>{"Stereo", "Mono"}));
    // An instrument can have variation names and still not list them. Row 26 has three names with
    // the flag off.
    EXPECT_FALSE(kInstrumentVariations.at(26).listVariations);
    EXPECT_EQ(kInstrumentVariations.at(26).variationNames.size(), 3u);
    EXPECT_EQ(kInstrumentVariations.at(0).variationNames, std::vector<std::string>{"Undefined"});
}

TEST(PresetProductTable, ListsAndHelpers)
{
    EXPECT_EQ(kPresetTypes.size(), 11u);
    EXPECT_EQ(kPresetCharacteristics.size(), 23u);
    EXPECT_EQ(kPresetCharacteristics.front(), kFirstCharacteristic);
    EXPECT_EQ(kPresetCharacteristics.back(), "Multi/Split");
    EXPECT_TRUE(kPresetTypesByCategory.at(0).empty());
    EXPECT_EQ(kPresetTypesByCategory.at(4), kPresetTypes);
    EXPECT_EQ(kPresetTypesByCategory.at(3), (std::vector<std::string>{"Standard", "Processed", "Experimental"}));
    EXPECT_EQ(kPresetCharacteristicsByCategory.at(2).size(), 12u);
    EXPECT_EQ(kPresetCharacteristicsByCategory.at(3).size(), 13u);
    // Categories end at 4, in line with the bound on mCategory in the rows. A lookup with at()
    // throws for a higher one, so the category must be checked first.
    EXPECT_THROW(kPresetTypesByCategory.at(5), std::out_of_range);
    EXPECT_EQ(kRenamedPresetTypes.at("Percussive"), "Percussion");
    // Compares addresses, not contents: both names must refer to one map, and an equal copy would
    // fail.
    EXPECT_EQ(&kPairedInstruments, &kInstrumentIdReplacements);
    EXPECT_EQ(kInstrumentIdReplacements.at(16), 28);
    EXPECT_EQ(kPresetLoaderModes.at("all"), 2);

    const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    // The clock is read twice, so a second may tick over between the two readings. A difference of
    // 1 is therefore accepted.
    EXPECT_LE(std::llabs(GetTimeInSeconds() - now), 1);
    // The largest 32-bit unsigned value, which would come out as -1 if it passed through a signed
    // int.
    EXPECT_EQ(PresetUtils::ToString(4294967295u), "4294967295");
    EXPECT_EQ(GetFeaturedPresetsFileName(), "presets.featured.xml");
}

TEST(PresetProductTable, SlotNames)
{
    const struct
    {
        int mSlot;
        int mLayout;
        const char* mPrefix;
        // The prefix carries the slot number as given, while the label may count from one: slot 3
        // of layout 13 gives "Voice3_" but "Voice 4". Layout 1 is numbered from 1, so its slot 0
        // has no names, and its slot 1 is "Part 1".
        const char* mLabel;
    } cases[] = {
        {0, 1, "", ""},       {1, 1, "_Slot1_", "Part 1"}, {2, 1, "_Slot2_", "Part 2"},
        {0, 4, "Patch0_", "Patch 1"}, {0, 7, "PROG0_", "Upper"}, {1, 7, "PROG1_", "Lower"},
        {3, 13, "Voice3_", "Voice 4"}, {9, 26, "Voice9_", "Voice 10"}, {1, 30, "", ""}, {1, 0, "", ""},
    };
    for (const auto& c : cases)
    {
        const auto names = GetSlotNames(c.mSlot, c.mLayout);
        EXPECT_EQ(names.first, c.mPrefix) << c.mSlot << "/" << c.mLayout;
        EXPECT_EQ(names.second, c.mLabel) << c.mSlot << "/" << c.mLayout;
    }
    // Layout 4 answers 0 although its slot 0 has names in the table above, so a count of 0 does
    // not mean that GetSlotNames gives nothing.
    const std::pair<int, int> counts[] = {{1, 2}, {4, 0}, {7, 2}, {13, 12}, {26, 10}, {30, 0}, {0, 0}};
    for (const auto& [layout, count] : counts)
        EXPECT_EQ(GetSlotCount(layout), count) << layout;
    EXPECT_EQ(GetPresetModeFilter(26), 1);
    EXPECT_EQ(GetPresetModeFilter(30), 2);
}

TEST(PresetProductTable, InstrumentEntries)
{
    // An empty list still counts 1, for the entry at index 0 that stands before the instruments.
    // In the next call that 1 is joined by 2 for id 6, 3 for id 16 and 1 for id 30, which makes 7;
    // the second 6 adds nothing.
    EXPECT_EQ(CountVariationEntries({}), 1);
    // 6 lists 2 variations, 16 lists 3, 30 does not list its 2.
    EXPECT_EQ(CountVariationEntries({"30", "6", "16", "6"}), 1 + 2 + 3 + 1);

    // The ids are out of order on purpose, because entries are numbered by ascending id and not by
    // place in the list. Index 0 is the leading entry, 6 takes 1 and 2, 16 takes 3 to 5, and 30
    // takes 6. Sorting the ids as text would put 16 first and break these numbers.
    const std::vector<std::string> ids = {"30", "6", "16"};
    const struct
    {
        int mInstrument;
        int mVariation;
        std::int32_t mIndex;
        std::string mName;
    } cases[] = {
        {0, 0, 0, ""},
        {6, 1, 2, "Model B"},
        {6, 2, 1, GetInstrumentName(6)},
        {6, -1, 1, GetInstrumentName(6)},
        {16, 0, 3, "Grand"},
        {16, 2, 5, "Electric"},
        {30, 1, 6, "Tolva-Pre"},
        {31, 0, 0, ""},
    };
    // A variation outside the range, such as 2 or -1 for id 6, falls back to the instrument's
    // first index and its plain name. Id 30 does not list its variations, so variation 1 still
    // gives its single entry. Id 31 is not in the list and gets index 0 with an empty name.
    for (const auto& c : cases)
    {
        const SInstrumentEntry entry = GetInstrumentEntry(ids, c.mInstrument, c.mVariation);
        EXPECT_EQ(entry.mIndex, c.mIndex) << c.mInstrument << "/" << c.mVariation;
        EXPECT_EQ(entry.mName, c.mName) << c.mInstrument << "/" << c.mVariation;
        EXPECT_EQ(GetVariationNumberAndName(ids, c.mInstrument, c.mVariation).mIndex, c.mIndex);
    }
    // Ids must be decimal text that fits the integer type. Both functions let the exception out,
    // so a caller with unchecked ids has to catch it.
    EXPECT_THROW(CountVariationEntries({"x"}), std::invalid_argument);
    EXPECT_THROW(GetInstrumentEntry({"99999999999999"}, 0, 0), std::out_of_range);
}

TEST(PresetProductTable, FilePathsAndNames)
{
    PresetDataId id("Basics", "Init", "", "", 0);
    // The path is root, then User or Factory, then pack and name. A slash at the end of the root
    // is not doubled, an empty pack drops its folder, and an empty root gives a relative path.
    EXPECT_EQ(GetPresetFilePath(id, "/root/Tolva-Pre"), "/root/Tolva-Pre/User/Basics/Init");
    EXPECT_EQ(GetPresetFilePath(id, "/root/Tolva-Pre/"), "/root/Tolva-Pre/User/Basics/Init");
    id.mFactory = true;
    id.mPack.clear();
    EXPECT_EQ(GetPresetFilePath(id, "/root"), "/root/Factory/Init");
    EXPECT_EQ(GetPresetFilePath(id, ""), "Factory/Init");

    // Just the exact names "." and ".." are refused, so "..." and ".hidden" pass. The last case
    // passes its length of 3, because without it the string would end at the zero byte and become
    // the valid name "a".
    const std::pair<std::string, bool> names[] = {
        {"Init", true},   {"a b", true},   {".hidden", true}, {"...", true},  {"Ünï", true},
        {"", false},      {".", false},    {"..", false},     {"a/b", false}, {"/", false},
        {"a\\b", false},  {std::string("a\0b", 3), false},
    };
    for (const auto& [name, valid] : names)
        EXPECT_EQ(IsValidPathComponent(name), valid) << name;
}

TEST(PresetProductTable, ReadWholeStream)
{
    std::istringstream empty("");
    EXPECT_EQ(ReadWholeStream(empty), "");
    const std::string big(20000, 'x');
    std::istringstream text("abc" + big);
    // Moves the read position past "ab", which would be lost if the reader did not go back to the
    // start. The whole text is 20003 bytes.
    text.seekg(2);
    EXPECT_EQ(ReadWholeStream(text), "abc" + big) << "from the start, in pieces";

    // A stream that claims more bytes than it delivers.
    struct SLyingBuffer : std::stringbuf
    {
        SLyingBuffer() : std::stringbuf("short") {}
        pos_type seekoff(off_type inOffset, std::ios::seekdir inWay, std::ios::openmode inMode) override
        {
            // tellg asks for an offset of 0 from the current position, so the flag set by a seek
            // to the end has to last through that call. Both then answer 100, although the buffer
            // holds the 5 bytes of "short". A seekoff from the beginning clears the flag and goes
            // to the real buffer.
            mAtEnd = inWay == std::ios::end || (mAtEnd && inWay == std::ios::cur);
            if (mAtEnd)
                return pos_type(100);
            return std::stringbuf::seekoff(inOffset, inWay, inMode);
        }
        bool mAtEnd = false;
    } lying;
    std::istream stream(&lying);
    // Written out instead of using EXPECT_THROW so that the message can be compared too.
    try
    {
        ReadWholeStream(stream);
        ADD_FAILURE() << "no exception";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Failed to read file.");
    }
}

TEST_F(PresetUtilsTest, ConvertOnePreset)
{
    PresetData preset = presettest::MakePreset("Somewhere", "Air");
    preset.mId.mType = "Atmospheres";
    preset.mChildren = {PresetDataId("Designer C", "c", "Leads", "", 0)};
    // The tables are applied by exact name: "Atmospheres" becomes "Pad" and the child's "Designer
    // C" becomes "Ambient Soundscapes", while "Somewhere" has no entry and stays. The factory flag
    // is set on the preset and on its child.
    ConvertOnePreset(preset, kFactoryConversionTypes, kFactoryConversionPacks);
    EXPECT_TRUE(preset.mId.mFactory);
    EXPECT_EQ(preset.mId.mType, "Pad");
    EXPECT_EQ(preset.mId.mPack, "Somewhere");
    EXPECT_TRUE(preset.mChildren[0].mFactory);
    EXPECT_EQ(preset.mChildren[0].mPack, "Ambient Soundscapes");
    EXPECT_EQ(preset.mChildren[0].mType, "Leads") << "children keep their types";
    EXPECT_THAT(mSink.Text(), ::testing::ContainsRegex("PresetUtils:[0-9]+ \\[ ConvertOnePreset \\] Convert file p : Air "
                                                       ".* \\(User\\) to  p : Air .*\\(Factory\\)"));

    // One lookup per preset; an empty key matches everything.
    PresetData typo = presettest::MakePreset("p", "n");
    typo.mId.mType = "Keybaords";
    ConvertOnePreset(typo, kFactoryConversionTypes, {});
    EXPECT_EQ(typo.mId.mType, "Keyboards");
    // The empty key wins here even though "Keyboards" has an entry of its own.
    ConvertOnePreset(typo, {{"", "Any"}, {"Keyboards", "Keys"}}, {});
    EXPECT_EQ(typo.mId.mType, "Any");
}

TEST_F(PresetUtilsTest, ConvertFolderToFactory)
{
    const std::string folder = mDir.Path() + "/convert/Tolva-Pre/Incoming";
    // Stores a preset in its serialized form at pack/name below the incoming folder, the layout
    // the conversion walks.
    auto write = [&](const std::string& inRelative, PresetData inPreset) {
        std::ostringstream text;
        SerializePreset(text, inPreset);
        WriteFile(folder + "/" + inRelative, text.str());
    };
    PresetData hit = presettest::MakePreset("Designer A", "Hit");
    hit.mId.mType = "Percussive";
    write("Designer A/Hit", hit);
    PresetData clap = presettest::MakePreset("Other", "Clap");
    clap.mId.mType = "Percussion";
    write("Other/Clap", clap);
    // The log names this file as "Other" and "Broken", so the name reported is the file name
    // without its extension. It must not stop the other two files from being converted.
    WriteFile(folder + "/Other/Broken.txt", "not a preset");

    ConvertFolderToFactory(folder, kFactoryConversionTypes, kFactoryConversionPacks);
    EXPECT_EQ(mSink.LinesContaining("Invalid preset : could not read data ").size(), 2u)
        << "the file reader and the conversion each report it";
    EXPECT_TRUE(Logged("[ ConvertFolderToFactory ] Invalid preset : could not read data \"Other\" \"Broken\""));

    // The result goes to a Factory folder beside the incoming one. Packs are renamed on the way,
    // so "Designer A/Hit" is found under "Ambient Soundscapes".
    const std::string target = mDir.Path() + "/convert/Tolva-Pre/Factory";
    PresetData read;
    ASSERT_TRUE(ReadPresetFile(target + "/Ambient Soundscapes/Hit", read, false, false));
    EXPECT_TRUE(read.mId.mFactory);
    EXPECT_EQ(read.mId.mType, "Percussive");
    ASSERT_TRUE(ReadPresetFile(target + "/Other/Clap", read, false, false));
    EXPECT_EQ(read.mId.mType, "Percussive") << "both spellings end the same";
}

// The one rule for paths from outside records: a preset four names below the presets root. A link
// the user made in the folders to a folder of their own is kept as written (below the resolved
// root); one that leads back into the folders, or another way to the root, gives the place it
// leads to; anything leading elsewhere, the root itself and the folders on the way are refused.
TEST_F(PresetUtilsTest, ResolveBelowTakesPresetsOfTheFolderOnly)
{
    // The temporary folder may itself be reached through a link. The expected values are compared
    // as text with resolved paths, so the base has to be resolved first.
    const fs::path base = fs::canonical(mDir.Path());
    const fs::path root = base / "presets";
    const fs::path user = root / "Tolva-Pre" / "User";
    WriteFile((user / "Bank" / "Warm").string(), "x");
    WriteFile((base / "synced" / "Bank" / "Cold").string(), "x");
    WriteFile((base / "Documents" / "Warm Take (copy)").string(), "x");
    // Four kinds of link: Synced leads out of the root, Alias back into it, Loop to itself so that
    // it can never be resolved, and root-alias is a second way to the root.
    fs::create_directory_symlink(base / "synced" / "Bank", user / "Synced");
    fs::create_directory_symlink(user / "Bank", user / "Alias");
    fs::create_directory_symlink(user / "Loop", user / "Loop");
    fs::create_directory_symlink(root, base / "root-alias");

    struct SCase
    {
        std::string mPath;
        // An empty string means that the path is refused.
        std::string mExpected;
    };
    const std::string warm = (user / "Bank" / "Warm").string();
    // Depth is counted in names below the root: Tolva-Pre, User, Bank and Warm make four, so Bank
    // alone is too short and Warm/More too long. The files New and Later do not exist and are
    // still accepted. Synced/../Cold is refused on either reading: as text it is User/Cold, three
    // names deep, and through the link it lies outside the root.
    const std::vector<SCase> cases{
        {warm, warm},
        {(user / "Bank" / "New").string(), (user / "Bank" / "New").string()},
        {(user / "Synced" / "Cold").string(), (user / "Synced" / "Cold").string()},
        {(user / "Synced" / "Later").string(), (user / "Synced" / "Later").string()},
        {(user / "Alias" / "Warm").string(), warm},
        {(base / "root-alias" / "Tolva-Pre" / "User" / "Bank" / "Warm").string(), warm},
        {(user / "Bank" / ".." / "Bank" / "Warm").string(), warm},
        {(user / "Loop" / "Warm").string(), (user / "Loop" / "Warm").string()},
        {(base / "Documents" / "Warm Take (copy)").string(), ""},
        {(root / ".." / "Documents" / "Warm Take (copy)").string(), ""},
        {(user / "Synced" / ".." / ".." / ".." / "Documents" / "Warm Take (copy)").string(), ""},
        {(user / "Synced" / ".." / "Cold").string(), ""},
        {root.string(), ""},
        {root.string() + "/", ""},
        {user.string(), ""},
        {(user / "Bank").string(), ""},
        {(user / "Bank" / "Warm" / "More").string(), ""},
        {(user / "Bank").string() + "/", ""},
        {"Tolva-Pre/User/Bank/Warm", ""},
        {"", ""},
    };
    // Each spelling of the root must give the same answers. Even with root-alias as the folder,
    // the results lie below the resolved root.
    for (const std::string& folder : {root.string(), root.string() + "/", (base / "root-alias").string()})
        for (const SCase& c : cases)
            EXPECT_EQ(ResolveBelow(folder, c.mPath, kPresetDepth), c.mExpected) << folder << " : " << c.mPath;
    EXPECT_EQ(ResolveBelow("", warm, kPresetDepth), "");
    // The depth is relative to the folder passed in: from User, Bank/Warm is two names, so 2
    // accepts it and kPresetDepth does not.
    EXPECT_EQ(ResolveBelow(user.string(), warm, 2), warm);
    EXPECT_EQ(ResolveBelow(user.string(), warm, kPresetDepth), "");
}

// Gone only when the nearest folder on the way that is there can be listed; a folder that cannot
// be read now, or a linked one whose target is not there (a drive not mounted), keeps the preset.
TEST_F(PresetUtilsTest, APresetFileIsGoneOnlyWhenItsFolderSaysSo)
{
    const fs::path user = fs::path(mDir.Path()) / "presets" / "Tolva-Pre" / "User";
    const fs::path bank = user / "Bank";
    WriteFile((bank / "Warm").string(), "x");

    // A bank folder of mode 000, or one that can be searched but not listed, for a user whom modes
    // bind (root is not): its files are not gone, nor is one it may hold.
    const auto keptUnder = [&](mode_t inMode) {
        // Warm exists and Deleted never did, but with the folder closed neither may be called
        // gone. The answer is a bool and not an EXPECT because under root it is worked out in a
        // forked child, which can pass back just its exit code.
        const auto kept = [&] {
            return !IsPresetFileGone((bank / "Warm").string()) && !IsPresetFileGone((bank / "Deleted").string());
        };
        bool result = false;
        if (geteuid() == 0)
        {
            // The mode is set in the prepare step because RunAsNobody first opens the whole tree
            // and would undo a mode set earlier.
            result = presettest::RunAsNobody(mDir.Path(), kept, [&] { chmod(bank.c_str(), inMode); });
        }
        else
        {
            chmod(bank.c_str(), inMode);
            result = kept();
        }
        // Opens the folder again for the steps that follow, which write into it.
        chmod(bank.c_str(), 0755);
        return result;
    };
    // These two calls come before the links are made. Under root, RunAsNobody walks the tree with
    // is_directory calls that throw on a link leading to itself.
    EXPECT_TRUE(keptUnder(0));
    // 0311 leaves the owner write and search, and others search alone. Warm can be looked up by
    // name, but the folder cannot be listed to confirm that Deleted is missing.
    EXPECT_TRUE(keptUnder(0311));

    WriteFile((user / "Flat").string(), "x");
    fs::create_directories(mDir.Path() + "/drive/Bank");
    fs::create_directory_symlink(mDir.Path() + "/drive/Bank", user / "Drive");
    fs::create_symlink(mDir.Path() + "/drive/Bank/Cold", bank / "Cold");
    fs::create_directory_symlink(user / "Loop", user / "Loop");
    // Leaves the Drive folder link and the Cold file link pointing at nothing, like a drive that
    // is not mounted.
    fs::remove_all(mDir.Path() + "/drive");
    struct SCase
    {
        fs::path mPath;
        bool mGone;
    };
    // Removed Bank is missing, but User can be listed and does not hold it, so the preset is gone.
    // Flat is a plain file where a folder is needed, which also counts as gone. A dangling link, a
    // loop or an empty path proves nothing and keeps the preset.
    for (const SCase& c : {SCase{bank / "Warm", false}, SCase{bank / "Deleted", true},
                           SCase{user / "Removed Bank" / "Warm", true}, SCase{user / "Flat" / "Warm", true},
                           SCase{user / "Drive" / "Warm", false}, SCase{bank / "Cold", false},
                           SCase{user / "Loop" / "Warm", false}, SCase{fs::path(), false}})
        EXPECT_EQ(IsPresetFileGone(c.mPath.string()), c.mGone) << c.mPath;
}

} // namespace PresetUtils_test
} // namespace
