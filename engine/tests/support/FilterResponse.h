#pragma once

// Independent evaluation of analog and digital sections for the design tests: complex
// polynomials evaluated directly, roots by the textbook formula. Nothing here uses the design
// tools under test.

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace response
{

using Complex = std::complex<double>;

// |H(j omega)| of an analog section of order N, coefficients highest power first (numerator
// then denominator), omega in rad/s.
inline double analogMagnitude(const double* inAnalog, int inOrder, double inOmega)
{
    const Complex s(0.0, inOmega);
    Complex numerator(0.0), denominator(0.0);
    for (int i = 0; i <= inOrder; ++i)
    {
        numerator = numerator * s + inAnalog[i];
        denominator = denominator * s + inAnalog[inOrder + 1 + i];
    }
    return std::abs(numerator / denominator);
}

// |H(e^(j omega / fs))| of a digital section b0..bN, a0..aN.
inline double digitalMagnitude(const double* inDigital, int inOrder, double inOmega, double inSampleRate)
{
    const Complex zInverse = std::exp(Complex(0.0, -inOmega / inSampleRate));
    Complex numerator(0.0), denominator(0.0), power(1.0);
    for (int i = 0; i <= inOrder; ++i)
    {
        numerator += inDigital[i] * power;
        denominator += inDigital[inOrder + 1 + i] * power;
        power *= zInverse;
    }
    return std::abs(numerator / denominator);
}

// Relative tolerance for comparing a digital magnitude at Omega with its target: 1e-9, widened
// by what the rounding of the coefficients alone can cause where the numerator or denominator
// nearly cancels (for example a double zero at z = 1 seen from a fraction of a hertz).
inline double matchTolerance(const double* inDigital, int inOrder, double inOmega, double inSampleRate)
{
    const Complex zInverse = std::exp(Complex(0.0, -inOmega / inSampleRate));
    Complex numerator(0.0), denominator(0.0), power(1.0);
    double numeratorSize = 0.0, denominatorSize = 0.0;
    for (int i = 0; i <= inOrder; ++i)
    {
        numerator += inDigital[i] * power;
        denominator += inDigital[inOrder + 1 + i] * power;
        numeratorSize += std::fabs(inDigital[i]);
        denominatorSize += std::fabs(inDigital[inOrder + 1 + i]);
        power *= zInverse;
    }
    const double rounding = 2.220446049250313e-16 * (numeratorSize / std::abs(numerator) +
                                                     denominatorSize / std::abs(denominator));
    return 1e-9 + 8.0 * rounding;
}

// d|H|^2 / d omega of the digital section, by a central difference (relative step).
inline double digitalSlope(const double* inDigital, int inOrder, double inOmega, double inSampleRate)
{
    const double h = inOmega * 1e-6;
    const double upper = digitalMagnitude(inDigital, inOrder, inOmega + h, inSampleRate);
    const double lower = digitalMagnitude(inDigital, inOrder, inOmega - h, inSampleRate);
    return (upper * upper - lower * lower) / (2.0 * h);
}

// Roots of p0 z^2 + p1 z + p2 (p0 != 0) by the quadratic formula.
inline std::vector<Complex> quadraticRoots(double inP0, double inP1, double inP2)
{
    const Complex root = std::sqrt(Complex(inP1 * inP1 - 4.0 * inP0 * inP2, 0.0));
    return {(-inP1 + root) / (2.0 * inP0), (-inP1 - root) / (2.0 * inP0)};
}

// Moduli of the roots of p0 z^N + .. + pN (order 1 or 2, p0 != 0), largest first.
inline std::vector<double> rootRadii(const double* inPolynomial, int inOrder)
{
    std::vector<double> radii;
    if (inOrder == 1)
        radii.push_back(std::fabs(inPolynomial[1] / inPolynomial[0]));
    else
        for (const Complex& root : quadraticRoots(inPolynomial[0], inPolynomial[1], inPolynomial[2]))
            radii.push_back(std::abs(root));
    std::sort(radii.rbegin(), radii.rend());
    return radii;
}

inline std::vector<double> poleRadii(const double* inDigital, int inOrder)
{
    return rootRadii(inDigital + inOrder + 1, inOrder);
}

inline std::vector<double> zeroRadii(const double* inDigital, int inOrder)
{
    return rootRadii(inDigital, inOrder);
}

// The textbook bilinear transform (K = 2 fs) of a second-order analog section.
inline void referenceBilinear(const double* inAnalog, double inSampleRate, double* outDigital)
{
    const double k = 2.0 * inSampleRate;
    const double denominator = inAnalog[3] * k * k + inAnalog[4] * k + inAnalog[5];
    outDigital[0] = (inAnalog[0] * k * k + inAnalog[1] * k + inAnalog[2]) / denominator;
    outDigital[1] = 2.0 * (inAnalog[2] - inAnalog[0] * k * k) / denominator;
    outDigital[2] = (inAnalog[0] * k * k - inAnalog[1] * k + inAnalog[2]) / denominator;
    outDigital[3] = 1.0;
    outDigital[4] = 2.0 * (inAnalog[5] - inAnalog[3] * k * k) / denominator;
    outDigital[5] = (inAnalog[3] * k * k - inAnalog[4] * k + inAnalog[5]) / denominator;
}

inline double relativeError(double inValue, double inExpected)
{
    return std::fabs(inValue - inExpected) / std::fabs(inExpected);
}

inline double dbFromLinear(double inGain)
{
    return 20.0 * std::log10(inGain);
}

inline double linearFromDbReference(double inDb)
{
    return std::pow(10.0, inDb / 20.0);
}

constexpr double kPi = 3.141592653589793;

// The sample rates every design must work at.
constexpr double kSampleRates[] = {44100.0, 48000.0, 96000.0, 192000.0};

} // namespace response
