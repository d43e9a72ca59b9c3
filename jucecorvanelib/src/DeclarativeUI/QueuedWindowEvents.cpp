#include "jucecorvanelib/src/DeclarativeUI/QueuedWindowEvents.h"

// JUCE's X11 window system, which its public headers declare only on request.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <juce_events/native/juce_linux_EventLoopInternal.h>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

void DispatchQueuedWindowEvents()
{
    juce::XWindowSystem* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    ::Display* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr)
        return;
    juce::X11Symbols* x11 = juce::X11Symbols::getInstance();
    int queued = 0;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        queued = x11->xEventsQueued(display, QueuedAlready);
    }
    // JUCE's callback for its connection reads every queued event.
    if (queued > 0)
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(x11->xConnectionNumber(display));
}

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
