#pragma once

// A test's own user folders: HOME in a fresh temporary folder, XDG_DATA_HOME at its "data" and
// the other XDG folders following HOME, while it lives; then the variables as they were and the
// folder removed. The module's Resources, which reads its program-data folder (the presets root,
// the index beside it) once, is dropped on both sides, so that the product's folders are this
// test's and the next test's its own: a test leaves no preset, index or playlist to another.
#include "basictools/Resources.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <optional>
#include <string>

namespace testsupport {

class ScopedHome
{
public:
    ScopedHome() { Corvane::Resources::deleteInstance(); }
    // Before the variables are restored: the next Resources reads them as they were.
    ~ScopedHome() { Corvane::Resources::deleteInstance(); }
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

    const TempDir& Folder() const { return mFolder; }

private:
    TempDir mFolder;
    ScopedEnv mHome{"HOME", mFolder.Path()};
    ScopedEnv mData{"XDG_DATA_HOME", mFolder / "data"};
    ScopedEnv mConfig{"XDG_CONFIG_HOME", std::nullopt};
    ScopedEnv mCache{"XDG_CACHE_HOME", std::nullopt};
    ScopedEnv mState{"XDG_STATE_HOME", std::nullopt};
};

} // namespace testsupport
