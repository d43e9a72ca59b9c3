/*
 * Keeps two lists of MIDI assignment configurations, one of the user and one for controllers, and
 * selects the current one of each by name instead of by pointer. Edits to a slot go through
 * ChangeCurrentSlot, which copies the current user configuration, changes the copy and saves it
 * back under its name. Incoming values are looked up in the current configurations and then
 * filtered by take-over, with one state per controller and channel. Both lists share these states,
 * so selecting a different name in either list clears them all. A configuration must be stored
 * before it can be selected.
 */
#include "jucecorvanelib/src/Midi/MidiConfigManager.h"

#include "jucecorvanelib/src/Midi/MidiLog.h"
#include "jucecorvanelib/src/Midi/MidiTakeOver.h"

#include "basictools/MidiUtils.h"

#include <algorithm>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

// Returned for every name that is not stored; it never changes.
const MidiAssignmentConfig kFallbackConfig{};

// One byte per limit leaves at most 256 steps, so a limit read back can differ slightly from the
// float that was set.
std::uint8_t ToStored(float inNormalised)
{
    return static_cast<std::uint8_t>(MidiUtils::NormalizedToMidiValue(inNormalised));
}

} // namespace

std::string CutAtCharacterBoundary(const std::string& inText, std::size_t inMaxBytes)
{
    // Past this test the text is longer than inMaxBytes, so inText[end] below is a valid read.
    if (inText.size() <= inMaxBytes)
        return inText;
    std::size_t end = inMaxBytes;
    // Step back over continuation bytes to the start of the character that does not fit.
    while (end > 0 && (static_cast<unsigned char>(inText[end]) & 0xC0) == 0x80)
        --end;
    // With a limit of 3, "ab" followed by a two-byte character (C3 A9) has A9 at index 3; the loop
    // steps back to C3 at index 2 and "ab" is returned, not half a character.
    return inText.substr(0, end);
}

void MidiAssignmentConfig::SetName(const std::string& inName)
{
    const std::string cut = CutAtCharacterBoundary(inName, kMaxNameBytes);
    // Clears what a longer earlier name left behind: "Empty" copied over "Default" would otherwise
    // read "Emptylt".
    std::fill(std::begin(name), std::end(name), '\0');
    std::copy(cut.begin(), cut.end(), name);
}

// One state for each slot, indexed like the assignments table, so an index from GetControllerIndex
// fits both.
MidiConfigManager::MidiConfigManager() : mTakeOverStates(new TakeOverState[MidiAssignmentConfig::kNbAssignableControllers])
{
}

MidiConfigManager::~MidiConfigManager() = default;

// --- Lists

std::int32_t MidiConfigManager::FindConfigIndex(const std::string& inName, const ConfigList& inList) const
{
    // Names are stored cut: a longer one is the configuration of its cut, never a second one.
    const std::string name = CutAtCharacterBoundary(inName, MidiAssignmentConfig::kMaxNameBytes);
    // Exact, case-sensitive comparison; the first match wins. An empty name is looked up like any
    // other and finds a stored nameless configuration.
    for (std::size_t i = 0; i < inList.size(); ++i)
        if (name == inList[i]->name)
            return static_cast<std::int32_t>(i);
    return -1;
}

bool MidiConfigManager::HasConfig(const std::string& inName, const ConfigList& inList) const
{
    return FindConfigIndex(inName, inList) != -1;
}

// inName only picks the entry to replace; the stored copy carries the name inside inConfig, so
// callers pass the two in agreement.
void MidiConfigManager::StoreConfig(const std::string& inName, const MidiAssignmentConfig& inConfig,
                                    ConfigList& ioList)
{
    const std::int32_t index = FindConfigIndex(inName, ioList);
    if (index >= 0)
    {
        // Overwritten in place, so the entry keeps its position and references handed out earlier
        // now show the new content.
        MidiAssignmentConfig& stored = *ioList[static_cast<std::size_t>(index)];
        if (&stored != &inConfig)
            stored = inConfig;
    }
    else
    {
        // The list holds pointers, so growing it moves those and not the configurations;
        // references to other entries stay valid.
        ioList.push_back(std::make_unique<MidiAssignmentConfig>(inConfig));
    }
}

// The reference points into the list and lasts until that entry is deleted. A miss looks like an
// ordinary configuration, so a caller that must tell the difference asks HasConfig.
const MidiAssignmentConfig& MidiConfigManager::GetConfigFromList(const std::string& inName,
                                                                 const ConfigList& inList) const
{
    const std::int32_t index = FindConfigIndex(inName, inList);
    return index >= 0 ? *inList[static_cast<std::size_t>(index)] : kFallbackConfig;
}

