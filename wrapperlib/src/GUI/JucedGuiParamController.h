#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "wrapperlib/src/Params/GuiParamController.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib::DeclarativeUI {
class IViewControlled;
class SmartComponent;
} // namespace JuceCorvaneLib::DeclarativeUI

namespace WrapperLib {

class BaseParameter;
class ParamMappingMgr;
struct ParamDescriptor;

// One GUI element's handle on one parameter of the edit controller: reads and writes go through
// the parameter manager, every change of the parameter reaches the element, and the element's
// MIDI-learn and mapping marks follow the controller's assignment parameters. Message thread only.
class JucedGuiParamController : public GuiParamController, public JuceCorvaneLib::IParameterController
{
public:
    // Internal ids (slot 0) of the assignment parameters every assignable control follows.
    static constexpr std::uint32_t kMidiAssignId = 0x80000001u;
    static constexpr std::uint32_t kSelectedForMidiCCId = 0x80000002u;
    static constexpr std::uint32_t kMidiAssignmentChangedId = 0x80000004u;
    // Reserved internal positions of the mapping assignment parameters.
    static constexpr std::uint32_t kMapAssignModeOnIndex = 13;
    static constexpr std::uint32_t kMacroAssignIndexIndex = 16;
    static constexpr std::uint32_t kCurrentMapAssignTargetIndex = 17;

    // The descriptor and the mapping manager belong to the edit controller and outlive this object.
    JucedGuiParamController(IParamManager& inManager, std::uint32_t inParamId,
                            JuceCorvaneLib::DeclarativeUI::SmartComponent* inOwner,
                            JuceCorvaneLib::DeclarativeUI::IViewControlled* inListener,
                            const ParamDescriptor& inDescriptor, ParamMappingMgr& inMappingMgr);
    ~JucedGuiParamController() override;

    // Moves the registration on the bound parameter only; the assignment registrations stay.
    void SetParamId(std::uint32_t inNewId, const ParamDescriptor& inDescriptor);

    // GuiParamController
    void OnParamChanged(std::uint32_t inParamId, const ParamValue& inValue, std::uint32_t inReason) override;
    void OnValueChanged(const ParamValue& inValue) override;
    void OnValueNotified(const ParamValue& inValue) override;

    // IParameterController
    float GetValue() override;
    std::pair<const void*, std::uint32_t> GetData() override;
    std::string GetDataAsString() override;
    bool IsDefined() override;
    bool IsDiscrete() override;
    int GetNbDiscreteValues() override;
    int GetDiscreteIndex() override;
    bool IsResetable() override;
    float GetDefaultValue() override;
    std::uint8_t GetOptionFlag() override;
    std::uint32_t GetProcessorParamId() override;
    std::uint32_t GetParamId() override { return mOwnParamId; }
    const std::string& GetName() override;
    std::string GetCurrentName() override;
    std::string GetValueText() override;
    const std::string& GetUnitText() override;
    std::vector<std::string> GetItemNames() override;
    std::string GetAuxiliaryName() override;
    const MappingTools::Mapping& GetMapping() override;
    bool IsMidiAssignable() override;
    bool IsMappable() override;
    bool IsAutomatable() override;
    bool GetOptionBit() override { return IsAutomatable(); }
    bool SetsPresetModified() override;
    bool IsData() override;
    bool BeginEdit() override;
    bool EndEdit() override;
    bool SelectForAssignment(bool inUnassign) override;
    void SetData(const std::pair<const void*, std::uint64_t>& inData, bool inNotify) override;
    void SetValue(bool inNotify, float inValue) override;

    const ParamDescriptor& GetDescriptor() const { return *mDescriptor; }

private:
    BaseParameter& Parameter();
    BaseParameter* Reserved(std::uint32_t inIndex);
    static bool IsOn(BaseParameter* inParameter);
    void UpdateAssignMarks(std::uint32_t inChangedId, const ParamValue& inValue);
    void OnAssignmentRecord(const ParamValue& inValue, bool inHasTarget, std::uint32_t inTarget);
    void CopyMacroValue(std::uint32_t inChangedId, const ParamValue& inValue);
    void Notify(bool inNotify);

    std::uint32_t mOwnParamId;
    JuceCorvaneLib::DeclarativeUI::IViewControlled* mListener;
    const ParamDescriptor* mDescriptor;
    ParamMappingMgr& mMappingMgr;
    JuceCorvaneLib::DeclarativeUI::SmartComponent* mOwner;
    // The assignment parameters registered at construction, removed again by the destructor.
    std::vector<std::uint32_t> mFollowedIds;
};

} // namespace WrapperLib
} // namespace Corvane
