/*
 * Connects element names of the GUI description to the code that builds the matching widget. It
 * creates no widget itself: it fills two singleton factories with rows, one action row and then
 * the component rows, and each row carries a creator made from a widget class. The rows must be in
 * place before a GUI that uses these elements is built. A new control needs its header included
 * above and a row below.
 */
#include "jucecorvanelib/src/widgets/controls/ControlRegistration.h"

#include "jucecorvanelib/src/DeclarativeUI/ActionFactory.h"
#include "jucecorvanelib/src/DeclarativeUI/ComponentFactory.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"
#include "jucecorvanelib/src/widgets/controls/CableJacks.h"
#include "jucecorvanelib/src/widgets/controls/CableManager.h"
#include "jucecorvanelib/src/widgets/controls/ComponentFlasher.h"
#include "jucecorvanelib/src/widgets/controls/ConfirmationButton.h"
#include "jucecorvanelib/src/widgets/controls/EffectPedals.h"
#include "jucecorvanelib/src/widgets/controls/EightPositionsKeyboard.h"
#include "jucecorvanelib/src/widgets/controls/FileDropTarget.h"
#include "jucecorvanelib/src/widgets/controls/HoverableSlider.h"
#include "jucecorvanelib/src/widgets/controls/Joystick.h"
#include "jucecorvanelib/src/widgets/controls/KeyboardSelector.h"
#include "jucecorvanelib/src/widgets/controls/LiveClock.h"
#include "jucecorvanelib/src/widgets/controls/LocalPresetComboboxBrowser.h"
#include "jucecorvanelib/src/widgets/controls/MatrixHighlight.h"
#include "jucecorvanelib/src/widgets/controls/MatrixLine.h"
#include "jucecorvanelib/src/widgets/controls/ModulableButton.h"
#include "jucecorvanelib/src/widgets/controls/ModuleManager.h"
#include "jucecorvanelib/src/widgets/controls/OpenGLSlider.h"
#include "jucecorvanelib/src/widgets/controls/ParamLabel.h"
#include "jucecorvanelib/src/widgets/controls/PartialSelector.h"
#include "jucecorvanelib/src/widgets/controls/PianoRoll.h"
#include "jucecorvanelib/src/widgets/controls/RangeSelector.h"
#include "jucecorvanelib/src/widgets/controls/SampleLoader.h"
#include "jucecorvanelib/src/widgets/controls/StepSequencer.h"
#include "jucecorvanelib/src/widgets/controls/Stomps.h"
#include "jucecorvanelib/src/widgets/controls/VocalFilterComponentXY.h"
#include "jucecorvanelib/src/widgets/controls/VoiceModulator.h"
#include "jucecorvanelib/src/widgets/controls/XYParameterPin.h"

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;
using DeclarativeUI::CreatedBy;
using DeclarativeUI::CreatedWithMidiBy;
using DeclarativeUI::ESlotRule;

