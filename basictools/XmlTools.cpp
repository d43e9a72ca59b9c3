/*
 * Reads, queries and prints XML through RapidXml. ReadXml and ParseXml bound the size, have
 * DepthScanner measure the nesting and only then let RapidXml parse the caller's buffer in place,
 * so that buffer must outlive the document and stay unchanged. The attribute helpers turn values
 * into checked text, numbers and flags, and report what they look at to the thread's innermost
 * AttributeReadRecorder. In the other direction, Printer turns nodes into ASCII text, which
 * XmlFileHolds compares with a file and WriteXmlFile writes.
 */
#include "basictools/XmlTools.h"

#include "basictools/AtomicFile.h"
#include "basictools/CException.h"
#include "basictools/NumberText.h"
#include "basictools/ReadOnlyFile.h"
#include "basictools/logger/CLog.h"

#include <utf8cpp/utf8.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <sstream>

namespace Corvane {

namespace {

// Measures the nesting of XML text without recursion or allocation. RapidXml calls itself for
// nested elements, so too deep a text could exhaust the stack. The count is of use only while this
// class splits the text into tags as the parser does; a change to the parse flags or the parser
// needs the same change here. The text ends at its first NUL, as it does for RapidXml.
class DepthScanner
{
public:
    // inFullParse: the parser reads the XML declaration's attributes, whose quoted values may
    // hold "?>"; otherwise it skips to the declaration's first "?>".
    DepthScanner(const char* inText, std::size_t inSize, bool inFullParse)
        : mBegin(inText), mPos(inText), mEnd(inText + ::strnlen(inText, inSize)), mFullParse(inFullParse)
    {
    }

    XmlDepthScan Run(int inStopAbove)
    {
        int depth = 0;
        XmlDepthScan scan;
        // Stops at the first element beyond the limit, so scan.mDepth is then a lower bound. With
        // a limit of 1, "<a><b/></a>" ends at b with depth 2.
        while (mPos < mEnd && scan.mDepth <= inStopAbove)
        {
            if (*mPos++ != '<')
                continue;
            // The longer words come before the plain "!", which would match them all. Skipping
            // each construct to its own end keeps a '<' inside a comment or CDATA section from
            // counting as a tag.
            if (Next("!--"))
                SkipPast("-->");
            else if (Next("![CDATA["))
                SkipPast("]]>");
            else if (Next("!DOCTYPE"))
            {
                // Without a blank after it the parser takes it for an unknown declaration.
                if (mPos < mEnd && IsBlank(*mPos))
                    SkipDoctype();
                else
                    SkipPast(">");
            }
            else if (Next("!"))
                SkipPast(">");
            else if (Next("?"))
            {
                const bool declaration = Declaration();
                // Stays set once a declaration was seen, so ScanXmlDepth knows whether a second
                // reading could differ.
                mSawDeclaration = mSawDeclaration || declaration;
                if (declaration && mFullParse)
                    SkipAttributes();
                else
                    SkipPast("?>");
            }
            else if (Next("/"))
            {
                // A closing tag at the top is the parser's error; it never lowers the count below 0.
                depth = std::max(depth - 1, 0);
                SkipPast(">");
            }
            else
            {
                const bool opened = StartTag();
                // An element counts one level below its open parents even when it is empty, but
                // only one with contents raises the depth for what follows.
                scan.mDepth = std::max(scan.mDepth, depth + 1);
                if (opened)
                    ++depth;
            }
        }
        scan.mScanned = static_cast<std::size_t>(mPos - mBegin);
        return scan;
    }

    bool SawDeclaration() const { return mSawDeclaration; }

private:
    static bool IsBlank(char inChar) { return inChar == ' ' || inChar == '\t' || inChar == '\n' || inChar == '\r'; }

