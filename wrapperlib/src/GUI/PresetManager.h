#pragma once

#include "jucecorvanelib/src/PresetManager/IPresetManager.h"
#include "wrapperlib/src/GUI/IPresetManagerController.h"
#include "wrapperlib/src/Params/IParametersModifier.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace WrapperLib {

class PresetParamWrapper;

// The plug-in's preset manager. The edit controller's keeps the audio engine and the controller in
// step while a preset loads (the preload hand-shake over "EngineLoading", "PresetLoading" and
// "VST_PresetLoading"), announces the preset mode to the audio component and forwards
// preferences, parameter names, SysEx banks and sample files to the controller. The audio
// component builds one without a controller to apply a preset record to its own parameters: it
// starts no timer and posts nothing, so it runs on any thread, with or without a message loop.
class PresetManager : public JuceCorvaneLib::IPresetManager
{
public:
    // Reserved parameters, by their index in the reserved tables.
    static constexpr std::uint32_t kVstPresetLoadingIndex = 1;
    static constexpr std::uint32_t kPresetLoadingIndex = IParametersModifier::kPresetLoadingIndex;
    static constexpr std::uint32_t kBuildNumberIndex = 5;
    static constexpr std::uint32_t kPresetModeIndex = 6;
    static constexpr std::uint32_t kEngineLoadingIndex = 7;
    // The build number written before every save (388 * 0.00001).
    static constexpr float kBuildNumberValue = 0.00388f;
    static constexpr std::uint32_t kReservedParamId = 172;
    static constexpr const char* kSoundDesignMarker = "sounddesignmode.txt";
    // Sources of the parameter writes.
    static constexpr std::uint32_t kSourceManager = 2;
    static constexpr std::uint32_t kSourceReset = 3;
    static constexpr std::uint32_t kSourcePresetMode = 4;

    // inController: the edit controller that owns this manager, null in the audio component.
    PresetManager(IParametersModifier& inParams, IPresetManagerController* inController);
    ~PresetManager() override;

    // ---- IPresetManager
    const std::vector<std::string>& GetExtraPresetNames(int inInstrumentId) override;
    bool IsReservedParam(std::uint32_t inParamId) override;
    bool IsSoundDesignMode() override { return mSoundDesignMode; }
    bool IsPresetLoading() override { return mPresetLoading; }
    void SetPresetLoading(bool inLoading, int inSlot) override;
    void UpdatePresetModeParam(int inSlot) override;
    void SetCurrentPreset(const JuceCorvaneLib::PresetData& inPreset, int inSlot) override;
    bool Preload(const JuceCorvaneLib::PresetData& inPreset, int inSlot) override;
    bool Load(const JuceCorvaneLib::PresetData& inPreset, int inSlot) override;
    bool Save(const JuceCorvaneLib::PresetData& inPreset, int inSlot) override;
    bool ConvertSingleToMulti() override;
    bool ConvertMultiToSingle(int inSlot) override;
    void SetCurrentSlot(int inSlot) override;
    void ConvertCurrentEditedPresetFromSingleToMulti(bool inCopyFirstChildToAll) override;
    void ImportSysex(const std::vector<std::uint8_t>& inData, std::vector<JuceCorvaneLib::PresetData>& ioPresets,
                     const std::string& inBankName) override;
    bool CanImportSysex() override;
    bool GetPreferenceValue(const std::string& inName, float& outValue) override;
    void SetPreferenceValue(const std::string& inName, float inValue) override;
    std::string TranslateParamName(const std::string& inName) override;
    void GetAdditionalFilesToExport(JuceCorvaneLib::PresetData& ioPreset,
                                    std::vector<JuceCorvaneLib::FileToExport>& ioFiles) override;
    void ImportAdditionalFiles(JuceCorvaneLib::PresetData& ioPreset,
                               std::vector<JuceCorvaneLib::FileToImport>& ioFiles) override;
    // The samples root, which holds every product's samples folder.
    std::vector<std::string> GetAdditionalFilesFolders() override;

    // ---- the hand-shake and the slots
    virtual void ResetEngineLoading();
    virtual void RemoveSlot(int inSlot);
    virtual bool IsEngineLoading() { return mEngineLoading; }

    // The edited preset's children and per-child lists become the preset's.
    void CopyPresetChildren(const JuceCorvaneLib::PresetData& inPreset);
    // The preset that the last preload or state restore is about.
    void SetPendingPreset(const JuceCorvaneLib::PresetData& inPreset) { mPendingPreset = inPreset; }
    const JuceCorvaneLib::PresetData& GetPendingPreset() const { return mPendingPreset; }
    void ShowOnHardwareDisplay(const std::string& inText);

    IParametersModifier& GetParams() { return mParams; }
    IPresetManagerController* GetController() { return mController; }
    PresetParamWrapper& GetParamWrapper();

    // The marker file's place under the program-data folder.
    static std::string SoundDesignMarkerPath();

private:
    // Posts a value to the parameter of a reserved internal (or host-visible) index in a slot,
    // through the controller; false when the slot has no such parameter.
    bool PostReserved(std::uint32_t inIndex, bool inVst, std::uint32_t inSlot, float inValue,
                      std::uint32_t inSource = kSourceManager);
    // Starts a preload of the preset: the slot instruments are chosen and "EngineLoading" set.
    bool StartPreload(const JuceCorvaneLib::PresetData& inPreset, int inSlot, std::uint32_t inEngineLoadingId);
    bool SameInstruments(const JuceCorvaneLib::PresetData& inPreset, int inSlot) const;
    void NotifyMidiAssignmentsChanged();

    IParametersModifier& mParams;
    IPresetManagerController* mController;
    bool mSoundDesignMode = false;
    bool mPresetLoading = false;
    bool mEngineLoading = false;
    JuceCorvaneLib::PresetData mPendingPreset;
};

} // namespace WrapperLib
} // namespace Corvane
