#pragma once

#include "engine/include/DrennikVEngine.h"
#include "processor/src/PreampProcessor.h"

namespace Corvane {
namespace Processor {

using DrennikPreampProcessor = PreampProcessor<DrennikVEngine, 27u, 1u, 2u, 7u, 5u, 3u, 26u, 135ul>;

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
