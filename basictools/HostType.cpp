/*
 * Recognises the host application from the path of the running executable. The path is read from
 * /proc, compared with an ordered table of texts, and the number of the first matching rule then
 * indexes a table of display names. The overloads without a path read it anew at each call and
 * hand it to the ones that take it. The tables are compile-time constants, so nothing is kept
 * between calls.
 */
#include "basictools/HostType.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <unistd.h>

namespace Corvane {

namespace {

// readlink cuts a long path without an error, so a path must be shorter than this to count as
// complete.
constexpr std::size_t kPathBufferSize = 8192;

// Numbered versions may stand in a folder name only: "/opt/Live 8.1/Live" gives 3 through the
// whole path, while its file name alone would give 4.
struct SDetectionRule
{
    const char* mText;
    bool mInWholePath; // else in the file name only
    HostType mType;
};

// Tested in this order: the numbered versions before the bare names.
constexpr std::array<SDetectionRule, 26> kDetectionRules = {{
    {"Live 6.", true, 1},       {"Live 7.", true, 2},          {"Live 8.", true, 3},
    {"Live", false, 4},         {"Adobe Premiere", false, 6},  {"Logic", false, 7},
    {"Pro Tools", false, 11},   {"Nuendo 3", false, 24},       {"Nuendo 4", false, 25},
    {"Nuendo 5", false, 26},    {"Nuendo", false, 27},         {"Cubase 4", false, 18},
    {"Cubase 5", false, 19},    {"Cubase 6", false, 21},       {"Cubase 7", false, 22},
    {"Cubase", false, 23},      {"Wavelab 7", true, 30},       {"Wavelab 8", true, 31},
    {"Wavelab", false, 32},     {"WaveBurner", false, 37},     {"Digital Performer", false, 12},
    {"reaper", false, 17},      {"Studio One", true, 34},      {"Tracktion 3", true, 35},
    {"Tracktion", false, 36},   {"FL", false, 13},
}};

// Index = type; type 8 has no name of its own.
constexpr std::array<const char*, 39> kTypeNames = {
    nullptr,
    "Ableton Live 6",
    "Ableton Live 7",
    "Ableton Live 8",
    "Ableton Live",
    "Adobe Audition",
    "Adobe Premiere",
    "Apple Logic",
    nullptr,
    "Cakewalk Sonar 8",
    "Cakewalk Sonar",
    "ProTools",
    "DigitalPerformer",
    "FruityLoops",
    "Magix Samplitude",
    "Pyramix",
    "Muse Receptor",
    "Reaper",
    "Steinberg Cubase 4",
    "Steinberg Cubase 5",
    "Steinberg Cubase 5 Bridged",
    "Steinberg Cubase 6",
    "Steinberg Cubase 7",
    "Steinberg Cubase",
    "Steinberg Nuendo 3",
    "Steinberg Nuendo 4",
    "Steinberg Nuendo 5",
    "Steinberg Nuendo",
    "Steinberg Wavelab 5",
    "Steinberg Wavelab 6",
    "Steinberg Wavelab 7",
    "Steinberg Wavelab 8",
    "Steinberg Wavelab",
    "Steinberg TestHost",
    "Studio One",
    "Tracktion 3",
    "Tracktion",
    "WaveBurner",
    "VBVSTScanner",
};

// Bytes outside A to Z, those of multi-byte UTF-8 characters included, pass unchanged, and the
// locale plays no part.
char LowerAscii(char inCharacter)
{
    return inCharacter >= 'A' && inCharacter <= 'Z' ? static_cast<char>(inCharacter - 'A' + 'a') : inCharacter;
}

// Anywhere in the text, the first character included.
bool ContainsIgnoringCase(const std::string& inText, const std::string& inPart)
{
    const auto found = std::search(inText.begin(), inText.end(), inPart.begin(), inPart.end(),
                                   [](char inLeft, char inRight) { return LowerAscii(inLeft) == LowerAscii(inRight); });
    return found != inText.end();
}

// A path without a slash is returned whole; one that ends in a slash gives "".
std::string FileNameOf(const std::string& inPath)
{
    const std::size_t slash = inPath.find_last_of('/');
    return slash == std::string::npos ? inPath : inPath.substr(slash + 1);
}

} // namespace

std::string GetHostFullPath()
{
    std::array<char, kPathBufferSize> buffer{};
    // readlink writes no terminator and returns the number of bytes, so the result is built from
    // that length.
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    // A path that fills the whole buffer may have been cut.
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size())
    {
        std::fputs("GetHostFullPath failed\n", stderr);
        return std::string();
    }
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

HostType DetectHostType(const std::string& inExecutablePath)
{
    const std::string file = FileNameOf(inExecutablePath);
    // The first match wins: "Cubase 7" fails the rules for 4, 5 and 6, then gives 22 before the
    // bare "Cubase" could give 23. An empty path matches no rule and gives 0.
    for (const SDetectionRule& rule : kDetectionRules)
        if (ContainsIgnoringCase(rule.mInWholePath ? inExecutablePath : file, rule.mText))
            return rule.mType;
    return 0;
}

HostType DetectHostType()
{
    return DetectHostType(GetHostFullPath());
}

std::string GetHostTypeName(HostType inType, const std::string& inExecutablePath)
{
    // The range is tested first, so an unknown number never indexes past the table.
    if (inType < kTypeNames.size() && kTypeNames[inType] != nullptr)
        return kTypeNames[inType];
    return FileNameOf(inExecutablePath);
}

std::string GetHostTypeName(HostType inType)
{
    return GetHostTypeName(inType, GetHostFullPath());
}

} // namespace Corvane
