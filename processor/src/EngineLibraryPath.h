#pragma once

#include <string>

namespace Corvane {
namespace Processor {

// Absolute path of the engine library file inFileName, found through this library's resource
// search list. Throws std::runtime_error "Failed to get an absolute path for: " + name when no
// absolute folder holds it: the working directory is never searched.
std::string EngineLibraryPath(const char* inFileName);

} // namespace Processor
} // namespace Corvane
