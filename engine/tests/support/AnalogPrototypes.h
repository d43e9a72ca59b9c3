#pragma once

// Reference responses for the engine tests, derived from the analog prototypes and the
// recurrences that define the model, independently of the engine's own designs.

#include "engine/tests/support/FilterResponse.h"

#include <cmath>
#include <complex>

namespace reference
{

using Complex = std::complex<double>;

constexpr double kTwoPi = 2.0 * M_PI;

using response::linearFromDbReference;

inline Complex jw(double inFrequency)
{
    return Complex(0.0, kTwoPi * inFrequency);
}

// g (s + dcGain w) / (s + w)
inline Complex order1HighPass(double inCorner, double inFrequency, double inGainDb = 0.0)
{
    const Complex s = jw(inFrequency);
    const double w = kTwoPi * inCorner;
    return linearFromDbReference(inGainDb) * s / (s + w);
}

// g w / (s + w)
inline Complex order1LowPass(double inCorner, double inFrequency, double inGainDb = 0.0)
{
    const Complex s = jw(inFrequency);
    const double w = kTwoPi * inCorner;
    return linearFromDbReference(inGainDb) * w / (s + w);
}

// (G s + w') / (s + w'), the corner w' = 2 pi f G for a boost ("lower corner" placement).
inline Complex order1HighShelfLowerCorner(double inShelfFrequency, double inGainDb, double inFrequency)
{
    const double g = linearFromDbReference(inGainDb);
    const double corner = g > 1.0 ? inShelfFrequency * g : inShelfFrequency;
    const Complex s = jw(inFrequency);
    const double w = kTwoPi * corner;
    return (g * s + w) / (s + w);
}

// Reciprocal peaking section: Q belongs to the poles of a boost and to the zeros of a cut.
inline Complex bell(double inCentre, double inQ, double inGainDb, double inFrequency)
{
    const Complex s = jw(inFrequency);
    const double w0 = kTwoPi * inCentre;
    const double g = linearFromDbReference(inGainDb);
    if (g >= 1.0)
        return (s * s + (g / inQ) * w0 * s + w0 * w0) / (s * s + (1.0 / inQ) * w0 * s + w0 * w0);
    return (s * s + (1.0 / inQ) * w0 * s + w0 * w0) / (s * s + (1.0 / (inQ * g)) * w0 * s + w0 * w0);
}

// Constant-Q high shelf (A s^2 + sqrt(A) wc/Q s + wc^2) / (s^2 + wc/Q s + wc^2), unity at DC and
// A at high frequencies; for a cut the poles move down to w0 sqrt(A). With equal low- and
// high-side Q this is the two-Q shelf's prototype.
inline Complex constantQHighShelf(double inShelfFrequency, double inQ, double inGainDb, double inFrequency)
{
    const double a = linearFromDbReference(inGainDb);
    const double w0 = kTwoPi * inShelfFrequency;
    const double wc = a < 1.0 ? w0 * std::sqrt(a) : w0;
    const Complex s = jw(inFrequency);
    return (a * s * s + std::sqrt(a) * wc / inQ * s + wc * wc) / (s * s + wc / inQ * s + wc * wc);
}

// Two-Q high shelf with equal Q, frequency given as the geometric centre of the transition.
inline Complex highShelfCentre(double inShelfFrequency, double inQ, double inGainDb, double inFrequency)
{
    const double a = std::pow(10.0, std::max(std::fabs(inGainDb), 0.0001) / 40.0);
    return constantQHighShelf(inShelfFrequency * std::sqrt(a), inQ, inGainDb, inFrequency);
}

// Two-Q low shelf with equal Q, frequency given as the upper end of the transition: a high shelf
// of the opposite gain raised by the gain.
inline Complex lowShelfUpperCorner(double inShelfFrequency, double inQ, double inGainDb, double inFrequency)
{
    return linearFromDbReference(inGainDb) * constantQHighShelf(inShelfFrequency, inQ, -inGainDb, inFrequency);
}

// Textbook second-order high-pass s^2 / (s^2 + w/Q s + w^2).
inline Complex order2HighPass(double inCorner, double inQ, double inFrequency)
{
    const Complex s = jw(inFrequency);
    const double w = kTwoPi * inCorner;
    return s * s / (s * s + w / inQ * s + w * w);
}

// The transformer's flux integrator and differentiator while its curve is linear:
// x[n] = u[n] / fs + w x[n - 1], out = (x[n] - x[n - 1]) fs, w = exp(-2 pi 5 / fs).
inline Complex transformerLinear(double inFrequency, double inSampleRate)
{
    const double w = std::exp(-kTwoPi * 5.0 / inSampleRate);
    const Complex zInverse = std::exp(Complex(0.0, -kTwoPi * inFrequency / inSampleRate));
    return (1.0 - zInverse) / (1.0 - w * zInverse);
}

// The fixed linear path of every channel at small levels: input coupling, equaliser low-pass,
// circuit high-pass and transformer (drive and compensation cancel).
inline Complex fixedChain(double inFrequency, double inSampleRate)
{
    return order1HighPass(9.4, inFrequency) * order1LowPass(30000.0, inFrequency, 0.2)
           * order1HighPass(5.0, inFrequency) * transformerLinear(inFrequency, inSampleRate);
}

} // namespace reference
