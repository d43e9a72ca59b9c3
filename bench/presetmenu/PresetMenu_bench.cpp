// The preset pop-up menu on 10,000 indexed presets in 50 packs (half of them factory packs, eight
// types): building the type menu over all packs and the pack menu, each beside the bare queries
// that menu runs (the same lists, no menu and no entries). The ratio menu / queries is what the
// menu adds.
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/gui/PresetPopupMenu.h"
#include "jucecorvanelib/tests/PresetBrowser/PresetBrowserTestSupport.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {

constexpr int kPresetCount = 10000;
constexpr int kPacks = 50;
constexpr int kTypes = 8;
constexpr int kAllPacks = PresetBrowserController::kAllPacks;

// One index for the whole run, filled through the controller (no preset files).
struct SBenchIndex
{
    SBenchIndex()
    {
        mManager.SetPresetBrowserController(mManager.CreatePresetBrowserController(mTree.DatabasePath(), {mTree.Product()}));
        PresetBrowserController& controller = mManager.GetPresetBrowserController();
        test::PumpMessagesUntil([&] { return !controller.IsUpdatePending(); });
        PresetDataId id;
        id.mInstrumentId = PresetUtils::GetCurrentInstrumentId();
        id.mSoundDesigner = "Designer";
        DatabaseTransaction transaction(controller.GetConnection());
        for (int i = 0; i < kPresetCount; ++i)
        {
            id.mFactory = (i % kPacks) < kPacks / 2;
            id.mPack = "Pack " + std::to_string(i % kPacks);
            id.mName = "Preset " + std::to_string(i);
            id.mType = "Type " + std::to_string(i % kTypes);
            controller.UpdatePresetInDatabase(id, mTree.Root() + "/" + id.mPack + "/" + id.mName, 1600000000, false);
        }
        transaction.commit();
        mManager.SetCurrentPresetId(id, false);
    }

    juce::ScopedJuceInitialiser_GUI mJuce;
    test::PresetTree mTree;
    IPresetManager mManager;
    juce::Component mOwner;
};

std::unique_ptr<SBenchIndex> gIndex;

SBenchIndex& Index()
{
    if (!gIndex)
        gIndex = std::make_unique<SBenchIndex>();
    return *gIndex;
}

// The lists of one pack's type menu (FILTER off: no result rows).
std::size_t QueryTypeMenu(PresetBrowserController& inController, const std::string& inPack, int inKind, int inMode,
                          int inInstrument)
{
    std::size_t count = 0;
    const std::vector<std::string> types = inController.GetTypeNames(inMode, inPack, inKind, inInstrument);
    count += (inKind == kAllPacks && inPack.empty() ? inController.GetPresetList(inMode, inInstrument)
                                                    : inController.GetPresetIds(inMode, inPack, inKind, {}, inInstrument))
                 .size();
    for (const std::string& type : types)
        count += inController.GetPresetIds(inMode, inPack, inKind, type, inInstrument).size();
    return count;
}

void BM_TypeMenu(benchmark::State& ioState)
{
    SBenchIndex& index = Index();
    PresetPopupMenu menu(index.mManager, PresetPopupMenu::kDisplayAll, true, index.mOwner);
    for (auto _ : ioState)
        benchmark::DoNotOptimize(menu.BuildMenu(PresetPopupMenu::kTypeMenu).getNumItems());
    ioState.counters["entries"] = static_cast<double>(menu.GetEntries().size());
}

void BM_TypeMenuQueries(benchmark::State& ioState)
{
    SBenchIndex& index = Index();
    PresetBrowserController& controller = index.mManager.GetPresetBrowserController();
    const int instrument = PresetUtils::GetCurrentInstrumentId();
    const int mode = PresetPopupMenu::GetModeFilterForInstrument(instrument);
    for (auto _ : ioState)
        benchmark::DoNotOptimize(QueryTypeMenu(controller, {}, kAllPacks, mode, instrument));
}

void BM_PackMenu(benchmark::State& ioState)
{
    SBenchIndex& index = Index();
    PresetPopupMenu menu(index.mManager, PresetPopupMenu::kDisplayAll, true, index.mOwner);
    for (auto _ : ioState)
        benchmark::DoNotOptimize(menu.BuildMenu(PresetPopupMenu::kPackMenu).getNumItems());
    ioState.counters["entries"] = static_cast<double>(menu.GetEntries().size());
}

void BM_PackMenuQueries(benchmark::State& ioState)
{
    SBenchIndex& index = Index();
    PresetBrowserController& controller = index.mManager.GetPresetBrowserController();
    const int instrument = PresetUtils::GetCurrentInstrumentId();
    const int mode = PresetPopupMenu::GetModeFilterForInstrument(instrument);
    for (auto _ : ioState)
    {
        std::size_t count = QueryTypeMenu(controller, {}, kAllPacks, mode, instrument);
        for (int kind : {0, 1})
            for (const std::string& pack : controller.GetPackNames(kind, mode, instrument))
                count += QueryTypeMenu(controller, pack, kind, mode, instrument);
        benchmark::DoNotOptimize(count);
    }
}

BENCHMARK(BM_TypeMenu)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TypeMenuQueries)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PackMenu)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PackMenuQueries)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Corvane::JuceCorvaneLib::gIndex.reset();
    return 0;
}
