// The "webbrowser" element on a real desktop (label "needs-display", Xvfb): local pages shown by
// the browser's own process in the element, their links followed and announced, and that
// process ended with the element, whichever way the element ends. A program of its own: the
// process forks from it.
#include "jucecorvanelib/src/widgets/general/WebBrowser.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"

#include "tests/support/ProcessTree.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/DesktopWindow.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "tests/support/gui/ScreenReader.h"

#include <X11/extensions/XTest.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/prctl.h>
#include <unistd.h>

namespace {
namespace WebPageOnDesktop_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using testsupport::TempDir;
using testsupport::gui::DesktopWindow;
using testsupport::gui::PumpMessages;
using testsupport::gui::ScopedGuiLog;
using testsupport::gui::ScreenReader;
using testsupport::gui::SignalRecorder;

// WebKit starts two processes of its own for the first page: seconds on a loaded machine.
constexpr int kPageMs = 30000;

const juce::Colour kFirstColour(0xffff00ff);
const juce::Colour kSecondColour(0xff00c000);

// Two pages of one colour each, every pixel a link: the first to the second, the second to a
// page of a scheme that does not load.
struct Pages
{
    Pages()
    {
        Write("first.html", "#ff00ff", "second.html");
        Write("second.html", "#00c000", "http://example.invalid/elsewhere.html");
    }
    void Write(const char* inName, const char* inColour, const char* inLink)
    {
        std::ofstream(dir / inName) << "<html><head><style>html,body{margin:0;height:100%}"
                                       "a{display:block;height:100%;background:"
                                    << inColour << "}</style></head><body><a href='" << inLink
                                    << "'></a></body></html>";
    }
    std::string Url(const char* inName) const { return "file://" + (dir / inName); }

    TempDir dir;
};

// A window holding one "webbrowser" element of 200 x 150 at (20, 10).
struct PageWindow
{
    explicit PageWindow(const std::string& inUrl)
    {
        RegisterGeneralWidgets();
        built = window.Build("<webbrowser title='web' url='" + inUrl + "' x='20' y='10' w='200' h='150'/>");
        browser = window.Get<WebBrowser>("web");
        if (browser)
            recorder.Listen<void(const std::string&)>(*browser, "newurl");
    }

    // The page view starts without the window waiting for it; its window comes later.
    bool PageViewShown()
    {
        return PumpMessages(kPageMs, [&] { return browser && browser->GetPageView(); });
    }
    juce::Colour PageCentre()
    {
        const juce::Image shot = screen.Grab(window);
        return shot.isValid() ? shot.getPixelAt(120, 85) : juce::Colour();
    }
    // The page's colour at its centre, its load reported finished.
    bool Shows(juce::Colour inColour)
    {
        return PumpMessages(kPageMs, [&] {
            const CorvaneWebBrowserComponent* view = browser ? browser->GetPageView() : nullptr;
            if (view && view->IsLoading())
                return false;
            const juce::Colour shown = PageCentre();
            return std::abs(shown.getRed() - inColour.getRed()) <= 8 &&
                   std::abs(shown.getGreen() - inColour.getGreen()) <= 8 &&
                   std::abs(shown.getBlue() - inColour.getBlue()) <= 8;
        });
    }
    bool Announced(const std::string& inUrl)
    {
        const std::string event = "newurl(" + inUrl + ")";
        return PumpMessages(kPageMs, [&] {
            const std::vector<std::string>& events = recorder.Events();
            return std::find(events.begin(), events.end(), event) != events.end();
        });
    }
    // A click of the X server's pointer on the page (which is another process's window). Two
    // clicks at one place would make a double click: each click of a test has its own place.
    void ClickPage(juce::Point<int> inAt)
    {
        const juce::Point<int> at = window.localPointToGlobal(inAt);
        XTestFakeMotionEvent(screen.GetDisplay(), -1, at.x, at.y, 0);
        XTestFakeButtonEvent(screen.GetDisplay(), 1, True, 0);
        XTestFakeButtonEvent(screen.GetDisplay(), 1, False, 0);
        XFlush(screen.GetDisplay());
    }

