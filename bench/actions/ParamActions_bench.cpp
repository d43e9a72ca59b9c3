/*
 * Measures how long parameter-bound components take to follow a change of which parameters they
 * are bound to. Each benchmark fills an in-memory table, builds Target widgets on it and hands
 * them to the object under test, a block selector or a modulation manager. The timed loop then
 * flips one choice back and forth, so each pass asks for a real change. Targets answer by reading
 * their controllers and adding to a sum, which is passed to DoNotOptimize at the end.
 */
#include "jucecorvanelib/src/DeclarativeUI/InMemoryParameterTable.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/actions/ModulationManager.h"
#include "jucecorvanelib/src/actions/ParamBlockSelector.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace {

namespace CJ = Corvane::JuceCorvaneLib;
namespace DUI = Corvane::JuceCorvaneLib::DeclarativeUI;

// A widget bound to some parameters that reads its value on every change, as a knob would.
class Target : public DUI::SmartComponent, public DUI::IViewControlled, public CJ::ModulationManagerDest
{
public:
    Target(DUI::IParameterControllerGenerator* inGenerator, const std::vector<std::uint32_t>& inIds)
        : SmartComponent("t"), IViewControlled(inGenerator, inIds, this)
    {
    }
    // Adding up the values gives each read a lasting effect; a read whose result was dropped could
    // be optimised away.
    void UpdateViewFromModel(std::uint32_t inId) override { mSeen += GetParameterController(inId)->GetValue(); }
    // An index into the target's own id list, not an id: for a list {2000, 1000} it picks 1000.
    int GetModAmountParamIdx() override { return 1; }
    float GetNeutralModAmount() override { return 0.0f; }
    void SetHasModulation(bool inHasModulation) override { mHasModulation = inHasModulation; }

    float mSeen = 0.0f;
    bool mHasModulation = false;
};

void AddParameter(DUI::InMemoryParameterTable& ioTable, std::uint32_t inId, std::vector<std::string> inItems = {})
{
    DUI::InMemoryParameterTable::SParameter parameter;
    parameter.mId = inId;
    parameter.mName = std::to_string(inId);
    parameter.mItems = std::move(inItems);
    ioTable.AddParameter(parameter);
}

// 100 targets of 8 records each, switched between two of eight blocks of 800 ids.
void BM_ParamBlockSelectorSwitch(benchmark::State& ioState)
{
    juce::ScopedJuceInitialiser_GUI gui;
    DUI::InMemoryParameterTable table;
    AddParameter(table, 1, std::vector<std::string>(8, "b"));
    for (std::uint32_t id = 1000; id < 1000 + 8 * 800; ++id)
        AddParameter(table, id);
    // The table holds 8 * 800 = 6400 ids from 1000 to 7399, so a block of 800 starting at 1000 + 5
    // * 800 = 5000 is fully backed.
    CJ::ParamBlockSelector selector("s", &table, 1, {{1000, 800}});
    std::vector<std::unique_ptr<Target>> targets;
    for (std::uint32_t target = 0; target < 100; ++target)
    {
        std::vector<std::uint32_t> ids;
        // Target 99 ends at 1000 + 99 * 8 + 7 = 1799, so the 100 targets fill the first block
        // exactly and share no id.
        for (std::uint32_t record = 0; record < 8; ++record)
            ids.push_back(1000 + target * 8 + record);
        targets.push_back(std::make_unique<Target>(&table, ids));
        selector.AddTarget("t", targets.back().get());
    }
    std::uint32_t block = 0;
    for (auto _ : ioState)
    {
        block = block == 0 ? 5 : 0;
        selector.SelectBlockIndex(block);
    }
    benchmark::DoNotOptimize(targets.front()->mSeen);
}
BENCHMARK(BM_ParamBlockSelectorSwitch)->Unit(benchmark::kMicrosecond);

// Four sources by 64 destinations; the current source goes back and forth between two sources.
void BM_ModulationSourceChange(benchmark::State& ioState)
{
    juce::ScopedJuceInitialiser_GUI gui;
    DUI::InMemoryParameterTable table;
    constexpr std::uint32_t kSources = 4;
    constexpr std::uint32_t kDestinations = 64;
    for (std::uint32_t id = 1000; id < 1000 + kSources * kDestinations; ++id)
        AddParameter(table, id);
    AddParameter(table, 1, std::vector<std::string>(kSources + 1, "s"));
    CJ::ModulationManagerAttributes attributes;
    attributes.mModAmountBaseId = 1000;
    attributes.mNbSrcs = kSources;
    attributes.mNbDests = kDestinations;
    std::vector<std::unique_ptr<Target>> destinations;
    for (std::uint32_t dest = 0; dest < kDestinations; ++dest)
    {
        destinations.push_back(std::make_unique<Target>(&table, std::vector<std::uint32_t>{2000 + dest, 1000}));
        Target* target = destinations.back().get();
        attributes.mDests.push_back({dest, target, target, target, false});
    }
    // Declared after the destinations, so it is destroyed before the components its attributes
    // point to.
    CJ::ModulationManager manager("m", &table, {1000, 1}, attributes);
    float value = 0.3f;
    for (auto _ : ioState)
    {
        // The exact float comparison holds because value is only ever one of these two literals.
        // With five items they pick different ones: 0.3 * 4 rounds to 1 and 0.5 * 4 to 2.
        value = value == 0.3f ? 0.5f : 0.3f;
        table.SetValueFromOutside(1, value);
    }
    benchmark::DoNotOptimize(destinations.front()->mSeen);
}
BENCHMARK(BM_ModulationSourceChange)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
