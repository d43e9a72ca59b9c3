// The editor of a bundle whose GUI description holds a "webbrowser" element that shows a local
// page, in the test host's window: closed as hosts close it, reopened, the plug-in terminated.
// The page is drawn by a process of its own whose window is embedded in the editor's, so the
// order of the close decides whether X reports a window that is already gone.

#include "preampprocessor/tests/PluginTestSupport.h"
#include "preampprocessor/tests/TestHostProgram.h"
#include "tests/support/FakeXServer.h"
#include "tests/support/ProcessTree.h"
#include "tools/vst3-testhost/EditorCloseCycle.h"
#include "tools/vst3-testhost/EditorWindow.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace PluginWebPage_test {

using namespace PluginTest;
using Vst3TestHost::EditorWindow;
using Vst3TestHost::PluginHost;

// WebKit starts processes of its own for the first page: seconds on a loaded machine.
constexpr int kPageMs = 30000;
// The page's place in the editor at 100 %, and its one colour.
constexpr int kPageCentreX = 20 + 150;
constexpr int kPageCentreY = 70 + 100;
constexpr unsigned long kPageColour = 0xff00ff;

std::size_t Count(const std::string& inText, const std::string& inPart)
{
    std::size_t count = 0;
    for (std::size_t at = inText.find(inPart); at != std::string::npos; at = inText.find(inPart, at + 1))
        ++count;
    return count;
}

bool IsPageColour(unsigned long inPixel)
{
    const auto near = [](unsigned long inA, unsigned long inB) {
        return std::abs(static_cast<long>(inA & 0xff) - static_cast<long>(inB & 0xff)) <= 8;
    };
    return near(inPixel >> 16, kPageColour >> 16) && near(inPixel >> 8, kPageColour >> 8) && near(inPixel, kPageColour);
}

std::string Hex(unsigned long inPixel)
{
    std::ostringstream text;
    text << std::hex << inPixel;
    return text.str();
}

std::vector<long> RunningDescendants()
{
    std::vector<long> running = testsupport::DescendantProcesses();
    running.erase(std::remove_if(running.begin(), running.end(), testsupport::ProcessEnded), running.end());
    return running;
}

// This process's open pipe ends: the page view talks to its process and to its reader thread
// through pipes.
std::size_t OpenPipes()
{
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error).string().rfind("pipe:", 0) == 0)
            ++count;
    }
    return count;
}

bool AllEnded(const std::vector<long>& inProcesses)
{
    return std::all_of(inProcesses.begin(), inProcesses.end(), testsupport::ProcessEnded);
}

// A bundle copy whose editor shows a page of one colour over the channels.
class PageBundle : public BundleCopy
{
public:
    PageBundle()
    {
        mPage = mPages.Path() + "/page.html";
        std::ofstream(mPage) << "<html><body style='margin:0;background:#ff00ff'></body></html>";
        std::ifstream file(ResourcesOf(BundlePath()) + "/Tolva-Pre_gui.xml", std::ios::binary);
        std::string gui((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const std::string before = "<xmlfile_component title=\"Popups\"";
        const std::size_t at = gui.find(before);
        if (at != std::string::npos)
            gui.insert(at, "<webbrowser title=\"Web\" url=\"file://" + mPage +
                               "\" x=\"20\" y=\"70\" w=\"300\" h=\"200\"/>\n    ");
        mHoldsPage = at != std::string::npos;
        Write("Contents/Resources/Tolva-Pre_gui.xml", gui);
    }
    bool HoldsPage() const { return mHoldsPage; }
    std::string PageUrl() const { return "file://" + mPage; }

private:
    testsupport::TempDir mPages;
    std::string mPage;
    bool mHoldsPage = false;
};

class PluginWebPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(getenv("DISPLAY"), nullptr) << "needs an X display";
        ASSERT_TRUE(mBundle.HoldsPage()) << "the product's GUI description has changed";
    }

    PageBundle mBundle;
};

// Xlib's own handler ends the host at the first X error, as in the many hosts that install none:
// the page lets go of the editor's window before the window goes. Each editor stays open until
// its page has loaded (the page starts after the editor opens, in two seconds and less under the
// sanitizers). Each cycle ends with the module unloaded and no process of the page's left, not
// even one to reap.
TEST_F(PluginWebPage, TheEditorCloseLoopRaisesNoXErrorAndLeavesNoProcess)
{
    // Every cycle's log on the host's output: a log file starts again with each load.
    mBundle.Write("Contents/Resources/log.conf", "OutputFile /dev/stdout\nExtendedFilename 0\n");
    const auto [status, output] = RunTestHost(mBundle.Path(), "--editor-cycles 20 --editor-open-ms 4000 --xlib-error-handler");
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(output.find("X Error"), std::string::npos) << output;
    EXPECT_EQ(Count(output, "closed, module unloaded, nothing left registered"), 20u) << output;
    EXPECT_GE(Count(output, "[WebBrowser] Trying to load url " + mBundle.PageUrl()), 20u) << "a page was not shown";
}

