/*
 * Checks how the look of a result list is gathered from named constants and from the element that
 * asks for it. A helper fills the shared state with a full set of constants; the tests then load
 * the style from it as it is, with padding given by the element or a predefined style, or with one
 * entry damaged. A load either fills the whole struct or throws a CException whose text names the
 * constant or the bad value.
 */
#include "jucecorvanelib/src/widgets/general/ResultListStyle.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {
namespace ResultListStyle_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using testsupport::gui::XmlSnippet;

// Every constant present, each colour and size told apart from the others.
DeclarativeUI::SShared FullStyle()
{
    DeclarativeUI::SShared shared;
    // The values differ so that a field reading the wrong constant shows up in the comparison. The
    // colours mix the accepted spellings: eight hex digits with alpha first, the same after 0x, a
    // colour name, and six digits.
    shared.mStringConstants = {
        {"RESULTLIST_BG_COLOR", "FF202020"},         {"RESULTLIST_TITLE_COLOR", "FF010101"},
        {"RESULTLIST_TEXT_COLOR", "0xFF020202"},     {"RESULTLIST_BAR_COLOR", "red"},
        {"RESULTLIST_FONT", "Sans Bold"},            {"RESULTLIST_BG_HOVER_COLOR", "FF030303"},
        {"RESULTLIST_BG_ACTIVE_COLOR", "80040404"}, {"RESULTLIST_TEXT_HOVER_COLOR", "050505"},
        {"RESULTLIST_TEXT_ACTIVE_COLOR", "FF060606"},
    };
    shared.mConstants["RESULTLIST_FONTSIZE_TITLE"] = 14.0;
    shared.mConstants["RESULTLIST_FONTSIZE_TEXT"] = 11.5;
    shared.mConstants["RESULTLIST_SCROLLBAR_WIDTH"] = 6.0;
    shared.mConstants["RESULTLIST_ROW_HEIGHT"] = 22.0;
    shared.mConstants["RESULTLIST_PADDINGX_REL"] = 0.25;
    return shared;
}

TEST(ResultListStyle, EveryFieldTakesItsConstant)
{
    const DeclarativeUI::SShared shared = FullStyle();
    XmlSnippet element("<resultlist_header/>");
    const SResultListInfos infos = LoadResultListStyle(element.Root(), shared);
    EXPECT_EQ(infos.bgColour, juce::Colour(0xFF202020));
    EXPECT_EQ(infos.titleColour, juce::Colour(0xFF010101));
    EXPECT_EQ(infos.textColour, juce::Colour(0xFF020202));
    EXPECT_EQ(infos.barColour, juce::Colours::red);
    EXPECT_EQ(infos.fontName, "Sans Bold");
    EXPECT_FLOAT_EQ(infos.titleFontSize, 14.0f);
    // This size and the next one share RESULTLIST_FONTSIZE_TEXT, so a change to that constant
    // moves both.
    EXPECT_FLOAT_EQ(infos.secondFontSize, 11.5f);
    EXPECT_FLOAT_EQ(infos.textFontSize, 11.5f);
    EXPECT_FLOAT_EQ(infos.scrollbarWidth, 6.0f);
    EXPECT_FLOAT_EQ(infos.rowHeight, 22.0f);
    EXPECT_FLOAT_EQ(infos.paddingX, 0.25f);
    EXPECT_EQ(infos.bgHoverColour, juce::Colour(0xFF030303));
    EXPECT_EQ(infos.bgActiveColour, juce::Colour(0x80040404));
    // Six digits are opaque.
    EXPECT_EQ(infos.textHoverColour, juce::Colour(0xFF050505));
    EXPECT_EQ(infos.textActiveColour, juce::Colour(0xFF060606));
    // There is no constant for the secondary text; it follows the text colour.
    EXPECT_EQ(infos.secondaryTextColour, infos.textColour);
}

TEST(ResultListStyle, PaddingXOfTheElementOrItsStyleReplacesTheConstant)
{
    struct SCase
    {
        const char* mElement;
        float mExpected;
    };
    // The element's own attribute wins over its predefined style, and the style over the constant:
    // with S giving 9, padding-x='3' still yields 3, while a bare footer falls back to 0.25.
    const SCase cases[] = {
        {"<footer padding-x='12'/>", 12.0f},
        {"<footer padding-x=' 7px'/>", 7.0f}, // leading digits, as the integer reading always took them
        {"<footer predefined-style='S'/>", 9.0f},
        {"<footer predefined-style='S' padding-x='3'/>", 3.0f},
        {"<footer/>", 0.25f},
    };
    DeclarativeUI::SShared shared = FullStyle();
    XmlSnippet style("<style padding-x='9'/>");
    shared.mStyles["S"] = style.Root();
    for (const SCase& c : cases)
    {
        XmlSnippet element(c.mElement);
        EXPECT_FLOAT_EQ(LoadResultListStyle(element.Root(), shared).paddingX, c.mExpected) << c.mElement;
    }
}

TEST(ResultListStyle, ErrorsNameWhatIsMissingOrMalformed)
{
    struct SCase
    {
        const char* mWhat;
        // Damages a full style in one place, so that an error can be traced to that place.
        std::function<void(DeclarativeUI::SShared&)> mBreak;
        const char* mElement;
        const char* mMessage;
    };
    // A missing number is reported in the font size wording and a missing string in the colour
    // wording, even when it is a row height or a font name. The five digits of 12345 fit neither
    // the six nor the eight digit form.
    const SCase cases[] = {
        {"row height", [](auto& s) { s.mConstants.erase("RESULTLIST_ROW_HEIGHT"); }, "<footer/>",
         "Font size constant is missing : RESULTLIST_ROW_HEIGHT"},
        {"font", [](auto& s) { s.mStringConstants.erase("RESULTLIST_FONT"); }, "<footer/>",
         "Color constant is missing : RESULTLIST_FONT"},
        {"colour", [](auto& s) { s.mStringConstants["RESULTLIST_BAR_COLOR"] = "12345"; }, "<footer/>",
         "Attribute color malformed 12345"},
        {"padding", [](auto&) {}, "<footer padding-x='wide'/>",
         "Element footer, attribute padding-x: a whole number expected instead of wide"},
    };
    for (const SCase& c : cases)
    {
        // Built anew for each case because mBreak changes it.
        DeclarativeUI::SShared shared = FullStyle();
        c.mBreak(shared);
        XmlSnippet element(c.mElement);
        try
        {
            LoadResultListStyle(element.Root(), shared);
            // Reached when the load returns normally. An exception of another type is not caught
            // below and fails the test through gtest.
            ADD_FAILURE() << c.mWhat << ": no error";
        }
        catch (const Corvane::CException& inError)
        {
            EXPECT_NE(std::string(inError.what()).find(c.mMessage), std::string::npos) << c.mWhat << ": " << inError.what();
        }
    }
}

} // namespace

} // namespace ResultListStyle_test
} // namespace
