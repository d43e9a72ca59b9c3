#pragma once

namespace dsp
{

// Converts a biquad (b0, b1, b2, a0, a1, a2) into the seven coefficients of SmoothedSvf, with
// the same transfer function to rounding. False, with nothing written, for a biquad that has no
// state-variable form: a0 is not 1, or a pole lies at z = 1 or z = -1.
[[nodiscard]] bool computeSvfCoefficients(const double* inDfCoefficients, double* outSvfCoefficients);

} // namespace dsp
