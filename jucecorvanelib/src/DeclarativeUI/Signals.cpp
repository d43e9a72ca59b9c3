#include "jucecorvanelib/src/DeclarativeUI/Signals.h"

#include "basictools/logger/CLog.h"

#include <algorithm>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

// Signals owned here disconnect as they die; those of the caller die with the caller (often a
// member of the derived object, gone already when this runs), so none is touched here.
Signals::~Signals() = default;

void Signals::Store(const std::string& inName, SEntry inEntry)
{
    if (mSignals.count(inName) != 0)
    {
        CLog::getInstance()->buildLog("internal", kLogWarning, "[RegisterSignal] signal is registered for the second time : ",
                                      inName);
        return;
    }
    mSignals.emplace(inName, std::move(inEntry));
}

bool Signals::GetSignal(const std::string& inName, SEntry& outEntry)
{
    auto found = mSignals.find(inName);
    if (found == mSignals.end() && RegisterSignalImpl(inName))
        found = mSignals.find(inName);
    if (found == mSignals.end())
        return false;
    outEntry = found->second;
    return true;
}

bool Signals::RegisterSignalImpl(const std::string&)
{
    return false;
}

void Signals::AddConnectionRecord(SConnectionRecord inRecord)
{
    mRecords.push_back(std::move(inRecord));
}

bool Signals::RemoveConnectionRecord(const std::string& inSignalName, const Slots* inReceiver,
                                     const std::string& inSlotName)
{
    bool removed = false;
    for (auto it = mRecords.begin(); it != mRecords.end();)
    {
        if (it->mSignalName == inSignalName && it->mReceiver == inReceiver && it->mSlotName == inSlotName)
        {
            it->mConnection.disconnect();
            it = mRecords.erase(it);
            removed = true;
        }
        else
        {
            ++it;
        }
    }
    return removed;
}

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
