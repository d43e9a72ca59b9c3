// Filter panels and navigation: the panels' items from the index, instrument category, Multi slot
// and playlist view; lists of names for the browser's menus; the current entry and its load, the
// hardware cursor over the result rows, bank select and program change, the hardware display
// texts and part buttons.
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "basictools/CTiming.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/PresetBrowser/IBrowserPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/PresetLoader.h"

#include <algorithm>
#include <cctype>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

constexpr const char* kCategory = "database";
constexpr int kHighestListCategory = 5;
// Counted in bytes, not characters, so a title with accented letters shows fewer characters.
constexpr std::size_t kDisplayTitleBytes = 15;
constexpr int kCursorCommitDelayMs = 1000;
constexpr int kCursorPressDelayMs = 100;

// The panels' list queries rely on these aliases. The inner join on Variations means a preset
// without a variation row adds nothing to lists built on this text.
constexpr const char* kFilterJoins =
    "INNER JOIN Types t ON t.key_id = pi.type INNER JOIN Instruments i ON i.key_id = pi.instrument_key "
    "INNER JOIN Packs p ON p.key_id = pi.pack INNER JOIN Variations v ON v.key_id = pi.instrument_variation_key_id "
    "INNER JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer ";

template <typename... Parts>
void Log(ELogLevel inLevel, const Parts&... inParts)
{
    CLog::getInstance()->buildLog(kCategory, inLevel, inParts...);
}

// Table and column names come from the program; anything else never reaches the SQL.
bool IsIdentifier(const std::string& inName)
{
    // The parameter is an unsigned char because std::isalnum is undefined for negative values,
    // which a plain char can hold for bytes above 127.
    return !inName.empty() && std::all_of(inName.begin(), inName.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_';
    });
}

// The category condition of the type and characteristic lists; false for a category above 5.
bool CategoryTerms(int inCategory, bool inIsEffect, SqlText& outWhere)
{
    if (inCategory < 0 || inCategory > kHighestListCategory)
        return false;
    // Categories 0 and 5 are accepted but add no category condition, so their lists span all
    // categories. Category 3 adds "i.category_id = ?" with 3 bound.
    if (inCategory != 0 && inCategory != kHighestListCategory)
        PresetBrowserController::AppendWhereOrAnd(outWhere, SqlText{"i.category_id = ?", {inCategory}});
    if (inIsEffect)
    {
        // The ids are integers supplied by the program, so they are written into the text; ids 4
        // and 9 give "4,9".
        std::string ids;
        for (int id : PresetUtils::GetEffectInstrumentIds())
            ids += (ids.empty() ? "" : ",") + std::to_string(id);
        PresetBrowserController::AppendWhereOrAnd(outWhere, SqlText{"pi.instrument_key IN (" + ids + ")", {}});
    }
    return true;
}

// Names already present keep their place and missing ones go to the end in the order of the fixed
// list, so the result as a whole is not sorted.
void AppendMissing(std::vector<std::string>& ioNames, const std::vector<std::string>& inFixed)
{
    for (const std::string& name : inFixed)
        if (std::find(ioNames.begin(), ioNames.end(), name) == ioNames.end())
            ioNames.push_back(name);
}

// The first inBytes bytes of a UTF-8 text, never ending inside a character.
std::string CutAtCharacter(const std::string& inText, std::size_t inBytes)
{
    if (inText.size() <= inBytes)
        return inText;
    // Bytes of the form 10xxxxxx continue a character, so the cut moves back to that character's
    // first byte. If bytes 14 and 15 form one character and the limit is 15, byte 15 is a
    // continuation, end drops to 14 and the whole character is left out.
    std::size_t end = inBytes;
    while (end > 0 && (static_cast<unsigned char>(inText[end]) & 0xC0) == 0x80)
        --end;
    return inText.substr(0, end);
}

} // namespace

void PresetBrowserController::FillFilterPanel(IFilterPanelView& inPanel, const SqlText& inQuery)
{
    std::vector<std::string> names;
    Db().executeForList(inQuery.mText, names, inQuery.mValues);
    inPanel.RefreshLayout();
    inPanel.SetItems(names);
}

