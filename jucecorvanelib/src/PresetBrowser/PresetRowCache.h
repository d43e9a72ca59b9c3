#pragma once

#include "jucecorvanelib/src/PresetBrowser/Database.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

// Every preset of the index as a result row, with what the browser orders rows by, kept between
// filters: reading 10,000 presets with their names took most of a filter's time, while the filter
// itself needs only its presets' keys. The rows are those kJoins gives: a preset missing one of
// its named rows has none. The rows are read again after any write to the database:
// by this connection (its total_changes() moves) or by any other one, of this process or another
// (PRAGMA data_version moves). Rows read inside an open transaction are not kept, since a
// rollback would change the tables without moving either number.
class PresetRowCache
{
public:
    // The joins that give a preset its names; a preset missing one of these rows is no result.
    static constexpr const char* kJoins =
        "INNER JOIN Types t ON t.key_id = pi.type INNER JOIN Instruments i ON i.key_id = pi.instrument_key "
        "INNER JOIN Packs p ON p.key_id = pi.pack INNER JOIN Variations v ON v.key_id = pi.instrument_variation_key_id "
        "INNER JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer ";
    // The columns of a result row after "SELECT pi.key_id,", read by ReadEntry.
    static constexpr const char* kResultColumns =
        " pi.name AS pName, t.name AS tName, p.name AS pkName, pi.key_id AS pKey, pi.file_path AS pPath, "
        "sd.name AS sdName, p.name AS packName, t.name AS typeName, i.name AS iName, pi.key_id AS pID, "
        "pi.instrument_key, pi.favorite, p.factory, pi.mode, pi.featured_idx, v.variation_idx ";
    static constexpr int kResultColumnCount = 17;

    // The entry of a row of the result columns (NULL cells, as of an empty playlist place, give
    // empty texts and zeros); false for a row of other columns.
    static bool ReadEntry(const DatabaseRow& inRow, SPresetEntry& outEntry);

    // The texts a result can be sorted by.
    enum class ETextColumn
    {
        kName,
        kType,
        kSoundDesigner,
        kInstrument,
        kPack
    };
    static constexpr std::size_t kTextColumnCount = 5;

    struct SPreset
    {
        SPresetEntry mEntry;
        // favorite and featured_idx to order by: NULL comes before every number, as in SQL.
        std::int64_t mFavoriteOrder = 0;
        std::int64_t mFeaturedOrder = 0;
    };

    // Reads the rows again when the database changed since they were read.
    void Refresh(Database& inDatabase);
    // Sets the favourite column of the rows of these keys; answers the statement's code. When the
    // rows were current and nothing but this statement wrote meanwhile, they take the new flag in
    // place and stay current, instead of being read again at the next refresh.
    int WriteFavorite(Database& inDatabase, const std::vector<std::int64_t>& inKeys, bool inFavorite);

    // The position of the preset with this key, when it has a row. inGuess is tried first: a
    // filter's keys mostly come in ascending order, each just after the one found before.
    std::optional<std::uint32_t> Find(std::int64_t inKey, std::uint32_t inGuess = 0) const;
    const SPreset& Get(std::uint32_t inPosition) const { return mPresets[inPosition]; }
    std::size_t GetSize() const { return mPresets.size(); }

    // Per position, the place of the preset's text in the order of LOWER() of the texts (ASCII
    // letters only, as SQLite's LOWER()); equal texts share a place. The names' are worked out
    // on first use.
    const std::vector<std::uint32_t>& GetTextRanks(ETextColumn inColumn);

private:
    // What moves with every committed write; mDatabase tells connections apart.
    struct SVersion
    {
        const Database* mDatabase = nullptr;
        std::int64_t mOwnChanges = -1;
        std::int64_t mOthersChanges = -1;
        bool operator==(const SVersion& inOther) const
        {
            return mDatabase == inOther.mDatabase && mOwnChanges == inOther.mOwnChanges &&
                   mOthersChanges == inOther.mOthersChanges;
        }
    };
    static std::optional<SVersion> ReadVersion(Database& inDatabase);

    std::optional<SVersion> mVersion;
    // Ascending keys; mPresets[i] has key mKeys[i].
    std::vector<std::int64_t> mKeys;
    std::vector<SPreset> mPresets;
    // By ETextColumn; the names' stay empty until asked for.
    std::array<std::vector<std::uint32_t>, kTextColumnCount> mTextRanks;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