    // After "<?": "xml" in any case and a blank, consumed.
    bool Declaration()
    {
        // Setting bit 0x20 folds an ASCII capital to its small letter: 'X' is 0x58 and becomes
        // 0x78, 'x'. The length is tested first, as four characters are read.
        if (mEnd - mPos < 4 || (mPos[0] | 0x20) != 'x' || (mPos[1] | 0x20) != 'm' || (mPos[2] | 0x20) != 'l' ||
            !IsBlank(mPos[3]))
            return false;
        mPos += 4;
        return true;
    }
    // Consumes the word only if it matches whole; otherwise the position stays, so the caller can
    // try the next one.
    bool Next(const char* inWord)
    {
        const std::size_t length = std::strlen(inWord);
        if (static_cast<std::size_t>(mEnd - mPos) < length || std::memcmp(mPos, inWord, length) != 0)
            return false;
        mPos += length;
        return true;
    }

    void SkipPast(const char* inWord)
    {
        // A construct that isn't closed runs to the end of the text, which ends the scan as well.
        while (mPos < mEnd && !Next(inWord))
            ++mPos;
    }

    // The internal subset's brackets may hold '>'.
    void SkipDoctype()
    {
        // In "<!DOCTYPE a [<!ELEMENT b ANY>]>" the first '>' is met with one bracket open and
        // passed over; the second, with none open, ends the declaration.
        int brackets = 0;
        for (; mPos < mEnd; ++mPos)
        {
            if (*mPos == '[')
                ++brackets;
            else if (*mPos == ']' && brackets > 0)
                --brackets;
            else if (*mPos == '>' && brackets == 0)
            {
                ++mPos;
                return;
            }
        }
    }

    // To the end of a start tag as the parser reads one: the element's name, which may hold
    // quotes and '=', then attributes, each value quoted after its '='. True when the element
    // has contents.
    bool StartTag()
    {
        // The name is passed separately because a '=' within it starts no value; the loop below
        // would otherwise skip a quoted stretch that the parser reads as markup.
        while (mPos < mEnd && !IsBlank(*mPos) && *mPos != '/' && *mPos != '>' && *mPos != '?')
            ++mPos;
        while (mPos < mEnd)
        {
            const char c = *mPos++;
            // Skipping the value whole keeps its characters from ending the tag: in "<a t="x>y"/>"
            // the first '>' belongs to the value, and the element turns out empty.
            if (c == '=')
                SkipValue();
            else if (c == '>')
                return true;
            else if (c == '/' && Next(">"))
                return false;
        }
        // The text ended inside the tag, so there are no contents to descend into.
        return false;
    }

    // The declaration's attributes, to its "?>".
    void SkipAttributes()
    {
        while (mPos < mEnd)
        {
            const char c = *mPos++;
            if (c == '=')
                SkipValue();
            else if (c == '?' && Next(">"))
                return;
        }
    }

    // After an attribute's '=': blanks, then its quoted value.
    void SkipValue()
    {
        while (mPos < mEnd && IsBlank(*mPos))
            ++mPos;
        // Without a quote there is no value to skip, and the caller goes on with the character
        // found here.
        if (mPos == mEnd || (*mPos != '"' && *mPos != '\''))
            return;
        // Only the same kind of quote closes the value, so the other kind may appear in it.
        const char quote = *mPos++;
        while (mPos < mEnd && *mPos != quote)
            ++mPos;
        if (mPos < mEnd)
            ++mPos;
    }

