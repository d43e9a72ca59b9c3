#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include "jucecorvanelib/src/DeclarativeUI/QueuedWindowEvents.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "wrapperlib/src/Params/WrapperLog.h"

#include "pluginterfaces/gui/iplugview.h"

#include <juce_events/juce_events.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Corvane {
namespace WrapperLib {

using namespace Steinberg;

namespace {

constexpr const char* kCategory = "init";
// The own thread also looks at JUCE's descriptor list this often, in case it changed.
constexpr int kOwnThreadPollMs = 100;

// How often the host's timer dispatches JUCE's messages while no editor is open, and catches up
// with descriptor changes that could not be handed to the host at once.
constexpr Linux::TimerInterval kHostTimerMs = 10;

// Depth of the host's descriptor dispatch into this module: the host walks its handler list while
// onFDIsSet runs, so that list must not change under it. Only the attached loop's thread
// dispatches, so one counter serves (no thread-local storage: a loaded module's dynamic TLS
// outlives its unloading in the threads that touched it).
std::atomic<int> sFdDispatchDepth{0};

// Hands the host's descriptor callbacks to JUCE, and the host's timer to the module state. The
// module's timer has one; every descriptor JUCE watches has one of its own: what one
// unregisterEventHandler removes differs between hosts (the SDK's editor host removes a single
// registration of the handler), and a handler registered once is removed by one call in all.
class HostEventHandler final : public Linux::IEventHandler, public Linux::ITimerHandler
{
public:
    // inOnTimer null: a descriptor's handler.
    explicit HostEventHandler(std::function<void()> inOnTimer = nullptr) : mOnTimer(std::move(inOnTimer)) {}

    void PLUGIN_API onFDIsSet(Linux::FileDescriptor inFd) override
    {
        ++sFdDispatchDepth;
        try
        {
            // The host dispatches on its main thread: that thread is JUCE's message thread from now.
            if (auto* manager = juce::MessageManager::getInstanceWithoutCreating())
                if (!manager->isThisTheMessageThread())
                    manager->setCurrentThreadAsMessageThread();
            juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(inFd);
            JuceCorvaneLib::DeclarativeUI::DispatchQueuedWindowEvents();
        }
        catch (const std::exception& e)
        {
            wlog::Log(kCategory, kLogError, "[Processor] descriptor callback failed: ", e.what());
        }
        catch (...)
        {
            wlog::Log(kCategory, kLogError, "[Processor] descriptor callback failed");
        }
        --sFdDispatchDepth;
    }

    void PLUGIN_API onTimer() override
    {
        try
        {
            if (mOnTimer)
                mOnTimer();
        }
        catch (...)
        {
            wlog::Log(kCategory, kLogError, "[Processor] run-loop timer failed");
        }
    }

    tresult PLUGIN_API queryInterface(const TUID inIid, void** outObject) override
    {
        if (FUnknownPrivate::iidEqual(inIid, FUnknown::iid) ||
            FUnknownPrivate::iidEqual(inIid, Linux::IEventHandler::iid))
        {
            addRef();
            *outObject = static_cast<Linux::IEventHandler*>(this);
            return kResultOk;
        }
        if (FUnknownPrivate::iidEqual(inIid, Linux::ITimerHandler::iid))
        {
            addRef();
            *outObject = static_cast<Linux::ITimerHandler*>(this);
            return kResultOk;
        }
        *outObject = nullptr;
        return kNoInterface;
    }
    // Owned by the module state; the host's references never delete it.
    uint32 PLUGIN_API addRef() override { return ++mRefCount; }
    uint32 PLUGIN_API release() override { return --mRefCount; }

private:
    std::function<void()> mOnTimer;
    std::atomic<uint32> mRefCount{1};
};

void OnModuleExit();
void ArmExitHook();

// The module-wide message-thread state. Its mutex is held while attachments change, never while
// JUCE dispatches.
//
// JUCE starts with the first attachment and stays up until the module goes: hosts create and
// release instances one after another while scanning or loading a session, and starting JUCE
// again each time (X11 libraries, the desktop's settings read by a child process) would cost
// each instance tens of milliseconds. With no instance attached nothing dispatches and the
// host's thread is JUCE's message thread. At process exit or module unload the exit hook (see
// ModuleExitHook) stops every thread the module and JUCE run and shuts JUCE down while its
// static objects still exist, whether instances are still attached or not. The host's run loop
// is not called then (it may be gone already), the state stays for late callers, and JUCE is
// never called again.
class MessageThreadState final : private juce::LinuxEventLoopInternal::Listener
{
public:
    MessageThreadState() : mHandler([this] { OnHostTimer(); }) {}

