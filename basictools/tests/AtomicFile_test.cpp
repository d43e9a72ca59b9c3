#include "basictools/AtomicFile.h"

#include "basictools/FileFaults.h"
#include "basictools/ProcessMark.h"
#include "basictools/tests/TestSupport.h"
#include "tests/support/FileFaultSweep.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>

namespace {
namespace AtomicFile_test {

using Corvane::ProcessMark;
namespace fs = std::filesystem;

// A pid no process has now: a child that has ended and been reaped.
long EndedPid()
{
    const pid_t child = fork();
    if (child == 0)
        std::_Exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

std::set<std::string> NamesIn(const std::string& inFolder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(inFolder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(ProcessMark, TellsARunningProcessFromAnEndedOneAndFromAReusedPid)
{
    const ProcessMark self = ProcessMark::OfThisProcess();
    EXPECT_EQ(self.mPid, static_cast<long>(getpid()));
    EXPECT_TRUE(self.IsRunning());
    EXPECT_FALSE((ProcessMark{self.mPid, self.mStartTicks + 1}.IsRunning())) << "the same pid, started later";
    EXPECT_FALSE((ProcessMark{EndedPid(), self.mStartTicks}.IsRunning()));

    EXPECT_EQ(ProcessMark::FromText(self.ToText())->ToText(), self.ToText());
    for (const char* text : {"", "12", "12-", "-12", "12-3-4", "12-x", "0-5", " 12-3", "99999999999999999999-1"})
        EXPECT_FALSE(ProcessMark::FromText(text)) << text;
}

// Which temporaries beside a file the next start removes: those of writers that have ended only,
// by this version's name or an earlier one's, and nothing else of the folder.
TEST(AtomicFile, TheNextStartRemovesOnlyTheTemporariesOfEndedWriters)
{
    testsupport::TempDir folder;
    const std::string target = folder / "plugin.pref.xml";
    testsupport::WriteFile(target, "<rootnode/>");
    const ProcessMark self = ProcessMark::OfThisProcess();
    const std::string ended = std::to_string(EndedPid());
    const std::string dead = ProcessMark{std::stol(ended), self.mStartTicks}.ToText();
    const std::string reused = ProcessMark{self.mPid, self.mStartTicks + 1}.ToText();

    const struct
    {
        std::string mName;
        bool mRemoved;
    } cases[] = {
        {".plugin.pref.xml.tmp-" + dead + "-0", true},
        {".plugin.pref.xml.tmp-" + reused + "-3", true},
        {".plugin.pref.xml.tmp-" + self.ToText() + "-1", false}, // a write of this process, under way
        {".plugin.pref.xml.tmp-" + ended + "-2", true},          // an earlier version's hidden name
        {"plugin.pref.xml.tmp." + ended + ".0", true},           // an earlier version's XML name
        {".plugin.pref.xml.tmp-" + std::to_string(self.mPid) + "-2", false},
        {".other.xml.tmp-" + dead + "-0", false},                 // another file's
        {".plugin.pref.xml.tmp-notes", false},
        {"plugin.pref.xml.tmp." + ended + ".0.kept", false},
        {"plugin.pref.xml.bak", false},
    };
    std::set<std::string> kept = {"plugin.pref.xml"};
    std::size_t removed = 0;
    for (const auto& c : cases)
    {
        testsupport::WriteFile(folder / c.mName, "half");
        if (c.mRemoved)
            ++removed;
        else
            kept.insert(c.mName);
    }
    fs::create_directory(folder / (".plugin.pref.xml.tmp-" + dead + "-9"));
    kept.insert(".plugin.pref.xml.tmp-" + dead + "-9");

    EXPECT_EQ(Corvane::RemoveAbandonedTemporariesOf(target), removed);
    EXPECT_EQ(NamesIn(folder.Path()), kept);
    EXPECT_EQ(testsupport::ReadFile(target), "<rootnode/>");

    // One file at a time, as a folder scan meets them: any target's name.
    const std::string other = folder / (".other.xml.tmp-" + dead + "-0");
    EXPECT_TRUE(Corvane::RemoveIfAbandonedTemporary(other));
    EXPECT_FALSE(Corvane::RemoveIfAbandonedTemporary(folder / (".plugin.pref.xml.tmp-" + self.ToText() + "-1")));
    EXPECT_FALSE(Corvane::RemoveIfAbandonedTemporary(target));
}

// Through every point of one write, for each kind of fault: the target is the former file or the
// new one, whole; a failed write answers the step and errno, and leaves nothing beside the target;
// a killed one leaves one temporary, which the next start removes.
TEST(AtomicFile, AWriteFaultedAtAnyPointKeepsTheFormerFileOrWritesTheNewOneWhole)
{
    using Corvane::FileFaults::EKind;
    using Step = Corvane::SAtomicWriteResult::EStep;
    testsupport::TempDir folder;
    const std::string target = folder / "list.xml";
    const std::string latter(4096, 'x');
    Corvane::SAtomicWriteResult result;
    const struct
    {
        EKind mKind;
        Step mStep;
        int mErrno;
    } kinds[] = {{EKind::kFailWrite, Step::kWrite, ENOSPC}, {EKind::kFailRename, Step::kRename, EACCES}, {EKind::kEnd, Step::kDone, 0}};
    for (const auto& kind : kinds)
    {
        const std::vector<std::string> table = testsupport::SweepFaultPoints(
            kind.mKind,
            {[&] { testsupport::WriteFile(target, "former"); },
             [&] {
                 result = Corvane::WriteFileAtomically(target, latter);
                 return result.Succeeded();
             },
             [&](const testsupport::SFaultRun& inRun) {
                 const std::string found = testsupport::ReadFile(target);
                 EXPECT_EQ(found, inRun.mFaulted ? "former" : latter);
                 if (inRun.mKind != EKind::kEnd)
                 {
                     EXPECT_EQ(result.mFailedStep, inRun.mFaulted ? kind.mStep : Step::kDone);
                     EXPECT_EQ(result.mErrno, inRun.mFaulted ? kind.mErrno : 0);
                 }
                 const std::size_t left = inRun.mKind == EKind::kEnd && inRun.mFaulted ? 1 : 0;
                 EXPECT_EQ(NamesIn(folder.Path()).size(), 1 + left);
                 EXPECT_EQ(Corvane::RemoveAbandonedTemporariesOf(target), left);
                 EXPECT_EQ(NamesIn(folder.Path()), std::set<std::string>{"list.xml"});
                 return found == latter ? "new file whole" : "former file intact";
             }});
        EXPECT_EQ(table.size(), kind.mKind == EKind::kEnd ? 3u : 2u) << Corvane::FileFaults::KindName(kind.mKind);
    }
}

// A folder whose listing fails keeps its temporaries for a later start.
TEST(AtomicFile, AFolderUnreadableForOneStartKeepsItsTemporariesForTheNext)
{
    testsupport::TempDir folder;
    const std::string target = folder / "plugin.pref.xml";
    testsupport::WriteFile(folder / (".plugin.pref.xml.tmp-" + std::to_string(EndedPid()) + "-0"), "half");
    Corvane::FileFaults::Arm(Corvane::FileFaults::From(Corvane::FileFaults::EKind::kFailFolderRead, 1, folder.Path()));
    EXPECT_EQ(Corvane::RemoveAbandonedTemporariesOf(target), 0u);
    Corvane::FileFaults::Disarm();
    EXPECT_EQ(Corvane::RemoveAbandonedTemporariesOf(target), 1u);
}

} // namespace AtomicFile_test
} // namespace
