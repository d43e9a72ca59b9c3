#include "wrapperlib/src/VST2/Vst2Wrapper.h"

#include "wrapperlib/src/Params/WrapperLog.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/ModuleEntry.h"

#include "base/source/fstring.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "pluginterfaces/vst/vstspeaker.h"
#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace Corvane {
namespace WrapperLib {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr const char* kCategory = "vst2";
constexpr std::int32_t kChannels = 2;
constexpr std::int64_t kNoParameter = -1;

void CopyText(char* outText, const std::string& inText, std::size_t inCapacity)
{
    const std::size_t length = std::min(inText.size(), inCapacity - 1);
    std::memcpy(outText, inText.data(), length);
    outText[length] = '\0';
}

std::string Utf8(const TChar* inText)
{
    Steinberg::String text(inText);
    text.toMultiByte(kCP_Utf8);
    return text.text8() ? text.text8() : std::string();
}

void WriteU32(std::vector<std::uint8_t>& ioBytes, std::uint32_t inValue)
{
    for (int shift = 0; shift < 32; shift += 8)
        ioBytes.push_back(static_cast<std::uint8_t>(inValue >> shift));
}

bool ReadU32(const std::uint8_t*& ioCursor, const std::uint8_t* inEnd, std::uint32_t& outValue)
{
    if (inEnd - ioCursor < 4)
        return false;
    outValue = 0;
    for (int i = 0; i < 4; ++i)
        outValue |= static_cast<std::uint32_t>(ioCursor[i]) << (8 * i);
    ioCursor += 4;
    return true;
}

// A component's or controller's state, appended with its length in front.
bool AppendState(std::vector<std::uint8_t>& ioBytes, const std::function<tresult(IBStream*)>& inWrite)
{
    IPtr<MemoryStream> stream = owned(new MemoryStream);
    if (inWrite(stream) != kResultOk)
        return false;
    const auto size = static_cast<std::uint32_t>(stream->getSize());
    WriteU32(ioBytes, size);
    const auto* data = reinterpret_cast<const std::uint8_t*>(stream->getData());
    ioBytes.insert(ioBytes.end(), data, data + size);
    return true;
}

} // namespace

// The host context of both components: named after the VST 2 host's product.
class Vst2Wrapper::HostContext final : public HostApplication
{
public:
    explicit HostContext(std::string inName) : mName(std::move(inName)) {}

    tresult PLUGIN_API getName(String128 outName) override
    {
        Steinberg::String name(mName.c_str());
        name.toWideString(kCP_Utf8);
        name.copyTo16(outName, 0, 127);
        return kResultTrue;
    }

private:
    std::string mName;
};

// ---------------------------------------------------------------------------------------------
// Creation and teardown

vst2::Effect* Vst2Wrapper::Create(vst2::HostCallback inHost, IPluginFactory* inFactory, const Description& inDescription)
{
    if (!inHost || !inFactory)
    {
        wlog::Log(kCategory, kLogError, "[VST2] no host callback or no factory");
        return nullptr;
    }
    auto* wrapper = new Vst2Wrapper(inHost, inDescription);
    try
    {
        if (wrapper->SetUp(inFactory))
            return &wrapper->mEffect;
    }
    catch (const std::exception& e)
    {
        wlog::Log(kCategory, kLogError, "[VST2] set-up failed : ", e.what());
    }
    catch (...)
    {
        wlog::Log(kCategory, kLogError, "[VST2] set-up failed");
    }
    wrapper->TearDown();
    wrapper->release();
    return nullptr;
}

Vst2Wrapper::Vst2Wrapper(vst2::HostCallback inHost, const Description& inDescription)
    : mHost(inHost), mDescription(inDescription), mNotifier(&mEffect, inHost)
{
    for (auto& entry : mMidiTable)
        entry.store(kNoParameter);
    mEffect.mMagic = vst2::kEffectMagic;
    mEffect.mDispatcher = &DispatchEntry;
    mEffect.mProcessAccumulating = &ProcessAccumulatingEntry;
    mEffect.mSetParameter = &SetParameterEntry;
    mEffect.mGetParameter = &GetParameterEntry;
    mEffect.mProcessReplacing = &ProcessReplacingEntry;
    mEffect.mProgramCount = 1;
    mEffect.mInputCount = kChannels;
    mEffect.mOutputCount = kChannels;
    mEffect.mFlags = vst2::kFlagHasEditor | vst2::kFlagCanReplacing | vst2::kFlagProgramChunks;
    mEffect.mIoRatio = 1.0f;
    mEffect.mObject = this;
    mEffect.mUniqueId = inDescription.mUniqueId;
    mEffect.mVersion = inDescription.mVersion;
}

