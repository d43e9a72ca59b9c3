// The preset browser's refresh and the preset toolbar over 10,000 indexed presets: the refresh
// with its query beside the query alone (the difference is the refresh's own work) and the
// refresh without a query; the toolbar's drop-down of the results built, then shown in a window
// on a desktop until its window is up (needs an X display); a Next or Previous step up to the
// armed reload; the settings menu built with 150 banks, a bank of 1,000 preset files and 16 full
// playlists collected for export.
#include "bench/presetmenu/PresetBenchIndex.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/LookAndFeel/CorvaneImageManager.h"
#include "jucecorvanelib/src/widgets/browser/BrowserToolbarPreset.h"
#include "jucecorvanelib/src/widgets/browser/PresetBrowser.h"
#include "jucecorvanelib/src/widgets/browser/PresetBrowserResultList.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/general/Button.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {

using DeclarativeUI::SmartComponent;

// Takes the menu's size and answers "dismissed" at once: what is left is building the menu.
class CountingPresenter : public IComboboxMenuPresenter
{
public:
    // Only the item count is kept. The callback gets 0, JUCE's result for a menu closed without a
    // choice, before Show returns, so a timed call that opens a menu through this class waits for
    // no window and no message loop.
    void Show(juce::Component&, juce::PopupMenu inMenu, const juce::PopupMenu::Options&,
              std::function<void(int)> inOnResult) override
    {
        mItems = inMenu.getNumItems();
        inOnResult(0);
    }
    // Holds the count of the last menu shown and stays 0 if Show was never called, so a counter of
    // 0 tells that no menu was opened.
    int mItems = 0;
};

// The browser over the whole index and the main toolbar beside it, in a window that goes on the
// desktop only when asked.
struct SToolbarRig
{
    // The order matters: icons before the toolbar, buttons before InitAfterBuild, and the browser
    // and both popups under mRoot before InitAfterAllGUILoaded receives it. The refresh comes
    // last, when the whole tree stands.
    SToolbarRig() : mIndex(bench::PresetBenchIndex())
    {
        // The toolbar refuses to be built without its menu icons.
        for (int id = 3; id <= 9; ++id)
        {
            const std::string path = mIndex.mTree.Root() + "/icon" + std::to_string(id) + ".png";
            juce::Image image(juce::Image::ARGB, 4, 4, true);
            juce::FileOutputStream stream{juce::File(path)};
            juce::PNGImageFormat().writeImageToStream(image, stream);
            CorvaneImageManager::getInstance()->SetPredefinedImagePath(id, path);
        }
        mRoot.setSize(800, 600);
        mBrowser = new PresetBrowser(PresetBrowser::kComponentName, mIndex.mManager);
        mRoot.AddSmartChild(mBrowser);
        // The browser gets the addresses of two members of the rig; the three null parts are ones
        // this rig does not have.
        mBrowser->SetParts(&mList, &mHeader, nullptr, nullptr, nullptr);
        mRoot.AddSmartChild(new PresetSavePopup(PresetSavePopup::kComponentName, &mIndex.mManager, false));
        mRoot.AddSmartChild(new MessagePopup(MessagePopup::kComponentName, false));

        // rapidxml parses in place: it writes into the text and its nodes point there. The text
        // therefore has to be a writable array, and both it and the document must live until
        // Create has read the node.
        char xml[] = "<browser_toolbar_preset inline-delete='1'/>";
        rapidxml::xml_document<char> document;
        document.parse<0>(xml);
        mToolbar = BrowserToolbarPreset::Create(document.first_node(), "Toolbar", mIndex.mManager,
                                                DeclarativeUI::SShared());
        mToolbar->setBounds(0, 0, 500, 30);
        int x = 0;
        // Five buttons, 90 wide and 100 apart, start at x = 0, 100, 200, 300 and 400; the last
        // ends at 490, inside the toolbar's width of 500.
        for (const char* name : {"Toolbar_Preset_Type", "Toolbar_Preset_Preset", "Toolbar_Settings_Button",
                                 "Toolbar_Preset_Previous", "Toolbar_Preset_Next"})
        {
            auto* button = new Button(name, true);
            button->setBounds(x, 0, 90, 30);
            button->setVisible(true);
            mToolbar->AddSmartChild(button);
            x += 100;
        }
        mRoot.AddSmartChild(mToolbar);
        mToolbar->setVisible(true);
        mToolbar->InitAfterBuild();
        mToolbar->InitAfterAllGUILoaded(&mRoot);
        // Fills the model's rows and the controller's last filter arguments before a benchmark
        // reads them, so each benchmark can be run alone through a filter.
        mBrowser->UpdateResults(true, true);
    }
    ~SToolbarRig()
    {
        // Only BM_ResultListShown puts the window on the desktop, so in a run without it there is
        // nothing to take down.
        if (mRoot.isOnDesktop())
            mRoot.removeFromDesktop();
    }

