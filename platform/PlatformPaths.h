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

// Machine-wide program-data root: $XDG_DATA_HOME, else $HOME/.local/share, with a trailing "/".
// Only absolute values count; "" when no absolute folder can be derived.
std::string ProgramDataFolder();

// Per-user preference root: $XDG_CONFIG_HOME, else $HOME/.config, with a trailing "/".
// Only absolute values count; "" when no absolute folder can be derived.
std::string UserConfigFolder();

// Creates a folder and its missing parents; true when it exists afterwards.
bool CreateFolders(const std::string& inPath);

// Folder text for log files without a folder of their own: "~/Desktop/" with "~" replaced by
// $HOME when set; $HOME + "/" when $HOME has no Desktop folder.
std::string LogFolderText();

} // namespace Platform
} // namespace Corvane
