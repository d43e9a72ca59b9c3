#pragma once

// The install-helper double (install_helper_double.py) on a socket in a temporary folder, named
// to the client through the socket variable.

#include "platform/UpdaterPlatform.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace helpertest {

using Tree = boost::property_tree::ptree;

class HelperDouble
{
public:
    HelperDouble()
    {
        Behave("{}");
        mProcess = std::make_unique<testsupport::ChildProcess>(std::vector<std::string>{
            TOLVA_PYTHON3, TOLVA_HELPER_DOUBLE, "--socket", SocketPath(), "--behaviour", mFolder / "behaviour.json",
            "--log", mFolder / "requests.jsonl"});
        // Waits for the child's word before the variable is set, so a failed start throws and
        // leaves the environment as it was.
        if (mProcess->ReadLine() != "READY")
            throw std::runtime_error("the helper double did not start");
        setenv(Corvane::Platform::kInstallHelperSocketVariable, SocketPath().c_str(), 1);
    }
    ~HelperDouble() { unsetenv(Corvane::Platform::kInstallHelperSocketVariable); }

    std::string SocketPath() const { return mFolder / "helper.sock"; }

    // The behaviour file (see the double's description); read again for every request.
    void Behave(const std::string& inJson) const
    {
        const std::string path = mFolder / "behaviour.json";
        // The temporary stream is closed at the end of this statement, before the rename. The
        // rename then swaps the file in one step, so a reader sees the old or the new text, never
        // half of it.
        std::ofstream(path + ".new") << inJson;
        std::rename((path + ".new").c_str(), path.c_str());
    }

    // Rereads the whole file every 20 ms until it holds inAtLeast entries. After about 10 seconds
    // it returns what there is, so callers still check the size.
    std::vector<Tree> Log(std::size_t inAtLeast = 0) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;)
        {
            std::vector<Tree> entries;
            std::ifstream file(mFolder / "requests.jsonl");
            std::string line;
            while (std::getline(file, line))
            {
                std::istringstream text(line);
                Tree entry;
                boost::property_tree::read_json(text, entry);
                entries.push_back(entry);
            }
            if (entries.size() >= inAtLeast || std::chrono::steady_clock::now() > deadline)
                return entries;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

private:
    // Declared before the process so that it is destroyed after it.
    testsupport::TempDir mFolder;
    std::unique_ptr<testsupport::ChildProcess> mProcess;
};

} // namespace helpertest
