#pragma once

// What the host's tests share: where the build puts the fake plug-in bundles, the ids the fake
// reports under, and a temporary folder.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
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

// A fresh folder under /tmp, removed with everything in it at the end of the scope.
class TempFolder
{
public:
    TempFolder()
    {
        char pattern[] = "/tmp/vst3host-test-XXXXXX";
        EXPECT_NE(mkdtemp(pattern), nullptr);
        mPath = pattern;
    }
    ~TempFolder() { std::system(("rm -rf '" + mPath + "'").c_str()); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

}  // namespace Vst3TestHost
