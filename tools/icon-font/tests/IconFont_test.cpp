/*
 * Tests an icon font in two ways. One loads the built file through JUCE and checks that a fixed
 * set of code points map to real, visibly sized outlines. The other runs the generator script
 * twice and compares both results with the built file byte for byte.
 */
#include "tests/support/TempDir.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {
namespace IconFont_test {

namespace {

// A file that can't be opened gives an empty string, not an error, so callers check for emptiness
// themselves.
std::string FileBytes(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(IconFont, EveryIconHasAGlyph)
{
    // Declared first so that it is destroyed last, after the typeface.
    juce::ScopedJuceInitialiser_GUI juce;
    const std::string bytes = FileBytes(TOLVA_ICON_FONT);
    ASSERT_FALSE(bytes.empty());
    const juce::Typeface::Ptr typeface = juce::Typeface::createSystemTypefaceFor(bytes.data(), bytes.size());
    ASSERT_NE(typeface, nullptr);
    // Badge, delete, sort down, edit, info, sort up, favourite filled and outlined.
    for (juce::juce_wchar code : {0xE900, 0xE905, 0xE906, 0xE907, 0xE90E, 0xE913, 0xE961, 0xE970})
    {
        SCOPED_TRACE(code);
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        typeface->getGlyphPositions(juce::String::charToString(code), glyphs, offsets);
        ASSERT_EQ(glyphs.size(), 1);
        // Glyph 0 is the font's missing-glyph entry, so a successful lookup alone proves nothing.
        EXPECT_GT(glyphs[0], 0) << "not the missing-glyph box";
        juce::Path outline;
        ASSERT_TRUE(typeface->getOutlineForGlyph(glyphs[0], outline));
        const juce::Rectangle<float> bounds = outline.getBounds();
        EXPECT_GT(bounds.getWidth(), 0.2f) << "of the em";
        EXPECT_GT(bounds.getHeight(), 0.2f);
    }
}

TEST(IconFont, TwoRunsWriteTheSameBytes)
{
    const testsupport::TempDir folder;
    const std::string first = folder / "first.ttf";
    const std::string second = folder / "second.ttf";
    for (const std::string& path : {first, second})
        ASSERT_EQ(std::system((std::string(TOLVA_FONT_PYTHON) + " " + TOLVA_ICON_FONT_SCRIPT + " " + path).c_str()), 0);
    // Without this, two unreadable or empty outputs would compare equal below.
    EXPECT_FALSE(FileBytes(first).empty());
    EXPECT_EQ(FileBytes(first), FileBytes(second));
    EXPECT_EQ(FileBytes(first), FileBytes(TOLVA_ICON_FONT)) << "the build's font is the script's";
}

} // namespace

} // namespace IconFont_test
} // namespace
