#include "jucecorvanelib/src/PresetBrowser/PresetRowCache.h"

#include <algorithm>
#include <limits>
#include <map>
#include <numeric>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

// True exactly when the cell's text is "1"; an integer cell is not made text for it.
bool IsTextOne(const DatabaseRow& inRow, int inColumn)
{
    return inRow.IsInteger(inColumn) ? inRow.GetInteger(inColumn) == 1 : inRow.GetText(inColumn) == "1";
}

// A number to order by: NULL sorts before every number, as in SQL.
std::int64_t ReadOrderNumber(const DatabaseRow& inRow, int inColumn)
{
    return inRow.IsNull(inColumn) ? std::numeric_limits<std::int64_t>::min() : inRow.GetInteger(inColumn);
}

// SQLite's LOWER(): ASCII letters only.
std::string LowerAscii(const std::string& inText)
{
    std::string lower = inText;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// For each text, its place in the byte order of the texts; equal texts share a place.
std::vector<std::uint32_t> RanksOf(const std::vector<std::string>& inTexts)
{
    std::vector<std::uint32_t> order(inTexts.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(),
              [&inTexts](std::uint32_t inLeft, std::uint32_t inRight) { return inTexts[inLeft] < inTexts[inRight]; });
    std::vector<std::uint32_t> ranks(inTexts.size());
    std::uint32_t rank = 0;
    for (std::size_t place = 0; place < order.size(); ++place)
    {
        if (place > 0 && inTexts[order[place]] != inTexts[order[place - 1]])
            ++rank;
        ranks[order[place]] = rank;
    }
    return ranks;
}

// One row of a table a preset names: type, pack, sound designer, instrument or variation.
struct SNamedRow
{
    std::string mName;
    // Packs: 1 for a factory pack; Variations: the variation index.
    std::int64_t mNumber = 0;
    // The name's place after LOWER() among the table's names.
    std::uint32_t mRank = 0;
};

// A table of few rows read whole, once per reading of the presets, instead of joined to each
// preset: the joins were most of that reading's time.
class NamedRows
{
public:
    using NumberReader = std::int64_t (*)(const DatabaseRow&, int);

    // inQuery selects key, name and the cell inNumber makes the number of.
    NamedRows(Database& inDatabase, const char* inQuery, NumberReader inNumber = nullptr)
    {
        inDatabase.execute(inQuery, {}, [&](const DatabaseRow& inRow) {
            SNamedRow& row = mRows[inRow.GetInteger(0)];
            row.mName = inRow.GetText(1);
            row.mNumber = inNumber ? inNumber(inRow, 2) : 0;
        });
        std::vector<std::string> lowered;
        for (const auto& entry : mRows)
            lowered.push_back(LowerAscii(entry.second.mName));
        const std::vector<std::uint32_t> ranks = RanksOf(lowered);
        std::size_t row = 0;
        for (auto& entry : mRows)
            entry.second.mRank = ranks[row++];
    }

    // The row whose key is in the cell; null when there is none. Only an integer matches a key,
    // as in the join.
    const SNamedRow* Find(const DatabaseRow& inRow, int inColumn) const
    {
        if (!inRow.IsInteger(inColumn))
            return nullptr;
        const auto found = mRows.find(inRow.GetInteger(inColumn));
        return found == mRows.end() ? nullptr : &found->second;
    }

private:
    std::map<std::int64_t, SNamedRow> mRows;
};

} // namespace

bool PresetRowCache::ReadEntry(const DatabaseRow& inRow, SPresetEntry& outEntry)
{
    if (inRow.GetColumnCount() != kResultColumnCount)
        return false;
    PresetDataId& id = outEntry.mId;
    id.mName = inRow.GetText(1);
    id.mType = inRow.GetText(2);
    id.mPack = inRow.GetText(3);
    outEntry.mKey = inRow.GetInteger(4);
    outEntry.mFilePath = inRow.GetText(5);
    id.mSoundDesigner = inRow.GetText(6);
    id.mInstrumentId = static_cast<std::int32_t>(inRow.GetInteger(11));
    id.mFavorite = IsTextOne(inRow, 12);
    id.mFactory = IsTextOne(inRow, 13);
    id.mMode = static_cast<std::int32_t>(inRow.GetInteger(14));
    outEntry.mFeatured = !inRow.IsNull(15) && inRow.GetInteger(15) != PresetBrowserModel::kDefaultFeaturedIndex;
    id.mVariation = static_cast<std::int32_t>(inRow.GetInteger(16));
    return true;
}

std::optional<PresetRowCache::SVersion> PresetRowCache::ReadVersion(Database& inDatabase)
{
    std::optional<SVersion> version;
    inDatabase.execute("SELECT total_changes(), data_version FROM pragma_data_version", {},
                       [&](const DatabaseRow& inRow) {
                           version = SVersion{&inDatabase, inRow.GetInteger(0), inRow.GetInteger(1)};
                       });
    return version;
}

