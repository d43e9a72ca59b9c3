#pragma once

#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/PresetBrowser/IHardwareBrowser.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserViews.h"
#include "jucecorvanelib/src/PresetBrowser/PresetRowCache.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

class IBrowserPresetManager;

// (name, index) of one playlist of the controller's instrument.
struct SPlaylistEntry
{
    std::string mName;
    std::int32_t mIndex = 0;
};

// One place of a playlist: its position and the preset's file path ("" for an empty place).
struct SPlaylistPlace
{
    std::int32_t mPosition = 0;
    std::string mFilePath;
};

// The changes of one preset that the information panel hands to updatePreset; an empty text
// keeps the field. The keys are the decimal keys of the Packs, Variations and Types rows.
struct SPresetInfoChanges
{
    std::string mName;
    std::string mComment;
    std::string mPackName;
    std::string mPackKey;
    std::string mVariationKey;
    std::string mSoundDesigner;
    std::string mTypeKey;
    std::string mTypeName;
    // "1" marks the preset favourite, anything else unmarks it.
    std::string mFavourite;
};

// One item under the hardware cursor: an entry button, or item mItem of a filter panel. Built
// afresh by every cursor operation: the highlight lives in the components.
struct SCursorRecord
{
    void Highlight() const;
    void Unhighlight() const;
    void Click() const;
    SCursorInfo Describe() const;
    int GetY() const;
    int GetHeight() const;
    // The top of its component (panel or button) in the window; none without a component.
    std::optional<int> GetWindowY() const;
    // Items of one panel share their component; each entry has its own.
    bool SharesComponentWith(const SCursorRecord& inOther) const;

    SCursorEntry* mEntry = nullptr;
    IFilterPanelView* mPanel = nullptr;
    std::int32_t mItem = -1;
};

// The model behind the preset browser: owns the preset index, keeps it up to date from the
// preset folders on a task of its own (with a connection of its own) while the editor stays
// usable, and keeps the playlists in the index and in the playlist file. Everything but the
// update task runs on the message thread.
class PresetBrowserController : public juce::MultiTimer, public IHardwareBrowser
{
public:
    static constexpr int kWatchTimer = 0;
    static constexpr int kCursorTimer = 1;
    static constexpr int kWatchPeriodWhileUpdatingMs = 100;
    static constexpr int kWatchPeriodMs = 5000;
    // A stopped update ends within this in every case we know; past it the wait is logged.
    static constexpr int kStopWaitSeconds = 2;
    // An earlier version's update marker names no process: one younger than this is honoured.
    static constexpr std::uint64_t kUpdateMarkerLifetimeSeconds = 120;
    static constexpr int kPlaylistPlaces = 128;
    static constexpr int kRowsPerBatch = 31;
    // The list queries' "no condition" values and pack kinds.
    static constexpr int kAnyMode = 2;
    static constexpr int kAnyInstrument = 34;
    static constexpr int kFactoryPacks = 0;
    static constexpr int kUserPacks = 1;
    static constexpr int kAllPacks = 2;

    // Opens the index (DatabaseError when it cannot be opened) and starts its update unless
    // another instance runs one.
    PresetBrowserController(const std::string& inDatabasePath, IBrowserPresetManager* inPresetManager,
                            const std::vector<std::string>& inProductNames);
    ~PresetBrowserController() override;

    // Stops and waits for the index update of every live controller, and lets none start again: a
    // host may quit without releasing the plug-in, and no update may run on while the module's
    // static objects go.
    static void StopAllUpdatesAtExit();

    void timerCallback(int inTimerId) override;

    // ---- attached views (not owned; they detach themselves with null)
    void SetPresetBrowser(IPresetBrowserView* inBrowser) { mPresetBrowser = inBrowser; }
    void SetPlaylistsPanel(IPlaylistPanelView* inPanel) { mPlaylistsPanel = inPanel; }
    IPlaylistPanelView* GetPlaylistsPanel() const { return mPlaylistsPanel; }

