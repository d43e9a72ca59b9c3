#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

// The GUI framework's samples-manager interface. So far it carries only the sample record that
// sample parameters hold as their data value; its listener set and operations come with the
// samples manager.
class ISamplesManager
{
public:
    // One sample file: a path relative to a root folder of an indexer, or an absolute path when
    // there is no root (mRootIndex all bits set).
    struct AudioSample
    {
        static constexpr std::size_t kPathSize = 256;
        static constexpr std::size_t kMaxPathLength = kPathSize - 1;
        static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

        // The default record ("", -1, -1).
        AudioSample();
        // Keeps at most 255 characters of the text.
        AudioSample(const std::string& inPath, std::uint32_t inIndexerId, std::uint32_t inRootIndex);

        std::string GetPath() const;

        bool operator==(const AudioSample& inOther) const;
        bool operator!=(const AudioSample& inOther) const { return !(*this == inOther); }

        char mPath[kPathSize];
        std::uint64_t mPathLength;
        std::uint32_t mIndexerId;
        std::uint32_t mRootIndex;
    };
};

// The binary form of a record (the data value of a sample parameter): a portable binary archive
// with its header, holding the record as one object of class version 0.
std::string SerializeAudioSample(const ISamplesManager::AudioSample& inSample);
// Never throws: a failure is logged and the record keeps the defaults of the fields not read.
ISamplesManager::AudioSample DeserializeAudioSample(const std::string& inBytes);
ISamplesManager::AudioSample DeserializeAudioSample(const void* inBytes, std::size_t inSize);

} // namespace JuceCorvaneLib
} // namespace Corvane
