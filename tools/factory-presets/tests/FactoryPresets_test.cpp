// The factory presets as the build generated them.
#include "tools/factory-presets/FactoryPresetGenerator.h"

#include "basictools/Resources.h"
#include "basictools/tests/TestSupport.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "wrapperlib/src/Contents/XMLReader.h"
#include "basictools/XmlTools.h"
#include "wrapperlib/tests/ContentFiles.h"
#include "wrapperlib/tests/TestParamController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace FactoryPresets_test {

using Corvane::JuceCorvaneLib::PresetData;
namespace fs = std::filesystem;

namespace {

const std::string kGenerated = TOLVA_FACTORY_PRESETS;
// Built from kGenerated, so it has to stay below it: constants of one source file are initialised
// in the order they are written.
const std::string kFactory = kGenerated + "/Tolva-Pre/Factory";

PresetData ReadRecord(const std::string& inBytes)
{
    PresetData preset;
    std::istringstream stream(inBytes);
    Corvane::JuceCorvaneLib::DeserializePreset(stream, preset);
    return preset;
}

std::vector<fs::path> PresetFiles()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(kFactory))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    // Directory iteration has no fixed order; sorting makes failures come in the same order on
    // each run.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

// Takes each generated file, compares its identity with its place in the folder tree, then writes
// the record again and expects the same bytes.
TEST(FactoryPresets, EachFileReadsBackWhereItLiesAndReserialisesToItsBytes)
{
    const std::vector<fs::path> files = PresetFiles();
    // Stops the test when a file is missing or left over, since the loop below looks only at files
    // that exist.
    ASSERT_EQ(files.size(), factorypresets::FactoryPresetTable().size());
    for (const fs::path& file : files)
    {
        const std::string bytes = testsupport::ReadFile(file.string());
        const PresetData preset = ReadRecord(bytes);
        // The last path component is the name and the folder above it the pack, as
        // WriteFactoryPresets lays them out.
        EXPECT_EQ(preset.mId.mName, file.filename().string());
        EXPECT_EQ(preset.mId.mPack, file.parent_path().filename().string());
        EXPECT_TRUE(preset.mId.mFactory) << file;
        EXPECT_EQ(preset.mId.mInstrumentId, 30) << file;
        EXPECT_EQ(preset.mId.mInstrumentVersion, "1.1.0.388") << file;
        EXPECT_EQ(preset.mId.mTimeLastSave, factorypresets::kSaveTime) << file;
        EXPECT_EQ(preset.mId.mVariation, 0) << file;
        std::ostringstream again;
        Corvane::JuceCorvaneLib::SerializePreset(again, preset);
        // Equal bytes show that reading the record lost nothing that writing it needs.
        EXPECT_EQ(again.str(), bytes) << file;
    }
}

TEST(FactoryPresets, FilesAreWhatTheCurrentContentsFileGives)
{
    // The generator reads the contents file as a freshly loaded module does.
    Corvane::WrapperLib::test::ResetTables();
    const std::vector<PresetData> built = factorypresets::BuildFactoryPresets(TOLVA_CONTENTS_FILE);
    // Reset again, so that what this load put into the shared tables does not carry over into
    // later tests.
    Corvane::WrapperLib::test::ResetTables();
    ASSERT_EQ(built.size(), factorypresets::FactoryPresetTable().size());
    std::set<std::string> keys;
    for (const PresetData& preset : built)
    {
        const std::string path = kFactory + "/" + preset.mId.mPack + "/" + preset.mId.mName;
        // Whole records are compared, so a changed default in the contents file shows up even
        // where no table row names the parameter.
        EXPECT_EQ(ReadRecord(testsupport::ReadFile(path)), preset) << path << ": generated from an older contents file";
        std::set<std::string> own;
        for (const auto& [key, value] : preset.mValues)
            own.insert(key);
        // The first preset's keys become the reference, and the presets after it are compared with
        // them.
        if (keys.empty())
            keys = own;
        EXPECT_EQ(own, keys) << preset.mId.mName << ": every preset stores the same parameters";
    }
    // The init preset holds the defaults; what is not saved in presets is not there.
    const PresetData& init = built.front();
    EXPECT_EQ(init.mId.mName, "Init");
    EXPECT_EQ(init.mValues.at("Ch1InputGain"), 0.5f);
    // Compared with a tolerance of a few float steps, unlike the values around it, which must
    // match exactly.
    EXPECT_FLOAT_EQ(init.mValues.at("BuildNumber"), 0.00388f);
    // Counting asks for the key without the exception that at() would throw for a missing one.
    EXPECT_EQ(init.mValues.count("MIDI Channel"), 0u);
    EXPECT_EQ(built[1].mValues.at("Ch1EnableHighPass"), 1.0f);
    EXPECT_EQ(built[1].mValues.at("Ch1InputGain"), 0.6f);
    // Item lists store their item's value (the second of two is 1); a setting not made keeps the
    // default item.
    EXPECT_EQ(built[1].mValues.at("Ch1TransformerCircuit"), 0.0f);
    // Index 2 is the third table row, whose setting names "Circuit 2"; being the last item it is
    // stored as 1.
    EXPECT_EQ(built[2].mValues.at("Ch1TransformerCircuit"), 1.0f);
    EXPECT_EQ(built[2].mValues.at("Ch1OutputTrim"), 0.4f);
    EXPECT_EQ(built[4].mValues.at("StereoMode"), 1.0f);
    // The init row has no settings, so this 1 is the default itself.
    EXPECT_EQ(init.mValues.at("Ch1EnableEQ"), 1.0f);
}

