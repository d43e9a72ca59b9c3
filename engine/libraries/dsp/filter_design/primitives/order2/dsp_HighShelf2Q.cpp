/*
 * Designs a second-order high shelf in two stages: an analog prototype is fitted to constant-Q
 * shelves, one per side of the transition, and its response is then matched near Nyquist before
 * the bilinear transform. The analog stage hands over up to two squared anchor frequencies, which
 * decide the frequencies DigitalMatch fits. Matching runs on a prototype of unit output gain, so
 * the output gain is multiplied into both coefficient sets afterwards. When an analog fit has no
 * real solution a flat section takes its place, and when a digital match has none the plain
 * transform of the prototype remains.
 */
#include "engine/libraries/dsp/filter_design/primitives/order2/dsp_HighShelf2Q.h"

#include "engine/libraries/core/core_Assertion.h"
#include "engine/libraries/dsp/dsp_Decibels.h"
#include "engine/libraries/dsp/filter_design/dsp_MatchingSolvers.h"

#include <algorithm>
#include <cmath>

namespace dsp
{

namespace
{

constexpr auto kReportKey = core::makeScrambleKey(0x2f5e1f2au);
constexpr char kSourceFile[] = "libraries/dsp/filter_design/primitives/order2/dsp_HighShelf2Q";

constexpr double kMaxShapeGainDb = 24.0;
constexpr double kZeroGainDb = 1e-05;
constexpr double kAnalogFlatGain = 1.0000000001;
constexpr double kDigitalFlatGain = 1.0001;
// Below this gain (0.17 dB) the four-point rule's points crowd together (they are spaced by the
// gain) on a response that differs from unity by less than its equations amplify the rounding
// of: the solution is noise, or has no real root (a shelf of 0.001 dB came out 3 dB wrong). The
// plain transform stays instead, within 0.2 % of the gain of the prototype for the engine's low
// shelves at 44.1 kHz and above.
constexpr double kFourPointLeastGain = 1.02;
constexpr double kPlainCornerFraction = 0.0011;
// constantQShelfExtrema divides by 2Q^2 - 1, so the upper extremum runs off to infinity as Q falls
// to 1/sqrt(2). The margin of 0.05 keeps that divisor at 0.146 or more wherever an extremum is
// fitted.
constexpr double kExtremumQ = 0.7571067811865476;  // 1/sqrt(2) + 0.05
constexpr double kResonantQ = 0.7071067811865476;  // 1/sqrt(2)
// Both fractions are of the sample rate, so Nyquist is 0.5. At 48 kHz the bands end at 21768 Hz
// and 22853 Hz.
constexpr double kLowerBandFraction = 0.4535;
constexpr double kUpperBandFraction = 0.4761;
constexpr double kUnityTolerance = 1e-05;
constexpr double kCheckTolerance = 1.e-8;

// Shape values common to the analog design and the digital design's tests.
struct ShelfShape
{
    double g;       // |gainDb| capped at 24, 0 below 1e-05
    double a;       // linear gain with its sign
    double aMax;    // linear gain >= 1
};

// A gain of -6 dB gives g = 6, a = 0.501 and aMax = 1.995; +30 dB is capped and gives a = aMax =
// 15.85. Cut and boost share aMax, so the tests on it treat both alike.
ShelfShape shelfShape(double inGainDb)
{
    double g = std::min(std::fabs(inGainDb), kMaxShapeGainDb);
    if (g < kZeroGainDb)
        g = 0.0;
    const double sign = inGainDb > 0.0 ? 1.0 : (inGainDb < 0.0 ? -1.0 : 0.0);
    return {g, linearFromDb(sign * g), linearFromDb(g)};
}

// Squared magnitude of the constant-Q shelf of gain A, pole frequency omega_c and Q at x.
double constantQShelfMagnitude(double inA, double inOmegaC, double inQ, double inX)
{
    const double q = inQ * inQ;
    const double omegaC2 = inOmegaC * inOmegaC;
    const double omegaC4 = omegaC2 * omegaC2;
    const double t = (1.0 - 2.0 * q) * inX * omegaC2;
    return (inA * t + (inA * inA * inX * inX + omegaC4) * q) / ((omegaC4 + inX * inX) * q + t);
}

// The numerator is the denominator times the gain, so the response is the same at every frequency
// while the poles still lie in the left half-plane for a positive inOmegaC.
void writeFlatSection(double inOmegaC, double inOutputGain, double* outCoefficients)
{
    const double flat[HighShelf2Q::kNumAnalogCoefficients] = {
        inOutputGain, inOutputGain * inOmegaC, inOutputGain * inOmegaC * inOmegaC, 1.0, inOmegaC,
        inOmegaC * inOmegaC};
    std::copy(flat, flat + HighShelf2Q::kNumAnalogCoefficients, outCoefficients);
}

// The analog fit proper; false, with the outputs partly written, when its equations have no
// real solution.
bool fitAnalogShelf(const HighShelf2Q::Parameters& inParameters, const ShelfShape& inShape, double inOmega0,
                    double inOmegaC, double inOutputGain, double* outCoefficients, double& outLowAnchor,
                    double& outHighAnchor)
{
    const double a = inShape.a;
    const double aMax = inShape.aMax;
    // This is omegaC^2 / sqrt(a) for either sign of the gain, as constantQShelfExtrema expects.
    // For a cut omegaC^2 is omega0^2 * a and aMax is 1 / a, so a = 0.25 gives 0.5 * omega0^2 both
    // ways.
    const double scale = inOmega0 * inOmega0 / std::sqrt(aMax);
    const double q1 = inParameters.lowSideQ;
    const double q2 = inParameters.highSideQ;
    const auto shelf = [&](double inQ, double inX) { return constantQShelfMagnitude(a, inOmegaC, inQ, inX); };
    const auto extrema = [&](double inQ, double& outLower, double& outUpper) {
        return constantQShelfExtrema(inQ, a, scale, outLower, outUpper);
    };

    double d1Squared = 0.0, d2Squared = 0.0, w = 0.0;
    outLowAnchor = 0.0;
    outHighAnchor = 0.0;
    if (q1 > kExtremumQ && q2 > kExtremumQ)
    {
        // Dip of the low-side shelf and peak of the high-side shelf.
        double x1 = 0.0, y2 = 0.0, unused = 0.0;
        if (!extrema(q1, x1, unused) || !extrema(q2, unused, y2))
            return false;
        const double m1 = shelf(q1, x1);
        const double m2 = shelf(q2, y2);
        double otherExtremum = 0.0;
        // The side with the larger Q fixes its extremum in frequency and magnitude; the other side
        // contributes its magnitude alone. The anchors reported below are the extrema of the
        // constant-Q shelves, so otherExtremum is dropped.
        const bool solved = q2 <= q1 ? matchOrder2ExtremumPair(x1, m1, m2, a, d1Squared, d2Squared, w, otherExtremum)
                                     : matchOrder2ExtremumPair(y2, m2, m1, a, d1Squared, d2Squared, w, otherExtremum);
        if (!solved)
            return false;
        outLowAnchor = x1;
        outHighAnchor = y2;
    }
    else if (q1 >= kExtremumQ)
    {
        // The low side's dip and a far point above it on the high side's shelf.
        double x1 = 0.0, unused = 0.0;
        if (!extrema(q1, x1, unused))
            return false;
        // The distance to the far point depends on the gain: aMax = 2 gives far = 16 and xb = 256
        // * x1, which is 16 times the frequency. The limit of 2000 matters for gains near unity,
        // where the divisor goes to zero, and for large ones.
        const double far = aMax * aMax * aMax * aMax / (aMax - 1.0);
        const double xb = x1 * std::min(far * far, 2000.0);
        const double m1 = shelf(q1, x1);
        double mb = shelf(q2, xb);
        const double a2 = a * a;
        // With a Q2 above 1/sqrt(2) the constant-Q shelf can overshoot its plateau at xb. The
        // target is held at the plateau a^2, so the far point does not ask for a second extremum.
        if ((a2 > 1.0 && mb > a2) || (a2 < 1.0 && mb < a2))
            mb = a2;
        if (!matchOrder2ExtremumAndPoint(x1, m1, xb, mb, a, d1Squared, d2Squared, w))
            return false;
        outLowAnchor = x1;
    }
    else if (q2 >= kExtremumQ)
    {
        // The high side's peak and a far point below it on the low side's shelf.
        double y2 = 0.0, unused = 0.0;
        if (!extrema(q2, unused, y2))
            return false;
        // The reciprocal of the factor used for the low side: aMax = 2 gives near = 1/16 and puts
        // xb at y2 / 256. The clamp below holds the target at the DC level of 1 instead of the
        // plateau.
        const double near = (aMax - 1.0) / (aMax * aMax * aMax * aMax);
        const double xb = y2 * std::max(near * near, 0.0005);
        const double m2 = shelf(q2, y2);
        double mb = shelf(q1, xb);
        const double a2 = a * a;
        if ((a2 > 1.0 && mb < 1.0) || (a2 < 1.0 && mb > 1.0))
            mb = 1.0;
        if (!matchOrder2ExtremumAndPoint(y2, m2, xb, mb, a, d1Squared, d2Squared, w))
            return false;
        // A lone anchor goes into the first slot whichever side it comes from, because
        // computeDigitalCoefficients passes x1 to singleAnchor when x2 is 0.
        outLowAnchor = y2;
    }
    else
    {
        // No extremum worth fitting: two points far on either side, the lower one shaped by
        // the low-side Q and the higher one by the high-side Q.
        const double m = std::max(0.1, a * a);
        const double m4 = m * m * m * m;
        const double xu = inOmega0 * inOmega0 * m4;
        const double xd = inOmega0 * inOmega0 / m4;
        // For a cut m4 is below one, so xu lies below xd and the two Qs trade places. A gain of 2
        // gives m4 = 256 with xu at 16 * omega0; a gain of 0.5 gives m4 = 1/256 with xu at omega0
        // / 16.
        const bool boost = a >= 1.0;
        const double mu = shelf(boost ? q2 : q1, xu);
        const double md = shelf(boost ? q1 : q2, xd);
        w = inOmegaC * inOmegaC;
        if (!matchOrder2TwoPoints(xd, md, xu, mu, a, w, d1Squared, d2Squared))
            return false;
    }

    // Numerator and denominator share w, so the DC gain is exactly inOutputGain and the gain at
    // high frequencies is a times that. The absolute values keep the roots real when a solver
    // returns a negative square.
    outCoefficients[0] = a * inOutputGain;
    outCoefficients[1] = std::sqrt(std::fabs(d1Squared)) * inOutputGain;
    outCoefficients[2] = w * inOutputGain;
    outCoefficients[3] = 1.0;
    outCoefficients[4] = std::sqrt(std::fabs(d2Squared));
    outCoefficients[5] = w;
    return true;
}

// Halving the decibels makes a the square root of the shelf's linear gain. For 12 dB at 1000 Hz, a
// is 1.995, so kLowerCorner gives 1995 Hz, kCentre 1413 Hz and kUpperCorner 1000 Hz. The sign of
// the gain has no influence.
double effectiveFrequency(const HighShelf2Q::Parameters& inParameters)
{
    const double a = linearFromDb(std::max(std::fabs(inParameters.gainDb), 0.0001) / 2.0);
    switch (inParameters.frequencyMode)
    {
    case HighShelf2Q::kLowerCorner:
        return inParameters.frequency * a;
    case HighShelf2Q::kCentre:
        break;
    case HighShelf2Q::kUpperCorner:
        return inParameters.frequency;
    default:
        CORE_REPORT_DESIGN_CHECK(26, "shelf parameters have a design");
        break;
    }
    return inParameters.frequency * std::sqrt(a);
}

// The digital matching of the unit-gain prototype: chooses the match frequencies from the
// prototype's anchors and solves for (c, d1, d2, w). Each rule returns false when the chosen
// solver has no real solution.
class DigitalMatch
{
public:
    DigitalMatch(const double* inPrototype, double inSampleRate, double inOmegaPrime, double inAMax)
        : mPrototype(inPrototype), mSampleRate(inSampleRate), mOmegaA(kLowerBandFraction * 2.0 * M_PI * inSampleRate),
          mOmegaB(kUpperBandFraction * 2.0 * M_PI * inSampleRate), mOmegaPrime(inOmegaPrime), mAMax(inAMax),
          mRoot(std::sqrt(inAMax))
    {
    }

