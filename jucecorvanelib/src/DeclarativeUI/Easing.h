#pragma once

#include <string>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

// Easing curves of animations, named as the GUI description writes them. The formulas are the
// widely published easing equations; every curve runs from 0 at x = 0 to 1 at x = 1.
namespace Easing {

enum EasingType
{
    Linear = 0,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    SineEaseIn,
    SineEaseOut,
    SineEaseInOut,
    CircularEaseIn,
    CircularEaseOut,
    CircularEaseInOut,
    ExponentialEaseIn,
    ExponentialEaseOut,
    ExponentialEaseInOut,
    ElasticEaseIn,
    ElasticEaseOut,
    ElasticEaseInOut,
    BackEaseIn,
    BackEaseOut,
    BackEaseInOut,
    BounceEaseIn,
    BounceEaseOut,
    BounceEaseInOut
};

constexpr int kEasingTypeCount = 31;

// The type of an exact name; any other name gives Linear.
EasingType GetEasingType(const std::string& inName);

// The XML name of a type; empty outside the enumeration.
const char* GetEasingName(EasingType inType);

// The curve at x; x itself for Linear and for values outside the enumeration.
float GetValue(EasingType inType, float inX);

} // namespace Easing

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
