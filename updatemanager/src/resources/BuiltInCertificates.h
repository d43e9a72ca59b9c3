#pragma once

#include <string>
#include <vector>

namespace Corvane {
namespace UpdateManager {

// Certificate authorities the updater trusts besides the system's own list, as PEM texts. They
// are loaded from memory into the TLS context: no file is written for them.
const std::vector<std::string>& BuiltInCertificates();

} // namespace UpdateManager
} // namespace Corvane
