// Preset rows of the index: adding, updating, looking up and deleting one preset with its packs,
// types, sound designers, characteristics, product ids and metadata.
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "basictools/ModulePath.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <optional>

namespace Corvane {
namespace JuceCorvaneLib {

namespace fs = boost::filesystem;

namespace {

// Keeps the Preset_Id table and its link tables in step with preset files. Add and update calls
// first turn pack, type, designer and variation names into keys, through SQL or a prepared
// SFilterKeys cache, then write the preset row, then its links. Reads go the other way, from one
// joined query back to a PresetDataId. Key 0 stands for "not found" throughout, and paths are
// brought to one form by IndexedPath before they are stored or compared. Deletion takes out rows
// and file together, with the file removed just before the commit.
constexpr const char* kCategory = "database";

// The identity columns read back by every preset lookup, then the condition.
constexpr const char* kPresetIdentityQuery =
    "SELECT pi.key_id, pi.name AS presetName, i.key_id AS instruID, i.version AS instruVers, sd.name AS sdName, "
    "t.name AS typeName, p.name AS pkName, pi.favorite AS pFav, p.factory as pkFactory, pi.comment, pi.mode, "
    "pi.time_last_save, pi.instrument_variation_key_id FROM Preset_Id pi "
    "INNER JOIN Instruments i ON i.key_id = pi.instrument_key INNER JOIN Types t ON t.key_id = pi.type "
    "INNER JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer INNER JOIN Packs p ON p.key_id = pi.pack";

template <typename... Parts>
void Log(const char* inCategory, ELogLevel inLevel, const Parts&... inParts)
{
    CLog::getInstance()->buildLog(inCategory, inLevel, inParts...);
}

// "?, ?, ?" for n values.
std::string Placeholders(std::size_t inCount, const char* inGroup = "?")
{
    // For two values per row, a count of 2 with the group "(?, ?)" gives "(?, ?), (?, ?)". A count
    // of 0 gives an empty text, which makes no valid IN or VALUES list, so callers deal with empty
    // input before they build their SQL.
    std::string text;
    for (std::size_t i = 0; i < inCount; ++i)
    {
        if (i)
            text += ", ";
        text += inGroup;
    }
    return text;
}

} // namespace

std::uint64_t PresetBrowserController::TimeOfFile(const std::string& inPath)
{
    boost::system::error_code error;
    const std::time_t time = fs::last_write_time(inPath, error);
    // A file whose time can't be read counts as saved now, so the caller gets a usable time and no
    // exception.
    if (error)
        return static_cast<std::uint64_t>(PresetUtils::GetTimeInSeconds());
    return static_cast<std::uint64_t>(time);
}

std::int64_t PresetBrowserController::LookUpKey(const std::string& inSql, const SqlValues& inValues)
{
    // Stays 0 when no row matches or the first column is NULL, which callers read as "no key".
    // With several matching rows the last one wins, so conditions should pick out a single row.
    std::int64_t key = 0;
    Db().execute(inSql, inValues, [&key](const DatabaseRow& inRow) {
        if (inRow.GetColumnCount() >= 1 && !inRow.IsNull(0))
            key = inRow.GetInteger(0);
    });
    return key;
}

// Translates the names in a preset into keys without adding any rows. A name that is unknown
// yields 0 in its field. Both branches must apply the same matching rules, or indexing with a
// cache would differ from indexing without one.
PresetBrowserController::SRowKeys PresetBrowserController::LookUpRowKeys(const PresetDataId& inId,
                                                                         SFilterKeys* ioCache)
{
    SRowKeys keys;
    const unsigned instrument = static_cast<unsigned>(inId.mInstrumentId);
    if (!ioCache)
    {
        // A pack is known by its name and its factory flag together, so a user pack and a factory
        // pack of the same name have different keys.
        keys.mPack =
            LookUpKey("SELECT key_id FROM Packs WHERE name = ? AND factory = ?", {inId.mPack, inId.mFactory ? 1 : 0});
        keys.mSoundDesigner = LookUpKey("SELECT key_id FROM Sound_Designers WHERE name = ?", {inId.mSoundDesigner});
        keys.mType = LookUpKey("SELECT key_id FROM Types WHERE name = ?", {inId.mType});
        keys.mVariation = GetVariationKey(inId.mVariation, instrument, false);
        return keys;
    }
    auto find = [](const auto& inMap, const auto& inName) {
        const auto found = inMap.find(inName);
        return found == inMap.end() ? std::int64_t{0} : found->second;
    };
    // Packs, designers and types are looked up in the cache alone, with no fallback to the
    // database. Their rows must exist before the cache is read, or the key comes out as 0.
    keys.mPack = find(ioCache->mPacks, std::make_pair(inId.mPack, inId.mFactory));
    keys.mSoundDesigner = find(ioCache->mSoundDesigners, inId.mSoundDesigner);
    keys.mType = find(ioCache->mTypes, inId.mType);
    const auto variation = std::make_pair(inId.mVariation, instrument);
    auto known = ioCache->mVariations.find(variation);
    // Variations are the one part of the cache filled on demand: the first preset with a given
    // variation and instrument runs the query, later ones reuse the answer. An answer of 0 is
    // remembered too, so variation rows should be written before the cache is used.
    if (known == ioCache->mVariations.end())
        known = ioCache->mVariations.emplace(variation, GetVariationKey(inId.mVariation, instrument, false)).first;
    keys.mVariation = known->second;
    return keys;
}

// Takes a snapshot of the filter tables, so a long run of presets needs no query per name. Rows
// added afterwards are not in it, and the variations are left empty for LookUpRowKeys to fill.
PresetBrowserController::SFilterKeys PresetBrowserController::ReadFilterKeys()
{
    SFilterKeys keys;
    Database& database = Db();
    database.execute("SELECT name, factory, key_id FROM Packs", {}, [&keys](const DatabaseRow& inRow) {
        keys.mPacks[std::make_pair(inRow.GetText(0), inRow.GetInteger(1) != 0)] = inRow.GetInteger(2);
    });
    // Serves the three tables that are keyed by name alone. The SELECT must list the name first
    // and the key second, since the columns are read by position.
    const auto readNames = [&database](const char* inSql, std::map<std::string, std::int64_t>& outKeys) {
        database.execute(inSql, {}, [&outKeys](const DatabaseRow& inRow) { outKeys[inRow.GetText(0)] = inRow.GetInteger(1); });
    };
    readNames("SELECT name, key_id FROM Types", keys.mTypes);
    readNames("SELECT name, key_id FROM Sound_Designers", keys.mSoundDesigners);
    readNames("SELECT name, key_id FROM Characteristics", keys.mCharacteristics);
    return keys;
}

std::int64_t PresetBrowserController::addPresetFromFile(const PresetDataId& inId, const std::string& inPath,
                                                        std::uint64_t inTimeLastSave, bool inOwnTransaction,
                                                        bool inHidden)
{
    // The path is resolved before anything else, because the upsert in InsertPresetRow recognises
    // a known file by its exact stored path. A save time of 0 means "take it from the file".
    const std::string path = IndexedPath(inPath);
    return AddPresetRow(inId, path, inTimeLastSave != 0 ? inTimeLastSave : TimeOfFile(path), inOwnTransaction, inHidden,
                        nullptr);
}

// Returns the key of the row, 0 if the row can't be found after the insert, or -1 if an exception
// was thrown. Packs, types, designers and characteristics must be in the database already, as this
// path only looks them up.
std::int64_t PresetBrowserController::AddPresetRow(const PresetDataId& inId, const std::string& inCanonicalPath,
                                                   std::uint64_t inTimeLastSave, bool inOwnTransaction, bool inHidden,
                                                   SFilterKeys* ioCache)
{
    // Stays empty when the caller runs its own transaction, as for a batch. In that case a failure
    // here is only logged and reported as -1, and the caller decides whether to commit the rest.
    std::optional<DatabaseTransaction> transaction;
    try
    {
        if (inOwnTransaction)
            transaction.emplace(Db());
        const SRowKeys keys = LookUpRowKeys(inId, ioCache);
        const std::int64_t key = InsertPresetRow(inId, keys.mType, keys.mSoundDesigner, keys.mPack, keys.mVariation,
                                                 inCanonicalPath, inTimeLastSave, inHidden);
        // Needs the key, so it comes after the insert but before the commit. Missing
        // characteristics are logged there and don't undo the preset row.
        linkPresetToCharacteristics(inId.mCharacteristics, key, ioCache);
        if (transaction)
            transaction->commit();
        return key;
    }
    catch (const std::exception& error)
    {
        // The commit was not reached, so a transaction opened here rolls back when the function
        // returns.
        Log(kCategory, kLogError, "Error on addPresetFromFile ", inId.ToString(), " : ", error.what());
        return -1;
    }
}

// Unlike AddPresetRow, this creates the instrument, pack, designer and type rows that are missing,
// and it lets exceptions through to the caller. An own transaction is then left uncommitted, so
// its writes are rolled back together.
std::int64_t PresetBrowserController::UpdatePresetInDatabase(const PresetDataId& inId, const std::string& inPath,
                                                             std::uint64_t inTimeLastSave, bool inOwnTransaction)
{
    std::optional<DatabaseTransaction> transaction;
    if (inOwnTransaction)
        transaction.emplace(Db());
    const std::string path = IndexedPath(inPath);
    const std::uint64_t time = inTimeLastSave != 0 ? inTimeLastSave : TimeOfFile(path);
    const unsigned instrument = static_cast<unsigned>(inId.mInstrumentId);
    // The rows a preset refers to are written first, so their keys are at hand for the preset row.
    // The variation is only looked up, not created.
    AddInstrumentRow(instrument);
    const std::int64_t packKey = GetOrAddPack(inId.mPack, inId.mFactory);
    const std::int64_t soundDesignerKey = GetOrAddSoundDesigner(inId.mSoundDesigner);
    const std::int64_t typeKey = GetOrAddType(inId.mType);
    const std::int64_t variationKey = GetVariationKey(inId.mVariation, instrument, false);

    // Chooses between update and insert by path, so a preset saved under the same path keeps its
    // key even if its name has changed.
    std::int64_t key = GetPresetKey(path);
    if (key != 0)
    {
        UpdatePresetRow(key, inId, typeKey, soundDesignerKey, packKey, variationKey, time);
        // UpdatePresetRow leaves the name column alone, so a new name has to be written
        // separately.
        Db().execute("UPDATE Preset_Id SET name = ? WHERE key_id = ?", {inId.mName, key});
    }
    else
    {
        key = InsertPresetRow(inId, typeKey, soundDesignerKey, packKey, variationKey, path, time, false);
    }
    // Must run before the linking step, which refuses the whole list if even one name has no row.
    AddCharacteristics(inId.mCharacteristics);
    linkPresetToCharacteristics(inId.mCharacteristics, key);
    if (transaction)
        transaction->commit();
    return key;
}

// Rewrites a row whose key the caller already knows. Name, path and instrument stay as stored. No
// transaction is opened, so if a step throws, the error is logged and the steps before it stand
// unless the caller's transaction is rolled back.
void PresetBrowserController::updatePresetFromFile(const PresetDataId& inId, std::int64_t inKey,
                                                   std::uint64_t inTimeLastSave, SFilterKeys* ioCache)
{
    try
    {
        const SRowKeys keys = LookUpRowKeys(inId, ioCache);
        UpdatePresetRow(inKey, inId, keys.mType, keys.mSoundDesigner, keys.mPack, keys.mVariation, inTimeLastSave);
        linkPresetToCharacteristics(inId.mCharacteristics, inKey, ioCache);
        SetPresetProductIds(inKey, inId.mProductIds);
    }
    catch (const std::exception& error)
    {
        Log(kCategory, kLogError, "Error on updatePresetFromFile ", inId.ToString(), " : ", error.what());
    }
}

std::int64_t PresetBrowserController::InsertPresetRow(const PresetDataId& inId, std::int64_t inTypeKey,
                                                      std::int64_t inSoundDesignerKey, std::int64_t inPackKey,
                                                      std::int64_t inVariationKey, const std::string& inCanonicalPath,
                                                      std::uint64_t inTimeLastSave, bool inHidden)
{
    // An upsert on the path: a file indexed again keeps its key, so playlist places, links,
    // metadata and the featured index stay attached to it.
    Db().execute("INSERT INTO Preset_Id (name, type, instrument_key, sound_designer, pack, instrument_variation_key_id, "
                 "file_path, time_last_save, comment, mode, favorite, hide_in_browser) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(file_path) DO UPDATE SET "
                 "name = excluded.name, type = excluded.type, instrument_key = excluded.instrument_key, "
                 "sound_designer = excluded.sound_designer, pack = excluded.pack, "
                 "instrument_variation_key_id = excluded.instrument_variation_key_id, "
                 "time_last_save = excluded.time_last_save, comment = excluded.comment, mode = excluded.mode, "
                 "favorite = excluded.favorite, hide_in_browser = excluded.hide_in_browser",
                 {inId.mName, inTypeKey, inId.mInstrumentId, inSoundDesignerKey, inPackKey, inVariationKey,
                  inCanonicalPath, std::to_string(inTimeLastSave), inId.mComment, inId.mMode, inId.mFavorite ? 1 : 0,
                  inHidden ? 1 : 0});
    // The path is canonical already: looked up as it is.
    const std::int64_t key = LookUpKey("SELECT key_id FROM Preset_Id WHERE file_path = ?", {inCanonicalPath});
    // Product ids and metadata hang on the preset's key, so they are written only once the row is
    // confirmed. Both calls replace what was stored, which matters when the upsert hit an existing
    // row.
    if (key != 0)
    {
        SetPresetProductIds(key, inId.mProductIds);
        SetPresetMetadata(key, inId.mMetadata);
    }
    return key;
}

void PresetBrowserController::UpdatePresetRow(std::int64_t inKey, const PresetDataId& inId, std::int64_t inTypeKey,
                                              std::int64_t inSoundDesignerKey, std::int64_t inPackKey,
                                              std::int64_t inVariationKey, std::uint64_t inTimeLastSave)
{
    // Sets hide_in_browser to 0, so an update also brings a hidden preset back into view. Name,
    // path and instrument are not among the columns set here.
    Db().execute("UPDATE Preset_Id SET time_last_save = ?, sound_designer = ?, favorite = ?, comment = ?, type = ?, "
                 "pack = ?, instrument_variation_key_id = ?, mode = ?, hide_in_browser = 0 WHERE key_id = ?",
                 {std::to_string(inTimeLastSave), inSoundDesignerKey, inId.mFavorite ? 1 : 0, inId.mComment, inTypeKey,
                  inPackKey, inVariationKey, inId.mMode, inKey});
    SetPresetMetadata(inKey, inId.mMetadata);
}

std::int64_t PresetBrowserController::GetOrAddSoundDesigner(const std::string& inName)
{
    // No row is made for a preset without a designer: the key is 0.
    if (inName.empty())
        return 0;
    // The insert does nothing if the name is there already, so the key is read back by name. That
    // gives the right key for both new and known designers, which the id of the last insert would
    // not.
    Db().execute("INSERT OR IGNORE INTO Sound_Designers (name) VALUES (?)", {inName});
    return LookUpKey("SELECT key_id FROM Sound_Designers WHERE name = ?", {inName});
}

std::int64_t PresetBrowserController::GetOrAddType(const std::string& inName)
{
    // An empty type name creates no row either, so the type filter gets no blank entry from here.
    if (inName.empty())
        return 0;
    Db().execute("INSERT OR IGNORE INTO Types (name) VALUES (?)", {inName});
    return LookUpKey("SELECT key_id FROM Types WHERE name = ?", {inName});
}

std::int64_t PresetBrowserController::GetOrAddPack(const std::string& inName, bool inFactory)
{
    if (inName.empty())
        return 0;
    // Both columns take part in the insert and in the lookup. Asking by name alone could return
    // the key of the factory pack for a user pack with the same name.
    Db().execute("INSERT OR IGNORE INTO Packs (name, factory) VALUES (?, ?)", {inName, inFactory ? 1 : 0});
    return LookUpKey("SELECT key_id FROM Packs WHERE name = ? AND factory = ?", {inName, inFactory ? 1 : 0});
}

void PresetBrowserController::AddInstrumentRow(unsigned inInstrumentId)
{
    // Id 0 is treated as "no instrument" and gets no row.
    if (inInstrumentId == 0)
        return;
    // An existing row is refreshed and not skipped, so the stored name, version and category
    // follow what PresetUtils reports now. The key stays the instrument id itself.
    Db().execute("INSERT INTO Instruments (key_id, name, version, category_id) VALUES (?, ?, ?, ?) "
                 "ON CONFLICT(key_id) DO UPDATE SET name = excluded.name, version = excluded.version, "
                 "category_id = excluded.category_id",
                 {inInstrumentId, PresetUtils::GetInstrumentName(inInstrumentId),
                  std::to_string(PresetUtils::GetInstrumentVersion(inInstrumentId)),
                  PresetUtils::GetInstrumentCategory(inInstrumentId)});
}

// Finds the key of a variation by its index and instrument. The result is the key that was in the
// table when the call began, or 0 if there was none. With inWrite false the table is left
// untouched.
std::int64_t PresetBrowserController::GetVariationKey(int inVariation, unsigned inInstrumentId, bool inWrite)
{
    std::string name = PresetUtils::GetInstrumentName(inInstrumentId);
    // An instrument without an entry in kInstrumentVariations has one variation: index 0, named
    // after the instrument, whatever index was passed in.
    int used = 0;
    const auto entry = PresetUtils::kInstrumentVariations.find(inInstrumentId);
    if (entry != PresetUtils::kInstrumentVariations.end())
    {
        const std::vector<std::string>& names = entry->second.variationNames;
        // With three names the valid indexes are 0 to 2, so 3 or -1 gives the default key. This
        // returns before the database is touched, so no row is written for an invalid index.
        if (inVariation < 0 || static_cast<std::size_t>(inVariation) >= names.size())
            return PresetBrowserModel::kDefaultVariationKey;
        name = names[static_cast<std::size_t>(inVariation)];
        used = inVariation;
    }
    std::int64_t key = 0;
    std::string stored;
    Db().execute("SELECT key_id, name FROM Variations WHERE variation_idx = ? AND instrument_id = ?",
                 {used, inInstrumentId}, [&](const DatabaseRow& inRow) {
                     if (inRow.GetColumnCount() != 2)
                         return;
                     key = inRow.GetInteger(0);
                     stored = inRow.GetText(1);
                 });
    if (inWrite)
    {
        // A stored name that differs from the current one is corrected in place, so presets that
        // point to this key stay linked.
        if (key != 0 && stored != name)
            Db().execute("UPDATE Variations SET name = ? WHERE key_id = ?", {name, key});
        else if (key == 0)
            Db().execute("INSERT OR IGNORE INTO Variations (name, variation_idx, instrument_id) VALUES (?, ?, ?)",
                         {name, used, inInstrumentId});
    }
    return key;
}

// Makes the links of one preset match the given list: links not in the list are deleted, missing
// ones added, and those already present keep their rows. Table and column names are pasted into
// the SQL, so they must be fixed names from the code, never user input. The values are bound.
void PresetBrowserController::ReplaceLinks(const char* inTable, const char* inColumn, std::int64_t inKey,
                                           const SqlValues& inLinked)
{
    const std::string table = inTable;
    const std::string column = inColumn;
    // An empty list means "no links", so all of them go. It needs its own statement because the
    // NOT IN list below can't be built from nothing.
    if (inLinked.empty())
    {
        Db().execute("DELETE FROM " + table + " WHERE preset_key = ?", {inKey});
        return;
    }
    // The preset key comes first because its placeholder does. For preset 12 and links 4 and 7 the
    // values are 12, 4, 7 for "preset_key = ? AND ... NOT IN (?, ?)".
    SqlValues values{inKey};
    values.insert(values.end(), inLinked.begin(), inLinked.end());
    Db().execute("DELETE FROM " + table + " WHERE preset_key = ? AND " + column + " NOT IN (" +
                     Placeholders(inLinked.size()) + ")",
                 values);
    // The insert needs the preset key once per link: the same example becomes 12, 4, 12, 7 for
    // "(?, ?), (?, ?)".
    values.clear();
    for (const SqlValue& linked : inLinked)
    {
        values.emplace_back(inKey);
        values.push_back(linked);
    }
    Db().execute("INSERT OR IGNORE INTO " + table + " (preset_key, " + column + ") VALUES " +
                     Placeholders(inLinked.size(), "(?, ?)"),
                 values);
}

void PresetBrowserController::SetPresetProductIds(std::int64_t inKey, const std::vector<std::int32_t>& inProductIds)
{
    // Passing an empty list removes all product ids of the preset.
    ReplaceLinks("Preset_ProductIds", "product_id", inKey, SqlValues(inProductIds.begin(), inProductIds.end()));
}

void PresetBrowserController::SetPresetMetadata(std::int64_t inKey, const std::map<std::string, std::string>& inMetadata)
{
    // Old entries are cleared first, so a name that is gone from the preset doesn't linger, and
    // empty metadata leaves none behind.
    Db().execute("DELETE FROM Preset_Metadata WHERE preset_key = ?", {inKey});
    if (inMetadata.empty())
        return;
    // Three values per entry, in the order of the columns. Two entries give six values for "(?, ?,
    // ?), (?, ?, ?)".
    SqlValues values;
    for (const auto& entry : inMetadata)
    {
        values.emplace_back(inKey);
        values.emplace_back(entry.first);
        values.emplace_back(entry.second);
    }
    Db().execute("INSERT OR REPLACE INTO Preset_Metadata (preset_key, name, value) VALUES " +
                     Placeholders(inMetadata.size(), "(?, ?, ?)"),
                 values);
}

// Adds the names that are missing and leaves known ones with their keys. The keys are not
// returned: linkPresetToCharacteristics looks them up afterwards.
void PresetBrowserController::AddCharacteristics(const std::vector<std::string>& inNames)
{
    if (inNames.empty())
        return;
    Db().execute("INSERT OR IGNORE INTO Characteristics (name) VALUES " + Placeholders(inNames.size(), "(?)"),
                 SqlValues(inNames.begin(), inNames.end()));
}

void PresetBrowserController::linkPresetToCharacteristics(const std::vector<std::string>& inNames, std::int64_t inKey,
                                                          const SFilterKeys* inCache)
{
    // Maps each known name to its key, whether it came from the cache or from one query for all
    // names. The query may return rows in any order, which is why the list of keys is built
    // separately below.
    std::map<std::string, std::int64_t> found;
    if (inCache)
    {
        for (const std::string& name : inNames)
        {
            const auto known = inCache->mCharacteristics.find(name);
            if (known != inCache->mCharacteristics.end())
                found.insert(*known);
        }
    }
    else if (!inNames.empty())
    {
        Db().execute("SELECT name, key_id FROM Characteristics WHERE name IN (" + Placeholders(inNames.size()) + ")",
                     SqlValues(inNames.begin(), inNames.end()),
                     [&found](const DatabaseRow& inRow) { found.emplace(inRow.GetText(0), inRow.GetInteger(1)); });
    }
    // Links are written in the preset's order, so they read back in it.
    SqlValues keys;
    for (const std::string& name : inNames)
        if (found.count(name))
            keys.emplace_back(found[name]);
    // All or nothing: if a name is unknown, the links stay as they were. A repeated name is
    // refused as well, since "Warm", "Warm" gives two keys but only one entry in the map. An empty
    // list passes with all sizes 0 and clears the links.
    if (keys.size() != inNames.size() || found.size() != inNames.size())
    {
        Log(kCategory, kLogError, "assert fail  => linkPresetToCharacteristics\n",
            "Some characteristics are missing in the database");
        return;
    }
    ReplaceLinks("Preset_Characteristics", "characteristic_key", inKey, keys);
}

std::int64_t PresetBrowserController::GetPresetKey(const std::string& inPath)
{
    // The argument goes through the same resolution as stored paths, so different spellings of one
    // file can find the same row. Returns 0 for a file that is not indexed.
    return LookUpKey("SELECT key_id FROM Preset_Id WHERE file_path = ?", {IndexedPath(inPath)});
}

std::string PresetBrowserController::GetPresetFilePathFromKey(std::int64_t inKey)
{
    // Returned just as stored, without the check that it lies below the presets folder.
    // DeletePreset does that check itself, so other users of this path should do so too.
    std::string path;
    Db().executeForText("SELECT file_path FROM Preset_Id WHERE key_id = ?", path, {inKey});
    return path;
}

// Finds the file by name, instrument, pack and factory flag. The result is empty both when no row
// matches and when the stored path is refused, and only the refusal is logged.
std::string PresetBrowserController::GetPresetFilePath(const PresetDataId& inId)
{
    std::string path;
    Db().executeForText("SELECT file_path FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack "
                        "WHERE pi.name = ? AND pi.instrument_key = ? AND p.name = ? AND p.factory = ?",
                        path, {inId.mName, inId.mInstrumentId, inId.mPack, inId.mFactory ? 1 : 0});
    return PathBelowPresets(path, "GetPresetFilePath");
}

bool PresetBrowserController::PresetNameExists(const std::string& inName)
{
    return Db().executeForCount("SELECT COUNT(*) FROM Preset_Id WHERE name = ?", {inName}) != 0;
}

bool PresetBrowserController::PackExists(const std::string& inName)
{
    // Counts factory and user packs alike, so a name used by either is taken.
    return Db().executeForCount("SELECT COUNT(*) FROM Packs WHERE name = ?", {inName}) != 0;
}

std::uint64_t PresetBrowserController::GetPresetCount()
{
    return Db().executeForCount("SELECT COUNT(key_id) FROM Preset_Id");
}

std::uint64_t PresetBrowserController::GetVisiblePresetCount()
{
    const std::string condition = BuildInstrumentCondition(mModel.GetInstrumentIds(), false, false);
    // With no condition the SQL would end in a bare WHERE, so an empty one counts as "nothing
    // visible".
    if (condition.empty())
        return 0;
    // Packs is joined as p so that the condition can refer to pack columns as well as to the
    // preset's own.
    return Db().executeForCount("SELECT COUNT(pi.key_id) FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack "
                                "WHERE " +
                                condition);
}

PresetDataId PresetBrowserController::GetPreset(std::int64_t inKey)
{
    // Required by ReadPresetRow but dropped here, so a caller can't tell a missing preset by its
    // key, only by the default values in the result.
    std::int64_t key = 0;
    return ReadPresetRow("pi.key_id = ?", {inKey}, key);
}

PresetDataId PresetBrowserController::GetPresetByFilePath(const std::string& inPath)
{
    std::int64_t key = 0;
    return ReadPresetRow("pi.file_path = ?", {IndexedPath(inPath)}, key);
}

// Reads by position and depends on the column order of kPresetIdentityQuery: a column added or
// moved there must be followed here. Column 0, the preset key, and column 12, the variation key,
// are left to the caller.
PresetDataId PresetBrowserController::ReadIdentityColumns(const DatabaseRow& inRow)
{
    PresetDataId id;
    id.mName = inRow.GetText(1);
    id.mInstrumentId = static_cast<std::int32_t>(inRow.GetInteger(2));
    id.mInstrumentVersion = inRow.GetText(3);
    id.mSoundDesigner = inRow.GetText(4);
    id.mType = inRow.GetText(5);
    id.mPack = inRow.GetText(6);
    id.mFavorite = inRow.GetInteger(7) != 0;
    id.mFactory = inRow.GetInteger(8) != 0;
    id.mComment = inRow.GetText(9);
    id.mMode = static_cast<std::int32_t>(inRow.GetInteger(10));
    id.mTimeLastSave = static_cast<std::uint64_t>(inRow.GetInteger(11));
    return id;
}

// Runs the identity query with the given condition, then adds variation, characteristics and
// metadata. An outKey of 0 means nothing was found. The query uses inner joins, so a preset whose
// instrument, type, designer or pack has no row is not found. Product ids are not read back.
PresetDataId PresetBrowserController::ReadPresetRow(const std::string& inCondition, const SqlValues& inValues,
                                                    std::int64_t& outKey)
{
    PresetDataId id;
    outKey = 0;
    std::int64_t variationKey = 0;
    const std::string sql =
        std::string(kPresetIdentityQuery) + (inCondition.empty() ? std::string() : " WHERE " + inCondition);
    Db().execute(sql, inValues, [&](const DatabaseRow& inRow) {
        // The identity query selects 13 columns, numbered 0 to 12. This number must change along
        // with the query, or every row is skipped.
        if (inRow.GetColumnCount() != 13)
            return;
        outKey = inRow.GetInteger(0);
        id = ReadIdentityColumns(inRow);
        variationKey = inRow.GetInteger(12);
    });
    // Comes after the query has finished, because the row holds only the variation's key and the
    // index takes a second lookup.
    id.mVariation = GetVariationIndex(variationKey);
    if (outKey == 0)
        return id;
    // Sorting by the key of the link rows gives the order in which the links were inserted.
    Db().executeForList("SELECT c.name FROM Characteristics c INNER JOIN Preset_Characteristics pc ON "
                        "pc.characteristic_key = c.key_id WHERE pc.preset_key = ? ORDER BY pc.key_id",
                        id.mCharacteristics, {outKey});
    Db().execute("SELECT name, value FROM Preset_Metadata WHERE preset_key = ?", {outKey},
                 [&id](const DatabaseRow& inRow) { id.mMetadata.emplace(inRow.GetText(0), inRow.GetText(1)); });
    return id;
}

int PresetBrowserController::GetVariationIndex(std::int64_t inVariationKey)
{
    // A key without a row gives index 0, the same as the first variation.
    return static_cast<int>(LookUpKey("SELECT variation_idx FROM Variations WHERE key_id = ?", {inVariationKey}));
}

// Clears a preset out of the tables. It opens no transaction, so the caller must hold one if the
// statements are to succeed or fail together, as DeletePreset does.
void PresetBrowserController::DeletePresetRows(std::int64_t inKey)
{
    Database& database = Db();
    // Playlist entries are not deleted but marked with -1, so the playlist keeps its length and
    // the other entries their places.
    database.execute("UPDATE Preset_Playlists SET preset_key = -1 WHERE preset_key = ?", {inKey});
    database.execute("DELETE FROM Preset_Characteristics WHERE preset_key = ?", {inKey});
    database.execute("DELETE FROM Preset_ProductIds WHERE preset_key = ?", {inKey});
    database.execute("DELETE FROM Preset_Metadata WHERE preset_key = ?", {inKey});
    // The preset row goes last, once nothing in the tables above points to it.
    database.execute("DELETE FROM Preset_Id WHERE key_id = ?", {inKey});
}

// Gate for paths that will be opened or deleted: returns the resolved path, or an empty text if it
// isn't below the presets folder. Callers must treat empty as a refusal. An empty input is passed
// over without a log entry.
std::string PresetBrowserController::PathBelowPresets(const std::string& inPath, const char* inCaller)
{
    // Paths come from the index file or a playlist, which anyone may have written.
    const std::string path =
        PresetUtils::ResolveBelow(mModel.GetPresetRootFolder(), inPath, PresetUtils::kPresetDepth);
    if (path.empty() && !inPath.empty())
        Log("preset", kLogError, inCaller, ": lies outside the presets folder, refused: ", inPath);
    return path;
}

std::string PresetBrowserController::IndexedPath(const std::string& inPath) const
{
    const std::string path =
        PresetUtils::ResolveBelow(mModel.GetPresetRootFolder(), inPath, PresetUtils::kPresetDepth);
    // Only gives a path its stored form and refuses nothing: a path that can't be resolved comes
    // back unchanged. It therefore suits lookups and storing, while deletion goes through
    // PathBelowPresets.
    return path.empty() ? inPath : path;
}

bool PresetBrowserController::DeletePreset(std::int64_t inKey, const std::string& inPath)
{
    // Checked before any write, so a refused path leaves both rows and file untouched.
    const std::string path = PathBelowPresets(inPath, "DeletePreset");
    if (path.empty())
        return false;
    DatabaseTransaction transaction(Db());
    // Key 0 means the file has no row in the index, and then only the file is removed.
    if (inKey != 0)
        DeletePresetRows(inKey);
    boost::system::error_code error;
    // Comes between the row changes and the commit because a removed file can't be brought back
    // while the rows still can. A file that is already gone is not an error, so its leftover rows
    // are deleted.
    fs::remove(path, error);
    if (error)
    {
        // The transaction rolls back: the rows stay with the file.
        Log("preset", kLogError, "DeletePreset: Failed to remove preset ", inKey, " with error : ", error.message());
        return false;
    }
    transaction.commit();
    return true;
}

bool PresetBrowserController::DeletePresetByKey(std::int64_t inKey)
{
    // An unknown key yields an empty path, which DeletePreset turns down.
    return DeletePreset(inKey, GetPresetFilePathFromKey(inKey));
}

bool PresetBrowserController::DeletePresetByPath(const std::string& inPath)
{
    // A file that isn't indexed gets key 0 and is still deleted from disk.
    return DeletePreset(GetPresetKey(inPath), inPath);
}

bool PresetBrowserController::DeletePackPresets(const std::string& inPack, int inInstrumentId)
{
    // Factory presets stay unless sound design is on.
    struct SRow
    {
        std::int64_t mKey;
        std::string mPath;
        int mInstrument;
    };
    // Rows are gathered first and deleted after the query has ended, so the tables aren't changed
    // while they are being read.
    std::vector<SRow> rows;
    Db().execute(std::string("SELECT pi.key_id, pi.file_path, pi.instrument_key FROM Preset_Id pi INNER JOIN Packs p "
                             "ON p.key_id = pi.pack WHERE p.name = ?") +
                     (mSoundDesignMode ? "" : " AND p.factory = 0"),
                 {inPack}, [&rows](const DatabaseRow& inRow) {
                     rows.push_back(SRow{inRow.GetInteger(0), inRow.GetText(1), static_cast<int>(inRow.GetInteger(2))});
                 });
    // kPresetHostRow stands for every instrument. Any other id limits the deletion to that
    // instrument's presets. A preset that fails is logged by DeletePreset, and the loop goes on.
    for (const SRow& row : rows)
        if (inInstrumentId == PresetUtils::kPresetHostRow || row.mInstrument == inInstrumentId)
            DeletePreset(row.mKey, row.mPath);

    // The pack name becomes a file name: it must stay one path component beside the index.
    if (!PresetUtils::IsValidPathComponent(inPack + ".json"))
    {
        Log("preset", kLogError, "DeletePackPresets: pack name is not a file name : ", inPack);
        return false;
    }
    const fs::path json = fs::path(mModel.GetPresetRootFolder()) / (inPack + ".json");
    boost::system::error_code error;
    // A pack without a ".json" counts as done. The result of this function speaks for the pack's
    // name and this file, not for the presets deleted above.
    if (fs::exists(json, error) && !fs::remove(json, error))
    {
        Log("preset", kLogError, "DeletePackPresets: Failed to remove ", json.string(), " : ", error.message());
        return false;
    }
    return true;
}

bool PresetBrowserController::DeletePack(const std::string& inPack)
{
    // The factory folder's name is turned down outright, even in sound design mode.
    if (inPack == PresetUtils::kFactoryFolderName)
        return false;
    const std::vector<std::string> packs = ListPackNames(2);
    // Only names of listed packs get through, so an unknown name ends here before any file is
    // touched.
    if (std::find(packs.begin(), packs.end(), inPack) == packs.end())
        return false;
    // The presets may be gone even when the pack's ".json" stays: clean up and refresh in both cases.
    const bool deleted = DeletePackPresets(inPack, PresetUtils::GetCurrentInstrumentId());
    RemoveUnusedFilterValues(true);
    RefreshPanelsAndResults(true);
    return deleted;
}

// Deletes the user presets of one pack for the current instrument only. A pack without such
// presets returns true, while one preset that is left or fails makes the result false.
bool PresetBrowserController::DeleteUserPack(const std::string& inPack)
{
    const int instrument = PresetUtils::GetCurrentInstrumentId();
    std::vector<std::pair<std::int64_t, std::string>> rows;
    Db().execute("SELECT pi.key_id, pi.file_path FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack "
                 "WHERE p.name = ? AND p.factory = 0 AND pi.instrument_key = ?",
                 {inPack, instrument}, [&rows](const DatabaseRow& inRow) {
                     rows.emplace_back(inRow.GetInteger(0), inRow.GetText(1));
                 });
    const std::string userFolder = (fs::path(mModel.GetPresetRootFolder()) /
                                    PresetUtils::GetProductName(static_cast<unsigned>(instrument)) /
                                    PresetUtils::kUserFolderName)
                                       .string();
    constexpr std::size_t kBankAndName = 2;
    bool all = true;
    for (const auto& [key, path] : rows)
    {
        // Tighter than the check in DeletePreset: the file must lie in this instrument's user
        // folder, not just somewhere below the presets root. A row that fails this keeps both its
        // entry and its file.
        const std::string file = PresetUtils::ResolveBelow(userFolder, path, kBankAndName);
        if (file.empty())
        {
            Log("preset", kLogError, "DeleteUserPack: not in the user presets folder, left : ", path);
            all = false;
            continue;
        }
        // DeletePreset stands before the && so that it runs for every row. The other way round,
        // the first failure would stop all later deletions.
        all = DeletePreset(key, file) && all;
    }
    RemoveUnusedFilterValues(true);
    RefreshPanelsAndResults(true);
    return all;
}

// Selects the first row with a file path, starting at inRow itself and moving by inStep. If rows 3
// and 4 have no path, starting at 3 selects 5 with step 1 and 2 with step -1. The step must not be
// 0, or a row without a path would loop forever. If none is found, the selection stays.
void PresetBrowserController::SelectLoadableRow(std::int32_t inRow, int inStep)
{
    const std::vector<SPresetEntry>& rows = mModel.mRows;
    // A start outside the list is ignored and not moved to the nearest end.
    if (inRow < 0 || static_cast<std::size_t>(inRow) >= rows.size())
        return;
    for (std::int32_t row = inRow; row >= 0 && static_cast<std::size_t>(row) < rows.size(); row += inStep)
    {
        if (rows[static_cast<std::size_t>(row)].mFilePath.empty())
            continue;
        mModel.AssignCurrentEntry(row);
        // The panel may not exist, and its selection follows only in playlist mode.
        if (mPlaylistsPanel && mPlaylistMode)
            mPlaylistsPanel->SetSelectedRow(row);
        return;
    }
}

void PresetBrowserController::SelectNextLoadableRow(std::int32_t inRow)
{
    SelectLoadableRow(inRow, 1);
}

void PresetBrowserController::SelectPreviousLoadableRow(std::int32_t inRow)
{
    SelectLoadableRow(inRow, -1);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
