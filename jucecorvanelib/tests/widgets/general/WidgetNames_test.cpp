#include "jucecorvanelib/src/widgets/general/WidgetNames.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
namespace WidgetNames_test {

namespace {

using namespace Corvane::JuceCorvaneLib;

// The pop-up items' mark, as the icon font receives it.
TEST(WidgetNames, MarkGlyphBytes)
{
    EXPECT_EQ(std::string(WidgetNames::kGlyphE905), "\xEE\xA4\x85");
}

// Every icon text is one private-use character, three bytes long, and no two are alike.
TEST(WidgetNames, IconGlyphsArePrivateUseCharacters)
{
    for (const char* glyph : WidgetNames::kIconGlyphs)
    {
        EXPECT_EQ(std::strlen(glyph), 3u) << glyph;
        const juce::String text = juce::String::fromUTF8(glyph);
        ASSERT_EQ(text.length(), 1) << glyph;
        EXPECT_GE(text[0], 0xE000);
        EXPECT_LE(text[0], 0xF8FF);
        for (const char* other : WidgetNames::kIconGlyphs)
            EXPECT_TRUE(other == glyph || std::strcmp(other, glyph) != 0) << glyph;
    }
    EXPECT_EQ(std::size(WidgetNames::kIconGlyphs), 51u);
}

} // namespace

} // namespace WidgetNames_test
} // namespace
