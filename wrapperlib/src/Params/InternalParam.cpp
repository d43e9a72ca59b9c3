/*
 * Hands out the stored value itself by reference and leaves the apply hook empty.
 */
#include "wrapperlib/src/Params/InternalParam.h"

namespace Corvane::WrapperLib {

InternalParam::~InternalParam() = default;

ParamValue& InternalParam::GetValue()
{
    return mValue;
}

void InternalParam::SetValueVirtual(const ParamValue& /*inValue*/, uint32_t /*inReason*/) {}

} // namespace Corvane::WrapperLib
