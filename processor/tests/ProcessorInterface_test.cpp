// The virtual-table slots of the processor contract, read from the Itanium representation of a
// pointer to a virtual member function (1 + byte offset of the slot).

#include "processor/include/ProcessorInterface.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
namespace ProcessorInterface_test {

namespace {

using namespace Corvane::Processor;

// Copies the bytes of a member function pointer and turns its first word into a slot index. With
// 8-byte pointers a word of 17 gives (17 - 1) / 8 = 2, the third slot; a word of 1 gives slot 0.
template <typename Member>
long SlotOf(Member inMember)
{
    // The copy below reads two whole words, so a member pointer of another size must stop the
    // build rather than be read past its end.
    static_assert(sizeof(Member) == 2 * sizeof(long), "Itanium member function pointer");
    long words[2];
    std::memcpy(words, &inMember, sizeof(words));
    // The function returns a value, so a fatal assertion cannot be used here; after a failure the
    // division still runs and its result means nothing.
    EXPECT_EQ(words[0] % static_cast<long>(sizeof(void*)), 1) << "not a virtual member";
    return (words[0] - 1) / static_cast<long>(sizeof(void*));
}

// The position in the array is the expected slot, so entries must stay in contract order and one
// inserted in the middle shifts all that follow. The casts pick one of the two Process overloads,
// whose slots lie far apart: index 1 and index 28.
TEST(ProcessorInterface, ProcessorOperationsKeepTheirSlots)
{
    // Slot numbers of the contract, counted from 1; the destructor pair fills 14 and 15.
    const long slots[] = {
        SlotOf(&IProcessor_V3::GetInfo),
        SlotOf(static_cast<bool (IProcessor_V3::*)(ProcessData_V3*)>(&IProcessor_V3::Process)),
        SlotOf(&IProcessor_V3::SetUpProcessing),
        SlotOf(&IProcessor_V3::Init),
        SlotOf(&IProcessor_V3::Terminate),
        SlotOf(&IProcessor_V3::SetState),
        SlotOf(&IProcessor_V3::GetState),
        SlotOf(&IProcessor_V3::GetParameter),
        SlotOf(&IProcessor_V3::SetParameter),
        SlotOf(&IProcessor_V3::GetParameterData),
        SlotOf(&IProcessor_V3::SetParameterData),
        SlotOf(&IProcessor_V3::GetParameterInfo),
        SlotOf(&IProcessor_V3::GetParameterInfoByIndex),
        -1,
        -1,
        SlotOf(&IProcessor_V3::GetInterfaceVersion),
        SlotOf(&IProcessor_V3::GetParameterCount),
        SlotOf(&IProcessor_V3::ReservedQuery1),
        SlotOf(&IProcessor_V3::ProcessMidiEvent),
        SlotOf(&IProcessor_V3::Reset),
        SlotOf(&IProcessor_V3::OnTerminate),
        SlotOf(&IProcessor_V3::ReservedQuery2),
        SlotOf(&IProcessor_V3::BeginParameterChanges),
        SlotOf(&IProcessor_V3::EndParameterChanges),
        SlotOf(&IProcessor_V3::GetOutputParameterChanges),
        SlotOf(&IProcessor_V3::GetOutputParameterData),
        SlotOf(&IProcessor_V3::GetOutputMidiEvents),
        SlotOf(&IProcessor_V3::GetBlockSize),
        SlotOf(static_cast<bool (IProcessor_V3::*)(const ProcessData_V3&)>(&IProcessor_V3::Process)),
        SlotOf(&IProcessor_V3::GetParameterDisplay),
    };
    for (long index = 0; index < static_cast<long>(std::size(slots)); ++index)
    {
        // The address of a destructor cannot be taken, so its two entries hold -1 to keep the
        // later positions right and are skipped here.
        if (slots[index] >= 0)
        {
            EXPECT_EQ(slots[index], index) << "operation number " << index + 1;
        }
    }
}

// These interfaces are short enough to name their slots directly, counted from 0.
TEST(ProcessorInterface, FactoryAndHandlerOperationsKeepTheirSlots)
{
    EXPECT_EQ(SlotOf(&IProcessorFactory::GetInterfaceVersion), 0);
    EXPECT_EQ(SlotOf(&IProcessorFactory::CreateProcessor), 1);
    EXPECT_EQ(SlotOf(&IProcessorHandler::Log), 0);
    EXPECT_EQ(SlotOf(&IProcessorHandler::DumpData), 1);
}

} // namespace

} // namespace ProcessorInterface_test
} // namespace
