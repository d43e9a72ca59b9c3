/*
 * Drives the web browser widget without starting a real browser: a launcher installed by the
 * fixture stores the addresses it is asked to open, and a recorder stores the widget's signals.
 * One test follows the page view as the widget is shown, resized, given another address and
 * hidden. The other clicks on addresses of several schemes and checks that the launcher and the
 * signal agree on which one opens.
 */
#include "jucecorvanelib/src/widgets/WebBrowser.h"

#include "jucecorvanelib/src/DeclarativeUI/UrlOpener.h"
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
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::PixelAt;
using testsupport::gui::RenderComponent;
using testsupport::gui::RenderedText;
using testsupport::gui::SignalRecorder;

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
    // The launcher is static and captures this fixture, so it must be cleared before the fixture's
    // members are destroyed.
    ~WebFixture() { UrlOpener::SetLauncher({}); }

    WebBrowser browser{"web"};
    SignalRecorder recorder;
    std::vector<std::string> launched;
};

TEST(WebBrowser, PlaceholderOnlyWhileVisible)
{
    WebFixture fixture;
    // A JUCE component starts out invisible, so the address is set here while there is no page
    // view, and the widget paints the placeholder itself.
    fixture.browser.SetUrl("https://example.org/manual/page.html");
    EXPECT_EQ(fixture.browser.GetPageView(), nullptr);
    EXPECT_EQ(PixelAt(RenderComponent(fixture.browser), 5, 5), juce::Colours::white);
    EXPECT_NE(RenderedText(fixture.browser).find("Loading..."), std::string::npos);

    fixture.browser.setVisible(true);
    ASSERT_NE(fixture.browser.GetPageView(), nullptr);
    // Only the host is shown: the path /manual/page.html is dropped.
    EXPECT_EQ(fixture.browser.GetPageView()->getText(), "example.org");
    EXPECT_EQ(fixture.browser.GetPageView()->getBounds(), juce::Rectangle<int>(0, 0, 200, 100));
    fixture.browser.setSize(300, 150);
    EXPECT_EQ(fixture.browser.GetPageView()->getBounds(), juce::Rectangle<int>(0, 0, 300, 150));
    fixture.browser.SetUrl("https://docs.example.com/");
    EXPECT_EQ(fixture.browser.GetPageView()->getText(), "docs.example.com");

    fixture.browser.setVisible(false);
    // Hiding removes the page view altogether, child component included, rather than making it
    // invisible.
    EXPECT_EQ(fixture.browser.GetPageView(), nullptr);
    EXPECT_EQ(fixture.browser.getNumChildComponents(), 0);
    EXPECT_TRUE(fixture.recorder.Events().empty()) << "nothing is loaded without a click";
}

TEST(WebBrowser, ClickOpensHttpsOnly)
{
    struct Case
    {
        const char* mUrl;
        bool mOpened;
    };
    // Of these schemes only https may open; the http case differs from the first in nothing but
    // its scheme.
    const Case cases[] = {{"https://example.org/a", true},
                          {"http://example.org/a", false},
                          {"file:///etc/passwd", false},
                          {"javascript:alert(1)", false}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mUrl);
        // A new fixture for each case, so that an address launched earlier cannot show up in a
        // later check.
        WebFixture fixture;
        fixture.browser.SetUrl(test.mUrl);
        fixture.browser.setVisible(true);
        fixture.browser.mouseDown(MakeMouseEvent(fixture.browser, {10.0f, 10.0f}));
        fixture.browser.mouseUp(MakeMouseEvent(fixture.browser, {10.0f, 10.0f}));
        if (test.mOpened)
        {
            EXPECT_EQ(fixture.launched, std::vector<std::string>{test.mUrl});
            EXPECT_EQ(fixture.recorder.Events(), std::vector<std::string>{std::string("newurl(") + test.mUrl + ")"});
        }
        else
        {
            EXPECT_TRUE(fixture.launched.empty());
            EXPECT_TRUE(fixture.recorder.Events().empty());
        }
    }
}

} // namespace

} // namespace WebBrowser_test
} // namespace