    // Takes squared frequencies with inX1 the lower. Both extrema are fitted if the upper one is
    // inside the band, the lower one with two helper points if it alone is, and four plain points
    // if neither is.
    bool twoAnchors(double inX1, double inX2)
    {
        const double s1 = std::sqrt(inX1);
        const double s2 = std::sqrt(inX2);
        if (s2 < mOmegaB)
            return matchOrder2TwoExtrema(warped(s1), magnitude(inX1), warped(s2), magnitude(inX2), mD1Squared,
                                         mD2Squared, mW, mC);
        if (s1 < mOmegaB)
        {
            // The helper point must not fall onto the anchor, or two equations would nearly
            // coincide. At 48 kHz an anchor at 10000 Hz is paired with 21768 Hz, while one at
            // 21000 Hz is paired with 17414 Hz.
            const double sB = s1 < 0.9 * mOmegaA ? mOmegaA : 0.8 * mOmegaA;
            const double sM = std::min(std::sqrt(s1 * sB), mRoot * s1);
            return extremumAndTwoPoints(s1, sM, sB);
        }
        return fourPoints(std::min(mOmegaA, mOmegaPrime * mRoot), mRoot);
    }

    // An inX of 0 means that there is no anchor and leads to the four-point rule.
    bool singleAnchor(double inX)
    {
        if (inX > 0.0 && inX < mOmegaA * mOmegaA)
        {
            const double s = std::sqrt(inX);
            if (s < mOmegaB)
            {
                // Both helper points lie below the anchor: s at 9000 Hz with aMax = 2 gives 3000
                // Hz and their geometric mean, 5196 Hz.
                const double sL = s / (mAMax + 1.0);
                return extremumAndTwoPoints(s, sL, std::sqrt(s * sL));
            }
            return fourPoints(std::min(mOmegaA, mOmegaPrime * mRoot), mRoot);
        }
        return fourPoints(std::min(mOmegaB, mOmegaPrime * mRoot), mAMax);
    }

