#pragma once

#include "jucecorvanelib/tests/PresetBrowser/PresetBrowserTestSupport.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace test {

// The presets the controller's query tests filter, with fake and with real filter panels; "F"
// marks a factory preset in the expected lists.
struct SQueryRow
{
    const char* mName;
    const char* mPack;
    bool mFactory;
    const char* mType;
    std::vector<std::string> mCharacteristics;
    bool mFavorite = false;
    int mFeatured = 10000;
    bool mHidden = false;
    int mInstrument = 0; // 0: this product
};

inline const std::vector<SQueryRow>& QueryRows()
{
    static const std::vector<SQueryRow> kRows = {
        {"Warm Pad", "Pads", false, "Standard", {"Warm"}, true},
        {"Warm Pad", "Pads", true, "Processed", {"Warm", "Vintage"}},
        {"Rock'n'Roll", "Rock", false, "Standard", {"Bright"}, false, 1},
        {"100% Gain", "Rock", false, "Processed", {}},
        {"Under_Score", "Pads", false, "Standard", {"Bright", "Vintage"}, false, 2},
        {"Hidden One", "Pads", false, "Standard", {"Warm"}, false, 10000, true},
        {"Other Product", "Leads", false, "Standard", {"Warm"}, false, 10000, false, 2},
    };
    return kRows;
}

inline std::string QueryLabel(const PresetDataId& inId) { return inId.mName + (inId.mFactory ? " F" : ""); }

// Writes QueryRows() into the controller's index; the file path of each label.
inline std::map<std::string, std::string> SeedQueryRows(PresetBrowserController& ioController, const PresetTree& inTree)
{
    std::map<std::string, std::string> paths;
    for (const SQueryRow& row : QueryRows())
    {
        PresetDataId id;
        id.mName = row.mName;
        id.mPack = row.mPack;
        id.mFactory = row.mFactory;
        id.mType = row.mType;
        id.mSoundDesigner = "Tester";
        id.mCharacteristics = row.mCharacteristics;
        id.mFavorite = row.mFavorite;
        id.mInstrumentId = row.mInstrument ? row.mInstrument : PresetUtils::GetCurrentInstrumentId();
        const std::string path = inTree.Root() + "/" + (row.mFactory ? "F/" : "U/") + row.mPack + "/" + row.mName;
        const std::int64_t key = ioController.UpdatePresetInDatabase(id, path, 1600000000, true);
        EXPECT_GT(key, 0) << row.mName;
        paths[QueryLabel(id)] = path;
        ioController.GetConnection().execute("UPDATE Preset_Id SET featured_idx = ?, hide_in_browser = ? WHERE key_id = ?",
                                             {row.mFeatured, row.mHidden ? 1 : 0, key});
    }
    return paths;
}

inline std::vector<std::string> QueryResultLabels(PresetBrowserController& inController)
{
    std::vector<std::string> labels;
    for (const SPresetEntry& entry : inController.GetModel().mRows)
        labels.push_back(QueryLabel(entry.mId));
    return labels;
}

// One filter: the panels' selections, the search and the sort, and the rows it must give in order.
struct SQuerySelectionCase
{
    const char* mWhat;
    std::string mSearch;
    std::set<std::string> mPacks, mTypes, mCharacteristics;
    PresetBrowserController::SFilterArgs mArgs;
    std::vector<std::string> mExpected;
};

inline const std::vector<SQuerySelectionCase>& QuerySelectionCases()
{
    using Args = PresetBrowserController::SFilterArgs;
    static const std::vector<std::string> kAll{"100% Gain", "Rock'n'Roll", "Under_Score", "Warm Pad F", "Warm Pad"};
    static const Args kByNameThenType{false, 2, 1, false, 2, false};
    static const std::vector<SQuerySelectionCase> kCases{
        {"nothing selected", "", {}, {}, {}, kByNameThenType, kAll},
        {"quote in the search", "rock'n", {}, {}, {}, kByNameThenType, {"Rock'n'Roll"}},
        {"case-insensitive search", "WARM", {}, {}, {}, kByNameThenType, {"Warm Pad F", "Warm Pad"}},
        {"typed % is a wildcard", "%", {}, {}, {}, kByNameThenType, kAll},
        {"typed _ is a wildcard", "r_ck", {}, {}, {}, kByNameThenType, {"Rock'n'Roll"}},
        {"hostile search", "'; DROP TABLE Preset_Id; --", {}, {}, {}, kByNameThenType, {}},
        {"one pack", "", {"Rock"}, {}, {}, kByNameThenType, {"100% Gain", "Rock'n'Roll"}},
        {"pack and type", "", {"Pads"}, {"Processed"}, {}, kByNameThenType, {"Warm Pad F"}},
        {"two characteristics: both needed", "", {}, {}, {"Warm", "Vintage"}, kByNameThenType, {"Warm Pad F"}},
        {"one characteristic", "", {}, {}, {"Vintage"}, kByNameThenType, {"Under_Score", "Warm Pad F"}},
        {"favourites first", "", {}, {}, {}, Args{true, 2, 1, false, 2, false},
         {"Warm Pad", "100% Gain", "Rock'n'Roll", "Under_Score", "Warm Pad F"}},
        {"featured order", "", {}, {}, {}, Args{false, 2, 6, false, 2, false},
         {"Rock'n'Roll", "Under_Score", "100% Gain", "Warm Pad F", "Warm Pad"}},
        {"featured order, names descending", "", {}, {}, {}, Args{false, 2, 6, true, 2, true},
         {"Rock'n'Roll", "Under_Score", "Warm Pad", "Warm Pad F", "100% Gain"}},
        {"only the preset host's presets", "", {}, {}, {}, Args{false, 1, 1, false, 2, false}, {}},
    };
    return kCases;
}

// What the panels are told after a filter: each panel's own selection is left out of its list.
struct SQueryAvailableCase
{
    std::set<std::string> mPacks, mCharacteristics;
    std::vector<std::string> mAvailablePacks, mAvailableTypes, mAvailableCharacteristics;
};

inline const std::vector<SQueryAvailableCase>& QueryAvailableCases()
{
    static const std::vector<SQueryAvailableCase> kCases{
        {{"Rock"}, {}, {"Pads", "Rock"}, {"Processed", "Standard"}, {"Bright"}},
        // Only the preset with both counts for the characteristics panel; any one of them for the others.
        {{}, {"Vintage", "Warm"}, {"Pads"}, {"Processed", "Standard"}, {"Vintage", "Warm"}},
    };
    return kCases;
}

// The names the panels are filled with: factory packs first; the hidden preset's and other
// products' packs are not offered.
inline const std::vector<std::string> kQueryFilledPacks{"Pads", "Rock"};
inline const std::vector<std::string> kQueryFilledTypes{"Processed", "Standard"};
inline const std::vector<std::string> kQueryFilledCharacteristics{"Bright", "Vintage", "Warm"};

} // namespace test
} // namespace JuceCorvaneLib
} // namespace Corvane
