/*
 * Loads chosen presets from the browser database, merges their columns into one record and applies
 * edits of that record to each loaded preset. LoadSelection turns result rows into keys and
 * LoadKeys queries them, filling the key list in mInfo that the characteristics, update, delete
 * and favourite methods then work on. A load therefore has to come before those calls, and the
 * edits here do not change mInfo themselves. Reads go straight to the controller's connection,
 * while writes go through the controller's own methods.
 */
#include "jucecorvanelib/src/PresetBrowser/PresetInfoModel.h"

#include "jucecorvanelib/src/PresetBrowser/IBrowserPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include <algorithm>
#include <map>
#include <set>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

using SInfo = PresetInfoModel::SSelectionInfo;

// The keys are the database's own integers, written back as decimal texts: nothing typed by a
// user reaches the statement text.
std::string KeyList(const std::vector<std::string>& inKeys)
{
    // Keys 7 and 12 give "7, 12". std::stoll throws on text that does not start with a number;
    // both callers return early when they have no keys, so the IN list is not left empty.
    std::string list;
    for (const std::string& key : inKeys)
        list += (list.empty() ? "" : ", ") + std::to_string(std::stoll(key));
    return list;
}

} // namespace

void PresetInfoModel::SSelectionInfo::Merge(EField inField, const std::string& inValue)
{
    // The flag is tested first because a differing field is stored as empty: merging A, B, A
    // clears the field at B, and without the flag the third value would fill it again.
    if (mDiffers.test(inField) || mFields[inField] == inValue)
        return;
    if (mFields[inField].empty())
    {
        mFields[inField] = inValue;
        return;
    }
    mFields[inField].clear();
    mDiffers.set(inField);
}

// Only the controller's address is kept, so the controller has to outlive this model.
PresetInfoModel::PresetInfoModel(IBrowserPresetManager& inManager) : mController(&inManager.GetPresetBrowserController()) {}

void PresetInfoModel::LoadSelection(const std::vector<int>& inRows)
{
    const std::vector<SPresetEntry>& rows = mController->GetModel().mRows;
    // Returning here keeps the record loaded before. Rows that are all skipped below behave
    // differently: LoadKeys then gets an empty list and clears the record.
    if (inRows.empty() || rows.empty())
        return;
    std::vector<std::int64_t> keys;
    // Key 0 marks an entry without a database row, such as an empty playlist place.
    for (const int row : inRows)
        if (row >= 0 && static_cast<std::size_t>(row) < rows.size() && rows[static_cast<std::size_t>(row)].mKey != 0)
            keys.push_back(rows[static_cast<std::size_t>(row)].mKey);
    LoadKeys(keys);
}

void PresetInfoModel::LoadKeys(const std::vector<std::int64_t>& inKeys)
{
    mInfo.Reset();
    if (inKeys.empty())
        return;
    std::vector<std::string> texts;
    for (const std::int64_t key : inKeys)
        texts.push_back(std::to_string(key));
    const std::string list = KeyList(texts);
    Database& db = mController->GetConnection();
    // The inner joins drop a preset whose type, instrument, designer or pack row is missing, and a
    // key given twice matches once, so mKeys can end up shorter than inKeys. Without ORDER BY its
    // order need not follow inKeys either.
    db.execute("SELECT pi.key_id AS pID, pi.comment AS comment, pi.name AS pName, pi.pack AS pack_id, "
               "i.name AS iName, sd.name AS sdName, pi.type AS type_id, t.name AS tName, pk.name AS pkName, "
               "pi.favorite AS pFav, pi.file_path AS pPath FROM Preset_Id pi "
               "INNER JOIN Types t ON t.key_id = pi.type INNER JOIN Instruments i ON i.key_id = pi.instrument_key "
               "INNER JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer "
               "INNER JOIN Packs pk ON pk.key_id = pi.pack WHERE pi.key_id IN (" +
                   list + ")",
               {}, [this](const DatabaseRow& inRow) {
                   mInfo.mKeys.push_back(inRow.GetText(0));
                   // The order must match the SELECT list: column 0 is the key, so entry 0 here
                   // reads column 1, the comment. Changing one list means changing the other.
                   static constexpr SInfo::EField kColumns[] = {
                       SInfo::kComment,  SInfo::kName,     SInfo::kPackKey,   SInfo::kInstrumentName, SInfo::kSoundDesigner,
                       SInfo::kTypeKey,  SInfo::kTypeName, SInfo::kPackName,  SInfo::kFavourite,      SInfo::kFilePath};
                   for (std::size_t column = 0; column < std::size(kColumns); ++column)
                       mInfo.Merge(kColumns[column], inRow.GetText(static_cast<int>(column) + 1));
               });
    std::vector<std::string> factory;
    db.executeForList("SELECT factory FROM Packs WHERE key_id IN (SELECT DISTINCT pack FROM Preset_Id WHERE key_id IN (" +
                          list + "))",
                      factory);
    mInfo.mFactory = std::find(factory.begin(), factory.end(), "1") != factory.end();
}

std::vector<std::string> PresetInfoModel::GetSelectionCharacteristics(int inIndex)
{
    std::vector<std::string> names;
    if (mInfo.mKeys.empty())
        return names;
    // The index counts within mInfo.mKeys, not within the result rows. Any index outside it, such
    // as the default -1, selects the whole list.
    const bool one = inIndex >= 0 && static_cast<std::size_t>(inIndex) < mInfo.mKeys.size();
    const std::string list = one ? KeyList({mInfo.mKeys[static_cast<std::size_t>(inIndex)]}) : KeyList(mInfo.mKeys);
    mController->GetConnection().executeForList(
        "SELECT DISTINCT c.name FROM Characteristics c INNER JOIN Preset_Characteristics pc ON "
        "pc.characteristic_key = c.key_id WHERE pc.preset_key IN (" +
            list + ") ORDER BY c.name ASC",
        names);
    return names;
}

