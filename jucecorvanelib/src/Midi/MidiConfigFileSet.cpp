/*
 * Finds, loads and writes back the files of MIDI configurations. LoadUserFiles reads the factory
 * file and then the user's, and reports whether the user's file was there but failed to read. The
 * caller must keep that flag and hand it to SaveUserFile, which then moves the failed file aside
 * before writing.
 */
#include "jucecorvanelib/src/Midi/MidiConfigFileSet.h"

#include "basictools/AtomicFile.h"
#include "basictools/FileFaults.h"
#include "basictools/ReadOnlyFile.h"
#include "jucecorvanelib/src/Midi/MidiLog.h"

#include "platform/PlatformPaths.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Corvane {
namespace JuceCorvaneLib {
namespace MidiConfigFileSet {

bool CanOpen(const std::string& inPath)
{
    return !inPath.empty() && Corvane::IsReadableRegularFile(inPath);
}

std::string FindControllerFile(const std::string& inFolder)
{
    // The order is the preference: the common file is looked at only when the specific one cannot
    // be opened.
    for (const char* name : {"/controllers/controllers.prefmidi.xml", "/controllers/controllers-common.prefmidi.xml"})
    {
        const std::string path = inFolder + name;
        if (CanOpen(path))
            return path;
    }
    return std::string();
}

SLoadResult LoadUserFiles(MidiConfigManager& ioManager, const std::string& inFactoryFile,
                          const std::string& inUserFile)
{
    SLoadResult result;
    // A save that a crash or a kill ended part-way left the file as it was, and its temporary.
    if (!inUserFile.empty())
        Corvane::RemoveAbandonedTemporariesOf(inUserFile);
    // The factory file must come first, since a configuration read later replaces one of the same
    // name.
    if (CanOpen(inFactoryFile))
        result.mFactoryRead = ioManager.LoadUserMIDIConfigs(inFactoryFile, MidiConfigManager::ECountBound::kReadUpToBound);
    if (CanOpen(inUserFile))
    {
        result.mUserRead = ioManager.LoadUserMIDIConfigs(inUserFile, MidiConfigManager::ECountBound::kReadUpToBound);
        // Set only when the file could be opened; a user file that does not exist is no failure.
        result.mUserFileFailed = !result.mUserRead;
    }
    return result;
}

bool SaveUserFile(const MidiConfigManager& inManager, const std::string& inUserFile, bool inUserFileFailed)
{
    // A failed file that can no longer be opened needs no rescue, and the save goes on.
    if (inUserFileFailed && CanOpen(inUserFile))
    {
        const std::string aside = inUserFile + kBadSuffix;
        const int fault = Corvane::FileFaults::AtRename(inUserFile, aside);
        // A nonzero fault counts as a failed rename, and the real one is then not tried; errno is
        // used for the message only when it was.
        if (fault != 0 || std::rename(inUserFile.c_str(), aside.c_str()) != 0)
        {
            // Writing now would destroy the only copy of what the user had.
            midilog::Log(kLogError, " Could not move the unreadable MIDI config file ", inUserFile, " to ", aside,
                         " : ", std::strerror(fault != 0 ? fault : errno), "; it is left as it is");
            return false;
        }
        midilog::Log(kLogWarning, " Unreadable MIDI config file kept as ", aside);
    }
    // The user's folder is made on demand.
    const std::size_t slash = inUserFile.rfind('/');
    // A path with no slash, or with its only slash at the start, has no folder to make.
    // "/a/b/x.xml" gives "/a/b".
    if (slash != std::string::npos && slash > 0)
        Platform::CreateFolders(inUserFile.substr(0, slash));
    // Without a name filter every user configuration is written.
    return inManager.SaveMIDIConfigs(inUserFile, std::string());
}

} // namespace MidiConfigFileSet
} // namespace JuceCorvaneLib
} // namespace Corvane
