/*
 * Connects parameter writes to block processing through one flag per parameter. A setter raises
 * the flag when the value differs, Process lets the derived module's UpdateParameters read the
 * flags, then runs the block and clears them. Reset raises all flags, so a module retuned through
 * SetSampleRate applies its whole set again.
 */
#include "processor/src/dsp/UnitModule.h"

#include <algorithm>
#include <utility>

namespace Corvane {
namespace dsp {

UnitModule::UnitModule(std::string inName, uint32_t inNumInputs, uint32_t inNumOutputs,
                       std::initializer_list<const char*> inParameterNames)
    : Module(std::move(inName), inNumInputs, inNumOutputs)
{
    mParameters.reserve(inParameterNames.size());
    for (const char* name : inParameterNames)
        mParameters.emplace_back(name);
    // Flags start clear, so initial values count as changed only after a Reset.
    mChanged.assign(mParameters.size(), 0);
}

UnitModule::UnitModule(std::string inName, uint32_t inNumInputs, uint32_t inNumOutputs,
                       std::vector<ModuleParameter> inParameters)
    : Module(std::move(inName), inNumInputs, inNumOutputs), mParameters(std::move(inParameters))
{
    mChanged.assign(mParameters.size(), 0);
}

void UnitModule::Reset()
{
    OnReset();
    // Comes after OnReset, so the flags stand whatever the hook did to them.
    SetAllChanged(true);
}

bool UnitModule::SetParameter(uint32_t inIndex, float inNormalizedValue)
{
    ModuleParameter& parameter = mParameters[inIndex];
    // Compared before the store, which would hide the difference. A flag already raised stays
    // raised even if the value returns to its old one. On a stepped parameter, moving from 0.5 to
    // 0.4 raises it although both mean step 1 of 3.
    if (parameter.GetNormalizedValue() != inNormalizedValue)
        mChanged[inIndex] = 1;
    parameter.SetNormalizedValue(inNormalizedValue);
    return true;
}

float UnitModule::GetParameter(uint32_t inIndex)
{
    return mParameters[inIndex].GetNormalizedValue();
}

std::string UnitModule::GetParameterFullName(uint32_t inIndex)
{
    const std::string& name = mParameters[inIndex].GetName();
    // A module "VuMeter" with parameter "Output" gives "VuMeter_Output".
    return mName.empty() ? name : mName + "_" + name;
}

bool UnitModule::Process(const ModuleProcessData& inData)
{
    // Returning here leaves the flags raised, so the same changes are offered again at the next
    // block.
    if (!UpdateParameters())
        return false;
    const bool result = Module::Process(inData);
    // Cleared even when the block was refused, as UpdateParameters has already seen the flags.
    SetAllChanged(false);
    return result;
}

void UnitModule::SetAllChanged(bool inChanged)
{
    std::fill(mChanged.begin(), mChanged.end(), inChanged ? 1 : 0);
}

void UnitModule::SetChanged(uint32_t inIndex, bool inChanged)
{
    mChanged[inIndex] = inChanged ? 1 : 0;
}

bool UnitModule::IsChanged(uint32_t inIndex) const
{
    return mChanged[inIndex] != 0;
}

bool UnitModule::SetParameterPlain(uint32_t inIndex, float inPlainValue)
{
    ModuleParameter& parameter = mParameters[inIndex];
    if (parameter.GetPlainValue() != inPlainValue)
        mChanged[inIndex] = 1;
    parameter.SetPlainValue(inPlainValue);
    return true;
}

float UnitModule::GetParameterPlain(uint32_t inIndex)
{
    return mParameters[inIndex].GetPlainValue();
}

bool UnitModule::IsParameterStepped(uint32_t inIndex) const
{
    return mParameters[inIndex].IsStepped();
}

void UnitModule::SetParameterMapping(uint32_t inIndex, ModuleParameter::Kind inKind, float inMin, float inMax,
                                     float inOrder, float inCentre)
{
    // Moves the value to inMin and leaves the change flag as it is.
    mParameters[inIndex].SetMapping(inKind, inMin, inMax, inOrder, inCentre);
}

void UnitModule::SetParameterMappingFrom(uint32_t inIndex, const MappingTools::Mapping& inMapping)
{
    mParameters[inIndex].SetMappingFrom(inMapping);
}

void UnitModule::SetParameterSteps(uint32_t inIndex, uint32_t inStepCount)
{
    mParameters[inIndex].SetSteps(inStepCount);
}

} // namespace dsp
} // namespace Corvane
