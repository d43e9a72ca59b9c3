#pragma once

// Images are cached by the path a description gives: a fixture that writes its own pictures
// names them under a folder of its own, so that no test draws another's.
#include <string>

namespace testsupport {
namespace gui {

// "<stem><n>/", n counting up within the process.
inline std::string UniqueImageFolder(const std::string& inStem)
{
    static int sCount = 0;
    return inStem + std::to_string(++sCount) + "/";
}

} // namespace gui
} // namespace testsupport