void PresetBrowserController::UpdateSmartFilledComponents(bool inRefilter)
{
    // All six panels are needed. If one is missing nothing is filled, and the refilter asked for
    // by inRefilter does not happen either.
    if (!mPacksPanel || !mTypesPanel || !mCharacteristicsPanel || !mPlaylistsPanel || !mVariationsPanel ||
        !mSynthVariationsPanel)
        return;
    CTiming timing(std::string("UpdateSmartFilledComponents") + (inRefilter ? " + Refilter" : ""), true);
    const SFilterConditions conditions = BuildFilterConditions(std::string(), 2, true);
    const std::string from = kFilterJoins;

    // Types, characteristics and both variation lists share one condition, the base terms plus
    // those of the instrument; only the panel and the alias differ.
    SqlText categoryWhere = conditions.mBase;
    AppendWhereOrAnd(categoryWhere, conditions.mInstrument);
    FillFilterPanel(*mTypesPanel, mTypesPanel->BuildListQuery(from, categoryWhere, "t"));
    FillFilterPanel(*mCharacteristicsPanel, mCharacteristicsPanel->BuildListQuery(from, categoryWhere, "c"));
    FillFilterPanel(*mVariationsPanel, mVariationsPanel->BuildListQuery(from, categoryWhere, "v"));
    FillFilterPanel(*mSynthVariationsPanel, mSynthVariationsPanel->BuildListQuery(from, categoryWhere, "v"));

    // The preset-hosting product lists the packs and playlists of every instrument it hosts.
    SqlText allWhere = conditions.mBase;
    if (mInstrumentId == PresetUtils::kPresetHostRow)
        AppendWhereOrAnd(allWhere,
                         SqlText{BuildInstrumentCondition(mModel.GetInstrumentIds(), false, mShowPairedInstruments), {}});
    else
        AppendWhereOrAnd(allWhere, conditions.mInstrument);
    FillFilterPanel(*mPacksPanel, mPacksPanel->BuildListQuery(from, allWhere, "p"));
    FillFilterPanel(*mPlaylistsPanel, mPlaylistsPanel->BuildListQuery(from, allWhere, "Playlists"));

    UpdateFilterPanelsVisibility();
    // SetInstrumentCategory passes false because the results are refreshed separately, by
    // SetPlaylistMode.
    if (!inRefilter)
        return;
    if (mPlaylistMode)
        ShowPlaylist(mShownPlaylist);
    else
        Refilter();
}

// Selections in the four panels tied to a category are dropped, since the lists are about to be
// refilled for another one. Pack and playlist selections are kept. A category out of range changes
// nothing.
void PresetBrowserController::SetInstrumentCategory(int inCategory)
{
    if (inCategory < 0 || inCategory >= kCategoryCount)
        return;
    for (IFilterPanelView* panel : {mVariationsPanel, mTypesPanel, mCharacteristicsPanel, mSynthVariationsPanel})
        if (panel)
            panel->ClearSelection();
    mInstrumentCategory = inCategory;
    UpdateSmartFilledComponents(false);
    // SetPlaylistMode(true) itself selects category 0 and can arrive here. Without this check that
    // call would switch playlist mode straight off again.
    if (!mSwitchingMode)
        SetPlaylistMode(false);
}

// With a browser the change is sent through it; SetInstrumentCategory is called directly just when
// there is none. Other code here uses this method rather than the setter.
void PresetBrowserController::SelectInstrumentCategory(int inCategory)
{
    if (mPresetBrowser)
        mPresetBrowser->EmitInstrumentCategory(inCategory);
    else
        SetInstrumentCategory(inCategory);
}

// Part slots are not browsed in category 4, so choosing one there switches to category 0 and
// remembers having done so; going back to slot 0 restores category 4. For example, slot 2 in
// category 4 gives category 0 with the flag set, and slot 0 then gives category 4 with the flag
// cleared and a reselect. A change made outside category 4 sets no flag.
void PresetBrowserController::SetCurrentSlot(std::int32_t inSlot)
{
    if (inSlot == mCurrentSlot)
        return;
    mCurrentSlot = inSlot;
    bool reselect = false;
    if (inSlot != 0 && mInstrumentCategory == 4)
    {
        mCategoryAutoSwitched = true;
        SelectInstrumentCategory(0);
    }
    else if (inSlot == 0 && mCategoryAutoSwitched)
    {
        SelectInstrumentCategory(4);
        mCategoryAutoSwitched = false;
        reselect = true;
    }
    // While SetPlaylistMode is switching, it refreshes the results itself at the end, so a refresh
    // here would be repeated work.
    if (mPresetBrowser && !mSwitchingMode)
        mPresetBrowser->UpdateResults(true, reselect);
}

