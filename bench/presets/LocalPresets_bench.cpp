// The local preset manager's ScanPresets, which its handler runs before each opening of its menu,
// over 2,000 preset files: 1,000 factory and 1,000 user presets, all in the two top folders
// ("flat"), or half of each in ten first-level subfolders listed with "show-subfolders"
// ("subfolders"). Each folder also holds files of another extension, which are passed over.
#include "basictools/tests/TestSupport.h"
#include "jucecorvanelib/src/DeclarativeUI/InMemoryParameterTable.h"
#include "jucecorvanelib/src/actions/LocalPresetFile.h"
#include "jucecorvanelib/src/actions/LocalPresetManager.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace CJ = Corvane::JuceCorvaneLib;
namespace DUI = Corvane::JuceCorvaneLib::DeclarativeUI;

constexpr int kPresetsPerFolder = 1000;
constexpr int kSubfolders = 10;

// Writes the presets of one "Factory" or "User" folder; with subfolders, every second preset goes
// into one of ten subfolders.
void WritePresets(const std::string& inFolder, bool inSubfolders)
{
    const std::vector<CJ::localpreset::SParamValue> values(8, CJ::localpreset::SParamValue{false, 0.5f, {}});
    for (int i = 0; i < kPresetsPerFolder; ++i)
    {
        std::string folder = inFolder;
        if (inSubfolders && i % 2 == 1)
            folder += "/Group " + std::to_string(i % kSubfolders);
        std::filesystem::create_directories(folder);
        const std::string stem = folder + "/Preset " + std::to_string(i);
        CJ::localpreset::WriteUserPresetFile(stem + ".lpr", values);
        if (i % 10 == 0)
            CJ::localpreset::WriteUserPresetFile(stem + ".bak", values);
    }
}

void BM_ScanPresets(benchmark::State& ioState)
{
    const bool subfolders = ioState.range(0) != 0;
    testsupport::TempDir dir;
    testsupport::ScopedEnv data("XDG_DATA_HOME", dir / "data");
    const std::string resources = dir / "resources";
    WritePresets(resources + "/local/Factory", subfolders);
    WritePresets(dir / "data/Corvane/Tolva-Pre/local/User", subfolders);

    DUI::InMemoryParameterTable table;
    DUI::InMemoryParameterTable::SParameter parameter;
    parameter.mId = 1;
    parameter.mName = "Gain";
    table.AddParameter(parameter);
    CJ::LocalPresetManager manager("bench", &table, {1});
    manager.SetExtension("lpr");
    manager.SetShowSubfolders(subfolders);
    manager.SetPresetPath(resources, "local");
    if (manager.mFactoryPresets.size() + manager.mUserPresets.size() != 2 * kPresetsPerFolder)
    {
        ioState.SkipWithError("not every preset was listed");
        return;
    }
    for (auto _ : ioState)
    {
        manager.ScanPresets();
        benchmark::DoNotOptimize(manager.mUserPresets.data());
    }
    ioState.counters["presets"] = static_cast<double>(manager.mFactoryPresets.size() + manager.mUserPresets.size());
}
BENCHMARK(BM_ScanPresets)
    ->ArgName("subfolders")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
