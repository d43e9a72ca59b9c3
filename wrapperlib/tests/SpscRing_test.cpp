/*
 * Checks the single-producer, single-consumer ring from one thread: capacity, order across wraps,
 * and the in-place calls, where a cell changes hands only at CommitWrite or EndRead.
 */
#include "wrapperlib/src/CorvaneProcessor/SpscRing.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
namespace SpscRing_test {

using Corvane::WrapperLib::SpscRing;

TEST(SpscRing, HoldsExactlyItsCapacityInOrderAcrossManyWraps)
{
    auto ring = std::make_unique<SpscRing<int, 5>>();
    // One cell more than the capacity of 5.
    EXPECT_EQ(ring->kCellCount, 6u);
    int next = 0;
    int expected = 0;
    // Fill to capacity, then drain a varying amount, many times round the cells.
    for (int round = 0; round < 50; ++round)
    {
        // A refused Push leaves next as it is, so that number is tried again after the drain and
        // the sequence has no gaps.
        while (ring->Push(next))
            ++next;
        EXPECT_EQ(ring->Size(), 5u);
        EXPECT_EQ(ring->FreeSpace(), 0u);
        // Drains 1 to 5 items in turn, so refills start at different cells.
        const int drain = 1 + round % 5;
        for (int i = 0; i < drain; ++i)
        {
            int value = -1;
            ASSERT_TRUE(ring->Pop(value));
            EXPECT_EQ(value, expected++);
        }
        EXPECT_EQ(ring->Size(), static_cast<std::size_t>(5 - drain));
    }
    int value = 0;
    while (ring->Pop(value))
        EXPECT_EQ(value, expected++);
    // 150 numbers pass through six cells, 25 times round.
    EXPECT_EQ(expected, next);
    EXPECT_TRUE(ring->IsEmpty());
    value = 1234;
    EXPECT_FALSE(ring->Pop(value));
    // A failed Pop leaves the caller's value untouched.
    EXPECT_EQ(value, 1234);
}

TEST(SpscRing, InPlaceWritesAndReadsPublishOnlyOnCommit)
{
    struct Big
    {
        int mId = 0;
        char mBytes[100] = {};
    };
    auto ring = std::make_unique<SpscRing<Big, 2>>();
    Big* cell = ring->BeginWrite();
    ASSERT_NE(cell, nullptr);
    cell->mId = 7;
    EXPECT_EQ(ring->BeginRead(), nullptr) << "not visible before the commit";
    ring->CommitWrite();
    ASSERT_NE(ring->BeginWrite(), nullptr);
    ring->CommitWrite();
    EXPECT_EQ(ring->BeginWrite(), nullptr) << "full";

    const Big* read = ring->BeginRead();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->mId, 7);
    // Frees the cell for the writer; read must not be used after this.
    ring->EndRead();
    EXPECT_EQ(ring->Size(), 1u);
    EXPECT_NE(ring->BeginWrite(), nullptr) << "room again after the read";
}

} // namespace SpscRing_test
} // namespace
