/*
 * Takes one status bar bound to a parameter through a whole progress run: a start at 0, a middle
 * value, full, and the timer call that removes the bar. It then puts a text into the parameter's
 * data, after which full no longer starts the timer. The steps share one bar and one parameter
 * table, so each depends on those before it.
 */
#include "jucecorvanelib/src/widgets/general/StatusBar.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
namespace StatusBar_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::IViewControlled;
using testsupport::gui::MinimalShared;
using testsupport::gui::XmlSnippet;

constexpr std::uint32_t kParam = 4;

TEST(StatusBar, CreatedFollowingAndGoneAfterFull)
{
    MinimalShared shared;
    // Finds no parameter by name, so the binding can only come from the number in the param
    // attribute, which must equal kParam.
    shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
        return IViewControlled::kNoParamId;
    };
    shared.AddParameter(kParam, "Progress", 0.5f);
    XmlSnippet snippet("<statusbar param=\"4\"/>");
    std::unique_ptr<StatusBar> bar(StatusBar::Create(snippet.Root(), "status", shared.mShared));
    bar->setSize(100, 12);
    shared.mTable.SetValueFromOutside(kParam, 0.5f);
    EXPECT_FALSE(bar->IsShowingProgress()); // a middle value alone shows nothing
    shared.mTable.SetValueFromOutside(kParam, 0.0f);
    ASSERT_TRUE(bar->IsShowingProgress());
    // From 100x12, one pixel is left free at the right, the top and the bottom: 100 - 1 = 99 wide
    // and 12 - 2 = 10 high.
    EXPECT_EQ(bar->GetProgressBar()->getBounds(), juce::Rectangle<int>(0, 1, 99, 10));
    juce::ProgressBar* first = bar->GetProgressBar();
    shared.mTable.SetValueFromOutside(kParam, 0.25f);
    EXPECT_EQ(bar->GetProgressBar(), first);
    EXPECT_DOUBLE_EQ(bar->GetProgress(), 0.25);
    shared.mTable.SetValueFromOutside(kParam, 1.0f);
    EXPECT_TRUE(bar->IsShowingProgress());
    EXPECT_TRUE(bar->isTimerRunning());
    EXPECT_EQ(bar->getTimerInterval(), 1000);
    // Called by hand, so the test does not wait out the 1000 ms.
    bar->timerCallback();
    EXPECT_FALSE(bar->IsShowingProgress());

    // A text carried by the data labels a new bar each time.
    const std::string text = "Loading";
    shared.mTable.FindParameter(kParam)->mData.assign(text.begin(), text.end());
    shared.mTable.SetValueFromOutside(kParam, 0.3f);
    ASSERT_TRUE(bar->IsShowingProgress());
    EXPECT_FALSE(bar->isTimerRunning());
    shared.mTable.SetValueFromOutside(kParam, 1.0f); // a text: a new bar, no hiding
    EXPECT_TRUE(bar->IsShowingProgress());
    EXPECT_FALSE(bar->isTimerRunning());
    // Two bars were made for the text; the replaced one must have left the component.
    EXPECT_EQ(bar->getNumChildComponents(), 1);
}

} // namespace

} // namespace StatusBar_test
} // namespace
