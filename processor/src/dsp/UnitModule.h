#pragma once

#include "processor/src/dsp/Module.h"
#include "processor/src/dsp/ModuleParameter.h"

#include <initializer_list>
#include <vector>

namespace Corvane {
namespace dsp {

// A module with named parameters and one change flag per parameter; a derived module applies
// the changed parameters in UpdateParameters before each block. Parameters and flags are sized
// at construction, so nothing here allocates afterwards. Indexes are the caller's to keep in range.
class UnitModule : public Module
{
public:
    UnitModule(std::string inName, uint32_t inNumInputs, uint32_t inNumOutputs,
               std::initializer_list<const char*> inParameterNames);
    UnitModule(std::string inName, uint32_t inNumInputs, uint32_t inNumOutputs,
               std::vector<ModuleParameter> inParameters);
    ~UnitModule() override = default;

    // Also marks every parameter changed, so the next block re-applies them all.
    void Reset() override;
    bool SetParameter(uint32_t inIndex, float inNormalizedValue) override;
    float GetParameter(uint32_t inIndex) override;
    std::string GetParameterFullName(uint32_t inIndex) override;
    bool Process(const ModuleProcessData& inData) override;

    void SetAllChanged(bool inChanged);
    void SetChanged(uint32_t inIndex, bool inChanged);
    bool IsChanged(uint32_t inIndex) const;
    bool SetParameterPlain(uint32_t inIndex, float inPlainValue);
    float GetParameterPlain(uint32_t inIndex);
    bool IsParameterStepped(uint32_t inIndex) const;
    void SetParameterMapping(uint32_t inIndex, ModuleParameter::Kind inKind, float inMin, float inMax, float inOrder,
                             float inCentre);
    void SetParameterMappingFrom(uint32_t inIndex, const MappingTools::Mapping& inMapping);
    void SetParameterSteps(uint32_t inIndex, uint32_t inStepCount);

protected:
    virtual bool UpdateParameters() = 0;

    std::vector<ModuleParameter> mParameters;
    std::vector<uint8_t> mChanged;
};

} // namespace dsp
} // namespace Corvane
