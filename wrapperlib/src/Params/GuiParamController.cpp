/*
 * Registers a control with the parameter manager and uses the handle it gets back as the reason of
 * its edits. When such an edit returns through OnParamChanged, the matching reason stops it there.
 */
#include "wrapperlib/src/Params/GuiParamController.h"

#include "wrapperlib/src/Params/ChangeReason.h"
#include "wrapperlib/src/Params/IParamManager.h"

namespace Corvane::WrapperLib {

GuiParamController::GuiParamController(IParamManager& inManager, uint32_t inParamId, uint64_t inExtra)
    : mManager(inManager), mParamId(inParamId), mHandle(0), mExtra(inExtra)
{
    mHandle = mManager.RegisterController(mParamId, this);
}

GuiParamController::~GuiParamController()
{
    // The manager reports a parameter that is gone through an assertion, which may throw.
    try
    {
        mManager.UnregisterController(mParamId, this);
    }
    catch (...)
    {
    }
}

void GuiParamController::OnParamChanged(uint32_t inParamId, const ParamValue& inValue, uint32_t inReason)
{
    if (inReason == mHandle || inParamId != mParamId)
        return;
    // A value that is only shown takes its own path, which does nothing unless a subclass
    // overrides OnValueNotified.
    if (inReason == ChangeReason::kNotifyOnly)
        OnValueNotified(inValue);
    else
        OnValueChanged(inValue);
}

void GuiParamController::OnValueNotified(const ParamValue& /*inValue*/) {}

void GuiParamController::SetParamId(uint32_t inNewId)
{
    if (inNewId == mParamId)
        return;
    // The manager needs the old id to find the registration, so mParamId changes afterwards; if
    // the call throws, the old id stays.
    mManager.ChangeRegisteredController(this, mParamId, inNewId);
    mParamId = inNewId;
}

void GuiParamController::SetValue(const ParamValue& inValue)
{
    mManager.SetParamFromX(mHandle, mParamId, inValue);
}

void GuiParamController::BeginEdit()
{
    mManager.BeginEdit(mHandle, mParamId);
}

void GuiParamController::EndEdit()
{
    mManager.EndEdit(mHandle, mParamId);
}

} // namespace Corvane::WrapperLib