    // ---- the browser screen's wiring, once per GUI (message thread)
    // Set when a screen has wired itself; false forgets the screen and its six panels, so the
    // next GUI's screen wires itself again and nothing points at destroyed components.
    bool IsBrowserInitialised() const { return mBrowserInitialised; }
    void SetBrowserInitialised(bool inInitialised);
    void SetGuiAttached(bool inAttached) { SetBrowserInitialised(inAttached); }
    // Checked registrations: null throws std::runtime_error naming the missing part, and the
    // part registered before stays.
    void SetBrowser(IPresetBrowserView* inBrowser);
    void SetPacksPanel(IFilterPanelView* inPanel);
    void SetTypesPanel(IFilterPanelView* inPanel);
    void SetCharacteristicsPanel(IFilterPanelView* inPanel);
    void SetVariationsPanel(IFilterPanelView* inPanel);
    void SetBottomVariationsPanel(IFilterPanelView* inPanel);
    // Also restricts the names of the panel's playlists (kPlaylistNameCharacters, at most
    // kPlaylistNameLength).
    void SetPlaylistPanel(IPlaylistPanelView* inPanel);
    // A screen or panel that goes: forgotten when registered. A screen's going ends the wiring.
    void ForgetBrowser(const IPresetBrowserView* inBrowser);
    void ForgetPanel(const IFilterPanelView* inPanel);
    static constexpr const char* kPlaylistNameCharacters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";
    static constexpr int kPlaylistNameLength = 21;
    // The entry buttons of the hardware cursor, from the screen; none without one.
    void RebuildCursorEntries();
    // Room for every visible preset's row and a few more.
    void ReserveResultRows();
    bool IsUpdatePending() const { return mUpdatePending.load(); }

    // ---- preset rows. Paths are made canonical here, so one file has one row and one key.
    virtual std::int64_t UpdatePresetInDatabase(const PresetDataId& inId, const std::string& inPath,
                                                std::uint64_t inTimeLastSave, bool inOwnTransaction);
    // The row of a file whose pack, type and sound designer rows exist; -1 on failure.
    virtual std::int64_t addPresetFromFile(const PresetDataId& inId, const std::string& inPath,
                                           std::uint64_t inTimeLastSave, bool inOwnTransaction, bool inHidden);
    // The file of this identity (name, instrument, pack and factory flag); "" when none or when
    // its row names a file outside the presets folder.
    virtual std::string GetPresetFilePath(const PresetDataId& inId);
    virtual bool PresetNameExists(const std::string& inName);
    virtual bool PackExists(const std::string& inName);
    virtual PresetDataId GetPreset(std::int64_t inKey);
    virtual std::uint64_t GetPresetCount();
    virtual std::uint64_t GetVisiblePresetCount();

    PresetDataId GetPresetByFilePath(const std::string& inPath);
    std::int64_t GetPresetKey(const std::string& inPath);
    std::string GetPresetFilePathFromKey(std::int64_t inKey);
    // A path read from the index or a playlist as the index holds it, when it names a preset below
    // the presets folder (PresetUtils::ResolveBelow); "" (logged for inCaller) when it names
    // anything else: such a row's file is never read, written or removed.
    std::string PathBelowPresets(const std::string& inPath, const char* inCaller);
    // The path under which the index holds a preset file: PathBelowPresets's form, or the path as
    // given when the rule refuses it (it then finds only a row of that very text).
    std::string IndexedPath(const std::string& inPath) const;
    // Removes the rows of a preset, its links and metadata, empties its playlist places and
    // deletes its file. False when the file could not be deleted, or lies outside the presets
    // folder (the rows then stay).
    bool DeletePreset(std::int64_t inKey, const std::string& inPath);
    bool DeletePresetByKey(std::int64_t inKey);
    bool DeletePresetByPath(const std::string& inPath);
    // The presets of a user pack (of a factory pack too in sound-design mode) for this instrument
    // (every instrument on the preset-hosting product), and the pack's ".json" beside the index.
    // False, with a log line, when the ".json" could not be removed.
    bool DeletePackPresets(const std::string& inPack, int inInstrumentId);
    // DeletePackPresets for this product, then the filter values nobody uses, the panels and the
    // results. "Factory" and a pack this product does not list are refused: nothing is done. False
    // when refused or when the pack's ".json" stays.
    bool DeletePack(const std::string& inPack);
    // The browser's "Delete Bank": the presets of this product in the user pack of that name
    // (never a factory pack's, whatever the mode), each file only when it lies in the product's
    // user presets folder; then the filter values nobody uses, the panels and the results. False
    // when a preset was left (logged).
    bool DeleteUserPack(const std::string& inPack);
    void SetSoundDesignMode(bool inOn) { mSoundDesignMode = inOn; }
    // The user's choice to show the presets of legacy products beside the paired ones.
    void SetShowPairedInstruments(bool inShow) { mShowPairedInstruments = inShow; }
    bool IsShowingPairedInstruments() const { return mShowPairedInstruments; }
    bool GetShowLegacy() const { return IsShowingPairedInstruments(); }
    bool IsSoundDesignMode() const { return mSoundDesignMode; }
    void SetSoundDesignFlag(bool inOn) { SetSoundDesignMode(inOn); }
    bool GetSoundDesignFlag() const { return IsSoundDesignMode(); }
    // Rewrites the file of the preset with this key from the information panel's changes (a new
    // name or pack moves it), keeps the current entry and identity in step and updates its row.
    // False, with a log line, when nothing could be written: the old file then stays as it was.
    bool updatePreset(const SPresetInfoChanges& inChanges, std::int64_t inKey, bool inApplyComment,
                      bool inApplyCharacteristics);
    // Sets or clears the favourite flag of the presets with these keys (decimal texts), in each
    // preset's file (a factory preset's ".info" side file) and in its row. Every key is tried; one
    // whose file cannot be read or written is logged and keeps its old flag in the row too.
    void SetFavorite(const std::vector<std::string>& inKeys, bool inFavorite);
    // Pack names: 0 factory packs, 1 user packs, other values all; an effect lists only the packs
    // of the effects' presets.
    std::vector<std::string> ListPackNames(int inFilter);
    std::vector<std::string> GetPackNamesOfKind(int inWhich) { return ListPackNames(inWhich); }
    // Every type's name, and one instrument's name ("" when none).
    std::vector<std::string> GetTypeNames();
    std::string GetInstrumentName(int inInstrumentId);
    // The names given at construction.
    const std::vector<std::string>& GetNameList() const { return mNameList; }
    bool HasAtMostOneName() const { return mNameList.size() < 2; }
    bool IsNotInNameList(const std::string& inName) const;

