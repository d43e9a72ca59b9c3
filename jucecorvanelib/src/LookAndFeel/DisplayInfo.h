#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Corvane {
namespace JuceCorvaneLib {

// What the framework asks of the screens: the user area and scale of the display at a point.
// Without displays (no X server) the answer is scale 1 and an unlimited area. Tests install
// their own answer.
class DisplayInfo
{
public:
    struct SDisplay
    {
        juce::Rectangle<int> mUserArea;
        float mScale = 1.0f;
    };
    using Provider = std::function<SDisplay(juce::Point<int>)>;

    static SDisplay GetDisplayAt(juce::Point<int> inScreenPosition);
    // The answer without displays.
    static SDisplay Unlimited();
    static float GetMainDisplayScale();
    // Replaces the answer; an empty provider restores the screens'.
    static void SetProvider(Provider inProvider);

    static constexpr int kUnlimited = 1 << 24;
    // Room a root view leaves above the bottom of the user area for the window's frame.
    static constexpr int kScreenBottomMargin = 22;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
