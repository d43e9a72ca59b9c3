#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

// The text archive of the preset records: library version 10 of the serialization library's text
// format, written and read here so that the bytes do not depend on the installed library version.
// Records describe themselves once with serialize(Archive&, unsigned version); `ar & field` writes
// or reads a field, and Archive::kIsLoading tells the two apart where old versions differ.
namespace Corvane {
namespace JuceCorvaneLib {

constexpr unsigned kArchiveLibraryVersion = 10;
// Elements of all the lists one archive holds, together: what reading one costs follows what it
// holds, not what its counts claim (a preset of this product holds a few hundred).
constexpr std::uint64_t kMaxArchiveElements = 1u << 16;
constexpr const char* kArchiveSignature = "serialization::archive";

class PresetArchiveException : public std::runtime_error
{
public:
    enum class EKind
    {
        kInvalidSignature,
        kUnsupportedVersion,
        kOutputStreamError,
        kInputStreamError,
        kMalformed
    };

    PresetArchiveException(EKind inKind, const std::string& inWhat) : std::runtime_error(inWhat), mKind(inKind) {}
    EKind Kind() const { return mKind; }

private:
    EKind mKind;
};

// Class version written for each record type, and whether it carries a preamble (tracking flag and
// class version) at its first occurrence. Records give kArchiveVersion; standard containers are 0.
template <class T, class = void>
struct SArchiveClass
{
    static constexpr unsigned kVersion = 0;
    static constexpr bool kPreamble = false;
};

template <class T>
struct SArchiveClass<T, std::void_t<decltype(T::kArchiveVersion)>>
{
    static constexpr unsigned kVersion = T::kArchiveVersion;
    static constexpr bool kPreamble = true;
};

template <class T>
struct SArchiveClass<std::vector<T>, std::enable_if_t<!std::is_arithmetic_v<T>>>
{
    static constexpr unsigned kVersion = 0;
    static constexpr bool kPreamble = true;
};

template <class K, class V>
struct SArchiveClass<std::map<K, V>>
{
    static constexpr unsigned kVersion = 0;
    static constexpr bool kPreamble = true;
};

template <class K, class V>
struct SArchiveClass<std::pair<K, V>>
{
    static constexpr unsigned kVersion = 0;
    static constexpr bool kPreamble = true;
};

template <class T>
struct SArchiveClass<std::vector<T>, std::enable_if_t<std::is_arithmetic_v<T>>>
{
    static constexpr unsigned kVersion = 0;
    static constexpr bool kPreamble = false;
};

class TextOArchive
{
public:
    static constexpr bool kIsLoading = false;

    // Writes the header; throws when the stream is already failed.
    explicit TextOArchive(std::ostream& ioStream);
    TextOArchive(const TextOArchive&) = delete;
    TextOArchive& operator=(const TextOArchive&) = delete;

    // Ends the line and checks the stream.
    void Finish();

    void Save(std::int32_t inValue);
    void Save(std::uint64_t inValue);
    void Save(bool inValue);
    void Save(std::uint8_t inValue);
    void Save(float inValue);
    void Save(const std::string& inValue);

    template <class T>
    void Save(const std::vector<T>& inList)
    {
        Preamble<std::vector<T>>();
        SaveCount(inList.size(), ElementVersion<T>());
        for (const T& element : inList)
            Save(element);
    }

    template <class V>
    void Save(const std::map<std::string, V>& inMap)
    {
        using Pair = std::pair<const std::string, V>;
        Preamble<std::map<std::string, V>>();
        SaveCount(inMap.size(), SArchiveClass<Pair>::kVersion);
        for (const Pair& entry : inMap)
        {
            Preamble<Pair>();
            Save(entry.first);
            Save(entry.second);
        }
    }

