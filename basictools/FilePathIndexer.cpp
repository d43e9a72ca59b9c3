/*
 * Keeps a table of path slots, each with a parent index, and stores it to and rebuilds it from a
 * Boost archive. AddPath and SetPath bring a path to normal form before storing it, whereas
 * FindPath compares bytes exactly, so a lookup needs the normal form already. mPathCount bounds
 * the indices that SetPath and GetPathNode accept, which is why UpdatePathCount runs after each
 * change to a slot. NormalizePath works on text alone, while CanonicalizePath also asks the file
 * system.
 */
#include "basictools/FilePathIndexer.h"

#include "basictools/logger/LogHandler.h"
#include "basictools/serialization/portable_binary_iarchive.h"
#include "basictools/serialization/portable_binary_oarchive.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include <boost/filesystem/operations.hpp>
#include <boost/serialization/binary_object.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/split_free.hpp>

using Corvane::WrapperLib::FilePathIndexer;

namespace boost {
namespace serialization {

// The order of the two fields and the size of the path field are part of the stored format; a
// change to either makes existing data unreadable.
template <class Archive>
void serialize(Archive& ioArchive, FilePathIndexer::PathNode& ioNode, unsigned int /*inVersion*/)
{
    ioArchive & ioNode.parentIndex;
    // The whole field, bytes after the terminator included, with no count before it.
    ioArchive & make_binary_object(ioNode.path, sizeof(ioNode.path));
}

// The node list is framed as a standard vector (count, item version, elements), but loaded one
// node at a time: the stored count must not decide how much memory is reserved.
template <class Archive>
void save(Archive& ioArchive, const std::vector<FilePathIndexer::PathNode>& inNodes, unsigned int /*inVersion*/)
{
    const collection_size_type count(inNodes.size());
    ioArchive << count;
    const item_version_type itemVersion(version<FilePathIndexer::PathNode>::value);
    ioArchive << itemVersion;
    for (const FilePathIndexer::PathNode& node : inNodes)
        ioArchive << node;
}

template <class Archive>
void load(Archive& ioArchive, std::vector<FilePathIndexer::PathNode>& outNodes, unsigned int /*inVersion*/)
{
    // The deserializing constructor has already filled the vector with default slots; without this
    // the loaded nodes would be appended behind them.
    outNodes.clear();
    collection_size_type count;
    ioArchive >> count;
    item_version_type itemVersion(0);
    ioArchive >> itemVersion;
    for (std::size_t i = 0; i < count; ++i)
    {
        FilePathIndexer::PathNode node;
        ioArchive >> node;
        outNodes.push_back(node);
    }
}

// Sends the single "&" in FilePathIndexer::serialize to save or load, depending on the archive's
// direction.
template <class Archive>
void serialize(Archive& ioArchive, std::vector<FilePathIndexer::PathNode>& ioNodes, unsigned int inVersion)
{
    split_free(ioArchive, ioNodes, inVersion);
}

} // namespace serialization
} // namespace boost

