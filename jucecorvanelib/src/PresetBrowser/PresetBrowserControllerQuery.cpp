// The browser query: the panels' selections, the category's instruments, the search text and the
// sort columns give the result rows; then each panel learns which of its names still give
// results, and the category buttons which categories do. Every text is bound, never spliced.
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "basictools/CTiming.h"
#include "basictools/NumberText.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/PresetBrowser/IBrowserPresetManager.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <regex>
#include <stdexcept>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

constexpr const char* kCategory = "database";

template <typename... Parts>
void Log(ELogLevel inLevel, const Parts&... inParts)
{
    CLog::getInstance()->buildLog(kCategory, inLevel, inParts...);
}

SqlText Literal(std::string inText)
{
    return SqlText{std::move(inText), {}};
}

// The statement as the log shows it: each "?" replaced by its value, texts quoted.
std::string ExpandForLog(const SqlText& inQuery)
{
    std::string text;
    std::size_t next = 0;
    for (char c : inQuery.mText)
    {
        if (c != '?' || next >= inQuery.mValues.size())
        {
            text += c;
            continue;
        }
        const SqlValue& value = inQuery.mValues[next++];
        switch (value.GetKind())
        {
        case SqlValue::EKind::kNull: text += "NULL"; break;
        case SqlValue::EKind::kInteger: text += std::to_string(value.GetInteger()); break;
        case SqlValue::EKind::kReal: text += numbertext::FixedText(value.GetReal()); break;
        case SqlValue::EKind::kText:
            text += '\'';
            for (char t : value.GetText())
                text += t == '\'' ? std::string("''") : std::string(1, t);
            text += '\'';
            break;
        }
    }
    return text;
}

// The order of the filter's result rows, kept as the sort clause describes it but applied to the
// rows once read: SQLite's sorter copied every selected column of every row and took most of the
// query's time on 10,000 presets. Texts compare by their ranks in the cache, which order them
// byte by byte after LOWER(), as the clause does; rows equal under every term keep the order the
// statement gave them.
class ResultOrder
{
public:
    explicit ResultOrder(const PresetBrowserController::SFilterArgs& inArgs)
    {
        const STerm first{inArgs.mSortColumn1, inArgs.mSortDescending1};
        if (!first.IsValid())
            return;
        mTerms.push_back(first);
        const STerm second{inArgs.mSortColumn2, inArgs.mSortDescending2};
        if (!second.IsValid())
            return;
        mTerms.push_back(second);
        mFavouritesFirst = inArgs.mFavouritesFirst;
    }

    // Puts the cache positions of the result rows, read in the statement's order, in this order.
    void Apply(PresetRowCache& ioCache, std::vector<std::uint32_t>& ioPositions) const
    {
        if (mTerms.empty())
            return;
        std::array<const std::vector<std::uint32_t>*, 2> ranks{};
        for (std::size_t term = 0; term < mTerms.size(); ++term)
            ranks[term] = &ioCache.GetTextRanks(mTerms[term].TextColumn());
        // The keys of each row side by side, so that the sort reads no preset.
        std::vector<SKeys> keys;
        keys.reserve(ioPositions.size());
        for (std::uint32_t position : ioPositions)
        {
            const PresetRowCache::SPreset& preset = ioCache.Get(position);
            SKeys row;
            row.mFavorite = preset.mFavoriteOrder;
            row.mFeatured = preset.mFeaturedOrder;
            for (std::size_t term = 0; term < mTerms.size(); ++term)
                row.mTextRanks[term] = (*ranks[term])[position];
            keys.push_back(row);
        }
        std::vector<std::uint32_t> order(keys.size());
        for (std::uint32_t row = 0; row < order.size(); ++row)
            order[row] = row;
        std::stable_sort(order.begin(), order.end(), [this, &keys](std::uint32_t inLeft, std::uint32_t inRight) {
            return Compare(keys[inLeft], keys[inRight]) < 0;
        });
        std::vector<std::uint32_t> sorted;
        sorted.reserve(order.size());
        for (std::uint32_t row : order)
            sorted.push_back(ioPositions[row]);
        ioPositions = std::move(sorted);
    }

private:
    // A sort column of the browser (1 name, 2 type, 3 sound designer, 4 instrument, 5 pack,
    // 6 featured index then name) and its direction.
    struct STerm
    {
        int mColumn;
        bool mDescending;
        bool IsValid() const { return mColumn >= 1 && mColumn <= 6; }
        PresetRowCache::ETextColumn TextColumn() const
        {
            switch (mColumn)
            {
            case 2:
                return PresetRowCache::ETextColumn::kType;
            case 3:
                return PresetRowCache::ETextColumn::kSoundDesigner;
            case 4:
                return PresetRowCache::ETextColumn::kInstrument;
            case 5:
                return PresetRowCache::ETextColumn::kPack;
            default:
                return PresetRowCache::ETextColumn::kName;
            }
        }
    };
    struct SKeys
    {
        std::int64_t mFavorite = 0;
        std::int64_t mFeatured = 0;
        std::array<std::uint32_t, 2> mTextRanks{};
    };

