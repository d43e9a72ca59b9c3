#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserViews.h"
#include "jucecorvanelib/src/widgets/browser/PresetBrowserResultList.h"

#include <rapidxml/rapidxml.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}
class Button;
class IPresetManager;
class SmartSearchBar;
class TextBox;
class ZoomableComponent;

// The preset browser screen: once its children are built (slot 0 only) it finds its filter
// panels, category buttons, search fields, result list with header and playlist panel, wires
// them to the controller of the preset manager and listens to them. It shows what the
// controller computed and brings its result list in line after every change (UpdateResults,
// the one refresh); it keeps the sort and favourites-first choices in the preferences and turns
// row clicks into the signals that load or preview a preset. It and its panels leave the
// controller when they go. Message thread.
//
// Signals: "NewPresetSelected" and "NewPresetToDisplay" (path, slot), "SetInstrumentCategories"
// and "Hotswap" (int). Slots: "UpdateResult", "SwitchInstrumentCategories" (int),
// "ScrollToCurrentPresetOnResultList", "UpdateResultStr" (string), "UpdateResultPlaylist",
// "SetSelectedPreset" (string, int).
class PresetBrowser : public DeclarativeUI::SmartComponent,
                      public DeclarativeUI::ISmartComponentListener,
                      public PresetBrowserResultList::IListener,
                      public PresetBrowserResultListHeader::IListener,
                      public IPlaylistPanelListener,
                      public IPresetBrowserView
{
public:
    static constexpr const char* kXmlType = "presetbrowser";
    static constexpr const char* kComponentName = "Smart_preset_browser";
    // The holder of the sound-design search box, shown in sound-design mode.
    static constexpr const char* kSoundDesignSearchName = "SearchSD Item Componants";
    static constexpr const char* kSoundDesignSearchBoxName = "searchbarSD";
    static constexpr const char* kNewMulti = "New Multi";
    static constexpr const char* kColumn1Preference = "Pref_presetbrowserresultlist_column1_type";
    static constexpr const char* kColumn2Preference = "Pref_presetbrowserresultlist_column2_type";
    static constexpr const char* kFavouritesPreference = "Pref_presetbrowserresultlist_favorites";
    static constexpr int kDefaultSortColumn1 = 6;
    static constexpr int kDefaultSortColumn2 = 2;

    struct SSort
    {
        int mColumn;
        bool mDescending;
    };

    // A screen of another slot than 0 wires nothing; the preferences give the sort and the
    // favourites-first choice.
    PresetBrowser(const std::string& inName, IPresetManager& inPresetManager, PresetBrowserController& inController,
                  std::uint32_t inSlotIndex);
    // Slot 0, the preset manager's controller.
    PresetBrowser(const std::string& inName, IPresetManager& inPresetManager);
    ~PresetBrowser() override;

    // Made in slot 0 only: the builder gives the other slots a plain component of that name.
    static PresetBrowser* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                                 DeclarativeUI::SShared& inShared);

    // For a screen driven without a GUI description: its parts, any of them null, and the
    // controller's browser becomes this one.
    void SetParts(PresetBrowserResultList* inResultList, PresetBrowserResultListHeader* inHeader, TextBox* inSearchBox,
                  TextBox* inSoundDesignFilterBox, IFilterAreaView* inFilterArea);

    void UpdateAfterChildrenLoading() override;
    bool ShouldSaveBounds() const override { return false; }

    // ---- IPresetBrowserView
    // Nested calls (from signals emitted during a refresh) are dropped.
    void UpdateResults(bool inRefilter, bool inReselect) override;
    void SelectResultRow(std::int32_t inRow) override;
    void ScrollToRow(std::int32_t inRow) override;
    void SelectRow(std::int32_t inRow) override;
    void EmitInstrumentCategory(int inCategory) override;
    void EmitHotswap(int inSlot) override;
    void EnableCategoryButtons(const std::array<bool, 5>& inEnabled) override { mCategoryButtonsEnabled = inEnabled; }
    void FoldCategoryButtons(bool inShowOuterHolder) override;
    std::vector<SCursorEntry> GetCursorButtons() override;
    void ClearSearchText() override;
    std::string GetSoundDesignFilterText() const override;
    // The search box's text; empty without one.
    std::string GetSearchText() const;
    void ResetAllFilters(bool inUpdate) override;
    void ResetSort() override { ResetSort(false); }
    IFilterAreaView* GetFilterArea() override { return mFilterArea; }

    // ---- what the screen's children tell it
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnResultListRefreshed(const std::vector<int>& inRows) override;
    // Rows outside the results, and a source of -1, change nothing.
    void OnPlaylistEntryMoved(int inTargetRow, int inSourceRow, bool inSwapped) override;
    void OnPlaylistEntriesCleared(const std::vector<int>& inRows) override;
    void OnResultRowClicked(int inRow, bool inSingleClick) override;
    void OnFavoriteToggled(int inRow, const SBrowserRow& inRowData) override;
    void OnColumnItemChanged(int inColumn, int inItem) override;
    void OnSortOrderChanged(int inColumn, int inItem, bool inAscending) override;
    void SetFavoritesFirst(bool inOn) override;
    // Moves the shown playlist's presets up into its empty places, in order.
    void CompactPlaylist() override;
    void SetPlaylistHeaderText(const std::string& inText) override;

    // The first row of that path (an empty path: the first empty place) is selected; the preset
    // becomes the current entry and is announced. A path not in the results keeps the selection.
    void SelectPreset(const PresetDataId& inId, const std::string& inPath);
    // Selects the edited preset's row (its edited part's; the first child of a preset-host Single,
    // or with inFirstChild of any preset with children) and makes it the current entry; none when
    // it is not in the results.
    void SelectEditedPreset(bool inFirstChild);
    // One display record per controller row, the second text chosen by the sort columns.
    void BuildDisplayRows(std::vector<SBrowserRow>& outRows) const;
    // The rows the result list shows: the controller's.
    const std::vector<SPresetEntry>& GetDisplayRows() const;
    void SetFavouritesFirst(bool inOn) { mFavouritesFirst = inOn; }
    void SetSort(const SSort& inFirst, const SSort& inSecond);
    // Featured then type, ascending; the header follows; with inRefresh the results too.
    void ResetSort(bool inRefresh);
    void ClearTextBox(TextBox* inBox);
    // The database keys of the selected rows.
    std::vector<std::int64_t> GetSelectedKeys() const;
    // The first row of each key; keys without a row are skipped.
    std::vector<std::int32_t> FindRowsOfKeys(const std::vector<std::int64_t>& inKeys) const;
    // After the information panel rewrote a preset: its row, the panels and the results.
    void RefreshAfterPresetUpdate(const PresetDataId& inId, const std::string& inPath);
    // Scrolls the filter area (when there is one) for a drag at inY of inSource.
    void AutoScrollFilters(int inY, int inBorder, int inSpeed, juce::Component* inSource);
    void AddListenerToChild(const std::string& inName);
    void EmitSelectionSignals(const std::string& inPath, int inSlot);
    void ClearSelection();
    void SetHighlightColour(juce::Colour inColour) { mHighlightColour = inColour; }
    void SetDarkerColourCoefficient(float inCoefficient) { mDarkerColourCoefficient = inCoefficient; }

    // ---- the sort columns: 1 and 6 show in the header's first column, 2 to 5 in the second
    static bool IsFirstKindColumn(int inColumn) { return inColumn == 6 || inColumn == 1; }
    static int ColumnFromHeaderItem(int inHeaderColumn, int inItem);
    static int HeaderItemFromColumn(int inColumn);

    // Other callers' names of the same operations.
    void ShowSelectedRow(std::int32_t inRow) { SelectRow(inRow); }
    void SelectResult(std::int32_t inRow) { SelectResultRow(inRow); }
    void SelectCurrentPresetInResults(bool inFirstChild) { SelectEditedPreset(inFirstChild); }
    void ClearFilters(bool inUpdate) { ResetAllFilters(inUpdate); }
    void ScrollResultListToRow(std::int32_t inRow) { ScrollToRow(inRow); }
    std::string GetSoundDesignerSearchText() const { return GetSoundDesignFilterText(); }
    std::vector<std::string> GetUserPackNames() { return mController.GetPackNamesOfKind(PresetBrowserController::kUserPacks); }
    std::vector<std::string> GetTypeNames() { return mController.GetTypeNames(); }
    std::string GetInstrumentName(int inId) { return mController.GetInstrumentName(inId); }
    bool HasAtMostOneName() const { return mController.HasAtMostOneName(); }
    bool IsNotInNameList(const std::string& inName) const { return mController.IsNotInNameList(inName); }

    PresetBrowserController& GetController() { return mController; }
    PresetBrowserResultList* GetResultList() const { return mResultList; }
    PresetBrowserResultListHeader* GetHeader() const { return mHeader; }
    bool IsFavouritesFirst() const { return mFavouritesFirst; }
    const std::array<SSort, 2>& GetSort() const { return mSort; }
    const std::array<bool, 5>& GetCategoryButtonsEnabled() const { return mCategoryButtonsEnabled; }
    std::uint32_t GetSlotIndex() const { return mSlotIndex; }
    juce::Colour GetHighlightColour() const { return mHighlightColour; }
    float GetDarkerColourCoefficient() const { return mDarkerColourCoefficient; }

