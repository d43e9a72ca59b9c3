/*
 * Takes a plug-in through its life as a VST3 host does: load the module, create and connect
 * component and controller, configure, activate, render, then undo it all in reverse. Each stage
 * checks that the one before it has succeeded, and a failure returns false with its text in
 * mLastError. For a render the main thread prepares a RenderJob with all buffers and lists, a new
 * thread makes the process calls on it, and the main thread serves the run loop until that thread
 * is done and then takes the result.
 */
#include "tools/vst3-testhost/PluginHost.h"
#include "tools/vst3-testhost/StateStream.h"

#include "base/source/fstring.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "pluginterfaces/vst/vstspeaker.h"
#include "public.sdk/source/common/memorystream.h"
#include "tools/vst3-testhost/ParameterChanges.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include <utf8cpp/utf8.h>

using namespace Steinberg;

namespace Vst3TestHost
{

std::string Utf8(const Vst::TChar* inText)
{
    if (!inText)
        return std::string();
    const Vst::TChar* end = inText;
    while (*end)
        ++end;
    // Most texts are plain ASCII: copied as they stand, without the converter's checks per unit.
    if (std::all_of(inText, end, [](Vst::TChar inUnit) { return inUnit < 0x80; }))
        return std::string(inText, end);
    std::string result;
    try
    {
        // The SDK's own conversion costs a wide-to-multibyte pass per text: a listing of two
        // thousand parameters spent most of its time there.
        utf8::utf16to8(inText, end, std::back_inserter(result));
    }
    catch (const utf8::exception&)
    {
        // Reached for malformed UTF-16, such as a lone surrogate. The assignment below replaces
        // whatever was converted before the exception.
        String text(inText);
        text.toMultiByte(kCP_Utf8);
        result = text.text8() ? text.text8() : std::string();
    }
    return result;
}

namespace
{

// What the plug-in may report per call; more is counted as dropped.
constexpr std::size_t kMaxOutputParameters = 512;
constexpr std::size_t kMaxOutputPointsPerParameter = 64;
constexpr std::size_t kMaxOutputEventsPerCall = 1024;
// What one render keeps of the plug-in's reports.
constexpr std::size_t kMaxRecordedOutputChanges = 1 << 16;
// 16384 events, beside 65536 parameter points. StartRender reserves both amounts, so recording up
// to them does not reallocate on the audio thread.
constexpr std::size_t kMaxRecordedOutputEvents = 1 << 14;
// How long PumpMessagesUntil runs the loop between two looks at its condition.
constexpr int kPumpSliceMs = 5;

std::string Lower(std::string inText)
{
    // The unsigned char parameter keeps bytes from 0x80 up from becoming negative, for which
    // std::tolower is undefined.
    std::transform(inText.begin(), inText.end(), inText.begin(),
                   [](unsigned char inChar) { return static_cast<char>(std::tolower(inChar)); });
    return inText;
}

// Above two channels this sets one bit per speaker from the lowest up: 6 channels give (1 << 6) -
// 1 = 63. From 64 on every bit is set, because shifting a 64-bit value by 64 is undefined.
Vst::SpeakerArrangement ArrangementFor(int inChannels)
{
    if (inChannels == 1)
        return Vst::SpeakerArr::kMono;
    if (inChannels == 2)
        return Vst::SpeakerArr::kStereo;
    // Any n speakers: a layout the plug-in may refuse, which is what such a request tests.
    return inChannels >= 64 ? ~Vst::SpeakerArrangement(0) : (Vst::SpeakerArrangement(1) << inChannels) - 1;
}

// The SDK gives kResultTrue the same value, so this also accepts it; kResultFalse and
// kNotImplemented count as failures, and callers that tolerate them test for them separately.
bool Succeeded(tresult inResult)
{
    return inResult == kResultOk;
}

std::string ResultText(tresult inResult)
{
    return "result " + std::to_string(inResult);
}

}  // namespace

// Scratch buffers of one bus for the longest host block, allocated before the audio thread
// starts.
struct PluginHost::BusBuffers
{
    std::vector<std::vector<float>> mChannels;
    // Points into mChannels. Moving the struct, as growth of a vector of buses does, keeps the
    // sample storage and so these pointers; a copy's pointers would still aim at the source's
    // samples.
    std::vector<float*> mPointers;

    // At least one frame is allocated, so the channel pointers are not null even when the longest
    // block is 0.
    BusBuffers(int32 inChannels, int32 inFrames)
        : mChannels(inChannels, std::vector<float>(std::max<int32>(inFrames, 1), 0.f)), mPointers(inChannels)
    {
        for (int32 c = 0; c < inChannels; ++c)
            mPointers[c] = mChannels[c].data();
    }
};

// Everything one render touches on the audio thread, allocated on the main thread before it
// starts.
struct PluginHost::RenderJob
{
    // Copies the request, so the caller's need not outlive the render and can be sorted here
    // without touching it. The input capacities cover the whole request, since all its events, or
    // all points of one parameter, may fall into a single block.
    RenderJob(const RenderRequest& inRequest, std::size_t inInputParameters, std::size_t inMostPoints)
        : mRequest(inRequest),
          mInputChanges(inInputParameters, inMostPoints),
          mOutputChanges(kMaxOutputParameters, kMaxOutputPointsPerParameter),
          mInputEvents(std::max<std::size_t>(inRequest.mEvents.size(), 1)),
          mOutputEvents(kMaxOutputEventsPerCall)
    {
    }

