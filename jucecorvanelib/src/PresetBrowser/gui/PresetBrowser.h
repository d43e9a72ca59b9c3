#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserViews.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

class IPresetManager;
class PresetBrowserResultList;
class PresetBrowserResultListHeader;
class TextBox;

// The preset browser: shows what its controller computed and brings its result list in line
// after every change (UpdateResults, the one refresh). Attaches itself to the controller of the
// preset manager for its lifetime. Message thread.
//
// Signals: "NewPresetSelected" and "NewPresetToDisplay" (path, slot), "SetInstrumentCategories"
// and "Hotswap" (int).
class PresetBrowser : public DeclarativeUI::SmartComponent, public IPresetBrowserView
{
public:
    static constexpr const char* kComponentName = "Smart_preset_browser";
    static constexpr const char* kSoundDesignSearchName = "SearchSD Item Componants";
    static constexpr int kDefaultSortColumn1 = 6;
    static constexpr int kDefaultSortColumn2 = 2;

    struct SSort
    {
        int mColumn;
        bool mDescending;
    };

    PresetBrowser(const std::string& inName, IPresetManager& inPresetManager);
    ~PresetBrowser() override;

    // Its parts, owned by the GUI tree; any may be null.
    void SetParts(PresetBrowserResultList* inResultList, PresetBrowserResultListHeader* inHeader, TextBox* inSearchBox,
                  TextBox* inSoundDesignFilterBox, IFilterAreaView* inFilterArea);

    // ---- IPresetBrowserView
    // Nested calls (from signals emitted during a refresh) are dropped.
    void UpdateResults(bool inRefilter, bool inReselect) override;
    void SelectResultRow(std::int32_t inRow) override;
    void ScrollToRow(std::int32_t inRow) override;
    void SelectRow(std::int32_t inRow) override;
    void EmitInstrumentCategory(int inCategory) override;
    void EmitHotswap(int inSlot) override;
    void EnableCategoryButtons(const std::array<bool, 5>& inEnabled) override { mCategoryButtonsEnabled = inEnabled; }
    void UpdatePanelVisibility(int inCategory) override { mShownCategory = inCategory; }
    void ClearSearchText() override;
    std::string GetSoundDesignFilterText() const override;
    // The search box's text; empty without one.
    std::string GetSearchText() const;
    void ResetAllFilters(bool inUpdate) override;
    void ResetSort() override;
    IFilterAreaView* GetFilterArea() override { return mFilterArea; }

    // The first row of that path (an empty path: the first empty place) is selected; the preset
    // becomes the current entry and is announced. A path not in the results keeps the selection.
    void SelectPreset(const PresetDataId& inId, const std::string& inPath);
    // Selects the edited preset's row (its edited part's; with inFirstChild the first child of a
    // preset-host Single); none when it is not in the results.
    void SelectEditedPreset(bool inFirstChild);
    // The rows the result list shows: the controller's.
    const std::vector<SPresetEntry>& GetDisplayRows() const;
    void SetFavouritesFirst(bool inOn) { mFavouritesFirst = inOn; }
    void SetSort(const SSort& inFirst, const SSort& inSecond);

    // Other callers' names of the same operations.
    void ShowSelectedRow(std::int32_t inRow) { SelectRow(inRow); }
    void SelectResult(std::int32_t inRow) { SelectResultRow(inRow); }
    void SelectCurrentPresetInResults() { SelectEditedPreset(false); }
    const std::vector<SPresetEntry>& BuildDisplayRows() const { return GetDisplayRows(); }
    void ClearFilters(bool inUpdate) { ResetAllFilters(inUpdate); }

    PresetBrowserController& GetController() { return mController; }
    PresetBrowserResultList* GetResultList() const { return mResultList; }
    PresetBrowserResultListHeader* GetHeader() const { return mHeader; }
    bool IsFavouritesFirst() const { return mFavouritesFirst; }
    const std::array<SSort, 2>& GetSort() const { return mSort; }
    int GetShownCategory() const { return mShownCategory; }
    const std::array<bool, 5>& GetCategoryButtonsEnabled() const { return mCategoryButtonsEnabled; }

private:
    PresetBrowserController::SFilterArgs FilterArgs(int inInstrumentFilter) const;
    void ShowFilterView(bool inRefilter, bool inReselect);
    void ShowPlaylistView(bool inRefilter, bool inReselect, std::int32_t inPlaylist, std::int32_t inRow);

    IPresetManager& mPresetManager;
    PresetBrowserController& mController;
    PresetBrowserResultList* mResultList = nullptr;
    PresetBrowserResultListHeader* mHeader = nullptr;
    TextBox* mSearchBox = nullptr;
    TextBox* mSoundDesignFilterBox = nullptr;
    IFilterAreaView* mFilterArea = nullptr;
    bool mFavouritesFirst = false;
    std::array<SSort, 2> mSort{{{kDefaultSortColumn1, false}, {kDefaultSortColumn2, false}}};
    std::array<bool, 5> mCategoryButtonsEnabled{{true, true, true, true, true}};
    int mShownCategory = 0;
    bool mUpdating = false;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
