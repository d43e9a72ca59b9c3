#pragma once

#include <string>

// The one place where this system's platform paths and suffixes are spelled (Linux, XDG).
namespace Corvane {
namespace Platform {

// Suffix of a loadable library file.
constexpr const char* kLibrarySuffix = ".so";

// Sub-path from a plug-in bundle folder to the folder that holds its binary.
constexpr const char* kBundleBinarySubPath = "Contents/x86_64-linux/";

// The binary inside a bundle: "<bundle>/Contents/x86_64-linux/<bundle name without .vst3>.so".
std::string BundleBinaryPath(const std::string& inBundlePath);

// The user's home folder with a trailing "/", the one root of every user folder below: $HOME
// when it is an absolute path, else the home that the password database gives the process's user
// when that is absolute; "" when neither is (callers then write nothing). An empty or relative
// $HOME would put the user's files at the root of the file system or in the working folder.
std::string HomeFolder();
// The rule of HomeFolder over given values (inHome: $HOME, null when unset); the password
// database is asked only when inHome does not count.
std::string ChooseHomeFolder(const char* inHome, std::string (*inPasswordHome)());

// Machine-wide program-data root: $XDG_DATA_HOME, else HomeFolder()/.local/share, with a
// trailing "/". Only absolute values count; "" when no absolute folder can be derived.
std::string ProgramDataFolder();

// Per-user preference root: $XDG_CONFIG_HOME, else HomeFolder()/.config, with a trailing "/".
// Only absolute values count; "" when no absolute folder can be derived.
std::string UserConfigFolder();

// Creates a folder and its missing parents; true when it exists afterwards.
bool CreateFolders(const std::string& inPath);

// Where a log or dump file without a folder of its own goes: inName in the Desktop folder of the
// home, or in the home itself when it has no Desktop folder; "" when there is no home folder.
std::string LogFilePath(const std::string& inName);

} // namespace Platform
} // namespace Corvane
