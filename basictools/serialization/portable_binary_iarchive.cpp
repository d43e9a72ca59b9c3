#include "basictools/serialization/portable_binary_iarchive.h"

#include <algorithm>

#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_binary_iprimitive.ipp>

namespace boost {
namespace archive {

namespace {
// Strings are read in pieces of this many characters, so that a corrupt length fails at the
// end of the stream instead of reserving memory for it first.
constexpr std::size_t kStringChunk = 64 * 1024;
} // namespace

portable_binary_iarchive_exception::~portable_binary_iarchive_exception() noexcept = default;

const char* portable_binary_iarchive_exception::what() const noexcept
{
    return "integer cannot be represented";
}

portable_binary_iarchive::portable_binary_iarchive(std::istream& inStream, unsigned int inFlags)
    : primitive_base_t(*inStream.rdbuf(), 0 != (inFlags & no_codecvt)),
      archive_base_t(inFlags)
{
    init(inFlags);
}

portable_binary_iarchive::~portable_binary_iarchive() = default;

void portable_binary_iarchive::init(unsigned int inFlags)
{
    if (0 == (inFlags & no_header))
    {
        std::string signature;
        load(signature);
        if (signature != portable_binary::kSignature)
            boost::serialization::throw_exception(archive_exception(archive_exception::invalid_signature));

        boost::serialization::library_version_type version;
        load(version);
        if (boost::serialization::library_version_type(portable_binary::kLibraryVersion) < version)
            boost::serialization::throw_exception(archive_exception(archive_exception::unsupported_version));
    }
    // Older stored versions are read as the fixed one: collections always carry an item version.
    set_library_version(boost::serialization::library_version_type(portable_binary::kLibraryVersion));

    unsigned char flagsByte = 0;
    load(flagsByte);
    mFlags = static_cast<std::uint32_t>(flagsByte) << 8;
}

void portable_binary_iarchive::load_impl(std::intmax_t& outValue, char inWidth)
{
    outValue = 0;
    signed char size = 0;
    load(size);
    if (size == 0)
        return;
    // -128 has no positive counterpart in a byte: no valid archive holds it.
    if (size == -128)
        boost::serialization::throw_exception(archive_exception(archive_exception::input_stream_error));

    const bool negative = size < 0;
    const int count = negative ? -size : size;
    if (count > inWidth || count > static_cast<int>(sizeof(std::uintmax_t)))
        boost::serialization::throw_exception(portable_binary_iarchive_exception());

    unsigned char bytes[sizeof(std::uintmax_t)] = {};
    load_binary(bytes, static_cast<std::size_t>(count));
    if (mFlags & portable_binary::kBigEndianFlag)
        std::reverse(bytes, bytes + count);

    std::uintmax_t magnitude = 0;
    for (int i = 0; i < count; ++i)
        magnitude |= static_cast<std::uintmax_t>(bytes[i]) << (8 * i);
    if (negative)
        magnitude = 0 - magnitude;
    outValue = static_cast<std::intmax_t>(magnitude);
}

template <class CharT>
void portable_binary_iarchive::loadChunked(std::basic_string<CharT>& outValue)
{
    std::size_t length = 0;
    load(length);
    outValue.clear();
    for (std::size_t done = 0; done < length;)
    {
        const std::size_t chunk = std::min(length - done, kStringChunk);
        outValue.resize(done + chunk);
        load_binary(&outValue[done], chunk * sizeof(CharT));
        done += chunk;
    }
}

void portable_binary_iarchive::load(std::string& outValue)
{
    loadChunked(outValue);
}

void portable_binary_iarchive::load(std::wstring& outValue)
{
    loadChunked(outValue);
}

void portable_binary_iarchive::load(class_name_type& outValue)
{
    std::size_t length = 0;
    load(length);
    if (length >= BOOST_SERIALIZATION_MAX_KEY_SIZE)
        boost::serialization::throw_exception(archive_exception(archive_exception::invalid_class_name));
    load_binary(outValue.t, length);
    outValue.t[length] = '\0';
}

// The framework's templates for this archive type.
template class detail::archive_serializer_map<portable_binary_iarchive>;
template class basic_binary_iprimitive<portable_binary_iarchive, std::istream::char_type, std::istream::traits_type>;

} // namespace archive
} // namespace boost
