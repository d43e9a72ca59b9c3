/*
 * Reads a drawable's look from an XML element and paints it in layers. Box, border and text box
 * are kept as fractions of the parent's size, and the getters turn them back into pixels at each
 * paint, so SetParentBounds is enough to rescale them without reading the XML again. The parent's
 * size must be set before GetDrawableAttribute runs, because pixel values are divided by it there
 * and become 0 without it.
 */
#include "jucecorvanelib/src/LookAndFeel/ADrawable.h"

#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/LookAndFeel/AFont.h"
#include "jucecorvanelib/src/LookAndFeel/JuceText.h"

#include <algorithm>
#include <cstdlib>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

using XmlNode = rapidxml::xml_node<char>;
using XmlAttribute = rapidxml::xml_attribute<char>;
namespace U = DeclarativeUI::UIBuilderUtils;

// Text taller than any screen only fills the glyph cache: a font of a million pixels held over
// a hundred megabytes at its first paint.
constexpr double kMaxFontSize = 1000.0;

// Both conditions count: a size without any corner bit, or bits without a positive size, gives a
// plain rectangle.
bool HasRoundedCorners(const ADrawable& inDrawable)
{
    return inDrawable.GetCornerSize() > 0.0f && inDrawable.GetCorners() != 0;
}

// The optional attributes of one element (its style as fallback): each reader answers whether
// the attribute is there and leaves the output alone when it is not.
struct SOptionalAttributes
{
    XmlNode* mNode;
    const XmlNode* mStyle;
    DeclarativeUI::SShared& mShared;

    const XmlAttribute* Get(const char* inName) const { return U::GetAttribute(inName, mNode, mStyle); }

    bool Colour(const char* inName, juce::Colour& outColour) const
    {
        const XmlAttribute* attribute = Get(inName);
        if (attribute)
            outColour = AColour::ColourFromAttribute(attribute, mShared);
        return attribute != nullptr;
    }

    bool Number(const char* inName, double inMax, double& outValue, double inMin = -U::kMaxDouble) const
    {
        // A returned number alone could not tell an attribute that repeats the current value from
        // a missing one, hence the separate test.
        if (!Get(inName))
            return false;
        outValue = U::GetNumberAttribute(inName, mNode, mStyle, mShared.mConstants, outValue, inMax, inMin);
        return true;
    }

    bool Fraction(const char* inName, float& outValue) const
    {
        double value = outValue;
        if (!Number(inName, 1.0, value))
            return false;
        outValue = static_cast<float>(value);
        return true;
    }

    bool Bool(const char* inName, bool& outValue) const
    {
        if (!Get(inName))
            return false;
        outValue = U::GetBoolAttribute(inName, mNode, mStyle, outValue, mShared.mConstants);
        return true;
    }

    // Unlike the other readers, this one does not tell whether the attribute exists. Callers that
    // need to know ask Get first, as is done for "text" and "font".
    std::string Text(const char* inName) const
    {
        return U::GetStringAttribute(inName, mNode, mStyle, std::string(), mShared.mStringConstants);
    }
};

} // namespace

