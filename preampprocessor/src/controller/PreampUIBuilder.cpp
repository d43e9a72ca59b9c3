/*
 * Extends the wrapper's GUI builder with the product's needle meter and makes sure the framework's
 * element families are registered. Registration happens in the constructor, so it is complete
 * before CreateSpecificComponent can be called on the finished builder. That method hands the XML
 * node and the shared builder state to CreatePreampVuMeter, which decides whether the element is
 * the product's.
 */
#include "preampprocessor/src/controller/PreampUIBuilder.h"

#include "jucecorvanelib/src/widgets/browser/PresetBrowserWidgetRegistration.h"
#include "jucecorvanelib/src/actions/ActionRegistration.h"
#include "jucecorvanelib/src/dialogs/DialogRegistration.h"
#include "jucecorvanelib/src/widgets/controls/ControlRegistration.h"
#include "jucecorvanelib/src/widgets/curves/CurveEditorRegistration.h"
#include "jucecorvanelib/src/widgets/displays/DisplayRegistration.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"
#include "jucecorvanelib/src/widgets/midi/MidiWidgetRegistration.h"
#include "jucecorvanelib/src/widgets/sliders/SliderFactory.h"
#include "preampprocessor/src/controller/PreampVuMeter.h"

#include <mutex>

namespace Corvane {
namespace Preamp {

PreampUIBuilder::PreampUIBuilder(WrapperLib::IParamManager& inParamManager,
                                 JuceCorvaneLib::IPresetManager& inPresetManager,
                                 JuceCorvaneLib::IMidiAssignmentManager& inMidiAssignmentManager,
                                 WrapperLib::ParamMappingMgr& inMappingMgr,
                                 JuceCorvaneLib::DeclarativeUI::SmartComponent* inViewComponent,
                                 const WrapperLib::InstrumentParamDescProxy& inDescriptors, std::uint32_t inSlot)
    : JucedUIBuilder(inParamManager, inPresetManager, inMidiAssignmentManager, inMappingMgr, inViewComponent,
                     inDescriptors, inSlot)
{
    // The flag is static, so all builders share it and a second editor does not register the
    // families again. A builder constructed at the same time on another thread waits until the
    // registration is done. If a registration throws, the flag stays unset and the next builder
    // runs the whole list again from the start.
    static std::once_flag registered;
    std::call_once(registered, [] {
        JuceCorvaneLib::RegisterGeneralWidgets();
        JuceCorvaneLib::RegisterControlsAndCables();
        JuceCorvaneLib::RegisterMidiWidgets();
        JuceCorvaneLib::RegisterActions();
        JuceCorvaneLib::RegisterSliders();
        JuceCorvaneLib::RegisterDisplays();
        JuceCorvaneLib::RegisterCurveEditors();
        JuceCorvaneLib::RegisterDialogs();
        JuceCorvaneLib::RegisterPresetBrowserWidgets();
    });
}

PreampUIBuilder::~PreampUIBuilder() = default;

JuceCorvaneLib::DeclarativeUI::SmartComponent* PreampUIBuilder::CreateSpecificComponent(XmlNode* inNode,
                                                                                       const std::string& /*inTitle*/)
{
    // The title argument is not needed, because the meter's function reads the "title" attribute
    // from the node itself.
    return CreatePreampVuMeter(inNode, mShared);
}

} // namespace Preamp
} // namespace Corvane
