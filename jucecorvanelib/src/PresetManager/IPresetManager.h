#pragma once

#include "jucecorvanelib/src/PresetManager/IPresetParamWrapper.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/PresetBrowser/IBrowserPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/PresetLoader.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

class PresetBrowserController;
class IPresetManagerMessageListener;
struct FileToExport;
struct FileToImport;

// The one object through which the plug-in handles its current preset: the edited preset, its
// modified flag and slot, the listeners and their notifications, load and save between records and
// parameters (through the installed parameter wrapper), slot editing, the browser's model and the
// deferred loader. Message thread, except the notifications, which may be sent from any thread.
class IPresetManager : public IBrowserPresetManager
{
public:
    struct SPresetState
    {
        static constexpr unsigned kArchiveVersion = 0;
        template <class Archive>
        void serialize(Archive& ioArchive, unsigned)
        {
            ioArchive & mPreset & mModified;
        }

        PresetData mPreset;
        bool mModified = false;
    };

    class IListener
    {
    public:
        virtual ~IListener() = default;
        virtual void OnPresetManagerChanged() = 0;
        virtual void OnCurrentPresetChanged() = 0;
        virtual void OnSlotPresetChanged(const PresetDataId& inId, int inSlot, int inIndex);
    };

    // Notification types.
    static constexpr int kSlotPresetChanged = 0;
    static constexpr int kCurrentPresetChanged = 1;
    static constexpr int kPresetManagerChanged = 2;

    IPresetManager();
    virtual ~IPresetManager();
    IPresetManager(const IPresetManager&) = delete;
    IPresetManager& operator=(const IPresetManager&) = delete;

    // ---- overridable behaviour
    virtual const std::vector<std::string>& GetExtraPresetNames(int inInstrumentId);
    virtual bool IsReservedParam(std::uint32_t inParamId);
    virtual bool IsSoundDesignMode();
    virtual bool IsPresetLoading();
    virtual void SetPresetLoading(bool inLoading, int inSlot);
    virtual void UpdatePresetModeParam(int inSlot);
    virtual void SetCurrentPreset(const PresetData& inPreset, int inSlot);
    bool Preload(const PresetData& inPreset, int inSlot) override;
    bool Load(const PresetData& inPreset, int inSlot) override;
    virtual bool Save(const PresetData& inPreset, int inSlot);
    bool ConvertSingleToMulti() override;
    virtual bool ConvertMultiToSingle(int inSlot);
    void SetCurrentSlot(int inSlot) override;
    virtual void ConvertCurrentEditedPresetFromSingleToMulti(bool inCopyFirstChildToAll);
    virtual void ConvertCurrentEditedPresetFromMultiToSingle();
    virtual bool SaveSlotAsSinglePresetFile(std::string& outPresetName, int inSlot);
    virtual bool LoadPresetOnSlot(const PresetDataId& inId, int inSourceChild, int inTargetChild);
    virtual void ImportSysex(const std::vector<std::uint8_t>& inData, std::vector<PresetData>& ioPresets,
                             const std::string& inBankName);
    virtual bool CanImportSysex();
    virtual bool GetPreferenceValue(const std::string& inName, float& outValue);
    virtual void SetPreferenceValue(const std::string& inName, float inValue);
    std::string TranslateParamName(const std::string& inName) override;
    virtual void GetAdditionalFilesToExport(PresetData& ioPreset, std::vector<FileToExport>& ioFiles);
    // The default imports no extra file: it empties the list.
    virtual void ImportAdditionalFiles(PresetData& ioPreset, std::vector<FileToImport>& ioFiles);
    // The folders inside which imported extra files may be written; none by default.
    virtual std::vector<std::string> GetAdditionalFilesFolders();

    // ---- listeners and notifications
    void AddListener(IListener* inListener);
    void RemoveListener(IListener* inListener);
    // Delivered at once on the message thread, posted to it from any other thread.
    void NotifyListeners(int inType);
    // Nothing without listeners; the values travel with the notification.
    void NotifySlotPresetChanged(const PresetDataId& inId, int inSlot, int inIndex);

    // ---- the edited preset
    const SPresetState& GetState() const { return mState; }
    const PresetData& GetCurrentPreset() const override { return mState.mPreset; }
    bool IsModified() const { return mState.mModified; }
    int GetCurrentSlot() const { return mCurrentSlot; }
    bool IsApplyingPreset() const { return mApplyingPreset; }
    void SetCurrentPresetId(const PresetDataId& inId, bool inAsPatchyardSingle) override;
    const std::string& GetPresetsFolder() const { return mPresetsFolder; }
    void SetPresetsFolder(const std::string& inFolder) { mPresetsFolder = inFolder; }
    IPresetParamWrapper* GetPresetParamWrapper() { return mPresetParamWrapper.get(); }
    PresetLoader& GetPresetLoader() override { return mPresetLoader; }
    // Set while the information panel changes a preset's information: no preset is loaded then.
    bool IsInfoEditing() const { return mInfoEditing; }
    void SetInfoEditing(bool inEditing) { mInfoEditing = inEditing; }

    // ---- the browser's model
    bool HasPresetBrowserController() const { return mPresetBrowserController != nullptr; }
    PresetBrowserController& GetPresetBrowserController() override;
    void SetPresetBrowserController(std::unique_ptr<PresetBrowserController> inController);
    // The browser's model over the preset index at inDatabasePath, for the products named; the
    // caller hands it to SetPresetBrowserController.
    std::unique_ptr<PresetBrowserController> CreatePresetBrowserController(const std::string& inDatabasePath,
                                                                           const std::vector<std::string>& inProductNames);

