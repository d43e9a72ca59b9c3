#pragma once

// The host's MIDI input as a VST3 host delivers it to an edit controller: a controller change on
// a channel of an event input bus becomes the value of the parameter the controller maps it to
// (IMidiMapping), given to the controller with setParamNormalized. A host also passes that
// value to the audio component in its next process call; tests that render do so through
// RenderRequest::mAutomation.

#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"

namespace Vst3TestHost
{

struct ControllerChange
{
    Steinberg::int32 mBus = 0;
    Steinberg::int16 mChannel = 0;  // 0 to 15
    Steinberg::Vst::CtrlNumber mController = 0;
    double mValue = 0.0;  // normalised: the 7-bit value / 127
};

// False when the controller has no MIDI mapping or maps the change to no parameter; outId is the
// parameter the value went to.
bool SendControllerChange(Steinberg::Vst::IEditController& inController, const ControllerChange& inChange,
                          Steinberg::Vst::ParamID* outId = nullptr);

}  // namespace Vst3TestHost
