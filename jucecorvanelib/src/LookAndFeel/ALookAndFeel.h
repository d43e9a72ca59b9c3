#pragma once

#include "basictools/CSingleton.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// The framework's look-and-feel, one per module, installed as the toolkit default by the first
// editor. Its JUCE colours come from the skin colours.
//
// The "lookandfeel" section of a GUI description (our format):
//
//   <lookandfeel popupmenu-item-height="20" popupmenu-font="RobotoCondensed-Regular.ttf">
//     <colour name="window-bg" value="0xFF202226"/>   a skin colour (JUCE name or hex, text
//                                                     constants substituted)
//     <font file="Corvane.ttf"/>                      a font that must be available
//     <image id="3" path="images/__SKIN__/export.png"/>  a predefined image of the image manager
//   </lookandfeel>
//
// Every attribute and child is optional; unknown children are ignored. Errors (malformed colour,
// a child without its required attribute, a missing font) throw CException.
class ALookAndFeel : public juce::LookAndFeel_V3, public CSingleton<ALookAndFeel>
{
public:
    static constexpr const char* kDefaultPopupMenuFont = "RobotoCondensed-Regular.ttf";
    static constexpr int kDefaultPopupMenuItemHeight = 20;

    ALookAndFeel();
    ~ALookAndFeel() override;

    // Applies the section (null: nothing to apply) and the skin colours; true unless it throws.
    virtual bool InitFromXML(const rapidxml::xml_node<char>* inNode, const DeclarativeUI::SShared& inShared);

    // Four soft strokes of the colour around the path (alpha 0.02 at the glow width, 0.04 at
    // 0.8, 0.06 at 0.65 and 0.1 at 0.4 of it, curved joints and rounded ends), then the line
    // itself at its thickness, mitered with butt ends. The graphics colour is left at the colour.
    virtual void DrawGlowingPath(juce::Graphics& inGraphics, const juce::Path& inPath, juce::Colour inColour,
                                 float inLineThickness, float inGlowWidth);
    // The other spellings of the same operation.
    void DrawGlow(juce::Graphics& inGraphics, const juce::Path& inPath, juce::Colour inColour, float inLineThickness,
                  float inGlowWidth)
    {
        DrawGlowingPath(inGraphics, inPath, inColour, inLineThickness, inGlowWidth);
    }
    void DrawGlowPath(juce::Graphics& inGraphics, const juce::Path& inPath, juce::Colour inColour,
                      float inLineThickness, float inGlowWidth)
    {
        DrawGlowingPath(inGraphics, inPath, inColour, inLineThickness, inGlowWidth);
    }

    // Sets the JUCE colour ids of labels, tooltips, text editors, popup menus, scroll bars and
    // windows from the skin colours.
    virtual void ApplySkinColours();

    // A popup-menu font built afresh from the settings, so repeated calls never compound a scale.
    juce::Font GetBasePopupMenuFont() const;
    void SetPopupMenuFont(const juce::Font& inFont) { mPopupMenuFont = inFont; }
    // The GUI size as a factor of 100 % (the resolution's name), for what is drawn at a fixed
    // size at 100 % (the learn labels).
    void SetGuiSize(float inFactor) { mGuiSize = inFactor; }
    float GetGuiSize() const { return mGuiSize; }
    int GetPopupMenuItemHeight() const { return mPopupMenuItemHeight; }

    juce::Font getPopupMenuFont() override { return mPopupMenuFont; }

    // Tooltips in the menus' typeface, one line per line of the tip, centred.
    // The text height the widest tip's 400 pixels are meant for.
    static constexpr float kTooltipFontHeight = 14.0f;
    juce::TextLayout LayoutTooltip(const juce::String& inText, juce::Colour inColour) const;
    juce::Rectangle<int> getTooltipBounds(const juce::String& inText, juce::Point<int> inScreenPos,
                                          juce::Rectangle<int> inParentArea) override;
    void drawTooltip(juce::Graphics& inGraphics, const juce::String& inText, int inWidth, int inHeight) override;

private:
    std::string mPopupMenuFontFile = kDefaultPopupMenuFont;
    int mPopupMenuItemHeight = kDefaultPopupMenuItemHeight;
    float mGuiSize = 1.0f;
    juce::Font mPopupMenuFont;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
