/*
 * Listens to a component's mouse events and, on each async update, calls the enter or exit hook if
 * the wanted state differs from the reported one.
 */
#include "jucecorvanelib/src/DeclarativeUI/MouseEnterGroup.h"

#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"

namespace Corvane {
namespace JuceCorvaneLib {

MouseEnterGroup::MouseEnterGroup(juce::Component& inComponent) : mComponent(inComponent)
{
    mComponent.addMouseListener(&mWatcher, true);
}

MouseEnterGroup::~MouseEnterGroup()
{
    mUpdater.cancelPendingUpdate();
    mComponent.removeMouseListener(&mWatcher);
}

void MouseEnterGroup::RecordMouse(bool inInside)
{
    mWanted = inInside;
    // Triggers made before the message loop runs merge into one update, which sees the last state.
    mUpdater.triggerAsyncUpdate();
}

void MouseEnterGroup::Update()
{
    widgetlog::Guarded(mComponent.getName().toStdString(), "mouse group update", [this] {
        if (mWanted == mInside)
            return;
        mInside = mWanted;
        if (mInside)
            OnMouseEnterGroup();
        else
            OnMouseExitGroup();
    });
}

} // namespace JuceCorvaneLib
} // namespace Corvane
