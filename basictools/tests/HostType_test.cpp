#include "basictools/HostType.h"

#include <gtest/gtest.h>

#include <string>

namespace {
namespace HostType_test {

using Corvane::DetectHostType;
using Corvane::GetHostTypeName;
using Corvane::HostType;

namespace {

struct SDetectionCase
{
    const char* mPath;
    HostType mType;
};

} // namespace

TEST(HostType, DetectionByPathAndFileName)
{
    const SDetectionCase cases[] = {
        // Versions in the folders count whatever the file name.
        {"/opt/Ableton Live 8.2/bin/host", 3},
        {"/opt/live 6.1/x", 1},
        {"/usr/bin/AbletonLive", 4},
        // Letter case does not matter; numbered names before the bare name.
        {"/opt/steinberg/CUBASE 5 Studio", 19},
        {"/opt/steinberg/Cubase 7", 22},
        {"/opt/steinberg/Cubase", 23},
        {"/opt/nuendo 4/Nuendo", 27},
        {"/opt/Nuendo 4", 25},
        // "Studio One" and "Tracktion 3" anywhere, "Tracktion" only in the file name.
        {"/opt/Studio One 5/bin/run", 34},
        {"/opt/Tracktion 3/bin/run", 35},
        {"/opt/Tracktion/bin/run", 0},
        {"/opt/x/Tracktion", 36},
        {"/opt/Wavelab 8/app", 31},
        {"/opt/Wavelab/app", 0},
        {"/opt/x/WaveLab", 32},
        {"/usr/bin/reaper", 17},
        {"/usr/bin/FL64", 13},
        {"/usr/bin/Logic Pro", 7},
        {"/usr/bin/Pro Tools", 11},
        {"/usr/bin/Digital Performer", 12},
        {"/usr/bin/Adobe Premiere Pro", 6},
        {"/usr/bin/WaveBurner", 37},
        // A name at the start of the file name counts (no first-character rule).
        {"/usr/bin/Live", 4},
        // Nothing known, no path.
        {"/usr/bin/ardour", 0},
        {"", 0},
    };
    for (const SDetectionCase& c : cases)
        EXPECT_EQ(DetectHostType(c.mPath), c.mType) << c.mPath;
}

TEST(HostType, NamesAndTheExecutablesFileNameForTheOthers)
{
    EXPECT_EQ(GetHostTypeName(13, "/usr/bin/fl"), "FruityLoops");
    EXPECT_EQ(GetHostTypeName(20, "/x"), "Steinberg Cubase 5 Bridged");
    EXPECT_EQ(GetHostTypeName(38, "/x"), "VBVSTScanner");
    for (HostType type : {0u, 8u, 39u, 1000u})
        EXPECT_EQ(GetHostTypeName(type, "/usr/local/bin/myhost"), "myhost") << type;
    EXPECT_EQ(GetHostTypeName(0, ""), "");
}

TEST(HostType, TheRunningExecutable)
{
    const std::string path = Corvane::GetHostFullPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_NE(path.find("basictools_tests"), std::string::npos) << path;
    EXPECT_EQ(DetectHostType(), 0u);
    EXPECT_EQ(GetHostTypeName(0), "basictools_tests");
}

} // namespace HostType_test
} // namespace