void PresetBrowserController::SelectCurrentSlot(std::int32_t inSlot)
{
    if (mPresetBrowser)
        mPresetBrowser->EmitHotswap(inSlot);
    else
        SetCurrentSlot(inSlot);
}

// Playlist mode requires category 0 and slot 0, so switching on brings both there before the
// results are refreshed. Switching off leaves category and slot alone. Both directions refresh
// even if the mode was already set.
void PresetBrowserController::SetPlaylistMode(bool inOn)
{
    mPlaylistMode = inOn;
    if (inOn)
    {
        // Raised around the two selections so that SetInstrumentCategory and SetCurrentSlot do not
        // react with a mode change or refresh of their own.
        mSwitchingMode = true;
        if (mInstrumentCategory != 0)
            SelectInstrumentCategory(0);
        if (mCurrentSlot != 0)
            SelectCurrentSlot(0);
        mSwitchingMode = false;
    }
    if (mPresetBrowser)
        mPresetBrowser->UpdateResults(true, true);
    else
        Refilter();
    // Assigned a second time so that the requested mode stands whatever the calls above did to the
    // flag.
    mPlaylistMode = inOn;
}

void PresetBrowserController::ClearFilterSelections(bool inResetCategory)
{
    if (inResetCategory)
    {
        // Set directly as well, so the category is already 0 when the selection is announced.
        mInstrumentCategory = 0;
        SelectInstrumentCategory(0);
    }
    // Panels not counted as visible keep their selection, for example a characteristics panel that
    // is hidden itself.
    for (IFilterPanelView* panel : GetVisibleFilterComponents())
        panel->ClearSelection();
}

// The order of the result is the order in which the hardware cursor walks the panels: variations
// first, playlists last. Null panels are left out, so callers need not check the pointers.
std::vector<IFilterPanelView*> PresetBrowserController::GetVisibleFilterComponents()
{
    std::vector<IFilterPanelView*> panels;
    // The variations, types and packs panels count while their holder is shown, even when they
    // are hidden themselves: a selection made before they were hidden still filters.
    const std::pair<IFilterPanelView*, bool> candidates[] = {
        {mVariationsPanel, false}, {mSynthVariationsPanel, true}, {mTypesPanel, false},
        {mCharacteristicsPanel, true}, {mPacksPanel, false}};
    // Synth variations and characteristics must be shown themselves; for the other three the shown
    // state of the parent is enough.
    for (const auto& [panel, needsItselfShown] : candidates)
        if (panel && (needsItselfShown ? panel->IsShown() : panel->IsParentShown()))
            panels.push_back(panel);
    if (mPlaylistsPanel)
        panels.push_back(mPlaylistsPanel);
    return panels;
}

// For factory packs this asks for each row t of Packs with at least one preset where t.factory is
// 1 and pi.pack is t.key_id. Names repeated in the table come out once, sorted without regard to
// case.
std::vector<std::string> PresetBrowserController::GetDistinctNames(const std::string& inTable, int inMode,
                                                                   int inInstrumentId, const std::string& inJoinColumn,
                                                                   const std::string& inFilterColumn,
                                                                   const std::string& inFilterValue)
{
    std::vector<std::string> names;
    // Table and column names cannot be bound as values and are joined into the text, so they are
    // checked first. A failed check logs an error and returns an empty list, which looks the same
    // to the caller as no match.
    if (!IsIdentifier(inTable) || !IsIdentifier(inJoinColumn) || (!inFilterColumn.empty() && !IsIdentifier(inFilterColumn)))
    {
        Log(kLogError, "GetDistinctNames: not a table or column name: ", inTable, " ", inJoinColumn, " ", inFilterColumn);
        return names;
    }
    SqlText where;
    AppendModeAndInstrument(where, inMode, inInstrumentId);
    // A filter column with an empty value is ignored rather than compared with the empty text.
    if (!inFilterColumn.empty() && !inFilterValue.empty())
        AppendWhereOrAnd(where, SqlText{"t." + inFilterColumn + " = ?", {inFilterValue}});
    AppendWhereOrAnd(where, SqlText{"pi." + inJoinColumn + " = t.key_id", {}});
    // Each row is probed for one preset rather than every preset joined and made distinct.
    SqlText query{"SELECT DISTINCT(t.name) FROM " + inTable + " t WHERE EXISTS (SELECT 1 FROM Preset_Id pi " +
                      InstrumentJoin(inInstrumentId),
                  {}};
    query.Append(where);
    query.mText += ") ORDER BY LOWER(t.name) ASC";
    Db().executeForList(query.mText, names, query.mValues);
    return names;
}

