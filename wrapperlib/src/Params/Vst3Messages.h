#pragma once

#include <cstdint>

namespace Steinberg {
namespace Vst {
class IMessage;
class IAttributeList;
} // namespace Vst
} // namespace Steinberg

// The binary messages between the edit controller and the audio component.
namespace Corvane {
namespace WrapperLib {

constexpr const char* kWrapperMessageId = "corvanewrapperlibmsg";
// One parameter value: u32 global id, u32 byte size N, N bytes (native byte order).
constexpr const char* kSetInternalParamAttribute = "setInternalParam";
// The in-process address of the controller's mapping manager: exactly 8 bytes.
constexpr const char* kControllerToProcessorAttribute = "ContToProc";
constexpr std::uint32_t kControllerToProcessorSize = 8;
// Both current MIDI assignment configurations of the sender, as the MIDI code encodes them.
constexpr const char* kMidiConfigsAttribute = "MidiConfigs";

// The attribute list of one of our messages; null (and a log line) for any other message.
Steinberg::Vst::IAttributeList* GetMessageAttributes(Steinberg::Vst::IMessage* inMessage);

// Reads "setInternalParam". outData points into the message's storage and lives as long as it.
bool ReadVst3Message(Steinberg::Vst::IMessage* inMessage, std::uint32_t& outParamId, const void*& outData,
                     std::uint32_t& outSize);

// Writes "setInternalParam" and the message id. The block goes through the sender's staging
// list, which keeps the last block sent; a null staging list is skipped.
bool WriteVst3Message(std::uint32_t inParamId, const void* inData, std::uint32_t inSize,
                      Steinberg::Vst::IMessage* inMessage, Steinberg::Vst::IAttributeList* inStagingList);

bool ReadControllerToProcessorMessage(Steinberg::Vst::IMessage* inMessage,
                                      std::uint8_t (&outAddress)[kControllerToProcessorSize]);
// inAddress points to the 8 bytes of the address to send.
bool WriteControllerToProcessorMessage(const void* inAddress, Steinberg::Vst::IMessage* inMessage);

// Reads "MidiConfigs": outData points into the message's storage and lives as long as it.
bool ReadMidiConfigsMessage(Steinberg::Vst::IMessage* inMessage, const void*& outData, std::uint32_t& outSize);
bool WriteMidiConfigsMessage(const void* inData, std::uint32_t inSize, Steinberg::Vst::IMessage* inMessage);

} // namespace WrapperLib
} // namespace Corvane