void PresetRowCache::Refresh(Database& inDatabase)
{
    // Read before the rows: a write in between is seen at the next refresh.
    const std::optional<SVersion> version = ReadVersion(inDatabase);
    if (version && version == mVersion)
        return;
    mVersion.reset();
    mKeys.clear();
    mPresets.clear();
    for (std::vector<std::uint32_t>& ranks : mTextRanks)
        ranks.clear();

    const NamedRows types(inDatabase, "SELECT key_id, name FROM Types");
    const NamedRows packs(inDatabase, "SELECT key_id, name, factory FROM Packs",
                          [](const DatabaseRow& inRow, int inColumn) -> std::int64_t { return IsTextOne(inRow, inColumn); });
    const NamedRows designers(inDatabase, "SELECT key_id, name FROM Sound_Designers");
    const NamedRows instruments(inDatabase, "SELECT key_id, name FROM Instruments");
    const NamedRows variations(inDatabase, "SELECT key_id, '', variation_idx FROM Variations",
                               [](const DatabaseRow& inRow, int inColumn) { return inRow.GetInteger(inColumn); });
    auto& typeRanks = mTextRanks[static_cast<std::size_t>(ETextColumn::kType)];
    auto& packRanks = mTextRanks[static_cast<std::size_t>(ETextColumn::kPack)];
    auto& designerRanks = mTextRanks[static_cast<std::size_t>(ETextColumn::kSoundDesigner)];
    auto& instrumentRanks = mTextRanks[static_cast<std::size_t>(ETextColumn::kInstrument)];
    const int code = inDatabase.execute(
        "SELECT key_id, name, type, pack, file_path, sound_designer, instrument_key, favorite, mode, featured_idx, "
        "instrument_variation_key_id FROM Preset_Id ORDER BY key_id",
        {}, [&](const DatabaseRow& inRow) {
            const SNamedRow* type = types.Find(inRow, 2);
            const SNamedRow* pack = packs.Find(inRow, 3);
            const SNamedRow* designer = designers.Find(inRow, 5);
            const SNamedRow* instrument = instruments.Find(inRow, 6);
            const SNamedRow* variation = variations.Find(inRow, 10);
            if (!type || !pack || !designer || !instrument || !variation)
                return;
            SPreset& preset = mPresets.emplace_back();
            SPresetEntry& entry = preset.mEntry;
            PresetDataId& id = entry.mId;
            entry.mKey = inRow.GetInteger(0);
            id.mName = inRow.GetText(1);
            id.mType = type->mName;
            id.mPack = pack->mName;
            id.mFactory = pack->mNumber == 1;
            entry.mFilePath = inRow.GetText(4);
            id.mSoundDesigner = designer->mName;
            id.mInstrumentId = static_cast<std::int32_t>(inRow.GetInteger(6));
            id.mFavorite = IsTextOne(inRow, 7);
            id.mMode = static_cast<std::int32_t>(inRow.GetInteger(8));
            entry.mFeatured = !inRow.IsNull(9) && inRow.GetInteger(9) != PresetBrowserModel::kDefaultFeaturedIndex;
            id.mVariation = static_cast<std::int32_t>(variation->mNumber);
            preset.mFavoriteOrder = ReadOrderNumber(inRow, 7);
            preset.mFeaturedOrder = ReadOrderNumber(inRow, 9);
            mKeys.push_back(entry.mKey);
            typeRanks.push_back(type->mRank);
            packRanks.push_back(pack->mRank);
            designerRanks.push_back(designer->mRank);
            instrumentRanks.push_back(instrument->mRank);
        });
    if (code == 0 && !inDatabase.IsInTransaction())
        mVersion = version;
}

int PresetRowCache::WriteFavorite(Database& inDatabase, const std::vector<std::int64_t>& inKeys, bool inFavorite)
{
    if (inKeys.empty())
        return 0;
    const std::optional<SVersion> before = ReadVersion(inDatabase);
    const bool current = before && before == mVersion && !inDatabase.IsInTransaction();
    std::string marks;
    SqlValues values{inFavorite ? 1 : 0};
    for (std::int64_t key : inKeys)
    {
        marks += marks.empty() ? "?" : ", ?";
        values.emplace_back(key);
    }
    const int code = inDatabase.execute("UPDATE Preset_Id SET favorite = ? WHERE key_id IN (" + marks + ")", values);
    mVersion.reset();
    if (code != 0 || !current)
        return code;
    std::int64_t changed = -1;
    inDatabase.execute("SELECT changes()", {}, [&](const DatabaseRow& inRow) { changed = inRow.GetInteger(0); });
    const std::optional<SVersion> after = ReadVersion(inDatabase);
    // Another write in between (another connection's, or more rows than this statement changed)
    // leaves the rows to be read again.
    if (!after || after->mOthersChanges != before->mOthersChanges ||
        after->mOwnChanges != before->mOwnChanges + changed)
        return code;
    for (std::int64_t key : inKeys)
        if (const std::optional<std::uint32_t> position = Find(key))
        {
            SPreset& preset = mPresets[*position];
            preset.mEntry.mId.mFavorite = inFavorite;
            preset.mFavoriteOrder = inFavorite ? 1 : 0;
        }
    mVersion = after;
    return code;
}

std::optional<std::uint32_t> PresetRowCache::Find(std::int64_t inKey, std::uint32_t inGuess) const
{
    if (inGuess < mKeys.size() && mKeys[inGuess] == inKey)
        return inGuess;
    const auto found = std::lower_bound(mKeys.begin(), mKeys.end(), inKey);
    if (found == mKeys.end() || *found != inKey)
        return std::nullopt;
    return static_cast<std::uint32_t>(found - mKeys.begin());
}

const std::vector<std::uint32_t>& PresetRowCache::GetTextRanks(ETextColumn inColumn)
{
    std::vector<std::uint32_t>& ranks = mTextRanks[static_cast<std::size_t>(inColumn)];
    // Only the names' ranks are left for first use: the other columns' come from their tables.
    if (!ranks.empty() || mPresets.empty())
        return ranks;
    std::vector<std::string> lowered;
    lowered.reserve(mPresets.size());
    for (const SPreset& preset : mPresets)
        lowered.push_back(LowerAscii(preset.mEntry.mId.mName));
    ranks = RanksOf(lowered);
    return ranks;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
