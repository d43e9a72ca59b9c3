#pragma once

// What the host's tests share: where the build puts the fake plug-in bundles and the ids the fake
// reports under.

#include <string>

namespace Vst3TestHost
{

inline std::string FakeBundle(const std::string& inName)
{
    return std::string(VST3HOST_FAKE_BUNDLES) + "/" + inName + ".vst3";
}

// Ids the fake plug-in reports under (see fakeplugin/FakePlugin.cpp).
namespace FakeIds
{
constexpr unsigned kGain = 1;
constexpr unsigned kMeter = 27;
constexpr unsigned kEchoOffset = 1000;
constexpr unsigned kTempo = 200;
constexpr unsigned kPlaying = 201;
constexpr unsigned kProjectTime = 202;
constexpr unsigned kProcessMode = 203;
constexpr unsigned kCallFrames = 204;
constexpr unsigned kControllerSeen = 300;
constexpr unsigned kLatency = 16;
}  // namespace FakeIds

}  // namespace Vst3TestHost
