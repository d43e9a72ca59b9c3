#include "tools/vst3-testhost/EditorCloseCycle.h"

#include "tools/vst3-testhost/PluginHost.h"
#include "tools/vst3-testhost/RunLoop.h"

#include <memory>

namespace Vst3TestHost
{

namespace
{

// How long the loop goes on dispatching after the module is gone.
constexpr int kDispatchAfterUnloadMs = 100;

}  // namespace

bool RunEditorCloseCycle(const std::string& inBundle, const EditorCloseCycleOptions& inOptions, std::string& outError)
{
    HostOptions hostOptions;
    hostOptions.mOfferRunLoop = inOptions.mLoopThroughContext;
    PluginHost host(hostOptions);
    // One loop serves the host's window and the plug-in, as the host's main loop.
    Steinberg::IPtr<RunLoop> loop =
        inOptions.mLoopThroughContext ? Steinberg::IPtr<RunLoop>(host.GetRunLoop()) : Steinberg::owned(new RunLoop());
    if (!host.Load(inBundle) || !host.Initialize())
    {
        outError = host.GetLastError();
        return false;
    }

    std::unique_ptr<EditorWindow> editor;
    bool unloaded = false;
    EditorWindow::Options editorOptions;
    editorOptions.mFrameRunLoop = loop.get();
    editorOptions.mClearFrameFirst = true;
    editorOptions.mEventLoop = loop.get();
    // The host promises its loop to the view until removed(): what the view registered goes there.
    // A loop of the frame's alone serves nothing else; the context's also serves the instance.
    editorOptions.mOnRemoved = [&] {
        if (inOptions.mLoopThroughContext)
            loop->CheckNoDescriptorHandlers("once the view was removed:");
        else
            loop->CheckNothingRegistered("once the view was removed:");
    };
    editorOptions.mOnCloseRequest = [&] {
        editor->Close();
        host.Terminate();
        loop->CheckNothingRegistered("once the plug-in has terminated:");
        host.Unload();
        unloaded = true;
    };
    editor = std::make_unique<EditorWindow>(host, editorOptions);
    if (!editor->Open())
    {
        outError = editor->GetLastError();
        return false;
    }
    if (!editor->WaitUntilDrawn([&](int inMs) { loop->RunFor(inMs); }, inOptions.mMaxWaitMs))
    {
        outError = "the editor drew nothing";
        return false;
    }
    if (inOptions.mWhileOpen)
        inOptions.mWhileOpen(*editor, host, *loop);
    editor->RequestClose(inOptions.mRequest);
    if (!loop->RunUntil([&] { return unloaded; }, inOptions.mMaxWaitMs))
    {
        outError = "the close request was not handled";
        return false;
    }
    loop->RunFor(kDispatchAfterUnloadMs);
    loop->CheckNothingRegistered("after the module was unloaded:");
    return true;
}

}  // namespace Vst3TestHost