    RenderRequest mRequest;
    RenderResult mResult;
    std::int64_t mTotalFrames = 0;
    // Block sizes, used in turn and repeated from the start until the frames run out.
    std::vector<int32> mPlan;
    std::size_t mCallCount = 0;
    std::vector<BusBuffers> mInputBuffers;
    std::vector<BusBuffers> mOutputBuffers;
    // Refers to the pointer arrays inside mInputBuffers, which must therefore not change once the
    // two are wired together.
    std::vector<Vst::AudioBusBuffers> mInputs;
    std::vector<Vst::AudioBusBuffers> mOutputs;
    ParameterChanges mInputChanges;
    ParameterChanges mOutputChanges;
    EventList mInputEvents;
    EventList mOutputEvents;
    Vst::ProcessContext mContext{};
    // Points at the lists, context and bus arrays of this same job, so the job has to stay at one
    // address; it is held by unique_ptr and only the pointer is moved.
    Vst::ProcessData mData;
};

// Later initialisers read mOptions because the parameter has been moved from. With
// mRunLoopThroughFactoryOnly set, the context for component and controller lacks the run loop
// while the factory's still has it; with mOfferRunLoop off, neither has it.
PluginHost::PluginHost(HostOptions inOptions)
    : mOptions(std::move(inOptions)),
      mRunLoop(owned(new RunLoop(mOptions.mRunLoopRefusesHandlers))),
      mOfferedRunLoop(mOptions.mOfferRunLoop),
      mContext(std::make_unique<TestHostContext>(
          mOptions.mHostName,
          mOptions.mOfferRunLoop && !mOptions.mRunLoopThroughFactoryOnly ? mRunLoop : IPtr<RunLoop>())),
      mFactoryContext(
          std::make_unique<TestHostContext>(mOptions.mHostName, mOptions.mOfferRunLoop ? mRunLoop : IPtr<RunLoop>())),
      mPeer(owned(new MessagePeer))
{
}

PluginHost::~PluginHost()
{
    // Also ends a render still in progress, whose thread uses this object and must be joined
    // before the members go.
    Unload();
}

bool PluginHost::Fail(const std::string& inText)
{
    mLastError = inText;
    return false;
}

bool PluginHost::Open(const std::string& inBundlePath, const ProcessConfig& inConfig)
{
    // Stops at the first stage that fails and leaves the earlier ones in place. After a failed
    // Initialize, for example, the module is still loaded, and another Open is refused until
    // Unload.
    return Load(inBundlePath) && Initialize() && Configure(inConfig) && Start();
}

bool PluginHost::Load(const std::string& inBundlePath)
{
    if (mModule)
        return Fail("a module is already loaded");
    std::string error;
    mModule = PluginModule::Open(inBundlePath, error);
    if (!mModule)
        return Fail(error);
    // As hosts do: the factory learns the host context before it creates anything.
    if (FUnknownPtr<IPluginFactory3> factory3{mModule->GetFactory()})
        factory3->setHostContext(mFactoryContext.get());
    return true;
}

bool PluginHost::Initialize()
{
    if (!mModule)
        return Fail("no module loaded");
    if (mInitialized)
        return Fail("already initialised");

    const auto componentClass = mModule->FindClass(kVstAudioEffectClass);
    if (!componentClass)
        return Fail("the factory offers no \"" + std::string(kVstAudioEffectClass) + "\"");

    IPluginFactory* factory = mModule->GetFactory();
    Vst::IComponent* component = nullptr;
    tresult result = factory->createInstance(componentClass->mCid.data(), Vst::IComponent::iid,
                                             reinterpret_cast<void**>(&component));
    // A null object is a failure even when the result code reports success.
    if (!Succeeded(result) || !component)
        return Fail("could not create the audio component (" + ResultText(result) + ")");
    // createInstance hands over one reference; owned adopts it without adding another.
    mComponent = owned(component);

    result = mComponent->initialize(mContext.get());
    if (!Succeeded(result))
    {
        // Released without terminate, as its initialize did not succeed; mInitialized is still
        // false at this point.
        mComponent = nullptr;
        return Fail("initialize of the audio component failed (" + ResultText(result) + ")");
    }
    // Set before the remaining checks so that Terminate, their way out on failure, calls terminate
    // on the component.
    mInitialized = true;

    mProcessor = FUnknownPtr<Vst::IAudioProcessor>(mComponent);
    if (!mProcessor)
    {
        Terminate();
        return Fail("the audio component has no IAudioProcessor");
    }

    // One object may serve as both component and controller. It is then initialised and terminated
    // once, needs no second connection, and has no separate controller state to pass on.
    FUnknownPtr<Vst::IEditController> ownController(mComponent);
    if (ownController)
    {
        mController = ownController;
        mControllerIsComponent = true;
    }
    else if (mOptions.mCreateController)
    {
        // A component that names a controller class is not usable without that controller.
        TUID controllerId = {};
        if (Succeeded(mComponent->getControllerClassId(controllerId)) && FUID::fromTUID(controllerId).isValid())
        {
            Vst::IEditController* controller = nullptr;
            result = factory->createInstance(controllerId, Vst::IEditController::iid,
                                             reinterpret_cast<void**>(&controller));
            if (!Succeeded(result) || !controller)
            {
                Terminate();
                return Fail("could not create the edit controller (" + ResultText(result) + ")");
            }
            // Kept in a local until initialize succeeds: on failure Terminate finds no
            // mController, so the object is released without a terminate call.
            IPtr<Vst::IEditController> created = owned(controller);
            result = created->initialize(mContext.get());
            if (!Succeeded(result))
            {
                Terminate();
                return Fail("initialize of the edit controller failed (" + ResultText(result) + ")");
            }
            mController = created;
        }
    }

    ConnectPeers();

    if (mController && !mControllerIsComponent)
    {
        // As hosts do after creating both: the controller starts from the component's state.
        IPtr<MemoryStream> stream = owned(new MemoryStream);
        // A component that cannot give its state is no error here; the controller then keeps its
        // initial values.
        if (Succeeded(mComponent->getState(stream)))
        {
            // Writing left the position at the end, where the controller would find nothing to
            // read.
            stream->seek(0, IBStream::kIBSeekSet, nullptr);
            mController->setComponentState(stream);
        }
    }
    return true;
}

// Puts a recording peer into each direction: the component notifies mPeer, which forwards to the
// controller, and the controller notifies mControllerPeer, which forwards to the component. With
// no controller, or with one object in both roles, only mPeer is connected and its messages end
// there.
void PluginHost::ConnectPeers()
{
    mComponentConnection = FUnknownPtr<Vst::IConnectionPoint>(mComponent);
    if (!mComponentConnection)
        return;
    // The component side first: a controller may send as soon as it is connected, and the
    // component may answer at once.
    mPeer->connect(mComponentConnection);
    mComponentConnection->connect(mPeer);
    if (!mController || mControllerIsComponent)
        return;
    mControllerConnection = FUnknownPtr<Vst::IConnectionPoint>(mController);
    if (!mControllerConnection)
        return;
    mControllerPeer = owned(new MessagePeer);
    // Both targets are set before the controller is connected, so a message it sends from within
    // connect already reaches the component.
    mPeer->SetForwardTarget(mControllerConnection);
    mControllerPeer->SetForwardTarget(mComponentConnection);
    mControllerPeer->connect(mControllerConnection);
    mControllerConnection->connect(mControllerPeer);
}

void PluginHost::DisconnectPeers()
{
    if (mComponentConnection)
    {
        mComponentConnection->disconnect(mPeer);
        mPeer->disconnect(mComponentConnection);
    }
    if (mControllerConnection)
    {
        mControllerConnection->disconnect(mControllerPeer);
        mControllerPeer->disconnect(mControllerConnection);
    }
    // The peers hold these targets as plain pointers, and mPeer stays in use for a later
    // Initialize, so a leftover target would dangle once the controller is released.
    mPeer->SetForwardTarget(nullptr);
    if (mControllerPeer)
        mControllerPeer->SetForwardTarget(nullptr);
    mComponentConnection = nullptr;
    mControllerConnection = nullptr;
}

// Asks for the same channel count on every audio bus and gives up if the plug-in refuses the
// layout. It has to come before Start, since sample rate, block size and layout are settled while
// the component is inactive.
bool PluginHost::Configure(const ProcessConfig& inConfig)
{
    if (!mInitialized)
        return Fail("not initialised");
    if (mActive)
        return Fail("configure while active");
    if (inConfig.mSampleRate <= 0.0 || inConfig.mMaxBlockSize <= 0 || inConfig.mChannels <= 0)
        return Fail("sample rate, maximum block size and channels must be positive");

    if (mProcessor->canProcessSampleSize(Vst::kSample32) != kResultTrue)
        return Fail("the plug-in cannot process 32-bit samples");

    const int32 inputs = mComponent->getBusCount(Vst::kAudio, Vst::kInput);
    const int32 outputs = mComponent->getBusCount(Vst::kAudio, Vst::kOutput);
    std::vector<Vst::SpeakerArrangement> inputArrangements(inputs, ArrangementFor(inConfig.mChannels));
    std::vector<Vst::SpeakerArrangement> outputArrangements(outputs, ArrangementFor(inConfig.mChannels));
    tresult result = mProcessor->setBusArrangements(inputArrangements.data(), inputs, outputArrangements.data(), outputs);
    if (result != kResultTrue)
        return Fail("setBusArrangements refused " + std::to_string(inConfig.mChannels) + " channels (" +
                    ResultText(result) + ")");

    Vst::ProcessSetup setup{inConfig.mOffline ? Vst::kOffline : Vst::kRealtime, Vst::kSample32, inConfig.mMaxBlockSize,
                            inConfig.mSampleRate};
    result = mProcessor->setupProcessing(setup);
    if (!Succeeded(result))
        return Fail("setupProcessing failed (" + ResultText(result) + ")");
    // Kept only after every step was accepted; renders take their sample rate, process mode and
    // default block size from it.
    mConfig = inConfig;
    mConfigured = true;
    return true;
}

bool PluginHost::Start()
{
    if (!mConfigured)
        return Fail("not configured");
    if (mActive)
        return true;
    // Buses are switched on while the component is still inactive, so that setActive can prepare
    // for all of them. The individual results are ignored.
    for (auto type : {Vst::kAudio, Vst::kEvent})
        for (auto direction : {Vst::kInput, Vst::kOutput})
            for (int32 i = 0; i < mComponent->getBusCount(type, direction); ++i)
                mComponent->activateBus(type, direction, i, true);

    tresult result = mComponent->setActive(true);
    if (!Succeeded(result))
        return Fail("setActive(true) failed (" + ResultText(result) + ")");
    mActive = true;
    result = mProcessor->setProcessing(true);
    // The SDK's AudioEffect base class answers kNotImplemented unless a plug-in overrides the
    // method, so that answer is accepted, here and in Stop.
    if (!Succeeded(result) && result != kNotImplemented)
        return Fail("setProcessing(true) failed (" + ResultText(result) + ")");
    mProcessing = true;
    return true;
}

bool PluginHost::Stop()
{
    // The render thread may be inside process(), so it is asked to stop and joined before the
    // processing state changes. The result of that render is discarded.
    if (IsRendering())
    {
        RequestRenderStop();
        FinishRender();
    }
    bool ok = true;
    if (mProcessing)
    {
        const tresult result = mProcessor->setProcessing(false);
        ok = Succeeded(result) || result == kNotImplemented;
        mProcessing = false;
    }
    if (mActive)
    {
        // The call stands left of && so that it is made even when setProcessing(false) has failed.
        ok = Succeeded(mComponent->setActive(false)) && ok;
        mActive = false;
    }
    // Both flags are already cleared, so a repeated Stop makes no further plug-in calls and
    // returns true.
    return ok ? true : Fail("stopping the plug-in failed");
}

// Undoes Initialize and whatever followed it, from any stage: processing stops, the connections
// are cut, then the controller goes before the component. Each step checks what exists, so a
// half-finished Initialize and a second call both work.
void PluginHost::Terminate()
{
    Stop();
    DisconnectPeers();
    if (mController)
    {
        // An object in both roles is terminated once, through the component below.
        if (!mControllerIsComponent)
            mController->terminate();
        mController = nullptr;
    }
    mControllerIsComponent = false;
    mControllerPeer = nullptr;
    mProcessor = nullptr;
    if (mComponent)
    {
        if (mInitialized)
            mComponent->terminate();
        mComponent = nullptr;
    }
    mInitialized = false;
    mConfigured = false;
}

void PluginHost::Unload()
{
    Terminate();
    // The factory may outlive this host when another one shares the module.
    if (mModule)
        if (FUnknownPtr<IPluginFactory3> factory3{mModule->GetFactory()})
            factory3->setHostContext(nullptr);
    // Comes last: the code of the plug-in's objects lives in the module, so every interface
    // pointer has to be released before it goes.
    mModule.reset();
}

namespace
{

bool ReadFileBytes(const std::string& inPath, std::string& outBytes)
{
    std::ifstream file(inPath, std::ios::binary);
    if (!file)
        return false;
    outBytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // Reaching the end of the file is not an error, so an empty file gives true with no bytes.
    return !file.bad();
}

}  // namespace

// Writes the component's state to the prefix plus ".component" and a separate controller's to the
// prefix plus ".controller". One object in both roles leaves only the first file.
bool PluginHost::SaveState(const std::string& inPrefix)
{
    if (!mInitialized)
        return Fail("not initialised");
    // A controller that keeps no state of its own (kNotImplemented) leaves no file.
    auto save = [this](auto* inOwner, const std::string& inPath) {
        IPtr<MemoryStream> stream = owned(new MemoryStream);
        const tresult result = inOwner->getState(stream);
        // Only the controller may lack a state; the same answer from the component falls through
        // to the failure below.
        if (result == kNotImplemented && static_cast<FUnknown*>(inOwner) != mComponent.get())
            return true;
        if (result != kResultOk)
            return Fail("getState failed (" + ResultText(result) + ") for " + inPath);
        std::ofstream file(inPath, std::ios::binary | std::ios::trunc);
        file.write(stream->getData(), static_cast<std::streamsize>(stream->getSize()));
        return file.good() ? true : Fail("could not write " + inPath);
    };
    if (!save(mComponent.get(), inPrefix + ".component"))
        return false;
    return !mController || mControllerIsComponent || save(mController.get(), inPrefix + ".controller");
}

// Restores in the order the controller depends on: the component's state, the same bytes to the
// controller so that it mirrors the component, and last the controller's own state. A failure part
// way leaves the earlier steps applied.
bool PluginHost::LoadState(const std::string& inPrefix)
{
    if (!mInitialized)
        return Fail("not initialised");
    std::string component;
    if (!ReadFileBytes(inPrefix + ".component", component))
        return Fail("could not read " + inPrefix + ".component");
    tresult result = mComponent->setState(StreamOf(component));
    if (result != kResultOk)
        return Fail("the component refused its state (" + ResultText(result) + ")");
    if (!mController || mControllerIsComponent)
        return true;
    // StreamOf is called again because the component has read from the first stream and may have
    // left its position anywhere.
    result = mController->setComponentState(StreamOf(component));
    if (result != kResultOk)
        return Fail("the controller refused the component's state (" + ResultText(result) + ")");
    std::string controller;
    if (!ReadFileBytes(inPrefix + ".controller", controller))
        return true;  // a controller without state of its own
    result = mController->setState(StreamOf(controller));
    if (result != kResultOk)
        return Fail("the controller refused its state (" + ResultText(result) + ")");
    return true;
}

int PluginHost::PumpMessages(int inMs)
{
    // Without a run loop there is nothing to serve, so the time is simply slept through and 0
    // returned.
    if (GetRunLoop())
        return mRunLoop->RunFor(inMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(inMs));
    return 0;
}

bool PluginHost::PumpMessagesUntil(const std::function<bool()>& inDone, int inMaxMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(inMaxMs);
    // The condition is tested before the clock, so it is looked at once even with a limit of 0.
    // The wait can overrun by about a slice: with a limit of 12 ms, slices begin near 0, 5 and 10,
    // and it gives up near 15.
    while (!inDone())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        PumpMessages(kPumpSliceMs);
    }
    return true;
}

