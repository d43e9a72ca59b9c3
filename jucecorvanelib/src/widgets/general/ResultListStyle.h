/*
 * Defines the plain record of colours, font name and sizes that result list widgets draw with, and
 * declares the loader that fills it from a description. The record has no default constructor, so
 * it cannot be created with some values left out. It holds its values directly and keeps no link
 * to the XML node or the shared state it was loaded from.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>
#include <rapidxml/rapidxml.hpp>

#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
// A forward declaration is enough, since the loader takes SShared by reference; files that include
// this header need not pull in its definition.
struct SShared;
}

// The look shared by the preset browser's result table, its column header and its footer.
struct SResultListInfos
{
    // Parameters follow the order of the fields, and neighbours often share a type, so a new field
    // should be added at the same place in the parameters, the initialisers and the members.
    SResultListInfos(const juce::Colour& inBgColour, const juce::Colour& inTitleColour, const juce::Colour& inTextColour,
                     const juce::Colour& inBarColour, const std::string& inFontName, float inTitleFontSize,
                     float inSecondFontSize, float inTextFontSize, float inScrollbarWidth, float inRowHeight,
                     float inPaddingX, const juce::Colour& inBgHoverColour, const juce::Colour& inBgActiveColour,
                     const juce::Colour& inTextHoverColour, const juce::Colour& inTextActiveColour,
                     const juce::Colour& inSecondaryTextColour)
        : bgColour(inBgColour), titleColour(inTitleColour), textColour(inTextColour), barColour(inBarColour),
          fontName(inFontName), titleFontSize(inTitleFontSize), secondFontSize(inSecondFontSize),
          textFontSize(inTextFontSize), scrollbarWidth(inScrollbarWidth), rowHeight(inRowHeight), paddingX(inPaddingX),
          bgHoverColour(inBgHoverColour), bgActiveColour(inBgActiveColour), textHoverColour(inTextHoverColour),
          textActiveColour(inTextActiveColour), secondaryTextColour(inSecondaryTextColour)
    {
    }

    juce::Colour bgColour;
    juce::Colour titleColour;
    juce::Colour textColour;
    juce::Colour barColour;
    std::string fontName;
    float titleFontSize;
    // LoadResultListStyle gives this the same value as textFontSize; the separate field lets other
    // callers of the constructor set them apart.
    float secondFontSize;
    float textFontSize;
    float scrollbarWidth;
    float rowHeight;
    // Comes from a float constant, or from a whole number when the element or its style sets the
    // padding.
    float paddingX;
    juce::Colour bgHoverColour;
    juce::Colour bgActiveColour;
    juce::Colour textHoverColour;
    juce::Colour textActiveColour;
    // Equal to textColour when the record comes from LoadResultListStyle.
    juce::Colour secondaryTextColour;
};

// The record from the description's RESULTLIST_* constants (each required), "padding-x" of the
// element (or its style) replacing the padding constant.
SResultListInfos LoadResultListStyle(const rapidxml::xml_node<char>* inNode, const DeclarativeUI::SShared& inShared);

} // namespace JuceCorvaneLib
} // namespace Corvane
