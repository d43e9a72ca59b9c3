#pragma once

// What the drag benchmarks of the widgets share: the areas a component asks to repaint, a drag
// event as JUCE delivers it, and the percentiles of the measured moves.
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace benchsupport {

// Collects what a component and its children ask to repaint; everything is the whole size.
class DirtyAreas : public juce::CachedComponentImage
{
public:
    DirtyAreas(int inWidth, int inHeight) : mWhole(inWidth, inHeight) {}

    void paint(juce::Graphics&) override {}
    bool invalidateAll() override
    {
        mAreas.add(mWhole);
        return true;
    }
    bool invalidate(const juce::Rectangle<int>& inArea) override
    {
        mAreas.add(inArea);
        return true;
    }
    void releaseResources() override {}

    juce::RectangleList<int> mAreas;

private:
    juce::Rectangle<int> mWhole;
};

// A left-button drag on a component, pressed at inDown and now at inNow (its own coordinates).
inline juce::MouseEvent DragEvent(juce::Component& inTarget, juce::Point<float> inDown, juce::Point<float> inNow)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), inNow,
                            juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                            juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &inTarget,
                            &inTarget, now, inDown, now, 1, true);
}

inline double Percentile(std::vector<double> inValues, double inFraction)
{
    std::sort(inValues.begin(), inValues.end());
    return inValues[static_cast<std::size_t>(inFraction * static_cast<double>(inValues.size() - 1))];
}

} // namespace benchsupport
