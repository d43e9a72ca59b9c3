#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Files replaced whole: the bytes go to a hidden temporary file beside the target, named after
// the target and the writing process (".<name>.tmp-<pid>-<start>-<n>"), and the temporary is
// renamed over the target. A writer that ends half-way (killed, a crash, the power) leaves the
// target as it was and its temporary behind; the next start removes the temporaries of writers
// that no longer run. The temporary's bytes are one write point and its rename one rename point
// of FileFaults; the listing of a folder for abandoned temporaries is a folder-read point.
namespace Corvane {

struct SAtomicWriteResult
{
    enum class EStep
    {
        kDone,
        kCreate,  // no temporary could be made beside the target
        kWrite,   // writing or flushing the temporary failed
        kVerify,  // the check refused the temporary
        kRename   // the temporary could not replace the target
    };
    EStep mFailedStep = EStep::kDone;
    int mErrno = 0;

    bool Succeeded() const { return mFailedStep == EStep::kDone; }
};

// The check sees the temporary's path once its bytes are on disk; it answers false or throws to
// keep the target as it was. An exception of the check passes on, the temporary removed.
using AtomicWriteCheck = std::function<bool(const std::string& inTemporary)>;

SAtomicWriteResult WriteFileAtomically(const std::string& inPath, const std::string& inBytes,
                                       const AtomicWriteCheck& inCheck = {});

// Whether inFileName names a temporary of an atomic write whose writer has ended: this version's
// names, or an earlier version's hidden ".<name>.tmp-<pid>-<n>" whose pid no process has now.
bool IsAbandonedTemporary(const std::string& inFileName);
// Removes inPath when its name is such a temporary; true when it was removed.
bool RemoveIfAbandonedTemporary(const std::string& inPath);
// Removes the abandoned temporaries of inTarget beside it (also an earlier version's
// "<name>.tmp.<pid>.<n>" of XML files); answers how many went.
std::size_t RemoveAbandonedTemporariesOf(const std::string& inTarget);

} // namespace Corvane
