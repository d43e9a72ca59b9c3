/*
 * Builds the look-and-feel from the skin colours, a popup menu font and an optional description
 * section. InitFromXML stores colours and image paths in the shared colour table and image
 * manager, checks the fonts, then rebuilds the menu font and calls ApplySkinColours, which copies
 * named skin colours to JUCE colour ids. The tooltip methods rest on both results: they lay out
 * text in the current menu font and paint with those ids. A skin colour changed later reaches the
 * ids only when ApplySkinColours runs again.
 */
#include "jucecorvanelib/src/LookAndFeel/ALookAndFeel.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/LookAndFeel/AFont.h"
#include "jucecorvanelib/src/LookAndFeel/CorvaneImageManager.h"


namespace Corvane {
namespace JuceCorvaneLib {

namespace {

constexpr const char* kLocation = "src/ALookAndFeel";

// A popup item is this much taller than its font, as in JUCE's own menus.
constexpr float kItemHeightPerFontHeight = 1.3f;

// The value is copied by its size, since rapidxml text need not end in a null character. Constants
// are substituted afterwards, so callers check the final text and not what the section literally
// says.
std::string AttributeText(const rapidxml::xml_node<char>* inNode, const char* inName, const std::string& inContext,
                          const DeclarativeUI::SShared& inShared)
{
    const auto* attribute = xml_tools::FindAttribute(inNode, inName);
    xml_tools::ThrowIfAttributeMissing(attribute, kLocation, __LINE__, inName, inContext);
    return xml_tools::ReplaceConstants(std::string(attribute->value(), attribute->value_size()),
                                       inShared.mStringConstants);
}

// Counts and ids of the section: a decimal number after constant substitution.
int ReadCount(const std::string& inText, const char* inName)
{
    // Six digits at most keep the number within int, so stoi cannot overflow. "20" gives 20, while
    // "", "-1", "2.5" and "1234567" throw.
    const bool digitsOnly = !inText.empty() && inText.size() <= 6 &&
                            inText.find_first_not_of("0123456789") == std::string::npos;
    if (!digitsOnly)
        throw CException(std::string("Attribute (") + inName + ") is not a count " + inText, kLocation, __LINE__);
    return std::stoi(inText);
}

} // namespace

ALookAndFeel::ALookAndFeel()
{
    mPopupMenuFont = GetBasePopupMenuFont();
    // During construction this virtual call runs this class's version, even when a derived class
    // overrides it.
    ApplySkinColours();
}

ALookAndFeel::~ALookAndFeel() = default;

// Settings are stored as they are read. When a later child throws, the earlier ones stay in place,
// but the menu font and the JUCE colour ids are not rebuilt.
bool ALookAndFeel::InitFromXML(const rapidxml::xml_node<char>* inNode, const DeclarativeUI::SShared& inShared)
{
    if (!inNode)
        return true;
    // Presence is tested first because AttributeText throws for an absent attribute; without one
    // the current height stays.
    if (xml_tools::FindAttribute(inNode, "popupmenu-item-height"))
        mPopupMenuItemHeight = ReadCount(AttributeText(inNode, "popupmenu-item-height", "lookandfeel", inShared),
                                         "popupmenu-item-height");
    if (xml_tools::FindAttribute(inNode, "popupmenu-font"))
        mPopupMenuFontFile = AttributeText(inNode, "popupmenu-font", "lookandfeel", inShared);

    for (const auto* child = inNode->first_node(); child; child = child->next_sibling())
    {
        const std::string name(child->name(), child->name_size());
        if (name == "colour")
        {
            const std::string colourName = AttributeText(child, "name", "colour", inShared);
            const auto* value = xml_tools::FindAttribute(child, "value");
            xml_tools::ThrowIfAttributeMissing(value, kLocation, __LINE__, "value", "colour");
            AColour::SetColour(colourName, AColour::ColourFromAttribute(value, inShared));
        }
        else if (name == "font")
        {
            const std::string file = AttributeText(child, "file", "font", inShared);
            // The check loads the typeface into AFont's cache, so a missing font stops the setup
            // here and a present one is ready for its first use.
            if (!AFont::getInstance()->IsAvailable(file))
                throw CException("Font (" + file + ") not found", kLocation, __LINE__);
        }
        else if (name == "image")
        {
            const int id = ReadCount(AttributeText(child, "id", "image", inShared), "id");
            CorvaneImageManager::getInstance()->SetPredefinedImagePath(id, AttributeText(child, "path", "image",
                                                                                         inShared));
        }
    }
    // Done last, when the height, font file and colours are all known. This replaces a font set
    // earlier through SetPopupMenuFont.
    mPopupMenuFont = GetBasePopupMenuFont();
    ApplySkinColours();
    return true;
}

void ALookAndFeel::DrawGlowingPath(juce::Graphics& inGraphics, const juce::Path& inPath, juce::Colour inColour,
                                   float inLineThickness, float inGlowWidth)
{
    // The strokes go from wide to narrow and overlap, so the glow builds up towards the path. A
    // glow width of 10 gives strokes 10, 8, 6.5 and 4 wide.
    static constexpr std::pair<float, float> kGlowStrokes[] = {{0.02f, 1.0f}, {0.04f, 0.8f}, {0.06f, 0.65f},
                                                               {0.1f, 0.4f}};
    for (const auto& [alpha, widthFactor] : kGlowStrokes)
    {
        // withAlpha replaces the colour's own alpha, so a translucent colour glows as strongly as
        // an opaque one. Only the final line keeps the alpha passed in.
        inGraphics.setColour(inColour.withAlpha(alpha));
        inGraphics.strokePath(inPath, juce::PathStrokeType(inGlowWidth * widthFactor, juce::PathStrokeType::curved,
                                                           juce::PathStrokeType::rounded));
    }
    inGraphics.setColour(inColour);
    inGraphics.strokePath(inPath, juce::PathStrokeType(inLineThickness, juce::PathStrokeType::mitered,
                                                       juce::PathStrokeType::butt));
}

void ALookAndFeel::ApplySkinColours()
{
    const juce::Colour background = AColour::GetColour("window-bg");
    const juce::Colour text = AColour::GetColour("sc-default-text");
    const juce::Colour menuBackground = AColour::GetColour("popupmenu-bg");
    const juce::Colour menuText = AColour::GetColour("popupmenu-text");
    const juce::Colour activeBackground = AColour::GetColour("popupmenu-active-bg");
    const juce::Colour activeText = AColour::GetColour("popupmenu-active-text");

    setColour(juce::Label::textColourId, text);
    setColour(juce::TooltipWindow::backgroundColourId, menuBackground);
    setColour(juce::TooltipWindow::textColourId, menuText);
    setColour(juce::TooltipWindow::outlineColourId, activeBackground);
    setColour(juce::TextEditor::backgroundColourId, background);
    setColour(juce::TextEditor::textColourId, text);
    setColour(juce::TextEditor::highlightColourId, activeBackground);
    setColour(juce::TextEditor::highlightedTextColourId, activeText);
    setColour(juce::TextEditor::outlineColourId, activeBackground);
    setColour(juce::TextEditor::focusedOutlineColourId, activeText);
    setColour(juce::CaretComponent::caretColourId, text);
    setColour(juce::PopupMenu::backgroundColourId, menuBackground);
    setColour(juce::PopupMenu::textColourId, menuText);
    setColour(juce::PopupMenu::highlightedBackgroundColourId, activeBackground);
    setColour(juce::PopupMenu::highlightedTextColourId, activeText);
    setColour(juce::ScrollBar::backgroundColourId, background);
    setColour(juce::ScrollBar::thumbColourId, activeBackground);
    setColour(juce::ScrollBar::trackColourId, menuBackground);
    setColour(juce::ResizableWindow::backgroundColourId, background);
}

juce::Font ALookAndFeel::GetBasePopupMenuFont() const
{
    // An item height of 20 gives a font height of about 15.4.
    return AFont::GetFont(mPopupMenuFontFile, static_cast<float>(mPopupMenuItemHeight) / kItemHeightPerFontHeight);
}

juce::TextLayout ALookAndFeel::LayoutTooltip(const juce::String& inText, juce::Colour inColour) const
{
    constexpr float kMaxWidth = 400.0f;
    // The tips are in the menus' font, which the GUI size scales.
    const float scale = mPopupMenuFont.getHeight() / kTooltipFontHeight;
    juce::AttributedString text;
    text.setJustification(juce::Justification::centred);
    text.append(inText, mPopupMenuFont, inColour);
    // Lines wrap only past the widest tip: balancing the lengths of a tip of several lines would
    // send a lone word of its longest one onto a line of its own.
    juce::TextLayout layout;
    // The widest line grows with the font: at a menu font height of 28 the scale is 2 and lines
    // wrap at 800 pixels.
    layout.createLayout(text, kMaxWidth * scale);
    return layout;
}

// The layout is made here only to be measured, so its colour does not matter.
juce::Rectangle<int> ALookAndFeel::getTooltipBounds(const juce::String& inText, juce::Point<int> inScreenPos,
                                                    juce::Rectangle<int> inParentArea)
{
    // Beside the pointer, on the side of the area with more room, as JUCE places its tips.
    const juce::TextLayout layout = LayoutTooltip(inText, juce::Colours::black);
    // The additions leave a margin around the text, 14 pixels over the width and 6 over the
    // height, which drawTooltip shares out by centring.
    const int w = static_cast<int>(layout.getWidth() + 14.0f);
    const int h = static_cast<int>(layout.getHeight() + 6.0f);
    // In an area from 0 to 1000, a tip 100 wide starts at 688 for a pointer at 800 and at 224 for
    // one at 200. The final constraint moves a tip that would still stick out back into the area.
    return juce::Rectangle<int>(inScreenPos.x > inParentArea.getCentreX() ? inScreenPos.x - (w + 12) : inScreenPos.x + 24,
                                inScreenPos.y > inParentArea.getCentreY() ? inScreenPos.y - (h + 6) : inScreenPos.y + 6,
                                w, h)
        .constrainedWithin(inParentArea);
}

void ALookAndFeel::drawTooltip(juce::Graphics& inGraphics, const juce::String& inText, int inWidth, int inHeight)
{
    inGraphics.fillAll(findColour(juce::TooltipWindow::backgroundColourId));
    inGraphics.setColour(findColour(juce::TooltipWindow::outlineColourId));
    inGraphics.drawRect(0, 0, inWidth, inHeight, 1);
    // Laying out again with the same method and font gives the line breaks that getTooltipBounds
    // measured, so the text fits the window.
    LayoutTooltip(inText, findColour(juce::TooltipWindow::textColourId))
        .draw(inGraphics, juce::Rectangle<float>(static_cast<float>(inWidth), static_cast<float>(inHeight)));
}

} // namespace JuceCorvaneLib
} // namespace Corvane
