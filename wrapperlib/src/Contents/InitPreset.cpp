/*
 * Finds the preset a product starts with and reads it. The search first refreshes the shared
 * featured list from the product's own copy, then reads the shared list again and takes the first
 * item that suits the product; only a valid list without such an item leads to the factory folder.
 * Helpers report failure by throwing, and FindInitPresetPath turns that into a log line and an
 * empty path. An empty path then makes ReadInitPreset return false, so the two can be called one
 * after the other without a check in between.
 */
#include "wrapperlib/src/Contents/InitPreset.h"

#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "wrapperlib/src/Contents/XMLReader.h"
#include "wrapperlib/src/Params/IParametersModifier.h"
#include "wrapperlib/src/Params/WrapperLog.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace Corvane {
namespace WrapperLib {

namespace fs = std::filesystem;
namespace PresetUtils = JuceCorvaneLib::PresetUtils;

namespace {

constexpr const char* kCategory = "init";

// Drops empty components, so "/A//b" gives "A" and "b".
std::vector<std::string> PathComponents(const std::string& inPath)
{
    std::vector<std::string> components;
    std::size_t start = 0;
    while (start <= inPath.size())
    {
        // Without a further slash the end is the text's size; start then becomes size + 1, which
        // ends the loop.
        const std::size_t end = std::min(inPath.find('/', start), inPath.size());
        if (end > start)
            components.push_back(inPath.substr(start, end - start));
        start = end + 1;
    }
    return components;
}

// The list's "version" as a decimal integer; throws when it is missing or not a number.
long long ListVersion(const XMLReader& inReader)
{
    const std::string text = xml_tools::GetRequiredAttributeValue(inReader.GetRootNode(), "version");
    std::size_t used = 0;
    const long long version = std::stoll(text, &used, 10);
    // std::stoll stops quietly at the first character that isn't a digit, so "12a" would pass as
    // 12 without this check.
    if (used != text.size())
        throw std::invalid_argument("version is not a decimal integer: " + text);
    return version;
}

// Puts a copy of inSource at inTarget in one step: a temporary file beside the target, renamed
// over it, so that a failure or a second component starting never finds the list missing or half
// written. Throws the file system's error.
void ReplaceByCopy(const std::string& inSource, const std::string& inTarget)
{
    // The temporary file lies in the target's folder so that the rename stays within one file
    // system. mkstemp writes the final name over the X characters, so it needs the string's own
    // buffer.
    std::string temporary = inTarget + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0)
        throw fs::filesystem_error("cannot create a temporary file", fs::path(temporary),
                                   std::error_code(errno, std::generic_category()));
    // Only the reserved name is needed from here on; the copy opens the file by path.
    close(descriptor);
    try
    {
        // Overwriting has to be allowed, because mkstemp has already created the file.
        fs::copy_file(inSource, temporary, fs::copy_options::overwrite_existing);
        fs::rename(temporary, inTarget);
    }
    catch (...)
    {
        // The overload with an error code doesn't throw for a file system error, so the exception
        // being handled is the one that goes on to the caller.
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw;
    }
}

void RefreshSharedList(const std::string& inOwn, const std::string& inShared, const XMLReader& inOwnReader,
                       const XMLReader& inSharedReader)
{
    if (!fs::exists(inShared))
    {
        // A list without a readable version is refused here too, not only once a shared one exists.
        if (inOwnReader.IsValid())
            ListVersion(inOwnReader);
        // If the product has no list of its own, copy_file throws and the search ends without an
        // init preset.
        ReplaceByCopy(inOwn, inShared);
        return;
    }
    // Versions compare as numbers, so 10 replaces 9. Equal versions leave the shared list alone,
    // and so does an own list that isn't valid: the shared one then stays in use.
    if (inOwnReader.IsValid() && inSharedReader.IsValid() && ListVersion(inOwnReader) > ListVersion(inSharedReader))
        ReplaceByCopy(inOwn, inShared);
}

std::string FirstFactoryFile(const std::string& inProductName, const std::string& inPresetsFolder)
{
    // The result must be relative to the presets folder, like a path from the list, so this part
    // is kept apart from the full folder path.
    const std::string relative = inProductName + "/" + PresetUtils::kFactoryFolderName + "/" +
                                 PresetUtils::kFactoryFolderName + "/";
    const fs::path folder = inPresetsFolder + "/" + relative;
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return std::string();
    std::vector<std::string> names;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        const std::string name = it->path().filename().string();
        // Skips hidden files, which could otherwise sort before the presets.
        if (name.size() >= 2 && name.front() == '.')
            continue;
        if (it->is_regular_file(error))
            names.push_back(name);
    }
    // The listing order of the file system is no order: the first name byte-wise.
    if (names.empty())
        return std::string();
    // Byte-wise means that capitals come before small letters: "Beta" wins over "alpha".
    return relative + *std::min_element(names.begin(), names.end());
}