// An attribute found on neither the node nor its style leaves the drawable's current value alone.
// The box at the end is the exception: missing x, y, w and h there mean the parent's whole area.
// With inIsComponentBox the function returns before that step and the relative bounds stay as they
// were.
void ADrawable::GetDrawableAttribute(XmlNode* inNode, ADrawable* ioDrawable, DeclarativeUI::SShared& ioShared,
                                     bool inIsComponentBox)
{
    const SOptionalAttributes read{inNode, U::GetNodeStyle(inNode, ioShared), ioShared};
    // These three are scratch values reused by many reads. Each is passed on only after its read
    // answered true, so a leftover from an earlier attribute never reaches a setter.
    juce::Colour colour;
    double pixels = 0.0;
    bool flag = false;

    if (read.Colour("bg-color", colour))
        ioDrawable->SetBackgroundColour(colour);
    // The colour is what switches the gradient on; the other gradient attributes have no effect
    // without it. SetGradient replaces all five values together, so those not given are filled
    // from the current ones.
    if (read.Colour("gradient-color", colour))
    {
        double size = ioDrawable->mGradientSize;
        read.Number("gradient-size", U::kMaxFloat, size);
        bool invert = ioDrawable->mGradientInvert;
        read.Bool("gradient-invert", invert);
        bool downward = ioDrawable->mGradientDownward;
        read.Bool("gradient-downward", downward);
        ioDrawable->SetGradient(true, colour, static_cast<float>(size), invert, downward);
    }

    if (read.Bool("border", flag))
        ioDrawable->SetBorder(flag);
    if (read.Colour("border-color", colour))
        ioDrawable->SetBorderColour(colour);
    // Stored as a share of the parent's width: 2 pixels in a parent 200 wide is 0.01, which paints
    // as 4 pixels once the parent is 400 wide, at scale 1.
    if (read.Number("border-thickness", U::kMaxExtent, pixels, -U::kMaxExtent))
        ioDrawable->SetBorderThickness(ioDrawable->FractionOfWidth(pixels));
    double corners = 0.0;
    // The number is a mask with one bit for each corner, tested by RoundedBox; 0 makes the box
    // square.
    if (read.Number("rounded-corners", kCornersAll, corners))
        ioDrawable->SetCorners(U::ToInt(corners, "rounded-corners"));
    if (read.Number("corner-size", U::kMaxExtent, pixels, -U::kMaxExtent))
        ioDrawable->SetCornerSize(ioDrawable->FractionOfWidth(pixels));

    if (read.Get("text"))
        ioDrawable->SetText(read.Text("text"));
    if (read.Colour("text-color", colour))
        ioDrawable->SetTextColour(colour);
    // The number is taken as JUCE's own justification flags added together: 36 is 4 (centred
    // horizontally) plus 32 (centred vertically).
    if (const XmlAttribute* justify = read.Get("text-justify"))
        ioDrawable->SetTextJustification(
            juce::Justification(xml_tools::LeadingInt(justify)));
    if (read.Bool("text-multiline", flag))
        ioDrawable->SetMultiline(flag);
    // Starting from the current box lets an element give just one of the four values; SetTextBox
    // needs them all and gets the rest unchanged.
    float x = ioDrawable->mTextBox.getX();
    float y = ioDrawable->mTextBox.getY();
    float w = ioDrawable->mTextBox.getWidth();
    float h = ioDrawable->mTextBox.getHeight();
    const bool textX = read.Fraction("text-x", x);
    const bool textY = read.Fraction("text-y", y);
    const bool textW = read.Fraction("text-w", w);
    const bool textH = read.Fraction("text-h", h);
    if (textX || textY || textW || textH)
        ioDrawable->SetTextBox({x, y, w, h});

    bool resizeFont = false;
    if (read.Bool("resize-font", resizeFont))
        ioDrawable->SetResizeFont(resizeFont);
    // The current height is the starting value, so a new font named without a size keeps the old
    // size.
    double fontSize = ioDrawable->mFont.getHeight();
    const bool hasFontSize = read.Number("fontsize", kMaxFontSize, fontSize, -kMaxFontSize);
    const bool hasFont = read.Get("font") != nullptr;
    // The font's height is recorded relative to the element's, which a resizing font follows.
    if (hasFont || hasFontSize || resizeFont)
        ioDrawable->UpdateFontRatio(hasFont ? AFont::GetFont(read.Text("font"), static_cast<float>(fontSize))
                                            : ioDrawable->mFont.withHeight(static_cast<float>(fontSize)));

    if (inIsComponentBox)
        return;
    const int width = ioDrawable->GetParentWidth();
    const int height = ioDrawable->GetParentHeight();
    const auto number = [&](const char* inName, double inDefault) {
        return U::GetNumberAttribute(inName, inNode, read.mStyle, ioShared.mConstants, inDefault, U::kMaxInt);
    };
    // In a parent 200 wide, x = 50 is stored as 0.25, and a missing w as 200 / 200 = 1, the full
    // width.
    ioDrawable->SetRelativeBounds({ioDrawable->FractionOfWidth(number("x", 0.0)),
                                   ioDrawable->FractionOfHeight(number("y", 0.0)),
                                   ioDrawable->FractionOfWidth(number("w", width)),
                                   ioDrawable->FractionOfHeight(number("h", height))});
}

// The skin colour is copied at construction, so a later change of the skin does not reach
// drawables that already exist.
ADrawable::ADrawable(const std::string& inName)
    : mName(inName), mTextColour(AColour::GetColour("sc-default-text"))
{
}

ADrawable::~ADrawable() = default;

std::unique_ptr<IDrawable> ADrawable::Clone() const
{
    // Makes a plain ADrawable: a derived class needs its own Clone, or the copy loses its type and
    // added fields.
    return std::make_unique<ADrawable>(*this);
}