void MidiConfigManager::DeleteConfig(const std::string& inName)
{
    const std::int32_t index = FindConfigIndex(inName, mConfigs);
    if (index < 0)
        return;
    // Frees the configuration, which ends references to it, and moves later entries down by one.
    // With A, B, C and B current, deleting B leaves C at index 1 and makes it current.
    mConfigs.erase(mConfigs.begin() + index);
    // The one that moves into the place becomes current; after the last one the name stays and
    // selects nothing.
    if (mCurrentConfigName == inName && static_cast<std::size_t>(index) < mConfigs.size())
        mCurrentConfigName = mConfigs[static_cast<std::size_t>(index)]->name;
}

void MidiConfigManager::SaveConfig(const std::string& inName, const MidiAssignmentConfig& inConfig)
{
    StoreConfig(inName, inConfig, mConfigs);
}

bool MidiConfigManager::ConfigExists(const std::string& inName) const
{
    return HasConfig(inName, mConfigs);
}

const MidiAssignmentConfig& MidiConfigManager::GetConfig(const std::string& inName) const
{
    return GetConfigFromList(inName, mConfigs);
}

std::vector<std::string> MidiConfigManager::GetConfigNames() const
{
    std::vector<std::string> names;
    names.reserve(mConfigs.size());
    for (const auto& config : mConfigs)
        names.emplace_back(config->name);
    return names;
}

std::uint32_t MidiConfigManager::GetNbConfigs() const
{
    return static_cast<std::uint32_t>(mConfigs.size());
}

// Looked up by name on each call, so a deleted configuration gives the fallback instead of a
// dangling reference.
const MidiAssignmentConfig& MidiConfigManager::GetCurrentConfig() const
{
    return GetConfigFromList(mCurrentConfigName, mConfigs);
}

// May name a configuration that is no longer stored; ConfigExists tells.
std::string MidiConfigManager::GetCurrentConfigName() const
{
    return mCurrentConfigName;
}

void MidiConfigManager::SetCurrentConfig(const std::string& inName)
{
    // Take-over progress belongs to the assignments in use until now. Selecting the same name
    // again keeps it.
    if (inName != mCurrentConfigName)
        ResetAllTakeOverStates();
    // An unknown name selects the empty name, not the previous one; lookups then give the nameless
    // configuration if one is stored, else the fallback.
    mCurrentConfigName =
        ConfigExists(inName) ? CutAtCharacterBoundary(inName, MidiAssignmentConfig::kMaxNameBytes) : std::string();
}

std::string MidiConfigManager::GetCurrentControllerConfigName() const
{
    return mCurrentControllerConfigName;
}

void MidiConfigManager::SetCurrentControllerConfig(const std::string& inName)
{
    // The states are per slot and not per list, so a new controller configuration clears those
    // used with the user configuration too.
    if (inName != mCurrentControllerConfigName)
        ResetAllTakeOverStates();
    mCurrentControllerConfigName = HasConfig(inName, mControllerConfigs)
                                       ? CutAtCharacterBoundary(inName, MidiAssignmentConfig::kMaxNameBytes)
                                       : std::string();
}

const MidiAssignmentConfig& MidiConfigManager::GetCurrentControllerConfig() const
{
    return GetConfigFromList(mCurrentControllerConfigName, mControllerConfigs);
}

bool MidiConfigManager::ControllerConfigExists(const std::string& inName) const
{
    return HasConfig(inName, mControllerConfigs);
}

void MidiConfigManager::ApplyCurrentConfigs(const MidiAssignmentConfig& inUser, const MidiAssignmentConfig& inController)
{
    const std::string userName = inUser.name;
    // Stored first, because SetCurrentConfig turns a name it cannot find into an empty one.
    SaveConfig(userName, inUser);
    SetCurrentConfig(userName);
    const std::string controllerName = inController.name;
    if (!controllerName.empty())
        StoreConfig(controllerName, inController, mControllerConfigs);
    // Also runs with an empty name, so that a controller configuration selected earlier does not
    // stay current.
    SetCurrentControllerConfig(controllerName);
}

// --- Slots of the current user configuration

template <typename Change>
void MidiConfigManager::ChangeCurrentSlot(std::int32_t inIndex, Change&& inChange)
{
    // Copy, change, store under the copy's own name: without a current configuration that is
    // the nameless one.
    auto copy = std::make_unique<MidiAssignmentConfig>(GetCurrentConfig());
    // The index is not checked here; each caller passes one that was checked or came from a scan
    // of the table.
    inChange(copy->assignments[inIndex]);
    // With an empty current name, the first edit stores a nameless configuration, and later edits
    // find it and build on it. The shared fallback itself is never written.
    SaveConfig(copy->name, *copy);
}

