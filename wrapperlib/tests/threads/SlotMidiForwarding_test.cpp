/*
 * Checks that one thread can ask for the targets of a modulation wheel while another keeps
 * reloading a slot. The main thread switches slot 2 between two instruments; the audio thread
 * queries the controller in a loop and counts answers that fit neither instrument, as well as its
 * memory operations. Both counts are read after the join.
 */
#include "wrapperlib/src/Params/IParametersModifier.h"

#include "tests/support/AllocationCounter.h"
#include "wrapperlib/tests/TestParamController.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {
namespace SlotMidiForwarding_test {

using namespace Corvane::WrapperLib;
using Corvane::WrapperLib::Testing::FloatDescriptor;
using Corvane::WrapperLib::Testing::TestParamController;

namespace {

// Slot 2 alternates between two instruments that hold "VST3_CtrlModWheel" at index 0 and 1,
// while another thread asks where the main modulation wheel goes: every answer is one of the
// two whole answers, and asking never allocates.
TEST(SlotMidiForwarding, AnswersStayWholeWhileASlotReloads)
{
    // The descriptor array is shared by the process, so it is dropped here to start empty and
    // again at the end to leave nothing for other tests.
    InstrumentParamDescArray::deleteInstance();
    auto* array = InstrumentParamDescArray::getInstance();
    array->ReserveInstruments(4);
    InstrumentParamDesc& main = array->GetInstrumentDesc(0);
    main.AddVstParam(FloatDescriptor("VST3_CtrlModWheel"));
    main.BindSteinbergId("VST3_CtrlModWheel", 1, false);
    array->GetInstrumentDesc(2).AddVstParam(FloatDescriptor("VST3_CtrlModWheel"));
    // The filler takes index 0 and pushes the wheel to index 1, which makes the two instruments'
    // answers differ.
    array->GetInstrumentDesc(3).AddVstParam(FloatDescriptor("Filler"));
    array->GetInstrumentDesc(3).AddVstParam(FloatDescriptor("VST3_CtrlModWheel"));

    TestParamController controller;
    controller.GetParamDescProxy().SetInstrumentIndexForSlot(0, 0);
    controller.ResolveParamIds(0);
    controller.CreateParameters(0);
    auto load = [&](int32_t inInstrument) {
        controller.GetParamDescProxy().SetInstrumentIndexForSlot(2, inInstrument);
        controller.ResolveParamIds(2);
        controller.LoadMidiPreferences(2, "no such product");
    };
    // Loaded once before the thread starts, so that even its first query has a valid answer.
    load(2);
    const uint32_t source = controller.IdOf("VST3_CtrlModWheel");

    std::atomic<bool> stop{false};
    std::atomic<uint32_t> wrong{0};
    std::atomic<uint32_t> allocations{0};
    std::thread audio([&] {
        // Created before the counter, so that making the list is not counted.
        IParametersModifier::SlotTargetList list;
        testsupport::ScopedAllocationCounter counter;
        while (!stop.load(std::memory_order_acquire))
        {
            controller.GetSlotTargetParamIds(source, list);
            // Whole means exactly one target, at offset 0 in slot 2's id range for instrument 2 or
            // at offset 1 for instrument 3. An empty list, two targets or another id would be a
            // mixture.
            const bool whole = list.size() == 1 && (list[0] == 2 * kParamIdsPerSlot || list[0] == 2 * kParamIdsPerSlot + 1);
            if (!whole)
                wrong.fetch_add(1, std::memory_order_relaxed);
        }
        // Freeing counts as well as allocating. The total is handed over through an atomic because
        // the counter ends with this thread.
        allocations.store(static_cast<uint32_t>(counter.allocations() + counter.deallocations()));
    });
    // Begins with instrument 3, since 2 is already loaded, so every load really changes the
    // answer.
    for (int i = 0; i < 400; ++i)
        load(i % 2 == 0 ? 3 : 2);
    stop.store(true, std::memory_order_release);
    audio.join();

    EXPECT_EQ(wrong.load(), 0u);
    EXPECT_EQ(allocations.load(), 0u);
    InstrumentParamDescArray::deleteInstance();
}

} // namespace

} // namespace SlotMidiForwarding_test
} // namespace