    void Attach(Linux::IRunLoop* inRunLoop, bool inForEditor)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mExited)
        {
            // Attached during the host's exit: no message thread any more.
            ++mUsers;
            return;
        }
        if (inForEditor)
            ++mEditorUsers;
        if (mUsers++ == 0)
        {
            // The host's thread is JUCE's message thread until a driver is chosen below.
            if (mJuce)
            {
                juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
            }
            else
            {
                mJuce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
                juce::LinuxEventLoopInternal::registerLinuxEventLoopListener(*this);
                ArmExitHook();
            }
        }
        if (inRunLoop)
        {
            inRunLoop->addRef();
            mRunLoops.push_back(inRunLoop);
        }
        UpdateDriverLocked();
        SyncFdsWithHost();
    }

    void Detach(Linux::IRunLoop* inRunLoop, bool inForEditor)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mExited)
        {
            // JUCE is gone and the host's run loop may be too: only the count is kept.
            --mUsers;
            return;
        }
        if (inForEditor)
            --mEditorUsers;
        if (inRunLoop)
        {
            auto it = std::find(mRunLoops.begin(), mRunLoops.end(), inRunLoop);
            if (it != mRunLoops.end())
            {
                mRunLoops.erase(it);
                // Released after the handler left it (below), if it was the attached one.
                mReleasedLoops.push_back(inRunLoop);
                const bool lastOfIt = std::find(mRunLoops.begin(), mRunLoops.end(), inRunLoop) == mRunLoops.end();
                if (inRunLoop == mRefusedLoop && lastOfIt)
                    mRefusedLoop = nullptr;
            }
        }
        if (--mUsers > 0)
        {
            UpdateDriverLocked();
            SyncFdsWithHost();
            ReleaseLoopsLocked();
            return;
        }
        DetachFromHostLocked();
        StopOwnThreadLocked();
        ReleaseLoopsLocked();
        // JUCE stays up, idle, with the host's thread as its message thread.
        if (auto* manager = juce::MessageManager::getInstanceWithoutCreating())
            manager->setCurrentThreadAsMessageThread();
    }

    bool IsHostRunLoopDriving() const { return mHostDriven; }

    // At process exit or module unload. True when the state can go: nobody is attached.
    bool ShutDownAtExit()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mExited || !mJuce)
            return mUsers == 0;
        mExited = true;
        StopOwnThreadLocked();
        juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener(*this);
        {
            // The host's run loop and its references are left alone: the host is going away.
            std::lock_guard<std::mutex> loopLock(mLoopMutex);
            mAttachedLoop = nullptr;
            mHostDriven = false;
        }
        mRunLoops.clear();
        mReleasedLoops.clear();
        mRefusedLoop = nullptr;
        // JUCE's timer thread would otherwise run on while JUCE's static objects are destroyed.
        if (auto* manager = juce::MessageManager::getInstanceWithoutCreating())
            manager->setCurrentThreadAsMessageThread();
        mJuce.reset();
        return mUsers == 0;
    }

