#include "engine/libraries/dsp/cells/shapers/dsp_TRK.h"

#include "engine/libraries/core/core_Assertion.h"
#include "engine/libraries/dsp/dsp_Decibels.h"

#include <algorithm>

namespace dsp
{

namespace
{
constexpr auto kReportKey = core::makeScrambleKey(0x7e4b1c3fu);
constexpr char kSourceFile[] = "libraries/dsp/cells/shapers/dsp_TRK";
} // namespace

static_assert(sizeof(TRK::Coefficients) == TRK::kNumCoefficients * sizeof(double), "nine packed doubles");

void TRK::computeCoefficients(double* outCoefficients, double inThresholdDb, double inSlope, double inKneeWidth,
                              double inInputGainDb, double inOutputGainDb)
{
    const double threshold = linearFromDb(inThresholdDb);
    const double kneeStart = std::max(0.0, threshold - inKneeWidth * threshold);
    // 2 L - kneeStart keeps the knee centred on L when its lower end is clamped at 0.
    const double kneeEnd = std::min(2.0 * threshold - kneeStart, threshold + inKneeWidth * threshold);
    CORE_CHECK_DESIGN((kneeEnd - kneeStart > 0.0), 73, "kneeEnd - kneeStart > 0");
    const double kneeA = (inSlope - 1.0) / (2.0 * (kneeEnd - kneeStart));
    const double kneeB = 1.0 - 2.0 * kneeA * kneeStart;

    outCoefficients[0] = linearFromDb(inInputGainDb);
    outCoefficients[1] = linearFromDb(inOutputGainDb);
    outCoefficients[2] = inSlope;
    outCoefficients[3] = (1.0 - inSlope) * threshold;
    outCoefficients[4] = kneeStart;
    outCoefficients[5] = kneeEnd;
    outCoefficients[6] = kneeA;
    outCoefficients[7] = kneeB;
    outCoefficients[8] = (1.0 - kneeB - kneeA * kneeStart) * kneeStart;
}

} // namespace dsp