    void SelectNextLoadableRow(std::int32_t inRow);
    void SelectPreviousLoadableRow(std::int32_t inRow);

    // ---- playlists of the controller's instrument: indexes and places 0 to 127, others refused
    virtual void SavePlaylist(const std::string& inName, std::int32_t inIndex);
    virtual void AddPresetToPlaylist(const std::string& inPath, std::int32_t inIndex, std::int32_t inPosition);
    virtual void DeletePlaylist(std::int32_t inIndex);
    virtual void DeleteAllPlaylists();
    virtual void RemovePresetFromPlaylist(const std::string& inPath, std::int32_t inIndex);
    virtual std::vector<SPlaylistEntry> GetPlaylists();
    virtual std::vector<std::pair<std::int32_t, std::string>> GetPlaylistsOfPreset(const std::string& inPath);
    virtual std::vector<SPlaylistPlace> GetPlaylistPresets(std::int32_t inIndex);
    virtual void MovePlaylist(const std::string& inName, std::int32_t inOldIndex, std::int32_t inNewIndex);

    int GetPlaylistPresetCount(std::int32_t inIndex);
    std::int32_t GetPlaylistEndIndex(std::int32_t inIndex);
    std::int32_t GetNewPlaylistIndex();
    // Gives the playlists the free indexes in ascending order (false, both lists emptied, when
    // there are fewer than playlists) and renames presets whose identity is taken, with the kind
    // (factory or user) they will be written as; entries follow the renamed presets.
    bool PrepareImportedPlaylists(std::vector<PresetData>& ioPresets, std::vector<SPlaylistInfo>& ioPlaylists,
                                  bool inWrittenAsFactory);
    // Writes the playlist file and recounts the panel, unless the update task is pending (then
    // the file is written once when the task is collected) or a batch lives (then once at its end).
    void OnPlaylistsChanged();
    // The playlist changes made while one lives (message thread) are one transaction of the
    // index and reach the playlist file and the panel once, when the last batch ends.
    class PlaylistChangeBatch
    {
    public:
        explicit PlaylistChangeBatch(PresetBrowserController& inController);
        ~PlaylistChangeBatch();
        PlaylistChangeBatch(const PlaylistChangeBatch&) = delete;
        PlaylistChangeBatch& operator=(const PlaylistChangeBatch&) = delete;

    private:
        PresetBrowserController& mController;
        DatabaseTransaction mTransaction;
    };

    // ---- browser query (message thread)
    // The six values of a filter besides the search text.
    struct SFilterArgs
    {
        bool mFavouritesFirst = false;
        // 1: only presets of the preset-hosting product, 0: none of them, other: no condition.
        int mInstrumentFilter = 2;
        int mSortColumn1 = 0;
        bool mSortDescending1 = false;
        int mSortColumn2 = 0;
        bool mSortDescending2 = false;
    };
    // The parts of a filter query: base conditions (instrument filter, hidden presets, paired
    // instruments), one group per panel, the instruments of the category, the search, and the
    // joins the panels need.
    struct SFilterConditions
    {
        SqlText mBase;
        SqlText mPacks;
        SqlText mTypes;
        SqlText mCharacteristics;
        SqlText mInstrument;
        SqlText mVariations;
        SqlText mSearch;
        std::string mJoins;
    };
    static constexpr int kCategoryCount = 5;

