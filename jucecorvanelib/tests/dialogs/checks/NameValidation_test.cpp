/*
 * Checks the text rules for names and integers through tables of inputs and expected results.
 * IsValidName tests length first, then emptiness, then characters, and writes a message only when
 * it refuses. HasInvalidCharacters and IsInteger are also called on their own, the latter for
 * syntax without regard to range.
 */
#include "jucecorvanelib/src/dialogs/checks/NameValidation.h"

#include <gtest/gtest.h>

#include <string>

namespace {
namespace NameValidation_test {

namespace {

using namespace Corvane::JuceCorvaneLib;

// Put into the message before each call; finding it afterwards shows that a valid name leaves the
// output argument untouched.
const std::string kUnchanged = "left alone";
const std::string kTooLong32 = "The name's length cannot exceed 32 characters";
const std::string kEmpty = "Please enter a name for this config";
const std::string kBadCharacters = "Please use alphanumeric characters or any of ' _-.&(){}[]'";

TEST(NameValidation, IsValidNameRulesInOrder)
{
    struct Case
    {
        std::string mName;
        int mMaxLength;
        bool mValid;
        std::string mMessage;
    };
    // The limit is inclusive: 32 characters pass and 33 fail. The empty name with limit -1 shows
    // the order, since 0 already exceeds -1 and the length message wins. The accented letter is
    // more than one byte in UTF-8, none of them allowed. The name with a null byte is built with
    // an explicit length of 3, as the constructor would otherwise stop after "a".
    const Case cases[] = {
        {"", 32, false, kEmpty},
        {"", -1, false, "The name's length cannot exceed -1 characters"}, // length is tested first
        {std::string(33, 'a'), 32, false, kTooLong32},
        {std::string(32, '/') + "x", 32, false, kTooLong32}, // too long wins over bad characters
        {std::string(32, 'a'), 32, true, kUnchanged},
        {"Pad 01 (a)[b]{c} & Rock'n._-", 32, true, kUnchanged},
        {"a/b", 32, false, kBadCharacters},
        {"a:b", 32, false, kBadCharacters},
        {"a,b", 32, false, kBadCharacters},
        {u8"caf\u00e9", 32, false, kBadCharacters},
        {std::string("a\0b", 3), 32, false, kBadCharacters},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE("[" + test.mName + "] max " + std::to_string(test.mMaxLength));
        std::string message = kUnchanged;
        EXPECT_EQ(IsValidName(test.mName, test.mMaxLength, message), test.mValid);
        EXPECT_EQ(message, test.mMessage);
    }
}

TEST(NameValidation, HasInvalidCharacters)
{
    // An empty string has no bad character; refusing emptiness is left to IsValidName.
    EXPECT_FALSE(HasInvalidCharacters(""));
    // The space and the apostrophe are allowed as well, so the apostrophes around the list in the
    // message also name an accepted character.
    EXPECT_FALSE(HasInvalidCharacters("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'"));
    for (const char* text : {",", "a;", "tab\t", "\"", u8"\u00fc"})
        EXPECT_TRUE(HasInvalidCharacters(text)) << text;
}

TEST(NameValidation, IsInteger)
{
    struct Case
    {
        std::string mText;
        bool mInteger;
    };
    // Accepted is one optional sign followed by at least one digit and nothing else, not even
    // spaces around it. Because the range is not checked, a caller that converts the text must
    // handle overflow itself. The last literal is split in two so that "\0" followed by 2 is not
    // read as the single octal escape "\02".
    const Case cases[] = {
        {"0", true},         {"007", true},   {"-12", true},  {"+5", true},
        {"99999999999", true}, // more than 32 bits: no range check
        {"", false},         {"-", false},    {"+", false},   {" 1", false},
        {"1 ", false},       {"1.5", false},  {"1e3", false}, {"0x1F", false},
        {"- 1", false},      {"abc", false},  {std::string("1\0" "2", 3), false},
    };
    for (const Case& test : cases)
        EXPECT_EQ(IsInteger(test.mText), test.mInteger) << "[" << test.mText << "]";
}

} // namespace

} // namespace NameValidation_test
} // namespace