    // Negative when inLeft comes first, positive when inRight does, 0 when the terms tie.
    int Compare(const SKeys& inLeft, const SKeys& inRight) const
    {
        if (mFavouritesFirst && inLeft.mFavorite != inRight.mFavorite)
            return inLeft.mFavorite > inRight.mFavorite ? -1 : 1;
        for (std::size_t term = 0; term < mTerms.size(); ++term)
        {
            // The direction applies to the name only: the featured index always ascends.
            if (mTerms[term].mColumn == 6 && inLeft.mFeatured != inRight.mFeatured)
                return inLeft.mFeatured < inRight.mFeatured ? -1 : 1;
            if (inLeft.mTextRanks[term] != inRight.mTextRanks[term])
                return (inLeft.mTextRanks[term] < inRight.mTextRanks[term]) != mTerms[term].mDescending ? -1 : 1;
        }
        return 0;
    }

    std::vector<STerm> mTerms;
    bool mFavouritesFirst = false;
};

// True when the text names a column of a table the result query joins (t, i, p, v or sd).
bool NamesJoinedTable(const std::string& inText)
{
    static const std::regex kJoinedColumn(R"((^|[^A-Za-z0-9_])(t|i|p|v|sd)\.)");
    return std::regex_search(inText, kJoinedColumn);
}

// The base conditions (a " WHERE " stream already) and the groups joined with AppendWhereOrAnd.
SqlText JoinConditions(const SqlText& inBase, std::initializer_list<const SqlText*> inConditions)
{
    SqlText where = inBase;
    for (const SqlText* condition : inConditions)
        PresetBrowserController::AppendWhereOrAnd(where, *condition);
    return where;
}

} // namespace

void PresetBrowserController::SetFilterPanels(IFilterPanelView* inPacks, IFilterPanelView* inTypes,
                                              IFilterPanelView* inCharacteristics, IFilterPanelView* inVariations,
                                              IFilterPanelView* inSynthVariations)
{
    mPacksPanel = inPacks;
    mTypesPanel = inTypes;
    mCharacteristicsPanel = inCharacteristics;
    mVariationsPanel = inVariations;
    mSynthVariationsPanel = inSynthVariations;
}

void PresetBrowserController::DetachPanels()
{
    mPresetBrowser = nullptr;
    SetFilterPanels(nullptr, nullptr, nullptr, nullptr, nullptr);
}

IFilterPanelView* PresetBrowserController::CategoryVariationsPanel() const
{
    return mInstrumentCategory == 1 ? mSynthVariationsPanel : mVariationsPanel;
}

void PresetBrowserController::AppendWhereOrAnd(SqlText& ioWhere, const SqlText& inCondition)
{
    if (inCondition.IsEmpty())
        return;
    ioWhere.mText += ioWhere.IsEmpty() ? " WHERE " : " AND ";
    ioWhere.Append(inCondition);
}

std::string PresetBrowserController::GetSortColumn(int inColumn)
{
    switch (inColumn)
    {
    case 1:
        return "LOWER(pi.name)";
    case 2:
        return "LOWER(t.name)";
    case 3:
        return "LOWER(sd.name)";
    case 4:
        return "LOWER(i.name)";
    case 5:
        return "LOWER(p.name)";
    case 6:
        return "pi.featured_idx, LOWER(pi.name)";
    default:
        return std::string();
    }
}

std::string PresetBrowserController::GetSortTerm(bool inDescending, const std::string& inExpression)
{
    if (inExpression.empty())
        return std::string();
    return inExpression + (inDescending ? " DESC " : " ASC ");
}

