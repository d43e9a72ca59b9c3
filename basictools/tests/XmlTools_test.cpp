/*
 * Checks the XML helpers built on rapidxml: printing and writing, reading, access to attributes
 * and nodes with their error messages, constant replacement and child iteration, and the limits on
 * size and depth. Documents are mostly parsed from literals or built in memory, then compared as
 * exact text, since output bytes and messages are part of what is tested. Later tests feed very
 * deep, very large and non-regular inputs and expect a refusal, with a log entry, before the
 * parser runs or much is read. rapidxml parses in place and its nodes point into the text, so the
 * text must outlive the nodes throughout.
 */
#include "basictools/XmlTools.h"

#include "basictools/CException.h"
#include "basictools/tests/TestSupport.h"
#include "tests/support/CraftedXml.h"

#include <rapidxml/rapidxml_print.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <iterator>
#include <vector>
#include <tuple>
#include <limits>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {
namespace XmlTools_test {

using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;
using xml_tools::XmlDocument;
using xml_tools::XmlNode;
using ::testing::StartsWith;

namespace {

// A document owning the text it was parsed from.
struct Parsed
{
    // The document exists before the body runs, thanks to its default initialiser. A full parse
    // keeps the declaration, comments, doctype and processing instructions as nodes; the default
    // parse drops them.
    explicit Parsed(std::string inText, bool inFull = true) : mText(std::move(inText))
    {
        if (inFull)
            mDocument->parse<rapidxml::parse_full>(&mText[0]);
        else
            mDocument->parse<rapidxml::parse_default>(&mText[0]);
    }
    // The nodes point into this string, so it must not be changed or moved once parsed: a short
    // string keeps its characters inside the object, and moving it would leave the nodes pointing
    // at the old place.
    std::string mText;
    std::unique_ptr<XmlDocument> mDocument = std::make_unique<XmlDocument>();
};

// The element <a> with the attribute v = inValue, printed without indentation.
std::string PrintAttribute(const std::string& inValue)
{
    XmlDocument document;
    XmlNode* node = document.allocate_node(rapidxml::node_element, "a");
    // rapidxml stores pointers and copies nothing, so the value is first copied into the
    // document's own pool. The copy ends at the first nul.
    node->append_attribute(document.allocate_attribute("v", document.allocate_string(inValue.c_str())));
    document.append_node(node);
    return xml_tools::PrintNodeToString(node, rapidxml::print_no_indenting, 0);
}

// Gives the message as a value, so that a test can compare it like any other text. Exceptions of
// other types pass through and fail the test.
std::string ExpectThrowMessage(const std::function<void()>& inCall)
{
    try
    {
        inCall();
    }
    catch (const Corvane::CException& e)
    {
        return e.what();
    }
    // A marker that matches no expected message, so a call that does not throw shows up plainly in
    // the failure output.
    return "(no exception)";
}

} // namespace

TEST(XmlWriter, InitDocumentWritesFourLines)
{
    TempDir dir;
    auto document = std::make_unique<XmlDocument>();
    // Returns the rootnode element, to which callers append their content; the declaration is
    // already in place above it.
    XmlNode* root = xml_tools::InitDocument(document);
    ASSERT_NE(root, nullptr);
    XmlNode* a = document->allocate_node(rapidxml::node_element, "a");
    // String literals live as long as the program, so they need no copy in the document's pool.
    a->append_attribute(document->allocate_attribute("x", "1"));
    root->append_node(a);

    ASSERT_TRUE(xml_tools::WriteXmlFile(dir / "out.xml", document));
    EXPECT_EQ(ReadFile(dir / "out.xml"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<rootnode>\n"
              "\t<a x=\"1\"/>\n"
              "</rootnode>\n");
}

TEST(XmlWriter, EmptyHolder)
{
    std::unique_ptr<XmlDocument> none;
    // A holder without a document is not filled; the null result tells the caller so.
    EXPECT_EQ(xml_tools::InitDocument(none), nullptr);
    TempDir dir;
    WriteFile(dir / "keep.xml", "old");
    // Refused before the target is touched, so the old file keeps its content.
    EXPECT_FALSE(xml_tools::WriteXmlFile(dir / "keep.xml", none));
    EXPECT_EQ(ReadFile(dir / "keep.xml"), "old");
}

TEST(XmlWriter, NonAsciiBecomesNumericReferences)
{
    // Each UTF-8 sequence becomes one reference in lower-case hexadecimal. For E2 82 AC the
    // payload bits are 2, 02 and 2C: 0x2000 + 0x80 + 0x2C = 0x20ac. The last two rows are the
    // lowest code point of two bytes and the highest of Unicode.
    const struct
    {
        const char* value;
        const char* printed;
    } cases[] = {
        {"\xC3\xA9", "<a v=\"&#xe9;\"/>"},
        {"\xE2\x82\xAC", "<a v=\"&#x20ac;\"/>"},
        {"\xF0\x9F\x98\x80", "<a v=\"&#x1f600;\"/>"},
        {"a\xC3\xA9<b>&c", "<a v=\"a&#xe9;&lt;b&gt;&amp;c\"/>"},
        {"\xC2\x80", "<a v=\"&#x80;\"/>"},
        {"\xF4\x8F\xBF\xBF", "<a v=\"&#x10ffff;\"/>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrintAttribute(c.value), c.printed) << c.value;
}

TEST(XmlWriter, QuotesFollowTheDelimiter)
{
    // A value holding a double quote is put between single quotes, any other between double
    // quotes. A quote therefore needs escaping only when both kinds occur, as in the last case,
    // where the apostrophe becomes &apos;.
    EXPECT_EQ(PrintAttribute("say \"hi\""), "<a v='say \"hi\"'/>");
    EXPECT_EQ(PrintAttribute("it's"), "<a v=\"it's\"/>");
    EXPECT_EQ(PrintAttribute("<'&'>"), "<a v=\"&lt;'&amp;'&gt;\"/>");
    EXPECT_EQ(PrintAttribute("a\"b'c"), "<a v='a\"b&apos;c'/>");
}

TEST(XmlWriter, TextIsExpandedButNamesAndCommentsAreNot)
{
    // References are understood in text and attribute values only. In a name, a comment or a CDATA
    // section they would be read back as literal characters or break the markup, so the bytes stay
    // as they are.
    Parsed parsed("<r\xC3\xA9><!-- caf\xC3\xA9 --><t>caf\xC3\xA9 &amp; co</t><![CDATA[\xC3\xA9]]></r\xC3\xA9>");
    // The text ends in two line breaks because rapidxml's layout adds one after the root element
    // and one after the document node itself.
    EXPECT_EQ(xml_tools::PrintNodeToString(parsed.mDocument.get(), 0, 0),
              "<r\xC3\xA9>\n"
              "\t<!-- caf\xC3\xA9 -->\n"
              "\t<t>caf&#xe9; &amp; co</t>\n"
              "\t<![CDATA[\xC3\xA9]]>\n"
              "</r\xC3\xA9>\n\n");
}

TEST(XmlWriter, AsciiDocumentsPrintExactlyAsRapidXml)
{
    // Between them the texts hold the declaration, doctype, processing instruction, comment,
    // CDATA, mixed content and both kinds of quotes. They are plain ASCII, since above that the
    // two printers differ on purpose.
    const char* documents[] = {
        "<?xml version=\"1.0\"?><!DOCTYPE r><r a='1' b=\"x&apos;y\"><?pi some data?><e/><f>text</f>"
        "<g>mixed<h/>tail</g><!--c--><![CDATA[<raw>]]><i q='\"'/></r>",
        "<root><a><b><c x=\"&lt;&gt;&amp;\">v</c></b></a></root>",
    };
    for (const char* text : documents)
    {
        for (int flags : {0, rapidxml::print_no_indenting})
        {
            Parsed parsed(text);
            std::string expected;
            // rapidxml's own printer supplies the expected text, so the layout is tied to the
            // library and not to a copy kept here.
            rapidxml::print(std::back_inserter(expected), *parsed.mDocument, flags);
            std::string printed;
            xml_tools::PrintNode(std::back_inserter(printed), parsed.mDocument.get(), flags, 0);
            EXPECT_EQ(printed, expected) << text << " flags " << flags;
        }
    }
}

TEST(XmlWriter, ADeclarationWithoutAttributesReadsBackAsOne)
{
    Parsed parsed("<?xml ?><r/>");
    const std::string printed =
        xml_tools::PrintNodeToString(parsed.mDocument.get(), rapidxml::print_no_indenting, 0);
    // The blank after "xml" matters: rapidxml takes "<?xml" for a declaration only when white
    // space follows, and would read "<?xml?>" as a processing instruction.
    EXPECT_EQ(printed, "<?xml ?><r/>");
    Parsed again(printed);
    EXPECT_EQ(again.mDocument->first_node()->type(), rapidxml::node_declaration);
}

TEST(XmlWriter, InvalidUtf8ThrowsAndKeepsTheOldFile)
{
    // Three of these would decode to a number if the bits were merely joined: C0 AF to 0x2F, which
    // fits one byte, ED A0 80 to 0xD800, and F4 90 80 80 to 0x110000. The checks on range and
    // shortest form have to reject them.
    const char* invalid[] = {
        "\x80",                 // stray continuation byte
        "\xF8\x88\x80\x80\x80", // lead byte 11111xxx
        "ab\xC3",               // truncated
        "\xC0\xAF",             // overlong
        "\xED\xA0\x80",         // surrogate
        "\xF4\x90\x80\x80",     // above U+10FFFF
    };
    TempDir dir;
    const std::string path = dir / "prefs.xml";
    WriteFile(path, "previous");
    for (const char* value : invalid)
    {
        auto document = std::make_unique<XmlDocument>();
        XmlNode* root = xml_tools::InitDocument(document);
        // Set directly on the node, so the bytes reach the printer without passing through a
        // parser.
        root->append_attribute(document->allocate_attribute("v", value));
        // The exception comes out of printing, and the file must still hold its old content
        // afterwards, so the target may not be opened for writing before the whole text is known
        // to be valid.
        EXPECT_THROW(xml_tools::WriteXmlFile(path, document), std::exception);
        EXPECT_EQ(ReadFile(path), "previous");
    }
    // The single entry is prefs.xml itself, so six failed writes left nothing else behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "no temporary file left";
}

TEST(XmlWriter, ReplacesTheFileAndReportsFailures)
{
    TempDir dir;
    const std::string path = dir / "prefs.xml";
    // Longer than the new text on purpose: writing over it without cutting it off would leave a
    // tail that the comparison below shows.
    WriteFile(path, "previous content that is longer than the new one");
    auto document = std::make_unique<XmlDocument>();
    xml_tools::InitDocument(document);
    ASSERT_TRUE(xml_tools::WriteXmlFile(path, document));
    EXPECT_EQ(ReadFile(path), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode/>\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);

    // The writer does not create parent folders; it reports false instead of throwing.
    EXPECT_FALSE(xml_tools::WriteXmlFile(dir / "missing/prefs.xml", document));
    // The subfolder makes the directory non-empty, so it cannot be swapped for a file, and its
    // survival shows that nothing was removed on the way.
    std::filesystem::create_directories(dir / "folder.xml/sub");
    EXPECT_FALSE(xml_tools::WriteXmlFile(dir / "folder.xml", document)) << "a folder cannot be replaced";
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.xml/sub"));
    // prefs.xml and folder.xml make two; a temporary file left by a failed write would make three.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}

TEST(XmlReader, KeepsTheFileBytes)
{
    TempDir dir;
    // The line break inside the tag is ordinary white space to the parser, while the one in the
    // text must come back as the same two bytes, CR and LF.
    WriteFile(dir / "a.xml", "<a\nx=\"1\">line1\r\nline2</a>\n");
    auto document = std::make_unique<XmlDocument>();
    // Declared by the caller because the nodes point into the parsed text; it has to stay
    // unchanged for as long as the document is used.
    std::string buffer;
    ASSERT_TRUE(Corvane::ReadXml(dir / "a.xml", document, buffer, false));
    XmlNode* a = document->first_node("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(xml_tools::GetRequiredAttributeValue(a, "x"), "1");
    EXPECT_EQ(std::string(a->value(), a->value_size()), "line1\r\nline2");
}

TEST(XmlReader, FullParseKeepsDeclarationAndComments)
{
    TempDir dir;
    WriteFile(dir / "a.xml", "<?xml version=\"1.0\"?>\n<!-- c -->\n<a/>\n");
    for (bool full : {true, false})
    {
        auto document = std::make_unique<XmlDocument>();
        std::string buffer;
        ASSERT_TRUE(Corvane::ReadXml(dir / "a.xml", document, buffer, full));
        XmlNode* first = document->first_node();
        ASSERT_NE(first, nullptr);
        // Without the full parse both the declaration and the comment vanish, so the first node is
        // already the element <a>.
        EXPECT_EQ(first->type(), full ? rapidxml::node_declaration : rapidxml::node_element);
    }
}

TEST(XmlReader, MissingEmptyAndMalformedFiles)
{
    TempDir dir;
    auto document = std::make_unique<XmlDocument>();
    std::string buffer;
    // There are two ways to fail: a missing or empty file returns false, while malformed text
    // throws rapidxml's parse_error. Callers need to handle both.
    EXPECT_FALSE(Corvane::ReadXml(dir / "absent.xml", document, buffer, true));
    WriteFile(dir / "empty.xml", "");
    EXPECT_FALSE(Corvane::ReadXml(dir / "empty.xml", document, buffer, true));
    WriteFile(dir / "bad.xml", "<a><b></a>");
    EXPECT_THROW(Corvane::ReadXml(dir / "bad.xml", document, buffer, true), rapidxml::parse_error);
}

TEST(XmlAttributes, MissingAttributeMessages)
{
    // The context and its ": " stand in front only when a context is given; the second call shows
    // the message without them.
    EXPECT_EQ(ExpectThrowMessage([] { xml_tools::ThrowIfAttributeMissing(nullptr, "Builder.cpp", 7, "x", "ctx"); }),
              "ctx: Attribute (x) required not defined(Builder.cpp::Line 7)");
    EXPECT_EQ(ExpectThrowMessage([] { xml_tools::ThrowIfAttributeMissing(nullptr, "B.cpp", 8, "y", ""); }),
              "Attribute (y) required not defined(B.cpp::Line 8)");

    // Names are case-sensitive, so X and x are two attributes, and an empty value still counts as
    // present.
    Parsed parsed("<n X=\"big\" x=\"\"/>");
    XmlNode* n = parsed.mDocument->first_node();
    EXPECT_NO_THROW(xml_tools::ThrowIfAttributeMissing(n->first_attribute(), "f", 1, "X", ""));
    EXPECT_EQ(xml_tools::GetRequiredAttributeValue(n, "X"), "big");
    EXPECT_EQ(xml_tools::GetRequiredAttributeValue(n, "x"), "");
    // Only the start is compared, so the place given after the bracket may change as the source is
    // edited.
    EXPECT_THAT(ExpectThrowMessage([&] { xml_tools::GetRequiredAttributeValue(n, "Y"); }),
                StartsWith("Attribute (Y) required not defined in n("));
}

TEST(XmlNodes, MissingNodeMessages)
{
    // These messages have a blank before the bracket, unlike those for attributes, and are
    // compared in full.
    EXPECT_EQ(ExpectThrowMessage([] { xml_tools::CheckNode(nullptr, "Reader.cpp", 9, "rootnode", ""); }),
              "Node (rootnode) required not defined (Reader.cpp::Line 9)");
    EXPECT_EQ(ExpectThrowMessage([] { xml_tools::CheckNode(nullptr, "R.cpp", 3, "replace", "array"); }),
              "array: Node (replace) required not defined (R.cpp::Line 3)");
    Parsed parsed("<n/>");
    EXPECT_NO_THROW(xml_tools::CheckNode(parsed.mDocument->first_node(), "f", 1, "n", "c"));
}

TEST(XmlAttributes, BooleanTexts)
{
    EXPECT_TRUE(xml_tools::StringToBool("1", "n", "a"));
    EXPECT_FALSE(xml_tools::StringToBool("0", "n", "a"));
    // The text must be exactly "0" or "1": nothing is trimmed, and "01" is refused although its
    // number would be 1.
    for (const char* bad : {"true", " 1", "", "01", "1 "})
        EXPECT_THAT(ExpectThrowMessage([&] { xml_tools::StringToBool(bad, "knob", "visible"); }),
                    StartsWith(std::string("Invalid argument for attribute visible in node knob: required 0 or 1 "
                                           "instead of : ") + bad + "("));

    Parsed parsed("<n on=\"1\" off=\"0\" bad=\"yes\"/>");
    XmlNode* n = parsed.mDocument->first_node();
    EXPECT_TRUE(xml_tools::GetBoolAttribute(n->first_attribute("on"), "n"));
    EXPECT_FALSE(xml_tools::GetBoolAttribute(n->first_attribute("off"), "n"));
    EXPECT_THAT(ExpectThrowMessage([&] { xml_tools::GetBoolAttribute(n->first_attribute("bad"), "n"); }),
                StartsWith("Invalid argument for attribute bad in node n: required 0 or 1 instead of : yes("));
    // A null attribute has no name to report, so the message can name only the node passed in.
    EXPECT_THAT(ExpectThrowMessage([] { xml_tools::GetBoolAttribute(nullptr, "slider"); }),
                StartsWith("Attribute empty for node slider("));
}

// What the readers read is recorded while a recorder lives, each number with the range its reader
// accepts: the element sweep tries each attribute at those ends and past them, so a recorder that
// lost a range would shrink the sweep's reach unseen. Values past a range are refused.
TEST(XmlAttributeRecorder, RecordsEachReadAndEachNumbersRange)
{
    using Kind = xml_tools::SAttributeRead::EKind;
    // The name attribute stands twice because rapidxml does not reject duplicates: a lookup yields
    // the first, and the second is reached by stepping on from it.
    Parsed parsed("<knob size=\"12.5px\" count=\"7\" on=\"1\" name=\"a\" name=\"b\"/>");
    const XmlNode* knob = parsed.mDocument->first_node();
    // The lookup itself is recorded, so every expected list below starts with a kLooked entry
    // whose range is 0 to 0.
    const auto attribute = [&](const char* inName) { return xml_tools::FindAttribute(knob, inName); };
    struct Case
    {
        const char* mWhat;
        std::function<void()> mRead;
        std::vector<xml_tools::SAttributeRead> mExpected;
    };
    const double intMin = std::numeric_limits<int>::min();
    const double intMax = std::numeric_limits<int>::max();
    // The lower end is written as -floatMax, because numeric_limits<float>::min() is the smallest
    // positive normal value and not the most negative one.
    const double floatMax = std::numeric_limits<float>::max();
    // A number is read from the front of the text, so "12.5px" gives 12.5. A boolean is recorded
    // as a number from 0 to 1, and stepping to the twin adds no further distinct read.
    const Case cases[] = {
        {"a lookup", [&] { attribute("absent"); }, {{"knob", "absent", Kind::kLooked, 0.0, 0.0}}},
        {"a number of a range", [&] { EXPECT_DOUBLE_EQ(xml_tools::LeadingNumber(attribute("size"), -3.0, 20.0), 12.5); },
         {{"knob", "size", Kind::kLooked, 0.0, 0.0}, {"knob", "size", Kind::kNumber, -3.0, 20.0}}},
        {"an int", [&] { EXPECT_EQ(xml_tools::LeadingInt(attribute("count")), 7); },
         {{"knob", "count", Kind::kLooked, 0.0, 0.0}, {"knob", "count", Kind::kNumber, intMin, intMax}}},
        {"a float", [&] { EXPECT_FLOAT_EQ(xml_tools::LeadingFloat(attribute("size")), 12.5f); },
         {{"knob", "size", Kind::kLooked, 0.0, 0.0}, {"knob", "size", Kind::kNumber, -floatMax, floatMax}}},
        {"a boolean", [&] { EXPECT_TRUE(xml_tools::GetBoolAttribute(attribute("on"), "knob")); },
         {{"knob", "on", Kind::kLooked, 0.0, 0.0}, {"knob", "on", Kind::kNumber, 0.0, 1.0}}},
        {"a required one, then its twin",
         [&] { EXPECT_EQ(xml_tools::GetAttributeText(xml_tools::NextAttribute(xml_tools::GetRequiredAttribute(knob, "name"))), "b"); },
         {{"knob", "name", Kind::kLooked, 0.0, 0.0}}},
    };
    // The ends are compared exactly, since they should arrive as the very values handed to the
    // reader, with no arithmetic in between.
    const auto same = [](const xml_tools::SAttributeRead& inA, const xml_tools::SAttributeRead& inB) {
        return inA.mElement == inB.mElement && inA.mAttribute == inB.mAttribute && inA.mKind == inB.mKind &&
               inA.mMin == inB.mMin && inA.mMax == inB.mMax;
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mWhat);
        // Created anew for each case, so the reads of one case do not appear in the next.
        xml_tools::AttributeReadRecorder recorder;
        test.mRead();
        // Each read once, in order (a reader may look an attribute up again).
        std::vector<xml_tools::SAttributeRead> distinct;
        for (const xml_tools::SAttributeRead& read : recorder.Reads())
            if (std::none_of(distinct.begin(), distinct.end(), [&](const auto& inSeen) { return same(inSeen, read); }))
                distinct.push_back(read);
        // Must stop the test on a mismatch, because the loop below indexes both lists with the
        // same k.
        ASSERT_EQ(distinct.size(), test.mExpected.size());
        for (std::size_t k = 0; k < distinct.size(); ++k)
            EXPECT_TRUE(same(distinct[k], test.mExpected[k]))
                << k << ": " << distinct[k].mAttribute << " " << distinct[k].mMin << ".." << distinct[k].mMax;
    }
    // An inner recorder takes the reads while it lives; none is kept without one.
    xml_tools::AttributeReadRecorder outer;
    {
        xml_tools::AttributeReadRecorder inner;
        attribute("count");
        EXPECT_EQ(inner.Reads().size(), 1u);
    }
    // The read of count went to the inner recorder alone and is not passed on to the outer one.
    EXPECT_TRUE(outer.Reads().empty());
    // A number outside the range throws and is not clamped: 12.5 is below 13 in the first case and
    // above 12 in the second, and "a" reads as 0, which is below 1.
    for (const auto& [name, low, high] : {std::tuple<const char*, double, double>{"size", 13.0, 20.0},
                                          {"size", -3.0, 12.0}, {"name", 1.0, 2.0}})
        EXPECT_THAT(ExpectThrowMessage([&] { xml_tools::LeadingNumber(attribute(name), low, high); }),
                    StartsWith(std::string("Element knob, attribute ") + name + " out of range: "));
    EXPECT_EQ(xml_tools::LeadingInt(attribute("name")), 0) << "a text without a number reads as 0, as atoi reads it";
}

TEST(XmlAttributes, BooleansThroughNumericConstants)
{
    // The values sit around the rounding limits: 0.5 rounds to 1 and 0.49 to 0, while -0.5 rounds
    // away from zero to -1 and is refused.
    const std::map<std::string, double> constants = {{"ONE", 1},     {"HALF", 0.5}, {"ZERO", 0},
                                                     {"LOW", 0.49},  {"TWO", 2},    {"NEG", -0.5}};
    // The last two rows show that a plain 1 or 0 is accepted without a constant of that name.
    const struct
    {
        const char* value;
        bool expected;
    } ok[] = {{"ONE", true}, {"HALF", true}, {"ZERO", false}, {"LOW", false}, {"1", true}, {"0", false}};
    for (const auto& c : ok)
    {
        Parsed parsed(std::string("<n a=\"") + c.value + "\"/>");
        EXPECT_EQ(xml_tools::GetBoolAttributeWithConstants(parsed.mDocument->first_node()->first_attribute(), "n",
                                                           constants),
                  c.expected)
            << c.value;
    }
    // The message shows the rounded number when the constant is known, so NEG appears as -1, and
    // the text itself when it is not, as with THREE.
    const struct
    {
        const char* value;
        const char* shown;
    } bad[] = {{"TWO", "2"}, {"NEG", "-1"}, {"THREE", "THREE"}};
    for (const auto& c : bad)
    {
        Parsed parsed(std::string("<n a=\"") + c.value + "\"/>");
        XmlNode* n = parsed.mDocument->first_node();
        EXPECT_THAT(ExpectThrowMessage([&] { xml_tools::GetBoolAttributeWithConstants(n->first_attribute(), "n", constants); }),
                    StartsWith(std::string("Invalid argument for attribute a in node n: required 0 or 1 instead of : ") +
                               c.shown + "("));
    }
    EXPECT_THAT(ExpectThrowMessage([&] { xml_tools::GetBoolAttributeWithConstants(nullptr, "n", constants); }),
                StartsWith("Attribute empty for node n("));
}

TEST(XmlConstants, OnePassInNameOrder)
{
    using Map = std::map<std::string, std::string>;
    // A text equal to a name takes its value at once and stops there, so "C" gives "D" and not 7.
    // Otherwise the names are replaced in sorted order: "AB1" loses its A first and becomes "xB1",
    // "C+0" goes by "D+0" to "7+0", and "Z+1" stays at "Y+1" because Y has had its turn. "ab"
    // becomes "ac" through b, which is then a whole name and gives 1. Inserted text is not scanned
    // for the same name again, so W to WW does not grow without end.
    const struct
    {
        Map constants;
        const char* text;
        const char* expected;
    } cases[] = {
        {{{"A", "x"}, {"AB", "y"}}, "AB", "y"},
        {{{"A", "x"}, {"AB", "y"}}, "AB1", "xB1"},
        {{{"C", "D"}, {"D", "7"}}, "C", "D"},
        {{{"C", "D"}, {"D", "7"}}, "C+0", "7+0"},
        {{{"Y", "1"}, {"Z", "Y"}}, "Z+1", "Y+1"},
        {{{"ac", "1"}, {"b", "c"}}, "ab", "1"},
        {{{"W", "WW"}}, "W-W", "WW-WW"},
        {{{"", "e"}, {"k", "v"}}, "kk", "vv"},
        {{{"k", "v"}}, "none", "none"},
        {{{"k", "v"}}, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(xml_tools::ReplaceConstants(c.text, c.constants), c.expected) << c.text;
}

TEST(XmlChildren, ByNameOrAll)
{
    // The capital X tests that matching is case-sensitive: asking for "x" yields two children in
    // document order, asking for all yields four.
    Parsed parsed("<p><x i=\"1\"/><y/><x i=\"2\"/><X/></p>");
    XmlNode* p = parsed.mDocument->first_node("p");
    std::vector<std::string> named;
    for (xml_tools::ChildNodeIterator it(p, "x"); it; ++it)
        named.push_back(xml_tools::GetRequiredAttributeValue(*it, "i"));
    EXPECT_EQ(named, (std::vector<std::string>{"1", "2"}));

    int all = 0;
    // A null name means no filter.
    for (xml_tools::ChildNodeIterator it(p, nullptr); it; ++it)
        ++all;
    EXPECT_EQ(all, 4);

    EXPECT_FALSE(xml_tools::ChildNodeIterator(p, "z"));
    // A null parent gives an iterator that is already at its end, so the result of a failed node
    // lookup can be passed straight in.
    EXPECT_FALSE(xml_tools::ChildNodeIterator(nullptr, "x"));
}

// ---- the bounds checked before the parser descends

TEST(XmlDepthScan, CountsElementsAsTheParserDoes)
{
    // The text is a std::string and not a char pointer because one case holds a nul in the middle,
    // and its length of 10 has to be given explicitly.
    struct Case
    {
        const char* mLabel;
        std::string mText;
        int mDepth;
    };
    // A count that is too low would let a deep text through to the recursive parser. So "/>" in
    // plain text must not close a level, stray closing tags must not take the count below zero,
    // and a quote that belongs to a name must not hide the tags behind it: read as the start of a
    // value, the one in <r"x> would swallow <a> and <b>.
    const Case cases[] = {
        {"plain", "<a><b><c/></b></a>", 3},
        {"siblings", "<a><b/><b/><b></b></a>", 2},
        {"slash in text", "<a>/>/>/><b>x/>y</b></a>", 2},
        {"comment", "<!-- <a><b><c> --><r/>", 1},
        {"comment with markup ends", "<r><!-- --> <x> /> --></r>", 2},
        {"cdata", "<r><![CDATA[<a><b><c>]]></r>", 1},
        {"processing instruction", "<?xml version=\"1.0\"?><?pi <a><b> ?><r/>", 1},
        {"quoted values", "<r v=\"/><a>\" w='\"<b>'><c/></r>", 2},
        {"doctype subset", "<!DOCTYPE r [<!ENTITY e \"<a>\"> <!ELEMENT r ANY>]><r/>", 1},
        {"other declaration", "<!ELEMENT r <a>><r/>", 1},
        {"stray closings do not lower it", "</a></a></a><a><b/></a>", 2},
        {"stops at a nul", std::string("<a>\0<b><c>", 10), 1},
        // The parser's names may hold quotes and '=', and only a value after '=' is quoted.
        {"quote in an element's name", "<r\"x><a><b>\"</b></a></r>", 3},
        {"'=' in an element's name", "<r=\"x><a><b>\"</b></a></r>", 3},
        {"quote in an attribute's name", "<r v\"w=\"1\"><a/></r>", 2},
        {"blanks around '='", "<r v = '>'><a/></r>", 2},
        {"doctype without a blank", "<!DOCTYPEr [><a><b/></a>]>", 2},
        // The full parse reads the declaration's value, which here holds "?>": the comment that
        // the default parse sees hides the elements from it only.
        {"declaration value holding ?>", "<?xml v=\"?><!--\" ?><a><b/></a><!---->", 2},
    };
    // The bound of 100 lies above every depth in the table, so no scan stops early and the true
    // depth is compared.
    for (const Case& c : cases)
        EXPECT_EQ(Corvane::ScanXmlDepth(c.mText.c_str(), c.mText.size(), 100).mDepth, c.mDepth) << c.mLabel;
}

TEST(XmlDepthScan, StopsAtTheFirstLevelAboveTheBound)
{
    for (const std::string& bomb : {testsupport::NestedElements(100000), testsupport::SlashInTextBomb(100000)})
    {
        // The depth returned is the first one past the bound, 256 + 1 = 257, and not the real
        // depth of 100000.
        const Corvane::XmlDepthScan scan = Corvane::ScanXmlDepth(bomb.c_str(), bomb.size(), 256);
        EXPECT_EQ(scan.mDepth, 257);
        // 257 * 5 = 1285 characters at most, so the cost of refusing depends on the bound and not
        // on the length of the text.
        EXPECT_LE(scan.mScanned, 257u * 5u) << "one pass, stopped at level 257";
    }
}

TEST(XmlDepthScan, EachParseIsBoundedAsItReadsTheDeclaration)
{
    // The full parse reads past the declaration's first "?>" into the elements; the default
    // parse takes the rest for a comment.
    std::string text = "<?xml v=\"?><!--\" ?>" + testsupport::NestedElements(100000) + "<!---->";
    XmlDocument full;
    // Parsing writes into the text, so each of the two parses gets its own.
    std::string copy = text;
    EXPECT_THROW(Corvane::ParseXml(copy, full, true, "declaration.xml"), Corvane::XmlRefused);
    XmlDocument plain;
    Corvane::ParseXml(text, plain, false, "declaration.xml");
    // The default parse ends the declaration at the first "?>", and the comment opened there runs
    // to the "-->" at the very end. Both are dropped, which leaves no node, and the 100000
    // elements do not count against this parse.
    EXPECT_EQ(plain.first_node(), nullptr);
}

// Starts every test with a new logger writing to mSink, so that refusals can be checked in the log
// as well as by the exception.
class XmlBounds : public ::testing::Test
{
protected:
    XmlBounds()
    {
        CSingleton<CLog>::deleteInstance();
        CSingleton<CLog>::getInstance()->mOutput = &mSink;
    }
    ~XmlBounds() override
    {
        // Runs before the members are destroyed, so the logger never holds a pointer to a sink
        // that is gone.
        CSingleton<CLog>::getInstance()->mOutput = nullptr;
        CSingleton<CLog>::deleteInstance();
    }

    // What ReadXml throws for the file, "" when it reads it.
    std::string Refusal(const std::string& inPath, const Corvane::XmlLimits& inLimits = Corvane::XmlLimits())
    {
        // Only XmlRefused is turned into text. A parse_error passes through and fails the test,
        // which keeps a refusal apart from malformed content.
        auto document = std::make_unique<XmlDocument>();
        std::string buffer;
        try
        {
            Corvane::ReadXml(inPath, document, buffer, false, inLimits);
        }
        catch (const Corvane::XmlRefused& e)
        {
            return e.what();
        }
        return std::string();
    }

    TempDir mDir;
    testsupport::CapturingSink mSink;
};

TEST_F(XmlBounds, DeepFilesAreRefusedBeforeParsingWithTheirPathLogged)
{
    // Exactly at the bound. Wrapped in <r> it has 257 levels and is refused; alone, at the end of
    // the test, it is read.
    const std::string deepest = testsupport::NestedElements(256);
    const std::pair<std::string, std::string> files[] = {
        {"nested.xml", "<rootnode>" + testsupport::NestedElements(100000) + "</rootnode>"},
        {"slash-in-text.xml", "<rootnode>" + testsupport::SlashInTextBomb(100000) + "</rootnode>"},
        {"one-too-many.xml", "<r>" + deepest + "</r>"},
    };
    for (const auto& [name, text] : files)
    {
        WriteFile(mDir / name, text);
        EXPECT_EQ(Refusal(mDir / name), "nested deeper than 256 levels") << name;
        // One entry for each refusal, naming the file, since the exception text does not say which
        // file it was.
        EXPECT_EQ(mSink.LinesContaining("[XML] " + (mDir / name) + " refused: nested deeper than 256 levels").size(),
                  1u)
            << name;
    }
    WriteFile(mDir / "deepest.xml", deepest);
    EXPECT_EQ(Refusal(mDir / "deepest.xml"), "") << "256 levels are read";
}

TEST_F(XmlBounds, MarkupInCommentsDoesNotCount)
{
    std::string comment = "<!--";
    // 300 opening tags exceed the bound of 256, so a scan that counted inside comments would
    // refuse a file only two levels deep.
    for (int i = 0; i < 300; ++i)
        comment += " <cc" + std::to_string(i) + ">";
    WriteFile(mDir / "commented.xml", comment + " -->\n<rootnode><a/></rootnode>");
    EXPECT_EQ(Refusal(mDir / "commented.xml"), "");
}

TEST_F(XmlBounds, LargeFilesAreRefusedUnread)
{
    const std::string path = mDir / "large.xml";
    WriteFile(path, "<r/>");
    // The length is 2^30 bytes against a limit of 16 * 1024 * 1024 = 16777216.
    std::filesystem::resize_file(path, 1ull << 30); // sparse: a gibibyte claimed, nothing on disk
    // The counter covers the whole process, so the check compares differences and allows 64 KiB
    // for unrelated reads.
    const std::uint64_t before = testsupport::BytesReadByProcess();
    EXPECT_EQ(Refusal(path), "larger than 16777216 bytes");
    EXPECT_LT(testsupport::BytesReadByProcess() - before, 64u * 1024u) << "refused from its size";
    EXPECT_EQ(mSink.LinesContaining("[XML] " + path + " refused: larger than 16777216 bytes").size(), 1u);

    // 3 + 200 + 4 = 207 bytes. A limit of 200 refuses the file and a limit of 207 reads it, so the
    // limit itself is still allowed.
    WriteFile(path, "<r>" + std::string(200, ' ') + "</r>");
    EXPECT_EQ(Refusal(path, {200, 256}), "larger than 200 bytes");
    EXPECT_EQ(Refusal(path, {207, 256}), "");
}

// inWork's result, waited for at most ten seconds; a reader still blocked in a FIFO's open is then
// let go by a writer that comes and goes, so that a failing case ends too.
template <class Work>
auto WithinBound(Work inWork, const std::string& inFifo, bool& outBlocked)
{
    // Runs on a thread of its own, because a blocked open could not be given up from the calling
    // one. The future waits for that thread even when it is destroyed, so a stuck reader has to be
    // released before the end.
    auto result = std::async(std::launch::async, inWork);
    outBlocked = result.wait_for(std::chrono::seconds(10)) != std::future_status::ready;
    // With O_NONBLOCK this open cannot hang: it fails at once if no reader is waiting. The close
    // that follows gives the released reader an end of file.
    if (outBlocked)
        ::close(::open(inFifo.c_str(), O_WRONLY | O_NONBLOCK));
    // Also rethrows whatever inWork threw, so an exception fails the calling test and is not lost
    // on the other thread.
    return result.get();
}

// What lies in a file's place and is none is refused unread, and a FIFO with no writer does not
// block the reader.
TEST_F(XmlBounds, OnlyRegularFilesAreRead)
{
    const std::string fifo = mDir / "midi.xml";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Each would go wrong differently if opened and read: /dev/zero never ends, the FIFO waits for
    // a writer that never comes, and a directory has no text to read.
    for (const std::string& path : {std::string("/dev/zero"), fifo, mDir.Path()})
    {
        const std::uint64_t before = testsupport::BytesReadByProcess();
        bool blocked = false;
        EXPECT_EQ(WithinBound([&] { return Refusal(path); }, fifo, blocked), "not a regular file") << path;
        EXPECT_FALSE(blocked) << path;
        // Tells a refusal made up front from one made after reading up to the size limit, which
        // the message alone could not show.
        EXPECT_LT(testsupport::BytesReadByProcess() - before, 64u * 1024u) << path;
        EXPECT_EQ(mSink.LinesContaining("[XML] " + path + " refused: not a regular file").size(), 1u) << path;
    }
}

TEST_F(XmlBounds, TheFileToBeReplacedIsComparedOnlyWhenRegular)
{
    auto document = std::make_unique<XmlDocument>();
    xml_tools::InitDocument(document);
    const std::string fifo = mDir / "list.xml";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    bool blocked = false;
    // A FIFO cannot hold the document's text, so the answer is false, and it has to come without
    // waiting for a writer.
    EXPECT_FALSE(WithinBound([&] { return xml_tools::XmlFileHolds(fifo, document); }, fifo, blocked));
    EXPECT_FALSE(blocked);
}

TEST_F(XmlBounds, TextInMemoryHasTheSameBounds)
{
    XmlDocument document;
    std::string deep = testsupport::SlashInTextBomb(100000);
    // The last argument stands in the log where a file's path would, so it should tell the reader
    // where the text came from.
    EXPECT_THROW(Corvane::ParseXml(deep, document, false, "the pasted text"), Corvane::XmlRefused);
    EXPECT_EQ(mSink.LinesContaining("[XML] the pasted text refused: nested deeper than 256 levels").size(), 1u);
    std::string large = "<r>" + std::string(300, ' ') + "</r>";
    // 307 bytes against a limit of 100; the depth of 1 is well inside the bound, so the size alone
    // causes the refusal.
    EXPECT_THROW(Corvane::ParseXml(large, document, false, "text", {100, 256}), Corvane::XmlRefused);
    std::string fine = "<r><a/></r>";
    // The same document serves after two refusals, which shows that a refused text does not spoil
    // it for the next parse.
    Corvane::ParseXml(fine, document, false, "text");
    EXPECT_NE(document.first_node("r"), nullptr);
    // Within both bounds but malformed, so the error is rapidxml's own and not XmlRefused.
    std::string broken = "<r><a></r>";
    EXPECT_THROW(Corvane::ParseXml(broken, document, false, "text"), rapidxml::parse_error);
}

} // namespace XmlTools_test
} // namespace
