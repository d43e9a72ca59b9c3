/*
 * Stateless helpers for equaliser displays: reading integer attributes, interpolating tables,
 * writing values as text, computing filter coefficients and building the curve's paths.
 * InverseBandSection yields a second-order section that Magnitude can evaluate at a frequency
 * through ProductMagnitude. The curve's heights, one per pixel column, then go to BuildCurvePaths,
 * whose vector form forwards to the callback form, where the line and the filled area are made in
 * one pass.
 */
#include "jucecorvanelib/src/widgets/displays/EqualiserTables.h"

#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Corvane {
namespace JuceCorvaneLib {
namespace EqualiserTables {

// The default stands in for a missing attribute; one that is present goes through LeadingInt
// whatever its text.
int AttributeNumber(const char* inName, const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                    int inDefault)
{
    const auto* attribute = DeclarativeUI::UIBuilderUtils::GetAttribute(inName, inNode, inStyle);
    return attribute ? xml_tools::LeadingInt(attribute) : inDefault;
}

// Needs at least two entries. With 5 entries, 0.625 scales to 2.5, halfway between entries 2 and
// 3. Values from 1 up leave early, since index + 1 would otherwise pass the end.
float Lookup(const float* inTable, std::size_t inCount, float inValue)
{
    if (inValue >= 1.0f)
        return inTable[inCount - 1];
    if (inValue < 0.0f)
        return inTable[0];
    const float position = inValue * static_cast<float>(inCount - 1);
    const std::size_t index = static_cast<std::size_t>(position);
    const float fraction = position - static_cast<float>(index);
    return (1.0f - fraction) * inTable[index] + fraction * inTable[index + 1];
}

juce::String FormatValue(double inValue)
{
    const bool thousands = inValue >= 1000.0;
    // Rounds down to one decimal, so 1250 becomes 1.25 and shows as 1.2K, and 999.97 stays at
    // 999.9 instead of reading 1000 without its suffix. Negative values move away from zero, -1.25
    // giving -1.3, and do not get the suffix.
    const double shown = std::floor((thousands ? inValue / 1000.0 : inValue) * 10.0) / 10.0;
    const bool whole = shown == std::floor(shown);
    return juce::String(shown, whole ? 0 : 1) + (thousands ? "K" : "");
}

// The section undoes the band: for a low shelf of +20 dB, a is 10 and the gain at 0 Hz is 4 * k2 /
// (4 * 10 * k2) = 0.1, which is -20 dB. inHz must lie below half of kDesignRate, where the tangent
// blows up. inQ matters for the bell alone and must not be 0 there.
SSection InverseBandSection(EBandShape inShape, double inHz, double inGainDb, double inQ)
{
    constexpr double kPi = 3.14159265358979323846;
    // The period is rounded to float before it enters the tangent; keeping it in double would
    // shift the coefficients slightly.
    const double step = static_cast<float>(1.0 / kDesignRate);
    const double root2 = std::sqrt(2.0);
    const double k = std::tan(kPi * inHz * step);
    // The sign is dropped so that a is at least 1 for cuts and boosts alike; the choice of
    // numerator below brings it back. At 0 dB a is 1, both designs coincide and the section passes
    // the signal unchanged.
    const double a = std::pow(10.0, std::fabs(inGainDb) / 20.0);
    const double k2 = k * k;
    std::array<double, 3> boost{};
    std::array<double, 3> flat{};
    switch (inShape)
    {
    case EBandShape::kLowShelf:
        boost = {1.0 + std::sqrt(2.0 * a) * k + a * k2, 2.0 * (a * k2 - 1.0), 1.0 - std::sqrt(2.0 * a) * k + a * k2};
        flat = {1.0 + root2 * k + k2, 2.0 * (k2 - 1.0), 1.0 - root2 * k + k2};
        break;
    case EBandShape::kHighShelf:
        boost = {a + std::sqrt(2.0 * a) * k + k2, 2.0 * (k2 - a), a - std::sqrt(2.0 * a) * k + k2};
        flat = {1.0 + root2 * k + k2, 2.0 * (k2 - 1.0), 1.0 - root2 * k + k2};
        break;
    case EBandShape::kBell:
        boost = {1.0 + a * k / inQ + k2, 2.0 * (k2 - 1.0), 1.0 - a * k / inQ + k2};
        flat = {1.0 + k / inQ + k2, 2.0 * (k2 - 1.0), 1.0 - k / inQ + k2};
        break;
    }
    // A cut band stores the boost design over the flat one, a boost band the reverse.
    const auto& numerator = inGainDb <= 0.0 ? boost : flat;
    const auto& denominator = inGainDb <= 0.0 ? flat : boost;
    // Dividing by the denominator's first term makes that term 1, which is why five numbers are
    // stored and not six.
    return {numerator[0] / denominator[0], numerator[1] / denominator[0], numerator[2] / denominator[0],
            denominator[1] / denominator[0], denominator[2] / denominator[0]};
}

double Magnitude(const SSection& inSection, double inHz)
{
    return ProductMagnitude(std::array<SSection, 1>{inSection}, std::array<int, 1>{1}, inHz);
}

void BuildCurvePaths(juce::Path& outCurve, juce::Path& outFill, const std::vector<float>& inColumns, bool inSmooth,
                     int inLeft, float inFirstY, float inWidth, float inBaseline)
{
    const int count = static_cast<int>(inColumns.size());
    BuildCurvePaths(
        outCurve, outFill, [&inColumns](int inColumn) { return inColumns[static_cast<std::size_t>(inColumn)]; }, count,
        {0, count}, inSmooth, inLeft, inFirstY, inWidth, inBaseline);
}

void BuildCurvePaths(juce::Path& outCurve, juce::Path& outFill, const std::function<float(int)>& inColumnY, int inCount,
                     juce::Range<int> inDrawn, bool inSmooth, int inLeft, float inFirstY, float inWidth,
                     float inBaseline)
{
    outCurve.clear();
    outFill.clear();
    // At least one column is kept when there is one: a range of 50 to 20 over 100 columns becomes
    // 50 to 51. With no columns, both bounds are 0 and the loops do not run.
    const int first = std::clamp(inDrawn.getStart(), 0, std::max(0, inCount - 1));
    const int end = std::clamp(inDrawn.getEnd(), std::min(first + 1, inCount), inCount);
    // Each ordinate read once, with the two neighbours each side the average reads.
    const int low = inSmooth ? std::max(0, first - 2) : first;
    // The extra columns let a partial redraw give the same heights as a full one: drawing 10 to 19
    // smoothed reads 8 to 21.
    const int high = inSmooth ? std::min(inCount, end + 2) : end;
    std::vector<float> columns;
    columns.reserve(static_cast<std::size_t>(high - low));
    for (int i = low; i < high; ++i)
        columns.push_back(inColumnY(i));
    auto column = [&](int i) { return columns[static_cast<std::size_t>(i - low)]; };
    auto smoothed = [&](int i) {
        if (!inSmooth)
            return column(i);
        // The window shrinks near the ends of the whole curve so that it stays centred: column 0
        // keeps its own value, column 1 averages three and column 2 onwards five, with the same at
        // the right.
        const int half = std::min({i, inCount - 1 - i, 2});
        float sum = 0.0f;
        for (int j = i - half; j <= i + half; ++j)
            sum += column(j);
        return sum / static_cast<float>(2 * half + 1);
    };
    auto xOf = [inLeft](int i) { return static_cast<float>(inLeft + 1 + i); };
    if (first == 0)
    {
        outCurve.startNewSubPath(static_cast<float>(inLeft), inFirstY);
        outFill.startNewSubPath(0.0f, inBaseline);
    }
    else
    {
        outFill.startNewSubPath(xOf(first), inBaseline);
    }
    float last = 0.0f;
    for (int i = first; i < end; ++i)
    {
        last = smoothed(i);
        // The area starts at x = 0, not at inLeft, so the left margin is filled at the first
        // column's height.
        if (i == 0)
            outFill.lineTo(0.0f, last);
        // A piece that starts inside the curve has no earlier point to join, so it opens its own
        // line here.
        if (i == first && first > 0)
            outCurve.startNewSubPath(xOf(i), last);
        else
            outCurve.lineTo(xOf(i), last);
        outFill.lineTo(xOf(i), last);
    }
    // A piece that stops early drops to the baseline at its last drawn column, while one that
    // reaches the end carries its last height on to inWidth first.
    if (end < inCount)
    {
        outFill.lineTo(xOf(end - 1), inBaseline);
    }
    else
    {
        if (inCount > 0)
            outFill.lineTo(inWidth, last);
        outFill.lineTo(inWidth, inBaseline);
    }
    outFill.closeSubPath();
}

} // namespace EqualiserTables
} // namespace JuceCorvaneLib
} // namespace Corvane
