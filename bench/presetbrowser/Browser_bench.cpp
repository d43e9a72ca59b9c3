// The product's preset browser over the 10,000-preset tree, built headless by the product's own
// builder at the largest GUI size (150 %) and painted on the software renderer, each step timed
// from the user's action to the repainted screen (one pass clipped to what it asked to repaint):
// a filter change (two characteristics, a pack and a search text, each set and then taken back
// in turn) to the refreshed list and panels, and a favourite click on a row to the repainted row
// (the list's double-click wait is not timed: its timer is run at once). The information viewer:
// its refresh for one selected row and for every row (merged), each to the repainted screen, and
// the save pop-up's opening from the toolbar's "Save As". Median and p95 against a 60 Hz frame
// (the merged selection of all rows against 100 ms).
#include "bench/support/EditorDragStage.h"
#include "bench/support/GuiBenchmarkMain.h"
#include "bench/support/PresetBenchTree.h"
#include "jucecorvanelib/src/PresetManager/IPresetManager.h"
#include "jucecorvanelib/src/widgets/browser/EditableButton.h"
#include "jucecorvanelib/src/widgets/browser/PresetBrowser.h"
#include "jucecorvanelib/src/widgets/browser/PresetBrowserResultList.h"
#include "jucecorvanelib/src/widgets/browser/PresetInfoViewer.h"
#include "jucecorvanelib/src/widgets/browser/PresetSavePopup.h"
#include "jucecorvanelib/src/widgets/browser/SmartFilledComponent.h"
#include "jucecorvanelib/src/widgets/browser/SmartSearchBar.h"
#include "jucecorvanelib/src/actions/ActionRegistration.h"
#include "jucecorvanelib/src/widgets/controls/ControlRegistration.h"
#include "jucecorvanelib/src/widgets/curves/CurveEditorRegistration.h"
#include "jucecorvanelib/src/widgets/displays/DisplayRegistration.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"
#include "jucecorvanelib/src/widgets/midi/MidiWidgetRegistration.h"
#include "jucecorvanelib/src/widgets/sliders/SliderFactory.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "tools/gui-render/ProductGui.h"

#include <chrono>
#include <functional>
#include <iterator>
#include <numeric>
#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {

using benchsupport::Clock;

constexpr const char* kLargestSize = "150%";

// The GUI over the tree's index with the browser open, the window's repaints collected.
struct SBrowserStage
{
    SBrowserStage()
    {
        RegisterGeneralWidgets();
        RegisterControlsAndCables();
        RegisterMidiWidgets();
        RegisterActions();
        RegisterSliders();
        RegisterDisplays();
        RegisterCurveEditors();
        if (!mGui.Build(TOLVA_BUNDLE_RESOURCES, std::string(), mTree.mTree.DatabasePath()) ||
            !mGui.SelectResolution(kLargestSize))
        {
            mError = mGui.GetError();
            return;
        }
        PresetBrowserController& controller = mGui.GetBuilder().GetShared().mPresetManager->GetPresetBrowserController();
        test::PumpMessagesUntil([&] { return !controller.IsUpdatePending(); }, 120000);
        DeclarativeUI::UIBuilder& builder = mGui.GetBuilder();
        mBrowser = dynamic_cast<PresetBrowser*>(builder.GetComponent(PresetBrowser::kComponentName));
        mPacks = dynamic_cast<SmartFilledComponent*>(builder.GetComponent("Packs Filter"));
        mCharacteristics = dynamic_cast<SmartFilledComponent*>(builder.GetComponent("Characteristics Filter"));
        mSearch = dynamic_cast<SmartSearchBar*>(builder.GetComponent("searchbar"));
        mList = dynamic_cast<PresetBrowserResultList*>(builder.GetComponent("PRL Body"));
        mViewer = dynamic_cast<PresetInfoViewer*>(builder.GetComponent("Preset Viewer"));
        mSavePopup = dynamic_cast<PresetSavePopup*>(builder.GetComponent(PresetSavePopup::kComponentName));
        mToolbar = builder.GetComponent("Preset Toolbar");
        DeclarativeUI::SmartComponent* panel = builder.GetComponent("Browser");
        if (!mBrowser || !mPacks || !mCharacteristics || !mSearch || !mList || !mViewer || !mSavePopup || !mToolbar ||
            !panel)
        {
            mError = "the browser's parts are missing";
            return;
        }
        panel->OpenComponent({});
        mBrowser->UpdateResults(true, true);
        juce::Component& view = mGui.GetView();
        view.setCachedComponentImage(mDirty = new benchsupport::DirtyAreas(view.getWidth(), view.getHeight()));
        mImage = juce::Image(juce::Image::ARGB, view.getWidth(), view.getHeight(), true, juce::SoftwareImageType());
        Repaint();
        if (mList->GetNumRows() != bench::kPresetCount)
            mError = "the browser shows " + std::to_string(mList->GetNumRows()) + " rows";
    }
    ~SBrowserStage()
    {
        if (mDirty)
            mGui.GetView().setCachedComponentImage(nullptr);
    }

