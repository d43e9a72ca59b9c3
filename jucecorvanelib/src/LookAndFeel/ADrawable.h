#pragma once

#include "jucecorvanelib/src/LookAndFeel/IDrawable.h"

#include <juce_graphics/juce_graphics.h>
#include <rapidxml/rapidxml.hpp>

#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// The painted box of an element: background (plain or gradient), border, rounded corners and a
// text in a text box. Sizes that scale with the element are stored relative to its width (the
// border and corner sizes) or to its size (the box and the text box); the element tells the box
// its size with SetParentBounds.
class ADrawable : public IDrawable
{
public:
    // Corner flags of SetCorners.
    enum ECorner
    {
        kCornerTopLeft = 1,
        kCornerTopRight = 2,
        kCornerBottomLeft = 4,
        kCornerBottomRight = 8,
        kCornersAll = 15
    };

    explicit ADrawable(const std::string& inName);
    ~ADrawable() override;

    // Reads the painting attributes of a description element; an absent attribute keeps the
    // value the box has (a widget's own default). Background: "bg-color"; gradient:
    // "gradient-color" (turns it on), "gradient-size" (share of the box), "gradient-invert",
    // "gradient-downward" (0/1); border: "border" (0/1), "border-color", "border-thickness";
    // corners: "rounded-corners" (flags), "corner-size"; text: "text", "text-color",
    // "text-justify" (juce::Justification flags), "text-multiline" (0/1); text box: "text-x",
    // "text-y", "text-w", "text-h" (shares of the box); font: "font" (file in the fonts folder),
    // "fontsize", "resize-font" (0/1). Thicknesses and sizes are pixels at the built size. A
    // drawable that is not a component's own box also reads its "x", "y", "w", "h" (pixels of
    // the component).
    static void GetDrawableAttribute(rapidxml::xml_node<char>* inNode, ADrawable* ioDrawable,
                                     DeclarativeUI::SShared& ioShared, bool inIsComponentBox);

    const std::string& GetName() const override { return mName; }
    void SetParentBounds(int inWidth, int inHeight) override;
    void Paint(juce::Graphics& inGraphics) override;
    std::unique_ptr<IDrawable> Clone() const override;

    int GetParentWidth() const { return mParentWidth; }
    int GetParentHeight() const { return mParentHeight; }
    // The box inside the element: the whole element unless a relative rectangle was set.
    void SetRelativeBounds(const juce::Rectangle<float>& inFractions) { mRelativeBounds = inFractions; }
    juce::Rectangle<float> GetBounds() const;
    // Rendering scale of the element (border and corner sizes follow it).
    void SetDrawableScale(float inScale) { mScale = inScale; }

    // Text.
    virtual void SetText(const std::string& inText) { mText = inText; }
    virtual const std::string& GetText() const { return mText; }
    void SetTextDisplay(bool inDisplay) { mTextDisplay = inDisplay; }
    bool IsTextDisplayed() const { return mTextDisplay; }
    // Pixels, kept relative to the box's width.
    void SetTextWidth(int inPixels);
    void SetTextX(int inPixels);
    // Text box fractions of the box (the whole element for its own box).
    void SetTextBox(const juce::Rectangle<float>& inFractions) { mTextBox = inFractions; }
    int GetTextX() const;
    int GetTextY() const;
    int GetTextWidth() const;
    int GetTextHeight() const;
    void SetTextJustification(juce::Justification inJustification) { mJustification = inJustification; }
    juce::Justification GetTextJustification() const { return mJustification; }
    virtual void SetTextColour(juce::Colour inColour) { mTextColour = inColour; }
    juce::Colour GetTextColour() const { return mTextColour; }
    // Radians, 0 upright.
    void SetTextRotation(float inRadians) { mTextRotation = inRadians; }
    // Multiline text wraps; fitted (squeezed) text is then off.
    void SetMultiline(bool inMultiline) { mMultiline = inMultiline; }
    void SetResizeFont(bool inResize) { mResizeFont = inResize; }
    virtual void PaintText(juce::Graphics& inGraphics);

