/*
 * Checks the contract between the UnitModule base class and the modules derived from it.
 * RecordingModule overrides the hooks and logs each call, so a test can compare the exact order in
 * which SetSampleRate and Process reach them. Process first lets the module update its parameters,
 * then checks the channel counts, and only then processes. The change flags tie these steps
 * together: setting a new value raises one, and a successful update clears it.
 */
#include "processor/src/dsp/UnitModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
namespace UnitModule_test {

namespace {

using namespace Corvane::dsp;

// Records the hooks the framework calls, in order.
class RecordingModule : public UnitModule
{
public:
    // Declares one input, one output and two parameters: index 0 is Output and index 1 is Drive.
    explicit RecordingModule(std::string inName = "Recorder")
        : UnitModule(std::move(inName), 1, 1, {"Output", "Drive"})
    {
    }

    std::vector<std::string> mCalls;
    std::vector<bool> mFlagsSeen;
    bool mUpdateResult = true;

protected:
    void OnSampleRateChanged(float inSampleRate) override
    {
        mCalls.push_back("rate " + std::to_string(static_cast<int>(inSampleRate)));
    }
    void OnReset() override { mCalls.push_back("reset"); }
    bool UpdateParameters() override
    {
        // The flags are copied inside the hook because they are already cleared by the time a
        // successful Process returns.
        mFlagsSeen = {IsChanged(0), IsChanged(1)};
        mCalls.push_back("update");
        return mUpdateResult;
    }
    bool DoProcess(const ModuleProcessData&) override
    {
        mCalls.push_back("process");
        return true;
    }
};

// Attaches no sample buffers. That is enough here because the recorder's DoProcess ignores its
// data and only the counts matter.
ModuleProcessData Record(uint32_t inInputs, uint32_t inOutputs)
{
    ModuleProcessData data;
    data.mNumInputs = inInputs;
    data.mNumOutputs = inOutputs;
    data.mNumSamples = 4;
    return data;
}

TEST(DspUnitModule, ChangeFlagsFollowRealChangesUntilTheNextBlock)
{
    RecordingModule module;
    module.SetParameter(0, 0.f);
    EXPECT_FALSE(module.IsChanged(0)) << "the same value is no change";
    module.SetParameter(0, 0.25f);
    // This restores the starting value, yet the flag must stay up: it records that a change
    // happened, not that the value now differs.
    module.SetParameter(0, 0.f);
    EXPECT_TRUE(module.IsChanged(0)) << "a flag stays set until the block consumes it";
    EXPECT_FALSE(module.IsChanged(1));

    EXPECT_TRUE(module.Process(Record(1, 1)));
    EXPECT_EQ(module.mFlagsSeen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(module.IsChanged(0));

    module.SetParameterPlain(1, 3.f);
    EXPECT_TRUE(module.IsChanged(1));
    EXPECT_EQ(module.GetParameterPlain(1), 3.f);
}

TEST(DspUnitModule, ProcessRefusesMoreChannelsThanDeclared)
{
    RecordingModule module;
    module.SetParameter(1, 0.5f);
    EXPECT_FALSE(module.Process(Record(2, 1)));
    EXPECT_FALSE(module.Process(Record(1, 2)));
    // The update hook ran for both refused blocks, so the channel check comes after it. That is
    // also why the flag set above is gone although no audio was processed.
    EXPECT_EQ(module.mCalls, (std::vector<std::string>{"update", "update"})) << "nothing processed";
    EXPECT_FALSE(module.IsChanged(1));
}

TEST(DspUnitModule, FailedUpdateKeepsTheFlags)
{
    RecordingModule module;
    module.mUpdateResult = false;
    module.SetParameter(1, 0.5f);
    EXPECT_FALSE(module.Process(Record(1, 1)));
    // The pending change survives a failed update, so the next block presents it to the hook
    // again.
    EXPECT_TRUE(module.IsChanged(1));
    EXPECT_EQ(module.mCalls, (std::vector<std::string>{"update"}));
}

TEST(DspUnitModule, SampleRateRetunesThenResetsAndMarksEverythingChanged)
{
    RecordingModule module;
    module.SetSampleRate(48000.f);
    EXPECT_EQ(module.mCalls, (std::vector<std::string>{"rate 48000", "reset"}));
    EXPECT_TRUE(module.IsChanged(0));
    EXPECT_TRUE(module.IsChanged(1));
}

TEST(DspUnitModule, FullNamesJoinModuleAndParameter)
{
    RecordingModule named("VuMeter");
    EXPECT_EQ(named.GetParameterFullName(0), "VuMeter_Output");
    RecordingModule unnamed("");
    // An empty module name also drops the underscore.
    EXPECT_EQ(unnamed.GetParameterFullName(1), "Drive");
}

TEST(DspUnitModule, ParameterShapeCanBeChangedAfterConstruction)
{
    RecordingModule module;
    module.SetParameterSteps(1, 4);
    EXPECT_TRUE(module.IsParameterStepped(1));
    module.SetParameter(1, 0.6f);
    EXPECT_EQ(module.GetParameterPlain(1), 2.f);

    module.SetParameterMapping(0, ModuleParameter::kLinear, -10.f, 10.f, 1.f, 0.5f);
    module.SetParameterPlain(0, 5.f);
    // On a linear range from -10 to 10, plain 5 lies 15 of 20 units up, which is 0.75 normalised.
    EXPECT_FLOAT_EQ(module.GetParameter(0), 0.75f);
}

} // namespace

} // namespace UnitModule_test
} // namespace