std::string PresetBrowserController::BuildSortClause(bool inFavouritesFirst, int inColumn1, bool inDescending1,
                                                     int inColumn2, bool inDescending2)
{
    const std::string first = GetSortTerm(inDescending1, GetSortColumn(inColumn1));
    if (first.empty())
        return std::string();
    const std::string second = GetSortTerm(inDescending2, GetSortColumn(inColumn2));
    if (second.empty())
        return " ORDER BY " + first;
    return std::string(" ORDER BY ") + (inFavouritesFirst ? " favorite DESC, " : "") + first + ", " + second;
}

std::string PresetBrowserController::GetHiddenPresetCondition(bool) const
{
    return "(pi.hide_in_browser = 0)";
}

// The characteristics panel's join and grouping pick the keys of the presets with the selected
// characteristics in a sub-select, so that the rows of the statement it enters are neither
// multiplied nor grouped. Empty without a characteristics condition.
SqlText PresetBrowserController::CharacteristicsKeys(const SFilterConditions& inConditions, const std::string& inGroupBy)
{
    if (inConditions.mCharacteristics.IsEmpty())
        return {};
    SqlText keys = Literal(" pi.key_id IN (SELECT pi.key_id FROM Preset_Id pi " + inConditions.mJoins + " WHERE ");
    keys.Append(inConditions.mCharacteristics);
    keys.mText += inGroupBy + ")";
    return keys;
}

PresetBrowserController::SFilterConditions
PresetBrowserController::BuildFilterConditions(const std::string& inSearchText, int inInstrumentFilter,
                                               bool inWithoutPanels)
{
    SFilterConditions conditions;
    if (!inWithoutPanels)
    {
        std::string unused;
        if (mCharacteristicsPanel)
            conditions.mCharacteristics = mCharacteristicsPanel->BuildCondition(" AND ", conditions.mJoins);
        if (mPacksPanel)
            conditions.mPacks = mPacksPanel->BuildCondition(" OR ", unused);
        if (mTypesPanel)
            conditions.mTypes = mTypesPanel->BuildCondition(" OR ", unused);
        if (IFilterPanelView* variations = CategoryVariationsPanel())
            conditions.mVariations = variations->BuildCondition(" OR ", unused);
    }

    std::vector<std::string> ids = mModel.GetInstrumentIds();
    if (mInstrumentCategory != 0)
    {
        ids.erase(std::remove_if(ids.begin(), ids.end(),
                                 [this](const std::string& inId) {
                                     return PresetUtils::GetInstrumentCategory(static_cast<unsigned>(
                                                std::strtoul(inId.c_str(), nullptr, 10))) != mInstrumentCategory;
                                 }),
                  ids.end());
    }
    conditions.mInstrument = Literal(BuildInstrumentCondition(ids, false, mShowPairedInstruments));

    if (inInstrumentFilter == 1)
        AppendWhereOrAnd(conditions.mBase, Literal("(instrument_key='1')"));
    else if (inInstrumentFilter == 0)
        AppendWhereOrAnd(conditions.mBase, Literal("(instrument_key!='1')"));
    // A typed "%" or "_" keeps its wildcard meaning; quotes and the rest are only data.
    if (!inSearchText.empty())
        conditions.mSearch = SqlText{" LOWER(pi.name) LIKE LOWER('%' || ? || '%') ", {inSearchText}};
    AppendWhereOrAnd(conditions.mBase, Literal(GetHiddenPresetCondition(inWithoutPanels)));
    AppendWhereOrAnd(conditions.mBase, Literal(GetPairedInstrumentExclusion(mShowPairedInstruments)));
    // The stream above begins with " WHERE ": the groups are appended to it later.
    return conditions;
}

void PresetBrowserController::filterPresetList(const std::string& inSearchText, bool inFavouritesFirst,
                                               int inInstrumentFilter, int inSortColumn1, bool inSortDescending1,
                                               int inSortColumn2, bool inSortDescending2)
{
    filterPresetList(inSearchText, SFilterArgs{inFavouritesFirst, inInstrumentFilter, inSortColumn1, inSortDescending1,
                                               inSortColumn2, inSortDescending2});
}

