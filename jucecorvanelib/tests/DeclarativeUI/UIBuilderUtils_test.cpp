/*
 * Checks how XML attributes, styles and constants become texts, numbers, booleans, array elements
 * and parameter ids. The readers report bad input by throwing, and ErrorOf turns the exception
 * into a string that the tests match by part of its text. Many tests run a table of cases in which
 * a null error marks a row that must succeed. SShared carries the constants, styles and parameter
 * lookup from one reader to the next, and some readers write to it, so the order of calls within a
 * test matters.
 */
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"

#include "jucecorvanelib/src/DeclarativeUI/InMemoryParameterTable.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {
namespace UIBuilderUtils_test {

namespace {

using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using testsupport::gui::XmlSnippet;
using ::testing::HasSubstr;
namespace U = UIBuilderUtils;

// The message of whatever the call throws; empty when it does not throw.
template <typename Call>
std::string ErrorOf(Call&& inCall)
{
    // Catches what derives from std::exception; anything else passes through and fails the test.
    try
    {
        // The call's result is dropped. A test that needs the value assigns it to a local inside
        // the lambda.
        inCall();
    }
    catch (const std::exception& inError)
    {
        return inError.what();
    }
    return std::string();
}

TEST(UIBuilderUtilsReaders, AttributesFallBackToTheStyleOneLevelOnly)
{
    // "y" exists only in the deeper style, which the element reaches through its own style. It is
    // there to show that the second step is not taken.
    XmlSnippet xml("<r><predefined-style title='base' x='1' w='9' predefined-style='deeper'/>"
                   "<predefined-style title='deeper' y='2'/><e predefined-style='STYLE' w='5'/></r>");
    SShared shared;
    // The styles are pointers into the parsed snippet, so the snippet must stay alive while they
    // are used.
    shared.mStyles["base"] = xml.Root()->first_node();
    shared.mStyles["deeper"] = xml.Root()->first_node()->next_sibling();
    // The element names its style through this constant: "STYLE" is replaced by "base" before the
    // lookup.
    shared.mStringConstants["STYLE"] = "base";
    auto* element = xml.Find("e");
    const auto* style = U::GetNodeStyle(element, shared);
    ASSERT_EQ(style, shared.mStyles["base"]);
    // The element's own 5 wins over the style's 9. "x" is missing on the element and comes from
    // the style, and "y" is found in neither.
    EXPECT_EQ(U::GetStringAttribute("w", element, style, "", shared.mStringConstants), "5");
    EXPECT_EQ(U::GetStringAttribute("x", element, style, "", shared.mStringConstants), "1");
    EXPECT_EQ(U::GetAttribute("y", element, style), nullptr);

    XmlSnippet unknown("<e predefined-style='STYLE_X'/>");
    EXPECT_THAT(ErrorOf([&] { U::GetNodeStyle(unknown.Root(), shared); }), HasSubstr("Style STYLE_X not existing"));
    // A null element is reported as an error naming the attribute, and is not treated as a missing
    // attribute.
    EXPECT_THAT(ErrorOf([&] { U::GetAttribute("x", nullptr, nullptr); }),
                HasSubstr("Node null when accessing to attribute x"));
}

TEST(UIBuilderUtilsReaders, TextsGetTheTextConstantsExceptDefaults)
{
    XmlSnippet xml("<e label='Hello NAME' empty=''/>");
    const std::map<std::string, std::string> texts{{"NAME", "World"}};
    EXPECT_EQ(U::GetStringAttribute("label", xml.Root(), nullptr, "", texts), "Hello World");
    // The default is returned untouched, although "NAME" is also a constant that would turn into
    // "World".
    EXPECT_EQ(U::GetStringAttribute("missing", xml.Root(), nullptr, "NAME", texts), "NAME");
    // An attribute that is present but empty counts as defined, so the default "x" is not used.
    EXPECT_EQ(U::GetStringAttribute("empty", xml.Root(), nullptr, "x", texts), "");
    EXPECT_EQ(U::GetRequiredAttributeText("label", xml.Root(), nullptr, texts, ""), "Hello World");
    // The context passed last, here "title", leads the message.
    EXPECT_THAT(ErrorOf([&] { U::GetRequiredAttributeText("missing", xml.Root(), nullptr, texts, "title"); }),
                HasSubstr("title: Attribute (missing) required not defined"));
}

TEST(UIBuilderUtilsReaders, NumbersAreExpressionsBelowTheLimit)
{
    struct SCase
    {
        const char* mText;
        double mMax;
        double mValue;      // when no error
        const char* mError; // substring, or null
    };
    // With PW = 300, "PW/2 - 10" gives 140. The limit itself passes and one more is refused. 0/0
    // gives NaN and is refused too, as are both infinities, so a negative value is not let through
    // merely for being below the maximum.
    const SCase cases[] = {
        {"2*(3+4)", U::kMaxInt, 14.0, nullptr},
        {"PW/2 - 10", U::kMaxInt, 140.0, nullptr},
        {"2147483647", U::kMaxInt, 2147483647.0, nullptr},
        {"-5", U::kMaxInt, -5.0, nullptr},
        {"2147483648", U::kMaxInt, 0.0, "attribute w too big: 2147483648.000000 (max 2147483647.000000)"},
        {"0/0", U::kMaxInt, 0.0, "attribute w too big: "},
        {"1/0", U::kMaxFloat, 0.0, "attribute w too big: inf"},
        {"-1/0", U::kMaxInt, 0.0, "attribute w too big: -inf"},
        {"", U::kMaxInt, 0.0, "Unexpected end of expression"},
        {"TEXT", U::kMaxInt, 0.0, "e: attribute w: Unknown character in expression TEXT"},
    };
    const std::map<std::string, double> constants{{"PW", 300.0}};
    for (const SCase& c : cases)
    {
        XmlSnippet xml(std::string("<e w='") + c.mText + "'/>");
        SCOPED_TRACE(c.mText);
        double value = 0.0;
        // The default of 7 must not show up, since each row has the attribute. On an error the
        // assignment does not happen, and the value is not checked.
        const std::string error =
            ErrorOf([&] { value = U::GetNumberAttribute("w", xml.Root(), nullptr, constants, 7.0, c.mMax); });
        if (c.mError)
            EXPECT_THAT(error, HasSubstr(c.mError));
        else
        {
            EXPECT_EQ(error, "");
            EXPECT_DOUBLE_EQ(value, c.mValue);
        }
    }
    XmlSnippet none("<e/>");
    // The limit applies to values that are read, not to the default: 5e12 is far above kMaxInt and
    // comes back unchanged.
    EXPECT_EQ(U::GetNumberAttribute("w", none.Root(), nullptr, constants, 5e12, U::kMaxInt), 5e12);
    EXPECT_THAT(ErrorOf([&] { U::GetMandatoryNumberAttribute("w", none.Root(), nullptr, constants, "k", 1.0); }),
                HasSubstr("k: Attribute (w) required not defined"));
    // 3 is above the limit of 1 passed below, a quick way to trigger the message.
    XmlSnippet big("<e w='3'/>");
    // Without a context the text starts with the attribute, and ends with the element.
    EXPECT_THAT(ErrorOf([&] { U::GetMandatoryNumberAttribute("w", big.Root(), nullptr, constants, "", 1.0); }),
                ::testing::StartsWith("attribute w too big: 3.000000 (max 1.000000) in e"));
}

TEST(UIBuilderUtilsReaders, BooleansAreZeroOrOneAlsoThroughNumericConstants)
{
    // Constants are judged by their number: 0.5 counts as true, 0 as false and 2 is refused.
    const std::map<std::string, double> constants{{"HALF", 0.5}, {"TWO", 2.0}, {"ZERO", 0.0}};
    struct SCase
    {
        const char* mText;
        bool mValue;
        const char* mError;
    };
    // Text that is no constant must be exactly "0" or "1". " 1" and "01" are refused although they
    // would be 1 as numbers.
    const SCase cases[] = {{"1", true, nullptr},
                           {"0", false, nullptr},
                           {"HALF", true, nullptr},
                           {"ZERO", false, nullptr},
                           {"TWO", false, "required 0 or 1 instead of : 2"},
                           {"true", false, "Invalid argument for attribute b in node e: required 0 or 1 instead of : true"},
                           {" 1", false, "instead of :  1"},
                           {"01", false, "instead of : 01"}};
    for (const SCase& c : cases)
    {
        XmlSnippet xml(std::string("<e b='") + c.mText + "'/>");
        SCOPED_TRACE(c.mText);
        // Starts as the opposite of what is expected, so a reader that leaves the value alone
        // cannot pass.
        bool value = !c.mValue;
        const std::string error =
            ErrorOf([&] { value = U::GetBoolAttribute("b", xml.Root(), nullptr, false, constants); });
        if (c.mError)
            EXPECT_THAT(error, HasSubstr(c.mError));
        else
            EXPECT_EQ(value, c.mValue);
    }
    XmlSnippet none("<e/>");
    // A missing attribute gives the default, while the mandatory version throws.
    EXPECT_TRUE(U::GetBoolAttribute("b", none.Root(), nullptr, true, constants));
    EXPECT_THAT(ErrorOf([&] { U::GetMandatoryBoolAttribute("b", none.Root(), nullptr, constants, "c"); }),
                HasSubstr("c: Attribute (b) required not defined"));
}

TEST(UIBuilderUtilsReaders, ConstantLookupsAndArrayElementConstants)
{
    SShared shared;
    // The names have to be declared beforehand, even with empty values; the call below fills them
    // in.
    shared.mStringConstants = {{"A", ""}, {"B", ""}};
    // Values given earlier apply to later ones: A becomes "x", so B's "A_y" ends up as "x_y".
    U::CheckConstantsDefined({{"A", "x"}, {"B", "A_y"}}, shared.mStringConstants);
    EXPECT_EQ(shared.mStringConstants["A"], "x");
    EXPECT_EQ(shared.mStringConstants["B"], "x_y");
    // C was never declared, so it is refused and not added.
    EXPECT_THAT(ErrorOf([&] { U::CheckConstantsDefined({{"C", "1"}}, shared.mStringConstants); }),
                HasSubstr("Constants C has not be defined in constants"));

    EXPECT_EQ(U::GetConstStringAlias(shared, "A"), "x");
    EXPECT_THAT(ErrorOf([&] { U::GetConstStringAlias(shared, "Z"); }), HasSubstr("Color constant is missing : Z"));
    shared.mConstants["SIZE"] = 12.5;
    // 12.5 has an exact float form, so comparing without a tolerance is fine.
    EXPECT_EQ(U::GetConstFloatAlias(shared, "SIZE"), 12.5f);
    EXPECT_THAT(ErrorOf([&] { U::GetConstFloatAlias(shared, "Z"); }), HasSubstr("Font size constant is missing : Z"));
}

// "<name>=<value>;..." for each generated element.
std::vector<std::string> Expand(const std::string& inArray, const std::map<std::string, double>& inConstants = {})
{
    // Lives until the function returns, so the nodes stay valid during the expansion. The result
    // holds plain strings and does not depend on it.
    XmlSnippet xml(inArray);
    SShared shared;
    // Numeric constants let a range be written as an expression, as in the "N-1" case.
    for (const auto& entry : inConstants)
        shared.mConstants[entry.first] = entry.second;
    std::vector<std::string> result;
    for (const U::SArrayElement& element : U::ExpandArrayNode(xml.Root(), shared))
    {
        std::string text;
        for (const auto& [name, value] : element.mConstants)
            text += name + "=" + value + ";";
        result.push_back(text);
    }
    return result;
}

TEST(UIBuilderUtilsArrays, NumericAndLetterRangesInBothDirections)
{
    using V = std::vector<std::string>;
    // Both ends are included, so 0 to 3 gives four elements.
    EXPECT_EQ(Expand("<array><replace src='IDX' from='0' to='3'/></array>"),
              (V{"IDX=0;", "IDX=1;", "IDX=2;", "IDX=3;"}));
    // When the first range descends, from2 is the value reached at the end: COL starts at 10 - 3 =
    // 7 and rises to 10 while IDX falls to 0. Constants come out sorted by name, so COL stands
    // before IDX.
    EXPECT_EQ(Expand("<array><replace src='IDX' from='3' to='0' src2='COL' from2='10'/></array>"),
              (V{"COL=7;IDX=3;", "COL=8;IDX=2;", "COL=9;IDX=1;", "COL=10;IDX=0;"}));
    EXPECT_EQ(Expand("<array><replace src='L' from='a' to='d'/></array>"), (V{"L=a;", "L=b;", "L=c;", "L=d;"}));
    // The case of the first letter decides: "A" to "d" stays in capitals.
    EXPECT_EQ(Expand("<array><replace src='L' from='A' to='d'/></array>"), (V{"L=A;", "L=B;", "L=C;", "L=D;"}));
    EXPECT_EQ(Expand("<array><replace src='L' from='c' to='a'/></array>"), (V{"L=c;", "L=b;", "L=a;"}));
    // The bounds are expressions: with N = 2, the range runs from 1 to 2.
    EXPECT_EQ(Expand("<array><replace src='I' from='N-1' to='N'/></array>", {{"N", 2}}), (V{"I=1;", "I=2;"}));
    // In an ascending range the second sequence starts at from2. Two steps from "y" end exactly on
    // "z", the last letter allowed.
    EXPECT_EQ(Expand("<array><replace src='I' from='-2' to='-1' src2='L' from2='y'/></array>"),
              (V{"I=-2;L=y;", "I=-1;L=z;"}));
    // Without a range there is still one element, with the value 0.
    EXPECT_EQ(Expand("<array><replace src='I'/></array>"), (V{"I=0;"}));
    // A bare group gives two elements, and neither has constants.
    EXPECT_EQ(Expand("<array><group/></array>"), (V{"", ""}));
}

TEST(UIBuilderUtilsArrays, ItemsDeriveConstantsAndKeepEarlierOnes)
{
    using V = std::vector<std::string>;
    // Each item makes an element of its own, so two steps with two items give four. An item sees
    // what earlier items of the same step defined: the second element keeps K, and M is built from
    // the L just derived, "label_1" giving "label_1_m". At I = 2 the derivation starts afresh.
    EXPECT_EQ(Expand("<array><replace src='I' from='1' to='2'><item src='K' dest='knob_I'/>"
                     "<item src='L' dest='label_I' src2='M' dest2='L_m'/></replace></array>"),
              (V{"I=1;K=knob_1;", "I=1;K=knob_1;L=label_1;M=label_1_m;", "I=2;K=knob_2;",
                 "I=2;K=knob_2;L=label_2;M=label_2_m;"}));
}

TEST(UIBuilderUtilsArrays, Errors)
{
    struct SCase
    {
        const char* mArray;
        const char* mError;
    };
    // From "x", four steps would need x, y, z and one letter more, so the first row fails. "a" to
    // "5" is no letter range and is read as an expression, in which "a" is unknown. Exponents such
    // as "1e10" are not understood, while a plain number that is too large and an infinite one are
    // refused by value.
    const SCase cases[] = {
        {"<array><replace src='I' from='0' to='3' src2='L' from2='x'/></array>",
         "Can't use letters in array node because it would go after Z."},
        // A descending range runs the further letters downwards: past 'a' is refused too.
        {"<array><replace src='I' from='3' to='0' src2='L' from2='b'/></array>",
         "Can't use letters in array node because it would go before A."},
        {"<array><replace src='I' from='3' to='0' src2='L' from2='B'/></array>", "would go before A."},
        {"<array><group/><components/></array>", "Group failed in array: as soon as there is a group"},
        {"<array><replace src='I'><item dest='x'/></replace></array>", "Attribute (src) required not defined"},
        {"<array><replace src='I'><item src='x'/></replace></array>", "Attribute (dest) required not defined"},
        {"<array><replace src='I'><item src='x' dest='y' src2='z'/></replace></array>",
         "Attribute (dest2) required not defined"},
        {"<array><replace src='I' from='a' to='5'/></array>", "Unknown character in expression a"},
        {"<array><replace src='I' from='0' to='1e10'/></array>", "Unknown character"},
        {"<array><replace src='I' from='0' to='99999999999'/></array>", "Value of to out of range"},
        {"<array><replace src='I' from='0' to='1/0'/></array>", "Value of to out of range"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mArray);
        // The returned list is ignored here, as only the exception counts.
        EXPECT_THAT(ErrorOf([&] { Expand(c.mArray); }), HasSubstr(c.mError));
    }
}

class ParametersAttributesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Stands in for the real name lookup. It captures the fixture, so ids added to mIds by a
        // test are found at once. An unknown name gives kNoParamId.
        mShared.mGetParamIdFromName = [this](const std::string&, const std::string& inName, bool& ioInternal) {
            // Notes the flag as the caller passed it, so a test can check that the "internal"
            // attribute arrives here.
            mSeenInternal.push_back(ioInternal);
            const auto found = mIds.find(inName);
            return found == mIds.end() ? ParametersAttributes::kNoParamId : found->second;
        };
    }

