#pragma once

#include "updatemanager/src/resources/ProductKey.h"

#include <cstddef>
#include <string>

namespace Corvane {
namespace UpdateManager {

// A download in progress is marked beside its file by a hidden file that names the process
// writing it (ProcessMark) and holds the product's key: ".<name>.download-<pid>-<start>" with
// "<type>/<sku>". The partial file of an earlier release that a run left when it ended half-way
// (killed, a crash, the power) is then told apart from another updater's download and from any
// other file, and removed once the product downloads a release of another name.
namespace DownloadMarks {

constexpr const char* kMarkTag = ".download-";

// Marks inFile as downloaded by this process for inKey.
void Mark(const std::string& inFile, const ProductKey& inKey);
// Removes this process's mark of inFile (its download ended: confirmed or cancelled).
void Unmark(const std::string& inFile);
// In the folder of inFile, the product's current installer: removes the marks of inKey whose
// process has ended and the files they mark, except inFile itself (a resume continues it) and
// files that a confirm file shows complete. Answers how many files went.
std::size_t RemoveAbandoned(const std::string& inFile, const ProductKey& inKey);

} // namespace DownloadMarks
} // namespace UpdateManager
} // namespace Corvane
