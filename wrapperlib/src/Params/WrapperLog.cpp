/*
 * Reduces a path to what follows its last '/': "a/b.cpp" gives "b.cpp", and null gives an empty
 * string.
 */
#include "wrapperlib/src/Params/WrapperLog.h"

#include <cstring>

namespace Corvane {
namespace WrapperLib {
namespace wlog {

const char* BaseName(const char* inPath)
{
    if (!inPath)
        return "";
    const char* slash = std::strrchr(inPath, '/');
    return slash ? slash + 1 : inPath;
}

} // namespace wlog
} // namespace WrapperLib
} // namespace Corvane