    // The start is kept just to compute how many characters were scanned.
    const char* mBegin;
    const char* mPos;
    const char* mEnd;
    const bool mFullParse;
    bool mSawDeclaration = false;
};

void LogRefusal(const std::string& inSource, const std::string& inReason)
{
    CSingleton<CLog>::getInstance()->buildLog("description", kLogError, "[XML] ", inSource, " refused: ", inReason);
}

// Logs the source with the reason, then throws the reason alone. As it doesn't return, callers use
// it as a guard without an else.
[[noreturn]] void Refuse(const std::string& inSource, const std::string& inReason)
{
    LogRefusal(inSource, inReason);
    throw XmlRefused(inReason);
}

std::string TooLarge(const XmlLimits& inLimits)
{
    return "larger than " + std::to_string(inLimits.mMaxBytes) + " bytes";
}

// The depth is known before the parser descends.
void CheckAndParse(std::string& ioText, rapidxml::xml_document<char>& ioDocument, bool inFullParse,
                   const std::string& inSource, const XmlLimits& inLimits)
{
    // Must come before the parse, and with the same inFullParse, as that decides where a
    // declaration ends. The scan stops one level past the limit, which is enough for the test
    // below.
    const XmlDepthScan scan = DepthScanner(ioText.c_str(), ioText.size(), inFullParse).Run(inLimits.mMaxDepth);
    if (scan.mDepth > inLimits.mMaxDepth)
        Refuse(inSource, "nested deeper than " + std::to_string(inLimits.mMaxDepth) + " levels");
    // RapidXml takes its flags as a template argument, hence the two calls. Both write into ioText
    // and leave the document pointing into it.
    if (inFullParse)
        ioDocument.parse<rapidxml::parse_full>(&ioText[0]);
    else
        ioDocument.parse<rapidxml::parse_default>(&ioText[0]);
}

} // namespace

// Being a parse_error, a refusal reaches handlers written for malformed XML, and those for
// std::exception too. The reason is kept in mReason.
XmlRefused::XmlRefused(std::string inReason) : rapidxml::parse_error("", nullptr), mReason(std::move(inReason)) {}

// The deeper of the two parses' readings: they differ only where a declaration's quoted value
// holds "?>".
XmlDepthScan ScanXmlDepth(const char* inText, std::size_t inSize, int inStopAbove)
{
    DepthScanner plain(inText, inSize, false);
    XmlDepthScan scan = plain.Run(inStopAbove);
    // The second reading is made only if it could change the answer. For "<?xml v="?><b>"?><a/>"
    // the plain reading sees b opened and a inside it, depth 2, while the full one sees a alone,
    // depth 1; the result is 2.
    if (plain.SawDeclaration() && scan.mDepth <= inStopAbove)
    {
        const XmlDepthScan full = DepthScanner(inText, inSize, true).Run(inStopAbove);
        scan.mDepth = std::max(scan.mDepth, full.mDepth);
        // Counts the characters of both readings, so the sum may exceed the text's size.
        scan.mScanned += full.mScanned;
    }
    return scan;
}

// Returns false when the file can't be opened or there is no text, and throws XmlRefused for a
// refused file or RapidXml's parse_error for malformed text. What ioBuffer already holds is kept
// and parsed ahead of the file's text.
bool ReadXml(const std::string& inPath, std::unique_ptr<rapidxml::xml_document<char>>& ioDocument,
             std::string& ioBuffer, bool inFullParse, const XmlLimits& inLimits)
{
    ReadOnlyFile file(inPath);
    if (!file.IsOpen())
        return false;
    if (!file.IsRegular())
        Refuse(inPath, "not a regular file");
    // Turns away a file already known to be too large before any of it is read.
    if (file.Size() > inLimits.mMaxBytes)
        Refuse(inPath, TooLarge(inLimits));
    // Read in pieces: a file that grows while it is read is bounded as well.
    const std::size_t start = ioBuffer.size();
    char piece[16 * 1024];
    while (const std::size_t count = file.Read(piece, sizeof piece))
    {
        ioBuffer.append(piece, count);
        // The limit applies to this file's bytes, without what the buffer held before.
        if (ioBuffer.size() - start > inLimits.mMaxBytes)
            Refuse(inPath, TooLarge(inLimits));
    }
    if (ioBuffer.empty())
        return false;
    // A document passed in is reused; a null one is created here, once there is something to
    // parse.
    if (!ioDocument)
        ioDocument = std::make_unique<rapidxml::xml_document<char>>();
    CheckAndParse(ioBuffer, *ioDocument, inFullParse, inPath, inLimits);
    return true;
}

// The way in for text already in memory, under the same limits. inSource serves just to name the
// text in the log.
void ParseXml(std::string& ioText, rapidxml::xml_document<char>& ioDocument, bool inFullParse,
              const std::string& inSource, const XmlLimits& inLimits)
{
    if (ioText.size() > inLimits.mMaxBytes)
        Refuse(inSource, TooLarge(inLimits));
    CheckAndParse(ioText, ioDocument, inFullParse, inSource, inLimits);
}

} // namespace Corvane