    // Panels are not owned; a missing panel contributes no terms.
    void SetFilterPanels(IFilterPanelView* inPacks, IFilterPanelView* inTypes, IFilterPanelView* inCharacteristics,
                         IFilterPanelView* inVariations, IFilterPanelView* inSynthVariations);
    // Forgets the browser and the five filter panels (the playlist panel stays).
    void DetachPanels();
    IPresetBrowserView* GetPresetBrowser() const { return mPresetBrowser; }
    IFilterPanelView* GetPacksPanel() const { return mPacksPanel; }
    IFilterPanelView* GetTypesPanel() const { return mTypesPanel; }
    IFilterPanelView* GetCharacteristicsPanel() const { return mCharacteristicsPanel; }
    // The variations panel of the current category (the synths' own for Synths).
    IFilterPanelView* GetCategoryVariationsPanel() const { return CategoryVariationsPanel(); }

    // The result rows of the search text, the panels' selections and the category, sorted; then
    // the names each panel still offers and the category buttons that would give results.
    void filterPresetList(const std::string& inSearchText, bool inFavouritesFirst, int inInstrumentFilter,
                          int inSortColumn1, bool inSortDescending1, int inSortColumn2, bool inSortDescending2);
    void filterPresetList(const std::string& inSearchText, const SFilterArgs& inArgs);
    void Refilter();
    void ResetFilters(const std::string& inSearchText, bool inFavouritesFirst, int inMode, int inPrimary,
                      bool inPrimaryDescending, int inSecondary, bool inSecondaryDescending)
    {
        ResetFiltersAndFilter(inSearchText, {inFavouritesFirst, inMode, inPrimary, inPrimaryDescending, inSecondary,
                                             inSecondaryDescending});
    }
    // The rows become the places of the instrument's playlist, in place order (128 rows).
    void ShowPlaylist(std::int32_t inPlaylistIndex);
    void ResetSearch();
    void ResetFiltersAndFilter(const std::string& inSearchText, const SFilterArgs& inArgs);
    SFilterConditions BuildFilterConditions(const std::string& inSearchText, int inInstrumentFilter,
                                            bool inWithoutPanels);
    // Appends a non-empty condition after " WHERE " (first) or " AND ".
    static void AppendWhereOrAnd(SqlText& ioWhere, const SqlText& inCondition);
    // The mode and instrument conditions of the list queries (none for kAnyMode, kAnyInstrument);
    // an instrument condition needs InstrumentJoin's join.
    static void AppendModeAndInstrument(SqlText& ioWhere, int inMode, int inInstrumentId);
    static std::string InstrumentJoin(int inInstrumentId);
    // A preset's identity from columns 1 to 11 of a row of the identity query (name, instrument,
    // version, sound designer, type, pack, favourite, factory, comment, mode, last save).
    static PresetDataId ReadIdentityColumns(const DatabaseRow& inRow);
    static std::string BuildSortClause(bool inFavouritesFirst, int inColumn1, bool inDescending1, int inColumn2,
                                       bool inDescending2);
    static std::string GetSortColumn(int inColumn);
    static std::string GetSortTerm(bool inDescending, const std::string& inExpression);
    virtual std::string GetHiddenPresetCondition(bool inWithoutPanels) const;
    // Keeps the rows whose preset file has a parameter meeting the browser's sound-design filter
    // text ("name<value", "name=value" or "name>value").
    void ApplySoundDesignModeFilter();
    const std::string& GetLastSearchText() const { return mLastSearchText; }
    const SFilterArgs& GetLastFilterArgs() const { return mLastFilterArgs; }
    std::int32_t GetShownPlaylist() const { return mShownPlaylist; }

    // ---- filter panels and navigation (message thread)
    // Refills the panels' items; with inRefilter, repeats the last filter or playlist view.
    void UpdateSmartFilledComponents(bool inRefilter);
    void FillFilterPanel(IFilterPanelView& inPanel, const SqlText& inQuery);
    // 0 All, 1 Synths, 2 Pianos, 3 Organs, 4 Multi; other values are ignored.
    void SetInstrumentCategory(int inCategory);
    // Through the browser's signal when a browser is attached.
    void SelectInstrumentCategory(int inCategory);
    void SetCurrentSlot(std::int32_t inSlot);
    void SelectCurrentSlot(std::int32_t inSlot);
    virtual void SetPlaylistMode(bool inOn);
    void ClearFilterSelections(bool inResetCategory);
    virtual std::vector<IFilterPanelView*> GetVisibleFilterComponents();
    int GetInstrumentCategory() const { return mInstrumentCategory; }
    // Which panels' holders show, for the running product (instrument id) and the category.
    struct SPanelVisibility
    {
        // Product 1 sets the four panels' holders; other products set the variations holder
        // when its panel is visible, hide the bottom variations holder when its panel is, and
        // fold the category buttons.
        bool mHostProduct = false;
        bool mTypes = true;
        bool mCharacteristics = true;
        bool mVariations = false;
        bool mBottomVariations = false;
        bool mCategoryButtonsHolder = false;
    };
    static SPanelVisibility FilterPanelsVisibility(int inProductInstrumentId, int inCategory);
    // Shows and hides the panels' holders as FilterPanelsVisibility says (the end of every
    // refresh of the results).
    void UpdateFilterPanelsVisibility();
    std::int32_t GetCurrentSlot() const override { return mCurrentSlot; }
    bool IsPlaylistMode() const { return mPlaylistMode; }

