#pragma once

#include "wrapperlib/src/Params/IParamListener.h"
#include "wrapperlib/src/VST3/MidiOutputPorts.h"
#include "wrapperlib/src/actions/IParamAction.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace juce {
class MidiMessage;
}

namespace Corvane {
namespace WrapperLib {

class IParamManager;
class MidiSendQueue;
class ParamValue;

// The hardware controllers of a controller description file: which one is current, its MIDI output
// port, and the SysEx messages that mirror its parameters' values on its items, LEDs and display.
// Messages are queued and sent off the caller's thread, in order and paced (MidiSendQueue).
class OutputMidiManager : public IParamListener
{
public:
    enum ActionKind : std::uint64_t
    {
        kSetValue = 0,
        kSetLed = 1,
        kSetLedColor = 2,
        kLcd = 3,
        kSendCurrentValues = 4,
    };
    static constexpr std::uint64_t kKindCount = 5;
    static constexpr std::uint32_t kMaxItemId = 127;
    // A change from the controller itself keeps the same parameter's other changes from being sent
    // back for this long.
    static constexpr std::int64_t kCcEchoWindowNs = 50000000;

    struct Action
    {
        std::uint64_t kind = kSetValue;
        std::uint64_t version = 1;
        std::int32_t paramId = -1;
        std::uint32_t itemId = 0;
        std::vector<std::uint32_t> itemIds;
        std::int32_t onValue = -1;
        // 0 normal, 1 "transmitfromcc", 2 "onlyfromcc".
        std::int32_t ccMode = 0;
        std::int64_t lastCcChange = 0;
    };

    struct Controller
    {
        std::string name;
        std::vector<std::string> outputNames;
        std::vector<std::string> inputNames;
        std::vector<Action> paramActions;
        std::vector<Action> initActions;
        bool openOutput = true;
        std::int32_t selectedOutput = -1;
        // Bit 0: show parameters moved on the device on its display.
        std::uint64_t flags = 0;
    };

    // Without parameter manager (the audio component's probe) no listener is registered, no
    // current value is sent and list parameters are not checked against their items.
    explicit OutputMidiManager(IParamManager* inParamManager, MidiOutputSeams inSeams = MidiOutputSeams::Default());
    // Unregisters its listeners, sends what is queued, then closes the port.
    ~OutputMidiManager() override;

    OutputMidiManager(const OutputMidiManager&) = delete;
    OutputMidiManager& operator=(const OutputMidiManager&) = delete;

    // Tests: other devices, clock and pacer; closes the port.
    void SetSeams(MidiOutputSeams inSeams);

    // --- The description (reading clears what was there; a failure throws CException, or the XML
    // reader's parse error, and leaves what was read so far with no port and no current name).
    bool LoadFromFile(const std::string& inPath, const ParamNameToIdFunction& inNameToId);
    bool LoadFromString(const std::string& inText, const ParamNameToIdFunction& inNameToId);
    bool LoadMIDIControllers(const rapidxml::xml_node<char>* inRoot, const std::string& inSource,
                             const ParamNameToIdFunction& inNameToId);
    // The "controller" names of a file, then the default one when it is not among them.
    static std::vector<std::string> ParseControllerNames(const std::string& inPath);

    // --- Selection (message thread)
    bool HasController(const std::string& inName) const;
    void SelectController(const std::string& inName);
    // The controller listing the input name, opened at that position; false when none lists it or it
    // is already the one in use.
    bool SelectControllerByInputName(const std::string& inName);
    bool SelectControllerByOutputName(const std::string& inName) { return SelectControllerByInputName(inName); }
    std::string GetCurrentControllerName() const;
    std::string GetCurrentInputName() const;
    std::string GetCurrentOutputName() const { return GetCurrentInputName(); }
    bool GetOpenOutput() const;
    bool GetDisplayValues() const;
    void GetControllerNames(std::vector<std::string>& outNames) const;
    // The first controller, in description order, one of whose output names is a device; empty for none.
    std::string FindConnectedControllerName();
    bool IsOutputOpen() const;
    // A copy of the named record (an empty one for an unknown name).
    Controller FindController(const std::string& inName) const;

    void RegisterParamListeners();
    void UnregisterParamListeners();
    // The current values of the current controller's value and LED actions.
    void SendCurrentValues();
    // Returns once every queued message was sent.
    void Flush();

    void OnParamChanged(std::uint32_t inParamId, const ParamValue& inValue, std::uint32_t inReason) override;

    // Every byte as two lowercase hex digits and a blank.
    static std::string MessageToString(const juce::MidiMessage& inMessage);

private:
    using Lock = std::lock_guard<std::recursive_mutex>;

    void Clear();
    Controller& FindControllerLocked(const std::string& inName);
    void OpenController(Controller& ioController, std::int32_t inPosition);
    void SendInitActions(const Controller& inController);
    void SendCurrentValuesLocked();
    void PerformAction(const Action& inAction, const ParamValue& inValue);
    void SendMessage(const juce::MidiMessage& inMessage);
    std::vector<std::uint32_t> ListenedParamIds() const;

    // Handlers of the actions' kinds.
    void SetValue(const Action& inAction, float inValue);
    void SetLed(const Action& inAction, float inValue);
    void SetLedColor(const Action& inAction, float inValue);
    void DisplayString(const Action& inAction, const ParamValue& inValue);

    void ParseActions(const rapidxml::xml_node<char>* inElement, Controller& ioController,
                      const ParamNameToIdFunction& inNameToId);
    void ParseActionTargets(const rapidxml::xml_node<char>* inElement, Action& ioAction, const Controller& inController,
                            std::uint64_t inKind, std::uint64_t inVersion);

    // Records and port: the parameter listeners may run on another thread than the selection.
    mutable std::recursive_mutex mLock;
    std::string mCurrentControllerName;
    std::vector<Controller> mControllers;
    Controller mNoController;
    std::shared_ptr<IMidiOutputPort> mMidiOutput;
    IParamManager* mParamManager;
    std::vector<std::uint32_t> mRegisteredIds;
    MidiOutputSeams mSeams;
    std::unique_ptr<MidiSendQueue> mQueue;
};

} // namespace WrapperLib
} // namespace Corvane