// Only stores the size, with negatives taken as 0; the fractions are applied when a getter or a
// paint asks for pixels.
void ADrawable::SetParentBounds(int inWidth, int inHeight)
{
    mParentWidth = std::max(0, inWidth);
    mParentHeight = std::max(0, inHeight);
}

// Relative bounds of 0.25, 0, 0.5, 1 in a parent of 200 x 100 give x 50, y 0, width 100, height
// 100.
juce::Rectangle<float> ADrawable::GetBounds() const
{
    const float w = static_cast<float>(mParentWidth);
    const float h = static_cast<float>(mParentHeight);
    return {mRelativeBounds.getX() * w, mRelativeBounds.getY() * h, mRelativeBounds.getWidth() * w,
            mRelativeBounds.getHeight() * h};
}

void ADrawable::Paint(juce::Graphics& inGraphics)
{
    // Each layer covers the ones before it, so the text must come last. The transparent white
    // tells PaintBackground to use the drawable's own colour.
    PaintBackground(inGraphics, 0, 0, juce::Colours::transparentWhite, mGradient);
    PaintContent(inGraphics);
    PaintBorder(inGraphics);
    PaintText(inGraphics);
}

float ADrawable::FractionOfWidth(double inPixels) const
{
    // Without a width the answer is 0 instead of a division by zero. The pixel value is not kept,
    // so setting the parent's size afterwards does not bring it back.
    return mParentWidth > 0 ? static_cast<float>(inPixels / mParentWidth) : 0.0f;
}

float ADrawable::FractionOfHeight(double inPixels) const
{
    return mParentHeight > 0 ? static_cast<float>(inPixels / mParentHeight) : 0.0f;
}

// The text box is a share of the box, so the text of a drawable placed inside an element stays
// in its own box.
void ADrawable::SetTextWidth(int inPixels)
{
    const float boxWidth = GetBounds().getWidth();
    if (boxWidth > 0.0f)
        mTextBox.setWidth(static_cast<float>(inPixels) / boxWidth);
}

void ADrawable::SetTextX(int inPixels)
{
    const juce::Rectangle<float> box = GetBounds();
    // The inverse of GetTextX: in a box at x 50 and 100 wide, pixel 75 is stored as 0.25, which
    // GetTextX turns back into 75. A box without width leaves the text box unchanged.
    if (box.getWidth() > 0.0f)
        mTextBox.setX((static_cast<float>(inPixels) - box.getX()) / box.getWidth());
}

int ADrawable::GetTextX() const
{
    const juce::Rectangle<float> box = GetBounds();
    return juce::roundToInt(box.getX() + mTextBox.getX() * box.getWidth());
}
int ADrawable::GetTextY() const
{
    const juce::Rectangle<float> box = GetBounds();
    return juce::roundToInt(box.getY() + mTextBox.getY() * box.getHeight());
}
int ADrawable::GetTextWidth() const { return juce::roundToInt(mTextBox.getWidth() * GetBounds().getWidth()); }
int ADrawable::GetTextHeight() const { return juce::roundToInt(mTextBox.getHeight() * GetBounds().getHeight()); }

juce::Font ADrawable::GetFont() const
{
    // A ratio of 0 means that the font was recorded without a parent height; it then keeps its
    // fixed size even when resizing is on.
    if (mResizeFont && mFontRatio > 0.0f && mParentHeight > 0)
        return mFont.withHeight(mFontRatio * static_cast<float>(mParentHeight));
    return mFont;
}

// A font 20 high in a parent 100 high records 0.2, so with resizing on GetFont answers 30 once the
// parent is 150 high.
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
    // Puts back transform, colour and font on leaving, so the rotation below does not turn
    // whatever is painted next.
    juce::Graphics::ScopedSaveState state(inGraphics);
    // The angle is in radians, and the turn is about the centre of the text area, so the text
    // stays in place.
    if (mTextRotation != 0.0f)
        inGraphics.addTransform(juce::AffineTransform::rotation(mTextRotation, area.toFloat().getCentreX(),
                                                                area.toFloat().getCentreY()));
    inGraphics.setColour(mTextColour);
    inGraphics.setFont(GetFont());
    const juce::String text = ToJuceString(mText);
    // drawMultiLineText expects the baseline of the first line, not the top of the area, so the
    // font's ascent is added. The other branch keeps the text on one line, squeezed or shortened
    // to fit.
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
    // The floor of 0.1 means that 0 is answered only when the border is off, which is what
    // PaintBorder tests; a border set to 0 or a negative thickness still gives a hairline.
    return std::max(0.1f, mBorderThickness * static_cast<float>(mParentWidth) * mScale);
}

