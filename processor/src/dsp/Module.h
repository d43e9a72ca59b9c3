#pragma once

#include "processor/src/dsp/ModuleProcessData.h"

#include <cstdint>
#include <string>

namespace Corvane {
namespace dsp {

// A named processing unit with fixed input and output channel counts.
class Module
{
public:
    Module(std::string inName, uint32_t inNumInputs, uint32_t inNumOutputs);
    virtual ~Module() = default;

    // The start of a module's life at a rate: retunes, then resets.
    virtual void SetSampleRate(float inSampleRate);
    virtual void ReservedHook() {}
    virtual void Reset();
    virtual bool SetParameter(uint32_t inIndex, float inNormalizedValue) = 0;
    virtual float GetParameter(uint32_t inIndex) = 0;
    virtual std::string GetParameterFullName(uint32_t inIndex) = 0;
    // Refuses a record with more channels than the module declares.
    virtual bool Process(const ModuleProcessData& inData);
    virtual uint32_t GetNumInputs() const { return mNumInputs; }
    virtual uint32_t GetNumOutputs() const { return mNumOutputs; }

protected:
    virtual void OnSampleRateChanged(float inSampleRate) = 0;
    virtual void OnReset() = 0;
    virtual bool DoProcess(const ModuleProcessData& inData) = 0;

    std::string mName;
    uint32_t mNumInputs;
    uint32_t mNumOutputs;
};

} // namespace dsp
} // namespace Corvane
