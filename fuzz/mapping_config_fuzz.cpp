// The mapping manager's configuration file: any file either loads or is refused, in bounded time
// and memory, and never yields more families than the reader allows.

#include "fuzz/FuzzSupport.h"

#include "wrapperlib/src/Params/ParamMappingMgr.h"
#include "wrapperlib/tests/TestParamController.h"

using Corvane::WrapperLib::InstrumentParamDescArray;
using Corvane::WrapperLib::ParamMappingMgr;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* inData, std::size_t inSize)
{
    const std::string input = fuzzsupport::Folder() / "mapping.pref.xml";
    fuzzsupport::WriteFile(input, fuzzsupport::Text(inData, inSize));

    Corvane::WrapperLib::Testing::TestParamController controller;
    ParamMappingMgr manager(controller, *InstrumentParamDescArray::getInstance());
    const bool loaded = manager.LoadConfigFile(input);
    FUZZ_REQUIRE(manager.GetFamilies().size() <= 4096, "the number of families is bounded");
    if (loaded)
        for (const auto& family : manager.GetFamilies())
            FUZZ_REQUIRE(!family.mLists.empty(), "a family that loaded has its lists");
    return 0;
}
