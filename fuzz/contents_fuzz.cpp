// The processor contents file, through the load-once loader as the audio component calls it:
// any file is either read (0) or refused (3), and a table that was read finds each of its
// parameters by name.

#include "fuzz/FuzzSupport.h"

#include "wrapperlib/src/Contents/ContentLoader.h"
#include "wrapperlib/src/Contents/ProcessorDescriptors.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"

#include <cstdio>

using namespace Corvane::WrapperLib;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* inData, std::size_t inSize)
{
    // Each file is read once per process and path: every input gets a path of its own, and
    // fresh tables as in a newly loaded module.
    static std::uint64_t sCount = 0;
    const std::string path = fuzzsupport::Folder() / ("contents-" + std::to_string(++sCount) + ".xml");
    fuzzsupport::WriteFile(path, fuzzsupport::Text(inData, inSize));
    InstrumentParamDescArray::deleteInstance();
    ProcessorDescriptors::deleteInstance();

    ContentLoader loader(0, std::vector<std::string>());
    const int result = loader.Init(path, std::string());
    FUZZ_REQUIRE(result == 0 || result == 3, "a contents file is read or refused");

    if (result == 0)
    {
        const InstrumentParamDesc& table = loader.GetInstrumentParamDesc();
        for (const auto* descriptors : {&table.GetVstParamDescriptors(), &table.GetInternalParamDescriptors()})
            for (const ParamDescriptor& descriptor : *descriptors)
            {
                std::uint32_t id = 0;
                FUZZ_REQUIRE(table.GetParamIdByName(descriptor.mName, id), "a parameter is found by name");
                FUZZ_REQUIRE(table.GetDescriptor(id).mName == descriptor.mName, "a name leads to its parameter");
                const float position = descriptor.mMapping.ValueToNormalized(descriptor.mMapping.GetMin());
                FUZZ_REQUIRE(position >= 0.f && position <= 1.f, "a knob position stays within 0 to 1");
            }
    }

    ContentLoader again(0, std::vector<std::string>());
    FUZZ_REQUIRE(again.Init(path, std::string()) == (result == 0 ? 1 : 3), "a file is read once");
    std::remove(path.c_str());

    InstrumentParamDescArray::deleteInstance();
    ProcessorDescriptors::deleteInstance();
    return 0;
}
