#pragma once

#include "jucecorvanelib/src/builder/UIBuilder.h"

#include <cstdint>
#include <string>

namespace Corvane {
namespace WrapperLib {

class IParamManager;
class InstrumentParamDescProxy;
class ParamMappingMgr;

// The GUI builder of one product slot of the edit controller: parameter names resolve against
// the slot's descriptors, and every bound element gets a JucedGuiParamController. Message thread
// only; the managers and the descriptors belong to the edit controller and outlive the builder.
class JucedUIBuilder : public JuceCorvaneLib::DeclarativeUI::UIBuilder
{
public:
    // Parameter names holding this text are MIDI CC helpers, left out of a dump by default.
    static constexpr const char* kMidiHelperNamePart = "MIDI CC helper ";

    JucedUIBuilder(IParamManager& inParamManager, JuceCorvaneLib::IPresetManager& inPresetManager,
                   JuceCorvaneLib::IMidiAssignmentManager& inMidiAssignmentManager,
                   ParamMappingMgr& inMappingMgr, JuceCorvaneLib::DeclarativeUI::SmartComponent* inViewComponent,
                   const InstrumentParamDescProxy& inDescriptors, std::uint32_t inSlot);
    ~JucedUIBuilder() override;

    JuceCorvaneLib::IParameterController*
    CreateParameterController(std::uint32_t inParamId, JuceCorvaneLib::DeclarativeUI::SmartComponent* inOwner,
                              JuceCorvaneLib::DeclarativeUI::IViewControlled* inListener) override;
    // The controller must come from this builder; null does nothing.
    void RebindParameterController(JuceCorvaneLib::IParameterController* inController,
                                   std::uint32_t inParamId) override;
    void DumpParametersInfos() override { DumpParametersInfos(false); }
    // Writes the slot's parameters (name, id, value, items) to param.txt on the desktop (the home
    // folder without one).
    void DumpParametersInfos(bool inIncludeHelpers);
    // The same into any file; nothing is written when it cannot be opened.
    void DumpParametersInfosTo(const std::string& inPath, bool inIncludeHelpers);
    // The slot's parameter of that name. ioInternal: in, what the element asked for (used in the
    // error text); out, whether the id found is internal. With parameter checks on, an unknown name
    // throws CException; off, it answers 0xFFFFFFFF.
    std::uint32_t GetParamIdFromName(const std::string& inTitle, const std::string& inParamName,
                                     bool& ioInternal) const override;
    // "param-selector" (the name compared exactly); null for every other element.
    JuceCorvaneLib::DeclarativeUI::SmartComponent* CreateSpecificComponent(XmlNode* inNode,
                                                                           const std::string& inTitle) override;

    std::uint32_t GetSlot() const { return mSlot; }

protected:
    IParamManager& mParamManager;
    const InstrumentParamDescProxy& mDescriptors;
    ParamMappingMgr& mMappingMgr;
    std::uint32_t mSlot;
};

} // namespace WrapperLib
} // namespace Corvane
