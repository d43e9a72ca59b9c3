#pragma once

// Audio files through libsndfile. Writing picks the container from the extension (".wav",
// ".aif"/".aiff", ".flac") and stores 32-bit float where the container allows it (FLAC: 24-bit),
// so that a WAV round trip is exact.

#include "tools/vst3-testhost/AudioData.h"

#include <string>

namespace Vst3TestHost
{

bool ReadAudioFile(const std::string& inPath, AudioData& outAudio, std::string& outError);
bool WriteAudioFile(const std::string& inPath, const AudioData& inAudio, std::string& outError);

}  // namespace Vst3TestHost
