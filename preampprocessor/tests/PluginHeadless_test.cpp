// A host that scans the bundle, renders with it or keeps its sessions without ever opening the
// editor: the plug-in neither connects to the X server nor starts a child process. JUCE's Desktop
// does both when it is created (the display connection, then gsettings for the scale, where it
// is installed), so the GUI toolkit waits for the first createView.

#include "preampprocessor/tests/PluginTestSupport.h"
#include "preampprocessor/tests/TestHostProgram.h"
#include "tests/support/FakeXServer.h"
#include "tests/support/ProcessTree.h"

#include "pluginterfaces/gui/iplugview.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include <sys/resource.h>
#include <sys/wait.h>

namespace {
namespace PluginHeadless_test {

using namespace Steinberg;
using namespace PluginTest;
using Vst3TestHost::PluginHost;

namespace {

// Every child process this process has waited for faulted pages in: the sum grows with each.
// Children still running or left unwaited (JUCE gives up on gsettings after 200 ms) are reaped
// first, so that a slow child counts too.
long ChildPageFaults()
{
    for (int tries = 0; tries < 500; ++tries)
    {
        const pid_t reaped = waitpid(-1, nullptr, WNOHANG);
        if (reaped < 0) // no children left
            break;
        if (reaped == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

void RenderNoise(PluginHost& ioHost)
{
    Vst3TestHost::RenderRequest request;
    request.mInput = Noise(2, 40 * kProcessorBlock);
    request.mBlockSizes = {kProcessorBlock};
    const Vst3TestHost::RenderResult result = ioHost.Render(request);
    ASSERT_TRUE(result.mCompleted) << result.mError;
}

// The scenario below, or the first of its checks that failed.
std::string ScanRenderAndSessionFailure()
{
    testsupport::FakeXServer server(testsupport::FakeXServer::EAnswer::kHangUp);
    testsupport::TempDir folder;
    const std::string state = folder.Path() + "/session";
    const long childFaults = ChildPageFaults();

    // A scan: load, initialise both components, list the parameters, release, unload.
    {
        PluginHost host;
        if (!host.Load(BundlePath()) || !host.Initialize())
            return "scan: " + host.GetLastError();
        if (host.GetParameters().empty())
            return "scan: no parameters";
        host.Unload();
    }
    // A session without the editor: render, save, restore, render again.
    {
        PluginHost host;
        if (!host.Open(BundlePath(), Config()))
            return "session: " + host.GetLastError();
        RenderNoise(host);
        if (!host.SaveState(state) || !host.LoadState(state))
            return "session state: " + host.GetLastError();
        RenderNoise(host);
        if (!host.PumpUntilServed()) // the plug-in's message thread had its turn
            return "session: the plug-in's timers were not served";
        host.Unload();
    }
    if (server.Connections() != 0)
        return "connected to the X server before any editor";
    if (ChildPageFaults() != childFaults)
        return "started a child process before any editor";
    for (const char* library : {"libwebkit2gtk", "libgtk-3", "libjavascriptcoregtk"})
        if (testsupport::IsMapped(library))
            return std::string("mapped ") + library + " without a web page";

    // The editor's creation sets the toolkit up: both show, so the checks above can see them.
    PluginHost host;
    if (!host.Open(BundlePath(), Config()))
        return "editor: " + host.GetLastError();
    IPlugView* view = host.GetController()->createView(Vst::ViewType::kEditor);
    if (!view)
        return "editor: no view";
    view->release();
    host.Unload();
    if (server.Connections() == 0)
        return "the editor did not connect to the X server";
    // JUCE only starts gsettings where it is installed.
    if (std::filesystem::exists("/usr/bin/gsettings") && ChildPageFaults() <= childFaults)
        return "the editor started no child process";
    return std::string();
}

} // namespace

// The toolkit an editor sets up stays for the life of the process (the module is not unloaded),
// so the scenario runs in a process of its own, where its editor is the first, whatever this
// program ran before or runs again.
TEST(PluginHeadless, ScanRenderAndSessionStateTouchNoDisplayUntilTheEditorIsCreated)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string failure = ScanRenderAndSessionFailure();
            std::cerr << (failure.empty() ? std::string("the scenario held") : failure) << std::endl;
            std::_Exit(failure.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "the scenario held");
}

// The libraries of the editor and of features a scan does not use load with their first call: a
// scan in a process of its own (the test host program, which loads none of these itself) maps
// neither OpenGL and the X11 libraries, nor GTK and WebKit, fonts, images, ALSA or POCO. (The
// codecs are left out here: the test host reads audio files with them.)
TEST(PluginHeadless, AScanLoadsNeitherTheEditorsLibrariesNorThoseOfUnusedFeatures)
{
    const auto [status, output] = RunTestHost(BundlePath(), "--list", "LD_DEBUG=files ");
    ASSERT_EQ(status, 0) << output;
    ASSERT_NE(output.find("libTolvaProcessor.so"), std::string::npos) << "the loader's report is missing:\n" << output;
    for (const char* library : {"libGL.so", "libGLX", "libX11.so", "libxcb.so", "libfreetype.so", "libpng16.so",
                                "libjpeg.so", "libasound.so", "libPocoFoundation.so", "libgtk-3.so", "libwebkit2gtk",
                                "libjavascriptcoregtk"})
        EXPECT_EQ(output.find(library), std::string::npos) << library << " was loaded:\n" << output;
}

} // namespace PluginHeadless_test
} // namespace
