#pragma once

#include "jucecorvanelib/src/DeclarativeUI/FunctionType.h"

#include <boost/signals2/signal.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

class Slots;

// An object's named signals, each with its signature tag. Emission is synchronous, in
// connection order. Built-in signals are made on demand: GetSignal asks RegisterSignalImpl once
// for a name it does not hold, while Emit never creates one, so emitting a signal nobody asked
// for costs a lookup.
class Signals
{
public:
    struct SEntry
    {
        FunctionType mType = e_void_void;
        void* mSignal = nullptr; // boost::signals2::signal of the tag's signature
        std::shared_ptr<void> mOwned; // set when the registry made the signal
    };

    // A connection made by SignalConnector and kept on the source side.
    struct SConnectionRecord
    {
        std::string mSignalName;
        const Slots* mReceiver = nullptr;
        std::string mSlotName;
        boost::signals2::connection mConnection;
    };

    Signals() = default;
    virtual ~Signals();
    Signals(const Signals&) = delete;
    Signals& operator=(const Signals&) = delete;

    // Stores a signal that the caller owns and keeps alive as long as this registry. A second
    // registration of a name keeps the first and logs.
    template <typename Signature>
    void RegisterSignal(const std::string& inName, boost::signals2::signal<Signature>* inSignal)
    {
        Store(inName, SEntry{FunctionTypeOf<Signature>::value, inSignal, nullptr});
    }
    // Makes and stores a signal owned by the registry; the registered one (also the first of a
    // name registered twice) is returned when its tag matches, else null.
    template <typename Signature>
    boost::signals2::signal<Signature>* RegisterSignal(const std::string& inName)
    {
        auto owned = std::make_shared<boost::signals2::signal<Signature>>();
        Store(inName, SEntry{FunctionTypeOf<Signature>::value, owned.get(), owned});
        return FindSignal<Signature>(inName);
    }

    // The entry of a name, asking RegisterSignalImpl once when absent.
    bool GetSignal(const std::string& inName, SEntry& outEntry);
    // Typed form: null when absent or of another signature.
    template <typename Signature>
    boost::signals2::signal<Signature>* GetSignal(const std::string& inName)
    {
        SEntry entry;
        if (!GetSignal(inName, entry) || entry.mType != FunctionTypeOf<Signature>::value)
            return nullptr;
        return static_cast<boost::signals2::signal<Signature>*>(entry.mSignal);
    }
    // Plain lookup; creates nothing.
    bool HasSignal(std::string_view inName) const { return mSignals.find(inName) != mSignals.end(); }
    template <typename Signature>
    boost::signals2::signal<Signature>* FindSignal(std::string_view inName) const
    {
        const auto found = mSignals.find(inName);
        if (found == mSignals.end() || found->second.mType != FunctionTypeOf<Signature>::value)
            return nullptr;
        return static_cast<boost::signals2::signal<Signature>*>(found->second.mSignal);
    }

    // Emits a signal when it exists with that signature; never creates one. A name given as a
    // literal makes no string (mouse drags emit on every move).
    template <typename Signature, typename... Args>
    void Emit(std::string_view inName, Args&&... inArgs)
    {
        if (auto* signal = FindSignal<Signature>(inName))
            (*signal)(std::forward<Args>(inArgs)...);
    }

    void AddConnectionRecord(SConnectionRecord inRecord);
    const std::vector<SConnectionRecord>& GetConnectionRecords() const { return mRecords; }
    // Ends the connections of every record that matches (signal, receiver, slot) and drops them.
    bool RemoveConnectionRecord(const std::string& inSignalName, const Slots* inReceiver,
                                const std::string& inSlotName);

protected:
    // Makes the built-in signal of a name on demand; false when the object has none.
    virtual bool RegisterSignalImpl(const std::string& inName);

private:
    void Store(const std::string& inName, SEntry inEntry);

    std::map<std::string, SEntry, std::less<>> mSignals;
    std::vector<SConnectionRecord> mRecords;
};

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
