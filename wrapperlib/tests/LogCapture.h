#pragma once

#include "basictools/logger/CLog.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace Corvane {
namespace WrapperLib {
namespace test {

// Collects every log line written while it lives, with the categories of this library lowered
// to debug so that info and notice lines are seen too.
class LogCapture : public CLog::Output
{
public:
    LogCapture()
    {
        ApplyConfig("description debug\ninternal debug\nparameters debug\nmessage debug\nmidi debug\n"
                    "timing debug\n");
        mPrevious = CLog::getInstance()->mOutput.exchange(this);
    }

    ~LogCapture() override
    {
        CLog::getInstance()->mOutput.store(mPrevious);
        // Every category back to its default level.
        ApplyConfig("// defaults\n");
    }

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

    std::string Text() const
    {
        std::string text;
        for (const std::string& line : Lines())
            text += line;
        return text;
    }

    bool Contains(const std::string& inText) const { return Text().find(inText) != std::string::npos; }

    // Number of log lines holding the text.
    std::size_t Count(const std::string& inText) const
    {
        std::size_t count = 0;
        for (const std::string& line : Lines())
            if (line.find(inText) != std::string::npos)
                ++count;
        return count;
    }

    void Clear()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLines.clear();
    }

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

    mutable std::mutex mMutex;
    std::vector<std::string> mLines;
    CLog::Output* mPrevious = nullptr;
};

} // namespace test
} // namespace WrapperLib
} // namespace Corvane
