#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Corvane {
namespace MappingTools {
class Mapping;
}
namespace JuceCorvaneLib {

// A GUI element's handle on one parameter, handed out by the builder's controller generator and
// owned by the element; values are normalised to 0..1. The operations are those the UI builder
// and the edit controller's GUI parameter controller both name, in the edit controller's order,
// with the builder's extra reads (option flag and bit, auxiliary name) beside their neighbours.
class IParameterController
{
public:
    virtual ~IParameterController() = default;

    virtual float GetValue() = 0;
    virtual std::pair<const void*, std::uint32_t> GetData() = 0;
    virtual std::string GetDataAsString() = 0;
    virtual bool IsDefined() = 0;
    virtual bool IsDiscrete() = 0;
    virtual int GetNbDiscreteValues() = 0;
    // min(n - 1, trunc(value x n)), not below 0; 0 for a continuous parameter.
    virtual int GetDiscreteIndex() = 0;
    virtual bool IsResetable() = 0;
    virtual float GetDefaultValue() = 0;
    virtual std::uint8_t GetOptionFlag() = 0;
    // The bound processor parameter, all bits set when none.
    virtual std::uint32_t GetProcessorParamId() = 0;
    // The id of the parameter the controller is bound to.
    virtual std::uint32_t GetParamId() = 0;
    virtual const std::string& GetName() = 0;
    virtual std::string GetCurrentName() = 0;
    virtual std::string GetValueText() = 0;
    virtual const std::string& GetUnitText() = 0;
    virtual std::vector<std::string> GetItemNames() = 0;
    virtual std::string GetAuxiliaryName() = 0;
    virtual const MappingTools::Mapping& GetMapping() = 0;
    virtual bool IsMidiAssignable() = 0;
    virtual bool IsMappable() = 0;
    virtual bool IsAutomatable() = 0;
    virtual bool GetOptionBit() = 0;
    virtual bool SetsPresetModified() = 0;
    virtual bool IsData() = 0;
    virtual bool BeginEdit() = 0;
    virtual bool EndEdit() = 0;
    virtual bool SelectForAssignment(bool inUnassign) = 0;
    virtual void SetData(const std::pair<const void*, std::uint64_t>& inData, bool inNotify) = 0;
    virtual void SetValue(bool inNotify, float inValue) = 0;
    // Bool and float convert silently into each other: the swapped order must not compile.
    void SetValue(float inValue, bool inNotify) = delete;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
