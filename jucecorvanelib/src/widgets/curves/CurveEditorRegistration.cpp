/*
 * Hands this folder's curve, envelope and ruler widgets to the component factory. An entry ties a
 * number and an element name to a CreatedBy creator for one class, together with a slot rule and a
 * flag. The function passes creators, not finished widgets, so it has to run before a layout that
 * uses these elements is built. The number 63 carries a second creator, for older products.
 */
#include "jucecorvanelib/src/widgets/curves/CurveEditorRegistration.h"

#include "jucecorvanelib/src/DeclarativeUI/ComponentFactory.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"
#include "jucecorvanelib/src/widgets/curves/ADSREnvelope.h"
#include "jucecorvanelib/src/widgets/curves/BasicCurveEditor.h"
#include "jucecorvanelib/src/widgets/curves/BasicMultiPointEnvelopEditor.h"
#include "jucecorvanelib/src/widgets/curves/BrowsableVelocityEditor.h"
#include "jucecorvanelib/src/widgets/curves/CurveSmallView.h"
#include "jucecorvanelib/src/widgets/curves/EnvelopeEditor.h"
#include "jucecorvanelib/src/widgets/curves/EnvelopeMixer.h"
#include "jucecorvanelib/src/widgets/curves/MirelMultiPointEnvelopEditor.h"
#include "jucecorvanelib/src/widgets/curves/ModulationCurve.h"
#include "jucecorvanelib/src/widgets/curves/MultiPointEnvelopEditor.h"
#include "jucecorvanelib/src/widgets/curves/NoteCurveEditor.h"
#include "jucecorvanelib/src/widgets/curves/SyncedTimeRuler.h"
#include "jucecorvanelib/src/widgets/curves/TimeRuler.h"
#include "jucecorvanelib/src/widgets/curves/VelocityCurveEditor.h"
#include "jucecorvanelib/src/widgets/curves/older_products/DeprecatedVelocityCurveEditor.h"
#include "jucecorvanelib/src/widgets/curves/older_products/PexaNoteCurveEditor.h"

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;
using DeclarativeUI::ComponentFactory;
using DeclarativeUI::CreatedBy;
using DeclarativeUI::ESlotRule;

void RegisterCurveEditors()
{
    // Held by reference: the entries must land in the factory that Get() hands out, not in a local
    // copy.
    ComponentFactory& factory = ComponentFactory::Get();
    // The number is written out in each entry rather than taken from its position, so an entry can
    // be moved or added without renumbering the others. The list is not in numeric order: 97 comes
    // after 107.
    factory.Register({15, {Names::kEnvelopeMixerElement}, {}, ESlotRule::kAnySlot, true, CreatedBy<EnvelopeMixer>()});
    // This entry and the next pass false for the flag where the others pass true, so take care
    // when copying one as a pattern.
    factory.Register(
        {21, {Names::kEnvelopeEditorElement}, {}, ESlotRule::kAnySlot, false, CreatedBy<EnvelopeEditor>()});
    factory.Register(
        {26, {Names::kModulationCurveElement}, {}, ESlotRule::kAnySlot, false, CreatedBy<ModulationCurve>()});
    // CurveEditor derives from CurveSmallView, yet both have their own number and name: the
    // element name decides whether the curve can be edited.
    factory.Register({39, {Names::kCurveEditorElement}, {}, ESlotRule::kAnySlot, true, CreatedBy<CurveEditor>()});
    factory.Register(
        {40, {Names::kCurveSmallViewElement}, {}, ESlotRule::kAnySlot, true, CreatedBy<CurveSmallView>()});
    factory.Register({62, {Names::kBasicCurveEditorElement}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<BasicCurveEditor>()});
    factory.Register({63, {Names::kVelocityCurveEditorElement}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<VelocityCurveEditor>()});
    // The variant brings no element name; it is tied to the entry above by the number 63 alone, so
    // the two numbers must change together.
    factory.RegisterOlderProductVariant(63, CreatedBy<DeprecatedVelocityCurveEditor>());
    factory.Register({64, {Names::kBrowsableVelocityEditorElement}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<BrowsableVelocityEditor>()});
    factory.Register({67, {Names::kNoteCurveEditorElement}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<NoteCurveEditor>()});
    // Unlike the older velocity editor, this class has its own number and name and stands beside
    // NoteCurveEditor instead of sharing 67.
    factory.Register({68, {Names::kPexaNoteCurveEditorElement}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<PexaNoteCurveEditor>()});
    factory.Register({101, {Names::kMultiPointEnvelopEditorElement}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<MultiPointEnvelopEditor>()});
    factory.Register({102, {Names::kMirelMultiPointEnvelopEditorElement}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<MirelMultiPointEnvelopEditor>()});
    factory.Register({103, {Names::kMultisegmentElement}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<BasicMultiPointEnvelopEditor>()});
    factory.Register({107, {Names::kTimeRulerElement}, {}, ESlotRule::kAnySlot, true, CreatedBy<TimeRuler>()});
    factory.Register({97, {Names::kAdsrEnvelopeElement}, {}, ESlotRule::kAnySlot, true, CreatedBy<ADSREnvelope>()});
    factory.Register(
        {115, {Names::kSyncedTimeRulerElement}, {}, ESlotRule::kAnySlot, true, CreatedBy<SyncedTimeRuler>()});
}

} // namespace JuceCorvaneLib
} // namespace Corvane
