/*
 * Draws a slider as one frame of an image strip, chosen by the painted parameter's normalised
 * value, with an optional marker strip on top that has its own frames. Setup reads the frame
 * counts, loads the strips and picks the first frame. After that, parameter changes and switches
 * of the painted parameter both go through UpdateFrame, which stores the frame that Draw and
 * hitTest use. The marker does not use that stored frame: DrawCursor works out its frame from the
 * value it is given.
 */
#include "jucecorvanelib/src/widgets/sliders/ImageSlider.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"
#include "jucecorvanelib/src/widgets/sliders/SliderNames.h"

#include <algorithm>

namespace Corvane {
namespace JuceCorvaneLib {

namespace ub = DeclarativeUI::UIBuilderUtils;
namespace names = SliderNames;

namespace {

// The index of a value among n frames, numbered from 1.
int FrameOf(float inValue, int inCount)
{
    // With no frames the answer is still 1, so callers get a usable index.
    if (inCount <= 0)
        return 1;
    // Clamping while still a float keeps the cast to int in range. With 64 frames, 0.5 gives 32
    // and so frame 33; 1.0 gives 64, which the next line limits to 63, so the top value shows
    // frame 64 and not a 65th.
    const float scaled = std::clamp(static_cast<float>(inCount) * inValue, -1.0f, static_cast<float>(inCount));
    return std::clamp(static_cast<int>(scaled), 0, inCount - 1) + 1;
}

} // namespace

// An explicit attribute wins; the count in the image's name is used only when neither the element
// nor its style has the attribute. Throws when both sources are missing or the count is below 1.
int ImageSlider::ReadFrameCount(const char* inAttribute, const std::string& inPath, const rapidxml::xml_node<char>* inNode,
                                const rapidxml::xml_node<char>* inStyle, const DeclarativeUI::SShared& inShared,
                                const std::string& inSliderName)
{
    int count = ub::ToInt(widgetattributes::GetNumber(inAttribute, inNode, inStyle, inShared, -1.0, ub::kMaxInt),
                          inAttribute);
    if (!ub::GetAttribute(inAttribute, inNode, inStyle))
    {
        const std::optional<int> fromName = widgetattributes::FrameCountInName(inPath);
        if (!fromName)
            throw CException(std::string("Attribute (") + inAttribute + ") required not defined for slider " + inSliderName,
                             __FILE__, __LINE__);
        count = *fromName;
    }
    // The frame choice divides the value range by the count.
    if (count < 1)
        throw CException("Frame count of image strip " + inPath + " for slider " + inSliderName +
                             " must be at least 1: " + std::to_string(count),
                         __FILE__, __LINE__);
    return count;
}

// The frame count must be read before the strip is loaded, because ReplaceImage and the size
// fitting use it. The marker is optional, and without one its frame count stays untouched.
void ImageSlider::SetSpecificAttributes(const rapidxml::xml_node<char>* inNode, const DeclarativeUI::SShared& inShared)
{
    const rapidxml::xml_node<char>* style = ub::GetNodeStyle(inNode, inShared);
    const std::string name = getName().toStdString();
    const std::string path =
        ub::GetRequiredAttributeText(names::kImage, inNode, style, inShared.mStringConstants, name);
    mImageNb = ReadFrameCount(names::kImageNb, path, inNode, style, inShared, name);
    if (!ReplaceImage(names::kImage, path, mImageNb))
        throw CException("Can't find image strip " + path + " for slider " + name, __FILE__, __LINE__);
    FitSizeToImage(names::kImage);

    // Must run before the early return below, so that sliders without a marker also start on the
    // frame of their value.
    UpdateFrame();
    const std::string marker = ub::GetStringAttribute(names::kMarkerImage, inNode, style, "", inShared.mStringConstants);
    if (marker.empty())
        return;
    mMarkerImageNb = ReadFrameCount(names::kMarkerImageNb, marker, inNode, style, inShared, name);
    if (!LoadImageStrip(names::kMarkerImage, marker))
        throw CException("Can't find marker image strip " + marker + " for slider " + name, __FILE__, __LINE__);
    // The first marker frame supplies the default width and height; an invalid image makes them 0.
    const juce::Image first = GetImage(names::kMarkerImage, 1);
    auto readInt = [&](const char* inName, int inDefault) {
        return ub::ToInt(widgetattributes::GetNumber(inName, inNode, style, inShared, inDefault, ub::kMaxInt), inName);
    };
    mMarkerX = readInt(names::kMarkerX, 0);
    mMarkerY = readInt(names::kMarkerY, 0);
    mMarkerW = readInt(names::kMarkerW, first.isValid() ? first.getWidth() : 0);
    mMarkerH = readInt(names::kMarkerH, first.isValid() ? first.getHeight() : 0);
}

// Fills in only a dimension that is still below 1, so a size set earlier is kept. With two or more
// frames the size is that of a single frame, not of the whole strip.
void ImageSlider::FitSizeToImage(const std::string& inKey)
{
    const juce::Image image = mImageNb >= 2 ? GetImage(names::kImage, 1) : GetImage(inKey);
    if (!image.isValid())
        return;
    setSize(getWidth() < 1 ? image.getWidth() : getWidth(), getHeight() < 1 ? image.getHeight() : getHeight());
}

// Repaints only when the frame really changes: with 64 frames, moving from 0.50 to 0.51 stays on
// frame 33 and costs no repaint.
void ImageSlider::UpdateFrame()
{
    const int frame = FrameOf(GetSliderValue(GetParamIdToPaint()), mImageNb);
    if (frame != mCurrentFrame)
    {
        mCurrentFrame = frame;
        repaint();
    }
}

void ImageSlider::ParameterChanged(std::uint32_t inParamId)
{
    if (inParamId != GetParamIdToPaint())
        return;
    // Recorded even when the frame stays the same, so the painted value follows small changes too.
    mPaintedValue = GetSliderValue(inParamId);
    UpdateFrame();
}

void ImageSlider::SetParamIdxToPaint(std::size_t inIndex)
{
    // The base call comes first because UpdateFrame asks for the id of the parameter now being
    // painted.
    ISlider::SetParamIdxToPaint(inIndex);
    UpdateFrame();
}

// Without a MIDI assignable for the painted parameter the colour is transparent, which DrawTinted
// takes as no overlay.
juce::Colour ImageSlider::AssignOverlayColour()
{
    auto* midi = GetMidiAssignable(GetParamIdToPaint());
    return midi ? midi->GetAssignOverlayColour() : juce::Colours::transparentWhite;
}

// Draws the image, then lays each non-transparent tint over it in order: overlay, hover,
// foreground, disabled. Hover and disabled exclude each other. The image must come first, since it
// is drawn with the caller's opacity and every tint replaces the current colour.
void ImageSlider::DrawTinted(juce::Graphics& inGraphics, const juce::Image& inImage, const juce::Rectangle<float>& inArea,
                             juce::Colour inOverlay)
{
    if (!inImage.isValid())
        return;
    inGraphics.drawImage(inImage, inArea);
    auto tint = [&](juce::Colour inColour) {
        inGraphics.setColour(inColour);
        // The final true makes JUCE use the image's alpha as a mask for the current colour, so
        // transparent pixels stay untinted.
        inGraphics.drawImage(inImage, inArea, juce::RectanglePlacement::stretchToFit, true);
    };
    if (!inOverlay.isTransparent())
        tint(inOverlay);
    if (isEnabled() && IsHovered() && !GetHoverColour().isTransparent())
        tint(GetHoverColour());
    if (!mForegroundColour.isTransparent())
        tint(mForegroundColour);
    if (!isEnabled() && !mDisabledColour.isTransparent())
        tint(mDisabledColour);
}

void ImageSlider::Draw(juce::Graphics& inGraphics)
{
    if (mImageNb <= 0)
        return;
    inGraphics.setOpacity(1.0f);
    DrawTinted(inGraphics, GetImage(names::kImage, std::max(1, mCurrentFrame)), getLocalBounds().toFloat(),
               AssignOverlayColour());
}

// Marker attributes are in pixels at the reference height, so position and size all scale with the
// height ratio, and fractions are cut off: at scale 1.5 an x of 5 becomes 7.
juce::Rectangle<int> ImageSlider::GetScaledMarkerBounds() const
{
    const float scale = GetScale();
    return {static_cast<int>(static_cast<float>(mMarkerX) * scale), static_cast<int>(static_cast<float>(mMarkerY) * scale),
            static_cast<int>(static_cast<float>(mMarkerW) * scale), static_cast<int>(static_cast<float>(mMarkerH) * scale)};
}

void ImageSlider::DrawCursor(juce::Graphics& inGraphics, juce::Colour inColour, juce::Colour inOverlay, float inValue)
{
    if (mMarkerImageNb <= 0)
        return;
    // Restores the opacity and colour that DrawTinted changes, so later drawing is unaffected.
    const juce::Graphics::ScopedSaveState saved(inGraphics);
    // Only the alpha of the given colour is used; it fades the marker image.
    inGraphics.setOpacity(inColour.getFloatAlpha());
    DrawTinted(inGraphics, GetImage(names::kMarkerImage, FrameOf(inValue, mMarkerImageNb)),
               GetScaledMarkerBounds().toFloat(), inOverlay);
}

// Limits the repaint to the rectangle DrawCursor paints in; a change of the main frame triggers
// its own full repaint in UpdateFrame.
void ImageSlider::RepaintValueChange(float, float)
{
    repaint(GetScaledMarkerBounds());
}

// Lets clicks pass through the see-through parts of the current frame. The whole area counts as
// hit when alpha is ignored, the component has no size or the frame is invalid.
bool ImageSlider::hitTest(int inX, int inY)
{
    if (mIgnoreAlphaOnHitTest || getWidth() <= 0 || getHeight() <= 0)
        return true;
    const juce::Image frame = GetImage(names::kImage, mCurrentFrame);
    if (!frame.isValid())
        return true;
    // Maps component to frame pixels, multiplying first so the integer division keeps its
    // precision: x 10 in a width of 50 reads column 20 of a 100 pixel frame. Alpha must be at
    // least 64 of 255.
    return frame.getPixelAt(inX * frame.getWidth() / getWidth(), inY * frame.getHeight() / getHeight()).getAlpha() > 63;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
