#pragma once

#include "basictools/CSingleton.h"

#include <juce_graphics/juce_graphics.h>
#include <rapidxml/rapidxml.hpp>

#include <map>
#include <mutex>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// The skin colours by name, process-wide, and the colour readers of the GUI description.
// The skin names the framework paints with have built-in values; the "lookandfeel" section of a
// description replaces or adds names. An unknown name is logged and answered with kMissingColour.
class AColour : public CSingleton<AColour>
{
public:
    using XmlNode = rapidxml::xml_node<char>;
    using XmlAttribute = rapidxml::xml_attribute<char>;

    // Opaque red: an unknown skin name stands out on screen.
    static constexpr juce::uint32 kMissingColour = 0xFFFF0000;

    AColour();

    // The skin colour of a name; unknown: logged ("gui") and kMissingColour.
    static juce::Colour GetColour(const std::string& inName);
    static void SetColour(const std::string& inName, juce::Colour inColour);
    static bool HasColour(const std::string& inName);
    // Back to the built-in skin colours only.
    static void ResetToDefaults();

    // A JUCE colour name ("white"), else hexadecimal with an optional "0x"/"0X": 6 digits RGB
    // (opaque) or 8 digits ARGB. Anything else throws "Attribute color malformed " + text.
    static juce::Colour ParseColour(const std::string& inText);

    // The attribute's text after substitution of the text constants, parsed as above. A null
    // attribute throws: callers test optional attributes first.
    static juce::Colour ColourFromAttribute(const XmlAttribute* inAttribute, const DeclarativeUI::SShared& inShared);
    static juce::Colour ColourFromAttribute(const XmlAttribute* inAttribute,
                                            const std::map<std::string, std::string>& inStringConstants);

    // The node's attribute, else its style's; inDefault when on neither.
    static juce::Colour GetColourAttribute(const std::string& inName, const XmlNode* inNode, const XmlNode* inStyle,
                                           juce::Colour inDefault,
                                           const std::map<std::string, std::string>& inStringConstants);
    static juce::Colour GetColourAttribute(const std::string& inName, const XmlNode* inNode, const XmlNode* inStyle,
                                           juce::Colour inDefault, const DeclarativeUI::SShared& inShared);
    // The same for a required attribute: absent on both throws "Attribute (<name>) required not defined".
    static juce::Colour GetRequiredColourAttribute(const std::string& inName, const XmlNode* inNode,
                                                   const XmlNode* inStyle, const DeclarativeUI::SShared& inShared,
                                                   const std::string& inTitle);

    // The 32-bit ARGB written in hexadecimal (leading "0x" accepted), by the standard unsigned
    // conversion: text that is not hexadecimal raises its std::invalid_argument.
    static juce::Colour ColourFromHexARGB(const std::string& inText);

    // The colour with another alpha whose byte is truncated (integer part of alpha x 255.996; 0
    // at or below 0, 255 at or above 1), where juce::Colour::withAlpha(float) rounds.
    static juce::Colour WithAlphaTruncated(juce::Colour inColour, float inAlpha);

private:
    void LoadDefaults();

    std::mutex mMutex;
    std::map<std::string, juce::Colour> mColours;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
