// The editor through the VST 2 entry on an X server: a mini VST 2 host opens it into a window of
// its own, reads its size and closes it, many times, then closes the plug-in with audio running.

#include "preampprocessor/tests/PluginTestSupport.h"

#include "tools/vst2-minihost/Vst2MiniHost.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {
namespace Vst2Editor_test {

namespace {

namespace vst2 = Corvane::vst2;

struct DisplayCloser
{
    void operator()(Display* inDisplay) const { XCloseDisplay(inDisplay); }
};

int ChildWindowCount(Display* inDisplay, Window inWindow)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(inDisplay, inWindow, &root, &parent, &children, &count))
        return 0;
    if (children)
        XFree(children);
    return static_cast<int>(count);
}

// The plug-in maps its window from its own message thread.
bool WaitForChildWindow(Display* inDisplay, Window inWindow, bool inPresent)
{
    for (int i = 0; i < 300; ++i)
    {
        if ((ChildWindowCount(inDisplay, inWindow) > 0) == inPresent)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(Vst2Editor, OpensIntoTheHostWindowAtItsSizeAndClosesRepeatedly)
{
    std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    ASSERT_NE(display, nullptr) << "no X display";
    const Window window = XCreateSimpleWindow(display.get(), DefaultRootWindow(display.get()), 0, 0, 400, 300, 0, 0, 0);
    XMapWindow(display.get(), window);
    XSync(display.get(), False);

    Vst2MiniHost::Host host;
    std::string error;
    ASSERT_TRUE(host.Load(PluginTest::BundlePath() + "/Contents/x86_64-linux/Tolva-Pre.so", error)) << error;
    vst2::Effect* effect = host.Open();
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->mFlags & vst2::kFlagHasEditor, 0);
    host.Dispatch(vst2::kSetSampleRate, 0, 0, nullptr, 48000.0f);
    host.Dispatch(vst2::kSetBlockSize, 0, 256);
    host.Dispatch(vst2::kMainsChanged, 0, 1);

    for (int round = 0; round < 5; ++round)
    {
        SCOPED_TRACE(round);
        void* parent = reinterpret_cast<void*>(static_cast<std::uintptr_t>(window));
        ASSERT_EQ(host.Dispatch(vst2::kEditOpen, 0, 0, parent), 1);
        // A second open while one is shown is refused.
        EXPECT_EQ(host.Dispatch(vst2::kEditOpen, 0, 0, parent), 0);
        vst2::Rect* rect = nullptr;
        ASSERT_EQ(host.Dispatch(vst2::kEditGetRect, 0, 0, &rect), 1);
        ASSERT_NE(rect, nullptr);
        EXPECT_GT(rect->mRight - rect->mLeft, 0);
        EXPECT_GT(rect->mBottom - rect->mTop, 0);
        EXPECT_TRUE(WaitForChildWindow(display.get(), window, true));

        // Audio keeps running while the editor shows.
        std::vector<float> left(256, 0.1f), right(256, 0.1f);
        float* channels[2] = {left.data(), right.data()};
        effect->mProcessReplacing(effect, channels, channels, 256);

        EXPECT_EQ(host.Dispatch(vst2::kEditClose), 1);
        EXPECT_TRUE(WaitForChildWindow(display.get(), window, false));
    }

    // Closed with its editor open: the plug-in lets the window go itself.
    void* parent = reinterpret_cast<void*>(static_cast<std::uintptr_t>(window));
    ASSERT_EQ(host.Dispatch(vst2::kEditOpen, 0, 0, parent), 1);
    host.Dispatch(vst2::kMainsChanged, 0, 0);
    host.Close();

    XDestroyWindow(display.get(), window);
    XSync(display.get(), False);
}

} // namespace

} // namespace Vst2Editor_test
} // namespace
