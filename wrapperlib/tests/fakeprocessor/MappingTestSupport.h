#pragma once

// The mapping side of the processing host tests: a test table with two mapping sources on top of
// the fake processor's parameters, the mapping configuration file, and the edit controller's side
// in the same process (its parameters and its live mapping manager, the peer whose identity
// "ContToProc" carries).

#include "wrapperlib/tests/fakeprocessor/ProcessingTestSupport.h"

#include "wrapperlib/tests/MappingTestTables.h"

#include "basictools/Resources.h"

#include <fstream>
#include <memory>
#include <string>

namespace ProcessingTest {

using Corvane::WrapperLib::Testing::ControllerSide;
using Corvane::WrapperLib::Testing::FloatDescriptor;
using Corvane::WrapperLib::Testing::MappingParam;
using Corvane::WrapperLib::Testing::TestParamController;

// Host-visible "Src" (index 3), not bound to the processor, drives "HostOffset" through page 0
// with the amount "Amount1"; "Link" (index 4) drives "HostGain" through a direct link.
constexpr std::uint32_t kHostSrc = 3;
constexpr std::uint32_t kHostLink = 4;

inline ParamDescriptor Source(const std::string& inName, const std::string& inMapping, const std::string& inAmount)
{
    ParamDescriptor d = FloatDescriptor(inName, 0.0f);
    d.mMappable = true;
    d.mMappingParamName = inMapping;
    d.mAmountParamName = inAmount;
    d.mNbMapping = 1;
    d.mMappedSlot = 0;
    return d;
}

// The mapping configuration file in inResourcesFolder, made the resources folder.
inline void WriteMappingConfig(const std::string& inResourcesFolder)
{
    Corvane::Resources::getInstance()->SetResourcesFolder(inResourcesFolder);
    std::ofstream(inResourcesFolder + "/mapping.pref.xml")
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>"
           "<param name=\"Mapping\" dest_slot=\"current\"><dest name=\"HostOffset\"/></param>"
           "<param name=\"LinkMapping\" dest_slot=\"current\"><dest name=\"HostGain\"/></param>"
           "</rootnode>\n";
}

// The fake processor's host with the mapping parameters added to the test table, loaded.
inline std::unique_ptr<Host> MakeMappingHost()
{
    auto host = std::make_unique<Host>(false);
    InstrumentParamDesc& table = host->mModifier.GetInstrumentParamDesc(0);
    table.AddVstParam(Source("Src", "Mapping1", "Amount1"));
    table.AddVstParam(Source("Link", "LinkMapping1", ""));
    table.AddInternalParam(MappingParam("Mapping1"));
    table.AddInternalParam(MappingParam("LinkMapping1"));
    ParamDescriptor amount = FloatDescriptor("Amount1", 1.0f);
    amount.mIsMappingAmountParam = true;
    table.AddInternalParam(amount);
    host->mLoaded = host->mPlugIns.LoadAll();
    host->mData.AttachSlots();
    host->mMixer.SetUpProcessing(48000.f);
    return host;
}

} // namespace ProcessingTest
