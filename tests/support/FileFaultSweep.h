#pragma once

// Runs one save of a writer through every point of one fault kind (basictools/FileFaults.h):
// n = 1, 2, ... until a run completes without reaching its n-th point. A failing kind runs the
// save in this process; "end" runs it in a forked child that the point kills with SIGKILL. After
// each run the test looks at what the next start finds, checks it and names it for the table
// the sweep prints and answers.

#include "basictools/FileFaults.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct SFaultRun
{
    Corvane::FileFaults::EKind mKind;
    long mPoint;
    // Whether the n-th point was reached (the fault happened, or the process was killed there).
    bool mFaulted;
    // What the save answered; none when the process was killed.
    std::optional<bool> mSaved;
};

struct SFaultSweep
{
    SFaultSweep(std::function<void()> inPrepare, std::function<bool()> inSave,
                std::function<std::string(const SFaultRun&)> inNextStart, std::string inPath = {})
        : mPrepare(std::move(inPrepare))
        , mSave(std::move(inSave))
        , mNextStart(std::move(inNextStart))
        , mPath(std::move(inPath))
    {
    }

    // Puts the files back as they were before the save (called before every run).
    std::function<void()> mPrepare;
    // The save; answers whether it reported success.
    std::function<bool()> mSave;
    // The next start after the run: checks what it finds and says it in a few words.
    std::function<std::string(const SFaultRun&)> mNextStart;
    // Only points on this path or below it count (FileFaults::SPlan::mPath).
    std::string mPath;
    // A bound on the points of one save, so that a save that never completes ends the sweep.
    long mMaxPoints = 400;
    // When set, an "end" run is a program of its own, started with the plan's text for
    // FileFaults::kPlanVariable; answers its wait status (exit 0: the save completed and
    // succeeded, 1: it completed and failed).
    std::function<int(const std::string& inPlanText)> mStartChild;
};

inline std::optional<int> ForkedSave(const Corvane::FileFaults::SPlan& inPlan, const SFaultSweep& inSweep);

// Runs the save at point inPoint: answers the run's outcome, or none when the child ended in
// another way than by the point or by completing (already reported as a failure).
inline std::optional<SFaultRun> RunAtPoint(Corvane::FileFaults::EKind inKind, long inPoint, const SFaultSweep& inSweep)
{
    using Corvane::FileFaults::EKind;
    const Corvane::FileFaults::SPlan plan = Corvane::FileFaults::At(inKind, inPoint, inSweep.mPath);
    if (inKind != EKind::kEnd)
    {
        Corvane::FileFaults::Arm(plan);
        const bool saved = inSweep.mSave();
        const bool faulted = Corvane::FileFaults::FaultsInjected() > 0;
        Corvane::FileFaults::Disarm();
        return SFaultRun{inKind, inPoint, faulted, saved};
    }
    int status = 0;
    if (inSweep.mStartChild)
        status = inSweep.mStartChild(Corvane::FileFaults::PlanText(plan));
    else if (const std::optional<int> forked = ForkedSave(plan, inSweep))
        status = *forked;
    else
        return std::nullopt;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return SFaultRun{inKind, inPoint, true, std::nullopt};
    if (WIFEXITED(status) && WEXITSTATUS(status) <= 1)
        return SFaultRun{inKind, inPoint, false, WEXITSTATUS(status) == 0};
    ADD_FAILURE() << "the save's child at point " << inPoint << " ended with status " << status;
    return std::nullopt;
}

// Runs the save in a forked child armed with inPlan; its wait status.
inline std::optional<int> ForkedSave(const Corvane::FileFaults::SPlan& inPlan, const SFaultSweep& inSweep)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0)
    {
        ::alarm(120);
        Corvane::FileFaults::Arm(inPlan);
        bool saved = false;
        try
        {
            saved = inSweep.mSave();
        }
        catch (...)
        {
            std::_Exit(4);
        }
        std::_Exit(saved ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
    {
        ADD_FAILURE() << "no child for point " << inPlan.mAt;
        return std::nullopt;
    }
    return status;
}

// The sweep's table, one "<n>: <found>" per point, the last one the save that completed.
inline std::vector<std::string> SweepFaultPoints(Corvane::FileFaults::EKind inKind, const SFaultSweep& inSweep)
{
    std::vector<std::string> table;
    for (long point = 1; point <= inSweep.mMaxPoints; ++point)
    {
        SCOPED_TRACE(std::string(Corvane::FileFaults::KindName(inKind)) + " at point " + std::to_string(point));
        inSweep.mPrepare();
        const std::optional<SFaultRun> run = RunAtPoint(inKind, point, inSweep);
        if (!run)
            break;
        table.push_back(std::to_string(point) + (run->mFaulted ? ": " : " (not reached): ") + inSweep.mNextStart(*run));
        if (!run->mFaulted)
        {
            EXPECT_GT(point, 1) << "the save passed no point of this kind";
            std::string line = std::string("[ sweep    ] ") + Corvane::FileFaults::KindName(inKind) + ":";
            for (const std::string& row : table)
                line += "\n               " + row;
            std::printf("%s\n", line.c_str());
            return table;
        }
        if (::testing::Test::HasFatalFailure())
            return table;
    }
    ADD_FAILURE() << "the save did not complete within " << inSweep.mMaxPoints << " points";
    return table;
}

} // namespace testsupport