// Both factories are reached through Get(), so the rows go into shared state and outlive this
// call. Nothing is returned.
void RegisterControlsAndCables()
{
    // The flasher goes to the action factory because it is no component: it listens to components
    // and changes their colours on a timer. Its row has another layout than the component rows,
    // without a slot rule, so a row can't be moved from one factory to the other unchanged.
    DeclarativeUI::ActionFactory::Get().Register(
        {27, {Names::kComponentFlasherElement}, {}, false, DeclarativeUI::ActionCreatedBy<ComponentFlasher>()});

    // The component rows stand in ascending order of their numbers, from 10 to 114. The numbers
    // have gaps, for instance from 48 to 60, so a row's number can't be worked out from its
    // position and has to be written out.
    DeclarativeUI::ComponentFactory& factory = DeclarativeUI::ComponentFactory::Get();
    // The creator template has to fit the signature of the class's static Create.
    // CreatedWithMidiBy is for a Create that also takes the MIDI assignment manager, as
    // ConfirmationButton::Create does; CreatedBy is for one that takes just the node, the title
    // and the shared state, as EffectPedals::Create does. Changing a Create signature in that
    // respect means changing its row too.
    factory.Register({10, {Names::kModButtonElement}, {}, ESlotRule::kAnySlot, true, CreatedWithMidiBy<ModulableButton>()});
    factory.Register({11, {Names::kJoystickElement}, {}, ESlotRule::kAnySlot, true, CreatedWithMidiBy<Joystick>()});
    factory.Register({13, {Names::kParamLabelElement}, {}, ESlotRule::kAnySlot, true, CreatedBy<ParamLabel>()});
    // This row and the next one pass false where the other component rows pass true, so they are a
    // poor pattern to copy for a new control.
    factory.Register({19, {Names::kHoverableKnobElement}, {}, ESlotRule::kAnySlot, false,
                      CreatedWithMidiBy<HoverableSlider>()});
    factory.Register({20, {Names::kOpenGLKnobElement}, {}, ESlotRule::kAnySlot, false,
                      CreatedWithMidiBy<OpenGLSlider>()});
    factory.Register({25, {Names::kStepSequencerElement}, {}, ESlotRule::kAnySlot, true,
                      CreatedWithMidiBy<StepSequencer>()});
    factory.Register({35, {Names::kVocalFilterElement}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<VocalFilterComponentXY>()});
    factory.Register({36, {Names::kXYParameterPinElement}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<XYParameterPin>()});
    factory.Register({43, {Names::kEightPositionsKeyboardElement}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<EightPositionsKeyboard>()});
    factory.Register({44, {Names::kRangeSelectorElement}, {}, ESlotRule::kAnySlot, true, CreatedBy<RangeSelector>()});
    factory.Register({45, {Names::kKeyboardSelectorElement}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<KeyboardSelector>()});
    factory.Register({46, {Names::kMatrixLineElement}, {}, ESlotRule::kAnySlot, true, CreatedWithMidiBy<MatrixLine>()});
    factory.Register({47, {Names::kMatrixHighlightElement}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<MatrixHighlight>()});
    factory.Register({48, {Names::kPianoRollElement}, {}, ESlotRule::kAnySlot, true, CreatedBy<PianoRoll>()});
    factory.Register({60, {Names::kCableManagerElement}, {}, ESlotRule::kAnySlot, true, CreatedBy<CableManager>()});
    // Two elements and two classes, with one row for each: the plain browser here and the
    // controlled one next. Neither row covers the other's element name.
    factory.Register({65, {Names::kLocalPresetComboBrowserElement}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<LocalPresetComboboxBrowser>()});
    factory.Register({66, {Names::kLocalPresetComboBrowserControlledElement}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<LocalPresetComboboxBrowserControlled>()});
    factory.Register({69, {Names::kEffectPedalsElement}, {}, ESlotRule::kAnySlot, true, CreatedBy<EffectPedals>()});
    factory.Register({70, {Names::kStompsElement}, {}, ESlotRule::kAnySlot, true, CreatedBy<Stomps>()});
    // The cable has an element of its own beside the Stomps board, so it needs its own row
    // although both classes belong together.
    factory.Register({71, {Names::kStompCableElement}, {}, ESlotRule::kAnySlot, true, CreatedBy<StompCable>()});
    factory.Register({72, {Names::kModuleManagerElement}, {}, ESlotRule::kAnySlot, true, CreatedBy<ModuleManager>()});
    factory.Register({73, {Names::kCableInputElement}, {}, ESlotRule::kAnySlot, true, CreatedBy<CableInput>()});
    factory.Register({74, {Names::kCableOutputElement}, {}, ESlotRule::kAnySlot, true, CreatedBy<CableOutput>()});
    factory.Register({75, {Names::kStackableCableInputElement}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<StackableCableInput>()});
    factory.Register({76, {Names::kStackableCableOutputElement}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<StackableCableOutput>()});
    factory.Register({100, {Names::kVoiceModulatorElement}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<VoiceModulator>()});
    factory.Register({106, {Names::kSampleLoaderElement}, {}, ESlotRule::kAnySlot, true, CreatedBy<SampleLoader>()});
    factory.Register({108, {Names::kPartialSelectorElement}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<PartialSelector>()});
    factory.Register({112, {Names::kFileDropTargetElement}, {}, ESlotRule::kAnySlot, true, CreatedBy<FileDropTarget>()});
    factory.Register({113, {Names::kLiveClockElement}, {}, ESlotRule::kAnySlot, true, CreatedBy<LiveClock>()});
    // Needs the MIDI form of the creator, since ConfirmationButton::Create hands the manager on to
    // FinishCreate.
    factory.Register({114, {Names::kConfirmationButtonElement}, {}, ESlotRule::kAnySlot, true,
                      CreatedWithMidiBy<ConfirmationButton>()});
}

} // namespace JuceCorvaneLib
} // namespace Corvane
