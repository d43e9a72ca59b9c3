#pragma once

#include "jucecorvanelib/src/Preset/PresetData.h"

#include "pluginterfaces/base/ibstream.h"

#include <atomic>
#include <cstddef>
#include <string>

// Session state in a host stream: one preset record as a text archive, read whole into memory
// under a size bound and parsed into a temporary, so that a broken state changes nothing.
namespace Corvane {
namespace WrapperLib {

// A record larger than this is no state of ours.
constexpr std::size_t kMaxStateBytes = 32u * 1024u * 1024u;

enum class StateRead
{
    kRecord,   // outRecord holds the parsed record
    kEmpty,    // null stream or nothing to read: not an error
    kRefused   // too large, unreadable, not an archive or from a newer version (logged)
};

// Reads the rest of the stream and parses it; outRecord is written only on kRecord.
StateRead ReadStateRecord(Steinberg::IBStream* inStream, JuceCorvaneLib::PresetData& outRecord, const char* inWho);

// A host's setState: the record read from the stream given to inApply, whose result the host
// gets; an empty stream is kResultOk and a refused one kResultFalse, with nothing applied.
template <typename Apply>
Steinberg::tresult ApplyStateRecord(Steinberg::IBStream* inStream, const char* inWho, Apply&& inApply)
{
    JuceCorvaneLib::PresetData record;
    switch (ReadStateRecord(inStream, record, inWho))
    {
    case StateRead::kEmpty:
        return Steinberg::kResultOk;
    case StateRead::kRefused:
        return Steinberg::kResultFalse;
    case StateRead::kRecord:
        break;
    }
    return inApply(static_cast<const JuceCorvaneLib::PresetData&>(record));
}

// Writes the record's archive; false when the stream took less than all of it (logged).
bool WriteStateRecord(Steinberg::IBStream* outStream, const JuceCorvaneLib::PresetData& inRecord, const char* inWho);

// Debug copies of the states in the resources folder, written only while the "state" category
// logs at debug: "debug_getState<side>.bin" of the last state given to the host, and
// "debug_setState<side><n>.bin" of each state received, n counting them (from 1) on every call.
void DumpGivenState(const JuceCorvaneLib::PresetData& inRecord, const std::string& inSide);
void DumpReceivedState(const JuceCorvaneLib::PresetData& inRecord, const std::string& inSide,
                       std::atomic<unsigned>& ioCounter);

} // namespace WrapperLib
} // namespace Corvane
