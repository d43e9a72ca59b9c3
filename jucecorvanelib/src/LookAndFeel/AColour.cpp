/*
 * Holds the process-wide table of skin colours and turns attribute text of the GUI description
 * into colours. The table functions go through the singleton and take its mutex for each access;
 * the attribute readers never touch the table. Those readers all end in ParseColour: the attribute
 * is looked up on the node, then on its style, its text constants are substituted, and the result
 * is read as a colour name or as hexadecimal.
 */
#include "jucecorvanelib/src/LookAndFeel/AColour.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

#include <cctype>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

// The skin names the framework itself paints with, so that a description without a
// "lookandfeel" section still draws readably.
constexpr std::pair<const char*, juce::uint32> kDefaultColours[] = {
    {"window-bg", 0xFF202226},
    {"window-title-bg", 0xFF2C2F35},
    {"window-title-text", 0xFFE6E6E6},
    {"window-title-text-inactive", 0xFF8A8D93},
    {"bg-darkblue", 0xFF1B2A3A},
    {"popupmenu-bg", 0xFF2C2F35},
    {"popupmenu-active-bg", 0xFF3D6A9E},
    {"popupmenu-text", 0xFFE6E6E6},
    {"popupmenu-active-text", 0xFFFFFFFF},
    {"sc-default-text", 0xFFE6E6E6},
    {"sc-hover", 0x20FFFFFF},
};

constexpr const char* kLocation = "src/AColour";

const rapidxml::xml_attribute<char>* FindAttribute(const rapidxml::xml_node<char>* inNode, const std::string& inName)
{
    // A null node counts as one without the attribute, so an element without a style needs no test
    // of its own.
    return inNode ? xml_tools::FindAttribute(inNode, inName) : nullptr;
}

} // namespace

AColour::AColour()
{
    LoadDefaults();
}

// Takes no lock: ResetToDefaults already holds mMutex, which is not recursive, so locking here
// again would hang. The clear comes first so that names added since the start disappear too.
void AColour::LoadDefaults()
{
    mColours.clear();
    for (const auto& [name, argb] : kDefaultColours)
        mColours[name] = juce::Colour(argb);
}

juce::Colour AColour::GetColour(const std::string& inName)
{
    AColour* self = getInstance();
    {
        // The inner block frees the mutex before the warning below is logged, so the logger never
        // runs while the table is locked.
        std::lock_guard<std::mutex> lock(self->mMutex);
        const auto found = self->mColours.find(inName);
        if (found != self->mColours.end())
            return found->second;
    }
    CLog::getInstance()->buildLog("gui", kLogWarning, "Colour ", inName, " not found.");
    return juce::Colour(kMissingColour);
}

void AColour::SetColour(const std::string& inName, juce::Colour inColour)
{
    AColour* self = getInstance();
    std::lock_guard<std::mutex> lock(self->mMutex);
    self->mColours[inName] = inColour;
}

bool AColour::HasColour(const std::string& inName)
{
    AColour* self = getInstance();
    std::lock_guard<std::mutex> lock(self->mMutex);
    return self->mColours.count(inName) != 0;
}

void AColour::ResetToDefaults()
{
    AColour* self = getInstance();
    std::lock_guard<std::mutex> lock(self->mMutex);
    self->LoadDefaults();
}

