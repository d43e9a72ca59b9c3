// The "webbrowser" element without a display: its page view cannot start, which it logs, and a
// placeholder takes its place. The page itself on a desktop: display/WebPageOnDesktop_test.cpp.
#include "jucecorvanelib/src/widgets/general/WebBrowser.h"

#include "basictools/tests/TestSupport.h"
#include "jucecorvanelib/src/DeclarativeUI/UrlOpener.h"
#include "tests/support/FakeXServer.h"
#include "tests/support/ProcessTree.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
namespace WebBrowser_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::UrlOpener;
using testsupport::ScopedEnv;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::PixelAt;
using testsupport::gui::PumpMessages;
using testsupport::gui::RenderComponent;
using testsupport::gui::RenderedText;
using testsupport::gui::ScopedGuiLog;
using testsupport::gui::SignalRecorder;

bool NoProcessLeft()
{
    for (long pid : testsupport::DescendantProcesses())
        if (!testsupport::ProcessEnded(pid))
            return false;
    return true;
}

struct WebFixture
{
    WebFixture()
    {
        UrlOpener::SetLauncher([this](const std::string& inUrl) {
            launched.push_back(inUrl);
            return true;
        });
        recorder.Listen<void(const std::string&)>(browser, "newurl");
        browser.setSize(200, 100);
    }
    ~WebFixture() { UrlOpener::SetLauncher({}); }

    // The page's process finds no display to show its window on.
    ScopedEnv noDisplay{"DISPLAY", std::nullopt};
    ScopedGuiLog log;
    WebBrowser browser{"web"};
    SignalRecorder recorder;
    std::vector<std::string> launched;
};

TEST(WebBrowser, APageViewThatCannotStartIsLoggedAndLeavesThePlaceholder)
{
    WebFixture fixture;
    fixture.browser.SetUrl("https://example.org/manual/page.html");
    EXPECT_EQ(fixture.browser.GetPlaceholder(), nullptr) << "nothing is made while hidden";
    EXPECT_EQ(PixelAt(RenderComponent(fixture.browser), 5, 5), juce::Colours::white);
    EXPECT_NE(RenderedText(fixture.browser).find("Loading..."), std::string::npos);

    fixture.browser.setVisible(true);
    EXPECT_EQ(fixture.browser.GetPageView(), nullptr);
    ASSERT_NE(fixture.browser.GetPlaceholder(), nullptr) << "the placeholder shows while the page view starts";
    EXPECT_TRUE(PumpMessages(5000, [&] { return !fixture.browser.IsStarting(); }));
    EXPECT_EQ(fixture.browser.GetPageView(), nullptr);
    ASSERT_NE(fixture.browser.GetPlaceholder(), nullptr);
    EXPECT_TRUE(fixture.log.Contains("[WebBrowser] The page view of web did not start")) << fixture.log.Text();
    EXPECT_EQ(fixture.browser.GetPlaceholder()->getText(), "example.org");
    EXPECT_EQ(fixture.browser.GetPlaceholder()->getBounds(), juce::Rectangle<int>(0, 0, 200, 100));
    fixture.browser.setSize(300, 150);
    EXPECT_EQ(fixture.browser.GetPlaceholder()->getBounds(), juce::Rectangle<int>(0, 0, 300, 150));
    fixture.browser.SetUrl("https://docs.example.com/");
    EXPECT_EQ(fixture.browser.GetPlaceholder()->getText(), "docs.example.com");
    EXPECT_TRUE(PumpMessages(5000, NoProcessLeft)) << "the failed page process was not waited for";

    fixture.browser.setVisible(false);
    EXPECT_EQ(fixture.browser.GetPlaceholder(), nullptr);
    EXPECT_EQ(fixture.browser.getNumChildComponents(), 0);
    EXPECT_TRUE(fixture.recorder.Events().empty()) << "no page loaded";
}

