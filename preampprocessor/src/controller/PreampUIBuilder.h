#pragma once

#include "wrapperlib/src/GUI/JucedUIBuilder.h"

namespace Corvane {
namespace Preamp {

// The product's GUI builder: the wrapper's builder whose only own element is "preampvumeter".
class PreampUIBuilder : public WrapperLib::JucedUIBuilder
{
public:
    // The first builder of the process registers the element families the product's GUI uses
    // (general widgets, sliders, displays).
    PreampUIBuilder(WrapperLib::IParamManager& inParamManager, JuceCorvaneLib::IPresetManager& inPresetManager,
                    JuceCorvaneLib::IMidiAssignmentManager& inMidiAssignmentManager,
                    WrapperLib::ParamMappingMgr& inMappingMgr,
                    JuceCorvaneLib::DeclarativeUI::SmartComponent* inViewComponent,
                    const WrapperLib::InstrumentParamDescProxy& inDescriptors, std::uint32_t inSlot);
    ~PreampUIBuilder() override;

    // Every element reaching it needs a "title" (CException otherwise); any name other than
    // "preampvumeter" answers null, the wrapper's own elements included.
    JuceCorvaneLib::DeclarativeUI::SmartComponent* CreateSpecificComponent(XmlNode* inNode,
                                                                           const std::string& inTitle) override;
};

} // namespace Preamp
} // namespace Corvane
