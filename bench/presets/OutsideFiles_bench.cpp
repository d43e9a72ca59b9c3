// Crafted files where a user's file would arrive, each timed as one run of what meets it, with
// the process's peak resident memory: a preferences file of 50,000 records loaded; an archive of 1,024 presets of one name imported into an
// index; a FIFO where an XML file belongs; a scan over an index whose trigger runs an endless
// query; the end of an instance whose update waits for another connection's lock; playlist and
// featured files far past what they can place, beside files at those bounds. Run one benchmark
// per process (--benchmark_filter) for its own peak.
#include "basictools/XmlTools.h"
#include "basictools/tests/TestSupport.h"
#include "jucecorvanelib/src/PresetManager/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/PresetBrowser/PlaylistFile.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/tests/PresetBrowser/PresetBrowserTestSupport.h"
#include "jucecorvanelib/tests/PresetManager/FakePresetParams.h"
#include "wrapperlib/src/Params/Preferences.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {

// On Linux ru_maxrss is in KiB, so 204,800 becomes 200 MiB. It is the highest value since the
// process began and never falls, so it includes the benchmark's setup and whatever ran before.
void CountPeak(benchmark::State& ioState)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    ioState.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Constructing the controller starts its update; messages are pumped here until that is done or
// the limit passes. The wait's result is not reported, so a caller that depends on the content
// checks it. The manager may be null. The caller owns the index.
std::unique_ptr<PresetBrowserController> UpdatedIndex(const test::PresetTree& inTree, IBrowserPresetManager* inManager)
{
    auto controller = std::make_unique<PresetBrowserController>(inTree.DatabasePath(), inManager,
                                                                std::vector<std::string>{inTree.Product()});
    test::PumpMessagesUntil([&] { return !controller->IsUpdatePending(); }, 300000);
    return controller;
}

void BM_LoadPreferencesOf50000Records(benchmark::State& ioState)
{
    testsupport::TempDir folder;
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rootnode>\n";
    for (int i = 0; i < 50000; ++i)
        text += "<param name=\"P" + std::to_string(i) + "\" value=\"0.5\"/>\n";
    text += "</rootnode>\n";
    test::WriteFile(folder / "plugin.pref.xml", text);
    for (auto _ : ioState)
    {
        // A new object each time, so the load starts from no values; its construction and
        // destruction are part of the time.
        WrapperLib::Preferences preferences;
        preferences.SetFilePath(folder / "plugin.pref.xml");
        preferences.Load();
        benchmark::DoNotOptimize(preferences.GetParamValues().size());
    }
    ioState.counters["file_MB"] = static_cast<double>(text.size()) / 1e6;
    CountPeak(ioState);
}
// Each repetition calls the whole function again, so the three single runs each get their own
// folder and file.
BENCHMARK(BM_LoadPreferencesOf50000Records)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_ImportOf1024PresetsOfOneName(benchmark::State& ioState)
{
    test::PresetTree tree;
    presettest::TestPresetManager manager;
    manager.SetPresetsFolder(tree.Root());
    // The index is given the manager's address and the manager then owns the index, so each can
    // reach the other until the index is taken out again below.
    manager.SetPresetBrowserController(UpdatedIndex(tree, &manager));
    // The archive's packs differ; the import puts every preset into the first one's.
    std::vector<PresetData> presets(1024);
    // The packs run from "Imported 0" to "Imported 1023" under a single name. Once all are put
    // into "Imported 0", every preset after the first meets a name already taken.
    for (std::size_t i = 0; i < presets.size(); ++i)
    {
        presets[i].mId.mInstrumentId = PresetUtils::GetCurrentInstrumentId();
        presets[i].mId.mType = "Standard";
        presets[i].mId.mPack = "Imported " + std::to_string(i);
        presets[i].mId.mName = "Same";
    }
    // Placed beside the tree's root, not in it, so the archive is not among the preset folders the
    // index covers.
    const std::string archive = tree.Root() + "/../one-name.zip";
    if (!manager.Export(archive, presets, {}))
        ioState.SkipWithError("the archive could not be made");
    for (auto _ : ioState)
    {
        std::vector<PresetData> imported;
        SPlaylists playlists;
        IPresetManager::SImportCounts added;
        const bool read = manager.Import(archive, imported, playlists, added);
        ioState.PauseTiming();
        if (!read || added.mPresets != presets.size())
        {
            ioState.SkipWithError("not every preset was imported");
            break;
        }
        // Everything landed in the first preset's pack, so deleting that one pack empties the
        // index again, outside the timing.
        manager.GetPresetBrowserController().DeletePack("Imported 0");
        ioState.ResumeTiming();
    }
    // Destroys the index while the manager it points to and the tree with its database still
    // exist.
    manager.SetPresetBrowserController(nullptr);
    CountPeak(ioState);
}
BENCHMARK(BM_ImportOf1024PresetsOfOneName)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_ReadXmlOfAFifo(benchmark::State& ioState)
{
    testsupport::TempDir folder;
    const std::string fifo = folder / "midi.xml";
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here. The
    // benchmark ends only if ReadXml turns the file away without such a wait.
    if (::mkfifo(fifo.c_str(), 0600) != 0)
        ioState.SkipWithError("no FIFO");
    for (auto _ : ioState)
    {
        std::unique_ptr<xml_tools::XmlDocument> document;
        std::string buffer;
        try
        {
            ReadXml(fifo, document, buffer, false);
        }
        catch (const XmlRefused&)
        {
        }
    }
    CountPeak(ioState);
}
BENCHMARK(BM_ReadXmlOfAFifo)->Unit(benchmark::kMicrosecond)->Iterations(1)->Repetitions(3);

