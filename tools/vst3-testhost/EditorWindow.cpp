/*
 * Opens a plug-in's editor view inside a bare X11 window on a connection of its own, and lets a
 * test resize, photograph and close it. Open builds view, window and frame in that order, and
 * Close takes down whatever exists, so a failed Open also ends in Close through Fail. The plug-in
 * calls back through the frame, which forwards to the window until it is detached. With an event
 * loop set, the window's events arrive in OnWindowEvents, where a close request may tear the
 * editor down in the middle of dispatch. The pixel and size queries look at the first child
 * window, which the view creates in the host's window.
 */
#include "tools/vst3-testhost/EditorWindow.h"

#include "tools/vst3-testhost/HostObject.h"
#include "tools/vst3-testhost/PluginHost.h"
#include "tools/vst3-testhost/RunLoop.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstring>

namespace Vst3TestHost
{

using namespace Steinberg;

// Reference counted, because the plug-in may keep the frame longer than the window lives; the
// window holds one reference and drops it in Close. The run loop is held as a plain pointer, so it
// must outlive the frame.
class EditorWindow::Frame final : public HostObject<IPlugFrame>
{
public:
    Frame(EditorWindow& inOwner, RunLoop* inRunLoop) : HostObject(IPlugFrame_iid), mOwner(&inOwner), mRunLoop(inRunLoop)
    {
    }

    tresult PLUGIN_API resizeView(IPlugView* inView, ViewRect* inNewSize) override
    {
        return mOwner ? mOwner->OnResizeRequest(inView, inNewSize) : kResultFalse;
    }

    tresult PLUGIN_API queryInterface(const TUID inIid, void** outObj) override
    {
        if (mRunLoop && FUnknownPrivate::iidEqual(inIid, Linux::IRunLoop_iid))
        {
            // The caller receives a reference of its own, as queryInterface requires, and has to
            // release it.
            mRunLoop->addRef();
            *outObj = static_cast<Linux::IRunLoop*>(mRunLoop);
            return kResultOk;
        }
        return HostObject::queryInterface(inIid, outObj);
    }

