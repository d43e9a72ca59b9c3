#pragma once

// Payloads the updater's tests publish on the fixture server: their checksums and zip archives.

#include "ziptool/src/ZipFile.h"

#include <Poco/DigestEngine.h>
#include <Poco/MD5Engine.h>

#include <sstream>
#include <string>

namespace updatertest {

inline std::string Md5(const std::string& inBytes)
{
    Poco::MD5Engine engine;
    engine.update(inBytes);
    return Poco::DigestEngine::digestToHex(engine.digest());
}

// A zip archive holding one file.
inline std::string ZipBytes(const std::string& inName, const std::string& inContent)
{
    Corvane::ZipFile zip;
    std::istringstream content(inContent);
    zip.AddFile(inName, content);
    std::ostringstream bytes;
    Corvane::ZipFile::Write(bytes, zip);
    return bytes.str();
}

} // namespace updatertest
