// The preset archive, as host states and preset files hold it: any bytes either give a preset or
// throw, leaving the preset as it was; a preset that was read writes, reads back to an equal
// preset and writes the same bytes again. The same bytes as a preset file read alike, and the
// preset index reads the same identity from it.

#include "fuzz/FuzzSupport.h"

#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"

#include <cmath>
#include <filesystem>
#include <sstream>

using namespace Corvane::JuceCorvaneLib;

namespace {

std::string Write(const PresetData& inPreset)
{
    std::ostringstream stream;
    SerializePreset(stream, inPreset);
    return stream.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* inData, std::size_t inSize)
{
    const std::string bytes = fuzzsupport::Text(inData, inSize);
    PresetData preset;
    bool read = true;
    try
    {
        std::istringstream stream(bytes);
        DeserializePreset(stream, preset);
    }
    catch (const std::exception&)
    {
        read = false;
        FUZZ_REQUIRE(Write(preset) == Write(PresetData()), "a failed read leaves the preset as it was");
    }

    if (read)
    {
        const std::string written = Write(preset);
        PresetData again;
        try
        {
            std::istringstream stream(written);
            DeserializePreset(stream, again);
        }
        catch (const std::exception& e)
        {
            std::fprintf(stderr, "%s\n", e.what());
            FUZZ_REQUIRE(false, "a written preset reads again");
        }
        if (Write(again) != written || !(again == preset))
            std::fprintf(stderr, "written:\n%s\nwritten again:\n%s\n", written.c_str(), Write(again).c_str());
        FUZZ_REQUIRE(Write(again) == written, "a preset writes the same bytes again");
        // The comparison takes differences of values, so a preset holding an infinite or NaN
        // value (which the archive reads) is never equal to itself.
        bool finite = true;
        for (const auto& value : preset.mValues)
            finite = finite && std::isfinite(value.second);
        FUZZ_REQUIRE(!finite || again == preset, "a preset survives a round trip");
    }

    // A preset file in a pack folder, its identity checked against the folder and file names.
    static const std::string folder = fuzzsupport::Folder() / "User/Pack";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/Name";
    fuzzsupport::WriteFile(path, bytes);
    PresetData fromFile;
    FUZZ_REQUIRE(ReadPresetFile(path, fromFile, true, true) == read, "a file reads as its bytes do");
    if (read)
        FUZZ_REQUIRE(fromFile.mId.mName == "Name" && fromFile.mId.mPack == "Pack", "the file names the preset");
    // The preset index reads only the identity: of a file that reads whole, the same one.
    PresetDataId id;
    const bool idRead = ReadPresetIdFromFile(path, id);
    FUZZ_REQUIRE(!read || idRead, "the identity of a preset file that reads is read");
    if (read)
        FUZZ_REQUIRE(id.mName == fromFile.mId.mName && id.mPack == fromFile.mId.mPack &&
                         id.mType == fromFile.mId.mType && id.mFactory == fromFile.mId.mFactory,
                     "the index reads the identity the preset has");
    return 0;
}
