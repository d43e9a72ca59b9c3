/*
 * Checks the containers that carry parameter automation into and out of a process call.
 * ParameterChanges hands out one ParamValueQueue per parameter id, and each queue keeps its points
 * sorted by sample offset. Both have capacities fixed at construction and refuse what does not
 * fit. Clear makes the queues available again, for other ids too, without their old points.
 */
#include "tools/vst3-testhost/ParameterChanges.h"

#include "pluginterfaces/vst/ivstevents.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
namespace ParameterChanges_test
{

using namespace Steinberg;
using Vst3TestHost::ParameterChanges;
using Vst3TestHost::ParamValueQueue;

namespace
{

// Copies a queue's points through the plug-in's interface, so that tests can compare order,
// offsets and values in one step. It also checks that each index below getPointCount() can be
// read.
std::vector<std::pair<int32, double>> Points(Vst::IParamValueQueue& inQueue)
{
    std::vector<std::pair<int32, double>> points;
    for (int32 i = 0; i < inQueue.getPointCount(); ++i)
    {
        int32 offset = -1;
        Vst::ParamValue value = -1;
        EXPECT_EQ(inQueue.getPoint(i, offset, value), kResultOk);
        points.emplace_back(offset, value);
    }
    return points;
}

TEST(ParamValueQueue, KeepsPointsInOffsetOrderAndReplacesAPointAtTheSameOffset)
{
    ParamValueQueue queue(8);
    queue.Reset(7);
    int32 index = -1;
    // The index returned is the point's place in sorted order, not the order of adding: 20 gets 0,
    // then 5 gets 0 and pushes it back, then 10 gets 1 between them. The second point at 20
    // replaces the first and reports its place, 2.
    ASSERT_EQ(queue.addPoint(20, 0.2, index), kResultOk);
    EXPECT_EQ(index, 0);
    ASSERT_EQ(queue.addPoint(5, 0.05, index), kResultOk);
    EXPECT_EQ(index, 0);
    ASSERT_EQ(queue.addPoint(10, 0.1, index), kResultOk);
    EXPECT_EQ(index, 1);
    ASSERT_EQ(queue.addPoint(20, 0.9, index), kResultOk);
    EXPECT_EQ(index, 2);

    EXPECT_EQ(queue.getParameterId(), 7u);
    const std::vector<std::pair<int32, double>> expected{{5, 0.05}, {10, 0.1}, {20, 0.9}};
    EXPECT_EQ(Points(queue), expected);
}

TEST(ParamValueQueue, RefusesBadInputAndStaysWithinItsCapacity)
{
    ParamValueQueue queue(2);
    queue.Reset(1);
    int32 index = 0;
    int32 offset = 0;
    Vst::ParamValue value = 0;
    EXPECT_EQ(queue.addPoint(-1, 0.5, index), kInvalidArgument);
    EXPECT_EQ(queue.addPoint(0, 0.5, index), kResultOk);
    EXPECT_EQ(queue.addPoint(1, 0.6, index), kResultOk);
    EXPECT_EQ(queue.addPoint(2, 0.7, index), kOutOfMemory);
    // The queue is full, but offset 1 is already there, so its value is overwritten in place.
    EXPECT_EQ(queue.addPoint(1, 0.8, index), kResultOk) << "replacing needs no room";
    EXPECT_EQ(queue.getPointCount(), 2);
    EXPECT_EQ(queue.getPoint(2, offset, value), kInvalidArgument);
    EXPECT_EQ(queue.getPoint(-1, offset, value), kInvalidArgument);
}

TEST(ParameterChanges, OneQueuePerParameterUntilTheCapacityIsExhausted)
{
    ParameterChanges changes(2, 4);
    int32 index = -1;
    Vst::IParamValueQueue* first = changes.addParameterData(10, index);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(index, 0);
    Vst::IParamValueQueue* second = changes.addParameterData(20, index);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(index, 1);
    // Asking again for a known id returns the same queue and its index, even though both queues
    // are taken.
    EXPECT_EQ(changes.addParameterData(10, index), first);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(changes.addParameterData(30, index), nullptr);
    EXPECT_EQ(changes.getParameterCount(), 2);
    EXPECT_EQ(changes.getParameterData(1), second);
    EXPECT_EQ(changes.getParameterData(2), nullptr);

    // Parameter 20 already has a queue, so its point is accepted; 30 would need a third one.
    EXPECT_TRUE(changes.Add(20, 3, 0.3));
    EXPECT_FALSE(changes.Add(30, 0, 0.1));
}

TEST(ParameterChanges, ClearedListsReuseQueuesWithoutStalePoints)
{
    // Room for one parameter only, so id 11 below can be added only if Clear has freed the queue
    // that id 10 used.
    ParameterChanges changes(1, 4);
    ASSERT_TRUE(changes.Add(10, 0, 0.1));
    ASSERT_TRUE(changes.Add(10, 8, 0.2));
    changes.Clear();
    EXPECT_EQ(changes.getParameterCount(), 0);

    ASSERT_TRUE(changes.Add(11, 4, 0.4));
    ASSERT_EQ(changes.getParameterCount(), 1);
    Vst::IParamValueQueue* queue = changes.getParameterData(0);
    EXPECT_EQ(queue->getParameterId(), 11u);
    const std::vector<std::pair<int32, double>> expected{{4, 0.4}};
    EXPECT_EQ(Points(*queue), expected);
}

TEST(ParameterChanges, AnswersItsInterfaces)
{
    ParameterChanges changes(1, 1);
    void* object = nullptr;
    EXPECT_EQ(changes.queryInterface(Vst::IParameterChanges_iid, &object), kResultOk);
    EXPECT_EQ(object, static_cast<Vst::IParameterChanges*>(&changes));
    // object still holds the pointer from the successful query, so the check for null below shows
    // that a refusal overwrites it.
    EXPECT_EQ(changes.queryInterface(Vst::IEventList_iid, &object), kNoInterface);
    EXPECT_EQ(object, nullptr);
}

}  // namespace

}  // namespace ParameterChanges_test
}  // namespace