    // The names of a table's rows used by presets of the mode (2: any) and instrument (34: any),
    // optionally limited by a column of the table. Table and columns are the program's names.
    std::vector<std::string> GetDistinctNames(const std::string& inTable, int inMode, int inInstrumentId,
                                              const std::string& inJoinColumn, const std::string& inFilterColumn,
                                              const std::string& inFilterValue);
    // Every preset of the mode and instrument (2 and 34: any), by name ignoring case.
    virtual std::vector<PresetDataId> GetPresetList(int inMode, int inInstrumentId);
    // The lists of the preset menus, sorted by name ignoring case. Pack kind: 0 factory packs,
    // 1 user packs, other values all; mode 2, instrument 34, an empty pack or type: no condition.
    virtual std::vector<std::string> GetPackNames(int inPackKind, int inMode, int inInstrumentId);
    virtual std::vector<std::string> GetTypeNames(int inMode, const std::string& inPack, int inPackKind,
                                                  int inInstrumentId);
    virtual std::vector<PresetDataId> GetPresetIds(int inMode, const std::string& inPack, int inPackKind,
                                                   const std::string& inType, int inInstrumentId);
    // The types and characteristics in use in the category (0 and 5: all), then the category's
    // fixed names not in use; a category above 5 adds nothing (logged).
    void GetTypes(std::vector<std::string>& ioNames, int inCategory);
    void GetCharacteristics(std::vector<std::string>& ioNames, int inCategory);
    // The row of this preset (name, pack and factory flag), the hint row first; -1 when none.
    std::int32_t FindPresetInResults(const PresetDataId& inId, std::int32_t inHintRow) const;
    // The current entry moves to the next or previous loadable row (no wrap); its row or -1.
    std::int32_t GetNextResultRow();
    std::int32_t GetPreviousResultRow();
    std::int32_t SelectNextPreset() { return GetNextResultRow(); }
    std::int32_t SelectPreviousPreset() { return GetPreviousResultRow(); }

    // ---- result entries and the hardware cursor (message thread)
    void SetCurrentResult(std::int32_t inRow);
    void SelectResultEntry(std::int32_t inRow) { SetCurrentResult(inRow); }
    // No current preset: the default identity, no path, no row.
    void ResetSelection();
    static std::int64_t GetResultRowKey(const SPresetEntry& inRow) { return inRow.mKey; }
    // Moves the cursor by inStep rows, wrapping and skipping empty places; (name, instrument name).
    std::pair<std::string, std::string> MoveResultCursor(int inStep);
    // Moves the cursor and takes its row one second after the last move.
    void MoveResultCursorDeferred(int inStep);
    void CommitCursorSoon();
    std::int32_t FindCurrentRow() const;
    // Makes the row current and loads its preset through the manager's loader; always true.
    bool LoadResult(std::int32_t inRow);
    // Bank select: shows playlist inIndex; false when the instrument has no such playlist.
    bool SelectPlaylistViaCC(std::int32_t inIndex);
    // Program change: loads place inRow of the playlist shown last; false when the instrument
    // has no playlist or the playlist no such place (logged, nothing loaded).
    bool SelectPresetViaCC(std::int32_t inRow);
    // At most 15 bytes, cut at a character boundary, "PartN " in front while a slot is edited.
    std::string GetHardwareDisplayTitle(const std::string& inInstrumentName) const override;
    // The hardware display's two lines for slot inSlot of the edited preset (0: the whole preset).
    std::string GetHardwareDisplayText(int inSlot) const override;
    // The two lines while the cursor moves; "*" marks the preset loaded in the edited slot.
    std::string GetHardwareBrowseText(const std::string& inName, const std::string& inInstrumentName) const;
    // The hardware's part buttons; true when handled, ioText then holds the display text.
    bool SelectHardwarePart(int inPart, std::string& ioText);

