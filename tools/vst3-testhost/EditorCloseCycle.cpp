#include "tools/vst3-testhost/EditorCloseCycle.h"

#include "tools/vst3-testhost/PluginHost.h"
#include "tools/vst3-testhost/RunLoop.h"

#include <X11/Xlib.h>

#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace Vst3TestHost
{

namespace
{

// How long the loop goes on dispatching after the module is gone.
constexpr int kDispatchAfterUnloadMs = 100;

// A plug-in or a library it loads may install a handler of its own.
void KeepXlibHandler(const EditorCloseCycleOptions& inOptions)
{
    if (inOptions.mXlibErrorHandler)
        XSetErrorHandler(nullptr);
}

}  // namespace

namespace
{

// A process's name and state from /proc/PID/stat; false when it is gone.
bool ReadNameAndState(const std::string& inPid, std::string& outName, char& outState)
{
    std::ifstream file("/proc/" + inPid + "/stat");
    std::string line;
    if (!std::getline(file, line))
        return false;
    const std::size_t open = line.find('(');
    const std::size_t close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 2 >= line.size())
        return false;
    outName = line.substr(open + 1, close - open - 1);
    outState = line[close + 2];
    return true;
}

}  // namespace

std::vector<long> ChildProcessesLeft()
{
    std::vector<long> left;
    std::string self;
    char selfState = 0;
    if (!ReadNameAndState("self", self, selfState))
        return left;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return left;
    while (const dirent* task = readdir(tasks))
    {
        if (task->d_name[0] == '.')
            continue;
        std::ifstream list(std::string("/proc/self/task/") + task->d_name + "/children");
        for (long pid = 0; list >> pid;)
        {
            std::string name;
            char state = 0;
            if (ReadNameAndState(std::to_string(pid), name, state) && (state != 'Z' || name == self))
                left.push_back(pid);
        }
    }
    closedir(tasks);
    return left;
}

bool RunEditorCloseCycle(const std::string& inBundle, const EditorCloseCycleOptions& inOptions, std::string& outError)
{
    HostOptions hostOptions;
    hostOptions.mOfferRunLoop = inOptions.mLoopThroughContext;
    KeepXlibHandler(inOptions);
    PluginHost host(hostOptions);
    // One loop serves the host's window and the plug-in, as the host's main loop.
    Steinberg::IPtr<RunLoop> loop =
        inOptions.mLoopThroughContext ? Steinberg::IPtr<RunLoop>(host.GetRunLoop()) : Steinberg::owned(new RunLoop());
    if (!host.Load(inBundle) || !host.Initialize())
    {
        outError = host.GetLastError();
        return false;
    }
    KeepXlibHandler(inOptions);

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
    KeepXlibHandler(inOptions);
    if (!editor->WaitUntilDrawn([&](int inMs) { loop->RunFor(inMs); }, inOptions.mMaxWaitMs))
    {
        outError = "the editor drew nothing";
        return false;
    }
    if (inOptions.mWhileOpen)
        inOptions.mWhileOpen(*editor, host, *loop);
    KeepXlibHandler(inOptions);
    editor->RequestClose(inOptions.mRequest);
    if (!loop->RunUntil([&] { return unloaded; }, inOptions.mMaxWaitMs))
    {
        outError = "the close request was not handled";
        return false;
    }
    loop->RunFor(kDispatchAfterUnloadMs);
    loop->CheckNothingRegistered("after the module was unloaded:");
    const std::vector<long> children = ChildProcessesLeft();
    if (!children.empty())
    {
        outError = "child process " + std::to_string(children.front()) + " is left after the unload";
        return false;
    }
    return true;
}

}  // namespace Vst3TestHost
