#pragma once

// Another row of the product table stands for the running product while the object lives.

#include "jucecorvanelib/src/Preset/PresetUtils.h"

namespace Corvane::JuceCorvaneLib::test {

class ScopedRunningProduct
{
public:
    explicit ScopedRunningProduct(int inRow) { PresetUtils::SetRunningProductRow(inRow); }
    ~ScopedRunningProduct() { PresetUtils::SetRunningProductRow(0); }
    ScopedRunningProduct(const ScopedRunningProduct&) = delete;
    ScopedRunningProduct& operator=(const ScopedRunningProduct&) = delete;
};

} // namespace Corvane::JuceCorvaneLib::test
