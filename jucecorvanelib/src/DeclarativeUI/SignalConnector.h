#pragma once

#include "jucecorvanelib/src/DeclarativeUI/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Slots.h"

#include <string>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

// Connects named signals of one object to named slots of another. The connection ends when
// either object dies: the source disconnects its signals, the destination its incoming
// connections; the source also records it for DisconnectRecorded.
class SignalConnector
{
public:
    SignalConnector(Signals& inSource, Slots& inDestination) : mSource(inSource), mDestination(inDestination) {}

    // False, with a "description" error line, when the signal or the slot is missing (built-ins
    // are made on demand) or their tags differ.
    bool CheckConnection(const std::string& inSignalName, const std::string& inSlotName);
    bool Connect(const std::string& inSignalName, const std::string& inSlotName);
    static bool Connect(Signals& inSource, const std::string& inSignalName, Slots& inDestination,
                        const std::string& inSlotName);
    // Ends a connection recorded on the source; false when there is no such record.
    static bool DisconnectRecorded(Signals& inSource, const Signals::SConnectionRecord& inRecord);

private:
    Signals& mSource;
    Slots& mDestination;
};

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
