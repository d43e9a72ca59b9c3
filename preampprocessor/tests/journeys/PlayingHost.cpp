/*
 * Runs an audio component from a run loop timer and carries values both ways between it and an
 * edit controller. Construction initialises the component and Start connects, configures and
 * activates it; after that each timer tick calls ProcessBlock. Values performed on the controller
 * queue in mPending under a mutex, and the next tick takes them as input changes. The component's
 * output changes go back to the controller and collect in mReported until TakeOutputChanges. Only
 * mPending is locked, so the other members belong to the run loop's thread.
 */
#include "preampprocessor/tests/journeys/PlayingHost.h"
#include "tools/vst3-testhost/StateStream.h"

#include "basictools/Resources.h"
#include "tools/vst3-testhost/HostObject.h"
#include "tools/vst3-testhost/SignalGenerator.h"

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "public.sdk/source/common/memorystream.h"

#include <filesystem>

namespace Journeys {

using namespace Steinberg;

namespace {

constexpr double kRate = 48000.0;
constexpr int32 kBlockFrames = 480;
// Must agree with the two constants above: 480 frames at 48000 Hz last 10 ms, so one block per
// tick keeps real time.
constexpr int kBlockMs = 10;
constexpr int kChannels = 2;

// Copies by size, since a state is binary and may hold zero bytes.
std::string StateOf(IPtr<MemoryStream> inStream)
{
    return std::string(inStream->getData(), static_cast<std::size_t>(inStream->getSize()));
}

using Vst3TestHost::StreamOf;

} // namespace

// The run loop may keep its own reference to the timer, so the pointer to the host is not owned
// and can be cleared.
class PlayingHost::BlockTimer final : public Vst3TestHost::HostObject<Linux::ITimerHandler>
{
public:
    explicit BlockTimer(PlayingHost& ioHost) : HostObject(Linux::ITimerHandler_iid), mHost(&ioHost) {}
    void PLUGIN_API onTimer() override
    {
        if (mHost)
            mHost->ProcessBlock();
    }
    void Detach() { mHost = nullptr; }

private:
    PlayingHost* mHost;
};

// The input is one second of sine, 48000 frames, which ProcessBlock reads in a loop.
PlayingHost::PlayingHost(Vst3TestHost::RunLoop& ioLoop, Vst3TestHost::TestHostContext& ioContext,
                         Vst::IEditController& ioController)
    : mLoop(ioLoop), mController(ioController),
      mInput(Vst3TestHost::GenerateSine(kChannels, static_cast<std::int64_t>(kRate), kRate, 220.0, 0.1f)),
      mOutput(kChannels, std::vector<float>(kBlockFrames, 0.f)),
      mInputChanges(std::make_unique<Vst3TestHost::ParameterChanges>(256, 64)),
      mOutputChanges(std::make_unique<Vst3TestHost::ParameterChanges>(256, 64))
{
    // The contents file names the processor library by its file alone.
    Corvane::Resources::getInstance()->AddNewResourcesPath(
        std::filesystem::path(TOLVA_PROCESSOR_LIBRARY).parent_path().string() + "/");
    // The callback captures this, so the destructor takes the handler off the controller before
    // the members go.
    mHandler = owned(new PluginTest::RecordingHandler([this](Vst::ParamID inId, Vst::ParamValue inValue) {
        std::lock_guard<std::mutex> lock(mPendingMutex);
        mPending.emplace_back(inId, inValue);
    }));
    mComponent = owned(new Corvane::WrapperLib::BaseProcessor(FUID(), "Tolva-Pre"));
    if (mComponent->initialize(&ioContext) != kResultOk)
    {
        mLastError = "the audio component did not initialise";
        return;
    }
    mPlaying = Start();
}

// Follows the VST3 order: connection and state first, then bus arrangement and processing set-up,
// bus activation, setActive and setProcessing. The first refused step sets mLastError and returns
// false.
bool PlayingHost::Start()
{
    FUnknownPtr<Vst::IConnectionPoint> controllerPoint(&mController);
    if (!controllerPoint)
    {
        mLastError = "the controller is no connection point";
        return false;
    }
    mComponent->connect(controllerPoint);
    controllerPoint->connect(mComponent);
    mController.setComponentHandler(mHandler);
    IPtr<MemoryStream> state = owned(new MemoryStream);
    if (mComponent->getState(state) == kResultOk)
    {
        // getState leaves the position at the end of what it wrote; without the rewind the
        // controller would find nothing to read.
        state->seek(0, IBStream::kIBSeekSet, nullptr);
        mController.setComponentState(state);
    }

    Vst::SpeakerArrangement stereo = Vst::SpeakerArr::kStereo;
    Vst::SpeakerArrangement outputs = Vst::SpeakerArr::kStereo;
    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, kBlockFrames, kRate};
    if (mComponent->setBusArrangements(&stereo, 1, &outputs, 1) != kResultTrue ||
        mComponent->setupProcessing(setup) != kResultOk)
    {
        mLastError = "the component refused a stereo set-up";
        return false;
    }
    for (auto type : {Vst::kAudio, Vst::kEvent})
        for (auto direction : {Vst::kInput, Vst::kOutput})
            for (int32 i = 0; i < mComponent->getBusCount(type, direction); ++i)
                mComponent->activateBus(type, direction, i, true);
    if (mComponent->setActive(true) != kResultOk || mComponent->setProcessing(true) != kResultOk)
    {
        mLastError = "the component did not start processing";
        return false;
    }
    // Registered last, so no tick can reach a component that is not yet processing.
    mTimer = owned(new BlockTimer(*this));
    if (mLoop.registerTimer(mTimer, kBlockMs) != kResultOk)
    {
        mLastError = "the run loop took no timer";
        return false;
    }
    return true;
}

