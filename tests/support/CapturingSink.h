/*
 * Buffers written lines under one mutex and gives readers copies, so a test can inspect the log
 * while other threads still write.
 */
#pragma once

#include "basictools/logger/CLog.h"

#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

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
        // Walks the copy Lines() returns, with the mutex already released; holding mMutex around
        // this call would lock a non-recursive mutex twice.
        for (const std::string& line : Lines())
            if (line.find(inText) != std::string::npos)
                found.push_back(line);
        return found;
    }
    // Every line, one after the other.
    std::string Text() const
    {
        std::string text;
        // Adds no separator: "a" then "b" gives "ab".
        for (const std::string& line : Lines())
            text += line;
        return text;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLines.clear();
    }

private:
    // Mutable because the const readers lock it too.
    mutable std::mutex mMutex;
    std::vector<std::string> mLines;
};

} // namespace testsupport
