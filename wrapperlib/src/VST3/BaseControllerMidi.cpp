// The edit controller's MIDI side: the host's MIDI mapping, MIDI learn, and the announcements of
// assignment changes to the audio component and the host.
#include "wrapperlib/src/VST3/BaseController.h"

#include "jucecorvanelib/src/Midi/MidiAssignmentChangedInfo.h"
#include "jucecorvanelib/src/Midi/MidiAssignmentEdits.h"
#include "jucecorvanelib/src/Midi/MidiConfigFileSet.h"
#include "jucecorvanelib/src/Midi/MidiConfigMessage.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "wrapperlib/src/GUI/PresetManager.h"
#include "wrapperlib/src/Params/Vst3Messages.h"
#include "wrapperlib/src/Params/WrapperLog.h"
#include "wrapperlib/src/VST3/JucedBaseView.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <cmath>

namespace Corvane {
namespace WrapperLib {

using namespace Steinberg;
namespace Edits = JuceCorvaneLib::MidiAssignmentEdits;

namespace {

constexpr const char* kMidiCategory = "midi";
// This parameter's value is itself a parameter id, stored as a float: the one waiting for a MIDI
// controller. SetLastSelectedParameterId posts it and GetSelectedParamIdForMidiCCAssignment reads
// it back.
constexpr std::uint32_t kSelectedForLearnId = 0x80000002u;
constexpr std::uint32_t kMidiChannelId = 0x80000003u;
constexpr std::int32_t kMidiChannels = 16;
// Controllers 0 to 127 are followed by aftertouch at 128 and pitch bend at 129, which makes 130
// per channel.
constexpr std::int32_t kMidiControllersPerChannel = 130;
// Passed as the change reason with the values that this file posts.
constexpr std::uint32_t kSourceController = 2;

// The channel index of a channel selector: 0 every channel, k > 0 channel k - 1.
std::int32_t ChannelIndex(float inValue, std::size_t inItemCount)
{
    // Without items the clamp below would give -1; 0 lets every channel through instead.
    if (inItemCount == 0)
        return 0;
    const auto count = static_cast<std::int32_t>(inItemCount);
    // The normalized value is scaled by the item count and cut to a whole number. With 17 items
    // 0.5 gives 8.5, so index 8, which is channel 7 counted from 0. A value of 1.0 gives 17 and is
    // clamped to 16, the last item.
    const auto index = static_cast<std::int32_t>(std::trunc(static_cast<double>(inValue) * count));
    return std::min(std::max(index, 0), count - 1);
}

} // namespace

bool BaseController::IsAfterTouchController(std::int32_t inController)
{
    return inController == 128;
}

bool BaseController::IsPitchBendController(std::int32_t inController)
{
    return inController == 129;
}

// The helper parameter ids are laid out as 16 blocks of 130, so only a configuration of exactly
// these dimensions fits them.
bool BaseController::CheckConfigDimensions(std::int32_t inNbChannels, std::int32_t inNbControllersPerChannel)
{
    return inNbChannels == kMidiChannels && inNbControllersPerChannel == kMidiControllersPerChannel;
}

// On false outIndex is untouched. Callers then treat the selector as absent: the channel filter is
// skipped, or the plain binding is used.
bool BaseController::ChannelSelectorIndex(std::uint32_t inParamId, std::int32_t& outIndex)
{
    BaseParameter* param = GetBaseParameter(inParamId);
    if (!param || !param->GetValue().IsFloat())
        return false;
    outIndex = ChannelIndex(param->GetValue().GetFloat(), GetDescriptor(inParamId).mItems.size());
    return true;
}

// Answers the host in two stages. A controller bound in slot 0's parameter table gives that
// parameter or its single-slot twin; any other gives a helper parameter reserved for its channel
// and number. kResultFalse means that the host gets no parameter for this controller.
tresult PLUGIN_API BaseController::getMidiControllerAssignment(int32 inBusIndex, int16 inChannel,
                                                                Vst::CtrlNumber inController, Vst::ParamID& outId)
{
    try
    {
        wlog::Log(kMidiCategory, kLogInfo, "BaseController::getMidiControllerAssignment : Move a midi controller");
        Lock lock(mLock);
        if (!mIsInitialized)
            return kResultFalse;
        // The selector counts channels from 1 and the host from 0: selector 3 lets only inChannel
        // 2 through, and selector 0 lets all through.
        std::int32_t channelIndex = 0;
        if (ChannelSelectorIndex(kMidiChannelId, channelIndex) && channelIndex > 0 && channelIndex - 1 != inChannel)
        {
            wlog::Log(kMidiCategory, kLogWarning, "getMidiControllerAssignment", "[", __LINE__,
                      "] MidiChannel not enabled : received = ", inChannel, " midichannel activated : ", channelIndex);
            return kResultFalse;
        }

        std::uint32_t bound = kInvalidParamId;
        // GetMidiControllerLocalId reports success as 0, and the table is consulted for bus 0
        // alone.
        const InstrumentParamDesc& table = GetInstrumentParamDesc(0);
        if (inBusIndex == 0 && table.GetMidiControllerLocalId(inController, bound) == 0)
        {
            std::uint32_t slot1 = kInvalidParamId;
            std::uint32_t slot2 = kInvalidParamId;
            std::int32_t index1 = 0;
            std::int32_t index2 = 0;
            if (!GetParamDescProxy().GetParamIdByName(0, "Slot1_MidiChannel", slot1) ||
                !GetParamDescProxy().GetParamIdByName(0, "Slot2_MidiChannel", slot2) ||
                !ChannelSelectorIndex(slot1, index1) || !ChannelSelectorIndex(slot2, index2))
            {
                // Without both slot selectors there is nothing to tell the slots apart, so the
                // bound parameter serves as it is.
                outId = bound;
                return kResultOk;
            }
            // Each slot listens on its own channel, or on all at index 0. With index1 = 1, index2
            // = 2 and inChannel = 0, first is true and second false, so the lookup below uses the
            // prefix OnlySlot1_. When both listen, the shared parameter is right.
            const bool first = index1 == 0 || index1 - 1 == inChannel;
            const bool second = index2 == 0 || index2 - 1 == inChannel;
            if (first && second)
            {
                outId = bound;
                return kResultOk;
            }
            if (!first && !second)
                return kResultFalse;
            std::uint32_t twin = kInvalidParamId;
            const std::string prefix = first ? "OnlySlot1_" : "OnlySlot2_";
            if (!table.GetParamIdByName(prefix + table.GetDescriptor(bound).mName, twin))
                twin = kInvalidParamId;
            outId = twin;
            return kResultOk;
        }
        wlog::Log(kMidiCategory, kLogInfo,
                  "BaseController::getMidiControllerAssignment : VST reserved not defined in parameter for steinberg id");

        // A negative index means that there is no helper block. The casts to unsigned turn
        // negative numbers into large ones, -1 into 65535, so a single comparison checks both ends
        // of each range.
        const std::int32_t firstHelper = GetParamDescProxy().GetFirstMIDICCHelperVstIndex(0);
        if (firstHelper < 0 || static_cast<std::uint16_t>(inController) >= kMidiControllersPerChannel ||
            static_cast<std::uint16_t>(inChannel) >= kMidiChannels)
            return kResultFalse;
        // A Single of the preset-hosting product: a controller assigned to a parameter of its
        // presets stays out of the host's automation while assign mode is off.
        if (mPresetManager)
        {
            const JuceCorvaneLib::PresetDataId& edited = mPresetManager->GetCurrentPreset().mId;
            // Negative when the current configuration assigns nothing to this controller and
            // channel. That has to be ruled out before the cast to unsigned, which the descriptor
            // lookup needs.
            const std::int32_t assigned = Edits::SlotParamId(*this, inController, inChannel);
            if (edited.mInstrumentId == JuceCorvaneLib::PresetUtils::kPresetHostRow && edited.mMode == 0 &&
                assigned >= 0 && static_cast<std::uint32_t>(assigned) < kParamIdsPerSlot)
            {
                const ParamDescriptor& d = GetDescriptor(static_cast<std::uint32_t>(assigned));
                if (!d.mMappable && d.HasFlag(ParamFlags::kSavedInPreset) && !IsMidiAssignModeOn())
                    return kResultFalse;
            }
        }
        // The inverse of the block layout: with firstHelper 100, channel 2 and controller 7 the id
        // is 100 + 2 * 130 + 7 = 367. The range checks above keep one channel's controllers from
        // running into the next block.
        outId = static_cast<Vst::ParamID>(firstHelper + inChannel * kMidiControllersPerChannel + inController);
        return kResultOk;
    }
    catch (const std::exception& e)
    {
        wlog::Log(kMidiCategory, kLogError, "getMidiControllerAssignment : ", e.what());
    }
    catch (...)
    {
        wlog::Log(kMidiCategory, kLogError, "getMidiControllerAssignment failed");
    }
    return kResultFalse;
}

// ---------------------------------------------------------------------------------------------
// The user's configurations file

class BaseController::MidiConfigEdit
{
public:
    // Opens an edit scope. Scopes nest, and the file is written once, when the outermost one
    // closes. Callers that lock declare the Lock first, so that it is released last and the write
    // still happens under it.
    explicit MidiConfigEdit(BaseController& ioController) : mController(ioController)
    {
        ++mController.mMidiConfigEditDepth;
    }
    ~MidiConfigEdit()
    {
        // A setter called inside another scope takes the depth from 1 to 2 and back to 1, which
        // writes nothing. Only the step to 0 writes, and only if something is unsaved.
        if (--mController.mMidiConfigEditDepth == 0 && mController.mMidiConfigsUnsaved)
            mController.WriteMidiConfigs();
    }
    MidiConfigEdit(const MidiConfigEdit&) = delete;
    MidiConfigEdit& operator=(const MidiConfigEdit&) = delete;

