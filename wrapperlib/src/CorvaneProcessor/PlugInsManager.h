#pragma once

#include "wrapperlib/src/CorvaneProcessor/PlugInHandler.h"
#include "wrapperlib/src/Contents/ProcessorDescriptors.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace WrapperLib {

class IParametersModifier;

// The audio component's processor libraries and its slots. One handler per processor library of
// the process-wide processor descriptors (handler index = processor id); each of the three slots
// names the processor that serves it (slot 0: the main processor, the others none until a later
// subsystem gives them an instrument). Binding a slot ties the descriptors of the slot's
// instrument table to the processor's parameters. Message thread only; LoadAll and the slot
// assignments only while the audio thread does not process (the mixer reads them without lock).
class PlugInsManager
{
public:
    static constexpr std::uint32_t kSlotCount = 3;

    // The modifier gives the slots' descriptor tables and the current parameter values; it must
    // outlive the manager.
    explicit PlugInsManager(IParametersModifier& inModifier);
    ~PlugInsManager();
    PlugInsManager(const PlugInsManager&) = delete;
    PlugInsManager& operator=(const PlugInsManager&) = delete;

    // Loads every library of the processor descriptors in list order; the main processor is
    // given slot 0 and its parameters are bound as soon as its library is loaded. The list is
    // checked first and logged when the check fails. True only when the list is sound and every
    // library loaded. Libraries that are already loaded are terminated first.
    bool LoadAll();
    // Terminates every processor (each under its handler's mutex); the slots keep their
    // processor ids.
    void TerminateAll();

    // A relative library path is looked up through the configuration search list; "" when it is
    // not found.
    static std::string ResolveLibraryPath(const std::string& inPath);
    // A non-empty list whose ids are the positions, with non-empty names and exactly one main
    // processor.
    static bool CheckDescriptors(const ProcessorDescriptors& inDescriptors);

    std::uint32_t GetProcessorCount() const { return static_cast<std::uint32_t>(mHandlers.size()); }
    // Null for an unknown id.
    PlugInHandler* GetHandler(std::int32_t inProcessorId) const;
    // Null for a slot without processor or out of range.
    PlugInHandler* GetSlotHandler(std::uint32_t inSlot) const;
    // -1 when the slot has none.
    std::int32_t GetSlotProcessorId(std::uint32_t inSlot) const;
    // Gives a slot a processor (or none with -1) and binds the slot's parameters to it.
    bool SetSlotProcessor(std::uint32_t inSlot, std::int32_t inProcessorId);
    // The same, finding the processor by a part of its library path.
    bool SetSlotProcessorByLibraryName(std::uint32_t inSlot, const std::string& inLibraryNamePart);

    // Binds every descriptor of the slot's instrument table (host-visible, then internal) whose
    // processor is the slot's processor. False when the slot has no loaded processor or no table.
    bool BindSlotParameters(std::uint32_t inSlot);
    // One descriptor (local id of the slot's table) whose mProcessorIndex is the slot's
    // processor: enters stream parameters into the stream set; for a processor parameter name,
    // finds the processor parameter ("param " + name + " not found in the engine "), binds the
    // descriptor ("could not set bindinginfo of the descriptor "), enters engine listeners into
    // their set and, unless the descriptor ignores loads (flag bit 5), sends the current value
    // (or the default) to the processor. A descriptor without processor parameter name is
    // reported ("the parameter " + name + " did not provide processor_paramname informations and
    // can't be connected"). True when bound (or nothing was to be bound).
    bool InitBindingParamId(PlugInHandler& inProcessor, std::uint32_t inSlot, std::uint32_t inLocalParamId);

private:
    bool LoadProcessor(const ProcessorDescriptor& inDescriptor);
    void SendInitialValue(PlugInHandler& inProcessor, std::uint32_t inSlot, std::uint32_t inLocalParamId,
                          std::uint32_t inProcessorParamId);

    IParametersModifier& mModifier;
    std::vector<std::unique_ptr<PlugInHandler>> mHandlers;
    std::array<std::int32_t, kSlotCount> mSlotProcessors{{-1, -1, -1}};
};

} // namespace WrapperLib
} // namespace Corvane
