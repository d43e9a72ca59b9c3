#pragma once

#include "engine/model/drennikv_ModelCoefficients.h"
#include "engine/model/drennikv_ModelStages.h"
#include "engine/model/drennikv_ModelState.h"

namespace drennikv
{

// Fraction of the remaining distance by which the effect and equaliser crossfades move per
// sample, and the share below which a fading mix is taken as gone.
constexpr double kMixRate = 0.001;
constexpr double kMixFloor = 0.0001;

// One block of 1 or 2 channels of at most 32 samples through the model, wrapped in the effect
// crossfade with the dry input. Leaves each channel's meter in the state. The stages run on the
// kernels of one instruction-set level.
void processModel(const double* const* inChannels, double* const* outChannels, int inNumSamples,
                  int inNumChannels, const ModelCoefficients& inCoefficients, ModelState& ioState,
                  const StageKernels& inKernels);

// The chain itself, from the noise floor to the output matrix.
void processChannels(const double* const* inChannels, double* const* outChannels, int inNumSamples,
                     int inNumChannels, const ModelCoefficients& inCoefficients, ModelState& ioState,
                     const StageKernels& inKernels);

// The meter of a block, 0 to 1, from its largest and smallest samples: the peak magnitude on the
// meter's scale.
double meterOfExtremes(double inLargest, double inSmallest);

} // namespace drennikv