    ScreenReader screen;
    DesktopWindow window{240, 170};
    bool built = false;
    WebBrowser* browser = nullptr;
    SignalRecorder recorder;
};

// The page's process is a copy of the host: where it ran the host's exit handlers, the record
// names it. The handler is registered before the first page shows, so every copy has it.
class ForeignExitRecord
{
public:
    ForeignExitRecord()
    {
        sPath = mDir / "exits";
        sProgram = static_cast<long>(getpid());
        static const bool registered = std::atexit(&Record) == 0;
        (void)registered;
    }
    ~ForeignExitRecord() { sPath.clear(); }
    std::string Text() const { return juce::File(sPath).loadFileAsString().toStdString(); }

private:
    static void Record()
    {
        if (static_cast<long>(getpid()) != sProgram && !sPath.empty())
            std::ofstream(sPath, std::ios::app) << "exit handlers ran in process " << getpid() << "\n";
    }

    TempDir mDir;
    static inline std::string sPath;
    static inline long sProgram = 0;
};

bool AllEnded(const std::vector<long>& inProcesses)
{
    return std::all_of(inProcesses.begin(), inProcesses.end(), testsupport::ProcessEnded);
}

std::vector<long> RunningDescendants()
{
    std::vector<long> running = testsupport::DescendantProcesses();
    running.erase(std::remove_if(running.begin(), running.end(), testsupport::ProcessEnded), running.end());
    return running;
}

// The stat fields after the name ("S 1 2 ...") of each of JUCE's reader threads of page
// processes, named "Webview".
std::vector<std::string> ReaderStats()
{
    std::vector<std::string> stats;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (name != "Webview")
            continue;
        std::string stat;
        std::getline(std::ifstream(task.path() / "stat"), stat);
        const std::size_t nameEnd = stat.rfind(')');
        if (nameEnd != std::string::npos && nameEnd + 2 < stat.size())
            stats.push_back(stat.substr(nameEnd + 2));
    }
    return stats;
}

// The kernel's state letters (R running, S sleeping, ...) of the reader threads.
std::vector<char> ReaderStates()
{
    std::vector<char> states;
    for (const std::string& stat : ReaderStats())
        states.push_back(stat.front());
    return states;
}

// The processor time the reader threads have taken, in milliseconds.
long ReaderCpuMs()
{
    static const long sTicksPerSecond = sysconf(_SC_CLK_TCK);
    long ticks = 0;
    for (const std::string& stat : ReaderStats())
    {
        // From the state: fields 3 to 13, then user and system time.
        std::istringstream fields(stat);
        std::string skipped;
        for (int field = 3; field <= 13; ++field)
            fields >> skipped;
        long user = 0;
        long system = 0;
        fields >> user >> system;
        ticks += user + system;
    }
    return ticks * 1000 / sTicksPerSecond;
}

// A death test reads its host's pipe until every copy of it is closed, and a process that
// outlives the host holds one: that wait has no end of its own. Past the bound every process
// below this program is ended (the host's orphans come here while this lives), which ends the
// wait, and Passed() says so.
class DeathTestBound
{
public:
    explicit DeathTestBound(int inMs)
    {
        prctl(PR_SET_CHILD_SUBREAPER, 1);
        mWatch = std::thread([this, inMs] { Watch(inMs); });
    }
    ~DeathTestBound()
    {
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            mDone = true;
        }
        mChanged.notify_one();
        mWatch.join();
        prctl(PR_SET_CHILD_SUBREAPER, 0);
    }
    bool Passed()
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        return mPassed;
    }

private:
    void Watch(int inMs)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        if (mChanged.wait_for(lock, std::chrono::milliseconds(inMs), [this] { return mDone; }))
            return;
        mPassed = true;
        for (long pid : testsupport::DescendantProcesses())
            kill(static_cast<pid_t>(pid), SIGKILL);
    }

    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mDone = false;
    bool mPassed = false;
    std::thread mWatch;
};

