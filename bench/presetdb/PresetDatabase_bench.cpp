// The preset index on 10,000 generated presets: a first indexing from construction to the end of
// the update, a rescan with nothing changed, each playlist query, a 128 x 128 playlist load, and
// the baseline of reading the 10,000 identities alone.
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/PresetBrowser/PlaylistComponent.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/tests/PresetBrowser/PresetBrowserTestSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {

constexpr int kPresetCount = 10000;
constexpr int kPacks = 100;

// One tree for the whole run: 10,000 presets in 100 packs, half factory, with characteristics.
struct SBenchTree
{
    SBenchTree()
    {
        const std::string product = PresetUtils::kThisProductName;
        PresetData preset;
        PresetDataId& id = preset.mId;
        id.mInstrumentId = PresetUtils::GetCurrentInstrumentId();
        id.mSoundDesigner = "Designer";
        preset.mValues = {{"Gain", 0.5f}, {"Trim", 0.25f}};
        for (int i = 0; i < kPresetCount; ++i)
        {
            id.mFactory = i % 2 == 0;
            id.mPack = "Pack " + std::to_string(i % kPacks);
            id.mName = "Preset " + std::to_string(i);
            id.mType = i % 3 == 0 ? "Standard" : "Processed";
            id.mCharacteristics = {i % 4 == 0 ? "Warm" : "Bright", i % 5 == 0 ? "Vintage" : "Clean"};
            const std::string folder =
                mTree.Root() + "/" + product + "/" + (id.mFactory ? "Factory" : "User") + "/" + id.mPack;
            Platform::CreateFolders(folder);
            const std::string path = folder + "/" + id.mName;
            std::ofstream file(path, std::ios::binary);
            SerializePreset(file, preset);
            file.close();
            test::PresetTree::SetTime(path, 1600000000);
            mPaths.push_back(path);
        }
    }
    test::PresetTree mTree;
    std::vector<std::string> mPaths;
};

// Built on first use, destroyed by main before JUCE shuts down.
std::unique_ptr<SBenchTree> gTree;

SBenchTree& Tree()
{
    if (!gTree)
        gTree = std::make_unique<SBenchTree>();
    return *gTree;
}

std::unique_ptr<PresetBrowserController> Index()
{
    auto controller = std::make_unique<PresetBrowserController>(Tree().mTree.DatabasePath(), nullptr,
                                                                std::vector<std::string>{PresetUtils::kThisProductName});
    test::PumpMessagesUntil([&] { return !controller->IsUpdatePending(); }, 120000);
    return controller;
}

void BM_FirstIndexing(benchmark::State& ioState)
{
    Tree();
    for (auto _ : ioState)
    {
        ioState.PauseTiming();
        std::remove(Tree().mTree.DatabasePath().c_str());
        std::remove((Tree().mTree.DatabasePath() + "-wal").c_str());
        std::remove((Tree().mTree.DatabasePath() + "-shm").c_str());
        ioState.ResumeTiming();
        auto controller = Index();
        benchmark::DoNotOptimize(controller->GetPresetCount());
        ioState.PauseTiming();
        if (controller->GetPresetCount() != kPresetCount)
            ioState.SkipWithError("not every preset was indexed");
        controller.reset();
        ioState.ResumeTiming();
    }
}
BENCHMARK(BM_FirstIndexing)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RescanNothingChanged(benchmark::State& ioState)
{
    Index();
    for (auto _ : ioState)
        benchmark::DoNotOptimize(Index());
}
BENCHMARK(BM_RescanNothingChanged)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadIdentitiesAlone(benchmark::State& ioState)
{
    for (auto _ : ioState)
        for (const std::string& path : Tree().mPaths)
        {
            PresetDataId id;
            benchmark::DoNotOptimize(ReadPresetIdFromFile(path, id));
        }
}
BENCHMARK(BM_ReadIdentitiesAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

// A controller over the indexed tree with 128 playlists of 128 filled places.
struct SPlaylistFixture
{
    SPlaylistFixture() : mController(Index())
    {
        SPlaylists playlists;
        for (int p = 0; p < 128; ++p)
        {
            SPlaylistInfo playlist;
            playlist.mIndex = p;
            playlist.mName = "Playlist " + std::to_string(p);
            for (int k = 0; k < 128; ++k)
                playlist.mPresets.push_back(SPresetInfo{k, Tree().mPaths[static_cast<std::size_t>((p * 128 + k) % kPresetCount)]});
            playlists.mPlaylists.push_back(std::move(playlist));
        }
        mPlaylists = std::move(playlists);
    }
    std::unique_ptr<PresetBrowserController> mController;
    SPlaylists mPlaylists;
};

std::unique_ptr<SPlaylistFixture> gPlaylists;

SPlaylistFixture& Playlists()
{
    if (!gPlaylists)
        gPlaylists = std::make_unique<SPlaylistFixture>();
    return *gPlaylists;
}

void BM_LoadPlaylists128x128(benchmark::State& ioState)
{
    SPlaylistFixture& fixture = Playlists();
    // No file is written per change here: the load runs as the update runs it.
    const std::string file = PlaylistComponent::sPlaylistConfFile;
    PlaylistComponent::sPlaylistConfFile.clear();
    for (auto _ : ioState)
    {
        fixture.mController->DeleteAllPlaylists();
        PlaylistComponent::LoadFromFileIntoDB(fixture.mController.get(), fixture.mPlaylists, false);
    }
    PlaylistComponent::sPlaylistConfFile = file;
}
BENCHMARK(BM_LoadPlaylists128x128)->Unit(benchmark::kMillisecond)->Iterations(3);

template <typename Query>
void RunPlaylistQuery(benchmark::State& ioState, Query inQuery)
{
    SPlaylistFixture& fixture = Playlists();
    if (fixture.mController->GetPlaylists().size() != 128)
    {
        const std::string file = PlaylistComponent::sPlaylistConfFile;
        PlaylistComponent::sPlaylistConfFile.clear();
        PlaylistComponent::LoadFromFileIntoDB(fixture.mController.get(), fixture.mPlaylists, false);
        PlaylistComponent::sPlaylistConfFile = file;
    }
    for (auto _ : ioState)
        inQuery(*fixture.mController);
}

void BM_GetPlaylists(benchmark::State& ioState)
{
    RunPlaylistQuery(ioState, [](PresetBrowserController& inController) {
        benchmark::DoNotOptimize(inController.GetPlaylists());
    });
}
BENCHMARK(BM_GetPlaylists)->Unit(benchmark::kMicrosecond);

void BM_GetPlaylistPresets(benchmark::State& ioState)
{
    RunPlaylistQuery(ioState, [](PresetBrowserController& inController) {
        benchmark::DoNotOptimize(inController.GetPlaylistPresets(64));
    });
}
BENCHMARK(BM_GetPlaylistPresets)->Unit(benchmark::kMicrosecond);

void BM_GetPlaylistsOfPreset(benchmark::State& ioState)
{
    RunPlaylistQuery(ioState, [](PresetBrowserController& inController) {
        benchmark::DoNotOptimize(inController.GetPlaylistsOfPreset(Tree().mPaths[5000]));
    });
}
BENCHMARK(BM_GetPlaylistsOfPreset)->Unit(benchmark::kMicrosecond);

void BM_GetPlaylistEndIndex(benchmark::State& ioState)
{
    RunPlaylistQuery(ioState, [](PresetBrowserController& inController) {
        benchmark::DoNotOptimize(inController.GetPlaylistEndIndex(64));
    });
}
BENCHMARK(BM_GetPlaylistEndIndex)->Unit(benchmark::kMicrosecond);

void BM_GetNewPlaylistIndex(benchmark::State& ioState)
{
    RunPlaylistQuery(ioState, [](PresetBrowserController& inController) {
        benchmark::DoNotOptimize(inController.GetNewPlaylistIndex());
    });
}
BENCHMARK(BM_GetNewPlaylistIndex)->Unit(benchmark::kMicrosecond);

void BM_SavePlaylistFile128x128(benchmark::State& ioState)
{
    RunPlaylistQuery(ioState, [](PresetBrowserController& inController) {
        benchmark::DoNotOptimize(PlaylistComponent::SaveToFile(&inController));
    });
}
BENCHMARK(BM_SavePlaylistFile128x128)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane

int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Corvane::JuceCorvaneLib::gPlaylists.reset();
    Corvane::JuceCorvaneLib::gTree.reset();
    return 0;
}
