// The editor's windows served by a host's run loop: X events that an Xlib call of a dispatched
// message read into Xlib's queue reach the window, though the socket has nothing more to say.
#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/PointerRestorer.h"
#include "tools/vst3-testhost/RunLoop.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
// X's event-type macro hides juce::KeyPress.
#undef KeyPress

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
namespace QueuedWindowEvents_test {

using Corvane::WrapperLib::MessageThreadAttachment;

struct MoveCounter : juce::Component
{
    void mouseMove(const juce::MouseEvent&) override { ++mMoves; }
    int mMoves = 0;
};

TEST(QueuedWindowEvents, AMoveReadIntoXlibsQueueDuringADispatchReachesTheWindow)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X display";
    Steinberg::IPtr<Vst3TestHost::RunLoop> loop = Steinberg::owned(new Vst3TestHost::RunLoop());
    MessageThreadAttachment attachment(loop.get(), MessageThreadAttachment::Purpose::kEditor);
    ASSERT_TRUE(attachment.HasHostRunLoop());

    testsupport::gui::PointerRestorer restorer;
    Display* pointer = XOpenDisplay(nullptr);
    ASSERT_NE(pointer, nullptr);
    MoveCounter window;
    window.setBounds(100, 100, 200, 100);
    window.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    window.setVisible(true);
    const auto viewable = [&] {
        XWindowAttributes attributes{};
        return window.getPeer() != nullptr &&
               XGetWindowAttributes(pointer, reinterpret_cast<::Window>(window.getPeer()->getNativeHandle()),
                                    &attributes) &&
               attributes.map_state == IsViewable;
    };
    ASSERT_TRUE(loop->RunUntil(viewable, 5000));
    // The first paint and the crossing into the window done.
    XTestFakeMotionEvent(pointer, -1, 150, 150, CurrentTime);
    XSync(pointer, False);
    ASSERT_TRUE(loop->RunUntil([&] { return window.mMoves > 0; }, 2000));
    loop->RunFor(200);

    for (int step = 1; step <= 5; ++step)
    {
        SCOPED_TRACE(step);
        const int moves = window.mMoves;
        // While the message runs, the move reaches JUCE's socket and its pointer query, waiting
        // for the reply, reads the move into Xlib's queue: the socket is quiet afterwards.
        juce::MessageManager::callAsync([&, step] {
            XTestFakeMotionEvent(pointer, -1, 150 + step, 150, CurrentTime);
            XSync(pointer, False);
            juce::Desktop::getMousePosition();
        });
        EXPECT_TRUE(loop->RunUntil([&] { return window.mMoves > moves; }, 1000)) << "the move never arrived";
    }
    window.removeFromDesktop();
    XCloseDisplay(pointer);
}

} // namespace QueuedWindowEvents_test
} // namespace