    double c() const { return mC; }
    double d1() const { return std::sqrt(std::fabs(mD1Squared)); }
    double d2() const { return std::sqrt(std::fabs(mD2Squared)); }
    double w() const { return mW; }

private:
    double magnitude(double inX) const { return analogMagnitudeSquared<2>(mPrototype, std::sqrt(inX)); }

    double warped(double inOmega) const
    {
        const double value = warpFrequency(inOmega, mSampleRate);
        return value * value;
    }

    // Never fails itself; the squares it gives are taken by their absolute values.
    bool extremumAndTwoPoints(double inStationary, double inFirst, double inSecond)
    {
        matchOrder2ExtremumAndTwoPoints(warped(inStationary), magnitude(inStationary * inStationary), warped(inFirst),
                                        magnitude(inFirst * inFirst), warped(inSecond), magnitude(inSecond * inSecond),
                                        mD1Squared, mD2Squared, mW, mC);
        return true;
    }

    // The points descend from inTop by powers of the divisor: a top of 8000 Hz and a divisor of 2
    // give 8000, 4000, 2000 and, as the geometric mean of the last two, 2828 Hz. A divisor near 1
    // makes them crowd.
    bool fourPoints(double inTop, double inDivisor)
    {
        if (mAMax < kFourPointLeastGain)
            return false;
        const double s0 = inTop;
        const double sA = s0 / inDivisor;
        const double sB = sA / inDivisor;
        const double sC = std::sqrt(sA * sB);
        return matchOrder2FourPoints(warped(s0), magnitude(s0 * s0), warped(sA), magnitude(sA * sA), warped(sB),
                                     magnitude(sB * sB), warped(sC), magnitude(sC * sC), mD1Squared, mD2Squared, mW,
                                     mC);
    }