private:
    // Serves the instances with the first known host run loop, else with the module's own thread.
    void UpdateDriverLocked()
    {
        Linux::IRunLoop* wanted = mRunLoops.empty() ? nullptr : mRunLoops.front();
        Linux::IRunLoop* attached = nullptr;
        {
            std::lock_guard<std::mutex> loopLock(mLoopMutex);
            attached = mAttachedLoop;
        }
        if (wanted == attached && (wanted || mOwnThread.joinable()))
            return;
        // A run loop that refused already is not asked again: the own thread goes on serving. An
        // editor's attachment is made on that thread, which must not stop (join) itself.
        if (wanted && wanted == mRefusedLoop && mOwnThread.joinable())
            return;
        DetachFromHostLocked();
        if (wanted)
        {
            StopOwnThreadLocked();
            // Attachments are made on the host's thread: it dispatches from now on.
            juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
            if (AttachToHostLocked(wanted))
            {
                mRefusedLoop = nullptr;
                wlog::Log(kCategory, kLogInfo, "[Processor] message thread: the host's run loop");
                return;
            }
            mRefusedLoop = wanted;
            wlog::Log(kCategory, kLogError,
                      "[Processor] the host's run loop refused a timer and a descriptor: the plug-in's own message "
                      "thread serves");
        }
        StartOwnThreadLocked();
        wlog::Log(kCategory, kLogInfo, "[Processor] message thread: the plug-in's own");
    }

    // False (nothing left registered) when the host can serve neither by its timer nor by JUCE's
    // descriptors.
    bool AttachToHostLocked(Linux::IRunLoop* inRunLoop)
    {
        std::lock_guard<std::mutex> loopLock(mLoopMutex);
        mTimerRegistered = inRunLoop->registerTimer(&mHandler, kHostTimerMs) == kResultOk;
        mAttachedLoop = inRunLoop;
        mLoopThread = std::this_thread::get_id();
        if (!mTimerRegistered && !RegisterFdsLocked())
        {
            mAttachedLoop = nullptr;
            return false;
        }
        mHostDriven = true;
        return true;
    }

    void DetachFromHostLocked()
    {
        std::lock_guard<std::mutex> loopLock(mLoopMutex);
        if (!mAttachedLoop)
            return;
        if (mTimerRegistered)
            mAttachedLoop->unregisterTimer(&mHandler);
        UnregisterFdsLocked();
        mTimerRegistered = false;
        mAttachedLoop = nullptr;
        mHostDriven = false;
    }

    void ReleaseLoopsLocked()
    {
        for (Linux::IRunLoop* loop : mReleasedLoops)
            loop->release();
        mReleasedLoops.clear();
    }

    // JUCE added or removed a descriptor: a host watching them must watch the new set.
    void fdCallbacksChanged() override
    {
        mFdsChanged = true;
        SyncFdsWithHost();
    }

    // JUCE's descriptors are the host's to watch only while an editor is open (or when the host
    // runs no timer for the module); otherwise the host's timer dispatches JUCE's messages. A host
    // that releases its run loop together with the last instance may still call, in the same
    // round of its loop, a descriptor callback it collected before: the module keeps none there
    // once the editors are closed. The host is told only on its own thread and never while it walks
    // its descriptor handlers (inside onFDIsSet); otherwise the next timer tick catches up.
    void SyncFdsWithHost()
    {
        std::lock_guard<std::mutex> loopLock(mLoopMutex);
        if (!mAttachedLoop || std::this_thread::get_id() != mLoopThread || sFdDispatchDepth > 0)
            return;
        const bool wanted = mEditorUsers > 0 || !mTimerRegistered;
        if (wanted == mFdsRegistered && !(wanted && mFdsChanged))
            return;
        UnregisterFdsLocked();
        if (wanted && !RegisterFdsLocked())
            wlog::Log(kCategory, kLogError, "[Processor] the host's run loop refused a descriptor: its timer serves");
    }

    // All of JUCE's descriptors are registered, or none.
    bool RegisterFdsLocked()
    {
        mFdsChanged = false;
        const std::vector<int> fds = juce::LinuxEventLoopInternal::getRegisteredFds();
        while (mFdHandlers.size() < fds.size())
            mFdHandlers.push_back(std::make_unique<HostEventHandler>());
        for (int fd : fds)
        {
            if (mAttachedLoop->registerEventHandler(mFdHandlers[mRegisteredFds].get(), fd) != kResultOk)
            {
                UnregisterFdsLocked();
                return false;
            }
            ++mRegisteredFds;
        }
        mFdsRegistered = true;
        return true;
    }

    void UnregisterFdsLocked()
    {
        for (std::size_t i = 0; i < mRegisteredFds; ++i)
            mAttachedLoop->unregisterEventHandler(mFdHandlers[i].get());
        mRegisteredFds = 0;
        mFdsRegistered = false;
    }

    // The host's timer, on its thread: descriptor changes catch up, and without registered
    // descriptors the timer hands JUCE what is ready on them.
    void OnHostTimer()
    {
        SyncFdsWithHost();
        {
            std::lock_guard<std::mutex> loopLock(mLoopMutex);
            if (!mAttachedLoop || mFdsRegistered)
                return;
        }
        if (auto* manager = juce::MessageManager::getInstanceWithoutCreating())
            if (!manager->isThisTheMessageThread())
                manager->setCurrentThreadAsMessageThread();
        DispatchReadyFds(0, [] { return false; });
    }

    // Hands every ready descriptor of JUCE's to JUCE, after waiting up to inTimeoutMs for one.
    template <typename StopAsked>
    static void DispatchReadyFds(int inTimeoutMs, StopAsked&& inStop, int inWakeFd = -1)
    {
        std::vector<pollfd> fds;
        if (inWakeFd >= 0)
            fds.push_back({inWakeFd, POLLIN, 0});
        const std::size_t first = fds.size();
        for (int fd : juce::LinuxEventLoopInternal::getRegisteredFds())
            fds.push_back({fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), inTimeoutMs) <= 0)
            return;
        for (std::size_t i = first; i < fds.size() && !inStop(); ++i)
            if (fds[i].revents != 0)
                juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(fds[i].fd);
        JuceCorvaneLib::DeclarativeUI::DispatchQueuedWindowEvents();
    }

    void StartOwnThreadLocked()
    {
        if (mOwnThread.joinable())
            return;
        mWakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        mStop = false;
        std::promise<void> started;
        std::future<void> startedFuture = started.get_future();
        mOwnThread = std::thread([this, started = std::move(started)]() mutable {
            juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
            started.set_value();
            RunOwnLoop();
        });
        // Until the thread has claimed JUCE's message thread, the caller still is it.
        startedFuture.wait();
    }

    void StopOwnThreadLocked()
    {
        if (!mOwnThread.joinable())
            return;
        mStop = true;
        const uint64_t one = 1;
        if (write(mWakeFd, &one, sizeof(one)) < 0)
            wlog::Log(kCategory, kLogWarning, "[Processor] could not wake the message thread");
        mOwnThread.join();
        close(mWakeFd);
        mWakeFd = -1;
    }

    // What a host's run loop does: wait on JUCE's descriptors, hand every ready one to JUCE.
    void RunOwnLoop()
    {
        while (!mStop)
            DispatchReadyFds(kOwnThreadPollMs, [this] { return mStop.load(); }, mWakeFd);
    }

    std::mutex mMutex;
    std::mutex mLoopMutex; // guards mAttachedLoop, mLoopThread, the registrations and their flags
    int mUsers = 0;
    std::atomic<int> mEditorUsers{0}; // written under mMutex, read by SyncFdsWithHost
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> mJuce;
    std::vector<Linux::IRunLoop*> mRunLoops; // one entry (and reference) per attachment
    std::vector<Linux::IRunLoop*> mReleasedLoops;
    Linux::IRunLoop* mAttachedLoop = nullptr;
    Linux::IRunLoop* mRefusedLoop = nullptr; // the wanted loop that refused a timer and descriptors
    std::thread::id mLoopThread; // the host's thread, which attached mAttachedLoop
    bool mTimerRegistered = false;
    bool mFdsRegistered = false;
    std::atomic<bool> mFdsChanged{false};
    std::atomic<bool> mHostDriven{false}; // mAttachedLoop is set
    HostEventHandler mHandler; // the module's timer
    // The descriptors' handlers, the first mRegisteredFds registered. They stay until the state
    // goes: a host may still hold one it collected before the unregistration.
    std::vector<std::unique_ptr<HostEventHandler>> mFdHandlers;
    std::size_t mRegisteredFds = 0;
    std::thread mOwnThread;
    std::atomic<bool> mStop{false};
    int mWakeFd = -1;
    bool mExited = false;
};

