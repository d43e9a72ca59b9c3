#pragma once

#include <cstdint>
#include <string>

namespace Corvane {
namespace UpdateManager {
namespace Check {

// The file's size in bytes; 0 when it does not exist or cannot be read.
std::int64_t ComputeSize(const std::string& inPath);

// MD5 of the file's bytes as 32 lower-case hexadecimal digits; "" when the file does not exist.
std::string ComputeChecksum(const std::string& inPath);

// Whether inChecksum has the form of an MD5 digest: 32 hexadecimal digits.
bool IsMd5Text(const std::string& inChecksum);

} // namespace Check
} // namespace UpdateManager
} // namespace Corvane
