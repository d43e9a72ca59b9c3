#pragma once

#include "jucecorvanelib/src/PresetManager/IPresetParamWrapper.h"
#include "wrapperlib/src/Params/IParametersModifier.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace WrapperLib {

// The plug-in's bridge between preset records and the parameters of one VST3 component: which
// parameters a transfer covers (their storage flags and the current mode), the key a value is
// stored under, float and data values, item lists that changed between product versions, and the
// product version a preset records.
class PresetParamWrapper : public JuceCorvaneLib::IPresetParamWrapper
{
public:
    // The transfer mode: the low 14 bits; the two bits above them survive every mode change.
    static constexpr std::uint64_t kModeMask = 0x3FFFu;
    static constexpr std::uint64_t kKeptBits = 0xC000u;
    static constexpr std::uint64_t kModeStateRestore = 1;
    static constexpr std::uint64_t kModePreset = 2;
    static constexpr std::int32_t kSourceStateRestore = 1;
    static constexpr std::int32_t kSourcePreset = 4;

    PresetParamWrapper(JuceCorvaneLib::IPresetManager& inPresetManager, IParametersModifier& inParams);

    void ResetMode() override;
    void BeginStateRestore() override;
    void BeginPresetLoad() override;
    void BeginPresetSave() override;
    void ApplyPresetValues(const JuceCorvaneLib::PresetData& inPreset, std::uint32_t inParamId) override;
    void StorePresetValues(JuceCorvaneLib::PresetData& ioPreset, std::uint32_t inParamId) override;
    std::string GetParamName(std::uint32_t inParamId) override;
    std::uint32_t GetParamSingleId(std::uint32_t inParamId) override;
    std::vector<std::uint32_t> GetParamsToProcess(int inSlot) override;
    std::string GetProductVersion(int inInstrumentId) override;

    std::uint64_t GetModeBits() const { return mModeBits; }
    std::int32_t GetSource() const { return mSource; }

    // Major, minor and patch number of a version text; numbers it lacks are 0, further ones are
    // ignored ("1.1.0.388" gives 1, 1, 0).
    static std::array<int, 3> ParseVersion(const std::string& inText);
    static bool IsVersionLower(const std::string& inLeft, const std::string& inRight);

private:
    void SetMode(std::uint64_t inMode, std::int32_t inSource);
    // The key of a parameter in a preset of this product: its name, after the slot's prefix.
    static std::string StoredKey(std::uint32_t inSlot, const ParamDescriptor& inDescriptor);
    void WriteDefault(std::uint32_t inParamId, const ParamDescriptor& inDescriptor);
    void WriteFloat(std::uint32_t inParamId, float inValue);
    void ApplyData(const JuceCorvaneLib::PresetData& inPreset, std::uint32_t inParamId,
                   const ParamDescriptor& inDescriptor, const std::string& inKey);
    // The stored value mapped from the item list of the preset's version onto the current one;
    // false when the item is gone (logged).
    bool TranslateItem(const JuceCorvaneLib::PresetData& inPreset, std::uint32_t inSlot,
                       const ParamDescriptor& inDescriptor, const std::string& inKey, float& ioValue);

    IParametersModifier& mParams;
    std::uint64_t mModeBits = 0;
    std::int32_t mSource = 0;
};

} // namespace WrapperLib
} // namespace Corvane