    // The window is gone; a late request from the plug-in finds nobody.
    void Detach() { mOwner = nullptr; }

private:
    EditorWindow* mOwner;
    RunLoop* mRunLoop;
};

EditorWindow::EditorWindow(PluginHost& inHost) : EditorWindow(inHost, Options()) {}

// The host is captured by reference and asked for its controller in Open, so it must outlive this
// object's last Open.
EditorWindow::EditorWindow(PluginHost& inHost, const Options& inOptions)
    : mControllerOf([&inHost] { return inHost.GetController(); }), mOptions(inOptions)
{
}

EditorWindow::EditorWindow(Vst::IEditController& inController, const Options& inOptions)
    : mControllerOf([&inController] { return &inController; }), mOptions(inOptions)
{
}

EditorWindow::~EditorWindow()
{
    Close();
}

// Close copes with a partly built editor, so Open can leave through here at any step without
// cleaning up itself.
bool EditorWindow::Fail(const std::string& inText)
{
    mLastError = inText;
    Close();
    return false;
}

bool EditorWindow::Open()
{
    if (IsOpen())
        return Fail("the editor is open already");
    Vst::IEditController* controller = mControllerOf();
    if (!controller)
        return Fail("no edit controller");
    // createView hands over a reference that belongs to this window; Close releases it.
    mView = controller->createView(Vst::ViewType::kEditor);
    if (!mView)
        return Fail("the controller gave no view");
    if (mView->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultTrue)
        return Fail("the view does not take an X11 window");
    // X rejects a window of zero width or height, so the size is checked before one is created.
    ViewRect size;
    if (mView->getSize(&size) != kResultTrue || size.getWidth() <= 0 || size.getHeight() <= 0)
        return Fail("the view gave no size");

    mDisplay = XOpenDisplay(mOptions.mDisplayName.empty() ? nullptr : mOptions.mDisplayName.c_str());
    if (!mDisplay)
        return Fail("no X display");
    const int screen = DefaultScreen(mDisplay);
    mWindow = XCreateSimpleWindow(mDisplay, RootWindow(mDisplay, screen), 0, 0, static_cast<unsigned>(size.getWidth()),
                                  static_cast<unsigned>(size.getHeight()), 0, BlackPixel(mDisplay, screen),
                                  BlackPixel(mDisplay, screen));
    XStoreName(mDisplay, mWindow, "vst3-testhost editor");
    Atom deleteWindow = XInternAtom(mDisplay, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(mDisplay, mWindow, &deleteWindow, 1);
    mDeleteWindowAtom = deleteWindow;
    // Must come before XMapWindow: without this mask no MapNotify is delivered and the wait below
    // would never end. The same mask later brings the UnmapNotify that OnWindowEvents treats as a
    // close.
    XSelectInput(mDisplay, mWindow, StructureNotifyMask);
    XMapWindow(mDisplay, mWindow);
    // Once MapNotify is here, the server knows the window, so a plug-in using its own X connection
    // can already refer to the id.
    XEvent event;
    do
        XNextEvent(mDisplay, &event);
    while (event.type != MapNotify || event.xmap.window != mWindow);

    mFrame = new Frame(*this, mOptions.mFrameRunLoop);
    if (mOptions.mSetFrameFirst)
        mView->setFrame(mFrame);
    // The X11 window id itself travels in the pointer argument; it is not the address of an id.
    void* parent = reinterpret_cast<void*>(static_cast<uintptr_t>(mWindow));
    if (mView->attached(parent, kPlatformTypeX11EmbedWindowID) != kResultTrue)
        return Fail("attached() refused the window");
    if (!mOptions.mSetFrameFirst)
        mView->setFrame(mFrame);
    XSync(mDisplay, False);
    if (mOptions.mEventLoop)
        mEventHandler = mOptions.mEventLoop->AddHostHandler(ConnectionNumber(mDisplay), [this] { OnWindowEvents(); });
    return true;
}

void EditorWindow::Close()
{
    // The handler goes first, since it watches the descriptor of the connection that is closed at
    // the end.
    if (mEventHandler != 0)
    {
        mOptions.mEventLoop->RemoveHostHandler(mEventHandler);
        mEventHandler = 0;
    }
    // Every member is tested and then reset, so a second Close, such as the destructor's after an
    // explicit one, does nothing.
    if (mView)
    {
        if (mOptions.mClearFrameFirst)
            mView->setFrame(nullptr);
        // Without a window the view was never attached, as when Open failed on the size, so there
        // is nothing to remove.
        if (mWindow)
        {
            mView->removed();
            if (mOptions.mOnRemoved)
                mOptions.mOnRemoved();
        }
        if (!mOptions.mClearFrameFirst)
            mView->setFrame(nullptr);
        mView->release();
        mView = nullptr;
    }
    if (mFrame)
    {
        // Detach before release: if the plug-in still holds a reference, the frame lives on and
        // answers resizeView with kResultFalse.
        mFrame->Detach();
        mFrame->release();
        mFrame = nullptr;
    }
    if (mDisplay)
    {
        // Destroying a window also destroys its children, so this comes after removed(), which
        // gives the view the chance to take down its own.
        if (mWindow)
            XDestroyWindow(mDisplay, mWindow);
        XCloseDisplay(mDisplay);
    }
    mWindow = 0;
    mDisplay = nullptr;
}

bool EditorWindow::RequestClose(CloseRequest inRequest)
{
    if (!mDisplay || !mWindow)
        return false;
    // A window manager is another client: this connection reads the request only in its handler.
    Display* manager = XOpenDisplay(DisplayString(mDisplay));
    if (!manager)
        return false;
    if (inRequest == CloseRequest::kUnmap)
    {
        XUnmapWindow(manager, mWindow);
    }
    else
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = mWindow;
        event.xclient.message_type = XInternAtom(manager, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        // Atoms belong to the server, not to a connection, so the one interned in Open is valid in
        // an event sent over this second connection.
        event.xclient.data.l[0] = static_cast<long>(mDeleteWindowAtom);
        event.xclient.data.l[1] = CurrentTime;
        // No event mask: the event goes to the client that made the window.
        XSendEvent(manager, mWindow, False, NoEventMask, &event);
    }
    // Closing the connection also flushes it, so the request has reached the server when this
    // returns.
    XCloseDisplay(manager);
    return true;
}

void EditorWindow::OnWindowEvents()
{
    // One read of the socket can queue several events inside Xlib, after which the descriptor no
    // longer signals, so the queue is emptied here. The display is tested again on each round.
    while (mDisplay && XPending(mDisplay) > 0)
    {
        XEvent event;
        XNextEvent(mDisplay, &event);
        const bool closeAsked =
            (event.type == UnmapNotify && event.xunmap.window == mWindow) ||
            (event.type == ClientMessage && event.xclient.window == mWindow &&
             static_cast<unsigned long>(event.xclient.data.l[0]) == mDeleteWindowAtom);
        if (!closeAsked)
            continue;
        // The handler may close the window (and this connection) and unload the plug-in.
        if (mOptions.mOnCloseRequest)
            mOptions.mOnCloseRequest();
        else
            Close();
        // Nothing of this object is touched after the callback, and later events are left alone,
        // because the connection may be gone.
        return;
    }
}

tresult EditorWindow::OnResizeRequest(IPlugView* inView, ViewRect* inRect)
{
    if (!inRect || inView != mView)
        return kInvalidArgument;
    // Both lists grow together, so entry i of one belongs to entry i of the other; a failed
    // getSize is recorded as an empty rectangle.
    mResizeRequests.push_back(*inRect);
    ViewRect current(0, 0, 0, 0);
    const bool sized = mView->getSize(&current) == kResultTrue;
    mSizesAtRequests.push_back(current);
    if (mOptions.mRefusesResize)
        return kResultFalse;
    // As the SDK's editor host does: a view that has the asked size already is left as it is.
    if (sized && current.getWidth() == inRect->getWidth() && current.getHeight() == inRect->getHeight())
        return kResultTrue;
    // The window changes before the view is told, so the view lays itself out in a parent of the
    // new size. A view at 400x300 asking for 500x300 gets here; one asking for 400x300 has already
    // returned.
    ResizeWindow(inRect->getWidth(), inRect->getHeight());
    // As hosts do: the view hears of its new size.
    return mView->onSize(inRect);
}

bool EditorWindow::ProposeSize(ViewRect& ioRect)
{
    // The view may alter the rectangle here, so the caller reads back the size that was really
    // applied.
    if (!mView || mView->checkSizeConstraint(&ioRect) != kResultTrue)
        return false;
    ResizeWindow(ioRect.getWidth(), ioRect.getHeight());
    return mView->onSize(&ioRect) == kResultTrue;
}

void EditorWindow::ResizeWindow(int inWidth, int inHeight)
{
    if (!mDisplay || !mWindow || inWidth <= 0 || inHeight <= 0)
        return;
    XResizeWindow(mDisplay, mWindow, static_cast<unsigned>(inWidth), static_cast<unsigned>(inHeight));
    // Waits until the server has processed the resize, so that other connections, the plug-in's
    // included, see it from here on.
    XSync(mDisplay, False);
}

ViewRect EditorWindow::GetWindowSize() const
{
    if (!mDisplay || !mWindow)
        return ViewRect();
    XWindowAttributes attributes;
    XGetWindowAttributes(mDisplay, mWindow, &attributes);
    return ViewRect(0, 0, attributes.width, attributes.height);
}

std::vector<unsigned long> EditorWindow::GetChildWindows() const
{
    std::vector<unsigned long> children;
    if (!mDisplay || !mWindow)
        return children;
    Window root = 0;
    Window parent = 0;
    Window* list = nullptr;
    unsigned count = 0;
    // The server lists children from bottom to top, so the first one is the lowest in the stack.
    if (XQueryTree(mDisplay, mWindow, &root, &parent, &list, &count) && list)
    {
        children.assign(list, list + count);
        XFree(list);
    }
    return children;
}

ViewRect EditorWindow::GetChildWindowSize() const
{
    const std::vector<unsigned long> children = GetChildWindows();
    if (children.empty())
        return ViewRect(0, 0, 0, 0);
    XWindowAttributes attributes;
    XGetWindowAttributes(mDisplay, children.front(), &attributes);
    // Left and top are the child's offset in the host window; width and height come from the
    // differences.
    return ViewRect(attributes.x, attributes.y, attributes.x + attributes.width, attributes.y + attributes.height);
}

unsigned long EditorWindow::GetPixel(int inX, int inY) const
{
    const std::vector<unsigned long> pixels = GetPixels(inX, inY, 1, 1);
    // 0 also means black, so a caller that must tell the two apart uses GetPixels.
    return pixels.empty() ? 0 : pixels.front();
}

std::vector<unsigned long> EditorWindow::GetPixels(int inX, int inY, int inWidth, int inHeight) const
{
    std::vector<unsigned long> pixels;
    const std::vector<unsigned long> children = GetChildWindows();
    if (children.empty() || inWidth <= 0 || inHeight <= 0)
        return pixels;
    // A window that went away in between, or an area outside it, gives no pixels, not a fatal error.
    XSync(mDisplay, False);
    // The handler is shared by the whole process. The sync before it hands errors of earlier
    // requests to the previous handler, and the one after the grab keeps its errors out of that
    // handler.
    const XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    XImage* image = XGetImage(mDisplay, children.front(), inX, inY, static_cast<unsigned>(inWidth),
                              static_cast<unsigned>(inHeight), AllPlanes, ZPixmap);
    XSync(mDisplay, False);
    XSetErrorHandler(previous);
    if (!image)
        return pixels;
    pixels.reserve(static_cast<std::size_t>(inWidth) * static_cast<std::size_t>(inHeight));
    // Row by row: in a rectangle 3 wide, the pixel at x 1, y 2 has index 2 * 3 + 1 = 7. The mask
    // keeps the low 24 bits.
    for (int y = 0; y < inHeight; ++y)
        for (int x = 0; x < inWidth; ++x)
            pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFFu);
    XDestroyImage(image);
    return pixels;
}

bool EditorWindow::WaitUntilDrawn(const std::function<void(int)>& inPump, int inTimeoutMs)
{
    constexpr int kGrid = 8;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(inTimeoutMs);
    while (true)
    {
        // Probing comes before the deadline test, so even a timeout of 0 looks once, and the last
        // pump is always followed by a look.
        const ViewRect size = GetChildWindowSize();
        const int width = size.getWidth();
        const int height = size.getHeight();
        if (width > kGrid && height > kGrid)
        {
            // One picture of each probed row: a round trip per probe would slow what is timed.
            int drawn = 0;
            for (int j = 0; j < kGrid; ++j)
            {
                // Probes sit in the middle of the grid's cells: with a height of 400 the rows are
                // 25, 75 and so on up to 375. The last probe stays inside even at the smallest
                // size, as 15 * 9 / 16 = 8 is the last index of 9.
                const std::vector<unsigned long> row = GetPixels(0, (2 * j + 1) * height / (2 * kGrid), width, 1);
                for (int i = 0; i < kGrid && !row.empty(); ++i)
                    if (row[static_cast<std::size_t>((2 * i + 1) * width / (2 * kGrid))] != 0)
                        ++drawn;
            }
            // More than half of 64 probes, so at least 33, must be other than black. A row that
            // could not be read counts as black.
            if (drawn * 2 > kGrid * kGrid)
                return true;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // The caller's pump is what lets the plug-in draw between looks; short turns keep the
        // measured time close to the real one.
        inPump(2);
    }
}

void EditorWindow::GetWindowOrigin(int& outX, int& outY) const
{
    // Both stay 0 when the window is not open.
    outX = outY = 0;
    if (!mDisplay || !mWindow)
        return;
    Window child = 0;
    XTranslateCoordinates(mDisplay, mWindow, DefaultRootWindow(mDisplay), 0, 0, &outX, &outY, &child);
}

}  // namespace Vst3TestHost