    // ---- the hardware cursor over the browser's entry buttons and filter items (message thread)
    static constexpr int kCursorScrollSpeed = 10000;
    // Hardware category button 2 selects the piano variations of this name too.
    static constexpr const char* kHardwareExtraPianoVariation = "Tine";
    // The browser's entry buttons; kept as given (the browser owns their components).
    void SetCursorEntries(std::vector<SCursorEntry> inEntries) { mCursorEntries = std::move(inEntries); }
    // One record per entry button; none without a browser.
    virtual std::vector<SCursorRecord> GetCursorEntries();
    // Playlist mode follows whether the record is an item of the playlist panel.
    virtual void OnFilterComponentSelected(const SCursorRecord& inRecord);
    // A click in a panel changed its selection: for one of the registered panels the results
    // follow as after the cursor's press; other panels are not this browser's.
    void OnPanelClicked(IFilterPanelView& inPanel);
    // Every cursor item, and the position of the one the cursor is on (0 when none is).
    void BuildCursorList(std::vector<SCursorRecord>& outList, std::size_t& outActive);
    // Moves by inStep items, without wrapping, and scrolls the item into view.
    SCursorInfo MoveFilterCursor(int inStep);
    // With inPress, clicks the item; the description tells the state after the click.
    SCursorInfo ActivateFilterCursor(bool inPress);
    // Turns filter browsing on, then jumps to the next group of items, wrapping.
    SCursorInfo NextFilterGroup();
    // Back to the result rows: (name, instrument name) of the cursor's row.
    std::pair<std::string, std::string> BrowseResults();
    void ClearCursorHighlight();
    // 0 All, 1 to 9 a category with a fixed type or variation choice; loads the first result.
    bool SelectHardwareCategory(int inButton);
    bool SetMultiCategory(bool inOn);
    // "OpenFilter" of panel 0 variations, 1 synth variations, 2 types, 3 characteristics, 4 packs,
    // 5 playlists.
    void OpenFilterPanel(int inPanel);
    bool IsBrowsingFilters() const { return mBrowsingFilters; }
    bool IsPreviousPresetPressed() const { return mPreviousPresetPressed; }
    bool IsNextPresetPressed() const { return mNextPresetPressed; }
    // False for a tab other than 0 to 2.
    bool IsControllerTabPressed(int inTab) const;

    // ---- IHardwareBrowser, forwarded to the cursor operations above and the result cursor.
    void StepPresetSelection(int inStep) override { MoveResultCursorDeferred(inStep); }
    HardwareDisplayItem SelectPresetInResults(int inStep) override;
    std::string FormatBrowseItem(const HardwareDisplayItem& inItem) const override;
    void ValidatePresetSelection() override { CommitCursorSoon(); }
    bool GetHardwareFilterFlag() const override { return mBrowsingFilters; }
    HardwareDisplayItem BrowseFilter(int inStep) override { return MoveFilterCursor(inStep); }
    HardwareDisplayItem ValidateFilter(bool inPressed) override { return ActivateFilterCursor(inPressed); }
    bool SelectMultiFilter(bool inPressed) override { return SetMultiCategory(inPressed); }
    void SelectHardwareFilter(int inFilter) override { SelectHardwareCategory(inFilter); }
    // The "Clear Filters" key: the search and every filter reset, the results refreshed.
    void ClearFilters() override { ResetSearch(); }
    // The "Active Filter Preset" key: back to the result rows.
    HardwareDisplayItem GetActivePresetItem() override;
    // The "Active Filter Category" key: on to the filters, or to their next group.
    HardwareDisplayItem GetActiveCategoryItem() override { return NextFilterGroup(); }
    void SetPreviousPresetPressed(bool inPressed) override { mPreviousPresetPressed = inPressed; }
    void SetNextPresetPressed(bool inPressed) override { mNextPresetPressed = inPressed; }
    void SetControllerTabPressed(int inTab, bool inPressed) override;

    // ---- status shared by the instances that open the same file
    void FinishDatabaseUpdate();
    void IncrementUpdateCounter();

    // The instrument terms of the queries, built from the program's own integer ids.
    std::string BuildInstrumentCondition(const std::vector<std::string>& inInstrumentIds, bool inWithoutModeTerms,
                                         bool inShowPairedInstruments) const;
    std::string GetPairedInstrumentExclusion(bool inShowPaired) const;
    // Canonical form of a path, or the path unchanged when it cannot be made canonical.
    static std::string GetCanonicalPath(const std::string& inPath);

    PresetBrowserModel& GetModel() { return mModel; }
    // The connection of the calling thread (the update task's own on the task).
    Database& GetConnection() { return Db(); }
    int GetInstrumentId() const { return mInstrumentId; }

    // ---- the update (runs on the task; public for tests of its steps)
    // While the file this variable names exists, the update task waits at its start (a stop
    // still ends it): the tests that need an update in progress hold it there.
    static constexpr const char* kUpdateGateVariable = "TOLVA_TEST_INDEX_UPDATE_GATE";
    void populateDatabase();
    void processPresetsFiles(const std::string& inFolder);
    void removeMissingPresets();
    void RemoveUnusedFilterValues(bool inOwnTransaction);

