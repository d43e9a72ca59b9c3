/*
 * Routes the public calls to the hooks a derived module implements. Reset is called virtually, so
 * UnitModule's override also runs on a rate change.
 */
#include "processor/src/dsp/Module.h"

#include <utility>

namespace Corvane {
namespace dsp {

Module::Module(std::string inName, uint32_t inNumInputs, uint32_t inNumOutputs)
    : mName(std::move(inName)), mNumInputs(inNumInputs), mNumOutputs(inNumOutputs)
{
}

void Module::SetSampleRate(float inSampleRate)
{
    OnSampleRateChanged(inSampleRate);
    Reset();
}

void Module::Reset()
{
    OnReset();
}

bool Module::Process(const ModuleProcessData& inData)
{
    // Fewer channels than declared pass, so DoProcess must check the counts itself.
    if (inData.mNumInputs > mNumInputs || inData.mNumOutputs > mNumOutputs)
        return false;
    return DoProcess(inData);
}

} // namespace dsp
} // namespace Corvane
