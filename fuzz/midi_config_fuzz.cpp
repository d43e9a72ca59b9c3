// MIDI configuration files: any file either loads (as the user's file or as a controller's) or is
// refused; what loads as the user's file saves, and the saved file loads to the same
// configurations and selection and saves to the same bytes. The writer leaves out the take-over
// mode, so that is not compared.

#include "fuzz/FuzzSupport.h"

#include "jucecorvanelib/src/Midi/MidiConfigManager.h"

#include <cstring>

using Corvane::JuceCorvaneLib::MidiAssignmentConfig;
using Corvane::JuceCorvaneLib::MidiCCAssignment;
using Corvane::JuceCorvaneLib::MidiConfigManager;

namespace {

void RequireSameConfigs(const MidiConfigManager& inA, const MidiConfigManager& inB)
{
    FUZZ_REQUIRE(inA.GetCurrentConfigName() == inB.GetCurrentConfigName(), "the selection survives");
    const auto& configsA = inA.GetUserConfigs();
    const auto& configsB = inB.GetUserConfigs();
    FUZZ_REQUIRE(configsA.size() == configsB.size(), "every configuration survives");
    for (std::size_t i = 0; i < configsA.size(); ++i)
    {
        FUZZ_REQUIRE(std::strcmp(configsA[i]->name, configsB[i]->name) == 0, "the names survive in order");
        for (std::int32_t slot = 0; slot < MidiAssignmentConfig::kNbAssignableControllers; ++slot)
        {
            const MidiCCAssignment& a = configsA[i]->assignments[slot];
            const MidiCCAssignment& b = configsB[i]->assignments[slot];
            FUZZ_REQUIRE(a.DrivesParam() == b.DrivesParam(), "the assigned slots survive");
            if (!a.DrivesParam())
                continue;
            FUZZ_REQUIRE(a.paramId == b.paramId && a.isRelative == b.isRelative && a.min == b.min && a.max == b.max,
                         "an assignment survives");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* inData, std::size_t inSize)
{
    const std::string input = fuzzsupport::Folder() / "input.prefmidi.xml";
    const std::string first = fuzzsupport::Folder() / "first.prefmidi.xml";
    const std::string second = fuzzsupport::Folder() / "second.prefmidi.xml";
    fuzzsupport::WriteFile(input, fuzzsupport::Text(inData, inSize));

    // A controller's file may name parameters; one name is known here.
    MidiConfigManager controller;
    try
    {
        controller.LoadControllerMIDIConfigs(input, [](const std::string& inName) -> std::uint32_t {
            return inName == "Gain" ? 7u : 0xFFFFFFFFu;
        });
    }
    catch (const std::exception&)
    {
        // The reader's way to say the file was refused.
    }

    MidiConfigManager loaded;
    if (!loaded.LoadUserMIDIConfigs(input))
        return 0;
    FUZZ_REQUIRE(loaded.SaveMIDIConfigs(first, std::string()), "what was loaded saves");
    MidiConfigManager reloaded;
    FUZZ_REQUIRE(reloaded.LoadUserMIDIConfigs(first), "a saved file loads");
    RequireSameConfigs(loaded, reloaded);
    FUZZ_REQUIRE(reloaded.SaveMIDIConfigs(second, std::string()), "what was loaded saves");
    FUZZ_REQUIRE(fuzzsupport::ReadFile(first) == fuzzsupport::ReadFile(second), "a saved file saves the same");
    return 0;
}
