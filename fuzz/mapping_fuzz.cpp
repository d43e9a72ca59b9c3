// The knob curves' tags ("Type(Order,Center)"): any text either gives a curve or throws
// CException, and a curve keeps knob positions within 0 to 1 for any value.

#include "fuzz/FuzzSupport.h"

#include "basictools/CException.h"
#include "basictools/math/mapping/PotardMappingUtils.h"

#include <cmath>
#include <limits>

using namespace Corvane::MappingTools;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* inData, std::size_t inSize)
{
    const std::string tag = fuzzsupport::Text(inData, inSize);
    float order = 0.f;
    float center = 0.f;
    // The parser is tried on its own first. A CException is an accepted refusal and the run goes
    // on to the factory; an exception of another type is not caught.
    try
    {
        ParseMappingTag(tag, order, center);
        FUZZ_REQUIRE(std::isfinite(order) && std::isfinite(center), "a tag gives finite numbers");
    }
    catch (const Corvane::CException&)
    {
    }

    IPotardMapping* curve = nullptr;
    try
    {
        curve = CreatePotardMapping(tag);
    }
    catch (const Corvane::CException&)
    {
        return 0;
    }
    // The second call must return the same pointer, so the curve is shared and is not deleted
    // here.
    FUZZ_REQUIRE(curve != nullptr && curve == CreatePotardMapping(tag), "a tag gives one cached curve");

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const Mapping mapping(tag, 2, -12.f, 24.f);
    for (const float x : {0.f, 0.25f, 0.5f, 0.75f, 1.f, -1.f, 2.f, nan, infinity, -infinity})
    {
        // The results are dropped: for values outside 0 to 1, NaN and the infinities, the calls
        // only have to return.
        curve->Forward(x);
        curve->Inverse(x);
        const float value = mapping.NormalizedToValue(x);
        // Besides the mapped value, raw ones are tried that may miss the range of -12 to 24: an x
        // of 2 gives 48, and -1 gives -24.
        for (const float v : {value, x, x * 24.f})
        {
            const float position = mapping.ValueToNormalized(v);
            // Comparisons with NaN are false, so a NaN position fails here too.
            FUZZ_REQUIRE(position >= 0.f && position <= 1.f, "a knob position stays within 0 to 1");
        }
    }
    return 0;
}
