/*
 * Decides at each write, rename or folder listing whether it goes on, fails or ends the process.
 * The three point functions all lead to Pass, which reads the environment variable once, returns
 * early when nothing is armed, and otherwise matches and counts the point against the single
 * stored plan. Plan and counts share one mutex, while sArmed repeats outside it whether a plan
 * exists. Arm and Disarm replace the plan and set both counts back to zero.
 */
#include "basictools/FileFaults.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace Corvane {
namespace FileFaults {

namespace {

// Serves ParsePlan and KindName alike, so a printed name reads back as the same kind. A kind
// without a row here could not be parsed and would print as "?".
constexpr struct
{
    EKind mKind;
    const char* mName;
} kKindNames[] = {
    {EKind::kFailWrite, "fail-write"},
    {EKind::kFailRename, "fail-rename"},
    {EKind::kFailFolderRead, "fail-folder-read"},
    {EKind::kEnd, "end"},
};

// The operation a point stands for; a plan to end counts writes and renames.
enum class EOperation
{
    kWrite,
    kRename,
    kFolderRead
};

struct SState
{
    std::mutex mMutex;
    std::optional<SPlan> mPlan;
    long mCounted = 0;
    long mInjected = 0;
};

// Built on first use, so a point reached during the static initialisation of another source file
// finds it ready.
SState& State()
{
    static SState sState;
    return sState;
}

std::atomic<bool> sArmed{false};
std::once_flag sVariableRead;

void Install(const std::optional<SPlan>& inPlan)
{
    SState& state = State();
    std::lock_guard<std::mutex> lock(state.mMutex);
    state.mPlan = inPlan;
    state.mCounted = 0;
    state.mInjected = 0;
    // Set while the lock is held, so two threads that install at once cannot leave the flag at
    // odds with the plan.
    sArmed.store(inPlan.has_value(), std::memory_order_release);
}

void ReadVariableOnce()
{
    std::call_once(sVariableRead, [] {
        const char* text = std::getenv(kPlanVariable);
        // A variable that is set but empty means no plan, not a malformed one.
        if (text == nullptr || *text == '\0')
            return;
        const std::optional<SPlan> plan = ParsePlan(text);
        if (!plan)
        {
            // A test that meant to inject a fault must not pass because none was.
            std::fprintf(stderr, "%s=\"%s\" is no fault plan\n", kPlanVariable, text);
            std::abort();
        }
        // Install is called directly because Arm would enter call_once on the same flag from
        // within its own callable.
        Install(plan);
    });
}

// Compares text only; links and ".." are not resolved. The folder "/u/Bank" takes in "/u/Bank" and
// "/u/Bank/a" but not "/u/Bank2", because the next character must be a slash. An empty folder
// matches every path.
bool IsAtOrBelow(const std::string& inPath, const std::string& inFolder)
{
    return inFolder.empty() || inPath == inFolder ||
           (inPath.size() > inFolder.size() && inPath.compare(0, inFolder.size(), inFolder) == 0 &&
            (inFolder.back() == '/' || inPath[inFolder.size()] == '/'));
}

bool Counts(EKind inKind, EOperation inOperation)
{
    switch (inKind)
    {
        case EKind::kFailWrite: return inOperation == EOperation::kWrite;
        case EKind::kFailRename: return inOperation == EOperation::kRename;
        case EKind::kFailFolderRead: return inOperation == EOperation::kFolderRead;
        // One WriteFileAtomically passes a write and then a rename: "end 1" therefore stops it
        // with half the bytes written, and "end 2" with a complete temporary and the old target.
        case EKind::kEnd: return inOperation != EOperation::kFolderRead;
    }
    return false;
}

int ErrnoOf(EKind inKind)
{
    return inKind == EKind::kFailWrite ? ENOSPC : EACCES;
}

int Pass(EOperation inOperation, const std::string& inPath, const std::string& inOtherPath,
         const std::function<void()>& inBeforeEnding)
{
    ReadVariableOnce();
    if (!sArmed.load(std::memory_order_acquire))
        return 0;
    SState& state = State();
    std::unique_lock<std::mutex> lock(state.mMutex);
    // The plan is looked at again under the lock, since Disarm may have run after sArmed was read.
    // A rename counts when either of its two paths lies within the plan's path.
    if (!state.mPlan || !Counts(state.mPlan->mKind, inOperation) ||
        !(IsAtOrBelow(inPath, state.mPlan->mPath) ||
          (!inOtherPath.empty() && IsAtOrBelow(inOtherPath, state.mPlan->mPath))))
        return 0;
    // With mAt 3, points 1 and 2 go on, 3 is faulted and 4 goes on again, unless mAndLater is set,
    // which faults 4 and all after it.
    const long point = ++state.mCounted;
    if (point != state.mPlan->mAt && !(state.mPlan->mAndLater && point > state.mPlan->mAt))
        return 0;
    ++state.mInjected;
    if (state.mPlan->mKind != EKind::kEnd)
        return ErrnoOf(state.mPlan->mKind);
    // Released before the caller's function runs, as a point reached from inside it would wait for
    // this same mutex forever.
    lock.unlock();
    if (inBeforeEnding)
        inBeforeEnding();
    kill(getpid(), SIGKILL);
    // SIGKILL cannot be caught; the pause only covers its delivery.
    for (;;)
        pause();
}

} // namespace

// "fail-write 2+ /tmp/a b" gives the kind, mAt 2, mAndLater and the path "/tmp/a b"; everything
// after the second space is the path, so it may contain spaces. "end", "end 0", "end 2x" and "end
// 2 " with nothing after the space are refused.
std::optional<SPlan> ParsePlan(const std::string& inText)
{
    const std::size_t kindEnd = inText.find(' ');
    if (kindEnd == std::string::npos)
        return std::nullopt;
    SPlan plan;
    bool known = false;
    for (const auto& entry : kKindNames)
        if (inText.compare(0, kindEnd, entry.mName) == 0 && std::char_traits<char>::length(entry.mName) == kindEnd)
        {
            plan.mKind = entry.mKind;
            known = true;
        }
    const char* number = inText.data() + kindEnd + 1;
    const char* end = inText.data() + inText.size();
    const auto [next, error] = std::from_chars(number, end, plan.mAt);
    if (!known || error != std::errc() || next == number || plan.mAt < 1)
        return std::nullopt;
    const char* rest = next;
    if (rest < end && *rest == '+')
    {
        plan.mAndLater = true;
        ++rest;
    }
    if (rest < end)
    {
        if (*rest != ' ' || rest + 1 == end)
            return std::nullopt;
        plan.mPath.assign(rest + 1, end);
    }
    return plan;
}

// For a known kind and a point of at least 1, ParsePlan turns this text back into an equal plan.
std::string PlanText(const SPlan& inPlan)
{
    std::string text = std::string(KindName(inPlan.mKind)) + " " + std::to_string(inPlan.mAt);
    if (inPlan.mAndLater)
        text += "+";
    if (!inPlan.mPath.empty())
        text += " " + inPlan.mPath;
    return text;
}

const char* KindName(EKind inKind)
{
    for (const auto& entry : kKindNames)
        if (entry.mKind == inKind)
            return entry.mName;
    return "?";
}

// A test's own plan wins over the variable, whichever comes first.
void Arm(const SPlan& inPlan)
{
    // The empty call uses up the flag, so no later point reads the variable over this plan; if it
    // was read before, Install replaces what it set.
    std::call_once(sVariableRead, [] {});
    Install(inPlan);
}

void Disarm()
{
    // Disarming before the first point thus also shuts out the variable's plan for the rest of the
    // process.
    std::call_once(sVariableRead, [] {});
    Install(std::nullopt);
}

// Disarm clears this count too, so a test has to read it beforehand.
long PointsCounted()
{
    SState& state = State();
    std::lock_guard<std::mutex> lock(state.mMutex);
    return state.mCounted;
}

long FaultsInjected()
{
    SState& state = State();
    std::lock_guard<std::mutex> lock(state.mMutex);
    return state.mInjected;
}

int AtWrite(const std::string& inPath, const std::function<void()>& inWriteSome)
{
    return Pass(EOperation::kWrite, inPath, {}, inWriteSome);
}

int AtRename(const std::string& inFrom, const std::string& inTo)
{
    return Pass(EOperation::kRename, inFrom, inTo, {});
}

int AtFolderRead(const std::string& inFolder)
{
    return Pass(EOperation::kFolderRead, inFolder, {}, {});
}

} // namespace FileFaults
} // namespace Corvane