// The host of a death test shows a page within kPageMs; it has ended well before this.
constexpr int kHostMs = 2 * kPageMs;

TEST(WebPageOnDesktop, ShowsALocalPageFollowsItsLinksAndRefusesOtherSchemes)
{
    Pages pages;
    ScopedGuiLog log;
    PageWindow page(pages.Url("first.html"));
    ASSERT_TRUE(page.built) << page.window.Error();
    ASSERT_TRUE(page.screen.IsOpen());
    ASSERT_NE(page.browser, nullptr);
    ASSERT_TRUE(page.PageViewShown()) << log.Text();
    EXPECT_FALSE(page.browser->IsStarting());
    EXPECT_EQ(page.browser->GetPlaceholder(), nullptr);
    EXPECT_EQ(page.browser->GetPageView()->getBounds(), juce::Rectangle<int>(0, 0, 200, 150));

    ASSERT_TRUE(page.Shows(kFirstColour)) << "shown: " << page.PageCentre().toDisplayString(false);
    EXPECT_TRUE(page.Announced(pages.Url("first.html")));
    EXPECT_TRUE(log.Contains("[WebBrowser] Trying to load url " + pages.Url("first.html")));

    page.recorder.Clear();
    page.ClickPage({120, 85});
    ASSERT_TRUE(page.Announced(pages.Url("second.html"))) << log.Text();
    EXPECT_TRUE(page.Shows(kSecondColour));

    // A link of another scheme is asked about, refused and not announced; the page stays.
    page.recorder.Clear();
    page.ClickPage({60, 40});
    ASSERT_TRUE(PumpMessages(kPageMs, [&] { return log.Contains("[WebBrowser] Refused url http://example.invalid/elsewhere.html"); }))
        << log.Text();
    EXPECT_TRUE(page.recorder.Events().empty());
    EXPECT_TRUE(page.Shows(kSecondColour));

    // So is an address of the description's that would run in the page.
    page.browser->SetUrl("javascript:document.body.style.background='red'");
    EXPECT_TRUE(log.Contains("[WebBrowser] Refused url javascript:"));
    page.browser->SetUrl(pages.Url("first.html"));
    ASSERT_TRUE(page.Announced(pages.Url("first.html")));
    EXPECT_TRUE(page.Shows(kFirstColour));
    EXPECT_EQ(page.recorder.Events().front(), "newurl(" + pages.Url("first.html") + ")");

    page.browser->setSize(180, 140);
    EXPECT_EQ(page.browser->GetPageView()->getBounds(), juce::Rectangle<int>(0, 0, 180, 140));
}

// An address that may not load starts no page process: the placeholder shows its host at once.
// Given a page that loads later, the element shows it.
TEST(WebPageOnDesktop, ARefusedAddressStartsNoPageProcess)
{
    struct Case
    {
        const char* mUrl;
        const char* mShown;
    };
    const Case cases[] = {{"http://example.org/manual.html", "example.org"}, {"javascript:alert(1)", "javascript"}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mUrl);
        ScopedGuiLog log;
        Pages pages;
        PageWindow page(test.mUrl);
        ASSERT_TRUE(page.built) << page.window.Error();
        EXPECT_EQ(page.browser->GetPageView(), nullptr);
        ASSERT_NE(page.browser->GetPlaceholder(), nullptr);
        EXPECT_EQ(page.browser->GetPlaceholder()->getText(), test.mShown);
        EXPECT_TRUE(log.Contains(std::string("[WebBrowser] Refused url ") + test.mUrl)) << log.Text();
        EXPECT_FALSE(log.Contains("did not start")) << log.Text();
        EXPECT_TRUE(RunningDescendants().empty());

        page.browser->SetUrl(pages.Url("first.html"));
        EXPECT_TRUE(page.browser->IsStarting());
        ASSERT_TRUE(page.PageViewShown());
        EXPECT_EQ(page.browser->GetPlaceholder(), nullptr);
        EXPECT_TRUE(page.Shows(kFirstColour));
        page.browser->setVisible(false);
        EXPECT_TRUE(PumpMessages(kPageMs, [] { return RunningDescendants().empty(); }));
    }
}

