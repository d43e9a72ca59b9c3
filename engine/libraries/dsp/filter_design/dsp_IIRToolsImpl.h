#pragma once

#include <complex>

// Shared arithmetic of the filter designs: coefficient layouts, frequency warping, analog
// magnitudes, the bilinear transform, roots of digital sections and the checks on them.
//
// Analog section of order N: numerator then denominator, highest power of s first
// (order 1: B1, B0, A1, A0; order 2: B2, B1, B0, A2, A1, A0), s in rad/s.
// Digital section of order N: b0 .. bN, a0 .. aN in ascending powers of z^-1, a0 = 1.

namespace dsp
{

template <int N>
struct IIRBase
{
    static constexpr int kOrder = N;
    static constexpr int kNumCoefficients = 2 * N + 2;
    static constexpr int kNumAnalogCoefficients = 2 * N + 2;
};

// Runs a design's entry that also writes the analog prototype, and drops the prototype.
template <typename Design>
void computeWithoutAnalog(const typename Design::Parameters& inParameters, double* outCoefficients,
                          double inSampleRate)
{
    double analog[Design::kNumAnalogCoefficients];
    Design::computeDigitalCoefficients(inParameters, outCoefficients, analog, inSampleRate);
}

using Root = std::complex<double>;

constexpr double kSmallestNormal = 2.2250738585072014e-308;
constexpr double kEpsilon = 2.220446049250313e-16;

// |a - b| below the smallest normal, or below 2 epsilon |a + b|.
bool isAlmostEqual(double inA, double inB);

// 2 fs tan(Omega / (2 fs)): the analog frequency the bilinear transform maps onto Omega (rad/s).
double warpFrequency(double inOmega, double inSampleRate);

// |H(j Omega)|^2 of an analog section of order N (1 or 2); a negative result becomes 0.
template <int N>
double analogMagnitudeSquared(const double* inAnalogCoefficients, double inOmega);

// Bilinear transform with K = 2 fs, no prewarping; the result has a0 = 1.
template <int N>
void bilinearTransform(const double* inAnalogCoefficients, double* outCoefficients, double inSampleRate);

// True when every value is finite.
bool checkBuffer(const double* inValues, int inCount);

// Roots of p0 z^2 + p1 z + p2; returns how many exist (2, 1 when p0 counts as zero, 0 when p1
// does too). Missing roots are (-infinity, 0).
int solveQuadratic(const double* inCoefficients, Root* outRoots);

// The magnitude used by the checks: |Re| or |Im| when that part is not finite, else the squared
// modulus (so tolerances apply to |r|^2).
double rootMagnitude(const Root& inRoot);

template <int N>
class DigitalIIRTools
{
public:
    // Zeros (roots of b0 z^N + .. + bN), poles (roots of a0 z^N + .. + aN) and the ratio of the
    // leading coefficients of the actual degrees. Missing roots are (-infinity, 0).
    static void getZerosPolesGain(const double* inCoefficients, Root* outZeros, Root* outPoles, double& outGain);

    static bool isStable(const double* inCoefficients);
    static bool isMinimumPhase(const double* inCoefficients);
    static bool isAlmostStable(const double* inCoefficients, double inTolerance);
    static bool isAlmostMinimumPhase(const double* inCoefficients, double inTolerance);

    // Order 2 only: the section of two zeros, two poles and a gain; each pair must be real or
    // conjugate (otherwise reported and used anyway).
    static void coefficientsFromZerosPolesGain(const Root* inZeros, const Root* inPoles, double inGain,
                                               double* outCoefficients);

    // Order 2 only: moves poles and zeros outside the unit circle to their reciprocals, keeping
    // the magnitude response; untouched when all lie inside.
    static void reflectIntoUnitCircle(double* ioCoefficients);
};

template <>
double analogMagnitudeSquared<1>(const double* inAnalogCoefficients, double inOmega);
template <>
double analogMagnitudeSquared<2>(const double* inAnalogCoefficients, double inOmega);
template <>
void bilinearTransform<1>(const double* inAnalogCoefficients, double* outCoefficients, double inSampleRate);
template <>
void bilinearTransform<2>(const double* inAnalogCoefficients, double* outCoefficients, double inSampleRate);
template <>
void DigitalIIRTools<2>::coefficientsFromZerosPolesGain(const Root* inZeros, const Root* inPoles, double inGain,
                                                        double* outCoefficients);
template <>
void DigitalIIRTools<2>::reflectIntoUnitCircle(double* ioCoefficients);

extern template class DigitalIIRTools<1>;
extern template class DigitalIIRTools<2>;

} // namespace dsp