std::vector<PresetDataId> PresetBrowserController::GetPresetList(int inMode, int inInstrumentId)
{
    return GetPresetIds(inMode, {}, kAllPacks, {}, inInstrumentId);
}

// Adds to the caller's list instead of replacing it. Types found on presets come first, then the
// fixed types of the category that the query did not yield. An unknown category leaves the list
// untouched.
void PresetBrowserController::GetTypes(std::vector<std::string>& ioNames, int inCategory)
{
    SqlText where;
    if (!CategoryTerms(inCategory, mIsEffect, where))
    {
        Log(kLogError, "GetTypes: no instrument category ", inCategory);
        return;
    }
    AppendWhereOrAnd(where, SqlText{"pi.type = t.key_id", {}});
    Db().executeForList("SELECT t.name FROM Types t WHERE EXISTS (SELECT 1 FROM Preset_Id pi "
                        "INNER JOIN Instruments i ON i.key_id = pi.instrument_key " +
                            where.mText + ") ORDER BY LOWER(t.name) ASC",
                        ioNames, where.mValues);
    // The category is checked again because CategoryTerms uses its own limit of 5, while
    // kCategoryCount bounds the index into the fixed table.
    if (inCategory < kCategoryCount)
        AppendMissing(ioNames, PresetUtils::kPresetTypesByCategory[static_cast<std::size_t>(inCategory)]);
}

void PresetBrowserController::GetCharacteristics(std::vector<std::string>& ioNames, int inCategory)
{
    SqlText where;
    // The effect flag is passed as false, so unlike GetTypes this list is not narrowed to the
    // effect instruments.
    if (!CategoryTerms(inCategory, false, where))
    {
        Log(kLogError, "GetCharacteristics: no instrument category ", inCategory);
        return;
    }
    AppendWhereOrAnd(where, SqlText{"pc.characteristic_key = c.key_id", {}});
    SqlValues values = where.mValues;
    // Bound last because its placeholder stands in the ORDER BY, after those of the conditions.
    // The comparison yields 1 for this one name and 0 for the rest, so descending order puts it at
    // the top.
    values.emplace_back(PresetUtils::kFirstCharacteristic);
    Db().executeForList("SELECT c.name FROM Characteristics c WHERE EXISTS (SELECT 1 FROM Preset_Characteristics pc "
                        "INNER JOIN Preset_Id pi ON pi.key_id = pc.preset_key "
                        "INNER JOIN Instruments i ON i.key_id = pi.instrument_key " +
                            where.mText + ") ORDER BY c.name == ? DESC, LOWER(c.name) ASC",
                        ioNames, values);
    if (inCategory < kCategoryCount)
        AppendMissing(ioNames, PresetUtils::kPresetCharacteristicsByCategory[static_cast<std::size_t>(inCategory)]);
}

std::int32_t PresetBrowserController::FindPresetInResults(const PresetDataId& inId, std::int32_t inHintRow) const
{
    const std::vector<SPresetEntry>& rows = mModel.mRows;
    // The factory flag too: a user copy of a factory preset has the same name and pack.
    auto matches = [&inId](const SPresetEntry& inEntry) {
        return inEntry.mId.mName == inId.mName && inEntry.mId.mPack == inId.mPack &&
               inEntry.mId.mFactory == inId.mFactory;
    };
    // The hint is tried first because the same preset can fill several rows, as in a playlist.
    // With matches in rows 2 and 7, a hint of 7 stays on 7, while the search alone would return 2.
    // A hint out of range or not matching just falls through to the search.
    if (inHintRow >= 0 && static_cast<std::size_t>(inHintRow) < rows.size() &&
        matches(rows[static_cast<std::size_t>(inHintRow)]))
        return inHintRow;
    const auto found = std::find_if(rows.begin(), rows.end(), matches);
    return found == rows.end() ? -1 : static_cast<std::int32_t>(found - rows.begin());
}

