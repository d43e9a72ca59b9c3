#include "jucecorvanelib/src/actions/LocalPresetFile.h"

#include "basictools/XmlTools.h"

#include <juce_core/juce_core.h>

#include <array>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace Corvane {
namespace JuceCorvaneLib {
namespace localpreset {

namespace {

// The "C" locale, made once; strtod_l reads with it whatever locale the host has set.
locale_t CLocale()
{
    static const locale_t sLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    return sLocale;
}

void AppendElement(xml_tools::XmlDocument& ioDocument, xml_tools::XmlNode& ioRoot, const char* inName,
                   const char* inAttribute, const std::string& inValue)
{
    xml_tools::XmlNode* node = ioDocument.allocate_node(rapidxml::node_element, inName);
    node->append_attribute(ioDocument.allocate_attribute(
        inAttribute, ioDocument.allocate_string(inValue.c_str(), inValue.size() + 1), 0, inValue.size()));
    ioRoot.append_node(node);
}

} // namespace

std::string FormatValue(float inValue)
{
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), inValue,
                                      std::chars_format::fixed, 6);
    return std::string(buffer.data(), result.ptr);
}

float ParseValue(const std::string& inText)
{
    return static_cast<float>(strtod_l(inText.c_str(), nullptr, CLocale()));
}

std::string EncodeData(const void* inData, std::size_t inSize)
{
    return juce::Base64::toBase64(inData, inSize).toStdString();
}

bool DecodeData(const std::string& inText, std::vector<std::uint8_t>& outBytes)
{
    juce::MemoryOutputStream stream;
    const bool decoded = juce::Base64::convertFromBase64(stream, juce::String(inText));
    const auto* data = static_cast<const std::uint8_t*>(stream.getData());
    outBytes.assign(data, data + stream.getDataSize());
    return decoded;
}

bool WriteUserPresetFile(const std::string& inPath, const std::vector<SParamValue>& inValues)
{
    std::unique_ptr<xml_tools::XmlDocument> document = std::make_unique<xml_tools::XmlDocument>();
    xml_tools::XmlNode* root = xml_tools::InitDocument(document);
    if (root == nullptr)
        return false;
    AppendElement(*document, *root, "protection", "flag", "User");
    AppendElement(*document, *root, "size", "nb-params", std::to_string(inValues.size()));
    for (const SParamValue& value : inValues)
        AppendElement(*document, *root, "param", "value",
                      value.mIsData ? EncodeData(value.mData.data(), value.mData.size()) : FormatValue(value.mValue));
    return xml_tools::WriteXmlFile(inPath, document);
}

} // namespace localpreset
} // namespace JuceCorvaneLib
} // namespace Corvane
