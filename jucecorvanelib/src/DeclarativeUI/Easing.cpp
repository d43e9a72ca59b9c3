/*
 * Maps easing names to enumeration values and back, and computes the curves that shape an
 * animation's progress. A description's name becomes an EasingType through GetEasingType, and
 * GetValue then turns a progress value into an eased one. GetValue settles Linear, unknown types
 * and the two endpoints itself and hands the remaining cases to Curve, which works in double
 * precision. Nothing here holds changing state, so calls are independent of each other.
 */
#include "jucecorvanelib/src/DeclarativeUI/Easing.h"

#include <array>
#include <cmath>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {
namespace Easing {

namespace {

// Indexed by the numeric value of EasingType, so the order must follow the enumeration exactly. A
// new curve needs its enumerator, its name at the same position, a higher kEasingTypeCount and a
// case in Curve; a missing name would leave a null pointer at the end for GetEasingType to compare
// with.
constexpr std::array<const char*, kEasingTypeCount> kNames = {
    "Linear",           "InQuad",           "OutQuad",           "InOutQuad",          "InCubic",
    "OutCubic",         "InOutCubic",       "InQuart",           "OutQuart",           "InOutQuart",
    "InQuint",          "OutQuint",         "InOutQuint",        "SineEaseIn",         "SineEaseOut",
    "SineEaseInOut",    "CircularEaseIn",   "CircularEaseOut",   "CircularEaseInOut",  "ExponentialEaseIn",
    "ExponentialEaseOut", "ExponentialEaseInOut", "ElasticEaseIn", "ElasticEaseOut",   "ElasticEaseInOut",
    "BackEaseIn",       "BackEaseOut",      "BackEaseInOut",     "BounceEaseIn",       "BounceEaseOut",
    "BounceEaseInOut"};

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = kPi / 2.0;
constexpr double kBack = 1.70158; // overshoot of the back curves

// Four parabolas that meet at the value 1, where the bounce hits its target. At x = 4/11 the first
// gives 121 * (16/121) / 16 = 1, and the second then dips to 0.7 at x = 6/11 before returning to 1
// at 8/11.
double BounceOut(double x)
{
    if (x < 4.0 / 11.0)
        return 121.0 * x * x / 16.0;
    if (x < 8.0 / 11.0)
        return 363.0 / 40.0 * x * x - 99.0 / 10.0 * x + 17.0 / 5.0;
    if (x < 9.0 / 10.0)
        return 4356.0 / 361.0 * x * x - 35442.0 / 1805.0 * x + 16061.0 / 1805.0;
    return 54.0 / 5.0 * x * x - 513.0 / 25.0 * x + 268.0 / 25.0;
}

// BounceOut turned about the centre: BounceOut(0.5) is 0.71875, so BounceIn(0.5) is 0.28125.
double BounceIn(double x) { return 1.0 - BounceOut(1.0 - x); }

// Expects x between 0 and 1. Outside that range the circular curves can take the root of a
// negative number and give NaN.
double Curve(EasingType inType, double x)
{
    switch (inType)
    {
    case InQuad: return x * x;
    case OutQuad: return -(x * (x - 2.0));
    // The two halves of an in-out curve must agree at 0.5, or the animation jumps. Here both give
    // 0.5 there, with 0.125 at x = 0.25 and 0.875 at x = 0.75.
    case InOutQuad: return x < 0.5 ? 2.0 * x * x : -2.0 * x * x + 4.0 * x - 1.0;
    case InCubic: return x * x * x;
    case OutCubic: { const double f = x - 1.0; return f * f * f + 1.0; }
    case InOutCubic:
    {
        if (x < 0.5)
            return 4.0 * x * x * x;
        const double f = 2.0 * x - 2.0;
        return 0.5 * f * f * f + 1.0;
    }
    case InQuart: return x * x * x * x;
    // The factor (1 - x) is -f, so this is 1 - f^4: at x = 0.5 it gives 1 - 0.0625 = 0.9375.
    case OutQuart: { const double f = x - 1.0; return f * f * f * (1.0 - x) + 1.0; }
    case InOutQuart:
    {
        if (x < 0.5)
            return 8.0 * x * x * x * x;
        const double f = x - 1.0;
        return -8.0 * f * f * f * f + 1.0;
    }
    case InQuint: return x * x * x * x * x;
    case OutQuint: { const double f = x - 1.0; return f * f * f * f * f + 1.0; }
    case InOutQuint:
    {
        if (x < 0.5)
            return 16.0 * x * x * x * x * x;
        const double f = 2.0 * x - 2.0;
        return 0.5 * f * f * f * f * f + 1.0;
    }
    case SineEaseIn: return std::sin((x - 1.0) * kHalfPi) + 1.0;
    case SineEaseOut: return std::sin(x * kHalfPi);
    case SineEaseInOut: return 0.5 * (1.0 - std::cos(x * kPi));
    case CircularEaseIn: return 1.0 - std::sqrt(1.0 - x * x);
    case CircularEaseOut: return std::sqrt((2.0 - x) * x);
    case CircularEaseInOut:
        if (x < 0.5)
            return 0.5 * (1.0 - std::sqrt(1.0 - 4.0 * x * x));
        return 0.5 * (std::sqrt(-(2.0 * x - 3.0) * (2.0 * x - 1.0)) + 1.0);
    // The power alone would give 2^-10, about 0.001, at x = 0, hence the separate zero.
    case ExponentialEaseIn: return x == 0.0 ? 0.0 : std::pow(2.0, 10.0 * (x - 1.0));
    case ExponentialEaseOut: return x == 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * x);
    case ExponentialEaseInOut:
        if (x == 0.0 || x == 1.0)
            return x;
        if (x < 0.5)
            return 0.5 * std::pow(2.0, 20.0 * x - 10.0);
        return -0.5 * std::pow(2.0, -20.0 * x + 10.0) + 1.0;
    // The elastic curves are a sine under an exponential envelope and leave the 0 to 1 range on
    // the way, so callers must accept such values.
    case ElasticEaseIn: return std::sin(13.0 * kHalfPi * x) * std::pow(2.0, 10.0 * (x - 1.0));
    case ElasticEaseOut: return std::sin(-13.0 * kHalfPi * (x + 1.0)) * std::pow(2.0, -10.0 * x) + 1.0;
    case ElasticEaseInOut:
        if (x < 0.5)
            return 0.5 * std::sin(13.0 * kHalfPi * (2.0 * x)) * std::pow(2.0, 10.0 * (2.0 * x - 1.0));
        return 0.5 * (std::sin(-13.0 * kHalfPi * (2.0 * x - 1.0 + 1.0)) * std::pow(2.0, -10.0 * (2.0 * x - 1.0)) + 2.0);
    // Goes below 0 before rising: at x = 0.5 it is 0.25 * (1.35079 - 1.70158), about -0.088.
    case BackEaseIn: return x * x * ((kBack + 1.0) * x - kBack);
    case BackEaseOut: { const double f = x - 1.0; return f * f * ((kBack + 1.0) * f + kBack) + 1.0; }
    case BackEaseInOut:
    {
        const double s = kBack * 1.525;
        if (x < 0.5)
        {
            const double f = 2.0 * x;
            return 0.5 * f * f * ((s + 1.0) * f - s);
        }
        const double f = 2.0 * x - 2.0;
        return 0.5 * (f * f * ((s + 1.0) * f + s) + 2.0);
    }
    case BounceEaseIn: return BounceIn(x);
    case BounceEaseOut: return BounceOut(x);
    // Each half is stretched to a full 0 to 1 run and scaled by 0.5: x = 0.25 gives 0.5 *
    // BounceIn(0.5) = 0.140625.
    case BounceEaseInOut: return x < 0.5 ? 0.5 * BounceIn(x * 2.0) : 0.5 * BounceOut(x * 2.0 - 1.0) + 0.5;
    case Linear:
    default: return x;
    }
}

} // namespace

// The comparison is case-sensitive, and a misspelt name cannot be told apart from "Linear" by the
// result.
EasingType GetEasingType(const std::string& inName)
{
    for (int i = 0; i < kEasingTypeCount; ++i)
        if (inName == kNames[static_cast<std::size_t>(i)])
            return static_cast<EasingType>(i);
    return Linear;
}

const char* GetEasingName(EasingType inType)
{
    const int index = static_cast<int>(inType);
    return index >= 0 && index < kEasingTypeCount ? kNames[static_cast<std::size_t>(index)] : "";
}

// Input is not clamped: Linear returns it unchanged, and the other curves are evaluated wherever x
// lies.
float GetValue(EasingType inType, float inX)
{
    const int index = static_cast<int>(inType);
    if (index < 1 || index >= kEasingTypeCount)
        return inX;
    // The published elastic and sine forms end a rounding error away from 0 and 1: the
    // endpoints are exact by contract.
    if (inX == 0.0f)
        return 0.0f;
    if (inX == 1.0f)
        return 1.0f;
    return static_cast<float>(Curve(inType, static_cast<double>(inX)));
}

} // namespace Easing
} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
