// The XML readers (XMLReader, ReadXml) and the attribute helpers: any file either parses or
// throws RapidXml's parse_error; the helpers answer or throw CException for every node and
// attribute; a parsed document printed and parsed again prints the same.

#include "fuzz/FuzzSupport.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "wrapperlib/src/Contents/XMLReader.h"

#include <utf8cpp/utf8.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

namespace {

constexpr int kNoIndenting = 1;
constexpr std::size_t kMaxConstants = 8;

// Every helper on every attribute of every element under inNode.
void Walk(const xml_tools::XmlNode* inNode, std::map<std::string, std::string>& ioTexts,
          std::map<std::string, double>& ioNumbers, int inDepth)
{
    const std::string nodeName(inNode->name(), inNode->name_size());
    for (const xml_tools::XmlAttribute* a = inNode->first_attribute(); a; a = a->next_attribute())
    {
        const std::string name(a->name(), a->name_size());
        const std::string value(a->value(), a->value_size());
        // The helper finds the first attribute of the name.
        const xml_tools::XmlAttribute* first = inNode->first_attribute(name.c_str(), name.size(), true);
        FUZZ_REQUIRE(xml_tools::GetRequiredAttributeValue(inNode, name) ==
                         std::string(first->value(), first->value_size()),
                     "a present attribute is found");
        try
        {
            const bool flag = xml_tools::GetBoolAttribute(a, nodeName);
            FUZZ_REQUIRE(value == (flag ? "1" : "0"), "only 0 and 1 are booleans");
        }
        catch (const Corvane::CException&)
        {
        }
        try
        {
            xml_tools::GetBoolAttributeWithConstants(a, nodeName, ioNumbers);
        }
        catch (const Corvane::CException&)
        {
        }
        xml_tools::ReplaceConstants(value, ioTexts);
        if (ioTexts.size() < kMaxConstants)
        {
            ioTexts[name] = value;
            ioNumbers[name] = std::atof(value.c_str());
        }
    }
    try
    {
        xml_tools::GetRequiredAttributeValue(inNode, "name");
    }
    catch (const Corvane::CException&)
    {
    }

    int count = 0;
    for (xml_tools::ChildNodeIterator it(inNode, nullptr); it; ++it)
    {
        ++count;
        if (inDepth < 64 && it->type() == rapidxml::node_element)
            Walk(*it, ioTexts, ioNumbers, inDepth + 1);
    }
    if (const xml_tools::XmlNode* first = inNode->first_node())
    {
        const std::string name(first->name(), first->name_size());
        int named = 0;
        for (xml_tools::ChildNodeIterator it(inNode, name.c_str()); it; ++it)
            ++named;
        FUZZ_REQUIRE(named >= (name.empty() ? 0 : 1) && named <= count, "the named children are among all");
    }
}

// The document printed without indentation; false when it holds text that is not UTF-8.
bool Print(const xml_tools::XmlDocument& inDocument, std::string& outText)
{
    try
    {
        outText = xml_tools::PrintNodeToString(&inDocument, kNoIndenting, 0);
        return true;
    }
    catch (const utf8::exception&)
    {
        return false;
    }
}

// The deepest element level of the parsed tree, walked without recursion.
int ElementDepth(const xml_tools::XmlDocument& inDocument)
{
    const xml_tools::XmlNode* top = &inDocument;
    int deepest = 0;
    int depth = 1;
    const xml_tools::XmlNode* node = inDocument.first_node();
    while (node)
    {
        if (node->type() == rapidxml::node_element)
            deepest = std::max(deepest, depth);
        if (const xml_tools::XmlNode* child = node->first_node())
        {
            node = child;
            ++depth;
            continue;
        }
        while (node && !node->next_sibling())
        {
            node = node->parent();
            --depth;
            if (node == top)
                node = nullptr;
        }
        if (node)
            node = node->next_sibling();
    }
    return deepest;
}

void RoundTrip(const std::string& inPath, bool inFullParse)
{
    auto document = std::make_unique<xml_tools::XmlDocument>();
    std::string buffer;
    try
    {
        if (!Corvane::ReadXml(inPath, document, buffer, inFullParse))
            return;
    }
    catch (const rapidxml::parse_error&)
    {
        return;
    }
    // What the bound let through is no deeper than the bound: the scan missed no level.
    FUZZ_REQUIRE(ElementDepth(*document) <= Corvane::XmlLimits().mMaxDepth,
                 "an accepted file is within the depth bound");
    std::string printed;
    if (!Print(*document, printed))
        return;
    // A NUL character (from "&#0;", or the terminator RapidXml writes over the first character
    // of a processing instruction's value that follows its name directly) has no form in XML.
    if (printed.find('\0') != std::string::npos)
        return;

    auto again = std::make_unique<xml_tools::XmlDocument>();
    std::string text = printed;
    try
    {
        if (inFullParse)
            again->parse<rapidxml::parse_full>(&text[0]);
        else
            again->parse<rapidxml::parse_default>(&text[0]);
    }
    catch (const rapidxml::parse_error& e)
    {
        std::fprintf(stderr, "%s at offset %td of:\n%s\n", e.what(), e.where<char>() - text.data(), printed.c_str());
        FUZZ_REQUIRE(false, "a printed document parses");
    }
    std::string reprinted;
    FUZZ_REQUIRE(Print(*again, reprinted), "a printed document prints");
    if (reprinted != printed)
        std::fprintf(stderr, "printed:\n%s\nprinted again:\n%s\n", printed.c_str(), reprinted.c_str());
    FUZZ_REQUIRE(reprinted == printed, "a document survives printing and parsing");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* inData, std::size_t inSize)
{
    const std::string path = fuzzsupport::Folder() / "input.xml";
    fuzzsupport::WriteFile(path, fuzzsupport::Text(inData, inSize));

    try
    {
        XMLReader reader(path);
        if (reader.IsValid())
        {
            FUZZ_REQUIRE(reader.GetRootNode() != nullptr, "a valid reader has its root");
            std::map<std::string, std::string> texts;
            std::map<std::string, double> numbers;
            Walk(reader.GetRootNode(), texts, numbers, 0);
        }
    }
    catch (const rapidxml::parse_error&)
    {
    }

    RoundTrip(path, false);
    RoundTrip(path, true);
    return 0;
}
