#pragma once

// An instance that plays, as a host runs one: the product's audio component built into this
// program (on the bundle's contents file and the built processor library), connected to a
// journey's edit controller, processing a 220 Hz sine at -20 dBFS in blocks of 10 ms on the
// host's run loop (this thread). As a host it records every IComponentHandler call, hands each
// performed value to the component's next block, and forwards the component's output parameter
// changes to the controller; it saves both states and restores them as hosts reopen a project.

#include "preampprocessor/tests/RecordingHandler.h"

#include "tools/vst3-testhost/AudioData.h"
#include "tools/vst3-testhost/ParameterChanges.h"
#include "tools/vst3-testhost/RunLoop.h"
#include "tools/vst3-testhost/TestHostContext.h"
#include "wrapperlib/src/VST3/BaseProcessor.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Journeys {

class PlayingHost
{
public:
    // The component starts processing at once; ioController is initialised and outlives the host.
    PlayingHost(Vst3TestHost::RunLoop& ioLoop, Vst3TestHost::TestHostContext& ioContext,
                Steinberg::Vst::IEditController& ioController);
    ~PlayingHost();
    PlayingHost(const PlayingHost&) = delete;
    PlayingHost& operator=(const PlayingHost&) = delete;

    // False (with the reason in GetLastError) when the component did not start.
    bool IsPlaying() const { return mPlaying; }
    const std::string& GetLastError() const { return mLastError; }

    struct States
    {
        std::string mComponent;
        std::string mController;
    };
    States Save();
    // Component setState, then the controller's setComponentState and setState.
    bool Restore(const States& inStates);

    Corvane::WrapperLib::BaseProcessor& Component() { return *mComponent; }
    PluginTest::RecordingHandler& Handler() { return *mHandler; }
    // The output changes the component reported since the last call, in order.
    std::vector<std::pair<Steinberg::Vst::ParamID, double>> TakeOutputChanges();
    // Blocks processed so far.
    int GetBlockCount() const { return mBlocks; }

private:
    class BlockTimer;

    bool Start();
    void ProcessBlock();

    Vst3TestHost::RunLoop& mLoop;
    Steinberg::Vst::IEditController& mController;
    Steinberg::IPtr<Corvane::WrapperLib::BaseProcessor> mComponent;
    Steinberg::IPtr<PluginTest::RecordingHandler> mHandler;
    Steinberg::IPtr<BlockTimer> mTimer;
    bool mPlaying = false;
    std::string mLastError;

    Vst3TestHost::AudioData mInput;
    std::vector<std::vector<float>> mOutput;
    std::int64_t mFrame = 0;
    int mBlocks = 0;
    // Performed values wait here for the next block (the handler may be called from any thread).
    std::mutex mPendingMutex;
    std::vector<std::pair<Steinberg::Vst::ParamID, double>> mPending;
    std::unique_ptr<Vst3TestHost::ParameterChanges> mInputChanges;
    std::unique_ptr<Vst3TestHost::ParameterChanges> mOutputChanges;
    std::vector<std::pair<Steinberg::Vst::ParamID, double>> mReported;
};

} // namespace Journeys
