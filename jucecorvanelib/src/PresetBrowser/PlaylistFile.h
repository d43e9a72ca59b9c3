#pragma once

#include "jucecorvanelib/src/Preset/PresetData.h"

#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

class Database;
class PresetBrowserController;

// The playlist file operations. The playlist panel (PlaylistComponent) derives from it, so they are
// its static members too; they use no panel state, only the file path, the presets folder and a
// controller, and code without a GUI reaches them here.
class PlaylistFile
{
public:
    static constexpr const char* kPlaylistFileName = "plugin.playlist.xml";
    // Status row: "1" once the file was read into the index or found absent. Until then a save
    // would overwrite the user's playlists with an index that does not hold them.
    static constexpr const char* kPlaylistsSyncedStatus = "PlaylistsSynced";

    // Full path of the playlist file and the presets root folder; empty until GetPlaylistFilePath.
    static std::string sPlaylistConfFile;
    // The playlists before the last write, beside the file.
    static constexpr const char* kBackupSuffix = ".bak";
    static std::string sPresetsFolder;

    // Sets both: "<program data>/Corvane/<product>/User/plugin.playlist.xml" (creating "User")
    // and the presets root.
    static void GetPlaylistFilePath();

    // Writes the controller's playlists (a temporary file renamed over the file, the old file
    // kept as ".bak"); false when not written.
    static bool SaveToFile(PresetBrowserController* inController);
    // Reads the file; false when it is missing (outAbsent then true) or cannot be read.
    static bool ParseFromFile(SPlaylists& outPlaylists, bool* outAbsent = nullptr);
    // Removes from the index the playlists and places the file does not have, and places whose
    // preset file is gone (PresetUtils::IsPresetFileGone): one that cannot be read now stays.
    static void CleaningPlaylistDB(PresetBrowserController* inController, const SPlaylists& inPlaylists);
    static bool LoadFromFileIntoDB(PresetBrowserController* inController, const SPlaylists& inPlaylists,
                                   bool inPathsRelative);

    static void MarkPlaylistsSynced(Database& inDatabase);
    static bool ArePlaylistsSynced(Database& inDatabase);
};

} // namespace JuceCorvaneLib
} // namespace Corvane
