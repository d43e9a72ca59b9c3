// The session state a host gives back to both components: any stream is either read (nothing in
// it: an empty state) or refused, and a refused one changes nothing; a record that was read
// writes, reads back to an equal record and writes the same bytes again. The edit controller
// takes the same bytes through setState, and the state it then gives takes and gives alike.

#include "fuzz/FuzzController.h"

#include "jucecorvanelib/src/Preset/PresetData.h"
#include "wrapperlib/src/VST3/StateStream.h"

#include "public.sdk/source/common/memorystream.h"

#include <cmath>

using namespace Corvane::WrapperLib;
using Corvane::JuceCorvaneLib::PresetData;
using Steinberg::IPtr;
using Steinberg::MemoryStream;
using Steinberg::owned;

namespace {

IPtr<MemoryStream> StreamOf(const std::string& inBytes)
{
    IPtr<MemoryStream> stream = owned(new MemoryStream);
    Steinberg::int32 written = 0;
    if (!inBytes.empty())
        stream->write(const_cast<char*>(inBytes.data()), static_cast<Steinberg::int32>(inBytes.size()), &written);
    FUZZ_REQUIRE(written == static_cast<Steinberg::int32>(inBytes.size()), "the stream takes the input");
    stream->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
    return stream;
}

std::string BytesOf(MemoryStream& inStream)
{
    return std::string(inStream.getData(), static_cast<std::size_t>(inStream.getSize()));
}

std::string Write(const PresetData& inRecord)
{
    IPtr<MemoryStream> stream = owned(new MemoryStream);
    FUZZ_REQUIRE(WriteStateRecord(stream, inRecord, "fuzz"), "a record writes");
    return BytesOf(*stream);
}

// One controller for the whole run: initialize reads the contents, MIDI and preference files.
fuzzsupport::FuzzController& Controller()
{
    static fuzzsupport::FuzzController* controller = [] {
        fuzzsupport::ProductResources();
        auto* made = new fuzzsupport::FuzzController;
        FUZZ_REQUIRE(made->initialize(nullptr) == Steinberg::kResultOk, "the product's controller initialises");
        return made;
    }();
    return *controller;
}

std::string GetState()
{
    IPtr<MemoryStream> stream = owned(new MemoryStream);
    FUZZ_REQUIRE(Controller().getState(stream) == Steinberg::kResultOk, "the controller gives its state");
    return BytesOf(*stream);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* inData, std::size_t inSize)
{
    const std::string bytes = fuzzsupport::Text(inData, inSize);

    PresetData record;
    const StateRead read = ReadStateRecord(StreamOf(bytes), record, "fuzz");
    FUZZ_REQUIRE((read == StateRead::kEmpty) == bytes.empty(), "only an empty stream is an empty state");
    if (read != StateRead::kRecord)
        FUZZ_REQUIRE(Write(record) == Write(PresetData()), "a state that was not read changes nothing");
    else
    {
        const std::string written = Write(record);
        PresetData again;
        FUZZ_REQUIRE(ReadStateRecord(StreamOf(written), again, "fuzz") == StateRead::kRecord, "a written state reads");
        FUZZ_REQUIRE(Write(again) == written, "a state writes the same bytes again");
        // The comparison takes differences of values: a record holding an infinite or NaN value
        // (which the archive reads) is never equal to itself.
        bool finite = true;
        for (const auto& value : record.mValues)
            finite = finite && std::isfinite(value.second);
        FUZZ_REQUIRE(!finite || again == record, "a state survives a round trip");
    }

    const std::string before = GetState();
    const Steinberg::tresult taken = Controller().setState(StreamOf(bytes));
    FUZZ_REQUIRE(taken == (read == StateRead::kRefused ? Steinberg::kResultFalse : Steinberg::kResultOk),
                 "the controller takes what reads and refuses the rest");
    if (read != StateRead::kRecord)
    {
        FUZZ_REQUIRE(GetState() == before, "a refused or empty state changes nothing");
        return 0;
    }
    const std::string given = GetState();
    FUZZ_REQUIRE(Controller().setState(StreamOf(given)) == Steinberg::kResultOk, "the controller takes its own state");
    FUZZ_REQUIRE(GetState() == given, "the controller's state survives a round trip");
    return 0;
}