private:
    class CursorButton;
    class FilterViewport;

    void RegisterSignalsAndSlots();
    void ReadPreferences();
    void ConnectToController();
    // A descendant of that name and type; null when there is none.
    template <class Child>
    Child* Find(const std::string& inName);
    template <class Child>
    Child* FindMandatory(const std::string& inName, const std::string& inMessage);
    PresetBrowserController::SFilterArgs FilterArgs(int inInstrumentFilter) const;
    void ShowFilterView(bool inRefilter, bool inReselect);
    void ShowPlaylistView(bool inRefilter, bool inReselect, std::int32_t inPlaylist, std::int32_t inRow);
    void ShowRows();
    bool IsRow(int inRow) const;
    std::int32_t ShownPlaylist() const;
    void RefreshResultCount();
    // Runs a handler of the screen's events: what it throws is logged, never passed on.
    template <class Body>
    void Guard(const char* inWhat, Body&& inBody);

    IPresetManager& mPresetManager;
    PresetBrowserController& mController;
    const std::uint32_t mSlotIndex;
    PresetBrowserResultList* mResultList = nullptr;
    PresetBrowserResultListHeader* mHeader = nullptr;
    IPlaylistPanelView* mPlaylistPanel = nullptr;
    std::array<Button*, PresetBrowserController::kCategoryCount> mCategoryButtons{};
    Button* mClearSearchButton = nullptr;
    Button* mClearFilterButton = nullptr;
    TextBox* mSearchBox = nullptr;
    TextBox* mSoundDesignFilterBox = nullptr;
    IFilterAreaView* mFilterArea = nullptr;
    std::unique_ptr<FilterViewport> mFilterViewport;
    std::vector<std::unique_ptr<CursorButton>> mCursorButtons;
    std::vector<SBrowserRow> mDisplayRows;
    bool mFavouritesFirst = false;
    std::array<SSort, 2> mSort{{{kDefaultSortColumn1, false}, {kDefaultSortColumn2, false}}};
    std::array<bool, 5> mCategoryButtonsEnabled{{true, true, true, true, true}};
    juce::Colour mHighlightColour{0xff00b0ffu};
    float mDarkerColourCoefficient = 0.5f;
    bool mUpdating = false;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
