#include "processor/src/EngineLibraryPath.h"

#include "basictools/Resources.h"

#include <stdexcept>

namespace Corvane {
namespace Processor {

std::string EngineLibraryPath(const char* inFileName)
{
    const std::string name = inFileName ? inFileName : "";
    std::string folder;
    const bool found = !name.empty() && CSingleton<Resources>::getInstance()->FindFile(name, folder, true);
    // A relative folder would resolve against the host's working directory.
    if (!found || folder.empty() || folder.front() != '/')
        throw std::runtime_error("Failed to get an absolute path for: " + name);
    return folder + name;
}

} // namespace Processor
} // namespace Corvane
