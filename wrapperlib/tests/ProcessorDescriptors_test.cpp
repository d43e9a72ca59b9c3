/*
 * Checks the list of processor descriptors: additions give each entry an id equal to its position,
 * and lookups go by id, by exact name or by part of the library path. A lookup that finds nothing
 * returns a descriptor with id -1 and logs the reason, so callers test the id.
 */
#include "wrapperlib/src/Contents/ProcessorDescriptors.h"

#include "wrapperlib/tests/LogCapture.h"

#include <gtest/gtest.h>

namespace {
namespace ProcessorDescriptors_test {

using Corvane::WrapperLib::ProcessorDescriptors;
using Corvane::WrapperLib::test::LogCapture;

TEST(ProcessorDescriptors, IdsFollowTheOrderOfAddition)
{
    LogCapture log;
    ProcessorDescriptors list;
    ASSERT_TRUE(list.AddDescriptor("/p/libA.so", "A", true));
    ASSERT_TRUE(list.AddDescriptor("/p/libB.so", "B", false));
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetDescriptor(0).mProcessorInstanceName, "A");
    EXPECT_TRUE(list.GetDescriptor(0).mIsMain);
    EXPECT_EQ(list.GetDescriptor(1).mProcessorInstanceName, "B");
    EXPECT_EQ(list.GetDescriptor(1).mProcessorId, 1);

    // With two entries, 2 is the first index past the end and -1 lies below the range.
    for (int bad : {2, -1})
    {
        // Cleared so that the message found below belongs to this round.
        log.Clear();
        EXPECT_EQ(list.GetDescriptor(bad).mProcessorId, -1) << bad;
        EXPECT_EQ(list.GetDescriptor(bad).mProcessorInstanceName, "") << bad;
        EXPECT_TRUE(log.Contains("parameter not found")) << bad;
    }
}

TEST(ProcessorDescriptors, LookupsByNameAndByPartOfThePath)
{
    LogCapture log;
    ProcessorDescriptors list;
    list.AddDescriptor("/p/libX.so", "first", false);
    // This path contains "XY" and also "X", so a search for "X" matches both entries.
    list.AddDescriptor("/p/libXY.so", "second", false);

    EXPECT_TRUE(list.Exists("second"));
    EXPECT_FALSE(list.Exists("Second"));
    EXPECT_EQ(list.FindByName("second").mProcessorId, 1);
    EXPECT_EQ(list.FindByName("missing").mProcessorId, -1);
    EXPECT_TRUE(log.Contains("ProcessorDescriptors: processor not found: missing"));

    // The first match in order of addition wins: "X" gives 0 although both fit, "XY" fits only the
    // second, and an empty text is part of any path and so gives the first.
    EXPECT_EQ(list.FindByFullName("X").mProcessorId, 0);
    EXPECT_EQ(list.FindByFullName("XY").mProcessorId, 1);
    EXPECT_EQ(list.FindByFullName("").mProcessorId, 0);
    EXPECT_EQ(list.FindByFullName("Z").mProcessorId, -1);
    EXPECT_TRUE(log.Contains("The processor fullname has not been found in any libpath xml tags for Z"));
}

TEST(ProcessorDescriptors, RefusesEmptyNamesAndPaths)
{
    LogCapture log;
    ProcessorDescriptors list;
    EXPECT_FALSE(list.AddDescriptor("/p/libA.so", "", true));
    EXPECT_FALSE(list.AddDescriptor("", "A", true));
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(log.Count("empty id or type of descriptor"), 2u);
    // A refused addition leaves nothing behind, so its name cannot be found either.
    EXPECT_EQ(list.FindByName("A").mProcessorId, -1);
}

TEST(ProcessorDescriptors, DumpWritesOneLinePerDescriptor)
{
    ProcessorDescriptors list;
    // Dump appends to the text it is given: with an empty list the head comes back unchanged.
    std::string text = "head\n";
    EXPECT_EQ(list.Dump(text), "head\n");
    list.AddDescriptor("/p/libA.so", "A", true);
    list.AddDescriptor("/q/libB.so", "B", false);
    text.clear();
    EXPECT_EQ(list.Dump(text), "ProcessorDescriptor idx0 Type:/p/libA.so Name:A Id:0\n"
                               "ProcessorDescriptor idx1 Type:/q/libB.so Name:B Id:1\n");
}

} // namespace ProcessorDescriptors_test
} // namespace