void BM_ScanOverAnIndexWithAnEndlessTrigger(benchmark::State& ioState)
{
    test::PresetTree tree;
    tree.Write(tree.Product(), false, "Pack", "Mine");
    // Builds the database and closes it at once: the Status table has to exist before a trigger
    // can be put on it.
    UpdatedIndex(tree, nullptr).reset();
    for (auto _ : ioState)
    {
        ioState.PauseTiming();
        {
            // The trigger makes any insert into Status count a recursion without an end. The inner
            // block closes this connection before the index opens the database.
            Database database(tree.DatabasePath(), 1000);
            database.execute("CREATE TRIGGER endless BEFORE INSERT ON Status BEGIN SELECT (WITH RECURSIVE n(i) AS "
                             "(SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT COUNT(*) FROM n); END");
        }
        ioState.ResumeTiming();
        auto index = UpdatedIndex(tree, nullptr);
        // Exactly one preset, "Mine", was written, so a count of 1 shows that the scan did its
        // work despite the trigger.
        if (index->GetPresetCount() != 1)
            ioState.SkipWithError("the preset was not indexed");
        index.reset();
    }
    CountPeak(ioState);
}
BENCHMARK(BM_ScanOverAnIndexWithAnEndlessTrigger)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The instance ends while its update waits for the write lock another connection holds.
void BM_StopAnUpdateWaitingForALock(benchmark::State& ioState)
{
    test::PresetTree tree;
    for (int n = 0; n < 20; ++n)
        tree.Write(tree.Product(), false, "Pack", "Preset " + std::to_string(n));
    testsupport::TempDir folder;
    const std::string gate = folder / "gate";
    // Set before the controller is made. While the gate file exists the update is held back, which
    // gives the other connection time to take the lock first.
    const testsupport::ScopedEnv gateVariable(PresetBrowserController::kUpdateGateVariable, gate);
    for (auto _ : ioState)
    {
        ioState.PauseTiming();
        test::WriteFile(gate, "held");
        // Not made through UpdatedIndex, which would wait for the very update that the gate is
        // holding.
        auto index = std::make_unique<PresetBrowserController>(tree.DatabasePath(), nullptr,
                                                               std::vector<std::string>{tree.Product()});
        Database other(tree.DatabasePath(), 1000);
        // BEGIN IMMEDIATE takes SQLite's write lock right away. Only then is the gate removed, and
        // the pumping gives the update time to run into the lock; the timed part is the
        // destruction alone.
        other.execute("BEGIN IMMEDIATE");
        std::filesystem::remove(gate);
        test::PumpMessagesFor(300);
        ioState.ResumeTiming();
        index.reset();
        ioState.PauseTiming();
        other.execute("ROLLBACK");
        ioState.ResumeTiming();
    }
    CountPeak(ioState);
}
BENCHMARK(BM_StopAnUpdateWaitingForALock)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// Indices wrap at 128: with 1,000 items, item 128 has idx 0 again, and places 0 to 103 are named
// eight times, the others seven. The path goes in unescaped, so it must not contain characters
// special to XML.
std::string PlaylistText(int inPlaylists, int inItems, const std::string& inPath)
{
    std::string file = "<rootnode>";
    for (int p = 0; p < inPlaylists; ++p)
    {
        file += "<playlist idx=\"" + std::to_string(p % 128) + "\" name=\"P" + std::to_string(p) + "\">";
        for (int i = 0; i < inItems; ++i)
            file += "<item idx=\"" + std::to_string(i % 128) + "\" path=\"" + inPath + "\"/>";
        file += "</playlist>";
    }
    return file + "</rootnode>";
}

