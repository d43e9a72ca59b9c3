#pragma once

#include "jucecorvanelib/src/Midi/MidiAssignmentConfig.h"
#include "jucecorvanelib/src/Midi/TakeOverResets.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

// The store behind MIDI learn: the user's named assignment configurations and those of hardware
// controllers, the current one of each list, the global take-over mode and one take-over state
// per slot. It has no lock: each owner uses it from one thread (see the audio component for how
// its audio thread reads a copy).
class MidiConfigManager
{
public:
    // Each configuration keeps its address while it stays in its list.
    using ConfigList = std::vector<std::unique_ptr<MidiAssignmentConfig>>;
    // A parameter name to its global id; 0xFFFFFFFF when no parameter has the name.
    using ParamNameToId = std::function<std::uint32_t(const std::string&)>;

    static constexpr const char* kDefaultConfigName = "Default";
    static constexpr const char* kEmptyConfigName = "Empty";
    // Configuration files larger than this are refused unread.
    static constexpr std::uint64_t kMaxFileBytes = 8u * 1024u * 1024u;
    // Configurations a list takes from files.
    static constexpr std::size_t kMaxConfigs = 1000;
    // A file that would take a list over kMaxConfigs: refused whole (an import), or read up to
    // the bound (the files the product keeps itself).
    enum class ECountBound
    {
        kRefuseFile,
        kReadUpToBound
    };

    MidiConfigManager();
    virtual ~MidiConfigManager();
    MidiConfigManager(const MidiConfigManager&) = delete;
    MidiConfigManager& operator=(const MidiConfigManager&) = delete;

    virtual void DeleteConfig(const std::string& inName);
    virtual void SaveConfig(const std::string& inName, const MidiAssignmentConfig& inConfig);
    virtual bool ConfigExists(const std::string& inName) const;
    virtual const MidiAssignmentConfig& GetConfig(const std::string& inName) const;
    virtual std::vector<std::string> GetConfigNames() const;
    virtual std::uint32_t GetNbConfigs() const;
    virtual const MidiAssignmentConfig& GetCurrentConfig() const;
    virtual std::string GetCurrentConfigName() const;
    virtual void SetCurrentConfig(const std::string& inName);
    virtual bool SaveMIDIConfigs(const std::string& inPath, const std::string& inNameFilter) const;
    virtual bool LoadUserMIDIConfigs(const std::string& inPath, ECountBound inBound = ECountBound::kRefuseFile);
    virtual std::string GetCurrentControllerConfigName() const;
    virtual void SetCurrentControllerConfig(const std::string& inName);
    // Throws CException when the file cannot be read.
    virtual bool LoadControllerMIDIConfigs(const std::string& inPath, const ParamNameToId& inNameToId);
    virtual const MidiAssignmentConfig& GetCurrentControllerConfig() const;
    virtual bool ControllerConfigExists(const std::string& inName) const;
    virtual void SetMIDICCRelative(bool inIsRelative, std::int32_t inController, std::int32_t inChannel);
    virtual void SetMIDICCMinMax(std::int32_t inController, std::int32_t inChannel, float inMin, float inMax);
    // inController -1 unassigns the first slot that holds the parameter.
    virtual bool SetMIDICCAssigned(std::int32_t inParamId, std::int32_t inController, std::int32_t inChannel);
    virtual std::int32_t FindConfigIndex(const std::string& inName, const ConfigList& inList) const;
    virtual bool HasConfig(const std::string& inName, const ConfigList& inList) const;
    virtual void StoreConfig(const std::string& inName, const MidiAssignmentConfig& inConfig, ConfigList& ioList);
    virtual const MidiAssignmentConfig& GetConfigFromList(const std::string& inName, const ConfigList& inList) const;
    virtual bool LoadMIDIConfigs(const std::string& inPath, bool inIntoControllerList, const ParamNameToId& inNameToId,
                                 ECountBound inBound);

    // First slot of the current user configuration holding the parameter (channel-major); -1, -1
    // when none. An unassigned slot counts as holding -1.
    void GetMIDICCAssigned(std::int32_t inParamId, std::int32_t& outController, std::int32_t& outChannel) const;
    bool IsMIDICCRelative(std::int32_t inController, std::int32_t inChannel) const;
    void GetMIDICCAssignment(std::int32_t inController, std::int32_t inChannel, std::int32_t& outParamId,
                             float& outMin, float& outMax, bool& outIsRelative, std::int32_t& outTakeOverMode,
                             bool inUseControllerConfig) const;
    // The checked slot index (assertions in category "internal"); -1 when a check fails without
    // raising.
    std::int32_t GetControllerIndex(std::int32_t inController, std::int32_t inChannel) const;
    void ResetTakeOverState(std::int32_t inController, std::int32_t inChannel);
    void ResetAllTakeOverStates();
    bool ProcessTakeOver(std::int32_t inController, std::int32_t inChannel, std::int32_t inMode, float& ioValue,
                         float inIncoming);
    std::int32_t GetGlobalTakeOverMode() const { return mGlobalTakeOverMode; }
    // Mode 4 ("global") is ignored.
    void SetGlobalTakeOverMode(std::int32_t inMode);

    // The whole road of one incoming controller value on this manager's tables and states (user
    // configuration first, then the controller configuration). True with the parameter and its
    // new value when the parameter is to change; inCurrentValue gives the parameter's value.
    bool RouteControllerValue(std::int32_t inController, std::int32_t inChannel, float inIncoming,
                              const std::function<float(std::int32_t)>& inCurrentValue, std::int32_t& outParamId,
                              float& outValue);

    // Stores both configurations under their names (the controller's only when it has one) and
    // selects them: the other side's current configurations, made current here.
    void ApplyCurrentConfigs(const MidiAssignmentConfig& inUser, const MidiAssignmentConfig& inController);

    const ConfigList& GetUserConfigs() const { return mConfigs; }
    const ConfigList& GetControllerConfigs() const { return mControllerConfigs; }
    const TakeOverState& GetTakeOverState(std::int32_t inSlot) const { return mTakeOverStates[inSlot]; }
    // Every reset of a take-over state is also signalled here, for states kept elsewhere.
    TakeOverResetSignal& GetTakeOverResets() { return mTakeOverResets; }

private:
    bool ReadConfigFile(const std::string& inPath, bool inIntoControllerList, const ParamNameToId& inNameToId,
                        ECountBound inBound);
    bool WriteConfigFile(const std::string& inPath, const std::string& inNameFilter) const;
    // The current user configuration copied, one slot changed by inChange, stored back.
    template <typename Change>
    void ChangeCurrentSlot(std::int32_t inIndex, Change&& inChange);

    std::string mCurrentConfigName;
    ConfigList mConfigs;
    std::string mCurrentControllerConfigName;
    ConfigList mControllerConfigs;
    std::int32_t mGlobalTakeOverMode = kTakeOverNone;
    std::unique_ptr<TakeOverState[]> mTakeOverStates;
    TakeOverResetSignal mTakeOverResets;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
