#pragma once

// Small helpers shared by the foundation tests: temporary folders, environment overrides, a
// capturing log sink and a standard-output capture.
#include "basictools/logger/CLog.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with its content.
class TempDir
{
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tolva-test-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        mPath = pattern;
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return mPath; }
    // Path of an entry inside the folder.
    std::string operator/(const std::string& inRelative) const { return mPath + "/" + inRelative; }

private:
    std::string mPath;
};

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

// Sets (or, with nullopt, removes) an environment variable for the scope.
class ScopedEnv
{
public:
    ScopedEnv(const char* inName, std::optional<std::string> inValue) : mName(inName)
    {
        if (const char* old = std::getenv(inName))
            mOld = old;
        if (inValue)
            setenv(inName, inValue->c_str(), 1);
        else
            unsetenv(inName);
    }
    ~ScopedEnv()
    {
        if (mOld)
            setenv(mName.c_str(), mOld->c_str(), 1);
        else
            unsetenv(mName.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string mName;
    std::optional<std::string> mOld;
};

// Collects the lines handed to the logger's sink.
class CapturingSink : public CLog::Output
{
public:
    void Write(const std::string& inLine) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLines.push_back(inLine);
    }
    std::vector<std::string> Lines() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mLines;
    }
    // The lines that contain inText anywhere.
    std::vector<std::string> LinesContaining(const std::string& inText) const
    {
        std::vector<std::string> found;
        for (const std::string& line : Lines())
            if (line.find(inText) != std::string::npos)
                found.push_back(line);
        return found;
    }

private:
    mutable std::mutex mMutex;
    std::vector<std::string> mLines;
};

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