// An update reading a playlist file of 128 playlists of the given entries each into the index.
void BM_UpdateWithPlaylistEntries(benchmark::State& ioState)
{
    test::PresetTree tree;
    tree.Write(tree.Product(), false, "Pack", "Warm");
    const std::string text = PlaylistText(128, static_cast<int>(ioState.range(0)), tree.Product() + "/User/Pack/Warm");
    for (auto _ : ioState)
    {
        ioState.PauseTiming();
        // Written anew before each update, so the update meets the full text whatever an earlier
        // one did with the file.
        test::WriteFile(tree.PlaylistFile(), text);
        ioState.ResumeTiming();
        UpdatedIndex(tree, nullptr).reset();
    }
    ioState.counters["file_MB"] = static_cast<double>(text.size()) / 1e6;
    CountPeak(ioState);
}
// 128 entries name each place once; 1,000 make 128,000 entries in all for the same 16,384 places.
BENCHMARK(BM_UpdateWithPlaylistEntries)->Arg(128)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// An update reading a featured list of 9,999 items plus the given number past the last place.
void BM_UpdateWithFeaturedItemsPast(benchmark::State& ioState)
{
    test::PresetTree tree;
    tree.Write(tree.Product(), false, "Pack", "Last");
    const std::string pack = "/" + tree.Product() + "/User/Pack/";
    std::string text = "<rootnode>";
    // The tree holds no preset called "Unknown" or "More" with a number, so each item is a path
    // without a matching preset.
    for (int n = 1; n < PresetBrowserModel::kDefaultFeaturedIndex; ++n)
        text += "<item path=\"" + pack + "Unknown " + std::to_string(n) + "\"/>";
    for (std::int64_t n = 0; n < ioState.range(0); ++n)
        text += "<item path=\"" + pack + "More " + std::to_string(n) + "\"/>";
    text += "</rootnode>";
    test::WriteFile(tree.Root() + "/" + PresetUtils::GetFeaturedPresetsFileName(), text);
    for (auto _ : ioState)
        UpdatedIndex(tree, nullptr).reset();
    ioState.counters["file_MB"] = static_cast<double>(text.size()) / 1e6;
    CountPeak(ioState);
}
// Argument 0 is the list at its bound, to compare with 200,000 items beyond it. A single iteration
// per repetition means each update starts on a new tree without a database.
BENCHMARK(BM_UpdateWithFeaturedItemsPast)->Arg(0)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane

int main(int argc, char** argv)
{
    // Declared first and so destroyed last: the controllers' updates need JUCE's message loop
    // throughout the benchmarks.
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
