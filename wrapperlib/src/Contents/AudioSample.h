#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

// The GUI framework's samples-manager interface: the sample records that sample parameters hold,
// the operations the editor's sample widgets call and the listeners told how each sample
// parameter resolves. Message thread.
class ISamplesManager
{
public:
    struct AudioSample;

    class IListener
    {
    public:
        virtual ~IListener() = default;
        // The sample parameter resolved with that status (0: the file at inPath is usable).
        virtual void OnSampleChanged(std::uint32_t inParamId, std::int32_t inStatus, const std::string& inPath) = 0;
    };

    virtual bool AddSamplePath(std::int32_t inIndexerId, const std::string& inPath, std::uint32_t& outIndex,
                               std::int32_t inParentIndex) = 0;
    virtual bool SplitPath(const std::string& inPath, std::string& outRoot, std::string& outRelativePath,
                           std::int32_t& outIndex) = 0;
    virtual std::int32_t ResolveSamplePath(const AudioSample& inSample, std::string& outPath) = 0;
    virtual bool SetSamplePath(std::int32_t inIndexerId, std::int32_t inIndex, const std::string& inPath,
                               std::int32_t inParentIndex) = 0;
    virtual std::int32_t SetSample(const AudioSample& inSample, std::uint32_t inSampleParamId,
                                   bool inWriteSampleParam, std::string& outPath) = 0;
    virtual std::int32_t SetSampleFromPath(const std::string& inPath, std::uint32_t inSampleParamId,
                                           bool inWriteProcessorPath) = 0;
    virtual std::string GetSamplesFolder() = 0;
    virtual AudioSample GetSample(std::uint32_t inSampleParamId) = 0;
    virtual std::vector<std::uint32_t> GetSampleParamIds() = 0;
    virtual std::vector<std::string> GetExtensions() = 0;

    // Listeners insert and remove themselves; ordered by address.
    std::set<IListener*> mListeners;

protected:
    // Never destroyed through this interface.
    ~ISamplesManager() = default;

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
