#pragma once

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

// Hands JUCE the window events already read from its X connection. JUCE reads that connection
// when its socket is found readable; an Xlib call with a reply made meanwhile (a paint's
// completion check, a pointer query, a window's destruction) moves events that were in the socket
// into Xlib's own queue, which the socket no longer announces: a click's release would wait for
// the next mouse move, and the queue, never read, grows. Whoever runs JUCE's messages calls this
// after each of its dispatches.
void DispatchQueuedWindowEvents();

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
