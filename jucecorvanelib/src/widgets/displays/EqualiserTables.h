#pragma once

#include <juce_graphics/juce_graphics.h>
#include <rapidxml/rapidxml.hpp>

#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

// The tables both equaliser displays map normalised band values through, and their label format.
namespace EqualiserTables {

// Band frequency (Hz) at normalised 0, 0.1, ..., 1.
inline constexpr std::array<float, 11> kFrequencies = {20.0f,     130.105f,   319.81f,    661.677f,
                                                       1204.197f, 2018.0f,    3242.0581f, 5129.896f,
                                                       8095.8008f, 12761.026f, 20000.0f};
// The span of that table, which a band's own frequency range is laid onto.
inline constexpr float kTableMinHz = kFrequencies.front();
inline constexpr float kTableMaxHz = kFrequencies.back();
// Linear gain at normalised k / 18: 0.5 is 0 dB, the ends -20 and +20 dB.
inline constexpr std::array<float, 19> kGains = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f,
                                                 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f};
// Bell Q at normalised k / 5.
inline constexpr std::array<float, 6> kQs = {1.0f, 2.0f, 4.0f, 8.0f, 16.0f, 20.0f};

// A whole-number attribute of the element or its style, or inDefault when neither has it.
int AttributeNumber(const char* inName, const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                    int inDefault);

// Piecewise-linear lookup of a normalised value: below 0 the first entry, from 1 the last.
float Lookup(const float* inTable, std::size_t inCount, float inValue);
template <std::size_t N>
float Lookup(const std::array<float, N>& inTable, float inValue)
{
    return Lookup(inTable.data(), N, inValue);
}

// One decimal, rounded down, thousands as "K": 12 -> "12", 1204.197 -> "1.2K", -13.333 -> "-13.4".
juce::String FormatValue(double inValue);

// The displays design their bands at this rate whatever the host's.
inline constexpr double kDesignRate = 44100.0;

enum class EBandShape
{
    kLowShelf,
    kBell,
    kHighShelf
};

// A second-order section with a0 = 1.
struct SSection
{
    double mB0 = 1.0;
    double mB1 = 0.0;
    double mB2 = 0.0;
    double mA1 = 0.0;
    double mA2 = 0.0;
};

// The band's section inverted (boost and cut designs swapped): the displays plot minus its level.
// inQ is read by bells only.
SSection InverseBandSection(EBandShape inShape, double inHz, double inGainDb, double inQ);
double Magnitude(const SSection& inSection, double inHz);

// The product of the sections' magnitudes at one frequency (the unit circle point computed once).
template <std::size_t N>
double ProductMagnitude(const std::array<SSection, N>& inSections, const std::array<int, N>& inOn, double inHz);

namespace Detail {
// The magnitude of a section at e^-jw, given as (cos w, sin w) and (cos 2w, sin 2w).
inline double Magnitude(const SSection& inSection, double inCos1, double inSin1, double inCos2, double inSin2)
{
    const double numRe = inSection.mB0 + inSection.mB1 * inCos1 + inSection.mB2 * inCos2;
    const double numIm = -(inSection.mB1 * inSin1 + inSection.mB2 * inSin2);
    const double denRe = 1.0 + inSection.mA1 * inCos1 + inSection.mA2 * inCos2;
    const double denIm = -(inSection.mA1 * inSin1 + inSection.mA2 * inSin2);
    return std::sqrt((numRe * numRe + numIm * numIm) / (denRe * denRe + denIm * denIm));
}
} // namespace Detail

template <std::size_t N>
double ProductMagnitude(const std::array<SSection, N>& inSections, const std::array<int, N>& inOn, double inHz)
{
    const double omega = 2.0 * 3.14159265358979323846 * inHz / kDesignRate;
    const double cos1 = std::cos(omega);
    const double sin1 = std::sin(omega);
    const double cos2 = cos1 * cos1 - sin1 * sin1;
    const double sin2 = 2.0 * sin1 * cos1;
    double magnitude = 1.0;
    for (std::size_t b = 0; b < N; ++b)
        if (inOn[b] != 0)
            magnitude *= Detail::Magnitude(inSections[b], cos1, sin1, cos2, sin2);
    return magnitude;
}

// The response line and the area under it from one ordinate per column left + 1, left + 2, ...:
// the line starts at (left, inFirstY); the columns are averaged over five (fewer at the ends)
// unless inSmooth is false; the area spans the whole width and closes on y = inBaseline.
void BuildCurvePaths(juce::Path& outCurve, juce::Path& outFill, const std::vector<float>& inColumns, bool inSmooth,
                     int inLeft, float inFirstY, float inWidth, float inBaseline);
// The same over inCount columns, column i's ordinate read from inColumnY(i), of which only those in
// inDrawn (at least one when there are any) are built and read with the neighbours their average
// needs: a paint builds what its clip shows, whatever the plot's width. Where the drawn columns
// stop short of the plot's ends, the line and the area start and end at those columns.
void BuildCurvePaths(juce::Path& outCurve, juce::Path& outFill, const std::function<float(int)>& inColumnY, int inCount,
                     juce::Range<int> inDrawn, bool inSmooth, int inLeft, float inFirstY, float inWidth,
                     float inBaseline);

} // namespace EqualiserTables
} // namespace JuceCorvaneLib
} // namespace Corvane