// A page left alone costs no core: its reader sleeps until the page's process reports, where
// JUCE's own polled the process's pipe without a pause.
TEST(WebPageOnDesktop, TheReaderOfAnIdlePageSleeps)
{
    Pages pages;
    PageWindow page(pages.Url("first.html"));
    ASSERT_TRUE(page.built) << page.window.Error();
    ASSERT_TRUE(page.Shows(kFirstColour));
    ASSERT_EQ(ReaderStates().size(), 1u);
    // Once the page has settled, a window in which the reader takes under a tenth of the time: a
    // reader that polls takes most of every window.
    constexpr long kWindowMs = 500;
    long spent = 0;
    EXPECT_TRUE(PumpMessages(kPageMs, [&] {
        const long before = ReaderCpuMs();
        PumpMessages(kWindowMs);
        spent = ReaderCpuMs() - before;
        return spent < kWindowMs / 10;
    })) << "the reader took " << spent << " ms of the last " << kWindowMs << " ms";
}

// The element's end takes the page's process and WebKit's own with it, and none of the host's
// exit handlers runs in them. Hiding ends them too, and showing again starts new ones on the same
// page.
TEST(WebPageOnDesktop, ThePageProcessesEndWithTheElement)
{
    const ForeignExitRecord exits;
    enum class EEnd
    {
        kHidden,
        kEditorClosed
    };
    for (const EEnd end : {EEnd::kHidden, EEnd::kEditorClosed})
    {
        SCOPED_TRACE(end == EEnd::kHidden ? "hidden" : "editor closed");
        Pages pages;
        PageWindow page(pages.Url("first.html"));
        ASSERT_TRUE(page.built) << page.window.Error();
        ASSERT_TRUE(page.Shows(kFirstColour));
        const std::vector<long> processes = RunningDescendants();
        ASSERT_FALSE(processes.empty());

        if (end == EEnd::kHidden)
        {
            page.browser->setVisible(false);
            EXPECT_EQ(page.browser->GetPageView(), nullptr);
            EXPECT_TRUE(PumpMessages(kPageMs, [&] { return AllEnded(processes); }));
            page.browser->setVisible(true);
            EXPECT_TRUE(page.Shows(kFirstColour));
            EXPECT_FALSE(RunningDescendants().empty());
            page.browser->setVisible(false);
        }
        else
            page.window.View().Close();
        EXPECT_TRUE(PumpMessages(kPageMs, [] { return RunningDescendants().empty(); }));
    }
    EXPECT_EQ(exits.Text(), "");
}

