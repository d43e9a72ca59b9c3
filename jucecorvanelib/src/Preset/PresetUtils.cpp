/*
 * Answers questions about products by row number, holds the lists behind the preset filters, and
 * builds, checks and converts preset paths and files. The field getters share one bounds-checked
 * row accessor, and the path checks share one name-by-name comparison of folder and path. Folder
 * conversion loads the presets, rewrites their ids through lookup tables and then saves them. The
 * one variable here that changes after start-up is the atomic running row, which
 * GetCurrentInstrumentId reads. Some lists copy earlier ones, so their order of definition
 * matters.
 */
#include "jucecorvanelib/src/Preset/PresetUtils.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"
#include "platform/PlatformPaths.h"

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <dirent.h>
#include <sys/stat.h>

namespace Corvane {
namespace JuceCorvaneLib {
namespace PresetUtils {

namespace {

// The bounds check of the field getters: 33 is the last row, 34 gives null, and a negative id
// converted to unsigned lies far beyond the table, so it gives null too.
const SProductRow* Row(unsigned inInstrumentId)
{
    return inInstrumentId < kProductCount ? &kProductTable[inInstrumentId] : nullptr;
}

bool IsFolder(const std::string& inPath)
{
    // stat follows links, so a link to a folder counts as a folder; a path that cannot be looked
    // at counts as none.
    struct stat info{};
    return stat(inPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The names of inPath after those of inFolder, as written; false when inPath does not begin with
// inFolder's names.
bool NamesBelow(const std::filesystem::path& inFolder, const std::filesystem::path& inPath,
                std::vector<std::filesystem::path>& outNames)
{
    // Cleared first, so that a false result leaves no names of an earlier call: ResolveBelow
    // reuses one vector for several calls.
    outNames.clear();
    auto at = inPath.begin();
    for (const std::filesystem::path& name : inFolder)
    {
        // A folder written with a trailing "/" ends in an empty name, which inPath need not have
        // at that place.
        if (name.empty())
            continue;
        // Whole names are compared, so "/p/Presets2/X" is not below "/p/Presets", as a test of the
        // text's beginning would claim.
        if (at == inPath.end() || *at != name)
            return false;
        ++at;
    }
    outNames.assign(at, inPath.end());
    return true;
}

std::string Lookup(const ConversionTable& inTable, const std::string& inText)
{
    // An empty key matches any text, and as the map is sorted it comes first and hides the other
    // entries. A text without an entry comes back unchanged, and a found value is not looked up
    // again.
    for (const auto& [key, value] : inTable)
        if (key.empty() || key == inText)
            return value;
    return inText;
}

std::set<int> InstrumentSet(const std::vector<std::string>& inInstrumentIds)
{
    // Row 0 is in the set whatever the caller passes. The set sorts and drops duplicates: {"16",
    // "6", "6"} gives 0, 6, 16, and GetInstrumentEntry needs that ascending order. std::stoi
    // throws for a text that does not begin with a number or does not fit an int.
    std::set<int> rows{0};
    for (const std::string& text : inInstrumentIds)
        rows.insert(std::stoi(text));
    return rows;
}

// Null means the instrument has a single entry, either because it has no variations or because
// they are not listed one by one.
const SVariations* ListedVariations(int inInstrumentId)
{
    if (inInstrumentId < 0)
        return nullptr;
    const auto found = kInstrumentVariations.find(static_cast<unsigned>(inInstrumentId));
    if (found == kInstrumentVariations.end() || !found->second.listVariations)
        return nullptr;
    return &found->second;
}

// Row 16 gives 3, one for each piano model; row 26 gives 1 although it has three names, because
// its listVariations is false.
std::int32_t EntryCount(int inInstrumentId)
{
    const SVariations* variations = ListedVariations(inInstrumentId);
    return variations ? static_cast<std::int32_t>(variations->variationNames.size()) : 1;
}

} // namespace

// ---- product table

std::string GetInstrumentName(unsigned inInstrumentId)
{
    const SProductRow* row = Row(inInstrumentId);
    return row ? row->mDisplayName : "";
}

std::string GetInstrumentSuffix(unsigned inInstrumentId)
{
    const SProductRow* row = Row(inInstrumentId);
    return row ? row->mNameSuffix : "";
}

std::string GetInstrumentProductId(unsigned inInstrumentId)
{
    const SProductRow* row = Row(inInstrumentId);
    return row ? row->mProductId : "";
}

unsigned GetInstrumentVersion(unsigned inInstrumentId)
{
    const SProductRow* row = Row(inInstrumentId);
    return row ? static_cast<unsigned>(row->mVersion) : 0;
}

int GetInstrumentCategory(unsigned inInstrumentId)
{
    const SProductRow* row = Row(inInstrumentId);
    return row ? row->mCategory : 0;
}

std::string GetInstrumentCategoryName(unsigned inCategory)
{
    return inCategory < kInstrumentCategoryNames.size() ? kInstrumentCategoryNames[inCategory] : std::string();
}

std::string GetInstrumentCategoryNameOf(unsigned inInstrumentId)
{
    // at() does not throw as long as the table's categories stay within 0 to 4. A new category
    // needs a name in kInstrumentCategoryNames first.
    return kInstrumentCategoryNames.at(static_cast<std::size_t>(GetInstrumentCategory(inInstrumentId)));
}

int GetInstrumentIdFromName(const std::string& inName)
{
    // Display names are not unique: "Piano C" stands in rows 16 and 28, and this search gives 16.
    // GetInstrumentIdFromProductName tells the two apart, since the suffix and version make row 28
    // "Piano C V2".
    for (unsigned row = 0; row < kProductCount; ++row)
        if (inName == kProductTable[row].mDisplayName)
            return static_cast<int>(row);
    return 0;
}

std::array<int, 6> GetEffectInstrumentIds()
{
    return {24, 29, 30, 31, 32, 33};
}

namespace {
// Read from the index's worker threads too.
std::atomic<int> sRunningProductRow{0};
} // namespace

int GetCurrentInstrumentId()
{
    // Relaxed order is enough because the number stands alone: no other data is handed over
    // between threads with it.
    const int row = sRunningProductRow.load(std::memory_order_relaxed);
    // kThisProductName must equal a full product name of the table. Row 30 gives "Tolva-Pre"
    // because its version is 1; with version 2 the name would become "Tolva-Pre2" and this lookup
    // would return 0.
    return row != 0 ? row : GetInstrumentIdFromProductName(kThisProductName);
}

void SetRunningProductRow(int inRow)
{
    sRunningProductRow.store(inRow, std::memory_order_relaxed);
}

bool IsCurrentInstrumentAnEffect()
{
    // The answer follows SetRunningProductRow: without an override row 30 is an effect, with row 1
    // set it is not.
    const std::array<int, 6> effects = GetEffectInstrumentIds();
    return std::find(effects.begin(), effects.end(), GetCurrentInstrumentId()) != effects.end();
}

std::int64_t GetTimeInSeconds()
{
    const auto now = std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
    return static_cast<std::int64_t>(now.time_since_epoch().count() / 1000000);
}

std::string ToString(unsigned inValue)
{
    return std::to_string(inValue);
}

std::string GetFeaturedPresetsFileName()
{
    return "presets.featured.xml";
}

// ---- lists

const std::array<std::string, 5> kInstrumentCategoryNames = {"All", "Synths", "Pianos", "Organs", "Multi"};

const std::vector<std::string> kPresetTypes = {"Bass",       "Brass",    "Keys", "Lead",    "Organ",   "Pad",
                                               "Percussion", "Sequence", "SFX",  "Strings", "Template"};

namespace {
const std::vector<std::string> kKeyboardTypes = {"Standard", "Processed", "Experimental"};
} // namespace

// The index is the category, in the order of kInstrumentCategoryNames. The entries are copies made
// at start-up, so kPresetTypes and kKeyboardTypes have to be defined above.
const std::array<std::vector<std::string>, 5> kPresetTypesByCategory = {
    std::vector<std::string>(), kPresetTypes, kKeyboardTypes, kKeyboardTypes, kPresetTypes};

// The same text heads kPresetCharacteristics but is written out twice, so a change has to be made
// in both places.
const std::string kFirstCharacteristic = "Vintage Factory";

const std::vector<std::string> kPresetCharacteristics = {
    "Vintage Factory", "Acid",  "Aggressive", "Ambient", "Bizarre", "Bright",  "Complex", "Dark",
    "Digital",         "Ensemble", "Evolving", "FM",   "Funky",   "Hard",    "Initial", "Long",
    "Noise",           "Quiet", "Short",      "Simple",  "Soft",    "Soundtrack", "Multi/Split"};

const std::array<std::vector<std::string>, 5> kPresetCharacteristicsByCategory = {
    std::vector<std::string>(),
    kPresetCharacteristics,
    {"Ambient", "Amp", "Bizarre", "Bright", "Clean", "Dark", "Mellow", "Overdrive", "Phase", "Thin", "Vibrato", "Wah"},
    {"Additive", "Amp", "Bright", "Dark", "Leslie", "Long Release", "Overdrive", "Phase", "Pop/Rock", "Reverb",
     "Sequence", "Thin", "Vibrato"},
    kPresetCharacteristics};

// The key is the instrument's row, and a name's position is the variation number that
// GetInstrumentEntry takes. Reordering names therefore changes what a given number means; a row
// missing here counts as one entry.
const std::map<unsigned, SVariations> kInstrumentVariations = {
    {0, {"", {"Undefined"}, false}},
    {6, {"Model", {"Model A", "Model B"}, true}},
    {16, {"Piano Model", {"Grand", "Upright", "Electric"}, true}},
    {17, {"Organ Model", {"Tonewheel", "Transistor"}, true}},
    {26, {"Voice Model", {"Mode A", "Mode B", "Mode C"}, false}},
    {28, {"Piano Model", {"Grand", "Upright", "Electric"}, true}},
    {29, {"Variations", {"Stereo", "Mono"}, false}},
    {30, {"Variations", {"Stereo", "Mono"}, false}},
    {33, {"Variations", {"Stereo", "Mono"}, false}},
};

const std::map<std::string, std::string> kRenamedPresetTypes = {{"Percussive", "Percussion"}};

// Rows 16 and 28 are both "Piano C", with versions 1 and 2.
const std::map<int, int> kInstrumentIdReplacements = {{16, 28}};
const std::map<int, int>& kPairedInstruments = kInstrumentIdReplacements;

const std::map<unsigned, std::pair<unsigned, unsigned>> sInstrumentVersionRenames = {{kPresetHostRow, {2, 3}}};

const std::map<std::string, int> kPresetLoaderModes = {{"single", 0}, {"multi", 1}, {"all", 2}};

// Keys match the whole text including case, so "FX" becomes "SFX" while "fx" stays.
const ConversionTable kFactoryConversionTypes = {
    {"Basses", "Bass"},     {"Chord", "Chords"},        {"Keybaords", "Keyboards"}, {"Keyboards", "Keys"},
    {"Leads", "Lead"},      {"Pads", "Pad"},            {"Atmospheres", "Pad"},     {"Multis", "_Multis_"},
    {"Multi", "_Multis_"},  {"Percussion", "Percussive"}, {"Percussives", "Percussive"}, {"FX", "SFX"},
    {"EFX", "SFX"}};

const ConversionTable kFactoryConversionPacks = {
    {"Designer A", "Ambient Soundscapes"}, {"Designer B", "Ambient Soundscapes"},
    {"Designer C", "Ambient Soundscapes"}, {"Designer D", "Ambient Soundscapes"},
    {"Designer E", "Ambient Soundscapes"}};

// ---- Single and Multi layouts

int GetPresetModeFilter(int inInstrumentId)
{
    return inInstrumentId == 26 ? 1 : 2;
}

int GetSlotCount(int inLayout)
{
    switch (inLayout)
    {
    case 1:
    case 7:
        return 2;
    case 13:
        return 12;
    case 26:
        return 10;
    default:
        return 0;
    }
}

std::pair<std::string, std::string> GetSlotNames(int inSlot, int inLayout)
{
    // Prefixes count slots from 0, while the labels of layouts 4, 13 and 26 count from 1: slot 0
    // of layout 13 gives "Voice0_" and "Voice 1". Layout 1 uses the slot number in both, so its
    // slot 1 is "Part 1" and its slot 0 has no names.
    const std::string number = std::to_string(inSlot);
    const std::string next = std::to_string(inSlot + 1);
    switch (inLayout)
    {
    case 1:
        if (inSlot == 0)
            return {};
        return {"_Slot" + number + "_", "Part " + number};
    case 4:
        return {"Patch" + number + "_", "Patch " + next};
    case 7:
        return {"PROG" + number + "_", inSlot == 0 ? "Upper" : "Lower"};
    case 13:
    case 26:
        return {"Voice" + number + "_", "Voice " + next};
    default:
        return {};
    }
}

bool UpdateDeprecatedTypeName(PresetDataId& ioId)
{
    const auto found = kRenamedPresetTypes.find(ioId.mType);
    if (found != kRenamedPresetTypes.end())
        ioId.mType = found->second;
    return true;
}

bool UpdateDeprecatedTypeNames(PresetData& ioPreset)
{
    UpdateDeprecatedTypeName(ioPreset.mId);
    for (PresetDataId& child : ioPreset.mChildren)
        UpdateDeprecatedTypeName(child);
    return true;
}

// ---- folders and files

std::string GetPresetsFolder()
{
    const std::string data = CSingleton<Resources>::getInstance()->GetProgramDataPath();
    // A relative path would put the presets below whatever the working directory happens to be, so
    // it is refused like an empty one.
    if (data.empty() || data.front() != '/')
    {
        presetlog::Log("description", kLogError, "No program data folder: presets folder not available");
        return std::string();
    }
    const std::string root = data + "/Corvane/Presets";
    // Creation is tried only when the folder is not there yet. A failure is logged but the path is
    // still returned, so a non-empty result does not prove that the folder exists.
    if (!IsFolder(root) && !Platform::CreateFolders(root))
        presetlog::Log("description", kLogError, "Could not create the presets folder ", root);
    presetlog::Log("description", kLogInfo, "[CONF] Presets located on ", root);
    return root;
}

std::string GetPresetFilePath(const PresetDataId& inId, const std::string& inFolder)
{
    std::string path = inFolder;
    for (const std::string& component : {std::string(inId.mFactory ? kFactoryFolderName : kUserFolderName),
                                         inId.mPack, inId.mName})
    {
        // An empty part is left out together with its separator: a user id with pack "Mine" and no
        // name gives "<folder>/User/Mine", the pack's folder.
        if (component.empty())
            continue;
        if (!path.empty() && path.back() != '/')
            path += '/';
        path += component;
    }
    return path;
}

bool IsValidPathComponent(const std::string& inName)
{
    // The explicit length 3 brings the NUL into the searched set; a plain literal would end before
    // it.
    return !inName.empty() && inName != "." && inName != ".." && inName.find_first_of(std::string("/\\\0", 3)) ==
                                                                     std::string::npos;
}

std::string ResolveBelow(const std::string& inFolder, const std::string& inPath, std::size_t inDepth)
{
    namespace fs = std::filesystem;
    const fs::path path(inPath);
    if (inFolder.empty() || !path.is_absolute())
        return std::string();
    std::error_code error;
    // The folder is kept in two forms, as written and with its links resolved, because inPath may
    // have been recorded with either.
    const fs::path written = fs::path(inFolder).lexically_normal();
    const fs::path folder = fs::weakly_canonical(written, error);
    if (error)
        return std::string();
    // Where the path leads, when that is a place of the folder: a link back into it or another
    // way to the same folder gives one path for one file.
    std::vector<fs::path> names;
    // With "/p" a link to "/data", "/p/X/User/Mine/Lead" at depth 4 below "/p" comes back as
    // "/data/X/User/Mine/Lead". If "Mine" is itself a link to "/own", the target "/own/Lead" is
    // not below "/data", and the steps after this one handle the path as written.
    const fs::path target = fs::weakly_canonical(path, error);
    if (!error && NamesBelow(folder, target, names) && names.size() == inDepth)
        return target.string();
    // Else the path as written, through a link the user made in the folder to a folder of their
    // own: plain names only, since ".." after a link leads where the link's target has its
    // parent, not where the text says.
    if (!NamesBelow(written, path, names) && !NamesBelow(folder, path, names))
        return std::string();
    // The path was not normalised, so these names stand as the caller wrote them. A trailing "/"
    // shows up as an empty last name and is refused too.
    if (names.size() != inDepth || std::any_of(names.begin(), names.end(), [](const fs::path& inName) {
            return inName.empty() || inName == "." || inName == "..";
        }))
        return std::string();
    // Rebuilt on the resolved folder, so that both ways of writing the folder give the same text
    // for the same preset.
    fs::path below = folder;
    for (const fs::path& name : names)
        below /= name;
    return below.string();
}

bool IsBelow(const std::string& inFolder, const std::string& inPath)
{
    // Only text is compared and no link is followed. The folder itself is not below itself: "/p/"
    // against "/p" leaves just an empty name, which does not count.
    std::vector<std::filesystem::path> names;
    return !inFolder.empty() && NamesBelow(std::filesystem::path(inFolder).lexically_normal(), inPath, names) &&
           std::any_of(names.begin(), names.end(), [](const std::filesystem::path& inName) { return !inName.empty(); });
}

bool IsPresetFileGone(const std::string& inPath)
{
    struct stat info{};
    // errno is valid only directly after the failed stat, which the order of the tests ensures.
    // Errors other than a missing name or a non-folder on the way prove nothing about the file.
    if (inPath.empty() || ::stat(inPath.c_str(), &info) == 0 || (errno != ENOENT && errno != ENOTDIR))
        return false;
    // Up to the nearest name that is there: a folder that can be listed answers for what it lacks;
    // a link whose target is not there (a drive or share not mounted) or a name that cannot be
    // looked at (no permission, a loop of links, an I/O error) answers for nothing.
    for (std::filesystem::path missing(inPath);; missing = missing.parent_path())
    {
        // lstat looks at the link itself, where stat would report a link with a missing target as
        // absent. With "Mine" deleted, ".../User/Mine/Lead" climbs past "Lead" and "Mine" to
        // "User", and the answer is true if "User" can be listed.
        if (::lstat(missing.c_str(), &info) == 0)
        {
            if (S_ISLNK(info.st_mode))
                return false;
            // A plain file where a folder should be can hold nothing below it.
            if (!S_ISDIR(info.st_mode))
                return true;
            // Opened only to learn whether listing is possible, and closed at once.
            DIR* folder = ::opendir(missing.c_str());
            if (folder)
                ::closedir(folder);
            return folder != nullptr;
        }
        // The root and the empty path are their own parents, which ends the climb for absolute and
        // relative paths.
        if ((errno != ENOENT && errno != ENOTDIR) || missing == missing.parent_path())
            return false;
    }
}

bool IsUsableName(const std::string& inName)
{
    return inName.find_first_not_of(". ") != std::string::npos;
}

bool IsUsableFileName(const std::string& inName)
{
    // IsUsableName has to come first: it rejects the empty name, on which front() would be
    // undefined.
    return IsUsableName(inName) && inName.front() != '.';
}

std::string RemoveNumberSuffix(const std::string& inText)
{
    const std::size_t underscore = inText.rfind('_');
    const std::string suffix = underscore == std::string::npos ? inText : inText.substr(underscore + 1);
    try
    {
        // Only success matters, not the value. std::logic_error covers both exceptions of
        // std::stoi, so a number too large for an int also leaves the text whole. Just the last
        // number goes: "Pad_1_2" gives "Pad_1".
        static_cast<void>(std::stoi(suffix));
    }
    catch (const std::logic_error&)
    {
        return inText;
    }
    return underscore == std::string::npos ? inText : inText.substr(0, underscore);
}

std::string ReadWholeStream(std::istream& ioStream)
{
    ioStream.seekg(0, std::ios::end);
    // tellg gives -1 on a failed stream, which the size test below treats like an empty one.
    const std::streamoff size = ioStream.tellg();
    ioStream.seekg(0, std::ios::beg);
    if (size < 1)
        return std::string();
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!ioStream)
        return bytes;
    constexpr std::size_t kPiece = 8192;
    for (std::size_t at = 0; at < bytes.size() && ioStream; at += kPiece)
    {
        // The last piece is cut to what is left: 20000 bytes are read as 8192, 8192 and 3616.
        // Asking for more would run past the buffer and make a complete read look short.
        const std::size_t piece = std::min(kPiece, bytes.size() - at);
        ioStream.read(bytes.data() + at, static_cast<std::streamsize>(piece));
        if (static_cast<std::size_t>(ioStream.gcount()) < piece)
            throw std::runtime_error("Failed to read file.");
    }
    return bytes;
}

// ---- folder conversion and instrument entries

void ConvertOnePreset(PresetData& ioPreset, const ConversionTable& inTypes, const ConversionTable& inPacks)
{
    // Taken before the id changes, as the log line shows both forms.
    const std::string before = ioPreset.mId.ToString();
    ioPreset.mId.mFactory = true;
    for (PresetDataId& child : ioPreset.mChildren)
        child.mFactory = true;
    ioPreset.mId.mType = Lookup(inTypes, ioPreset.mId.mType);
    ioPreset.mId.mPack = Lookup(inPacks, ioPreset.mId.mPack);
    for (PresetDataId& child : ioPreset.mChildren)
        child.mPack = Lookup(inPacks, child.mPack);
    presetlog::LogAt("common", kLogError, __FILE__, __LINE__, "ConvertOnePreset", "Convert file ", before, " to  ",
                     ioPreset.mId.ToString());
}

void ConvertFolderToFactory(const std::string& inFolder, const ConversionTable& inTypes,
                            const ConversionTable& inPacks)
{
    namespace fs = std::filesystem;
    std::vector<PresetData> presets;
    std::error_code error;
    // An error while walking ends the loop without an exception, and the presets read up to then
    // are still converted.
    for (fs::recursive_directory_iterator it(inFolder, error), end; !error && it != end; it.increment(error))
    {
        // An error set here does not end the walk, because increment() overwrites it before the
        // loop tests it again.
        if (!it->is_regular_file(error))
            continue;
        const fs::path path = it->path();
        PresetData preset;
        if (ReadPresetFile(path.string(), preset, true, true))
            presets.push_back(std::move(preset));
        else
            PRESET_LOG_AT(kLogError, "ConvertFolderToFactory", "Invalid preset : could not read data ",
                          presetlog::Quoted(path.parent_path().filename().string()), " ",
                          presetlog::Quoted(path.stem().string()));
    }
    // A trailing "/" has to go first, since parent_path() would only strip the slash:
    // "/a/Product/" must give the target "/a", not "/a/Product".
    fs::path folder = fs::path(inFolder).lexically_normal();
    if (!folder.has_filename())
        folder = folder.parent_path();
    const std::string target = folder.parent_path().string();
    // Saving starts only after the walk has ended, because it is unspecified whether a directory
    // iterator reports files added meanwhile.
    for (PresetData& preset : presets)
    {
        ConvertOnePreset(preset, inTypes, inPacks);
        SaveToFile(preset, target);
    }
}

std::int32_t CountVariationEntries(const std::vector<std::string>& inInstrumentIds)
{
    // {"2", "6", "16"} counts 1 for row 0, 1 for row 2, 2 for row 6 and 3 for row 16, which makes
    // 7.
    std::int32_t count = 0;
    for (int row : InstrumentSet(inInstrumentIds))
        count += EntryCount(row);
    return count;
}

SInstrumentEntry GetInstrumentEntry(const std::vector<std::string>& inInstrumentIds, int inInstrumentId,
                                    int inVariation)
{
    const std::set<int> rows = InstrumentSet(inInstrumentIds);
    // An instrument outside the list gives index 0 and an empty name; index 0 alone is also row
    // 0's place, so the name tells them apart.
    if (rows.count(inInstrumentId) == 0)
        return {};
    SInstrumentEntry entry;
    for (int row : rows)
    {
        if (row == inInstrumentId)
            break;
        // Sums the entries of the lower rows. For {"6", "16"}, instrument 16 and variation 1, rows
        // 0 and 6 give 1 + 2 = 3, and the variation makes it 4 with the name "Upright".
        entry.mIndex += EntryCount(row);
    }
    entry.mName = GetInstrumentName(static_cast<unsigned>(inInstrumentId));
    const SVariations* variations = ListedVariations(inInstrumentId);
    // A variation out of range, or an instrument whose variations are not listed, keeps the
    // instrument's own name and its first index.
    if (variations && inVariation >= 0 && static_cast<std::size_t>(inVariation) < variations->variationNames.size())
    {
        entry.mName = variations->variationNames[static_cast<std::size_t>(inVariation)];
        entry.mIndex += inVariation;
    }
    return entry;
}

} // namespace PresetUtils
} // namespace JuceCorvaneLib
} // namespace Corvane
