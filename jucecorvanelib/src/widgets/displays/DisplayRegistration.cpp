/*
 * Fills the component factory with the display widgets, pairing a number and an XML element name
 * with a creator in each row. No widget is built here: the rows carry creators for the factory to
 * run on a request. Most classes go through CreatedBy, while the two viewers go through the local
 * CreatedFromNode, and the parameter equaliser gets a second creator for older products.
 */
#include "jucecorvanelib/src/widgets/displays/DisplayRegistration.h"

#include "jucecorvanelib/src/DeclarativeUI/ComponentFactory.h"
#include "jucecorvanelib/src/widgets/displays/DistortionScreen.h"
#include "jucecorvanelib/src/widgets/displays/GraduationComponent.h"
#include "jucecorvanelib/src/widgets/displays/Histogram.h"
#include "jucecorvanelib/src/widgets/displays/InstrumentViewer.h"
#include "jucecorvanelib/src/widgets/displays/OpenGLOscilloscope.h"
#include "jucecorvanelib/src/widgets/displays/Oscilloscope.h"
#include "jucecorvanelib/src/widgets/displays/ParamEQEditor.h"
#include "jucecorvanelib/src/widgets/displays/ReverbScreen.h"
#include "jucecorvanelib/src/widgets/displays/Spinner.h"
#include "jucecorvanelib/src/widgets/displays/WaveformDisplay.h"
#include "jucecorvanelib/src/widgets/displays/WaveformViewer.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"
#include "jucecorvanelib/src/widgets/displays/older_products/DeprecatedParamEq.h"

#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;
using DeclarativeUI::ComponentFactory;
using DeclarativeUI::CreatedBy;
using DeclarativeUI::ESlotRule;
using DeclarativeUI::SComponentRequest;
using DeclarativeUI::SmartComponent;

namespace {

// The creator of a class made by `Create(node, title)`.
template <class T>
DeclarativeUI::SComponentFactoryRow::Creator CreatedFromNode()
{
    // The class is fixed by the template argument and the lambda captures nothing, so the creator
    // holds no state. T::Create must return a pointer that the unique_ptr may own and delete, and
    // T must derive from SmartComponent for the conversion to compile. A class whose Create also
    // needs the shared state, as DistortionScreen's does, does not fit this helper.
    return [](const SComponentRequest& inRequest) {
        return std::unique_ptr<SmartComponent>(T::Create(inRequest.mNode, inRequest.mTitle));
    };
}

} // namespace

void RegisterDisplays()
{
    ComponentFactory& factory = ComponentFactory::Get();
    factory.Register({12, {Names::kDistortionScreenElement}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<DistortionScreen>()});
    factory.Register({14, {Names::kGraduationElement}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<GraduationComponent>()});
    factory.Register({22, {Names::kReverbScreenElement}, {}, ESlotRule::kAnySlot, true, CreatedBy<ReverbScreen>()});
    factory.Register({23, {Names::kParamEqElement}, {}, ESlotRule::kAnySlot, true, CreatedBy<ParamEQ>()});
    // The variant names no element of its own: the number 23 is its link to the row just above, so
    // the two numbers have to change together.
    factory.RegisterOlderProductVariant(23, CreatedBy<DeprecatedParamEQ>());
    // This class and InstrumentViewer are made from the node and the title alone, hence the local
    // helper in place of CreatedBy.
    factory.Register({31, {Names::kWaveformViewerElement}, {}, ESlotRule::kAnySlot, true,
                      CreatedFromNode<WaveformViewer>()});
    factory.Register({34, {Names::kInstrumentViewerElement}, {}, ESlotRule::kAnySlot, true,
                      CreatedFromNode<InstrumentViewer>()});
    factory.Register({37, {Names::kOscilloscopeElement}, {}, ESlotRule::kAnySlot, true, CreatedBy<Oscilloscope>()});
    factory.Register({38, {Names::kOpenGLOscilloscopeElement}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<OpenGLOscilloscope>()});
    factory.Register({98, {Names::kHistogramElement}, {}, ESlotRule::kAnySlot, true, CreatedBy<Histogram>()});
    factory.Register({104, {Names::kWaveformDisplayElement}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<WaveformDisplay>()});
    factory.Register({105, {Names::kSpinnerElement}, {}, ESlotRule::kAnySlot, true, CreatedBy<Spinner>()});
}

} // namespace JuceCorvaneLib
} // namespace Corvane
