// The featured presets list that names the product's init preset, as a preset pack brings it:
// any list gives either no init preset or a path inside the product's presets (never one that
// climbs out with ".."), is copied whole or not at all to the presets folder's shared list when
// there is none, and, read again beside that copy, gives the same answer.

#include "fuzz/FuzzSupport.h"

#include "wrapperlib/src/Contents/InitPreset.h"

#include <filesystem>
#include <sstream>

namespace {

constexpr const char* kProduct = "Tolva-Pre";
constexpr const char* kList = "presets.featured.xml";

void RequireInsideTheProduct(const std::string& inPath)
{
    if (inPath.empty())
        return;
    std::istringstream components(inPath);
    std::string component;
    bool first = true;
    while (std::getline(components, component, '/'))
    {
        FUZZ_REQUIRE(component != "..", "an init preset never climbs out of the presets folder");
        if (first && !component.empty())
        {
            FUZZ_REQUIRE(component == kProduct, "an init preset is one of the product's");
            first = false;
        }
    }
    FUZZ_REQUIRE(!first, "an init preset names its product");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* inData, std::size_t inSize)
{
    static const std::string presets = [] {
        const std::string folder = fuzzsupport::Folder() / "Presets";
        std::filesystem::create_directories(folder + "/" + kProduct);
        return folder;
    }();
    const std::string bytes = fuzzsupport::Text(inData, inSize);
    const std::string shared = presets + "/" + kList;
    std::filesystem::remove(shared);
    fuzzsupport::WriteFile(presets + "/" + kProduct + "/" + kList, bytes);

    const std::string found = Corvane::WrapperLib::FindInitPresetPath(kProduct, presets, kList);
    RequireInsideTheProduct(found);
    // A product's list that does not parse is refused before it is copied.
    FUZZ_REQUIRE(!std::filesystem::exists(shared) || fuzzsupport::ReadFile(shared) == bytes,
                 "a missing shared list becomes a whole copy of the product's");
    FUZZ_REQUIRE(Corvane::WrapperLib::FindInitPresetPath(kProduct, presets, kList) == found,
                 "the same list beside its copy gives the same init preset");
    return 0;
}
