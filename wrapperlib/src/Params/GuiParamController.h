#pragma once

#include "wrapperlib/src/Params/IParamListener.h"

#include <cstdint>

namespace Corvane::WrapperLib {

class IParamManager;
class ParamValue;

// Binds a GUI control to one parameter: registered with the parameter manager from construction
// to destruction, it edits through the manager and ignores the changes it made itself.
class GuiParamController : public IParamListener
{
public:
    GuiParamController(IParamManager& inManager, uint32_t inParamId, uint64_t inExtra);
    ~GuiParamController() override;

    GuiParamController(const GuiParamController&) = delete;
    GuiParamController& operator=(const GuiParamController&) = delete;

    void OnParamChanged(uint32_t inParamId, const ParamValue& inValue, uint32_t inReason) override;
    virtual void OnValueChanged(const ParamValue& inValue) = 0;
    virtual void OnValueNotified(const ParamValue& inValue);

    // Re-binds to another parameter; the handle stays.
    void SetParamId(uint32_t inNewId);
    void SetValue(const ParamValue& inValue);
    void BeginEdit();
    void EndEdit();

    uint32_t GetParamId() const { return mParamId; }
    uint32_t GetHandle() const { return mHandle; }
    uint64_t GetExtra() const { return mExtra; }

protected:
    IParamManager& mManager;
    uint32_t mParamId;
    uint32_t mHandle;
    uint64_t mExtra;
};

} // namespace Corvane::WrapperLib