    // Font: with resize-font on its height follows the element's height.
    juce::Font GetFont() const;
    virtual void UpdateFontRatio(const juce::Font& inFont);

    // Colours and outline.
    void SetBackgroundColour(juce::Colour inColour) { mBackgroundColour = inColour; }
    juce::Colour GetBackgroundColour() const { return mBackgroundColour; }
    void SetBorderColour(juce::Colour inColour) { mBorderColour = inColour; }
    void SetBorder(bool inBorder) { mBorder = inBorder; }
    bool HasBorder() const { return mBorder; }
    // Relative to the element's width.
    void SetBorderThickness(float inRelativeThickness) { mBorderThickness = inRelativeThickness; }
    // 0 without border, else at least 0.1 pixels.
    float GetBorderThickness() const;
    void SetCorners(int inCornerFlags) { mCorners = inCornerFlags; }
    int GetCorners() const { return mCorners; }
    void SetCornerSize(float inRelativeSize) { mCornerSize = inRelativeSize; }
    float GetCornerSize() const;
    void SetGradientOutlineColour(juce::Colour inColour) { mGradientOutlineColour = inColour; }
    void SetGradient(bool inEnabled, juce::Colour inSecondColour, float inSize, bool inInvert, bool inDownward);
    bool HasGradient() const { return mGradient; }

    void SetTooltip(const std::string& inText) { mTooltip = inText; }
    const std::string& GetTooltip() const { return mTooltip; }

    // Fills the (rounded) box with the background colour, or with the override unless that is
    // transparent white ("none"); with the gradient when asked and enabled. Nothing is painted
    // when the chosen colour is fully transparent. The two integers are kept for the callers
    // that pass them; every caller so far passes 0 and they change nothing.
    void PaintBackground(juce::Graphics& inGraphics, int inA, int inB, juce::Colour inOverride, bool inGradient);
    void PaintBorder(juce::Graphics& inGraphics);
    static void PaintRoundedOutline(juce::Graphics& inGraphics, juce::Colour inColour,
                                    const juce::Rectangle<float>& inArea, float inThickness);
    virtual void PaintBevelBorder(juce::Graphics& inGraphics, juce::Colour inFirst, juce::Colour inSecond, bool inSwap,
                                  float inX, float inY, float inWidth, float inHeight, float inCornerSize);

    // A colour from hexadecimal ARGB text.
    static juce::Colour ColourFromHex(const std::string& inText);

protected:
    // What a drawable paints between its background and its border (nothing for a plain box).
    virtual void PaintContent(juce::Graphics&) {}
    juce::Path RoundedBox(const juce::Rectangle<float>& inArea) const;
    // Pixels of the element as shares of its size (0 while it has none).
    float FractionOfWidth(double inPixels) const;
    float FractionOfHeight(double inPixels) const;

    std::string mName;
    std::string mText;
    std::string mTooltip;
    int mParentWidth = 0;
    int mParentHeight = 0;
    float mScale = 1.0f;
    juce::Rectangle<float> mRelativeBounds{0.0f, 0.0f, 1.0f, 1.0f};
    juce::Rectangle<float> mTextBox{0.0f, 0.0f, 1.0f, 1.0f};
    juce::Colour mBackgroundColour = juce::Colours::transparentWhite;
    juce::Colour mTextColour;
    juce::Colour mBorderColour = juce::Colours::black;
    juce::Colour mGradientOutlineColour = juce::Colours::transparentWhite;
    bool mBorder = false;
    float mBorderThickness = 0.0f;
    int mCorners = kCornersAll;
    float mCornerSize = 0.0f;
    bool mGradient = false;
    juce::Colour mGradientColour = juce::Colours::transparentWhite;
    float mGradientSize = 1.0f;
    bool mGradientInvert = false;
    bool mGradientDownward = true;
    juce::Justification mJustification = juce::Justification::centred;
    float mTextRotation = 0.0f;
    bool mTextDisplay = true;
    bool mMultiline = false;
    bool mResizeFont = false;
    juce::Font mFont;
    float mFontRatio = 0.0f;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
