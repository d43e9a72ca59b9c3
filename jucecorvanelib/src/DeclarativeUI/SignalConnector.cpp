/*
 * Links a named signal to a named slot when both carry the same signature tag. CheckConnection
 * looks both up, which may create built-ins, and logs the first mismatch it meets. Connect then
 * uses the tag to recover the static signature behind the type-erased signal and function, and
 * makes the link. The resulting connection is shared with both ends: the destination keeps it to
 * end it with itself, and the source records it by name for later removal.
 */
#include "jucecorvanelib/src/DeclarativeUI/SignalConnector.h"

#include "basictools/logger/CLog.h"

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

namespace {

// Visitor that VisitFunctionType calls with the signature belonging to a tag. It refers to locals
// of Connect, so it must not outlive that call.
struct ConnectTyped
{
    void* mSignal;
    const boost::any& mFunction;
    boost::signals2::connection& mResult;

    template <typename Signature>
    void operator()() const
    {
        // The cast from void* is unchecked: it is valid because the registry derives the tag from
        // the same Signature as the signal it stores.
        auto* signal = static_cast<boost::signals2::signal<Signature>*>(mSignal);
        mResult = signal->connect(boost::any_cast<std::function<Signature>>(mFunction));
    }
};

} // namespace

bool SignalConnector::CheckConnection(const std::string& inSignalName, const std::string& inSlotName)
{
    Signals::SEntry signal;
    if (!mSource.GetSignal(inSignalName, signal))
    {
        CLog::getInstance()->buildLog("description", kLogError, "The signal ", inSignalName,
                                      " does not exist in this component");
        return false;
    }
    Slots::SSlot slot;
    if (!mDestination.GetSlot(inSlotName, slot))
    {
        CLog::getInstance()->buildLog("description", kLogError, "The slot ", inSlotName,
                                      " does not exist in this component");
        return false;
    }
    // Connect picks the signature from the signal's tag alone, so the tags must be equal before it
    // casts the slot's function.
    if (signal.mType != slot.mType)
    {
        CLog::getInstance()->buildLog("description", kLogError, "The signal type ", GetFunctionTypeName(signal.mType),
                                      " is not compatible with the slot type ", GetFunctionTypeName(slot.mType));
        return false;
    }
    return true;
}

bool SignalConnector::Connect(const std::string& inSignalName, const std::string& inSlotName)
{
    if (!CheckConnection(inSignalName, inSlotName))
        return false;
    Signals::SEntry signal;
    Slots::SSlot slot;
    // The results can be ignored: the check has just found both names, creating them if needed.
    mSource.GetSignal(inSignalName, signal);
    mDestination.GetSlot(inSlotName, slot);
    boost::signals2::connection connection;
    try
    {
        if (!VisitFunctionType(signal.mType, ConnectTyped{signal.mSignal, slot.mFunction, connection}))
        {
            CLog::getInstance()->buildLog("description", kLogError, "This signal type does not exist");
            return false;
        }
    }
    catch (const boost::bad_any_cast&)
    {
        // A slot registered under a tag with a function of another signature.
        CLog::getInstance()->buildLog("description", kLogError, "The slot ", inSlotName,
                                      " does not hold a function of its type ", GetFunctionTypeName(slot.mType));
        return false;
    }
    // Copies of a signals2 connection refer to the same link, so ending it from either side ends
    // it for both. Connecting the same pair twice makes two links and two records, and the slot
    // then runs twice per emission.
    mDestination.KeepIncomingConnection(connection);
    mSource.AddConnectionRecord({inSignalName, &mDestination, inSlotName, connection});
    return true;
}

bool SignalConnector::Connect(Signals& inSource, const std::string& inSignalName, Slots& inDestination,
                              const std::string& inSlotName)
{
    return SignalConnector(inSource, inDestination).Connect(inSignalName, inSlotName);
}

bool SignalConnector::DisconnectRecorded(Signals& inSource, const Signals::SConnectionRecord& inRecord)
{
    // Copies: the record may be one of the source's own, erased on the way.
    const std::string signalName = inRecord.mSignalName;
    const std::string slotName = inRecord.mSlotName;
    // The receiver needs no copy because the pointer is passed by value. Every matching record is
    // removed, so a pair connected twice is fully disconnected by one call.
    return inSource.RemoveConnectionRecord(signalName, inRecord.mReceiver, slotName);
}

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
