/*
 * Builds and compares sample records and turns them into bytes and back. SerializeAudioSample and
 * DeserializeAudioSample open a portable archive on a string stream, and the archive calls the
 * save and load templates, which fix the order of the stored fields. Loading takes the stored
 * values as they are, so ClampPath must run afterwards to make the length and the terminator fit
 * the path field again.
 */
#include "wrapperlib/src/Contents/AudioSample.h"

#include "basictools/serialization/portable_binary_iarchive.h"
#include "basictools/serialization/portable_binary_oarchive.h"
#include "wrapperlib/src/Params/WrapperLog.h"

#include <boost/serialization/binary_object.hpp>
#include <boost/serialization/level.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>

#include <algorithm>
#include <cstring>
#include <sstream>

namespace Corvane {
namespace JuceCorvaneLib {

using AudioSample = ISamplesManager::AudioSample;

// Yields length 0 and both ids kNone, the values that remain when deserializing stops early.
AudioSample::AudioSample()
    : AudioSample(std::string(), kNone, kNone)
{
}

AudioSample::AudioSample(const std::string& inPath, std::uint32_t inIndexerId, std::uint32_t inRootIndex)
    : mPathLength(std::min<std::size_t>(inPath.size(), kMaxPathLength))
    , mIndexerId(inIndexerId)
    , mRootIndex(inRootIndex)
{
    // Clears the whole field because save writes all 256 bytes: without this, leftover memory
    // would be stored behind the path. It also supplies the terminator, since at most 255 bytes
    // are copied.
    std::memset(mPath, 0, kPathSize);
    std::memcpy(mPath, inPath.data(), mPathLength);
}

std::string AudioSample::GetPath() const
{
    // The fields are public, so the length is limited again before it is used. The text also ends
    // at the first zero byte: length 10 with a zero at index 4 gives 4 characters.
    const std::size_t length = std::min<std::uint64_t>(mPathLength, kMaxPathLength);
    return std::string(mPath, strnlen(mPath, length));
}

bool AudioSample::operator==(const AudioSample& inOther) const
{
    // The lengths are compared first, so one length serves both paths. Bytes behind it do not
    // count, and the limit of 256 keeps memcmp inside the field.
    return mPathLength == inOther.mPathLength && mIndexerId == inOther.mIndexerId &&
           mRootIndex == inOther.mRootIndex &&
           std::memcmp(mPath, inOther.mPath, std::min<std::uint64_t>(mPathLength, kPathSize)) == 0;
}

} // namespace JuceCorvaneLib
} // namespace Corvane

// These traits are part of the stored format: class information including the version is written,
// and objects are not tracked by address. They must precede the first use of the type with an
// archive, or the defaults would already apply.
BOOST_CLASS_IMPLEMENTATION(Corvane::JuceCorvaneLib::ISamplesManager::AudioSample,
                           boost::serialization::object_class_info)
BOOST_CLASS_TRACKING(Corvane::JuceCorvaneLib::ISamplesManager::AudioSample, boost::serialization::track_never)
BOOST_CLASS_VERSION(Corvane::JuceCorvaneLib::ISamplesManager::AudioSample, 0)

namespace boost {
namespace serialization {

// The stored layout: 256 raw path bytes, the length as an 8-byte integer, the two ids as signed
// 4-byte integers (all bits set is written as -1).
template <class Archive>
void save(Archive& ioArchive, const Corvane::JuceCorvaneLib::ISamplesManager::AudioSample& inSample,
          unsigned int /*inVersion*/)
{
    ioArchive << make_binary_object(const_cast<char*>(inSample.mPath), sizeof(inSample.mPath));
    const std::uint64_t length = inSample.mPathLength;
    const std::int32_t indexerId = static_cast<std::int32_t>(inSample.mIndexerId);
    const std::int32_t rootIndex = static_cast<std::int32_t>(inSample.mRootIndex);
    ioArchive << length << indexerId << rootIndex;
}

template <class Archive>
void load(Archive& ioArchive, Corvane::JuceCorvaneLib::ISamplesManager::AudioSample& ioSample,
          unsigned int /*inVersion*/)
{
    // Reads in the order in which save writes. An exception part way leaves the fields read so far
    // changed and the others as they were.
    ioArchive >> make_binary_object(ioSample.mPath, sizeof(ioSample.mPath));
    ioArchive >> ioSample.mPathLength;
    std::int32_t id = 0;
    ioArchive >> id;
    // A stored -1 becomes 0xFFFFFFFF again, which is kNone.
    ioSample.mIndexerId = static_cast<std::uint32_t>(id);
    ioArchive >> id;
    ioSample.mRootIndex = static_cast<std::uint32_t>(id);
}

template <class Archive>
void serialize(Archive& ioArchive, Corvane::JuceCorvaneLib::ISamplesManager::AudioSample& ioSample,
               unsigned int inVersion)
{
    // Calls save or load depending on the direction of the archive.
    split_free(ioArchive, ioSample, inVersion);
}

} // namespace serialization
} // namespace boost

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

// Stored bytes may claim a longer path than the field holds, or hold no terminator.
void ClampPath(AudioSample& ioSample)
{
    // Must come first, because the next line uses the length as an index: a stored 1000 becomes
    // 255, the last byte of the field.
    ioSample.mPathLength = std::min<std::uint64_t>(ioSample.mPathLength, AudioSample::kMaxPathLength);
    ioSample.mPath[ioSample.mPathLength] = '\0';
    ioSample.mPath[AudioSample::kMaxPathLength] = '\0';
}

} // namespace

std::string SerializeAudioSample(const AudioSample& inSample)
{
    std::ostringstream stream;
    {
        // The inner block destroys the archive before the string is taken, so anything it writes
        // on closing is included.
        boost::archive::portable_binary_oarchive archive(stream);
        archive << inSample;
    }
    return stream.str();
}

AudioSample DeserializeAudioSample(const std::string& inBytes)
{
    // Declared outside the try block so that the fields read before a failure survive it.
    AudioSample sample;
    try
    {
        std::istringstream stream(inBytes);
        boost::archive::portable_binary_iarchive archive(stream);
        archive >> sample;
    }
    catch (const boost::archive::archive_exception& e)
    {
        // This handler stands before the one for std::exception, the base class, which would
        // otherwise catch archive errors too.
        WrapperLib::wlog::Log("parameters", kLogError,
                              "[AudioSample]: Unable to deserialize audio sample data, boost exception: ", e.what());
    }
    catch (const std::exception& e)
    {
        WrapperLib::wlog::Log("parameters", kLogError,
                              "[AudioSample]: Unable to deserialize audio sample data with error : ", e.what());
    }
    catch (...)
    {
        WrapperLib::wlog::Log("parameters", kLogError, "[AudioSample]: Unable to deserialize audio sample data");
    }
    // Needed after a failure as well: the path bytes may have been read while the length is still
    // 0.
    ClampPath(sample);
    return sample;
}

AudioSample DeserializeAudioSample(const void* inBytes, std::size_t inSize)
{
    // A null pointer is treated as empty input, whatever inSize says.
    if (!inBytes)
        return DeserializeAudioSample(std::string());
    // Copies by size, so zero bytes within the data are kept.
    return DeserializeAudioSample(std::string(static_cast<const char*>(inBytes), inSize));
}

} // namespace JuceCorvaneLib
} // namespace Corvane