    // A reference, not a copy: the index must outlive the rig, which is why main destroys the rig
    // first.
    bench::SPresetBenchIndex& mIndex;
    // The list and the header are declared before mRoot and so destroyed after it; the browser was
    // given their addresses and sits under mRoot.
    PresetBrowserResultList mList{"results"};
    PresetBrowserResultListHeader mHeader{"header"};
    SmartComponent mRoot{"root"};
    PresetBrowser* mBrowser = nullptr;
    BrowserToolbarPreset* mToolbar = nullptr;
};

// The holder is separate from Rig() so that main can destroy the rig at a chosen moment without
// building one that was never used.
std::unique_ptr<SToolbarRig>& RigHolder()
{
    static std::unique_ptr<SToolbarRig> rig;
    return rig;
}

// Built at the first call and then shared by all benchmarks here. Each calls it ahead of its loop,
// which keeps the construction out of the timing. Whatever a benchmark changes on the rig meets
// the next one, so presenters and timers are put back at the end.
SToolbarRig& Rig()
{
    if (!RigHolder())
        RigHolder() = std::make_unique<SToolbarRig>();
    return *RigHolder();
}

// Takes any showing desktop component other than the rig's own window for the menu. The popups
// made in the rig are children of mRoot and do not count, but another top-level window would end
// the wait early.
bool IsMenuShown(const juce::Component& inRoot)
{
    juce::Desktop& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (juce::Component* window = desktop.getComponent(i); window != &inRoot && window->isShowing())
            return true;
    return false;
}

void BM_FilterPresetList(benchmark::State& ioState)
{
    SToolbarRig& rig = Rig();
    // The arguments are copied ahead of the loop, so every iteration runs the same query even if
    // the controller replaces its last arguments meanwhile.
    PresetBrowserController& controller = rig.mBrowser->GetController();
    // The very query the browser's refresh runs.
    const PresetBrowserController::SFilterArgs args = controller.GetLastFilterArgs();
    for (auto _ : ioState)
        controller.filterPresetList(std::string(), args);
    ioState.counters["rows"] = static_cast<double>(controller.GetModel().mRows.size());
}

void BM_UpdateResults(benchmark::State& ioState)
{
    SToolbarRig& rig = Rig();
    for (auto _ : ioState)
        rig.mBrowser->UpdateResults(true, true);
    // Counted from the list component, while BM_FilterPresetList counts the model's rows;
    // comparing the two shows whether the refresh handed on all that the query found.
    ioState.counters["rows"] = static_cast<double>(rig.mList.GetRows().size());
}

void BM_UpdateResultsWithoutQuery(benchmark::State& ioState)
{
    // The only difference from BM_UpdateResults is the first argument. With no new query, the
    // refresh works on the rows already in the model, at the latest those from the rig's
    // constructor.
    SToolbarRig& rig = Rig();
    for (auto _ : ioState)
        rig.mBrowser->UpdateResults(false, true);
}

void BM_ResultListBuilt(benchmark::State& ioState)
{
    SToolbarRig& rig = Rig();
    // The benchmark keeps its own share of the presenter so that the count of the last menu can
    // still be read after the loop. The presenter is taken off the toolbar at the end, or later
    // benchmarks would go on getting the counting one.
    auto presenter = std::make_shared<CountingPresenter>();
    rig.mToolbar->SetMenuPresenter(presenter);
    for (auto _ : ioState)
        rig.mToolbar->OpenResultList();
    ioState.counters["items"] = presenter->mItems;
    rig.mToolbar->SetMenuPresenter(nullptr);
}

