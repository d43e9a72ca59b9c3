#pragma once

#include "wrapperlib/src/Contents/ContentLoader.h"
#include "wrapperlib/src/Contents/ProcessorDescriptors.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"

#include "tests/support/TempDir.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace Corvane {
namespace WrapperLib {
namespace test {

// The repository root, from this file's own path.
inline std::string RepositoryRoot()
{
    std::string path = __FILE__;
    for (int i = 0; i < 3; ++i)
        path = path.substr(0, path.rfind('/'));
    return path;
}

// A contents file in a fresh temporary folder, removed with the object.
class TempContentFile
{
public:
    explicit TempContentFile(const std::string& inText, const std::string& inFileName = "contents.xml")
        : mPath(mFolder / inFileName)
    {
        std::ofstream(mPath, std::ios::binary) << inText;
    }
    const std::string& Path() const { return mPath; }

private:
    testsupport::TempDir mFolder;
    std::string mPath;
};

// Fresh process-wide tables, as in a newly loaded module, whose loader reads every file again.
inline void ResetTables()
{
    InstrumentParamDescArray::deleteInstance();
    ProcessorDescriptors::deleteInstance();
    MultiThreadLoader::ForgetAllPaths();
}

// The six internal parameters every file must start with.
inline std::string MandatoryInternals()
{
    return R"(
    <param name="PluginEnabled" processor_instance="P" processor_paramname="DONT_TRANSMIT_TO_ENGINE"/>
    <param name="MIDI Assign" processor_instance="P" processor_paramname="DONT_TRANSMIT_TO_ENGINE"/>
    <param name="CurrentParamIdSelectedForMidiCCAssignment" processor_instance="P" processor_paramname="DONT_TRANSMIT_TO_ENGINE"/>
    <param name="MIDI Channel" processor_instance="P" processor_paramname="DONT_TRANSMIT_TO_ENGINE">
      <item text="All"/><item from="1" to="16"/>
    </param>
    <param name="ParamIdMidiAssignmentChanged" processor_instance="P" processor_paramname="DONT_TRANSMIT_TO_ENGINE" datasize="24" notsetmodified="1"/>
    <param name="CPU" processor_instance="P" processor_paramname="DONT_TRANSMIT_TO_ENGINE"/>)";
}

// A complete file around the given vst and internal parameters (after the mandatory six).
inline std::string ContentText(const std::string& inVst, const std::string& inInternal = std::string(),
                               const std::string& inRootExtra = std::string(),
                               const std::string& inVersion = "1.2.3")
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode version=\"" + inVersion +
           "\">\n  <processor instance=\"P\" libname=\"Proc\" libpath=\"/lib/path\"/>\n" + inRootExtra + "  <vst>" +
           inVst + "</vst>\n  <internal>" + MandatoryInternals() + inInternal + "</internal>\n</rootnode>\n";
}

// Loads a contents file through the load-once loader.
inline int LoadContents(const std::string& inPath, std::uint32_t inInstrumentIndex = 0,
                        const std::vector<std::string>& inControllers = {}, const std::string& inHost = "")
{
    ContentLoader loader(inInstrumentIndex, inControllers);
    return loader.Init(inPath, inHost);
}

} // namespace test
} // namespace WrapperLib
} // namespace Corvane
