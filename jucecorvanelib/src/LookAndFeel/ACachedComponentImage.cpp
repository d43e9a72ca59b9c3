/*
 * Keeps a software image of a component's subtree and draws it stretched over the component's
 * bounds. Invalidation only records areas; the work waits until paint, which has RefreshImage
 * bring the image up to date before drawing it. All areas are in the owner's coordinates, and
 * mScale converts them to image pixels.
 */
#include "jucecorvanelib/src/LookAndFeel/ACachedComponentImage.h"

#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/LookAndFeel/DisplayInfo.h"

namespace Corvane {
namespace JuceCorvaneLib {

ACachedComponentImage::ACachedComponentImage(juce::Component* inOwner)
    : mOwner(inOwner), mScale(DisplayInfo::GetMainDisplayScale())
{
}

ACachedComponentImage::~ACachedComponentImage() = default;

void ACachedComponentImage::paint(juce::Graphics& inGraphics)
{
    // Exceptions end here in the log, so none reaches the JUCE code that called paint.
    try
    {
        RefreshImage();
        if (mImage.isValid() && mOwner)
            inGraphics.drawImage(mImage, mOwner->getLocalBounds().toFloat());
    }
    catch (const std::exception& inError)
    {
        CLog::getInstance()->buildLog("gui", kLogError, "exception while painting a cached image : ", inError.what());
    }
    catch (...)
    {
        CLog::getInstance()->buildLog("gui", kLogError, "unknown exception while painting a cached image");
    }
}

bool ACachedComponentImage::invalidateAll()
{
    if (mOwner)
        mInvalidAreas = mOwner->getLocalBounds();
    // True lets JUCE carry the repaint on towards the window; with false it would stop here and
    // the old picture would stay on screen.
    return true;
}

bool ACachedComponentImage::invalidate(const juce::Rectangle<int>& inArea)
{
    mInvalidAreas.add(inArea);
    return true;
}

void ACachedComponentImage::releaseResources()
{
    // Without a valid image the next RefreshImage renders the whole owner, whatever areas are
    // recorded.
    mImage = juce::Image();
}

void ACachedComponentImage::PaintOwner(juce::Graphics& inGraphics, const juce::Rectangle<int>&)
{
    mOwner->paintEntireComponent(inGraphics, true);
}

bool ACachedComponentImage::RefreshImage()
{
    if (!mOwner)
    {
        mInvalidAreas.clear();
        return false;
    }
    const juce::Rectangle<int> bounds = mOwner->getLocalBounds();
    // At scale 1.5 an owner of 100 x 20 gets 150 x 30 pixels. An empty owner still gets 1 x 1,
    // since an image needs a positive size.
    const int width = juce::jmax(1, juce::roundToInt(static_cast<float>(bounds.getWidth()) * mScale));
    const int height = juce::jmax(1, juce::roundToInt(static_cast<float>(bounds.getHeight()) * mScale));
    bool painted = false;
    if (!mImage.isValid() || mImage.getWidth() != width || mImage.getHeight() != height)
    {
        mImage = juce::Image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        juce::Graphics graphics(mImage);
        graphics.addTransform(juce::AffineTransform::scale(mScale));
        PaintOwner(graphics, bounds);
        painted = true;
    }
    else
    {
        for (const juce::Rectangle<int>& area : mInvalidAreas)
        {
            const juce::Rectangle<int> clipped = area.getIntersection(bounds);
            if (clipped.isEmpty())
                continue;
            juce::Graphics graphics(mImage);
            graphics.addTransform(juce::AffineTransform::scale(mScale));
            graphics.reduceClipRegion(clipped);
            graphics.setColour(juce::Colours::transparentBlack);
            // Old pixels must go first, or translucent content would build up over itself. The
            // clear bypasses the graphics transform, so the area is scaled here and rounded
            // outward: at 1.5, x from 3 to 5 becomes 4.5 to 7.5 and clears 4 to 8.
            mImage.clear(clipped.toFloat().transformedBy(juce::AffineTransform::scale(mScale)).getSmallestIntegerContainer());
            PaintOwner(graphics, clipped);
            painted = true;
        }
    }
    mInvalidAreas.clear();
    return painted;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
