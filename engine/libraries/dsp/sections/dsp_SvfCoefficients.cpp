/*
 * Maps a biquad with a0 = 1 onto the recurrence of SmoothedSvf::step in closed form, keeping no
 * state between calls. The denominator terms a1 and a2 alone fix c0 to c3, which move the two
 * states; c4 to c6 bring in b0 to b2 and mix the input and the states into the output.
 */
#include "engine/libraries/dsp/sections/dsp_SvfCoefficients.h"

#include "engine/libraries/core/core_Assertion.h"
#include "engine/libraries/dsp/filter_design/dsp_IIRToolsImpl.h"

#include <cmath>

namespace dsp
{

namespace
{
// The conversion reports under the design tools' name, where it belongs with the other checks.
constexpr core::ScrambleKey kReportKey = core::makeScrambleKey(0x53564643u);
constexpr char kSourceFile[] = "libraries/dsp/filter_design/dsp_IIRToolsImpl";
} // namespace

bool computeSvfCoefficients(const double* inDfCoefficients, double* outSvfCoefficients)
{
    if (!checkBuffer(inDfCoefficients, IIRBase<2>::kNumCoefficients))
        CORE_REPORT_DESIGN_CHECK(473, "dsp::checkBuffer(inDfCoefficients, IIRBase<2>::kNumCoefficients)");

    const double b0 = inDfCoefficients[0];
    const double b1 = inDfCoefficients[1];
    const double b2 = inDfCoefficients[2];
    const double a0 = inDfCoefficients[3];
    const double a1 = inDfCoefficients[4];
    const double a2 = inDfCoefficients[5];
    if (a0 != 1.0)
        return false;

    // a1^2 - (1 + a2)^2: zero for a pole at z = 1 or z = -1.
    const double d = a1 * a1 - 1.0 - 2.0 * a2 - a2 * a2;
    // d factors as (a1 - 1 - a2)(a1 + 1 + a2), and both factors are divisors further down.
    if (d == 0.0)
        return false;

    // With a1 = a2 = 0 this gives g = 1, r = -2 and c0 = -0.25; b0 = 1 with b1 = b2 = 0 then gives
    // c4 = 1 and c5 = c6 = 0, a plain wire.
    const double g = std::sqrt((-1.0 - a1 - a2) / (a1 - 1.0 - a2));
    const double r = 2.0 * g * (a2 - 1.0) / (a1 + 1.0 + a2);

    const double c0 = -g / (1.0 - g * (r - g));
    outSvfCoefficients[0] = c0;
    outSvfCoefficients[1] = -2.0 * (r - g) * c0;
    outSvfCoefficients[2] = -g * c0;
    outSvfCoefficients[3] = 2.0 * c0;
    outSvfCoefficients[4] = (b1 - b0 - b2) / (a1 - 1.0 - a2);
    outSvfCoefficients[5] = (2.0 * g / d) * (a1 * b2 + 2.0 * a2 * b0 - a1 * b0 + b1 - a2 * b1 - 2.0 * b2);
    outSvfCoefficients[6] = (2.0 / d) * (a1 * b2 + a1 * b0 - b1 - a2 * b1);
    return true;
}

} // namespace dsp
