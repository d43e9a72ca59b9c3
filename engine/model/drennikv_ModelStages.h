#pragma once

#include "engine/libraries/core/core_SimdLevel.h"
#include "engine/model/drennikv_ModelCoefficients.h"
#include "engine/model/drennikv_ModelState.h"

namespace drennikv
{

// Smoothing per sample of the equaliser's sections, and of the circuit side chain and the
// transformer pre-filter.
constexpr double kEqualiserSmoothing = 0.005;
constexpr double kSlowSmoothing = 0.001;

// Sections 1 to 12 of one channel's equaliser: shelves, bells, a fixed clip, the high-pass
// sections (pass-through when it is off) and a fixed low-pass.
void processEqualiser(const double* inSamples, double* outSamples, int inNumSamples,
                      const ModelCoefficients& inCoefficients, ModelState& ioState, int inChannel);

// The mildly non-linear gain stage with asymmetric clipping, on every channel.
void processCircuit(const double* const* inChannels, double* const* outChannels, int inNumSamples,
                    int inNumChannels, const ModelCoefficients& inCoefficients, ModelState& ioState);

// Pre-filter, saturating leaky flux integrator and differentiator, on every channel.
void processTransformer(const double* const* inChannels, double* const* outChannels, int inNumSamples,
                        int inNumChannels, const ModelCoefficients& inCoefficients, ModelState& ioState);

// The stages of both channels at one instruction-set level, each giving what the scalar level
// gives: one channel at a time in double precision (the reference), the channels in the lanes of
// a pair (SSE2), or the equaliser's sections as a wavefront over four lanes (AVX2) or eight (AVX-512).
struct StageKernels
{
    // Steps 1 to 3 on every channel: noise floor, input matrix, drive and input coupling.
    void (*mInputPath)(const double* const* inChannels, double* const* outChannels, int inNumSamples,
                       int inNumChannels, const ModelCoefficients& inCoefficients, ModelState& ioState);
    // processEqualiser on both channels, each from its own row to its own row.
    // The wavefront kernels leave the sections in the state's lane image between blocks.
    void (*mEqualiserPair)(const double* const* inChannels, double* const* outChannels, int inNumSamples,
                           const ModelCoefficients& inCoefficients, ModelState& ioState);
    // The sections back from the lane image into the channels, where they were left there: before
    // anything else runs or reads them (one channel's equaliser alone, another level).
    void (*mEqualiserToSections)(const ModelCoefficients& inCoefficients, ModelState& ioState);
    // processCircuit followed by processTransformer, on every channel.
    void (*mCircuitAndTransformer)(const double* const* inChannels, double* const* outChannels, int inNumSamples,
                                   int inNumChannels, const ModelCoefficients& inCoefficients, ModelState& ioState);
    // Steps 7 to 9 on every channel: meters, compensation and output matrix.
    void (*mOutputPath)(const double* const* inChannels, double* const* outChannels, int inNumSamples,
                        int inNumChannels, const ModelCoefficients& inCoefficients, ModelState& ioState);
};

// The kernels of a level this processor supports (core::isSimdLevelSupported).
const StageKernels& stageKernels(core::SimdLevel inLevel);

} // namespace drennikv
