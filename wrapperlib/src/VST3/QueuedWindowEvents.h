#pragma once

namespace Corvane {
namespace WrapperLib {
namespace MessageThread {

// Hands JUCE the window events already read from its X connection. JUCE reads that connection
// when the host finds its socket readable; an Xlib call with a reply made meanwhile (a paint's
// completion check, a pointer query) moves events that were in the socket into Xlib's own queue,
// which the socket no longer announces: a click's release would wait for the next mouse move.
// Called on the message thread after each of its dispatches.
void DispatchQueuedWindowEvents();

} // namespace MessageThread
} // namespace WrapperLib
} // namespace Corvane
