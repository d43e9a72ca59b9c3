// The processor's parameters: the table, the stereo-link and mid/side rules, the preset-loading
// rule, the combined high-pass controls, tooltips and value texts.

#include "processor/tests/ProcessorTestSupport.h"

#include <cmath>
#include <limits>

namespace {
namespace ProcessorParameters_test {

namespace {

using namespace processortest;

// One expected row. The id doubles as the index in the table test, so index n has to describe id
// n.
struct SParameterRow
{
    uint32_t mId;
    const char* mName;
    // 1 stands for a float parameter and 0 for a data parameter, which has a data size of 256 in
    // place of a plain value.
    uint32_t mType;
    float mDefault;
};

// Names, types and defaults of every parameter (engine defaults for ids 0 to 26).
constexpr SParameterRow kTable[] = {
    {0, "Enable Effect", 1, 1.f},
    {1, "Stereo Link", 1, 0.f},
    {2, "Stereo Mode", 1, 0.f},
    {3, "Ch.1: Transformer Circuit", 1, 0.f},
    {4, "Ch.2: Transformer Circuit", 1, 0.f},
    {5, "Ch.1: Enable EQ", 1, 1.f},
    {6, "Ch.2: Enable EQ", 1, 1.f},
    {7, "Ch.1: Phase Reverse", 1, 0.f},
    {8, "Ch.2: Phase Reverse", 1, 0.f},
    {9, "Ch.1: Input Gain", 1, 0.5f},
    {10, "Ch.2: Input Gain", 1, 0.5f},
    {11, "Ch.1: HighShelf Gain", 1, 0.5f},
    {12, "Ch.2: HighShelf Gain", 1, 0.5f},
    {13, "Ch.1: Presence Freq", 1, 0.5f},
    {14, "Ch.2: Presence Freq", 1, 0.5f},
    {15, "Ch.1: Presence Gain", 1, 0.5f},
    {16, "Ch.2: Presence Gain", 1, 0.5f},
    {17, "Ch.1: LowShelf Freq", 1, 0.5f},
    {18, "Ch.2: LowShelf Freq", 1, 0.5f},
    {19, "Ch.1: LowShelf Gain", 1, 0.5f},
    {20, "Ch.2: LowShelf Gain", 1, 0.5f},
    {21, "Ch.1: Enable HighPass", 1, 0.f},
    {22, "Ch.2: Enable HighPass", 1, 0.f},
    {23, "Ch.1: HighPass Freq", 1, 0.5f},
    {24, "Ch.2: HighPass Freq", 1, 0.5f},
    {25, "Ch.1: Output Trim", 1, 0.5f},
    {26, "Ch.2: Output Trim", 1, 0.5f},
    {27, "Ch.1: Output Vumeter", 1, 0.f},
    {28, "Ch.2: Output Vumeter", 1, 0.f},
    {29, "Vumeter Calibration", 1, 0.f},
    {30, "Ch.1: Output Clip", 1, 0.f},
    {31, "Ch.2: Output Clip", 1, 0.f},
    {32, "ToolTipUpdate", 1, 0.f},
    {33, "ToolTipText", 0, 0.f},
    {34, "Bypass", 1, 0.f},
    {35, "PresetLoading", 1, 0.f},
    {36, "Ch.1: HighPass", 1, 0.f},
    {37, "Ch.2: HighPass", 1, 0.f},
};

using ProcessorParameterTable = ProcessorTest;

TEST_F(ProcessorParameterTable, EveryParameterByIndexHasItsNameTypeAndDefault)
{
    // Without this check a parameter added to the processor but not to the table would go
    // untested.
    ASSERT_EQ(std::size(kTable), kParameterCount);
    for (const SParameterRow& row : kTable)
    {
        // Filled the way the caller fills it; the processor writes only what differs.
        ParamInfo info{};
        info.mMin = 0.f;
        info.mMax = 1.f;
        info.mType = ParamInfo::kType_Float;
        // 999 is no valid id, so an id that was not written back cannot pass for the right one.
        uint32_t id = 999;
        ASSERT_TRUE(mProcessor->GetParameterInfoByIndex(row.mId, &id, &info)) << row.mName;
        EXPECT_EQ(id, row.mId);
        EXPECT_STREQ(info.mName, row.mName);
        EXPECT_EQ(info.mType, row.mType) << row.mName;
        EXPECT_EQ(info.mMin, 0.f) << row.mName;
        EXPECT_EQ(info.mMax, 1.f) << row.mName;
        EXPECT_EQ(info.mValuesNb, 0u) << row.mName;
        // The tooltip text is the one row of type 0, hence the one with a data size; float rows
        // must keep 0.
        EXPECT_EQ(info.mDataSize, row.mType == 0 ? 256u : 0u) << row.mName;
        // Read from a fresh processor. Defaults are compared exactly, which works because they are
        // 0, 0.5 and 1, all exact in a float.
        EXPECT_EQ(Get(row.mId), row.mDefault) << row.mName;
    }
}

TEST_F(ProcessorParameterTable, DescriptionsLeaveTheCallersOtherFieldsAlone)
{
    // The odd range, value count and reserved field are values the processor would not supply
    // itself, so finding them again proves that it left them alone.
    ParamInfo info{};
    info.mMin = -7.f;
    info.mMax = 9.f;
    info.mValuesNb = 5;
    info.mReserved = 3;
    ASSERT_TRUE(mProcessor->GetParameterInfo(kCh1InputGain, &info));
    EXPECT_EQ(info.mMin, -7.f);
    EXPECT_EQ(info.mMax, 9.f);
    EXPECT_EQ(info.mValuesNb, 5u);
    EXPECT_EQ(info.mReserved, 3u);
}

TEST_F(ProcessorParameterTable, IdsPastTheLastAreRefusedAndNothingIsWritten)
{
    // The first id past the end, its neighbour and the largest 32-bit value. The last one would
    // wrap to a small number if the implementation added to the id before comparing it.
    for (uint32_t id : {uint32_t{kParameterCount}, uint32_t{kParameterCount + 1}, 0xFFFFFFFFu})
    {
        ParamInfo info{};
        // Filling the whole record with one byte pattern lets the memcmp below notice a write to
        // whichever field is touched.
        std::memset(&info, 0x5A, sizeof(info));
        ParamInfo untouched = info;
        uint32_t outId = 1234;
        EXPECT_FALSE(mProcessor->GetParameterInfoByIndex(id, &outId, &info));
        EXPECT_FALSE(mProcessor->GetParameterInfo(id, &info));
        EXPECT_EQ(std::memcmp(&info, &untouched, sizeof(info)), 0);
        EXPECT_EQ(outId, 1234u);

        float value = -1.f;
        EXPECT_FALSE(mProcessor->GetParameter(id, &value));
        // GetParameter is the exception to the no-write rule: on a refused id it sets the value to
        // 0, here over the -1 put there before.
        EXPECT_EQ(value, 0.f);
        EXPECT_FALSE(mProcessor->SetParameter(id, 0.5f));

        char text[8] = "keep";
        EXPECT_FALSE(mProcessor->GetParameterDisplay(id, sizeof(text), text));
        EXPECT_STREQ(text, "keep");
    }
    // The refused SetParameter calls must not have queued a report either.
    EXPECT_TRUE(DrainChanges().empty());
}

// The stored flag is a plain comparison with zero: 1e-7 reads back as 1, while -0 equals 0 and
// reads as 0. There is no threshold at 0.5 as there is for the stereo link.
TEST_F(ProcessorParameterTable, BypassReadsOneForAnyValueButExactlyZero)
{
    const struct
    {
        float mValue;
        float mRead;
    } cases[] = {{1.f, 1.f}, {0.5f, 1.f}, {1e-7f, 1.f}, {0.f, 0.f}, {-0.f, 0.f}};
    for (const auto& c : cases)
    {
        EXPECT_TRUE(mProcessor->SetParameter(kBypass, c.mValue));
        EXPECT_EQ(Get(kBypass), c.mRead) << "value " << c.mValue;
    }
}

// --- Stereo link

using ProcessorStereoLink = ProcessorTest;

TEST_F(ProcessorStereoLink, SwitchingOnCopiesChannelOneToChannelTwoEndingWithTheEqSwitch)
{
    // Each value differs from its default in the table, so a parameter that was not copied would
    // show in channel 2.
    const struct
    {
        uint32_t mId;
        float mValue;
    } channelOne[] = {{3, 1.f}, {5, 0.f}, {7, 1.f}, {9, 0.7f}, {11, 0.2f}, {13, 0.8f}, {15, 0.3f},
                      {17, 0.1f}, {19, 0.9f}, {21, 1.f}, {23, 0.25f}, {25, 0.6f}};
    for (const auto& change : channelOne)
        ASSERT_TRUE(mProcessor->SetParameter(change.mId, change.mValue));
    ASSERT_TRUE(DrainChanges().empty()) << "nothing is linked yet";

    ASSERT_TRUE(mProcessor->SetParameter(kStereoLink, 1.f));
    // The order is part of the check: first the link itself, then channel 2's ids in rising order,
    // with the EQ switch, id 6, held back to the end. Id 8, the phase switch, is absent because it
    // is not linked, although channel 1's phase was set.
    const Changes expected = {{1, 1.f},     {4, 1.f},    {10, 0.7f}, {12, 0.2f}, {14, 0.8f}, {16, 0.3f},
                              {18, 0.1f},   {20, 0.9f},  {22, 1.f},  {24, 0.25f}, {26, 0.6f}, {6, 0.f}};
    EXPECT_EQ(DrainChanges(), expected);
    for (const auto& [id, value] : expected)
    {
        // The link is reported as 1 yet reads back as 0, as checked below, so it cannot take part
        // in this loop.
        if (id != kStereoLink)
        {
            EXPECT_EQ(Get(id), value) << "channel 2 follows channel 1 in id " << id;
        }
    }
    EXPECT_EQ(Get(kCh2Phase), 0.f) << "phase reverse stays per channel";
    EXPECT_EQ(Get(kStereoLink), 0.f) << "the engine's own link stays off: the processor links";
}

TEST_F(ProcessorStereoLink, LinkedChangeMirrorsToThePartnerAndReportsOnlyThePartner)
{
    ASSERT_TRUE(mProcessor->SetParameter(kStereoLink, 1.f));
    // Throws away the reports from switching the link on, so the next read shows just what one
    // change causes.
    DrainChanges();

    ASSERT_TRUE(mProcessor->SetParameter(kCh1InputGain, 0.7f));
    // The id that was set is not reported, since the caller already has its value; the change made
    // on its behalf to the partner is.
    EXPECT_EQ(DrainChanges(), (Changes{{kCh2InputGain, 0.7f}}));
    EXPECT_EQ(Get(kCh1InputGain), 0.7f);
    EXPECT_EQ(Get(kCh2InputGain), 0.7f);

    // Mirroring works in both directions: setting channel 2 changes channel 1 and reports channel
    // 1.
    ASSERT_TRUE(mProcessor->SetParameter(kCh2EnableEq, 0.f));
    EXPECT_EQ(DrainChanges(), (Changes{{kCh1EnableEq, 0.f}}));
    EXPECT_EQ(Get(kCh1EnableEq), 0.f);

    // A change of phase is applied to its own channel, with neither a mirrored value nor a report.
    ASSERT_TRUE(mProcessor->SetParameter(kCh1Phase, 1.f));
    EXPECT_TRUE(DrainChanges().empty());
    EXPECT_EQ(Get(kCh2Phase), 0.f);

    // The link is on above 0.5 only, so this value switches it off. The link change itself is
    // still reported, with the value that was sent.
    ASSERT_TRUE(mProcessor->SetParameter(kStereoLink, 0.5f)) << "0.5 is not above 0.5";
    EXPECT_EQ(DrainChanges(), (Changes{{kStereoLink, 0.5f}}));
    ASSERT_TRUE(mProcessor->SetParameter(kCh1InputGain, 0.2f));
    EXPECT_TRUE(DrainChanges().empty());
    // Channel 2 keeps the 0.7 it got while linked; switching the link off restores nothing.
    EXPECT_EQ(Get(kCh2InputGain), 0.7f);
}

// Both channels set between two reads (a preset or automation of both lanes in one block): the
// reports say what each parameter ends with, so that whoever applies them in order ends where the
// engine is.
TEST_F(ProcessorStereoLink, BothChannelsSetBetweenTwoReadsReportTheValuesTheyEndWith)
{
    ASSERT_TRUE(mProcessor->SetParameter(kStereoLink, 1.f));
    DrainChanges();

    ASSERT_TRUE(mProcessor->SetParameter(kCh1InputGain, 0.55f));
    ASSERT_TRUE(mProcessor->SetParameter(kCh2InputGain, 0.3f));
    // Setting channel 1 to 0.55 queues a report for channel 2, and setting channel 2 to 0.3 queues
    // one for channel 1. The first report reads 0.3 and not 0.55, because channel 2 has moved on
    // by the time of the read. Reporting 0.55 would leave a listener that applies it with a value
    // the engine no longer has.
    EXPECT_EQ(DrainChanges(), (Changes{{kCh2InputGain, 0.3f}, {kCh1InputGain, 0.3f}}));
    EXPECT_EQ(Get(kCh1InputGain), 0.3f);
    EXPECT_EQ(Get(kCh2InputGain), 0.3f);
}

// A preset carries values for both channels, so mirroring one onto the other while it loads would
// overwrite values just set. The EQ switch is the exception, and from channel 1 to channel 2 only.
TEST_F(ProcessorStereoLink, WhileAPresetLoadsOnlyTheEqSwitchOfChannelOneMirrors)
{
    ASSERT_TRUE(mProcessor->SetParameter(kStereoLink, 1.f));
    DrainChanges();
    ASSERT_TRUE(mProcessor->SetParameter(kPresetLoading, 1.f));

    ASSERT_TRUE(mProcessor->SetParameter(kCh1InputGain, 0.9f));
    EXPECT_TRUE(DrainChanges().empty());
    // Still the default, so the 0.9 was not mirrored.
    EXPECT_EQ(Get(kCh2InputGain), 0.5f);

    ASSERT_TRUE(mProcessor->SetParameter(kCh1EnableEq, 0.f));
    EXPECT_EQ(DrainChanges(), (Changes{{kCh2EnableEq, 0.f}}));

    ASSERT_TRUE(mProcessor->SetParameter(kCh2EnableEq, 1.f));
    EXPECT_TRUE(DrainChanges().empty()) << "channel 2's switch does not mirror back";
    EXPECT_EQ(Get(kCh1EnableEq), 0.f);

    // PresetLoading is on only at exactly 1.
    ASSERT_TRUE(mProcessor->SetParameter(kPresetLoading, 0.99f));
    ASSERT_TRUE(mProcessor->SetParameter(kCh1InputGain, 0.4f));
    EXPECT_EQ(DrainChanges(), (Changes{{kCh2InputGain, 0.4f}}));
}

TEST_F(ProcessorStereoLink, SwitchingOnWhileAPresetLoadsCopiesNothing)
{
    ASSERT_TRUE(mProcessor->SetParameter(kCh1InputGain, 0.9f));
    ASSERT_TRUE(mProcessor->SetParameter(kPresetLoading, 1.f));
    ASSERT_TRUE(mProcessor->SetParameter(kStereoLink, 1.f));
    // The link's own report is the only one; the copy that normally follows switching on is left
    // out, and channel 2 stays at its default.
    EXPECT_EQ(DrainChanges(), (Changes{{kStereoLink, 1.f}}));
    EXPECT_EQ(Get(kCh2InputGain), 0.5f);
}

TEST_F(ProcessorStereoLink, MidSideModeSwitchesTheLinkOff)
{
    ASSERT_TRUE(mProcessor->SetParameter(kStereoLink, 1.f));
    DrainChanges();

    // The mode accepts and keeps 0.9, but the link reacts to exactly 1, so it stays on and nothing
    // is reported.
    ASSERT_TRUE(mProcessor->SetParameter(kStereoMode, 0.9f));
    EXPECT_TRUE(DrainChanges().empty()) << "only exactly 1.0 is mid/side for the link";
    EXPECT_EQ(Get(kStereoMode), 0.9f);

    ASSERT_TRUE(mProcessor->SetParameter(kStereoMode, 1.f));
    // The mode that was set is not reported, but the link it switched off as a side effect is.
    EXPECT_EQ(DrainChanges(), (Changes{{kStereoLink, 0.f}}));
    EXPECT_EQ(Get(kStereoMode), 1.f);

    ASSERT_TRUE(mProcessor->SetParameter(kCh1InputGain, 0.8f));
    EXPECT_TRUE(DrainChanges().empty()) << "the link is off now";
}

TEST_F(ProcessorStereoLink, FullQueueDropsTheReportButStillAppliesTheValue)
{
    ASSERT_TRUE(mProcessor->SetParameter(kStereoLink, 1.f));
    DrainChanges();
    // While linked, each of these changes queues one report for channel 2. The value never changes
    // from 0.5, which shows that repeated reports are neither merged nor suppressed and that 135
    // of them fit.
    for (int i = 0; i < 135; ++i)
        ASSERT_TRUE(mProcessor->SetParameter(kCh1InputGain, 0.5f)) << "change " << i;
    // The 136th report has no room. False here means a lost report, not a refused value: both
    // channels hold 0.6 afterwards.
    EXPECT_FALSE(mProcessor->SetParameter(kCh1InputGain, 0.6f));
    EXPECT_EQ(Get(kCh1InputGain), 0.6f);
    EXPECT_EQ(Get(kCh2InputGain), 0.6f);
    EXPECT_EQ(DrainChanges().size(), 135u);
    EXPECT_TRUE(mProcessor->SetParameter(kCh1InputGain, 0.7f)) << "room again after the read";
}

TEST_F(ProcessorStereoLink, EmptyQueueReportsNothing)
{
    // Starts with a non-null address and a count of 99, so the checks show that an empty queue
    // clears both outputs as well as returning false.
    ParamChange* list = reinterpret_cast<ParamChange*>(this);
    uint32_t count = 99;
    EXPECT_FALSE(mProcessor->GetOutputParameterChanges(&list, &count));
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(count, 0u);
}

// --- Combined high-pass controls

using ProcessorCombinedHighPass = ProcessorTest;

TEST_F(ProcessorCombinedHighPass, OneKnobSetsTheSwitchAndTheFrequency)
{
    // The knob has three ranges: off up to 0.145, on at the lowest frequency up to 0.235, then a
    // rising frequency. At 0.5 that is 0.265 * 68 / 52, about 0.347. At 1 the formula alone gives
    // 52.02 / 52, slightly over 1, so the expected 1 relies on the result being limited.
    const struct
    {
        float mValue;
        float mSwitch;
        float mFrequency;
    } cases[] = {
        {0.f, 0.f, 0.f},
        {0.1f, 0.f, 0.f},
        {0.145f, 0.f, 0.f},
        {0.2f, 1.f, 0.f},
        {0.235f, 1.f, 0.f},
        {0.5f, 1.f, (0.5f - 0.235f) * 68.f / 52.f},
        {1.f, 1.f, 1.f},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(mProcessor->SetParameter(kCh1HighPass, c.mValue));
        ASSERT_TRUE(mProcessor->SetParameter(kCh2HighPass, c.mValue));
        for (uint32_t channel = 0; channel < 2; ++channel)
        {
            // Channel 2's id directly follows channel 1's for both parameters, so the channel
            // number serves as an offset.
            EXPECT_EQ(Get(kCh1EnableHighPass + channel), c.mSwitch) << "value " << c.mValue;
            // The frequency comes out of float arithmetic, hence a tolerance, while the switch
            // must be exact.
            EXPECT_NEAR(Get(kCh1HighPassFreq + channel), c.mFrequency, 1e-6) << "value " << c.mValue;
        }
        EXPECT_EQ(Get(kCh1HighPass), 0.f) << "the combined controls are write-only";
    }
    // Without the link the derived switch and frequency are not reported, although the caller set
    // neither of them directly.
    EXPECT_TRUE(DrainChanges().empty());
}

TEST_F(ProcessorCombinedHighPass, LinkedChannelFollowsAndIsReported)
{
    ASSERT_TRUE(mProcessor->SetParameter(kStereoLink, 1.f));
    DrainChanges();
    ASSERT_TRUE(mProcessor->SetParameter(kCh2HighPass, 1.f));
    // One knob moves two parameters, so the linked channel gets two reports, the switch before the
    // frequency. The ids are those of channel 1, because the knob of channel 2 was moved.
    EXPECT_EQ(DrainChanges(), (Changes{{kCh1EnableHighPass, 1.f}, {kCh1HighPassFreq, 1.f}}));
    EXPECT_EQ(Get(kCh1EnableHighPass), 1.f);
    EXPECT_EQ(Get(kCh1HighPassFreq), 1.f);
}

TEST_F(ProcessorCombinedHighPass, DisplayShowsOffOrTheFrequency)
{
    // The text follows the enable switch, which is off by default, and not the knob's own
    // read-back value of 0.
    EXPECT_EQ(Display(kCh1HighPass), "Off");
    ASSERT_TRUE(mProcessor->SetParameter(kCh1HighPass, 1.f));
    EXPECT_EQ(Display(kCh1HighPass), "300 Hz");
    EXPECT_EQ(Display(kCh2HighPass), "Off");
    // The switch is set directly and the knob is never touched. The text still changes, so it is
    // built from the current switch and frequency.
    ASSERT_TRUE(mProcessor->SetParameter(kCh2EnableHighPass, 1.f));
    EXPECT_EQ(Display(kCh2HighPass), "120 Hz") << "the default frequency sits between 80 and 160 Hz";
}

// --- Value texts and tooltips

using ProcessorValueTexts = ProcessorTest;

TEST_F(ProcessorValueTexts, ContinuousParametersShowValueAndUnitSwitchesShowNothing)
{
    // Whole numbers appear without decimals and others with one, so 53.75 becomes 53.8. For the
    // trim, 27.5 / 48 is chosen because 48 v - 24 then gives 3.5. Gains around zero carry a plus
    // sign, the input gain range stays negative, and switches give an empty text.
    const struct
    {
        uint32_t mId;
        float mValue;
        const char* mText;
    } cases[] = {
        {kCh1InputGain, 0.5f, "-50 dB"},       // 60 v - 80
        {kCh1InputGain, 1.f, "-20 dB"},
        {kCh1HighShelfGain, 0.5f, "0 dB"},     // 36 v - 18, no sign at zero
        {kCh1HighShelfGain, 0.75f, "+9 dB"},
        {kCh1OutputTrim, 0.25f, "-12 dB"},     // 48 v - 24
        {kCh1OutputTrim, 27.5f / 48.f, "+3.5 dB"},
        {kCh1PresenceFreq, 0.5f, "2400 Hz"},   // half way between 1600 and 3200
        {kCh1PresenceFreq, 1.f, "7200 Hz"},
        {kCh1LowShelfFreq, 0.5f, "85 Hz"},
        {kCh1LowShelfFreq, 0.25f, "53.8 Hz"},  // 53.75
        {kCh1HighPassFreq, 0.f, "50 Hz"},
        {kEnableEffect, 1.f, ""},
        {kStereoMode, 1.f, ""},
        {kCh1Circuit, 0.f, ""},
        {kCh1Phase, 1.f, ""},
        {kCh1EnableHighPass, 1.f, ""},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(mProcessor->SetParameter(c.mId, c.mValue));
        EXPECT_EQ(Display(c.mId), c.mText) << "id " << c.mId << " at " << c.mValue;
    }
}

TEST_F(ProcessorValueTexts, TextIsCutToTheCallersSize)
{
    ASSERT_TRUE(mProcessor->SetParameter(kCh1PresenceFreq, 1.f));
    char text[6];
    // The fill leaves no zero byte in the buffer, so the terminator found later must come from the
    // call.
    std::memset(text, 'x', sizeof(text));
    ASSERT_TRUE(mProcessor->GetParameterDisplay(kCh1PresenceFreq, sizeof(text), text));
    // The size includes the terminator: six bytes hold the five characters "7200 " and the closing
    // zero.
    EXPECT_STREQ(text, "7200 ");
    // With a single byte there is room for the terminator alone, and the call still succeeds.
    char tiny[1] = {'x'};
    ASSERT_TRUE(mProcessor->GetParameterDisplay(kCh1PresenceFreq, sizeof(tiny), tiny));
    EXPECT_EQ(tiny[0], '\0');
}

TEST_F(ProcessorValueTexts, ProcessorsOwnParametersHaveNoText)
{
    // Ids 27 to 35 in the table. They are refused with the buffer untouched, although they are
    // valid parameters whose values can be read.
    for (uint32_t id = kVuMeter1; id <= kPresetLoading; ++id)
    {
        char text[8] = "keep";
        EXPECT_FALSE(mProcessor->GetParameterDisplay(id, sizeof(text), text)) << "id " << id;
        EXPECT_STREQ(text, "keep");
    }
}

class ProcessorToolTips : public ProcessorTest
{
protected:
    // The reported tooltip text, or nullopt-like "<none>" when nothing is pending.
    std::string Reported()
    {
        ParamDataChange* list = nullptr;
        uint32_t count = 0;
        if (!mProcessor->GetOutputParameterData(&list, &count))
            return "<none>";
        EXPECT_EQ(count, 1u);
        EXPECT_EQ(list->mId, kToolTipText);
        EXPECT_EQ(list->mSize, 256u);
        // The record always spans 256 bytes, but the text ends at its terminator, so it is read as
        // a C string.
        return static_cast<const char*>(list->mData);
    }
};

TEST_F(ProcessorToolTips, RequestReportsTheDisplayTextOnce)
{
    EXPECT_EQ(Reported(), "<none>");
    ASSERT_TRUE(mProcessor->SetParameter(kCh1InputGain, 1.f));
    // The value written is the id of the parameter whose text is wanted: 9 is channel 1's input
    // gain, set to -20 dB just before.
    ASSERT_TRUE(mProcessor->SetParameter(kToolTipUpdate, 9.f));
    EXPECT_EQ(Reported(), "-20 dB");
    EXPECT_EQ(Reported(), "<none>");

    ASSERT_TRUE(mProcessor->SetParameter(kToolTipUpdate, 3.f));
    EXPECT_EQ(Reported(), "") << "a switch has no text";

    // The combined high-pass controls, 36 and 37, come after the processor's own parameters in the
    // id order but do have texts.
    ASSERT_TRUE(mProcessor->SetParameter(kToolTipUpdate, 36.f));
    EXPECT_EQ(Reported(), "Off");
    ASSERT_TRUE(mProcessor->SetParameter(kCh2HighPass, 1.f));
    ASSERT_TRUE(mProcessor->SetParameter(kToolTipUpdate, 37.f));
    EXPECT_EQ(Reported(), "300 Hz");
    EXPECT_TRUE(DrainChanges().empty()) << "tooltips are data changes only";
}

TEST_F(ProcessorToolTips, RequestsThatNameNoParameterAreIgnored)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Covers negatives, a fraction between the valid ids 36 and 37, the first id past the end, and
    // values no integer id can hold. Converting NaN, an infinity or an out-of-range float to an
    // integer is undefined in C++, so the range has to be checked before the conversion.
    for (float value : {-1.f, -0.5f, 36.5f, 38.f, 1e30f, -1e30f, inf, -inf, nan})
    {
        // The request is ignored, not refused: the call returns true and queues no text.
        EXPECT_TRUE(mProcessor->SetParameter(kToolTipUpdate, value)) << value;
        EXPECT_EQ(Reported(), "<none>") << value;
    }
}

} // namespace

} // namespace ProcessorParameters_test
} // namespace