// Not a static object: its destruction is the exit hook's decision.
std::mutex sStateMutex;
MessageThreadState* sState = nullptr;

// The exit hook is the destructor of a static object of this module: it runs at process exit or
// when the module is unloaded, whichever comes first. (std::atexit is no substitute: under the
// sanitizers' runtimes it belongs to the process, and exit would then call into an unloaded
// module.) Static objects go in the reverse order of their construction, so the hook runs before
// every static object that existed when it was made.
struct ModuleExitHook
{
    ~ModuleExitHook() { OnModuleExit(); }
};

// Called with JUCE running. JUCE makes some of its static objects on first use (the running
// threads' registry, the list of objects deleted at shutdown, the timer thread's): made here,
// before the hook, they outlive it.
void ArmExitHook()
{
    juce::Thread::getCurrentThread();
    struct IdleTimer final : juce::Timer
    {
        void timerCallback() override {}
    } timer;
    timer.startTimer(1 << 30);
    timer.stopTimer();
    static ModuleExitHook hook;
}

MessageThreadState& State()
{
    std::lock_guard<std::mutex> lock(sStateMutex);
    if (!sState)
        sState = new MessageThreadState;
    return *sState;
}

// Runs at process exit, or when the module is unloaded (the hook belongs to the module).
void OnModuleExit()
{
    std::lock_guard<std::mutex> lock(sStateMutex);
    if (sState && sState->ShutDownAtExit())
    {
        delete sState;
        sState = nullptr;
    }
    // With no message thread left to collect them, the preset index updates of instances the
    // host never released are stopped here.
    JuceCorvaneLib::PresetBrowserController::StopAllUpdatesAtExit();
}

} // namespace

