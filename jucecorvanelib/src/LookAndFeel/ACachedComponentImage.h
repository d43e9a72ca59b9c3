#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane {
namespace JuceCorvaneLib {

// A snapshot of a component and its children that JUCE paints instead of the subtree. Invalid
// areas are re-painted into the snapshot at the next refresh; a new size renders it whole.
class ACachedComponentImage : public juce::CachedComponentImage
{
public:
    explicit ACachedComponentImage(juce::Component* inOwner);
    ~ACachedComponentImage() override;

    // Paints the snapshot, refreshing it first.
    void paint(juce::Graphics& inGraphics) override;
    bool invalidateAll() override;
    bool invalidate(const juce::Rectangle<int>& inArea) override;
    void releaseResources() override;

    // Null before the first refresh.
    const juce::Image& GetImage() const { return mImage; }
    // False without owner. Same size: paints each invalid area and tells whether there was
    // any; new size: renders the whole owner, true. Invalid areas are cleared in every case.
    bool RefreshImage();
    // Scale of the snapshot's pixels (the main display's, 1 without displays).
    void SetScale(float inScale) { mScale = inScale; }

protected:
    // Where the owner's subtree is painted into the snapshot; a seam for tests.
    virtual void PaintOwner(juce::Graphics& inGraphics, const juce::Rectangle<int>& inArea);

private:
    juce::Component* mOwner;
    juce::Image mImage;
    juce::RectangleList<int> mInvalidAreas;
    float mScale = 1.0f;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
