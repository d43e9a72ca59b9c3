#include "jucecorvanelib/src/PresetBrowser/PresetRowCache.h"

#include <algorithm>
#include <limits>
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
    const int code = inDatabase.execute(std::string("SELECT pi.key_id,") + kResultColumns + " FROM Preset_Id pi " +
                                            kJoins + " ORDER BY pi.key_id",
                                        {}, [this](const DatabaseRow& inRow) {
                                            SPreset preset;
                                            if (!ReadEntry(inRow, preset.mEntry))
                                                return;
                                            preset.mInstrumentName = inRow.GetText(9);
                                            preset.mFavoriteOrder = ReadOrderNumber(inRow, 12);
                                            preset.mFeaturedOrder = ReadOrderNumber(inRow, 15);
                                            mKeys.push_back(preset.mEntry.mKey);
                                            mPresets.push_back(std::move(preset));
                                        });
    if (code == 0 && !inDatabase.IsInTransaction())
        mVersion = version;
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

const std::string& PresetRowCache::TextOf(ETextColumn inColumn, const SPreset& inPreset) const
{
    const PresetDataId& id = inPreset.mEntry.mId;
    switch (inColumn)
    {
    case ETextColumn::kType:
        return id.mType;
    case ETextColumn::kSoundDesigner:
        return id.mSoundDesigner;
    case ETextColumn::kInstrument:
        return inPreset.mInstrumentName;
    case ETextColumn::kPack:
        return id.mPack;
    case ETextColumn::kName:
        break;
    }
    return id.mName;
}

const std::vector<std::uint32_t>& PresetRowCache::GetTextRanks(ETextColumn inColumn)
{
    std::vector<std::uint32_t>& ranks = mTextRanks[static_cast<std::size_t>(inColumn)];
    if (!ranks.empty() || mPresets.empty())
        return ranks;
    std::vector<std::string> lowered;
    lowered.reserve(mPresets.size());
    for (const SPreset& preset : mPresets)
        lowered.push_back(LowerAscii(TextOf(inColumn, preset)));
    std::vector<std::uint32_t> order(mPresets.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(),
              [&lowered](std::uint32_t inLeft, std::uint32_t inRight) { return lowered[inLeft] < lowered[inRight]; });
    ranks.resize(mPresets.size());
    std::uint32_t rank = 0;
    for (std::size_t place = 0; place < order.size(); ++place)
    {
        if (place > 0 && lowered[order[place]] != lowered[order[place - 1]])
            ++rank;
        ranks[order[place]] = rank;
    }
    return ranks;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
