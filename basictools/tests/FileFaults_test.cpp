/*
 * Plans for faults in file work are parsed from a short text, armed, and then asked at a write, a
 * rename or a folder listing whether that point should fail. The armed plan and its count of
 * points are shared by the calls that follow, so a run arms, passes its points in order, reads the
 * count and disarms. An answer is 0 or an errno. A plan of the kind that ends the process kills it
 * instead, so its test runs in a forked child that reports through a pipe.
 */
#include "basictools/FileFaults.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

namespace {
namespace FileFaults_test {

using namespace Corvane::FileFaults;

TEST(FileFaults, PlansReadBackAsWrittenAndMalformedOnesAreRefused)
{
    const struct
    {
        const char* mText;
        std::optional<SPlan> mPlan;
    } cases[] = {
        {"fail-write 3", SPlan{EKind::kFailWrite, 3, false, ""}},
        {"fail-rename 1+", SPlan{EKind::kFailRename, 1, true, ""}},
        {"fail-folder-read 2+ /home/u/Presets/User/Bank A",
         SPlan{EKind::kFailFolderRead, 2, true, "/home/u/Presets/User/Bank A"}},
        {"end 12 /tmp/x", SPlan{EKind::kEnd, 12, false, "/tmp/x"}},
        {"", std::nullopt},
        {"end", std::nullopt},
        {"end 0", std::nullopt},
        {"end -1", std::nullopt},
        {"end x", std::nullopt},
        {"end 3x", std::nullopt},
        {"end 3 ", std::nullopt},
        {"fail-read 1", std::nullopt},
        {"fail-writes 1", std::nullopt},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mText);
        const std::optional<SPlan> plan = ParsePlan(c.mText);
        // Must stop the test on a mismatch: the comparisons below dereference both optionals.
        ASSERT_EQ(plan.has_value(), c.mPlan.has_value());
        if (!plan)
            continue;
        EXPECT_EQ(plan->mKind, c.mPlan->mKind);
        EXPECT_EQ(plan->mAt, c.mPlan->mAt);
        EXPECT_EQ(plan->mAndLater, c.mPlan->mAndLater);
        EXPECT_EQ(plan->mPath, c.mPlan->mPath);
        // The text has to come back exactly, so "fail-rename 1+" keeps its plus sign and a plan
        // without a path gains no trailing space.
        EXPECT_EQ(PlanText(*plan), c.mText);
    }
}

// Which points of a sequence a plan faults: its kind's points only, on its path or below it, the
// n-th one or every one from it; the errno is the kind's.
TEST(FileFaults, APlanFaultsItsOwnPointsOnly)
{
    enum EOp
    {
        W,
        R,
        L
    };
    // Passes the points to one armed plan in the given order and returns an answer for each,
    // followed by the count, which is read while the plan is still armed.
    const auto run = [](const SPlan& inPlan, const std::vector<std::pair<EOp, std::string>>& inPoints) {
        Arm(inPlan);
        std::vector<int> answers;
        for (const auto& [operation, path] : inPoints)
            answers.push_back(operation == W   ? AtWrite(path)
                              : operation == R ? AtRename(path + ".tmp", path)
                                               : AtFolderRead(path));
        const long counted = PointsCounted();
        Disarm();
        answers.push_back(static_cast<int>(counted));
        return answers;
    };
    // The paths test where a folder ends: "/p/ab" lies below "/p", while "/pq" only begins with
    // the same letters. A plan on listings below "/p" therefore faults the listings of "/p" and
    // "/p/ab", passes "/pq" by and counts 2.
    const std::vector<std::pair<EOp, std::string>> points{
        {W, "/p/a"}, {L, "/p"}, {R, "/p/a"}, {W, "/p/b"}, {W, "/q/a"}, {R, "/p/b"}, {L, "/p/ab"}, {L, "/pq"}};
    const struct
    {
        const char* mWhat;
        SPlan mPlan;
        std::vector<int> mAnswers; // the last one: how many points counted
    } cases[] = {
        {"the second write", At(EKind::kFailWrite, 2), {0, 0, 0, ENOSPC, 0, 0, 0, 0, 3}},
        {"every write from the second", From(EKind::kFailWrite, 2), {0, 0, 0, ENOSPC, ENOSPC, 0, 0, 0, 3}},
        {"the first rename", At(EKind::kFailRename, 1), {0, 0, EACCES, 0, 0, 0, 0, 0, 2}},
        {"every listing below /p", From(EKind::kFailFolderRead, 1, "/p"), {0, EACCES, 0, 0, 0, 0, EACCES, 0, 2}},
        {"writes below /q", At(EKind::kFailWrite, 1, "/q"), {0, 0, 0, 0, ENOSPC, 0, 0, 0, 1}},
        {"a write past the last", At(EKind::kFailWrite, 4), {0, 0, 0, 0, 0, 0, 0, 0, 3}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        EXPECT_EQ(run(c.mPlan, points), c.mAnswers);
    }
    EXPECT_EQ(AtWrite("/p/a"), 0) << "disarmed";
}

// Ending counts writes and renames, not listings; a write ends once part of its bytes is written.
TEST(FileFaults, EndingKillsAtTheNthWriteOrRenameAfterWritingPartOfTheBytes)
{
    // Answers "<killed> <bytes the write wrote first>".
    const auto endsAt = [](long inPoint) {
        int written[2];
        EXPECT_EQ(pipe(written), 0);
        const pid_t child = fork();
        if (child == 0)
        {
            close(written[0]);
            Arm(At(EKind::kEnd, inPoint));
            AtFolderRead("/p");
            // The callback runs only when the process ends at this write: ending at point 2 leaves
            // the pipe empty.
            AtWrite("/p/a", [&] { EXPECT_EQ(write(written[1], "half", 4), 4); });
            AtRename("/p/a.tmp", "/p/a");
            // Leaves at once, so the child does not go on to run the rest of the test program.
            std::_Exit(0);
        }
        // While the parent held its own write end open, read would wait forever for a child that
        // wrote nothing.
        close(written[1]);
        char bytes[8] = {};
        const ssize_t count = read(written[0], bytes, sizeof bytes);
        close(written[0]);
        int status = 0;
        waitpid(child, &status, 0);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        return std::to_string(killed) + " " + std::string(bytes, count > 0 ? static_cast<std::size_t>(count) : 0);
    };
    // The listing comes first but takes no number: point 1 is the write, point 2 the rename, and
    // point 3 is never reached, so that child exits normally.
    EXPECT_EQ(endsAt(1), "1 half");
    EXPECT_EQ(endsAt(2), "1 ");
    EXPECT_EQ(endsAt(3), "0 ");
}

} // namespace FileFaults_test
} // namespace
