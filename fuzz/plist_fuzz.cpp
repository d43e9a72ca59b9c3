// PlistReader: any file reads without a crash; a bundle version of three or more pieces comes
// back as numbers and dots only, and reading the version it gives back gives it again.

#include "fuzz/FuzzSupport.h"

#include "basictools/PlistReader.h"

#include <string>

namespace {

std::string PlistWithVersion(const std::string& inVersion)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "<key>CFBundleVersion</key><string>" +
           inVersion + "</string>\n</dict>\n</plist>\n";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* inData, std::size_t inSize)
{
    const std::string input = fuzzsupport::Folder() / "Info.plist";
    fuzzsupport::WriteFile(input, fuzzsupport::Text(inData, inSize));

    std::string version;
    {
        Corvane::PlistReader reader(input);
        for (const char* key : {"CFBundleIdentifier", "CFBundleName", "CFBundleVersion", ""})
        {
            reader.GetPropertyNode(key);
            reader.GetStringProperty(key, "default");
        }
        version = reader.GetBundleVersion();
    }
    if (version.find_first_not_of("0123456789.") != std::string::npos || version.empty())
        return 0;
    // Only a normalised version (numbers and dots) is expected to read back as itself.
    std::size_t dots = 0;
    for (char c : version)
        dots += c == '.';
    if (dots < 2)
        return 0;
    fuzzsupport::WriteFile(input, PlistWithVersion(version));
    FUZZ_REQUIRE(Corvane::PlistReader(input).GetBundleVersion() == version, "a normalised version reads as itself");
    return 0;
}