bool PluginHost::PumpUntilServed(int inMaxMs)
{
    return GetRunLoop() ? mRunLoop->RunUntilEveryTimerFired(inMaxMs) : true;
}

bool PluginHost::PumpUntilInputTaken(int inMaxMs)
{
    // With no run loop there are no descriptors to watch, so one short wait stands in and the
    // answer is true.
    if (GetRunLoop())
        return mRunLoop->RunUntilDescriptorsQuiet(inMaxMs);
    PumpMessages(kPumpSliceMs);
    return true;
}

std::vector<ParameterDesc> PluginHost::GetParameters() const
{
    std::vector<ParameterDesc> parameters;
    if (!mController)
        return parameters;
    const int32 count = mController->getParameterCount();
    // A negative count would turn into a huge size when cast, hence the lower bound of 0.
    parameters.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int32 i = 0; i < count; ++i)
    {
        Vst::ParameterInfo info{};
        // Skipped entries make positions in the result differ from the plug-in's indices;
        // parameters are to be addressed by mId.
        if (!Succeeded(mController->getParameterInfo(i, info)))
            continue;
        ParameterDesc desc;
        desc.mId = info.id;
        desc.mTitle = Utf8(info.title);
        desc.mShortTitle = Utf8(info.shortTitle);
        desc.mUnits = Utf8(info.units);
        desc.mStepCount = info.stepCount;
        desc.mDefault = info.defaultNormalizedValue;
        desc.mFlags = info.flags;
        desc.mUnitId = info.unitId;
        parameters.push_back(std::move(desc));
    }
    return parameters;
}