namespace xml_tools {

namespace {

constexpr int kPrintNoIndenting = 0x1; // RapidXml's print_no_indenting

// Appends the text of a node and everything below it to mOut, by recursion through Node, Children
// and Element.
class Printer
{
public:
    explicit Printer(int inFlags) : mIndenting(!(inFlags & kPrintNoIndenting)) {}

    void Node(const XmlNode* inNode, int inIndent)
    {
        switch (inNode->type())
        {
        // A document node has no markup of its own, so its children keep its indent. The newline
        // at the end of this method still follows it, which leaves a blank line after the last
        // child.
        case rapidxml::node_document: Children(inNode, inIndent); break;
        case rapidxml::node_element: Element(inNode, inIndent); break;
        case rapidxml::node_data:
            Indent(inIndent);
            Expand(inNode->value(), inNode->value_size(), '\0');
            break;
        case rapidxml::node_cdata: Wrapped(inNode, inIndent, "<![CDATA[", "]]>"); break;
        case rapidxml::node_declaration:
        {
            Indent(inIndent);
            mOut += "<?xml";
            const std::size_t start = mOut.size();
            Attributes(inNode);
            // "<?xml?>" would read back as a processing instruction named "xml".
            if (mOut.size() == start)
                mOut += ' ';
            mOut += "?>";
            break;
        }
        case rapidxml::node_comment: Wrapped(inNode, inIndent, "<!--", "-->"); break;
        case rapidxml::node_doctype: Wrapped(inNode, inIndent, "<!DOCTYPE ", ">"); break;
        case rapidxml::node_pi:
            Indent(inIndent);
            mOut += "<?";
            mOut.append(inNode->name(), inNode->name_size());
            mOut += ' ';
            mOut.append(inNode->value(), inNode->value_size());
            mOut += "?>";
            break;
        }
        if (mIndenting)
            mOut += '\n';
    }

    std::string mOut;

private:
    void Indent(int inIndent)
    {
        // One tab for each level. The test for a positive count also keeps a negative one from
        // becoming a huge size.
        if (mIndenting && inIndent > 0)
            mOut.append(static_cast<std::size_t>(inIndent), '\t');
    }

    void Children(const XmlNode* inNode, int inIndent)
    {
        for (const XmlNode* child = inNode->first_node(); child; child = child->next_sibling())
            Node(child, inIndent);
    }

    // Writes the value unescaped, as entities aren't expanded inside comments, CDATA sections or a
    // DOCTYPE.
    void Wrapped(const XmlNode* inNode, int inIndent, const char* inOpen, const char* inClose)
    {
        Indent(inIndent);
        mOut += inOpen;
        mOut.append(inNode->value(), inNode->value_size());
        mOut += inClose;
    }

    void Attributes(const XmlNode* inNode)
    {
        for (const XmlAttribute* a = inNode->first_attribute(); a; a = a->next_attribute())
        {
            if (!a->name() || !a->value())
                continue;
            mOut += ' ';
            mOut.append(a->name(), a->name_size());
            mOut += '=';
            const char* value = a->value();
            // With quote and inNoExpand chosen as a pair, the value a"b comes out as 'a"b' and a'b
            // as "a'b". If both kinds occur, the apostrophe delimits, so the double quote stays
            // and the apostrophe becomes &apos;.
            const bool hasQuote = std::find(value, value + a->value_size(), '"') != value + a->value_size();
            // A value holding a double quote is delimited by apostrophes, and the other way round.
            const char quote = hasQuote ? '\'' : '"';
            mOut += quote;
            Expand(value, a->value_size(), hasQuote ? '"' : '\'');
            mOut += quote;
        }
    }

