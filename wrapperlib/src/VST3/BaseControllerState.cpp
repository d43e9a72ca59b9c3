// The edit controller's session state and its half of the state hand-shake.
#include "wrapperlib/src/VST3/BaseController.h"

#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "wrapperlib/src/GUI/PresetManager.h"
#include "wrapperlib/src/GUI/PresetParamWrapper.h"
#include "wrapperlib/src/Params/WrapperLog.h"
#include "wrapperlib/src/VST3/StateStream.h"

#include <juce_events/juce_events.h>

#include <exception>
#include <functional>

namespace Corvane {
namespace WrapperLib {

using namespace Steinberg;

namespace {

constexpr const char* kStateCategory = "state";
constexpr const char* kModifiedKey = "__STATE__RESERVED__MODIFIED";
constexpr std::uint32_t kStateSynchronisationIndex = 8;
constexpr std::uint32_t kSourceStateRestore = 4;
constexpr const char* kDumpSide = "Controller";
constexpr const char* kAaxWrapperHost = "Corvane AAX Wrapper";

// Numbers the debug copies of received states, over every controller of the process.
std::atomic<unsigned> sReceivedStates{0};

// Logs and answers kResultFalse for whatever a state call let escape: none reaches the host.
template <typename Body>
tresult GuardStateCall(const char* inCall, Body&& inBody)
{
    try
    {
        wlog::Log(kStateCategory, kLogInfo, "BaseController::", inCall);
        return inBody();
    }
    catch (const std::exception& e)
    {
        wlog::Log(kStateCategory, kLogError, "assertion failed: false (", inCall, ": ", e.what(), ")");
    }
    catch (...)
    {
        wlog::Log(kStateCategory, kLogError, "assertion failed: false (", inCall, ")");
    }
    return kResultFalse;
}

} // namespace

tresult PLUGIN_API BaseController::getState(IBStream* outState)
{
    return GuardStateCall("getState", [&]() -> tresult {
        Lock lock(mLock);
        if (!mPresetManager)
            return kResultFalse;
        PresetParamWrapper& wrapper = mPresetManager->GetParamWrapper();
        wrapper.BeginStateRestore();
        // Starts from the current preset: its id and children come with it.
        JuceCorvaneLib::PresetData record = wrapper.GetCurrentPresetData(0);
        record.mStringValues[kModifiedKey] = mPresetManager->IsModified() ? "1" : "0";
        if (!WriteStateRecord(outState, record, "BC::getState"))
            return kResultFalse;
        DumpGivenState(record, kDumpSide);
        return kResultOk;
    });
}

tresult PLUGIN_API BaseController::setState(IBStream* inState)
{
    return GuardStateCall("setState", [&]() -> tresult {
        Lock lock(mLock);
        if (!mPresetManager)
            return kResultFalse;
        // Read whole into a temporary: a refused state leaves every value as it was.
        return ApplyStateRecord(inState, "BC::setState",
                                [&](const JuceCorvaneLib::PresetData& inRecord) { return ApplyControllerState(inRecord); });
    });
}

tresult BaseController::ApplyControllerState(const JuceCorvaneLib::PresetData& inRecord)
{
    DumpReceivedState(inRecord, kDumpSide, sReceivedStates);

    std::uint32_t syncId = kInvalidParamId;
    if (!GetInternalParamId(kStateSynchronisationIndex, syncId, 0))
        return setStateFromPresetData(inRecord, true, true);

    wlog::Log(kStateCategory, kLogNotice, "[SYNCHRO] Controller state received host= ", mHostApplicationName);
    mStateSyncStep = 1;
    mStateSyncAnswered = false;
    const float loading = GetStateSynchronisationValue(1);
    const bool sent = SendInternalParamMessage(&loading, sizeof loading, syncId);
    const tresult result = setStateFromPresetData(inRecord, false, true);
    mStateSyncStep = 2;
    if (!sent)
        EndStateSynchronisation("the component could not be told");
    else if (mStateSyncAnswered)
        EndStateSynchronisation(nullptr);
    else
        mStateSyncDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStateSyncTimeoutMs);
    return result;
}

tresult BaseController::setStateFromPresetData(const JuceCorvaneLib::PresetData& inRecord, bool inClearLoadingAtEnd,
                                               bool inApplyModifiedFlag)
{
    Lock lock(mLock);
    wlog::Log(kStateCategory, kLogInfo, "In : setStateFromPresetData");
    mIsLoadingState = true;
    // That host restores states in the middle of a preset load: the load is over.
    if (mHostApplicationName == kAaxWrapperHost)
    {
        mPresetManager->ResetEngineLoading();
        mPresetManager->SetPresetLoading(false, 0);
    }
    mPresetManager->SetPendingPreset(inRecord);
    // The preset-hosting product's engine loads the state's products into its slots first.
    if (JuceCorvaneLib::PresetUtils::GetCurrentInstrumentId() == JuceCorvaneLib::PresetUtils::kPresetHostRow)
        mPresetManager->Preload(inRecord, 0);
    PostToGuiThread(kApplyPendingPreset, kSourceStateRestore, kInvalidParamId, ParamValue(1.0f));
    ShowOnHardwareDisplay("Preset:\n" + inRecord.mId.mName);
    if (inApplyModifiedFlag)
    {
        const auto modified = inRecord.mStringValues.find(kModifiedKey);
        if (modified != inRecord.mStringValues.end() && modified->second == "1")
            mPresetManager->MarkSlotModified(0);
    }
    mPresetManager->ResetEngineLoading();
    if (inClearLoadingAtEnd)
        mIsLoadingState = false;
    wlog::Log(kStateCategory, kLogInfo, "Out : setStateFromPresetData");
    return kResultOk;
}

void BaseController::ApplyPendingPreset(bool inMakeCurrent)
{
    if (!mPresetManager)
        return;
    ApplyRecord(mPresetManager->GetPendingPreset(), inMakeCurrent);
}

void BaseController::ApplyRecord(const JuceCorvaneLib::PresetData& inRecord, bool inMakeCurrent)
{
    PresetParamWrapper& wrapper = mPresetManager->GetParamWrapper();
    wrapper.BeginStateRestore();
    // Loaded as one, as a preset is: linked channels do not mirror its values into each other.
    mPresetManager->SetPresetLoading(true, 0);
    try
    {
        wrapper.ApplyPresetData(inRecord, 0);
        // Made current while the load is still under way, so that the edits it causes (the
        // preset-mode parameter) do not mark it modified.
        if (inMakeCurrent && !inRecord.mId.mName.empty() && !inRecord.mId.mPack.empty())
        {
            mPresetManager->SetCurrentPreset(inRecord, 0);
            mPresetManager->CopyPresetChildren(inRecord);
        }
    }
    catch (...)
    {
        mPresetManager->SetPresetLoading(false, 0);
        throw;
    }
    mPresetManager->SetPresetLoading(false, 0);
}

tresult PLUGIN_API BaseController::setComponentState(IBStream* inState)
{
    return GuardStateCall("setComponentState", [&]() -> tresult {
        Lock lock(mLock);
        if (!mPresetManager)
            return kResultFalse;
        // The component's own reader, with its bounds and refusals: a state it refuses changes nothing.
        return ApplyStateRecord(inState, "BC::setComponentState", [&](const JuceCorvaneLib::PresetData& inRecord) {
            // Hosts read every value as soon as this returns, before any message of the component
            // is handled: the values come from the state now. Nothing goes back to the host, which
            // restores them itself, nor to the component, which holds them already.
            const bool wasLoading = mIsLoadingState;
            mIsLoadingState = true;
            try
            {
                ApplyRecord(inRecord, false);
            }
            catch (...)
            {
                mIsLoadingState = wasLoading;
                throw;
            }
            mIsLoadingState = wasLoading;
            return kResultOk;
        });
    });
}

void BaseController::CheckStateSyncTimeout()
{
    // Never waits: a host thread holding the lock may be waiting for this thread.
    Lock lock(mLock, std::try_to_lock);
    if (lock.owns_lock() && mStateSyncStep == 2 && std::chrono::steady_clock::now() >= mStateSyncDeadline)
        EndStateSynchronisation("no answer within the timeout");
}

} // namespace WrapperLib
} // namespace Corvane
