#pragma once

#include "basictools/serialization/portable_binary_archive.h"

#include <cstdint>
#include <ostream>
#include <string>

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/basic_archive.hpp>
#include <boost/archive/basic_binary_oprimitive.hpp>
#include <boost/archive/detail/common_oarchive.hpp>
#include <boost/archive/detail/register_archive.hpp>
#include <boost/serialization/library_version_type.hpp>

namespace boost {
namespace archive {

class portable_binary_oarchive_exception : public archive_exception
{
public:
    portable_binary_oarchive_exception() : archive_exception(archive_exception::other_exception) {}
    ~portable_binary_oarchive_exception() noexcept override;
    const char* what() const noexcept override;
};

// Binary output archive whose integers do not depend on the host's widths or byte order:
// each one is a signed byte count followed by the magnitude's bytes.
class portable_binary_oarchive
    : public basic_binary_oprimitive<portable_binary_oarchive, std::ostream::char_type, std::ostream::traits_type>,
      public detail::common_oarchive<portable_binary_oarchive>
{
    using primitive_base_t =
        basic_binary_oprimitive<portable_binary_oarchive, std::ostream::char_type, std::ostream::traits_type>;
    using archive_base_t = detail::common_oarchive<portable_binary_oarchive>;

    friend primitive_base_t;
    friend archive_base_t;
    friend class detail::interface_oarchive<portable_binary_oarchive>;
    friend class save_access;

public:
    explicit portable_binary_oarchive(std::ostream& inStream, unsigned int inFlags = 0);
    ~portable_binary_oarchive() override;

    // Serialisation code asks this to choose between format variants; it must match the
    // version written in the header.
    boost::serialization::library_version_type get_library_version() const
    {
        return boost::serialization::library_version_type(portable_binary::kLibraryVersion);
    }

    // Writes one integer in the portable form; the width is only used on reading.
    void save_impl(std::intmax_t inValue, char inWidth);

protected:
    // Every integral value that has no overload below is written as a portable integer.
    template <class T>
    void save(const T& inValue)
    {
        save_impl(static_cast<std::intmax_t>(inValue), static_cast<char>(sizeof(T)));
    }
    void save(const std::string& inValue) { primitive_base_t::save(inValue); }
    void save(const std::wstring& inValue) { primitive_base_t::save(inValue); }
    void save(const char* inValue) { primitive_base_t::save(inValue); }
    void save(const char& inValue) { primitive_base_t::save(inValue); }
    void save(const signed char& inValue) { primitive_base_t::save(inValue); }
    void save(const unsigned char& inValue) { primitive_base_t::save(inValue); }
    // No stored record holds floating-point values; they go out as their raw bytes.
    void save(const float& inValue) { primitive_base_t::save(inValue); }
    void save(const double& inValue) { primitive_base_t::save(inValue); }
    void save(const tracking_type& inValue) { save_impl(inValue.t ? 1 : 0, 1); }
    void save(const class_name_type& inValue)
    {
        const std::string name(inValue);
        save(name);
    }

    template <class T>
    void save_override(T& inValue)
    {
        archive_base_t::save_override(inValue);
    }
    // The optional class id is not stored at all.
    void save_override(const class_id_optional_type&) {}

private:
    void init(unsigned int inFlags);

    std::uint32_t mFlags;
};

} // namespace archive
} // namespace boost

BOOST_SERIALIZATION_REGISTER_ARCHIVE(boost::archive::portable_binary_oarchive)