    void CheckPresetParamWrapper() const;
    bool SavePresetFileAndUpdatePresetList(const PresetData& inPreset, int inSlot);
    void SetProductVersions(PresetData& ioPreset);

    // ---- import and export of preset archives
    struct SImportCounts
    {
        std::size_t mPresets = 0;
        std::size_t mPlaylists = 0;
        // The archive's playlists found too few free places: none of its presets was entered.
        bool mNoPlaylistPlace = false;
        // The archive passed a bound of the import (which, in words): nothing of it was read.
        std::string mBoundPassed;
        // Entered presets without a sound designer or a type: the browser's queries never list them.
        std::vector<std::string> mUnlisted;
        // The bank the presets went to, and the one the archive named (its first preset's): a new
        // bank when that one held some of them already.
        std::string mPack;
        std::string mArchivedPack;
        // Names taken already, as (archive's name, name given).
        std::vector<std::pair<std::string, std::string>> mRenamed;
        // Names that cannot name a preset file (as the save pop-up refuses them): not entered.
        std::vector<std::string> mRefused;
    };
    // Reads the archive (its extra files through ImportAdditionalFiles), prepares its playlists and
    // enters presets and playlists; outAdded counts what was entered. Errors of the archive reader
    // pass to the caller.
    bool Import(const std::string& inArchive, std::vector<PresetData>& ioPresets, SPlaylists& outPlaylists,
                SImportCounts& outAdded);
    // The edited preset goes with the parameter values of the moment; extra files come from
    // GetAdditionalFilesToExport.
    bool Export(const std::string& inArchive, std::vector<PresetData> inPresets, const SPlaylists& inPlaylists);
    // Saves the imported presets as user presets (all in one pack, a new one when any of them is
    // known) and recreates the playlists.
    SImportCounts AddPresetsToDataBase(std::vector<PresetData>& ioPresets, const SPlaylists& inPlaylists);
    bool IsPresetInDatabase(const PresetDataId& inId);
    bool ReadPresetFromDatabase(const PresetDataId& inId, PresetData& outPreset);
    bool LoadPresetDataById(const PresetDataId& inId, PresetData& outPreset)
    {
        return ReadPresetFromDatabase(inId, outPreset);
    }
    std::string GetUniquePackName(const std::string& inName);
    std::string GetUniquePresetName(const std::string& inName);
    // The same, trying numbers from ioNextNumber on (1 when it is below) and leaving it past the
    // one given: an import of many presets of one name probes each number once, as no name it
    // has taken becomes free again.
    std::string GetUniquePresetName(const std::string& inName, int& ioNextNumber);

    // ---- slot editing
    const PresetDataId& GetCurrentSlotPresetId() const;
    std::vector<PresetDataId>& GetCurrentSlotChildren();
    std::string GetModifiedMarker() const;
    void SetSlotPresetName(const std::string& inName, int inSlot);
    void SetSlotChildName(const std::string& inName, int inSlot, int inIndex);
    void SetCurrentSlotChildren(const std::vector<PresetDataId>& inChildren);
    void NotifyPresetEdited(int inSlot, int inIndex);
    void MarkSlotModified(int inSlot) override;
    bool CopyChild(int inSourceChild, int inTargetChild);
    bool ResetChild(int inChild);
    PresetData GetChildAsSinglePreset(const PresetDataId& inId, int inChild);

protected:
    // Delivers one notification to the listeners registered now, in their order; message thread.
    void Dispatch(int inType, const PresetDataId& inId, int inSlot, int inIndex);
    void Deliver(int inType, const PresetDataId& inId, int inSlot, int inIndex);
    // The edited slot's identity, mutable (child N-1 of a Patchyard preset, else the preset's own).
    PresetDataId& EditedSlotId();
    // mSlotChildren grown with empty lists to the length of mChildren (older archives lack them).
    void CompleteSlotChildren();

    friend class IPresetManagerMessageListener;

    std::set<IListener*> mListeners;
    mutable std::mutex mListenersMutex;
    std::unique_ptr<IPresetManagerMessageListener> mMessageListener;
    std::mutex mMessageListenerMutex;
    std::string mPresetsFolder = "./";
    std::unique_ptr<PresetBrowserController> mPresetBrowserController;
    PresetLoader mPresetLoader;
    SPresetState mState;
    int mCurrentSlot = 0;
    bool mApplyingPreset = false;
    bool mInfoEditing = false;
    std::unique_ptr<IPresetParamWrapper> mPresetParamWrapper;
    PresetDataId mSlotPresetId;
    int mSlotPresetSlot = 0;
    int mSlotPresetIndex = -1;
};

// Child values of the edited preset, over the wrapper (children numbered from 0, slot S).
PresetData GetPresetChildData(IPresetParamWrapper& inWrapper, int inChild, int inSlot);
bool CopyPresetChild(IPresetParamWrapper& inWrapper, int inSourceChild, int inTargetChild, int inSlot);
bool ResetPresetChild(IPresetParamWrapper& inWrapper, int inChild, int inSlot);
bool LoadPresetOnChild(IPresetParamWrapper& inWrapper, const PresetDataId& inId, int inSourceChild, int inTargetChild,
                       int inSlot);

} // namespace JuceCorvaneLib
} // namespace Corvane