// The controller keeps the editor's elements between openings: the page ends with each window
// and a new one shows when the editor opens again, leaving no pipe of the old one open.
// Terminate then has nothing left to wait for.
TEST_F(PluginWebPage, AReopenedEditorShowsThePageAgainAndTerminateFindsItsProcessEnded)
{
    PluginHost host;
    ASSERT_TRUE(host.Open(mBundle.Path(), Config())) << host.GetLastError();
    EditorWindow editor(host);
    std::vector<std::size_t> pipesAfterClose;
    for (int opening = 0; opening < 3; ++opening)
    {
        SCOPED_TRACE("opening " + std::to_string(opening));
        ASSERT_TRUE(editor.Open()) << editor.GetLastError();
        EXPECT_TRUE(host.PumpMessagesUntil([&] { return IsPageColour(editor.GetPixel(kPageCentreX, kPageCentreY)); },
                                           kPageMs))
            << "the page's place shows " << Hex(editor.GetPixel(kPageCentreX, kPageCentreY));
        const std::vector<long> processes = RunningDescendants();
        EXPECT_FALSE(processes.empty()) << "no page process";
        editor.Close();
        EXPECT_TRUE(host.PumpMessagesUntil([&] { return AllEnded(processes); }, 5000))
            << "the page's processes outlived the editor's window";
        pipesAfterClose.push_back(OpenPipes());
    }
    EXPECT_EQ(pipesAfterClose.front(), pipesAfterClose.back()) << "pipes left open by each page view";
    const auto start = std::chrono::steady_clock::now();
    host.Terminate();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(3));
    EXPECT_TRUE(Vst3TestHost::ChildProcessesLeft().empty());
    host.Unload();
}

// The page's process starts GTK before its window comes (half a second and more): the editor opens
// without waiting for it, the placeholder in the page's place meanwhile, and the page shows once
// it comes. A page
// process held in its start by an X server that never answers shows the same: the editor is
// open while the process waits, and closing the editor ends it.
TEST_F(PluginWebPage, TheEditorOpensWithoutWaitingForThePageProcess)
{
    PluginHost host;
    ASSERT_TRUE(host.Open(mBundle.Path(), Config())) << host.GetLastError();
    EditorWindow::Options onThisDisplay;
    onThisDisplay.mDisplayName = getenv("DISPLAY");
    EditorWindow editor(host, onThisDisplay);
    // The plug-in's own connection to the X server is made with the first opening and kept.
    ASSERT_TRUE(editor.Open()) << editor.GetLastError();
    EXPECT_TRUE(host.PumpMessagesUntil([&] { return IsPageColour(editor.GetPixel(kPageCentreX, kPageCentreY)); }, kPageMs));
    editor.Close();
    ASSERT_TRUE(host.PumpMessagesUntil([] { return RunningDescendants().empty(); }, 5000));
    {
        // Only the page's process meets this server.
        const testsupport::FakeXServer server(testsupport::FakeXServer::EAnswer::kSilence);
        ASSERT_TRUE(editor.Open()) << editor.GetLastError();
        EXPECT_TRUE(host.PumpMessagesUntil([&] { return server.Connections() >= 1; }, 5000))
            << "the page's process did not get as far as the X server";
        const std::vector<long> processes = RunningDescendants();
        EXPECT_FALSE(processes.empty()) << "the editor opened only once the page's start was given up";
        EXPECT_FALSE(IsPageColour(editor.GetPixel(kPageCentreX, kPageCentreY)));
        editor.Close();
        EXPECT_TRUE(host.PumpMessagesUntil([&] { return AllEnded(processes); }, 5000))
            << "the starting page's process outlived the editor's window";
    }
    ASSERT_TRUE(editor.Open()) << editor.GetLastError();
    EXPECT_TRUE(host.PumpMessagesUntil([&] { return IsPageColour(editor.GetPixel(kPageCentreX, kPageCentreY)); }, kPageMs))
        << "the page's place shows " << Hex(editor.GetPixel(kPageCentreX, kPageCentreY));
    editor.Close();
    host.Terminate();
    EXPECT_TRUE(Vst3TestHost::ChildProcessesLeft().empty());
    host.Unload();
}

} // namespace PluginWebPage_test
} // namespace
