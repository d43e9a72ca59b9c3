/*
 * Keeps an object's slots by name and the connections that reach them. A lookup that misses gives
 * the virtual RegisterSlotImpl one chance to register the slot, then searches again. Incoming
 * connections are held as scoped handles, so clearing the list is what cuts the links.
 */
#include "jucecorvanelib/src/DeclarativeUI/Slots.h"

#include "basictools/logger/CLog.h"

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

Slots::~Slots()
{
    DisconnectIncoming();
}

void Slots::Store(SSlot inSlot)
{
    if (mSlots.count(inSlot.mName) != 0)
    {
        CLog::getInstance()->buildLog("internal", kLogWarning, "[RegisterSlot] slot is registered for the second time : ",
                                      inSlot.mName);
        return;
    }
    // The key is copied first, so it does not depend on an entry that is being moved from.
    const std::string name = inSlot.mName;
    mSlots.emplace(name, std::move(inSlot));
}

bool Slots::GetSlot(const std::string& inName, SSlot& outSlot)
{
    auto found = mSlots.find(inName);
    if (found == mSlots.end())
    {
        if (!RegisterSlotImpl(inName))
        {
            CLog::getInstance()->buildLog("internal", kLogWarning, "this slot has not been created: ", inName);
            return false;
        }
        // The hook reports success by its return value but delivers the slot through the map,
        // hence the second search.
        found = mSlots.find(inName);
        if (found == mSlots.end())
        {
            CLog::getInstance()->buildLog("internal", kLogError, "the slot ", inName,
                                          " was accepted but has not been registered");
            return false;
        }
    }
    // The caller gets a copy, function included; on failure outSlot is left untouched.
    outSlot = found->second;
    return true;
}

const Slots::SSlot* Slots::FindSlot(const std::string& inName) const
{
    const auto found = mSlots.find(inName);
    return found == mSlots.end() ? nullptr : &found->second;
}

bool Slots::RegisterSlotImpl(const std::string&)
{
    return false;
}

void Slots::KeepIncomingConnection(const boost::signals2::connection& inConnection)
{
    // Wrapping the handle as a scoped connection ties the link's life to this list.
    mIncoming.emplace_back(inConnection);
}

void Slots::DisconnectIncoming()
{
    mIncoming.clear(); // scoped connections disconnect as they go
}

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