void PresetInfoModel::ApplyCharacteristics(const std::vector<std::string>& inSelected,
                                           const std::vector<std::pair<std::string, bool>>& inChangeLog)
{
    mController->AddCharacteristics(inSelected);
    if (mInfo.mKeys.size() == 1)
    {
        mController->linkPresetToCharacteristics(inSelected, std::stoll(mInfo.mKeys.front()));
        return;
    }
    // A later log entry for the same name replaces an earlier one, so a name added and then
    // removed counts as removed.
    std::map<std::string, bool> changes;
    for (const auto& change : inChangeLog)
        changes[change.first] = change.second;
    // Each preset keeps its own names apart from the logged changes: with Bright and Warm stored,
    // a log that removes Warm and adds Soft links Bright and Soft. The set keeps an added name
    // that is already present from appearing twice.
    for (std::size_t k = 0; k < mInfo.mKeys.size(); ++k)
    {
        std::set<std::string> names;
        for (const std::string& name : GetSelectionCharacteristics(static_cast<int>(k)))
        {
            const auto change = changes.find(name);
            if (change == changes.end() || change->second)
                names.insert(name);
        }
        for (const auto& change : changes)
            if (change.second)
                names.insert(change.first);
        mController->linkPresetToCharacteristics(std::vector<std::string>(names.begin(), names.end()),
                                                 std::stoll(mInfo.mKeys[k]));
    }
}

std::string PresetInfoModel::AddNewComboValue(const std::string& inTable, const std::string& inName)
{
    if (inName.empty())
        return {};
    if (inTable == "Packs")
        return std::to_string(mController->GetOrAddPack(inName, mController->IsSoundDesignMode()));
    if (inTable == "Types")
        return std::to_string(mController->GetOrAddType(inName));
    return {};
}

std::string PresetInfoModel::GetPackKey(const std::string& inName)
{
    std::string key;
    // The factory flag is part of the match, so a pack of the same name but of the other kind is
    // not returned.
    if (!inName.empty())
        mController->GetConnection().executeForText("SELECT key_id FROM Packs WHERE name = ? AND factory = ?", key,
                                                    {inName, mController->IsSoundDesignMode() ? 1 : 0});
    return key;
}

std::string PresetInfoModel::GetTypeKey(const std::string& inName)
{
    std::string key;
    if (!inName.empty())
        mController->GetConnection().executeForText("SELECT key_id FROM Types WHERE name = ?", key, {inName});
    return key;
}

bool PresetInfoModel::ShouldWriteComment(const SPresetInfoChanges& inChanges) const
{
    // Differing comments merge to an empty field, so with several presets an empty comment does
    // not show that they have none.
    return mInfo.mKeys.size() == 1 || !inChanges.mComment.empty();
}

bool PresetInfoModel::UpdatePresets(const SPresetInfoChanges& inChanges, bool inCommentEdited,
                                    bool inCharacteristicsWritten)
{
    const bool writeComment = inCommentEdited && ShouldWriteComment(inChanges);
    bool written = true;
    for (const std::string& key : mInfo.mKeys)
    {
        // A fresh copy for each preset: the favourite read below would otherwise stay filled in
        // and be written to the presets that follow.
        SPresetInfoChanges changes = inChanges;
        // No favourite given: each preset keeps its own mark.
        if (changes.mFavourite.empty())
            mController->GetConnection().executeForText("SELECT favorite FROM Preset_Id WHERE key_id = ?",
                                                        changes.mFavourite, {std::stoll(key)});
        // updatePreset stands left of &&, so the remaining presets are still written after one has
        // failed.
        written = mController->updatePreset(changes, std::stoll(key), writeComment, inCharacteristicsWritten) && written;
    }
    // These run once after the loop, also when a write returned false, since other presets may
    // have changed.
    mController->RemoveUnusedFilterValues(false);
    mController->UpdateSmartFilledComponents(true);
    mController->OnPlaylistsChanged();
    return written;
}

bool PresetInfoModel::DeleteSelectedPresets()
{
    bool deleted = true;
    for (const std::string& key : mInfo.mKeys)
    {
        const std::int64_t value = std::stoll(key);
        // The path is fetched before DeletePreset runs, as its argument. A failed delete does not
        // stop the loop.
        deleted = mController->DeletePreset(value, mController->GetPresetFilePathFromKey(value)) && deleted;
    }
    return deleted;
}

bool PresetInfoModel::IsEditable() const
{
    // With nothing loaded mFactory is false, so the answer is true.
    return mController->IsSoundDesignMode() || !mInfo.mFactory;
}

void PresetInfoModel::SetSelectionFavorite(bool inFavourite)
{
    mController->SetFavorite(mInfo.mKeys, inFavourite);
}

void PresetInfoModel::RemoveUnusedValues()
{
    mController->RemoveUnusedFilterValues(true);
}

SPresetEntry PresetInfoModel::GetSelectedEntry() const
{
    // A copy of the controller's current entry, which need not be among the presets loaded in
    // mInfo.
    return mController->GetModel().mCurrentEntry;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