Vst2Wrapper::~Vst2Wrapper() = default;

bool Vst2Wrapper::SetUp(IPluginFactory* inFactory)
{
    mModuleEntered = PluginModule::Enter(nullptr);
    mHostContext = std::make_unique<HostContext>(HostProductName());

    IComponent* component = nullptr;
    if (inFactory->createInstance(mDescription.mProcessorClass.toTUID(), IComponent::iid,
                                  reinterpret_cast<void**>(&component)) != kResultOk ||
        !component)
        return false;
    mComponent = owned(component);
    mProcessor = FUnknownPtr<IAudioProcessor>(mComponent);
    if (!mProcessor || mComponent->initialize(mHostContext.get()) != kResultOk)
        return false;
    mComponentInitialised = true;

    IEditController* controller = nullptr;
    if (inFactory->createInstance(mDescription.mControllerClass.toTUID(), IEditController::iid,
                                  reinterpret_cast<void**>(&controller)) != kResultOk ||
        !controller)
        return false;
    mController = owned(controller);
    if (mController->initialize(mHostContext.get()) != kResultOk)
        return false;
    mControllerInitialised = true;
    mBaseController = dynamic_cast<BaseController*>(mController.get());
    if (mBaseController)
        mBaseController->SetNKSHostNotifier(&mNotifier);

    mComponentPoint = FUnknownPtr<IConnectionPoint>(mComponent);
    mControllerPoint = FUnknownPtr<IConnectionPoint>(mController);
    if (mComponentPoint && mControllerPoint)
    {
        mComponentPoint->connect(mControllerPoint);
        mControllerPoint->connect(mComponentPoint);
    }
    IPtr<MemoryStream> state = owned(new MemoryStream);
    if (mComponent->getState(state) == kResultOk)
    {
        state->seek(0, IBStream::kIBSeekSet, nullptr);
        mController->setComponentState(state);
    }
    mController->setComponentHandler(this);

    SpeakerArrangement stereo[] = {SpeakerArr::kStereo};
    const bool hasInput = mComponent->getBusCount(kAudio, kInput) > 0;
    mProcessor->setBusArrangements(hasInput ? stereo : nullptr, hasInput ? 1 : 0, stereo, 1);
    if (hasInput)
        mComponent->activateBus(kAudio, kInput, 0, true);
    mComponent->activateBus(kAudio, kOutput, 0, true);
    if (mComponent->getBusCount(kEvent, kInput) > 0)
        mComponent->activateBus(kEvent, kInput, 0, true);

    // Host-visible parameters: those the controller does not hide.
    std::vector<ParamID> ids;
    for (int32 i = 0; i < mController->getParameterCount(); ++i)
    {
        ParameterInfo info{};
        if (mController->getParameterInfo(i, info) == kResultOk && (info.flags & ParameterInfo::kIsHidden) == 0)
            ids.push_back(info.id);
    }
    mParameterCount = static_cast<std::int32_t>(ids.size());
    mParameters = std::make_unique<Parameter[]>(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        mParameters[i].mId = ids[i];
        mIndexById.emplace(ids[i], static_cast<std::int32_t>(i));
    }
    mEffect.mParameterCount = mParameterCount;
    RefreshValuesFromController();
    RebuildMidiTable();
    mPump.Start([this] { PumpToController(); });
    return true;
}

void Vst2Wrapper::TearDown()
{
    mPump.Stop();
    if (mView)
    {
        mView->removed();
        mView = nullptr;
    }
    if (mActive)
        SetMains(false);
    if (mBaseController)
        mBaseController->SetNKSHostNotifier(nullptr);
    if (mComponentPoint && mControllerPoint)
    {
        mComponentPoint->disconnect(mControllerPoint);
        mControllerPoint->disconnect(mComponentPoint);
    }
    if (mController)
    {
        mController->setComponentHandler(nullptr);
        if (mControllerInitialised)
            mController->terminate();
    }
    if (mComponent && mComponentInitialised)
        mComponent->terminate();
    mComponentPoint = nullptr;
    mControllerPoint = nullptr;
    mBaseController = nullptr;
    mController = nullptr;
    mProcessor = nullptr;
    mComponent = nullptr;
    mHostContext.reset();
    if (mModuleEntered)
        PluginModule::Exit();
    mModuleEntered = false;
}