// Tries the exact title, then title or short title without regard to case, then a numeric id. The
// first match wins, so a parameter titled "12" hides the id 12. A numeric id is returned without
// checking that the plug-in has such a parameter.
bool PluginHost::FindParameter(const std::string& inNameOrId, Vst::ParamID& outId) const
{
    const auto parameters = GetParameters();
    for (const auto& parameter : parameters)
    {
        if (parameter.mTitle == inNameOrId)
        {
            outId = parameter.mId;
            return true;
        }
    }
    const std::string wanted = Lower(inNameOrId);
    for (const auto& parameter : parameters)
    {
        if (Lower(parameter.mTitle) == wanted || Lower(parameter.mShortTitle) == wanted)
        {
            outId = parameter.mId;
            return true;
        }
    }
    if (inNameOrId.empty())
        return false;
    // "0x1F" becomes the digits 1F and the id 31. A bare "0x" is too short to count as hex and
    // then fails the decimal digit test.
    const bool hex = inNameOrId.size() > 2 && (inNameOrId.compare(0, 2, "0x") == 0 || inNameOrId.compare(0, 2, "0X") == 0);
    const std::string digits = hex ? inNameOrId.substr(2) : inNameOrId;
    const auto isDigit = [hex](unsigned char inChar) { return hex ? std::isxdigit(inChar) != 0 : std::isdigit(inChar) != 0; };
    // The length limits keep std::stoull from throwing: 8 hex digits fill 32 bits, and 10 decimal
    // digits fit easily into 64. The range check after it then rejects decimal values such as
    // 4294967296.
    if (digits.empty() || digits.size() > (hex ? 8u : 10u) || !std::all_of(digits.begin(), digits.end(), isDigit))
        return false;
    const unsigned long long id = std::stoull(digits, nullptr, hex ? 16 : 10);
    if (id > 0xFFFFFFFFull)
        return false;
    outId = static_cast<Vst::ParamID>(id);
    return true;
}