juce::Colour AColour::ParseColour(const std::string& inText)
{
    // findColourForName answers its default for an unknown name: two different defaults tell a
    // real name from a miss.
    const juce::String name(inText);
    const juce::Colour first = juce::Colours::findColourForName(name, juce::Colour(0x01020304));
    const juce::Colour second = juce::Colours::findColourForName(name, juce::Colour(0x05060708));
    // "white" gives the same colour twice and is returned; "FF8000" gives the two defaults, which
    // differ, and goes on as hexadecimal.
    if (first == second)
        return first;

    std::string digits = inText;
    if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits.erase(0, 2);
    bool allHex = !digits.empty();
    for (char c : digits)
        allHex = allHex && std::isxdigit(static_cast<unsigned char>(c));
    // Digits and length are checked before std::stoul, which by itself would accept a sign,
    // leading blanks or trailing text as in "12zz". Eight digits at most also means that the value
    // fits 32 bits.
    if (!allHex || (digits.size() != 6 && digits.size() != 8))
        throw CException("Attribute color malformed " + inText, kLocation, __LINE__);
    juce::uint32 argb = static_cast<juce::uint32>(std::stoul(digits, nullptr, 16));
    // "FF8000" is 0x00FF8000 at this point and becomes the opaque 0xFFFF8000; "80FF8000" keeps its
    // own alpha, 0x80.
    if (digits.size() == 6)
        argb |= 0xFF000000u;
    return juce::Colour(argb);
}

juce::Colour AColour::ColourFromAttribute(const XmlAttribute* inAttribute, const DeclarativeUI::SShared& inShared)
{
    return ColourFromAttribute(inAttribute, inShared.mStringConstants);
}

juce::Colour AColour::ColourFromAttribute(const XmlAttribute* inAttribute,
                                          const std::map<std::string, std::string>& inStringConstants)
{
    if (!inAttribute)
        throw CException("Attribute color empty - should be tested before calling function", kLocation, __LINE__);
    xml_tools::AttributeReadRecorder::NoNumber(inAttribute);
    // Built from pointer and length, because a rapidxml value is not necessarily null-terminated.
    const std::string text(inAttribute->value(), inAttribute->value_size());
    return ParseColour(xml_tools::ReplaceConstants(text, inStringConstants));
}

juce::Colour AColour::GetColourAttribute(const std::string& inName, const XmlNode* inNode, const XmlNode* inStyle,
                                         juce::Colour inDefault,
                                         const std::map<std::string, std::string>& inStringConstants)
{
    const XmlAttribute* attribute = FindAttribute(inNode, inName);
    if (!attribute)
        attribute = FindAttribute(inStyle, inName);
    // The default covers only a missing attribute: one that is present but malformed throws, and
    // neither the style nor the default is tried in its place.
    return attribute ? ColourFromAttribute(attribute, inStringConstants) : inDefault;
}

juce::Colour AColour::GetColourAttribute(const std::string& inName, const XmlNode* inNode, const XmlNode* inStyle,
                                         juce::Colour inDefault, const DeclarativeUI::SShared& inShared)
{
    return GetColourAttribute(inName, inNode, inStyle, inDefault, inShared.mStringConstants);
}

juce::Colour AColour::GetRequiredColourAttribute(const std::string& inName, const XmlNode* inNode,
                                                 const XmlNode* inStyle, const DeclarativeUI::SShared& inShared,
                                                 const std::string& inTitle)
{
    const XmlAttribute* attribute = FindAttribute(inNode, inName);
    if (!attribute)
        attribute = FindAttribute(inStyle, inName);
    // Has to precede the read, so that the error names the attribute; ColourFromAttribute would
    // only report an empty one.
    xml_tools::ThrowIfAttributeMissing(attribute, kLocation, __LINE__, inName, inTitle);
    return ColourFromAttribute(attribute, inShared);
}

juce::Colour AColour::ColourFromHexARGB(const std::string& inText)
{
    // No alpha is filled in: "FF8000" has alpha 0 here and is transparent, where ParseColour makes
    // it opaque.
    return juce::Colour(static_cast<juce::uint32>(std::stoul(inText, nullptr, 16)));
}

juce::Colour AColour::WithAlphaTruncated(juce::Colour inColour, float inAlpha)
{
    juce::uint8 alpha = 0;
    // The ends are handled first, so the cast only meets products between 0 and 255.996. An alpha
    // of 0.5 gives 127.998 and so 127, where rounding would give 128. A NaN fails both tests and
    // gives 0.
    if (inAlpha >= 1.0f)
        alpha = 255;
    else if (inAlpha > 0.0f)
        alpha = static_cast<juce::uint8>(inAlpha * 255.996f);
    return inColour.withAlpha(alpha);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