    // The configurations read while initialize runs are already in their files.
    void Changed()
    {
        if (mController.mIsInitialized)
            mController.mMidiConfigsUnsaved = true;
    }

private:
    BaseController& mController;
};

// mMidiConfigsUnsaved is cleared only after a successful write. A failed one leaves it set, so the
// next outermost edit tries again even if it changes nothing itself.
void BaseController::WriteMidiConfigs()
{
    if (mMidiConfigFile.empty())
        return;
    // Written through a temporary file renamed over the old one: a failed write keeps it.
    if (!JuceCorvaneLib::MidiConfigFileSet::SaveUserFile(*this, mMidiConfigFile, mMidiConfigFileUnreadable))
    {
        wlog::Log(kMidiCategory, kLogError, "could not save the MIDI configurations to ", mMidiConfigFile);
        return;
    }
    // The file now holds what this controller wrote, so the mark of an unreadable file no longer
    // applies to later saves.
    mMidiConfigFileUnreadable = false;
    mMidiConfigsUnsaved = false;
}

// The pattern of the configuration edits: lock, open the scope, let the base class change the
// tables, mark them changed, then announce. The announcement encodes the tables as they stand, so
// it has to come after the change.
void BaseController::SaveConfig(const std::string& inName, const JuceCorvaneLib::MidiAssignmentConfig& inConfig)
{
    Lock lock(mLock);
    MidiConfigEdit edit(*this);
    JuceCorvaneLib::IMidiAssignmentManager::SaveConfig(inName, inConfig);
    edit.Changed();
    // The audio component holds its own copy: it gets the whole configuration again.
    AnnounceMidiConfigs();
}

void BaseController::DeleteConfig(const std::string& inName)
{
    Lock lock(mLock);
    MidiConfigEdit edit(*this);
    JuceCorvaneLib::IMidiAssignmentManager::DeleteConfig(inName);
    edit.Changed();
    AnnounceMidiConfigs();
}

void BaseController::SetCurrentConfig(const std::string& inName)
{
    Lock lock(mLock);
    MidiConfigEdit edit(*this);
    // The name from before the switch shows whether it took effect. If the current configuration
    // stays the same, nothing is written or announced.
    const std::string before = GetCurrentConfigName();
    JuceCorvaneLib::IMidiAssignmentManager::SetCurrentConfig(inName);
    if (GetCurrentConfigName() == before)
        return;
    edit.Changed();
    AnnounceMidiConfigs();
}

bool BaseController::LoadUserMIDIConfigs(const std::string& inPath, ECountBound inBound)
{
    Lock lock(mLock);
    MidiConfigEdit edit(*this);
    // A read that fails part-way keeps what it stored before the failure.
    const bool read = JuceCorvaneLib::IMidiAssignmentManager::LoadUserMIDIConfigs(inPath, inBound);
    // Marked and announced whatever read says, because a failed read may still have added
    // configurations.
    edit.Changed();
    AnnounceMidiConfigs();
    return read;
}

// ---------------------------------------------------------------------------------------------
// Assignment changes

void BaseController::CopyConfigBeforeEdit()
{
    // Each assignment setter calls this before its own change. When a copy was made, the whole set
    // goes out at once, ahead of the record for the single slot that the setter announces
    // afterwards.
    if (Edits::CopyCurrentConfigBeforeEdit(*this))
        AnnounceMidiConfigs();
}

// Packs the record into a fixed number of bytes and posts it as a data value of the
// assignment-changed parameter, so it takes the same path as other parameter work.
void BaseController::AnnounceSlotChange(const JuceCorvaneLib::MidiAssignmentChangedInfo& inInfo)
{
    std::uint8_t bytes[JuceCorvaneLib::MidiAssignmentChangedInfo::kByteSize] = {};
    inInfo.Write(bytes);
    ParamValue value;
    value.SetData(bytes, sizeof bytes);
    PostToGuiThread(kSetParamFromX, kSourceController, JuceCorvaneLib::kParamIdMidiAssignmentChanged, value);
}

// Sends the full set of configurations to the component. Without a peer it returns false and the
// change stays local; connect calls this again once the controller is initialized, so the
// component then gets the current state.
bool BaseController::AnnounceMidiConfigs()
{
    Lock lock(mLock);
    if (!peerConnection)
        return false;
    // Kept in a local vector until the message has been written and sent, since the writer is
    // given only a pointer and a length.
    const std::vector<std::uint8_t> bytes = JuceCorvaneLib::MidiConfigMessage::Encode(*this);
    IPtr<Vst::IMessage> message = owned(allocateMessage());
    if (!message)
        message = owned(new Vst::HostMessage);
    if (!WriteMidiConfigsMessage(bytes.data(), static_cast<std::uint32_t>(bytes.size()), message) ||
        sendMessage(message) != kResultOk)
    {
        wlog::Log(kMidiCategory, kLogError, "could not send the MIDI configurations to the processor");
        return false;
    }
    // A single-slot record would not tell the views that everything may have changed.
    AnnounceSlotChange(JuceCorvaneLib::MidiAssignmentChangedInfo::Refresh());
    return true;
}

void BaseController::SetMIDICCRelative(bool inIsRelative, std::int32_t inController, std::int32_t inChannel)
{
    Lock lock(mLock);
    MidiConfigEdit edit(*this);
    CopyConfigBeforeEdit();
    JuceCorvaneLib::IMidiAssignmentManager::SetMIDICCRelative(inIsRelative, inController, inChannel);
    edit.Changed();
    // Described after the change, so the record shows the new state. The parameter id is looked up
    // from the slot because the caller gives only controller and channel.
    AnnounceSlotChange(
        Edits::DescribeSlotChange(*this, Edits::SlotParamId(*this, inController, inChannel), inController, inChannel));
}

void BaseController::SetMIDICCMinMax(std::int32_t inController, std::int32_t inChannel, float inMin, float inMax)
{
    Lock lock(mLock);
    MidiConfigEdit edit(*this);
    CopyConfigBeforeEdit();
    JuceCorvaneLib::IMidiAssignmentManager::SetMIDICCMinMax(inController, inChannel, inMin, inMax);
    edit.Changed();
    AnnounceSlotChange(
        Edits::DescribeSlotChange(*this, Edits::SlotParamId(*this, inController, inChannel), inController, inChannel));
}

// Binds a parameter to a controller and channel; SetLastSelectedParameterId passes -1 for both to
// remove its binding. If the base class refuses, nothing is marked, announced or restarted.
bool BaseController::SetMIDICCAssigned(std::int32_t inParamId, std::int32_t inController, std::int32_t inChannel)
{
    Lock lock(mLock);
    MidiConfigEdit edit(*this);
    CopyConfigBeforeEdit();
    if (!JuceCorvaneLib::IMidiAssignmentManager::SetMIDICCAssigned(inParamId, inController, inChannel))
        return false;
    edit.Changed();
    AnnounceSlotChange(Edits::DescribeSlotChange(*this, inParamId, inController, inChannel));
    // Hosts may keep the answers of getMidiControllerAssignment. This flag asks them to query
    // again, which they must do after the tables have changed.
    RestartComponent(IPresetManagerController::kMidiCCAssignmentChanged);
    return true;
}

// ---------------------------------------------------------------------------------------------
// MIDI learn

void BaseController::SetLastSelectedParameterId(std::uint32_t inParamId, bool inUnassign, juce::Component* inOwner)
{
    Lock lock(mLock);
    // id may be replaced by a mapping target further down, while touched goes on describing the
    // control that was actually used.
    std::uint32_t id = inParamId;
    const ParamDescriptor& touched = GetDescriptor(id);
    if (mParamMappingMgr.IsAssignModeOn() || mParamMappingMgr.IsMacroAssignOn())
    {
        // The switch for assign mode is itself a parameter; touching it must not make it a mapping
        // source or target.
        std::uint32_t assignMode = kInvalidParamId;
        if (GetParamDescProxy().GetParamIdByName(0, "MapAssignModeOn", assignMode) && assignMode == id)
            return;
        // Outside macro assignment a mappable parameter acts as a source: it becomes the current
        // one, and the target selected for it, if any, is posted as the learn selection. Otherwise
        // only an automatable, non-internal parameter is assigned.
        if (touched.mMappable && !mParamMappingMgr.IsMacroAssignOn())
        {
            mParamMappingMgr.DumpParam(id);
            const std::int32_t current = mParamMappingMgr.SetCurrentSource(id, true);
            const std::int32_t target = mParamMappingMgr.SelectMappingTarget(id, current);
            if (target >= 0)
                PostToGuiThread(kSetValue, kSourceController, kSelectedForLearnId,
                                ParamValue(static_cast<float>(target)));
        }
        else if (!InternalParamIds::IsInternalParam(id) && (touched.mVstFlags & Vst::ParameterInfo::kCanAutomate) != 0)
        {
            mParamMappingMgr.AssignParameter(id);
        }
    }
    if (touched.mMappable)
    {
        // A mappable parameter stands for whatever it is mapped to, so the MIDI assignment goes to
        // the target. Without a target there is nothing to assign.
        const std::optional<std::uint32_t> target = mParamMappingMgr.GetMappingTarget(id);
        if (!target)
            return;
        id = *target;
    }
    const ParamDescriptor& d = GetDescriptor(id);
    if (!d.mMidiAssignable)
        return;
    if (InternalParamIds::IsInternalParam(id))
    {
        wlog::Log(kMidiCategory, kLogError,
                  "SetLastSelectedParameterId::Framework does not allow to perform MIDI assignement on a internal "
                  "parameter ",
                  d.mName);
        return;
    }
    // Below this point assignments are changed or the dialog opens, so assign mode must be on.
    if (!IsMidiAssignModeOn())
        return;
    if (inUnassign)
    {
        SetMIDICCAssigned(static_cast<std::int32_t>(id), -1, -1);
        return;
    }
    // Posted before the dialog opens, so that a controller moved while it is shown is learned for
    // this parameter.
    PostToGuiThread(kSetValue, kSourceController, kSelectedForLearnId, ParamValue(static_cast<float>(id)));
    // The dialog reads this controller's tables: not under its lock.
    lock.unlock();
    ShowMidiAssignDialog(id, inOwner);
}

// Does nothing while no editor view is open.
void BaseController::ShowMidiAssignDialog(std::uint32_t inParamId, juce::Component* inAnchor)
{
    if (mPlugView)
        mPlugView->ShowMidiAssignDialog(inParamId, inAnchor);
}

void BaseController::HideMidiAssignDialog()
{
    if (mPlugView)
        mPlugView->HideMidiAssignDialog();
}

// Returns kInvalidParamId unless the selection holds a finite four-byte float; LearnMidiController
// takes that as nothing selected.
std::uint32_t BaseController::GetSelectedParamIdForMidiCCAssignment()
{
    BaseParameter* param = GetBaseParameter(kSelectedForLearnId);
    if (!param || param->GetValue().GetDataSize() != 4 || !param->GetValue().IsFloat())
    {
        wlog::Log(kMidiCategory, kLogDebug,
                  "MIDICCAssignmentParamChanged - current id selected has a size which is different of 4");
        return kInvalidParamId;
    }
    const float value = param->GetValue().GetFloat();
    // Converting NaN or infinity to an integer is undefined in C++, so both are turned away first.
    if (!std::isfinite(value))
        return kInvalidParamId;
    // Goes through a signed 64-bit integer because converting a negative float straight to
    // unsigned is undefined. This way -1.0 becomes 4294967295.
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(value));
}

// Binds the controller that was just moved to the selected parameter. It does nothing without a
// selection or with assign mode off.
void BaseController::LearnMidiController(std::int32_t inController, std::int32_t inChannel)
{
    const std::uint32_t selected = GetSelectedParamIdForMidiCCAssignment();
    if (selected == kInvalidParamId || !IsMidiAssignModeOn())
        return;
    // The scope covers the whole learn step, so several changes inside it lead to one write of the
    // file. It marks nothing itself and relies on the edits made within it.
    MidiConfigEdit edit(*this);
    const Edits::SLearnResult result = Edits::ApplyLearn(*this, static_cast<std::int32_t>(selected), inController,
                                                         inChannel, [this] { AnnounceMidiConfigs(); });
    // A learn step that touched more than one record can describe asks for a general refresh of
    // the views.
    if (result.mRefreshAll)
        AnnounceSlotChange(JuceCorvaneLib::MidiAssignmentChangedInfo::Refresh());
}

} // namespace WrapperLib
} // namespace Corvane
