#pragma once

#include "basictools/serialization/portable_binary_archive.h"

#include <cstdint>
#include <istream>
#include <string>

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/basic_archive.hpp>
#include <boost/archive/basic_binary_iprimitive.hpp>
#include <boost/archive/detail/common_iarchive.hpp>
#include <boost/archive/detail/register_archive.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/library_version_type.hpp>

namespace boost {
namespace archive {

class portable_binary_iarchive_exception : public archive_exception
{
public:
    portable_binary_iarchive_exception() : archive_exception(archive_exception::other_exception) {}
    ~portable_binary_iarchive_exception() noexcept override;
    const char* what() const noexcept override;
};

// Reads what portable_binary_oarchive writes. Lengths read from the stream never decide an
// allocation on their own: strings grow only as far as the stream really holds bytes.
class portable_binary_iarchive
    : public basic_binary_iprimitive<portable_binary_iarchive, std::istream::char_type, std::istream::traits_type>,
      public detail::common_iarchive<portable_binary_iarchive>
{
    using primitive_base_t =
        basic_binary_iprimitive<portable_binary_iarchive, std::istream::char_type, std::istream::traits_type>;
    using archive_base_t = detail::common_iarchive<portable_binary_iarchive>;

    friend primitive_base_t;
    friend archive_base_t;
    friend class detail::interface_iarchive<portable_binary_iarchive>;
    friend class load_access;

public:
    explicit portable_binary_iarchive(std::istream& inStream, unsigned int inFlags = 0);
    ~portable_binary_iarchive() override;

    // Reads one integer of at most inWidth bytes; wider ones throw
    // portable_binary_iarchive_exception.
    void load_impl(std::intmax_t& outValue, char inWidth);

protected:
    // Every integral value without an overload below is read as a portable integer and cut to
    // the width of its type.
    template <class T>
    void load(T& outValue)
    {
        std::intmax_t value = 0;
        load_impl(value, static_cast<char>(sizeof(T)));
        outValue = static_cast<T>(value);
    }
    void load(bool& outValue)
    {
        std::intmax_t value = 0;
        load_impl(value, 1);
        outValue = value != 0;
    }
    void load(char& outValue) { primitive_base_t::load(outValue); }
    void load(signed char& outValue) { primitive_base_t::load(outValue); }
    void load(unsigned char& outValue) { primitive_base_t::load(outValue); }
    void load(float& outValue) { primitive_base_t::load(outValue); }
    void load(double& outValue) { primitive_base_t::load(outValue); }
    void load(std::string& outValue);
    void load(std::wstring& outValue);

    // The framework's own integer types: read at their stored width and cut to their base type.
    void load(tracking_type& outValue) { load(static_cast<bool&>(outValue)); }
    void load(version_type& outValue) { loadStrong<std::uint_least32_t>(outValue); }
    void load(object_id_type& outValue) { loadStrong<std::uint_least32_t>(outValue); }
    void load(class_id_type& outValue) { loadStrong<std::int_least16_t>(outValue); }
    void load(boost::serialization::library_version_type& outValue) { loadStrong<std::uint_least16_t>(outValue); }
    void load(boost::serialization::item_version_type& outValue) { loadStrong<unsigned int>(outValue); }
    void load(boost::serialization::collection_size_type& outValue) { loadStrong<std::size_t>(outValue); }
    void load(class_name_type& outValue);

    template <class T>
    void load_override(T& outValue)
    {
        archive_base_t::load_override(outValue);
    }
    // The optional class id is not stored at all.
    void load_override(class_id_optional_type&) {}

private:
    template <class Base, class Strong>
    void loadStrong(Strong& outValue)
    {
        Base& base = outValue;
        load(base);
    }

    // The narrow and the wide string: a stored length, then the characters, read in pieces.
    template <class CharT>
    void loadChunked(std::basic_string<CharT>& outValue);

    void init(unsigned int inFlags);

    std::uint32_t mFlags = 0;
};

} // namespace archive
} // namespace boost

BOOST_SERIALIZATION_REGISTER_ARCHIVE(boost::archive::portable_binary_iarchive)
