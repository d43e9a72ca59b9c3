// The edit controller's parameter road: host values, GUI and posted changes, listeners, edits.
#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/NumberText.h"

#include "jucecorvanelib/src/Midi/MidiAssignmentChangedInfo.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "wrapperlib/src/GUI/PresetManager.h"
#include "wrapperlib/src/Params/ChangeReason.h"
#include "wrapperlib/src/Params/VstParam.h"
#include "wrapperlib/src/Params/WrapperLog.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>

namespace Corvane {
namespace WrapperLib {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr const char* kInternalCategory = "internal";
constexpr const char* kMessageCategory = "message";
constexpr const char* kParametersCategory = "parameters";
constexpr const char* kMidiCategory = "midi";

// This is a whole parameter id, not an index: IsMidiAssignModeOn derives the index from it with
// GetParamIndex before it looks the parameter up.
constexpr std::uint32_t kMidiAssignIndex = 0x80000001u;
constexpr std::uint32_t kMidiControllersPerChannel = 130;
constexpr std::int32_t kBankSelectController = 0;
constexpr std::int32_t kBankSelectLsbController = 32;

// Reasons whose changes go on to the host or the audio component (the others end with the
// listeners).
bool IsForwardingReason(std::uint32_t inReason)
{
    // Reasons 0, 3, 5 and 6 are the ones held back. The open end at 7 lets the handles given out
    // by RegisterController through, so a new fixed reason numbered 7 or more is forwarded without
    // a change here.
    return inReason == 1 || inReason == 2 || inReason == 4 || inReason >= 7;
}

// Reasons whose changes may mark the edited preset modified: the host, a MIDI controller, a
// mapping target, and every GUI controller's handle.
bool IsModifyingReason(std::uint32_t inReason)
{
    // The last comparison relies on the numeric order of the reasons: whatever is numbered from
    // kMappingTarget up counts as an edit.
    return inReason == ChangeReason::kStoreDirect || inReason == ChangeReason::kMidiController ||
           inReason >= ChangeReason::kMappingTarget;
}

// A parameter saved in the state, a preset or the preference file, and not excluded with
// "notsetmodified".
bool MarksPresetModified(const ParamDescriptor& inDescriptor)
{
    constexpr std::uint64_t kSaved = ParamFlags::kSavedInState | ParamFlags::kSavedInPreset | ParamFlags::kSavedInPrefFile;
    return (inDescriptor.mFlags & kSaved) != 0 && !inDescriptor.HasFlag(ParamFlags::kNotSetModified);
}

// Preset loads set their values with the reason of initialisation.
constexpr std::uint32_t kPresetLoadReason = ChangeReason::kInitialisation;
constexpr std::uint32_t kPresetLoadEditsBeforePause = 51;
// Host edits of preset loads since the last pause; message thread only.
std::uint32_t sPresetLoadEdits = 0;

// A program or bank number from a normalised value: 0 to 127, halves away from zero.
std::int32_t ToMidiNumber(float inValue)
{
    // A value of 0.5 gives 63.5 and so 64, and 0.1 gives 12.7 and so 13. Nothing is clamped here,
    // so the range holds only for input from 0 to 1.
    return static_cast<std::int32_t>(std::lround(inValue * 127.0f));
}

} // namespace

// Null means that no browser exists yet or that there is no preset manager. Callers treat it as a
// failed selection; the warning is already logged here.
JuceCorvaneLib::PresetBrowserController* BaseController::GetPresetBrowser()
{
    if (!mPresetManager || !mPresetManager->HasPresetBrowserController())
    {
        wlog::Log(kMidiCategory, kLogWarning, "no preset browser to select a preset or a bank");
        return nullptr;
    }
    return &mPresetManager->GetPresetBrowserController();
}

// ---------------------------------------------------------------------------------------------
// Listener registration and lookups

std::uint32_t BaseController::RegisterController(std::uint32_t inParamId, IParamListener* inListener)
{
    Lock lock(mLock);
    // An unknown id registers no listener, yet the caller still gets a handle. The handle later
    // serves as the change reason of that controller's own edits.
    if (BaseParameter* param = GetBaseParameter(inParamId))
        param->AddListener(inListener);
    // Above every fixed change reason, also after the counter wraps.
    return mHandles.Next();
}

// Draws on the same counter as RegisterController, so the two hand out numbers from one sequence
// and a caller without a parameter can still have a change reason of its own.
std::uint32_t BaseController::GetNextUniqueId()
{
    Lock lock(mLock);
    return mHandles.Next();
}

void BaseController::UnregisterController(std::uint32_t inParamId, IParamListener* inListener)
{
    Lock lock(mLock);
    BaseParameter* param = GetBaseParameter(inParamId);
    if (!param)
    {
        // The index is worked out only for the report; the lookup above uses the full id.
        const std::uint32_t index = InternalParamIds::GetParamIndex(inParamId);
        wlog::ReportAssert(kInternalCategory, "param != nullptr", __FILE__, __LINE__, WLOG_NAMED(index));
        return;
    }
    param->RemoveListener(inListener);
}

// Moves a listener from one parameter to another without drawing a new handle, so the caller keeps
// the one it has. An unknown old id leaves everything as it was. With an unknown new id the
// listener has already left the old parameter and is then registered on neither.
void BaseController::ChangeRegisteredController(IParamListener* inListener, std::uint32_t inOldId,
                                                 std::uint32_t inNewId)
{
    Lock lock(mLock);
    BaseParameter* oldparam = GetBaseParameter(inOldId);
    if (!oldparam)
    {
        wlog::ReportAssert(kInternalCategory, "oldparam != nullptr", __FILE__, __LINE__);
        return;
    }
    const bool was_registered = oldparam->RemoveListener(inListener);
    // A listener that was not on the old parameter is reported, but the move goes on and it is
    // still added to the new one.
    if (!was_registered)
        wlog::ReportAssert(kInternalCategory, "was_registered", __FILE__, __LINE__,
                           "ChangeRegisteredController: must be registered previously");
    BaseParameter* newparam = GetBaseParameter(inNewId);
    if (!newparam)
    {
        wlog::ReportAssert(kInternalCategory, "newparam != nullptr", __FILE__, __LINE__);
        return;
    }
    newparam->AddListener(inListener);
}

// For callers that cannot go on without the parameter: an unknown id throws std::out_of_range
// instead of giving null. The lock covers the lookup only, not the later use of the reference.
BaseParameter& BaseController::GetParamInterface(std::uint32_t inParamId)
{
    Lock lock(mLock);
    if (BaseParameter* param = GetBaseParameter(inParamId))
        return *param;
    wlog::Log(kInternalCategory, kLogError, "paraminterface is null ", inParamId, " internal ",
              InternalParamIds::IsInternalParam(inParamId));
    throw std::out_of_range("ParamInterface " + std::to_string(inParamId) + " not found");
}

void BaseController::SetParamName(std::uint32_t inParamId, const std::string& inName)
{
    Lock lock(mLock);
    BaseParameter* param = GetBaseParameter(inParamId);
    // An unchanged name ends here, so setting the same title repeatedly does not make the host
    // read all titles again.
    if (!param || param->GetName() == inName)
        return;
    param->SetName(inName);
    // Internal parameters are not shown to the host, so their names need no restart. The call is
    // made with the lock held, and a host may ask for the parameter infos from inside it, which
    // works because the lock can be taken again by the same thread.
    if (!InternalParamIds::IsInternalParam(inParamId) && mIsInitialized && componentHandler)
        componentHandler->restartComponent(kParamTitlesChanged);
}

void BaseController::SetParamTitle(std::uint32_t inParamId, const std::string& inTitle)
{
    SetParamName(inParamId, inTitle);
}

void BaseController::SetParamDefault(std::uint32_t inParamId, float inDefault)
{
    Lock lock(mLock);
    if (BaseParameter* param = GetBaseParameter(inParamId))
        param->SetDefaultValue(inDefault);
}

// Only counts the gesture; the host hears nothing yet. PerformHostEdit opens the host's gesture
// with the first real edit, so a click that changes nothing leaves no trace there. Each call needs
// a matching EndEdit.
void BaseController::BeginEdit(std::uint32_t inReason, std::uint32_t inParamId)
{
    Lock lock(mLock);
    // Only parameters with an SDK object have a gesture to open, so internal ones get no entry in
    // mHostGestures.
    if (getParameterObject(inParamId))
        ++mHostGestures[inParamId].mDepth;
    if (!GetDescriptor(inParamId).mMappable)
        return;
    std::vector<std::uint32_t> targets;
    // Moving a mapping source also moves its targets, so those the host can see get a gesture too.
    // Ids from kParamIdsPerSlot up belong to other slots and are left out. The recursive call
    // takes the lock again, so it must stay re-entrant.
    if (mParamMappingMgr.GetTargetsOfSource(inParamId, targets))
        for (std::uint32_t target : targets)
            if (!InternalParamIds::IsInternalParam(target) && target < kParamIdsPerSlot)
                BeginEdit(inReason, target);
}

void BaseController::EndEdit(std::uint32_t inReason, std::uint32_t inParamId)
{
    Lock lock(mLock);
    const auto gesture = mHostGestures.find(inParamId);
    // Nested gestures close with the last one: after two BeginEdit calls the first EndEdit only
    // lowers the depth from 2 to 1. An EndEdit without an entry does nothing for this parameter.
    if (gesture != mHostGestures.end() && --gesture->second.mDepth <= 0)
    {
        // Copied first because erasing invalidates the iterator. The entry is gone before the host
        // is called, so a call back from endEdit finds the gesture closed.
        const bool begun = gesture->second.mBegun;
        mHostGestures.erase(gesture);
        // The host gets an endEdit only if PerformHostEdit sent it a beginEdit; otherwise its
        // calls would not pair up.
        if (begun)
            endEdit(inParamId);
    }
    if (!GetDescriptor(inParamId).mMappable)
        return;
    std::vector<std::uint32_t> targets;
    if (mParamMappingMgr.GetTargetsOfSource(inParamId, targets))
        for (std::uint32_t target : targets)
            if (!InternalParamIds::IsInternalParam(target) && target < kParamIdsPerSlot)
                EndEdit(inReason, target);
}

// ---------------------------------------------------------------------------------------------
// The change road

bool BaseController::SetParamFromX(std::uint32_t inReason, std::uint32_t inParamId, const ParamValue& inValue)
{
    // The order is: check, mark the preset, store, mirror to linked parameters, map, select a
    // preset, save preferences, forward. False means the value was refused, only notified, or
    // failed at the preset selection or the send; in the last two cases it is already stored. The
    // lock is held throughout and taken again by the recursive calls.
    Lock lock(mLock);
    // A call from the wrong thread is only logged; the change is still carried out.
    if (HasHostRunLoop() && !MessageThread::IsMessageThread())
        wlog::Log(kMessageCategory, kLogError,
                  "AIE AIE AIE : BaseController::SetParamFromX should always be called from gui thread");

    const ParamDescriptor& d = GetDescriptor(inParamId);
    // The type must match exactly. A fixed-size parameter accepts fewer bytes than its descriptor
    // holds but not more; one with kVariableSize accepts any length.
    if (inValue.GetType() != d.mData.GetType() ||
        (!d.HasFlag(ParamFlags::kVariableSize) && inValue.GetDataSize() > d.mData.GetDataSize()))
        return false;
    // NaN and infinity stop here, before they can reach the listeners, the mappings or the host.
    if (inValue.IsFloat() && !std::isfinite(inValue.GetFloat()))
        return false;
    BaseParameter* param = GetBaseParameter(inParamId);
    if (!param)
        return false;
    // What the parameter keeps of the value (a stepped one its nearest step): also what is
    // compared, mirrored, mapped and sent on.
    const ParamValue value = param->Admitted(inValue);
    std::uint32_t slot = 0;
    const bool slotFound = GetParamDescProxy().GetSlotIdFromParamId(inParamId, slot);
    // The host-visible parameters of slot 0 are the SDK parameters the host sets.
    const bool hostParam = !InternalParamIds::IsInternalParam(inParamId) && slotFound && slot == 0;

    // Compared before the value is stored.
    if (IsModifyingReason(inReason) && MarksPresetModified(d) && mPresetManager &&
        !mPresetManager->IsPresetLoading() && value != ValueBeforeChange(inReason, inParamId, *param, hostParam))
        mPresetManager->NotifyPresetEdited(static_cast<int>(slotFound ? slot : 0), d.mSingleId);

    // Listeners see the value, but the parameter keeps its old one and nothing is mapped, saved or
    // sent. The false result does not mean an error here.
    if (inReason == ChangeReason::kNotifyOnly)
    {
        param->NotifyListenersWithValue(value, inReason);
        return false;
    }
    // Has to be taken before SetValue, which makes both sides equal. ForwardChange uses it to keep
    // unchanged values from the host.
    const bool changed = param->GetValue() != value;
    param->SetValue(value, inReason);
    // Remembers the value for ValueBeforeChange. The session number makes entries of an earlier
    // session stale without clearing the map, and the value is read back so that it is the one the
    // parameter really holds.
    if (hostParam && value.IsFloat())
        mModelValues[inParamId] = ModelValue{mSession.load(), param->GetValue().GetFloat()};

    // With a part tab held, the edit sets transfer switches and is not mirrored to the linked slot
    // parameters. Both at once would copy the value to parts whose tab is not held.
    if (mParamMappingMgr.IsTabButton0Held() || mParamMappingMgr.IsTabButton1Held() ||
        mParamMappingMgr.IsTabButton2Held())
        UpdateSlotTransferParams(inParamId);
    else if (value.IsFloat())
    {
        SlotTargetList linked;
        GetSlotTargetParamIds(inParamId, linked);
        // Each linked parameter takes the whole road with the same reason, and its result is
        // ignored. Skipping the parameter's own id prevents endless recursion.
        for (std::uint32_t i = 0; i < linked.size(); ++i)
            if (linked[i] != kInvalidParamId && linked[i] != inParamId)
                SetParamFromX(inReason, linked[i], value);
    }
    if (d.mMappable && value.IsFloat())
        mParamMappingMgr.ApplyMappedValueFromGui(inParamId, value.GetFloat(), inReason);
    std::uint32_t programChangeId = kInvalidParamId;
    // The program change parameter selects a preset in addition to holding its value: 0.1 selects
    // program 13. If that fails, the method ends before the preferences are saved or the host is
    // told.
    if (GetVstParamId(0, programChangeId, 0) && inParamId == programChangeId && value.IsFloat())
    {
        const std::int32_t program = ToMidiNumber(value.GetFloat());
        wlog::Log(kMidiCategory, kLogNotice, " Program Change message catch to select a preset ", program);
        JuceCorvaneLib::PresetBrowserController* browser = GetPresetBrowser();
        if (!browser || !browser->SelectPresetViaCC(program))
            return false;
    }

    // Preset loads share the reason of initialisation, so they do not write the preference file
    // for each value they set.
    if (d.HasFlag(ParamFlags::kSavedInPrefFile) && inReason != ChangeReason::kInitialisation && mIsInitialized)
        SavePreferenceParameters(static_cast<std::int32_t>(inParamId));
    // Stored and announced is all that is wanted for these reasons, so the result is true. Before
    // initialisation nothing is forwarded, whatever the reason.
    if (!IsForwardingReason(inReason) || !mIsInitialized)
        return true;
    return ForwardChange(inReason, inParamId, d, value, changed, slotFound, slot);
}

// Sends one value to the host and opens the gesture counted by BeginEdit if this is its first
// edit. An edit outside a gesture goes out as a bare performEdit. Takes no lock itself and relies
// on its caller holding it.
tresult BaseController::PerformHostEdit(std::uint32_t inParamId, float inValue)
{
    const auto gesture = mHostGestures.find(inParamId);
    if (gesture != mHostGestures.end() && !gesture->second.mBegun)
    {
        // Set before the host is called, so an edit made from inside beginEdit does not open the
        // gesture a second time.
        gesture->second.mBegun = true;
        beginEdit(inParamId);
    }
    return performEdit(inParamId, inValue);
}

void BaseController::PauseForHost()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void BaseController::UpdateSlotTransferParams(std::uint32_t inParamId)
{
    // While the hardware's part tabs are held, a parameter with transfer switches per part
    // ("SlotTransfer1_" / "SlotTransfer2_" + its name) passes to the parts whose tab is held.
    const ParamDescriptor& d = GetDescriptor(inParamId);
    // Button 0 has no entry: held alone it leaves both values false, so both transfer switches go
    // to 0 and the display shows "Disabled".
    const bool held[2] = {mParamMappingMgr.IsTabButton1Held(), mParamMappingMgr.IsTabButton2Held()};
    bool found = false;
    // The names count from 1 and the array from 0. For a parameter named Cutoff the switches
    // sought are "SlotTransfer1_Cutoff" and "SlotTransfer2_Cutoff"; having just one of them is
    // enough.
    for (std::uint32_t k = 1; k <= 2; ++k)
    {
        std::uint32_t transfer = kInvalidParamId;
        if (!GetParamDescProxy().GetParamIdByName(0, "SlotTransfer" + std::to_string(k) + "_" + d.mName, transfer))
            continue;
        found = true;
        // This comes back to this method while the tab is held. It then looks for a switch of the
        // switch, such as "SlotTransfer1_SlotTransfer1_Cutoff", and with no such name the
        // recursion ends.
        SetParamFromX(ChangeReason::kController, transfer, ParamValue(held[k - 1] ? 1.0f : 0.0f));
    }
    // Parameters without switches, the switches themselves among them, leave the display and the
    // held-edit note untouched.
    if (!found)
        return;
    mParamMappingMgr.NoteEditWhileHeld();
    const char* state = held[0] && held[1] ? "Part 1 + 2 : On"
                        : held[0]          ? "Part1 On (2 Off)"
                        : held[1]          ? "Part2 On (1 Off)"
                                           : "Disabled";
    ShowOnHardwareDisplay(d.mDisplayName + ":\n" + state);
}

ParamValue BaseController::ValueBeforeChange(std::uint32_t inReason, std::uint32_t inParamId, BaseParameter& inParam,
                                             bool inHostParam) const
{
    // setParamNormalized has already written the host's value into the SDK parameter: the value
    // before it is the one the model last stored, or the parameter's default (as created) when
    // the model has stored none in this session.
    if (inReason == ChangeReason::kStoreDirect && inHostParam)
    {
        // An entry from another session counts as absent, since its value describes a state that
        // has been replaced.
        const auto stored = mModelValues.find(inParamId);
        if (stored != mModelValues.end() && stored->second.mSession == mSession.load())
            return ParamValue(stored->second.mValue);
        const float defaultValue = inParam.GetDefaultValue();
        // The default is brought into the host's normalised range so that the comparison is fair:
        // 1.5 becomes 1, and a default that is not finite becomes 0.
        return ParamValue(std::isfinite(defaultValue) ? std::clamp(defaultValue, 0.0f, 1.0f) : 0.0f);
    }
    // For the other cases the parameter still holds its old value, because SetParamFromX asks
    // before it stores.
    return inParam.GetValue();
}

// Host-visible parameters of slot 0 go to the host as edits; the others go to the audio component
// as messages. True also covers changes held back on purpose, and false means that the send
// failed. inChanged matters on the host road only: an internal value is sent even if it is
// unchanged.
bool BaseController::ForwardChange(std::uint32_t inReason, std::uint32_t inParamId, const ParamDescriptor& inDescriptor,
                                   const ParamValue& inValue, bool inChanged, bool inSlotFound, std::uint32_t inSlot)
{
    if (!InternalParamIds::IsInternalParam(inParamId) && inSlotFound && inSlot == 0)
    {
        // An edit that leaves the value as it is tells the host nothing. A restored state or a
        // preset would otherwise send back what the component already holds, and linked
        // channels would mirror it into each other.
        if (!inChanged)
            return true;
        // Any host, not only the maker's AAX wrapper: it has given the component its own state,
        // and edits sent back while the controller restores would reach the processor outside a
        // load (linked channels would mirror them) and the host's automation.
        if (mIsLoadingState)
        {
            wlog::Log(kMessageCategory, kLogNotice, "do not process any vst parameter during the state loading");
            return true;
        }
        if (mPresetManager && mPresetManager->IsEngineLoading())
        {
            wlog::Log(kMessageCategory, kLogNotice, "no need to inform the host on the preload step");
            return true;
        }
        if (inDescriptor.mMappable && mPresetManager && mPresetManager->IsPresetLoading() &&
            mPresetManager->IsApplyingPreset())
        {
            wlog::Log(kMessageCategory, kLogNotice,
                      "no need to inform the host for the mappable parameter - we will call LoadCurrentSlot at the end");
            return true;
        }
        wlog::Log(kParametersCategory, kLogInfo, "send vst ", inParamId, " (", inDescriptor.mName, ") to host ",
                  inValue.GetFloat());
        // The value is already stored in the controller by now; a refusal is logged and returned
        // but not undone.
        if (PerformHostEdit(inParamId, inValue.GetFloat()) != kResultOk)
        {
            wlog::Log(kMessageCategory, kLogWarning, "could not send vst param perform edit : id ", inParamId,
                      " name ", inDescriptor.mName);
            return false;
        }
        // Counts only edits the host accepted during preset loads. The old count is compared, so
        // the first 51 edits pass with counts 0 to 50, the 52nd finds 51 and pauses, and counting
        // starts again from 0.
        if (inReason == kPresetLoadReason && sPresetLoadEdits++ >= kPresetLoadEditsBeforePause)
        {
            PauseForHost();
            sPresetLoadEdits = 0;
        }
        return true;
    }
    // Internal parameters without this flag live in the controller alone, so there is nothing to
    // send and nothing has failed.
    if (!inDescriptor.HasFlag(ParamFlags::kTransmittedToProcessor))
        return true;
    std::uint32_t syncId = kInvalidParamId;
    const bool hasSync = GetInternalParamId(8, syncId, 0);
    // While a state loads, one internal parameter of slot 0 still gets through, the one looked up
    // just above. If that lookup fails, all are held back.
    if (mIsLoadingState && !(inSlot == 0 && hasSync && inParamId == syncId))
        return true;
    // A mapping target of a part follows its sources in the audio component itself: only the
    // user's own edits (and a preset's values) are sent.
    if (inSlot != 0 && inReason < ChangeReason::kMappingAmount &&
        !(mPresetManager && mPresetManager->IsPresetLoading()) &&
        !mParamMappingMgr.GetAllMappablesAndAmountsForMapped(inParamId).empty())
        return true;
    const void* bytes = nullptr;
    std::uint32_t size = 0;
    inValue.CopyData(bytes, size);
    // The size decides only what the log shows. The message below carries the bytes in either
    // case.
    if (inValue.GetDataSize() == 4)
        wlog::Log(kParametersCategory, kLogInfo, "send internal ", inParamId, " to processor - val = ",
                  inValue.IsFloat() ? numbertext::FixedText(inValue.GetFloat()) : std::string("Data"));
    else
        wlog::Log(kParametersCategory, kLogInfo, "send internal ", inParamId, " to processor - val = Data");
    return SendInternalParamMessage(bytes, size, inParamId);
}

// ---------------------------------------------------------------------------------------------
// Host values

tresult PLUGIN_API BaseController::setParamNormalized(ParamID inTag, Vst::ParamValue inValue)
{
    // Exceptions must not cross the plug-in interface into the host, so both handlers report them
    // and the call ends with kResultFalse.
    try
    {
        {
            // The inner block releases the lock after this check; the log and the range checks
            // below run without it.
            Lock lock(mLock);
            if (mPresetManager && mPresetManager->IsEngineLoading())
            {
                wlog::Log(kParametersCategory, kLogWarning, "Engine is loading : do not process host event. [State status:",
                          mStateSyncStep, "]");
                return kResultFalse;
            }
        }
        wlog::Log(kParametersCategory, kLogInfo, "setParamNormalized", "[", __LINE__, "] receive id : ", inTag,
                  " - value : ", inValue);
        // Exactly -1 is accepted and dropped without touching the parameter. Other values outside
        // 0 to 1 are refused, so -0.5 gives kResultFalse.
        if (inValue == -1.0)
            return kResultOk;
        // NaN fails both comparisons.
        if (!(inValue >= 0.0 && inValue <= 1.0))
            return kResultFalse;
        const auto value = static_cast<float>(inValue);
        Lock lock(mLock);
        // Before initialisation only the SDK parameter takes the value; neither the MIDI helpers
        // nor the model are involved.
        if (!mIsInitialized)
            return EditControllerEx1::setParamNormalized(inTag, inValue);

        // A negative index means there are no helper parameters, and the steps for them are
        // skipped.
        const std::int32_t firstHelper = GetParamDescProxy().GetFirstMIDICCHelperVstIndex(0);
        if (firstHelper >= 0 &&
            InstrumentParamDescProxy::IsMidiCCHelperId(static_cast<std::uint32_t>(firstHelper), inTag))
        {
            // Learn and take-over belong to the message thread: a value from another thread goes
            // there whole.
            if (HasHostRunLoop() && !MessageThread::IsMessageThread() && mMessageListener)
            {
                // The session number travels along so that HandlePostedHelperValue can drop a
                // value overtaken by a new session. The host gets kResultOk at once and does not
                // learn how the value was applied. Without a listener the value is applied on the
                // calling thread instead.
                mMessageListener->postMessage(
                    new BaseControllerMessageListener::HelperValueMessage(inTag, value, mSession.load()));
                return kResultOk;
            }
            return ApplyMidiHelperValue(inTag, value, static_cast<std::uint32_t>(firstHelper));
        }

        // Both stay at -1 unless a controller is assigned to this parameter.
        std::int32_t controller = -1;
        std::int32_t channel = -1;
        GetMIDICCAssigned(static_cast<std::int32_t>(inTag), controller, channel);
        if (controller >= 0 && channel >= 0 && firstHelper >= 0)
        {
            wlog::Log(kMidiCategory, kLogInfo, "] Unassigned param id ", inTag, " cc ", controller);
            // The reverse of the split in ApplyMidiHelperValue: channel 1 and controller 74 give
            // firstHelper + 130 + 74, so firstHelper + 204.
            const std::uint32_t helper = static_cast<std::uint32_t>(firstHelper) +
                                         static_cast<std::uint32_t>(channel) * kMidiControllersPerChannel +
                                         static_cast<std::uint32_t>(controller);
            // The host has moved the parameter itself, so the helper of its controller is sent -1,
            // a value no real controller position has.
            PostToGuiThread(kSetValue, ChangeReason::kController, helper, ParamValue(-1.0f));
        }
        // The SDK parameter is written first, so a getParamNormalized right after this call gives
        // the new value. ValueBeforeChange allows for this order.
        if (EditControllerEx1::setParamNormalized(inTag, inValue) != kResultOk)
            return kResultFalse;
        // Listeners, mappings and the preset's modified mark follow later, when the posted change
        // reaches SetParamFromX.
        PostToGuiThread(kSetParamFromX, ChangeReason::kStoreDirect, inTag, ParamValue(value));
        return kResultOk;
    }
    catch (const std::exception& e)
    {
        wlog::ReportAssert(kInternalCategory, "false", __FILE__, __LINE__, e.what());
    }
    catch (...)
    {
        wlog::ReportAssert(kInternalCategory, "false", __FILE__, __LINE__);
    }
    return kResultFalse;
}

void BaseController::HandlePostedHelperValue(std::uint32_t inTag, float inValue, std::uint32_t inSession)
{
    Lock lock(mLock);
    // Time has passed since the value was posted, so what setParamNormalized checked is checked
    // again: the session, the initialisation and, below, the helper range, which may have moved.
    if (inSession != mSession.load() || !mIsInitialized)
        return;
    const std::int32_t firstHelper = GetParamDescProxy().GetFirstMIDICCHelperVstIndex(0);
    if (firstHelper >= 0 && InstrumentParamDescProxy::IsMidiCCHelperId(static_cast<std::uint32_t>(firstHelper), inTag))
        ApplyMidiHelperValue(inTag, inValue, static_cast<std::uint32_t>(firstHelper));
}

tresult BaseController::ApplyMidiHelperValue(std::uint32_t inTag, float inValue, std::uint32_t inFirstHelper)
{
    // Kept for every controller, assigned or not, because getParamNormalized and the host read it
    // back from here.
    mMidiHelpers.SetNormalized(inTag, inValue);
    // With 130 helpers per channel, an offset of 267 is channel 2 (267 / 130) and controller 7
    // (267 % 130). Channels count from 0.
    const auto channel = static_cast<std::int32_t>((inTag - inFirstHelper) / kMidiControllersPerChannel);
    const auto controller = static_cast<std::int32_t>((inTag - inFirstHelper) % kMidiControllersPerChannel);
    wlog::Log(kMidiCategory, kLogInfo, "] MidiAssignment Parameter: midi cc ", controller, " chan ", channel, " val ",
              inValue);
    // Accepted and ignored. Returning before LearnMidiController also keeps this controller from
    // being assigned to a parameter.
    if (controller == kBankSelectLsbController)
        return kResultOk;
    // Bank select chooses a playlist and is neither learned nor routed. A value of 1.0 selects
    // number 127.
    if (controller == kBankSelectController)
    {
        wlog::Log(kMidiCategory, kLogNotice, " Midi message catch to select a bank ", channel, " ", inValue);
        JuceCorvaneLib::PresetBrowserController* browser = GetPresetBrowser();
        return browser && browser->SelectPlaylistViaCC(ToMidiNumber(inValue)) ? kResultOk : kResultFalse;
    }
    // Learning comes before routing so that an assignment made by this message can already be
    // found by the lookup below.
    LearnMidiController(controller, channel);
    std::int32_t paramId = -1;
    float target = 0.0f;
    bool refused = false;
    // RouteControllerValue asks for the parameter's present value through this callback. The
    // callback can return only a float, so an unusable parameter is signalled through the captured
    // flag and its 0.0 is not used.
    const bool apply = RouteControllerValue(
        controller, channel, inValue,
        [this, &refused](std::int32_t inParamId) {
            BaseParameter* param = GetBaseParameter(static_cast<std::uint32_t>(inParamId));
            if (!param || !param->GetValue().IsFloat())
            {
                refused = true;
                return 0.0f;
            }
            return param->GetValue().GetFloat();
        },
        paramId, target);
    if (refused)
        return kResultFalse;
    if (!apply)
    {
        // No id means the controller has no parameter. With an id, the assignment exists but this
        // value is not to be applied yet; both count as handled.
        if (paramId < 0)
            wlog::Log(kMidiCategory, kLogInfo, " Param midi ", controller, " chan ", channel, " not assigned");
        return kResultOk;
    }
    // The routed value is sent, not the raw controller value, and it takes the same road as other
    // changes through SetParamFromX.
    PostToGuiThread(kSetParamFromX, ChangeReason::kMidiController, static_cast<std::uint32_t>(paramId),
                    ParamValue(target));
    if (mOutputMidiManager.GetDisplayValues())
        mOutputHWDisplay.ShowParameter(static_cast<std::uint32_t>(paramId), target);
    return kResultOk;
}

Vst::ParamValue PLUGIN_API BaseController::getParamNormalized(ParamID inTag)
{
    if (InternalParamIds::IsInternalParam(inTag))
    {
        wlog::ReportAssert(kInternalCategory, "false", __FILE__, __LINE__, "This id is Not a vst ParamId");
        return 0.0;
    }
    Lock lock(mLock);
    // The helpers are not SDK parameters, so the base class does not know their ids. The other
    // host queries below make the same distinction.
    if (mMidiHelpers.Contains(inTag))
        return mMidiHelpers.GetNormalized(inTag);
    return EditControllerEx1::getParamNormalized(inTag);
}

int32 PLUGIN_API BaseController::getParameterCount()
{
    Lock lock(mLock);
    // Must agree with getParameterInfo, which accepts indices up to this sum.
    return parameters.getParameterCount() + static_cast<int32>(mMidiHelpers.GetCount());
}

tresult PLUGIN_API BaseController::getParameterInfo(int32 inIndex, Vst::ParameterInfo& outInfo)
{
    Lock lock(mLock);
    // Slot 0's ids are its indices; the helpers' range sits between SDK parameters. The SDK's
    // container throws for an index out of range, which must not reach the host.
    const auto helperCount = static_cast<int32>(mMidiHelpers.GetCount());
    const auto firstHelper = static_cast<int32>(mMidiHelpers.GetFirstId());
    if (inIndex < 0 || inIndex >= parameters.getParameterCount() + helperCount)
        return kResultFalse;
    if (inIndex < firstHelper)
        return EditControllerEx1::getParameterInfo(inIndex, outInfo);
    // If the helpers start at 100 and number 2080, indices 0 to 99 are SDK parameters, 100 to 2179
    // are helpers, and 2180 is SDK index 100 again. The index serves as the helper's id.
    if (inIndex - firstHelper < helperCount)
    {
        outInfo = mMidiHelpers.GetInfo(static_cast<ParamID>(inIndex));
        return kResultTrue;
    }
    return EditControllerEx1::getParameterInfo(inIndex - helperCount, outInfo);
}

tresult BaseController::getParameterInfoByTag(ParamID inTag, Vst::ParameterInfo& outInfo)
{
    Lock lock(mLock);
    if (mMidiHelpers.Contains(inTag))
    {
        outInfo = mMidiHelpers.GetInfo(inTag);
        return kResultTrue;
    }
    return EditControllerEx1::getParameterInfoByTag(inTag, outInfo);
}

tresult PLUGIN_API BaseController::getParamStringByValue(ParamID inTag, Vst::ParamValue inValue, Vst::String128 outText)
{
    Lock lock(mLock);
    if (mMidiHelpers.Contains(inTag))
    {
        // One format serves all helpers, so the id is needed only to recognise a helper.
        mMidiHelpers.Format().ToString(inValue, outText);
        return kResultTrue;
    }
    return EditControllerEx1::getParamStringByValue(inTag, inValue, outText);
}

tresult PLUGIN_API BaseController::getParamValueByString(ParamID inTag, Vst::TChar* inText, Vst::ParamValue& outValue)
{
    Lock lock(mLock);
    if (mMidiHelpers.Contains(inTag))
        return mMidiHelpers.Format().FromString(inText, outValue) ? kResultTrue : kResultFalse;
    return EditControllerEx1::getParamValueByString(inTag, inText, outValue);
}

Vst::ParamValue PLUGIN_API BaseController::normalizedParamToPlain(ParamID inTag, Vst::ParamValue inValue)
{
    Lock lock(mLock);
    if (mMidiHelpers.Contains(inTag))
        return mMidiHelpers.Format().ToPlain(inValue);
    return EditControllerEx1::normalizedParamToPlain(inTag, inValue);
}

Vst::ParamValue PLUGIN_API BaseController::plainParamToNormalized(ParamID inTag, Vst::ParamValue inPlain)
{
    Lock lock(mLock);
    if (mMidiHelpers.Contains(inTag))
        return mMidiHelpers.Format().ToNormalized(inPlain);
    return EditControllerEx1::plainParamToNormalized(inTag, inPlain);
}

// ---------------------------------------------------------------------------------------------
// IParametersModifier

float BaseController::GetVstParameterValue(std::uint32_t inParamId)
{
    Lock lock(mLock);
    BaseParameter* param = GetBaseParameter(inParamId);
    // -1 lies outside the normalised range and tells the caller that the parameter is unknown or
    // not a float.
    return param && param->GetValue().IsFloat() ? param->GetValue().GetFloat() : -1.0f;
}

void BaseController::SetVstValue(std::uint32_t inParamId, std::uint32_t inReason, float inValue)
{
    // An empty name marks an id without a descriptor. Nothing is returned, so a refused call shows
    // only in the log.
    if (GetDescriptor(inParamId).mName.empty())
    {
        wlog::Log(kInternalCategory, kLogError, "descriptor is not initialized");
        return;
    }
    {
        // The lock covers only the existence check and is released before the change is posted.
        Lock lock(mLock);
        if (!GetBaseParameter(inParamId))
        {
            wlog::Log(kInternalCategory, kLogError, "local value not initialized");
            return;
        }
    }
    PostToGuiThread(kSetParamFromX, inReason, inParamId, ParamValue(inValue));
}

void BaseController::GetInternalValue(std::uint32_t inParamId, std::uint32_t& outByteSize, const void*& outBytes)
{
    Lock lock(mLock);
    // Cleared first, so an unknown id gives size 0 and a null pointer.
    outByteSize = 0;
    outBytes = nullptr;
    if (BaseParameter* param = GetBaseParameter(inParamId))
        param->GetValue().CopyData(outBytes, outByteSize);
}

bool BaseController::SetInternalValue(std::uint32_t inParamId, std::uint32_t inByteSize, const void* inBytes,
                                      std::uint32_t inReason)
{
    const ParamDescriptor& d = GetDescriptor(inParamId);
    if (d.mName.empty())
    {
        wlog::Log(kInternalCategory, kLogError, "descriptor is not initialized");
        return false;
    }
    // The same size rule as in SetParamFromX, applied here so that the caller hears of it: by the
    // time the posted change runs, the result can no longer reach it.
    if (!d.HasFlag(ParamFlags::kVariableSize) && d.mData.GetDataSize() < inByteSize)
    {
        wlog::Log("state", kLogError, " desc size shorter than param size received ", WLOG_NAMED(inByteSize),
                  wlog::Named("desc.mData.GetDataSize()", d.mData.GetDataSize()), WLOG_NAMED(inParamId));
        return false;
    }
    ParamValue value;
    // The bytes are read as the descriptor's type, so the type check in SetParamFromX holds for
    // them.
    value.Set(inBytes, inByteSize, d.mData.GetType());
    PostToGuiThread(kSetParamFromX, inReason, inParamId, value);
    // True means posted, not applied; SetParamFromX can still refuse the value.
    return true;
}

// ---------------------------------------------------------------------------------------------
// IMidiAssignmentManager

bool BaseController::IsMidiAssignModeOn()
{
    Lock lock(mLock);
    // The size check keeps the question valid while slot 0 does not yet hold enough internal
    // parameters. The mode then counts as off.
    BaseParameter* param = mSlots[0].mInternalParameters.size() > InternalParamIds::GetParamIndex(kMidiAssignIndex)
                               ? GetBaseParameter(kMidiAssignIndex)
                               : nullptr;
    return param && param->GetValue().IsFloat() && param->GetValue().GetFloat() > 0.0f;
}

std::uint32_t BaseController::GetMidiAssignParamId()
{
    return kMidiAssignIndex;
}

std::uint32_t BaseController::GetMidiAssignmentChangedParamId()
{
    return JuceCorvaneLib::kParamIdMidiAssignmentChanged;
}

std::string BaseController::GetParamName(std::uint32_t inParamId)
{
    // The name comes from the descriptors, not from the BaseParameter that SetParamName renames.
    return GetParamDescProxy().GetDisplayName(inParamId);
}

} // namespace WrapperLib
} // namespace Corvane