    void Element(const XmlNode* inNode, int inIndent)
    {
        Indent(inIndent);
        mOut += '<';
        mOut.append(inNode->name(), inNode->name_size());
        Attributes(inNode);
        const XmlNode* child = inNode->first_node();
        // An element without value and children takes the short form and needs no closing tag.
        if (inNode->value_size() == 0 && !child)
        {
            mOut += "/>";
            return;
        }
        mOut += '>';
        // Text that is the whole content stays on the tags' line, since a newline or tab beside it
        // would become part of the text when read back.
        if (!child)
            Expand(inNode->value(), inNode->value_size(), '\0');
        else if (!child->next_sibling() && child->type() == rapidxml::node_data)
            Expand(child->value(), child->value_size(), '\0');
        else
        {
            if (mIndenting)
                mOut += '\n';
            // With several children, or one that isn't plain text, the element's own value isn't
            // written: after a parse it repeats the first data child, which Children prints.
            Children(inNode, inIndent + 1);
            Indent(inIndent);
        }
        mOut += "</";
        mOut.append(inNode->name(), inNode->name_size());
        mOut += '>';
    }

    // Escapes markup characters (except inNoExpand) and writes every non-ASCII character as a
    // numeric character reference, so values and text come out in ASCII.
    void Expand(const char* inText, std::size_t inSize, char inNoExpand)
    {
        const char* it = inText;
        const char* end = inText + inSize;
        while (it != end)
        {
            const char c = *it;
            if (static_cast<unsigned char>(c) >= 0x80)
            {
                // utf8::next moves the position past the whole character, so this branch doesn't
                // advance it again. The bytes C3 A9 give "&#xe9;".
                const std::uint32_t codePoint = utf8::next(it, end); // throws on invalid UTF-8
                // The longest reference, "&#x10ffff;", takes 11 characters with its null.
                char reference[16];
                std::snprintf(reference, sizeof(reference), "&#x%x;", static_cast<unsigned>(codePoint));
                mOut += reference;
                continue;
            }
            ++it;
            // For element text inNoExpand is '\0', so the markup characters below are all escaped.
            if (c == inNoExpand)
            {
                mOut += c;
                continue;
            }
            switch (c)
            {
            case '<': mOut += "&lt;"; break;
            case '>': mOut += "&gt;"; break;
            case '\'': mOut += "&apos;"; break;
            case '"': mOut += "&quot;"; break;
            case '&': mOut += "&amp;"; break;
            default: mOut += c; break;
            }
        }
    }

