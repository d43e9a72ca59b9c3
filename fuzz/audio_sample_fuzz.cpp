// The sample record of sample parameters: any bytes give a record whose path stays within its
// field, and the record written back reads again to an equal one.

#include "fuzz/FuzzSupport.h"

#include "wrapperlib/src/Contents/AudioSample.h"

using Corvane::JuceCorvaneLib::DeserializeAudioSample;
using Corvane::JuceCorvaneLib::SerializeAudioSample;
using AudioSample = Corvane::JuceCorvaneLib::ISamplesManager::AudioSample;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* inData, std::size_t inSize)
{
    const AudioSample sample = DeserializeAudioSample(inData, inSize);
    FUZZ_REQUIRE(sample.mPathLength <= AudioSample::kMaxPathLength, "the length fits the field");
    FUZZ_REQUIRE(sample.GetPath().size() <= sample.mPathLength, "the path ends within its length");

    const std::string bytes = SerializeAudioSample(sample);
    const AudioSample reread = DeserializeAudioSample(bytes);
    FUZZ_REQUIRE(reread == sample, "the record survives a round trip");
    FUZZ_REQUIRE(SerializeAudioSample(reread) == bytes, "the bytes survive a round trip");
    return 0;
}