void MidiConfigManager::SetMIDICCRelative(bool inIsRelative, std::int32_t inController, std::int32_t inChannel)
{
    // A slot outside the table is ignored without an assertion, unlike in SetMIDICCAssigned.
    if (!MidiAssignmentConfig::IsInTable(inController, inChannel))
        return;
    ChangeCurrentSlot(MidiAssignmentConfig::GetIndex(inController, inChannel),
                      [&](MidiCCAssignment& ioSlot) { ioSlot.isRelative = inIsRelative ? 1 : 0; });
}

void MidiConfigManager::SetMIDICCMinMax(std::int32_t inController, std::int32_t inChannel, float inMin, float inMax)
{
    if (!MidiAssignmentConfig::IsInTable(inController, inChannel))
        return;
    ChangeCurrentSlot(MidiAssignmentConfig::GetIndex(inController, inChannel), [&](MidiCCAssignment& ioSlot) {
        ioSlot.min = ToStored(inMin);
        ioSlot.max = ToStored(inMax);
    });
}

// Assigning resets the slot's range and relative flag, so SetMIDICCMinMax and SetMIDICCRelative
// must come after it. False means that no slot was changed.
bool MidiConfigManager::SetMIDICCAssigned(std::int32_t inParamId, std::int32_t inController, std::int32_t inChannel)
{
    midilog::Log(kLogInfo, "MidiConfigManager::SetMIDICCAssigned [CC ", inController, ",Ch", inChannel, "]");
    if (inController == -1)
    {
        std::int32_t controller = -1;
        std::int32_t channel = -1;
        GetMIDICCAssigned(inParamId, controller, channel);
        if (controller == -1)
            return false;
        // Only the flag is cleared; the parameter id and range stay in the slot. A parameter held
        // by two slots needs two calls.
        ChangeCurrentSlot(MidiAssignmentConfig::GetIndex(controller, channel),
                          [](MidiCCAssignment& ioSlot) { ioSlot.assigned = false; });
        ResetTakeOverState(controller, channel);
        return true;
    }
    // -1 was handled above, so only lower values and those past the last controller end here.
    if (inController < -1 || inController >= MidiAssignmentConfig::kNbControllersPerChannel)
    {
        midilog::Assert(false, "false", __LINE__, "SetMIDICCAssigned: controller out of range");
        return false;
    }
    const std::int32_t index = GetControllerIndex(inController, inChannel);
    if (index < 0)
        return false;
    // Replaces whatever parameter the slot held. Other slots holding the same parameter keep it,
    // so several controllers can drive one parameter.
    ChangeCurrentSlot(index, [&](MidiCCAssignment& ioSlot) {
        ioSlot.assigned = true;
        ioSlot.paramId = inParamId;
        ioSlot.isRelative = 0;
        ioSlot.min = ToStored(0.0f);
        ioSlot.max = ToStored(1.0f);
    });
    ResetTakeOverState(inController, inChannel);
    return true;
}

void MidiConfigManager::GetMIDICCAssigned(std::int32_t inParamId, std::int32_t& outController,
                                          std::int32_t& outChannel) const
{
    const MidiAssignmentConfig& config = GetCurrentConfig();
    for (std::int32_t channel = 0; channel < MidiAssignmentConfig::kNbChannels; ++channel)
    {
        for (std::int32_t controller = 0; controller < MidiAssignmentConfig::kNbControllersPerChannel; ++controller)
        {
            const MidiCCAssignment& slot = config.assignments[MidiAssignmentConfig::GetIndex(controller, channel)];
            // The flag is tested first because an unassigned slot keeps its old id: one that last
            // held 12 must not match a search for 12.
            if ((slot.assigned ? slot.paramId : -1) == inParamId)
            {
                outController = controller;
                outChannel = channel;
                return;
            }
        }
    }
    // Both outputs are written on a miss too, so callers can test the controller against -1.
    outController = -1;
    outChannel = -1;
}

bool MidiConfigManager::IsMIDICCRelative(std::int32_t inController, std::int32_t inChannel) const
{
    if (!MidiAssignmentConfig::IsInTable(inController, inChannel))
        return false;
    return GetCurrentConfig().assignments[MidiAssignmentConfig::GetIndex(inController, inChannel)].isRelative == 1;
}

void MidiConfigManager::GetMIDICCAssignment(std::int32_t inController, std::int32_t inChannel,
                                            std::int32_t& outParamId, float& outMin, float& outMax,
                                            bool& outIsRelative, std::int32_t& outTakeOverMode,
                                            bool inUseControllerConfig) const
{
    // A null second configuration limits the lookup to the user's assignments.
    const MidiTakeOver::SSlotLookUp slot = MidiTakeOver::LookUp(
        GetCurrentConfig(), inUseControllerConfig ? &GetCurrentControllerConfig() : nullptr, inController, inChannel);
    outParamId = slot.paramId;
    outMin = slot.min;
    outMax = slot.max;
    outIsRelative = slot.isRelative;
    outTakeOverMode = slot.takeOverMode;
}

