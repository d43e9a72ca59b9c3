// The information panel's edits written back: the preset file is rewritten (renamed or moved when
// its name or pack changes) and its row follows. A file never replaces another preset, and a
// failed write leaves the old file as it was.
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/PresetBrowser/IBrowserPresetManager.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

namespace fs = std::filesystem;

// Renames without replacing an existing file; false with errno set (EEXIST when inTo exists).
bool RenameNoReplace(const std::string& inFrom, const std::string& inTo)
{
    // The kernel tests for the target and renames in one step, so no other process can create the
    // name in between, as it could after a separate check.
    if (renameat2(AT_FDCWD, inFrom.c_str(), AT_FDCWD, inTo.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // These two codes mean that the flag or the call isn't supported. Any other, EEXIST among
    // them, is a real refusal and goes to the caller in errno.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: a hard link refuses an existing name just as well.
    if (link(inFrom.c_str(), inTo.c_str()) != 0)
        return false;
    // After the link both names lead to the same file, so dropping the old one completes the
    // rename.
    unlink(inFrom.c_str());
    return true;
}

// The stored path when it names a file, else the path found through the search list; "" when none.
std::string FindPresetFile(const std::string& inStoredPath)
{
    // With the error code overload an unreadable path counts as no file instead of throwing.
    std::error_code error;
    if (fs::path(inStoredPath).is_absolute() && fs::is_regular_file(inStoredPath, error))
        return inStoredPath;
    std::string folder;
    if (!inStoredPath.empty() && Resources::getInstance()->FindFile(inStoredPath, folder, false))
        return folder + inStoredPath;
    // The two parts are joined as they are, so the folder has to bring its own separator.
    return std::string();
}

} // namespace

// The order is checks, file, current entry, row: every refusal and failed write returns before the
// UPDATE, so the row doesn't name a file that was never written. An empty string in inChanges
// means "keep", which is why the comment and the characteristics have flags of their own: they may
// be emptied on purpose.
bool PresetBrowserController::updatePreset(const SPresetInfoChanges& inChanges, std::int64_t inKey,
                                           bool inApplyComment, bool inApplyCharacteristics)
{
    try
    {
        std::vector<std::string> stored;
        Db().executeForList("SELECT file_path, sound_designer FROM Preset_Id WHERE key_id = ?", stored, {inKey});
        // The list is flat, one string per column. key_id is the primary key, so there are either
        // two strings or none.
        if (stored.size() != 2)
        {
            PRESET_LOG_AT(kLogError, "updatePreset", "Preset not found in DB. key_id=", inKey);
            return false;
        }
        // Names become path components: nothing is touched when one cannot be a file name.
        for (const std::string* name : {&inChanges.mName, &inChanges.mPackName})
            if (!name->empty() && !PresetUtils::IsValidPathComponent(*name))
            {
                PRESET_LOG_AT(kLogError, "updatePreset", "Not a valid preset file name: \"", *name, "\". key_id=",
                              inKey);
                return false;
            }
        const std::string found = FindPresetFile(stored[0]);
        if (found.empty())
        {
            PRESET_LOG_AT(kLogError, "updatePreset", "Preset path not exiting. key_id=", inKey);
            return false;
        }
        const fs::path path = PathBelowPresets(found, "updatePreset");
        if (path.empty())
            return false;
        std::error_code error;

        // An unchanged designer keeps the key already stored, and the UPDATE below then writes the
        // same value again.
        const std::string soundDesignerKey = inChanges.mSoundDesigner.empty()
                                                 ? stored[1]
                                                 : std::to_string(GetOrAddSoundDesigner(inChanges.mSoundDesigner));
        std::vector<std::string> links;
        // The characteristics come from the link rows, not from inChanges, so the caller has to
        // have updated those rows before this call for the file to receive them.
        Db().executeForList("SELECT DISTINCT c.name FROM Characteristics c INNER JOIN Preset_Characteristics pc ON "
                            "pc.characteristic_key = c.key_id INNER JOIN Preset_Id pi ON pi.key_id = pc.preset_key "
                            "INNER JOIN Instruments i ON i.key_id = pi.instrument_key  WHERE pc.preset_key = ?",
                            links, {inKey});

        PresetData preset;
        if (!ReadPresetFile(path.string(), preset, true, true))
            return false;
        PresetDataId& id = preset.mId;
        // From here on the preset counts as a factory one, which selects the factory folder when
        // the pack changes and makes the side file be written below.
        if (mSoundDesignMode)
            id.mFactory = true;
        // Decided while path still names the old file; after the move the entry's path would have
        // nothing to match.
        const bool isCurrent =
            !mModel.mCurrentEntry.mFilePath.empty() && IndexedPath(mModel.mCurrentEntry.mFilePath) == path.string();

        const std::string fileName = inChanges.mName.empty() ? path.filename().string() : inChanges.mName;
        if (!inChanges.mName.empty())
            id.mName = inChanges.mName;
        if (!inChanges.mSoundDesigner.empty())
            id.mSoundDesigner = inChanges.mSoundDesigner;
        if (!inChanges.mTypeName.empty())
            id.mType = inChanges.mTypeName;
        // Has to be compared before the next step overwrites id.mPack, or no change would ever be
        // seen.
        const bool packChanged = !inChanges.mPackName.empty() && inChanges.mPackName != id.mPack;
        if (!inChanges.mPackName.empty())
            id.mPack = inChanges.mPackName;
        if (inApplyCharacteristics)
            id.mCharacteristics = links;
        const std::uint64_t timeOfEdit = static_cast<std::uint64_t>(PresetUtils::GetTimeInSeconds());
        id.mTimeLastSave = timeOfEdit;
        if (inApplyComment)
            id.mComment = inChanges.mComment;
        // The favourite lives in the file (a factory preset's in its side file), or the next
        // rebuild of the index would lose it.
        id.mFavorite = inChanges.mFavourite == "1";

        // Without a new pack the file stays in its folder, even when sound design mode has just
        // made it a factory preset.
        fs::path folder = path.parent_path();
        if (packChanged)
        {
            folder = fs::path(mModel.GetPresetRootFolder()) /
                     PresetUtils::GetProductName(static_cast<unsigned>(id.mInstrumentId)) /
                     (id.mFactory ? PresetUtils::kFactoryFolderName : PresetUtils::kUserFolderName) / id.mPack;
            // A folder that exists already is no error here.
            fs::create_directories(folder, error);
            if (error)
            {
                PRESET_LOG_AT(kLogError, "updatePreset", error.message(), " ", folder.string());
                return false;
            }
        }
        const fs::path target = folder / fileName;
        // The files are compared, not the spelling of their paths, so a target that reaches the
        // same file through a link still counts as in place.
        const bool inPlace = fs::exists(target, error) && fs::equivalent(target, path, error);
        // An early answer only, before anything is written. Another process may still create the
        // name afterwards, and RenameNoReplace catches that.
        if (!inPlace && fs::exists(target, error))
        {
            PRESET_LOG_AT(kLogError, "updatePreset", "Another preset has this name: ", target.string(), ". key_id=",
                          inKey);
            return false;
        }
        if (inPlace)
        {
            // Written beside and renamed over: a failed write keeps the old file.
            if (!WritePresetFile(path.string(), preset))
                return false;
        }
        else
        {
            // The temporary file sits in the target folder, so the rename stays within one file
            // system. The process id keeps two processes apart: "Pad" edited by process 4711 is
            // written as ".Pad.edit-4711".
            const std::string temporary =
                (folder / ("." + fileName + ".edit-" + std::to_string(getpid()))).string();
            if (!WritePresetFile(temporary, preset))
            {
                unlink(temporary.c_str());
                return false;
            }
            if (!RenameNoReplace(temporary, target.string()))
            {
                // Saved first, because unlink may set errno itself.
                const int renameError = errno;
                unlink(temporary.c_str());
                PRESET_LOG_AT(kLogError, "updatePreset",
                              renameError == EEXIST ? "Another preset has this name: " : "Could not write ",
                              target.string(), " ", std::strerror(renameError), ". key_id=", inKey);
                return false;
            }
            // The old file goes only once the new one has its name, so at no moment is the preset
            // without a file. A failure here is logged and the edit goes on.
            if (unlink(path.c_str()) != 0)
                PRESET_LOG_AT(kLogError, "updatePreset", "Could not remove ", path.string(), " ",
                              std::strerror(errno));
            // The side file's name derives from the preset's path, so the old one goes with the
            // old preset; the new one is written next.
            if (id.mFactory)
                fs::remove(GetPresetInfoFilePath(path.string()), error);
        }
        if (id.mFactory && !WritePresetInfoFile(target.string(), id))
            PRESET_LOG_AT(kLogError, "updatePreset", "Could not write the favourite of ", target.string());

        const std::string targetPath = IndexedPath(target.string());
        if (isCurrent)
        {
            // No row number is known here, hence -1. AssignPresetEntry ignores an entry with
            // instrument 0, and the manager is told under the same condition.
            mModel.AssignPresetEntry(id, targetPath, -1);
            if (mPresetBrowser && mPresetManager && id.mInstrumentId != 0)
                mPresetManager->SetCurrentPresetId(
                    id, PresetUtils::GetCurrentInstrumentId() == PresetUtils::kPresetHostRow);
        }

        // The row takes the modification time the file system reports for the file just written;
        // the time of the edit only stands in when stat fails.
        struct stat info{};
        const std::uint64_t time =
            stat(targetPath.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_mtime) : timeOfEdit;
        // Columns and values grow in step, so each placeholder meets its value. With no field
        // changed and both flags off, the statement sets time_last_save, sound_designer, favorite,
        // file_path and mode. The column names are literals from this function; what the user
        // typed is bound.
        std::string sql = "UPDATE Preset_Id SET time_last_save = ?";
        SqlValues values{std::to_string(time)};
        auto set = [&sql, &values](const char* inColumn, const SqlValue& inValue) {
            sql += std::string(", ") + inColumn + " = ?";
            values.push_back(inValue);
        };
        if (!soundDesignerKey.empty())
            set("sound_designer", soundDesignerKey);
        set("favorite", id.mFavorite ? 1 : 0);
        if (inApplyComment)
            set("comment", inChanges.mComment);
        // The file took the type's and the pack's names above, the row takes their keys. The
        // caller has to supply both for file and row to agree.
        if (!inChanges.mTypeKey.empty())
            set("type", inChanges.mTypeKey);
        if (!inChanges.mPackKey.empty())
            set("pack", inChanges.mPackKey);
        if (!inChanges.mVariationKey.empty())
            set("instrument_variation_key_id", inChanges.mVariationKey);
        if (!inChanges.mName.empty())
            set("name", inChanges.mName);
        set("file_path", targetPath);
        set("mode", id.mMode);
        // An edited preset becomes visible again. The key is appended last because its placeholder
        // is the last one.
        sql += ", hide_in_browser = 0 WHERE key_id = ?";
        values.emplace_back(inKey);
        Db().execute(sql, values);
        return true;
    }
    catch (const std::exception& exception)
    {
        PRESET_LOG_AT(kLogError, "updatePreset", exception.what(), ". key_id=", inKey);
        return false;
    }
}

// Each key stands alone: one that can't be parsed, read or written is logged and skipped, and the
// others still go through. Only keys whose file took the mark reach the rows, so the database
// doesn't run ahead of the files.
void PresetBrowserController::SetFavorite(const std::vector<std::string>& inKeys, bool inFavorite)
{
    std::vector<std::int64_t> written;
    for (const std::string& text : inKeys)
    {
        std::int64_t key = 0;
        // from_chars stops at the first character that doesn't fit, so "12x" yields 12 without an
        // error; comparing the end with the text's end rejects it. Empty text fails as an error.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), key);
        if (error != std::errc() || end != text.data() + text.size())
        {
            PRESET_LOG_AT(kLogError, "SetFavorite", "Not a preset key: \"", text, "\"");
            continue;
        }
        const std::string found = FindPresetFile(GetPresetFilePathFromKey(key));
        const std::string path = found.empty() ? found : PathBelowPresets(found, "SetFavorite");
        PresetData preset;
        if (path.empty() || !ReadPresetFile(path, preset, false, false))
        {
            PRESET_LOG_AT(kLogError, "SetFavorite", "Cannot read preset ", found.empty() ? text : found);
            continue;
        }
        preset.mId.mFavorite = inFavorite;
        // A factory preset's own file is not touched, only its side file.
        const bool saved = preset.mId.mFactory ? WritePresetInfoFile(path, preset.mId) : WritePresetFile(path, preset);
        if (!saved)
        {
            PRESET_LOG_AT(kLogError, "SetFavorite", "Cannot write preset ", path);
            continue;
        }
        written.push_back(key);
    }
    mRowCache.WriteFavorite(Db(), written, inFavorite);
}

// DISTINCT is needed twice over: the join gives one row for each preset of a pack, and Packs
// allows the same name once as a factory and once as a user pack. A filter that is neither of the
// two constants lists both kinds.
std::vector<std::string> PresetBrowserController::ListPackNames(int inFilter)
{
    std::string sql = "SELECT DISTINCT(p.name) FROM Packs p ";
    if (mIsEffect)
        sql += " INNER JOIN Preset_Id pi ON pi.pack = p.key_id ";
    // Preset_Id has no factory column, so the bare name stays unambiguous with the join.
    if (inFilter == kFactoryPacks)
        sql += "WHERE factory = 1";
    else if (inFilter == kUserPacks)
        sql += "WHERE factory = 0";
    if (mIsEffect)
    {
        // An effect lists the packs of the effects' presets only.
        sql += inFilter == kFactoryPacks || inFilter == kUserPacks ? " AND pi.instrument_key IN ("
                                                                   : " WHERE pi.instrument_key IN (";
        const std::array<int, 6> effects = PresetUtils::GetEffectInstrumentIds();
        // The comma goes before every id but the first, giving "a,b,c". The ids are the program's
        // own integers, so they are written into the text instead of bound.
        for (std::size_t i = 0; i < effects.size(); ++i)
            sql += (i ? "," : "") + std::to_string(effects[i]);
        sql += ")";
    }
    std::vector<std::string> names;
    Db().executeForList(sql, names);
    return names;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