    SShared mShared;
    std::map<std::string, std::uint32_t> mIds{{"gain_1", 101}, {"gain_2", 102}, {"gain_3", 103}, {"main", 7}};
    std::vector<bool> mSeenInternal;
};

TEST_F(ParametersAttributesTest, MultiParamExpandsTheFamily)
{
    // The family's placeholder has to be declared as a string constant before the family can be
    // expanded.
    mShared.mStringConstants["PARAM_IDX"] = "";
    XmlSnippet family("<knob multi-param='gain_PARAM_IDX' param-idx-min='1' param-idx-max='3'/>");
    const ParametersAttributes params(family.Root(), "k", mShared);
    EXPECT_EQ(params.mParamIds, (std::vector<std::uint32_t>{101, 102, 103}));
    EXPECT_EQ(params.mParamNames, (std::vector<std::string>{"gain_1", "gain_2", "gain_3"}));
    // With no "param" attribute, the id is that of the first member while the name is that of the
    // last, so the two do not describe the same parameter.
    EXPECT_EQ(params.mParamId, 101u);
    EXPECT_EQ(params.mParamName, "gain_3");
    // Expanding the family also leaves a numeric constant in the shared data, 3 for this range.
    EXPECT_EQ(mShared.mConstants["PARAM_MAX"], 3.0);

    // An explicit "param" decides both the main id and the name. The family is still expanded,
    // into its own list of two.
    XmlSnippet withMain("<knob param='main' multi-param='gain_PARAM_IDX' param-idx-min='1' param-idx-max='2'/>");
    const ParametersAttributes main(withMain.Root(), "k", mShared);
    EXPECT_EQ(main.mParamId, 7u);
    EXPECT_EQ(main.mParamName, "main");
    EXPECT_EQ(main.mParamIds.size(), 2u);
}

