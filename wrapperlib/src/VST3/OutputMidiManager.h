#pragma once

#include "wrapperlib/src/actions/IParamAction.h"

#include <string>
#include <vector>

namespace Corvane {
namespace WrapperLib {

class IParamManager;

// The hardware controller output: which declared hardware controller is current and through
// which MIDI device the plug-in talks to it. This build opens no MIDI device: no controller is
// ever found connected, no device is in use, and nothing is sent.
class OutputMidiManager
{
public:
    // Built with the controller's parameters, whose values a device build would send; this one
    // sends nothing and keeps no reference.
    explicit OutputMidiManager(IParamManager& inParams);

    // The names of the hardware controllers a controllers file declares.
    std::vector<std::string> ParseControllerNames(const std::string& inFile);
    void LoadFromFile(const std::string& inFile, const ParamNameToIdFunction& inNameToId);
    void RegisterParamListeners() {}
    void UnregisterParamListeners() {}

    // The first declared controller whose device is present: none without devices.
    std::string FindConnectedControllerName() const { return std::string(); }
    const std::string& GetCurrentControllerName() const { return mCurrentController; }
    // The device in use for the current controller; empty without devices.
    std::string GetCurrentInputName() const { return std::string(); }
    std::string GetCurrentOutputName() const { return GetCurrentInputName(); }
    // Makes the named declared controller current (none for another name).
    void SelectController(const std::string& inName);
    // The controller that lists the device, opened with it: none without devices.
    bool SelectControllerByInputName(const std::string& inDevice);
    bool SelectControllerByOutputName(const std::string& inDevice) { return SelectControllerByInputName(inDevice); }
    // Sends every action's current value to the controller; counted, nothing leaves.
    void SendCurrentValues() { ++mSendRounds; }
    bool GetOpenOutput() const { return false; }
    bool GetDisplayValues() const { return false; }

    int GetSendRounds() const { return mSendRounds; }

private:
    std::vector<std::string> mControllerNames;
    std::string mCurrentController;
    int mSendRounds = 0;
};

// Texts for the hardware controller's display; without a device they are only logged and kept.
class OutputHWDisplay
{
public:
    void DisplayText(const std::string& inText);
    void ShowParameter(std::uint32_t inParamId, float inValue);
    const std::string& GetLastText() const { return mLastText; }

private:
    std::string mLastText;
};

} // namespace WrapperLib
} // namespace Corvane
