/*
 * Checks that mapping snapshots can be replaced and withdrawn by one thread while another computes
 * changes from them. The first test publishes through a registered MappingShare and reads it
 * through a ReadScope; the second goes through MappingProcessorSide, which accepts and releases
 * the share by its key. In both, the computing thread counts results that match no published
 * snapshot, and the main thread stops and joins it before reading the count.
 */
#include "wrapperlib/src/Params/MappingSnapshot.h"

#include "wrapperlib/src/CorvaneProcessor/MappingProcessorSide.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {
namespace MappingShare_test {

using namespace Corvane::WrapperLib;

namespace {

// A mapping from source 1 to target 10, with parameter 2 as its amount. The amount is the one
// thing that differs between calls, so a result shows which snapshot it came from. Sealing comes
// last, once everything is filled in.
std::unique_ptr<MappingSnapshot> Snapshot(float inAmount)
{
    auto snapshot = std::make_unique<MappingSnapshot>();
    snapshot->AddSource(1, {10});
    snapshot->AddTarget(10, {{1, 2}});
    snapshot->SetValue(1, 0.0f);
    snapshot->SetValue(2, inAmount);
    snapshot->SetValue(10, 0.5f);
    snapshot->SetBaseValues({{10, 0.5f}});
    snapshot->Seal();
    return snapshot;
}

// Snapshots are replaced, then the share is emptied (the manager going away), while another
// thread computes a block from whatever snapshot it holds.
TEST(MappingShare, PublishingAndEmptyingWhileProcessing)
{
    // The variable's own address serves as the key, which is unique as long as the variable lives.
    const void* identity = &identity;
    std::shared_ptr<MappingShare> share = MappingManagerRegistry::Register(identity);
    share->Publish(Snapshot(1.0f));
    // The processor's own reference, as "ContToProc" gives it.
    std::shared_ptr<MappingShare> processorSide = MappingManagerRegistry::Find(
        static_cast<uint64_t>(reinterpret_cast<std::uintptr_t>(identity)));
    ASSERT_EQ(processorSide, share);

    std::atomic<bool> stop{false};
    std::atomic<uint32_t> wrong{0};
    std::thread audio([&] {
        std::vector<MappedChange> changes;
        std::vector<BaseValue> table;
        std::vector<uint32_t> visited;
        changes.reserve(8);
        table.reserve(8);
        visited.reserve(4);
        while (!stop.load(std::memory_order_acquire))
        {
            // The scope is opened anew for each block and covers every use of the snapshot in it,
            // so a replacement meanwhile cannot change the block halfway.
            MappingShare::ReadScope scope(*processorSide);
            if (scope.Get() == nullptr)
                continue;
            // Cleared each round, so that the size check below sees this block's changes alone.
            changes.clear();
            table.clear();
            scope.Get()->CopyBaseValues(table);
            scope.Get()->ApplyMappedValue(1, 0.5f, changes, table, visited);
            // Amount 1.0 gives 1.0, amount 0.5 gives 0.5: nothing in between.
            if (changes.size() != 1 || (changes[0].mValue != 1.0f && changes[0].mValue != 0.5f))
                wrong.fetch_add(1);
        }
    });
    for (int i = 0; i < 2000; ++i)
        share->Publish(Snapshot(i % 2 == 0 ? 0.5f : 1.0f));
    // Takes the share down as a departing manager would: out of the registry, emptied, then the
    // reference dropped. The audio thread still runs and goes on with processorSide, which keeps
    // the share alive.
    MappingManagerRegistry::Unregister(identity);
    share->Publish(nullptr);
    share.reset();
    stop.store(true, std::memory_order_release);
    audio.join();
    EXPECT_EQ(wrong.load(), 0u);
    EXPECT_EQ(MappingManagerRegistry::Find(static_cast<uint64_t>(reinterpret_cast<std::uintptr_t>(identity))), nullptr);
}

// "ContToProc" arriving again (accepted, released) while the audio thread computes changes.
TEST(MappingShare, AcceptingWhileProcessing)
{
    const void* identity = &identity;
    const auto key = static_cast<uint64_t>(reinterpret_cast<std::uintptr_t>(identity));
    std::shared_ptr<MappingShare> share = MappingManagerRegistry::Register(identity);
    share->Publish(Snapshot(1.0f));
    MappingProcessorSide processor;
    // The key must still be registered here; Unregister comes after the thread is joined.
    ASSERT_TRUE(processor.Accept(key));

    std::atomic<bool> stop{false};
    std::atomic<uint32_t> wrong{0};
    std::thread audio([&] {
        while (!stop.load(std::memory_order_acquire))
        {
            const auto& changes = processor.ComputeChanges(1, 0.5f);
            // No change is a valid answer while the share is released. Otherwise the one published
            // snapshot, with amount 1.0, must give a single change of 1.0.
            if (!changes.empty() && (changes.size() != 1 || changes[0].mValue != 1.0f))
                wrong.fetch_add(1);
        }
    });
    for (int i = 0; i < 2000; ++i)
    {
        // Even rounds release and odd ones accept, so the last round, 1999, leaves the share
        // accepted.
        if (i % 2 == 0)
            processor.Release();
        else
            processor.Accept(key);
    }
    stop.store(true, std::memory_order_release);
    audio.join();
    MappingManagerRegistry::Unregister(identity);
    EXPECT_EQ(wrong.load(), 0u);
}

} // namespace

} // namespace MappingShare_test
} // namespace