    void Repaint()
    {
        if (!mDirty->mAreas.isEmpty())
        {
            juce::Graphics graphics(mImage);
            graphics.reduceClipRegion(mDirty->mAreas);
            mGui.GetView().paintEntireComponent(graphics, false);
        }
        mDirty->mAreas.clear();
    }
    // A press on the item showing that text, as the panel gets it.
    bool ClickItem(SmartFilledComponent& ioPanel, const std::string& inText)
    {
        for (int k = 0; k < ioPanel.GetItemCount(); ++k)
            if (ioPanel.GetItemText(k) == inText)
            {
                FilterItem& item = *ioPanel.GetItem(k);
                item.mouseDown(testsupport::gui::MakeMouseEvent(item, {2.0f, 2.0f}));
                return true;
            }
        return false;
    }

    bench::SPresetBenchTree mTree;
    guirender::ProductGui mGui;
    PresetBrowser* mBrowser = nullptr;
    SmartFilledComponent* mPacks = nullptr;
    SmartFilledComponent* mCharacteristics = nullptr;
    SmartSearchBar* mSearch = nullptr;
    PresetBrowserResultList* mList = nullptr;
    PresetInfoViewer* mViewer = nullptr;
    PresetSavePopup* mSavePopup = nullptr;
    DeclarativeUI::SmartComponent* mToolbar = nullptr;
    benchsupport::DirtyAreas* mDirty = nullptr; // owned by the view
    juce::Image mImage;
    std::string mError;
};

SBrowserStage& Stage()
{
    static SBrowserStage stage;
    return stage;
}

void BM_BrowserFilterChange(benchmark::State& ioState)
{
    SBrowserStage& stage = Stage();
    if (!stage.mError.empty())
    {
        ioState.SkipWithError(stage.mError.c_str());
        return;
    }
    // Each change, and back, with the rows it leaves: the characteristics panel takes one at a
    // time, and a pack's presets share their two characteristics (Pack 20's are warm and vintage).
    const auto search = [&](const std::string& inText) {
        return [&stage, inText] {
            stage.mSearch->SetText(inText);
            return true;
        };
    };
    const auto click = [&](SmartFilledComponent& ioPanel, const std::string& inItem) {
        return [&stage, &ioPanel, inItem] { return stage.ClickItem(ioPanel, inItem); };
    };
    const struct
    {
        std::function<bool()> mChange;
        int mRows;
    } changes[] = {
        {click(*stage.mCharacteristics, "Warm"), 2500},
        {click(*stage.mCharacteristics, "Vintage"), 2000},
        {click(*stage.mPacks, "Pack 20"), 100},
        {search("Preset 1"), 11},
        {search(""), 100},
        {click(*stage.mPacks, "Pack 20"), 2000},
        {click(*stage.mCharacteristics, "Warm"), 2500},
        {click(*stage.mCharacteristics, "Warm"), bench::kPresetCount},
    };
    std::vector<double> times;
    std::size_t step = 0;
    for (auto _ : ioState)
    {
        const auto& change = changes[step++ % std::size(changes)];
        const auto start = Clock::now();
        const bool done = change.mChange();
        stage.Repaint();
        times.push_back(benchsupport::MsSince(start));
        benchmark::ClobberMemory();
        if (!done || stage.mList->GetNumRows() != change.mRows)
        {
            ioState.SkipWithError("a filter change did not give its rows");
            return;
        }
    }
    benchsupport::SetTimeCounters(ioState, "", times);
}
BENCHMARK(BM_BrowserFilterChange)->Unit(benchmark::kMillisecond)->Iterations(400);

