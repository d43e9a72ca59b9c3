#include "engine/libraries/dsp/filter_design/dsp_IIRToolsImpl.h"

#include "engine/libraries/core/core_Assertion.h"

#include <cmath>
#include <limits>

namespace dsp
{

namespace
{

constexpr auto kReportKey = core::makeScrambleKey(0x11a7c0deu);
constexpr char kSourceFile[] = "libraries/dsp/filter_design/dsp_IIRToolsImpl";

constexpr double kInfinity = std::numeric_limits<double>::infinity();
const Root kMissingRoot{-kInfinity, 0.0};

bool countsAsZero(double inValue)
{
    return isAlmostEqual(inValue, 0.0);
}

// Root of p0 z + p1.
int solveLinear(const double* inCoefficients, Root* outRoot)
{
    if (countsAsZero(inCoefficients[0]))
    {
        *outRoot = kMissingRoot;
        return 0;
    }
    *outRoot = Root(-inCoefficients[1] / inCoefficients[0], 0.0);
    return 1;
}

template <int N>
int findRoots(const double* inPolynomial, Root* outRoots)
{
    if constexpr (N == 1)
        return solveLinear(inPolynomial, outRoots);
    else
        return solveQuadratic(inPolynomial, outRoots);
}

template <int N>
bool allWithin(const Root* inRoots, double inLimit)
{
    for (int i = 0; i < N; ++i)
        if (rootMagnitude(inRoots[i]) > inLimit) // a NaN passes, as the strict checks allow
            return false;
    return true;
}

template <int N>
bool allAlmostWithin(const Root* inRoots, double inTolerance)
{
    const double limit = 1.0 + inTolerance;
    for (int i = 0; i < N; ++i)
    {
        const double r = rootMagnitude(inRoots[i]);
        if (!(r <= limit || isAlmostEqual(r, limit)))
            return false;
    }
    return true;
}

bool isRealOrConjugatePair(const Root& inFirst, const Root& inSecond)
{
    if (countsAsZero(inFirst.imag()) && countsAsZero(inSecond.imag()))
        return true;
    return isAlmostEqual(inFirst.real(), inSecond.real()) && isAlmostEqual(inFirst.imag(), -inSecond.imag());
}

// A root outside the unit circle moves to 1 / conj(root); returns the factor by which the
// section's gain must change to keep the magnitude (sqrt(R) for a zero, its inverse for a pole).
double reflectRoot(Root& ioRoot, bool inIsPole)
{
    const double r = rootMagnitude(ioRoot);
    if (!(r > 1.0))
        return 1.0;
    if (!std::isfinite(r))
    {
        // A root at infinity (the degree dropped) reflects onto 0; |z^-1| = 1 on the circle.
        ioRoot = Root(0.0, 0.0);
        return 1.0;
    }
    ioRoot = std::conj(ioRoot) / r;
    return inIsPole ? 1.0 / std::sqrt(r) : std::sqrt(r);
}

} // namespace

bool isAlmostEqual(double inA, double inB)
{
    const double difference = std::fabs(inA - inB);
    return difference < kSmallestNormal || difference < 2.0 * kEpsilon * std::fabs(inA + inB);
}

double warpFrequency(double inOmega, double inSampleRate)
{
    return 2.0 * inSampleRate * std::tan(inOmega / (2.0 * inSampleRate));
}

template <>
double analogMagnitudeSquared<1>(const double* c, double inOmega)
{
    const double w = inOmega * inOmega;
    const double value = (c[0] * c[0] * w + c[1] * c[1]) / (c[2] * c[2] * w + c[3] * c[3]);
    return value < 0.0 ? 0.0 : value;
}

template <>
double analogMagnitudeSquared<2>(const double* c, double inOmega)
{
    const double w = inOmega * inOmega;
    const double numerator = c[0] * c[0] * w * w + (c[1] * c[1] - 2.0 * c[0] * c[2]) * w + c[2] * c[2];
    const double denominator = c[3] * c[3] * w * w + (c[4] * c[4] - 2.0 * c[3] * c[5]) * w + c[5] * c[5];
    const double value = numerator / denominator;
    return value < 0.0 ? 0.0 : value;
}

template <>
void bilinearTransform<1>(const double* c, double* out, double inSampleRate)
{
    const double k = 2.0 * inSampleRate;
    const double d = c[2] * k + c[3];
    out[0] = (c[1] + c[0] * k) / d;
    out[1] = (c[1] - c[0] * k) / d;
    out[2] = 1.0;
    out[3] = (c[3] - c[2] * k) / d;
}

template <>
void bilinearTransform<2>(const double* c, double* out, double inSampleRate)
{
    const double k = 2.0 * inSampleRate;
    const double k2 = k * k;
    const double d = c[3] * k2 + c[4] * k + c[5];
    out[0] = (c[0] * k2 + c[1] * k + c[2]) / d;
    out[1] = 2.0 * (c[2] - c[0] * k2) / d;
    out[2] = (c[0] * k2 - c[1] * k + c[2]) / d;
    out[3] = 1.0;
    out[4] = 2.0 * (c[5] - c[3] * k2) / d;
    out[5] = (c[3] * k2 - c[4] * k + c[5]) / d;
}

bool checkBuffer(const double* inValues, int inCount)
{
    for (int i = 0; i < inCount; ++i)
        if (!std::isfinite(inValues[i]))
            return false;
    return true;
}

int solveQuadratic(const double* inCoefficients, Root* outRoots)
{
    const double p0 = inCoefficients[0];
    const double p1 = inCoefficients[1];
    const double p2 = inCoefficients[2];
    if (!countsAsZero(p0))
    {
        const double p = p1 / p0;
        const double q = p2 / p0;
        const Root d = std::sqrt(Root(p * p - 4.0 * q, 0.0));
        const double s = p >= 0.0 ? 1.0 : -1.0;
        // The root of larger modulus first, the other from the product q: no cancellation.
        outRoots[0] = -(p + s * d) / 2.0;
        outRoots[1] = (outRoots[0].real() == 0.0 && outRoots[0].imag() == 0.0) ? Root(0.0, 0.0)
                                                                                : Root(q, 0.0) / outRoots[0];
        return 2;
    }
    outRoots[1] = kMissingRoot;
    if (!countsAsZero(p1))
    {
        outRoots[0] = Root(-p2 / p1, 0.0);
        return 1;
    }
    outRoots[0] = kMissingRoot;
    return 0;
}

double rootMagnitude(const Root& inRoot)
{
    if (!std::isfinite(inRoot.real()))
        return std::fabs(inRoot.real());
    if (!std::isfinite(inRoot.imag()))
        return std::fabs(inRoot.imag());
    return inRoot.real() * inRoot.real() + inRoot.imag() * inRoot.imag();
}

template <int N>
void DigitalIIRTools<N>::getZerosPolesGain(const double* inCoefficients, Root* outZeros, Root* outPoles,
                                           double& outGain)
{
    const double* numerator = inCoefficients;
    const double* denominator = inCoefficients + N + 1;
    const int numZeros = findRoots<N>(numerator, outZeros);
    const int numPoles = findRoots<N>(denominator, outPoles);
    const double leadingDenominator = denominator[N - numPoles];
    CORE_CHECK_DESIGN(leadingDenominator != 0.0, 113, "leading denominator coefficient != 0");
    outGain = numerator[N - numZeros] / leadingDenominator;
}

namespace
{
// The roots of a section, for the checks.
template <int N>
struct RootsOf
{
    explicit RootsOf(const double* inCoefficients)
    {
        double gain = 0.0;
        DigitalIIRTools<N>::getZerosPolesGain(inCoefficients, zeros, poles, gain);
    }
    Root zeros[N];
    Root poles[N];
};
} // namespace

template <int N>
bool DigitalIIRTools<N>::isStable(const double* inCoefficients)
{
    return allWithin<N>(RootsOf<N>(inCoefficients).poles, 1.0);
}

template <int N>
bool DigitalIIRTools<N>::isMinimumPhase(const double* inCoefficients)
{
    return allWithin<N>(RootsOf<N>(inCoefficients).zeros, 1.0);
}

template <int N>
bool DigitalIIRTools<N>::isAlmostStable(const double* inCoefficients, double inTolerance)
{
    return allAlmostWithin<N>(RootsOf<N>(inCoefficients).poles, inTolerance);
}

template <int N>
bool DigitalIIRTools<N>::isAlmostMinimumPhase(const double* inCoefficients, double inTolerance)
{
    return allAlmostWithin<N>(RootsOf<N>(inCoefficients).zeros, inTolerance);
}

template <>
void DigitalIIRTools<2>::coefficientsFromZerosPolesGain(const Root* inZeros, const Root* inPoles, double inGain,
                                                        double* outCoefficients)
{
    CORE_CHECK_DESIGN(isRealOrConjugatePair(inZeros[0], inZeros[1]), 140, "zeros are real or a conjugate pair");
    CORE_CHECK_DESIGN(isRealOrConjugatePair(inPoles[0], inPoles[1]), 141, "poles are real or a conjugate pair");
    outCoefficients[0] = inGain;
    outCoefficients[1] = -(inZeros[0].real() + inZeros[1].real()) * inGain;
    outCoefficients[2] = (inZeros[0] * inZeros[1]).real() * inGain;
    outCoefficients[3] = 1.0;
    outCoefficients[4] = -(inPoles[0].real() + inPoles[1].real());
    outCoefficients[5] = (inPoles[0] * inPoles[1]).real();
}

template <>
void DigitalIIRTools<2>::reflectIntoUnitCircle(double* ioCoefficients)
{
    Root zeros[2], poles[2];
    double gain = 0.0;
    getZerosPolesGain(ioCoefficients, zeros, poles, gain);
    if (allWithin<2>(zeros, 1.0) && allWithin<2>(poles, 1.0))
        return;
    for (Root& pole : poles)
        gain *= reflectRoot(pole, true);
    for (Root& zero : zeros)
        gain *= reflectRoot(zero, false);
    coefficientsFromZerosPolesGain(zeros, poles, gain, ioCoefficients);
}

template class DigitalIIRTools<1>;
template class DigitalIIRTools<2>;

} // namespace dsp