// Unlike MoveResultCursor this does not wrap: an empty list or a step past either end returns -1
// and leaves the current entry as it was. If the current entry has no name or is not in the
// results, it starts from row 0.
std::int32_t PresetBrowserController::StepCurrentEntry(int inStep)
{
    const std::int32_t count = static_cast<std::int32_t>(mModel.mRows.size());
    if (count == 0)
        return -1;
    const std::int32_t row = mModel.mCurrentEntry.mId.mName.empty() ? -1 : FindCurrentRow();
    if (row == -1)
    {
        SelectLoadableRow(0, inStep);
        return 0;
    }
    const std::int32_t next = row + inStep;
    if (next < 0 || next >= count)
        return -1;
    SelectLoadableRow(next, inStep);
    // The row is read back from the current entry instead of returning next, since the selection
    // may have settled on another row.
    return mModel.mCurrentEntry.mPart;
}

std::int32_t PresetBrowserController::GetNextResultRow()
{
    return StepCurrentEntry(1);
}

std::int32_t PresetBrowserController::GetPreviousResultRow()
{
    return StepCurrentEntry(-1);
}

void PresetBrowserController::SetCurrentResult(std::int32_t inRow)
{
    const std::vector<SPresetEntry>& rows = mModel.mRows;
    if (inRow < 0 || static_cast<std::size_t>(inRow) >= rows.size())
        return;
    // The entry is assigned before the playlist panel is touched. In playlist mode a row without a
    // file becomes current but is not marked in the panel.
    mModel.AssignCurrentEntry(inRow);
    if (mPlaylistsPanel && mPlaylistMode && !rows[static_cast<std::size_t>(inRow)].mFilePath.empty())
        mPlaylistsPanel->SetSelectedRow(inRow);
}

std::int32_t PresetBrowserController::FindCurrentRow() const
{
    // mPart serves as the hint row, so a preset listed more than once keeps its own row.
    return FindPresetInResults(mModel.mCurrentEntry.mId, mModel.mCurrentEntry.mPart);
}

// Starts from the cursor row, else from the row of the current entry, else from row 0, and wraps
// at both ends. Only the cursor moves; the name and instrument of the current entry stay as they
// are.
std::pair<std::string, std::string> PresetBrowserController::MoveResultCursor(int inStep)
{
    const std::int64_t count = static_cast<std::int64_t>(mModel.mRows.size());
    if (count == 0)
        return {};
    std::int64_t base = mModel.mCurrentEntry.mCursorRow;
    if (base < 0)
    {
        base = FindCurrentRow();
        if (base < 0)
            base = 0;
    }
    // A signed remainder: a step back from row 0 reaches the last row.
    std::int64_t position = base + inStep;
    std::pair<std::string, std::string> shown;
    std::int64_t row = 0;
    // Nameless rows are passed over in the direction of the step. The limit of count visits ends
    // the loop when no row has a name, or when a step of 0 keeps returning to the same nameless
    // row.
    for (std::int64_t visit = 0; visit < count; ++visit)
    {
        // The remainder of a negative number is negative in C++, hence the added count. With 5
        // rows and position -1, -1 % 5 is -1, plus 5 is 4, and the row is 4.
        row = ((position % count) + count) % count;
        mModel.mCurrentEntry.mCursorRow = static_cast<std::int32_t>(row);
        const PresetDataId& id = mModel.mRows[static_cast<std::size_t>(row)].mId;
        shown = {id.mName, PresetUtils::GetInstrumentName(static_cast<unsigned>(id.mInstrumentId))};
        if (!id.mName.empty())
            break;
        position += inStep;
    }
    if (mPresetBrowser)
        mPresetBrowser->ScrollToRow(static_cast<std::int32_t>(row));
    return shown;
}

