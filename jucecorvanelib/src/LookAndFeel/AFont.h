#pragma once

#include "basictools/CSingleton.h"

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

// Typefaces by font file name, loaded once from "fonts/" + name through the configuration search
// list (the bundle's resources first).
class AFont : public CSingleton<AFont>
{
public:
    static constexpr const char* kFontsFolder = "fonts/";

    // The font of the file; unavailable: logged ("gui") and JUCE's default font.
    static juce::Font GetFont(const std::string& inFileName);
    static juce::Font GetFont(const std::string& inFileName, float inHeight);

    // The typeface of the file, or null when it cannot be found or read (logged once per name).
    juce::Typeface::Ptr GetTypeface(const std::string& inFileName);
    // Whether the file can be loaded.
    bool IsAvailable(const std::string& inFileName);
    void Clear();

private:
    std::map<std::string, juce::Typeface::Ptr> mTypefaces;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
