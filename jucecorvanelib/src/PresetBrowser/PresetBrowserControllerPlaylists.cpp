// Playlists of the controller's instrument: 128 places each, kept in the index and mirrored in
// the playlist file after every change.
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/PresetBrowser/PlaylistFile.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace Corvane {
namespace JuceCorvaneLib {

// Keeps each playlist as one Playlists row, found by its index and the controller's instrument,
// plus Preset_Playlists rows that give a preset key per position, with -1 for an empty place. The
// changing methods turn the index into the row key, edit the tables and end in OnPlaylistsChanged,
// which writes the playlist file and refreshes the panel's counts. That step is put off while a
// PlaylistChangeBatch is alive or an update is pending, so a run of changes costs one write.
// Imports go through PrepareImportedPlaylists first, which gives the playlists free indexes and
// renames clashing presets.
std::string PresetBrowserController::GetPlaylistKey(std::int32_t inIndex)
{
    // The same index can exist once per instrument, so both values are needed to find the row.
    const std::int64_t key =
        LookUpKey("SELECT key_id FROM Playlists WHERE idx = ? AND instrument_id = ?", {inIndex, mInstrumentId});
    // A key of 0 stands for no such playlist and becomes an empty string, which the callers test
    // before converting the text back to a number.
    return key == 0 ? std::string() : std::to_string(key);
}

// Creates the playlist at a free index, or only renames the one already there, whose places stay
// as they are. An index outside 0 to 127 or an empty name changes nothing and notifies nobody.
void PresetBrowserController::SavePlaylist(const std::string& inName, std::int32_t inIndex)
{
    if (inIndex < 0 || inIndex >= kPlaylistPlaces || inName.empty())
        return;
    {
        // The block closes before OnPlaylistsChanged is called, so the file is written from
        // committed rows and not from inside the transaction.
        DatabaseTransaction transaction(Db());
        const std::string key = GetPlaylistKey(inIndex);
        if (key.empty())
        {
            Db().execute("INSERT INTO Playlists (name, idx, instrument_id) VALUES (?, ?, ?)",
                         {inName, inIndex, mInstrumentId});
            // The place rows need the key the database gave the new row, so it is looked up again
            // by index.
            const std::string created = GetPlaylistKey(inIndex);
            if (!created.empty())
            {
                // The program's own integers only: one statement for the 128 empty places.
                std::string places;
                // With key 7 the text grows as "(-1, 7, 0),(-1, 7, 1)" and ends with "(-1, 7,
                // 127)": no preset, the playlist, the position.
                for (int position = 0; position < kPlaylistPlaces; ++position)
                    places += (position ? ",(-1, " : "(-1, ") + created + ", " + std::to_string(position) + ")";
                Db().execute("INSERT INTO Preset_Playlists (preset_key, playlist_key, idx) VALUES " + places);
            }
        }
        else
        {
            Db().execute("UPDATE Playlists SET name = ? WHERE key_id = ?", {inName, std::stoll(key)});
        }
        transaction.commit();
    }
    OnPlaylistsChanged();
}

void PresetBrowserController::AddPresetToPlaylist(const std::string& inPath, std::int32_t inIndex,
                                                  std::int32_t inPosition)
{
    if (inPosition < 0 || inPosition >= kPlaylistPlaces)
        return;
    const std::string playlist = GetPlaylistKey(inIndex);
    const std::int64_t preset = GetPresetKey(inPath);
    if (!playlist.empty())
    {
        const std::int64_t playlistKey = std::stoll(playlist);
        // The place decides the statement: an existing row is updated, a missing one is inserted
        // if the preset is known. An unknown preset, key 0, empties an existing place by storing
        // -1 and adds no row where there is none.
        const std::int64_t place = LookUpKey("SELECT key_id FROM Preset_Playlists WHERE idx = ? AND playlist_key = ?",
                                             {inPosition, playlistKey});
        if (place == 0 && preset != 0)
            Db().execute("INSERT OR IGNORE INTO Preset_Playlists (preset_key, playlist_key, idx) VALUES (?, ?, ?)",
                         {preset, playlistKey, inPosition});
        else if (place != 0)
            Db().execute("UPDATE Preset_Playlists SET preset_key = ? WHERE key_id = ?",
                         {preset != 0 ? preset : -1, place});
    }
    OnPlaylistsChanged();
}

void PresetBrowserController::DeletePlaylist(std::int32_t inIndex)
{
    const std::string key = GetPlaylistKey(inIndex);
    if (!key.empty())
    {
        DatabaseTransaction transaction(Db());
        // The places go together with their playlist in one transaction, so a failure between the
        // two statements cannot leave places pointing at a deleted key.
        Db().execute("DELETE FROM Preset_Playlists WHERE playlist_key = ?", {std::stoll(key)});
        Db().execute("DELETE FROM Playlists WHERE key_id = ?", {std::stoll(key)});
        transaction.commit();
    }
    OnPlaylistsChanged();
}

void PresetBrowserController::DeleteAllPlaylists()
{
    {
        DatabaseTransaction transaction(Db());
        // The places must go first: the sub-select finds them through the Playlists rows that the
        // next statement removes.
        Db().execute("DELETE FROM Preset_Playlists WHERE playlist_key IN "
                     "(SELECT key_id FROM Playlists WHERE instrument_id = ?)",
                     {mInstrumentId});
        Db().execute("DELETE FROM Playlists WHERE instrument_id = ?", {mInstrumentId});
        transaction.commit();
    }
    OnPlaylistsChanged();
}

void PresetBrowserController::RemovePresetFromPlaylist(const std::string& inPath, std::int32_t inIndex)
{
    const std::string playlist = GetPlaylistKey(inIndex);
    const std::int64_t preset = GetPresetKey(inPath);
    // Clears each place of this playlist that holds the preset. The rows stay with -1, so the
    // presets after them keep their positions.
    if (!playlist.empty() && preset != 0)
        Db().execute("UPDATE Preset_Playlists SET preset_key = -1 WHERE preset_key = ? AND playlist_key = ?",
                     {preset, std::stoll(playlist)});
    OnPlaylistsChanged();
}

std::vector<SPlaylistEntry> PresetBrowserController::GetPlaylists()
{
    std::vector<SPlaylistEntry> playlists;
    Db().execute("SELECT idx, name FROM Playlists WHERE instrument_id = ? ORDER BY idx ASC", {mInstrumentId},
                 [&playlists](const DatabaseRow& inRow) {
                     // The entry takes the name before the index, the reverse of the selected
                     // columns.
                     playlists.push_back(SPlaylistEntry{inRow.GetText(1), static_cast<std::int32_t>(inRow.GetInteger(0))});
                 });
    return playlists;
}

std::vector<std::pair<std::int32_t, std::string>> PresetBrowserController::GetPlaylistsOfPreset(const std::string& inPath)
{
    std::vector<std::pair<std::int32_t, std::string>> playlists;
    if (inPath.empty())
        return playlists;
    // DISTINCT lists a playlist once even when the preset fills several of its places.
    Db().execute("SELECT DISTINCT p.name, p.idx FROM Playlists p INNER JOIN Preset_Playlists pp ON pp.playlist_key = "
                 "p.key_id INNER JOIN Preset_Id pi ON pi.key_id = pp.preset_key WHERE pi.file_path = ? "
                 "ORDER BY p.idx ASC",
                 {IndexedPath(inPath)}, [&playlists](const DatabaseRow& inRow) {
                     playlists.emplace_back(static_cast<std::int32_t>(inRow.GetInteger(1)), inRow.GetText(0));
                 });
    return playlists;
}

std::vector<SPlaylistPlace> PresetBrowserController::GetPlaylistPresets(std::int32_t inIndex)
{
    std::vector<SPlaylistPlace> places;
    places.reserve(kPlaylistPlaces);
    // The outer join keeps places whose key matches no preset, such as -1. They come back without
    // a path, which the count and the end index below read as an empty place.
    Db().execute("SELECT pp.idx, pi.file_path FROM Preset_Playlists pp INNER JOIN Playlists pl ON pl.key_id = "
                 "pp.playlist_key LEFT OUTER JOIN Preset_Id pi ON pi.key_id = pp.preset_key "
                 "WHERE pl.instrument_id = ? AND pl.idx = ? ORDER BY pp.idx ASC",
                 {mInstrumentId, inIndex}, [&places](const DatabaseRow& inRow) {
                     places.push_back(SPlaylistPlace{static_cast<std::int32_t>(inRow.GetInteger(0)), inRow.GetText(1)});
                 });
    return places;
}

void PresetBrowserController::MovePlaylist(const std::string& inName, std::int32_t inOldIndex, std::int32_t inNewIndex)
{
    // The name must match as well as the old index, otherwise no row changes. The places refer to
    // the playlist by key, so they follow it without an update.
    Db().execute("UPDATE Playlists SET idx = ? WHERE idx = ? AND name = ? AND instrument_id = ?",
                 {inNewIndex, inOldIndex, inName, mInstrumentId});
    OnPlaylistsChanged();
}

int PresetBrowserController::GetPlaylistPresetCount(std::int32_t inIndex)
{
    const std::vector<SPlaylistPlace> places = GetPlaylistPresets(inIndex);
    return static_cast<int>(std::count_if(places.begin(), places.end(),
                                          [](const SPlaylistPlace& inPlace) { return !inPlace.mFilePath.empty(); }));
}

// Gives the position after the last filled place, ignoring gaps before it. With all 128 rows
// present and places 0 and 4 filled the result is 5; an empty playlist gives 0. A missing
// playlist, or one whose last place is filled, gives -1.
std::int32_t PresetBrowserController::GetPlaylistEndIndex(std::int32_t inIndex)
{
    const std::vector<SPlaylistEntry> playlists = GetPlaylists();
    if (std::none_of(playlists.begin(), playlists.end(),
                     [inIndex](const SPlaylistEntry& inEntry) { return inEntry.mIndex == inIndex; }))
        return -1;
    const std::vector<SPlaylistPlace> places = GetPlaylistPresets(inIndex);
    std::size_t count = 0;
    // The test comes before the decrement, so the unsigned counter runs from size - 1 down to 0
    // and an empty list skips the loop.
    for (std::size_t i = places.size(); i-- > 0;)
        if (places[i].mPosition <= kPlaylistPlaces - 1 && !places[i].mFilePath.empty())
        {
            count = i + 1;
            break;
        }
    return count <= static_cast<std::size_t>(kPlaylistPlaces - 1) ? static_cast<std::int32_t>(count) : -1;
}

std::int32_t PresetBrowserController::GetNewPlaylistIndex()
{
    const std::vector<SPlaylistEntry> playlists = GetPlaylists();
    if (playlists.empty())
        return 0;
    std::int32_t highest = playlists.front().mIndex;
    for (const SPlaylistEntry& entry : playlists)
        highest = std::max(highest, entry.mIndex);
    // Gaps are not reused: indexes 0 and 5 give 6. Once 127 is taken the result is -1, even if
    // lower indexes are free.
    return highest <= kPlaylistPlaces - 2 ? highest + 1 : -1;
}

bool PresetBrowserController::PrepareImportedPlaylists(std::vector<PresetData>& ioPresets,
                                                       std::vector<SPlaylistInfo>& ioPlaylists, bool inWrittenAsFactory)
{
    if (ioPlaylists.empty())
        return true;
    // Also without playlists yet: the archive's indexes could lie anywhere, past the bound too.
    std::array<bool, kPlaylistPlaces> used{};
    for (const SPlaylistEntry& entry : GetPlaylists())
        if (entry.mIndex >= 0 && entry.mIndex < kPlaylistPlaces)
            used[static_cast<std::size_t>(entry.mIndex)] = true;
    std::vector<std::int32_t> free;
    for (std::int32_t index = 0; index < kPlaylistPlaces; ++index)
        if (!used[static_cast<std::size_t>(index)])
            free.push_back(index);
    // The import is all or nothing: with too few free indexes both lists are emptied, so the
    // caller has nothing left to write.
    if (free.size() < ioPlaylists.size())
    {
        CLog::getInstance()->buildLog("gui", kLogError, "[Import Playlist] Not enough space to import playlist");
        ioPresets.clear();
        ioPlaylists.clear();
        return false;
    }
    // Free indexes are handed out in ascending order: with 0 and 2 taken, three imported playlists
    // get 1, 3 and 4.
    for (std::size_t k = 0; k < ioPlaylists.size(); ++k)
        ioPlaylists[k].mIndex = free[k];
    // Each entry is looked up once, whatever the number of presets renamed.
    std::map<std::string, std::string> renamed;
    for (PresetData& preset : ioPresets)
    {
        PresetDataId& id = preset.mId;
        const std::string product = PresetUtils::GetProductName(static_cast<unsigned>(id.mInstrumentId));
        // Entries name the preset as the archive does; the file it may clash with is of the kind
        // it is written as.
        const std::string oldPath = PresetUtils::GetPresetFilePath(id, product);
        // Set after oldPath is built and before the clash test, because both work from this id.
        id.mFactory = inWrittenAsFactory;
        const std::string imported = id.mName;
        // The suffix is added to the imported name each time, not to the last attempt: "Pad" is
        // tried first, then "Pad_1", then "Pad_2". The loop ends when the lookup finds no path.
        for (int i = 1; !GetPresetFilePath(id).empty(); ++i)
            id.mName = imported + "_" + std::to_string(i);
        const std::string newPath = PresetUtils::GetPresetFilePath(id, product);
        if (newPath != oldPath)
            renamed[oldPath] = newPath;
    }
    if (renamed.empty())
        return true;
    for (SPlaylistInfo& playlist : ioPlaylists)
        for (SPresetInfo& entry : playlist.mPresets)
        {
            // Only renamed presets are in the map; other entries keep their path.
            const auto found = renamed.find(entry.mPresetPath);
            if (found != renamed.end())
                entry.mPresetPath = found->second;
        }
    return true;
}

PresetBrowserController::PlaylistChangeBatch::PlaylistChangeBatch(PresetBrowserController& inController)
    : mController(inController)
    , mTransaction(inController.Db())
{
    // A counter rather than a flag, so that batches can be nested.
    ++mController.mPlaylistBatches;
}

PresetBrowserController::PlaylistChangeBatch::~PlaylistChangeBatch()
{
    // Committed before the notification below, which has the file saved.
    mTransaction.commit();
    // Only the last open batch goes on, and only if a change was reported meanwhile. Of two nested
    // batches the inner one lowers the counter to 1 and returns.
    if (--mController.mPlaylistBatches > 0 || !mController.mPlaylistsChangedInBatch)
        return;
    // Cleared before the call, so the next batch starts without a leftover change. The counter is
    // 0 by now, so OnPlaylistsChanged does not defer again.
    mController.mPlaylistsChangedInBatch = false;
    // An exception leaving a destructor ends the program, so a failed save is logged here instead.
    try
    {
        mController.OnPlaylistsChanged();
    }
    catch (const std::exception& error)
    {
        CLog::getInstance()->buildLog("gui", kLogError, "Playlists not saved after their changes: ", error.what());
    }
    catch (...)
    {
        CLog::getInstance()->buildLog("gui", kLogError, "Playlists not saved after their changes");
    }
}

void PresetBrowserController::OnPlaylistsChanged()
{
    // Inside a batch the change is only noted; the destructor of the last batch calls this method
    // again.
    if (mPlaylistBatches > 0)
    {
        mPlaylistsChangedInBatch = true;
        return;
    }
    if (mUpdatePending.load())
    {
        // The file is written once the task is collected; the task's own changes (the file
        // being read in) need no write.
        if (!IsOnUpdateTask())
            mPlaylistsChangedDuringUpdate.store(true);
        return;
    }
    PlaylistFile::SaveToFile(this);
    if (mPlaylistsPanel)
        mPlaylistsPanel->UpdatePresetCounts();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
