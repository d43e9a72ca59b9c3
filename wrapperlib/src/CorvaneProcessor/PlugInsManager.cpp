/*
 * Turns the process-wide processor list into loaded handlers and ties the parameters of a slot's
 * instrument table to the processor serving that slot. LoadAll checks the list, then creates and
 * loads one handler after another, binding slot 0 as soon as the main one is up; SetSlotProcessor
 * leads later assignments into the same binding path. Binding has two passes: a once-per-table
 * pass that matches processor parameters by name, then a pass on every call that pushes current or
 * default values into the handler. Slots hold processor ids, not pointers, so a slot has to be
 * assigned before its parameters can be bound.
 */
#include "wrapperlib/src/CorvaneProcessor/PlugInsManager.h"

#include "basictools/Resources.h"
#include "wrapperlib/src/Params/IParametersModifier.h"
#include "wrapperlib/src/Params/ParamSteps.h"
#include "wrapperlib/src/Params/WrapperLog.h"

#include <stdexcept>
#include <vector>

namespace Corvane {
namespace WrapperLib {

namespace {

constexpr const char* kInitCategory = "init";
constexpr const char* kParametersCategory = "parameters";

// The slot selects a range of ids and the internal flag is added after that sum. A local id with
// index 5 and the flag set gives, in slot 2, (2 * kParamIdsPerSlot + 5) | kInternalBit.
std::uint32_t GlobalId(std::uint32_t inSlot, std::uint32_t inLocalId)
{
    return (inSlot * kParamIdsPerSlot + InternalParamIds::GetParamIndex(inLocalId)) |
           (inLocalId & InternalParamIds::kInternalBit);
}

} // namespace

PlugInsManager::PlugInsManager(IParametersModifier& inModifier) : mModifier(inModifier) {}

PlugInsManager::~PlugInsManager() { TerminateAll(); }

bool PlugInsManager::CheckDescriptors(const ProcessorDescriptors& inDescriptors)
{
    const std::uint32_t count = inDescriptors.GetCount();
    std::uint32_t mainCount = 0;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const ProcessorDescriptor& descriptor = inDescriptors.GetDescriptor(static_cast<std::int32_t>(i));
        // GetHandler uses the processor id as an index into mHandlers, so an id must equal its
        // list position: ids 0, 1, 2 pass, while 0, 2, 1 fail at position 1.
        if (descriptor.mProcessorId != static_cast<std::int32_t>(i) || descriptor.mProcessorInstanceName.empty() ||
            descriptor.mProcessorType.empty())
            return false;
        if (descriptor.mIsMain)
            ++mainCount;
    }
    // Loading gives slot 0 to the main processor. Without one the slot would stay empty, and with
    // two the later would replace the earlier.
    return count > 0 && mainCount == 1;
}

std::string PlugInsManager::ResolveLibraryPath(const std::string& inPath)
{
    if (inPath.empty() || inPath.front() == '/')
        return inPath;
    std::string folder;
    if (!Resources::getInstance()->FindFile(inPath, folder, true))
        return {};
    // The two strings are joined without a separator, so the folder has to end with its own.
    return folder + inPath;
}

bool PlugInsManager::LoadAll()
{
    TerminateAll();
    // The slot ids index the vector being emptied here, so they are reset with it; until the main
    // processor is loaded, GetSlotHandler gives null for every slot.
    mHandlers.clear();
    mSlotProcessors.fill(-1);

    const ProcessorDescriptors& descriptors = *ProcessorDescriptors::getInstance();
    if (!CheckDescriptors(descriptors))
    {
        std::string dump;
        descriptors.Dump(dump);
        wlog::Log(kInitCategory, kLogError, "[Processor] the processor list is not valid (", descriptors.GetCount(),
                  " processors, exactly one main one needed):\n", dump);
        return false;
    }

    bool allLoaded = true;
    for (std::uint32_t i = 0; i < descriptors.GetCount(); ++i)
    {
        // Copied: the list is process-wide.
        const ProcessorDescriptor descriptor = descriptors.GetDescriptor(static_cast<std::int32_t>(i));
        // A failure does not end the loop: the remaining libraries are still tried, and the result
        // only remembers that something failed.
        if (!LoadProcessor(descriptor))
            allLoaded = false;
    }
    return allLoaded;
}

// For the main processor a failed parameter binding also gives false, although its library stays
// loaded and slot 0 stays assigned.
bool PlugInsManager::LoadProcessor(const ProcessorDescriptor& inDescriptor)
{
    // The handler is added before anything can fail, which keeps index and processor id equal. If
    // library 1 of three cannot be loaded, its unloaded handler still occupies index 1 and
    // processor 2 is found at index 2.
    mHandlers.push_back(std::make_unique<PlugInHandler>());
    PlugInHandler& handler = *mHandlers.back();

    const std::string path = ResolveLibraryPath(inDescriptor.mProcessorType);
    if (path.empty())
    {
        wlog::Log(kInitCategory, kLogError, "[Processor] processor library not found: ", inDescriptor.mProcessorType);
        return false;
    }
    if (!handler.Load(path))
        return false;
    wlog::Log(kInitCategory, kLogNotice, "[Processor] ", inDescriptor.mProcessorInstanceName, " loaded from ", path);

    // The main processor serves slot 0 from the moment it exists.
    if (inDescriptor.mIsMain)
        return SetSlotProcessor(0, inDescriptor.mProcessorId);
    return true;
}

void PlugInsManager::TerminateAll()
{
    // The handler objects stay in the vector, so GetHandler still returns them afterwards and
    // callers must ask IsLoaded as well.
    for (const std::unique_ptr<PlugInHandler>& handler : mHandlers)
        if (handler->IsLoaded())
            handler->Terminate();
}

PlugInHandler* PlugInsManager::GetHandler(std::int32_t inProcessorId) const
{
    if (inProcessorId < 0 || static_cast<std::size_t>(inProcessorId) >= mHandlers.size())
        return nullptr;
    return mHandlers[static_cast<std::size_t>(inProcessorId)].get();
}

PlugInHandler* PlugInsManager::GetSlotHandler(std::uint32_t inSlot) const
{
    return GetHandler(GetSlotProcessorId(inSlot));
}

std::int32_t PlugInsManager::GetSlotProcessorId(std::uint32_t inSlot) const
{
    return inSlot < kSlotCount ? mSlotProcessors[inSlot] : -1;
}

bool PlugInsManager::SetSlotProcessor(std::uint32_t inSlot, std::int32_t inProcessorId)
{
    if (inSlot >= kSlotCount || (inProcessorId != -1 && !GetHandler(inProcessorId)))
        return false;
    // Assigned before binding, because BindSlotParameters and InitBindingParamId read the slot's
    // processor id back from this array. The assignment remains when binding fails.
    mSlotProcessors[inSlot] = inProcessorId;
    return inProcessorId == -1 || BindSlotParameters(inSlot);
}

bool PlugInsManager::SetSlotProcessorByLibraryName(std::uint32_t inSlot, const std::string& inLibraryNamePart)
{
    const ProcessorDescriptor& descriptor = ProcessorDescriptors::getInstance()->FindByFullName(inLibraryNamePart);
    if (descriptor.mProcessorId < 0)
        return false;
    return SetSlotProcessor(inSlot, descriptor.mProcessorId);
}

bool PlugInsManager::BindSlotParameters(std::uint32_t inSlot)
{
    PlugInHandler* handler = GetSlotHandler(inSlot);
    if (!handler || !handler->IsLoaded() || !mModifier.GetParamDescProxy().IsSlotMapped(inSlot))
        return false;

    InstrumentParamDesc* table = nullptr;
    try
    {
        table = &mModifier.GetInstrumentParamDesc(inSlot);
    }
    catch (const std::out_of_range&)
    {
        return false;
    }
    // Host-visible ids come first, then internal ones: two host-visible parameters and one
    // internal give 0, 1 and 0 | kInternalBit.
    std::vector<std::uint32_t> localIds;
    for (std::uint32_t index = 0; index < table->GetVstParamCount(); ++index)
        localIds.push_back(index);
    for (std::uint32_t index = 0; index < table->GetInternalParamCount(); ++index)
        localIds.push_back(index | InternalParamIds::kInternalBit);

    // The tables belong to the process: the first component binds them, later ones (whose
    // value pumps may already read them) find them bound and only read.
    const bool allBound = table->BindOnce([&] {
        bool bound = true;
        for (const std::uint32_t localId : localIds)
            bound = InitBindingParamId(*handler, inSlot, localId) && bound;
        return bound;
    });
    // Runs on every call, even when the table was bound earlier, because this component's own
    // processor instance still needs its starting values. Descriptors whose name lookup failed are
    // passed over if their processor parameter id is negative.
    for (const std::uint32_t localId : localIds)
    {
        const ParamDescriptor& descriptor = table->GetDescriptor(localId);
        if (descriptor.mProcessorIndex == GetSlotProcessorId(inSlot) && descriptor.mHasProcessorParam &&
            descriptor.mProcessorParamId >= 0 && !descriptor.HasFlag(ParamFlags::kIgnoreOnLoad))
            SendInitialValue(*handler, inSlot, localId, static_cast<std::uint32_t>(descriptor.mProcessorParamId));
    }
    return allBound;
}

bool PlugInsManager::InitBindingParamId(PlugInHandler& inProcessor, std::uint32_t inSlot, std::uint32_t inLocalParamId)
{
    InstrumentParamDesc* table = nullptr;
    try
    {
        table = &mModifier.GetInstrumentParamDesc(inSlot);
    }
    catch (const std::out_of_range&)
    {
        return false;
    }
    // Binding below writes only the descriptor's processor parameter id, which is not read after.
    const ParamDescriptor& descriptor = table->GetDescriptor(inLocalParamId);
    // A descriptor of another processor is no failure, so it does not spoil the slot's overall
    // result.
    if (descriptor.mProcessorIndex != GetSlotProcessorId(inSlot))
        return true;

    // Entered before the test for a processor parameter, so a stream without one still reaches the
    // stream set.
    if (descriptor.mIsStream)
        table->AddStreamParam(inLocalParamId);
    if (!descriptor.mHasProcessorParam)
        return true;
    if (descriptor.mProcessorParamName.empty())
    {
        wlog::Log(kParametersCategory, kLogError, "the parameter ", descriptor.mName,
                  " did not provide processor_paramname informations and can't be connected");
        return false;
    }

    std::uint32_t processorParamId = 0;
    if (!inProcessor.FindParameterByName(descriptor.mProcessorParamName, processorParamId))
    {
        wlog::Log(kParametersCategory, kLogError, "param ", descriptor.mProcessorParamName, " not found in the engine ");
        return false;
    }
    if (!table->SetDescriptorPlugInsBinding(inLocalParamId, static_cast<std::int32_t>(processorParamId)))
    {
        wlog::Log(kParametersCategory, kLogError, "could not set bindinginfo of the descriptor ", descriptor.mName);
        return false;
    }
    // Reached only after a successful binding, so a descriptor whose parameter was not found is
    // not entered as a listener here. The value itself is sent later by SendInitialValue.
    if (descriptor.mEngineListener)
        table->AddEngineListenerParam(inLocalParamId);
    return true;
}

void PlugInsManager::SendInitialValue(PlugInHandler& inProcessor, std::uint32_t inSlot, std::uint32_t inLocalParamId,
                                      std::uint32_t inProcessorParamId)
{
    const ParamDescriptor& descriptor = mModifier.GetInstrumentParamDesc(inSlot).GetDescriptor(inLocalParamId);
    const std::uint32_t paramId = GlobalId(inSlot, inLocalParamId);
    bool applied = false;
    if (descriptor.mData.IsFloat())
    {
        // The descriptor's default stands unless the modifier has a current value for the global
        // id.
        float value = descriptor.mData.GetFloat();
        float current = 0.f;
        if (mModifier.ReadParamFloat(paramId, current))
            value = current;
        // A stepped parameter plays its nearest step, as it does from the host (ParamSteps.h).
        value = ParamSteps::ToNearestStep(value, ParamSteps::ProcessorStepItems(paramId, descriptor));
        // The lambda may capture locals by reference because the handler runs it before returning,
        // or not at all.
        applied = inProcessor.ApplyBeforeAudioStarted(
            [&](Processor::IProcessor_V3& ioProcessor) { ioProcessor.SetParameter(inProcessorParamId, value); });
    }
    else
    {
        std::uint32_t size = 0;
        const void* bytes = nullptr;
        if (InternalParamIds::IsInternalParam(paramId))
            mModifier.GetInternalValue(paramId, size, bytes);
        // Covers both a parameter that is not internal and an internal one without a stored value.
        // Size and pointer are replaced together, so the default's bytes are never paired with
        // another length.
        if (!bytes)
        {
            size = static_cast<std::uint32_t>(descriptor.mData.GetDataSize());
            bytes = descriptor.mData.GetData();
        }
        applied = inProcessor.ApplyBeforeAudioStarted([&](Processor::IProcessor_V3& ioProcessor) {
            ioProcessor.SetParameterData(inProcessorParamId, bytes, size);
        });
    }
    // False means that the audio thread has already started or no processor is loaded. An
    // exception from the processor still counts as applied, since the handler logs it and returns
    // true.
    if (!applied)
        wlog::Log(kParametersCategory, kLogWarning, "[Processor] ", descriptor.mName,
                  " bound while the processor runs: its value waits for the next change");
}

} // namespace WrapperLib
} // namespace Corvane
