#pragma once

// The local update server of the updater's tests (fixture_server.py), started as a child process
// on 127.0.0.1 with an ephemeral port, and the test certificates made by make_test_pki.sh.

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace updatertest {

using Tree = boost::property_tree::ptree;

// Makes the test CA and the server certificates in inFolder (see make_test_pki.sh).
inline void MakeTestPki(const std::string& inFolder)
{
    const std::string command = std::string("bash '") + TOLVA_MAKE_TEST_PKI + "' '" + inFolder + "'";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("make_test_pki.sh failed");
}

inline void WriteFile(const std::string& inPath, const std::string& inBytes)
{
    std::ofstream file(inPath, std::ios::binary | std::ios::trunc);
    file << inBytes;
}

inline std::string ReadFile(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Bytes that differ at every offset, so that a misplaced block shows.
inline std::string PatternBytes(std::size_t inSize, unsigned inSeed = 1)
{
    std::string bytes(inSize, '\0');
    std::uint32_t state = inSeed * 2654435761u + 12345u;
    for (char& c : bytes)
    {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

class FixtureServer
{
public:
    struct STls
    {
        std::string mCertificate;
        std::string mKey;
    };

    explicit FixtureServer(std::optional<STls> inTls = std::nullopt)
        : mSecure(inTls.has_value())
    {
        WriteFile(ScenarioPath(), "{}");
        std::vector<std::string> args = {TOLVA_PYTHON3, TOLVA_FIXTURE_SERVER, "--root", Root(), "--config",
                                         ScenarioPath(), "--log", LogPath()};
        if (inTls)
            args.insert(args.end(), {"--cert", inTls->mCertificate, "--key", inTls->mKey});
        mProcess = std::make_unique<testsupport::ChildProcess>(args);
        const std::string line = mProcess->ReadLine();
        if (line.compare(0, 5, "PORT ") != 0)
            throw std::runtime_error("the fixture server did not start");
        mPort = std::atoi(line.c_str() + 5);
    }

    FixtureServer(const FixtureServer&) = delete;
    FixtureServer& operator=(const FixtureServer&) = delete;

    // Folder of the files served under /dl/.
    std::string Root() const { return mFolder.Path(); }
    void AddFile(const std::string& inName, const std::string& inBytes) const { WriteFile(mFolder / inName, inBytes); }
    // The scenario is read again on every request.
    void SetScenario(const std::string& inJson) const
    {
        WriteFile(ScenarioPath() + ".new", inJson);
        std::rename((ScenarioPath() + ".new").c_str(), ScenarioPath().c_str());
    }

    int Port() const { return mPort; }
    std::string BaseUrl() const
    {
        return std::string(mSecure ? "https://localhost:" : "http://127.0.0.1:") + std::to_string(mPort);
    }
    std::string Url(const std::string& inPath) const { return BaseUrl() + inPath; }

    // The request log, one tree per line.
    std::vector<Tree> Log() const
    {
        std::vector<Tree> entries;
        std::ifstream file(LogPath());
        std::string line;
        while (std::getline(file, line))
        {
            if (line.empty())
                continue;
            std::istringstream text(line);
            Tree entry;
            boost::property_tree::read_json(text, entry);
            entries.push_back(entry);
        }
        return entries;
    }

    // The log once it holds at least inCount entries (the server writes an entry after the
    // response has been sent, so it may lag behind the client by a moment).
    std::vector<Tree> WaitForLog(std::size_t inCount) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::vector<Tree> entries = Log();
        while (entries.size() < inCount && std::chrono::steady_clock::now() < deadline)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            entries = Log();
        }
        return entries;
    }

    // The entries that carry a request line (TLS failures are logged without one).
    std::vector<Tree> Requests() const
    {
        std::vector<Tree> requests;
        for (const Tree& entry : Log())
            if (entry.count("request_line"))
                requests.push_back(entry);
        return requests;
    }

private:
    std::string ScenarioPath() const { return mFolder.Path() + "/.scenario.json"; }
    std::string LogPath() const { return mFolder.Path() + "/.requests.jsonl"; }

    testsupport::TempDir mFolder;
    bool mSecure;
    std::unique_ptr<testsupport::ChildProcess> mProcess;
    int mPort = -1;
};

} // namespace updatertest