    bool mIndenting;
};

} // namespace

namespace {

std::string MissingAttributeText(const std::string& inAttributeName, const std::string& inContext)
{
    return (inContext.empty() ? std::string() : inContext + ": ") + "Attribute (" + inAttributeName +
           ") required not defined";
}

} // namespace

// Returns only when the attribute exists. The file and line are the caller's, so the exception
// points to the place that needed it.
void ThrowIfAttributeMissing(const XmlAttribute* inAttribute, const char* inFileName, int inLine,
                             const std::string& inAttributeName, const std::string& inContext)
{
    if (inAttribute)
        return;
    throw Corvane::CException(MissingAttributeText(inAttributeName, inContext), inFileName, inLine);
}

// The same guard for nodes: after it returns, the caller may use inNode without a test.
void CheckNode(const XmlNode* inNode, const char* inFileName, int inLine, const std::string& inNodeName,
               const std::string& inContext)
{
    if (inNode)
        return;
    std::string message;
    if (!inContext.empty())
        message = inContext + ": ";
    message += "Node (" + inNodeName + ") required not defined ";
    throw Corvane::CException(message, inFileName, inLine);
}

namespace {

// The innermost live recorder of this thread; while it is null nothing is recorded. Being
// thread-local, it needs no lock, and a recorder doesn't see reads made on other threads.
thread_local AttributeReadRecorder* sRecorder = nullptr;

} // namespace

// Recorders nest: each remembers the one before it and puts it back when destroyed. They must
// therefore end in reverse order on the thread that made them, as local variables do. While an
// inner one lives, the outer one gets no reads.
AttributeReadRecorder::AttributeReadRecorder() : mOuter(sRecorder)
{
    sRecorder = this;
}

AttributeReadRecorder::~AttributeReadRecorder()
{
    sRecorder = mOuter;
}

void AttributeReadRecorder::Looked(const XmlNode* inNode, const char* inName, std::size_t inNameSize)
{
    // Names are copied with their sizes, so the record stays valid after the document is gone.
    if (sRecorder && inNode)
        sRecorder->mReads.push_back({std::string(inNode->name(), inNode->name_size()), std::string(inName, inNameSize),
                                     SAttributeRead::EKind::kLooked, 0.0, 0.0});
}

void AttributeReadRecorder::Number(const std::string& inElement, const std::string& inAttribute, double inMin,
                                   double inMax)
{
    if (sRecorder)
        sRecorder->mReads.push_back({inElement, inAttribute, SAttributeRead::EKind::kNumber, inMin, inMax});
}

void AttributeReadRecorder::NoNumber(const XmlAttribute* inAttribute)
{
    // An attribute without a parent is left out, as there is no element to file it under.
    if (sRecorder && inAttribute->parent())
        sRecorder->mReads.push_back({std::string(inAttribute->parent()->name(), inAttribute->parent()->name_size()),
                                     std::string(inAttribute->name(), inAttribute->name_size()),
                                     SAttributeRead::EKind::kNoNumber, 0.0, 0.0});
}

XmlAttribute* FindAttribute(const XmlNode* inNode, std::string_view inName)
{
    if (!inNode)
        return nullptr;
    // Recorded before the search, so a name that was asked for but is absent leaves a trace too.
    AttributeReadRecorder::Looked(inNode, inName.data(), inName.size());
    return inNode->first_attribute(inName.data(), inName.size(), true);
}

XmlAttribute* NextAttribute(const XmlAttribute* inAttribute)
{
    // Goes to the next attribute of the same name, compared with case, and gives null when there
    // is none.
    return inAttribute->next_attribute(inAttribute->name(), inAttribute->name_size(), true);
}

std::vector<XmlAttribute*> AllAttributes(const XmlNode* inNode)
{
    std::vector<XmlAttribute*> attributes;
    for (XmlAttribute* attribute = inNode->first_attribute(); attribute; attribute = attribute->next_attribute())
    {
        AttributeReadRecorder::Looked(inNode, attribute->name(), attribute->name_size());
        attributes.push_back(attribute);
    }
    return attributes;
}

std::string GetAttributeText(const XmlAttribute* inAttribute)
{
    AttributeReadRecorder::Looked(inAttribute->parent(), inAttribute->name(), inAttribute->name_size());
    return std::string(inAttribute->value(), inAttribute->value_size());
}

double LeadingNumber(const XmlAttribute* inAttribute, double inMin, double inMax)
{
    const std::string element = inAttribute->parent()
                                    ? std::string(inAttribute->parent()->name(), inAttribute->parent()->name_size())
                                    : std::string();
    const std::string name(inAttribute->name(), inAttribute->name_size());
    // The range is recorded before the value is checked, so it is known even when the check
    // throws.
    AttributeReadRecorder::Number(element, name, inMin, inMax);
    const std::string text = GetAttributeText(inAttribute);
    // As with strtod, text after the number is ignored and text without a number counts as 0:
    // "12px" gives 12, and "px" passes as 0 if the range includes 0.
    const double value = Corvane::numbertext::ReadDouble(text.c_str());
    // Written as a negated test so that "nan" is refused: its comparisons are both false. Turned
    // round to value < inMin || value > inMax, the test would let it through.
    if (!(value >= inMin && value <= inMax))
        throw Corvane::CException("Element " + element + ", attribute " + name + " out of range: " + text + " (" +
                                      Corvane::numbertext::Printed("%.17g..%.17g", inMin, inMax) + ")",
                                  __FILE__, __LINE__);
    return value;
}

float LeadingFloat(const XmlAttribute* inAttribute)
{
    // The range check comes before the cast, as converting a double outside float's range is
    // undefined. Infinity is refused as well.
    return static_cast<float>(
        LeadingNumber(inAttribute, std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max()));
}

int LeadingInt(const XmlAttribute* inAttribute, int inMin, int inMax)
{
    // The range applies before the decimals are cut off: with 0 to 10, "3.9" gives 3, but "10.5"
    // and "-0.5" are refused although they would be cut to 10 and 0.
    return static_cast<int>(LeadingNumber(inAttribute, inMin, inMax));
}

const XmlAttribute* GetRequiredAttribute(const XmlNode* inNode, const std::string& inAttributeName)
{
    AttributeReadRecorder::Looked(inNode, inAttributeName.c_str(), inAttributeName.size());
    const XmlAttribute* attribute =
        inNode ? inNode->first_attribute(inAttributeName.c_str(), inAttributeName.size(), true) : nullptr;
    // An attribute missing from a node is reported with the element's name and title. A null node
    // falls through to ThrowIfAttributeMissing, so this function never returns null.
    if (!attribute && inNode)
    {
        // The element it is missing from, for descriptions that hold many.
        const XmlAttribute* title = inNode->first_attribute("title", 5, true);
        throw Corvane::CException(MissingAttributeText(inAttributeName, std::string()) + " in " +
                                      std::string(inNode->name(), inNode->name_size()) +
                                      (title ? " '" + GetAttributeText(title) + "'" : std::string()),
                                  __FILE__, __LINE__);
    }
    ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, inAttributeName, std::string());
    return attribute;
}

