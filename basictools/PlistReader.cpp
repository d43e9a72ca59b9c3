/*
 * Looks up values in a parsed property list. The constructor lets ReadXml fill the text buffer and
 * the document and then finds the dictionary. GetStringProperty and GetBundleVersion reach it
 * through GetPropertyNode. When reading fails, the dictionary stays null and lookups give null or
 * the caller's default, so no caller has to handle an exception from the file's contents.
 */
#include "basictools/PlistReader.h"

#include "basictools/StlUtils.h"
#include "basictools/XmlTools.h"

#include <cctype>
#include <cstdlib>
#include <exception>
#include <vector>

namespace Corvane {

namespace {

// Leading blanks, then at least one digit; the digits that follow are the number.
bool ReadUnsigned(const std::string& inText, unsigned long long& outValue)
{
    // outValue is written only on success. " 42b7" gives 42: the blank is skipped and the reading
    // stops at the b.
    std::size_t pos = 0;
    while (pos < inText.size() && std::isspace(static_cast<unsigned char>(inText[pos])))
        ++pos;
    if (pos == inText.size() || !std::isdigit(static_cast<unsigned char>(inText[pos])))
        return false;
    unsigned long long value = 0;
    for (; pos < inText.size() && std::isdigit(static_cast<unsigned char>(inText[pos])); ++pos)
    {
        const unsigned digit = static_cast<unsigned>(inText[pos] - '0');
        // Tests the next step before taking it, since unsigned arithmetic would wrap silently.
        // With 64 bits, 1844674407370955161 followed by 5 is the largest value and passes;
        // followed by 6, the limit drops to 1844674407370955160 and the text is refused.
        if (value > (~0ULL - digit) / 10)
            return false; // would not fit
        value = value * 10 + digit;
    }
    outValue = value;
    return true;
}

} // namespace

PlistReader::PlistReader(const std::string& inPath)
{
    try
    {
        if (!ReadXml(inPath, mDocument, mText, false))
            return;
        rapidxml::xml_node<char>* plist = mDocument->first_node("plist");
        if (plist)
            mDictionary = plist->first_node("dict");
    }
    catch (const std::exception&)
    {
        // Covers refusals and malformed XML alike: both exceptions derive from std::exception.
        mDictionary = nullptr;
    }
}

rapidxml::xml_node<char>* PlistReader::GetPropertyNode(const std::string& inName) const
{
    if (!mDictionary)
        return nullptr;
    for (rapidxml::xml_node<char>* key = mDictionary->first_node("key"); key; key = key->next_sibling("key"))
    {
        // The first of several equal keys wins. A key that ends the dictionary has no sibling, so
        // the result is null as for an absent key.
        if (std::string(key->value(), key->value_size()) == inName)
            return key->next_sibling();
    }
    return nullptr;
}

std::string PlistReader::GetStringProperty(const std::string& inName, const std::string& inDefault) const
{
    const rapidxml::xml_node<char>* value = GetPropertyNode(inName);
    // An empty "string" element is a value and gives "", not the default; a value element of
    // another name gives the default.
    if (!value || std::string(value->name(), value->name_size()) != "string")
        return inDefault;
    return std::string(value->value(), value->value_size());
}

std::string PlistReader::GetBundleVersion() const
{
    std::string version = GetStringProperty("CFBundleVersion", "");
    if (version.empty())
        version = GetStringProperty("CFBundleShortVersionString", "");

    std::vector<std::string> pieces;
    stlutils::tokenize(version, pieces, ".", false);
    // A version of fewer than three pieces is returned as it was written: "01.2" stays "01.2".
    if (pieces.size() < 3)
        return version;

    std::string normalised;
    for (std::size_t i = 0; i < 3; ++i)
    {
        unsigned long long number = 0;
        // One of the first three pieces without a leading number spoils the whole version, while
        // text after a number is dropped: "1.2.3b4" gives "1.2.3".
        if (!ReadUnsigned(pieces[i], number))
            return std::string();
        normalised += (i == 0 ? "" : ".") + std::to_string(number);
    }
    unsigned long long fourth = 0;
    if (pieces.size() > 3 && ReadUnsigned(pieces[3], fourth))
        normalised += "." + std::to_string(fourth);
    return normalised;
}

} // namespace Corvane
