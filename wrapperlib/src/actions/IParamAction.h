#pragma once

#include "wrapperlib/src/Params/IParamListener.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace Corvane::WrapperLib {

// A parameter name of a slot to its global id; 0xFFFFFFFF when the slot has no such parameter.
using ParamNameToIdFunction = std::function<uint32_t(const std::string&)>;

// The constants of an "array" element's expansion, applied to the names of the actions inside it.
using ArrayConstants = std::map<std::string, std::string>;

// A listener built from the parameter actions file that reacts to parameter changes by
// changing other parameters or their information. The edit controller owns it.
class IParamAction : public IParamListener
{
public:
    ~IParamAction() override = default;
};

} // namespace Corvane::WrapperLib
