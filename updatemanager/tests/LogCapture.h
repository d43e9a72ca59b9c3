/*
 * Sends the output of the shared CLog instance to a capturing sink while a LogCapture lives, so a
 * test can search what was logged. The logger outlives the object, so the destructor takes the
 * sink away again before it is destroyed. Captures must not overlap, because there is one output
 * pointer.
 */
#pragma once

#include "basictools/logger/CLog.h"
#include "tests/support/CapturingSink.h"
#include "tests/support/TempDir.h"

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace updatertest {

// Captures the logger's lines for the life of the object, with the named categories lowered to
// the given levels (the others keep the default, warning).
class LogCapture
{
public:
    explicit LogCapture(const std::vector<std::pair<std::string, std::string>>& inLevels = {})
    {
        SetLevels(inLevels);
        CSingleton<CLog>::getInstance()->mOutput = &mSink;
    }
    ~LogCapture()
    {
        CSingleton<CLog>::getInstance()->mOutput = nullptr;
        SetLevels({});
    }

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const testsupport::CapturingSink& Sink() const { return mSink; }
    bool Has(const std::string& inText) const { return !mSink.LinesContaining(inText).empty(); }
    std::string Text() const { return mSink.Text(); }

private:
    static void SetLevels(const std::vector<std::pair<std::string, std::string>>& inLevels)
    {
        testsupport::TempDir folder;
        const std::string path = folder / "log.conf";
        {
            // The inner block closes the stream, so the levels are on disk before LoadConfigFile()
            // reads them.
            std::ofstream conf(path);
            for (const auto& level : inLevels)
                conf << level.first << " " << level.second << "\n";
        }
        CSingleton<CLog>::getInstance()->LoadConfigFile(path, "", false);
    }

    testsupport::CapturingSink mSink;
};

} // namespace updatertest
