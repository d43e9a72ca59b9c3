#include "jucecorvanelib/src/PresetManager/IPresetParamWrapper.h"

#include "jucecorvanelib/src/PresetManager/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"

namespace Corvane {
namespace JuceCorvaneLib {

std::string IPresetParamWrapper::GetProductVersion(int inInstrumentId)
{
    if (inInstrumentId == PresetUtils::GetInstrumentIdFromProductName(PresetUtils::kThisProductName))
        return PresetUtils::kThisProductVersion;
    if (inInstrumentId < 0)
        return "0";
    return std::to_string(PresetUtils::GetInstrumentVersion(static_cast<unsigned>(inInstrumentId)));
}

PresetData IPresetParamWrapper::GetCurrentPresetData(int inSlot)
{
    PresetData preset = mPresetManager.GetCurrentPreset();
    for (std::uint32_t id : GetParamsToProcess(inSlot))
        StorePresetValues(preset, id);
    return preset;
}

bool IPresetParamWrapper::ApplyPresetData(const PresetData& inPreset, int inSlot)
{
    const bool patchyardSingle = inPreset.mId.mInstrumentId == PresetUtils::kPresetHostRow && inPreset.mId.mMode == 0;
    for (std::uint32_t id : GetParamsToProcess(patchyardSingle ? 0 : inSlot))
        ApplyPresetValues(inPreset, id);
    return true;
}

std::vector<std::uint32_t> IPresetParamWrapper::GetParamsWithSingleId(std::uint32_t inSingleId, int inSlot)
{
    std::vector<std::uint32_t> ids;
    for (std::uint32_t id : GetParamsToProcess(inSlot))
        if (GetParamSingleId(id) == inSingleId)
            ids.push_back(id);
    return ids;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
