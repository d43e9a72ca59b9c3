// The parameters every instrument gets beside those of its contents file, and the binding of
// the VST3 MIDI controller parameters.
#include "wrapperlib/src/Contents/ContentLoader.h"

#include "basictools/HeaderConstants.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"

#include "pluginterfaces/vst/ivstmidicontrollers.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace Corvane {
namespace WrapperLib {

namespace {

using namespace Steinberg::Vst;

// In the order of kMidiControllerParamNames.
constexpr std::array<std::int32_t, kMidiControllerParamCount> kVst3ControllerNumbers = {
    kPitchBend,         kAfterTouch,         kCtrlSustainOnOff,   kCtrlSustenutoOnOff, kCtrlSoftPedalOnOff,
    kCtrlExpression,    kCtrlModWheel,       kCtrlBreath,         kCtrlAllNotesOff,    kCtrlAllSoundsOff,
    kCtrlOmniModeOff,   kCtrlOmniModeOn,     kCtrlPolyModeOnOff,  kCtrlPolyModeOn};

// The count for one name prefix; InitInternalReservedParams runs through it for two prefixes,
// which gives 40 parameters.
constexpr std::uint32_t kMappedParamCount = 20;
// A size in bytes: it is handed to SetData together with a null source pointer.
constexpr std::size_t kHardwareDisplaySize = 32;

// The contents file's base name: after the last "/", without the extension when the last dot
// comes after that slash.
std::string BaseName(const std::string& inPath)
{
    // The directory part goes first, so a dot in a folder name can't be taken for the extension:
    // "/a.b/Ostrum.xml" gives "Ostrum". Only the last extension is dropped, so "a.b.xml" gives
    // "a.b".
    const std::size_t slash = inPath.rfind('/');
    std::string name = slash == std::string::npos ? inPath : inPath.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

// Sets the name and the flag together so that the two agree. It leaves mFlags alone: a descriptor
// can go through here and still carry kTransmittedToProcessor, as the preset loading parameter
// does.
void NotSentToEngine(ParamDescriptor& ioDescriptor)
{
    ioDescriptor.mProcessorParamName = kDontTransmitToEngine;
    ioDescriptor.mHasProcessorParam = false;
}

bool IsPresetHost()
{
    // Compares the id of the running instrument, so the answer doesn't depend on the contents file
    // being read.
    return JuceCorvaneLib::PresetUtils::GetCurrentInstrumentId() == JuceCorvaneLib::PresetUtils::kPresetHostRow;
}

} // namespace

void ContentLoader::LinkVst3ControllerParams()
{
    // The names and the controller numbers are two parallel arrays joined by index, so an entry
    // added, removed or moved in one must be changed the same way in the other. The last argument
    // is true only for the instrument with index 0.
    InstrumentParamDesc& table = GetInstrumentParamDesc();
    for (std::size_t i = 0; i < kMidiControllerParamCount; ++i)
        table.LinkParamToSteinbergId(kMidiControllerParamNames[i], kVst3ControllerNumbers[i], mInstrumentIndex == 0);
}

ParamDescriptor ContentLoader::MakeProgramChangeParamDesc()
{
    ParamDescriptor descriptor;
    descriptor.mName = kReservedVstParamNames[0];
    descriptor.mDisplayName = descriptor.mName;
    descriptor.mData.SetFloat(0.0f);
    descriptor.mVstFlags = ParamVstFlags::kIsProgramChange;
    descriptor.mFlags = ParamFlags::kIgnoreOnLoad;
    descriptor.mIsDiscrete = true;
    // The items are the texts "0" to "127", so an item's position is also its program number.
    for (int program = 0; program < 128; ++program)
        descriptor.mItems.push_back(std::to_string(program));
    // Only the flag is cleared here. This descriptor doesn't go through NotSentToEngine, so
    // mProcessorParamName keeps its default.
    descriptor.mHasProcessorParam = false;
    return descriptor;
}

ParamDescriptor ContentLoader::MakePresetLoadingParamDesc()
{
    ParamDescriptor descriptor;
    descriptor.mName = kReservedVstParamNames[1];
    descriptor.mDisplayName = descriptor.mName;
    descriptor.mData.SetFloat(0.0f);
    descriptor.mVstFlags = ParamVstFlags::kNoFlags;
    descriptor.mFlags = ParamFlags::kTransmittedToProcessor | ParamFlags::kIgnoreOnLoad;
    // The reset value differs from the starting value of 0 set above.
    descriptor.mResetValue = -1.0f;
    NotSentToEngine(descriptor);
    return descriptor;
}

// The order of the calls is the order in which the rows reach AddParamDescriptor, so moving one
// shifts those after it. The MIDI helpers must come last, because AddMidiHelpers checks the rows
// already in the table and then marks the context as no longer all automatable.
bool ContentLoader::InitVstReservedParams(ParamsReadContext& ioContext, bool inWithMidiHelpers)
{
    AddParamDescriptor(ioContext, MakeProgramChangeParamDesc());
    AddParamDescriptor(ioContext, MakePresetLoadingParamDesc());

    // One descriptor serves as the template for all the rows added through the lambda below; only
    // its names and, once, its value change between calls.
    ParamDescriptor browse;
    NotSentToEngine(browse);
    // Starts from the default flags, takes out saving in state and preset and the transmission to
    // the processor, and makes sure that kIgnoreOnLoad is set whatever the default says. The other
    // default flags stay as they are.
    browse.mFlags = (ParamFlags::kDefault &
                     ~(ParamFlags::kSavedInState | ParamFlags::kSavedInPreset | ParamFlags::kTransmittedToProcessor |
                       ParamFlags::kIgnoreOnLoad)) |
                    ParamFlags::kIgnoreOnLoad;
    browse.mVstFlags = ParamVstFlags::kIsReadOnly;
    browse.mData.SetFloat(0.5f);
    auto add = [&](const std::string& inName) {
        browse.mName = inName;
        browse.mDisplayName = inName;
        AddParamDescriptor(ioContext, browse);
    };
    // Reserved parameters 3 to 12 keep 0.5; from 13 on they start at 0.
    for (std::size_t i = 2; i <= 11; ++i)
        add(kReservedVstParamNames[i]);
    // The lambda holds browse by reference, so this new value reaches the five rows added below
    // without any change to the lambda.
    browse.mData.SetFloat(0.0f);
    // Products whose contents file is named "Ostrum" keep placeholders at the two positions.
    const bool ostrum = BaseName(mPath) == "Ostrum";
    // Both cases add exactly one row for each call, so the three parameters that follow keep the
    // same positions in either kind of product.
    add(ostrum ? "Unused" : kReservedVstParamNames[12]);
    add(ostrum ? "Unused2" : kReservedVstParamNames[13]);
    add(kReservedVstParamNames[16]); // "Select Vostel Filter" comes before the two octave buttons here
    add(kReservedVstParamNames[14]);
    add(kReservedVstParamNames[15]);

    if (inWithMidiHelpers)
        AddMidiHelpers(ioContext);
    return true;
}

void ContentLoader::AddMidiHelpers(ParamsReadContext& ioContext)
{
    // The context must already point to a table; the pointer is used without a check.
    InstrumentParamDesc& table = *ioContext.mParamDesc;
    // A name read before that a helper takes would have been a duplicate of that helper.
    for (const ParamDescriptor& row : table.GetVstParamDescriptors())
    {
        // ParseMidiHelperName needs somewhere to put the offset, but only its yes or no answer
        // counts here.
        std::uint32_t offset = 0;
        if (ParseMidiHelperName(row.mName, offset))
            throw CException(row.mName + ": duplicate parameter name.", __FILE__, __LINE__);
    }
    // A template without a name: the table receives it once and adds the helpers from it.
    ParamDescriptor helper;
    helper.mData.SetFloat(-1.0f);
    helper.mResetValue = -1.0f;
    helper.mVstFlags = ParamVstFlags::kIsHidden;
    // Clears just these three flags and keeps the other defaults, so a helper's value is neither
    // stored nor transmitted.
    helper.mFlags &= ~(ParamFlags::kSavedInState | ParamFlags::kSavedInPreset | ParamFlags::kTransmittedToProcessor);
    helper.mHasProcessorParam = false;
    // Hidden, so not automatable: no automatable vst parameter may follow.
    ioContext.mAllAutomatable = false;
    table.AddMidiHelpers(helper);
}

// Adds the parameters that are internal to the plug-in, in a fixed order: the mapped parameters,
// the controller choice, the hardware display, two switches and the browser folds. The indices
// into kReservedOtherParamNames don't rise steadily (2, 3, 12, 11, then 5 to 10), so the order of
// the calls can't be read from the name table.
bool ContentLoader::InitInternalReservedParams(ParamsReadContext& ioContext)
{
    ParamDescriptor mapped;
    mapped.mFlags = ParamFlags::kSavedInState | ParamFlags::kSavedInPreset;
    mapped.mMidiAssignable = false;
    mapped.mIsMappingParam = true;
    // The value is the four raw bytes of an integer -1, which is why it goes through SetData and
    // not SetFloat.
    const std::int32_t none = -1;
    mapped.mData.SetData(&none, sizeof(none));
    for (const std::string& prefix : {kMappedParamPrefix, kHwMappedParamPrefix})
    {
        for (std::uint32_t n = 0; n < kMappedParamCount; ++n)
        {
            // Names run from the prefix followed by "0" to the prefix followed by "19".
            mapped.mName = prefix + std::to_string(n);
            AddParamDescriptor(ioContext, mapped);
        }
    }

    // Builds a discrete parameter with a list of texts. inFlags replaces the default flags
    // entirely, so a caller must pass every flag it wants.
    auto makeChoice = [](const std::string& inName, float inValue, std::uint64_t inFlags,
                         std::vector<std::string> inItems) {
        ParamDescriptor descriptor;
        descriptor.mName = inName;
        descriptor.mData.SetFloat(inValue);
        descriptor.mFlags = inFlags;
        descriptor.mIsDiscrete = true;
        descriptor.mItems = std::move(inItems);
        descriptor.mMidiAssignable = false;
        NotSentToEngine(descriptor);
        return descriptor;
    };

    // The list of choices must not be empty, so without any controller name it holds the single
    // entry "None".
    ParamDescriptor controllerChoice =
        makeChoice(kReservedOtherParamNames[2], 0.5f, ParamFlags::kTransmittedToProcessor | ParamFlags::kIgnoreOnLoad,
                   mMidiControllerNames.empty() ? std::vector<std::string>{"None"} : mMidiControllerNames);
    controllerChoice.mVstFlags = ParamVstFlags::kIsReadOnly;
    AddParamDescriptor(ioContext, std::move(controllerChoice));

    ParamDescriptor display;
    display.mName = kReservedOtherParamNames[3];
    // No source bytes are given, only the size of the block.
    display.mData.SetData(nullptr, kHardwareDisplaySize);
    display.mFlags = ParamFlags::kNotSetModified;
    display.mMidiAssignable = false;
    NotSentToEngine(display);
    AddParamDescriptor(ioContext, std::move(display));

    // Of these two switches only this one carries kSavedInPrefFile; the next one has ten choices,
    // "Off" and nine buttons.
    AddParamDescriptor(ioContext, makeChoice(kReservedOtherParamNames[12], 0.0f,
                                             ParamFlags::kSavedInPrefFile | ParamFlags::kNotSetModified, {"Off", "On"}));
    AddParamDescriptor(ioContext,
                       makeChoice(kReservedOtherParamNames[11], 0.0f, ParamFlags::kNotSetModified,
                                  {"Off", "Btn1", "Btn2", "Btn3", "Btn4", "Btn5", "Btn6", "Btn7", "Btn8", "Btn9"}));

    // Browser folds: open, except some panels in the preset-hosting product, which also keeps
    // them in its preferences.
    const bool presetHost = IsPresetHost();
    // The explicit 64-bit zero gives both branches of the choice the same type.
    const std::uint64_t foldFlags =
        ParamFlags::kNotSetModified | (presetHost ? ParamFlags::kSavedInPrefFile : std::uint64_t{0});
    // Each pair holds an index into kReservedOtherParamNames and whether that panel starts closed
    // in the preset-hosting product.
    const std::pair<std::size_t, bool> folds[] = {{5, true}, {6, false}, {7, false},
                                                  {8, false}, {9, true}, {10, true}};
    for (const auto& [index, closedInPresetHost] : folds)
    {
        // Index 5 starts at 0 in the preset-hosting product and at 1 elsewhere; index 6 starts at
        // 1 in both.
        const float value = presetHost && closedInPresetHost ? 0.0f : 1.0f;
        AddParamDescriptor(ioContext, makeChoice(kReservedOtherParamNames[index], value, foldFlags, {"Off", "On"}));
    }
    return true;
}

} // namespace WrapperLib
} // namespace Corvane
