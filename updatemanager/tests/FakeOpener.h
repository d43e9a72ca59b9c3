#pragma once

#include "tests/support/TempDir.h"
#include "updatemanager/src/resources/Installer.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace updatertest {

// A desktop opener first on PATH for the life of the object. Like the desktop's, it returns at
// once with the given status and leaves the package to a process of its own, which reads it
// after a delay: the bytes it read land in ReadPath(), or MissingPath() is written when the
// package was gone by then.
class FakeOpener
{
public:
    explicit FakeOpener(int inStatus, double inReadDelaySeconds = 1.0)
    {
        const char* path = std::getenv("PATH");
        mOldPath = path ? path : "";
        const std::string script = mFolder / Corvane::UpdateManager::Installer::kOpener;
        std::ofstream(script) << "#!/bin/sh\n"
                              << "printf '%s\\n' \"$1\" >> '" << OpenedPath() << "'\n"
                              << "( sleep " << inReadDelaySeconds << "\n"
                              << "  if cat -- \"$1\" > '" << ReadPath() << ".part'; then mv '" << ReadPath()
                              << ".part' '" << ReadPath() << "'; else : > '" << MissingPath() << "'; fi\n"
                              << ") < /dev/null > /dev/null 2>&1 &\n"
                              << "exit " << inStatus << "\n";
        ::chmod(script.c_str(), 0755);
        setenv("PATH", (mFolder.Path() + ":" + mOldPath).c_str(), 1);
    }
    ~FakeOpener() { setenv("PATH", mOldPath.c_str(), 1); }
    FakeOpener(const FakeOpener&) = delete;
    FakeOpener& operator=(const FakeOpener&) = delete;

    // One line per opening: the path the opener was given.
    std::string OpenedPath() const { return mFolder / "opened"; }
    std::string ReadPath() const { return mFolder / "read"; }
    std::string MissingPath() const { return mFolder / "missing"; }

    // Whether the delayed reader has finished (found the package or not), within the time given.
    bool WaitForReader(std::chrono::milliseconds inLimit) const
    {
        const auto deadline = std::chrono::steady_clock::now() + inLimit;
        while (!Finished() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return Finished();
    }

    static std::string Read(const std::string& inPath)
    {
        std::ifstream file(inPath, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }

private:
    bool Finished() const { return std::filesystem::exists(ReadPath()) || std::filesystem::exists(MissingPath()); }

    testsupport::TempDir mFolder;
    std::string mOldPath;
};

} // namespace updatertest