// A preset loads its channels as saved, even with the link on: a linked preset plays one setting
// on both channels only when channel 2 stores channel 1's values (phase reverse stays apart).
TEST(FactoryPresets, EveryLinkedPresetStoresChannelTwoAsChannelOne)
{
    // Counts the presets that were really compared, for the check after the loop.
    std::size_t linked = 0;
    for (const fs::path& file : PresetFiles())
    {
        const PresetData preset = ReadRecord(testsupport::ReadFile(file.string()));
        // The switch is stored as a normalised float, so anything below the middle counts as off.
        if (preset.mValues.at("StereoLink") < 0.5f)
            continue;
        ++linked;
        for (const auto& [key, value] : preset.mValues)
        {
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a prefix test.
            if (key.rfind("Ch1", 0) != 0 || key == "Ch1PhaseReverse")
                continue;
            // "Ch1InputGain" loses its first three characters and becomes "Ch2InputGain".
            const auto partner = preset.mValues.find("Ch2" + key.substr(3));
            // Has to be an assertion that stops the test, because the next line dereferences the
            // iterator.
            ASSERT_NE(partner, preset.mValues.end()) << file << ": " << key << " has no channel 2 partner";
            EXPECT_EQ(partner->second, value) << file << ": " << partner->first << " differs from " << key;
        }
    }
    // Without this the test would pass with nothing compared if no preset had the link on.
    EXPECT_GT(linked, 0u) << "no factory preset has the link on";
}

TEST(FactoryPresets, FeaturedListNamesTheInitPresetFirstAndEveryItemExists)
{
    XMLReader list(kGenerated + "/Tolva-Pre/presets.featured.xml");
    ASSERT_TRUE(list.IsValid());
    std::vector<std::string> paths;
    for (xml_tools::ChildNodeIterator it(list.GetRootNode(), "item"); it; ++it)
        paths.push_back(xml_tools::GetRequiredAttributeValue(*it, "path"));
    ASSERT_EQ(paths.size(), factorypresets::FactoryPresetTable().size());
    EXPECT_EQ(paths.front(), "/Tolva-Pre/Factory/Basics/Init");
    // The listed paths begin with a slash, so they are appended to the folder directly.
    for (const std::string& path : paths)
        EXPECT_TRUE(fs::is_regular_file(kGenerated + path)) << path;
}

TEST(FactoryPresets, InitPresetLoadsFromAFreshPresetsRoot)
{
    testsupport::TempDir dir;
    testsupport::ScopedEnv home("HOME", dir.Path() + "/home");
    testsupport::ScopedEnv data("XDG_DATA_HOME", dir.Path() + "/data");
    // Dropped after the environment is redirected, so that the next use creates an instance under
    // the new variables instead of reusing one from an earlier test.
    CSingleton<Corvane::Resources>::deleteInstance();
    const std::string root = dir.Path() + "/data/Corvane/Presets";
    fs::create_directories(root);
    // Copies the generated tree into the empty presets root, so the product folder lies directly
    // below it.
    fs::copy(kGenerated, root, fs::copy_options::recursive);

    Corvane::WrapperLib::Testing::TestParamController component;
    ASSERT_TRUE(component.LoadFactoryInitPreset());
    EXPECT_EQ(component.GetInitPreset().mId.mName, "Init");
    EXPECT_EQ(component.GetInitPreset().mId.mPack, "Basics");
    // The generator puts its list inside the product folder, so a list directly under the root
    // does not come from WriteFactoryPresets.
    EXPECT_TRUE(fs::is_regular_file(root + "/presets.featured.xml")) << "the shared list was made";
    EXPECT_FALSE(fs::exists(root + "/Tolva-Pre/User"));
    // The instance created under the temporary folders must not outlive them into the next test.
    CSingleton<Corvane::Resources>::deleteInstance();
}

} // namespace FactoryPresets_test
} // namespace