// A page process that ended on its own (killed, crashed): its reader ends, but the page view's end
// would still send it a command and wait for it; the element ends without it, says so, and leaves
// no process to reap. Run in a host of its own, which the bound ends if it hangs.
TEST(WebPageOnDesktop, APageProcessThatEndedOnItsOwnDoesNotHoldTheElementsEnd)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    DeathTestBound bound(kHostMs);
    EXPECT_EXIT(
        {
            ScopedGuiLog log;
            Pages pages;
            PageWindow page(pages.Url("first.html"));
            if (!page.built || !page.Shows(kFirstColour))
                std::_Exit(1);
            std::vector<long> pageProcesses;
            for (long pid : RunningDescendants())
                if (testsupport::ProcessParents()[pid] == static_cast<long>(getpid()))
                    pageProcesses.push_back(pid);
            for (long pid : pageProcesses)
                kill(static_cast<pid_t>(pid), SIGKILL);
            if (pageProcesses.empty() || !PumpMessages(kPageMs, [] { return RunningDescendants().empty(); }))
                std::_Exit(2);
            // Its reader, which read the end of the process's pipe for ever, has ended.
            if (!PumpMessages(kPageMs, [] { return ReaderStates().empty(); }))
                std::_Exit(5);
            page.browser->setVisible(false);
            if (!log.Contains("ended on its own: its page view is left"))
                std::_Exit(3);
            // Reaped: no entry of it is left.
            for (long pid : pageProcesses)
                if (std::filesystem::exists("/proc/" + std::to_string(pid)))
                    std::_Exit(4);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_FALSE(bound.Passed()) << "the element's end waited for the page's reader";
}

// An element that goes while its page's process asks whether a page may load: the report waits
// for the message thread, which is ending the page view and waits for the report's reader. Run
// in a host of its own, which the bound ends if it hangs.
TEST(WebPageOnDesktop, AnElementThatGoesWhileItsPageReportsDoesNotWaitForEver)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    DeathTestBound bound(kHostMs);
    EXPECT_EXIT(
        {
            Pages pages;
            PageWindow page(pages.Url("first.html"));
            if (!page.built || !page.Shows(kFirstColour))
                std::_Exit(1);
            page.browser->SetUrl(pages.Url("second.html"));
            // Messages are not run meanwhile: the process's question waits.
            std::this_thread::sleep_for(std::chrono::seconds(1));
            page.browser->setVisible(false);
            std::_Exit(page.browser->GetPageView() == nullptr ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_FALSE(bound.Passed()) << "the element's end waited for its page's report";
}

// A host that ends without closing the editor (quit, crash) takes the page's process with it.
TEST(WebPageOnDesktop, ThePageProcessEndsWithTheHost)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The host is a program of its own that runs this test again: it finds the record's place
    // in its environment.
    constexpr const char* kRecord = "TOLVA_TEST_PAGE_PROCESSES";
    std::optional<TempDir> dir;
    if (std::getenv(kRecord) == nullptr)
    {
        dir.emplace();
        setenv(kRecord, (*dir / "processes").c_str(), 1);
    }
    const std::string record = std::getenv(kRecord);
    DeathTestBound bound(kHostMs);
    EXPECT_EXIT(
        {
            std::vector<long> processes;
            {
                Pages pages;
                PageWindow page(pages.Url("first.html"));
                if (page.built && page.Shows(kFirstColour))
                    processes = RunningDescendants();
                std::ofstream file(record);
                for (long pid : processes)
                    file << pid << "\n";
                // The host ends here, with the page shown: nothing of the element or the window ends first.
                if (!processes.empty())
                {
                    std::filesystem::remove_all(pages.dir.Path());
                    file.close();
                    std::_Exit(0);
                }
            }
            std::_Exit(1);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_FALSE(bound.Passed()) << "the host's processes were still running after " << kHostMs << " ms";
    unsetenv(kRecord);
    std::vector<long> processes;
    std::ifstream file(record);
    for (long pid = 0; file >> pid;)
        processes.push_back(pid);
    ASSERT_FALSE(processes.empty());
    EXPECT_TRUE(PumpMessages(kPageMs, [&] { return AllEnded(processes); }));
}

// A plug-in's JUCE shuts down with its last instance, which closes the GTK and WebKit that it
// opened in the host for the first page; threads those libraries started in the host run on, so
// the libraries stay. Run in a program of its own, whose JUCE may shut down.
TEST(WebPageOnDesktop, GtkAndWebKitStayLoadedWhenJuceShutsDown)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    DeathTestBound bound(kHostMs);
    EXPECT_EXIT(
        {
            {
                Pages pages;
                PageWindow page(pages.Url("first.html"));
                if (!page.built || !page.Shows(kFirstColour))
                    std::_Exit(1);
            }
            juce::shutdownJuce_GUI();
            for (const char* library : {"libwebkit2gtk", "libgtk-3"})
                if (!testsupport::IsMapped(library))
                {
                    std::cerr << library << " was unloaded" << std::endl;
                    std::_Exit(2);
                }
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_FALSE(bound.Passed()) << "the host's processes were still running after " << kHostMs << " ms";
}

} // namespace

} // namespace WebPageOnDesktop_test
} // namespace