void PresetBrowserController::MoveResultCursorDeferred(int inStep)
{
    MoveResultCursor(inStep);
    // Starting a running timer restarts it, so during a quick run of steps the delay counts from
    // the last one.
    startTimer(kCursorTimer, kCursorCommitDelayMs);
}

void PresetBrowserController::CommitCursorSoon()
{
    // The same timer as for deferred moves, so a press replaces the pending 1000 ms wait with 100
    // ms.
    startTimer(kCursorTimer, kCursorPressDelayMs);
}

bool PresetBrowserController::SelectPlaylistViaCC(std::int32_t inIndex)
{
    const std::vector<SPlaylistEntry> playlists = GetPlaylists();
    // Checked before anything is changed, so an unknown playlist index leaves category, slot and
    // mode as they were.
    if (std::none_of(playlists.begin(), playlists.end(),
                     [inIndex](const SPlaylistEntry& inEntry) { return inEntry.mIndex == inIndex; }))
        return false;
    if (mInstrumentCategory != 0)
        SelectInstrumentCategory(0);
    if (mCurrentSlot != 0)
        SelectCurrentSlot(0);
    if (!mPlaylistMode)
        SetPlaylistMode(true);
    // Skipped when the playlist is already shown, which avoids filling the results again.
    if (mShownPlaylist != inIndex)
        ShowPlaylist(inIndex);
    if (mPlaylistsPanel)
        mPlaylistsPanel->SelectPlaylist(mShownPlaylist);
    return true;
}

// The part prefix counts towards the 15 bytes. In slot 2, "Grand Piano" becomes "Part2 Grand
// Piano", 17 bytes, and is cut to "Part2 Grand Pia". The prefix depends on mCurrentSlot, so the
// slot must be set before a text is asked for.
std::string PresetBrowserController::GetHardwareDisplayTitle(const std::string& inInstrumentName) const
{
    std::string title = inInstrumentName.empty() ? std::string("Preset") : inInstrumentName;
    if (mCurrentSlot != 0)
        title = "Part" + std::to_string(mCurrentSlot) + " " + title;
    return CutAtCharacter(title, kDisplayTitleBytes);
}

// Returns true on every path, including a row out of range, so the result does not tell whether a
// preset was loaded.
bool PresetBrowserController::LoadResult(std::int32_t inRow)
{
    if (inRow < 0 || static_cast<std::size_t>(inRow) >= mModel.mRows.size())
        return true;
    // Must come first, because the path below is taken from the current entry.
    SetCurrentResult(inRow);
    if (mPresetBrowser)
        mPresetBrowser->SelectRow(inRow);
    if (!mPresetManager)
        return true;
    // Reading checks the file's location and may rewrite it: only a file of the presets folder.
    const std::string path = PathBelowPresets(mModel.mCurrentEntry.mFilePath, "LoadResult");
    // An empty result for an entry that has a file means the path was refused, and the load stops
    // with the row still selected. An entry that never had a file goes on with an empty path.
    if (path.empty() && !mModel.mCurrentEntry.mFilePath.empty())
        return true;
    PresetLoader& loader = mPresetManager->GetPresetLoader();
    const int result = loader.InitPresetToLoad(0, path, mCurrentSlot, mInstrumentId, true);
    // Loading right away needs both a ready result and a pending path; otherwise nothing more is
    // done here.
    if (result == PresetLoader::kReady && !loader.GetPendingPath().empty())
        loader.LoadPendingNow();
    return true;
}

// Brings the browser to category 0, slot 0 and playlist mode before looking at the row, because
// the row number refers to the shown playlist. These changes remain even when the row turns out to
// be too high.
bool PresetBrowserController::SelectPresetViaCC(std::int32_t inRow)
{
    if (GetPlaylists().empty())
        return false;
    if (mInstrumentCategory != 0)
        SelectInstrumentCategory(0);
    if (mCurrentSlot != 0)
        SelectCurrentSlot(0);
    if (!mPlaylistMode)
        SetPlaylistMode(true);
    // Filtering forgets the shown playlist; a program change goes back to the last one shown.
    if (mShownPlaylist < 0)
        ShowPlaylist(mLastShownPlaylist);
    if (mPlaylistsPanel)
        mPlaylistsPanel->SelectPlaylist(mShownPlaylist);
    // The range can only be checked now, once the rows of the playlist are in place. Row 12 of a
    // list with 10 rows is logged and returns false.
    if (inRow < 0 || static_cast<std::size_t>(inRow) >= mModel.mRows.size())
    {
        Log(kLogWarning, "Program change ", inRow, " is beyond the ", mModel.mRows.size(),
            " places of the list: nothing loaded");
        return false;
    }
    LoadResult(inRow);
    return true;
}

