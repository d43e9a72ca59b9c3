// Preset archives as the settings menu uses them: the export of 1,000 generated presets into one
// archive, and the import of that archive into an index that already holds 10,000 presets (each
// imported preset is looked up, saved as a user preset and entered into the index). After each
// import its pack is deleted again, outside the timing, so that every import meets 10,000. The
// same import without an index shows the share of the file saves.
#include "jucecorvanelib/src/PresetManager/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/tests/PresetBrowser/PresetBrowserTestSupport.h"
#include "jucecorvanelib/tests/PresetManager/FakePresetParams.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {

constexpr int kIndexedPresets = 10000;
constexpr int kIndexedPacks = 100;
constexpr int kExchangedPresets = 1000;
constexpr int kValuesPerPreset = 150;
const std::string kImportedPack = "Imported";

// A preset of this product with a full set of values, as the plug-in saves them.
PresetData MakePreset(const std::string& inPack, const std::string& inName, int inSeed)
{
    PresetData preset;
    PresetDataId& id = preset.mId;
    id.mInstrumentId = PresetUtils::GetCurrentInstrumentId();
    id.mSoundDesigner = "Designer";
    id.mPack = inPack;
    id.mName = inName;
    id.mType = inSeed % 3 == 0 ? "Standard" : "Processed";
    id.mCharacteristics = {inSeed % 4 == 0 ? "Warm" : "Bright", inSeed % 5 == 0 ? "Vintage" : "Clean"};
    id.mComment = "Generated preset number " + std::to_string(inSeed);
    for (int value = 0; value < kValuesPerPreset; ++value)
        preset.mValues["Param " + std::to_string(value)] = static_cast<float>((inSeed + value) % 101) / 100.0f;
    preset.mStringValues["Channel 1 label"] = "Vocal";
    preset.mStringValues["Channel 2 label"] = "Guitar";
    return preset;
}

// The index of 10,000 presets in 100 packs, half factory, its manager and the 1,000 presets to
// exchange (none of them in the index). The manager is the tests' one over an empty parameter
// table: the index sets its current preset.
struct SExchangeFixture
{
    SExchangeFixture()
    {
        const std::string product = PresetUtils::kThisProductName;
        for (int i = 0; i < kIndexedPresets; ++i)
        {
            PresetData preset = MakePreset("Pack " + std::to_string(i % kIndexedPacks), "Preset " + std::to_string(i), i);
            preset.mId.mFactory = i % 2 == 0;
            const std::string folder = mTree.Root() + "/" + product + "/" + (preset.mId.mFactory ? "Factory" : "User") +
                                       "/" + preset.mId.mPack;
            Platform::CreateFolders(folder);
            const std::string path = folder + "/" + preset.mId.mName;
            std::ofstream file(path, std::ios::binary);
            SerializePreset(file, preset);
            file.close();
            test::PresetTree::SetTime(path, 1600000000);
        }
        for (int i = 0; i < kExchangedPresets; ++i)
            mPresets.push_back(MakePreset(kImportedPack, "Exchanged " + std::to_string(i), i));
        mArchive = mTree.Root() + "/../exchange.zip";
        mManager.SetPresetsFolder(mTree.Root());
    }
    ~SExchangeFixture() { mManager.SetPresetBrowserController(nullptr); }

    PresetBrowserController& Index()
    {
        if (!mManager.HasPresetBrowserController())
        {
            auto controller = std::make_unique<PresetBrowserController>(mTree.DatabasePath(), &mManager,
                                                                        std::vector<std::string>{mTree.Product()});
            test::PumpMessagesUntil([&] { return !controller->IsUpdatePending(); }, 300000);
            mManager.SetPresetBrowserController(std::move(controller));
        }
        return mManager.GetPresetBrowserController();
    }

    test::PresetTree mTree;
    presettest::TestPresetManager mManager;
    std::vector<PresetData> mPresets;
    std::string mArchive;
};

std::unique_ptr<SExchangeFixture> gFixture;

SExchangeFixture& Fixture()
{
    if (!gFixture)
        gFixture = std::make_unique<SExchangeFixture>();
    return *gFixture;
}

void BM_Export1000Presets(benchmark::State& ioState)
{
    SExchangeFixture& fixture = Fixture();
    for (auto _ : ioState)
        if (!fixture.mManager.Export(fixture.mArchive, fixture.mPresets, {}))
            ioState.SkipWithError("the export failed");
    ioState.counters["archive_MB"] = static_cast<double>(std::filesystem::file_size(fixture.mArchive)) / 1e6;
}
BENCHMARK(BM_Export1000Presets)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Import1000PresetsIntoAnIndexOf10000(benchmark::State& ioState)
{
    SExchangeFixture& fixture = Fixture();
    PresetBrowserController& index = fixture.Index();
    if (index.GetPresetCount() != kIndexedPresets || !fixture.mManager.Export(fixture.mArchive, fixture.mPresets, {}))
    {
        ioState.SkipWithError("the index or the archive could not be made");
        return;
    }
    for (auto _ : ioState)
    {
        std::vector<PresetData> presets;
        SPlaylists playlists;
        IPresetManager::SImportCounts added;
        const bool imported = fixture.mManager.Import(fixture.mArchive, presets, playlists, added);
        ioState.PauseTiming();
        if (!imported || added.mPresets != kExchangedPresets)
            ioState.SkipWithError("not every preset was imported");
        index.DeletePack(kImportedPack);
        if (index.GetPresetCount() != kIndexedPresets)
            ioState.SkipWithError("the imported pack could not be deleted");
        ioState.ResumeTiming();
    }
}
BENCHMARK(BM_Import1000PresetsIntoAnIndexOf10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The baseline: the same import by a manager without an index, which only saves the files.
void BM_Import1000PresetsWithoutIndex(benchmark::State& ioState)
{
    SExchangeFixture& fixture = Fixture();
    if (!fixture.mManager.Export(fixture.mArchive, fixture.mPresets, {}))
    {
        ioState.SkipWithError("the archive could not be made");
        return;
    }
    testsupport::TempDir folder;
    presettest::TestPresetManager manager;
    manager.SetPresetsFolder(folder.Path());
    for (auto _ : ioState)
    {
        std::vector<PresetData> presets;
        SPlaylists playlists;
        IPresetManager::SImportCounts added;
        const bool imported = manager.Import(fixture.mArchive, presets, playlists, added);
        ioState.PauseTiming();
        if (!imported || added.mPresets != kExchangedPresets)
            ioState.SkipWithError("not every preset was imported");
        std::filesystem::remove_all(folder.Path() + "/" + PresetUtils::kThisProductName);
        ioState.ResumeTiming();
    }
}
BENCHMARK(BM_Import1000PresetsWithoutIndex)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane

int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Corvane::JuceCorvaneLib::gFixture.reset();
    return 0;
}