void BM_BrowserFavouriteClick(benchmark::State& ioState)
{
    SBrowserStage& stage = Stage();
    if (!stage.mError.empty())
    {
        ioState.SkipWithError(stage.mError.c_str());
        return;
    }
    PresetBrowserResultList& list = *stage.mList;
    // A second apart: no two clicks make a double click.
    auto now = std::chrono::steady_clock::now();
    list.SetClock([&now] { return now; });
    const float x = static_cast<float>(list.GetFavouriteX() + list.GetRowHeight() / 2);
    std::vector<double> times;
    int row = 0;
    for (auto _ : ioState)
    {
        now += std::chrono::seconds(1);
        const float y = static_cast<float>(list.GetRowY(row) + list.GetRowHeight() / 2);
        row = (row + 1) % 10;
        const auto start = Clock::now();
        list.mouseUp(testsupport::gui::MakeMouseEvent(list, {x, y}));
        list.timerCallback();
        stage.Repaint();
        times.push_back(benchsupport::MsSince(start));
        benchmark::ClobberMemory();
    }
    list.SetClock({});
    benchsupport::SetTimeCounters(ioState, "", times);
}
BENCHMARK(BM_BrowserFavouriteClick)->Unit(benchmark::kMillisecond)->Iterations(200);

// The viewer shown for the rows selected as the browser announces them ("NewPresetToDisplay" to
// its "component-event"), to the repainted screen.
void TimeViewerRefresh(benchmark::State& ioState, const std::function<std::vector<int>(int)>& inRows,
                       std::size_t inShown)
{
    SBrowserStage& stage = Stage();
    if (!stage.mError.empty())
    {
        ioState.SkipWithError(stage.mError.c_str());
        return;
    }
    stage.mBrowser->ClearFilters(true);
    stage.Repaint();
    std::vector<double> times;
    int step = 0;
    for (auto _ : ioState)
    {
        const std::vector<int> rows = inRows(step++);
        const auto start = Clock::now();
        stage.mList->SetSelectedRows(rows, false);
        stage.mViewer->CallSlot<void(const std::string&, int)>("component-event", std::string(), 0);
        stage.Repaint();
        times.push_back(benchsupport::MsSince(start));
        benchmark::ClobberMemory();
        if (stage.mViewer->GetModel().GetSelectionCount() != inShown)
        {
            ioState.SkipWithError("the viewer does not show the selected rows");
            return;
        }
    }
    benchsupport::SetTimeCounters(ioState, "", times);
}

void BM_ViewerOneRowSelected(benchmark::State& ioState)
{
    // Rows far apart, factory and user presets in turn.
    TimeViewerRefresh(ioState, [](int inStep) { return std::vector<int>{(inStep * 397) % bench::kPresetCount}; }, 1);
}
BENCHMARK(BM_ViewerOneRowSelected)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_ViewerAllRowsSelected(benchmark::State& ioState)
{
    std::vector<int> all(bench::kPresetCount);
    std::iota(all.begin(), all.end(), 0);
    TimeViewerRefresh(ioState, [&all](int) { return all; }, bench::kPresetCount);
}
BENCHMARK(BM_ViewerAllRowsSelected)->Unit(benchmark::kMillisecond)->Iterations(30);

// The toolbar's "Save As" (the viewer's "SaveAs") to the repainted pop-up, prepared with the
// edited preset; closed again untimed.
void BM_SavePopupOpening(benchmark::State& ioState)
{
    SBrowserStage& stage = Stage();
    if (!stage.mError.empty())
    {
        ioState.SkipWithError(stage.mError.c_str());
        return;
    }
    std::vector<double> times;
    for (auto _ : ioState)
    {
        const auto start = Clock::now();
        stage.mToolbar->CallSlot<void()>("SaveAs");
        stage.Repaint();
        times.push_back(benchsupport::MsSince(start));
        benchmark::ClobberMemory();
        if (!stage.mSavePopup->isVisible())
        {
            ioState.SkipWithError("the save pop-up did not open");
            return;
        }
        stage.mSavePopup->CloseComponent(std::string());
        stage.Repaint();
    }
    benchsupport::SetTimeCounters(ioState, "", times);
}
BENCHMARK(BM_SavePopupOpening)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane

int main(int argc, char** argv)
{
    return benchsupport::RunWithJuceGui(argc, argv);
}
