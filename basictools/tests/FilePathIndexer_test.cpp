/*
 * Tests an index that keeps file paths in a table of slots, each with a parent index, and that is
 * written to and read from a binary archive. Golden files fix the exact bytes; several tests cut
 * or alter those bytes and check that a failed reading leaves an empty index and that wrong counts
 * are put right. Adding, setting and finding share one rule on slots: an empty path marks a free
 * one. The fixture sends the log to a sink so that reports can be counted. The last tests cover
 * the path helpers and the error texts, which need no index.
 */
#include "basictools/FilePathIndexer.h"

#include "basictools/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <boost/filesystem/operations.hpp>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {
namespace FilePathIndexer_test {

namespace {

using Corvane::WrapperLib::FilePathIndexer;
using Corvane::WrapperLib::GetSampleErrorText;

// Number of bytes before the first object in a golden file. The offsets used further down are
// counted from here.
constexpr std::size_t kHeaderSize = 27;

// The data folder is found from __FILE__, the path of this source when it was compiled, so the
// source tree must still be there when the tests run.
std::string GoldenFile(const std::string& inName)
{
    return testsupport::ReadFile((std::filesystem::path(__FILE__).parent_path() / "data" / inName).string());
}

// A failed reading does not throw: it shows in the log and in the empty state of the index
// returned.
FilePathIndexer Load(const std::string& inBytes)
{
    return FilePathIndexer(inBytes.data(), static_cast<std::uint32_t>(inBytes.size()));
}

// The state after a failed reading. An empty path is found at 0 because each slot is free and the
// search answers the first free one.
void ExpectEmptyState(const FilePathIndexer& inIndexer)
{
    EXPECT_EQ(inIndexer.GetId(), -1);
    EXPECT_EQ(inIndexer.GetParentIndexerId(), -1);
    EXPECT_EQ(inIndexer.GetMaxPaths(), 16);
    EXPECT_EQ(inIndexer.GetPathCount(), 0);
    EXPECT_EQ(inIndexer.FindPath(""), 0);
}

// Captures what the indexer logs, for the duration of a test.
class FilePathIndexerTest : public ::testing::Test
{
protected:
    void SetUp() override { CSingleton<CLog>::getInstance()->mOutput = &mSink; }
    // The logger can outlive the fixture, so it must let go of mSink before that is destroyed.
    void TearDown() override { CSingleton<CLog>::getInstance()->mOutput = nullptr; }

