#pragma once

#include "basictools/logger/CLog.h"
#include "tests/support/CapturingSink.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/TempDir.h"

#include <fstream>
#include <optional>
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

// The test's own user folders (testsupport::ScopedHome), with TOLVA_SQLITE_LIBRARY cleared.
class ScopedHome : public testsupport::ScopedHome
{
    testsupport::ScopedEnv mLibrary{"TOLVA_SQLITE_LIBRARY", std::nullopt};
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
