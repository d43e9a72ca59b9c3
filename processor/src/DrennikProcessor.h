#pragma once

#include "engine/include/DrennikVEngine.h"
#include "processor/src/PreampProcessor.h"

namespace Corvane {
namespace Processor {

// Stereo link mirrors the channel pairs from the transformer circuits to the output trims, except
// phase reverse; the EQ switches stay linked even while a preset loads. The output queue holds
// every change one block can report.
using DrennikPreampProcessor =
    PreampProcessor<DrennikVEngine, DrennikVParameterIds::kNumParameters, DrennikVParameterIds::kStereoLink,
                    DrennikVParameterIds::kStereoMode, DrennikVParameterIds::kCh1PhaseReverse,
                    DrennikVParameterIds::kCh1EnableEQ, DrennikVParameterIds::kCh1TransformerCircuit,
                    DrennikVParameterIds::kCh2OutputTrim, 135ul>;

// The product's processor: the preamp processor over the Drennik engine, plus one combined
// high-pass control (switch and frequency on one knob) per channel.
class DrennikProcessor : public DrennikPreampProcessor
{
public:
    enum ProductParameterId : uint32_t
    {
        kCh1HighPassId = kNumPreampParameters,
        kCh2HighPassId,
        kNumProductParameters
    };

    DrennikProcessor();

    uint32_t GetParameterCount() override { return kNumProductParameters; }
    bool GetParameterInfo(uint32_t inId, ParamInfo* outInfo) override;
    bool SetParameter(uint32_t inId, float inValue) override;
    bool GetParameterDisplay(uint32_t inId, uint32_t inSize, char* outText) override;

private:
    bool SetCombinedHighPass(uint32_t inId, float inValue);
};

} // namespace Processor
} // namespace Corvane
