// The preset pop-up menu on 10,000 indexed presets in 50 packs (half of them factory packs, eight
// types): building the type menu over all packs and the pack menu, each beside the bare queries
// that menu runs (the same lists, no menu and no entries). The ratio menu / queries is what the
// menu adds.
#include "bench/presetmenu/PresetBenchIndex.h"
#include "jucecorvanelib/src/widgets/browser/PresetPopupMenu.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {

constexpr int kAllPacks = PresetBrowserController::kAllPacks;
using bench::SPresetBenchIndex;

// The lists of one pack's type menu (FILTER off: no result rows).
std::size_t QueryTypeMenu(PresetBrowserController& inController, const std::string& inPack, int inKind, int inMode,
                          int inInstrument)
{
    // The sizes are summed so that every list is used. For all packs with eight types this makes
    // ten queries: the type names, the complete list and one list per type.
    std::size_t count = 0;
    const std::vector<std::string> types = inController.GetTypeNames(inMode, inPack, inKind, inInstrument);
    // Only the pair of kAllPacks and an empty name takes the list over all packs. Any other call
    // asks for one pack, with an empty type standing for no restriction to a type.
    count += (inKind == kAllPacks && inPack.empty() ? inController.GetPresetList(inMode, inInstrument)
                                                    : inController.GetPresetIds(inMode, inPack, inKind, {}, inInstrument))
                 .size();
    for (const std::string& type : types)
        count += inController.GetPresetIds(inMode, inPack, inKind, type, inInstrument).size();
    return count;
}

void BM_TypeMenu(benchmark::State& ioState)
{
    SPresetBenchIndex& index = bench::PresetBenchIndex();
    // Made once, outside the loop, so a pass times only BuildMenu. The index is built before that,
    // on the first call in the run.
    PresetPopupMenu menu(index.mManager, PresetPopupMenu::kDisplayAll, true, index.mOwner);
    for (auto _ : ioState)
        benchmark::DoNotOptimize(menu.BuildMenu(PresetPopupMenu::kTypeMenu).getNumItems());
    ioState.counters["entries"] = static_cast<double>(menu.GetEntries().size());
}

void BM_TypeMenuQueries(benchmark::State& ioState)
{
    SPresetBenchIndex& index = bench::PresetBenchIndex();
    PresetBrowserController& controller = index.mManager.GetPresetBrowserController();
    const int instrument = PresetUtils::GetCurrentInstrumentId();
    // Taken from the menu's own function, so the bare queries use the same mode as the menu they
    // are compared with.
    const int mode = PresetPopupMenu::GetModeFilterForInstrument(instrument);
    for (auto _ : ioState)
        benchmark::DoNotOptimize(QueryTypeMenu(controller, {}, kAllPacks, mode, instrument));
}

void BM_PackMenu(benchmark::State& ioState)
{
    SPresetBenchIndex& index = bench::PresetBenchIndex();
    PresetPopupMenu menu(index.mManager, PresetPopupMenu::kDisplayAll, true, index.mOwner);
    for (auto _ : ioState)
        benchmark::DoNotOptimize(menu.BuildMenu(PresetPopupMenu::kPackMenu).getNumItems());
    ioState.counters["entries"] = static_cast<double>(menu.GetEntries().size());
}

void BM_PackMenuQueries(benchmark::State& ioState)
{
    SPresetBenchIndex& index = bench::PresetBenchIndex();
    PresetBrowserController& controller = index.mManager.GetPresetBrowserController();
    const int instrument = PresetUtils::GetCurrentInstrumentId();
    const int mode = PresetPopupMenu::GetModeFilterForInstrument(instrument);
    for (auto _ : ioState)
    {
        std::size_t count = QueryTypeMenu(controller, {}, kAllPacks, mode, instrument);
        // Adds the lists of each pack to those over all packs. Preset i is in pack i % 50 with
        // type i % 8, so a pack has 200 presets but only four types: pack 7 has types 1, 3, 5 and
        // 7.
        for (int kind : {0, 1})
            for (const std::string& pack : controller.GetPackNames(kind, mode, instrument))
                count += QueryTypeMenu(controller, pack, kind, mode, instrument);
        benchmark::DoNotOptimize(count);
    }
}

// Each menu is registered next to its queries, so the two times of a ratio are printed together.
BENCHMARK(BM_TypeMenu)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TypeMenuQueries)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PackMenu)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PackMenuQueries)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane

// No JUCE initialiser is needed here because the index holds one as its first member, which is
// destroyed last.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Has to happen before main returns: the holder is a static and would otherwise keep the
    // index, and JUCE with it, until the program's exit.
    Corvane::JuceCorvaneLib::bench::ReleasePresetBenchIndex();
    return 0;
}
