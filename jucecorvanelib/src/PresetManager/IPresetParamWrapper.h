#pragma once

#include "jucecorvanelib/src/Preset/PresetData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

class IPresetManager;

// The preset manager's bridge to the parameters: which parameters a transfer covers, and how one
// parameter's value moves between a preset record and the parameter.
class IPresetParamWrapper
{
public:
    explicit IPresetParamWrapper(IPresetManager& inPresetManager) : mPresetManager(inPresetManager) {}
    virtual ~IPresetParamWrapper() = default;
    IPresetParamWrapper(const IPresetParamWrapper&) = delete;
    IPresetParamWrapper& operator=(const IPresetParamWrapper&) = delete;

    // Transfer modes: the Begin operations set the mode for the transfers that follow.
    virtual void ResetMode() {}
    virtual void BeginStateRestore() {}
    virtual void BeginPresetLoad() {}
    virtual void BeginPresetSave() {}
    // The preset's stored value of one parameter into the parameter.
    virtual void ApplyPresetValues(const PresetData& inPreset, std::uint32_t inParamId) = 0;
    // The parameter's current value into the preset's value maps.
    virtual void StorePresetValues(PresetData& ioPreset, std::uint32_t inParamId) = 0;
    virtual std::string GetParamName(std::uint32_t inParamId) = 0;
    virtual std::uint32_t GetParamSingleId(std::uint32_t inParamId) = 0;
    // The ids a transfer of the slot covers, in processing order.
    virtual std::vector<std::uint32_t> GetParamsToProcess(int inSlot) = 0;
    virtual std::string GetProductVersion(int inInstrumentId);

    IPresetManager& GetPresetManager() { return mPresetManager; }

    // The manager's edited preset with the current values of the slot's parameters written in.
    PresetData GetCurrentPresetData(int inSlot);
    // Writes the preset's values into the slot's parameters (slot 0 for a Patchyard Single); true.
    bool ApplyPresetData(const PresetData& inPreset, int inSlot);
    // The ids of the slot's parameters whose single id is inSingleId, in processing order.
    std::vector<std::uint32_t> GetParamsWithSingleId(std::uint32_t inSingleId, int inSlot);

protected:
    IPresetManager& mPresetManager;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