    testsupport::CapturingSink mSink;
};

TEST_F(FilePathIndexerTest, NewIndexMatchesTheGoldenBytes)
{
    const std::string golden = GoldenFile("file_path_index_new.bin");
    ASSERT_EQ(golden.size(), 4235u);
    // A maximum of 0 or less gives 16 slots, and the bytes are then the same as for an index made
    // with 16.
    for (const std::int32_t maxPaths : {16, 0, -5})
    {
        SCOPED_TRACE(maxPaths);
        const FilePathIndexer indexer(3, -1, maxPaths);
        EXPECT_EQ(indexer.GetMaxPaths(), 16);
        EXPECT_EQ(indexer.Serialize(), golden);
        EXPECT_EQ(indexer.GetSerializedSize(), 4235u);
    }
}

TEST_F(FilePathIndexerTest, UsedIndexMatchesTheGoldenBytesAndReadsBack)
{
    // The id 300 needs two bytes in the archive, the other three integers one each. The offsets in
    // StoredCountsDoNotDecideAllocation depend on these widths.
    FilePathIndexer indexer(300, 2, 4);
    // Starts at a value that is neither a slot nor the -1 of a refusal, so a slot left unwritten
    // would show.
    std::int32_t slot = -2;
    ASSERT_TRUE(indexer.AddPath("samples/./kick", &slot, -1));
    EXPECT_EQ(slot, 0);
    ASSERT_TRUE(indexer.AddPath("snare.wav", &slot, 0));
    EXPECT_EQ(slot, 1);

    const std::string golden = GoldenFile("file_path_index_two_paths.bin");
    EXPECT_EQ(indexer.Serialize(), golden);

    const FilePathIndexer loaded = Load(golden);
    EXPECT_EQ(loaded.GetId(), 300);
    EXPECT_EQ(loaded.GetParentIndexerId(), 2);
    EXPECT_EQ(loaded.GetMaxPaths(), 4);
    EXPECT_EQ(loaded.GetPathCount(), 2);
    ASSERT_NE(loaded.GetPathNode(1), nullptr);
    EXPECT_EQ(loaded.GetPathNode(0)->GetPath(), "samples/kick");
    EXPECT_EQ(loaded.GetPathNode(0)->parentIndex, -1);
    EXPECT_EQ(loaded.GetPathNode(1)->GetPath(), "snare.wav");
    EXPECT_EQ(loaded.GetPathNode(1)->parentIndex, 0);
    // The path count limits the access, not the number of slots: slot 2 exists among the four but
    // lies past the two paths.
    EXPECT_EQ(loaded.GetPathNode(2), nullptr);
    EXPECT_EQ(loaded.Serialize(), golden);
    EXPECT_TRUE(mSink.Lines().empty());
}

TEST_F(FilePathIndexerTest, AddPathReusesOnlyTheSamePathWithTheSameParent)
{
    FilePathIndexer indexer(1, -1, 16);
    std::int32_t first = -2;
    std::int32_t again = -2;
    std::int32_t otherParent = -2;
    // Both spellings normalise to "a/c" and have parent 4, so the second call answers the first
    // slot and the count stays at 1.
    ASSERT_TRUE(indexer.AddPath("a/b/../c", &first, 4));
    ASSERT_TRUE(indexer.AddPath("a/c/", &again, 4));
    EXPECT_EQ(again, first);
    EXPECT_EQ(indexer.GetPathCount(), 1);

    ASSERT_TRUE(indexer.AddPath("a/c", &otherParent, 5));
    EXPECT_EQ(otherParent, 1);
    EXPECT_EQ(indexer.GetPathCount(), 2);
    // FindPath takes no parent: slots 0 and 1 both hold "a/c", and the lower one is the answer.
    EXPECT_EQ(indexer.FindPath("a/c"), 0);
}

TEST_F(FilePathIndexerTest, AddPathRefusesPathsThatDoNotFitOrAreEmpty)
{
    FilePathIndexer indexer(1, -1, 16);
    std::int32_t slot = -2;
    // AddPath accepts at most 258 characters. A longer path is refused with the slot set to -1,
    // and it takes up no slot: the next path still gets 0.
    EXPECT_FALSE(indexer.AddPath(std::string(259, 'p'), &slot, -1));
    EXPECT_EQ(slot, -1);
    EXPECT_TRUE(indexer.AddPath(std::string(258, 'p'), &slot, -1));
    EXPECT_EQ(slot, 0);

    // "a/.." is empty once normalised: storing it would count a slot that stays free.
    slot = -2;
    EXPECT_FALSE(indexer.AddPath("a/..", &slot, -1));
    EXPECT_EQ(slot, -1);
    EXPECT_EQ(indexer.GetPathCount(), 1);
}

TEST_F(FilePathIndexerTest, AddPathStopsAtSixteenPathsWhateverTheSlots)
{
    for (const std::int32_t maxPaths : {16, 32})
    {
        SCOPED_TRACE(maxPaths);
        FilePathIndexer indexer(1, -1, maxPaths);
        std::int32_t slot = -2;
        for (std::int32_t i = 0; i < 16; ++i)
        {
            ASSERT_TRUE(indexer.AddPath("p" + std::to_string(i), &slot, -1));
            EXPECT_EQ(slot, i);
        }
        // The 17th is refused, even for a path already present and with free slots left.
        EXPECT_FALSE(indexer.AddPath("new", &slot, -1));
        EXPECT_EQ(slot, -1);
        // Set back so that the -1 below is known to come from this call and not from the one
        // before.
        slot = -2;
        EXPECT_FALSE(indexer.AddPath("p0", &slot, -1));
        EXPECT_EQ(slot, -1);
        EXPECT_EQ(indexer.GetPathCount(), 16);
        // A refused path leaves nothing behind in the table.
        EXPECT_EQ(indexer.FindPath("new"), -1);
    }

    // Fewer slots than 16: a full index still finds a path it holds, and refuses a new one
    // without touching the given slot.
    FilePathIndexer small(1, -1, 3);
    std::int32_t slot = -2;
    for (const char* path : {"a", "b", "c"})
        ASSERT_TRUE(small.AddPath(path, &slot, -1));
    ASSERT_TRUE(small.AddPath("a", &slot, -1));
    EXPECT_EQ(slot, 0);
    // Tells an untouched slot from the -1 that the limit of 16 paths and the length check write.
    slot = -7;
    EXPECT_FALSE(small.AddPath("d", &slot, -1));
    EXPECT_EQ(slot, -7);
    EXPECT_EQ(small.GetPathCount(), 3);
}

// The count is one past the highest used slot, not the number of used slots. With "a", "b" and "c"
// in place, clearing slot 1 leaves it at 3, because "c" in slot 2 would otherwise be out of reach.
TEST_F(FilePathIndexerTest, ClearingASlotKeepsEveryUsedSlotReachable)
{
    FilePathIndexer indexer(1, -1, 16);
    std::int32_t slot = -1;
    for (const char* path : {"a", "b", "c"})
        ASSERT_TRUE(indexer.AddPath(path, &slot, -1));

    ASSERT_TRUE(indexer.SetPath(1, "", -1));
    EXPECT_EQ(indexer.GetPathCount(), 3);
    ASSERT_NE(indexer.GetPathNode(2), nullptr);
    EXPECT_EQ(indexer.GetPathNode(2)->GetPath(), "c");
    EXPECT_TRUE(indexer.GetPathNode(1)->IsFree());

    // The freed slot is the first free one and is filled again without growing the count.
    EXPECT_EQ(indexer.FindPath(""), 1);
    ASSERT_TRUE(indexer.AddPath("d", &slot, -1));
    EXPECT_EQ(slot, 1);
    EXPECT_EQ(indexer.GetPathCount(), 3);

    // Clearing the highest slots lowers the count past every free slot below them.
    ASSERT_TRUE(indexer.SetPath(1, "", -1));
    // Slot 1 is already free here, so freeing slot 2 takes the count from 3 straight to 1.
    ASSERT_TRUE(indexer.SetPath(2, "", -1));
    EXPECT_EQ(indexer.GetPathCount(), 1);
    EXPECT_EQ(indexer.GetPathNode(1), nullptr);
}

TEST_F(FilePathIndexerTest, SetPathChecksIndexAndLength)
{
    FilePathIndexer indexer(1, -1, 16);
    std::int32_t slot = -1;
    ASSERT_TRUE(indexer.AddPath("a", &slot, -1));

    EXPECT_FALSE(indexer.SetPath(-1, "x", -1));
    EXPECT_FALSE(indexer.SetPath(1, "x", -1)); // not below the count
    EXPECT_FALSE(indexer.SetPath(0, std::string(261, 'x'), -1));
    // 260 characters would fill the whole field and leave no room for the terminator.
    EXPECT_FALSE(indexer.SetPath(0, std::string(260, 'x'), -1));
    // The refused calls above must leave the old path in place.
    EXPECT_EQ(indexer.GetPathNode(0)->GetPath(), "a");

    ASSERT_TRUE(indexer.SetPath(0, "x/./y", 7));
    EXPECT_EQ(indexer.GetPathNode(0)->GetPath(), "x/y");
    EXPECT_EQ(indexer.GetPathNode(0)->parentIndex, 7);
    // The whole field is cleared first: nothing of the old path stays after the terminator.
    ASSERT_TRUE(indexer.SetPath(0, "z", 7));
    // "x/y" had its 'y' at byte 2, and "z" with its terminator covers only bytes 0 and 1. Since
    // the archive holds the whole field, a leftover would also end up in the written bytes.
    EXPECT_EQ(indexer.GetPathNode(0)->path[2], '\0');
}

TEST_F(FilePathIndexerTest, FindPathComparesWholeFields)
{
    FilePathIndexer indexer(1, -1, 4);
    std::int32_t slot = -1;
    ASSERT_TRUE(indexer.AddPath("abc", &slot, -1));
    EXPECT_EQ(indexer.FindPath("abc"), 0);
    EXPECT_EQ(indexer.FindPath("ab"), -1);
    EXPECT_EQ(indexer.FindPath("abcd"), -1);
    // Four characters, the last one zero: a comparison that stops at the terminator would take
    // this for "abc".
    EXPECT_EQ(indexer.FindPath(std::string("abc\0", 4)), -1);
    // A text longer than the field is simply not found.
    EXPECT_EQ(indexer.FindPath(std::string(261, 'a')), -1);
    EXPECT_EQ(indexer.FindPath(""), 1);
}

TEST_F(FilePathIndexerTest, CopiesKeepEveryField)
{
    FilePathIndexer source(9, 4, 5);
    std::int32_t slot = -1;
    ASSERT_TRUE(source.AddPath("kept", &slot, 2));

    const FilePathIndexer copy(source);
    // Begins with another id, parent and number of slots, so the assignment has to replace all of
    // them.
    FilePathIndexer assigned(1, -1, 16);
    assigned = source;
    // The braced list in the loop needs elements of one type. The address of assigned itself would
    // be a pointer to non-const, unlike that of copy.
    const FilePathIndexer& assignedView = assigned;
    for (const FilePathIndexer* indexer : {&copy, &assignedView})
    {
        EXPECT_EQ(indexer->Serialize(), source.Serialize());
        EXPECT_EQ(indexer->GetMaxPaths(), 5);
        EXPECT_EQ(indexer->GetPathNode(0)->GetPath(), "kept");
    }
}

TEST_F(FilePathIndexerTest, EmptyDataLogsTheArchiveError)
{
    const FilePathIndexer indexer = Load("");
    ExpectEmptyState(indexer);
    const auto lines =
        mSink.LinesContaining("[FILE PATH INDEXER]: Unable to deserialize indexer data, boost exception: ");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("input stream error"), std::string::npos) << lines[0];

