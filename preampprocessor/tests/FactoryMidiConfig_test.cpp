// The factory MIDI configuration file of the bundle against the bundle's contents file: every
// assignment drives a host-visible control that may be assigned, on a controller that the MIDI
// standard leaves undefined.

#include "jucecorvanelib/src/Midi/MidiConfigManager.h"
#include "preampprocessor/tests/PluginTestSupport.h"

namespace {
namespace FactoryMidiConfig_test {

using Corvane::JuceCorvaneLib::MidiAssignmentConfig;
using Corvane::JuceCorvaneLib::MidiConfigManager;
using Corvane::WrapperLib::InstrumentParamDesc;
using Corvane::WrapperLib::InstrumentParamDescArray;
using Corvane::WrapperLib::ParamDescriptor;
using PluginTest::BundlePath;
using PluginTest::ContentIds;
using PluginTest::ResourcesOf;

namespace {

// Both ranges include their ends: 20 to 31 gives 12 controllers and 102 to 119 gives 18, while 19,
// 32, 101 and 120 are refused.
bool IsUndefinedController(std::int32_t inController)
{
    return (inController >= 20 && inController <= 31) || (inController >= 102 && inController <= 119);
}

} // namespace

TEST(FactoryMidiConfig, EveryAssignmentDrivesAnAssignableControlOnAnUndefinedController)
{
    ContentIds::Read(ResourcesOf(BundlePath()) + "/Tolva-Pre.xml");
    const InstrumentParamDesc& table = InstrumentParamDescArray::getInstance()->GetInstrumentDesc(0);
    // Used below as an upper limit: from this index on, the table holds MIDI controller
    // parameters, which count as host-visible but are no valid target.
    const std::uint32_t firstHelper = table.GetFirstMIDICCHelperVstIndex();

    MidiConfigManager factory;
    ASSERT_TRUE(factory.LoadUserMIDIConfigs(ResourcesOf(BundlePath()) + "/plugin.prefmidi.xml"));
    ASSERT_TRUE(factory.ConfigExists(MidiConfigManager::kDefaultConfigName));
    EXPECT_EQ(factory.GetCurrentConfigName(), MidiConfigManager::kDefaultConfigName);

    // Without this count, a file that loads but assigns nothing would pass, since none of the
    // checks in the loop would run.
    std::size_t assignments = 0;
    for (const std::string& name : factory.GetConfigNames())
    {
        const MidiAssignmentConfig& config = factory.GetConfig(name);
        for (std::int32_t slot = 0; slot < MidiAssignmentConfig::kNbAssignableControllers; ++slot)
        {
            const auto& assignment = config.assignments[slot];
            if (!assignment.DrivesParam())
                continue;
            ++assignments;
            // Slots run through the controllers of one channel before the next channel starts.
            // With 128 controllers per channel, for instance, slot 276 would be controller 20 of
            // channel index 2, as 276 = 2 * 128 + 20.
            const std::int32_t controller = slot % MidiAssignmentConfig::kNbControllersPerChannel;
            const std::string where = name + ", controller " + std::to_string(controller) + ", channel " +
                                      std::to_string(slot / MidiAssignmentConfig::kNbControllersPerChannel) +
                                      ", id " + std::to_string(assignment.paramId);
            EXPECT_TRUE(IsUndefinedController(controller)) << where;
            // The id is signed: a negative one would turn into a huge unsigned number in the cast
            // below, so it has to stop the test first.
            ASSERT_GE(assignment.paramId, 0) << where;
            const auto id = static_cast<std::uint32_t>(assignment.paramId);
            // An ASSERT, because the id indexes the descriptor table below; the EXPECT checks
            // around it let the loop go on and report further bad assignments.
            ASSERT_LT(id, table.GetVstParamCount()) << where << ": not a host-visible parameter";
            EXPECT_LT(id, firstHelper) << where << ": a MIDI controller parameter";
            const ParamDescriptor& target = table.GetDescriptor(id);
            EXPECT_TRUE(target.mMidiAssignable) << where << " (" << target.mName << ")";
            EXPECT_TRUE(target.IsAutomatable()) << where << " (" << target.mName << ")";
        }
    }
    EXPECT_GT(assignments, 0u);
}

} // namespace FactoryMidiConfig_test
} // namespace