    // ---- rows the information panel adds (message thread)
    // The key of the pack of this name and kind, or of the type, added when missing; 0 for "".
    std::int64_t GetOrAddPack(const std::string& inName, bool inFactory);
    std::int64_t GetOrAddType(const std::string& inName);
    // The preset's characteristics become exactly the named ones that exist.
    void linkPresetToCharacteristics(const std::vector<std::string>& inNames, std::int64_t inKey)
    {
        linkPresetToCharacteristics(inNames, inKey, nullptr);
    }
    // One statement for all the names; nothing for none.
    void AddCharacteristics(const std::vector<std::string>& inNames);
    void UpdateVariations();
    void populateFeatured();
    void populateVariations();
    bool RefreshPresetVariation(const std::string& inPath);

protected:
    bool IsOnUpdateTask() const;
    // The connection of the calling thread: the task's own while it runs there, else the
    // message thread's.
    Database& Db();

private:
    struct SSnapshotRow
    {
        std::uint64_t mTimeLastSave = 0;
        std::int64_t mKey = 0;
        bool mTimeValid = true;
    };
    struct SPendingPreset
    {
        PresetDataId mId;
        std::string mPath;
        std::int64_t mKey = 0;
        std::uint64_t mTime = 0;
    };
    struct SFilterValues
    {
        std::set<unsigned> mInstruments;
        std::set<std::pair<std::string, bool>> mPacks;
        std::set<std::string> mTypes;
        std::set<std::string> mSoundDesigners;
        std::set<std::string> mCharacteristics;
    };

    // Takes the update marker and starts the update, unless the marker names a process that runs
    // (another instance updates): then the watch timer follows that one's marker.
    void ClaimUpdate();
    void StartUpdate();

    // Stops the running update and waits for it; the message thread collects it no more.
    void StopUpdate();
    void RunUpdateTask();
    void WaitAtUpdateGate() const;
    void CollectUpdateTask();
    void WatchTimer();
    void CursorTimer();
    // The panels' items, then the attached browser's results.
    void RefreshPanelsAndResults(bool inRefilter);
    bool WaitForResultsShown();
    // Clears mResultsChanged and wakes the task waiting in WaitForResultsShown.
    void ReleaseUpdateTask();
    void MarkResultsChanged();
    void RefreshUpdateMarker();

    // The keys of the filter values, read once per folder by the update task so that a row needs
    // no look-ups of its own.
    struct SFilterKeys
    {
        std::map<std::pair<std::string, bool>, std::int64_t> mPacks;
        std::map<std::string, std::int64_t> mTypes;
        std::map<std::string, std::int64_t> mSoundDesigners;
        std::map<std::string, std::int64_t> mCharacteristics;
        std::map<std::pair<int, unsigned>, std::int64_t> mVariations;
    };
    struct SRowKeys
    {
        std::int64_t mPack = 0;
        std::int64_t mSoundDesigner = 0;
        std::int64_t mType = 0;
        std::int64_t mVariation = 0;
    };
    SFilterKeys ReadFilterKeys();
    // From the cache when one is given, else from the tables.
    SRowKeys LookUpRowKeys(const PresetDataId& inId, SFilterKeys* ioCache);
    std::int64_t AddPresetRow(const PresetDataId& inId, const std::string& inCanonicalPath, std::uint64_t inTimeLastSave,
                              bool inOwnTransaction, bool inHidden, SFilterKeys* ioCache);
    void updatePresetFromFile(const PresetDataId& inId, std::int64_t inKey, std::uint64_t inTimeLastSave,
                              SFilterKeys* ioCache);
    // The links of a preset in a (preset_key, column) table become exactly inLinked.
    void ReplaceLinks(const char* inTable, const char* inColumn, std::int64_t inKey, const SqlValues& inLinked);
    std::int64_t InsertPresetRow(const PresetDataId& inId, std::int64_t inTypeKey, std::int64_t inSoundDesignerKey,
                                 std::int64_t inPackKey, std::int64_t inVariationKey, const std::string& inCanonicalPath,
                                 std::uint64_t inTimeLastSave, bool inHidden);
    void UpdatePresetRow(std::int64_t inKey, const PresetDataId& inId, std::int64_t inTypeKey,
                         std::int64_t inSoundDesignerKey, std::int64_t inPackKey, std::int64_t inVariationKey,
                         std::uint64_t inTimeLastSave);
    std::int64_t LookUpKey(const std::string& inSql, const SqlValues& inValues);
    std::int64_t GetOrAddSoundDesigner(const std::string& inName);
    void AddInstrumentRow(unsigned inInstrumentId);
    std::int64_t GetVariationKey(int inVariation, unsigned inInstrumentId, bool inWrite);
    void SetPresetProductIds(std::int64_t inKey, const std::vector<std::int32_t>& inProductIds);
    void SetPresetMetadata(std::int64_t inKey, const std::map<std::string, std::string>& inMetadata);
    void linkPresetToCharacteristics(const std::vector<std::string>& inNames, std::int64_t inKey,
                                     const SFilterKeys* inCache);
    PresetDataId ReadPresetRow(const std::string& inCondition, const SqlValues& inValues, std::int64_t& outKey);
    int GetVariationIndex(std::int64_t inVariationKey);
    // The one place that removes a preset's rows: links, metadata, playlist places emptied.
    void DeletePresetRows(std::int64_t inKey);
    void WriteFilterValues(const SFilterValues& inValues);
    bool ReadPendingPreset(const std::string& inPath, std::uint64_t inTime, PresetDataId& outId);
    void FillSnapshot();
    std::uint64_t TimeOfFile(const std::string& inPath);
    std::string GetPlaylistKey(std::int32_t inIndex);
    void SelectLoadableRow(std::int32_t inRow, int inStep);
    std::vector<std::string> RunListQuery(const SqlText& inQuery);
    // Replace the result rows: with those of a query of the result columns, or with the cached
    // rows of the keys a filter statement gives, in the order the filter asks for.
    void ReadResultRows(const SqlText& inQuery);
    void ReadFilterRows(const SqlText& inQuery, const SFilterArgs& inArgs);
    static SqlText CharacteristicsKeys(const SFilterConditions& inConditions, const std::string& inGroupBy);
    // inConditions.mJoins holds the whole FROM part here.
    void UpdateAvailableItems(const SFilterConditions& inConditions, const std::string& inGroupBy);
    void UpdateCategoryButtons(const SFilterConditions& inConditions, const std::string& inFrom);
    IFilterPanelView* CategoryVariationsPanel() const;
    std::int32_t StepCurrentEntry(int inStep);

