#pragma once

#include "basictools/logger/CLog.h"
#include "tests/support/CapturingSink.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace Corvane {
namespace WrapperLib {
namespace test {

// Collects every log line written while it lives, with the categories of this library lowered
// to debug so that info and notice lines are seen too.
class LogCapture : public testsupport::CapturingSink
{
public:
    // inMoreLevels: further "category level" lines, for tests of other categories.
    LogCapture(const std::string& inMoreLevels = std::string())
    {
        ApplyConfig("description debug\ninternal debug\nparameters debug\nmessage debug\nmidi debug\n"
                    "timing debug\n" +
                    inMoreLevels);
        mPrevious = CLog::getInstance()->mOutput.exchange(this);
    }

    ~LogCapture() override
    {
        CLog::getInstance()->mOutput.store(mPrevious);
        // Every category back to its default level.
        ApplyConfig("// defaults\n");
    }

    bool Contains(const std::string& inText) const { return Text().find(inText) != std::string::npos; }

    // Number of log lines holding the text.
    std::size_t Count(const std::string& inText) const { return LinesContaining(inText).size(); }

private:
    static void ApplyConfig(const std::string& inText)
    {
        char path[] = "/tmp/wrapperlib_logconf_XXXXXX";
        const int fd = mkstemp(path);
        if (fd < 0)
            return;
        close(fd);
        {
            std::ofstream conf(path);
            conf << inText;
        }
        CLog::getInstance()->LoadConfigFile(path, "", false);
        std::remove(path);
    }

    CLog::Output* mPrevious = nullptr;
};

} // namespace test
} // namespace WrapperLib
} // namespace Corvane
