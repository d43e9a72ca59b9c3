#pragma once

// The command line of vst3-testhost, parsed into plain settings (see UsageText()).

#include "pluginterfaces/base/ftypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vst3TestHost
{

struct ParameterSetting
{
    std::string mName;  // title or numeric id
    double mValue = 0.0;
    std::int64_t mFrame = 0;
};

struct NoteSetting
{
    bool mOn = true;
    Steinberg::int16 mPitch = 60;
    float mVelocity = 1.f;
    Steinberg::int16 mChannel = 0;
    std::int64_t mFrame = 0;
};

struct SignalSpec
{
    enum class Kind
    {
        kNone,
        kSine,
        kImpulse,
        kNoise
    };
    Kind mKind = Kind::kNone;
    double mFrequency = 1000.0;
    float mAmplitude = 0.5f;
    std::int64_t mPosition = 0;
    std::uint64_t mSeed = 1;
};

struct CommandLineOptions
{
    std::string mBundle;
    std::string mInputFile;
    std::string mOutputFile;
    SignalSpec mSignal;
    double mSeconds = 1.0;      // length of a generated signal
    double mSampleRate = 0.0;   // 0: the input file's, else 48000
    int mChannels = 2;
    std::vector<Steinberg::int32> mBlockSizes{512};
    Steinberg::int32 mMaxBlockSize = 0;  // 0: the largest block size
    std::vector<ParameterSetting> mParameters;
    std::vector<NoteSetting> mNotes;
    std::vector<ParameterSetting> mMessages;  // "setInternalParam" floats sent before rendering
    double mTempo = 120.0;
    bool mPlaying = false;
    bool mOffline = false;
    bool mRunLoop = true;
    bool mRunLoopRefuses = false;
    bool mController = true;
    bool mListOnly = false;
    bool mCheck = false;
    std::string mStateSave;  // prefix of the two state files written after rendering
    std::string mStateLoad;  // prefix of the two state files given before rendering
    bool mShowMessages = false;
    int mPumpMs = 200;
    int mEditorCycles = 0;  // editor open/close cycles instead of rendering
    bool mXlibErrorHandler = false;  // the cycles keep Xlib's own handler of X errors
    int mEditorOpenMs = 0;  // how long each cycle's editor stays open once drawn
    bool mHelp = false;
};

bool ParseCommandLine(const std::vector<std::string>& inArgs, CommandLineOptions& outOptions, std::string& outError);
std::string UsageText();

// "64", "1,7,31,32" or "random:MIN-MAX[:COUNT[:SEED]]" (COUNT sizes drawn from [MIN, MAX]).
bool ParseBlockSizes(const std::string& inText, std::vector<Steinberg::int32>& outSizes, std::string& outError);
// "NAME=VALUE" or "NAME=VALUE@FRAME".
bool ParseParameterSetting(const std::string& inText, ParameterSetting& outSetting, std::string& outError);
// "on:PITCH[:VELOCITY[:CHANNEL]]@FRAME" or "off:PITCH[:VELOCITY[:CHANNEL]]@FRAME".
bool ParseNoteSetting(const std::string& inText, NoteSetting& outSetting, std::string& outError);
// "sine[:FREQUENCY[:AMPLITUDE]]", "impulse[:FRAME[:AMPLITUDE]]", "noise[:AMPLITUDE[:SEED]]".
bool ParseSignalSpec(const std::string& inText, SignalSpec& outSpec, std::string& outError);

}  // namespace Vst3TestHost