// ---------------------------------------------------------------------------------------------
// Entry points of the effect record

std::intptr_t Vst2Wrapper::DispatchEntry(vst2::Effect* inEffect, std::int32_t inOpcode, std::int32_t inIndex,
                                         std::intptr_t inValue, void* inPtr, float inOpt)
{
    auto* wrapper = inEffect ? static_cast<Vst2Wrapper*>(inEffect->mObject) : nullptr;
    if (!wrapper)
        return 0;
    try
    {
        if (inOpcode == vst2::kClose)
        {
            wrapper->TearDown();
            wrapper->release();
            return 1;
        }
        return wrapper->Dispatch(inOpcode, inIndex, inValue, inPtr, inOpt);
    }
    catch (const std::exception& e)
    {
        wlog::Log(kCategory, kLogError, "[VST2] opcode ", inOpcode, " failed : ", e.what());
    }
    catch (...)
    {
        wlog::Log(kCategory, kLogError, "[VST2] opcode ", inOpcode, " failed");
    }
    return 0;
}

void Vst2Wrapper::ProcessReplacingEntry(vst2::Effect* inEffect, float** inInputs, float** inOutputs,
                                        std::int32_t inFrames)
{
    static_cast<Vst2Wrapper*>(inEffect->mObject)->ProcessReplacing(inInputs, inOutputs, inFrames);
}

void Vst2Wrapper::SetParameterEntry(vst2::Effect* inEffect, std::int32_t inIndex, float inValue)
{
    static_cast<Vst2Wrapper*>(inEffect->mObject)->SetParameter(inIndex, inValue);
}

float Vst2Wrapper::GetParameterEntry(vst2::Effect* inEffect, std::int32_t inIndex)
{
    return static_cast<Vst2Wrapper*>(inEffect->mObject)->GetParameter(inIndex);
}