// An X server that never answers holds the page's process in its start, so its window never
// comes: the element goes on at once with its placeholder, the process is ended after the start
// limit, started once more, and then the placeholder stays.
TEST(WebBrowser, APageProcessThatHangsInItsStartIsEndedAndLeavesThePlaceholder)
{
    WebFixture fixture;
    fixture.browser.SetUrl("https://example.org/manual/page.html");
    {
        // Only the page's process meets the server.
        const testsupport::FakeXServer server(testsupport::FakeXServer::EAnswer::kSilence);
        PageProcessLaunch::SetStartLimit(300);
        fixture.browser.setVisible(true);
        EXPECT_TRUE(fixture.browser.IsStarting()) << "the element waited for the page's process";
        EXPECT_TRUE(PumpMessages(10000, [&] { return !fixture.browser.IsStarting(); }));
        PageProcessLaunch::SetStartLimit(10000);
        EXPECT_GE(server.Connections(), 1) << "the page's process did not get as far as the X server";
    }
    EXPECT_EQ(fixture.browser.GetPageView(), nullptr);
    ASSERT_NE(fixture.browser.GetPlaceholder(), nullptr);
    EXPECT_EQ(fixture.browser.GetPlaceholder()->getText(), "example.org");
    const std::string text = fixture.log.Text();
    std::size_t ended = 0;
    for (std::size_t at = text.find("did not show its window within 300 ms: ended"); at != std::string::npos;
         at = text.find("did not show its window within 300 ms: ended", at + 1))
        ++ended;
    EXPECT_EQ(ended, 2u) << "one start, then one more, both ended: " << text;
    EXPECT_TRUE(fixture.log.Contains("[WebBrowser] The page view of web did not start"));
    EXPECT_TRUE(PumpMessages(5000, NoProcessLeft));
}

// The placeholder's click opens the page in the system browser, as any element's url does; no
// page loads in the element, so nothing is announced.
TEST(WebBrowser, APlaceholdersClickOpensHttpsOnly)
{
    struct Case
    {
        const char* mUrl;
        bool mOpened;
    };
    const Case cases[] = {{"https://example.org/a", true},
                          {"http://example.org/a", false},
                          {"file:///etc/passwd", false},
                          {"javascript:alert(1)", false}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mUrl);
        WebFixture fixture;
        fixture.browser.SetUrl(test.mUrl);
        fixture.browser.setVisible(true);
        ASSERT_NE(fixture.browser.GetPlaceholder(), nullptr);
        fixture.browser.mouseDown(MakeMouseEvent(fixture.browser, {10.0f, 10.0f}));
        fixture.browser.mouseUp(MakeMouseEvent(fixture.browser, {10.0f, 10.0f}));
        EXPECT_EQ(fixture.launched, test.mOpened ? std::vector<std::string>{test.mUrl} : std::vector<std::string>{});
        EXPECT_TRUE(fixture.recorder.Events().empty());
    }
}

// What the page view lets load, link or not: the toolkit asks before every page.
TEST(WebBrowser, OnlyHttpsAndFilePagesLoadAndEachIsAnnounced)
{
    struct Case
    {
        const char* mUrl;
        bool mLoads;
    };
    const Case cases[] = {{"https://example.org/a", true},
                          {"HTTPS://example.org/a", true},
                          {"file:///usr/share/doc/page.html", true},
                          {"http://example.org/a", false},
                          {"javascript:alert(1)", false},
                          {"data:text/html,<p>x</p>", false},
                          {"ftp://example.org/a", false},
                          {"mailto:someone@example.org", false},
                          // Schemes of their own that only begin like an allowed one.
                          {"https+x://example.org/a", false},
                          {"httpsx://example.org/a", false},
                          {"files:///usr/share/doc/page.html", false},
                          {"example.org/a", false},
                          {"", false}};
    WebFixture fixture;
    CorvaneWebBrowserComponent page(&fixture.browser);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mUrl);
        fixture.recorder.Clear();
        fixture.log.Clear();
        EXPECT_EQ(page.pageAboutToLoad(test.mUrl), test.mLoads);
        EXPECT_TRUE(fixture.log.Contains(std::string("[WebBrowser] Trying to load url ") + test.mUrl));
        EXPECT_EQ(fixture.recorder.Events(), test.mLoads ? std::vector<std::string>{std::string("newurl(") +
                                                                                      test.mUrl + ")"}
                                                         : std::vector<std::string>{});
    }
    // The process's own empty page before the first one is neither announced nor refused.
    fixture.recorder.Clear();
    EXPECT_TRUE(page.pageAboutToLoad("about:blank"));
    EXPECT_TRUE(fixture.recorder.Events().empty());
    CorvaneWebBrowserComponent ownerless(nullptr);
    EXPECT_TRUE(ownerless.pageAboutToLoad("https://example.org/a"));
}

} // namespace

} // namespace WebBrowser_test
} // namespace
