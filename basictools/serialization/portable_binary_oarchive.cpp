#include "basictools/serialization/portable_binary_oarchive.h"

#include <algorithm>

#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_binary_oprimitive.ipp>

namespace boost {
namespace archive {

portable_binary_oarchive_exception::~portable_binary_oarchive_exception() noexcept = default;

const char* portable_binary_oarchive_exception::what() const noexcept
{
    return "cannot be both big and little endian";
}

portable_binary_oarchive::portable_binary_oarchive(std::ostream& inStream, unsigned int inFlags)
    : primitive_base_t(*inStream.rdbuf(), 0 != (inFlags & no_codecvt)),
      archive_base_t(inFlags),
      mFlags(inFlags & portable_binary::kEndianFlagMask)
{
    init(inFlags);
}

portable_binary_oarchive::~portable_binary_oarchive() = default;

void portable_binary_oarchive::init(unsigned int inFlags)
{
    if (mFlags == portable_binary::kEndianFlagMask)
        boost::serialization::throw_exception(portable_binary_oarchive_exception());

    if (0 == (inFlags & no_header))
    {
        save(std::string(portable_binary::kSignature));
        save_impl(portable_binary::kLibraryVersion, 2);
    }
    save(static_cast<unsigned char>((mFlags >> 8) & 0xFF));
}

void portable_binary_oarchive::save_impl(std::intmax_t inValue, char /*inWidth*/)
{
    if (inValue == 0)
    {
        save(static_cast<unsigned char>(0));
        return;
    }

    // Work on the magnitude as unsigned, so that the most negative value does not overflow.
    const bool negative = inValue < 0;
    std::uintmax_t magnitude = static_cast<std::uintmax_t>(inValue);
    if (negative)
        magnitude = 0 - magnitude;

    unsigned char bytes[sizeof(std::uintmax_t)];
    int count = 0;
    for (std::uintmax_t rest = magnitude; rest != 0; rest >>= 8)
        bytes[count++] = static_cast<unsigned char>(rest & 0xFF);

    if (mFlags & portable_binary::kBigEndianFlag)
        std::reverse(bytes, bytes + count);

    save(static_cast<signed char>(negative ? -count : count));
    save_binary(bytes, static_cast<std::size_t>(count));
}

// The framework's templates for this archive type.
template class detail::archive_serializer_map<portable_binary_oarchive>;
template class basic_binary_oprimitive<portable_binary_oarchive, std::ostream::char_type, std::ostream::traits_type>;

} // namespace archive
} // namespace boost
