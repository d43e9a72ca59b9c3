// The audio component's session state and its half of the state hand-shake with the controller.
#include "wrapperlib/src/VST3/BaseProcessor.h"

#include "wrapperlib/src/GUI/PresetManager.h"
#include "wrapperlib/src/GUI/PresetParamWrapper.h"
#include "wrapperlib/src/Params/WrapperLog.h"
#include "wrapperlib/src/VST3/StateStream.h"

#include <cstring>

namespace Corvane {
namespace WrapperLib {

using namespace Steinberg;

namespace {

constexpr const char* kStateCategory = "state";
constexpr std::uint32_t kStateSynchronisationIndex = 8;
constexpr const char* kDumpSide = "Processor";

// Numbers the debug copies of received states, over every component of the process.
std::atomic<unsigned> sReceivedStates{0};

} // namespace

// One preset record of the component's own parameters, written and applied through a preset
// manager of its own without controller (no timer, nothing posted) in state-restore mode.
BaseProcessor::StateHooks BaseProcessor::PresetStateHooks()
{
    StateHooks hooks;
    hooks.mGetState = [](BaseProcessor& ioProcessor, IBStream* outState) -> tresult {
        if (!outState)
            return kInvalidArgument;
        PresetManager manager(ioProcessor, nullptr);
        PresetParamWrapper& wrapper = manager.GetParamWrapper();
        wrapper.BeginStateRestore();
        const JuceCorvaneLib::PresetData record = wrapper.GetCurrentPresetData(0);
        if (!WriteStateRecord(outState, record, "BP::getState"))
            return kResultFalse;
        DumpGivenState(record, kDumpSide);
        return kResultOk;
    };
    hooks.mSetState = [](BaseProcessor& ioProcessor, IBStream* inState) -> tresult {
        return ApplyStateRecord(inState, "BP::setState", [&](const JuceCorvaneLib::PresetData& inRecord) {
            DumpReceivedState(inRecord, kDumpSide, sReceivedStates);
            ioProcessor.ApplyPresetRecord(inRecord);
            wlog::Log(kStateCategory, kLogNotice, "[SYNCHRO] Processor state applied");
            return kResultOk;
        });
    };
    return hooks;
}

void BaseProcessor::ApplyPresetRecord(const JuceCorvaneLib::PresetData& inRecord)
{
    // What the processor reported before the state is no news to the controller, which takes the
    // same state: passed on later, it would undo the restored values there.
    Lock lock(mMessageLock);
    mData.DiscardPendingReports();
    PresetManager manager(*this, nullptr);
    PresetParamWrapper& wrapper = manager.GetParamWrapper();
    wrapper.BeginStateRestore();
    // The state loads as one, as a preset does: linked channels do not mirror its values.
    SetPresetLoading(1.0f);
    wrapper.ApplyPresetData(inRecord, 0);
    SetPresetLoading(0.0f);
}

void BaseProcessor::SetPresetLoading(float inValue)
{
    for (std::uint32_t slot = 0; slot < kSlotCount; ++slot)
    {
        std::uint32_t id = kInvalidParamId;
        if (GetInternalParamId(PresetManager::kPresetLoadingIndex, id, slot))
            SetInternalValue(id, sizeof inValue, &inValue, kReasonController);
    }
}

void BaseProcessor::AnswerStateSynchronisation(std::uint32_t inParamId, const void* inData, std::uint32_t inSize)
{
    std::uint32_t syncId = kInvalidParamId;
    if (!GetInternalParamId(kStateSynchronisationIndex, syncId, 0) || inParamId != syncId || inSize != sizeof(float))
        return;
    float value = 0.0f;
    std::memcpy(&value, inData, sizeof value);
    if (value == GetStateSynchronisationValue(1))
    {
        // Host calls and messages are serialised here: a state the host gave this component has
        // been applied whole by now, so the component is done at once.
        wlog::Log(kStateCategory, kLogNotice, "[SYNCHRO] P<-C : Controller loading; processor done");
        const float done = GetStateSynchronisationValue(4);
        SendMessageToController(syncId, &done, sizeof done);
    }
    else if (value == GetStateSynchronisationValue(2))
    {
        wlog::Log(kStateCategory, kLogNotice, "[SYNCHRO] P<-C : Controller done");
    }
}

} // namespace WrapperLib
} // namespace Corvane