// --- Take-over

std::int32_t MidiConfigManager::GetControllerIndex(std::int32_t inController, std::int32_t inChannel) const
{
    // Each part is checked by itself: controller kNbControllersPerChannel on channel 0 would
    // otherwise give the index of channel 1, controller 0.
    const bool controllerOk = inController >= 0 && inController < MidiAssignmentConfig::kNbControllersPerChannel;
    midilog::Assert(controllerOk, "inMidiCC < MidiAssignmentConfig::kNbControllersPerChannel", __LINE__,
                    "out of range CC");
    const bool channelOk = inChannel >= 0 && inChannel < MidiAssignmentConfig::kNbChannels;
    midilog::Assert(channelOk, "channel < MidiAssignmentConfig::kNbChannels", __LINE__, "out of range channel");
    // Computed in 64 bits because a failed assertion may not raise, and a huge channel would
    // overflow 32 bits here.
    const std::int64_t result =
        static_cast<std::int64_t>(inChannel) * MidiAssignmentConfig::kNbControllersPerChannel + inController;
    const bool resultOk = result >= 0 && result < MidiAssignmentConfig::kNbAssignableControllers;
    midilog::Assert(resultOk, "result >= 0 && result<MidiAssignmentConfig::kNbAssignableControllers", __LINE__,
                    "out of range controller index");
    // With the category set not to raise, a bad slot still touches nothing.
    return controllerOk && channelOk && resultOk ? static_cast<std::int32_t>(result) : -1;
}

void MidiConfigManager::ResetTakeOverState(std::int32_t inController, std::int32_t inChannel)
{
    const std::int32_t index = GetControllerIndex(inController, inChannel);
    if (index < 0)
        return;
    mTakeOverStates[index] = TakeOverState{};
    // Clearing the local state does not reach copies held elsewhere; the request tells their owner
    // to clear the same slot.
    mTakeOverResets.Request(index);
}

void MidiConfigManager::ResetAllTakeOverStates()
{
    std::fill(mTakeOverStates.get(), mTakeOverStates.get() + MidiAssignmentConfig::kNbAssignableControllers,
              TakeOverState{});
    mTakeOverResets.RequestAll();
}

bool MidiConfigManager::ProcessTakeOver(std::int32_t inController, std::int32_t inChannel, std::int32_t inMode,
                                        float& ioValue, float inIncoming)
{
    const std::int32_t mode = MidiTakeOver::ResolveMode(inMode, mGlobalTakeOverMode);
    TakeOverState* state = nullptr;
    // These two modes run without a state, so the slot is not checked for them and Process
    // receives null.
    if (mode != kTakeOverNone && mode != kTakeOverLegacyRelative)
    {
        const std::int32_t index = GetControllerIndex(inController, inChannel);
        // ioValue is left as it was.
        if (index < 0)
            return false;
        state = &mTakeOverStates[index];
    }
    return MidiTakeOver::Process(mode, mGlobalTakeOverMode, state, ioValue, inIncoming);
}

void MidiConfigManager::SetGlobalTakeOverMode(std::int32_t inMode)
{
    // This is the mode that "global" resolves to, so it cannot be "global" itself. Other values
    // are stored unchecked.
    if (inMode != kTakeOverGlobal)
        mGlobalTakeOverMode = inMode;
}

bool MidiConfigManager::RouteControllerValue(std::int32_t inController, std::int32_t inChannel, float inIncoming,
                                             const std::function<float(std::int32_t)>& inCurrentValue,
                                             std::int32_t& outParamId, float& outValue)
{
    const MidiTakeOver::SSlotLookUp slot =
        MidiTakeOver::LookUp(GetCurrentConfig(), &GetCurrentControllerConfig(), inController, inChannel);
    outParamId = slot.paramId;
    // Without an assignment inCurrentValue is not called and outValue is not written; outParamId
    // is -1.
    if (slot.paramId == -1)
        return false;
    const std::int32_t index = MidiAssignmentConfig::GetIndex(inController, inChannel);
    // Uses the same state array as ProcessTakeOver, so both advance the same take-over of a slot.
    // inCurrentValue is called before Route decides and must not be empty.
    return MidiTakeOver::Route(slot, mGlobalTakeOverMode, &mTakeOverStates[index], inIncoming,
                               inCurrentValue(slot.paramId), outValue);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
