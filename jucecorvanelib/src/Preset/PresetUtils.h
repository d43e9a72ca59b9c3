#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The product table behind instrument ids, the lists that seed the preset browser's filters, the
// preset folder layout and the small helpers of the preset code. Every table is built once and
// read-only afterwards, so the functions may be called from any thread.
namespace Corvane {
namespace JuceCorvaneLib {

class PresetData;
class PresetDataId;

namespace PresetUtils {

struct SProductRow
{
    const char* mDisplayName;
    int mVersion;
    const char* mProductId;
    int mCategory;
    const char* mNameSuffix;
};

constexpr unsigned kProductCount = 34;
constexpr int kPresetHostRow = 1;
constexpr const char* kThisProductName = "Tolva-Pre";
// The version a preset of this product records.
constexpr const char* kThisProductVersion = "1.1.0.388";

// Row = instrument id. Fixed by other code: 0 (none), 1 (the preset-hosting product), 30 (this
// product), the effects 24 and 29-33, the piano editions 16 and 28, the variation rows 6, 16, 17,
// 26 and 28 and the child layouts 4, 7, 13 and 26.
inline constexpr std::array<SProductRow, kProductCount> kProductTable{{
    {"", 0, "", 0, ""},
    {"Patchyard", 3, "patchyard", 4, " "},
    {"Synth A", 1, "syntha", 1, " V"},
    {"Synth B", 1, "synthb", 1, " V"},
    {"Synth C", 1, "synthc", 1, " V"},
    {"Organ A", 1, "organa", 3, " V"},
    {"Synth D", 2, "synthd", 1, " V"},
    {"Synth E", 1, "synthe", 1, " V"},
    {"Piano A", 1, "pianoa", 2, " V"},
    {"Synth F", 1, "synthf", 1, " V"},
    {"Organ B", 1, "organb", 3, " V"},
    {"Synth G", 1, "synthg", 1, " V"},
    {"Synth H", 1, "synthh", 1, " V"},
    {"Synth I", 1, "synthi", 1, " V"},
    {"Piano B", 1, "pianob", 2, " V"},
    {"Synth J", 1, "synthj", 1, " V"},
    {"Piano C", 1, "pianoc", 2, " V"},
    {"Organ C", 1, "organc", 3, " V"},
    {"Synth K", 1, "synthk", 1, " V"},
    {"Synth L", 1, "synthl", 1, ""},
    {"Instrument A", 0, "instrumenta", 0, " V"},
    {"Synth M", 1, "synthm", 1, ""},
    {"Piano D", 1, "pianod", 2, ""},
    {"Synth N", 1, "synthn", 1, " V"},
    {"Effect A", 1, "effecta", 0, ""},
    {"Test Instrument", 1, "testinstrument", 1, " V"},
    {"Synth O", 1, "syntho", 1, " V"},
    {"Test Effect", 1, "testeffect", 0, ""},
    {"Piano C", 2, "pianoc", 2, " V"},
    {"Effect B", 1, "effectb", 0, ""},
    {"Tolva-Pre", 1, "Tolva", 0, ""},
    {"Effect C", 1, "effectc", 0, ""},
    {"Effect D", 1, "effectd", 0, ""},
    {"Effect E", 1, "effecte", 0, ""},
}};

// Display name, suffix and, from version 2 on, the version; empty for row 0 and beyond the table.
inline std::string GetProductName(unsigned inRow)
{
    if (inRow == 0 || inRow >= kProductCount)
        return std::string();
    const SProductRow& row = kProductTable[inRow];
    std::string name = std::string(row.mDisplayName) + row.mNameSuffix;
    if (row.mVersion >= 2)
        name += std::to_string(row.mVersion);
    return name;
}

// The lowest row whose full product name is inName; 0 when none.
inline int GetInstrumentIdFromProductName(const std::string& inName)
{
    for (unsigned row = 0; row < kProductCount; ++row)
        if (GetProductName(row) == inName)
            return static_cast<int>(row);
    return 0;
}

// The row of the running product (1 means the preset-hosting product). Not cached.
int GetCurrentInstrumentId();
// Lets another row of the table stand for the running product, for the code that serves only
// that product (tests of the preset-hosting product's steps); 0 gives this product its row back.
void SetRunningProductRow(int inRow);

std::string GetInstrumentName(unsigned inInstrumentId);
std::string GetInstrumentSuffix(unsigned inInstrumentId);
std::string GetInstrumentProductId(unsigned inInstrumentId);
unsigned GetInstrumentVersion(unsigned inInstrumentId);
int GetInstrumentCategory(unsigned inInstrumentId);
// "" above 4.
std::string GetInstrumentCategoryName(unsigned inCategory);
// The category name of a row (category 0 beyond the table).
std::string GetInstrumentCategoryNameOf(unsigned inInstrumentId);
// The lowest row whose display name is inName; 0 when none.
int GetInstrumentIdFromName(const std::string& inName);

bool IsCurrentInstrumentAnEffect();
// The same question under the name the preset database uses.
inline bool IsCurrentProductEffect()
{
    return IsCurrentInstrumentAnEffect();
}
std::array<int, 6> GetEffectInstrumentIds();

std::int64_t GetTimeInSeconds();
std::string ToString(unsigned inValue);
std::string GetFeaturedPresetsFileName();

// ---- lists of the preset browser's filters

extern const std::array<std::string, 5> kInstrumentCategoryNames;
extern const std::vector<std::string> kPresetTypes;
extern const std::array<std::vector<std::string>, 5> kPresetTypesByCategory;
extern const std::string kFirstCharacteristic;
extern const std::vector<std::string> kPresetCharacteristics;
extern const std::array<std::vector<std::string>, 5> kPresetCharacteristicsByCategory;

struct SVariations
{
    // The preset value whose normalised value selects the variation.
    std::string parameterName;
    std::vector<std::string> variationNames;
    // One browser entry per variation instead of one per instrument.
    bool listVariations = false;
};
extern const std::map<unsigned, SVariations> kInstrumentVariations;

// Deprecated preset type names and their current names.
extern const std::map<std::string, std::string> kRenamedPresetTypes;
// Legacy editions and the edition that replaces them.
extern const std::map<int, int> kInstrumentIdReplacements;
// The same table under the name the preset database uses.
extern const std::map<int, int>& kPairedInstruments;
// Row -> (old version, new version): a product renamed from "<name> <old>" to "<name> <new>",
// whose old name may still stand in the paths of playlist files.
extern const std::map<unsigned, std::pair<unsigned, unsigned>> sInstrumentVersionRenames;

// ---- text constants of the preset unit

constexpr const char* kFactoryFolderName = "Factory";
constexpr const char* kUserFolderName = "User";
constexpr const char* kFactoryEditFolderName = "FactoryEdit";
constexpr const char* kNewMultiName = "New Multi";
constexpr const char* kSampleDurationKey = "SampleDuration";
constexpr const char* kModifiedMarker = "*";
constexpr const char* kPresetLoaderTag = "presetloader";
constexpr const char* kPresetMultiLoaderTag = "presetmultiloader";
constexpr const char* kPresetLoaderModeAttribute = "mode";
constexpr const char* kDisplayPresetNameAttribute = "display-preset-name";
constexpr const char* kDisplayMultiChildAttribute = "display-multi-child";
constexpr const char* kNbChildAttribute = "nb-child";
constexpr const char* kSingleTypeAttribute = "single-type";
constexpr const char* kResetPresetNameAttribute = "reset-preset-name";
constexpr const char* kOpenPopupSignal = "PresetLoader_OpenPopup";
constexpr const char* kPresetNameHoveredSignal = "CurrentPresetNameHovered";
constexpr const char* kChildrenStateChangedSignal = "Children_State_Changed";
constexpr const char* kGroupPresetNameSignal = "CurrentGroupChanged_PresetName";
constexpr const char* kGroupIdSignal = "CurrentGroupChanged_Id";
constexpr const char* kSingleWasResetSignal = "SingleWasReset";
constexpr const char* kPresetChangedSignal = "presetchanged";
constexpr const char* kPresetModifiedSignal = "presetmodified";
constexpr const char* kEditPreviousGroupSlot = "EditPreviousGroup";
constexpr const char* kEditNextGroupSlot = "EditNextGroup";
constexpr const char* kSetSingleNameSlot = "SetSingleName";
constexpr const char* kAllPacksEntry = "ALL PACKS";
constexpr const char* kAllTypesEntry = "ALL TYPES";
constexpr const char* kFilterEntry = "FILTER";
extern const std::map<std::string, int> kPresetLoaderModes;

// ---- Single and Multi layouts

// The browser's preset-mode rule of a row: 1 (Multi presets only) for row 26, 2 (no rule) otherwise.
int GetPresetModeFilter(int inInstrumentId);
// Number of children of an instrument's presets (layout = instrument id).
int GetSlotCount(int inLayout);
// Name prefix and display label of slot inSlot for a layout.
std::pair<std::string, std::string> GetSlotNames(int inSlot, int inLayout);

// Replace a deprecated type name; always true.
bool UpdateDeprecatedTypeName(PresetDataId& ioId);
// The same for the preset and each entry of its children (not the children's own children).
bool UpdateDeprecatedTypeNames(PresetData& ioPreset);

// ---- folders and files

// Program data + "Corvane/Presets", created when missing; "" (nothing created) without an
// absolute program-data folder.
std::string GetPresetsFolder();
// inFolder / "Factory" or "User" / pack / name.
std::string GetPresetFilePath(const PresetDataId& inId, const std::string& inFolder);
// True when a name can be one path component: not empty, ".", "..", and without "/", "\" or NUL.
bool IsValidPathComponent(const std::string& inName);
// The preset layout: presets root / product / "Factory" or "User" / pack / name.
constexpr std::size_t kPresetDepth = 4;
// The one rule for a path read from an outside record (an index row, a playlist, a name given to
// the toolbar): a preset inDepth names below inFolder. The path is taken where it leads when that
// is such a place (a link back into the folder gives the place it leads to: one file, one path);
// else as written, when it is inDepth plain names (no "." or "..") below inFolder or below
// inFolder resolved: a link below the folder is the user's own folder, and the path through it
// is kept, below the resolved folder. "" for anything else (a relative path, one leading outside,
// the folder itself or a folder on the way).
std::string ResolveBelow(const std::string& inFolder, const std::string& inPath, std::size_t inDepth);
// True when inPath, as written, names something strictly below inFolder.
bool IsBelow(const std::string& inFolder, const std::string& inPath);
// True only when the preset file is certainly gone: it is reported missing while the nearest
// folder on its way that is there can be listed. A folder that cannot be read now (permissions, a
// loop of links, an I/O error) or a linked folder whose target is not there (a drive or share not
// mounted) answers false: whatever refers to the preset keeps it until it comes back.
bool IsPresetFileGone(const std::string& inPath);
// False for a name of nothing but dots and spaces (or nothing), which names no preset, pack or
// playlist of its own.
bool IsUsableName(const std::string& inName);
// A usable name that does not start with a dot: the index's scan skips dot files and folders, so a
// preset or bank of such a name would vanish at the next rebuild.
bool IsUsableFileName(const std::string& inName);
// The text without a trailing "_" and number ("Bass_12" and "Bass_12b" give "Bass"); unchanged
// when the part after the last "_" does not begin with a number.
std::string RemoveNumberSuffix(const std::string& inText);
// The stream's bytes from its start; "Failed to read file." on a short read.
std::string ReadWholeStream(std::istream& ioStream);

// ---- folder conversion and the browser's instrument entries

using ConversionTable = std::map<std::string, std::string>;
// The tables the maintenance conversion runs with.
extern const ConversionTable kFactoryConversionTypes;
extern const ConversionTable kFactoryConversionPacks;

void ConvertOnePreset(PresetData& ioPreset, const ConversionTable& inTypes, const ConversionTable& inPacks);
void ConvertFolderToFactory(const std::string& inFolder, const ConversionTable& inTypes,
                            const ConversionTable& inPacks);

struct SInstrumentEntry
{
    std::int32_t mIndex = 0;
    std::string mName;
};
// Throw std::invalid_argument / std::out_of_range for a text that is not a decimal number.
std::int32_t CountVariationEntries(const std::vector<std::string>& inInstrumentIds);
SInstrumentEntry GetInstrumentEntry(const std::vector<std::string>& inInstrumentIds, int inInstrumentId,
                                    int inVariation);
// The same entry under the name the preset database uses.
inline SInstrumentEntry GetVariationNumberAndName(const std::vector<std::string>& inInstrumentIds,
                                                  int inInstrumentId, int inVariation)
{
    return GetInstrumentEntry(inInstrumentIds, inInstrumentId, inVariation);
}

} // namespace PresetUtils
} // namespace JuceCorvaneLib
} // namespace Corvane