std::string FindInitPresetPathOrThrow(const std::string& inProductName, const std::string& inPresetsFolder,
                                      const std::string& inFeaturedFileName)
{
    const std::string own = inPresetsFolder + "/" + inProductName + "/" + inFeaturedFileName;
    const std::string shared = inPresetsFolder + "/" + inFeaturedFileName;
    {
        // These readers show the lists as they were before the refresh and are gone after this
        // block. A list that doesn't parse throws here and ends the search.
        const XMLReader ownReader(own);
        const XMLReader sharedReader(shared);
        RefreshSharedList(own, shared, ownReader, sharedReader);
    }
    // Read again, because the refresh may just have replaced the file.
    const XMLReader reader(shared);
    // Without a valid shared list there is no fallback to the factory folder.
    if (!reader.IsValid())
        return std::string();
    const bool presetHost = inProductName == PresetUtils::GetProductName(PresetUtils::kPresetHostRow);
    for (xml_tools::ChildNodeIterator it(reader.GetRootNode(), "item"); it; ++it)
    {
        const std::string path = xml_tools::GetRequiredAttributeValue(*it, "path");
        const std::vector<std::string> components = PathComponents(path);
        // The path is later joined to the presets folder, and a ".." component could lead out of
        // it. Whole components are compared, so a name such as "a..b" is accepted. A refused item
        // is skipped and the search goes on.
        if (std::find(components.begin(), components.end(), "..") != components.end())
        {
            wlog::Log(kCategory, kLogError, "Featured preset path refused: ", path);
            continue;
        }
        // The preset-hosting product takes the first accepted item, whichever product it belongs
        // to.
        if (presetHost)
            return path;
        // At least two components are needed: the product's folder and something inside it. The
        // whole first component must match, so a product whose name merely begins the same way
        // doesn't count.
        if (components.size() >= 2 && components.front() == inProductName)
            return path;
    }
    return FirstFactoryFile(inProductName, inPresetsFolder);
}

} // namespace

std::string FindInitPresetPath(const std::string& inProductName, const std::string& inPresetsFolder,
                               const std::string& inFeaturedFileName)
{
    if (inProductName.empty())
        return std::string();
    if (inPresetsFolder.empty())
    {
        // Not the file system's root: without a presets folder there is no list.
        wlog::Log(kCategory, kLogError, "No init preset: no presets folder");
        return std::string();
    }
    // File system errors, XML parse errors and unreadable versions all derive from std::exception
    // and end up in the one handler below.
    try
    {
        return FindInitPresetPathOrThrow(inProductName, inPresetsFolder, inFeaturedFileName);
    }
    catch (const std::exception& exception)
    {
        wlog::Log(kCategory, kLogError, "No init preset: featured presets list failed: ", exception.what(),
                  wlog::Named("presetsFolder", inPresetsFolder));
        return std::string();
    }
}

bool ReadInitPreset(const std::string& inInitPath, const std::string& inPresetsFolder,
                    JuceCorvaneLib::PresetData& ioPreset)
{
    const std::string path = inPresetsFolder.empty() ? inInitPath : inPresetsFolder + "/" + inInitPath;
    std::ifstream file;
    // With an empty init path the joined path would name the presets folder itself, so nothing is
    // opened.
    if (!inInitPath.empty())
        file.open(path, std::ios::binary);
    if (inInitPath.empty() || !file.is_open())
    {
        wlog::Log(kCategory, kLogError, "Load preset failed [File not found] ", wlog::Named("initPresetPath", inInitPath),
                  wlog::Named("path", path));
        return false;
    }
    try
    {
        JuceCorvaneLib::DeserializePreset(file, ioPreset);
    }
    catch (const std::exception& exception)
    {
        wlog::Log(kCategory, kLogError, "Read preset failed : ", exception.what(), " ",
                  wlog::Named("initPresetPath", inInitPath), wlog::Named("path", path));
        return false;
    }
    // The preset-hosting product can't use another instrument's preset directly: it is converted
    // into slot 1 and keeps its mode.
    if (PresetUtils::GetCurrentInstrumentId() == PresetUtils::kPresetHostRow &&
        ioPreset.mId.mInstrumentId != PresetUtils::kPresetHostRow)
        ioPreset.ConvertPresetToPatchyardSlot(1, ioPreset.mId.mMode);
    // Comes after the conversion, so it works on the preset in its final form, converted or not.
    PresetUtils::UpdateDeprecatedTypeNames(ioPreset);
    return true;
}

bool IParametersModifier::LoadFactoryInitPreset()
{
    // The search gives a path relative to the presets folder, so the same folder must be passed to
    // the read below.
    const std::string path = FindInitPresetPath(PresetUtils::kThisProductName, PresetUtils::GetPresetsFolder(),
                                                PresetUtils::GetFeaturedPresetsFileName());
    return ReadInitPreset(path, PresetUtils::GetPresetsFolder(), mInitPreset);
}

} // namespace WrapperLib
} // namespace Corvane
