#include "updatemanager/src/resources/Check.h"

#include <Poco/DigestStream.h>
#include <Poco/MD5Engine.h>

#include <cctype>
#include <fstream>
#include <sys/stat.h>
#include <vector>

namespace Corvane {
namespace UpdateManager {
namespace Check {

std::int64_t ComputeSize(const std::string& inPath)
{
    struct stat info{};
    if (stat(inPath.c_str(), &info) != 0)
        return 0;
    return static_cast<std::int64_t>(info.st_size);
}

std::string ComputeChecksum(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::in | std::ios::binary);
    if (!file.is_open())
        return std::string();
    Poco::MD5Engine engine;
    Poco::DigestOutputStream digest(engine);
    std::vector<char> block(8192);
    while (file)
    {
        file.read(block.data(), static_cast<std::streamsize>(block.size()));
        const std::streamsize count = file.gcount();
        if (count <= 0)
            break;
        digest.write(block.data(), count);
    }
    digest.flush();
    return Poco::DigestEngine::digestToHex(engine.digest());
}

bool IsMd5Text(const std::string& inChecksum)
{
    if (inChecksum.size() != 32)
        return false;
    for (const char c : inChecksum)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

} // namespace Check
} // namespace UpdateManager
} // namespace Corvane
