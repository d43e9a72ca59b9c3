// The preset index on 10,000 generated presets: a first indexing from construction to the end of
// the update, a rescan with nothing changed, each playlist query, a 128 x 128 playlist load, and
// the baseline of reading the 10,000 identities alone; then the browser's queries (median and
// p95) beside a bare scan of the preset keys.
#include "bench/support/PresetBenchTree.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/widgets/browser/PlaylistComponent.h"
#include "jucecorvanelib/src/widgets/browser/SmartFilledVariants.h"
#include "jucecorvanelib/tests/PresetBrowser/PresetBrowserTestSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {

using bench::kPresetCount;
using bench::kPacks;
using bench::SPresetBenchTree;

// Built on first use, destroyed by main before JUCE shuts down.
std::unique_ptr<SPresetBenchTree> gTree;

// Built on demand, so a run filtered to benchmarks that need no tree doesn't pay for generating
// it. The reference holds until main resets gTree.
SPresetBenchTree& Tree()
{
    if (!gTree)
        gTree = std::make_unique<SPresetBenchTree>();
    return *gTree;
}

// Each call makes a new controller that the caller owns. Whether this is a first indexing or a
// rescan depends on what the database file already holds, which is why BM_FirstIndexing deletes it
// and BM_RescanNothingChanged fills it.
std::unique_ptr<PresetBrowserController> Index()
{
    return bench::IndexPresetBenchTree(Tree());
}

