#pragma once

#include "basictools/logger/CLog.h"
#include "tests/support/CapturingSink.h"
#include "tests/support/TempDir.h"

#include <stdlib.h>

#include <fstream>
#include <string>
#include <unistd.h>

namespace Corvane {
namespace JuceCorvaneLib {
namespace test {

// Collects log lines while it lives; category "database" is lowered to notice so that the
// executed statements are seen too.
class DatabaseLog : public testsupport::CapturingSink
{
public:
    // With statements: the category (by default "database") down to inLevel ("notice" shows every
    // statement).
    explicit DatabaseLog(bool inWithStatements = false, const std::string& inLevel = "notice",
                         const std::string& inCategory = "database")
    {
        if (inWithStatements)
            Configure(inCategory + " " + inLevel + "\n");
        mPrevious = CLog::getInstance()->mOutput.exchange(this);
    }
    ~DatabaseLog() override
    {
        CLog::getInstance()->mOutput.store(mPrevious);
        Configure("// defaults\n");
    }
    bool Contains(const std::string& inText) const { return Text().find(inText) != std::string::npos; }
    std::size_t Count(const std::string& inText) const { return LinesContaining(inText).size(); }

private:
    static void Configure(const std::string& inText)
    {
        testsupport::TempDir folder;
        const std::string path = folder / "log.conf";
        std::ofstream(path) << inText;
        CLog::getInstance()->LoadConfigFile(path, "", false);
    }
    CLog::Output* mPrevious = nullptr;
};

// HOME and XDG_DATA_HOME in a temporary folder while it lives, so nothing is read from or written
// to the user's folders; TOLVA_SQLITE_LIBRARY is cleared.
class ScopedHome
{
public:
    ScopedHome()
    {
        Save("HOME", mHome);
        Save("XDG_DATA_HOME", mData);
        Save("TOLVA_SQLITE_LIBRARY", mLibrary);
        ::setenv("HOME", mFolder.Path().c_str(), 1);
        ::setenv("XDG_DATA_HOME", (mFolder / "data").c_str(), 1);
        ::unsetenv("TOLVA_SQLITE_LIBRARY");
    }
    ~ScopedHome()
    {
        Restore("HOME", mHome);
        Restore("XDG_DATA_HOME", mData);
        Restore("TOLVA_SQLITE_LIBRARY", mLibrary);
    }
    const testsupport::TempDir& Folder() const { return mFolder; }

private:
    struct SSaved
    {
        bool mSet = false;
        std::string mValue;
    };
    static void Save(const char* inName, SSaved& outSaved)
    {
        const char* value = ::getenv(inName);
        outSaved.mSet = value != nullptr;
        outSaved.mValue = value ? value : "";
    }
    static void Restore(const char* inName, const SSaved& inSaved)
    {
        if (inSaved.mSet)
            ::setenv(inName, inSaved.mValue.c_str(), 1);
        else
            ::unsetenv(inName);
    }
    testsupport::TempDir mFolder;
    SSaved mHome;
    SSaved mData;
    SSaved mLibrary;
};

inline void WriteFile(const std::string& inPath, const std::string& inBytes)
{
    std::ofstream(inPath, std::ios::binary | std::ios::trunc) << inBytes;
}

inline std::string ReadFile(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace test
} // namespace JuceCorvaneLib
} // namespace Corvane