std::intptr_t Vst2Wrapper::Dispatch(std::int32_t inOpcode, std::int32_t inIndex, std::intptr_t inValue, void* inPtr,
                                    float inOpt)
{
    switch (inOpcode)
    {
    case vst2::kOpen:
        return 0;
    case vst2::kSetSampleRate:
        mSampleRate = inOpt > 0.0f ? inOpt : mSampleRate;
        if (mActive)
        {
            SetMains(false);
            SetMains(true);
        }
        return 0;
    case vst2::kSetBlockSize:
        mBlockSize = inValue > 0 ? static_cast<std::int32_t>(inValue) : mBlockSize;
        return 0;
    case vst2::kMainsChanged:
        SetMains(inValue != 0);
        return 0;
    case vst2::kGetParamName:
    case vst2::kGetParamLabel:
    case vst2::kGetParamDisplay:
        return ParamText(inOpcode, inIndex, static_cast<char*>(inPtr));
    case vst2::kCanBeAutomated:
        return inIndex >= 0 && inIndex < mParameterCount ? 1 : 0;
    case vst2::kGetChunk:
        return inPtr ? GetChunk(static_cast<void**>(inPtr)) : 0;
    case vst2::kSetChunk:
        return SetChunk(inPtr, inValue) ? 1 : 0;
    case vst2::kProcessEvents:
        ProcessEvents(static_cast<const vst2::Events*>(inPtr));
        return 1;
    case vst2::kGetPlugCategory:
        return vst2::kCategoryEffect;
    case vst2::kGetEffectName:
    case vst2::kGetProductString:
        if (!inPtr)
            return 0;
        CopyText(static_cast<char*>(inPtr), mDescription.mName, vst2::kStringCapacity);
        return 1;
    case vst2::kGetVendorString:
        if (!inPtr)
            return 0;
        CopyText(static_cast<char*>(inPtr), mDescription.mVendor, vst2::kStringCapacity);
        return 1;
    case vst2::kGetVendorVersion:
        return mDescription.mVersion;
    case vst2::kVendorSpecific:
        if (inIndex != NKSHostNotifier::kViewModeChangedIndex)
            return 0;
        mNotifier.OnViewModeChanged();
        return 1;
    case vst2::kCanDo:
    {
        if (!inPtr)
            return 0;
        const std::string question(static_cast<const char*>(inPtr));
        return question == "receiveVstEvents" || question == "receiveVstMidiEvent" ? 1 : 0;
    }
    case vst2::kGetVstVersion:
        return 2400;
    case vst2::kEditGetRect:
    case vst2::kEditOpen:
    case vst2::kEditClose:
    case vst2::kEditIdle:
        return Editor(inOpcode, inValue, inPtr);
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Processing (audio thread)

void Vst2Wrapper::SetMains(bool inOn)
{
    if (inOn == mActive)
        return;
    if (inOn)
    {
        ProcessSetup setup{kRealtime, kSample32, std::min(mBlockSize, kMaxBlock), mSampleRate};
        mProcessor->setupProcessing(setup);
        mComponent->setActive(true);
        mActive = true;
        UpdateLatency();
        mProcessor->setProcessing(true);
        mProcessing.store(true);
    }
    else
    {
        mProcessing.store(false);
        mProcessor->setProcessing(false);
        mComponent->setActive(false);
        mActive = false;
    }
}

void Vst2Wrapper::UpdateLatency()
{
    const auto latency = static_cast<std::int32_t>(mProcessor->getLatencySamples());
    if (latency == mEffect.mInitialDelay)
        return;
    mEffect.mInitialDelay = latency;
    CallHost(vst2::kHostIoChanged, 0, 0, nullptr, 0.0f);
}

void Vst2Wrapper::SetParameter(std::int32_t inIndex, float inValue)
{
    if (inIndex < 0 || inIndex >= mParameterCount)
        return;
    Parameter& parameter = mParameters[static_cast<std::size_t>(inIndex)];
    parameter.mValue.store(std::min(1.0f, std::max(0.0f, inValue)));
    parameter.mToComponent.store(true);
    parameter.mToController.store(true);
}

float Vst2Wrapper::GetParameter(std::int32_t inIndex) const
{
    if (inIndex < 0 || inIndex >= mParameterCount)
        return 0.0f;
    return mParameters[static_cast<std::size_t>(inIndex)].mValue.load();
}

void Vst2Wrapper::ProcessEvents(const vst2::Events* inEvents)
{
    if (!inEvents)
        return;
    for (std::int32_t i = 0; i < inEvents->mCount; ++i)
    {
        const vst2::Event* event = inEvents->mEvents[i];
        if (!event || event->mType != vst2::kMidiEventType || mPendingEventCount >= Vst2EventList::kMaxEvents)
            continue;
        const auto* midi = reinterpret_cast<const vst2::MidiEvent*>(event);
        PendingEvent& pending = mPendingEvents[static_cast<std::size_t>(mPendingEventCount++)];
        pending.mOffset = std::max(0, midi->mDeltaFrames);
        std::memcpy(pending.mBytes, midi->mMidiData, sizeof pending.mBytes);
    }
}

void Vst2Wrapper::ProcessReplacing(float** inInputs, float** inOutputs, std::int32_t inFrames)
{
    if (inFrames <= 0 || !inOutputs)
        return;
    if (!mProcessing.load())
    {
        for (std::int32_t channel = 0; channel < kChannels; ++channel)
            std::fill(inOutputs[channel], inOutputs[channel] + inFrames, 0.0f);
        mPendingEventCount = 0;
        return;
    }
    for (std::int32_t offset = 0; offset < inFrames; offset += kMaxBlock)
        ProcessPiece(inInputs, inOutputs, offset, std::min(kMaxBlock, inFrames - offset));
    mPendingEventCount = 0;
}

void Vst2Wrapper::ProcessPiece(float** inInputs, float** inOutputs, std::int32_t inOffset, std::int32_t inFrames)
{
    mChanges.Clear();
    mEvents.Clear();
    int32 queueIndex = 0;
    if (inOffset == 0)
    {
        for (std::int32_t i = 0; i < mParameterCount; ++i)
        {
            Parameter& parameter = mParameters[static_cast<std::size_t>(i)];
            if (!parameter.mToComponent.exchange(false))
                continue;
            if (IParamValueQueue* queue = mChanges.addParameterData(parameter.mId, queueIndex))
                queue->addPoint(0, parameter.mValue.load(), queueIndex);
        }
    }
    for (std::int32_t i = 0; i < mPendingEventCount; ++i)
    {
        const PendingEvent& pending = mPendingEvents[static_cast<std::size_t>(i)];
        // Each event goes with the piece that holds its frame.
        if (pending.mOffset < inOffset || pending.mOffset >= inOffset + inFrames)
            continue;
        const std::int32_t offset = pending.mOffset - inOffset;
        const int status = pending.mBytes[0] & 0xF0;
        const auto channel = static_cast<int16>(pending.mBytes[0] & 0x0F);
        const int data1 = pending.mBytes[1] & 0x7F;
        const int data2 = pending.mBytes[2] & 0x7F;
        if (status == 0x90 || status == 0x80)
        {
            Event event{};
            event.busIndex = 0;
            event.sampleOffset = offset;
            if (status == 0x90 && data2 > 0)
            {
                event.type = Event::kNoteOnEvent;
                event.noteOn = {channel, static_cast<int16>(data1), 0.0f, data2 / 127.0f, 0, -1};
            }
            else
            {
                event.type = Event::kNoteOffEvent;
                event.noteOff = {channel, static_cast<int16>(data1), data2 / 127.0f, -1, 0.0f};
            }
            mEvents.addEvent(event);
            continue;
        }
        int controller = -1;
        float value = 0.0f;
        if (status == 0xB0)
        {
            controller = data1;
            value = data2 / 127.0f;
        }
        else if (status == 0xD0)
        {
            controller = kAfterTouch;
            value = data1 / 127.0f;
        }
        else if (status == 0xE0)
        {
            controller = kPitchBend;
            value = static_cast<float>(data1 | (data2 << 7)) / 16383.0f;
        }
        if (controller < 0)
            continue;
        const std::int64_t id = mMidiTable[static_cast<std::size_t>(channel * kMidiControllers + controller)].load();
        if (id == kNoParameter)
            continue;
        if (IParamValueQueue* queue = mChanges.addParameterData(static_cast<ParamID>(id), queueIndex))
            queue->addPoint(offset, value, queueIndex);
        // The controller learns and routes the same value (as a VST3 host sends it to both).
        mHelperValues.Push({static_cast<ParamID>(id), value});
    }

    float* inputs[kChannels];
    float* outputs[kChannels];
    for (std::int32_t channel = 0; channel < kChannels; ++channel)
    {
        inputs[channel] = inInputs && inInputs[channel] ? inInputs[channel] + inOffset : mSilence.data();
        outputs[channel] = inOutputs[channel] + inOffset;
    }
    AudioBusBuffers input{};
    input.numChannels = kChannels;
    input.channelBuffers32 = inputs;
    AudioBusBuffers output{};
    output.numChannels = kChannels;
    output.channelBuffers32 = outputs;
    ProcessContext context{};
    context.sampleRate = mSampleRate;

    ProcessData data;
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = inFrames;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &input;
    data.outputs = &output;
    data.inputParameterChanges = &mChanges;
    data.inputEvents = &mEvents;
    data.processContext = &context;
    mProcessor->process(data);
}

// ---------------------------------------------------------------------------------------------
// Message-thread side

void Vst2Wrapper::DeliverHostValues()
{
    std::lock_guard<std::mutex> lock(mDeliveryMutex);
    for (std::int32_t i = 0; i < mParameterCount; ++i)
    {
        Parameter& parameter = mParameters[static_cast<std::size_t>(i)];
        if (parameter.mToController.exchange(false))
            mController->setParamNormalized(parameter.mId, parameter.mValue.load());
    }
}

void Vst2Wrapper::PumpToController()
{
    if (!mController)
        return;
    DeliverHostValues();
    HelperValue helper;
    bool routed = false;
    while (mHelperValues.Pop(helper))
    {
        mController->setParamNormalized(helper.mId, helper.mValue);
        routed = true;
    }
    // A controller's value moved the parameters it is assigned to: the host reads them anew
    // (those it has just set itself excepted).
    if (routed)
        for (std::int32_t i = 0; i < mParameterCount; ++i)
        {
            Parameter& parameter = mParameters[static_cast<std::size_t>(i)];
            if (!parameter.mToController.load())
                parameter.mValue.store(static_cast<float>(mController->getParamNormalized(parameter.mId)));
        }
}

void Vst2Wrapper::RefreshValuesFromController()
{
    for (std::int32_t i = 0; i < mParameterCount; ++i)
    {
        Parameter& parameter = mParameters[static_cast<std::size_t>(i)];
        parameter.mValue.store(static_cast<float>(mController->getParamNormalized(parameter.mId)));
    }
}

void Vst2Wrapper::RebuildMidiTable()
{
    FUnknownPtr<IMidiMapping> mapping(mController);
    for (int channel = 0; channel < kMidiChannels; ++channel)
    {
        for (int controller = 0; controller < kMidiControllers; ++controller)
        {
            ParamID id = 0;
            const bool mapped = mapping && mapping->getMidiControllerAssignment(0, static_cast<int16>(channel),
                                                                                  static_cast<CtrlNumber>(controller),
                                                                                  id) == kResultOk;
            mMidiTable[static_cast<std::size_t>(channel * kMidiControllers + controller)].store(
                mapped ? static_cast<std::int64_t>(id) : kNoParameter);
        }
    }
}

std::int32_t Vst2Wrapper::IndexOf(ParamID inId) const
{
    const auto it = mIndexById.find(inId);
    return it == mIndexById.end() ? -1 : it->second;
}

tresult PLUGIN_API Vst2Wrapper::beginEdit(ParamID inId)
{
    const std::int32_t index = IndexOf(inId);
    if (index >= 0)
        CallHost(vst2::kHostBeginEdit, index, 0, nullptr, 0.0f);
    return kResultOk;
}

tresult PLUGIN_API Vst2Wrapper::performEdit(ParamID inId, Vst::ParamValue inValue)
{
    const std::int32_t index = IndexOf(inId);
    if (index < 0)
        return kResultFalse;
    Parameter& parameter = mParameters[static_cast<std::size_t>(index)];
    parameter.mValue.store(static_cast<float>(inValue));
    parameter.mToComponent.store(true);
    CallHost(vst2::kHostAutomate, index, 0, nullptr, static_cast<float>(inValue));
    return kResultOk;
}

tresult PLUGIN_API Vst2Wrapper::endEdit(ParamID inId)
{
    const std::int32_t index = IndexOf(inId);
    if (index >= 0)
        CallHost(vst2::kHostEndEdit, index, 0, nullptr, 0.0f);
    return kResultOk;
}

tresult PLUGIN_API Vst2Wrapper::restartComponent(int32 inFlags)
{
    if (inFlags & kMidiCCAssignmentChanged)
        RebuildMidiTable();
    if (inFlags & kLatencyChanged)
        UpdateLatency();
    if (inFlags & (kParamValuesChanged | kParamTitlesChanged))
    {
        RefreshValuesFromController();
        CallHost(vst2::kHostUpdateDisplay, 0, 0, nullptr, 0.0f);
    }
    return kResultOk;
}

std::intptr_t Vst2Wrapper::ParamText(std::int32_t inOpcode, std::int32_t inIndex, char* outText)
{
    if (!outText || inIndex < 0 || inIndex >= mParameterCount)
        return 0;
    const Parameter& parameter = mParameters[static_cast<std::size_t>(inIndex)];
    ParameterInfo info{};
    bool found = false;
    for (int32 i = 0; i < mController->getParameterCount() && !found; ++i)
        found = mController->getParameterInfo(i, info) == kResultOk && info.id == parameter.mId;
    if (!found)
        return 0;
    if (inOpcode == vst2::kGetParamName)
    {
        CopyText(outText, Utf8(info.title), vst2::kParamNameCapacity);
    }
    else if (inOpcode == vst2::kGetParamLabel)
    {
        CopyText(outText, Utf8(info.units), vst2::kShortStringCapacity);
    }
    else
    {
        String128 text{};
        if (mController->getParamStringByValue(parameter.mId, parameter.mValue.load(), text) != kResultOk)
            return 0;
        CopyText(outText, Utf8(text), vst2::kShortStringCapacity);
    }
    return 1;
}

std::intptr_t Vst2Wrapper::GetChunk(void** outData)
{
    // The controller's state carries the parameters: a host that saves right after setting them
    // must not get the values from before.
    DeliverHostValues();
    mChunk.clear();
    WriteU32(mChunk, kChunkVersion);
    if (!AppendState(mChunk, [this](IBStream* inStream) { return mComponent->getState(inStream); }) ||
        !AppendState(mChunk, [this](IBStream* inStream) { return mController->getState(inStream); }))
    {
        wlog::Log(kCategory, kLogError, "[VST2] the state could not be written");
        mChunk.clear();
        *outData = nullptr;
        return 0;
    }
    *outData = mChunk.data();
    return static_cast<std::intptr_t>(mChunk.size());
}

bool Vst2Wrapper::SetChunk(const void* inData, std::intptr_t inSize)
{
    if (!inData || inSize <= 0)
        return false;
    const auto* cursor = static_cast<const std::uint8_t*>(inData);
    const std::uint8_t* end = cursor + inSize;
    std::uint32_t version = 0, componentSize = 0, controllerSize = 0;
    if (!ReadU32(cursor, end, version) || version != kChunkVersion || !ReadU32(cursor, end, componentSize) ||
        componentSize > static_cast<std::size_t>(end - cursor))
    {
        wlog::Log(kCategory, kLogError, "[VST2] refused state of ", inSize, " bytes");
        return false;
    }
    const std::uint8_t* component = cursor;
    cursor += componentSize;
    if (!ReadU32(cursor, end, controllerSize) || controllerSize != static_cast<std::size_t>(end - cursor))
    {
        wlog::Log(kCategory, kLogError, "[VST2] refused state of ", inSize, " bytes");
        return false;
    }
    IPtr<MemoryStream> componentState =
        owned(new MemoryStream(const_cast<std::uint8_t*>(component), static_cast<TSize>(componentSize)));
    IPtr<MemoryStream> controllerState =
        owned(new MemoryStream(const_cast<std::uint8_t*>(cursor), static_cast<TSize>(controllerSize)));
    if (mComponent->setState(componentState) != kResultOk)
        return false;
    componentState->seek(0, IBStream::kIBSeekSet, nullptr);
    mController->setComponentState(componentState);
    const bool ok = mController->setState(controllerState) == kResultOk;
    RefreshValuesFromController();
    return ok;
}

std::intptr_t Vst2Wrapper::Editor(std::int32_t inOpcode, std::intptr_t /*inValue*/, void* inPtr)
{
    switch (inOpcode)
    {
    case vst2::kEditGetRect:
    {
        if (!inPtr || !mView)
            return 0;
        ViewRect rect;
        if (mView->getSize(&rect) != kResultOk)
            return 0;
        mEditorRect = {static_cast<std::int16_t>(rect.top), static_cast<std::int16_t>(rect.left),
                       static_cast<std::int16_t>(rect.bottom), static_cast<std::int16_t>(rect.right)};
        *static_cast<vst2::Rect**>(inPtr) = &mEditorRect;
        return 1;
    }
    case vst2::kEditOpen:
    {
        if (mView || !inPtr)
            return 0;
        IPlugView* view = mController->createView(ViewType::kEditor);
        if (!view)
            return 0;
        mView = owned(view);
        if (mView->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultTrue ||
            mView->attached(inPtr, kPlatformTypeX11EmbedWindowID) != kResultOk)
        {
            mView = nullptr;
            return 0;
        }
        return 1;
    }
    case vst2::kEditClose:
        if (!mView)
            return 0;
        mView->removed();
        mView = nullptr;
        return 1;
    default:
        return 0;
    }
}

std::string Vst2Wrapper::HostProductName()
{
    char name[vst2::kStringCapacity] = {};
    if (CallHost(vst2::kHostGetProductString, 0, 0, name, 0.0f) == 0 || name[0] == '\0')
        return "VST2 host";
    name[sizeof name - 1] = '\0';
    return name;
}

std::intptr_t Vst2Wrapper::CallHost(std::int32_t inOpcode, std::int32_t inIndex, std::intptr_t inValue, void* inPtr,
                                    float inOpt)
{
    return mHost ? mHost(&mEffect, inOpcode, inIndex, inValue, inPtr, inOpt) : 0;
}

} // namespace WrapperLib
} // namespace Corvane
