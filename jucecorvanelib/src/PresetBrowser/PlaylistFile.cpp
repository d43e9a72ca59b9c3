/*
 * Carries the user's playlists between an XML file and the preset index, in both directions.
 * GetPlaylistFilePath comes first, since saving, parsing and loading work from the static path and
 * presets folder it sets. ParseFromFile turns the XML into an SPlaylists; CleaningPlaylistDB then
 * takes out of the index what that list lacks, and LoadFromFileIntoDB writes in what it holds,
 * each inside one transaction. SaveToFile goes the other way, from the controller's playlists to
 * XML, and refuses until MarkPlaylistsSynced has set the status row that ArePlaylistsSynced reads.
 */
#include "jucecorvanelib/src/PresetBrowser/PlaylistFile.h"

#include "basictools/AtomicFile.h"
#include "basictools/ReadOnlyFile.h"
#include "basictools/XmlTools.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "platform/PlatformPaths.h"

#include <boost/algorithm/string/replace.hpp>
#include <boost/filesystem.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cerrno>
#include <sys/stat.h>

namespace Corvane {
namespace JuceCorvaneLib {

namespace fs = boost::filesystem;

std::string PlaylistFile::sPlaylistConfFile;
std::string PlaylistFile::sPresetsFolder;

namespace {

template <typename... Parts>
void Log(const char* inCategory, ELogLevel inLevel, const Parts&... inParts)
{
    CLog::getInstance()->buildLog(inCategory, inLevel, inParts...);
}

// A playlist's index or a place in it, as written: a whole number of 0 to 127, nothing else.
bool ReadPlace(const std::string& inText, int& outPlace)
{
    int place = -1;
    // from_chars skips no blanks and takes no plus sign, and the end check refuses trailing text:
    // "7" and "007" give 7, while "", " 7", "+7", "7a" and "128" are refused.
    const auto [end, error] = std::from_chars(inText.data(), inText.data() + inText.size(), place);
    if (error != std::errc() || end != inText.data() + inText.size() || place < 0 ||
        place >= PresetBrowserController::kPlaylistPlaces)
        return false;
    // Set only on success, so a refused text leaves the caller's value as it was.
    outPlace = place;
    return true;
}

// The presets root without trailing separator, symbolic links resolved; "" when it cannot be.
std::string CanonicalPresetsFolder()
{
    boost::system::error_code error;
    // The error_code overload turns a missing folder into "" instead of an exception. SaveToFile
    // compares the result with preset paths as plain text, so a path spelled through a symbolic
    // link does not match it and is stored whole.
    const fs::path folder = fs::canonical(PlaylistFile::sPresetsFolder, error);
    return error ? std::string() : folder.string();
}

// The document's pool owns the node and the copies of the attribute values, so those strings may
// be temporaries. The element and attribute names are kept as bare pointers and must outlive the
// document, which the string literals passed here do.
xml_tools::XmlNode* AppendElement(xml_tools::XmlDocument& ioDocument, xml_tools::XmlNode* inParent, const char* inName,
                                  std::initializer_list<std::pair<const char*, std::string>> inAttributes)
{
    xml_tools::XmlNode* node = ioDocument.allocate_node(rapidxml::node_element, inName);
    for (const auto& attribute : inAttributes)
        node->append_attribute(ioDocument.allocate_attribute(
            attribute.first, ioDocument.allocate_string(attribute.second.c_str(), attribute.second.size() + 1),
            0, attribute.second.size()));
    inParent->append_node(node);
    return node;
}

// The whole of a regular file; false for anything else or a read that ends early.
bool ReadWholeFile(const std::string& inPath, std::string& outBytes)
{
    Corvane::ReadOnlyFile file(inPath);
    if (!file.IsRegular())
        return false;
    // An empty file gives an empty string and true. After a false the string has its full size but
    // may be only partly filled, so it must not be used.
    outBytes.assign(file.Size(), '\0');
    std::size_t filled = 0;
    while (filled < outBytes.size())
    {
        // One read may return less than asked: for 10 bytes it can give 6, and the next pass asks
        // for the remaining 4 at offset 6. A count of 0 before the end means the file became
        // shorter or could not be read on.
        const std::size_t count = file.Read(&outBytes[filled], outBytes.size() - filled);
        if (count == 0)
            return false;
        filled += count;
    }
    return true;
}

// A path written before a product took a new version number names the product's current folder.
std::string RenameOldProductVersions(std::string inPath)
{
    // Each rename pairs an instrument id with its old and new version number. For a product named
    // "Abc" with the pair 2 and 3, "/Abc 2/x" becomes "/Abc 3/x". Only the text changes here;
    // nothing on disk is looked at or moved.
    for (const auto& rename : PresetUtils::sInstrumentVersionRenames)
    {
        const std::string name = PresetUtils::GetInstrumentName(rename.first) + " ";
        boost::algorithm::replace_all(inPath, name + std::to_string(rename.second.first),
                                      name + std::to_string(rename.second.second));
    }
    return inPath;
}

} // namespace

void PlaylistFile::GetPlaylistFilePath()
{
    const std::string data = Platform::ProgramDataFolder();
    // With no data folder both statics keep their values. If they were still empty, SaveToFile and
    // ParseFromFile return false, and the parse does not report the file as absent.
    if (data.empty())
    {
        Log("description", kLogError, "Resources Folder not yet defined");
        return;
    }
    const std::string folder = data + "Corvane/" + PresetUtils::kThisProductName + "/User";
    Platform::CreateFolders(folder);
    // Written only when they change: other instances' update tasks may be reading them.
    const std::string file = folder + "/" + kPlaylistFileName;
    if (sPlaylistConfFile != file)
        sPlaylistConfFile = file;
    const std::string presets = PresetUtils::GetPresetsFolder();
    if (sPresetsFolder != presets)
        sPresetsFolder = presets;
}

// Opens the gate that SaveToFile checks. Call it only once the file's playlists are in the index
// or the file is known to be absent, or the next save replaces the file with an index that lacks
// them.
void PlaylistFile::MarkPlaylistsSynced(Database& inDatabase)
{
    PresetBrowserModel::WriteStatus(inDatabase, kPlaylistsSyncedStatus, "1");
}

bool PlaylistFile::ArePlaylistsSynced(Database& inDatabase)
{
    std::string value;
    std::uint64_t stamp = 0;
    PresetBrowserModel::ReadStatus(inDatabase, kPlaylistsSyncedStatus, value, stamp);
    // Only the exact text "1" counts, so an empty value means not synced and saving stays blocked.
    return value == "1";
}

// Builds the whole document in memory, compares it with the file on disk, and only when they
// differ copies the old file to the backup and writes the new one. True also covers the case where
// nothing had to be written. The controller's destructor calls this, so every refusal is a logged
// false.
bool PlaylistFile::SaveToFile(PresetBrowserController* inController)
{
    const std::string path = sPlaylistConfFile;
    if (path.empty())
    {
        Log("gui", kLogError, " Cannot save playlist to file because sPlaylistConfFile is empty");
        return false;
    }
    if (!inController || !ArePlaylistsSynced(inController->GetModel().GetDatabase()))
    {
        Log("gui", kLogNotice, " Playlists not saved: the playlist file was not read into the index yet");
        return false;
    }
    try
    {
        const std::string presets = CanonicalPresetsFolder();
        auto document = std::make_unique<xml_tools::XmlDocument>();
        xml_tools::XmlNode* root = xml_tools::InitDocument(document);
        if (!root)
        {
            Log("gui", kLogError, " Error on opening playlist XML document.");
            return false;
        }
        for (const SPlaylistEntry& playlist : inController->GetPlaylists())
        {
            xml_tools::XmlNode* node = AppendElement(*document, root, "playlist",
                                                     {{"idx", std::to_string(playlist.mIndex)}, {"name", playlist.mName}});
            for (const SPlaylistPlace& place : inController->GetPlaylistPresets(playlist.mIndex))
            {
                // Places without a preset are left out. Each item carries its own idx, so the gaps
                // survive: presets at places 0 and 5 give two items, with idx 0 and 5.
                if (place.mFilePath.empty())
                    continue;
                std::string stored = place.mFilePath;
                // Paths below the presets folder are stored from the separator on, so the file
                // stays valid when that folder moves. With "/d/Presets", "/d/Presets/A/x" is
                // stored as "/A/x", while "/d/Presets2/x" stays whole because the character after
                // the prefix is not a slash. The size test comes first so that this character
                // exists.
                if (!presets.empty() && stored.size() > presets.size() && stored.compare(0, presets.size(), presets) == 0 &&
                    stored[presets.size()] == '/')
                    stored.erase(0, presets.size());
                AppendElement(*document, node, "item", {{"idx", std::to_string(place.mPosition)}, {"path", stored}});
            }
        }
        // Every instance saves when it ends, a host's scan too: a file that already holds these
        // playlists keeps its backup of the earlier ones and costs no write.
        if (xml_tools::XmlFileHolds(path, document))
            return true;
        // The backup is replaced whole too: a write ended half-way keeps the one before.
        std::string former;
        // A former file that cannot be read gives no backup, and a backup that cannot be written
        // only logs a warning; the save goes on in both cases.
        if (ReadWholeFile(path, former) && !Corvane::WriteFileAtomically(path + kBackupSuffix, former).Succeeded())
            Log("gui", kLogWarning, " Playlist backup not written: ", path, kBackupSuffix);
        if (!xml_tools::WriteXmlFile(path, document))
        {
            Log("gui", kLogError, " Failed to save playlist on file ", path);
            return false;
        }
        return true;
    }
    catch (const std::exception& exception)
    {
        Log("gui", kLogError, "[XML] Error on write playlist file ", path, " : ", exception.what());
    }
    catch (...)
    {
        Log("gui", kLogError, "[XML] Error on write playlist file ", path);
    }
    return false;
}

// Entries are checked one by one and collected in file order. A failure part-way can leave the
// playlists read so far in outPlaylists, so callers may use the list only when this returns true.
bool PlaylistFile::ParseFromFile(SPlaylists& outPlaylists, bool* outAbsent)
{
    outPlaylists.mPlaylists.clear();
    outPlaylists.mPlaylists.reserve(PresetBrowserController::kPlaylistPlaces);
    if (outAbsent)
        *outAbsent = false;
    const std::string path = sPlaylistConfFile;
    try
    {
        struct stat info{};
        if (path.empty() || ::stat(path.c_str(), &info) != 0)
        {
            Log("gui", kLogInfo, " File not found : ", path);
            // Only a file that is certainly not there counts as absent (not an unreadable folder).
            if (outAbsent)
                *outAbsent = !path.empty() && errno == ENOENT;
            return false;
        }
        std::unique_ptr<xml_tools::XmlDocument> document;
        // RapidXML nodes may point into the text they were parsed from, so this buffer has to live
        // as long as root and its children are used.
        std::string buffer;
        const xml_tools::XmlNode* root = nullptr;
        if (ReadXml(path, document, buffer, false))
            root = document->first_node("rootnode");
        if (!root)
        {
            Log("gui", kLogError, " Error on opening playlist XML file : ", path);
            return false;
        }
        // An index or place that is not a number of 0 to 127 costs only its own entry; a missing
        // attribute still fails the whole file, which is then left as it is. A playlist or place
        // written again replaces the earlier one, so however many entries the file holds, at most
        // 128 playlists of 128 places are kept, each entry found in constant time.
        constexpr int kPlaces = PresetBrowserController::kPlaylistPlaces;
        // Maps a playlist idx to its slot in mPlaylists, -1 while unseen. For idx 5, 2, 5 in the
        // file, 5 gets slot 0 and 2 gets slot 1; the third playlist then overwrites slot 0,
        // leaving two playlists and a replaced count of 1.
        std::array<int, kPlaces> playlistAt;
        playlistAt.fill(-1);
        std::size_t replacedPlaylists = 0;
        for (xml_tools::ChildNodeIterator playlistNode(root, "playlist"); playlistNode; ++playlistNode)
        {
            SPlaylistInfo playlist;
            const std::string index = xml_tools::GetRequiredAttributeValue(*playlistNode, "idx");
            // Both attributes are read before the idx is judged, so a missing name fails the whole
            // file even for a playlist whose idx would be refused.
            playlist.mName = xml_tools::GetRequiredAttributeValue(*playlistNode, "name");
            if (!ReadPlace(index, playlist.mIndex))
            {
                Log("gui", kLogError, " Playlist ", playlist.mName, " refused in ", path, ": its idx '", index,
                    "' is not a number of 0 to 127");
                continue;
            }
            playlist.mPresets.reserve(kPlaces);
            // Does the same for the places of one playlist. It is made anew for each, so equal
            // places in different playlists do not collide.
            std::array<int, kPlaces> entryAt;
            entryAt.fill(-1);
            std::size_t refused = 0;
            std::size_t replaced = 0;
            for (xml_tools::ChildNodeIterator item(*playlistNode, "item"); item; ++item)
            {
                SPresetInfo entry;
                const std::string position = xml_tools::GetRequiredAttributeValue(*item, "idx");
                entry.mPresetPath = RenameOldProductVersions(xml_tools::GetRequiredAttributeValue(*item, "path"));
                if (!ReadPlace(position, entry.mIndex))
                {
                    // One line for the first, a count for the rest: a file of bad entries floods no log.
                    if (refused++ == 0)
                        Log("gui", kLogError, " Entry ", entry.mPresetPath, " of playlist ", playlist.mName,
                            " refused in ", path, ": its idx '", position, "' is not a number of 0 to 127");
                    continue;
                }
                // ReadPlace has limited mIndex to 0 to 127, which keeps this access inside the
                // array. The reference lets the slot set below be remembered for later items.
                int& at = entryAt[static_cast<std::size_t>(entry.mIndex)];
                if (at >= 0)
                {
                    ++replaced;
                    playlist.mPresets[static_cast<std::size_t>(at)] = std::move(entry);
                    continue;
                }
                // The slot is the size before the push, so it names the entry about to be added.
                at = static_cast<int>(playlist.mPresets.size());
                playlist.mPresets.push_back(std::move(entry));
            }
            // The count includes the entry already logged: three bad entries give one detailed
            // line and then a total of 3, while a single one gives no second line.
            if (refused > 1)
                Log("gui", kLogError, " ", refused, " entries of playlist ", playlist.mName, " refused in ", path);
            if (replaced > 0)
                Log("gui", kLogError, " ", replaced, " entries of playlist ", playlist.mName, " in ", path,
                    " replaced by later ones of the same idx");
            int& at = playlistAt[static_cast<std::size_t>(playlist.mIndex)];
            if (at >= 0)
            {
                ++replacedPlaylists;
                outPlaylists.mPlaylists[static_cast<std::size_t>(at)] = std::move(playlist);
                continue;
            }
            at = static_cast<int>(outPlaylists.mPlaylists.size());
            outPlaylists.mPlaylists.push_back(std::move(playlist));
        }
        if (replacedPlaylists > 0)
            Log("gui", kLogError, " ", replacedPlaylists, " playlists in ", path,
                " replaced by later ones of the same idx");
        return true;
    }
    catch (const std::exception& exception)
    {
        Log("gui", kLogError, "[XML] Error on parse playlist file ", path, " : ", exception.what());
    }
    catch (...)
    {
        Log("gui", kLogError, "[XML] Error on parse playlist file ", path);
    }
    return false;
}

// Only removes, never adds or changes a place. Pass a list from a successful parse: an empty list
// matches no playlist, so every playlist in the index would be deleted.
void PlaylistFile::CleaningPlaylistDB(PresetBrowserController* inController, const SPlaylists& inPlaylists)
{
    DatabaseTransaction transaction(inController->GetConnection());
    for (const SPlaylistEntry& playlist : inController->GetPlaylists())
    {
        const SPlaylistInfo* inFile = nullptr;
        for (const SPlaylistInfo& candidate : inPlaylists.mPlaylists)
            if (candidate.mIndex == playlist.mIndex)
            {
                // The pointer refers to an element of inPlaylists, which stays unchanged
                // throughout. ParseFromFile keeps one playlist per idx, so the first match is the
                // only one for its lists.
                inFile = &candidate;
                break;
            }
        if (!inFile)
        {
            Log("preset", kLogError, "[Playlist Cleaning] Playlist ", playlist.mName, " [idx:", playlist.mIndex,
                "] on db not found on file : Delete");
            inController->DeletePlaylist(playlist.mIndex);
            continue;
        }
        for (const SPlaylistPlace& place : inController->GetPlaylistPresets(playlist.mIndex))
        {
            if (place.mFilePath.empty())
                continue;
            // Compares the place number, not the path: if the file lists place 7 of this playlist,
            // the index's preset at place 7 counts as listed even when the file names another
            // preset there.
            const bool listed = std::any_of(inFile->mPresets.begin(), inFile->mPresets.end(),
                                            [&place](const SPresetInfo& inEntry) { return inEntry.mIndex == place.mPosition; });
            if (!listed)
            {
                Log("preset", kLogError, "[Playlist Cleaning] Preset ", place.mFilePath, " [playlist idx:",
                    playlist.mIndex, "] on db not found on file : Delete");
                inController->RemovePresetFromPlaylist(place.mFilePath, playlist.mIndex);
            }
            else if (PresetUtils::IsPresetFileGone(place.mFilePath))
            {
                Log("preset", kLogError, "[Playlist Cleaning] Preset ", place.mFilePath, " [playlist idx:",
                    playlist.mIndex, "] on db not found filesystem : Delete");
                inController->RemovePresetFromPlaylist(place.mFilePath, playlist.mIndex);
            }
        }
    }
    transaction.commit();
}

// With inPathsRelative, entries are joined to the presets folder and skipped when their preset
// file is gone. Otherwise the paths are taken as they stand and added without that check. The
// result is true whenever no exception leaves the method, even if entries were skipped, so it does
// not tell that every preset was added.
bool PlaylistFile::LoadFromFileIntoDB(PresetBrowserController* inController, const SPlaylists& inPlaylists,
                                           bool inPathsRelative)
{
    const std::string presets = CanonicalPresetsFolder();
    // One transaction for the whole file instead of one per place.
    DatabaseTransaction transaction(inController->GetConnection());
    for (const SPlaylistInfo& playlist : inPlaylists.mPlaylists)
    {
        inController->SavePlaylist(playlist.mName, playlist.mIndex);
        for (const SPresetInfo& entry : playlist.mPresets)
        {
            const std::string full = inController->PathBelowPresets(
                inPathsRelative ? presets + "/" + entry.mPresetPath : entry.mPresetPath, "Playlist");
            // An empty result means the controller gave no usable path for this entry; only the
            // entry is dropped, and the rest of the playlist still loads.
            if (full.empty())
                continue;
            if (!inPathsRelative)
            {
                inController->AddPresetToPlaylist(full, playlist.mIndex, entry.mIndex);
                continue;
            }
            // A preset that cannot be read now keeps its place (its row stays too) until it is back.
            if (PresetUtils::IsPresetFileGone(full))
            {
                Log("preset", kLogError, "[Playlist] Preset ", full, " not found on filesystem for playlist ",
                    playlist.mName);
                continue;
            }
            inController->AddPresetToPlaylist(full, playlist.mIndex, entry.mIndex);
        }
    }
    // Reached only when every playlist has been gone through; an exception on the way leaves the
    // method without this commit.
    transaction.commit();
    return true;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
