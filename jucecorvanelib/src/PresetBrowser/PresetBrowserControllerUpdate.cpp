// The update of the index from the preset folders, run on the controller's task: rows of missing
// files go, new and changed files are read, filter values nobody uses go, the playlists follow
// the playlist file, and the featured order and variation links follow their sources.
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "basictools/AtomicFile.h"
#include "basictools/CException.h"
#include "basictools/CTiming.h"
#include "basictools/FileFaults.h"
#include "basictools/NumberText.h"
#include "basictools/XmlTools.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/PresetBrowser/PlaylistFile.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <unordered_set>

namespace Corvane {
namespace JuceCorvaneLib {

namespace fs = boost::filesystem;

namespace {

constexpr const char* kCategory = "database";

template <typename... Parts>
void Log(const char* inCategory, ELogLevel inLevel, const Parts&... inParts)
{
    CLog::getInstance()->buildLog(inCategory, inLevel, inParts...);
}

// The entries of a folder that pass inKeep, in name order; none of a folder that cannot be read.
template <typename Keep>
std::vector<fs::path> SortedEntries(const fs::path& inFolder, Keep inKeep)
{
    std::vector<fs::path> entries;
    if (FileFaults::AtFolderRead(inFolder.string()) != 0)
        return entries;
    boost::system::error_code error;
    for (fs::directory_iterator it(inFolder, error), end; !error && it != end; it.increment(error))
        if (inKeep(*it))
            entries.push_back(it->path());
    std::sort(entries.begin(), entries.end());
    return entries;
}

bool IsFolder(const fs::directory_entry& inEntry)
{
    boost::system::error_code error;
    return fs::is_directory(inEntry.path(), error);
}

bool IsRegularFile(const fs::directory_entry& inEntry)
{
    boost::system::error_code error;
    return fs::is_regular_file(inEntry.path(), error);
}

} // namespace

void PresetBrowserController::populateDatabase()
{
    if (mStopUpdate.load())
    {
        FinishDatabaseUpdate();
        return;
    }
    try
    {
        CTiming timing("complete Database update", true);
        removeMissingPresets();
        const std::string root = mModel.GetPresetRootFolder();
        if (!root.empty() && !mStopUpdate.load())
        {
            UpdateVariations();
            FillSnapshot();

            // Rows hold paths below the resolved root; a product folder that is a link stays as
            // written below it, as any link the user made in the folders (PresetUtils::ResolveBelow).
            boost::system::error_code error;
            const fs::path resolvedRoot = fs::canonical(root, error);
            const std::string productFolder = root + "/" + PresetUtils::kThisProductName;
            if (!error && fs::is_directory(productFolder, error))
            {
                processPresetsFiles((resolvedRoot / PresetUtils::kThisProductName).string());
                populateFeatured();
                populateVariations();
            }

            // Stopped part-way (the instance ends): the playlists are not read, since the places
            // of presets not indexed yet would be dropped and the file written back without them.
            // A playlist write ended part-way left the file as it was, and its temporary.
            RemoveAbandonedTemporariesOf(PlaylistFile::sPlaylistConfFile);
            RemoveAbandonedTemporariesOf(PlaylistFile::sPlaylistConfFile + PlaylistFile::kBackupSuffix);
            SPlaylists playlists;
            bool absent = false;
            const bool parsed = !mStopUpdate.load() && PlaylistFile::ParseFromFile(playlists, &absent);
            if (parsed)
            {
                PlaylistFile::CleaningPlaylistDB(this, playlists);
                PlaylistFile::LoadFromFileIntoDB(this, playlists, true);
            }
            if (parsed || absent)
                PlaylistFile::MarkPlaylistsSynced(Db());

            for (const fs::path& folder : SortedEntries(root, IsFolder))
            {
                if (mStopUpdate.load())
                    break;
                if (folder.string() != productFolder && !resolvedRoot.empty())
                    processPresetsFiles((resolvedRoot / folder.filename()).string());
            }
            if (parsed && mInstrumentId == PresetUtils::kPresetHostRow)
                PlaylistFile::LoadFromFileIntoDB(this, playlists, true);
            populateFeatured();
            populateVariations();
        }
    }
    catch (const std::exception& error)
    {
        Log(kCategory, kLogError, "Error during populateDatabase : ", error.what());
    }
    // Also without a preset root: a marker left at "1" would stop other instances for minutes.
    FinishDatabaseUpdate();
}

void PresetBrowserController::FillSnapshot()
{
    mSnapshot.clear();
    Db().execute("SELECT file_path, time_last_save, key_id FROM Preset_Id", {}, [this](const DatabaseRow& inRow) {
        if (inRow.GetColumnCount() != 3)
            return;
        SSnapshotRow row;
        const std::string time = inRow.GetText(1);
        char* end = nullptr;
        row.mTimeLastSave = std::strtoull(time.c_str(), &end, 10);
        row.mTimeValid = !time.empty() && *end == '\0';
        row.mKey = inRow.GetInteger(2);
        mSnapshot[inRow.GetText(0)] = row;
    });
}

bool PresetBrowserController::ReadPendingPreset(const std::string& inPath, std::uint64_t inTime, PresetDataId& outId)
{
    if (ReadPresetIdFromFile(inPath, outId))
    {
        // The variation follows a parameter value that only the whole file holds: read here once,
        // rather than indexing the default variation and reading every such file again after.
        if (outId.mVariation == -1 && PresetUtils::kInstrumentVariations.count(static_cast<unsigned>(outId.mInstrumentId)))
        {
            PresetData preset;
            if (ReadPresetFile(inPath, preset, false, true))
            {
                outId.mVariation = preset.mId.mVariation;
                outId.mMode = preset.mId.mMode;
            }
        }
        return true;
    }
    // Not indexed with a made-up identity (which would change at every run): reported once per
    // version of the file.
    auto reported = mReportedUnreadable.find(inPath);
    if (reported == mReportedUnreadable.end() || reported->second != inTime)
    {
        Log("preset", kLogError, "Unreadable preset file not indexed : ", inPath);
        mReportedUnreadable[inPath] = inTime;
    }
    return false;
}

void PresetBrowserController::processPresetsFiles(const std::string& inFolder)
{
    boost::system::error_code error;
    if (!fs::is_directory(inFolder, error))
    {
        Log("preset", kLogError, "processPresetsFiles: [DIR NOT FOUND] Cannot process presets ", inFolder);
        return;
    }
    if (!WaitForResultsShown() || mStopUpdate.load())
        return;
    const auto start = std::chrono::steady_clock::now();

    std::vector<SPendingPreset> changed;
    std::vector<SPendingPreset> added;
    SFilterValues values;
    auto collect = [&values](const PresetDataId& inId) {
        values.mInstruments.insert(static_cast<unsigned>(inId.mInstrumentId));
        values.mPacks.emplace(inId.mPack, inId.mFactory);
        values.mTypes.insert(inId.mType);
        values.mSoundDesigners.insert(inId.mSoundDesigner);
        values.mCharacteristics.insert(inId.mCharacteristics.begin(), inId.mCharacteristics.end());
    };

    const auto isLink = [&error](const fs::path& inPath) { return fs::is_symlink(fs::symlink_status(inPath, error)); };
    // A link whose target is written as a place of the folders is another name of a folder the scan
    // lists in its own place (when the place is in a linked folder too, where the target resolved
    // lies outside).
    const auto isAlias = [&](const fs::path& inLink) {
        const fs::path target = fs::read_symlink(inLink, error);
        const std::string written =
            (target.is_absolute() ? target : inLink.parent_path() / target).lexically_normal().string();
        return !error && (PresetUtils::IsBelow(fs::path(inFolder).parent_path().string(), written) ||
                          PresetUtils::IsBelow(mModel.GetPresetRootFolder(), written));
    };
    const bool linkedProduct = isLink(inFolder);
    for (const fs::path& kind : SortedEntries(inFolder, IsFolder))
    {
        const bool linkedKind = linkedProduct || isLink(kind);
        for (const fs::path& pack : SortedEntries(kind, IsFolder))
        {
            if (isLink(pack) && isAlias(pack))
                continue;
            const bool linkedPack = linkedKind || isLink(pack);
            for (const fs::path& file : SortedEntries(pack, IsRegularFile))
            {
                // The instance ends: what was read is left for the next update.
                if (mStopUpdate.load())
                    return;
                const std::string name = file.filename().string();
                if (name.size() >= 2 && name[0] == '.')
                {
                    // A save that a crash or a kill ended part-way left its temporary here.
                    RemoveIfAbandonedTemporary(file.string());
                    continue;
                }
                // Below the resolved root, the path is the index's form, through a link too that
                // leads elsewhere (the user's own folder: its name and pack come from this place).
                // A link that leads back into the folders is the file the scan finds in its place.
                const std::string path = file.string();
                if ((linkedPack || isLink(file)) && IndexedPath(path) != path)
                    continue;
                const std::time_t written = fs::last_write_time(file, error);
                if (error)
                    continue;
                const std::uint64_t time = static_cast<std::uint64_t>(written);
                auto known = mSnapshot.find(path);
                if (known != mSnapshot.end())
                {
                    // A stored time that is no number: left alone rather than read at every run.
                    if (!known->second.mTimeValid)
                        continue;
                    const SSnapshotRow row = known->second;
                    mSnapshot.erase(known);
                    if (row.mTimeLastSave == time)
                        continue;
                    SPendingPreset pending{PresetDataId(), path, row.mKey, time};
                    if (!ReadPendingPreset(path, time, pending.mId))
                        continue;
                    collect(pending.mId);
                    changed.push_back(std::move(pending));
                    continue;
                }
                SPendingPreset pending{PresetDataId(), path, 0, time};
                if (!ReadPendingPreset(path, time, pending.mId))
                    continue;
                if (pending.mId.mSoundDesigner.empty())
                    pending.mId.mSoundDesigner = name;
                collect(pending.mId);
                added.push_back(std::move(pending));
            }
        }
    }

    Database& database = Db();
    {
        DatabaseTransaction transaction(database);
        WriteFilterValues(values);
        transaction.commit();
    }
    SFilterKeys keys = ReadFilterKeys();
    std::optional<DatabaseTransaction> batch;
    batch.emplace(database);
    int counter = 0;
    auto nextRow = [&] {
        if (++counter < kRowsPerBatch)
            return;
        counter = 0;
        batch->commit();
        RefreshUpdateMarker();
        batch.reset();
        batch.emplace(database);
    };
    // Stopped, the rows written so far are kept and the next update writes the rest.
    for (const SPendingPreset& pending : changed)
    {
        if (mStopUpdate.load())
            break;
        updatePresetFromFile(pending.mId, pending.mKey, pending.mTime, &keys);
        nextRow();
    }
    for (const SPendingPreset& pending : added)
    {
        if (mStopUpdate.load())
            break;
        AddPresetRow(pending.mId, pending.mPath, pending.mTime, false, false, &keys);
        nextRow();
    }
    batch->commit();
    batch.reset();
    RefreshUpdateMarker();
    if (!changed.empty() || !added.empty())
    {
        IncrementUpdateCounter();
        MarkResultsChanged();
    }
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    Log("timing", kLogInfo, "processPresetsFiles ", inFolder, " : ",
        numbertext::FixedText(static_cast<float>(elapsed) / 1000.0f), " ms");
}

void PresetBrowserController::WriteFilterValues(const SFilterValues& inValues)
{
    Database& database = Db();
    for (unsigned instrument : inValues.mInstruments)
        AddInstrumentRow(instrument);
    // Empty names get their rows too: a preset without a type or sound designer would otherwise
    // point at key 0, and the joins of every result would leave it out.
    for (const std::string& type : inValues.mTypes)
        database.execute("INSERT OR IGNORE INTO Types (name) VALUES (?)", {type});
    for (const std::string& designer : inValues.mSoundDesigners)
        database.execute("INSERT OR IGNORE INTO Sound_Designers (name) VALUES (?)", {designer});
    for (const auto& pack : inValues.mPacks)
        database.execute("INSERT OR IGNORE INTO Packs (name, factory) VALUES (?, ?)", {pack.first, pack.second ? 1 : 0});
    for (const std::string& characteristic : inValues.mCharacteristics)
        database.execute("INSERT OR IGNORE INTO Characteristics (name) VALUES (?)", {characteristic});
}

void PresetBrowserController::removeMissingPresets()
{
    CTiming timing("removeMissingPresets", true);
    const std::string condition = BuildInstrumentCondition(mModel.GetInstrumentIds(), true, false);
    if (!condition.empty())
    {
        std::vector<std::pair<std::int64_t, std::string>> rows;
        Db().execute("SELECT pi.key_id, pi.file_path FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack WHERE " +
                         condition,
                     {}, [&rows](const DatabaseRow& inRow) { rows.emplace_back(inRow.GetInteger(0), inRow.GetText(1)); });
        DatabaseTransaction transaction(Db());
        for (const auto& row : rows)
        {
            // The instance ends: it waits for this task, and the next update checks the rest.
            if (mStopUpdate.load())
                break;
            if (PresetUtils::IsPresetFileGone(row.second))
                DeletePresetRows(row.first);
        }
        transaction.commit();
    }
    // Stopped, the next update removes what the deletions left unused.
    if (!mStopUpdate.load())
        RemoveUnusedFilterValues(true);
    IncrementUpdateCounter();
}

void PresetBrowserController::RemoveUnusedFilterValues(bool inOwnTransaction)
{
    std::optional<DatabaseTransaction> transaction;
    if (inOwnTransaction)
        transaction.emplace(Db());
    Database& database = Db();
    // The user pack "User" stays even when empty.
    database.execute("DELETE FROM Packs WHERE key_id NOT IN (SELECT DISTINCT pack FROM Preset_Id) AND name != 'User'");
    database.execute("DELETE FROM Types WHERE key_id NOT IN (SELECT DISTINCT type FROM Preset_Id)");
    database.execute("DELETE FROM Sound_Designers WHERE key_id NOT IN (SELECT DISTINCT sound_designer FROM Preset_Id)");
    database.execute("DELETE FROM Characteristics WHERE key_id NOT IN "
                     "(SELECT DISTINCT characteristic_key FROM Preset_Characteristics)");
    if (transaction)
        transaction->commit();
}

void PresetBrowserController::UpdateVariations()
{
    for (unsigned id = 0; id < PresetUtils::kProductCount; ++id)
    {
        const auto entry = PresetUtils::kInstrumentVariations.find(id);
        if (entry == PresetUtils::kInstrumentVariations.end())
        {
            GetVariationKey(0, id, true);
            continue;
        }
        for (std::size_t i = 0; i < entry->second.variationNames.size(); ++i)
            GetVariationKey(static_cast<int>(i), id, true);
    }
}

void PresetBrowserController::populateFeatured()
{
    CTiming timing("populate Featured", true);
    boost::system::error_code error;
    const fs::path root = fs::canonical(mModel.GetPresetRootFolder(), error);
    if (error)
        return;
    const std::string file = (root / PresetUtils::GetFeaturedPresetsFileName()).string();
    if (!fs::exists(file, error))
        return;
    std::unique_ptr<xml_tools::XmlDocument> document;
    std::string buffer;
    // A bad list leaves the featured presets as they were; the rest of the update goes on.
    bool read = false;
    try
    {
        read = ReadXml(file, document, buffer, true);
    }
    catch (const std::exception& error)
    {
        Log("gui", kLogError, " Error on parsing XML file : ", file, " : ", error.what());
        return;
    }
    if (!read)
    {
        Log("gui", kLogError, " Error on opening XML file : ", file);
        return;
    }
    const xml_tools::XmlNode* top = document->first_node("rootnode");
    if (!top)
        return;

    std::vector<std::string> old;
    Db().executeForList("SELECT file_path FROM Preset_Id WHERE featured_idx != 10000 ORDER BY featured_idx", old);
    // The places 1 to 9999 are all there are (10000 is "not featured"): the items past them are
    // not even looked at, and each listed preset is found in constant time.
    constexpr std::size_t kPlaces = PresetBrowserModel::kDefaultFeaturedIndex - 1;
    std::vector<std::string> listed;
    std::unordered_set<std::string> isListed;
    xml_tools::ChildNodeIterator item(top, "item");
    for (; item && listed.size() < kPlaces; ++item)
    {
        listed.push_back(root.string() + xml_tools::GetRequiredAttributeValue(*item, "path"));
        isListed.insert(listed.back());
    }
    if (item)
        Log(kCategory, kLogError, "More than ", kPlaces, " featured presets in ", file, ": the rest are ignored");

    DatabaseTransaction transaction(Db());
    // A preset no longer listed is no longer featured.
    for (const std::string& path : old)
        if (isListed.count(path) == 0)
            Db().execute("UPDATE Preset_Id SET featured_idx = 10000 WHERE file_path = ?", {path});
    for (std::size_t n = 0; n < listed.size() && !mStopUpdate.load(); ++n)
        if (n >= old.size() || old[n] != listed[n])
            Db().execute("UPDATE Preset_Id SET featured_idx = ? WHERE file_path = ?",
                         {static_cast<std::int64_t>(n + 1), listed[n]});
    transaction.commit();
}

void PresetBrowserController::populateVariations()
{
    CTiming timing("populate Variations", true);
    for (const auto& entry : PresetUtils::kInstrumentVariations)
    {
        std::vector<std::string> paths;
        Db().executeForList("SELECT file_path FROM Preset_Id WHERE instrument_key = ? AND "
                            "instrument_variation_key_id = 1",
                            paths, {entry.first});
        // In batches: one transaction per preset would make this the longest step of a first run.
        for (std::size_t first = 0; first < paths.size() && !mStopUpdate.load(); first += kRowsPerBatch)
        {
            DatabaseTransaction batch(Db());
            for (std::size_t n = first; n < std::min(paths.size(), first + kRowsPerBatch); ++n)
                RefreshPresetVariation(paths[n]);
            batch.commit();
            RefreshUpdateMarker();
        }
    }
}

bool PresetBrowserController::RefreshPresetVariation(const std::string& inPath)
{
    PresetData preset;
    // The index only reads preset files: no location check, which may rewrite the file.
    if (!ReadPresetFile(inPath, preset, false, true))
        return false;
    UpdatePresetVariation(preset);
    const int instrument = preset.mId.mInstrumentId;
    const std::int64_t key = GetVariationKey(preset.mId.mVariation, static_cast<unsigned>(instrument), false);
    Db().execute("UPDATE Preset_Id SET instrument_variation_key_id = ? WHERE file_path = ?", {key, inPath});
    if (instrument == 7)
        Db().execute("UPDATE Preset_Id SET mode = ? WHERE file_path = ?", {preset.mId.mMode == 0 ? 0 : 1, inPath});
    return true;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
