// The browser's result list inside its scroll view at the largest GUI size (150 %: a list 600
// pixels wide, built at 400 with rows of 20, in a view 450 high), painted on the software
// renderer: the same view over 50 and over 10,000 rows (only the rows in view are drawn, so the
// two cost the same); a scroll step of one row, one page and to the end, each repainted (median
// and p95 against a 60 Hz frame); a refresh over 10,000 rows with a selection to prune, and the
// controller's 10,000 rows handed to the list.
#include "bench/support/PresetBenchTree.h"
#include "jucecorvanelib/src/widgets/browser/PresetBrowserResultList.h"
#include "jucecorvanelib/src/widgets/general/ZoomableComponent.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {

constexpr int kBuildWidth = 400;
constexpr int kLargestWidth = 600;
constexpr int kViewHeight = 450;
constexpr float kRowHeight = 20.0f;

SResultListInfos Style()
{
    return SResultListInfos(juce::Colours::black, juce::Colours::white, juce::Colours::white, juce::Colours::grey,
                            std::string(), 14.0f, 14.0f, 12.0f, 6.0f, kRowHeight, 0.05f, juce::Colours::blue,
                            juce::Colours::red, juce::Colours::yellow, juce::Colours::cyan, juce::Colours::green);
}

// The index, and a list with its scroll view laid out as the builder does.
struct SListFixture
{
    SListFixture()
    {
        mController = bench::IndexPresetBenchTree(mTree);
        mController->filterPresetList("", PresetBrowserController::SFilterArgs{false, 2, 1, false, 2, false});
        const std::vector<SPresetEntry>& all = mController->GetModel().mRows;
        mFifty.assign(all.begin(), all.begin() + std::min<std::size_t>(50, all.size()));
        mView.AddSmartChild(mList);
        mList->setBounds(0, 0, kBuildWidth, 100);
        mList->UpdateAfterChildrenLoading();
        mView.setBounds(0, 0, kBuildWidth, kViewHeight);
        mView.UpdateAfterChildrenLoading();
        mList->InitAfterAllGUILoaded(&mView);
        mView.setBounds(0, 0, kLargestWidth, kViewHeight);
        mList->setSize(kLargestWidth, mList->getHeight());
        ShowAll();
    }
    void ShowAll() { mList->SetRows(mController->GetModel().mRows); }
    void Paint()
    {
        juce::Graphics graphics(mImage);
        mView.paintEntireComponent(graphics, false);
    }

    juce::ScopedJuceInitialiser_GUI mJuce;
    bench::SPresetBenchTree mTree;
    std::unique_ptr<PresetBrowserController> mController;
    std::vector<SPresetEntry> mFifty;
    ZoomableComponent mView{"scroll", "list", "", false, true, false, false, false};
    PresetBrowserResultList* mList = new PresetBrowserResultList("list", Style());
    juce::Image mImage{juce::Image::ARGB, kLargestWidth, kViewHeight, true};
};

std::unique_ptr<SListFixture> gFixture;

SListFixture& Fixture()
{
    if (!gFixture)
        gFixture = std::make_unique<SListFixture>();
    return *gFixture;
}

double Percentile95(std::vector<double> ioValues)
{
    std::sort(ioValues.begin(), ioValues.end());
    return ioValues.empty() ? 0.0 : ioValues[static_cast<std::size_t>(0.95 * static_cast<double>(ioValues.size() - 1))];
}

// Argument: the rows shown, 50 or all.
void BM_PaintList(benchmark::State& ioState)
{
    SListFixture& fixture = Fixture();
    if (ioState.range(0) == 50)
        fixture.mList->SetRows(fixture.mFifty);
    else
        fixture.ShowAll();
    fixture.mView.GetViewport().setViewPosition(0, 0);
    for (auto _ : ioState)
        fixture.Paint();
    ioState.counters["rows"] = static_cast<double>(fixture.mList->GetRowCount());
    fixture.ShowAll();
}
BENCHMARK(BM_PaintList)->Arg(50)->Arg(10000)->Unit(benchmark::kMillisecond);

// Argument: 0 one row, 1 one page, 2 to the end and back; each step moves the view and repaints it.
void BM_ScrollStepRepainted(benchmark::State& ioState)
{
    SListFixture& fixture = Fixture();
    fixture.ShowAll();
    juce::Viewport& viewport = fixture.mView.GetViewport();
    const int row = fixture.mList->GetRowHeight();
    const int page = viewport.getViewHeight();
    const int end = fixture.mList->getHeight() - page;
    std::vector<double> milliseconds;
    int y = 0;
    for (auto _ : ioState)
    {
        const auto start = std::chrono::steady_clock::now();
        switch (ioState.range(0))
        {
        case 0:
            y = (y + row) % end;
            break;
        case 1:
            y = (y + page) % end;
            break;
        default:
            y = y == end ? 0 : end;
            break;
        }
        viewport.setViewPosition(0, y);
        fixture.Paint();
        milliseconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    ioState.counters["p95_ms"] = Percentile95(milliseconds);
    viewport.setViewPosition(0, 0);
}
BENCHMARK(BM_ScrollStepRepainted)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A refresh over all rows after a filter shrank them: the selection loses its rows past the end.
void BM_Refresh10000(benchmark::State& ioState)
{
    SListFixture& fixture = Fixture();
    fixture.ShowAll();
    std::vector<int> selection;
    for (int row = 0; row < fixture.mList->GetRowCount(); row += 100)
        selection.push_back(row);
    selection.push_back(fixture.mList->GetRowCount() + 5);
    for (auto _ : ioState)
    {
        ioState.PauseTiming();
        fixture.mList->SetSelectedRows(selection, false);
        ioState.ResumeTiming();
        fixture.mList->Refresh();
    }
    ioState.counters["rows"] = static_cast<double>(fixture.mList->GetRowCount());
}
BENCHMARK(BM_Refresh10000)->Unit(benchmark::kMillisecond);

// What the browser's refresh hands the list: the controller's 10,000 rows made display rows, then the refresh.
void BM_SetRows10000(benchmark::State& ioState)
{
    SListFixture& fixture = Fixture();
    for (auto _ : ioState)
        fixture.ShowAll();
    ioState.counters["rows"] = static_cast<double>(fixture.mList->GetRowCount());
}
BENCHMARK(BM_SetRows10000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Corvane::JuceCorvaneLib::gFixture.reset();
    return 0;
}
