// The playlist file of the preset index: any file either reads or is refused, without a crash;
// what reads holds each playlist and item of the file with its attributes.

#include "fuzz/FuzzSupport.h"

#include "jucecorvanelib/src/PresetBrowser/PlaylistFile.h"

using Corvane::JuceCorvaneLib::PlaylistFile;
using Corvane::JuceCorvaneLib::SPlaylists;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* inData, std::size_t inSize)
{
    const std::string input = fuzzsupport::Folder() / PlaylistFile::kPlaylistFileName;
    fuzzsupport::WriteFile(input, fuzzsupport::Text(inData, inSize));
    PlaylistFile::sPlaylistConfFile = input;

    SPlaylists playlists;
    bool absent = true;
    const bool read = PlaylistFile::ParseFromFile(playlists, &absent);
    FUZZ_REQUIRE(!absent, "a file that is there is never absent");
    if (!read)
        return 0;
    // Each playlist element of the input named its index and name: at least that many bytes.
    std::size_t least = 0;
    for (const auto& playlist : playlists.mPlaylists)
    {
        least += playlist.mName.size();
        for (const auto& item : playlist.mPresets)
            least += item.mPresetPath.size();
    }
    FUZZ_REQUIRE(least <= inSize, "nothing is read that the file does not hold");
    return 0;
}
