#pragma once

#include <array>
#include <cstddef>
#include <string>

// Names shared by the content loader, the parameter model, the edit controller and the preset
// browser. The texts and the order of the tables are part of the contract with the description
// files. Inline variables: one copy per module, built once at its load, rather than one per
// source file that includes this header.
namespace Corvane {

// Characters accepted in user-given names.
inline const std::string valid_chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";
// Added to valid_chars for free-text (comment) fields.
inline const std::string extra_text_chars = ",;:!?=<>#/\\\"";

inline const std::string kMappedParamPrefix = "__Mapped__";
inline const std::string kHwMappedParamPrefix = "__HW_Mapped__";
constexpr int kExtraInternalParamCount = 51;
inline const std::string kOnlySlot1Prefix = "OnlySlot1_";
inline const std::string kOnlySlot2Prefix = "OnlySlot2_";
inline const std::string kKeyboardNoteParamName = "KeyboardNote";
inline const std::string kNoteColorParamName = "NoteColor";
inline const std::string kPanicParamName = "Panic";
inline const std::string kSlotTransferParamName = std::string("Slot") + "Transfer";
inline const std::string kMappingPrefFileName = "/mapping.pref.xml";
inline const std::string kNoneItemText = "-";
inline const std::string kAssignItemText = "Assign";

constexpr std::size_t kReservedOtherParamCount = 13;
constexpr std::size_t kMidiControllerParamCount = 14;
constexpr std::size_t kReservedVstParamCount = 17;
constexpr std::size_t kReservedInternalParamCount = 37;

inline const std::array<std::string, kReservedOtherParamCount> kReservedOtherParamNames = {
    kMappedParamPrefix + "0",
    kHwMappedParamPrefix + "0",
    "MIDI Controller",
    "Hardware Display",
    "Preview Mode",
    "BrowserFoldCharacteristics",
    "BrowserFoldTypes",
    "BrowserFoldPacks",
    "BrowserFoldVariations",
    "BrowserFoldInstruments",
    "BrowserFoldPlaylists",
    "Hardware Vostel Filter Display",
    "ShowLegacy",
};

// Named after the VST3 MIDI controller numbers.
inline const std::array<std::string, kMidiControllerParamCount> kMidiControllerParamNames = {
    "VST3_PitchBend",          "VST3_AfterTouch",       "VST3_CtrlSustainOnOff",  "VST3_CtrlSustenutoOnOff",
    "VST3_CtrlSoftPedalOnOff", "VST3_CtrlExpression",   "VST3_CtrlModWheel",      "VST3_CtrlBreath",
    "VST3_CtrlAllNotesOff",    "VST3_CtrlAllSoundsOff", "VST3_CtrlOmniModeOff",   "VST3_CtrlOmniModeOn",
    "VST3_CtrlPolyModeOnOff",  "VST3_CtrlPolyModeOn",
};

// The per-slot tables hold the same names at the same indices.
inline const std::array<std::string, kMidiControllerParamCount> kSlot1MidiControllerParamNames = kMidiControllerParamNames;
inline const std::array<std::string, kMidiControllerParamCount> kSlot2MidiControllerParamNames = kMidiControllerParamNames;

inline const std::array<std::string, kReservedVstParamCount> kReservedVstParamNames = {
    "VST_ProgramChange",
    "VST_PresetLoading",
    "Select Preset Timeout",
    "Browse Preset",
    "Validate Preset",
    "Browse Filter",
    "Validate Filter",
    "Select Multi Filter",
    "Clear Filters",
    "Active Filter Preset",
    "Active Filter Category",
    "SendValuesToMIDIController",
    "Previous Preset",
    "Next Preset",
    "Oct Minus",
    "Oct Plus",
    "Select Vostel Filter",
};

// Indices are meaningful to the parameter model (8: state synchronisation, 12: mono).
inline const std::array<std::string, kReservedInternalParamCount> kReservedInternalParamNames = {
    kKeyboardNoteParamName + "1",
    kNoteColorParamName + "1",
    std::string("Slot") + "Choice" + "1",
    "ControllerTabSelect1",
    "PresetLoading",
    "BuildNumber",
    "PresetMode",
    "EngineLoading",
    "StateSynchronisation",
    "ProductLite",
    "GUI Size",
    "Anti-aliasing",
    "Mono",
    "MapAssignModeOn",
    "MapControllerTab",
    "Macro Edited",
    "MacroAssignIndex",
    "CurrentMapAssignTargetParamId",
    "FirstPlayableNote",
    "MIDITakeOverMode",
    "Split Mode",
    "Split Point",
    "Bass On/Off",
    "Grey Keys",
    "Lower Split",
    "Upper Split",
    "MIDI Mode",
    "Slot1_LowNote",
    "Slot1_HighNote",
    "Slot1_MidiChannel",
    "Slot1_Transpose",
    "Slot1_TransposeOctave",
    "Slot2_LowNote",
    "Slot2_HighNote",
    "Slot2_MidiChannel",
    "Slot2_Transpose",
    "Slot2_TransposeOctave",
};

} // namespace Corvane
