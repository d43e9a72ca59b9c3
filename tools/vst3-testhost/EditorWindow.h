#pragma once

// EditorWindow: the host side of a plug-in editor on X11. A top-level window of the host's own
// (its own X connection, no toolkit), an IPlugFrame that answers the plug-in's resize requests
// by resizing that window, and the open/close sequence hosts use:
//
//     Vst3TestHost::EditorWindow editor(host);            // host: an opened PluginHost
//     ASSERT_TRUE(editor.Open()) << editor.GetLastError();
//     host.PumpMessages(200);                             // the plug-in draws on the run loop
//     Steinberg::ViewRect size = editor.GetWindowSize();
//     editor.Close();
//
// As the SDK's editor host does, the window's events may be dispatched by a run loop, and a close
// that the window manager asks for is then handled inside that dispatch:
//
//     options.mEventLoop = host.GetRunLoop();
//     options.mOnCloseRequest = [&] { editor.Close(); host.Unload(); };
//     ...
//     editor.RequestClose(Vst3TestHost::EditorWindow::CloseRequest::kDeleteWindow);
//     host.PumpMessagesUntil([&] { return !editor.IsOpen(); }, 5000);
//
// Main thread only, like the rest of the host.

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"

#include <functional>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace Steinberg::Vst
{
class IEditController;
}

namespace Vst3TestHost
{

class PluginHost;
class RunLoop;

class EditorWindow
{
public:
    struct Options
    {
        // The plug frame answers Linux::IRunLoop with this run loop (null: it answers none).
        RunLoop* mFrameRunLoop = nullptr;
        // Set the frame before attached (the usual order); false: after.
        bool mSetFrameFirst = true;
        // Close clears the frame before removed(), as the SDK's editor host does; false: after.
        bool mClearFrameFirst = false;
        // Called by Close right after removed(), before the view is released.
        std::function<void()> mOnRemoved;
        // The frame refuses every resize request (and the window keeps its size).
        bool mRefusesResize = false;
        // The window's X events are dispatched by this loop (a host handler of the window's
        // connection); a close the window manager asks for calls mOnCloseRequest (by default
        // Close) from inside that dispatch. Null: nobody reads the window's events.
        RunLoop* mEventLoop = nullptr;
        std::function<void()> mOnCloseRequest;
        // The X server the window opens on; empty: DISPLAY's at each opening.
        std::string mDisplayName;
    };

    // How a window manager closes a window: WM_DELETE_WINDOW, or by unmapping it.
    enum class CloseRequest
    {
        kDeleteWindow,
        kUnmap,
    };

    explicit EditorWindow(PluginHost& inHost);
    EditorWindow(PluginHost& inHost, const Options& inOptions);
    // The editor of a controller the host did not create (one built into the test program).
    EditorWindow(Steinberg::Vst::IEditController& inController, const Options& inOptions);
    ~EditorWindow();
    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;

    // Creates the view, a window of the view's size, and attaches the view to it. False with
    // GetLastError() when the controller gives no view or the view refuses the X11 type.
    bool Open();
    // removed(), frame cleared, the host's reference released, the window destroyed.
    void Close();
    // Asks for the window to close as a window manager does; with mEventLoop, the loop's next
    // rounds handle it. False when the window is not open.
    bool RequestClose(CloseRequest inRequest);
    bool IsOpen() const { return mView != nullptr; }

    Steinberg::IPlugView* GetView() const { return mView; }
    Display* GetDisplay() const { return mDisplay; }
    unsigned long GetWindow() const { return mWindow; }
    // The host window's size as the X server has it.
    Steinberg::ViewRect GetWindowSize() const;
    // The plug-in's child windows of the host window (their ids).
    std::vector<unsigned long> GetChildWindows() const;
    // The first child window's size, {0,0,0,0} without one.
    Steinberg::ViewRect GetChildWindowSize() const;
    // What the plug-in asked of the frame, in order (refused requests too).
    const std::vector<Steinberg::ViewRect>& GetResizeRequests() const { return mResizeRequests; }
    // What the view's getSize said when each request came.
    const std::vector<Steinberg::ViewRect>& GetSizesAtRequests() const { return mSizesAtRequests; }
    // A size the host proposes: checkSizeConstraint, then onSize with what the view accepts.
    bool ProposeSize(Steinberg::ViewRect& ioRect);
    // Pumps (inPump(ms)) until the plug-in's window shows a drawn picture - most of a grid of
    // probes not black - or inTimeoutMs passed; returns whether it did.
    bool WaitUntilDrawn(const std::function<void(int)>& inPump, int inTimeoutMs);
    // The colour (0xRRGGBB) of a pixel of the plug-in's window, 0 without one.
    unsigned long GetPixel(int inX, int inY) const;
    // The colours of a rectangle of the plug-in's window, row by row; empty without one.
    std::vector<unsigned long> GetPixels(int inX, int inY, int inWidth, int inHeight) const;
    // Screen position of the host window's top-left corner.
    void GetWindowOrigin(int& outX, int& outY) const;
    const std::string& GetLastError() const { return mLastError; }

private:
    class Frame;

    bool Fail(const std::string& inText);
    void OnWindowEvents();
    void ResizeWindow(int inWidth, int inHeight);
    Steinberg::tresult OnResizeRequest(Steinberg::IPlugView* inView, Steinberg::ViewRect* inRect);

    // The host's controller is looked up at each opening: the host may load after the window is made.
    std::function<Steinberg::Vst::IEditController*()> mControllerOf;
    Options mOptions;
    Display* mDisplay = nullptr;
    unsigned long mWindow = 0;
    unsigned long mDeleteWindowAtom = 0;
    unsigned mEventHandler = 0;  // id of the host handler on mOptions.mEventLoop, 0: none
    Steinberg::IPlugView* mView = nullptr;
    Frame* mFrame = nullptr;
    std::vector<Steinberg::ViewRect> mResizeRequests;
    std::vector<Steinberg::ViewRect> mSizesAtRequests;
    std::string mLastError;
};

}  // namespace Vst3TestHost