void PresetBrowserController::filterPresetList(const std::string& inSearchText, const SFilterArgs& inArgs)
{
    mLastSearchText = inSearchText;
    mLastFilterArgs = inArgs;
    mShownPlaylist = -1;
    CTiming timing("Time to filterPresetList", true);

    // The base, instrument and search conditions hold whatever panels are attached: hidden
    // presets, other products' presets and non-matching names never leak in.
    const SFilterConditions conditions = BuildFilterConditions(inSearchText, inArgs.mInstrumentFilter, false);
    std::string groupBy;
    const int characteristics = mCharacteristicsPanel ? mCharacteristicsPanel->GetSelectedCount() : 0;
    if (characteristics > 0 && !conditions.mCharacteristics.IsEmpty())
        groupBy = " GROUP BY pi.key_id  HAVING COUNT(pi.key_id) = " + std::to_string(characteristics) + " ";

    const SqlText characteristicsGroup = CharacteristicsKeys(conditions, groupBy);
    SqlText where = conditions.mBase;
    for (const SqlText* group : std::initializer_list<const SqlText*>{&conditions.mPacks, &conditions.mTypes,
                                                                       &characteristicsGroup, &conditions.mInstrument,
                                                                       &conditions.mVariations, &conditions.mSearch})
        AppendWhereOrAnd(where, *group);

    // The statement reads the keys alone (ReadFilterRows takes the rows from the cache); a
    // condition on a joined table, which a panel's column may name, is met in a sub-select with
    // the joins.
    SqlText query = Literal("SELECT pi.key_id FROM Preset_Id pi ");
    if (NamesJoinedTable(where.mText))
    {
        query.mText += " WHERE pi.key_id IN (SELECT pi.key_id FROM Preset_Id pi " + std::string(PresetRowCache::kJoins);
        query.Append(where);
        query.mText += ")";
    }
    else
        query.Append(where);
    if (CLog::getInstance()->GetLevel(kCategory) <= kLogDebug)
    {
        const std::string sort = BuildSortClause(inArgs.mFavouritesFirst, inArgs.mSortColumn1, inArgs.mSortDescending1,
                                                 inArgs.mSortColumn2, inArgs.mSortDescending2);
        Log(kLogDebug, "[Filter Query] ", ExpandForLog(query), sort.empty() ? "" : " -- rows ordered in memory:", sort);
    }
    ReadFilterRows(query, inArgs);

    // The other panels' lists count a preset with any one of the selected characteristics: the
    // same sub-select without the grouping, met once per list instead of joined into each probe.
    SFilterConditions forLists = conditions;
    forLists.mJoins = PresetRowCache::kJoins;
    forLists.mCharacteristics = CharacteristicsKeys(conditions, "");
    UpdateAvailableItems(forLists, groupBy);
    UpdateCategoryButtons(conditions, PresetRowCache::kJoins + conditions.mJoins);
    if (mSoundDesignMode)
        ApplySoundDesignModeFilter();
}

namespace {

std::string TrimBlanks(const std::string& inText)
{
    const std::string::size_type first = inText.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return inText.substr(first, inText.find_last_not_of(' ') - first + 1);
}

// The whole text must be a number.
bool ReadFloat(const std::string& inText, float& outValue)
{
    try
    {
        std::size_t used = 0;
        outValue = numbertext::StringToFloat(inText, &used);
        return used == inText.size();
    }
    catch (const std::exception&)
    {
        return false;
    }
}

} // namespace

void PresetBrowserController::ApplySoundDesignModeFilter()
{
    if (!mPresetBrowser)
        return;
    const std::string text = mPresetBrowser->GetSoundDesignFilterText();
    if (text.empty())
        return;
    const std::string prefix = "Sound Design Mode Specific Filtering " + text;
    CLog* log = CLog::getInstance();
    log->buildLog("preset", kLogWarning, prefix);

    const std::string::size_type at = text.find_first_of("<=>");
    if (at == std::string::npos)
    {
        log->buildLog("preset", kLogError, prefix, ". Delimiters not found");
        return;
    }
    if (at + 1 == text.size())
    {
        log->buildLog("preset", kLogError, prefix, ". No value found");
        return;
    }
    const std::string name = TrimBlanks(text.substr(0, at));
    const std::string valueText = TrimBlanks(text.substr(at + 1));
    const std::string parameter = mPresetManager ? mPresetManager->TranslateParamName(name) : name;
    if (parameter.empty())
    {
        log->buildLog("preset", kLogError, prefix, ". Invalid param name conversion");
        return;
    }
    float limit = 0.0f;
    if (!ReadFloat(valueText, limit))
    {
        log->buildLog("preset", kLogError, prefix, ". Invalid param value ", valueText);
        return;
    }
    const char comparison = text[at];
    std::vector<SPresetEntry> kept;
    for (const SPresetEntry& entry : mModel.mRows)
    {
        PresetData preset;
        if (!ReadPresetFile(entry.mFilePath, preset, false, false))
            continue;
        const auto found = preset.mValues.find(parameter);
        if (found == preset.mValues.end())
            continue;
        const float value = found->second;
        const bool meets = comparison == '=' ? value == limit : comparison == '<' ? value < limit : value > limit;
        if (!meets)
            continue;
        log->buildLog("preset", kLogNotice, prefix, ". Added param ", parameter, " value ", value);
        kept.push_back(entry);
    }
    mModel.mRows = std::move(kept);
    mModel.mCurrentEntry.mCursorRow = -1;
}