MessageThreadAttachment::MessageThreadAttachment(Linux::IRunLoop* inRunLoop, Purpose inPurpose)
    : mRunLoop(inRunLoop), mForEditor(inPurpose == Purpose::kEditor)
{
    State().Attach(mRunLoop, mForEditor);
}

MessageThreadAttachment::~MessageThreadAttachment()
{
    State().Detach(mRunLoop, mForEditor);
}

bool MessageThreadAttachment::HasHostRunLoop() const
{
    return mRunLoop != nullptr && State().IsHostRunLoopDriving();
}

namespace MessageThread {

Linux::IRunLoop* QueryRunLoop(FUnknown* inContext)
{
    if (!inContext)
        return nullptr;
    void* object = nullptr;
    if (inContext->queryInterface(Linux::IRunLoop::iid, &object) != kResultOk)
        return nullptr;
    return static_cast<Linux::IRunLoop*>(object);
}

bool IsMessageThread()
{
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    return manager && manager->isThisTheMessageThread();
}

bool Post(std::function<void()> inWork)
{
    if (IsMessageThread())
    {
        inWork();
        return true;
    }
    return juce::MessageManager::callAsync(std::move(inWork));
}

bool RunAndWait(const std::function<void()>& inWork)
{
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    if (!manager)
        return false;
    if (manager->isThisTheMessageThread())
    {
        inWork();
        return true;
    }
    auto call = [](void* inData) -> void* {
        (*static_cast<const std::function<void()>*>(inData))();
        return nullptr;
    };
    manager->callFunctionOnMessageThread(call, const_cast<std::function<void()>*>(&inWork));
    return true;
}

} // namespace MessageThread

} // namespace WrapperLib
} // namespace Corvane