uint32 PluginHost::GetLatencySamples() const
{
    return mProcessor ? mProcessor->getLatencySamples() : 0;
}

int32 PluginHost::GetBusChannelCount(Vst::BusDirection inDirection, int32 inIndex) const
{
    Vst::SpeakerArrangement arrangement = 0;
    // A bus whose arrangement cannot be read counts as having no channels, and StartRender then
    // gives it no buffers.
    if (!mProcessor || !Succeeded(mProcessor->getBusArrangement(inDirection, inIndex, arrangement)))
        return 0;
    return Vst::SpeakerArr::getChannelCount(arrangement);
}

RenderResult PluginHost::Render(const RenderRequest& inRequest)
{
    if (!StartRender(inRequest))
    {
        RenderResult failed;
        failed.mError = mLastError;
        return failed;
    }
    return FinishRender();
}

// Does all checking, sizing and allocation on the calling thread, then starts the render thread
// and returns. FinishRender has to follow to join that thread and collect the result.
bool PluginHost::StartRender(const RenderRequest& inRequest)
{
    if (IsRendering())
        return Fail("a render is already running");
    if (!mProcessing)
        return Fail("the plug-in is not processing (Start first)");

    std::vector<int32> plan = inRequest.mBlockSizes;
    if (plan.empty())
        plan.push_back(mConfig.mMaxBlockSize);
    // Single sizes of 0 are allowed and give process calls without frames.
    if (std::any_of(plan.begin(), plan.end(), [](int32 inSize) { return inSize < 0; }))
        return Fail("negative block size");
    // A negative mFrames means the length of the input.
    const std::int64_t totalFrames = inRequest.mFrames >= 0 ? inRequest.mFrames : inRequest.mInput.GetFrameCount();
    const int32 largestBlock = *std::max_element(plan.begin(), plan.end());
    // Such a plan would never advance, and the loop that counts the calls below would not end.
    if (largestBlock == 0 && totalFrames > 0)
        return Fail("every block size is 0");

    // The number of distinct ids gives the queues needed, the busiest id the points per queue.
    std::map<Vst::ParamID, std::size_t> pointsPerId;
    for (const auto& point : inRequest.mAutomation)
        ++pointsPerId[point.mId];
    std::size_t mostPoints = 1;
    for (const auto& entry : pointsPerId)
        mostPoints = std::max(mostPoints, entry.second);

    auto job = std::make_unique<RenderJob>(inRequest, std::max<std::size_t>(pointsPerId.size(), 1), mostPoints);
    job->mTotalFrames = totalFrames;
    job->mPlan = std::move(plan);
    // Counts the calls by walking the plan. For 1000 frames and sizes 256 and 0 the position goes
    // 256, 256, 512, 512, 768, 768, 1024, which makes 7 calls; RunRender shortens the last one to
    // 232 frames.
    for (std::int64_t frame = 0; frame < totalFrames; ++job->mCallCount)
        frame += job->mPlan[job->mCallCount % job->mPlan.size()];
    job->mResult.mCalls.reserve(job->mCallCount);
    job->mResult.mOutputParameterChanges.reserve(kMaxRecordedOutputChanges);
    job->mResult.mOutputEvents.reserve(kMaxRecordedOutputEvents);

    auto& automation = job->mRequest.mAutomation;
    // Ascending order lets RunRender go through the points with a single cursor. The sort is
    // stable so that, for one parameter on one frame, the point given last is also added last and
    // its value is the one that stays.
    std::stable_sort(automation.begin(), automation.end(),
                     [](const AutomationPoint& inA, const AutomationPoint& inB) { return inA.mFrame < inB.mFrame; });
    auto& events = job->mRequest.mEvents;
    std::stable_sort(events.begin(), events.end(),
                     [](const TimedEvent& inA, const TimedEvent& inB) { return inA.mFrame < inB.mFrame; });

    const int32 inputBusCount = mComponent->getBusCount(Vst::kAudio, Vst::kInput);
    const int32 outputBusCount = mComponent->getBusCount(Vst::kAudio, Vst::kOutput);
    for (int32 i = 0; i < inputBusCount; ++i)
        job->mInputBuffers.emplace_back(GetBusChannelCount(Vst::kInput, i), largestBlock);
    for (int32 i = 0; i < outputBusCount; ++i)
        job->mOutputBuffers.emplace_back(GetBusChannelCount(Vst::kOutput, i), largestBlock);
    job->mInputs.resize(inputBusCount);
    job->mOutputs.resize(outputBusCount);
    for (int32 i = 0; i < inputBusCount; ++i)
    {
        job->mInputs[i].numChannels = static_cast<int32>(job->mInputBuffers[i].mPointers.size());
        job->mInputs[i].channelBuffers32 = job->mInputBuffers[i].mPointers.data();
    }
    for (int32 i = 0; i < outputBusCount; ++i)
    {
        job->mOutputs[i].numChannels = static_cast<int32>(job->mOutputBuffers[i].mPointers.size());
        job->mOutputs[i].channelBuffers32 = job->mOutputBuffers[i].mPointers.data();
    }
    // Only the first output bus is recorded; the others get buffers for the plug-in to write to,
    // but their samples are not kept.
    job->mResult.mOutput =
        AudioData(outputBusCount > 0 ? job->mOutputs[0].numChannels : 0, totalFrames, mConfig.mSampleRate);

    Vst::ProcessData& data = job->mData;
    data.processMode = mConfig.mOffline ? Vst::kOffline : Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numInputs = inputBusCount;
    data.numOutputs = outputBusCount;
    data.inputs = job->mInputs.data();
    data.outputs = job->mOutputs.data();
    data.inputParameterChanges = &job->mInputChanges;
    data.outputParameterChanges = &job->mOutputChanges;
    data.inputEvents = &job->mInputEvents;
    data.outputEvents = &job->mOutputEvents;
    data.processContext = inRequest.mTransport.mProvideContext ? &job->mContext : nullptr;

    mRenderJob = std::move(job);
    // Both flags are reset before the thread exists, so neither side can see values from an
    // earlier render.
    mStopRender = false;
    mRenderDone = false;
    mRenderThread = std::thread([this] {
        RunRender(*mRenderJob);
        // Set as the thread's last act: FinishRender stops polling once it sees it.
        mRenderDone = true;
    });
    return true;
}

