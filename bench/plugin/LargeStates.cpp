// large-states <folder>: writes the two largest states a component accepts, each just under the
// state's byte bound: "one-value.state" (one string value holding nearly all of it) and
// "many-values.state" (as many values as an archive may hold, with long names).
#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "wrapperlib/src/VST3/StateStream.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

using Corvane::JuceCorvaneLib::PresetData;

constexpr std::size_t kMargin = 4096;

bool Write(const std::string& inPath, const PresetData& inPreset)
{
    std::ostringstream text;
    Corvane::JuceCorvaneLib::WritePresetToStream(text, inPreset);
    if (text.str().size() > Corvane::WrapperLib::kMaxStateBytes)
    {
        std::cerr << "large-states: " << inPath << " is past the bound\n";
        return false;
    }
    std::ofstream(inPath, std::ios::binary) << text.str();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: large-states <folder>\n";
        return 2;
    }
    const std::string folder = argv[1];
    const std::size_t bound = Corvane::WrapperLib::kMaxStateBytes;

    PresetData oneValue;
    oneValue.mStringValues["Padding"] = std::string(bound - kMargin, 'x');

    PresetData manyValues;
    const std::size_t count = static_cast<std::size_t>(Corvane::JuceCorvaneLib::kMaxArchiveElements) - 16;
    const std::size_t nameLength = (bound - kMargin) / count - 16;
    for (std::size_t i = 0; i < count; ++i)
    {
        std::string name = std::to_string(i);
        name.resize(nameLength, 'n');
        manyValues.mValues[name] = 0.5f;
    }
    return Write(folder + "/one-value.state", oneValue) && Write(folder + "/many-values.state", manyValues) ? 0 : 1;
}
