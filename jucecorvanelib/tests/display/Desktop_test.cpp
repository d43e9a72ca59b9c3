// Runs with an X server only (ctest label "needs-display"; scripts/test starts Xvfb and the
// window-manager atom holder of tools/x11-atoms). Everything else of the framework is tested
// headless.
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/LookAndFeel/DisplayInfo.h"
#include "tests/support/gui/GuiTestEnvironment.h"

#include <gtest/gtest.h>

namespace {
namespace Desktop_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using testsupport::gui::PumpMessages;

TEST(Desktop, AComponentGoesOnAndOffTheDesktop)
{
    const DisplayInfo::SDisplay display = DisplayInfo::GetDisplayAt({10, 10});
    ASSERT_LT(display.mUserArea.getWidth(), DisplayInfo::kUnlimited) << "no display: run under Xvfb";
    EXPECT_GT(display.mScale, 0.0f);

    SmartComponent window("window");
    window.setBounds(20, 30, 120, 80);
    window.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    window.setVisible(true);
    ASSERT_NE(window.getPeer(), nullptr);
    EXPECT_TRUE(window.isOnDesktop());
    EXPECT_TRUE(PumpMessages(2000, [&] { return window.isShowing(); }));
    EXPECT_EQ(window.GetHeightToScreenBottom(), display.mUserArea.getHeight() - 30);
    window.removeFromDesktop();
    EXPECT_EQ(window.getPeer(), nullptr);
}

} // namespace

} // namespace Desktop_test
} // namespace