TEST_F(ParametersAttributesTest, ListsStrictnessAndErrors)
{
    // The array at the end holds no parameter entry, so it adds nothing to the ids. Its constant
    // "I" is declared below all the same.
    XmlSnippet list("<knob><multiple_params param='gain_1'/><multiple_params param='gain_2' title='second'/>"
                    "<array><replace src='I' from='1' to='1'/></array></knob>");
    mShared.mStringConstants["I"] = "";
    mShared.mStringConstants["PARAM_IDX"] = "";
    const ParametersAttributes params(list.Root(), "k", mShared);
    EXPECT_EQ(params.mParamIds, (std::vector<std::uint32_t>{101, 102}));
    // Titles stay parallel to the ids: the untitled first entry keeps an empty title.
    EXPECT_EQ(params.mParamNames, (std::vector<std::string>{"", "second"}));
    EXPECT_EQ(params.mParamId, 101u);
    // The index counts from 0 and is looked up by title; an unknown title gives -1.
    EXPECT_EQ(U::FindItemIndex(params, "second"), 1);
    EXPECT_EQ(U::FindItemIndex(params, "first"), -1);

    // "12" is not a known name, so the text itself is read as the id.
    XmlSnippet numeric("<knob param='12' internal='1'/>");
    EXPECT_EQ(ParametersAttributes(numeric.Root(), "k", mShared).mParamId, 12u);
    EXPECT_TRUE(mSeenInternal.back());
    // In strict mode the fallback to a number is off, and the same element now fails. The flag is
    // reset afterwards because the "volume" row below relies on the fallback.
    mShared.mStrictParamIds = true;
    EXPECT_THAT(ErrorOf([&] { ParametersAttributes(numeric.Root(), "k", mShared); }), HasSubstr("Param id not found 12"));
    mShared.mStrictParamIds = false;

    struct SCase
    {
        const char* mXml;
        const char* mError;
    };
    // A minimum above the maximum gives an empty family, which counts as no parameter at all.
    // "volume" is neither a known name nor a number, so the error of the failed conversion comes
    // through; matching "stoi" relies on the wording of the standard library.
    const SCase cases[] = {
        {"<knob/>", "No parameter passed to component: k"},
        {"<knob multi-param='gain_PARAM_IDX' param-idx-min='5' param-idx-max='2'/>", "No parameter passed"},
        {"<knob multi-param='x' param-idx-max='2'/>", "Attribute (param-idx-min) required not defined"},
        {"<knob><multiple_params title='t'/></knob>", "Attribute (param) required not defined"},
        {"<knob param='volume'/>", "stoi"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mXml);
        XmlSnippet xml(c.mXml);
        EXPECT_THAT(ErrorOf([&] { ParametersAttributes(xml.Root(), "k", mShared); }), HasSubstr(c.mError));
    }
    XmlSnippet noIdx("<knob multi-param='x' param-idx-min='1' param-idx-max='2'/>");
    // Removed only now, because the rows above with "multi-param" ran with it declared.
    mShared.mStringConstants.erase("PARAM_IDX");
    EXPECT_THAT(ErrorOf([&] { ParametersAttributes(noIdx.Root(), "k", mShared); }),
                HasSubstr("PARAM_IDX need to be defined as string when using multi-param"));
}