RenderResult PluginHost::FinishRender()
{
    if (!IsRendering())
    {
        RenderResult failed;
        failed.mError = "no render running";
        return failed;
    }
    // The main thread keeps serving the plug-in's descriptors and timers meanwhile, as a host's
    // main loop does.
    while (!mRenderDone)
    {
        // With mServeRunLoop off, the plug-in's timers and descriptors get no service from this
        // loop for the whole render.
        if (GetRunLoop() && mRenderJob->mRequest.mServeRunLoop)
            mRunLoop->RunOnce(5);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The join comes before the result is moved out, so the render thread has finished with the
    // job by then.
    mRenderThread.join();
    RenderResult result = std::move(mRenderJob->mResult);
    mRenderJob.reset();
    return result;
}

void PluginHost::FillContext(RenderJob& ioJob, std::int64_t inFrame) const
{
    const Transport& transport = ioJob.mRequest.mTransport;
    Vst::ProcessContext& context = ioJob.mContext;
    // Counted in quarter notes, the unit of the musical positions below: 6/8 gives 6 * 4 / 8 = 3.
    const double beatsPerBar = transport.mTimeSigNumerator * 4.0 / transport.mTimeSigDenominator;
    context.state = Vst::ProcessContext::kTempoValid | Vst::ProcessContext::kTimeSigValid |
                    Vst::ProcessContext::kProjectTimeMusicValid | Vst::ProcessContext::kBarPositionValid |
                    Vst::ProcessContext::kContTimeValid | Vst::ProcessContext::kSystemTimeValid |
                    (transport.mPlaying ? Vst::ProcessContext::kPlaying : 0);
    context.sampleRate = mConfig.mSampleRate;
    // While the transport is stopped the project position stays at mStartFrame, yet the continuous
    // time below still advances.
    context.projectTimeSamples = transport.mStartFrame + (transport.mPlaying ? inFrame : 0);
    context.continousTimeSamples = inFrame;
    context.systemTime =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    context.tempo = transport.mTempo;
    context.timeSigNumerator = transport.mTimeSigNumerator;
    context.timeSigDenominator = transport.mTimeSigDenominator;
    // Seconds times quarter notes per second: sample 96000 at 48000 Hz and tempo 120 is 2 * 120 /
    // 60 = 4.
    context.projectTimeMusic = context.projectTimeSamples / mConfig.mSampleRate * transport.mTempo / 60.0;
    // Start of the current bar: position 4 in 3/4 time gives floor(4 / 3) * 3 = 3.
    context.barPositionMusic = std::floor(context.projectTimeMusic / beatsPerBar) * beatsPerBar;
}

// Runs on the render thread and makes one process call per block: fill the inputs, hand over the
// changes and events due in the block, call the plug-in, then copy its output and reports before
// the next call reuses the same buffers and lists.
void PluginHost::RunRender(RenderJob& ioJob)
{
    RenderResult& result = ioJob.mResult;
    result.mAudioThread = std::this_thread::get_id();
    const RenderRequest& request = ioJob.mRequest;
    const AudioData& input = request.mInput;
    const auto& automation = request.mAutomation;
    const auto& events = request.mEvents;
    Vst::ProcessData& data = ioJob.mData;
    const int outputChannels = result.mOutput.GetChannelCount();

    std::size_t nextPoint = 0;
    std::size_t nextEvent = 0;
    std::int64_t frame = 0;
    // A stop request is seen between calls only, so a call in progress is completed and recorded.
    for (std::size_t call = 0; call < ioJob.mCallCount && !mStopRender; ++call)
    {
        // The last block is cut to the frames that remain.
        const int32 frames =
            static_cast<int32>(std::min<std::int64_t>(ioJob.mPlan[call % ioJob.mPlan.size()], ioJob.mTotalFrames - frame));
        const std::int64_t blockEnd = frame + frames;

        for (std::size_t bus = 0; bus < ioJob.mInputs.size(); ++bus)
        {
            Vst::AudioBusBuffers& buffers = ioJob.mInputs[bus];
            buffers.silenceFlags = 0;
            for (int32 c = 0; c < buffers.numChannels; ++c)
            {
                float* target = buffers.channelBuffers32[c];
                // A bus with more channels than the input repeats the input's last channel, so
                // mono feeds both sides of a stereo bus. An input without channels gives -1 and
                // thus silence.
                const int source = std::min(c, input.GetChannelCount() - 1);
                // Only the first bus receives the input; further buses, and frames past the
                // input's end, are filled with zeros.
                const std::int64_t available =
                    bus == 0 && source >= 0 ? std::clamp<std::int64_t>(input.GetFrameCount() - frame, 0, frames) : 0;
                if (available > 0)
                    std::memcpy(target, input.mChannels[source].data() + frame, available * sizeof(float));
                std::fill(target + available, target + frames, 0.f);
                if (request.mFlagSilentInput && std::all_of(target, target + frames, [](float inX) { return inX == 0.f; }))
                    buffers.silenceFlags |= uint64(1) << c;
            }
        }
        for (auto& buffers : ioJob.mOutputs)
            buffers.silenceFlags = 0;

        ioJob.mInputChanges.Clear();
        // Takes the points before the block's end. In a block from 256 to 512 a point at 300 gets
        // offset 44, while one at 512 waits for the next block and offset 0. Negative frames are
        // moved to offset 0, and points at or beyond the total length are never sent.
        for (; nextPoint < automation.size() && automation[nextPoint].mFrame < blockEnd; ++nextPoint)
        {
            const auto& point = automation[nextPoint];
            ioJob.mInputChanges.Add(point.mId, static_cast<int32>(std::max<std::int64_t>(point.mFrame - frame, 0)),
                                    point.mValue);
        }
        ioJob.mInputEvents.Clear();
        for (; nextEvent < events.size() && events[nextEvent].mFrame < blockEnd; ++nextEvent)
        {
            // A copy, because the offset is rewritten relative to the block while the request
            // keeps its own event.
            Vst::Event event = events[nextEvent].mEvent;
            event.sampleOffset = static_cast<int32>(std::max<std::int64_t>(events[nextEvent].mFrame - frame, 0));
            ioJob.mInputEvents.addEvent(event);
        }
        // Emptied before each call, so the plug-in has the full capacity again and RecordOutputs
        // sees the reports of this call only.
        ioJob.mOutputChanges.Clear();
        ioJob.mOutputEvents.Clear();
        if (data.processContext)
            FillContext(ioJob, frame);
        data.numSamples = frames;

        if (request.mBeforeCall)
            request.mBeforeCall(static_cast<int>(call));
        const tresult callResult = mProcessor->process(data);
        if (request.mAfterCall)
            request.mAfterCall(static_cast<int>(call), callResult);

        // A failed call is counted and the render goes on; its result code is kept in the call's
        // record.
        if (!Succeeded(callResult))
            ++result.mFailedCalls;
        result.mCalls.push_back(
            CallRecord{frame, frames, callResult, ioJob.mOutputs.empty() ? uint64(0) : ioJob.mOutputs[0].silenceFlags});
        // With no output bus the channel count is 0, so the loop does not touch mOutputs[0].
        for (int c = 0; c < outputChannels; ++c)
            std::memcpy(result.mOutput.mChannels[c].data() + frame, ioJob.mOutputs[0].channelBuffers32[c],
                        frames * sizeof(float));
        RecordOutputs(ioJob, frame);
        frame = blockEnd;
    }
    // A stop request that arrives during the last call still counts as completed, as does a render
    // of 0 frames.
    result.mCompleted = frame >= ioJob.mTotalFrames;
    if (!result.mCompleted)
        result.mError =
            "render stopped after " + std::to_string(frame) + " of " + std::to_string(ioJob.mTotalFrames) + " frames";
}

// Converts block offsets to frames of the render: offset 10 in the block starting at 512 is stored
// as 522. It must run before the lists are cleared for the next call.
void PluginHost::RecordOutputs(RenderJob& ioJob, std::int64_t inFrame)
{
    RenderResult& result = ioJob.mResult;
    for (int32 i = 0; i < ioJob.mOutputChanges.getParameterCount(); ++i)
    {
        Vst::IParamValueQueue* queue = ioJob.mOutputChanges.getParameterData(i);
        for (int32 p = 0; p < queue->getPointCount(); ++p)
        {
            int32 offset = 0;
            Vst::ParamValue value = 0.0;
            queue->getPoint(p, offset, value);
            // Once the reserved room is used up, further reports only raise mDroppedOutputs, which
            // counts points and events together.
            if (result.mOutputParameterChanges.size() < kMaxRecordedOutputChanges)
                result.mOutputParameterChanges.push_back(AutomationPoint{inFrame + offset, queue->getParameterId(), value});
            else
                ++result.mDroppedOutputs;
        }
    }
    for (int32 i = 0; i < ioJob.mOutputEvents.getEventCount(); ++i)
    {
        Vst::Event event{};
        ioJob.mOutputEvents.getEvent(i, event);
        if (result.mOutputEvents.size() < kMaxRecordedOutputEvents)
            result.mOutputEvents.push_back(TimedEvent{inFrame + event.sampleOffset, event});
        else
            ++result.mDroppedOutputs;
    }
}

}  // namespace Vst3TestHost
