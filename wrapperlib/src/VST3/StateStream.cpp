/*
 * Moves one preset record between a host stream and memory. Reading gathers the stream in small
 * chunks, parses the text into a local record, renames deprecated types there and only then hands
 * it to the caller. Writing serialises the whole record first, then offers it to the stream piece
 * by piece until all is taken or a write fails. The dump functions pass a record to Resources
 * under a file name built from the side.
 */
#include "wrapperlib/src/VST3/StateStream.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "wrapperlib/src/Params/WrapperLog.h"

#include <algorithm>
#include <exception>
#include <sstream>

namespace Corvane {
namespace WrapperLib {

using namespace Steinberg;

namespace {

constexpr const char* kStateCategory = "state";
constexpr int32 kChunk = 64 * 1024;

// Reads the bytes where they are: a state is parsed without a second copy of it.
class BytesBuffer : public std::streambuf
{
public:
    // The get area covers the string's own storage, so the string must outlive the buffer and stay
    // unchanged. No underflow is overridden: reaching the end reads as end of file.
    explicit BytesBuffer(std::string& ioBytes) { setg(ioBytes.data(), ioBytes.data(), ioBytes.data() + ioBytes.size()); }
};

} // namespace

StateRead ReadStateRecord(IBStream* inStream, JuceCorvaneLib::PresetData& outRecord, const char* inWho)
{
    if (!inStream)
    {
        wlog::Log(kStateCategory, kLogNotice, inWho, ": Empty state");
        return StateRead::kEmpty;
    }
    std::string bytes;
    char chunk[4096];
    for (;;)
    {
        int32 got = 0;
        // Asks for up to one byte beyond the limit, which tells a full state from an oversized
        // one. With exactly kMaxStateBytes gathered, want is 1: no further byte means the state is
        // accepted, one more means it is refused.
        const int32 want = static_cast<int32>(std::min<std::size_t>(sizeof chunk, kMaxStateBytes + 1 - bytes.size()));
        // A failed read that still delivered bytes keeps them; the loop ends once a read brings
        // none.
        if (inStream->read(chunk, want, &got) != kResultOk && got <= 0)
            break;
        if (got <= 0)
            break;
        bytes.append(chunk, static_cast<std::size_t>(got));
        if (bytes.size() > kMaxStateBytes)
        {
            wlog::Log(kStateCategory, kLogError, inWho, ": state larger than ", kMaxStateBytes, " bytes refused");
            return StateRead::kRefused;
        }
    }
    if (bytes.empty())
    {
        wlog::Log(kStateCategory, kLogNotice, inWho, ": Size null");
        return StateRead::kEmpty;
    }
    JuceCorvaneLib::PresetData record;
    try
    {
        BytesBuffer buffer(bytes);
        std::istream text(&buffer);
        JuceCorvaneLib::ReadPresetFromStream(record, text);
        JuceCorvaneLib::PresetUtils::UpdateDeprecatedTypeNames(record);
    }
    catch (const std::exception& e)
    {
        wlog::Log(kStateCategory, kLogError, inWho, ": state refused: ", e.what());
        return StateRead::kRefused;
    }
    outRecord = std::move(record);
    return StateRead::kRecord;
}

bool WriteStateRecord(IBStream* outStream, const JuceCorvaneLib::PresetData& inRecord, const char* inWho)
{
    if (!outStream)
        return false;
    std::ostringstream text;
    JuceCorvaneLib::WritePresetToStream(text, inRecord);
    const std::string bytes = text.str();
    std::size_t done = 0;
    while (done < bytes.size())
    {
        int32 written = 0;
        const int32 want = static_cast<int32>(std::min<std::size_t>(kChunk, bytes.size() - done));
        // A short write is no failure: the next round continues at done. If each write is taken
        // whole, 150000 bytes go out as 65536, 65536 and 18928. Requiring progress keeps a stream
        // that accepts nothing from looping forever.
        if (outStream->write(const_cast<char*>(bytes.data() + done), want, &written) != kResultOk || written <= 0)
        {
            wlog::Log(kStateCategory, kLogError, inWho, ": the host stream took ", done, " of ", bytes.size(), " bytes");
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

void DumpGivenState(const JuceCorvaneLib::PresetData& inRecord, const std::string& inSide)
{
    Resources::getInstance()->DumpStateToFile(inRecord, "debug_getState" + inSide + ".bin");
}

void DumpReceivedState(const JuceCorvaneLib::PresetData& inRecord, const std::string& inSide,
                       std::atomic<unsigned>& ioCounter)
{
    // The atomic increment gives concurrent calls sharing a counter different numbers, hence
    // different file names.
    const unsigned number = ++ioCounter;
    Resources::getInstance()->DumpStateToFile(inRecord, "debug_setState" + inSide + std::to_string(number) + ".bin");
}

} // namespace WrapperLib
} // namespace Corvane
