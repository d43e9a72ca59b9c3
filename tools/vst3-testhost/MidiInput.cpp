/*
 * Asks the edit controller which parameter a MIDI controller change belongs to and sets that
 * parameter's normalised value.
 */
#include "tools/vst3-testhost/MidiInput.h"

#include "pluginterfaces/base/funknown.h"

namespace Vst3TestHost
{

using namespace Steinberg;

bool SendControllerChange(Vst::IEditController& inController, const ControllerChange& inChange, Vst::ParamID* outId)
{
    FUnknownPtr<Vst::IMidiMapping> mapping(&inController);
    Vst::ParamID id = Vst::kNoParamId;
    if (!mapping ||
        mapping->getMidiControllerAssignment(inChange.mBus, inChange.mChannel, inChange.mController, id) != kResultTrue)
        return false;
    // Written before the value is set, so the id is reported even if setParamNormalized then
    // fails.
    if (outId)
        *outId = id;
    return inController.setParamNormalized(id, inChange.mValue) == kResultOk;
}

}  // namespace Vst3TestHost
