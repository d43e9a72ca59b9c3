/*
 * Exercises the AColour statics from the text of a colour to the value found for a widget
 * attribute. The tests build on one another: bare parsing comes first, then the table of named
 * skin colours, then the attribute readers, which put string constants into the text before
 * parsing it. Failures are compared by message text through one helper. The skin table is shared
 * by all callers, so the fixture resets the framework after each test.
 */
#include "jucecorvanelib/src/LookAndFeel/AColour.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {
namespace AColour_test {

namespace {

using Corvane::CException;
using Corvane::JuceCorvaneLib::AColour;
using testsupport::gui::ScopedGuiLog;
using testsupport::gui::XmlSnippet;

class AColourTest : public ::testing::Test
{
protected:
    // SetColour changes a table that outlives the test, so the reset runs here even when a test
    // stops at a failed check.
    void TearDown() override { testsupport::gui::ResetFrameworkState(); }
};

// Returns the error text up to the last '(', because what() ends in a parenthesised part that the
// tests do not compare. Searching from the end matters: in "knob1: Attribute (fg) required not
// defined" the earlier bracket belongs to the message and must survive. Exceptions of other types
// pass through and fail the test.
std::string MessageOf(const std::function<void()>& inCall)
{
    try
    {
        inCall();
    }
    catch (const CException& inError)
    {
        const std::string what = inError.what();
        return what.substr(0, what.rfind('('));
    }
    return "no error";
}

TEST_F(AColourTest, ParsesJuceNamesAndHexadecimalForms)
{
    // Six digits take full alpha, so FF8000 becomes 0xFFFF8000, while eight digits carry their
    // own: 0X80FF8000 keeps alpha 0x80. The prefix is optional and its x may be in either case.
    const std::pair<const char*, juce::uint32> cases[] = {
        {"white", 0xFFFFFFFF},    {"red", 0xFFFF0000},      {"darkcyan", 0xFF008B8B},
        {"FF8000", 0xFFFF8000},   {"0xff8000", 0xFFFF8000}, {"0X80FF8000", 0x80FF8000},
        {"00000000", 0x00000000}, {"0x00FFFFFF", 0x00FFFFFF},
    };
    for (const auto& [text, argb] : cases)
        EXPECT_EQ(AColour::ParseColour(text).getARGB(), argb) << text;
}

TEST_F(AColourTest, RefusesMalformedColoursWithTheText)
{
    // Only six or eight digits count as hexadecimal: 3, 7 and 9 digits fail, as does a bare
    // prefix. The message ends with the offending text, which is nothing for the empty string.
    for (const char* text : {"", "0x", "FFF", "1234567", "123456789", "GG0000", "0xFF00ZZ", "not a colour"})
        EXPECT_EQ(MessageOf([&] { AColour::ParseColour(text); }), std::string("Attribute color malformed ") + text)
            << text;
}

TEST_F(AColourTest, SkinColoursHaveDefaultsAndUnknownNamesAreLogged)
{
    ScopedGuiLog log;
    for (const char* name : {"window-bg", "window-title-bg", "window-title-text", "window-title-text-inactive",
                             "bg-darkblue", "popupmenu-bg", "popupmenu-active-bg", "popupmenu-text",
                             "popupmenu-active-text", "sc-default-text", "sc-hover"})
        EXPECT_TRUE(AColour::HasColour(name)) << name;
    EXPECT_TRUE(log.LinesContaining("not found.").empty());

    // An unknown name does not throw: it yields a fixed marker colour and leaves a line in the
    // log.
    EXPECT_EQ(AColour::GetColour("no-such-colour").getARGB(), AColour::kMissingColour);
    EXPECT_TRUE(log.Contains("Colour no-such-colour not found."));

    AColour::SetColour("window-bg", juce::Colour(0xFF123456));
    AColour::SetColour("my-skin", juce::Colour(0xFF654321));
    EXPECT_EQ(AColour::GetColour("window-bg").getARGB(), 0xFF123456u);
    EXPECT_EQ(AColour::GetColour("my-skin").getARGB(), 0xFF654321u);
    AColour::ResetToDefaults();
    // Checks only that the override is gone, so the default colour can change without touching
    // this test.
    EXPECT_NE(AColour::GetColour("window-bg").getARGB(), 0xFF123456u);
    EXPECT_FALSE(AColour::HasColour("my-skin"));
}

TEST_F(AColourTest, AttributeReadersSubstituteConstantsAndFallBackToTheStyle)
{
    Corvane::JuceCorvaneLib::DeclarativeUI::SShared shared;
    shared.mStringConstants["ACCENT"] = "0xFF00FF00";
    XmlSnippet node(R"(<knob fader-color="ACCENT" mod-color="blue" bad-color="ACCENTS"/>)");
    XmlSnippet style(R"(<style secondary-color="0x11223344" mod-color="red"/>)");
    const juce::Colour fallback(0xFF010203);

    EXPECT_EQ(AColour::ColourFromAttribute(node.Root()->first_attribute("fader-color"), shared).getARGB(), 0xFF00FF00u);
    // mod-color is in both elements, blue in the node and red in the style; the node wins.
    EXPECT_EQ(AColour::GetColourAttribute("mod-color", node.Root(), style.Root(), fallback, shared),
              juce::Colours::blue);
    EXPECT_EQ(AColour::GetColourAttribute("secondary-color", node.Root(), style.Root(), fallback, shared).getARGB(),
              0x11223344u);
    EXPECT_EQ(AColour::GetColourAttribute("feedback-color", node.Root(), style.Root(), fallback, shared), fallback);
    // A null style is accepted and leads straight to the fallback.
    EXPECT_EQ(AColour::GetColourAttribute("feedback-color", node.Root(), nullptr, fallback, shared), fallback);
    // Constants are plain substrings: "ACCENTS" becomes "0xFF00FF00S".
    EXPECT_EQ(MessageOf([&] { AColour::GetColourAttribute("bad-color", node.Root(), nullptr, fallback, shared); }),
              "Attribute color malformed 0xFF00FF00S");

    EXPECT_EQ(MessageOf([&] { AColour::ColourFromAttribute(nullptr, shared); }),
              "Attribute color empty - should be tested before calling function");
    // The required reader also looks in the style; its last argument is used as the prefix of the
    // error message.
    EXPECT_EQ(AColour::GetRequiredColourAttribute("secondary-color", node.Root(), style.Root(), shared, "knob1")
                  .getARGB(),
              0x11223344u);
    EXPECT_EQ(MessageOf([&] { AColour::GetRequiredColourAttribute("fg", node.Root(), style.Root(), shared, "knob1"); }),
              "knob1: Attribute (fg) required not defined");
}

TEST_F(AColourTest, HexARGBUsesTheStandardConversion)
{
    EXPECT_EQ(AColour::ColourFromHexARGB("ff102030").getARGB(), 0xFF102030u);
    EXPECT_EQ(AColour::ColourFromHexARGB("0x80102030").getARGB(), 0x80102030u);
    // Unlike ParseColour, six digits get no alpha here: 102030 gives 0x00102030, which is fully
    // transparent.
    EXPECT_EQ(AColour::ColourFromHexARGB("102030").getARGB(), 0x00102030u);
    // The error is the standard library's type, not CException, so a handler for CException alone
    // would miss it.
    EXPECT_THROW(AColour::ColourFromHexARGB("zz"), std::invalid_argument);
}

} // namespace

} // namespace AColour_test
} // namespace