namespace {

const PresetData& EditedPreset(IBrowserPresetManager* inManager)
{
    // A shared empty preset lets the callers read a reference without a null check; its empty name
    // and children lead them to the text for nothing loaded.
    static const PresetData none;
    return inManager ? inManager->GetCurrentPreset() : none;
}

} // namespace

// Slot 0 stands for the whole preset and slot n for child n - 1. A slot without a child keeps the
// empty name and so reads "Browse to load". The title's part prefix comes from mCurrentSlot, not
// from inSlot.
std::string PresetBrowserController::GetHardwareDisplayText(int inSlot) const
{
    const PresetData& edited = EditedPreset(mPresetManager);
    int instrument = 0;
    std::string name;
    if (inSlot == 0)
    {
        // For a single preset with children in the preset-hosting product, the title takes the
        // instrument of the first child, while the name stays that of the preset itself.
        const bool hostSingle = PresetUtils::GetCurrentInstrumentId() == PresetUtils::kPresetHostRow &&
                                edited.mId.mMode == 0 && !edited.mChildren.empty();
        instrument = hostSingle ? edited.mChildren.front().mInstrumentId : edited.mId.mInstrumentId;
        name = edited.mId.mName;
    }
    else if (inSlot > 0 && edited.mChildren.size() >= static_cast<std::size_t>(inSlot))
    {
        const PresetDataId& child = edited.mChildren[static_cast<std::size_t>(inSlot - 1)];
        instrument = child.mInstrumentId;
        name = child.mName;
    }
    std::string line;
    if (name.empty())
        line = "Browse to load";
    else if (name == PresetUtils::kNewMultiName)
        line = "Multi in progress";
    else
        line = "*" + name;
    return GetHardwareDisplayTitle(PresetUtils::GetInstrumentName(static_cast<unsigned>(instrument))) + ":\n" + line;
}

// The star marks the browsed preset that is already loaded, judged by name alone. In a part slot
// the comparison is with that part's child; if the child does not exist, it is with the name of
// the whole preset.
std::string PresetBrowserController::GetHardwareBrowseText(const std::string& inName,
                                                           const std::string& inInstrumentName) const
{
    const PresetData& edited = EditedPreset(mPresetManager);
    std::string loaded = edited.mId.mName;
    if (mCurrentSlot > 0 && edited.mChildren.size() >= static_cast<std::size_t>(mCurrentSlot))
        loaded = edited.mChildren[static_cast<std::size_t>(mCurrentSlot - 1)].mName;
    return GetHardwareDisplayTitle(inInstrumentName) + ":\n" + (inName == loaded ? "*" : "") + inName;
}

// Mode 0 has no parts yet: part 2 turns it into a Multi, part 1 shows the whole preset, and any
// other part returns false with the text untouched. Without a preset manager it returns true, also
// leaving the text alone.
bool PresetBrowserController::SelectHardwarePart(int inPart, std::string& ioText)
{
    if (!mPresetManager)
        return true;
    if (mPresetManager->GetCurrentPreset().mId.mMode == 0)
    {
        if (inPart == 2)
        {
            // The conversion comes before the slot change and the text, so that part 2 is looked
            // up in the new Multi.
            mPresetManager->ConvertSingleToMulti();
            SelectCurrentSlot(2);
            ioText = GetHardwareDisplayText(2);
            return true;
        }
        if (inPart == 1)
        {
            ioText = GetHardwareDisplayText(0);
            return true;
        }
        return false;
    }
    // The slot is selected before the text is made, because the title takes its part number from
    // the current slot.
    SelectCurrentSlot(inPart);
    ioText = GetHardwareDisplayText(inPart);
    return true;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
