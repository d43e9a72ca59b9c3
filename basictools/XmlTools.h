#pragma once

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane {

// Bounds on an XML file from outside, checked before RapidXml parses it: its size, and the depth
// of its elements (the parser descends once per level, so a deep file exhausts the stack).
struct XmlLimits
{
    std::uint64_t mMaxBytes = 16u * 1024u * 1024u;
    int mMaxDepth = 256;
};

// A text over its limits. A parse_error, so that every reader treats it as a malformed file.
class XmlRefused : public rapidxml::parse_error
{
public:
    explicit XmlRefused(std::string inReason);
    const char* what() const noexcept override { return mReason.c_str(); }

private:
    std::string mReason;
};

struct XmlDepthScan
{
    int mDepth = 0;          // deepest element level met
    std::size_t mScanned = 0; // bytes looked at
};

// The element depth of inText as RapidXml reads it: comments, CDATA sections, processing
// instructions, DOCTYPE and quoted attribute values open nothing, and text is not markup. One
// pass, stopped at the first level above inStopAbove or at a NUL (where the parser stops too).
XmlDepthScan ScanXmlDepth(const char* inText, std::size_t inSize, int inStopAbove);

// Reads the file's bytes, appended to ioBuffer, and parses them in place into ioDocument (which
// keeps pointers into ioBuffer). False when the file cannot be opened or is empty. What is no
// regular file (a FIFO, a device, a folder) and a file over inLimits are logged with the path and
// reason and throw XmlRefused, read no further than the size bound and never parsed; RapidXml's
// parse_error passes through.
bool ReadXml(const std::string& inPath, std::unique_ptr<rapidxml::xml_document<char>>& ioDocument,
             std::string& ioBuffer, bool inFullParse, const XmlLimits& inLimits = XmlLimits());

// ioText parsed in place into ioDocument under the same bounds; inSource names it in the log.
void ParseXml(std::string& ioText, rapidxml::xml_document<char>& ioDocument, bool inFullParse,
              const std::string& inSource, const XmlLimits& inLimits = XmlLimits());

} // namespace Corvane

namespace xml_tools {

using XmlDocument = rapidxml::xml_document<char>;
using XmlNode = rapidxml::xml_node<char>;
using XmlAttribute = rapidxml::xml_attribute<char>;

void ThrowIfAttributeMissing(const XmlAttribute* inAttribute, const char* inFileName, int inLine,
                             const std::string& inAttributeName, const std::string& inContext);

// What the description readers read of an element: each attribute they look up or read, and
// for a number the range the reader accepts. Recorded only while a recorder lives on the calling
// thread: the element sweep builds each element under one to learn what to sweep, so that an
// attribute a reader starts to read is swept without a case written for it.
struct SAttributeRead
{
    enum class EKind
    {
        kLooked,  // looked up, or read as text
        kNumber,  // read as a number within mMin..mMax
        kNoNumber // read as what no number is (a colour, a picture's path)
    };
    std::string mElement;
    std::string mAttribute;
    EKind mKind = EKind::kLooked;
    double mMin = 0.0;
    double mMax = 0.0;
};

class AttributeReadRecorder
{
public:
    AttributeReadRecorder();
    ~AttributeReadRecorder();
    AttributeReadRecorder(const AttributeReadRecorder&) = delete;
    AttributeReadRecorder& operator=(const AttributeReadRecorder&) = delete;

    const std::vector<SAttributeRead>& Reads() const { return mReads; }

