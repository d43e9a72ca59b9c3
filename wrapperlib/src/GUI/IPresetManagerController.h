#pragma once

#include "wrapperlib/src/Params/ParamValue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
class PresetData;
struct FileToExport;
struct FileToImport;
} // namespace JuceCorvaneLib

namespace WrapperLib {

// Reads the patches of a SysEx bank for the preset import.
class ISysexBankReader
{
public:
    virtual ~ISysexBankReader() = default;

    // False when the data is no bank this reader understands.
    virtual bool Load(const std::vector<std::uint8_t>& inData) = 0;
    virtual std::size_t GetPatchCount() const = 0;
    virtual std::string GetPatchName(std::size_t inPatch) const = 0;
    virtual std::vector<std::pair<std::string, float>> GetFloatValues(std::size_t inPatch) const = 0;
    virtual std::vector<std::pair<std::string, std::string>> GetStringValues(std::size_t inPatch) const = 0;
};

// The edit controller as the plug-in's preset manager reaches it: the manager's parameter writes
// go through the controller's message thread, and slot choices, preferences, the hardware display,
// SysEx banks and the sample files of a preset are the controller's. The audio component's
// manager has no controller.
class IPresetManagerController
{
public:
    // What a posted message does on the message thread.
    enum ControllerMessageKind : std::int32_t
    {
        // The parameter object stores the value and tells its listeners; nothing else.
        kSetValue = 0,
        // The full edit path (SetParamFromX): towards the host or the audio component.
        kSetParamFromX = 1,
        // The preset manager's pending preset is written into the parameters (value 1.0: and
        // made the edited preset).
        kApplyPendingPreset = 2
    };

    // The restart flag that tells the host the MIDI controller assignments changed.
    static constexpr std::int32_t kMidiCCAssignmentChanged = 32;

    virtual ~IPresetManagerController() = default;

    // Runs the work at once on the message thread, posts it from any other thread; dropped
    // while the controller is not initialised.
    virtual void PostToGuiThread(ControllerMessageKind inKind, std::uint32_t inReason, std::uint32_t inParamId,
                                 const ParamValue& inValue) = 0;
    // Chooses the product-table row of product slot 1 or 2 (other slots are ignored).
    virtual void SetSlotChoice(std::uint32_t inSlot, std::uint32_t inInstrumentId) = 0;
    // Rebuilds the GUI of product slot 1 or 2 when its product changed.
    virtual void RefreshSlotGUI(std::uint32_t inSlot) = 0;
    // Forgets a split-point learning that waits, after a preset load of the slot.
    virtual void ResetSplitPointLearning(std::uint32_t inSlot) = 0;
    // The controller's preference of that name; false when there is none.
    virtual bool GetPreferenceValue(const std::string& inName, float& outValue) = 0;
    virtual void SetPreferenceValue(const std::string& inName, float inValue) = 0;
    virtual void ShowOnHardwareDisplay(const std::string& inText) = 0;
    // A reader of SysEx banks, or null when the product imports none.
    virtual std::unique_ptr<ISysexBankReader> CreateSysexBankReader() = 0;
    // The sample files of the products of a preset, for an export archive, and their installation
    // from an imported one.
    virtual void GetAdditionalFilesToExport(JuceCorvaneLib::PresetData& ioPreset,
                                            std::vector<JuceCorvaneLib::FileToExport>& ioFiles) = 0;
    virtual void ImportAdditionalFiles(JuceCorvaneLib::PresetData& ioPreset,
                                       std::vector<JuceCorvaneLib::FileToImport>& ioFiles) = 0;
    // The host's restart request (IComponentHandler::restartComponent); nothing without a host.
    virtual void RestartComponent(std::int32_t inFlags) = 0;
};

} // namespace WrapperLib
} // namespace Corvane
