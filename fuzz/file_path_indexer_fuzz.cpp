// The file-path index as stored in a parameter value: any bytes give a usable index (the empty
// one on failure), and the index written back reads again to the same bytes.

#include "fuzz/FuzzSupport.h"

#include "basictools/FilePathIndexer.h"

using Corvane::WrapperLib::FilePathIndexer;

namespace {

// Called on the freshly parsed index and again on a copy after a path was added and freed, so it
// relies only on what must hold in both states.
void CheckUsable(FilePathIndexer& ioIndex)
{
    FUZZ_REQUIRE(ioIndex.GetPathCount() >= 0 && ioIndex.GetPathCount() <= ioIndex.GetMaxPaths(),
                 "the path count stays within the slots");
    for (std::int32_t i = 0; i < ioIndex.GetPathCount(); ++i)
    {
        const FilePathIndexer::PathNode* node = ioIndex.GetPathNode(i);
        FUZZ_REQUIRE(node != nullptr, "every counted slot is reachable");
        FUZZ_REQUIRE(node->GetPath().size() <= FilePathIndexer::kPathFieldSize, "a path stays within its field");
        const std::int32_t found = ioIndex.FindPath(node->GetPath());
        // Two slots may hold the same text, so the lookup may stop at an earlier one: for slot 2,
        // an answer of 0 passes, while 3 or a negative number fails.
        FUZZ_REQUIRE(found >= 0 && found <= i, "a stored path is found");
    }
    // The count itself is the first index past the end, and asking for it must give null rather
    // than a stale or unused slot.
    FUZZ_REQUIRE(ioIndex.GetPathNode(ioIndex.GetPathCount()) == nullptr, "no slot beyond the count");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* inData, std::size_t inSize)
{
    FilePathIndexer index(reinterpret_cast<const char*>(inData), static_cast<std::uint32_t>(inSize));
    CheckUsable(index);

    const std::string bytes = index.Serialize();
    FUZZ_REQUIRE(bytes.size() == index.GetSerializedSize() || index.GetMaxPaths() == -1, "the size is the bytes'");
    // The round trip starts from the written bytes, not from the input, because a refused input is
    // not expected to come back as it was.
    FilePathIndexer reread(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    FUZZ_REQUIRE(reread.Serialize() == bytes, "the index survives a round trip");
    // Equal bytes alone would not show a field that the writer drops, so the fields are compared
    // directly as well.
    FUZZ_REQUIRE(reread.GetId() == index.GetId() && reread.GetParentIndexerId() == index.GetParentIndexerId() &&
                     reread.GetMaxPaths() == index.GetMaxPaths() && reread.GetPathCount() == index.GetPathCount(),
                 "the fields survive a round trip");

    // A loaded index takes new paths like a fresh one.
    FilePathIndexer copy(index);
    // Starting at -1 makes the check below fail if an add reports success without setting the
    // slot. An add that is refused is accepted.
    std::int32_t slot = -1;
    if (copy.AddPath("samples/../kick.wav", &slot, 0))
    {
        FUZZ_REQUIRE(slot >= 0 && copy.GetPathNode(slot) != nullptr, "an added path gets a reachable slot");
        // The ".." cancels "samples", which leaves "kick.wav".
        FUZZ_REQUIRE(copy.GetPathNode(slot)->GetPath() == "kick.wav", "an added path is normalised");
        FUZZ_REQUIRE(copy.SetPath(slot, "", -1), "an added path can be freed");
    }
    CheckUsable(copy);
    return 0;
}
