#pragma once

// The test host program run on a bundle as a host's scanning or validating step runs it, for the
// tests of one program (VST3HOST_TESTHOST_PROGRAM).

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <utility>

namespace PluginTest {

// Its exit status (-1 when it did not exit) and its output with its errors, after a shell prefix
// (a folder, the environment).
inline std::pair<int, std::string> RunTestHost(const std::string& inBundle, const std::string& inArguments,
                                               const std::string& inPrefix = std::string())
{
    const std::string command =
        inPrefix + "'" + VST3HOST_TESTHOST_PROGRAM + "' '" + inBundle + "' " + inArguments + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    std::size_t got = 0;
    while (pipe && (got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, got);
    const int status = pipe ? pclose(pipe) : -1;
    return std::make_pair(WIFEXITED(status) ? WEXITSTATUS(status) : -1, output);
}

} // namespace PluginTest
