/*
 * Surrounds the base class's preset handling with what the plug-in needs: reserved parameters
 * announce loading, mode and build number, and the controller supplies slot choices, SysEx readers
 * and extra files. For a preset of kPresetHostRow, Preload answers false until the engine is
 * ready: one call starts the preload, later calls poll the EngineLoading parameter. Load then
 * wraps the base load in SetPresetLoading. mEngineLoading, mPresetLoading and mPendingPreset carry
 * the progress from call to call. Without a controller, Preload lets the load go on and Load goes
 * straight to the base class.
 */
#include "wrapperlib/src/GUI/PresetManager.h"

#include "basictools/Resources.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "wrapperlib/src/GUI/PresetParamWrapper.h"
#include "wrapperlib/src/GUI/SamplesManager.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

namespace Corvane {
namespace WrapperLib {

using JuceCorvaneLib::PresetData;
using JuceCorvaneLib::PresetDataId;
namespace PresetUtils = JuceCorvaneLib::PresetUtils;
namespace presetlog = JuceCorvaneLib::presetlog;

namespace {

constexpr const char* kEngineCategory = "audio_engine";

template <typename... Parts>
void EngineLog(const Parts&... inParts)
{
    CLog::getInstance()->buildLog(kEngineCategory, kLogNotice, inParts...);
}

// The program data folder is tried first, then the resources. The file's existence is enough; its
// content is not read.
bool SoundDesignMarkerExists()
{
    if (std::ifstream(PresetManager::SoundDesignMarkerPath()).is_open())
        return true;
    std::string folder;
    return CSingleton<Resources>::getInstance()->FindFile(PresetManager::kSoundDesignMarker, folder, false);
}

// Both name and pack must be set; a preset lacking either does not count as pending.
bool IsPending(const PresetData& inPreset)
{
    return !inPreset.mId.mName.empty() && !inPreset.mId.mPack.empty();
}

} // namespace

PresetManager::PresetManager(IParametersModifier& inParams, IPresetManagerController* inController)
    : mParams(inParams), mController(inController)
{
    mPresetParamWrapper = std::make_unique<PresetParamWrapper>(*this, mParams);
    mSoundDesignMode = SoundDesignMarkerExists();
    mState.mPreset.mId.mInstrumentId = PresetUtils::GetCurrentInstrumentId();
}

PresetManager::~PresetManager()
{
    // The wrapper refers to this manager: gone before the rest of it.
    mPresetParamWrapper.reset();
}

std::string PresetManager::SoundDesignMarkerPath()
{
    return CSingleton<Resources>::getInstance()->GetProgramDataPath() + "/Corvane/" + kSoundDesignMarker;
}

PresetParamWrapper& PresetManager::GetParamWrapper()
{
    CheckPresetParamWrapper();
    // The cast relies on the constructor having stored a PresetParamWrapper in this pointer; an
    // object of another type there would make it invalid.
    return static_cast<PresetParamWrapper&>(*mPresetParamWrapper);
}

const std::vector<std::string>& PresetManager::GetExtraPresetNames(int inInstrumentId)
{
    // One empty list per product, static so that the returned reference stays valid after the
    // call. Ids outside the table go to the base class instead of indexing it.
    static const std::array<std::vector<std::string>, PresetUtils::kProductCount> sNames{};
    if (inInstrumentId < 0 || static_cast<unsigned>(inInstrumentId) >= PresetUtils::kProductCount)
        return IPresetManager::GetExtraPresetNames(inInstrumentId);
    return sNames[static_cast<std::size_t>(inInstrumentId)];
}

bool PresetManager::IsReservedParam(std::uint32_t inParamId)
{
    return inParamId == kReservedParamId;
}

bool PresetManager::PostReserved(std::uint32_t inIndex, bool inVst, std::uint32_t inSlot, float inValue,
                                 std::uint32_t inSource)
{
    // The index counts within one slot and one kind, VST or internal, and is translated to the id
    // that is posted. False means that nothing was posted, for want of the parameter or of a
    // controller.
    std::uint32_t id = 0;
    const bool found = inVst ? mParams.GetVstParamId(inIndex, id, inSlot) : mParams.GetInternalParamId(inIndex, id, inSlot);
    if (!found || mController == nullptr)
        return false;
    mController->PostToGuiThread(IPresetManagerController::kSetParamFromX, inSource, id, ParamValue(inValue));
    return true;
}

void PresetManager::SetPresetLoading(bool inLoading, int inSlot)
{
    mPresetLoading = inLoading;
    if (mController == nullptr)
        return;
    const float value = inLoading ? 1.0f : 0.0f;
    PostReserved(kVstPresetLoadingIndex, true, 0, value);
    EngineLog("[Controller] set param VST_PresetLoading to ", value);
    PostReserved(kPresetLoadingIndex, false, 0, value);
    EngineLog("[Controller] set param internal PresetLoading to ", value);
    std::vector<std::uint32_t> slots;
    // Slot 0 stands for the whole preset, so slots 1 and 2 are told as well. A load on slot 2 is
    // announced on slot 0, above, and on slot 2; any number outside 0 to 2 reaches slot 0 alone.
    if (inSlot == 0)
        slots = {1, 2};
    else if (inSlot == 1 || inSlot == 2)
        slots = {static_cast<std::uint32_t>(inSlot)};
    for (std::uint32_t slot : slots)
    {
        PostReserved(kPresetLoadingIndex, false, slot, value);
        EngineLog("[Controller] set param internal PresetLoading to ", value, " on slot ", slot);
    }
}

void PresetManager::UpdatePresetModeParam(int inSlot)
{
    std::uint32_t id = 0;
    if (mController == nullptr || inSlot < 0 ||
        !mParams.GetInternalParamId(kPresetModeIndex, id, static_cast<std::uint32_t>(inSlot)))
        return;
    const PresetData& edited = mState.mPreset;
    // Slot n takes the mode of child n - 1: with two children, slot 2 reads mChildren[1]. Slot 0,
    // or a slot without a child, uses the mode of the preset itself.
    std::int32_t mode = edited.mId.mMode;
    if (inSlot != 0 && static_cast<std::size_t>(inSlot) <= edited.mChildren.size())
        mode = edited.mChildren[static_cast<std::size_t>(inSlot - 1)].mMode;
    PostReserved(kPresetModeIndex, false, static_cast<std::uint32_t>(inSlot), mode == 1 ? 1.0f : 0.0f,
                 kSourcePresetMode);
}

void PresetManager::SetCurrentPreset(const PresetData& inPreset, int inSlot)
{
    IPresetManager::SetCurrentPreset(inPreset, inSlot);
    // Read after the base class has taken the preset, because UpdatePresetModeParam works from
    // mState too. A kPresetHostRow preset in mode 0 set on slot 0 reports its mode on slot 1
    // instead.
    const PresetDataId& edited = mState.mPreset.mId;
    if (inSlot == 0 && edited.mInstrumentId == PresetUtils::kPresetHostRow && edited.mMode == 0)
        UpdatePresetModeParam(1);
    else
        UpdatePresetModeParam(inSlot);
}

bool PresetManager::SameInstruments(const PresetData& inPreset, int inSlot) const
{
    // For one slot, only the instrument on that slot counts. For slot 0 the children are compared
    // in order, so the same two instruments swapped count as different.
    if (inSlot != 0)
        return mPendingPreset.GetInstrumentOnSlot(inSlot) == inPreset.GetInstrumentOnSlot(inSlot);
    if (mPendingPreset.mChildren.size() != inPreset.mChildren.size())
        return false;
    for (std::size_t child = 0; child < inPreset.mChildren.size(); ++child)
        if (mPendingPreset.mChildren[child].mInstrumentId != inPreset.mChildren[child].mInstrumentId)
            return false;
    return true;
}

// True lets the caller go on with the load; false means the engine is not ready and the call has
// to be repeated. There is nothing to wait for without a controller, without the EngineLoading
// parameter or for a preset of another instrument.
bool PresetManager::Preload(const PresetData& inPreset, int inSlot)
{
    if (mController == nullptr)
        return true;
    std::uint32_t engineLoadingId = 0;
    if (!mParams.GetInternalParamId(kEngineLoadingIndex, engineLoadingId, 0) ||
        inPreset.mId.mInstrumentId != PresetUtils::kPresetHostRow)
        return true;
    if (mEngineLoading)
    {
        std::uint32_t size = 0;
        const void* bytes = nullptr;
        mParams.GetInternalValue(engineLoadingId, size, bytes);
        // Starting from 1 makes a missing value, or one of the wrong size, count as still loading.
        // memcpy reads the untyped bytes without assuming their alignment.
        float value = 1.0f;
        if (bytes != nullptr && size == sizeof(float))
            std::memcpy(&value, bytes, sizeof(float));
        // Also NaN: not 0, the engine is still loading.
        if (!(value == 0.0f))
            return false;
        mEngineLoading = false;
        EngineLog("[Controller] Preload done.");
        // The engine has finished, but perhaps for an earlier request. Equal instruments are
        // enough to go on, even for a different preset; otherwise a new preload starts below.
        if (SameInstruments(inPreset, inSlot))
            return true;
        EngineLog("[Controller] Another preload has been asked.");
    }
    else if (mPresetLoading)
    {
        EngineLog("[Controller] Preset loading in progress, waiting...");
        return false;
    }
    return StartPreload(inPreset, inSlot, engineLoadingId);
}

bool PresetManager::StartPreload(const PresetData& inPreset, int inSlot, std::uint32_t inEngineLoadingId)
{
    EngineLog("[Controller] Preload on preset ", inPreset.mId.ToString());
    // The request is recorded before anything is posted, so that the next Preload polls it and can
    // compare instruments with it.
    mPendingPreset = inPreset;
    mPresetLoading = true;
    mEngineLoading = true;
    // EngineLoading is posted as 1 for a single slot and as 2 for the whole preset. In the second
    // case the first two children set the choices of slots 1 and 2; further children set none.
    if (inSlot != 0)
    {
        EngineLog("[Controller] set param EngineLoading to ", 1, " on slot ", inSlot);
        mController->PostToGuiThread(IPresetManagerController::kSetParamFromX, kSourceManager, inEngineLoadingId,
                                     ParamValue(1.0f));
        mController->SetSlotChoice(static_cast<std::uint32_t>(inSlot),
                                   static_cast<std::uint32_t>(inPreset.GetInstrumentOnSlot(inSlot)));
        return false;
    }
    EngineLog("[Controller] set param EngineLoading to ", 2);
    mController->PostToGuiThread(IPresetManagerController::kSetParamFromX, kSourceManager, inEngineLoadingId,
                                 ParamValue(2.0f));
    if (!inPreset.mChildren.empty())
        mController->SetSlotChoice(1, static_cast<std::uint32_t>(inPreset.mChildren[0].mInstrumentId));
    if (inPreset.mChildren.size() >= 2)
        mController->SetSlotChoice(2, static_cast<std::uint32_t>(inPreset.mChildren[1].mInstrumentId));
    return false;
}

void PresetManager::ResetEngineLoading()
{
    // Cleared before the early return, so Preload stops polling even when the parameter cannot be
    // reached.
    mEngineLoading = false;
    std::uint32_t id = 0;
    if (mController == nullptr || !mParams.GetInternalParamId(kEngineLoadingIndex, id, 0))
        return;
    EngineLog("[Controller] reset param EngineLoading to 0");
    const float zero = 0.0f;
    mParams.SetInternalValue(id, sizeof(float), &zero, kSourceReset);
}

void PresetManager::NotifyMidiAssignmentsChanged()
{
    if (mController != nullptr && PresetUtils::GetCurrentInstrumentId() == PresetUtils::kPresetHostRow)
        mController->RestartComponent(IPresetManagerController::kMidiCCAssignmentChanged);
}

bool PresetManager::Load(const PresetData& inPreset, int inSlot)
{
    if (mController == nullptr)
        return IPresetManager::Load(inPreset, inSlot);
    SetPresetLoading(true, inSlot);
    bool result = false;
    try
    {
        result = IPresetManager::Load(inPreset, inSlot);
        // Reached whenever the base load returns, also with false; an exception skips both this
        // and the split point reset.
        NotifyMidiAssignmentsChanged();
        mController->ResetSplitPointLearning(static_cast<std::uint32_t>(inSlot));
    }
    catch (...)
    {
        // A failed load must not leave the host and the audio component in the loading state.
        SetPresetLoading(false, inSlot);
        throw;
    }
    SetPresetLoading(false, inSlot);
    return result;
}

bool PresetManager::Save(const PresetData& inPreset, int inSlot)
{
    // Product ids and tags are removed from a copy, for the preset and its children, so they are
    // left out of the save while the caller's preset keeps them.
    PresetData copy = inPreset;
    // A negative slot would become a huge number in the cast, so no build number is posted for it.
    if (inSlot >= 0)
        PostReserved(kBuildNumberIndex, false, static_cast<std::uint32_t>(inSlot), kBuildNumberValue);
    copy.mId.mProductIds.clear();
    copy.mId.mProductTag.clear();
    for (PresetDataId& child : copy.mChildren)
    {
        child.mProductIds.clear();
        child.mProductTag.clear();
    }
    return IPresetManager::Save(copy, inSlot);
}

bool PresetManager::ConvertSingleToMulti()
{
    // The loader is reset after the conversion, so a preset still waiting in it is checked for
    // first. A refusal returns before anything has changed.
    if (IsPending(mPresetLoader.GetPendingPreset()))
    {
        presetlog::Log(presetlog::kCategory, kLogWarning, "Cannot convert to multi during a preset load");
        return false;
    }
    IPresetManager::ConvertSingleToMulti();
    mPresetLoader.Reset();
    NotifyMidiAssignmentsChanged();
    return true;
}

bool PresetManager::ConvertMultiToSingle(int inSlot)
{
    if (IsPending(mPresetLoader.GetPendingPreset()))
    {
        presetlog::Log(presetlog::kCategory, kLogWarning, "Cannot come back to single during a preset load");
        return false;
    }
    IPresetManager::ConvertMultiToSingle(inSlot);
    mPresetLoader.Reset();
    NotifyMidiAssignmentsChanged();
    return true;
}

void PresetManager::SetCurrentSlot(int inSlot)
{
    mCurrentSlot = inSlot;
    if (inSlot > 0 && mController != nullptr)
        mController->RefreshSlotGUI(static_cast<std::uint32_t>(inSlot));
}

void PresetManager::ConvertCurrentEditedPresetFromSingleToMulti(bool inCopyFirstChildToAll)
{
    IPresetManager::ConvertCurrentEditedPresetFromSingleToMulti(inCopyFirstChildToAll);
    // The mode parameter is refreshed once the conversion is done, as its value is read from the
    // edited preset.
    UpdatePresetModeParam(mCurrentSlot);
}

bool PresetManager::CanImportSysex()
{
    // A reader is created just to learn whether there is one; the temporary is destroyed at the
    // end of the statement.
    return mController != nullptr && mController->CreateSysexBankReader() != nullptr;
}

void PresetManager::ImportSysex(const std::vector<std::uint8_t>& inData, std::vector<PresetData>& ioPresets,
                                const std::string& inBankName)
{
    if (mController == nullptr)
        return;
    const std::unique_ptr<ISysexBankReader> reader = mController->CreateSysexBankReader();
    if (!reader)
        return;
    if (!reader->Load(inData))
    {
        PRESET_LOG_AT(kLogError, "ImportSysex", "The SysEx bank could not be read: ", inBankName);
        return;
    }
    const std::size_t count = reader->GetPatchCount();
    for (std::size_t patch = 0; patch < count; ++patch)
    {
        const std::size_t number = patch + 1;
        std::string name = reader->GetPatchName(patch);
        // Removes characters that Windows does not allow in file names. strchr also matches the
        // zero that ends its list, hence the extra test for a zero character.
        name.erase(std::remove_if(name.begin(), name.end(),
                                  [](char inChar) { return std::strchr("\\/:*?\"<>|", inChar) != nullptr && inChar != '\0'; }),
                   name.end());
        PresetData preset;
        // Numbers start at 1 and have at least two digits: patch 0 named A/B becomes "01 AB", and
        // the name of patch 9 starts with "10".
        preset.mId = PresetDataId(inBankName + "_Sysex", (number < 10 ? "0" : "") + std::to_string(number) + " " + name,
                                  "Keys", "SysEx", 0);
        preset.mId.mInstrumentId = PresetUtils::GetCurrentInstrumentId();
        for (const auto& [key, value] : reader->GetFloatValues(patch))
            preset.mValues[key] = value;
        for (const auto& [key, text] : reader->GetStringValues(patch))
            preset.mStringValues[key] = text;
        ioPresets.push_back(std::move(preset));
    }
    // The patches were appended, so presets the caller had already put in the list are passed on
    // as well.
    AddPresetsToDataBase(ioPresets, JuceCorvaneLib::SPlaylists());
}

bool PresetManager::GetPreferenceValue(const std::string& inName, float& outValue)
{
    return mController != nullptr && mController->GetPreferenceValue(inName, outValue);
}

void PresetManager::SetPreferenceValue(const std::string& inName, float inValue)
{
    if (mController != nullptr)
        mController->SetPreferenceValue(inName, inValue);
}

std::string PresetManager::TranslateParamName(const std::string& inName)
{
    const InstrumentParamDescProxy& proxy = mParams.GetParamDescProxy();
    if (mController == nullptr || !proxy.IsSlotMapped(0))
        return std::string();
    const std::uint32_t count = proxy.GetVstParamCount(0);
    for (std::uint32_t index = 0; index < count; ++index)
    {
        const ParamDescriptor& descriptor = proxy.GetSlotDescriptor(0, index);
        // The match is exact and the first one wins. An unknown display name gives an empty
        // string, as does an unmapped slot 0.
        if (descriptor.mDisplayName == inName)
            return descriptor.mName;
    }
    return std::string();
}

void PresetManager::GetAdditionalFilesToExport(PresetData& ioPreset, std::vector<JuceCorvaneLib::FileToExport>& ioFiles)
{
    if (mController != nullptr)
        mController->GetAdditionalFilesToExport(ioPreset, ioFiles);
}

void PresetManager::ImportAdditionalFiles(PresetData& ioPreset, std::vector<JuceCorvaneLib::FileToImport>& ioFiles)
{
    if (mController != nullptr)
        mController->ImportAdditionalFiles(ioPreset, ioFiles);
}

std::vector<std::string> PresetManager::GetAdditionalFilesFolders()
{
    const std::string root = SamplesManager::GetSamplesFolderOfProduct(std::string());
    // Without a samples folder the list is empty, rather than holding an empty path.
    return root.empty() ? std::vector<std::string>() : std::vector<std::string>{root};
}

void PresetManager::RemoveSlot(int inSlot)
{
    if (IsPending(mState.mPreset))
        mState.mPreset.RemoveSlot(inSlot);
}

void PresetManager::CopyPresetChildren(const PresetData& inPreset)
{
    // The edited preset already holds its own children, so there is nothing to copy. Otherwise
    // both child lists are replaced together, while the id and values stay.
    if (&inPreset == &mState.mPreset)
        return;
    mState.mPreset.mChildren = inPreset.mChildren;
    mState.mPreset.mSlotChildren = inPreset.mSlotChildren;
}

void PresetManager::ShowOnHardwareDisplay(const std::string& inText)
{
    if (mController != nullptr)
        mController->ShowOnHardwareDisplay(inText);
}

} // namespace WrapperLib
} // namespace Corvane
