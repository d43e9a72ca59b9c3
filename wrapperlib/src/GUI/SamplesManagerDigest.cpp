// The samples manager's MD5 digests, over POCO. UBSan's vptr check would make this file read
// POCO's type information when the plug-in is loaded, which loads POCO only for the first digest
// (cmake/TolvaLazyLibraries.cmake): the file is compiled without that check.

#include "wrapperlib/src/GUI/SamplesManager.h"

#include <Poco/DigestEngine.h>
#include <Poco/MD5Engine.h>

#include <fstream>

namespace Corvane::WrapperLib {

std::string SamplesManager::ComputeMD5(std::istream& inStream)
{
    Poco::MD5Engine engine;
    char block[8192];
    for (;;)
    {
        inStream.read(block, sizeof(block));
        const std::streamsize count = inStream.gcount();
        if (count <= 0)
            break;
        engine.update(block, static_cast<unsigned>(count));
    }
    return Poco::DigestEngine::digestToHex(engine.digest());
}

std::string SamplesManager::ComputeMD5(const std::string& inFilePath)
{
    std::ifstream file(inFilePath, std::ios::binary);
    if (!file)
    {
        Poco::MD5Engine engine;
        return Poco::DigestEngine::digestToHex(engine.digest());
    }
    return ComputeMD5(file);
}

} // namespace Corvane::WrapperLib
