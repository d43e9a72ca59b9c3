// The MIDI assignment side of the audio component.
#include "wrapperlib/src/VST3/BaseProcessor.h"

#include "basictools/HeaderConstants.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/Midi/MidiAssignmentEdits.h"
#include "jucecorvanelib/src/Midi/MidiConfigFileSet.h"
#include "jucecorvanelib/src/Midi/MidiConfigMessage.h"
#include "wrapperlib/src/Params/Preferences.h"
#include "wrapperlib/src/Params/WrapperLog.h"
#include "wrapperlib/src/VST3/OutputMidiManager.h"

#include <algorithm>
#include <cstring>

namespace Corvane {
namespace WrapperLib {

namespace {

// Log category of the refusals below, so that they can be told from the component's other log
// lines.
constexpr const char* kMidiCategory = "midi";
constexpr const char* kTakeOverModeName = "MIDITakeOverMode";

} // namespace

// Loads in a fixed order: the general configuration files first, then the hardware controller's
// file, whose matching configuration may replace the current choice. The tables are published
// last, so the audio thread gets one copy of the finished result instead of the steps in between.
void BaseProcessor::LoadMidiConfigs()
{
    // The resources folder is the folder of the parameter description (ReadContents).
    std::string folder = Resources::getInstance()->GetResourcesFolder();
    // The file name is joined with its own separator below, so "/a/b//" is cut to "/a/b" first.
    // The loop tests for empty before it calls back(), which is undefined on an empty string.
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();

    bool isUserFolder = false;
    const std::string userFile = UserPreferenceFilePath(JuceCorvaneLib::MidiConfigFileSet::kFileName, isUserFolder);
    JuceCorvaneLib::MidiConfigFileSet::LoadUserFiles(
        *this, folder + "/" + JuceCorvaneLib::MidiConfigFileSet::kFileName, userFile);

    // A controller file's configurations; the one of the connected hardware controller is made
    // current. The probe opens no port: the edit controller's manager sends the opening actions.
    const std::string controllerFile = JuceCorvaneLib::MidiConfigFileSet::FindControllerFile(folder);
    if (!controllerFile.empty())
    {
        // Parameter names in the controller file are resolved against slot 0, the slot whose
        // parameters RouteMidiControllerValue can drive. The lambda holds a reference to the
        // description, and an unknown name becomes kInvalidParamId rather than an error.
        const InstrumentParamDesc& table = GetInstrumentParamDesc(0);
        const ParamNameToIdFunction nameToId = [&table](const std::string& inName) {
            std::uint32_t id = kInvalidParamId;
            return table.GetParamIdByName(inName, id) ? id : kInvalidParamId;
        };
        try
        {
            // The same file is read twice: here into this manager's configurations, then into the
            // probe, which supplies the controller names and finds the connected one.
            LoadControllerMIDIConfigs(controllerFile, nameToId);
            OutputMidiManager probe(nullptr, MidiOutputSeams::Default().ListingOnly());
            probe.LoadFromFile(controllerFile, nameToId);
            std::vector<std::string> names;
            probe.GetControllerNames(names);
            const std::string connected = probe.FindConnectedControllerName();
            // A name that the file does not list leaves the current configuration as the steps
            // above set it.
            if (std::find(names.begin(), names.end(), connected) != names.end())
                SetCurrentControllerConfig(connected);
        }
        catch (const std::exception& e)
        {
            // The controller file is optional: a broken one is left out, not the component.
            wlog::Log("internal", kLogError, "The hardware controller file ", controllerFile, " is not used: ",
                      e.what());
        }
    }

    // This index is the origin for turning a helper parameter into controller and channel. It is
    // stored before the tables are published, and a negative value makes IsMidiControllerHelper
    // refuse every id.
    const std::int32_t firstHelper = GetParamDescProxy().GetFirstMIDICCHelperVstIndex(0);
    mFirstMidiHelper.store(firstHelper, std::memory_order_relaxed);
    PublishMidiTables();
}

// Handles two ids: the record of one changed slot and the global take-over mode. False means that
// a change record was refused; any other id, and a take-over value that is ignored, still answers
// true. Tables are published again after an accepted edit, since the audio thread works on a copy
// and would otherwise keep routing by the old one.
bool BaseProcessor::SetMidiInternalValue(std::uint32_t inParamId, std::uint32_t inByteSize, const void* inBytes)
{
    if (inParamId == JuceCorvaneLib::kParamIdMidiAssignmentChanged)
    {
        JuceCorvaneLib::MidiAssignmentChangedInfo info;
        if (!JuceCorvaneLib::MidiAssignmentChangedInfo::Read(inBytes, inByteSize, info))
        {
            wlog::Log(kMidiCategory, kLogError, "ParamIdMidiAssignmentChanged data value size is wrong: ",
                      inByteSize, " instead of ", JuceCorvaneLib::MidiAssignmentChangedInfo::kByteSize);
            return false;
        }
        // The record was well formed but may still name a controller or channel without a slot;
        // then nothing is published.
        if (!JuceCorvaneLib::MidiAssignmentEdits::ApplyChangedInfo(*this, info))
        {
            wlog::Log(kMidiCategory, kLogError, "ParamIdMidiAssignmentChanged names no slot: controller ",
                      info.controller, ", channel ", info.channel);
            return false;
        }
        PublishMidiTables();
        return true;
    }

    const auto& names = kReservedInternalParamNames;
    // When the name is missing, find returns end and the index equals names.size(); the size test
    // below then stops before the id is looked up.
    const std::size_t index = static_cast<std::size_t>(std::find(names.begin(), names.end(), kTakeOverModeName) - names.begin());
    std::uint32_t takeOverId = 0;
    if (index < names.size() && GetInternalParamId(static_cast<std::uint32_t>(index), takeOverId, 0) &&
        inParamId == takeOverId && inByteSize == sizeof(float) && inBytes)
    {
        float value = 0.0f;
        std::memcpy(&value, inBytes, sizeof(value));
        const std::size_t count = GetDescriptor(inParamId).mItems.size();
        // An empty item list would make count - 1 wrap around, and the comparison also turns away
        // NaN, which must not reach the integer cast.
        if (count > 0 && value >= 0.0f)
        {
            // Maps a normalised value to a list item. With 4 items, 0.5 gives 2, while 1.0 gives 4
            // and is held at the last item, 3.
            const std::size_t item = std::min(count - 1, static_cast<std::size_t>(value * static_cast<float>(count)));
            // Only none, hook and scale are global modes.
            if (item <= JuceCorvaneLib::kTakeOverScale)
            {
                SetGlobalTakeOverMode(static_cast<std::int32_t>(item));
                PublishMidiTables();
            }
        }
    }
    return true;
}

// Takes over whole configurations sent by the edit controller. A refused message is logged and
// answered with false, and the audio thread keeps the tables published before.
bool BaseProcessor::ApplyMidiConfigsMessage(const void* inBytes, std::uint32_t inSize)
{
    if (!JuceCorvaneLib::MidiConfigMessage::Apply(*this, inBytes, inSize))
    {
        wlog::Log(kMidiCategory, kLogError, "MidiConfigs message refused: ", inSize, " bytes, expected ",
                  JuceCorvaneLib::MidiConfigMessage::kByteSize, " of version ",
                  JuceCorvaneLib::MidiConfigMessage::kVersion);
        return false;
    }
    PublishMidiTables();
    return true;
}

void BaseProcessor::PublishMidiTables()
{
    mMidiTables.Publish(*this);
}

void BaseProcessor::BeginMidiRouting()
{
    mMidiRouter.BeginBlock();
}

void BaseProcessor::EndMidiRouting()
{
    mMidiRouter.EndBlock();
}

// The modulo reduces an id to its index within the slot. Internal ids are excluded before that, as
// their remainder could fall on a helper's index, and a negative first index is excluded before
// the cast would turn it into a huge unsigned number.
bool BaseProcessor::IsMidiControllerHelper(std::uint32_t inSlot, std::uint32_t inParamId) const
{
    const std::int32_t firstHelper = mFirstMidiHelper.load(std::memory_order_relaxed);
    return inSlot == 0 && firstHelper >= 0 && !InternalParamIds::IsInternalParam(inParamId) &&
           InstrumentParamDescProxy::IsMidiCCHelperId(static_cast<std::uint32_t>(firstHelper),
                                                      inParamId % kParamIdsPerSlot);
}

// Turns the value of a helper parameter into a value for the parameter assigned to it. On false
// the two outputs are left untouched, so the caller must not read them.
bool BaseProcessor::RouteMidiControllerValue(std::uint32_t inSlot, std::uint32_t inParamId, float inValue,
                                             std::uint32_t& outTargetId, float& outTargetValue)
{
    if (!IsMidiControllerHelper(inSlot, inParamId))
        return false;
    const std::int32_t firstHelper = mFirstMidiHelper.load(std::memory_order_relaxed);
    const std::uint32_t index = inParamId % kParamIdsPerSlot;
    // Helpers lie channel after channel. With N controllers per channel, position 2N + 5 is
    // controller 5 of channel 2, both counted from zero.
    const std::uint32_t position = index - static_cast<std::uint32_t>(firstHelper);
    const std::int32_t controller = static_cast<std::int32_t>(position % JuceCorvaneLib::MidiAssignmentConfig::kNbControllersPerChannel);
    const std::int32_t channel = static_cast<std::int32_t>(position / JuceCorvaneLib::MidiAssignmentConfig::kNbControllersPerChannel);

    // Targets are host-visible parameters of slot 0, whose values the value table holds.
    const SVstValues& values = mVstValues[0];
    // Guards each access to the value array: a negative id, a slot without values and an id past
    // the count are refused.
    auto isTarget = [&values](std::int32_t inId) {
        return inId >= 0 && values.mValues && static_cast<std::uint32_t>(inId) < values.mCount;
    };
    // The router asks for a target's present value through this function; an id outside the table
    // reads as 0.
    auto current = [&](std::int32_t inId) {
        return isTarget(inId) ? values.mValues[inId].load(std::memory_order_relaxed) : 0.0f;
    };
    std::int32_t target = -1;
    float value = 0.0f;
    if (!mMidiRouter.Route(controller, channel, inValue, current, target, value) || !isTarget(target))
        return false;
    // Storing the result lets the next routed message start from it through current(). The array
    // is atomic because the message thread uses the same values.
    values.mValues[target].store(value, std::memory_order_relaxed);
    outTargetId = static_cast<std::uint32_t>(target);
    outTargetValue = value;
    return true;
}

} // namespace WrapperLib
} // namespace Corvane
