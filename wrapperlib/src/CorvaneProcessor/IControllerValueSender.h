#pragma once

#include <cstdint>

namespace Corvane {
namespace WrapperLib {

// Where the value pump delivers what goes back to the edit controller: one "setInternalParam"
// value each (global parameter id, bytes: 4 for a float, the block for data, 8 for a published
// address). Called on the message thread only; the data is valid during the call.
class IControllerValueSender
{
public:
    virtual ~IControllerValueSender() = default;
    virtual void SendValueToController(std::uint32_t inParamId, const void* inData, std::uint32_t inSize) = 0;
};

} // namespace WrapperLib
} // namespace Corvane