    // With a null pointer the stated length of 10 counts for nothing: the result is the empty
    // state again.
    const FilePathIndexer fromNull(nullptr, 10);
    ExpectEmptyState(fromNull);
}

// Cuts the data at each length from 0 to one byte short of the end. Fields read before the cut
// must not remain: most cuts come after the id 300, yet the id has to be -1.
TEST_F(FilePathIndexerTest, EveryTruncationOfAValidIndexIsRefused)
{
    const std::string golden = GoldenFile("file_path_index_two_paths.bin");
    for (std::size_t length = 0; length < golden.size(); ++length)
    {
        const FilePathIndexer indexer = Load(golden.substr(0, length));
        ASSERT_EQ(indexer.GetId(), -1) << length;
        ASSERT_EQ(indexer.GetMaxPaths(), 16) << length;
    }
    // One report for each cut, the empty data included.
    EXPECT_EQ(mSink.LinesContaining("Unable to deserialize indexer data").size(), golden.size());
}

TEST_F(FilePathIndexerTest, StoredCountsDoNotDecideAllocation)
{
    const std::string golden = GoldenFile("file_path_index_two_paths.bin");
    // Offsets of the node count in the golden file: header, preamble, four integers
    // (01 02, 02 2C 01, 01 02, 01 04), preamble.
    const std::size_t countOffset = kHeaderSize + 2 + 2 + 3 + 2 + 2 + 2;
    // Confirms the offset before bytes are replaced there. The explicit length keeps the zero
    // byte, which would otherwise end the literal.
    ASSERT_EQ(golden.substr(countOffset, 3), std::string("\x01\x04\x00", 3));

    // A node count of 2^56 with four nodes present: the read fails at the end of the data.
    std::string hugeCount = golden.substr(0, countOffset) + std::string("\x08\0\0\0\0\0\0\0\x01", 9) +
                            golden.substr(countOffset + 2);
    // Of the eight value bytes only the highest is set, which gives 2^56. The id 300 stands before
    // the count, but it is dropped with the rest when the reading fails.
    EXPECT_EQ(Load(hugeCount).GetId(), -1);

    // A stored maximum of 2^31 - 1 over four nodes: the slots are the nodes read, so copies
    // stay small.
    const std::size_t maxOffset = kHeaderSize + 2 + 2 + 3 + 2;
    // Offset 36 lies past the path count (2 bytes), the id (3) and the parent (2).
    ASSERT_EQ(golden.substr(maxOffset, 2), std::string("\x01\x04", 2));
    const std::string hugeMax =
        golden.substr(0, maxOffset) + std::string("\x04\xFF\xFF\xFF\x7F", 5) + golden.substr(maxOffset + 2);
    // Unlike the failed reading above, this one is accepted: the id stays 300, the maximum becomes
    // the 4 nodes present, and the log reports the inconsistency once.
    const FilePathIndexer loaded = Load(hugeMax);
    EXPECT_EQ(loaded.GetId(), 300);
    EXPECT_EQ(loaded.GetMaxPaths(), 4);
    const FilePathIndexer copy(loaded);
    EXPECT_EQ(copy.GetMaxPaths(), 4);
    EXPECT_EQ(copy.GetPathNode(1)->GetPath(), "snare.wav");
    EXPECT_EQ(mSink.LinesContaining("inconsistent indexer data").size(), 1u);

    // A stored path count above the slots is worked out again from the slots.
    const std::size_t pathCountOffset = kHeaderSize + 2;
    // 01 63 stores 99 in place of 2. The two used slots bring it back to 2, so slot 3, though it
    // exists, is not handed out.
    const std::string hugePathCount =
        golden.substr(0, pathCountOffset) + std::string("\x01\x63", 2) + golden.substr(pathCountOffset + 2);
    const FilePathIndexer recounted = Load(hugePathCount);
    EXPECT_EQ(recounted.GetPathCount(), 2);
    EXPECT_EQ(recounted.GetPathNode(3), nullptr);
}

TEST_F(FilePathIndexerTest, UnterminatedPathFieldIsReadAsItsWholeField)
{
    std::string bytes = GoldenFile("file_path_index_two_paths.bin");
    const std::size_t firstPath = bytes.find("samples/kick");
    ASSERT_NE(firstPath, std::string::npos);
    // Replaces the field with one of equal length, so all later offsets stay valid and only the
    // terminator is lost. SetPath would refuse such a path, but reading has to cope with it
    // without running past the field.
    bytes.replace(firstPath, 260, std::string(260, 'k'));
    const FilePathIndexer indexer = Load(bytes);
    ASSERT_NE(indexer.GetPathNode(0), nullptr);
    EXPECT_EQ(indexer.GetPathNode(0)->GetPath(), std::string(260, 'k'));
    EXPECT_EQ(indexer.FindPath(std::string(260, 'k')), 0);
}

TEST_F(FilePathIndexerTest, RandomAndMutatedBytesNeverCrash)
{
    // The fixed seed makes a failing round come back in each run.
    std::mt19937 random(20240315);
    const std::string golden = GoldenFile("file_path_index_two_paths.bin");
    for (int round = 0; round < 400; ++round)
    {
        std::string bytes;
        // Even rounds read pure noise of 0 to 2047 bytes, odd rounds a slightly damaged valid
        // index that gets further into the reading.
        if (round % 2 == 0)
        {
            bytes.resize(random() % 2048);
            for (char& c : bytes)
                c = static_cast<char>(random());
        }
        else
        {
            // Flip a few bytes of a valid index, mostly in the framing before the paths.
            bytes = golden;
            // Replaces one to four bytes. About half of the picks are limited to the first 60
            // bytes, where the path count (offset 29), the maximum (36) and the node count (40)
            // lie.
            for (int flips = 1 + static_cast<int>(random() % 4); flips > 0; --flips)
                bytes[random() % (random() % 2 ? 60 : bytes.size())] = static_cast<char>(random());
        }
        const FilePathIndexer indexer = Load(bytes);
        // Callers loop up to the path count, so whatever the bytes were, it must stay within the
        // slots and each index below it must give a node.
        ASSERT_LE(indexer.GetPathCount(), indexer.GetMaxPaths());
        for (std::int32_t i = 0; i < indexer.GetPathCount(); ++i)
            ASSERT_NE(indexer.GetPathNode(i), nullptr);
        // Whatever survived reading is whole: it writes out and reads back the same.
        const FilePathIndexer again = Load(indexer.Serialize());
        // Also holds for a failed reading: the empty index writes out and reads back with id -1.
        ASSERT_EQ(again.GetId(), indexer.GetId()) << "round " << round;
        ASSERT_EQ(again.GetPathCount(), indexer.GetPathCount()) << "round " << round;
        for (std::int32_t i = 0; i < indexer.GetPathCount(); ++i)
            ASSERT_EQ(again.GetPathNode(i)->GetPath(), indexer.GetPathNode(i)->GetPath()) << "round " << round;
    }
}

TEST(FilePathIndexerPathTest, NormalizePath)
{
    // Works on the text alone, without looking at the disk. In "a/../../b" the first ".." cancels
    // "a"; the second has nothing left to cancel and stays, giving "../b". At the root, "/a/../b"
    // becomes "/b".
    const std::pair<const char*, const char*> cases[] = {
        {"a/./b/../c", "a/c"}, {"../a", "../a"}, {"a/..", ""},   {".", "."},      {"a/b/", "a/b"},
        {"/a/../b", "/b"},     {"", ""},         {"./a", "a"},   {"a/../../b", "../b"}, {"a//b", "a/b"},
        {"/x/y/z", "/x/y/z"},
    };
    for (const auto& [input, expected] : cases)
    {
        EXPECT_EQ(FilePathIndexer::NormalizePath(std::string(input)), expected) << input;
        // The overload for boost paths must give the same result as the one for strings.
        EXPECT_EQ(FilePathIndexer::NormalizePath(boost::filesystem::path(input)).string(), expected) << input;
    }
}

TEST(FilePathIndexerPathTest, CanonicalizePathResolvesTheExistingPart)
{
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir / "real/sub");
    std::filesystem::create_directory_symlink(dir / "real", dir / "link");
    // The temporary folder may itself be reached through a link, so the expected prefix is
    // resolved as well.
    const std::string real = std::filesystem::canonical(dir / "real").string();

