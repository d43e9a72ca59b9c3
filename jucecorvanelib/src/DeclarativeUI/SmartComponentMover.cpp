/*
 * Remembers the pressed component and moves it with JUCE's dragger.
 */
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentMover.h"

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

void SmartComponentMover::onSmartComponentMouseDown(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    if (!inComponent)
        return;
    mCurrent = inComponent;
    // The event is converted to the component's own coordinates, which the dragger expects.
    mDragger.startDraggingComponent(inComponent, inEvent.getEventRelativeTo(inComponent));
}

void SmartComponentMover::onSmartComponentMouseDrag(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    // Drags are ignored unless they come from the current component, including after it was
    // deleted or replaced.
    if (!inComponent || inComponent != GetCurrentComponent())
        return;
    mDragger.dragComponent(inComponent, inEvent.getEventRelativeTo(inComponent), nullptr);
}

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
