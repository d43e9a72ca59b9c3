// A bundle with a part missing or broken: initialize fails with a line in the plug-in's log, and
// the component can still be terminated and released; nothing crashes.

#include "preampprocessor/tests/PluginTestSupport.h"

#include <vector>

namespace {
namespace PluginFaults_test {

using namespace PluginTest;
using Vst3TestHost::PluginHost;

namespace {

struct FaultCase
{
    const char* mName;
    const char* mRemove;   // a file of the bundle, or null
    const char* mContents; // replacement contents file, or null
    std::vector<const char*> mLogLines; // texts the plug-in must have logged
};

class PluginFaults : public ::testing::TestWithParam<FaultCase>
{
};

TEST_P(PluginFaults, InitializeFailsWithALogLineAndNoCrash)
{
    const FaultCase& fault = GetParam();
    BundleCopy bundle;
    if (fault.mRemove)
        bundle.Remove(fault.mRemove);
    if (fault.mContents)
        bundle.Write("Contents/Resources/Tolva-Pre.xml", fault.mContents);

    PluginHost host;
    ASSERT_TRUE(host.Load(bundle.Path())) << host.GetLastError();
    EXPECT_FALSE(host.Initialize());
    EXPECT_NE(host.GetLastError().find("initialize of the audio component failed"), std::string::npos)
        << host.GetLastError();
    // The failed component is released by now, and with it the log file.
    const std::string log = bundle.ReadLog();
    for (const char* line : fault.mLogLines)
        EXPECT_NE(log.find(line), std::string::npos) << line << "\nlog:\n" << log;
    EXPECT_NE(log.find("Out : "), std::string::npos) << "the entry point still logs its exit";

    // A second instance meets the same fault the same way.
    EXPECT_FALSE(host.Initialize());
    host.Unload();
}

INSTANTIATE_TEST_SUITE_P(
    Bundle, PluginFaults,
    ::testing::Values(
        FaultCase{"MissingProcessorLibrary", "Contents/Resources/libTolvaProcessor.so", nullptr,
                  {"libTolvaProcessor", "[Processor] could not load the processor libraries"}},
        FaultCase{"MissingEngineLibrary", "Contents/Resources/libTolva-engine.so", nullptr,
                  {"libTolva-engine", "[Processor] could not load the processor libraries"}},
        FaultCase{"MissingContentsFile", "Contents/Resources/Tolva-Pre.xml", nullptr,
                  {"[Processor] contents file not found: Tolva-Pre.xml"}},
        FaultCase{"BrokenContentsFile", nullptr, "<rootnode version=\"1.0.0\"><processor instance=",
                  {"[XML] Error on parse file", "[Processor] could not read the contents file"}},
        FaultCase{"ContentsWithoutProcessor", nullptr, "<?xml version=\"1.0\"?><rootnode version=\"1.0.0\"/>",
                  {"[Processor] could not"}}),
    [](const ::testing::TestParamInfo<FaultCase>& inInfo) { return std::string(inInfo.param.mName); });

} // namespace

} // namespace PluginFaults_test
} // namespace
