/*
 * Drives the host's run loop with pipes and counting handlers to pin down who is called, how
 * often, and who holds a reference. Signalling a pipe makes its read end readable, RunOnce or
 * RunUntil then dispatches, and Handler records the call and may run an action from inside it.
 * Reference counts start at one for the test itself, so anything above that is held by the loop.
 * Forbidden calls end the process, which is why they run as death tests, while the permitted
 * changes during a dispatch have ordinary tests.
 */
#include "tools/vst3-testhost/RunLoop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace
{
namespace RunLoop_test
{

using namespace Steinberg;
using Vst3TestHost::RunLoop;

namespace
{

// A handler for descriptors or timers that counts its calls and can run an action in them.
class Handler final : public Linux::IEventHandler, public Linux::ITimerHandler
{
public:
    void PLUGIN_API onFDIsSet(Linux::FileDescriptor inFd) override
    {
        // Taking the byte out makes the descriptor unreadable again; left in the pipe, it would
        // make the next round dispatch the same signal once more.
        char byte = 0;
        EXPECT_EQ(read(inFd, &byte, 1), 1);
        mFds.push_back(inFd);
        // Runs inside the loop's dispatch, so a registration made here meets the rules for calls
        // during a round.
        if (mAction)
            mAction();
    }
    void PLUGIN_API onTimer() override
    {
        ++mTimerCalls;
        if (mAction)
            mAction();
    }
    tresult PLUGIN_API queryInterface(const TUID, void** outObj) override
    {
        *outObj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return ++mRefCount; }
    // Does not delete at zero: the handlers live on the test's stack, and the count is there to be
    // compared.
    uint32 PLUGIN_API release() override { return --mRefCount; }

    std::vector<int> mFds;
    int mTimerCalls = 0;
    std::function<void()> mAction;
    std::atomic<uint32> mRefCount{1};
};

struct Pipe
{
    Pipe() { EXPECT_EQ(pipe(mFds), 0); }
    ~Pipe()
    {
        close(mFds[0]);
        close(mFds[1]);
    }
    void Signal() { EXPECT_EQ(write(mFds[1], "x", 1), 1); }
    int ReadEnd() const { return mFds[0]; }

    int mFds[2];
};

class RunLoopTest : public ::testing::Test
{
protected:
    IPtr<RunLoop> mLoop = owned(new RunLoop);
};

TEST_F(RunLoopTest, ReadableDescriptorsReachTheirHandler)
{
    Pipe a;
    Pipe b;
    Handler handler;
    ASSERT_EQ(mLoop->registerEventHandler(&handler, a.ReadEnd()), kResultTrue);
    ASSERT_EQ(mLoop->registerEventHandler(&handler, b.ReadEnd()), kResultTrue);
    EXPECT_EQ(handler.mRefCount, 3u) << "the loop holds a reference per registration";

    EXPECT_EQ(mLoop->RunOnce(0), 0);
    b.Signal();
    // Both descriptors share one handler, but only b was signalled, so one call is counted and a's
    // descriptor is not recorded.
    EXPECT_EQ(mLoop->RunOnce(1000), 1);
    EXPECT_EQ(handler.mFds, std::vector<int>{b.ReadEnd()});

    // One call, one registration, as in the SDK's editor host: a handler registered for two
    // descriptors is called for the other one until it is unregistered twice.
    ASSERT_EQ(mLoop->unregisterEventHandler(&handler), kResultTrue);
    EXPECT_EQ(handler.mRefCount, 2u);
    EXPECT_EQ(mLoop->GetEventHandlerCount(), 1u);
    // The first unregister removed a's registration, the earlier of the two, so b's signal still
    // gets through.
    b.Signal();
    EXPECT_EQ(mLoop->RunOnce(1000), 1);
    ASSERT_EQ(mLoop->unregisterEventHandler(&handler), kResultTrue);
    EXPECT_EQ(handler.mRefCount, 1u);
    EXPECT_EQ(mLoop->GetEventHandlerCount(), 0u);
    // With both registrations gone a readable descriptor causes no call, and a further unregister
    // has nothing to remove.
    a.Signal();
    EXPECT_EQ(mLoop->RunOnce(0), 0);
    EXPECT_EQ(mLoop->unregisterEventHandler(&handler), kInvalidArgument);
}

// What a plug-in may not do to a host's run loop, each of which a real host crashes on.
TEST_F(RunLoopTest, RegistrationsFromAnotherThreadOrInsideADispatchAbort)
{
    // The threadsafe style starts the test program afresh for each death test instead of carrying
    // on in a plain fork, which matters because some cases start threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case
    {
        const char* mName;
        std::function<void(RunLoop&, Handler&, int)> mRun;
        const char* mMessage;
    };
    const std::vector<Case> cases = {
        {"descriptor registered from another thread",
         [](RunLoop& inLoop, Handler& inHandler, int inFd) {
             // The join makes sure the forbidden call has run before the case returns; the abort
             // comes from the other thread but ends the whole process.
             std::thread([&] { inLoop.registerEventHandler(&inHandler, inFd); }).join();
         },
         "registerEventHandler called from a thread other than the host's main thread"},
        {"timer unregistered from another thread",
         [](RunLoop& inLoop, Handler& inHandler, int) {
             inLoop.registerTimer(&inHandler, 10);
             std::thread([&] { inLoop.unregisterTimer(&inHandler); }).join();
         },
         "unregisterTimer called from a thread other than the host's main thread"},
        {"descriptor handler unregistered inside its own dispatch",
         [](RunLoop& inLoop, Handler& inHandler, int inFd) {
             // The pipe is signalled before each case runs, so the round finds the descriptor
             // readable at once and the action makes its call in mid-dispatch.
             inHandler.mAction = [&] { inLoop.unregisterEventHandler(&inHandler); };
             inLoop.registerEventHandler(&inHandler, inFd);
             inLoop.RunOnce(1000);
         },
         "unregisterEventHandler called while the loop dispatches descriptors"},
        {"timer registered inside a timer dispatch",
         [](RunLoop& inLoop, Handler& inHandler, int) {
             inHandler.mAction = [&] { inLoop.registerTimer(&inHandler, 10); };
             inLoop.registerTimer(&inHandler, 1);
             // A 1 ms timer has ample time to fire within 100 ms, and its first call already tries
             // to register another.
             inLoop.RunFor(100);
         },
         "registerTimer called while the loop dispatches timers"},
        {"handlers left when the plug-in is done",
         [](RunLoop& inLoop, Handler& inHandler, int inFd) {
             inLoop.registerEventHandler(&inHandler, inFd);
             inLoop.registerTimer(&inHandler, 10);
             // A timer is registered as well, yet the expected text counts 0 timers: this check
             // looks at descriptor handlers alone. CheckNothingRegistered in the next case does
             // count timers.
             inLoop.CheckNoDescriptorHandlers("once the view was removed:");
         },
         "once the view was removed: 1 descriptor handler\\(s\\) and 0 timer\\(s\\) of the plug-in still registered"},
        {"a timer left when the plug-in is done",
         [](RunLoop& inLoop, Handler& inHandler, int) {
             inLoop.registerTimer(&inHandler, 10);
             inLoop.CheckNothingRegistered("at unload:");
         },
         "at unload: 0 descriptor handler\\(s\\) and 1 timer\\(s\\) of the plug-in still registered"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // The block runs in a child process, so the abort and the registrations never touch this
        // test's own loop. The expected text is a regular expression, hence the escaped
        // parentheses in the messages.
        EXPECT_DEATH(
            {
                Pipe pipe;
                pipe.Signal();
                Handler handler;
                c.mRun(*mLoop, handler, pipe.ReadEnd());
            },
            c.mMessage);
    }
}

// As a host closing its editor from its own window's events: the plug-in's handlers go inside the
// host's handler, and the round goes on without calling them or holding them.
TEST_F(RunLoopTest, TheHostsOwnHandlerMayTakeThePluginsAwayInItsRound)
{
    Pipe window;
    Pipe pluginFd;
    Handler plugin;
    Handler timer;
    ASSERT_EQ(mLoop->registerEventHandler(&plugin, pluginFd.ReadEnd()), kResultTrue);
    ASSERT_EQ(mLoop->registerTimer(&timer, 1), kResultTrue);
    int hostCalls = 0;
    unsigned id = 0;
    // The callback captures id by reference because the number is known only once AddHostHandler
    // has returned; a copy taken here would still be 0 when RemoveHostHandler is called.
    id = mLoop->AddHostHandler(window.ReadEnd(), [&] {
        char byte = 0;
        EXPECT_EQ(read(window.ReadEnd(), &byte, 1), 1);
        ++hostCalls;
        EXPECT_EQ(mLoop->unregisterEventHandler(&plugin), kResultTrue);
        EXPECT_EQ(mLoop->unregisterTimer(&timer), kResultTrue);
        mLoop->RemoveHostHandler(id);
    });
    EXPECT_EQ(mLoop->GetEventHandlerCount(), 1u) << "the host's own handlers are not the plug-in's";
    // Both pipes are readable before the round starts, so the plug-in's handler is already due
    // when the host's handler removes it. The round must count 1 call, not 2.
    pluginFd.Signal();
    window.Signal();
    EXPECT_EQ(mLoop->RunOnce(1000), 1);
    EXPECT_EQ(hostCalls, 1);
    EXPECT_TRUE(plugin.mFds.empty());
    EXPECT_EQ(plugin.mRefCount, 1u);
    EXPECT_EQ(timer.mRefCount, 1u);
    // The host's handler removed itself as well, so a new signal on the window's pipe finds nobody
    // to call.
    window.Signal();
    EXPECT_EQ(mLoop->RunOnce(0), 0);
    mLoop->CheckNothingRegistered("at unload:");
}

// During a timer's dispatch, timer registrations are off limits but descriptor handlers may
// change, which is what the action here does.
TEST_F(RunLoopTest, ATimerMayChangeTheDescriptorHandlers)
{
    Pipe a;
    Handler fdHandler;
    Handler timer;
    timer.mAction = [&] {
        // The timer keeps repeating, so without this check each later call would add one more
        // registration.
        if (mLoop->GetEventHandlerCount() == 0)
            mLoop->registerEventHandler(&fdHandler, a.ReadEnd());
    };
    ASSERT_EQ(mLoop->registerTimer(&timer, 1), kResultTrue);
    // The 5000 ms are an upper bound; RunUntil returns as soon as its condition holds, so a
    // passing test does not wait that long.
    ASSERT_TRUE(mLoop->RunUntil([&] { return mLoop->GetEventHandlerCount() == 1; }, 5000));
    a.Signal();
    ASSERT_TRUE(mLoop->RunUntil([&] { return !fdHandler.mFds.empty(); }, 5000));
    // The handlers are locals and die before the fixture's loop does. Left registered, they would
    // be released by the loop's destructor after their lifetime had ended.
    mLoop->unregisterTimer(&timer);
    mLoop->unregisterEventHandler(&fdHandler);
}

TEST_F(RunLoopTest, TimersRepeatUntilUnregistered)
{
    Handler handler;
    EXPECT_EQ(mLoop->registerTimer(&handler, 0), kInvalidArgument);
    ASSERT_EQ(mLoop->registerTimer(&handler, 2), kResultTrue);
    ASSERT_TRUE(mLoop->RunUntil([&] { return handler.mTimerCalls >= 3; }, 5000));

    ASSERT_EQ(mLoop->unregisterTimer(&handler), kResultTrue);
    const int calls = handler.mTimerCalls;
    // Ten times the interval: a timer that was still registered would have raised the count by
    // then.
    mLoop->RunFor(20);
    EXPECT_EQ(handler.mTimerCalls, calls);
    EXPECT_EQ(handler.mRefCount, 1u);
}

TEST_F(RunLoopTest, RunUntilGivesUpAtItsTimeout)
{
    EXPECT_FALSE(mLoop->RunUntil([] { return false; }, 20));
    // The condition is tested even with a timeout of 0, so one that already holds succeeds without
    // any waiting.
    EXPECT_TRUE(mLoop->RunUntil([] { return true; }, 0));
}

TEST_F(RunLoopTest, RegistrationsStillHeldAtDestructionAreReleased)
{
    Pipe a;
    Handler handler;
    {
        // A loop of its own in an inner scope, so that its destructor runs while the handler still
        // exists and the count can be read afterwards.
        IPtr<RunLoop> loop = owned(new RunLoop);
        loop->registerEventHandler(&handler, a.ReadEnd());
        loop->registerTimer(&handler, 10);
        EXPECT_EQ(handler.mRefCount, 3u);
    }
    EXPECT_EQ(handler.mRefCount, 1u);
}

}  // namespace

}  // namespace RunLoop_test
}  // namespace