PlayingHost::~PlayingHost()
{
    if (mTimer)
    {
        // The ticks end before processing is switched off; Detach then makes any late onTimer do
        // nothing.
        mLoop.unregisterTimer(mTimer);
        mTimer->Detach();
    }
    if (mPlaying)
    {
        mComponent->setProcessing(false);
        mComponent->setActive(false);
    }
    mController.setComponentHandler(nullptr);
    if (FUnknownPtr<Vst::IConnectionPoint> controllerPoint{&mController})
    {
        controllerPoint->disconnect(mComponent);
        mComponent->disconnect(controllerPoint);
    }
    mComponent->terminate();
}

// A getState that fails leaves its string empty, and the other state is still taken.
PlayingHost::States PlayingHost::Save()
{
    States states;
    IPtr<MemoryStream> component = owned(new MemoryStream);
    if (mComponent->getState(component) == kResultOk)
        states.mComponent = StateOf(component);
    IPtr<MemoryStream> controller = owned(new MemoryStream);
    if (mController.getState(controller) == kResultOk)
        states.mController = StateOf(controller);
    return states;
}

bool PlayingHost::Restore(const States& inStates)
{
    // The component's bytes are read twice, through a separate StreamOf call each time. The &&
    // stops at the first refusal, so earlier steps stay applied when this returns false.
    return mComponent->setState(StreamOf(inStates.mComponent)) == kResultOk &&
           mController.setComponentState(StreamOf(inStates.mComponent)) == kResultOk &&
           mController.setState(StreamOf(inStates.mController)) == kResultOk;
}

std::vector<std::pair<Vst::ParamID, double>> PlayingHost::TakeOutputChanges()
{
    // Moving into the returned vector empties mReported, so each change is handed out once.
    return std::move(mReported);
}

void PlayingHost::ProcessBlock()
{
    std::vector<std::pair<Vst::ParamID, double>> pending;
    {
        std::lock_guard<std::mutex> lock(mPendingMutex);
        // Swapping keeps the lock short and releases it before process and setParamNormalized run.
        // A value performed meanwhile waits for the next block.
        pending.swap(mPending);
    }
    mInputChanges->Clear();
    // Offset 0 applies every value from the block's first sample.
    for (const auto& [id, value] : pending)
        mInputChanges->Add(id, 0, value);
    mOutputChanges->Clear();

    // Keeps a whole block inside the input: with 48000 frames the divisor is 47520, so the start
    // runs 0, 480, up to 47040 and returns to 0 after 99 blocks.
    const std::int64_t start = mFrame % (mInput.GetFrameCount() - kBlockFrames);
    const float* inputs[kChannels] = {mInput.mChannels[0].data() + start, mInput.mChannels[1].data() + start};
    float* outputs[kChannels] = {mOutput[0].data(), mOutput[1].data()};
    Vst::AudioBusBuffers inputBus{};
    inputBus.numChannels = kChannels;
    inputBus.channelBuffers32 = const_cast<float**>(inputs);
    Vst::AudioBusBuffers outputBus{};
    outputBus.numChannels = kChannels;
    outputBus.channelBuffers32 = outputs;

    Vst::ProcessData data{};
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = kBlockFrames;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &inputBus;
    data.outputs = &outputBus;
    data.inputParameterChanges = mInputChanges.get();
    data.outputParameterChanges = mOutputChanges.get();
    mComponent->process(data);
    mFrame += kBlockFrames;
    ++mBlocks;

    // As hosts do: the component's own changes go to the controller.
    for (int32 i = 0; i < mOutputChanges->getParameterCount(); ++i)
    {
        Vst::IParamValueQueue* queue = mOutputChanges->getParameterData(i);
        int32 offset = 0;
        Vst::ParamValue value = 0.0;
        // Only the last point counts, being the parameter's value at the end of the block; a queue
        // without points is skipped.
        if (!queue || queue->getPointCount() == 0 || queue->getPoint(queue->getPointCount() - 1, offset, value) != kResultOk)
            continue;
        mReported.emplace_back(queue->getParameterId(), value);
        mController.setParamNormalized(queue->getParameterId(), value);
    }
}

} // namespace Journeys
