#pragma once

#include <string>
#include <vector>

namespace Corvane {
namespace Updater {

// What the updater's command line asks for:
//   --product-sku SKU     the product to update (required, not empty)
//   --server SERVER       the update server (absent or empty: the production server)
//   -- PROGRAM ARGS...    the command started after a completed installation, taken as it is
// Options may come in any order; anything else before "--" is ignored.
struct CommandLine
{
    std::string mSku;
    std::string mServer;
    std::vector<std::string> mRelaunch;
    // False when the SKU is missing or empty: the usage text is printed and the program ends.
    bool mValid = false;
};

CommandLine ParseCommandLine(const std::vector<std::string>& inArguments);

// The two lines printed when the SKU is missing.
std::string UsageText();

// Replaces the process with the relaunch command (no search of PATH: the program is taken as a
// path). Returns only when that failed.
void Relaunch(const std::vector<std::string>& inCommand);

} // namespace Updater
} // namespace Corvane
