/*
 * Turns font file names into JUCE fonts and keeps the result of each lookup in a map, so a name is
 * searched for once until Clear. Both GetFont overloads go through the singleton's GetTypeface and
 * fall back to JUCE's default font when it gives null.
 */
#include "jucecorvanelib/src/LookAndFeel/AFont.h"

#include "basictools/Resources.h"
#include "basictools/logger/CLog.h"

namespace Corvane {
namespace JuceCorvaneLib {

juce::Typeface::Ptr AFont::GetTypeface(const std::string& inFileName)
{
    const auto found = mTypefaces.find(inFileName);
    if (found != mTypefaces.end())
        return found->second;

    juce::Typeface::Ptr typeface;
    const std::string relative = std::string(kFontsFolder) + inFileName;
    std::string folder;
    // An empty name skips the search and counts as a miss. Otherwise FindFile fills folder, the
    // prefix that relative is appended to.
    if (!inFileName.empty() && Resources::getInstance()->FindFile(relative, folder, false))
    {
        juce::MemoryBlock bytes;
        if (juce::File(folder + relative).loadFileAsData(bytes) && bytes.getSize() > 0)
            typeface = juce::Typeface::createSystemTypefaceFor(bytes.getData(), bytes.getSize());
    }
    if (!typeface)
        CLog::getInstance()->buildLog("gui", kLogError, "Font ", relative, " could not be loaded.");
    // A miss is remembered too, so that it is logged once.
    mTypefaces[inFileName] = typeface;
    return typeface;
}

bool AFont::IsAvailable(const std::string& inFileName)
{
    return GetTypeface(inFileName) != nullptr;
}

void AFont::Clear()
{
    // Misses are forgotten along with the typefaces, so a name that failed is searched for again
    // on its next request.
    mTypefaces.clear();
}

juce::Font AFont::GetFont(const std::string& inFileName)
{
    juce::Typeface::Ptr typeface = getInstance()->GetTypeface(inFileName);
    return typeface ? juce::Font(typeface) : juce::Font();
}

juce::Font AFont::GetFont(const std::string& inFileName, float inHeight)
{
    return GetFont(inFileName).withHeight(inHeight);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