std::string GetRequiredAttributeValue(const XmlNode* inNode, const std::string& inAttributeName)
{
    return GetAttributeText(GetRequiredAttribute(inNode, inAttributeName));
}

std::string ReplaceConstants(const std::string& inText, const std::map<std::string, std::string>& inConstants)
{
    // A text that is itself a constant's name is replaced at once, before shorter names could
    // change parts of it.
    const auto whole = inConstants.find(inText);
    if (whole != inConstants.end())
        return whole->second;

    std::string result = inText;
    bool replaced = false;
    for (const auto& [name, value] : inConstants)
    {
        // An empty name is found at every position, so the loop below would not end.
        if (name.empty())
            continue;
        std::size_t pos = 0;
        while ((pos = result.find(name, pos)) != std::string::npos)
        {
            result.replace(pos, name.size(), value);
            // Steps over the inserted value, so a constant whose value contains its own name is
            // replaced once and doesn't loop. Names later in the map's order can still match
            // inside that value.
            pos += value.size();
            replaced = true;
        }
    }
    if (replaced)
    {
        // The pieces may have formed another name. With N = 2 and K2 = 7, "KN" becomes "K2" and is
        // then looked up as a whole, giving "7".
        const auto again = inConstants.find(result);
        if (again != inConstants.end())
            return again->second;
    }
    return result;
}

bool StringToBool(const std::string& inText, const std::string& inNodeName, const std::string& inAttributeName)
{
    // Notes 0 to 1 as the accepted range, also for text that is refused below. The match is exact:
    // "01", "true" and an empty text throw.
    AttributeReadRecorder::Number(inNodeName, inAttributeName, 0.0, 1.0);
    if (inText == "0")
        return false;
    if (inText == "1")
        return true;
    throw Corvane::CException("Invalid argument for attribute " + inAttributeName + " in node " + inNodeName +
                                  ": required 0 or 1 instead of : " + inText,
                              __FILE__, __LINE__);
}

bool GetBoolAttribute(const XmlAttribute* inAttribute, const std::string& inNodeName)
{
    if (!inAttribute)
        throw Corvane::CException("Attribute empty for node " + inNodeName, __FILE__, __LINE__);
    return StringToBool(std::string(inAttribute->value(), inAttribute->value_size()), inNodeName,
                        std::string(inAttribute->name(), inAttribute->name_size()));
}

bool GetBoolAttributeWithConstants(const XmlAttribute* inAttribute, const std::string& inNodeName,
                                   const std::map<std::string, double>& inConstants)
{
    if (!inAttribute)
        throw Corvane::CException("Attribute empty for node " + inNodeName, __FILE__, __LINE__);
    std::string text(inAttribute->value(), inAttribute->value_size());
    // Only a text that is wholly a constant's name is looked up; other text goes to StringToBool
    // unchanged.
    const auto constant = inConstants.find(text);
    if (constant != inConstants.end())
    {
        // Halves away from zero; values beyond the integer range are not 0 or 1 either.
        const double rounded = std::round(constant->second);
        // The bound keeps the cast within long long, outside which it would be undefined. 0.5
        // rounds to 1 and reads as true, 0.4 to 0 as false, and -0.5 to -1, which StringToBool
        // refuses. A value beyond the bound goes on as decimal text, so the exception can show it.
        if (std::isfinite(rounded) && std::fabs(rounded) < 1e15)
            text = std::to_string(static_cast<long long>(rounded));
        else
            text = Corvane::numbertext::FixedText(constant->second);
    }
    return StringToBool(text, inNodeName, std::string(inAttribute->name(), inAttribute->name_size()));
}

