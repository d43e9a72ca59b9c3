#pragma once

#include <cstdint>
#include <string>

namespace Corvane::WrapperLib {

class BaseParameter;
class IParamListener;
class IParametersModifier;
class ParamValue;

// The edit controller's parameter manager, as GUI controls and parameter actions reach it.
class IParamManager
{
public:
    virtual ~IParamManager() = default;

    // Adds the listener to the parameter and returns a new handle, which the listener passes as
    // the change reason of its own edits.
    virtual uint32_t RegisterController(uint32_t inParamId, IParamListener* inListener) = 0;
    virtual void UnregisterController(uint32_t inParamId, IParamListener* inListener) = 0;
    virtual void ChangeRegisteredController(IParamListener* inListener, uint32_t inOldId, uint32_t inNewId) = 0;

    // The parameter object of a global id; std::out_of_range when there is none.
    virtual BaseParameter& GetParamInterface(uint32_t inParamId) = 0;

    // A value from a GUI control or another editor of the parameter (message thread only).
    virtual bool SetParamFromX(uint32_t inReason, uint32_t inParamId, const ParamValue& inValue) = 0;

    // The host's edit gesture of a parameter.
    virtual void BeginEdit(uint32_t inReason, uint32_t inParamId) = 0;
    virtual void EndEdit(uint32_t inReason, uint32_t inParamId) = 0;

    virtual void SetParamName(uint32_t inParamId, const std::string& inName) = 0;
    // The title the host shows for the parameter (a mapping source shows its target's name).
    virtual void SetParamTitle(uint32_t inParamId, const std::string& inTitle) = 0;
    virtual void SetParamDefault(uint32_t inParamId, float inDefault) = 0;

    // The controller as parameters modifier: descriptors and float access to any parameter.
    virtual IParametersModifier& GetParametersModifier() = 0;

    // True when the controller's preset manager exists and is loading a preset.
    virtual bool IsPresetLoading() const = 0;
};

} // namespace Corvane::WrapperLib
