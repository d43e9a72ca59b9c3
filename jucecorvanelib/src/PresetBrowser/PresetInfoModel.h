#pragma once

#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

class IBrowserPresetManager;
class PresetBrowserController;
struct SPresetInfoChanges;

// The presets the information panel shows, with their merged identity, and the database work of
// its edits: what the panel reads and writes goes through here. Message thread.
class PresetInfoModel
{
public:
    // The merged identity of the shown presets. Texts as the database gives them ("1" for true).
    struct SSelectionInfo
    {
        enum EField : std::size_t
        {
            kName = 0,
            kTypeKey = 1,
            kTypeName = 2,
            kPackKey = 3,
            kPackName = 4,
            kSoundDesigner = 5,
            kInstrumentName = 6,
            kFavourite = 7,
            kFilePath = 8,
            kComment = 9,
            kFieldCount = 10
        };

        void Reset() { *this = SSelectionInfo(); }
        // A field already differing stays so; an empty one takes the value; another value empties
        // it and marks it as differing.
        void Merge(EField inField, const std::string& inValue);
        const std::string& Get(EField inField) const { return mFields[inField]; }
        void Set(EField inField, const std::string& inValue) { mFields[inField] = inValue; }
        bool Differs(EField inField) const { return mDiffers.test(inField); }

        std::array<std::string, kFieldCount> mFields;
        // Database keys (decimal texts) of the shown presets, in the info query's order.
        std::vector<std::string> mKeys;
        // At least one shown preset lies in a factory pack.
        bool mFactory = false;
        std::bitset<kFieldCount> mDiffers;
    };

    // Throws the manager's error when it has no browser controller.
    explicit PresetInfoModel(IBrowserPresetManager& inManager);

    // The presets of these result rows; rows outside the results are skipped. Nothing changes for
    // no row or no results.
    void LoadSelection(const std::vector<int>& inRows);
    // The presets of these keys, none of them when empty.
    void LoadKeys(const std::vector<std::int64_t>& inKeys);
    // Shows a record of no preset of the database (read-only).
    void SetInfo(const SSelectionInfo& inInfo) { mInfo = inInfo; }

    // The distinct characteristics of every shown preset, or of the one at inIndex when it is a
    // valid index, by name.
    std::vector<std::string> GetSelectionCharacteristics(int inIndex = -1);
    // One preset gets exactly the selected names; several get their own names changed by the log.
    void ApplyCharacteristics(const std::vector<std::string>& inSelected,
                              const std::vector<std::pair<std::string, bool>>& inChangeLog);
    // Adds a pack of this mode's kind (factory in sound-design mode) or a type unless it exists;
    // its key, "" for an empty name or another table.
    std::string AddNewComboValue(const std::string& inTable, const std::string& inName);
    // The pack of this name and of the running mode's kind (factory in sound-design mode).
    std::string GetPackKey(const std::string& inName);
    std::string GetTypeKey(const std::string& inName);
    // Writes the changes to every shown preset (the comment only when it was edited and
    // ShouldWriteComment agrees; without a favourite each keeps its mark); false when one of
    // them could not be written.
    bool UpdatePresets(const SPresetInfoChanges& inChanges, bool inCommentEdited, bool inCharacteristicsWritten);
    // False when a preset could not be deleted (it stays).
    bool DeleteSelectedPresets();
    // Sound-design mode, or no factory preset shown.
    bool IsEditable() const;
    void SetSelectionFavorite(bool inFavourite);
    // One preset, or a non-empty comment: an emptied comment is not spread over several presets.
    bool ShouldWriteComment(const SPresetInfoChanges& inChanges) const;
    std::size_t GetSelectionCount() const { return mInfo.mKeys.size(); }
    void RemoveUnusedValues();

    const SSelectionInfo& GetInfo() const { return mInfo; }
    SPresetEntry GetSelectedEntry() const;
    PresetBrowserController& GetController() const { return *mController; }

private:
    PresetBrowserController* mController;
    SSelectionInfo mInfo;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
