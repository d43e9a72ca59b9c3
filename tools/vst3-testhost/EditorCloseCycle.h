#pragma once

// One editor opening and closing as the SDK's editor host does it: the window manager asks the
// window to close, and inside the window's X event dispatch the host clears the frame, removes
// and releases the view, terminates the plug-in and unloads its module; the loop then goes on
// dispatching the descriptors left in it. A handler or timer of the plug-in still registered once
// it has terminated aborts the program (RunLoop::CheckNothingRegistered): such a host would call
// it in unloaded code. So does a descriptor handler left once the view is removed, and with a
// loop that only the frame offers, a timer too.

#include "tools/vst3-testhost/EditorWindow.h"

#include <functional>
#include <string>
#include <vector>

namespace Vst3TestHost
{

struct EditorCloseCycleOptions
{
    // The run loop comes through the host context and the frame; false: through the frame only.
    bool mLoopThroughContext = true;
    EditorWindow::CloseRequest mRequest = EditorWindow::CloseRequest::kDeleteWindow;
    // Longest wait for the editor's first picture, and for the close.
    int mMaxWaitMs = 30000;
    // What a user does in the drawn editor before the window manager closes it; the loop is the
    // one that serves the window and the plug-in.
    std::function<void(EditorWindow&, PluginHost&, RunLoop&)> mWhileOpen;
    // X errors go to Xlib's own handler (it ends the program), put back after each of the
    // plug-in's steps in case the plug-in installed one; false: whatever handler is installed.
    bool mXlibErrorHandler = false;
};

// Needs an X display. False with outError when the plug-in cannot be opened, shows no editor,
// the close is not handled in time or a child process of this program is left after the unload.
bool RunEditorCloseCycle(const std::string& inBundle, const EditorCloseCycleOptions& inOptions, std::string& outError);

// The child processes of this program still running, and those ended but not waited for that
// are copies of it (forked, never another program: a page's process, say). A program a library
// started and did not wait for (JUCE's gsettings) is not counted.
std::vector<long> ChildProcessesLeft();

}  // namespace Vst3TestHost
