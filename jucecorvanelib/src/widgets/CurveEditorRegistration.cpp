/*
 * Enters the curve, envelope and time ruler widgets in the component factory. Each entry ties a
 * number and an element name to the creator of one class, so that the factory can be given the
 * widget without its callers including the class header. The calls share no state but the factory
 * itself. The numbers within this list differ from each other, apart from the extra variant added
 * to 63.
 */
#include "jucecorvanelib/src/widgets/CurveEditorRegistration.h"

#include "jucecorvanelib/src/DeclarativeUI/ComponentFactory.h"
#include "jucecorvanelib/src/widgets/ADSREnvelope.h"
#include "jucecorvanelib/src/widgets/BasicCurveEditor.h"
#include "jucecorvanelib/src/widgets/BasicMultiPointEnvelopEditor.h"
#include "jucecorvanelib/src/widgets/BrowsableVelocityEditor.h"
#include "jucecorvanelib/src/widgets/CurveSmallView.h"
#include "jucecorvanelib/src/widgets/EnvelopeEditor.h"
#include "jucecorvanelib/src/widgets/EnvelopeMixer.h"
#include "jucecorvanelib/src/widgets/MirelMultiPointEnvelopEditor.h"
#include "jucecorvanelib/src/widgets/ModulationCurve.h"
#include "jucecorvanelib/src/widgets/MultiPointEnvelopEditor.h"
#include "jucecorvanelib/src/widgets/NoteCurveEditor.h"
#include "jucecorvanelib/src/widgets/SyncedTimeRuler.h"
#include "jucecorvanelib/src/widgets/TimeRuler.h"
#include "jucecorvanelib/src/widgets/VelocityCurveEditor.h"
#include "jucecorvanelib/src/widgets/WidgetNames.h"
#include "jucecorvanelib/src/widgets/ostrum1/DeprecatedVelocityCurveEditor.h"
#include "jucecorvanelib/src/widgets/pexa/PexaNoteCurveEditor.h"

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;
using DeclarativeUI::ComponentFactory;
using DeclarativeUI::CreatedBy;
using DeclarativeUI::ESlotRule;

// A new widget needs its header above and an entry here with an unused number and its element
// constant from WidgetNames.
void RegisterCurveEditors()
{
    ComponentFactory& factory = ComponentFactory::Get();
    factory.Register({15, {Names::kEnvelopeMixerElement}, {}, ESlotRule::kAnySlot, true, CreatedBy<EnvelopeMixer>()});
    // This entry and number 26 below pass false where the others pass true, so take care when
    // copying a line as a pattern.
    factory.Register(
        {21, {Names::kEnvelopeEditorElement}, {}, ESlotRule::kAnySlot, false, CreatedBy<EnvelopeEditor>()});
    factory.Register(
        {26, {Names::kModulationCurveElement}, {}, ESlotRule::kAnySlot, false, CreatedBy<ModulationCurve>()});
    factory.Register({39, {Names::kCurveEditorElement}, {}, ESlotRule::kAnySlot, true, CreatedBy<CurveEditor>()});
    factory.Register(
        {40, {Names::kCurveSmallViewElement}, {}, ESlotRule::kAnySlot, true, CreatedBy<CurveSmallView>()});
    factory.Register({62, {Names::kBasicCurveEditorElement}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<BasicCurveEditor>()});
    // VelocityCurveEditor derives from BasicCurveEditor but has its own number and element;
    // neither entry stands in for the other.
    factory.Register({63, {Names::kVelocityCurveEditorElement}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<VelocityCurveEditor>()});
    // Adds a second creator under the number registered just above, so the two numbers have to
    // change together.
    factory.RegisterOlderProductVariant(63, CreatedBy<DeprecatedVelocityCurveEditor>());
    factory.Register({64, {Names::kBrowsableVelocityEditorElement}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<BrowsableVelocityEditor>()});
    factory.Register({67, {Names::kNoteCurveEditorElement}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<NoteCurveEditor>()});
    factory.Register({68, {Names::kPexaNoteCurveEditorElement}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<PexaNoteCurveEditor>()});
    factory.Register({101, {Names::kMultiPointEnvelopEditorElement}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<MultiPointEnvelopEditor>()});
    factory.Register({102, {Names::kMirelMultiPointEnvelopEditorElement}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<MirelMultiPointEnvelopEditor>()});
    // The element constant does not follow the class name here, so a search for the one will not
    // find the other.
    factory.Register({103, {Names::kMultisegmentElement}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<BasicMultiPointEnvelopEditor>()});
    factory.Register({107, {Names::kTimeRulerElement}, {}, ESlotRule::kAnySlot, true, CreatedBy<TimeRuler>()});
    // The list is not sorted by number: 97 comes after 107. Look through all entries before
    // choosing a new one.
    factory.Register({97, {Names::kAdsrEnvelopeElement}, {}, ESlotRule::kAnySlot, true, CreatedBy<ADSREnvelope>()});
    factory.Register(
        {115, {Names::kSyncedTimeRulerElement}, {}, ESlotRule::kAnySlot, true, CreatedBy<SyncedTimeRuler>()});
}

} // namespace JuceCorvaneLib
} // namespace Corvane
