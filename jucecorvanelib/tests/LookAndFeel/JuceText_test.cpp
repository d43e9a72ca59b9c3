/*
 * Checks what becomes of broken UTF-8 on its way into a juce::String: the damage turns into U+FFFD
 * and the readable characters around it survive. One test runs a table through ToJuceString, the
 * other gives a malformed name to a component and reads it back.
 */
#include "jucecorvanelib/src/LookAndFeel/JuceText.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <gtest/gtest.h>

#include <string>

namespace {
namespace JuceText_test {

namespace {

using Corvane::JuceCorvaneLib::ToJuceString;

TEST(JuceText, MalformedUtf8BecomesReplacementCharacters)
{
    struct SCase
    {
        const char* mName;
        std::string mIn;
        juce::String mOut;
    };
    const juce::String replacement = juce::String::charToString(0xfffd);
    // A cut sequence gives one replacement, not one per byte: E2 82 lacks its third byte and
    // becomes a single U+FFFD. The explicit length of 5 carries the NUL into the std::string.
    const SCase cases[] = {
        {"plain", "Gain", "Gain"},
        {"two-byte letter", "Pr\xc3\xa9", juce::String::fromUTF8("Pr\xc3\xa9")},
        {"stray continuation byte", "a\x80z", "a" + replacement + "z"},
        {"cut sequence at the end", "knob\xe2\x82", "knob" + replacement},
        {"lead byte without continuation", "x\xf0yz", "x" + replacement + "yz"},
        {"invalid byte", "\xff", replacement},
        {"stops at the first NUL", std::string("ab\0cd", 5), "ab"},
        {"empty", "", ""},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        EXPECT_EQ(ToJuceString(c.mIn), c.mOut);
    }
}

// A component named by a malformed title from a description file (ASan watches the copy).
TEST(JuceText, AComponentTakesAMalformedName)
{
    const Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent component(
        "\xef\xbf\xbd.........\xc3..................drawable...panel\xe2");
    // The name starts with a well-formed U+FFFD and ends with a lone lead byte.
    EXPECT_TRUE(component.getName().startsWith(juce::String::charToString(0xfffd)));
    EXPECT_TRUE(component.getName().endsWith(juce::String::charToString(0xfffd)));
}

} // namespace

} // namespace JuceText_test
} // namespace
