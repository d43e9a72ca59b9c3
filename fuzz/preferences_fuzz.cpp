// The preferences file: any file either loads or is refused; a file that loads saves, and the
// saved file loads to the same records and saves to the same bytes.

#include "fuzz/FuzzSupport.h"

#include "wrapperlib/src/Params/Preferences.h"

#include <cmath>
#include <cstring>

using Corvane::WrapperLib::Preferences;

namespace {

// Values are stored as text with six decimals, so a value read from the input may come back
// rounded; what was saved once comes back exactly.
bool SameValue(float inA, float inB)
{
    return (std::isnan(inA) && std::isnan(inB)) || std::memcmp(&inA, &inB, sizeof(float)) == 0;
}

void RequireSameRecords(const Preferences& inA, const Preferences& inB, bool inExactValues)
{
    const auto& valuesA = inA.GetParamValues();
    const auto& valuesB = inB.GetParamValues();
    FUZZ_REQUIRE(valuesA.size() == valuesB.size(), "the parameter values survive");
    for (std::size_t i = 0; i < valuesA.size(); ++i)
    {
        FUZZ_REQUIRE(valuesA[i].mName == valuesB[i].mName, "the parameter names survive in order");
        FUZZ_REQUIRE(!inExactValues || SameValue(valuesA[i].mValue, valuesB[i].mValue), "a saved value survives");
    }
    const auto& dataA = inA.GetParamData();
    const auto& dataB = inB.GetParamData();
    FUZZ_REQUIRE(dataA.size() == dataB.size(), "the data records survive");
    for (std::size_t i = 0; i < dataA.size(); ++i)
        FUZZ_REQUIRE(dataA[i].mName == dataB[i].mName && dataA[i].mData == dataB[i].mData, "the data survive");
    const auto& guiA = inA.GetGuiValues();
    const auto& guiB = inB.GetGuiValues();
    FUZZ_REQUIRE(guiA.size() == guiB.size(), "the GUI values survive");
    for (auto a = guiA.begin(), b = guiB.begin(); a != guiA.end(); ++a, ++b)
    {
        FUZZ_REQUIRE(a->first == b->first, "the GUI names survive");
        FUZZ_REQUIRE(!inExactValues || SameValue(a->second, b->second), "a saved GUI value survives");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* inData, std::size_t inSize)
{
    const std::string input = fuzzsupport::Folder() / "input.pref.xml";
    const std::string first = fuzzsupport::Folder() / "first.pref.xml";
    const std::string second = fuzzsupport::Folder() / "second.pref.xml";
    fuzzsupport::WriteFile(input, fuzzsupport::Text(inData, inSize));

    Preferences loaded;
    loaded.SetFilePath(input);
    if (!loaded.Load())
        return 0;

    loaded.SetFilePath(first);
    FUZZ_REQUIRE(loaded.Save(), "what was loaded saves");
    Preferences reloaded;
    reloaded.SetFilePath(first);
    FUZZ_REQUIRE(reloaded.Load(), "a saved file loads");
    RequireSameRecords(loaded, reloaded, false);

    reloaded.SetFilePath(second);
    FUZZ_REQUIRE(reloaded.Save(), "what was loaded saves");
    Preferences third;
    third.SetFilePath(second);
    FUZZ_REQUIRE(third.Load(), "a saved file loads");
    RequireSameRecords(reloaded, third, true);
    FUZZ_REQUIRE(fuzzsupport::ReadFile(first) == fuzzsupport::ReadFile(second), "a saved file saves the same");
    return 0;
}