// A null or empty name visits every child node, whatever its type; a given name is matched with
// case. A null parent gives an iterator already at its end.
ChildNodeIterator::ChildNodeIterator(const XmlNode* inParent, const char* inChildName)
    : mChildName(inChildName ? inChildName : "")
{
    if (!inParent)
        return;
    mCurrent = mChildName.empty() ? inParent->first_node()
                                  : inParent->first_node(mChildName.c_str(), mChildName.size(), true);
}

ChildNodeIterator& ChildNodeIterator::operator++()
{
    // At the end this does nothing, so a further increment does no harm.
    if (mCurrent)
        mCurrent = mChildName.empty() ? mCurrent->next_sibling()
                                      : mCurrent->next_sibling(mChildName.c_str(), mChildName.size(), true);
    return *this;
}

XmlNode* InitDocument(std::unique_ptr<XmlDocument>& ioDocument)
{
    if (!ioDocument)
        return nullptr;
    XmlDocument& document = *ioDocument;
    // Nodes and attributes come from the document's memory pool and live as long as it does.
    // RapidXml keeps pointers to the names and values without copying them, which suits the
    // literals used here.
    XmlNode* declaration = document.allocate_node(rapidxml::node_declaration);
    declaration->append_attribute(document.allocate_attribute("version", "1.0"));
    declaration->append_attribute(document.allocate_attribute("encoding", "utf-8"));
    document.append_node(declaration);
    XmlNode* root = document.allocate_node(rapidxml::node_element, "rootnode");
    document.append_node(root);
    return root;
}

std::string PrintNodeToString(const XmlNode* inNode, int inFlags, int inIndent)
{
    Printer printer(inFlags);
    // A null node gives an empty text. Text in a node that isn't valid UTF-8 makes the printing
    // throw.
    if (inNode)
        printer.Node(inNode, inIndent);
    return printer.mOut;
}

namespace
{

// The top-level nodes one by one: the file ends with the root's closing line.
std::string PrintDocument(const XmlDocument& inDocument)
{
    std::string text;
    // Printing the document node instead would add one more newline after the last node's own.
    for (const XmlNode* node = inDocument.first_node(); node; node = node->next_sibling())
        text += PrintNodeToString(node, 0, 0);
    return text;
}

} // namespace

bool XmlFileHolds(const std::string& inPath, const std::unique_ptr<XmlDocument>& inDocument)
{
    if (!inDocument)
        return false;
    const std::string text = PrintDocument(*inDocument);
    Corvane::ReadOnlyFile file(inPath);
    // The size is compared first, so most differing files are told apart without reading them.
    if (!file.IsRegular() || file.Size() != text.size())
        return false;
    // One byte more than expected leaves room to notice a file that grew after its size was taken:
    // for a text of 10 bytes, filled then reaches 11 and the comparison fails.
    std::string held(text.size() + 1, '\0');
    std::size_t filled = 0;
    while (filled < held.size())
    {
        // A read may return fewer bytes than asked for, so it is repeated until the buffer is full
        // or the file ends.
        const std::size_t count = file.Read(&held[filled], held.size() - filled);
        if (count == 0)
            break;
        filled += count;
    }
    return filled == text.size() && held.compare(0, text.size(), text) == 0;
}

bool WriteXmlFile(const std::string& inPath, const std::unique_ptr<XmlDocument>& inDocument)
{
    if (!inDocument)
        return false;
    // The whole text is printed before the write begins, so a text that can't be printed throws
    // with the file untouched. XmlFileHolds uses the same printing, so it recognises a file
    // written here from an unchanged document.
    return Corvane::WriteFileAtomically(inPath, PrintDocument(*inDocument)).Succeeded();
}

} // namespace xml_tools
