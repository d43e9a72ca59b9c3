#include "jucecorvanelib/src/LookAndFeel/ADrawable.h"

#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/LookAndFeel/JuceText.h"

#include <algorithm>

namespace Corvane {
namespace JuceCorvaneLib {

ADrawable::ADrawable(const std::string& inName)
    : mName(inName), mTextColour(AColour::GetColour("sc-default-text"))
{
}

ADrawable::~ADrawable() = default;

std::unique_ptr<IDrawable> ADrawable::Clone() const
{
    return std::make_unique<ADrawable>(*this);
}

void ADrawable::SetParentBounds(int inWidth, int inHeight)
{
    mParentWidth = std::max(0, inWidth);
    mParentHeight = std::max(0, inHeight);
}

juce::Rectangle<float> ADrawable::GetBounds() const
{
    const float w = static_cast<float>(mParentWidth);
    const float h = static_cast<float>(mParentHeight);
    return {mRelativeBounds.getX() * w, mRelativeBounds.getY() * h, mRelativeBounds.getWidth() * w,
            mRelativeBounds.getHeight() * h};
}

void ADrawable::Paint(juce::Graphics& inGraphics)
{
    PaintBackground(inGraphics, 0, 0, juce::Colours::transparentWhite, mGradient);
    PaintBorder(inGraphics);
    PaintText(inGraphics);
}

void ADrawable::SetTextWidth(int inPixels)
{
    if (mParentWidth > 0)
        mTextBox.setWidth(static_cast<float>(inPixels) / static_cast<float>(mParentWidth));
}

void ADrawable::SetTextX(int inPixels)
{
    if (mParentWidth > 0)
        mTextBox.setX(static_cast<float>(inPixels) / static_cast<float>(mParentWidth));
}

int ADrawable::GetTextX() const { return juce::roundToInt(mTextBox.getX() * static_cast<float>(mParentWidth)); }
int ADrawable::GetTextY() const { return juce::roundToInt(mTextBox.getY() * static_cast<float>(mParentHeight)); }
int ADrawable::GetTextWidth() const
{
    return juce::roundToInt(mTextBox.getWidth() * static_cast<float>(mParentWidth));
}
int ADrawable::GetTextHeight() const
{
    return juce::roundToInt(mTextBox.getHeight() * static_cast<float>(mParentHeight));
}

juce::Font ADrawable::GetFont() const
{
    if (mResizeFont && mFontRatio > 0.0f && mParentHeight > 0)
        return mFont.withHeight(mFontRatio * static_cast<float>(mParentHeight));
    return mFont;
}

void ADrawable::UpdateFontRatio(const juce::Font& inFont)
{
    mFont = inFont;
    mFontRatio = mParentHeight > 0 ? inFont.getHeight() / static_cast<float>(mParentHeight) : 0.0f;
}

void ADrawable::PaintText(juce::Graphics& inGraphics)
{
    if (!mTextDisplay || mText.empty())
        return;
    const juce::Rectangle<int> area(GetTextX(), GetTextY(), GetTextWidth(), GetTextHeight());
    juce::Graphics::ScopedSaveState state(inGraphics);
    if (mTextRotation != 0.0f)
        inGraphics.addTransform(juce::AffineTransform::rotation(mTextRotation, area.toFloat().getCentreX(),
                                                                area.toFloat().getCentreY()));
    inGraphics.setColour(mTextColour);
    inGraphics.setFont(GetFont());
    const juce::String text = ToJuceString(mText);
    if (mMultiline)
        inGraphics.drawMultiLineText(text, area.getX(), area.getY() + juce::roundToInt(GetFont().getAscent()),
                                     area.getWidth(), mJustification);
    else
        inGraphics.drawFittedText(text, area, mJustification, 1);
}

float ADrawable::GetBorderThickness() const
{
    if (!mBorder)
        return 0.0f;
    return std::max(0.1f, mBorderThickness * static_cast<float>(mParentWidth) * mScale);
}

float ADrawable::GetCornerSize() const
{
    if (mCornerSize > 0.0f && mParentWidth > 0)
        return mCornerSize * static_cast<float>(mParentWidth) * mScale;
    return mCornerSize;
}

void ADrawable::SetGradient(bool inEnabled, juce::Colour inSecondColour, float inSize, bool inInvert,
                            bool inDownward)
{
    mGradient = inEnabled;
    mGradientColour = inSecondColour;
    mGradientSize = inSize;
    mGradientInvert = inInvert;
    mGradientDownward = inDownward;
}

juce::Path ADrawable::RoundedBox(const juce::Rectangle<float>& inArea) const
{
    juce::Path path;
    const float corner = GetCornerSize();
    if (corner <= 0.0f || mCorners == 0)
        path.addRectangle(inArea);
    else
        path.addRoundedRectangle(inArea.getX(), inArea.getY(), inArea.getWidth(), inArea.getHeight(), corner, corner,
                                 (mCorners & kCornerTopLeft) != 0, (mCorners & kCornerTopRight) != 0,
                                 (mCorners & kCornerBottomLeft) != 0, (mCorners & kCornerBottomRight) != 0);
    return path;
}

void ADrawable::PaintBackground(juce::Graphics& inGraphics, int, int, juce::Colour inOverride, bool inGradient)
{
    const juce::Colour colour = inOverride == juce::Colours::transparentWhite ? mBackgroundColour : inOverride;
    if (colour.getAlpha() == 0)
        return;
    const juce::Rectangle<float> area = GetBounds();
    if (inGradient && mGradient)
    {
        juce::Colour first = colour;
        juce::Colour second = mGradientColour;
        if (mGradientInvert)
            std::swap(first, second);
        const float reach = std::max(0.0f, mGradientSize);
        const juce::Point<float> start = area.getTopLeft();
        const juce::Point<float> end = mGradientDownward ? start.translated(0.0f, area.getHeight() * reach)
                                                         : start.translated(area.getWidth() * reach, 0.0f);
        inGraphics.setGradientFill(juce::ColourGradient(first, start, second, end, false));
    }
    else
    {
        inGraphics.setColour(colour);
    }
    inGraphics.fillPath(RoundedBox(area));
}

void ADrawable::PaintBorder(juce::Graphics& inGraphics)
{
    const float thickness = GetBorderThickness();
    if (thickness <= 0.0f)
        return;
    const juce::Colour colour =
        mGradientOutlineColour == juce::Colours::transparentWhite ? mBorderColour : mGradientOutlineColour;
    inGraphics.setColour(colour);
    inGraphics.strokePath(RoundedBox(GetBounds().reduced(thickness * 0.5f)), juce::PathStrokeType(thickness));
}

void ADrawable::PaintRoundedOutline(juce::Graphics& inGraphics, juce::Colour inColour,
                                    const juce::Rectangle<float>& inArea, float inThickness)
{
    inGraphics.setColour(inColour);
    inGraphics.drawRoundedRectangle(inArea.reduced(inThickness * 0.5f), inThickness, inThickness);
}

void ADrawable::PaintBevelBorder(juce::Graphics& inGraphics, juce::Colour inFirst, juce::Colour inSecond, bool inSwap,
                                 float inX, float inY, float inWidth, float inHeight, float inCornerSize)
{
    if (inSwap)
        std::swap(inFirst, inSecond);
    inGraphics.setGradientFill(juce::ColourGradient(inFirst, inX, inY, inSecond, inX, inY + inHeight, false));
    const float thickness = std::max(1.0f, GetBorderThickness());
    inGraphics.drawRoundedRectangle(juce::Rectangle<float>(inX, inY, inWidth, inHeight).reduced(thickness * 0.5f),
                                    inCornerSize, thickness);
}

juce::Colour ADrawable::ColourFromHex(const std::string& inText)
{
    return AColour::ColourFromHexARGB(inText);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