// From the click's call to JUCE's menu window showing on the desktop.
void BM_ResultListShown(benchmark::State& ioState)
{
    // Checked before Rig(), so a run without a display skips without building anything. A variable
    // that is set but empty counts as no display.
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
    {
        ioState.SkipWithError("no X display: run under Xvfb");
        return;
    }
    SToolbarRig& rig = Rig();
    rig.mToolbar->SetMenuPresenter(nullptr);
    // The window is put up once and stays up until the rig is destroyed, so a repeated run goes
    // straight to the loop.
    if (!rig.mRoot.isOnDesktop())
    {
        rig.mRoot.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        rig.mRoot.setVisible(true);
        test::PumpMessagesUntil([&] { return rig.mRoot.isShowing(); }, 5000);
    }
    for (auto _ : ioState)
    {
        // The timed part is the call plus the pumping of messages until a menu window shows; the
        // call alone does not cover the window's appearance.
        rig.mToolbar->OpenResultList();
        if (!test::PumpMessagesUntil([&] { return IsMenuShown(rig.mRoot); }, 10000))
        {
            ioState.SkipWithError("the menu did not show");
            break;
        }
        // Closing is not timed, but must be complete: a menu window still up would satisfy the
        // next iteration's wait at once. The button's toggle state is awaited too, so that each
        // opening starts from the same state.
        ioState.PauseTiming();
        juce::PopupMenu::dismissAllActiveMenus();
        test::PumpMessagesUntil([&] { return !IsMenuShown(rig.mRoot) && !rig.mToolbar->GetPresetButton()->GetToggleState(); }, 10000);
        ioState.ResumeTiming();
    }
}

// Alternately Next and Previous from the middle of the list: each a whole step.
void BM_StepToArmedReload(benchmark::State& ioState)
{
    SToolbarRig& rig = Rig();
    const std::vector<SPresetEntry>& rows = rig.mBrowser->GetController().GetModel().mRows;
    // A copy, because rows refers to the live model and the selection may change it. With 10,000
    // rows this is index 5,000; the list must not be empty.
    const SPresetEntry middle = rows[rows.size() / 2];
    rig.mBrowser->SelectPreset(middle.mId, middle.mFilePath);
    bool next = true;
    for (auto _ : ioState)
    {
        // Alternating keeps the selection between the middle row and its neighbour, so no number
        // of iterations reaches an end of the list.
        next ? rig.mToolbar->LoadNextPreset(1.0) : rig.mToolbar->LoadPreviousPreset(1.0);
        next = !next;
    }
    // The check has to come before stopTimer. Stopping the timer then keeps the armed reload from
    // firing in a later benchmark that pumps messages.
    if (!rig.mToolbar->IsReloadArmed())
        ioState.SkipWithError("the reload was not armed");
    rig.mToolbar->stopTimer();
}

// Added once to the index: user banks up to 150 in all, one of them ("Big Bank") holding 1,000
// preset files, and 16 playlists of 128 places each filled with those files.
struct SExportData
{
    static constexpr const char* kBigBank = "Big Bank";
    static constexpr int kBanks = 150;
    static constexpr int kBigBankPresets = 1000;
    static constexpr int kPlaylists = 16;

    SExportData()
    {
        bench::SPresetBenchIndex& index = Rig().mIndex;
        PresetBrowserController& controller = index.mManager.GetPresetBrowserController();
        const int instrument = PresetUtils::GetCurrentInstrumentId();
        std::vector<std::string> paths;
        {
            // One transaction spans all the inserts, which spares a commit for each. The block
            // ends it before the playlists are saved and the second transaction starts on the same
            // connection.
            DatabaseTransaction transaction(controller.GetConnection());
            PresetDataId id;
            id.mInstrumentId = static_cast<unsigned>(instrument);
            id.mSoundDesigner = "Designer";
            id.mType = "Type 0";
            const int existing = static_cast<int>(
                controller.GetPackNames(PresetBrowserController::kUserPacks, PresetBrowserController::kAnyMode, instrument)
                    .size());
            // Stops one short of kBanks to leave room for "Big Bank". With 50 banks present, i
            // runs from 51 to 149 and adds 99; 50 + 99 + 1 = 150.
            for (int i = existing + 1; i < kBanks; ++i)
            {
                id.mPack = "Extra Bank " + std::to_string(i);
                id.mName = "Extra " + std::to_string(i);
                // These banks are entries in the index only; no file is written for them here, as
                // the menu needs just their names.
                controller.UpdatePresetInDatabase(id, index.mTree.Root() + "/" + id.mPack + "/" + id.mName, 1600000000,
                                                  false);
            }
            for (int i = 0; i < kBigBankPresets; ++i)
            {
                // Real files this time, since BM_BankCollected reads them. The canonical path
                // serves for both the index entry and the playlists, so the two agree in spelling.
                const std::string path = PresetBrowserController::GetCanonicalPath(
                    index.mTree.Write(index.mTree.Product(), false, kBigBank, "Big " + std::to_string(i)));
                PresetDataId read;
                if (ReadPresetIdFromFile(path, read))
                    controller.UpdatePresetInDatabase(read, path, 1600000000, false);
                paths.push_back(path);
            }
            transaction.commit();
        }
        for (int p = 0; p < kPlaylists; ++p)
            controller.SavePlaylist("List " + std::to_string(p), p);
        DatabaseTransaction transaction(controller.GetConnection());
        constexpr int kPlaces = PresetBrowserController::kPlaylistPlaces;
        // The files are dealt out in turn over 16 * 128 = 2,048 places. Playlist 7, place 104 is
        // number 7 * 128 + 104 = 1,000, which wraps to file 0; so files 0 to 47 appear three times
        // and the others twice.
        for (int p = 0; p < kPlaylists; ++p)
            for (int place = 0; place < kPlaces; ++place)
                controller.AddPresetToPlaylist(paths[static_cast<std::size_t>(p * kPlaces + place) % paths.size()], p,
                                               place);
        transaction.commit();
    }
};