    IBrowserPresetManager* mPresetManager;
    PresetBrowserModel mModel;
    bool mSoundDesignMode = false;
    bool mShowPairedInstruments = false;
    bool mPlaylistMode = false;
    bool mBrowserInitialised = false;
    std::vector<std::string> mNameList;
    IPresetBrowserView* mPresetBrowser = nullptr;
    IPlaylistPanelView* mPlaylistsPanel = nullptr;
    IFilterPanelView* mPacksPanel = nullptr;
    IFilterPanelView* mTypesPanel = nullptr;
    IFilterPanelView* mCharacteristicsPanel = nullptr;
    IFilterPanelView* mVariationsPanel = nullptr;
    IFilterPanelView* mSynthVariationsPanel = nullptr;
    int mInstrumentCategory = 0;
    std::int32_t mCurrentSlot = 0;
    bool mSwitchingMode = false;
    bool mCategoryAutoSwitched = false;
    std::string mLastSearchText;
    SFilterArgs mLastFilterArgs;
    std::int32_t mShownPlaylist = -1;
    // The last playlist shown, kept across filters: a program change goes back to it.
    std::int32_t mLastShownPlaylist = -1;
    std::vector<SCursorEntry> mCursorEntries;
    bool mBrowsingFilters = false;
    bool mPreviousPresetPressed = false;
    bool mNextPresetPressed = false;
    std::array<bool, 3> mControllerTabsPressed{};
    // Every preset's result row, for the filters of the message thread.
    PresetRowCache mRowCache;

    std::future<void> mUpdateTask;
    // Set before the task starts and cleared when the message thread collects it: read by code
    // that may run on the task.
    std::atomic<bool> mUpdatePending{false};
    std::atomic<bool> mResultsChanged{false};
    std::atomic<bool> mStopUpdate{false};
    std::atomic<bool> mPlaylistsChangedDuringUpdate{false};
    int mPlaylistBatches = 0;
    bool mPlaylistsChangedInBatch = false;
    std::mutex mHandshakeMutex;
    std::condition_variable mHandshake;
    std::string mLastUpdateCounter = "0";
    // Set from the claim until this instance sees the marker finished (its own or another's).
    std::atomic<bool> mHoldsUpdateMarker{false};
    // The thread running the update task and its own connection, read only on that thread.
    std::atomic<std::thread::id> mTaskThread{};
    Database* mTaskDatabase = nullptr;
    // Held while the task's connection comes or goes and while a stop interrupts it.
    std::mutex mTaskDatabaseMutex;
    // Held by each timer callback, and by the destructor once the timers are stopped: a host
    // without a run loop ends the controller on its own thread while JUCE's message thread may
    // be in a callback collecting the update task. Recursive: a callback may end the controller.
    std::recursive_mutex mTimerWorkMutex;
    int mInstrumentId;
    bool mIsEffect;
    // Used by the update task only: the rows found at its start, by path, and the unreadable
    // preset files already reported with the modification time reported.
    std::map<std::string, SSnapshotRow> mSnapshot;
    std::map<std::string, std::uint64_t> mReportedUnreadable;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
