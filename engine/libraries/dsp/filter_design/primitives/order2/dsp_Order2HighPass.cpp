/*
 * Designs a second-order high-pass with an adjustable DC floor, first as an analog section fitted
 * to a lifted textbook response, then as a digital one matched to that section at warped
 * frequencies. The digital design runs the analog one at unit gain, fits either its resonance peak
 * or four points, and applies the gain after the bilinear transform. If a solver finds no
 * solution, the naive high-pass replaces the result.
 */
#include "engine/libraries/dsp/filter_design/primitives/order2/dsp_Order2HighPass.h"

#include "engine/libraries/core/core_Assertion.h"
#include "engine/libraries/dsp/dsp_Decibels.h"
#include "engine/libraries/dsp/filter_design/dsp_MatchingSolvers.h"
#include "engine/libraries/dsp/filter_design/primitives/order2/dsp_Order2HighPassNaive.h"

#include <algorithm>
#include <cmath>

namespace dsp
{

namespace
{

constexpr auto kReportKey = core::makeScrambleKey(0x4d9e2b17u);
constexpr char kSourceFile[] = "libraries/dsp/filter_design/primitives/order2/dsp_Order2HighPass";

constexpr double kPeakFitQ = 0.7171067811865476;      // 1/sqrt(2) + 0.01
constexpr double kDigitalPeakQ = 0.8071067811865476;  // 1/sqrt(2) + 0.1
constexpr double kNoMatchingFloor = 0.98;
constexpr double kSmallestFirstOrder = 1e-08;
constexpr double kMinimumPhaseTolerance = 1.e-7;

// Flat-enough floors: (1 - k) below the limit counts as no high-pass, the limit growing with
// the corner frequency.
bool isNearlyFlat(double inOmega, double inDistance)
{
    return inDistance < 1e-10 || (inOmega > 125663.70614359173 && inDistance < 1e-06) ||
           (inOmega > 251327.41228718346 && inDistance < 0.01) || (inOmega > 376991.1184307752 && inDistance < 0.1);
}

// The textbook high-pass magnitude lifted from [0, 1] onto [k, 1], squared.
double liftedTarget(double inX, double inOmega, double inQ, double inK)
{
    const double omega2 = inOmega * inOmega;
    const double highPass = inX * inX / (inX * inX + omega2 * omega2 + (1.0 / (inQ * inQ) - 2.0) * inX * omega2);
    const double lifted = std::sqrt(highPass) * (1.0 - inK) + inK;
    return lifted * lifted;
}

double sign(double inValue)
{
    return inValue > 0.0 ? 1.0 : (inValue < 0.0 ? -1.0 : 0.0);
}

// Squared frequency of the highest stationary point of an analog section's magnitude, or 0.
double highestStationaryPoint(const double* inAnalog)
{
    const double b2 = inAnalog[0], b1 = inAnalog[1], b0 = inAnalog[2];
    const double a2 = inAnalog[3], a1 = inAnalog[4], a0 = inAnalog[5];
    const double nb = b1 * b1 - 2.0 * b2 * b0;
    const double da = a1 * a1 - 2.0 * a2 * a0;
    // Setting the derivative of the squared magnitude to zero leaves a x^2 + b x + e = 0 in the
    // squared frequency x.
    const double a = b2 * b2 * da - a2 * a2 * nb;
    const double b = 2.0 * (b2 * b2 * a0 * a0 - b0 * b0 * a2 * a2);
    const double e = a0 * a0 * nb - b0 * b0 * da;
    const double discriminant = b * b - 4.0 * a * e;
    if (!(discriminant >= 0.0))
        return 0.0;
    // Adding the root with the sign of b avoids cancellation; the roots are then h / a and e / h.
    // With a = 1, b = -5 and e = 4, h is 4 and the roots are 4 and 1. In the inner maxima 0.0
    // comes first, so a NaN quotient yields 0.
    const double h = -(b + sign(b) * std::sqrt(discriminant)) / 2.0;
    return std::max(std::max(0.0, e / h), std::max(0.0, h / a));
}

} // namespace

void Order2HighPass::computeAnalogCoefficients(const Parameters& inParameters, double* outCoefficients)
{
    const double g = linearFromDb(inParameters.gainDb);
    const double omega = 2.0 * M_PI * inParameters.frequency;
    const double q = inParameters.q;
    const double k = inParameters.dcGain;
    const double distance = 1.0 - k;

    // These starting values serve a nearly flat design as they are: numerator and denominator then
    // differ just by the factor k in the last term.
    double d1Squared = omega * omega, d2Squared = omega * omega, w = omega * omega;
    if (!isNearlyFlat(omega, distance))
    {
        const double x1 = 4.0 * omega * omega;
        const double x2 = omega * omega;
        // The offset of 0.001 keeps the lowest point above zero frequency when k is 0.
        const double x3 = (0.001 + k) * omega * (0.001 + k) * omega;
        bool solved = matchOrder2FloorThreePoints(k, x1, liftedTarget(x1, omega, q, k), x2,
                                                  liftedTarget(x2, omega, q, k), x3, liftedTarget(x3, omega, q, k),
                                                  d1Squared, d2Squared, w);
        if (solved && q > kPeakFitQ)
        {
            // Also fit the textbook peak, blended in as Q grows.
            const double xp = 2.0 * omega * omega / (2.0 - 1.0 / (q * q));
            const double mp = std::pow(q * q * q * q / (q * q - 0.25), distance);
            double peakD1Squared = 0.0, peakD2Squared = 0.0, peakW = 0.0;
            solved = matchOrder2FloorExtremumAndUnityPoint(k, xp, mp, xp / 2.0, peakD1Squared, peakD2Squared, peakW);
            // The weight starts near 0.026 at the threshold, so the design hardly jumps there, is
            // 0.49 at Q = 0.9 and reaches 1 from Q = 1.1 on.
            const double t = (std::min(q, 1.1) - 0.707) / 0.3930000000000001;
            if (solved)
            {
                d1Squared = t * peakD1Squared + (1.0 - t) * d1Squared;
                d2Squared = t * peakD2Squared + (1.0 - t) * d2Squared;
                w = t * peakW + (1.0 - t) * w;
            }
        }
        if (!solved)
        {
            Order2HighPassNaive::computeAnalogCoefficients({inParameters.frequency, q, inParameters.gainDb},
                                                           outCoefficients);
            return;
        }
    }

    if (d1Squared < 0.0)
        CORE_REPORT_DESIGN_CHECK(141, "d1Squared >= 0");
    if (d2Squared < 0.0)
        CORE_REPORT_DESIGN_CHECK(142, "d2Squared >= 0");
    outCoefficients[0] = g;
    outCoefficients[1] = g * std::sqrt(d1Squared);
    // The factor k sets the DC gain to g * k, while the gain at high frequencies is g.
    outCoefficients[2] = g * k * w;
    outCoefficients[3] = 1.0;
    outCoefficients[4] = std::sqrt(d2Squared);
    outCoefficients[5] = w;
    CORE_CHECK_DESIGN(checkBuffer(outCoefficients, kNumAnalogCoefficients), 152,
                      "dsp::checkBuffer(outCoefficients, kNumAnalogCoefficients)");
}

void Order2HighPass::computeDigitalCoefficients(const Parameters& inParameters, double* outCoefficients,
                                                double* outAnalogCoefficients, double inSampleRate)
{
    const double fs = inSampleRate;
    const double k = inParameters.dcGain;
    const double g = linearFromDb(inParameters.gainDb);
    const Order2HighPassNaive::Parameters naive{inParameters.frequency, inParameters.q, inParameters.gainDb};

    if (!(fs > 0.0))
    {
        CORE_REPORT_DESIGN_CHECK(168, "inSampleRate > 0");
        // No usable rate: the naive design writes a flat section of the gain.
        Order2HighPassNaive::computeDigitalCoefficients(naive, outCoefficients, outAnalogCoefficients, fs);
        return;
    }
    if (inParameters.frequency > 2.0 * fs)
        CORE_REPORT_DESIGN_CHECK(183, "inParameters.frequency <= 2 * inSampleRate");

    Parameters unitGain = inParameters;
    unitGain.gainDb = 0.0;
    computeAnalogCoefficients(unitGain, outAnalogCoefficients);
    const double* p = outAnalogCoefficients;
    const auto magnitude = [p](double inOmega) { return analogMagnitudeSquared<2>(p, inOmega); };
    const auto warped = [fs](double inOmega) {
        const double value = warpFrequency(inOmega, fs);
        return value * value;
    };

    double c = 0.0, d1Squared = 0.0, d2Squared = 0.0, w = 0.0;
    // With so high a floor the analog section is taken over unmatched. It is normalised by p[3],
    // and the first-order terms are squared because the common code below takes their roots.
    if (k >= kNoMatchingFloor)
    {
        c = p[0] / p[3];
        d1Squared = (p[1] / p[3]) * (p[1] / p[3]);
        d2Squared = (p[4] / p[3]) * (p[4] / p[3]);
        w = p[5] / p[3];
    }
    else
    {
        const double xe = highestStationaryPoint(p);
        const double wt = 2.84 * fs;
        const bool resonant = inParameters.q > kDigitalPeakQ;
        if (resonant && xe > 0.0 && xe < wt * wt)
        {
            const double se = std::sqrt(xe);
            const double sl = 0.005 * se;
            // The third point keeps away from the peak. At 48 kHz wt is 21696 Hz: a peak at 1000
            // Hz is paired with wt, one at 10000 Hz with 300 Hz.
            const double s3 = se > 0.2 * wt ? 0.03 * se : wt;
            if (!matchOrder2FloorExtremumAndTwoPoints(warped(se), magnitude(se), warped(sl), magnitude(sl),
                                                      warped(s3), magnitude(s3), k, d1Squared, d2Squared, w, c))
            {
                CORE_REPORT_DESIGN_CHECK(234, "peak matching of the high-pass has a solution");
                // The naive design receives gainDb itself and rewrites both arrays, so this path
                // returns before the gain is applied below.
                Order2HighPassNaive::computeDigitalCoefficients(naive, outCoefficients, outAnalogCoefficients, fs);
                return;
            }
        }
        else
        {
            double sa = 0.0, sb = 0.0, sc = 0.0;
            if (resonant && xe > 1.0 && std::sqrt(xe) < 3.1344 * fs)
            {
                // The peak lies between the fitted band and Nyquist.
                sa = std::min(2.9919 * fs, std::sqrt(xe));
                sb = 2.5645 * fs;
                sc = 0.4 * 2.5645 * fs;
            }
            else
            {
                const double st = std::min(wt, 2.0 * M_PI * inParameters.frequency);
                // v stays below 1 because k is below 0.98 here, which keeps the points apart and
                // in descending order. For k = 0 they are wt, 0.316 * st and 0.1 * st.
                const double v = 0.9 * k + 0.1;
                sa = wt;
                sb = std::sqrt(v) * st;
                sc = v * st;
            }
            const double sd = 0.005 * sc;
            if (!matchOrder2FloorFourPoints(k, warped(sa), magnitude(sa), warped(sb), magnitude(sb), warped(sc),
                                            magnitude(sc), warped(sd), magnitude(sd), d1Squared, d2Squared, w, c))
            {
                Order2HighPassNaive::computeDigitalCoefficients(naive, outCoefficients, outAnalogCoefficients, fs);
                return;
            }
        }
    }

    // The lower limit keeps the poles off the imaginary axis. It also replaces the NaN root of a
    // negative square, since std::max returns its first argument when the comparison fails.
    const double d1 = std::max(kSmallestFirstOrder, std::sqrt(d1Squared));
    const double d2 = std::max(kSmallestFirstOrder, std::sqrt(d2Squared));
    const double section[kNumAnalogCoefficients] = {c, d1, k * w, 1.0, d2, w};
    bilinearTransform<2>(section, outCoefficients, fs);
    outCoefficients[0] *= g;
    outCoefficients[1] *= g;
    outCoefficients[2] *= g;
    // p points at this array and the magnitudes above were read through it, so the gain may go in
    // only now.
    outAnalogCoefficients[0] *= g;
    outAnalogCoefficients[1] *= g;
    outAnalogCoefficients[2] *= g;

    DigitalIIRTools<2>::reflectIntoUnitCircle(outCoefficients);

    CORE_CHECK_DESIGN(checkBuffer(outCoefficients, kNumCoefficients), 308,
                      "dsp::checkBuffer(outCoefficients, kNumCoefficients)");
    CORE_CHECK_DESIGN(DigitalIIRTools<2>::isStable(outCoefficients), 309,
                      "DigitalIIRTools<2>::isStable(outCoefficients)");
    CORE_CHECK_DESIGN(DigitalIIRTools<2>::isAlmostMinimumPhase(outCoefficients, kMinimumPhaseTolerance), 310,
                      "DigitalIIRTools<2>::isAlmostMinimumPhase(outCoefficients, 1.e-7)");
}

} // namespace dsp
