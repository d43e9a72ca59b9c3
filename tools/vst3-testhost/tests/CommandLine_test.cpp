/*
 * Pins down the text formats that the test host takes on its command line. The tests for the
 * single parsers come first (block sizes, parameter settings, notes, signals), then whole command
 * lines that combine them. Each parser returns a bool, fills an output object and reports through
 * an error string. Tables of malformed input mark the edges of each format, and several tests
 * reuse one output object to show that omitted fields return to their defaults.
 */
#include "tools/vst3-testhost/CommandLine.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
namespace CommandLine_test
{

using namespace Vst3TestHost;
using Steinberg::int32;

namespace
{

TEST(CommandLine, BlockSizeLists)
{
    struct Case
    {
        const char* mText;
        bool mValid;
        std::vector<int32> mSizes;
    };
    // Zero is a valid block size only beside a positive one: "0,32" passes, but "0" and "0,0"
    // fail, as a render made of empty blocks would never advance. "99999999999" does not fit in an
    // int32 and must be refused, not wrapped.
    const Case cases[] = {
        {"64", true, {64}},
        {"1,7,31,32,33,511,4096", true, {1, 7, 31, 32, 33, 511, 4096}},
        {"0,32", true, {0, 32}},
        {"5000", true, {5000}},
        {"0", false, {}},
        {"0,0", false, {}},
        {"-1", false, {}},
        {"1,,2", false, {}},
        {"12x", false, {}},
        {"", false, {}},
        {"99999999999", false, {}},
    };
    for (const auto& c : cases)
    {
        std::vector<int32> sizes;
        std::string error;
        EXPECT_EQ(ParseBlockSizes(c.mText, sizes, error), c.mValid) << c.mText;
        // A refused text must leave no partial list: "1,,2" may not hand back the 1 it began with.
        EXPECT_EQ(sizes, c.mSizes) << c.mText;
        EXPECT_EQ(error.empty(), c.mValid) << c.mText;
    }
}

TEST(CommandLine, RandomBlockSizesAreReproducibleAndInRange)
{
    std::vector<int32> a;
    std::vector<int32> b;
    std::vector<int32> c;
    std::string error;
    // The form is random:min-max:count:seed. The same seed 9 must give the same list twice, and
    // seed 10 a different one.
    ASSERT_TRUE(ParseBlockSizes("random:1-4096:500:9", a, error)) << error;
    ASSERT_TRUE(ParseBlockSizes("random:1-4096:500:9", b, error));
    ASSERT_TRUE(ParseBlockSizes("random:1-4096:500:10", c, error));
    EXPECT_EQ(a.size(), 500u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_TRUE(std::all_of(a.begin(), a.end(), [](int32 inSize) { return inSize >= 1 && inSize <= 4096; }));
    // Guards against a generator that stays in a narrow part of the range: 500 draws from 1 to
    // 4096 should spread much wider than 2000.
    EXPECT_GT(*std::max_element(a.begin(), a.end()) - *std::min_element(a.begin(), a.end()), 2000);

    // With min equal to max each draw is 32, so the result depends on the default count alone and
    // not on the seed.
    ASSERT_TRUE(ParseBlockSizes("random:32-32", a, error));
    EXPECT_EQ(a, std::vector<int32>(64, 32)) << "64 sizes unless told";

    // Covers a missing range, a reversed one, a range with nothing but zero, a count of zero, a
    // surplus field and text that is no number.
    for (const char* bad : {"random:", "random:5", "random:9-3", "random:0-0", "random:1-2:0", "random:1-2:3:4:5", "random:a-b"})
        EXPECT_FALSE(ParseBlockSizes(bad, a, error)) << bad;
}

TEST(CommandLine, ParameterSettings)
{
    ParameterSetting setting;
    std::string error;
    ASSERT_TRUE(ParseParameterSetting("Input Gain=0.25", setting, error));
    EXPECT_EQ(setting.mName, "Input Gain");
    EXPECT_EQ(setting.mValue, 0.25);
    EXPECT_EQ(setting.mFrame, 0);
    ASSERT_TRUE(ParseParameterSetting("a=b=1@480", setting, error)) << "the last '=' separates the value";
    EXPECT_EQ(setting.mName, "a=b");
    EXPECT_EQ(setting.mValue, 1.0);
    EXPECT_EQ(setting.mFrame, 480);
    // "Gain=nan" needs a check of its own, since the usual number parsers accept "nan". The frame
    // after '@' must be a whole number that is not negative, and may not be left empty.
    for (const char* bad : {"Gain", "=0.5", "Gain=", "Gain=x", "Gain=0.5@", "Gain=0.5@-3", "Gain=0.5@1.5", "Gain=nan"})
        EXPECT_FALSE(ParseParameterSetting(bad, setting, error)) << bad;
}

TEST(CommandLine, NoteSettings)
{
    NoteSetting note;
    std::string error;
    // The form is on:pitch:velocity:channel@frame, where the parts after the pitch may be left
    // out.
    ASSERT_TRUE(ParseNoteSetting("on:60:0.5:3@100", note, error)) << error;
    EXPECT_TRUE(note.mOn);
    EXPECT_EQ(note.mPitch, 60);
    EXPECT_FLOAT_EQ(note.mVelocity, 0.5f);
    EXPECT_EQ(note.mChannel, 3);
    EXPECT_EQ(note.mFrame, 100);
    // Parses into the note filled above, so velocity 0.5, channel 3 and frame 100 must be
    // overwritten by the defaults 1, 0 and 0.
    ASSERT_TRUE(ParseNoteSetting("off:127", note, error));
    EXPECT_FALSE(note.mOn);
    EXPECT_EQ(note.mPitch, 127);
    EXPECT_FLOAT_EQ(note.mVelocity, 1.f);
    EXPECT_EQ(note.mChannel, 0);
    EXPECT_EQ(note.mFrame, 0);
    // "on:128" and "on:60:1:16" lie one past the highest pitch, 127, and the highest channel, 15.
    for (const char* bad : {"on", "up:60", "on:128", "on:-1", "on:60:1.5", "on:60:1:16", "on:60:1:0:9", "on:60@x"})
        EXPECT_FALSE(ParseNoteSetting(bad, note, error)) << bad;
}

TEST(CommandLine, SignalSpecs)
{
    SignalSpec spec;
    std::string error;
    ASSERT_TRUE(ParseSignalSpec("sine:440:0.25", spec, error));
    EXPECT_EQ(spec.mKind, SignalSpec::Kind::kSine);
    EXPECT_EQ(spec.mFrequency, 440.0);
    EXPECT_FLOAT_EQ(spec.mAmplitude, 0.25f);
    // The amplitude was 0.25 from the sine above; an omitted one must go back to 1.
    ASSERT_TRUE(ParseSignalSpec("impulse:100", spec, error));
    EXPECT_EQ(spec.mKind, SignalSpec::Kind::kImpulse);
    EXPECT_EQ(spec.mPosition, 100);
    EXPECT_FLOAT_EQ(spec.mAmplitude, 1.f);
    ASSERT_TRUE(ParseSignalSpec("noise:0.1:42", spec, error));
    EXPECT_EQ(spec.mKind, SignalSpec::Kind::kNoise);
    EXPECT_FLOAT_EQ(spec.mAmplitude, 0.1f);
    EXPECT_EQ(spec.mSeed, 42u);
    for (const char* bad : {"square", "sine:0", "sine:-5", "impulse:-1", "noise:x", "sine:1:2:3"})
        EXPECT_FALSE(ParseSignalSpec(bad, spec, error)) << bad;
}

TEST(CommandLine, WholeCommandLines)
{
    CommandLineOptions options;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({"Plug.vst3", "--signal", "sine", "--block", "1,7", "--param", "Gain=0.5@10", "--note",
                                  "on:60@5", "--send", "27=0.5", "--rate", "44100", "--channels", "1", "--tempo", "90",
                                  "--playing", "--offline", "--no-run-loop", "--out", "o.wav"},
                                 options, error))
        << error;
    EXPECT_EQ(options.mBundle, "Plug.vst3");
    EXPECT_EQ(options.mSignal.mKind, SignalSpec::Kind::kSine);
    EXPECT_EQ(options.mBlockSizes, (std::vector<int32>{1, 7}));
    ASSERT_EQ(options.mParameters.size(), 1u);
    EXPECT_EQ(options.mParameters[0].mFrame, 10);
    ASSERT_EQ(options.mNotes.size(), 1u);
    ASSERT_EQ(options.mMessages.size(), 1u);
    // The target of --send is kept as text but must be a number: "Gain=0.5" is among the refused
    // lines below.
    EXPECT_EQ(options.mMessages[0].mName, "27");
    EXPECT_EQ(options.mSampleRate, 44100.0);
    EXPECT_EQ(options.mChannels, 1);
    EXPECT_EQ(options.mTempo, 90.0);
    EXPECT_TRUE(options.mPlaying);
    EXPECT_TRUE(options.mOffline);
    EXPECT_FALSE(options.mRunLoop);
    EXPECT_EQ(options.mOutputFile, "o.wav");

    // Refused here: no bundle, two bundles, two sources of input, an unknown option, an option
    // without its value, and values out of range.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--in", "a.wav"},
        {"P.vst3", "--in", "a.wav", "--signal", "sine"},
        {"P.vst3", "--bogus"},
        {"P.vst3", "Q.vst3"},
        {"P.vst3", "--block"},
        {"P.vst3", "--send", "Gain=0.5"},
        {"P.vst3", "--rate", "10"},
        {"P.vst3", "--channels", "0"},
    };
    for (const auto& args : bad)
    {
        // Cleared so that the message checked below comes from this parse and not from an earlier
        // one.
        error.clear();
        EXPECT_FALSE(ParseCommandLine(args, options, error)) << (args.empty() ? "" : args.back());
        EXPECT_FALSE(error.empty());
    }
    // Help needs no bundle, although an empty command line is refused.
    ASSERT_TRUE(ParseCommandLine({"--help"}, options, error));
    EXPECT_TRUE(options.mHelp);
}

}  // namespace

}  // namespace CommandLine_test
}  // namespace
