#pragma once

// The slot-0 table of the mapping tests: mapping sources with their mapping and amount
// parameters, targets, and the assignment parameters, with the mapping configuration file that
// goes with them.

#include "wrapperlib/src/Params/ParamMappingMgr.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"
#include "wrapperlib/tests/TestParamController.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

namespace Corvane::WrapperLib::Testing {

inline ParamDescriptor MappingSource(const std::string& inName, const std::string& inMapping,
                                     const std::string& inAmount, uint32_t inPages = 1)
{
    ParamDescriptor d = FloatDescriptor(inName, 0.0f);
    d.mMappable = true;
    d.mMapAssignable = true;
    d.mMappingParamName = inMapping;
    d.mAmountParamName = inAmount;
    d.mNbMapping = inPages;
    d.mMappedSlot = 0;
    return d;
}

inline ParamDescriptor MappingTarget(const std::string& inName, const std::string& inDisplayName)
{
    ParamDescriptor d = FloatDescriptor(inName, 0.5f);
    d.mDisplayName = inDisplayName;
    return d;
}

inline ParamDescriptor MappingParam(const std::string& inName)
{
    ParamDescriptor d = FloatDescriptor(inName);
    const int32_t none = -1;
    d.mData.SetData(&none, sizeof(none));
    d.mIsMappingParam = true;
    return d;
}

inline ParamDescriptor AmountParam(const std::string& inName)
{
    ParamDescriptor d = FloatDescriptor(inName, 1.0f);
    d.mIsMappingAmountParam = true;
    return d;
}

// Slot 0: "Src" (one page, defaults T1, offers T1, T2, Via and "-"; T3 listed but not
// selectable), "Macro" (two pages, no defaults, one name parameter) and "Via" (one page, default
// T3), and the targets T1 to T3 with their display names. The tables start afresh.
inline void BuildMappingTables(const std::string& inResources)
{
    InstrumentParamDescArray::deleteInstance();
    std::ofstream(inResources + "/mapping.pref.xml")
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>"
           "<param name=\"Mapping\" dest_slot=\"current\" prefix_slot0=\"A:\"><dest name=\"T1\"/><dest name=\"T2\"/>"
           "<dest name=\"Via\"/><dest name=\"T3\" selectable=\"0\"/></param>"
           "<param name=\"MacroMapping\" dest_slot=\"current\" default_mapping=\"0\" allow_empty=\"0\">"
           "<dest name=\"T1\"/><dest name=\"T2\"/></param>"
           "<param name=\"ViaMapping\" dest_slot=\"current\"><dest name=\"T3\"/></param>"
           "</rootnode>\n";
    auto* array = InstrumentParamDescArray::getInstance();
    array->ReserveInstruments(1);
    InstrumentParamDesc& main = array->GetInstrumentDesc(0);
    main.AddVstParam(MappingSource("Src", "Mapping1", "Amount1"));
    main.AddVstParam(MappingSource("Macro", "MacroMapping1", "MacroAmount1", 2));
    main.AddVstParam(MappingSource("Via", "ViaMapping1", "ViaAmount1"));
    main.AddVstParam(MappingTarget("T1", "Target One"));
    main.AddVstParam(MappingTarget("T2", "Target Two"));
    main.AddVstParam(MappingTarget("T3", "Target Three"));
    for (const char* name : {"Mapping1", "MacroMapping1", "MacroMapping2", "ViaMapping1"})
        main.AddInternalParam(MappingParam(name));
    for (const char* name : {"Amount1", "MacroAmount1", "MacroAmount2", "ViaAmount1"})
        main.AddInternalParam(AmountParam(name));
    ParamDescriptor macroName = DataDescriptor("Macro Name 1", 32);
    macroName.mIsMacroNameParam = true;
    main.AddInternalParam(macroName);
    main.AddInternalParam(FloatDescriptor("MapAssignModeOn", 0.0f));
    main.AddInternalParam(FloatDescriptor("MapControllerTab", 0.0f));
    main.AddInternalParam(DiscreteDescriptor("Macro Edited", {"-", "1"}));
    main.AddInternalParam(DiscreteDescriptor("MacroAssignIndex", {"-", "1", "2"}));
    main.AddInternalParam(FloatDescriptor("CurrentMapAssignTargetParamId", -1.0f));
    main.AddInternalParam(FloatDescriptor("CurrentParamIdSelectedForMidiCCAssignment", -1.0f));
}

// The edit controller's side of a mapping test: slot 0's parameters of the current table and a
// live mapping manager over them (the peer whose identity "ContToProc" carries).
struct ControllerSide
{
    ControllerSide()
    {
        mController.GetParamDescProxy().SetInstrumentIndexForSlot(0, 0);
        mController.ResolveParamIds(0);
        mController.CreateParameters(0);
        mManager = std::make_unique<ParamMappingMgr>(mController, *InstrumentParamDescArray::getInstance());
        mManager->SetPresetIsMulti(true);
        mManager->Init();
        mManager->InitSlot(0, 0);
    }
    ~ControllerSide()
    {
        if (mManager)
            mManager->ClearMappings();
    }
    ControllerSide(const ControllerSide&) = delete;
    ControllerSide& operator=(const ControllerSide&) = delete;
    std::uint64_t Identity() const { return reinterpret_cast<std::uint64_t>(mManager->GetIdentity()); }

    TestParamController mController;
    std::unique_ptr<ParamMappingMgr> mManager;
};

} // namespace Corvane::WrapperLib::Testing