void PresetBrowserController::ReadResultRows(const SqlText& inQuery)
{
    mModel.mRows.clear();
    mModel.mCurrentEntry.mCursorRow = -1;
    Db().execute(inQuery.mText, inQuery.mValues, [this](const DatabaseRow& inRow) {
        SPresetEntry entry;
        if (PresetRowCache::ReadEntry(inRow, entry))
            mModel.mRows.push_back(std::move(entry));
    });
}

void PresetBrowserController::ReadFilterRows(const SqlText& inQuery, const SFilterArgs& inArgs)
{
    mModel.mCurrentEntry.mCursorRow = -1;
    mRowCache.Refresh(Db());
    // A key without a cached row is a preset the joins leave out.
    std::vector<std::uint32_t> positions;
    positions.reserve(mRowCache.GetSize());
    Db().execute(inQuery.mText, inQuery.mValues, [&](const DatabaseRow& inRow) {
        const std::uint32_t next = positions.empty() ? 0 : positions.back() + 1;
        if (const std::optional<std::uint32_t> position = mRowCache.Find(inRow.GetInteger(0), next))
            positions.push_back(*position);
    });
    ResultOrder(inArgs).Apply(mRowCache, positions);
    // Assigned over the previous rows, whose texts keep their storage: building 10,000 rows anew
    // spent more time allocating and freeing than copying.
    std::vector<SPresetEntry>& rows = mModel.mRows;
    rows.resize(positions.size());
    for (std::size_t row = 0; row < positions.size(); ++row)
        rows[row] = mRowCache.Get(positions[row]).mEntry;
}

std::vector<std::string> PresetBrowserController::RunListQuery(const SqlText& inQuery)
{
    std::vector<std::string> names;
    if (Db().execute(inQuery.mText, inQuery.mValues,
                     [&names](const DatabaseRow& inRow) { names.push_back(inRow.GetText(0)); }) != 0)
        names.clear();
    return names;
}

void PresetBrowserController::UpdateAvailableItems(const SFilterConditions& inConditions, const std::string& inGroupBy)
{
    const SFilterConditions& c = inConditions;
    const std::string& from = c.mJoins;
    if (mCharacteristicsPanel && inGroupBy.empty())
    {
        const SqlText where = JoinConditions(c.mBase, {&c.mPacks, &c.mTypes, &c.mCharacteristics, &c.mInstrument,
                                              &c.mVariations, &c.mSearch});
        mCharacteristicsPanel->SetAvailableItems(RunListQuery(mCharacteristicsPanel->BuildListQuery(from, where, "c")));
    }
    else if (mCharacteristicsPanel)
    {
        // Every condition with the grouping: the presets are exactly the result rows. Their keys
        // spare a grouped probe per characteristic.
        std::string keys;
        for (const SPresetEntry& row : mModel.mRows)
            keys += (keys.empty() ? "" : ",") + std::to_string(row.mKey);
        const SqlText where = Literal(" WHERE pi.key_id IN (" + keys + ")");
        mCharacteristicsPanel->SetAvailableItems(RunListQuery(mCharacteristicsPanel->BuildListQuery("", where, "c")));
    }
    if (IFilterPanelView* variations = CategoryVariationsPanel())
    {
        const SqlText where =
            JoinConditions(c.mBase, {&c.mPacks, &c.mTypes, &c.mCharacteristics, &c.mInstrument, &c.mSearch});
        variations->SetAvailableItems(RunListQuery(variations->BuildListQuery(from, where, "v")));
    }
    if (mTypesPanel)
    {
        const SqlText where =
            JoinConditions(c.mBase, {&c.mPacks, &c.mCharacteristics, &c.mInstrument, &c.mVariations, &c.mSearch});
        mTypesPanel->SetAvailableItems(RunListQuery(mTypesPanel->BuildListQuery(from, where, "t")));
    }
    if (mPacksPanel)
    {
        const SqlText where =
            JoinConditions(c.mBase, {&c.mTypes, &c.mCharacteristics, &c.mInstrument, &c.mVariations, &c.mSearch});
        mPacksPanel->SetAvailableItems(RunListQuery(mPacksPanel->BuildListQuery(from, where, "p")));
    }
}

