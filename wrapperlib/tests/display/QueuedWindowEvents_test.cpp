// The editor's windows, whoever runs JUCE's messages: X events that an Xlib call of a dispatched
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

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <thread>

namespace {
namespace QueuedWindowEvents_test {

using Corvane::WrapperLib::MessageThreadAttachment;
namespace MessageThread = Corvane::WrapperLib::MessageThread;

// Counts what the window hears; read by the test's thread while the message thread writes.
struct MoveCounter : juce::Component
{
    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colours::grey);
        ++mPaints;
    }
    void mouseEnter(const juce::MouseEvent&) override { ++mEnters; }
    void mouseMove(const juce::MouseEvent&) override { ++mMoves; }
    std::atomic<int> mPaints{0};
    std::atomic<int> mEnters{0};
    std::atomic<int> mMoves{0};
};

// Who runs JUCE's messages.
struct Driver
{
    const char* mName;
    bool mHostRunLoop;
    MessageThreadAttachment::Purpose mPurpose;
};

void PrintTo(const Driver& inDriver, std::ostream* outStream)
{
    *outStream << inDriver.mName;
}

const Driver kDrivers[] = {
    // The host's loop watches JUCE's descriptors while an editor is open...
    {"HostDescriptors", true, MessageThreadAttachment::Purpose::kEditor},
    // ...its timer serves otherwise (also a host that takes a timer but no descriptor)...
    {"HostTimer", true, MessageThreadAttachment::Purpose::kComponent},
    // ...and without a host loop the plug-in's own thread.
    {"OwnThread", false, MessageThreadAttachment::Purpose::kComponent},
};

class QueuedWindowEvents : public ::testing::TestWithParam<Driver>
{
protected:
    // Until inDone answers true, at most inMaxMs: the host's loop runs on this thread, or the
    // plug-in's own thread runs while this one looks.
    bool Until(const std::function<bool()>& inDone, int inMaxMs)
    {
        if (mLoop)
            return mLoop->RunUntil(inDone, inMaxMs);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(inMaxMs);
        while (!inDone())
        {
            if (std::chrono::steady_clock::now() >= deadline)
                return inDone();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // Runs inWork on the message thread (components belong to it) and waits for it, with a bound.
    bool OnMessageThread(const std::function<void()>& inWork)
    {
        auto done = std::make_shared<std::atomic<bool>>(false);
        MessageThread::Post([done, inWork] {
            inWork();
            *done = true;
        });
        return Until([&] { return done->load(); }, 5000);
    }

    Steinberg::IPtr<Vst3TestHost::RunLoop> mLoop;
};

TEST_P(QueuedWindowEvents, AMoveReadIntoXlibsQueueDuringADispatchReachesTheWindow)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X display";
    if (GetParam().mHostRunLoop)
        mLoop = Steinberg::owned(new Vst3TestHost::RunLoop());
    MessageThreadAttachment attachment(mLoop.get(), GetParam().mPurpose);
    ASSERT_EQ(attachment.HasHostRunLoop(), GetParam().mHostRunLoop);

    testsupport::gui::PointerRestorer restorer;
    Display* pointer = XOpenDisplay(nullptr);
    ASSERT_NE(pointer, nullptr);
    std::unique_ptr<MoveCounter> window;
    ::Window handle = 0;
    ASSERT_TRUE(OnMessageThread([&] {
        window = std::make_unique<MoveCounter>();
        window->setBounds(100, 100, 200, 100);
        window->setOpaque(true);
        window->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        window->setVisible(true);
        handle = reinterpret_cast<::Window>(window->getPeer()->getNativeHandle());
    }));
    const auto viewable = [&] {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(pointer, handle, &attributes) && attributes.map_state == IsViewable;
    };
    ASSERT_TRUE(Until(viewable, 5000));
    XTestFakeMotionEvent(pointer, -1, 150, 150, CurrentTime);
    XSync(pointer, False);
    // The first paint and the crossing into the window done.
    ASSERT_TRUE(Until([&] { return window->mMoves > 0 && window->mEnters > 0 && window->mPaints > 0; }, 2000));

    for (int step = 1; step <= 5; ++step)
    {
        SCOPED_TRACE(step);
        const int moves = window->mMoves;
        // While the message runs, the move reaches JUCE's socket and its pointer query, waiting
        // for the reply, reads the move into Xlib's queue: the socket is quiet afterwards.
        juce::MessageManager::callAsync([&, step] {
            XTestFakeMotionEvent(pointer, -1, 150 + step, 150, CurrentTime);
            XSync(pointer, False);
            juce::Desktop::getMousePosition();
        });
        EXPECT_TRUE(Until([&] { return window->mMoves > moves; }, 1000)) << "the move never arrived";
    }
    EXPECT_TRUE(OnMessageThread([&] { window.reset(); }));
    XCloseDisplay(pointer);
}

INSTANTIATE_TEST_SUITE_P(Drivers, QueuedWindowEvents, ::testing::ValuesIn(kDrivers),
                         [](const ::testing::TestParamInfo<Driver>& inInfo) { return inInfo.param.mName; });

} // namespace QueuedWindowEvents_test
} // namespace