    // A record: its preamble the first time, then its body at the current class version.
    template <class T, class = std::enable_if_t<SArchiveClass<T>::kPreamble && !std::is_arithmetic_v<T>>,
              class = decltype(std::declval<T&>().serialize(std::declval<TextOArchive&>(), 0u))>
    void Save(const T& inRecord)
    {
        Preamble<T>();
        // serialize is shared with reading, hence not const.
        const_cast<T&>(inRecord).serialize(*this, SArchiveClass<T>::kVersion);
    }

    template <class T>
    TextOArchive& operator&(const T& inValue)
    {
        Save(inValue);
        return *this;
    }

private:
    template <class T>
    static unsigned ElementVersion()
    {
        return SArchiveClass<T>::kVersion;
    }

    template <class T>
    void Preamble()
    {
        if constexpr (SArchiveClass<T>::kPreamble)
        {
            if (mWritten.insert(std::type_index(typeid(T))).second)
            {
                Token("0");
                Token(std::to_string(SArchiveClass<T>::kVersion));
            }
        }
    }

    void SaveCount(std::size_t inCount, unsigned inElementVersion);
    void Token(const std::string& inText);

    std::ostream& mStream;
    std::set<std::type_index> mWritten;
};

class TextIArchive
{
public:
    static constexpr bool kIsLoading = true;

    // Reads and checks the header: a wrong signature or a library version above 10 throws.
    explicit TextIArchive(std::istream& ioStream);
    TextIArchive(const TextIArchive&) = delete;
    TextIArchive& operator=(const TextIArchive&) = delete;

    unsigned LibraryVersion() const { return mLibraryVersion; }

    void Load(std::int32_t& outValue);
    void Load(std::uint64_t& outValue);
    void Load(bool& outValue);
    void Load(std::uint8_t& outValue);
    void Load(float& outValue);
    void Load(std::string& outValue);

    // Containers are emptied first and grow element by element, so a count in the input never sizes
    // an allocation: a lying count ends with the input.
    template <class T>
    void Load(std::vector<T>& outList)
    {
        ReadPreamble<std::vector<T>>();
        const std::uint64_t count = LoadCount();
        outList.clear();
        for (std::uint64_t i = 0; i < count; ++i)
        {
            T element{};
            Load(element);
            outList.push_back(std::move(element));
        }
    }

    template <class V>
    void Load(std::map<std::string, V>& outMap)
    {
        ReadPreamble<std::map<std::string, V>>();
        const std::uint64_t count = LoadCount();
        outMap.clear();
        for (std::uint64_t i = 0; i < count; ++i)
        {
            ReadPreamble<std::pair<const std::string, V>>();
            std::string key;
            Load(key);
            V value{};
            Load(value);
            outMap[std::move(key)] = std::move(value);
        }
    }

    template <class T, class = std::enable_if_t<SArchiveClass<T>::kPreamble && !std::is_arithmetic_v<T>>,
              class = decltype(std::declval<T&>().serialize(std::declval<TextIArchive&>(), 0u))>
    void Load(T& ioRecord)
    {
        const unsigned version = ReadPreamble<T>();
        ioRecord.serialize(*this, version);
    }

    template <class T>
    TextIArchive& operator&(T& ioValue)
    {
        Load(ioValue);
        return *this;
    }

private:
    template <class T>
    unsigned ReadPreamble()
    {
        if constexpr (SArchiveClass<T>::kPreamble)
        {
            const std::type_index key(typeid(T));
            const auto found = mVersions.find(key);
            if (found != mVersions.end())
                return found->second;
            const unsigned version = ReadClassPreamble();
            mVersions.emplace(key, version);
            return version;
        }
        else
        {
            return 0;
        }
    }

    unsigned ReadClassPreamble();
    std::uint64_t LoadCount();
    std::string NextToken();
    std::uint64_t NextUnsigned(std::uint64_t inMax);

    std::istream& mStream;
    unsigned mLibraryVersion = 0;
    std::map<std::type_index, unsigned> mVersions;
    std::uint64_t mElementsLeft = kMaxArchiveElements;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
