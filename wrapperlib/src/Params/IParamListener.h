#pragma once

#include <cstdint>

namespace Corvane::WrapperLib {

class ParamValue;

// Told about every change of the parameters it listens to, with the change's reason.
class IParamListener
{
public:
    virtual ~IParamListener() = default;
    virtual void OnParamChanged(uint32_t inParamId, const ParamValue& inValue, uint32_t inReason) = 0;
};

} // namespace Corvane::WrapperLib
