/*
 * Sends one mouse entry and one exit to a component and checks that the hover flag follows and
 * that the argument-less signals go out in that order.
 */
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentOver.h"

#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace {
namespace SmartComponentOver_test {

namespace {

using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::SignalRecorder;

TEST(SmartComponentOver, AnnouncesTheMouseGoingInAndOut)
{
    SmartComponentOver over("over");
    over.setSize(20, 20);
    SignalRecorder signals;
    // Listening starts before the events, since the recorder notes what is emitted from then on.
    ASSERT_TRUE(signals.Listen<void()>(over, "MouseEnterVoid"));
    ASSERT_TRUE(signals.Listen<void()>(over, "MouseExitVoid"));
    over.mouseEnter(MakeMouseEvent(over, {5.0f, 5.0f}));
    EXPECT_TRUE(over.IsHovered());
    // x = 25 lies outside the 20 pixel width, as on leaving.
    over.mouseExit(MakeMouseEvent(over, {25.0f, 5.0f}));
    EXPECT_FALSE(over.IsHovered());
    EXPECT_EQ(signals.Events(), (std::vector<std::string>{"MouseEnterVoid()", "MouseExitVoid()"}));
}

} // namespace

} // namespace SmartComponentOver_test
} // namespace
