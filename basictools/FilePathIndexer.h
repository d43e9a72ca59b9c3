#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <boost/filesystem/path.hpp>

namespace boost {
namespace serialization {
class access;
} // namespace serialization
} // namespace boost

namespace Corvane {
namespace WrapperLib {

// A small fixed number of file paths (slots), each linked to a slot of a parent index, stored
// as a parameter value through the portable binary archive. The serialised bytes are a stored
// format: field order and widths must not change.
class FilePathIndexer
{
public:
    static constexpr std::int32_t kDefaultMaxPaths = 16;
    // AddPath takes no more paths once the count reaches 16, however many slots the index has.
    static constexpr std::int32_t kMaxAddedPaths = 16;
    static constexpr std::size_t kPathFieldSize = 260; // the path and its NUL terminator

    struct PathNode
    {
        std::int32_t parentIndex = -1; // slot in the parent index; -1: the path stands alone
        char path[kPathFieldSize] = {};

        // The path text: up to the terminator, or all of the field when loaded data has none.
        std::string GetPath() const;
        bool IsFree() const { return path[0] == '\0'; }
    };

    FilePathIndexer(std::int32_t inId, std::int32_t inParentIndexerId, std::int32_t inMaxPaths);
    // Rebuilds an index from Serialize() bytes; on failure logs and keeps the empty state
    // (id -1, 16 free slots).
    FilePathIndexer(const char* inData, std::uint32_t inSize);
    FilePathIndexer(const FilePathIndexer& inOther);
    FilePathIndexer& operator=(const FilePathIndexer& inOther);
    virtual ~FilePathIndexer();

    std::string Serialize() const;
    std::size_t GetSerializedSize() const;

    // First slot holding exactly this path; "" finds the first free slot; -1 when none.
    std::int32_t FindPath(const std::string& inPath) const;
    bool AddPath(const std::string& inPath, std::int32_t* outIndex, std::int32_t inParentIndex);
    bool SetPath(std::int32_t inIndex, const std::string& inPath, std::int32_t inParentIndex);

    PathNode* GetPathNode(std::int32_t inIndex);
    const PathNode* GetPathNode(std::int32_t inIndex) const;

    std::int32_t GetPathCount() const { return mPathCount; }
    std::int32_t GetId() const { return mId; }
    std::int32_t GetParentIndexerId() const { return mParentIndexerId; }
    std::int32_t GetMaxPaths() const { return mMaxPaths; }

    // Lexical clean-up of "." and ".." components; touches no file system.
    static std::string NormalizePath(const std::string& inPath);
    static boost::filesystem::path NormalizePath(const boost::filesystem::path& inPath);
    static std::string NormalizePath(const char* inPath) { return NormalizePath(std::string(inPath)); }
    // Canonical form of the longest existing leading part, followed by the normalised rest.
    static std::string CanonicalizePath(const std::string& inPath);
    static boost::filesystem::path CanonicalizePath(const boost::filesystem::path& inPath);
    static std::string CanonicalizePath(const char* inPath) { return CanonicalizePath(std::string(inPath)); }

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ioArchive, unsigned int inVersion);

    // One past the highest slot in use, so that every used slot stays reachable.
    void UpdatePathCount();
    void ResetToEmpty();

    std::int32_t mPathCount = 0;
    std::int32_t mId = -1;
    std::int32_t mParentIndexerId = -1;
    std::int32_t mMaxPaths = kDefaultMaxPaths;
    std::vector<PathNode> mNodes;
};

// Texts of the sample and indexer error codes; "" for an unknown code.
std::string GetSampleErrorText(std::int32_t inCode);

} // namespace WrapperLib
} // namespace Corvane
