// The edit controller's messages with the audio component.
#include "wrapperlib/src/VST3/BaseController.h"

#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "wrapperlib/src/GUI/PresetManager.h"
#include "wrapperlib/src/Params/ChangeReason.h"
#include "wrapperlib/src/Params/Vst3Messages.h"
#include "wrapperlib/src/Params/VstParam.h"
#include "wrapperlib/src/Params/WrapperLog.h"

#include "pluginterfaces/vst/ivstmessage.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <juce_events/juce_events.h>

#include <cstring>

namespace Corvane {
namespace WrapperLib {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// The first seven names are log categories or a product name compared in connect; the categories
// go to wlog::Log as its first argument.
constexpr const char* kInitCategory = "init";
constexpr const char* kExitCategory = "exit";
constexpr const char* kMessageCategory = "message";
constexpr const char* kInternalCategory = "internal";
constexpr const char* kDescriptionCategory = "description";
constexpr const char* kStateCategory = "state";
constexpr const char* kMappingProduct = "Tolva-Pre";
// Looked up in slot 0 through GetInternalParamId. The same parameter carries the processor's
// answer in ApplyParameterFromProcessor and the controller's reply in EndStateSynchronisation.
constexpr std::uint32_t kStateSynchronisationIndex = 8;

} // namespace

// The base class connects first because it stores peerConnection, which the sends below need. If
// it refuses, for instance because a peer is already connected, its result goes back unchanged and
// nothing is sent. An exception ends in kResultFalse, since none may cross the plug-in interface
// into the host.
tresult PLUGIN_API BaseController::connect(IConnectionPoint* inOther)
{
    try
    {
        wlog::Log(kInitCategory, kLogDebug, "BaseController connect()\n");
        // The lock spans the whole connection. AnnounceMidiConfigs takes mLock again on the same
        // thread, so mLock has to stay re-entrant.
        Lock lock(mLock);
        const tresult result = EditControllerEx1::connect(inOther);
        if (result != kResultOk)
            return result;
        const std::string title = JuceCorvaneLib::PresetUtils::GetInstrumentName(
            static_cast<unsigned>(JuceCorvaneLib::PresetUtils::GetCurrentInstrumentId()));
        // The identity goes out for this product alone, and not before initialization. For other
        // products mMappingIdentitySent stays as it was, so disconnect has nothing to take back.
        if (title == kMappingProduct && mIsInitialized)
            SendMappingIdentity(false);
        // Watched values may have been set while there was no peer to receive them, so they are
        // repeated as soon as one exists.
        ResendSamplesManagerValues();
        // The component starts from the same files; what this controller made current counts.
        if (mIsInitialized)
            AnnounceMidiConfigs();
        ApplyPreferences();
        return result;
    }
    catch (const std::exception& e)
    {
        wlog::Log(kMessageCategory, kLogError, "exception in connect : ", e.what());
    }
    catch (...)
    {
        wlog::Log(kMessageCategory, kLogError, "exception in connect");
    }
    return kResultFalse;
}

// Everything addressed to the peer has to happen before the base class call at the end, which
// clears peerConnection. A revocation sent after it would reach nobody.
tresult PLUGIN_API BaseController::disconnect(IConnectionPoint* inOther)
{
    try
    {
        wlog::Log(kExitCategory, kLogDebug, "BaseController::disconnect()\n");
        Lock lock(mLock);
        // The component must not keep reading a manager that is no longer its peer's.
        if (peerConnection && peerConnection == inOther)
            SendMappingIdentity(true);
        // Steps 1 and 2 are those in which an answer is still awaited. No answer can come after
        // the disconnect, and with mIsLoadingState left set, ApplyParameterFromProcessor would go
        // on dropping values. The non-null reason also keeps EndStateSynchronisation from sending
        // anything.
        if (mStateSyncStep == 1 || mStateSyncStep == 2)
            EndStateSynchronisation("disconnect");
        return EditControllerEx1::disconnect(inOther);
    }
    catch (...)
    {
        wlog::Log(kMessageCategory, kLogError, "exception in disconnect");
    }
    return kResultFalse;
}

// Announces the mapping manager to the component, or withdraws it. Returns true when the message
// was sent or when there was nothing to withdraw.
bool BaseController::SendMappingIdentity(bool inRevoke)
{
    // The flag is set before the send and not cleared if that fails, so an attempted announcement
    // is still followed by a withdrawal. A withdrawal clears it: a second call with true returns
    // without sending, until the next announcement.
    if (!inRevoke)
        mMappingIdentitySent = true;
    else if (!mMappingIdentitySent)
        return true;
    else
        mMappingIdentitySent = false;
    // allocateMessage asks the host for a message and gives null when the host offers none; the
    // SDK's own HostMessage then takes its place. owned takes over the existing reference without
    // adding one, so the message is freed when the pointer goes.
    IPtr<IMessage> message = owned(allocateMessage());
    if (!message)
        message = owned(new HostMessage);
    // The identity names a live manager; 0 takes it back.
    const std::uint64_t identity = inRevoke ? 0 : reinterpret_cast<std::uint64_t>(mParamMappingMgr.GetIdentity());
    if (!WriteControllerToProcessorMessage(&identity, message))
        return false;
    if (sendMessage(message) != kResultOk)
    {
        wlog::Log(kMessageCategory, kLogError, "BC::could not send steinberg ControllerToProcessor");
        return false;
    }
    return true;
}

// Checks a value against its descriptor before it is packed and sent. Each refusal is logged and
// returns false, and nothing reaches the peer. EndStateSynchronisation may call this with mLock
// already held.
bool BaseController::SendInternalParamMessage(const void* inData, std::uint32_t inSize, std::uint32_t inParamId)
{
    Lock lock(mLock);
    const ParamDescriptor& d = GetDescriptor(inParamId);
    const std::uint32_t idx = InternalParamIds::GetParamIndex(inParamId);
    // An empty name is how a descriptor that was not found shows itself here.
    if (d.mName.empty())
    {
        wlog::Log(kDescriptionCategory, kLogError, "BC::paramid descriptor not found - idx = ", idx, " name : ", d.mName);
        return false;
    }
    // For fixed-size parameters the descriptor's size is an upper limit, not an exact match: with
    // a size of 16, 12 bytes pass and 20 are refused. Variable-size parameters skip the limit, but
    // still need a non-null pointer.
    if (!inData || (!d.HasFlag(ParamFlags::kVariableSize) && inSize > d.mData.GetDataSize()))
    {
        wlog::Log(kDescriptionCategory, kLogError, "BC::incoherent datasizeof no data - idx = ", idx, " name : ",
                  d.mName);
        return false;
    }
    if (!d.HasFlag(ParamFlags::kTransmittedToProcessor))
    {
        wlog::Log(kMessageCategory, kLogError, "BC::this message should not be send to the processor - idx = ", idx,
                  " name : ", d.mName);
        return false;
    }
    // Created at the first send and kept for later ones, so the list is shared between messages
    // and needs the lock taken above.
    if (!mMessageAttributes)
        mMessageAttributes = owned(new HostAttributeList);
    // A reference-counted message, released when the last holder lets it go.
    IPtr<IMessage> message = owned(allocateMessage());
    if (!message)
        message = owned(new HostMessage);
    if (!WriteVst3Message(inParamId, inData, inSize, message, mMessageAttributes))
    {
        wlog::Log(kMessageCategory, kLogError, "BC::could not convert data to steinberg msg - idx = ", idx, " name : ",
                  d.mName);
        return false;
    }
    if (!peerConnection || sendMessage(message) != kResultOk)
    {
        wlog::Log(kMessageCategory, kLogError, "BC::could not send steinberg msg - idx = ", idx, " name : ", d.mName);
        return false;
    }
    return true;
}

// A message that ReadVst3Message recognises is finished here; others are offered to the base
// class, and only its refusal gives kResultFalse. A recognised value that
// ApplyParameterFromProcessor drops still returns kResultOk, because the message itself was
// understood.
tresult PLUGIN_API BaseController::notify(IMessage* inMessage)
{
    try
    {
        if (!inMessage)
        {
            wlog::Log(kMessageCategory, kLogError, "input message ptr is null");
            return kResultFalse;
        }
        Lock lock(mLock);
        std::uint32_t id = 0;
        const void* data = nullptr;
        std::uint32_t size = 0;
        const bool isParamMessage = ReadVst3Message(inMessage, id, data, size);
        if (isParamMessage)
            ApplyParameterFromProcessor(data, size, id);
        if (!isParamMessage && EditControllerEx1::notify(inMessage) != kResultOk)
        {
            wlog::Log(kMessageCategory, kLogError, "could not convert message");
            return kResultFalse;
        }
        return kResultOk;
    }
    catch (...)
    {
        wlog::Log(kMessageCategory, kLogError, "exception when sending message");
    }
    return kResultFalse;
}

// A value passes a series of gates before it is posted: initialized, right size, known slot, not
// loading a state, engine ready, parameter present. The hand-shake answer is examined between the
// size and slot gates. It arrives while mIsLoadingState may be set, so testing it after the
// loading gate could leave the hand-shake open.
void BaseController::ApplyParameterFromProcessor(const void* inData, std::uint32_t inSize, std::uint32_t inParamId)
{
    Lock lock(mLock);
    if (!inData)
    {
        wlog::Log(kInternalCategory, kLogError, "feedback data parameter of applyprocessing feedback is null");
        return;
    }
    if (!mIsInitialized)
    {
        wlog::Log(kInternalCategory, kLogError, "[P->C] do not process as Controller not yet initialized [Id:",
                  inParamId, "]");
        return;
    }
    // The size check that follows also covers the four-byte copy in the hand-shake part. A float
    // sent as 8 bytes is dropped, not truncated.
    const ParamDescriptor& d = GetDescriptor(inParamId);
    // A float is exactly four bytes; data no longer than its descriptor allows.
    if ((d.mData.IsFloat() && inSize != sizeof(float)) ||
        (d.mData.IsData() && !d.HasFlag(ParamFlags::kVariableSize) && inSize > d.mData.GetDataSize()))
    {
        wlog::Log(kInternalCategory, kLogError, "[P->C] value of wrong size dropped [Id:", inParamId, "][Size:", inSize,
                  "]");
        return;
    }

    std::uint32_t syncId = kInvalidParamId;
    if (GetInternalParamId(kStateSynchronisationIndex, syncId, 0) && inParamId == syncId &&
        (mStateSyncStep == 1 || mStateSyncStep == 2) && d.mData.IsFloat())
    {
        float value = 0.0f;
        // Copied byte by byte because inData is untyped and promises no alignment for a float.
        std::memcpy(&value, inData, sizeof value);
        // At step 1 the answer came inside the send (synchronous delivery): setState ends the
        // hand-shake once it has applied the state.
        if (value == GetStateSynchronisationValue(4) && mStateSyncStep == 2)
            EndStateSynchronisation(nullptr);
        else if (value == GetStateSynchronisationValue(4))
            mStateSyncAnswered = true;
    }

    // Slot 0 is exempt from the engine-loading gate below, and the same number tells ApplyMonoMode
    // whose parameters to change.
    std::uint32_t slot = 0;
    if (!GetParamDescProxy().GetSlotIdFromParamId(inParamId, slot))
    {
        wlog::Log(kInternalCategory, kLogError, "[P->C] cannot find slot id associated to parameter [Id:", inParamId,
                  "]");
        return;
    }
    // Stream parameters pass this gate and the next; other values would overwrite what the state
    // being loaded sets.
    if (mIsLoadingState && !d.mIsStream)
    {
        wlog::Log(kInternalCategory, kLogNotice, "[P->C] do not process as Controller is loading its state [Id:",
                  inParamId, "][State Status ", mStateSyncStep, "]");
        return;
    }
    // A product slot's values stem from its previous product until the engine has loaded.
    if (slot != 0 && !d.mIsStream && mPresetManager && mPresetManager->IsEngineLoading())
    {
        wlog::Log(kInternalCategory, kLogNotice,
                  "[P->C] do not process other parameter than slot 0 during engine loading [Id:", inParamId,
                  "][SlotId:", slot, "]");
        return;
    }
    BaseParameter* param = GetBaseParameter(inParamId);
    if (!param)
    {
        wlog::Log("process", kLogError, "can' t apply param ", inParamId, " as parameter is not found ");
        return;
    }
    wlog::Log("parameters", kLogDebug, "BaseController::Apply internal parameter (Proc->Cont) ", inParamId, " name:",
              d.mName);
    ParamValue value;
    value.Set(inData, inSize, d.mData.GetType());
    PostToGuiThread(kSetValue, ChangeReason::kController, inParamId, value);

    // Only exactly 1 switches to mono, and a later 0 does not restore the flags here. The call
    // comes after the value itself has been posted.
    if (d.mName == "Mono" && value.IsFloat() && value.GetFloat() == 1.0f)
        ApplyMonoMode(slot);
    // The program change parameter is posted twice: first as a plain value like any other, then
    // again as kSetParamFromX.
    std::uint32_t programChangeId = kInvalidParamId;
    if (GetVstParamId(0, programChangeId, 0) && inParamId == programChangeId && value.IsFloat())
        PostToGuiThread(kSetParamFromX, ChangeReason::kController, inParamId, value);
}

void BaseController::ApplyMonoMode(std::uint32_t inSlot)
{
    // Guards the indexing of mSlots below.
    if (inSlot >= kSlotCount)
        return;
    bool changed = false;
    // Takes a parameter away from automation and marks it read-only, noting whether that altered
    // anything. Flags of 1 (kCanAutomate) become 2 (kIsReadOnly) and set changed; on a repeated
    // report 2 stays 2 and changed is left alone.
    auto makeReadOnly = [&](Parameter& ioParam) {
        ParameterInfo& info = ioParam.getInfo();
        const int32 flags = (info.flags & ~ParameterInfo::kCanAutomate) | ParameterInfo::kIsReadOnly;
        changed = changed || flags != info.flags;
        info.flags = flags;
    };
    if (inSlot == 0)
    {
        // Slot 0 goes through the base class's parameter container, the other slots through their
        // own lists.
        for (int32 i = 0; i < parameters.getParameterCount(); ++i)
        {
            Parameter* param = parameters.getParameterByIndex(i);
            if (param && GetDescriptor(param->getInfo().id).HasFlag(ParamFlags::kHideOnMono))
                makeReadOnly(*param);
        }
    }
    else
    {
        for (auto& param : mSlots[inSlot].mVstParameters)
            if (GetDescriptor(param->GetId()).HasFlag(ParamFlags::kHideOnMono))
                makeReadOnly(*param);
    }
    for (auto& param : mSlots[inSlot].mInternalParameters)
        if (param->GetName() == "Variations")
        {
            param->SetValue(ParamValue(1.0f), ChangeReason::kController);
            // The edited preset is the mono variation from now on.
            if (mPresetManager)
            {
                // Works on a copy of the current id, so the preset manager learns of the new
                // variation through SetCurrentPresetId and not by a silent edit of its data.
                JuceCorvaneLib::PresetDataId id = mPresetManager->GetCurrentPreset().mId;
                id.mVariation = 1;
                mPresetManager->SetCurrentPresetId(id, false);
            }
        }
    // One restart, and only when a flag really changed: "Mono" may be reported again.
    if (changed && mIsInitialized && componentHandler)
        componentHandler->restartComponent(kParamTitlesChanged);
}

// Closes the hand-shake. A null inWhy means that the processor answered; any text means that it
// was given up, and then neither the reply nor the samples managers' values are sent.
void BaseController::EndStateSynchronisation(const char* inWhy)
{
    if (inWhy)
        wlog::Log(kStateCategory, kLogWarning, "[SYNCHRO] hand-shake ended without the processor: ", inWhy);
    else
        wlog::Log(kStateCategory, kLogNotice, "[SYNCHRO] C<-P : Processor done");
    // Both fields change before anything is sent. With synchronous delivery an answer can arrive
    // inside the send: step 5 keeps it from ending the hand-shake again, and the cleared flag lets
    // values through.
    mStateSyncStep = 5;
    mIsLoadingState = false;
    std::uint32_t syncId = kInvalidParamId;
    if (inWhy == nullptr && GetInternalParamId(kStateSynchronisationIndex, syncId, 0))
    {
        // The processor's answer is recognised by value 4, while the controller's reply is value 2
        // on the same parameter.
        const float value = GetStateSynchronisationValue(2);
        SendInternalParamMessage(&value, sizeof value, syncId);
    }
    // What the samples managers wrote while the state loaded was held back.
    if (inWhy == nullptr)
        ResendSamplesManagerValues();
}

// Hands each slot's samples manager the present value of the parameters it watches, as if they had
// just changed. Slots without a manager and ids without a parameter are skipped.
void BaseController::ResendSamplesManagerValues()
{
    for (SlotData& slot : mSlots)
        if (slot.mSamplesManager)
            for (const std::uint32_t id : slot.mSamplesManager->GetWatchedParamIds())
                if (BaseParameter* param = GetBaseParameter(id))
                    slot.mSamplesManager->OnParamChanged(id, param->GetValue(), ChangeReason::kController);
}

} // namespace WrapperLib
} // namespace Corvane