    // What the readers call; nothing is done while no recorder lives on the thread.
    static void Looked(const XmlNode* inNode, const char* inName, std::size_t inNameSize);
    static void Number(const std::string& inElement, const std::string& inAttribute, double inMin, double inMax);
    static void NoNumber(const XmlAttribute* inAttribute);

private:
    std::vector<SAttributeRead> mReads;
    AttributeReadRecorder* mOuter;
};

// How the description readers reach an element's attributes: never through RapidXml itself,
// so that the record holds every attribute they read. The element's first own attribute of that
// name (null for a null node), the lookup recorded.
XmlAttribute* FindAttribute(const XmlNode* inNode, std::string_view inName);
// The next attribute after inAttribute with its name, or null.
XmlAttribute* NextAttribute(const XmlAttribute* inAttribute);
// Every attribute of the node in order, each recorded as looked up (a copy of the element).
std::vector<XmlAttribute*> AllAttributes(const XmlNode* inNode);

// The attribute's whole value (RapidXml's values are not terminated in place).
std::string GetAttributeText(const XmlAttribute* inAttribute);

// The leading number of the attribute's text in C notation as std::strtod reads it (white space
// before it skipped, what follows ignored, 0 for a text that begins with none), recorded as a
// number reader accepting inMin..inMax. A value outside inMin..inMax (NaN, the infinities) throws
// a CException naming the element and the attribute.
double LeadingNumber(const XmlAttribute* inAttribute, double inMin = std::numeric_limits<double>::lowest(),
                     double inMax = std::numeric_limits<double>::max());
// The same within what a float holds.
float LeadingFloat(const XmlAttribute* inAttribute);
// The same, its fraction dropped.
int LeadingInt(const XmlAttribute* inAttribute, int inMin = std::numeric_limits<int>::min(),
               int inMax = std::numeric_limits<int>::max());
// The node's own attribute; absent, a CException naming it and the element.
const XmlAttribute* GetRequiredAttribute(const XmlNode* inNode, const std::string& inAttributeName);
std::string GetRequiredAttributeValue(const XmlNode* inNode, const std::string& inAttributeName);

// Returns when the node exists, else throws CException "[<context>: ]Node (<name>) required not
// defined " at the caller's file and line.
void CheckNode(const XmlNode* inNode, const char* inFileName, int inLine, const std::string& inNodeName,
               const std::string& inContext);

// Constant names are plain substrings: one pass in ascending name order (see the .cpp).
std::string ReplaceConstants(const std::string& inText, const std::map<std::string, std::string>& inConstants);

bool GetBoolAttribute(const XmlAttribute* inAttribute, const std::string& inNodeName);
bool StringToBool(const std::string& inText, const std::string& inNodeName, const std::string& inAttributeName);
bool GetBoolAttributeWithConstants(const XmlAttribute* inAttribute, const std::string& inNodeName,
                                   const std::map<std::string, double>& inConstants);

// The children of a node, all of them (null name) or those of one name.
class ChildNodeIterator
{
public:
    ChildNodeIterator(const XmlNode* inParent, const char* inChildName);

    XmlNode* operator*() const { return mCurrent; }
    XmlNode* operator->() const { return mCurrent; }
    explicit operator bool() const { return mCurrent != nullptr; }
    ChildNodeIterator& operator++();

private:
    XmlNode* mCurrent = nullptr;
    std::string mChildName;
};

// Adds the declaration (version 1.0, utf-8) and the element "rootnode"; returns the root, or
// null for an empty holder.
XmlNode* InitDocument(std::unique_ptr<XmlDocument>& ioDocument);

// Writes the document with WriteFileAtomically (AtomicFile.h): a failure, or the process ending
// half-way, leaves the old file as it was. False on any failure of opening, writing or renaming.
// A value that is not valid UTF-8 throws (std::exception) before anything is written.
bool WriteXmlFile(const std::string& inPath, const std::unique_ptr<XmlDocument>& inDocument);

// True when the file at inPath already holds, byte for byte, what WriteXmlFile would write.
// Throws as WriteXmlFile does on text that is not valid UTF-8.
bool XmlFileHolds(const std::string& inPath, const std::unique_ptr<XmlDocument>& inDocument);

// RapidXml's printing, except that values and text are written in ASCII: non-ASCII characters
// become numeric character references. Throws on text that is not valid UTF-8.
std::string PrintNodeToString(const XmlNode* inNode, int inFlags, int inIndent);

template <typename OutIt>
OutIt PrintNode(OutIt inOut, const XmlNode* inNode, int inFlags, int inIndent)
{
    const std::string text = PrintNodeToString(inNode, inFlags, inIndent);
    return std::copy(text.begin(), text.end(), inOut);
}

} // namespace xml_tools
