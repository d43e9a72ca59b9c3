#pragma once

// Small helpers shared by the foundation tests: files, a standard-output capture and a configured
// logger; temporary folders, environment overrides and the capturing sink come from tests/support.
#include "basictools/logger/CLog.h"
#include "tests/support/CapturingSink.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>

namespace testsupport {

inline void WriteFile(const std::string& inPath, const std::string& inContent)
{
    std::filesystem::create_directories(std::filesystem::path(inPath).parent_path());
    std::ofstream file(inPath, std::ios::binary | std::ios::trunc);
    file << inContent;
    if (!file)
        throw std::runtime_error("cannot write " + inPath);
}

inline std::string ReadFile(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Redirects std::cout into a string for the scope.
class CoutCapture
{
public:
    CoutCapture() : mOld(std::cout.rdbuf(mBuffer.rdbuf())) {}
    ~CoutCapture() { std::cout.rdbuf(mOld); }
    CoutCapture(const CoutCapture&) = delete;
    CoutCapture& operator=(const CoutCapture&) = delete;
    std::string Text() const { return mBuffer.str(); }

private:
    std::ostringstream mBuffer;
    std::streambuf* mOld;
};

// A logger configured from the given "log.conf" text (written to inDir), with inSink attached.
inline CLog* ConfiguredLogger(const TempDir& inDir, const std::string& inConf, CLog::Output* inSink)
{
    const std::string confPath = inDir / "log.conf";
    WriteFile(confPath, inConf);
    CLog* log = CSingleton<CLog>::getInstance();
    log->LoadConfigFile(confPath, std::string(), false);
    log->mOutput = inSink;
    return log;
}

} // namespace testsupport