TEST_F(ParametersAttributesTest, TooltipFlagFromTheStyle)
{
    // The element says nothing about the tooltip, so the 0 comes from its style. Without a style
    // the tooltip is on.
    XmlSnippet xml("<r><predefined-style title='quiet' param-tooltip='0'/><knob param='main' predefined-style='quiet'/></r>");
    mShared.mStyles["quiet"] = xml.Root()->first_node();
    EXPECT_FALSE(ParametersAttributes(xml.Find("knob"), "k", mShared).mShowParamTooltip);
    XmlSnippet plain("<knob param='main'/>");
    EXPECT_TRUE(ParametersAttributes(plain.Root(), "k", mShared).mShowParamTooltip);
}

TEST_F(ParametersAttributesTest, StyleAndMacroParameter)
{
    InMemoryParameterTable table;
    // Each parameter is named after its id, "p7" for 7, so a controller's name reveals which
    // parameter it is bound to.
    for (std::uint32_t id : {7u, 101u, 102u, 9u})
    {
        InMemoryParameterTable::SParameter parameter;
        parameter.mId = id;
        parameter.mName = "p" + std::to_string(id);
        table.AddParameter(parameter);
    }
    // Lets the name in "macro-param-id" resolve to 9, an id that is also in the table.
    mIds["macro"] = 9;
    SmartComponent owner("knob");
    IViewControlled widget(&table, 7u, &owner);
    // Style and element name different macro parameters, "main" and "macro", so the 9 read below
    // can only come from the element.
    XmlSnippet xml("<r><predefined-style title='s' param-tooltip-name='Tip NAME' macro-param-id='main'/>"
                   "<knob predefined-style='s' param='main' macro-param-id='macro'>"
                   "<multiple_params param='gain_1'/><multiple_params param='gain_2'/></knob></r>");
    mShared.mStyles["s"] = xml.Root()->first_node();
    mShared.mStringConstants["NAME"] = "here";
    auto* node = xml.Find("knob");
    const ParametersAttributes params(node, "knob", mShared);

    // The last argument decides about rebinding. With false, the macro and the display name are
    // applied, but the controller asked for by id 101 is still the one for 7. With true, further
    // down, id 102 gives its own controller.
    U::ApplyStyleAndMacroParam(node, "knob", mShared, params, &widget, false);
    EXPECT_EQ(widget.GetMacroParamId(), 9);
    // The tooltip name comes from the style and gets the text constants: "Tip NAME" becomes "Tip
    // here".
    EXPECT_EQ(widget.GetDisplayName(), "Tip here");
    EXPECT_EQ(widget.GetParameterController(101u)->GetName(), "p7") << "not rebound";
    U::ApplyStyleAndMacroParam(node, "knob", mShared, params, &widget, true);
    EXPECT_EQ(widget.GetParameterController(102u)->GetName(), "p102");

    // "macro-param-id" only on the style is not read.
    XmlSnippet styled("<knob predefined-style='s' param='main'/>");
    // A fresh widget, since the first one already carries macro 9. It is left at -1, the value for
    // no macro.
    IViewControlled other(&table, 7u, &owner);
    U::ApplyStyleAndMacroParam(styled.Root(), "knob", mShared, ParametersAttributes(styled.Root(), "knob", mShared),
                               &other, true);
    EXPECT_EQ(other.GetMacroParamId(), -1);
}

} // namespace

} // namespace UIBuilderUtils_test
} // namespace
