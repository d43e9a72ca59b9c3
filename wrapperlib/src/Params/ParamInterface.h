/*
 * An abstract contract through which code such as ParamMappingMgr follows and reads a parameter
 * without knowing its concrete class.
 */
#pragma once

#include <cstdint>
#include <string>

namespace Corvane::WrapperLib {

class IParamListener;
class ParamValue;

// What the edit controller hands out of a parameter object: its value, identity, default and
// listeners.
class ParamInterface
{
public:
    virtual ~ParamInterface() = default;

    // The pointer and reference forms are separate overloads; ParamMappingMgr passes this and so
    // gets the pointer form.
    virtual void AddListener(IParamListener* inListener) = 0;
    virtual bool RemoveListener(IParamListener* inListener) = 0;
    // The reference is not const, so a caller can alter the value without going through
    // SetValueVirtual and its reason.
    virtual ParamValue& GetValue() = 0;
    virtual const std::string& GetName() const = 0;
    virtual uint32_t GetId() const = 0;
    virtual float GetDefaultValue() const = 0;
    virtual bool IsDiscrete() const = 0;
    virtual std::size_t GetItemCount() const = 0;
    virtual void NotifyListeners(uint32_t inReason) = 0;
    virtual void AddListener(IParamListener& inListener) = 0;
    virtual bool RemoveListener(IParamListener& inListener) = 0;
    virtual void SetValueVirtual(const ParamValue& inValue, uint32_t inReason) = 0;
    virtual void SetName(const std::string& inName) = 0;
    virtual void SetDefaultValue(float inDefault) = 0;
    virtual void NotifyListenersWithValue(const ParamValue& inValue, uint32_t inReason) = 0;
};

} // namespace Corvane::WrapperLib
