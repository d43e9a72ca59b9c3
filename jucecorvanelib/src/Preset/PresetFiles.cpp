/*
 * Reads, writes and deletes preset files and the ".info" side files that keep the favourite mark
 * of factory presets. Every write goes through one helper that fills a temporary file, lets a
 * check look at it and renames it over the target. Readers first look at the file's kind and
 * length, parse into a local preset, correct its names from the file's location and hand the
 * result to the caller only when all of that succeeded. The location check can itself rewrite the
 * file, so a read may also write. Exceptions from parsing are turned into false by the file
 * functions, while the stream functions let them through.
 */
#include "jucecorvanelib/src/Preset/PresetFiles.h"

#include "basictools/AtomicFile.h"
#include "basictools/ReadOnlyFile.h"
#include "jucecorvanelib/src/Preset/PresetDataSerialization.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

namespace fs = std::filesystem;
using presetlog::Quoted;

// Looked at without waiting before it is read: a FIFO or device in a preset's place would block
// the read, and a file's length decides what its reading holds. A missing file passes, for the
// reader to report.
bool IsPresetFileToRead(const std::string& inPath, const char* inCaller)
{
    const Corvane::ReadOnlyFile probe(inPath);
    if (probe.IsOpen() && !probe.IsRegular())
    {
        PRESET_LOG_AT(kLogError, inCaller, "Could not read preset. Not a regular file: ", Quoted(inPath));
        return false;
    }
    // A file of exactly 4194304 bytes still passes; one byte more is refused.
    if (probe.IsOpen() && probe.Size() > kMaxPresetFileBytes)
    {
        PRESET_LOG_AT(kLogError, inCaller, "Could not read preset. ", probe.Size(), " bytes, more than ",
                      kMaxPresetFileBytes, ": ", Quoted(inPath));
        return false;
    }
    return true;
}

// A path that ends in a slash, or an empty one, has no file name and gives "." instead, so a path
// joined from these names has no empty component.
std::string NameOf(const fs::path& inPath)
{
    const std::string name = inPath.filename().string();
    return name.empty() ? "." : name;
}

std::string FileName(const std::string& inPath)
{
    return NameOf(fs::path(inPath));
}

// The folder right above the file, which is the preset's pack: "/p/Bass/Lead" gives "Bass", and a
// bare "Lead" gives ".".
std::string FolderName(const std::string& inPath)
{
    return NameOf(fs::path(inPath).parent_path());
}

// Does not follow links, so a dangling link exists here, whereas IsFolder follows them and takes a
// link to a folder as a folder. DeleteFile relies on both.
bool Exists(const std::string& inPath)
{
    struct stat info{};
    return lstat(inPath.c_str(), &info) == 0;
}