    const double* mPrototype;
    double mSampleRate;
    double mOmegaA;
    double mOmegaB;
    double mOmegaPrime;
    double mAMax;
    double mRoot;
    double mD1Squared = 0.0;
    double mD2Squared = 0.0;
    double mW = 0.0;
    double mC = 0.0;
};

} // namespace

bool constantQShelfExtrema(double inQ, double inGain, double inScale, double& outLower, double& outUpper)
{
    if (inQ <= kResonantQ)
    {
        CORE_REPORT_DESIGN_CHECK(55, "inQ > 1 / sqrt(2)");
        return false;
    }
    if (inGain <= 0.0)
    {
        CORE_REPORT_DESIGN_CHECK(56, "inGain > 0");
        return false;
    }
    const double q = inQ * inQ;
    const double v = 1.0 / ((2.0 * q - 1.0) * std::sqrt(inGain));
    // The two roots are reciprocal about the scale, (m - r)(m + r) = 1, so both are positive and
    // lie on either side of inScale. For Q = 1 and a gain of 4, v = 0.5, m = 2.5 and r = 2.291,
    // giving 0.209 and 4.791 times the scale.
    const double m = (inGain + 1.0) * q * v;
    const double r = std::sqrt(4.0 * inGain * q + q * q * (inGain - 1.0) * (inGain - 1.0) - inGain) * v;
    outLower = (m - r) * inScale;
    outUpper = (m + r) * inScale;
    return true;
}

double HighShelf2Q::computeEffectiveFrequency(const Parameters& inParameters)
{
    return effectiveFrequency(inParameters);
}

void HighShelf2Q::computeAnalogCoefficients(const Parameters& inParameters, double* outCoefficients)
{
    double lowAnchor = 0.0, highAnchor = 0.0;
    computeAnalogCoefficients(inParameters, outCoefficients, lowAnchor, highAnchor);
}

void HighShelf2Q::computeAnalogCoefficients(const Parameters& inParameters, double* outCoefficients,
                                            double& outLowAnchor, double& outHighAnchor)
{
    const double omega0 = 2.0 * M_PI * inParameters.frequency;
    const double outputGain = linearFromDb(inParameters.outputGainDb);
    const ShelfShape shape = shelfShape(inParameters.gainDb);
    // Lowering the pole frequency for a cut makes its constant-Q shelf the exact inverse of the
    // boost with the same frequency and Q. At -12 dB, a = 0.251 and omegaC = 0.501 * omega0.
    const double omegaC = shape.a < 1.0 ? omega0 * std::sqrt(shape.a) : omega0;

    outLowAnchor = 0.0;
    outHighAnchor = 0.0;
    if (shape.aMax <= kAnalogFlatGain)
    {
        writeFlatSection(omegaC, outputGain, outCoefficients);
    }
    else
    {
        if (!fitAnalogShelf(inParameters, shape, omega0, omegaC, outputGain, outCoefficients, outLowAnchor,
                            outHighAnchor))
        {
            CORE_REPORT_DESIGN_CHECK(256, "shelf parameters have a design");
            // The failed fit may have written part of the outputs, so the section and both anchors
            // are all replaced.
            writeFlatSection(omegaC, outputGain, outCoefficients);
            outLowAnchor = 0.0;
            outHighAnchor = 0.0;
        }
    }

    CORE_CHECK_DESIGN(checkBuffer(outCoefficients, kNumCoefficients), 281,
                      "checkBuffer(outCoefficients, HighShelf2Q::kNumCoefficients)");
    Root zeros[2], poles[2];
    double gain = 0.0;
    DigitalIIRTools<2>::getZerosPolesGain(outCoefficients, zeros, poles, gain);
    if (poles[0].real() > 0.0 || poles[1].real() > 0.0)
        CORE_REPORT_DESIGN_CHECK(282, "analog poles in the left half-plane");
}

void HighShelf2Q::computeDigitalCoefficients(const Parameters& inParameters, double* outCoefficients,
                                             double* outAnalogCoefficients, double inSampleRate)
{
    const double fs = inSampleRate;
    const double outputGain = linearFromDb(inParameters.outputGainDb);

    Parameters prototype = inParameters;
    prototype.frequency = effectiveFrequency(inParameters);
    // The matching compares magnitudes with unity and assumes equal last terms in numerator and
    // denominator, which holds without an output gain. p aliases the caller's analog array, so its
    // scaling has to wait until the end.
    prototype.outputGainDb = 0.0;
    double x1 = 0.0, x2 = 0.0;
    computeAnalogCoefficients(prototype, outAnalogCoefficients, x1, x2);
    const double* p = outAnalogCoefficients;

    // The negated comparison also catches a NaN rate.
    if (!(fs > 0.0))
    {
        CORE_REPORT_DESIGN_CHECK(534, "inSampleRate > 0");
        // No usable rate: a flat section of the output gain instead of non-finite values.
        const double flat[kNumCoefficients] = {outputGain, 0.0, 0.0, 1.0, 0.0, 0.0};
        std::copy(flat, flat + kNumCoefficients, outCoefficients);
    }
    else
    {
        const ShelfShape shape = shelfShape(inParameters.gainDb);
        const double omegaPrime = 2.0 * M_PI * prototype.frequency;
        // The plain transform of the prototype, also the fallback of a failed match.
        double c = p[0], d1 = p[1], w = p[2], d2 = p[4];
        // A corner this low lies where warping is negligible. At 48 kHz the limit is 52.8 Hz for
        // f' / sqrt(aMax), so a shelf with aMax = 4 stays plain up to f' = 105.6 Hz.
        const bool plain = shape.aMax <= kDigitalFlatGain ||
                           omegaPrime / std::sqrt(shape.aMax) <= kPlainCornerFraction * 2.0 * M_PI * fs;
        if (!plain)
        {
            DigitalMatch match(p, fs, omegaPrime, shape.aMax);
            const auto anchorError = [&](double inX) {
                // A missing anchor yields -1, which is far from zero, so it is not mistaken for
                // one at unity gain.
                return inX > 0.0 ? analogMagnitudeSquared<2>(p, std::sqrt(inX)) - 1.0 : -1.0;
            };
            const bool lowAtUnity = std::fabs(anchorError(x1)) < kUnityTolerance;
            const bool highAtUnity = std::fabs(anchorError(x2)) < kUnityTolerance;
            const bool lowResonant = inParameters.lowSideQ > kResonantQ;
            const bool highResonant = inParameters.highSideQ > kResonantQ;
            // An anchor at unity gain tells nothing about the shape and is dropped.
            bool matched = false;
            // The order of the cases matters: anchors at unity are sorted out before the general
            // two-anchor case, which would otherwise accept them because both frequencies are
            // positive.
            if (lowResonant && highResonant && lowAtUnity && highAtUnity)
                matched = match.singleAnchor(0.0);
            else if (lowResonant && highResonant && lowAtUnity)
                matched = match.singleAnchor(x2);
            else if (lowResonant && highResonant && highAtUnity)
                matched = match.singleAnchor(x1);
            else if (lowAtUnity && lowResonant != highResonant)
                matched = match.singleAnchor(0.0);
            else if (x1 > 0.0 && x2 > 0.0)
                matched = match.twoAnchors(x1, x2);
            else
                matched = match.singleAnchor(x1);
            // Without a real solution the plain transform stays.
            if (matched)
            {
                c = match.c();
                d1 = match.d1();
                d2 = match.d2();
                w = match.w();
            }
        }
        const double section[kNumAnalogCoefficients] = {c, d1, w, 1.0, d2, w};
        bilinearTransform<2>(section, outCoefficients, fs);
        outCoefficients[0] *= outputGain;
        outCoefficients[1] *= outputGain;
        outCoefficients[2] *= outputGain;
        // Has to follow the transform and come before the stability and minimum-phase checks
        // below, which test the reflected roots.
        DigitalIIRTools<2>::reflectIntoUnitCircle(outCoefficients);
    }

    outAnalogCoefficients[0] *= outputGain;
    outAnalogCoefficients[1] *= outputGain;
    outAnalogCoefficients[2] *= outputGain;

    CORE_CHECK_DESIGN(checkBuffer(outCoefficients, kNumCoefficients), 540,
                      "dsp::checkBuffer(outCoefficients, kNumCoefficients)");
    CORE_CHECK_DESIGN(DigitalIIRTools<2>::isAlmostStable(outCoefficients, kCheckTolerance), 541,
                      "DigitalIIRTools<2>::isAlmostStable(outCoefficients, 1.e-8)");
    CORE_CHECK_DESIGN(DigitalIIRTools<2>::isAlmostMinimumPhase(outCoefficients, kCheckTolerance), 542,
                      "DigitalIIRTools<2>::isAlmostMinimumPhase(outCoefficients, 1.e-8)");
}

} // namespace dsp