// The static makes the additions happen once, at the first call. They stay in the shared index
// afterwards, so callers run this ahead of their loop.
SExportData& ExportData()
{
    static SExportData data;
    return data;
}

void BM_SettingsMenuBuilt(benchmark::State& ioState)
{
    SToolbarRig& rig = Rig();
    ExportData();
    auto presenter = std::make_shared<CountingPresenter>();
    rig.mToolbar->SetMenuPresenter(presenter);
    for (auto _ : ioState)
        rig.mToolbar->OpenSettingsMenu();
    rig.mToolbar->SetMenuPresenter(nullptr);
    // Asked after the loop, outside the timing; it comes to 150 when SExportData found fewer banks
    // than that.
    ioState.counters["banks"] = static_cast<double>(
        rig.mBrowser->GetController()
            .GetPackNames(PresetBrowserController::kUserPacks, PresetBrowserController::kAnyMode,
                          PresetUtils::GetCurrentInstrumentId())
            .size());
}

// The bank's identities and the read of each preset file.
void BM_BankCollected(benchmark::State& ioState)
{
    SToolbarRig& rig = Rig();
    ExportData();
    std::size_t presets = 0;
    for (auto _ : ioState)
        presets = BrowserToolbarPreset::CollectBankForExport(rig.mIndex.mManager, SExportData::kBigBank,
                                                             PresetUtils::GetCurrentInstrumentId())
                      .size();
    ioState.counters["presets"] = static_cast<double>(presets);
}

void BM_PlaylistsCollected(benchmark::State& ioState)
{
    SToolbarRig& rig = Rig();
    ExportData();
    std::size_t places = 0;
    std::size_t playlists = 0;
    for (auto _ : ioState)
    {
        // Fresh vectors in each iteration keep the results from piling up and make their
        // allocation part of the time.
        std::vector<PresetData> presets;
        std::vector<SPlaylistInfo> lists;
        BrowserToolbarPreset::CollectPlaylistsForExport(rig.mBrowser->GetController(), presets, lists);
        places = presets.size();
        playlists = lists.size();
    }
    ioState.counters["places"] = static_cast<double>(places);
    ioState.counters["playlists"] = static_cast<double>(playlists);
}

// Benchmarks run in the order registered here. The first six do not call ExportData, so in a full
// run they meet the index before the extra banks and playlists are added.
BENCHMARK(BM_FilterPresetList)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_UpdateResults)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_UpdateResultsWithoutQuery)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ResultListBuilt)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// A fixed count, because the untimed waits for closing do not count towards a MinTime and could
// stretch such a run far beyond it.
BENCHMARK(BM_ResultListShown)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StepToArmedReload)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_SettingsMenuBuilt)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BankCollected)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlaylistsCollected)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The rig refers to the index, so it goes first. Left to the static holder, it would be
    // destroyed after main, when the index is already released.
    Corvane::JuceCorvaneLib::RigHolder().reset();
    Corvane::JuceCorvaneLib::bench::ReleasePresetBenchIndex();
    return 0;
}
