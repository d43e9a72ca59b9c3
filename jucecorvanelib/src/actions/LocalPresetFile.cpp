/*
 * Converts parameter values to and from the text of a preset file and writes that file.
 * WriteUserPresetFile builds the whole XML document in memory, one element per value, before it
 * hands it over for writing.
 */
#include "jucecorvanelib/src/actions/LocalPresetFile.h"

#include "basictools/NumberText.h"
#include "basictools/XmlTools.h"

#include <juce_core/juce_core.h>

namespace Corvane {
namespace JuceCorvaneLib {
namespace localpreset {

namespace {

// RapidXML keeps pointers instead of copying text. The value is therefore copied into the
// document's own pool, with its terminator, while the names must outlive the document, as the
// literals passed here do.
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
    // Six decimals bound the precision of a save and reload: 0.1234567 comes back as 0.123457.
    return numbertext::FixedText(inValue);
}

float ParseValue(const std::string& inText)
{
    return static_cast<float>(numbertext::ReadDouble(inText.c_str()));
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
    // Replaces the former content in both cases, so a failed decoding leaves no old bytes behind.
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
    // LocalPresetManager::LoadPreset refuses a file whose count differs from its number of "param"
    // elements.
    AppendElement(*document, *root, "size", "nb-params", std::to_string(inValues.size()));
    // The elements carry no parameter id: their position alone links them to the parameters, so
    // the caller must use the same order when saving and loading.
    for (const SParamValue& value : inValues)
        AppendElement(*document, *root, "param", "value",
                      value.mIsData ? EncodeData(value.mData.data(), value.mData.size()) : FormatValue(value.mValue));
    return xml_tools::WriteXmlFile(inPath, document);
}

} // namespace localpreset
} // namespace JuceCorvaneLib
} // namespace Corvane
