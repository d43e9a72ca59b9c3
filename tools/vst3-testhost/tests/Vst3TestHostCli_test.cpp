// The command-line program end to end: exit codes, what it prints, the file it writes.

#include "tests/support/TempDir.h"
#include "tools/vst3-testhost/AudioFile.h"
#include "tools/vst3-testhost/Meters.h"
#include "tools/vst3-testhost/tests/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <cstdlib>
#include <string>

namespace
{
namespace Vst3TestHostCli_test
{

using namespace Vst3TestHost;

namespace
{

// The exit code stays -1 when the program could not be started or did not exit by itself, for
// instance after a crash, so it matches none of the expected codes.
struct ProgramRun
{
    int mExitCode = -1;
    std::string mOutput;  // standard output and error
};

// The arguments go to a shell as they are, so callers put their own quotes around paths. Standard
// error is merged into the pipe, which lets a test search messages and results in one text.
ProgramRun RunHost(const std::string& inArguments)
{
    ProgramRun run;
    const std::string command = std::string("'") + VST3HOST_TESTHOST_PROGRAM + "' " + inArguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    std::size_t got = 0;
    // Reads to the end of the output before pclose; closing earlier could cut off a program that
    // is still printing.
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.mOutput.append(buffer, got);
    const int status = pclose(pipe);
    run.mExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(Vst3TestHostCli, RendersASignalWithAutomationAndWritesTheOutput)
{
    testsupport::TempDir temp;
    const std::string output = temp.Path() + "/out.wav";

    const ProgramRun run = RunHost("'" + FakeBundle("FakeGain") +
                            "' --signal sine:1000:0.5 --seconds 0.2 --block 1,7,31,32,33,511,4096 "
                            "--param Gain=0.5 --param gn=0.25@4800 --send 5=0.125 --out '" + output + "'");
    EXPECT_EQ(run.mExitCode, 0) << run.mOutput;
    // 0.2 s at 48000 Hz are 9600 frames. The seven block sizes add up to 4711, so two rounds take
    // 14 calls and 9422 frames; of the 178 left, five blocks take 104 and the 20th call takes the
    // last 74. The gain of 0.5 on a 0.5 sine peaks at 0.25, or -12.04 dBFS, and the value sent
    // under id 5 comes back under 1005.
    for (const char* part : {"class: \"Audio Module Class\" \"Fake Gain\" version \"1.2.3.4\" sdk \"VST 3.5.2\"",
                             "latency: 16 samples", "rendered: 9600 frames in 20 calls, 0 failed",
                             "channel 1: peak -12.04 dBFS", "setInternalParam 27:", "setInternalParam 1005: 1 messages, last 0.125"})
        EXPECT_NE(run.mOutput.find(part), std::string::npos) << part << "\n" << run.mOutput;

    AudioData written;
    std::string error;
    ASSERT_TRUE(ReadAudioFile(output, written, error)) << error;
    EXPECT_EQ(written.GetChannelCount(), 2);
    EXPECT_EQ(written.GetFrameCount(), 9600);
    EXPECT_EQ(written.mSampleRate, 48000.0);
    // 0.5 * 0.5 up to frame 4800, 0.5 * 0.25 after it.
    EXPECT_NEAR(MeasureLevels(written)[0].mPeak, 0.25, 1e-6);
    // Measures from the frame where the second gain point takes effect, which shows that the
    // change lands on time although no block boundary falls there.
    EXPECT_NEAR(MeasureLevels(written, 4800)[0].mPeak, 0.125, 1e-6);
}

TEST(Vst3TestHostCli, ExitCodesForBadUseAndFailures)
{
    struct Case
    {
        std::string mArguments;
        int mExitCode;
        const char* mText;
    };
    // Code 2 stands for a command line that makes no sense by itself, 1 for a failure with the
    // given plug-in, 0 for success. In the mixed block case 4800 frames take seven rounds of 64
    // and 600, then 64 and 88, so 16 calls; the seven calls of 600 exceed the announced 512 and
    // are refused by the plug-in.
    const Case cases[] = {
        {"", 2, "no bundle given"},
        {"'" + FakeBundle("FakeGain") + "' --block 0", 2, "hold no frames"},
        {"/nonexistent/Plug.vst3", 1, "no plug-in binary at /nonexistent/Plug.vst3"},
        {"'" + FakeBundle("FakeNoFactory") + "'", 1, "does not export GetPluginFactory"},
        {"'" + FakeBundle("FakeGain") + "' --param Volume=1", 1, "unknown parameter \"Volume\""},
        {"'" + FakeBundle("FakeGain") + "' --channels 3 --seconds 0.01", 1, "setBusArrangements refused 3 channels"},
        {"'" + FakeBundle("FakeGain") + "' --seconds 0.1 --block 64,600 --max-block 512", 1, "4800 frames in 16 calls, 7 failed"},
        {"'" + FakeBundle("FakeGain") + "' --list", 0, "1 \"Gain\" (\"Gn\")"},
        {"--help", 0, "usage: vst3-testhost BUNDLE"},
    };
    for (const auto& c : cases)
    {
        const ProgramRun run = RunHost(c.mArguments);
        EXPECT_EQ(run.mExitCode, c.mExitCode) << c.mArguments << "\n" << run.mOutput;
        EXPECT_NE(run.mOutput.find(c.mText), std::string::npos) << c.mArguments << "\n" << run.mOutput;
    }
}

}  // namespace

// The three runs depend on their order: the first writes the files under the prefix that the
// second loads, and the third uses a prefix nobody wrote.
TEST(Vst3TestHostCli, SavesAndLoadsTheSessionState)
{
    testsupport::TempDir temp;
    const std::string prefix = temp.Path() + "/session";
    // The trailing space separates these arguments from the state option that each run appends.
    const std::string bundle = "'" + FakeBundle("FakeGain") + "' --seconds 0.05 ";

    ProgramRun run = RunHost(bundle + "--state-save '" + prefix + "'");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_NE(run.mOutput.find("state saved to " + prefix), std::string::npos) << run.mOutput;
    // The prefix is not a file name itself: the component's state goes to a file with this ending.
    std::ifstream component(prefix + ".component", std::ios::binary);
    EXPECT_TRUE(component.good());

    run = RunHost(bundle + "--state-load '" + prefix + "'");
    EXPECT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_NE(run.mOutput.find("state loaded from " + prefix), std::string::npos) << run.mOutput;

    run = RunHost(bundle + "--state-load '" + temp.Path() + "/missing'");
    EXPECT_EQ(run.mExitCode, 1) << run.mOutput;
    EXPECT_NE(run.mOutput.find("could not read"), std::string::npos) << run.mOutput;
}

}  // namespace Vst3TestHostCli_test
}  // namespace