void BM_FirstIndexing(benchmark::State& ioState)
{
    // Generates the preset files before the loop, so their cost stays out of the first pass.
    Tree();
    for (auto _ : ioState)
    {
        ioState.PauseTiming();
        // The database goes together with its write-ahead log and shared-memory file, so that no
        // state of an earlier pass is left and the indexing starts from nothing. A file that isn't
        // there only makes std::remove return an error, which is ignored.
        std::remove(Tree().mTree.DatabasePath().c_str());
        std::remove((Tree().mTree.DatabasePath() + "-wal").c_str());
        std::remove((Tree().mTree.DatabasePath() + "-shm").c_str());
        ioState.ResumeTiming();
        auto controller = Index();
        benchmark::DoNotOptimize(controller->GetPresetCount());
        ioState.PauseTiming();
        // Checked with the clock paused. An index that misses presets would show up as a good
        // time, so it is reported as an error instead.
        if (controller->GetPresetCount() != kPresetCount)
            ioState.SkipWithError("not every preset was indexed");
        // Destroyed while the clock is paused: closing the controller isn't part of the first
        // indexing, and the next pass removes the files only after this controller is gone.
        controller.reset();
        ioState.ResumeTiming();
    }
}
BENCHMARK(BM_FirstIndexing)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RescanNothingChanged(benchmark::State& ioState)
{
    // Brings the database up to date and drops the controller at once. Without it, a run of this
    // benchmark alone would time a first indexing in its first pass.
    Index();
    // The controller is a temporary that dies at the end of the statement, so its destruction is
    // timed too, unlike in BM_FirstIndexing.
    for (auto _ : ioState)
        benchmark::DoNotOptimize(Index());
}
BENCHMARK(BM_RescanNothingChanged)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadIdentitiesAlone(benchmark::State& ioState)
{
    // One iteration reads all the paths, so its time can be set beside one whole pass of the
    // indexing benchmarks.
    for (auto _ : ioState)
        for (const std::string& path : Tree().mPaths)
        {
            // A new id for each file, so no field carries over from the preset before.
            PresetDataId id;
            benchmark::DoNotOptimize(ReadPresetIdFromFile(path, id));
        }
}
BENCHMARK(BM_ReadIdentitiesAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

// A controller over the indexed tree with 128 playlists of 128 filled places.
struct SPlaylistFixture
{
    // Only prepares the playlists in memory. They reach the database through LoadFromFileIntoDB,
    // in BM_LoadPlaylists128x128 or in RunPlaylistQuery.
    SPlaylistFixture() : mController(Index())
    {
        SPlaylists playlists;
        for (int p = 0; p < 128; ++p)
        {
            SPlaylistInfo playlist;
            playlist.mIndex = p;
            playlist.mName = "Playlist " + std::to_string(p);
            // Places take consecutive paths and wrap at the end of the tree: playlist 78, place 16
            // is 78 * 128 + 16 = 10000, which is path 0 again. The 16,384 places thus use paths 0
            // to 6383 twice and the others once, but no playlist holds the same path twice.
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
    // The name is static and so shared by all benchmarks. It is kept in a local and put back after
    // the loop.
    PlaylistComponent::sPlaylistConfFile.clear();
    for (auto _ : ioState)
    {
        // Empties the playlists first, so that each pass loads into the same state; the deletion
        // is part of the measured time. The last pass leaves its playlists in place for the
        // queries that follow.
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
    // Lets each query benchmark run on its own, without BM_LoadPlaylists128x128 before it. Only
    // the number of playlists is compared, not their contents, and a load needed here happens
    // before the timed loop.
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
        // Playlist 64 lies in the middle of the set; its places were given paths 64 * 128 = 8192
        // to 8319.
        benchmark::DoNotOptimize(inController.GetPlaylistPresets(64));
    });
}
BENCHMARK(BM_GetPlaylistPresets)->Unit(benchmark::kMicrosecond);

void BM_GetPlaylistsOfPreset(benchmark::State& ioState)
{
    RunPlaylistQuery(ioState, [](PresetBrowserController& inController) {
        // Path 5000 is in two playlists: 39 * 128 + 8 = 5000 puts it in playlist 39, place 8, and
        // after the wrap 117 * 128 + 24 = 15000 puts it in playlist 117, place 24.
        benchmark::DoNotOptimize(inController.GetPlaylistsOfPreset(Tree().mPaths[5000]));
    });
}
BENCHMARK(BM_GetPlaylistsOfPreset)->Unit(benchmark::kMicrosecond);

void BM_GetPlaylistEndIndex(benchmark::State& ioState)
{
    RunPlaylistQuery(ioState, [](PresetBrowserController& inController) {
        // All 128 places of this playlist are filled, so there is no gap before its end.
        benchmark::DoNotOptimize(inController.GetPlaylistEndIndex(64));
    });
}
BENCHMARK(BM_GetPlaylistEndIndex)->Unit(benchmark::kMicrosecond);

void BM_GetNewPlaylistIndex(benchmark::State& ioState)
{
    RunPlaylistQuery(ioState, [](PresetBrowserController& inController) {
        // Asked while the indices 0 to 127 are all taken.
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

// ---- queries of the browser on the indexed tree: each filter runs its result query, the four
// panels' name lists and the category buttons' query.

struct SQueryFixture
{
    // Attaches the fake panels to the controller, then adds the data that the queries need. All
    // benchmarks using the fixture share this state, so it is set up only once.
    SQueryFixture() : mController(Index())
    {
        mController->SetPresetBrowser(&mBrowser);
        mController->SetPlaylistsPanel(&mPlaylists);
        mController->SetFilterPanels(&mPacks, &mTypes, &mCharacteristics, &mVariations, &mSynthVariations);
        // A featured order for a tenth of the presets.
        Database& database = mController->GetConnection();
        // Written straight to the rows, so no preset file changes. Key 20 gets featured index 20,
        // while key 21 keeps what it had.
        database.execute("UPDATE Preset_Id SET featured_idx = key_id WHERE key_id % 10 = 0");
        // Marks one key in seven; a key divisible by 70 is both a favourite and featured.
        database.execute("UPDATE Preset_Id SET favorite = 1 WHERE key_id % 7 = 0");
        // The playlist is saved before presets are added to its index 0. Only even places are
        // filled, 64 of 128, so BM_ShowPlaylist meets a list with gaps. Place 10 holds path 370,
        // and the last, place 126, holds path 4662, well inside the tree.
        mController->SavePlaylist("Bench", 0);
        for (int place = 0; place < 128; place += 2)
            mController->AddPresetToPlaylist(Tree().mPaths[static_cast<std::size_t>(place * 37)], 0, place);
    }
    // The controller is declared first and therefore destroyed last, after the browser and the
    // panels it points to. They have to be detached here, while they still exist.
    ~SQueryFixture()
    {
        mController->DetachPanels();
        mController->SetPlaylistsPanel(nullptr);
    }
    // Replaces all three selections at once. An empty set clears what the previous benchmark left
    // in the shared panels, so each query names its complete selection. The two variation panels
    // are not touched.
    void Select(std::set<std::string> inPacks, std::set<std::string> inTypes, std::set<std::string> inCharacteristics)
    {
        mPacks.mSelected = std::move(inPacks);
        mTypes.mSelected = std::move(inTypes);
        mCharacteristics.mSelected = std::move(inCharacteristics);
    }
    // Has to stay ahead of the panels, whose initialisers below use it.
    std::unique_ptr<PresetBrowserController> mController;
    test::FakeBrowser mBrowser;
    test::FakePlaylistPanel mPlaylists;
    test::FakeFilterPanel mPacks{mController, "Packs", "pi.pack", test::FakeFilterPanel::EKind::kPacks};
    test::FakeFilterPanel mTypes{mController, "Types", "pi.type"};
    test::FakeFilterPanel mCharacteristics{mController, "Characteristics", "",
                                           test::FakeFilterPanel::EKind::kCharacteristics};
    test::FakeFilterPanel mVariations{mController, "Variations", "pi.instrument_variation_key_id"};
    test::FakeFilterPanel mSynthVariations{mController, "Variations", "pi.instrument_variation_key_id"};
};

std::unique_ptr<SQueryFixture> gQueries;

SQueryFixture& Queries()
{
    if (!gQueries)
        gQueries = std::make_unique<SQueryFixture>();
    return *gQueries;
}

// The library passes one value per repetition. The values are sorted in a copy and one of them is
// picked without interpolation: with 15 repetitions the position is 0.95 * 14 = 13.3, cut to 13,
// which is the second largest. An empty list gives 0.
double Percentile95(const std::vector<double>& inValues)
{
    std::vector<double> sorted = inValues;
    std::sort(sorted.begin(), sorted.end());
    return sorted.empty() ? 0.0 : sorted[static_cast<std::size_t>(0.95 * static_cast<double>(sorted.size() - 1))];
}

// Seconds per bare scan of the preset keys in its last repetition: each query reports its time
// as a multiple of it ("x_scan"), which varies less with the machine's load than the time itself.
double gBareScanSeconds = 0.0;

template <typename Query>
double TimeIterations(benchmark::State& ioState, SQueryFixture& ioFixture, Query inQuery)
{
    // Measured with a clock of its own because the caller needs the seconds inside the benchmark,
    // to form the ratio to the bare scan. The result is the mean per iteration, and the lower
    // limit of 1 keeps the division valid when no iteration ran.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : ioState)
        inQuery(ioFixture);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / static_cast<double>(std::max<benchmark::IterationCount>(ioState.iterations(), 1));
}

template <typename Query>
void RunBrowserQuery(benchmark::State& ioState, Query inQuery)
{
    SQueryFixture& fixture = Queries();
    const double seconds = TimeIterations(ioState, fixture, inQuery);
    // Read once, after the last pass. A query that leaves the model alone reports the rows of an
    // earlier filter.
    ioState.counters["rows"] = static_cast<double>(fixture.mController->GetModel().mRows.size());
    // Left out when the bare scan hasn't run, for instance because it was filtered out on the
    // command line. With a scan of 0.002 s, a query of 0.009 s gives 4.5.
    if (gBareScanSeconds > 0.0)
        ioState.counters["x_scan"] = seconds / gBareScanSeconds;
}

using Args = PresetBrowserController::SFilterArgs;
// The arguments shared by most filters below. The benchmarks of other orders write out their own
// set, so that the difference from this one shows at the call.
const Args kByName{false, 2, 1, false, 2, false};

// Fifteen repetitions give the median and p95 enough values. Only the aggregates are printed: the
// library's own, among them the median, and the added p95.
#define TOLVA_QUERY_BENCH(name) \
    BENCHMARK(name)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true) \
        ->ComputeStatistics("p95", Percentile95)

void BM_BareScanOfPresetIds(benchmark::State& ioState)
{
    SQueryFixture& fixture = Queries();
    std::uint64_t count = 0;
    // Registered ahead of the queries that divide by its result. Each repetition overwrites the
    // value, so the last one counts.
    gBareScanSeconds = TimeIterations(ioState, fixture, [&count](SQueryFixture& inFixture) {
        // Set back in each pass; otherwise the rows counter would give the sum over all passes
        // instead of one scan.
        count = 0;
        inFixture.mController->GetConnection().execute("SELECT key_id FROM Preset_Id", {},
                                                       [&count](const DatabaseRow&) { ++count; });
        benchmark::DoNotOptimize(count);
    });
    ioState.counters["rows"] = static_cast<double>(count);
}
TOLVA_QUERY_BENCH(BM_BareScanOfPresetIds);

void BM_FilterNothingSelected(benchmark::State& ioState)
{
    RunBrowserQuery(ioState, [](SQueryFixture& inFixture) {
        // Selecting inside the query costs little and makes the result independent of the
        // benchmark that ran before.
        inFixture.Select({}, {}, {});
        inFixture.mController->filterPresetList("", kByName);
    });
}
TOLVA_QUERY_BENCH(BM_FilterNothingSelected);

void BM_FilterSearch(benchmark::State& ioState)
{
    RunBrowserQuery(ioState, [](SQueryFixture& inFixture) {
        inFixture.Select({}, {}, {});
        inFixture.mController->filterPresetList("preset 12", kByName);
    });
}
TOLVA_QUERY_BENCH(BM_FilterSearch);

void BM_FilterPackAndType(benchmark::State& ioState)
{
    RunBrowserQuery(ioState, [](SQueryFixture& inFixture) {
        inFixture.Select({"Pack 7"}, {"Standard"}, {});
        inFixture.mController->filterPresetList("", kByName);
    });
}
TOLVA_QUERY_BENCH(BM_FilterPackAndType);

void BM_FilterTwoCharacteristics(benchmark::State& ioState)
{
    RunBrowserQuery(ioState, [](SQueryFixture& inFixture) {
        inFixture.Select({}, {}, {"Warm", "Vintage"});
        inFixture.mController->filterPresetList("", kByName);
    });
}
TOLVA_QUERY_BENCH(BM_FilterTwoCharacteristics);

void BM_FilterFavouritesFirst(benchmark::State& ioState)
{
    RunBrowserQuery(ioState, [](SQueryFixture& inFixture) {
        inFixture.Select({}, {}, {});
        // Differs from kByName only in its first field. The fixture's favourites, one key in
        // seven, give this order something to move.
        inFixture.mController->filterPresetList("", Args{true, 2, 1, false, 2, false});
    });
}
TOLVA_QUERY_BENCH(BM_FilterFavouritesFirst);

void BM_FilterFeaturedOrder(benchmark::State& ioState)
{
    RunBrowserQuery(ioState, [](SQueryFixture& inFixture) {
        inFixture.Select({}, {}, {});
        // Relies on the featured_idx that the fixture wrote for every tenth key.
        inFixture.mController->filterPresetList("", Args{false, 2, 6, false, 2, false});
    });
}
TOLVA_QUERY_BENCH(BM_FilterFeaturedOrder);

void BM_FilterSortByPackDescending(benchmark::State& ioState)
{
    RunBrowserQuery(ioState, [](SQueryFixture& inFixture) {
        inFixture.Select({}, {}, {});
        inFixture.mController->filterPresetList("", Args{false, 2, 5, true, 1, false});
    });
}
TOLVA_QUERY_BENCH(BM_FilterSortByPackDescending);

// Any write to the index (here one that changes no value) makes the next filter read every
// preset's row again: the filter as it runs after an update or an edit.
void BM_FilterAfterWrite(benchmark::State& ioState)
{
    RunBrowserQuery(ioState, [](SQueryFixture& inFixture) {
        inFixture.Select({}, {}, {});
        // Has to come before the filter in every pass. Without it, later passes would find the
        // rows already read and time the same work as BM_FilterNothingSelected.
        inFixture.mController->GetConnection().execute("UPDATE Preset_Id SET rating = rating WHERE key_id = 1");
        inFixture.mController->filterPresetList("", kByName);
    });
}
TOLVA_QUERY_BENCH(BM_FilterAfterWrite);

// A favourite toggled from the browser, in the preset's file and its row, then the filter that
// shows it: the rows read before take the new flag in place.
void BM_SetFavoriteThenFilter(benchmark::State& ioState)
{
    SQueryFixture& fixture = Queries();
    // Looked up before the timed loop, so that finding the key isn't part of the toggle.
    const std::string key = std::to_string(fixture.mController->GetPresetKey(Tree().mPaths[123]));
    bool favourite = false;
    RunBrowserQuery(ioState, [&](SQueryFixture& inFixture) {
        inFixture.Select({}, {}, {});
        // Flips in every pass, so two passes in a row never write the same value.
        favourite = !favourite;
        inFixture.mController->SetFavorite({key}, favourite);
        inFixture.mController->filterPresetList("", kByName);
    });
}
TOLVA_QUERY_BENCH(BM_SetFavoriteThenFilter);

void BM_FillPanels(benchmark::State& ioState)
{
    RunBrowserQuery(ioState, [](SQueryFixture& inFixture) {
        inFixture.Select({}, {}, {});
        inFixture.mController->UpdateSmartFilledComponents(false);
    });
}
TOLVA_QUERY_BENCH(BM_FillPanels);

void BM_ShowPlaylist(benchmark::State& ioState)
{
    // Shows the playlist saved by the fixture, with its 64 filled and 64 empty places.
    RunBrowserQuery(ioState, [](SQueryFixture& inFixture) { inFixture.mController->ShowPlaylist(0); });
}
TOLVA_QUERY_BENCH(BM_ShowPlaylist);

void BM_NameLists(benchmark::State& ioState)
{
    RunBrowserQuery(ioState, [](SQueryFixture& inFixture) {
        // Made anew in each pass, so names from earlier passes can't pile up in it.
        std::vector<std::string> names;
        inFixture.mController->GetTypes(names, 0);
        inFixture.mController->GetCharacteristics(names, 0);
        benchmark::DoNotOptimize(inFixture.mController->GetDistinctNames("Packs", 2, 34, "pack", "factory", "1"));
        benchmark::DoNotOptimize(names);
    });
}
TOLVA_QUERY_BENCH(BM_NameLists);

// The browser's real filter panels in a 400-pixel column in place of the fakes, for as long as
// this lives.
struct SRealPanels
{
    explicit SRealPanels(SQueryFixture& ioFixture) : mFixture(ioFixture)
    {
        mColumn.setSize(400, 2000);
        // The list holds pointers to the owners because a unique_ptr can't be copied into an
        // initializer list.
        for (auto* panel : {&mPacks, &mTypes, &mVariations, &mSynthVariations, &mCharacteristics})
        {
            panel->get()->setBounds(0, 0, 400, 20);
            mColumn.addAndMakeVisible(**panel);
        }
        // The order of the arguments differs from that of the members: characteristics come third.
        // All five have the same type, so the compiler wouldn't notice a swap.
        ioFixture.mController->SetFilterPanels(mPacks.get(), mTypes.get(), mCharacteristics.get(), mVariations.get(),
                                               mSynthVariations.get());
        // Runs after the panels are set, so that the real ones are filled and not the fakes.
        ioFixture.mController->UpdateSmartFilledComponents(false);
    }
    // Gives the fakes back before the real panels are destroyed. The fixture outlives this object,
    // and its controller would otherwise keep pointers to panels that are gone.
    ~SRealPanels()
    {
        mFixture.mController->SetFilterPanels(&mFixture.mPacks, &mFixture.mTypes, &mFixture.mCharacteristics,
                                              &mFixture.mVariations, &mFixture.mSynthVariations);
    }
    static SmartFilledComponent::SFilledComponentData Data(const std::string& inTable, const std::string& inColumn)
    {
        SmartFilledComponent::SFilledComponentData data;
        data.mTable = inTable;
        data.mColumn = inColumn;
        data.mDisplayName = inTable;
        data.mItemHeight = 20;
        data.mPadding = 2;
        return data;
    }
    // Returns the base type whatever the panel's class, so the characteristics holder can be
    // handled like the other four.
    template <class Panel = SmartFilledComponent>
    std::unique_ptr<SmartFilledComponent> Make(const std::string& inTable, const std::string& inColumn)
    {
        return std::make_unique<Panel>(inTable, Data(inTable, inColumn), *mFixture.mController);
    }

    // Must stay the first member: the initialisers of the panels below call Make, which reads it.
    SQueryFixture& mFixture;
    juce::Component mColumn;
    std::unique_ptr<SmartFilledComponent> mPacks = Make("Packs", "pi.pack");
    std::unique_ptr<SmartFilledComponent> mTypes = Make("Types", "pi.type");
    std::unique_ptr<SmartFilledComponent> mVariations = Make("Variations", "pi.instrument_variation_key_id");
    std::unique_ptr<SmartFilledComponent> mSynthVariations = Make("Variations", "pi.instrument_variation_key_id");
    std::unique_ptr<SmartFilledComponent> mCharacteristics = Make<FilterCharacteristicsHolder>("Characteristics", "");
};

void BM_RealPanelsFilterNothingSelected(benchmark::State& ioState)
{
    // Built before the timed loop and destroyed on return. The query doesn't call Select, which
    // would only change the fakes, and they are detached here.
    SRealPanels panels(Queries());
    RunBrowserQuery(ioState, [](SQueryFixture& inFixture) { inFixture.mController->filterPresetList("", kByName); });
}
TOLVA_QUERY_BENCH(BM_RealPanelsFilterNothingSelected);

void BM_RealPanelsFilterTwoCharacteristics(benchmark::State& ioState)
{
    SRealPanels panels(Queries());
    // Set once before the loop; the passes then filter with the same selection.
    panels.mCharacteristics->SetSelectedItems({"Warm", "Vintage"});
    RunBrowserQuery(ioState, [](SQueryFixture& inFixture) { inFixture.mController->filterPresetList("", kByName); });
}
TOLVA_QUERY_BENCH(BM_RealPanelsFilterTwoCharacteristics);

// The panels' own share of a filter change: the five panels take their names (100 packs) and the
// names still available, lay themselves out and are painted.
void BM_RealPanelsLayoutAndPaint(benchmark::State& ioState)
{
    SRealPanels panels(Queries());
    std::vector<std::string> packs;
    for (int pack = 0; pack < kPacks; ++pack)
        packs.push_back("Pack " + std::to_string(pack));
    // The first 50 of the 100 packs. The passes alternate between all packs and this half, so the
    // available names of the pack panel change each time.
    const std::vector<std::string> half(packs.begin(), packs.begin() + kPacks / 2);
    // A software image lives in ordinary memory, so painting is done by JUCE's own renderer and
    // needs no window.
    juce::Image image(juce::Image::ARGB, 400, 2000, true, juce::SoftwareImageType());
    bool all = false;
    for (auto _ : ioState)
    {
        all = !all;
        // The names are handed to the panels directly instead of being queried, which keeps the
        // database out of this measurement.
        panels.mPacks->SetItems(packs);
        panels.mPacks->SetAvailableItems(all ? packs : half);
        panels.mTypes->SetItems({"Processed", "Standard"});
        panels.mTypes->SetAvailableItems({"Standard"});
        panels.mCharacteristics->SetItems({"Bright", "Clean", "Vintage", "Warm"});
        panels.mCharacteristics->SetAvailableItems({"Warm"});
        panels.mVariations->SetItems({});
        panels.mSynthVariations->SetItems({});
        juce::Graphics graphics(image);
        panels.mColumn.paintEntireComponent(graphics, false);
    }
}
BENCHMARK(BM_RealPanelsLayoutAndPaint)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);

void BM_FindPresetInResults(benchmark::State& ioState)
{
    SQueryFixture& fixture = Queries();
    fixture.Select({}, {}, {});
    fixture.mController->filterPresetList("", kByName);
    // The last row is the farthest from the front of the list. The id is a copy, and back() needs
    // at least one row, which the filter without any selection provides.
    PresetDataId last = fixture.mController->GetModel().mRows.back().mId;
    for (auto _ : ioState)
        benchmark::DoNotOptimize(fixture.mController->FindPresetInResults(last, 0));
}
BENCHMARK(BM_FindPresetInResults)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane

int main(int argc, char** argv)
{
    // Declared first, so JUCE is still running while the benchmarks run and while the objects
    // below are released.
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The two fixtures hold controllers on the tree's database, so they go before the tree. Left
    // to static destruction, all three would outlive JUCE.
    Corvane::JuceCorvaneLib::gQueries.reset();
    Corvane::JuceCorvaneLib::gPlaylists.reset();
    Corvane::JuceCorvaneLib::gTree.reset();
    return 0;
}
