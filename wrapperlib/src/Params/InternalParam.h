#pragma once

#include "wrapperlib/src/Params/BaseParameter.h"

namespace Corvane::WrapperLib {

// A parameter the host does not see: the value field is the whole state.
class InternalParam : public BaseParameter
{
public:
    using BaseParameter::BaseParameter;
    ~InternalParam() override;

    ParamValue& GetValue() override;
    // The value is already stored by SetValue: nothing more to apply.
    void SetValueVirtual(const ParamValue& inValue, uint32_t inReason) override;
};

} // namespace Corvane::WrapperLib
