/*
 * Turns the tool's arguments into a CommandLineOptions, or into a message saying what is wrong
 * with them. ParseCommandLine walks the arguments once and finds an option either in one of three
 * tables, which pair a name with a member pointer and its value or limits, or in a chain of named
 * cases. Values with a syntax of their own go to the parsers for block sizes, parameters, notes
 * and signals. These share small helpers that cut up text and accept a number only when it uses up
 * its whole field.
 */
#include "tools/vst3-testhost/CommandLine.h"

#include "tools/vst3-testhost/SplitMix64.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Vst3TestHost
{

namespace
{

// Largest host block the tool accepts on its command line; larger sizes are for the library's
// callers, which test refusals.
constexpr Steinberg::int32 kLargestBlockSize = 1 << 20;

// Keeps empty parts, so "1,,2" gives "1", "" and "2", and an empty text gives one empty part. The
// result therefore has at least one element, and callers read element 0 without checking.
std::vector<std::string> Split(const std::string& inText, char inSeparator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;)
    {
        const auto at = inText.find(inSeparator, start);
        // At the last part the separator is npos and the count is far too large, which substr cuts
        // to the end of the text.
        parts.push_back(inText.substr(start, at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

// Accepts the text only when from_chars reads it to the end without overflow, so "12x", " 12" and
// "+12" fail. outValue may have changed even when the result is false: "12x" leaves 12 in it.
template <typename Integer>
bool ParseInteger(const std::string& inText, Integer& outValue)
{
    const char* end = inText.data() + inText.size();
    const auto [at, error] = std::from_chars(inText.data(), end, outValue);
    return !inText.empty() && error == std::errc() && at == end;
}

// Accepts what strtod reads to the end of the text, except infinities and NaN, so the range checks
// of the callers only meet finite numbers.
bool ParseReal(const std::string& inText, double& outValue)
{
    if (inText.empty())
        return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an older error would
    // otherwise refuse a good number.
    errno = 0;
    outValue = std::strtod(inText.c_str(), &end);
    return errno == 0 && end == inText.c_str() + inText.size() && std::isfinite(outValue);
}

// Splits "TEXT@FRAME"; no "@" means frame 0.
bool SplitFrame(const std::string& inText, std::string& outHead, std::int64_t& outFrame)
{
    const auto at = inText.rfind('@');
    outHead = inText.substr(0, at);
    outFrame = 0;
    // A missing "@" is accepted at once; with one, "0.5@" and "0.5@-1" are refused, since the
    // frame must be a whole number from 0 up.
    return at == std::string::npos || (ParseInteger(inText.substr(at + 1), outFrame) && outFrame >= 0);
}

}  // namespace

// Reads either a comma-separated list or a "random:" specification, which is expanded into a fixed
// list here. outSizes is emptied first and is empty again after each failure.
bool ParseBlockSizes(const std::string& inText, std::vector<Steinberg::int32>& outSizes, std::string& outError)
{
    outSizes.clear();
    const auto valid = [](Steinberg::int32 inSize) { return inSize >= 0 && inSize <= kLargestBlockSize; };
    if (inText.compare(0, 7, "random:") == 0)
    {
        const auto fields = Split(inText.substr(7), ':');
        // A negative bound cannot get through: "-5-10" splits into "", "5" and "10", which is not
        // two parts.
        const auto range = Split(fields[0], '-');
        Steinberg::int32 low = 0;
        Steinberg::int32 high = 0;
        int count = 64;
        std::uint64_t seed = 1;
        // The order of the tests matters: the number of parts is checked before range[1],
        // fields[1] and fields[2] are read. Count and seed may be left out and then keep 64 and 1.
        // A maximum of 0 is refused because every block would be empty.
        if (fields.size() > 3 || range.size() != 2 || !ParseInteger(range[0], low) || !ParseInteger(range[1], high) ||
            !valid(low) || !valid(high) || low > high || high == 0 ||
            (fields.size() > 1 && (!ParseInteger(fields[1], count) || count <= 0 || count > 1000000)) ||
            (fields.size() > 2 && !ParseInteger(fields[2], seed)))
        {
            outError = "bad random block sizes \"" + inText + "\" (random:MIN-MAX[:COUNT[:SEED]])";
            return false;
        }
        SplitMix64 random(seed);
        // Both ends are included. For "random:16-64:3:7" the span is 49, so each of the 3 sizes is
        // 16 plus a remainder from 0 to 48, drawn from a generator seeded with 7. The bounds
        // checked above keep high - low from overflowing.
        const std::uint64_t span = static_cast<std::uint64_t>(high - low) + 1;
        for (int i = 0; i < count; ++i)
            outSizes.push_back(low + static_cast<Steinberg::int32>(random.Next() % span));
        return true;
    }
    for (const auto& field : Split(inText, ','))
    {
        Steinberg::int32 size = 0;
        if (!ParseInteger(field, size) || !valid(size))
        {
            outError = "bad block size \"" + field + "\" (0 to " + std::to_string(kLargestBlockSize) + ")";
            outSizes.clear();
            return false;
        }
        outSizes.push_back(size);
    }
    // Single empty blocks are allowed, as in "0,64", but a list such as "0,0" would never move the
    // rendering forward.
    bool anyFrames = false;
    for (auto size : outSizes)
        anyFrames = anyFrames || size > 0;
    if (!anyFrames)
    {
        outError = "block sizes \"" + inText + "\" hold no frames";
        outSizes.clear();
        return false;
    }
    return true;
}

// Reads "Mix=0.5@480" as name "Mix", value 0.5 and frame 480. outSetting is written only when the
// whole text is good.
bool ParseParameterSetting(const std::string& inText, ParameterSetting& outSetting, std::string& outError)
{
    std::string head;
    std::int64_t frame = 0;
    // The last "=" separates the value, so a name may hold one itself: "A=B=0.5" sets "A=B". A "@"
    // in the name does no harm either, because only the text after the "=" goes to SplitFrame.
    const auto equals = inText.rfind('=');
    double value = 0.0;
    if (equals == std::string::npos || equals == 0 || !SplitFrame(inText.substr(equals + 1), head, frame) ||
        !ParseReal(head, value))
    {
        outError = "bad parameter setting \"" + inText + "\" (NAME=VALUE or NAME=VALUE@FRAME)";
        return false;
    }
    outSetting.mName = inText.substr(0, equals);
    outSetting.mValue = value;
    outSetting.mFrame = frame;
    return true;
}

// Reads "on:60:0.8:2@480" as pitch 60, velocity 0.8, channel 2 and frame 480. Velocity defaults to
// 1, the channel to what NoteSetting starts with, and the frame to 0 when there is no "@".
bool ParseNoteSetting(const std::string& inText, NoteSetting& outSetting, std::string& outError)
{
    std::string head;
    std::int64_t frame = 0;
    NoteSetting note;
    bool ok = SplitFrame(inText, head, frame);
    const auto fields = Split(head, ':');
    // Each step runs only while ok still holds, so the field count is known before fields[1] to
    // fields[3] are read.
    ok = ok && fields.size() >= 2 && fields.size() <= 4 && (fields[0] == "on" || fields[0] == "off");
    double velocity = 1.0;
    ok = ok && ParseInteger(fields[1], note.mPitch) && note.mPitch >= 0 && note.mPitch <= 127;
    ok = ok && (fields.size() < 3 || (ParseReal(fields[2], velocity) && velocity >= 0.0 && velocity <= 1.0));
    ok = ok && (fields.size() < 4 || (ParseInteger(fields[3], note.mChannel) && note.mChannel >= 0 && note.mChannel <= 15));
    if (!ok)
    {
        outError = "bad note \"" + inText + "\" (on|off:PITCH[:VELOCITY[:CHANNEL]]@FRAME)";
        return false;
    }
    note.mOn = fields[0] == "on";
    note.mVelocity = static_cast<float>(velocity);
    note.mFrame = frame;
    outSetting = note;
    return true;
}

// The first field picks the kind and decides what the others mean. The result is gathered in a
// local spec, so a refused text leaves outSpec alone, even where a branch has already stored part
// of it.
bool ParseSignalSpec(const std::string& inText, SignalSpec& outSpec, std::string& outError)
{
    const auto fields = Split(inText, ':');
    SignalSpec spec;
    double first = 0.0;
    // Parsed as a double because ParseReal needs one, and narrowed to float once the text is
    // accepted. Sine and noise start from the default of SignalSpec.
    double amplitude = spec.mAmplitude;
    bool ok = fields.size() <= 3;
    if (ok && fields[0] == "sine")
    {
        spec.mKind = SignalSpec::Kind::kSine;
        ok = fields.size() < 2 || (ParseReal(fields[1], first) && first > 0.0);
        spec.mFrequency = fields.size() < 2 ? spec.mFrequency : first;
        ok = ok && (fields.size() < 3 || ParseReal(fields[2], amplitude));
    }
    else if (ok && fields[0] == "impulse")
    {
        spec.mKind = SignalSpec::Kind::kImpulse;
        // An impulse left without an amplitude gets full scale instead of the default the other
        // kinds use: "impulse:100" puts 1.0 at frame 100.
        amplitude = 1.0;
        ok = fields.size() < 2 || (ParseInteger(fields[1], spec.mPosition) && spec.mPosition >= 0);
        ok = ok && (fields.size() < 3 || ParseReal(fields[2], amplitude));
    }
    else if (ok && fields[0] == "noise")
    {
        spec.mKind = SignalSpec::Kind::kNoise;
        // Noise has no frequency or position, so its amplitude comes first: "noise:0.25:7" means
        // amplitude 0.25 and seed 7.
        ok = fields.size() < 2 || ParseReal(fields[1], amplitude);
        ok = ok && (fields.size() < 3 || ParseInteger(fields[2], spec.mSeed));
    }
    else
    {
        // Reached for an unknown kind and also for more than three fields, since each branch above
        // asks for ok first.
        ok = false;
    }
    if (!ok)
    {
        outError = "bad signal \"" + inText +
                   "\" (sine[:FREQUENCY[:AMPLITUDE]], impulse[:FRAME[:AMPLITUDE]], noise[:AMPLITUDE[:SEED]])";
        return false;
    }
    spec.mAmplitude = static_cast<float>(amplitude);
    outSpec = spec;
    return true;
}

namespace
{

using Options = CommandLineOptions;

// An option without a value. mValue is what gets stored, so the "--no-" options can switch off a
// member by writing false.
struct FlagOption
{
    const char* mName;
    bool Options::*mMember;
    bool mValue;
};
constexpr FlagOption kFlagOptions[] = {
    {"--help", &Options::mHelp, true},           {"-h", &Options::mHelp, true},
    {"--playing", &Options::mPlaying, true},     {"--offline", &Options::mOffline, true},
    {"--no-run-loop", &Options::mRunLoop, false}, {"--no-controller", &Options::mController, false},
    {"--list", &Options::mListOnly, true},       {"--show-messages", &Options::mShowMessages, true},
    {"--check", &Options::mCheck, true},       {"--refusing-run-loop", &Options::mRunLoopRefuses, true},
    {"--xlib-error-handler", &Options::mXlibErrorHandler, true},
};

// An option with a real number. The upper limit is always included; the lower one depends on
// mLowExcluded, so "--seconds 0" is refused while "--rate 1000" is accepted.
struct RealOption
{
    const char* mName;
    double Options::*mMember;
    double mLow;  // excluded when mLowExcluded
    double mHigh;
    bool mLowExcluded;
    const char* mError;
};
constexpr RealOption kRealOptions[] = {
    {"--seconds", &Options::mSeconds, 0.0, 3600.0, true, "--seconds needs a length from 0 to 3600"},
    {"--rate", &Options::mSampleRate, 1000.0, 768000.0, false, "--rate needs a sample rate from 1000 to 768000"},
    {"--tempo", &Options::mTempo, 0.0, 999.0, true, "--tempo needs a tempo from 0 to 999"},
};

// An option with a whole number, both limits included. mError is used only when the value is there
// but does not parse or fit.
struct IntegerOption
{
    const char* mName;
    int Options::*mMember;
    int mLow;
    int mHigh;
    const char* mError;
};
// The messages spell the limits out by hand, so a changed limit needs its text changed too:
// 1048576 is kLargestBlockSize, 1 << 20.
constexpr IntegerOption kIntegerOptions[] = {
    {"--channels", &Options::mChannels, 1, 32, "--channels needs 1 to 32"},
    {"--max-block", &Options::mMaxBlockSize, 1, kLargestBlockSize, "--max-block needs a size from 1 to 1048576"},
    {"--pump-ms", &Options::mPumpMs, 0, 600000, "--pump-ms needs a duration from 0 to 600000 milliseconds"},
    {"--editor-cycles", &Options::mEditorCycles, 1, 10000, "--editor-cycles needs a count from 1 to 10000"},
    {"--editor-open-ms", &Options::mEditorOpenMs, 0, 600000,
     "--editor-open-ms needs a duration from 0 to 600000 milliseconds"},
};

// Returns the matching entry of a table, or null, so that ParseCommandLine can try the tables one
// after another in its if chain.
template <typename Table>
const auto* FindOption(const Table& inTable, const std::string& inName)
{
    for (const auto& option : inTable)
        if (inName == option.mName)
            return &option;
    // The cast gives both return statements the same pointer type; with a plain nullptr the return
    // type could not be deduced.
    return static_cast<decltype(&inTable[0])>(nullptr);
}

}  // namespace

// Stops at the first bad argument. outOptions is written only on success, and outError should come
// in empty, because the table messages are filled in only when it is. A repeated option with a
// single value keeps the last one, while parameters, messages and notes add up in the order given.
bool ParseCommandLine(const std::vector<std::string>& inArgs, CommandLineOptions& outOptions, std::string& outError)
{
    CommandLineOptions options;
    for (std::size_t i = 0; i < inArgs.size(); ++i)
    {
        const std::string& arg = inArgs[i];
        std::string text;
        // Takes the next argument as the value of the current option and moves i past it, so the
        // loop does not read it again as an option. It may begin with "-": "--pump-ms -5" reads
        // -5, which the range check then refuses.
        const auto value = [&]() {
            if (i + 1 >= inArgs.size())
            {
                outError = arg + " needs a value";
                return false;
            }
            text = inArgs[++i];
            return true;
        };
        bool ok = true;
        if (const auto* flag = FindOption(kFlagOptions, arg))
        {
            options.*flag->mMember = flag->mValue;
        }
        else if (const auto* real = FindOption(kRealOptions, arg))
        {
            double number = 0.0;
            // value() has to come first, since it fills text. When it fails it has already written
            // its own message, which the check of outError below keeps.
            ok = value() && ParseReal(text, number) && (real->mLowExcluded ? number > real->mLow : number >= real->mLow) &&
                 number <= real->mHigh;
            if (ok)
                options.*real->mMember = number;
            else if (outError.empty())
                outError = real->mError;
        }
        else if (const auto* integer = FindOption(kIntegerOptions, arg))
        {
            int number = 0;
            ok = value() && ParseInteger(text, number) && number >= integer->mLow && number <= integer->mHigh;
            if (ok)
                options.*integer->mMember = number;
            else if (outError.empty())
                outError = integer->mError;
        }
        else if (arg == "--in" || arg == "--out")
        {
            // With the value missing, an empty text is still stored, but ok is false and the local
            // options are dropped.
            ok = value();
            (arg == "--in" ? options.mInputFile : options.mOutputFile) = text;
        }
        else if (arg == "--state-save" || arg == "--state-load")
        {
            ok = value();
            (arg == "--state-save" ? options.mStateSave : options.mStateLoad) = text;
        }
        else if (arg == "--signal")
        {
            ok = value() && ParseSignalSpec(text, options.mSignal, outError);
        }
        else if (arg == "--block")
        {
            // The parser empties the list before it fills it, so a second "--block" replaces the
            // first.
            ok = value() && ParseBlockSizes(text, options.mBlockSizes, outError);
        }
        else if (arg == "--param" || arg == "--send")
        {
            ParameterSetting setting;
            std::uint32_t id = 0;
            ok = value() && ParseParameterSetting(text, setting, outError);
            // "--send" shares the syntax of "--param", but its name must be a number that fits 32
            // unsigned bits. It is only checked here; the setting keeps it as text.
            if (ok && arg == "--send" && !ParseInteger(setting.mName, id))
            {
                outError = "--send needs a numeric id: \"" + text + "\"";
                ok = false;
            }
            if (ok)
                (arg == "--param" ? options.mParameters : options.mMessages).push_back(setting);
        }
        else if (arg == "--note")
        {
            NoteSetting note;
            ok = value() && ParseNoteSetting(text, note, outError);
            if (ok)
                options.mNotes.push_back(note);
        }
        else if (!arg.empty() && arg[0] == '-')
        {
            // This test must follow all the known options, and come before the bundle, or a
            // mistyped option would be taken for a path.
            outError = "unknown option " + arg;
            ok = false;
        }
        else if (options.mBundle.empty())
        {
            // An empty argument also lands here and leaves mBundle empty, so it ends in "no bundle
            // given" unless a real path follows.
            options.mBundle = arg;
        }
        else
        {
            outError = "more than one bundle given: " + arg;
            ok = false;
        }
        if (!ok)
            return false;
    }
    // Help needs no bundle and skips the checks below, but a bad argument before or after it has
    // already failed in the loop.
    if (options.mHelp)
    {
        outOptions = options;
        return true;
    }
    if (options.mBundle.empty())
    {
        outError = "no bundle given";
        return false;
    }
    // Checked after the loop so that the order of the two options does not matter.
    if (!options.mInputFile.empty() && options.mSignal.mKind != SignalSpec::Kind::kNone)
    {
        outError = "--in and --signal exclude each other";
        return false;
    }
    outOptions = options;
    return true;
}

// The defaults, limits and syntax in this text are written by hand, not taken from the tables or
// from CommandLineOptions, so a change there has to be repeated here.
std::string UsageText()
{
    return "usage: vst3-testhost BUNDLE [options]\n"
           "Loads a VST3 bundle (or its .so), renders audio through it and prints the output levels\n"
           "and the messages the plug-in sent.\n"
           "  --in FILE              input audio file (.wav, .aif, .flac, ...)\n"
           "  --signal SPEC          generated input: sine[:HZ[:AMP]], impulse[:FRAME[:AMP]], noise[:AMP[:SEED]]\n"
           "  --seconds S            length of a generated input (default 1)\n"
           "  --out FILE             output file (.wav, .aif, .aiff, .flac)\n"
           "  --rate HZ              sample rate (default: the input file's, else 48000)\n"
           "  --channels N           channels of every audio bus (default 2)\n"
           "  --block SIZES          host block sizes used in turn: 64 | 1,7,31 | random:MIN-MAX[:COUNT[:SEED]]\n"
           "  --max-block N          maximum block size announced (default: the largest block size)\n"
           "  --param NAME=V[@FRAME] parameter by title or id, normalised value, at a frame (default 0)\n"
           "  --note on|off:PITCH[:VEL[:CH]]@FRAME   note event\n"
           "  --send ID=V            \"setInternalParam\" float message to the component before rendering\n"
           "  --tempo BPM, --playing, --offline      transport and process mode\n"
           "  --no-run-loop          do not offer Linux::IRunLoop to the plug-in\n"
           "  --refusing-run-loop    offer a Linux::IRunLoop that refuses every handler and timer\n"
           "  --no-controller        do not create the edit controller\n"
           "  --pump-ms MS           message loop time after rendering (default 200)\n"
           "  --show-messages        print every received message, not only the summary\n"
           "  --list                 print the factory's classes and the parameters, render nothing\n"
           "  --state-load PREFIX    before rendering, give both components the states in PREFIX.component\n"
           "                         and PREFIX.controller\n"
           "  --state-save PREFIX    after rendering, write both components' states to those files\n"
           "  --check                check the parameter list (also after a mono arrangement) and the\n"
           "                         session state as a validator does; exit 1 on a finding\n"
           "  --editor-cycles N      open the editor and close it N times as the SDK's editor host does\n"
           "                         (needs an X display): the window manager's close handled inside the\n"
           "                         window's event dispatch, the plug-in terminated and its module\n"
           "                         unloaded there, the loop dispatching on; aborts when the plug-in\n"
           "                         leaves a handler or timer registered. With --no-run-loop the run\n"
           "                         loop comes through the editor's frame only; a child process of the\n"
           "                         host left after the unload fails the cycle\n"
           "  --editor-open-ms MS    in the editor cycles, the loop's time with the editor drawn before\n"
           "                         the close (default 0)\n"
           "  --xlib-error-handler   in the editor cycles, X errors go to Xlib's own handler, which ends\n"
           "                         the host with status 1, as in hosts that install none: the handler\n"
           "                         is put back after each step of the plug-in's\n";
}

}  // namespace Vst3TestHost
