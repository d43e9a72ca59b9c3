/*
 * Installs itself as the assertion sink for its lifetime and copies each incoming report into a
 * vector that a test can query or empty. One mutex guards that vector, so reports may arrive from
 * other threads during a query. Nested captures must end in reverse order of creation, because
 * each puts back the sink it found.
 */
#pragma once

#include "engine/libraries/core/core_Assertion.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

// Collects every assertion report while in scope; restores the previous sink afterwards.
class ScopedAssertionCapture : public core::AssertionSink
{
public:
    ScopedAssertionCapture() : mPrevious(core::setAssertionSink(this)) {}
    ~ScopedAssertionCapture() override { core::setAssertionSink(mPrevious); }

    ScopedAssertionCapture(const ScopedAssertionCapture&) = delete;
    ScopedAssertionCapture& operator=(const ScopedAssertionCapture&) = delete;

    void onAssertion(const core::AssertionReport& inReport) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mReports.push_back(inReport);
    }

    std::vector<core::AssertionReport> reports() const
    {
        // The copy is made under the lock, so the caller can walk it while new reports arrive.
        std::lock_guard<std::mutex> lock(mMutex);
        return mReports;
    }

    std::size_t count() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mReports.size();
    }

    // True when a report came from this file (a suffix of the reported path) and line.
    bool hasReport(const std::string& inFile, int inLine) const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return std::any_of(mReports.begin(), mReports.end(), [&](const core::AssertionReport& r) {
            // The size test keeps the offset below from wrapping: a 5-character name against a
            // 20-character path compares from position 15.
            return r.mLine == inLine && r.mFile.size() >= inFile.size() &&
                   r.mFile.compare(r.mFile.size() - inFile.size(), inFile.size(), inFile) == 0;
        });
    }

    void clear()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mReports.clear();
    }

private:
    core::AssertionSink* mPrevious;
    mutable std::mutex mMutex;
    std::vector<core::AssertionReport> mReports;
};
