/*
 * Turns an index into slot 0's reserved tables into a parameter object: the parameters modifier
 * supplies the global id, then GetParamInterface the object. The methods differ in the table they
 * read and in how they report an entry without an id. An id that has no parameter object ends in
 * std::out_of_range from GetParamInterface in all of them.
 */
#include "wrapperlib/src/Params/IParamManager.h"

#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/IParametersModifier.h"

#include <stdexcept>

namespace Corvane::WrapperLib {

BaseParameter* IParamManager::GetInternalParamInterfaceByIndex(uint32_t inReservedIndex)
{
    uint32_t id = 0;
    if (!GetParametersModifier().GetInternalParamId(inReservedIndex, id, 0))
        return nullptr;
    return &GetParamInterface(id);
}

BaseParameter& IParamManager::GetReservedInternalParamInterface(uint32_t inReservedIndex)
{
    uint32_t id = 0;
    if (!GetParametersModifier().GetReservedParamId(inReservedIndex, id, 0))
        throw std::out_of_range("ParamInterface for reserved internal " +
                                (inReservedIndex < kReservedOtherParamNames.size()
                                     ? kReservedOtherParamNames[inReservedIndex]
                                     : std::to_string(inReservedIndex)) +
                                " not found");
    return GetParamInterface(id);
}

BaseParameter& IParamManager::GetReservedVstParamInterface(uint32_t inReservedIndex)
{
    uint32_t id = 0;
    // The lookup also refuses an index beyond the table, so the message checks the range before
    // reading a name: index 17 of the 17 entries is reported as the number 17.
    if (!GetParametersModifier().GetVstParamId(inReservedIndex, id, 0))
        throw std::out_of_range("ParamInterface for reserved vst " +
                                (inReservedIndex < kReservedVstParamNames.size()
                                     ? kReservedVstParamNames[inReservedIndex]
                                     : std::to_string(inReservedIndex)) +
                                " not found");
    return GetParamInterface(id);
}

} // namespace Corvane::WrapperLib
