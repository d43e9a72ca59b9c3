/*
 * Keeps three in-memory stores (float records, byte records and a sorted map of GUI values) and
 * moves them to and from one XML file. Load empties the stores, then feeds each element through
 * the same setters that callers use, so a repeated name in the file updates its record and the
 * last one wins. Save writes the stores back in the form Load reads, with bytes carried as Base64
 * text. The setters change memory only, so a change reaches the file at the next Save. Both
 * directions report failure by returning false and logging, and nothing here takes a lock.
 */
#include "wrapperlib/src/Params/Preferences.h"

#include "basictools/AtomicFile.h"
#include "basictools/NumberText.h"
#include "basictools/Resources.h"
#include "wrapperlib/src/Params/WrapperLog.h"
#include "basictools/logger/LogHandler.h"
#include "basictools/XmlTools.h"
#include "platform/PlatformPaths.h"

#include <rapidxml/rapidxml.hpp>
#include <utf8cpp/utf8.h>

#include <cstdlib>
#include <exception>
#include <memory>

namespace Corvane::WrapperLib {

namespace {

constexpr const char* kFileName = "plugin.pref.xml";
// Ends with a slash because the product name is appended straight after it.
constexpr const char* kMakerFolder = "Corvane/";
// A product keeps a few dozen preferences; a file of more was not written by it.
constexpr std::size_t kMaxRecords = 4096;

// A character's position is its six-bit value, 26 being 'a' and 62 '+'. Base64Value is the inverse
// and must change together with this table.
constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Turns each three bytes into four characters and pads the last group with '=', so the length is
// always a multiple of four, as DecodeBase64 demands. Empty input gives empty text.
std::string EncodeBase64(const std::vector<uint8_t>& inBytes)
{
    std::string text;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((inBytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= inBytes.size(); i += 3)
    {
        const uint32_t group = (uint32_t(inBytes[i]) << 16) | (uint32_t(inBytes[i + 1]) << 8) | inBytes[i + 2];
        text += kBase64Alphabet[(group >> 18) & 0x3F];
        text += kBase64Alphabet[(group >> 12) & 0x3F];
        text += kBase64Alphabet[(group >> 6) & 0x3F];
        text += kBase64Alphabet[group & 0x3F];
    }
    const std::size_t rest = inBytes.size() - i;
    // One or two bytes are left over. The bytes 4D 61 make the group 4D6100, whose six-bit parts
    // 19, 22 and 4 give "TWE" and then one '='. A single byte yields two characters and "==".
    if (rest > 0)
    {
        uint32_t group = uint32_t(inBytes[i]) << 16;
        if (rest == 2)
            group |= uint32_t(inBytes[i + 1]) << 8;
        text += kBase64Alphabet[(group >> 18) & 0x3F];
        text += kBase64Alphabet[(group >> 12) & 0x3F];
        text += rest == 2 ? kBase64Alphabet[(group >> 6) & 0x3F] : '=';
        text += '=';
    }
    return text;
}

// Gives -1 for anything outside the alphabet, '=' and white space included, so the decoder has to
// recognise padding before it asks for a value.
int Base64Value(char inChar)
{
    if (inChar >= 'A' && inChar <= 'Z')
        return inChar - 'A';
    if (inChar >= 'a' && inChar <= 'z')
        return inChar - 'a' + 26;
    if (inChar >= '0' && inChar <= '9')
        return inChar - '0' + 52;
    if (inChar == '+')
        return 62;
    if (inChar == '/')
        return 63;
    return -1;
}

// Decodes groups of four characters until the text ends or a group is faulty; the bytes of the
// complete groups before a fault stay in outBytes. A padded group ends the text.
bool DecodeBase64(const std::string& inText, std::vector<uint8_t>& outBytes)
{
    outBytes.clear();
    outBytes.reserve(inText.size() / 4 * 3);
    std::size_t pos = 0;
    while (pos < inText.size())
    {
        // Fewer than four characters left is a fault: "TWFuTQ" yields the three bytes of "TWFu"
        // and then false.
        if (inText.size() - pos < 4)
            return false;
        const char* group = inText.data() + pos;
        const int a = Base64Value(group[0]);
        const int b = Base64Value(group[1]);
        // Padding in either of the first two places is caught here, since '=' has no value.
        if (a < 0 || b < 0)
            return false;
        const bool pad3 = group[2] == '=';
        const bool pad4 = group[3] == '=';
        const int c = pad3 ? 0 : Base64Value(group[2]);
        const int d = pad4 ? 0 : Base64Value(group[3]);
        // A '=' in the third place must be followed by one in the fourth, so "TQ=x" is refused.
        // Padded places count as 0 and pass the sign test.
        if (c < 0 || d < 0 || (pad3 && !pad4))
            return false;
        const uint32_t bits = (uint32_t(a) << 18) | (uint32_t(b) << 12) | (uint32_t(c) << 6) | uint32_t(d);
        // The narrowing cast keeps the low eight bits of each shift. "TQ==" has the values 19 and
        // 16, which give the single byte 77.
        outBytes.push_back(uint8_t(bits >> 16));
        if (!pad3)
            outBytes.push_back(uint8_t(bits >> 8));
        if (!pad4)
            outBytes.push_back(uint8_t(bits));
        pos += 4;
        // Text after a padded group makes the result false, though the bytes decoded so far stay.
        if (pad4)
            return pos == inText.size();
    }
    return true;
}

// Adds one element with a name and one further attribute. The element and attribute names are
// stored as bare pointers, so they must outlive the document; the callers pass literals.
void AppendElement(rapidxml::xml_document<char>& inDocument, rapidxml::xml_node<char>* inRoot, const char* inElement,
                   const std::string& inName, const char* inAttribute, const std::string& inText)
{
    auto* node = inDocument.allocate_node(rapidxml::node_element, inElement);
    // rapidxml keeps pointers, not copies, so the text is first copied into the document's own
    // pool. Without that, the temporary Base64 string Save passes would be gone before the file is
    // written. The + 1 takes the terminating zero along.
    node->append_attribute(
        inDocument.allocate_attribute("name", inDocument.allocate_string(inName.c_str(), inName.size() + 1)));
    node->append_attribute(
        inDocument.allocate_attribute(inAttribute, inDocument.allocate_string(inText.c_str(), inText.size() + 1)));
    inRoot->append_node(node);
}

// The record of inName through the list's index, else one appended and indexed.
template <typename Record>
Record& RecordOf(std::vector<Record>& ioRecords, std::unordered_map<std::string, std::size_t>& ioIndex,
                 const std::string& inName)
{
    // The list's size before the append is the new record's position, so one emplace both looks up
    // and reserves the place. Records are never removed singly, which keeps the stored positions
    // right. The returned reference holds only until the next append.
    const auto [place, added] = ioIndex.emplace(inName, ioRecords.size());
    if (added)
        ioRecords.push_back(Record{inName, {}});
    return ioRecords[place->second];
}

} // namespace

Preferences::Preferences() = default;

Preferences::~Preferences() = default;

void Preferences::SetValue(const std::string& inName, float inValue)
{
    RecordOf(mParamValues, mValueIndex, inName).mValue = inValue;
}

void Preferences::SetData(const std::string& inName, const void* inBytes, int64_t inByteCount)
{
    // Null with a count of 0 is accepted and stores an empty record; Load relies on this when
    // decoding gave no bytes. A refused call leaves an existing record as it was.
    if (inByteCount < 0 || (inBytes == nullptr && inByteCount > 0))
    {
        wlog::LogAt("Preferences ", kLogError, __FILE__, __LINE__, "SetData", " Bad data given for data pref ", inName);
        return;
    }
    const auto* bytes = static_cast<const uint8_t*>(inBytes);
    RecordOf(mParamData, mDataIndex, inName).mData.assign(bytes, bytes + inByteCount);
}

bool Preferences::GetValue(const std::string& inName, float& outValue) const
{
    const auto found = mGuiValues.find(inName);
    if (found == mGuiValues.end())
        return false;
    outValue = found->second;
    return true;
}

void Preferences::SetValueDirect(const std::string& inName, float inValue)
{
    mGuiValues[inName] = inValue;
}

// Lists and indexes must be emptied together, or a later set would follow a stale position past
// the end of its list. The file path is kept, so Load can call this before it asks for the path.
void Preferences::Clear()
{
    mParamValues.clear();
    mParamData.clear();
    mValueIndex.clear();
    mDataIndex.clear();
    mGuiValues.clear();
}

void Preferences::SetFilePath(const std::string& inPath)
{
    mFilePath = inPath;
}

std::string Preferences::GetFilePath() const
{
    if (!mFilePath.empty())
        return mFilePath;
    bool isUserFolder = false;
    // The flag is dropped here; Save calls DefaultFilePath itself because it needs to know whether
    // to make the folder.
    return DefaultFilePath(isUserFolder);
}

std::string Preferences::DefaultFilePath(bool& outIsUserFolder) const
{
    return UserPreferenceFilePath(kFileName, outIsUserFolder);
}

// Without a resources folder the file is the shared fallback in /tmp. Otherwise it lives in a
// folder of the maker and product in the user's configuration folder, and only when there is
// none in "tmp" beside the resources folder (a bundle installed system-wide is not writable).
std::string UserPreferenceFilePath(const std::string& inFileName, bool& outIsUserFolder)
{
    outIsUserFolder = false;
    auto* resources = CSingleton<Corvane::Resources>::getInstance();
    std::string folder = resources->GetResourcesFolder(); // logs when not yet defined
    if (folder.empty())
        return std::string("/tmp/") + inFileName;

    const std::string configFolder = Platform::UserConfigFolder();
    const std::string product = resources->GetProductName();
    if (!configFolder.empty() && !product.empty())
    {
        outIsUserFolder = true;
        // No separator is put after the configuration folder, so that text has to end with its own
        // slash.
        return configFolder + kMakerFolder + product + "/" + inFileName;
    }

    // Trailing separators go first, or the search below would find the last one and not the
    // parent: "/opt/App/Resources/" becomes "/opt/App/Resources", its parent "/opt/App" and the
    // result "/opt/App/tmp/" plus the name.
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    const std::size_t slash = folder.rfind('/');
    const std::string parent = slash == std::string::npos ? std::string() : folder.substr(0, slash);
    return parent + "/tmp/" + inFileName;
}

bool Preferences::Load()
{
    // Done before anything can fail, so a file that cannot be read leaves the preferences empty
    // and not at their former values.
    Clear();
    const std::string path = GetFilePath();
    try
    {
        // A save that a crash or a kill ended part-way left the file as it was, and its temporary.
        Corvane::RemoveAbandonedTemporariesOf(path);
        // Document and text both live until the loop ends, because rapidxml nodes refer to the
        // parsed characters and do not copy them.
        auto document = std::make_unique<rapidxml::xml_document<char>>();
        std::string text;
        rapidxml::xml_node<char>* root = nullptr;
        if (Corvane::ReadXml(path, document, text, false))
            root = document->first_node("rootnode");
        // Covers a file that could not be read as well as one without a "rootnode" element.
        if (root == nullptr)
        {
            wlog::LogAt("gui", kLogError, __FILE__, __LINE__, "Load",
                        " Error on opening preferences XML file : ", path);
            return false;
        }

        std::size_t records = 0;
        for (auto* node = root->first_node(); node != nullptr; node = node->next_sibling())
        {
            if (node->type() != rapidxml::node_element)
                continue;
            // Counts elements, including those skipped below. Record 4096 is still read, the next
            // one ends the loop, and Load then returns true.
            if (++records > kMaxRecords)
            {
                wlog::LogAt("Preferences ", kLogError, __FILE__, __LINE__, "Load", " More than ", kMaxRecords,
                            " records, the rest skipped");
                break;
            }
            auto* nameAttribute = node->first_attribute("name");
            // The next line dereferences the attribute, so a missing one must end here by
            // exception. Load then returns false and the records read earlier remain.
            xml_tools::ThrowIfAttributeMissing(nameAttribute, __FILE__, __LINE__, "name", "");
            const std::string name = nameAttribute->value();
            // Such a name could never be written back: kept, it would make every later save fail.
            if (!utf8::is_valid(name.begin(), name.end()))
            {
                wlog::LogAt("Preferences ", kLogError, __FILE__, __LINE__, "Load",
                            " Error while reading preference (name is not UTF-8), record skipped");
                continue;
            }

            // Tested before "value", so an element with both attributes counts as data. Damaged
            // text is logged, yet the bytes decoded before the fault are still stored and the load
            // goes on.
            if (auto* dataAttribute = node->first_attribute("data"))
            {
                std::vector<uint8_t> bytes;
                if (!DecodeBase64(dataAttribute->value(), bytes))
                    wlog::LogAt("Preferences ", kLogError, __FILE__, __LINE__, "Load",
                                " Error while reading preference (bad data for data pref ", name, ")");
                SetData(name, bytes.data(), static_cast<int64_t>(bytes.size()));
                continue;
            }

            auto* valueAttribute = node->first_attribute("value");
            xml_tools::ThrowIfAttributeMissing(valueAttribute, __FILE__, __LINE__, "value", "");
            const float value = static_cast<float>(numbertext::ReadDouble(valueAttribute->value()));
            // rapidxml gives a name as pointer and length, so the length is passed and no
            // terminator is relied on. Elements of other names are ignored, but only after their
            // "value" was found.
            const std::string element(node->name(), node->name_size());
            if (element == "param")
                SetValue(name, value);
            else if (element == "gui")
                mGuiValues[name] = value;
        }
        return true;
    }
    catch (const std::exception& inError)
    {
        LogHandler::LogError("gui", "[XML] Error on parse preferences file " + path + " : " + inError.what());
    }
    catch (...)
    {
        LogHandler::LogError("gui", "[XML] Error on parse preferences file " + path);
    }
    return false;
}

bool Preferences::Save()
{
    bool isUserFolder = false;
    // With an explicit path the flag stays false, which skips the folder creation below.
    const std::string path = mFilePath.empty() ? DefaultFilePath(isUserFolder) : mFilePath;
    try
    {
        auto document = std::make_unique<rapidxml::xml_document<char>>();
        auto* root = xml_tools::InitDocument(document);
        if (root == nullptr)
        {
            wlog::LogAt("gui", kLogError, __FILE__, __LINE__, "Save", " Error on opening XML document.");
            return false;
        }
        for (const auto& record : mParamValues)
            AppendElement(*document, root, "param", record.mName, "value", numbertext::FixedText(record.mValue));
        for (const auto& entry : mGuiValues)
            AppendElement(*document, root, "gui", entry.first, "value", numbertext::FixedText(entry.second));
        // Float and byte records share the element name "param"; the attribute "data" or "value"
        // is what tells Load which store a record belongs to.
        for (const auto& record : mParamData)
            AppendElement(*document, root, "param", record.mName, "data", EncodeBase64(record.mData));

        // The user's configuration folder is made on demand; a path set explicitly is used as is.
        if (isUserFolder)
        {
            // Cuts off the file name, leaving the folder without its trailing slash.
            const std::size_t slash = path.rfind('/');
            if (slash != std::string::npos)
                Platform::CreateFolders(path.substr(0, slash));
        }

        if (!xml_tools::WriteXmlFile(path, document))
        {
            wlog::LogAt("gui", kLogError, __FILE__, __LINE__, "Save", " Failed to save preferences on file ", path);
            return false;
        }
        return true;
    }
    catch (const std::exception& inError)
    {
        LogHandler::LogError("gui", "[XML] Error on write preferences file " + path + " : " + inError.what());
    }
    catch (...)
    {
        LogHandler::LogError("gui", "[XML] Error on write preferences file " + path);
    }
    return false;
}

} // namespace Corvane::WrapperLib