    EXPECT_EQ(FilePathIndexer::CanonicalizePath(dir / "link/sub"), real + "/sub");
    // The link is resolved because it exists. From "missing" on nothing does, so
    // "missing/./x/../y" is only normalised, to "missing/y".
    EXPECT_EQ(FilePathIndexer::CanonicalizePath(dir / "link/missing/./x/../y"), real + "/missing/y");
    EXPECT_EQ(FilePathIndexer::CanonicalizePath(dir / "link/../real/sub/.."), real);
    EXPECT_EQ(FilePathIndexer::CanonicalizePath(boost::filesystem::path(dir / "link/sub")).string(), real + "/sub");
    // An empty path stays empty; it does not turn into the working folder, which the relative path
    // below is joined to.
    EXPECT_EQ(FilePathIndexer::CanonicalizePath(std::string()), "");

    const std::string working = std::filesystem::canonical(std::filesystem::current_path()).string();
    EXPECT_EQ(FilePathIndexer::CanonicalizePath("no-such-entry-3141/a/../b"), working + "/no-such-entry-3141/b");
}

TEST(FilePathIndexerPathTest, SampleErrorTexts)
{
    const char* const expected[] = {"Success",
                                    "Internal error",
                                    "Indexer not found",
                                    "Path not found in indexer",
                                    "Path doesn't exist on filesystem",
                                    "Invalid folder path format",
                                    "File not found on filesystem",
                                    "Invalid filename format",
                                    "Invalid node dependency",
                                    "Empty sample"};
    for (std::int32_t code = 0; code < 10; ++code)
        EXPECT_EQ(GetSampleErrorText(code), expected[code]);
    // Codes outside 0 to 9, on either side, give an empty text.
    EXPECT_EQ(GetSampleErrorText(10), "");
    EXPECT_EQ(GetSampleErrorText(-1), "");
}

} // namespace

} // namespace FilePathIndexer_test
} // namespace
