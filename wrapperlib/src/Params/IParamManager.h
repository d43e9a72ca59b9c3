#pragma once

#include <cstdint>
#include <string>

namespace juce {
class Component;
}

namespace Corvane::JuceCorvaneLib {
class IMidiAssignmentManager;
}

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

    // The controller's MIDI assignment store; null where there is none.
    virtual JuceCorvaneLib::IMidiAssignmentManager* GetMidiAssignmentManager() { return nullptr; }
    // The parameter a GUI control picked for MIDI learn (the MIDI side of the controller).
    virtual void SetLastSelectedParameterId(uint32_t /*inParamId*/, bool /*inUnassign*/,
                                            juce::Component* /*inOwner*/)
    {
    }
    // Told to the editor's view after a notifying change and around edits; nothing without one.
    virtual void NotifyViewParamChanged(uint32_t /*inParamId*/, juce::Component* /*inOwner*/) {}
    virtual void NotifyViewBeginEdit(uint32_t /*inParamId*/, juce::Component* /*inOwner*/) {}
    virtual void NotifyViewEndEdit(uint32_t /*inParamId*/, juce::Component* /*inOwner*/) {}

    // A new change reason on every call, for an object that writes values under its own name
    // (a samples manager): taken from the same counter as the listener handles, so never a fixed
    // reason and never a handle given out before.
    virtual uint32_t GetNextUniqueId() = 0;

    // Slot 0's reserved parameters by their index in the reserved tables. The first answers null
    // for an entry the product does not define; the other two throw std::out_of_range naming it.
    virtual BaseParameter* GetInternalParamInterfaceByIndex(uint32_t inReservedIndex);
    virtual BaseParameter& GetReservedInternalParamInterface(uint32_t inReservedIndex);
    virtual BaseParameter& GetReservedVstParamInterface(uint32_t inReservedIndex);
};

} // namespace Corvane::WrapperLib