float ADrawable::GetCornerSize() const
{
    // Only a positive size is turned into pixels. One of 0 or below is returned as it is, and
    // HasRoundedCorners takes it for square corners.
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
    // All rounded corners share one radius, and a corner whose bit is missing stays square: with
    // just the two top bits set, the box is round above and square below.
    if (!HasRoundedCorners(*this))
        path.addRectangle(inArea);
    else
        path.addRoundedRectangle(inArea.getX(), inArea.getY(), inArea.getWidth(), inArea.getHeight(), corner, corner,
                                 (mCorners & kCornerTopLeft) != 0, (mCorners & kCornerTopRight) != 0,
                                 (mCorners & kCornerBottomLeft) != 0, (mCorners & kCornerBottomRight) != 0);
    return path;
}

void ADrawable::PaintBackground(juce::Graphics& inGraphics, int, int, juce::Colour inOverride, bool inGradient)
{
    // Transparent white is the marker for "no override", so it cannot be asked for as a colour. A
    // real override also replaces the gradient's first colour.
    const juce::Colour colour = inOverride == juce::Colours::transparentWhite ? mBackgroundColour : inOverride;
    // Tested before the gradient, so the colour chosen above needs some alpha for a gradient to
    // show at all.
    if (colour.getAlpha() == 0)
        return;
    const juce::Rectangle<float> area = GetBounds();
    // Both flags must be set: a caller can pass false to force a flat fill, but cannot force a
    // gradient on a drawable that has none.
    if (inGradient && mGradient)
    {
        juce::Colour first = colour;
        juce::Colour second = mGradientColour;
        if (mGradientInvert)
            std::swap(first, second);
        // The size is a share of the box: 0.5 downward in a box 100 high ends the blend 50 pixels
        // down, and the second colour fills the rest. A negative size counts as 0.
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
    // A square box is filled as a rectangle: as a path, the software renderer would first cut an
    // edge table of the whole box to every area being repainted, which costs more than the fill.
    if (HasRoundedCorners(*this))
        inGraphics.fillPath(RoundedBox(area));
    else
        inGraphics.fillRect(area);
}

void ADrawable::PaintBorder(juce::Graphics& inGraphics)
{
    const float thickness = GetBorderThickness();
    if (thickness <= 0.0f)
        return;
    // Transparent white again means "not set", here for the outline colour that otherwise replaces
    // the border colour.
    const juce::Colour colour =
        mGradientOutlineColour == juce::Colours::transparentWhite ? mBorderColour : mGradientOutlineColour;
    inGraphics.setColour(colour);
    // A stroke is centred on its path, so the box is first shrunk by half the thickness. A border
    // of 4 follows a path 2 pixels inside and covers 0 to 4; unshrunk, half of it would fall
    // outside the box.
    inGraphics.strokePath(RoundedBox(GetBounds().reduced(thickness * 0.5f)), juce::PathStrokeType(thickness));
}

void ADrawable::PaintRoundedOutline(juce::Graphics& inGraphics, juce::Colour inColour,
                                    const juce::Rectangle<float>& inArea, float inThickness)
{
    inGraphics.setColour(inColour);
    // The thickness also serves as the corner size, so a thicker outline is a rounder one.
    inGraphics.drawRoundedRectangle(inArea.reduced(inThickness * 0.5f), inThickness, inThickness);
}

// Draws an outline whose colour runs from inFirst at the top to inSecond at the bottom; inSwap
// exchanges the two. Position, size and corner size are pixels from the caller, so the drawable's
// own box and corner mask play no part.
void ADrawable::PaintBevelBorder(juce::Graphics& inGraphics, juce::Colour inFirst, juce::Colour inSecond, bool inSwap,
                                 float inX, float inY, float inWidth, float inHeight, float inCornerSize)
{
    if (inSwap)
        std::swap(inFirst, inSecond);
    inGraphics.setGradientFill(juce::ColourGradient(inFirst, inX, inY, inSecond, inX, inY + inHeight, false));
    // At least 1 pixel, so the bevel shows even with the border off, when GetBorderThickness
    // answers 0.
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
