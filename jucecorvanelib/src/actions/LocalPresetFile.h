#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The file of one local preset: an XML "rootnode" with "protection" (flag "User" or "Factory"),
// "size" (attribute "nb-params") and one "param" (attribute "value") per parameter of a block, in
// the block's order. Floats are written with six decimals, data values in Base64; neither
// depends on the locale.
namespace Corvane {
namespace JuceCorvaneLib {
namespace localpreset {

// A float as the file holds it ("0.500000"): fixed notation, six decimals, any locale.
std::string FormatValue(float inValue);
// The C library's atof in the "C" locale, narrowed to float (0 for a text that is no number).
float ParseValue(const std::string& inText);

// The bytes in Base64 (RFC 4648, padded, no line breaks).
std::string EncodeData(const void* inData, std::size_t inSize);
// Decodes into outBytes; false when the text is not valid Base64 (outBytes then holds what was
// decoded).
bool DecodeData(const std::string& inText, std::vector<std::uint8_t>& outBytes);

// One parameter's value as a local preset stores it.
struct SParamValue
{
    bool mIsData = false;
    float mValue = 0.0f;
    std::vector<std::uint8_t> mData;
};

// Writes a user preset file; false when the document cannot be set up or the file cannot be
// written (the old file then stays). Text that cannot be printed throws.
bool WriteUserPresetFile(const std::string& inPath, const std::vector<SParamValue>& inValues);

} // namespace localpreset
} // namespace JuceCorvaneLib
} // namespace Corvane
