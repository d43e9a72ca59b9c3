/*
 * Opens the SQLite index of presets, settles whether its schema can be used, and keeps the result
 * rows with the current entry. The constructor compares the file's version and table statements
 * with its own: an outdated or foreign file is emptied, not migrated, so what was stored only
 * there is lost. Status values shared between instances are exchanged within one transaction.
 * Selecting works in two steps: a cursor row is noted first, and CommitCursor turns it into the
 * current entry. Paths of presets are built from the folder that holds the database.
 */
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include "basictools/ModulePath.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>


namespace Corvane {
namespace JuceCorvaneLib {

namespace {

constexpr const char* kCategory = "database";

// Each statement has to begin with exactly "CREATE TABLE IF NOT EXISTS `", because OurSchema cuts
// that many characters off and reads the name up to the next backtick. The wording counts as well:
// even a changed space makes existing files of the current version differ from OurSchema, and they
// are then rebuilt at the next start.
struct STableStatement
{
    const char* mProgress;
    const char* mStatement;
};

// The schema, in creation order, with the progress texts of the log (debug lines: a plug-in
// writes nothing on its host's standard output).
constexpr STableStatement kTables[] = {
    {"Creating table Status : ",
     "CREATE TABLE IF NOT EXISTS `Status` (`name` TEXT NOT NULL, `value` TEXT NOT NULL, `timestamp` TEXT NOT NULL, "
     "PRIMARY KEY(`name`))"},
    {"Creating table Characteristics : ",
     "CREATE TABLE IF NOT EXISTS `Characteristics` (`key_id` INTEGER, `name` TEXT UNIQUE NOT NULL, "
     "PRIMARY KEY(`key_id`))"},
    {"Creating table Instruments : ",
     "CREATE TABLE IF NOT EXISTS `Instruments` (`key_id` INTEGER, `name` TEXT NOT NULL, `version` TEXT NOT NULL, "
     "`category_id` INTEGER, PRIMARY KEY(`key_id`))"},
    {"Creating table Packs : ",
     "CREATE TABLE IF NOT EXISTS `Packs` (`key_id` INTEGER, `name` TEXT NOT NULL, `factory` INTEGER DEFAULT 0, "
     "PRIMARY KEY(`key_id`), CONSTRAINT `uc_Pack` UNIQUE (name,factory))"},
    {"Creating table Preset_Characteristics : ",
     "CREATE TABLE IF NOT EXISTS `Preset_Characteristics` (`key_id` INTEGER NOT NULL, `preset_key` INTEGER, "
     "`characteristic_key` INTEGER, PRIMARY KEY(`key_id`), FOREIGN KEY(`preset_key`) REFERENCES `Preset_Id`(`key_id`), "
     "FOREIGN KEY(`characteristic_key`) REFERENCES `Characteristics`(`key_id`), "
     "CONSTRAINT `uc_Preset_Char` UNIQUE (preset_key,characteristic_key))"},
    {"Creating table Preset_Id : ",
     "CREATE TABLE IF NOT EXISTS `Preset_Id` (`key_id` INTEGER, `name` TEXT NOT NULL, `type` INTEGER NOT NULL, "
     "`instrument_key` INTEGER NOT NULL, `sound_designer` INTEGER NOT NULL, `rating` REAL NOT NULL DEFAULT 0.0, "
     "`pack` INTEGER NOT NULL, `comment` TEXT NOT NULL DEFAULT '', `file_path` TEXT UNIQUE NOT NULL, "
     "`time_last_save` TEXT NOT NULL, `favorite` INTEGER DEFAULT 0, "
     "`instrument_variation_key_id` INTEGER DEFAULT 1, `featured_idx` INTEGER DEFAULT 10000, `mode` INTEGER DEFAULT 0, "
     "`hide_in_browser` INTEGER DEFAULT 0, `sample_duration` INTEGER DEFAULT 0, PRIMARY KEY(`key_id`), "
     "FOREIGN KEY(`instrument_key`) REFERENCES `Instruments`(`key_id`))"},
    {"Creating table Sound_Designers : ",
     "CREATE TABLE IF NOT EXISTS `Sound_Designers` (`key_id` INTEGER, `name` TEXT UNIQUE NOT NULL, "
     "PRIMARY KEY(`key_id`))"},
    {"Creating table Types : ",
     "CREATE TABLE IF NOT EXISTS `Types` (`key_id` INTEGER, `name` TEXT UNIQUE NOT NULL, PRIMARY KEY(`key_id`))"},
    {"Creating table Variations : ",
     "CREATE TABLE IF NOT EXISTS `Variations` (`key_id` INTEGER, `name` TEXT NOT NULL, "
     "`variation_idx` INTEGER DEFAULT 0, `instrument_id` INTEGER DEFAULT 0, PRIMARY KEY(`key_id`), "
     "CONSTRAINT `uc_Variation` UNIQUE (variation_idx,name,instrument_id))"},
    {"Creating table Preset_Playlists : ",
     "CREATE TABLE IF NOT EXISTS `Preset_Playlists` (`key_id` INTEGER NOT NULL, `preset_key` INTEGER DEFAULT -1, "
     "`playlist_key` INTEGER, `idx` INTEGER DEFAULT 0, PRIMARY KEY(`key_id`), "
     "FOREIGN KEY(`preset_key`) REFERENCES `Preset_Id`(`key_id`), "
     "FOREIGN KEY(`playlist_key`) REFERENCES `Playlists`(`key_id`))"},
    {"Creating table Playlists : ",
     "CREATE TABLE IF NOT EXISTS `Playlists` (`key_id` INTEGER, `name` TEXT NOT NULL DEFAULT '', "
     "`idx` INTEGER DEFAULT 0, `instrument_id` INTEGER DEFAULT 0, `factory` INTEGER DEFAULT 0, "
     "PRIMARY KEY(`key_id`))"},
    {"Creating table Preset_ProductIds: ",
     "CREATE TABLE IF NOT EXISTS `Preset_ProductIds` (`key_id` INTEGER NOT NULL, `preset_key` INTEGER NOT NULL, "
     "`product_id` INTEGER NOT NULL, PRIMARY KEY(`key_id`), FOREIGN KEY(`preset_key`) REFERENCES `Preset_Id`(`key_id`), "
     "CONSTRAINT `uc_Preset_ProductId` UNIQUE (preset_key,product_id))"},
    {"Creating table Preset_Metadata: ",
     "CREATE TABLE IF NOT EXISTS `Preset_Metadata` (`key_id` INTEGER NOT NULL, `preset_key` INTEGER NOT NULL, "
     "`name` TEXT NOT NULL, `value` TEXT NOT NULL, PRIMARY KEY(`key_id`), "
     "FOREIGN KEY(`preset_key`) REFERENCES `Preset_Id`(`key_id`), CONSTRAINT `uc_Metadata` UNIQUE (preset_key,name))"},
};

// The statement is plain text and can't take the constants in, so changing one of them stops the
// build until the statement follows.
static_assert(PresetBrowserModel::kDefaultVariationKey == 1 && PresetBrowserModel::kDefaultFeaturedIndex == 10000,
              "the Preset_Id defaults are spelled in its statement");

// Playlists are found by instrument and index, their places by playlist and place, and places
// are emptied by preset. The browser's name lists probe the presets of one pack, type, variation
// or characteristic.
constexpr const char* kIndexes[] = {
    "CREATE INDEX IF NOT EXISTS `idx_Playlists_instrument` ON `Playlists` (instrument_id, idx)",
    "CREATE INDEX IF NOT EXISTS `idx_Preset_Playlists_place` ON `Preset_Playlists` (playlist_key, idx)",
    "CREATE INDEX IF NOT EXISTS `idx_Preset_Playlists_preset` ON `Preset_Playlists` (preset_key)",
    // A pack's presets, and of these the ones of one type or variation: with two columns the
    // planner prefers them to the type and variation indexes when a pack is chosen.
    "CREATE INDEX IF NOT EXISTS `idx_Preset_Id_pack_type` ON `Preset_Id` (pack, type)",
    "CREATE INDEX IF NOT EXISTS `idx_Preset_Id_pack_variation` ON `Preset_Id` (pack, instrument_variation_key_id)",
    "CREATE INDEX IF NOT EXISTS `idx_Preset_Id_type` ON `Preset_Id` (type)",
    "CREATE INDEX IF NOT EXISTS `idx_Preset_Id_variation` ON `Preset_Id` (instrument_variation_key_id)",
    // Import probes a name per try when it makes names unique.
    "CREATE INDEX IF NOT EXISTS `idx_Preset_Id_name` ON `Preset_Id` (name)",
    "CREATE INDEX IF NOT EXISTS `idx_Packs_name` ON `Packs` (name)",
    // The presets of a characteristic straight from the index, without reading the link rows.
    "DROP INDEX IF EXISTS `idx_Preset_Characteristics_characteristic`",
    "CREATE INDEX IF NOT EXISTS `idx_Preset_Characteristics_characteristic_preset` ON `Preset_Characteristics` "
    "(characteristic_key, preset_key)",
};

template <typename... Parts>
void Log(ELogLevel inLevel, const Parts&... inParts)
{
    CLog::getInstance()->buildLog(kCategory, inLevel, inParts...);
}

// The tables of a database as SQLite keeps their statements, in name order.
std::vector<std::string> SchemaOf(Database& inDatabase)
{
    std::vector<std::string> schema;
    // In SQLite a NULL joined to text makes the whole result NULL, hence COALESCE. Indexes aren't
    // of type 'table', so a new entry in kIndexes doesn't make a file look foreign.
    inDatabase.executeForList("SELECT name || ' ' || COALESCE(sql, '') FROM sqlite_master WHERE type = 'table' "
                              "ORDER BY name",
                              schema);
    return schema;
}

// What our statements make, as SQLite keeps a table's statement: "CREATE TABLE " and the text
// from the name on ("IF NOT EXISTS" dropped). Spelled out rather than read back from a database
// in memory: that one cost every instance about as much as opening the file itself.
const std::vector<std::string>& OurSchema()
{
    // Built at the first call and then shared by every instance in the process.
    static const std::vector<std::string> schema = [] {
        constexpr std::string_view kPrefix = "CREATE TABLE IF NOT EXISTS ";
        std::vector<std::string> rows;
        for (const STableStatement& table : kTables)
        {
            const std::string_view statement = table.mStatement;
            // For the first table, rest is "`Status` (`name` ...". The closing backtick is at 7,
            // so the name is the 6 characters from position 1, and the row reads "Status CREATE
            // TABLE `Status` (...", the form that SchemaOf returns.
            const std::string_view rest = statement.substr(kPrefix.size());
            const std::string_view name = rest.substr(1, rest.find('`', 1) - 1);
            rows.push_back(std::string(name) + " CREATE TABLE " + std::string(rest));
        }
        // kTables is in creation order while SchemaOf delivers name order. The lists are compared
        // element by element, so both need the same order; byte order is also SQLite's default for
        // text.
        std::sort(rows.begin(), rows.end());
        return rows;
    }();
    return schema;
}

} // namespace

// Each early return leaves the file as it was found and also skips the indexes, the instruments
// and the reserved rows. The object still exists then, with an empty list of instrument ids.
PresetBrowserModel::PresetBrowserModel(const std::string& inDatabasePath,
                                       const std::vector<std::string>& inProductNames)
    : mDatabase(inDatabasePath, kBusyTimeoutMs)
    , mDatabasePath(inDatabasePath)
{
    int version = 0;
    if (mDatabase.IsUsable() && !mDatabase.ReadUserVersion(version))
    {
        // Locked or unreadable: guessing a version here could mark an old file as current.
        Log(kLogError, "Cannot read the schema version of ", inDatabasePath, ": left as it is");
        return;
    }
    // Version 0 is what SQLite reports for a file that nobody has marked, a new one for instance,
    // so it isn't taken as outdated. A version above ours isn't emptied here either.
    if (version >= 1 && version < kSchemaVersion)
    {
        if (!mDatabase.ReCreateDatabase())
        {
            Log(kLogError, "Cannot empty the outdated preset database ", inDatabasePath, ": left as it is");
            return;
        }
        // SQLite keeps the busy timeout with the connection, not in the file, so it is set again
        // after the database was made anew.
        mDatabase.SetBusyTimeout(kBusyTimeoutMs);
    }
    // The count decides below between creating and keeping. The statements are compared only at
    // our own version, as an unmarked or newer file may differ, while views and triggers are
    // refused at any version.
    std::uint64_t tables = mDatabase.executeForCount("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'");
    // We make no view or trigger, and a file's would run whatever they hold at every scan; a file
    // of our version holds exactly our tables. Any other is emptied and made anew.
    const bool foreign =
        mDatabase.executeForCount("SELECT COUNT(*) FROM sqlite_master WHERE type IN ('view', 'trigger')") != 0 ||
        (version == kSchemaVersion && tables != 0 && SchemaOf(mDatabase) != OurSchema());
    if (foreign && mDatabase.IsUsable())
    {
        Log(kLogError, "The preset database ", inDatabasePath, " holds a schema of another making: rebuilt");
        if (!mDatabase.ReCreateDatabase())
        {
            Log(kLogError, "Cannot empty the preset database ", inDatabasePath, ": left as it is");
            return;
        }
        mDatabase.SetBusyTimeout(kBusyTimeoutMs);
        // The count was taken before the file was emptied; with the old number CreateTables would
        // be skipped.
        tables = 0;
    }
    // An emptied file comes here with no tables, and CreateTables marks it with the version
    // itself. Tables under version 0 are kept and only marked, so the next start is the first to
    // compare their statements with ours. A newer version is not lowered.
    if (tables == 0)
        CreateTables();
    else if (version < kSchemaVersion)
        mDatabase.SetUserVersion(kSchemaVersion);
    // Runs on every start that gets this far, so a file of the current version also receives
    // indexes it lacks. Right after CreateTables it changes nothing.
    EnsureIndexes();
    AddInstruments(inProductNames, true);
    mRows.reserve(10000);
}

// Tables, indexes and version go in with one transaction, so another instance sees either none of
// them or all that succeeded.
void PresetBrowserModel::CreateTables()
{
    DatabaseTransaction transaction(mDatabase);
    if (mDatabase.IsUsable() && !transaction.IsOpen())
    {
        // Another instance keeps writing; it or the next start creates the tables.
        Log(kLogError, "Preset database locked: tables not created");
        return;
    }
    // Some tables reference others that come later in the list, such as Preset_Playlists and
    // Playlists. SQLite accepts this, because it looks the parent table up when rows change, not
    // when the table is created.
    for (const STableStatement& table : kTables)
    {
        const int code = mDatabase.execute(table.mStatement);
        Log(kLogDebug, table.mProgress, code == 0 ? "success" : "fail");
    }
    for (const char* index : kIndexes)
        mDatabase.execute(index);
    // In the same transaction: a file is never marked current without its tables.
    mDatabase.SetUserVersion(kSchemaVersion);
    transaction.commit();
}

void PresetBrowserModel::EnsureIndexes()
{
    for (const char* index : kIndexes)
        mDatabase.execute(index);
}

// With inRemember the names replace the remembered ids, so an empty list of names leaves none;
// without it only the rows are written and the remembered ids stay.
void PresetBrowserModel::AddInstruments(const std::vector<std::string>& inProductNames, bool inRemember)
{
    if (inRemember)
        mInstrumentIds.clear();
    if (inProductNames.empty())
        return;
    for (const std::string& name : inProductNames)
    {
        // A name is tried as a product's first and as an instrument's second. When both give 0,
        // the version lookup gets 0 as well.
        unsigned id = PresetUtils::GetInstrumentIdFromProductName(name);
        if (id == 0)
            id = PresetUtils::GetInstrumentIdFromName(name);
        // Version 0 stands for an instrument that isn't known: such a name is neither written nor
        // remembered.
        const unsigned version = PresetUtils::GetInstrumentVersion(id);
        if (version == 0 || name.empty())
            continue;
        // IS NOT treats NULL as an ordinary value. With <> a row whose category_id is NULL would
        // compare as NULL and not be updated.
        mDatabase.execute("INSERT INTO Instruments (key_id, name, version, category_id) VALUES (?, ?, ?, ?) "
                          "ON CONFLICT(key_id) DO UPDATE SET name = excluded.name, version = excluded.version, "
                          "category_id = excluded.category_id "
                          // An unchanged row is not written again: each open would otherwise
                          // commit and sync the file.
                          "WHERE name IS NOT excluded.name OR version IS NOT excluded.version "
                          "OR category_id IS NOT excluded.category_id",
                          {id, name, std::to_string(version), PresetUtils::GetInstrumentCategory(id)});
        // Remembered whether or not the row changed. Two names with the same id give two entries
        // here but one row, which keeps the later name.
        if (inRemember)
            mInstrumentIds.push_back(std::to_string(id));
    }
    Log(kLogDebug, "Adding Instruments : success");
}

int PresetBrowserModel::WriteStatus(const std::string& inName, const std::string& inValue)
{
    return WriteStatus(mDatabase, inName, inValue);
}

int PresetBrowserModel::WriteStatus(Database& inDatabase, const std::string& inName, const std::string& inValue)
{
    // name is the primary key, so the former row of that name is replaced and each name has one
    // value at most.
    return inDatabase.execute("INSERT OR REPLACE INTO Status (name, value, timestamp) VALUES (?, ?, ?)",
                              {inName, inValue, Database::GetCurrentTimestamp()});
}

int PresetBrowserModel::ReadStatus(const std::string& inName, std::string& outValue, std::uint64_t& outTimestamp)
{
    return ReadStatus(mDatabase, inName, outValue, outTimestamp);
}

int PresetBrowserModel::ReadStatus(Database& inDatabase, const std::string& inName, std::string& outValue,
                                   std::uint64_t& outTimestamp)
{
    // Cleared first, because the callback runs only for a row: a name never written comes back as
    // an empty value with timestamp 0.
    outValue.clear();
    outTimestamp = 0;
    return inDatabase.execute("SELECT value, timestamp FROM Status WHERE name = ?", {inName},
                              [&](const DatabaseRow& inRow) {
                                  if (inRow.GetColumnCount() != 2)
                                      return;
                                  outValue = inRow.GetText(0);
                                  outTimestamp = static_cast<std::uint64_t>(inRow.GetInteger(1));
                              });
}

// Swaps the stored value with ioValue: with "a" stored and "b" passed, "b" is stored and ioValue
// holds "a". On a failure ioValue keeps what the caller passed, though outTimestamp may have been
// set already.
int PresetBrowserModel::ExchangeStatus(const std::string& inName, std::string& ioValue, std::uint64_t& outTimestamp,
                                       int inCheckpointMode)
{
    std::string former;
    bool written = false;
    // The empty keep function means the value is written in every case, so code 0 alone says that
    // it was, and written needs no look.
    const int code = ClaimStatus(inName, ioValue, {}, former, outTimestamp, written, inCheckpointMode);
    if (code == 0)
        ioValue = former;
    return code;
}

// Code 0 covers two outcomes, told apart by outWritten: false when inKeep chose to leave the
// former value, true when the new one was committed. outFormer holds the value found in both.
// Reading, deciding and writing share one transaction, so the value inKeep judges is the one that
// gets replaced.
int PresetBrowserModel::ClaimStatus(const std::string& inName, const std::string& inValue, const StatusKeep& inKeep,
                                    std::string& outFormer, std::uint64_t& outTimestamp, bool& outWritten,
                                    int inCheckpointMode)
{
    outWritten = false;
    // Both checkpoints stand outside the transaction, since SQLite refuses one on a connection
    // that is in the middle of writing.
    mDatabase.WalCheckpoint(inCheckpointMode);
    DatabaseTransaction transaction(mDatabase);
    if (!transaction.IsOpen())
        return SQLITE_BUSY;
    int code = ReadStatus(inName, outFormer, outTimestamp);
    if (code != 0)
        return code;
    // Called while the transaction is open, so it should be quick: other instances may be waiting.
    // Keeping the value still commits, which ends the transaction, and a failed commit is reported
    // as busy here too.
    if (inKeep && inKeep(outFormer, outTimestamp))
        return transaction.commit() ? 0 : SQLITE_BUSY;
    code = WriteStatus(inName, inValue);
    if (code != 0)
        return code;
    if (!transaction.commit())
        return SQLITE_BUSY;
    // Set only after the commit, so a write that was not committed is never reported as done.
    outWritten = true;
    mDatabase.WalCheckpoint(inCheckpointMode);
    return 0;
}

// The noted cursor row is used up in every case, even when it no longer fits the rows. With no
// cursor and mPart 4 the result is 4 and nothing changes; cursor 2 among 5 rows makes row 2
// current and returns 2; cursor 7 among 5 rows returns -1 and keeps the former entry.
std::int32_t PresetBrowserModel::CommitCursor()
{
    const std::int32_t cursor = mCurrentEntry.mCursorRow;
    mCurrentEntry.mCursorRow = -1;
    if (cursor == -1)
        return mCurrentEntry.mPart;
    if (cursor < 0 || static_cast<std::size_t>(cursor) >= mRows.size())
        return -1;
    AssignCurrentEntry(cursor);
    return cursor;
}

void PresetBrowserModel::AssignCurrentEntry(std::int32_t inRow)
{
    if (inRow < 0 || static_cast<std::size_t>(inRow) >= mRows.size())
        return;
    // A reference into mRows, good only until the rows change; AssignPresetEntry takes over what
    // it needs at once.
    const SPresetEntry& entry = mRows[static_cast<std::size_t>(inRow)];
    AssignPresetEntry(entry.mId, entry.mFilePath, inRow);
}

// An entry without an instrument or a path is refused whole: the former entry stays, its cursor
// row included. inRow isn't checked against the rows, as updatePreset passes -1 for a preset whose
// row it doesn't know.
void PresetBrowserModel::AssignPresetEntry(const PresetDataId& inId, const std::string& inPath, std::int32_t inRow)
{
    if (inId.mInstrumentId == 0 || inPath.empty())
        return;
    mCurrentEntry.mId = inId;
    mCurrentEntry.mFilePath = inPath;
    mCurrentEntry.mPart = inRow;
    // A cursor noted earlier would otherwise replace this entry at the next CommitCursor.
    mCurrentEntry.mCursorRow = -1;
}

// The presets' root is the folder the database file lies in, so the path given to the constructor
// also decides where updatePreset creates pack folders.
std::string PresetBrowserModel::GetPresetRootFolder() const
{
    return GetParentFolder(mDatabasePath);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