void PresetBrowserController::UpdateCategoryButtons(const SFilterConditions& inConditions, const std::string& inFrom)
{
    if (!mPresetBrowser)
        return;
    // One probe per variation row (each names its instrument) rather than a pass over every preset.
    SqlText query = Literal("SELECT DISTINCT vv.instrument_id FROM Variations vv WHERE EXISTS (SELECT 1 FROM "
                            "Preset_Id pi " + inFrom);
    query.Append(JoinConditions(inConditions.mBase, {&inConditions.mPacks, &inConditions.mSearch}));
    query.mText += (query.mText.find(" WHERE ", query.mText.find("EXISTS")) == std::string::npos ? " WHERE " : " AND ");
    query.mText += "pi.instrument_variation_key_id = vv.key_id)";
    std::array<bool, kCategoryCount> enabled{};
    for (const std::string& id : RunListQuery(query))
    {
        const int category = PresetUtils::GetInstrumentCategory(static_cast<unsigned>(std::strtoul(id.c_str(), nullptr, 10)));
        if (category >= 0 && category < kCategoryCount)
            enabled[static_cast<std::size_t>(category)] = true;
    }
    mPresetBrowser->EnableCategoryButtons(enabled);
}

void PresetBrowserController::Refilter()
{
    filterPresetList(mLastSearchText, mLastFilterArgs);
}

void PresetBrowserController::ShowPlaylist(std::int32_t inPlaylistIndex)
{
    mShownPlaylist = inPlaylistIndex;
    if (inPlaylistIndex >= 0)
        mLastShownPlaylist = inPlaylistIndex;
    SqlText query = Literal(
        std::string("SELECT pi.key_id,") + PresetRowCache::kResultColumns +
        " FROM Preset_Playlists ppl LEFT OUTER JOIN Preset_Id pi ON pi.key_id = ppl.preset_key "
        "LEFT OUTER JOIN Types t ON t.key_id = pi.type LEFT OUTER JOIN Instruments i ON i.key_id = pi.instrument_key "
        "LEFT OUTER JOIN Packs p ON p.key_id = pi.pack "
        "LEFT OUTER JOIN Variations v ON v.key_id = pi.instrument_variation_key_id "
        "LEFT OUTER JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer "
        " INNER JOIN Playlists pl ON pl.key_id = ppl.playlist_key WHERE pl.idx = ? and pl.instrument_id = ? "
        "ORDER BY ppl.idx ASC");
    query.mValues = {inPlaylistIndex, mInstrumentId};
    ReadResultRows(query);
    if (mPlaylistsPanel)
        mPlaylistsPanel->SelectPlaylist(inPlaylistIndex);
    if (mPresetBrowser)
        mPresetBrowser->UpdateResults(false, true);
}

void PresetBrowserController::ResetFiltersAndFilter(const std::string& inSearchText, const SFilterArgs& inArgs)
{
    for (IFilterPanelView* panel : {mPacksPanel, mTypesPanel, mCharacteristicsPanel,
                                    static_cast<IFilterPanelView*>(mPlaylistsPanel), mVariationsPanel,
                                    mSynthVariationsPanel})
        if (panel)
            panel->ClearSelection();
    if (mInstrumentCategory != 0)
    {
        mInstrumentCategory = 0;
        SelectInstrumentCategory(0);
    }
    if (mCurrentSlot != 0)
    {
        mCurrentSlot = 0;
        SelectCurrentSlot(0);
    }
    filterPresetList(inSearchText, inArgs);
}

void PresetBrowserController::ResetSearch()
{
    if (mPresetBrowser)
        mPresetBrowser->ClearSearchText();
    SFilterArgs args = mLastFilterArgs;
    args.mFavouritesFirst = false;
    args.mInstrumentFilter = 2;
    ResetFiltersAndFilter(std::string(), args);
    if (mPresetBrowser)
    {
        mPresetBrowser->UpdateResults(false, true);
        const std::string& currentPath = mModel.mCurrentEntry.mFilePath;
        for (std::size_t row = 0; row < mModel.mRows.size(); ++row)
            if (!currentPath.empty() && mModel.mRows[row].mFilePath == currentPath)
            {
                mPresetBrowser->SelectRow(static_cast<std::int32_t>(row));
                break;
            }
    }
}

} // namespace JuceCorvaneLib
} // namespace Corvane
