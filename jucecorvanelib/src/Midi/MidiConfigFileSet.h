#pragma once

#include "jucecorvanelib/src/Midi/MidiConfigManager.h"

#include <string>

// The user-configuration files both sides read when they start, and the write-back when the
// edit controller ends.
namespace Corvane {
namespace JuceCorvaneLib {
namespace MidiConfigFileSet {

constexpr const char* kFileName = "plugin.prefmidi.xml";
constexpr const char* kBadSuffix = ".bad";

// True when the file can be opened for reading.
bool CanOpen(const std::string& inPath);

// The controller file beside a parameter description: inFolder + "/controllers/controllers.prefmidi.xml",
// else + "/controllers/controllers-common.prefmidi.xml"; "" when neither can be opened.
std::string FindControllerFile(const std::string& inFolder);

struct SLoadResult
{
    bool mFactoryRead = false;
    bool mUserRead = false;
    // The user's file exists but could not be read: it must not be overwritten as it is.
    bool mUserFileFailed = false;
};

// The factory file (resources folder) and then the user's file, each only when it can be opened
// for reading and up to MidiConfigManager::kMaxConfigs configurations; the user's configurations
// replace the factory's of the same names, except "Default" and "Empty".
SLoadResult LoadUserFiles(MidiConfigManager& ioManager, const std::string& inFactoryFile,
                          const std::string& inUserFile);

// Writes every user configuration to the user's file. When that file failed to read earlier, it
// is first moved aside to inUserFile + ".bad" (replacing an older one), so that nothing of it is
// lost. True when the file was written.
bool SaveUserFile(const MidiConfigManager& inManager, const std::string& inUserFile, bool inUserFileFailed);

} // namespace MidiConfigFileSet
} // namespace JuceCorvaneLib
} // namespace Corvane