bool IsFolder(const std::string& inPath)
{
    struct stat info{};
    return stat(inPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string ErrorText(int inErrno)
{
    return std::strerror(inErrno);
}

// Writes inBytes atomically (a hidden temporary beside inPath, which scans skip), lets inVerify
// check it (it throws or answers false) and renames it over inPath; on any failure inPath stays as
// it was.
bool WriteAtomically(const std::string& inPath, const std::string& inBytes, const char* inOperation,
                     const std::function<bool(const std::string&)>& inVerify)
{
    using EStep = SAtomicWriteResult::EStep;
    SAtomicWriteResult result;
    try
    {
        // The qualifier is needed: without it the lookup stops at the WriteFileAtomically of this
        // namespace, which takes no check. The lambda logs the target's path, not that of the
        // temporary.
        result = Corvane::WriteFileAtomically(inPath, inBytes, [&](const std::string& inTemporary) {
            PRESET_LOG_AT(kLogNotice, inOperation, "save preset to file : ", Quoted(inPath));
            return inVerify(inTemporary);
        });
    }
    catch (const std::exception& exception)
    {
        // An exception from the check, such as a temporary that cannot be parsed back, counts as a
        // failed write and does not reach the caller.
        const std::string text = exception.what();
        PRESET_LOG_AT(kLogError, inOperation, "Failed to check for errors in file ", Quoted(inPath),
                      text.empty() ? "" : " with error : ", text);
        return false;
    }
    if (result.mFailedStep == EStep::kCreate)
        PRESET_LOG_AT(kLogError, inOperation, "could not reopen preset for save for error checking permissions: ",
                      Quoted(inPath));
    else if (result.mFailedStep == EStep::kWrite)
        PRESET_LOG_AT(kLogNotice, inOperation, "save preset to file : ", Quoted(inPath));
    // These three steps are reported with the system's error text. A check that answers false has
    // to log its own reason, as the one in WritePresetAtomically does.
    if (result.mFailedStep == EStep::kCreate || result.mFailedStep == EStep::kWrite ||
        result.mFailedStep == EStep::kRename)
        PRESET_LOG_AT(kLogError, inOperation, "Failed to write data to ", Quoted(inPath), " with error : ",
                      ErrorText(result.mErrno));
    return result.Succeeded();
}

std::string ArchiveText(const PresetData& inPreset)
{
    std::ostringstream text;
    SerializePreset(text, inPreset);
    return text.str();
}

// Reads a whole preset archive of a file; the file must open.
PresetData ReadBack(const std::string& inPath, const std::string& inShownPath, const char* inOperation)
{
    // inPath is the temporary file and inShownPath the target, so the log names a path the user
    // knows.
    std::ifstream file(inPath, std::ios::in | std::ios::binary);
    if (!file.is_open())
        PRESET_LOG_AT(kLogError, inOperation, "could not reopen preset after save for error checking: ",
                      Quoted(inShownPath));
    PresetData preset;
    DeserializePreset(file, preset);
    return preset;
}

// Writes the preset to inPath atomically, checking the temporary file by reading it back.
bool WritePresetAtomically(const std::string& inPath, const PresetData& inPreset, const char* inOperation)
{
    std::string bytes;
    try
    {
        // The whole text is made before any file is touched, so a preset that cannot be serialised
        // does not even leave a temporary.
        bytes = ArchiveText(inPreset);
    }
    catch (const std::exception& exception)
    {
        PRESET_LOG_AT(kLogError, inOperation, "Failed to write data to ", Quoted(inPath), " with error : ",
                      exception.what());
        return false;
    }
    return WriteAtomically(inPath, bytes, inOperation, [&](const std::string& inTemporary) {
        // Compares the preset with what a fresh one reads from the temporary, so a value that the
        // archive does not bring back unchanged fails the write before the rename.
        if (ReadBack(inTemporary, inPath, inOperation) == inPreset)
            return true;
        PRESET_LOG_AT(kLogError, inOperation, "error while writing preset ", inPreset.mId.ToString());
        return false;
    });
}

// The pack becomes a folder and the name a file in the preset's path, so each has to be a single
// valid component before SaveToFile or DeleteFile builds that path.
bool HasFileNames(const PresetDataId& inId)
{
    return PresetUtils::IsValidPathComponent(inId.mName) && PresetUtils::IsValidPathComponent(inId.mPack);
}

} // namespace

// ---- streams

std::ostream& SerializePreset(std::ostream& ioStream, const PresetData& inPreset)
{
    TextOArchive archive(ioStream);
    archive & inPreset;
    archive.Finish();
    return ioStream;
}

void DeserializePreset(std::istream& ioStream, PresetData& ioPreset)
{
    // Fields an old class version does not hold keep their values, as when reading in place.
    PresetData preset = ioPreset;
    // Takes in this one archive and leaves the rest of the stream, where an export entry may hold
    // extra files that the import reads next.
    TextIArchive archive(ioStream);
    archive & preset;
    ioPreset = std::move(preset);
}

// ---- preset files

bool WriteFileAtomically(const std::string& inPath, const std::string& inBytes, const char* inOperation)
{
    // The check accepts everything, so the only failures left are those of creating, writing and
    // renaming. Export uses this for its zip, which has no preset to compare with.
    return WriteAtomically(inPath, inBytes, inOperation, [](const std::string&) { return true; });
}

bool SaveToFile(const PresetData& inPreset, const std::string& inProductFolder)
{
    const PresetDataId& id = inPreset.mId;
    // Tested apart from the file name check below only to log a message of its own; both refuse
    // before a path is built.
    if (id.mName.empty() || id.mPack.empty())
    {
        PRESET_LOG_AT(kLogError, "SaveToFile", "can not save a preset that has no pack nor preset name : ",
                      id.ToString());
        return false;
    }
    if (!HasFileNames(id))
    {
        PRESET_LOG_AT(kLogError, "SaveToFile", "can not save a preset whose pack or name is not a file name : ",
                      id.ToString());
        return false;
    }
    return WritePresetFile(PresetUtils::GetPresetFilePath(id, inProductFolder), inPreset);
}

bool WritePresetFile(const std::string& inPath, const PresetData& inPreset)
{
    if (Exists(inPath))
        PRESET_LOG_AT(kLogInfo, "WritePresetFile", "Writing preset to a file that already exists.", Quoted(inPath));
    const fs::path folder = fs::path(inPath).parent_path();
    std::error_code error;
    // A bare file name has no parent folder, so there is nothing to create. Folders that already
    // exist are not an error.
    if (!folder.empty())
        fs::create_directories(folder, error);
    if (error)
    {
        PRESET_LOG_AT(kLogError, "WritePresetFile", "Failed to write data to ", Quoted(inPath), " with error : ",
                      error.message());
        return false;
    }
    return WritePresetAtomically(inPath, inPreset, "WritePresetFile");
}

bool ReadPresetFile(const std::string& inPath, PresetData& ioPreset, bool inCheckLocation, bool inRenameTypes)
{
    if (!IsPresetFileToRead(inPath, "ReadPresetFile"))
        return false;
    std::ifstream file(inPath, std::ios::in | std::ios::binary);
    if (!file.is_open())
    {
        PRESET_LOG_AT(kLogError, "ReadPresetFile", "Could not read preset. File not found: ", Quoted(inPath));
        return false;
    }
    try
    {
        // Starts from the caller's values, which remain where an older file holds no such field.
        // All later steps change this copy, and ioPreset is replaced only after the last of them.
        PresetData preset = ioPreset;
        DeserializePreset(file, preset);
        if (inCheckLocation)
            CheckPresetDataAgainstFileSystem(inPath, preset.mId);
        // The result is ignored on purpose of the flow: without a readable side file, the
        // favourite mark read from the preset file stays.
        if (preset.mId.mFactory)
            ReadPresetInfoFile(inPath, preset.mId);
        // Only a variation of -1 is updated; a preset that brings another value keeps it.
        if (preset.mId.mVariation == -1)
            preset.UpdateVariation();
        if (inRenameTypes)
            PresetUtils::UpdateDeprecatedTypeNames(preset);
        PRESET_LOG_AT(kLogInfo, "ReadPresetFile", "+ preset ", preset.mId.mName, " in bank ", preset.mId.mPack,
                      " from file ", Quoted(inPath));
        ioPreset = std::move(preset);
        return true;
    }
    catch (const std::exception&)
    {
        PRESET_LOG_AT(kLogError, "ReadPresetFile", "Invalid preset : could not read data ",
                      Quoted(FolderName(inPath)), " ", Quoted(FileName(inPath)));
        return false;
    }
}

void CheckPresetDataAgainstFileSystem(const std::string& inPath, PresetDataId& ioId)
{
    const std::string name = FileName(inPath);
    const std::string pack = FolderName(inPath);
    // Matching names end here, so an ordinary read does not write. For ".../Bass/Lead" whose
    // identity says pack "Old", the pack becomes "Bass" below.
    if (ioId.mName == name && ioId.mPack == pack)
        return;

    // Only a preset of the presets folder is rewritten: a file elsewhere, however its path reached
    // the reader (a crafted index row, a playlist), reads under its location's names and stays as
    // it is. A file that cannot be rewritten (read-only) reads the same way.
    if (PresetUtils::ResolveBelow(PresetUtils::GetPresetsFolder(), inPath, PresetUtils::kPresetDepth).empty())
    {
        PRESET_LOG_AT(kLogWarning, "CheckPresetDataAgainstFileSystem",
                      "not rewritten with the names of its location, it lies outside the presets folder: ",
                      Quoted(inPath));
    }
    else
    {
        // The file is read again into a fresh preset, since the caller's identity may come from a
        // partial read or carry values that are not in the file. Only the two names differ in what
        // is written back. If this read throws, ioId is still unchanged.
        PresetData preset;
        {
            // The inner block closes the file before it is replaced.
            std::ifstream file(inPath, std::ios::in | std::ios::binary);
            DeserializePreset(file, preset);
        }
        preset.mId.mName = name;
        preset.mId.mPack = pack;
        if (!WritePresetAtomically(inPath, preset, "CheckPresetDataAgainstFileSystem"))
            PRESET_LOG_AT(kLogError, "CheckPresetDataAgainstFileSystem",
                          "could not rewrite preset with the names of its location: ", Quoted(inPath));
    }
    // Reached whether the rewrite succeeded, failed or was left out, so the caller sees the
    // location's names in each case.
    ioId.mName = name;
    ioId.mPack = pack;
}

bool DeleteFile(const PresetData& inPreset, const std::string& inProductFolder)
{
    const PresetDataId& id = inPreset.mId;
    if (id.mName.empty() || id.mPack.empty())
    {
        PRESET_LOG_AT(kLogError, "DeleteFile", "can not delete a preset that has no bank nor preset name : ",
                      id.ToString());
        return false;
    }
    if (!HasFileNames(id))
    {
        PRESET_LOG_AT(kLogError, "DeleteFile", "can not delete a preset whose pack or name is not a file name : ",
                      id.ToString());
        return false;
    }
    const std::string path = PresetUtils::GetPresetFilePath(id, inProductFolder);
    // A link to a folder is refused along with real folders. A dangling link passes, and unlink
    // then removes the link itself.
    if (!Exists(path) || IsFolder(path))
    {
        PRESET_LOG_AT(kLogError, "DeleteFile", "The file does not exist : ", id.ToString());
        return false;
    }
    if (unlink(path.c_str()) != 0)
    {
        // Kept at once, because the calls made while logging may change errno.
        const int error = errno;
        PRESET_LOG_AT(kLogError, "DeleteFile", "Could not delete file : ", Quoted(path), " with error : ",
                      ErrorText(error));
        return false;
    }
    PRESET_LOG_AT(kLogError, "DeleteFile", "File deleted : ", Quoted(path));
    return true;
}

// ---- identities and side files

bool ReadPresetIdFromFile(const std::string& inPath, PresetDataId& outId)
{
    if (!IsPresetFileToRead(inPath, "ReadPresetIdFromFile"))
        return false;
    try
    {
        std::ifstream file(inPath, std::ios::in | std::ios::binary);
        if (!file.is_open())
            return false;
        PresetData preset;
        {
            // The helper reads only what the identity needs, not the whole preset for the caller.
            // The block ends the archive's life before its stream is closed.
            TextIArchive archive(file);
            PresetDataParseHelper helper(preset);
            archive & helper;
        }
        // Closed first because the location check may read the file again and replace it.
        file.close();
        CheckPresetDataAgainstFileSystem(inPath, preset.mId);
        if (preset.mId.mFactory)
            ReadPresetInfoFile(inPath, preset.mId);
        // Done without a flag, unlike in ReadPresetFile. Only the identity just read changes; the
        // file keeps the old type name.
        PresetUtils::UpdateDeprecatedTypeName(preset.mId);
        outId = std::move(preset.mId);
        return true;
    }
    catch (const std::exception&)
    {
        // Nothing is logged here: false is the only sign of a file that cannot be parsed, and
        // outId keeps its value.
        return false;
    }
}

std::string GetPresetInfoFilePath(const std::string& inPresetPath)
{
    // Works on the text of the path alone and does not touch the disk: "/r/Prod/Factory/Bass/Lead"
    // becomes "/r/FactoryEdit/Prod/Factory/Bass/Lead.info". The preset's path must therefore have
    // its full depth below the presets root.
    const fs::path preset(inPresetPath);
    const fs::path pack = preset.parent_path();
    const fs::path kind = pack.parent_path();
    const fs::path product = kind.parent_path();
    const fs::path root = product.parent_path();
    return (root / PresetUtils::kFactoryEditFolderName / NameOf(product) / NameOf(kind) / NameOf(pack) /
            (NameOf(preset) + ".info"))
        .string();
}

bool ReadPresetInfoFile(const std::string& inPresetPath, PresetDataId& ioId)
{
    try
    {
        std::ifstream file(GetPresetInfoFilePath(inPresetPath), std::ios::in | std::ios::binary);
        // A missing side file is no error worth a log line; false tells that ioId was not changed.
        if (!file.is_open())
            return false;
        PresetDataFactoryModified record;
        // Read completely before the mark is copied, so a damaged record cannot change ioId.
        ReadArchive(file, record);
        ioId.mFavorite = record.mFavorite;
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

bool WritePresetInfoFile(const std::string& inPresetPath, const PresetDataId& inId)
{
    try
    {
        const fs::path info(GetPresetInfoFilePath(inPresetPath));
        // FactoryEdit, product, "Factory" or "User", pack: each created when missing.
        const fs::path pack = info.parent_path();
        // Outermost first, since mkdir makes one level at a time. The presets root above them is
        // not created, so the first mkdir fails without it.
        const fs::path folders[] = {pack.parent_path().parent_path().parent_path(), pack.parent_path().parent_path(),
                                    pack.parent_path(), pack};
        // The folder is tested again after a failed mkdir, because another process may have made
        // it in between; only a folder that is still missing ends the write.
        for (const fs::path& folder : folders)
            if (!IsFolder(folder.string()) && mkdir(folder.c_str(), 0755) != 0 && !IsFolder(folder.string()))
                return false;

        PresetDataFactoryModified record;
        record.mFavorite = inId.mFavorite;
        std::ostringstream bytes;
        WriteArchive(bytes, record);
        // Reads the temporary back and compares the mark, the only field set here. A record that
        // cannot be read throws, and WriteAtomically turns that into false with the old side file
        // kept.
        return WriteAtomically(info.string(), bytes.str(), "WritePresetInfoFile", [&](const std::string& inTemporary) {
            std::ifstream file(inTemporary, std::ios::in | std::ios::binary);
            PresetDataFactoryModified readBack;
            ReadArchive(file, readBack);
            return readBack.mFavorite == record.mFavorite;
        });
    }
    catch (const std::exception&)
    {
        return false;
    }
}

} // namespace JuceCorvaneLib
} // namespace Corvane
