#pragma once

#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/PresetBrowser/Database.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

// One result row: a preset identity with its database key and file path (empty for an empty
// place of a shown playlist); also the entry behind a preset menu's item and the browser's
// current entry.
struct SPresetEntry
{
    const PresetDataId& GetPresetDataId() const { return mId; }
    const std::string& GetFilePath() const { return mFilePath; }

    PresetDataId mId;
    std::int64_t mKey = 0;
    std::string mFilePath;
    bool mFeatured = false;
    // In a preset menu's entries: the part of a Multi preset (0 for a Single, -1 for a whole
    // preset taken from the result rows). In the browser's current entry: its row, -1 for none.
    std::int32_t mPart = 0;
    // In the browser's current entry: the hardware cursor's row, -1 for none. Menus leave it alone.
    std::int32_t mCursorRow = -1;
};

// The preset index of one browser controller: the database (created, versioned and given its
// instrument rows here), its path, and the Status rows through which several plug-in instances
// share one file.
class PresetBrowserModel
{
public:
    static constexpr int kSchemaVersion = 20;
    static constexpr std::uint32_t kBusyTimeoutMs = 1000;
    static constexpr int kDefaultVariationKey = 1;
    static constexpr int kDefaultFeaturedIndex = 10000;

    // Opens the database: a file of an older schema (1 to 19) is emptied, a new one gets the
    // tables; then the instrument rows of the product names. Throws DatabaseError when the file
    // cannot be opened.
    PresetBrowserModel(const std::string& inDatabasePath, const std::vector<std::string>& inProductNames);

    // The thirteen tables and their indexes, with the schema version, in one transaction.
    void CreateTables();
    // One Instruments row per name the product table knows (full product name or display name).
    void AddInstruments(const std::vector<std::string>& inProductNames, bool inRemember);

    int WriteStatus(const std::string& inName, const std::string& inValue);
    static int WriteStatus(Database& inDatabase, const std::string& inName, const std::string& inValue);
    int ReadStatus(const std::string& inName, std::string& outValue, std::uint64_t& outTimestamp);
    static int ReadStatus(Database& inDatabase, const std::string& inName, std::string& outValue,
                   std::uint64_t& outTimestamp);
    // Reads the row and writes ioValue in one write transaction, so two instances can never both
    // read the old value; ioValue then holds the old value.
    int ExchangeStatus(const std::string& inName, std::string& ioValue, std::uint64_t& outTimestamp, int inCheckpointMode);
    // Answers true to leave the row as it is, given the value and time found.
    using StatusKeep = std::function<bool(const std::string& inValue, std::uint64_t inTimestamp)>;
    // As ExchangeStatus, but inValue is written only when inKeep (when given) does not keep what
    // was found; outWritten tells which. outFormer and outTimestamp hold what was found.
    int ClaimStatus(const std::string& inName, const std::string& inValue, const StatusKeep& inKeep,
                    std::string& outFormer, std::uint64_t& outTimestamp, bool& outWritten, int inCheckpointMode);

    // The hardware cursor's row becomes the current entry when it names a preset; the row, or -1.
    std::int32_t CommitCursor();
    // The row becomes the current entry when it names a preset (an instrument and a path).
    void AssignCurrentEntry(std::int32_t inRow);
    // The preset becomes the current entry, at inRow (-1: none), when it names a preset; the
    // cursor is cleared.
    void AssignPresetEntry(const PresetDataId& inId, const std::string& inPath, std::int32_t inRow);

    std::string GetPresetRootFolder() const;
    Database& GetDatabase() { return mDatabase; }
    const std::string& GetDatabasePath() const { return mDatabasePath; }
    const std::vector<std::string>& GetInstrumentIds() const { return mInstrumentIds; }

    // The current preset with its path; no row and no cursor until one is chosen.
    SPresetEntry mCurrentEntry{PresetDataId(), 0, std::string(), false, -1, -1};
    std::vector<SPresetEntry> mRows;

private:
    void EnsureIndexes();

    std::vector<std::string> mInstrumentIds;
    Database mDatabase;
    std::string mDatabasePath;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
