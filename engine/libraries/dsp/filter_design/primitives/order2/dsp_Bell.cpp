/*
 * Designs a second-order peaking section by choosing among several analog sections according to
 * gain and centre frequency, then applying one shared bilinear transform. The candidates are held
 * as UnitDcSection values, so DC gain is 1 whichever is chosen. The matching helpers sample the
 * prototype that computeAnalogCoefficients has written at 0 dB output gain, so that call must come
 * first. The output gain is put on the digital and analog numerators at the end.
 */
#include "engine/libraries/dsp/filter_design/primitives/order2/dsp_Bell.h"

#include "engine/libraries/core/core_Assertion.h"
#include "engine/libraries/dsp/dsp_Decibels.h"
#include "engine/libraries/dsp/filter_design/dsp_MatchingSolvers.h"

#include <algorithm>
#include <cmath>

namespace dsp
{

namespace
{

constexpr auto kReportKey = core::makeScrambleKey(0xbe11c0e5u);
constexpr char kSourceFile[] = "libraries/dsp/filter_design/primitives/order2/dsp_Bell";

// Fraction of the sample rate (times 2 pi) that places the upper match point.
constexpr double kUpperMatchFraction = 0.3968;

// The analog section (c s^2 + d1 s + w) / (s^2 + d2 s + w): DC gain 1 whatever its values.
struct UnitDcSection
{
    // c is the gain at infinite frequency, d1 and d2 are the damping terms of numerator and
    // denominator, and w is the squared corner they share.
    double c, d1, d2, w;
};

// Numerator equals denominator, so the gain is 1 at every frequency; the frequency just places a
// pole pair with Q = 1.
UnitDcSection flatSection(double inOmega, double inSampleRate)
{
    const double warped = warpFrequency(inOmega, inSampleRate);
    return {1.0, warped, warped, warped * warped};
}

// The reciprocal prototype at the centre frequency, without prewarping.
UnitDcSection unwarpedPrototype(double inOmega0, double inQ, double inGainDb)
{
    const double a = linearFromDb(inGainDb / 2.0);
    // Using the absolute gain makes a cut swap d1 and d2 of the same boost. At +12 dB, a is about
    // 2 and qPrime is q / 2, so d1 = 4 omega0 / q and d2 = omega0 / q; at -12 dB the two change
    // places.
    const double qPrime = inQ / linearFromDb(std::fabs(inGainDb) / 2.0);
    return {1.0, inOmega0 * a / qPrime, inOmega0 / (qPrime * a), inOmega0 * inOmega0};
}

double warpedSquared(double inOmega, double inSampleRate)
{
    const double warped = warpFrequency(inOmega, inSampleRate);
    return warped * warped;
}

// Matched so that the extremum lies exactly at the centre with the prototype's peak, meeting
// the prototype at half the centre and at a fixed point near 0.4 fs.
UnitDcSection matchedSection(const double* inPrototype, double inOmega0, double inQ, double inGainDb,
                             double inSampleRate)
{
    const double upper = 2.0 * M_PI * kUpperMatchFraction * inSampleRate;
    // Steps away from the centre by at least 0.05 fs rad/s, so the upper match point cannot
    // coincide with the extremum. At 48 kHz, upper is about 19046 Hz and a 1 kHz centre is matched
    // near 19428 Hz and at 500 Hz.
    const double omegaM = inOmega0 <= upper ? upper + 0.05 * inSampleRate : upper - 0.05 * inSampleRate;
    const double omegaH = inOmega0 / 2.0;
    const double peak = linearFromDb(inGainDb / 2.0);
    // peak is the gain at half the dB value, so its fourth power is the squared magnitude at the
    // centre: 12 dB gives about 15.85.
    const double m0 = peak * peak * peak * peak;
    double d1Squared = 0.0, d2Squared = 0.0, w = 0.0, c = 0.0;
    matchOrder2ExtremumAndTwoPoints(warpedSquared(inOmega0, inSampleRate), m0, warpedSquared(omegaM, inSampleRate),
                                    analogMagnitudeSquared<2>(inPrototype, omegaM),
                                    warpedSquared(omegaH, inSampleRate),
                                    analogMagnitudeSquared<2>(inPrototype, omegaH), d1Squared, d2Squared, w, c);
    if (d1Squared < 0.0)
        CORE_REPORT_DESIGN_CHECK(109, "d1Squared >= 0");
    if (d2Squared < 0.0)
        CORE_REPORT_DESIGN_CHECK(110, "d2Squared >= 0");
    // Written as a negated test so that NaN, which passes both reports above unnoticed, also ends
    // in the fallback instead of reaching the roots.
    if (!(d1Squared >= 0.0 && d2Squared >= 0.0))
        return unwarpedPrototype(inOmega0, inQ, inGainDb);
    return {c, std::sqrt(d1Squared), std::sqrt(d2Squared), w};
}

// Centre at or above 0.499 fs: four points below Nyquist with DC gain 1.
UnitDcSection nearNyquistSection(const double* inPrototype, double inOmega0, double inQ, double inGainDb,
                                 double inSampleRate)
{
    const double omegaN = 2.0 * M_PI * 0.499 * inSampleRate;
    // The points lie at about 0.499, 0.324, 0.075 and 0.399 fs. They stay below Nyquist, where the
    // tangent of the frequency warping diverges, even if the centre lies above it.
    const double omegas[4] = {omegaN, 0.65 * omegaN, 0.15 * omegaN, 0.8 * omegaN};
    double x[4], m[4];
    for (int i = 0; i < 4; ++i)
    {
        x[i] = warpedSquared(omegas[i], inSampleRate);
        m[i] = analogMagnitudeSquared<2>(inPrototype, omegas[i]);
    }
    FourPointSolution solution;
    if (!solveOrder2FourPointSystem(1.0, x, m, solution))
        return unwarpedPrototype(inOmega0, inQ, inGainDb);
    // u is the square of w. With w = 0 the DC gain would be 0 / 0 and no longer 1, so a flat
    // section is used.
    if (solution.u == 0.0)
        return flatSection(std::min(inOmega0, omegaN), inSampleRate);

    const double w = std::sqrt(std::fabs(solution.u));
    if (std::isnan(w))
        CORE_REPORT_DESIGN_CHECK(149, "!std::isnan(w)");
    if (solution.r < 0.0)
        CORE_REPORT_DESIGN_CHECK(170, "cSquared >= 0");
    // A negative square under a root would give NaN coefficients: keep the prototype instead.
    if (std::isnan(w) || !(solution.r >= 0.0))
        return unwarpedPrototype(inOmega0, inQ, inGainDb);

    const double c = std::sqrt(solution.r);
    // The squared numerator at x = omega^2 is c^2 x^2 + (d1^2 - 2 c w) x + w^2. The solver's alpha
    // is that middle coefficient, so adding 2 c w recovers d1^2; beta does the same for the
    // denominator, where c is 1.
    const double d1Squared = solution.alpha + 2.0 * c * w;
    const double d2Squared = solution.beta + 2.0 * w;
    if (d1Squared < 0.0 || d2Squared < 0.0)
    {
        // A pole pair with Q = 1.
        const double d = std::sqrt(w);
        return {c, d, d, w};
    }
    return {c, std::sqrt(d1Squared), std::sqrt(d2Squared), w};
}

} // namespace

void Bell::computeAnalogCoefficients(const Parameters& inParameters, double* outAnalogCoefficients)
{
    const double omega0 = 2.0 * M_PI * inParameters.frequency;
    // Same reciprocal form as unwarpedPrototype, with the output gain on the numerator. At omega0
    // the s^2 and constant terms cancel, leaving d1 / d2 = a^2, the requested peak gain.
    const double a = linearFromDb(inParameters.gainDb / 2.0);
    const double qPrime = inParameters.q / linearFromDb(std::fabs(inParameters.gainDb) / 2.0);
    const double outputGain = linearFromDb(inParameters.outputGainDb);
    outAnalogCoefficients[0] = outputGain;
    outAnalogCoefficients[1] = outputGain * omega0 * a / qPrime;
    outAnalogCoefficients[2] = outputGain * omega0 * omega0;
    outAnalogCoefficients[3] = 1.0;
    outAnalogCoefficients[4] = omega0 / (qPrime * a);
    outAnalogCoefficients[5] = omega0 * omega0;
    CORE_CHECK_DESIGN(checkBuffer(outAnalogCoefficients, kNumAnalogCoefficients), 28,
                      "checkBuffer(outCoefficients, kNumAnalogCoefficients)");
}

void Bell::computeDigitalCoefficients(const Parameters& inParameters, double* outCoefficients,
                                      double* outAnalogCoefficients, double inSampleRate)
{
    const double outputGain = linearFromDb(inParameters.outputGainDb);
    Parameters unitGain = inParameters;
    // The matching works on sections with DC gain 1, so the prototype it samples must not carry
    // the output gain.
    unitGain.outputGainDb = 0.0;
    computeAnalogCoefficients(unitGain, outAnalogCoefficients);

    const double fs = inSampleRate;
    const double omega0 = 2.0 * M_PI * inParameters.frequency;
    UnitDcSection section{1.0, 0.0, 0.0, 0.0};
    bool usable = true;

    // Tested first because the limits below scale with fs. At 48 kHz they put centres under 12 Hz
    // on the plain prototype and those from 23952 Hz up on the four-point match.
    if (!(fs > 0.0))
    {
        CORE_REPORT_DESIGN_CHECK(44, "inSampleRate > 0");
        usable = false;
    }
    else if (std::fabs(inParameters.gainDb) < 1e-6)
    {
        // The cap keeps the frequency below Nyquist before it is warped; the response is flat
        // wherever the poles sit.
        section = flatSection(std::min(omega0, 2.0 * M_PI * kUpperMatchFraction * fs), fs);
    }
    else if (omega0 < 0.0005 * M_PI * fs)
    {
        // Far below the band the bilinear transform bends nothing that matters.
        section = unwarpedPrototype(omega0, inParameters.q, inParameters.gainDb);
    }
    else if (omega0 < 0.998 * M_PI * fs)
    {
        section = matchedSection(outAnalogCoefficients, omega0, inParameters.q, inParameters.gainDb, fs);
    }
    else
    {
        section = nearNyquistSection(outAnalogCoefficients, omega0, inParameters.q, inParameters.gainDb, fs);
    }

    if (usable)
    {
        // Substitutes s = k (1 - z^-1) / (1 + z^-1) and divides by d so that the leading
        // denominator coefficient is 1. Both coefficient sums contain 4 w / d, which leaves
        // exactly outputGain at DC; at Nyquist the gain is outputGain * c.
        const double k = 2.0 * fs;
        const double k2 = k * k;
        const double d = k2 + section.d2 * k + section.w;
        outCoefficients[0] = outputGain * (section.c * k2 + section.d1 * k + section.w) / d;
        outCoefficients[1] = outputGain * 2.0 * (section.w - section.c * k2) / d;
        outCoefficients[2] = outputGain * (section.c * k2 - section.d1 * k + section.w) / d;
        outCoefficients[3] = 1.0;
        outCoefficients[4] = 2.0 * (section.w - k2) / d;
        outCoefficients[5] = (k2 - section.d2 * k + section.w) / d;
    }
    else
    {
        // No usable sample rate: a flat section of the output gain.
        const double flat[kNumCoefficients] = {outputGain, 0.0, 0.0, 1.0, 0.0, 0.0};
        std::copy(flat, flat + kNumCoefficients, outCoefficients);
    }

    // Done for an unusable sample rate too, so the caller gets the full prototype either way. The
    // denominator carries no gain.
    outAnalogCoefficients[0] *= outputGain;
    outAnalogCoefficients[1] *= outputGain;
    outAnalogCoefficients[2] *= outputGain;

    // Placed after both branches, so the flat section passes through the same checks as a matched
    // one.
    CORE_CHECK_DESIGN(checkBuffer(outCoefficients, kNumCoefficients), 192,
                      "dsp::checkBuffer(outCoefficients, kNumCoefficients)");
    CORE_CHECK_DESIGN(DigitalIIRTools<2>::isStable(outCoefficients), 193,
                      "dsp::DigitalIIRTools<2>::isStable(outCoefficients)");
    CORE_CHECK_DESIGN(DigitalIIRTools<2>::isMinimumPhase(outCoefficients), 194,
                      "DigitalIIRTools<2>::isMinimumPhase(outCoefficients)");
}

} // namespace dsp