namespace Corvane {
namespace WrapperLib {

namespace {

const char* const kLogCategory = "parameters";

// A field read from an archive may be full and have no terminator. The search stops at the field's
// end and then answers kPathFieldSize, where strlen would read on past it.
std::size_t FieldLength(const char (&inField)[FilePathIndexer::kPathFieldSize])
{
    return static_cast<std::size_t>(
        std::find(inField, inField + FilePathIndexer::kPathFieldSize, '\0') - inField);
}

} // namespace

std::string FilePathIndexer::PathNode::GetPath() const
{
    return std::string(path, FieldLength(path));
}

// Zero or a negative maximum selects the default. All slots are allocated here, and AddPath fills
// free ones without enlarging the table. mNodes takes its size from mMaxPaths, so mMaxPaths must
// stay declared before it in the class.
FilePathIndexer::FilePathIndexer(std::int32_t inId, std::int32_t inParentIndexerId, std::int32_t inMaxPaths)
    : mPathCount(0),
      mId(inId),
      mParentIndexerId(inParentIndexerId),
      mMaxPaths(inMaxPaths > 0 ? inMaxPaths : kDefaultMaxPaths),
      mNodes(static_cast<std::size_t>(mMaxPaths))
{
}

// Does not pass on a failure to read: it is logged and leaves an empty indexer whose ids are -1.
// Null data is treated as empty input, whatever inSize says.
FilePathIndexer::FilePathIndexer(const char* inData, std::uint32_t inSize)
{
    ResetToEmpty();
    try
    {
        std::istringstream stream(inData != nullptr ? std::string(inData, inSize) : std::string());
        boost::archive::portable_binary_iarchive archive(stream);
        archive >> *this;
    }
    catch (const boost::archive::archive_exception& e)
    {
        LogHandler::LogError(kLogCategory,
                             std::string("[FILE PATH INDEXER]: Unable to deserialize indexer data, boost exception: ") +
                                 e.what());
        // The archive may have filled some members before it threw, so the defaults are set once
        // more.
        ResetToEmpty();
        return;
    }
    catch (const std::exception& e)
    {
        LogHandler::LogError(kLogCategory,
                             std::string("[FILE PATH INDEXER]: Unable to deserialize indexer data with error : ") +
                                 e.what());
        ResetToEmpty();
        return;
    }
    catch (...)
    {
        LogHandler::LogError(kLogCategory, "[FILE PATH INDEXER]: Unable to deserialize indexer data");
        ResetToEmpty();
        return;
    }

    // Stored counts are not trusted: the slots are the nodes that were really read, and the
    // count is worked out from them.
    const std::int32_t storedMaxPaths = mMaxPaths;
    // Both stored values are kept aside for the comparison below, as the next two statements
    // overwrite the members. With 9 paths and 8 slots stored, and 8 nodes read of which the last
    // two are free, the result is 8 slots and 6 paths, plus a warning.
    const std::int32_t storedPathCount = mPathCount;
    mMaxPaths = static_cast<std::int32_t>(mNodes.size());
    UpdatePathCount();
    if (storedMaxPaths != mMaxPaths || storedPathCount != mPathCount)
        LogHandler::LogWarning(kLogCategory, "[FILE PATH INDEXER]: inconsistent indexer data, " +
                                                 std::to_string(storedPathCount) + " paths and " +
                                                 std::to_string(storedMaxPaths) + " slots stored, " +
                                                 std::to_string(mMaxPaths) + " slots read");
}

FilePathIndexer::FilePathIndexer(const FilePathIndexer& inOther)
    : mPathCount(inOther.mPathCount),
      mId(inOther.mId),
      mParentIndexerId(inOther.mParentIndexerId),
      mMaxPaths(inOther.mMaxPaths)
{
    // Gives the copy exactly mMaxPaths slots: surplus nodes are left out and missing ones are
    // added as default nodes. The lower bound of 0 keeps a negative maximum from turning into a
    // huge unsigned size.
    const std::size_t copied = std::min(inOther.mNodes.size(), static_cast<std::size_t>(std::max(mMaxPaths, 0)));
    mNodes.assign(inOther.mNodes.begin(), inOther.mNodes.begin() + static_cast<std::ptrdiff_t>(copied));
    mNodes.resize(static_cast<std::size_t>(std::max(mMaxPaths, 0)));
}

FilePathIndexer& FilePathIndexer::operator=(const FilePathIndexer& inOther)
{
    if (this != &inOther)
    {
        // The copy is made first because only it can run out of memory; if it throws, this object
        // is unchanged. The old nodes end up in the copy and are freed with it.
        FilePathIndexer copy(inOther);
        mPathCount = copy.mPathCount;
        mId = copy.mId;
        mParentIndexerId = copy.mParentIndexerId;
        mMaxPaths = copy.mMaxPaths;
        mNodes.swap(copy.mNodes);
    }
    return *this;
}

FilePathIndexer::~FilePathIndexer() = default;

// Used for both reading and writing, so the two cannot drift apart. The order of the members is
// the stored order and must stay as it is.
template <class Archive>
void FilePathIndexer::serialize(Archive& ioArchive, unsigned int /*inVersion*/)
{
    ioArchive & mPathCount;
    ioArchive & mId;
    ioArchive & mParentIndexerId;
    ioArchive & mMaxPaths;
    ioArchive & mNodes;
}

std::string FilePathIndexer::Serialize() const
{
    std::ostringstream stream;
    {
        // The inner scope destroys the archive before the text is taken, so anything it still
        // writes while closing is included.
        boost::archive::portable_binary_oarchive archive(stream);
        archive << *this;
    }
    return stream.str();
}

std::size_t FilePathIndexer::GetSerializedSize() const
{
    if (mMaxPaths == -1)
        return 0;
    // Costs a complete serialization, built only to be measured; a caller that needs the bytes as
    // well should call Serialize and take its size.
    return Serialize().size();
}

// Looks through all slots, also those at or above mPathCount, and answers the lowest match or -1.
// An empty path matches a slot whose field begins with a terminator, and that is how AddPath finds
// a free one.
std::int32_t FilePathIndexer::FindPath(const std::string& inPath) const
{
    // A length of exactly kPathFieldSize is still let through, because it can match a field filled
    // to the end without a terminator.
    if (inPath.size() > kPathFieldSize)
        return -1;
    for (std::size_t i = 0; i < mNodes.size(); ++i)
    {
        const char* field = mNodes[i].path;
        if (FieldLength(mNodes[i].path) == inPath.size() && std::memcmp(field, inPath.data(), inPath.size()) == 0)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

// Answers the slot that FindPath gives when its parent matches too, and otherwise takes the lowest
// free slot, so gaps left by SetPath are filled before the count grows. outIndex must point to a
// valid integer.
bool FilePathIndexer::AddPath(const std::string& inPath, std::int32_t* outIndex, std::int32_t inParentIndex)
{
    if (inPath.size() >= kPathFieldSize - 1 || mPathCount >= kMaxAddedPaths)
    {
        *outIndex = -1;
        return false;
    }

    // Normalizing can leave nothing: "a/.." becomes an empty path and is refused below.
    const std::string normalized = NormalizePath(inPath);
    // An empty path would mark its slot free again while counting it as used.
    if (normalized.empty() || normalized.size() >= kPathFieldSize)
    {
        *outIndex = -1;
        return false;
    }

    const std::int32_t existing = FindPath(normalized);
    if (existing != -1 && mNodes[static_cast<std::size_t>(existing)].parentIndex == inParentIndex)
    {
        *outIndex = existing;
        return true;
    }

    const std::int32_t freeSlot = FindPath("");
    if (freeSlot == -1)
        return false;
    PathNode& node = mNodes[static_cast<std::size_t>(freeSlot)];
    // The extra byte copies the terminator, which the length checks above have left room for.
    std::memcpy(node.path, normalized.c_str(), normalized.size() + 1);
    node.parentIndex = inParentIndex;
    *outIndex = freeSlot;
    // Needed even though one path was added: the slot may be a gap below the highest used one, in
    // which case the count stays the same.
    UpdatePathCount();
    return true;
}

// Replaces a slot below mPathCount and so cannot append; new paths go through AddPath. A false
// answer leaves the slot as it was.
bool FilePathIndexer::SetPath(std::int32_t inIndex, const std::string& inPath, std::int32_t inParentIndex)
{
    if (inIndex < 0 || inPath.size() > kPathFieldSize || inIndex >= mPathCount ||
        static_cast<std::size_t>(inIndex) >= mNodes.size())
        return false;

    const std::string normalized = NormalizePath(inPath);
    if (normalized.size() >= kPathFieldSize)
        return false;

    PathNode& node = mNodes[static_cast<std::size_t>(inIndex)];
    // The whole field goes into the archive, so the rest of a longer earlier path would otherwise
    // be stored along with the new one.
    std::memset(node.path, 0, sizeof(node.path));
    std::memcpy(node.path, normalized.c_str(), normalized.size() + 1);
    node.parentIndex = inParentIndex;
    // An empty path frees the slot; the count only drops when the highest slots are free.
    UpdatePathCount();
    return true;
}

// Null for an index at or above mPathCount, though a free slot below it does give a node. The
// pointer leads into mNodes and is not to be kept across an assignment to the indexer.
FilePathIndexer::PathNode* FilePathIndexer::GetPathNode(std::int32_t inIndex)
{
    if (inIndex < 0 || inIndex >= mPathCount || static_cast<std::size_t>(inIndex) >= mNodes.size())
        return nullptr;
    return &mNodes[static_cast<std::size_t>(inIndex)];
}

const FilePathIndexer::PathNode* FilePathIndexer::GetPathNode(std::int32_t inIndex) const
{
    // Borrows the non-const overload, which for this reason must not modify the indexer.
    return const_cast<FilePathIndexer*>(this)->GetPathNode(inIndex);
}

// The count is one past the highest used slot, not the number of used slots: with slots 0 and 2 in
// use it is 3, and freeing slot 2 brings it down to 1. Indices handed out earlier thus keep their
// meaning when a gap appears.
void FilePathIndexer::UpdatePathCount()
{
    std::size_t count = mNodes.size();
    while (count > 0 && mNodes[count - 1].IsFree())
        --count;
    mPathCount = static_cast<std::int32_t>(count);
}

void FilePathIndexer::ResetToEmpty()
{
    mPathCount = 0;
    mId = -1;
    mParentIndexerId = -1;
    mMaxPaths = kDefaultMaxPaths;
    mNodes.assign(static_cast<std::size_t>(kDefaultMaxPaths), PathNode());
}

boost::filesystem::path FilePathIndexer::NormalizePath(const boost::filesystem::path& inPath)
{
    if (inPath.empty())
        return {};

    // Walks from the last component to the first, so each ".." is met before the component it
    // cancels. In "a/b/../c", c is kept, ".." drops b and a is kept, which gives "a/c". Links play
    // no part, as the disk is not consulted.
    const std::vector<boost::filesystem::path> components(inPath.begin(), inPath.end());
    boost::filesystem::path result;
    std::size_t pendingParents = 0;
    for (std::size_t i = components.size(); i-- > 0;)
    {
        const boost::filesystem::path& component = components[i];
        if (component == ".")
        {
            // A path that is nothing but "." stays "." rather than becoming empty; elsewhere the
            // component is dropped.
            if (i == 0 && result.empty())
                result = ".";
        }
        else if (component == "..")
        {
            ++pendingParents;
        }
        else if (pendingParents > 0)
        {
            --pendingParents;
        }
        else
        {
            result = result.empty() ? component : component / result;
        }
    }
    // Parents that found nothing to cancel go back to the front, so "../../a" comes out unchanged.
    for (; pendingParents > 0; --pendingParents)
        result = result.empty() ? boost::filesystem::path("..") : boost::filesystem::path("..") / result;
    return result;
}

std::string FilePathIndexer::NormalizePath(const std::string& inPath)
{
    return NormalizePath(boost::filesystem::path(inPath)).string();
}

boost::filesystem::path FilePathIndexer::CanonicalizePath(const boost::filesystem::path& inPath)
{
    boost::filesystem::path existing = inPath;
    boost::filesystem::path tail;
    // Moves components from the end of the path into the tail until something that exists remains,
    // since canonical needs an existing path. If only "/data" exists, "/data/new/x.wav" splits
    // into "/data" and "new/x.wav".
    while (!existing.empty() && boost::filesystem::status(existing).type() == boost::filesystem::file_not_found)
    {
        tail = tail.empty() ? existing.filename() : existing.filename() / tail;
        existing = existing.parent_path();
    }
    // Below a missing folder there are no links to follow, so ".." can only be resolved by text;
    // in the existing part canonical resolves it on disk.
    tail = NormalizePath(tail);

    if (!existing.empty())
    {
        const boost::filesystem::path canonical = boost::filesystem::canonical(existing);
        return tail.empty() ? canonical : canonical / tail;
    }
    // No part of the path exists and it is relative, so it is placed under the current folder. An
    // empty input falls through and comes back empty.
    if (!tail.empty() && !tail.has_root_directory())
        return boost::filesystem::canonical(".") / tail;
    return tail;
}

std::string FilePathIndexer::CanonicalizePath(const std::string& inPath)
{
    return CanonicalizePath(boost::filesystem::path(inPath)).string();
}

std::string GetSampleErrorText(std::int32_t inCode)
{
    // The code is the index into this table, so the order carries the meaning: 4 gives "Path
    // doesn't exist on filesystem". New texts belong at the end.
    static const char* const kTexts[] = {
        "Success",
        "Internal error",
        "Indexer not found",
        "Path not found in indexer",
        "Path doesn't exist on filesystem",
        "Invalid folder path format",
        "File not found on filesystem",
        "Invalid filename format",
        "Invalid node dependency",
        "Empty sample",
    };
    // The upper bound follows the table's size; a code outside it gives an empty string.
    if (inCode < 0 || static_cast<std::size_t>(inCode) >= sizeof(kTexts) / sizeof(kTexts[0]))
        return {};
    return kTexts[inCode];
}

} // namespace WrapperLib
} // namespace Corvane
