#pragma once

#include <cstdint>
#include <string>

// The host application recognised from the path of the running executable: a type number with a
// display name per type, 0 when no host is recognised.
namespace Corvane {

using HostType = std::uint32_t;

// Full path of the running executable; "" (and "GetHostFullPath failed" on the standard error
// stream) when the system does not give it.
std::string GetHostFullPath();

// The type of the host whose executable lies at inExecutablePath: the first known text found in
// the path or in its file name, ASCII letter case ignored.
HostType DetectHostType(const std::string& inExecutablePath);
HostType DetectHostType();

// The type's display name; for 0, 8 and unknown numbers the executable's file name.
std::string GetHostTypeName(HostType inType, const std::string& inExecutablePath);
std::string GetHostTypeName(HostType inType);

} // namespace Corvane
