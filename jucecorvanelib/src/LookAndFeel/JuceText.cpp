/*
 * Converts text to a JUCE string, ending at the first NUL and repairing malformed UTF-8 on the
 * way.
 */
#include "jucecorvanelib/src/LookAndFeel/JuceText.h"

#include <utf8cpp/utf8.h>

#include <iterator>

namespace Corvane {
namespace JuceCorvaneLib {

juce::String ToJuceString(const std::string& inText)
{
    const std::string::const_iterator end = std::find(inText.begin(), inText.end(), '\0');
    if (utf8::is_valid(inText.begin(), end))
        return juce::String::fromUTF8(inText.data(), static_cast<int>(end - inText.begin()));
    std::string repaired;
    // Each invalid sequence becomes U+FFFD, so the readable text around it survives.
    utf8::replace_invalid(inText.begin(), end, std::back_inserter(repaired));
    return juce::String::fromUTF8(repaired.data(), static_cast<int>(repaired.size()));
}

} // namespace JuceCorvaneLib
} // namespace Corvane
