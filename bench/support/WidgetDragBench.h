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

    // As a window repaints: one pass of the component into the image, clipped to the merged areas,
    // which are then cleared.
    void RepaintInto(juce::Image& ioImage, juce::Component& inComponent)
    {
        if (!mAreas.isEmpty())
        {
            juce::Graphics graphics(ioImage);
            graphics.reduceClipRegion(mAreas);
            inComponent.paintEntireComponent(graphics, false);
        }
        mAreas.clear();
    }

    juce::RectangleList<int> mAreas;

private:
    juce::Rectangle<int> mWhole;
};

// The children's bounds of a component, to repaint what moved as JUCE does on a desktop (off the
// desktop a child's move repaints nothing): the old and the new bounds of each child that moved.
class ChildMoves
{
public:
    explicit ChildMoves(juce::Component& inParent) : mParent(inParent) { Take(); }

    void AddTo(juce::RectangleList<int>& ioAreas)
    {
        const int count = std::min(mParent.getNumChildComponents(), static_cast<int>(mBounds.size()));
        for (int i = 0; i < count; ++i)
        {
            const juce::Rectangle<int> now = mParent.getChildComponent(i)->getBounds();
            const juce::Rectangle<int> before = mBounds[static_cast<std::size_t>(i)];
            if (now != before)
            {
                ioAreas.add(before);
                ioAreas.add(now);
            }
        }
        Take();
    }

private:
    void Take()
    {
        mBounds.resize(static_cast<std::size_t>(mParent.getNumChildComponents()));
        for (std::size_t i = 0; i < mBounds.size(); ++i)
            mBounds[i] = mParent.getChildComponent(static_cast<int>(i))->getBounds();
    }

    juce::Component& mParent;
    std::vector<juce::Rectangle<int>> mBounds;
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
