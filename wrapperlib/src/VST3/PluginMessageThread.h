#pragma once

#include "pluginterfaces/base/funknown.h"

#include <functional>

namespace Steinberg {
namespace Linux {
class IRunLoop;
} // namespace Linux
} // namespace Steinberg

namespace Corvane {
namespace WrapperLib {

// JUCE's message thread inside the plug-in module. On Linux the host's main thread is JUCE's
// message thread only when the host lends its run loop (Linux::IRunLoop): a timer of the module's
// (and, while an editor is open, JUCE's descriptors) is then registered with it, and JUCE's
// messages and timers run on the host's thread. Without one, or when the host refuses both, the
// module runs a message thread of its own. One module-wide state serves every instance; the
// first host run loop offered wins, and the module's own thread runs only while none is known.
//
// Every instance holds one attachment from initialize to terminate, made and dropped on the
// host's thread (the thread that calls initialize and terminate).
class MessageThreadAttachment
{
public:
    // What an attachment is for: an instance's components, or an open editor (JUCE's descriptors
    // are handed to the host's run loop only while an editor is open; its timer serves otherwise).
    enum class Purpose
    {
        kComponent,
        kEditor,
    };

    // inRunLoop null: the module's own message thread serves this instance.
    explicit MessageThreadAttachment(Steinberg::Linux::IRunLoop* inRunLoop, Purpose inPurpose = Purpose::kComponent);
    ~MessageThreadAttachment();

    MessageThreadAttachment(const MessageThreadAttachment&) = delete;
    MessageThreadAttachment& operator=(const MessageThreadAttachment&) = delete;

    // True when this attachment came with a host run loop and a host's run loop drives JUCE's
    // message thread: calls from other threads must then be posted to it. A host may offer a run
    // loop and refuse JUCE's descriptors: the module's own thread serves then, as without one.
    bool HasHostRunLoop() const;
    Steinberg::Linux::IRunLoop* GetRunLoop() const { return mRunLoop; }

private:
    Steinberg::Linux::IRunLoop* mRunLoop;
    bool mForEditor;
};

namespace MessageThread {

// The host context's Linux::IRunLoop with one reference (release it), or null.
Steinberg::Linux::IRunLoop* QueryRunLoop(Steinberg::FUnknown* inContext);

// True when JUCE's message manager exists and the caller is its message thread.
bool IsMessageThread();

// Runs inWork on the message thread; directly when called there. False when it cannot be posted
// (no message manager).
bool Post(std::function<void()> inWork);
// Runs inWork on the message thread and waits for it; directly when called there. Must not be
// called while the message thread waits for the caller.
bool RunAndWait(const std::function<void()>& inWork);

} // namespace MessageThread

} // namespace WrapperLib
} // namespace Corvane
