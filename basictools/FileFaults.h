#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

// The one place where tests inject faults into the product's file writers. Every writer passes
// its writes, renames and folder listings through a point here; unarmed, a point costs one
// atomic load and lets the operation go on. Armed with a plan, the n-th point of the planned kind
// fails with the errno a full disk or an unreadable folder gives, or the process ends there by
// SIGKILL as kill -9 or a power cut would end it.
namespace Corvane {
namespace FileFaults {

enum class EKind
{
    kFailWrite,      // the write fails with ENOSPC (no space left)
    kFailRename,     // the rename fails with EACCES
    kFailFolderRead, // the listing fails with EACCES (a folder unreadable for one start)
    kEnd             // SIGKILL at the n-th write or rename (a write ended half-way through its bytes)
};

struct SPlan
{
    EKind mKind = EKind::kFailWrite;
    // The n-th point of the kind, counting from 1 after arming; with mAndLater, every one from it.
    long mAt = 1;
    bool mAndLater = false;
    // When set, only points on this path or below it count.
    std::string mPath;
};

// The n-th point of the kind; every one from the n-th.
inline SPlan At(EKind inKind, long inPoint, std::string inPath = {})
{
    return SPlan{inKind, inPoint, false, std::move(inPath)};
}
inline SPlan From(EKind inKind, long inPoint, std::string inPath = {})
{
    return SPlan{inKind, inPoint, true, std::move(inPath)};
}

// Child processes are armed by this variable, read at their first point: "<kind> <n>[+] [<path>]"
// with the kinds "fail-write", "fail-rename", "fail-folder-read" and "end"
// (e.g. "end 3", "fail-folder-read 1+ /home/u/Presets/User/Bank A").
constexpr const char* kPlanVariable = "TOLVA_TEST_FILE_FAULT";

std::optional<SPlan> ParsePlan(const std::string& inText);
std::string PlanText(const SPlan& inPlan);
const char* KindName(EKind inKind);

// In-process tests arm and disarm directly; arming restarts the counts.
void Arm(const SPlan& inPlan);
void Disarm();
// Since arming: the points that counted for the plan, and how many of them were faulted.
long PointsCounted();
long FaultsInjected();

// The points. Each answers 0 for the operation to go on, or the errno it fails with. At a write
// the process is to end at, inWriteSome runs first (it writes part of the bytes).
int AtWrite(const std::string& inPath, const std::function<void()>& inWriteSome = {});
int AtRename(const std::string& inFrom, const std::string& inTo);
int AtFolderRead(const std::string& inFolder);

} // namespace FileFaults
} // namespace Corvane
