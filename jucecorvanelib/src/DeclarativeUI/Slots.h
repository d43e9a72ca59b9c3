#pragma once

#include "jucecorvanelib/src/DeclarativeUI/FunctionType.h"

#include <boost/any.hpp>
#include <boost/signals2/connection.hpp>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

// An object's named slots: a signature tag and a std::function of that signature, type-erased.
// The registry also holds the connections that reach its slots, so that they end when the
// object dies, whichever end goes first.
class Slots
{
public:
    struct SSlot
    {
        std::string mName;
        FunctionType mType = e_void_void;
        boost::any mFunction; // std::function of the tag's signature
    };

    Slots() = default;
    virtual ~Slots();
    Slots(const Slots&) = delete;
    Slots& operator=(const Slots&) = delete;

    // A second registration of a name keeps the first and logs.
    template <typename Signature>
    void RegisterSlot(const std::string& inName, std::function<Signature> inFunction)
    {
        Store(SSlot{inName, FunctionTypeOf<Signature>::value, boost::any(std::move(inFunction))});
    }

    // The slot of a name, asking RegisterSlotImpl once when absent. False (logged) when the
    // object has no such slot.
    bool GetSlot(const std::string& inName, SSlot& outSlot);
    // Plain lookup; creates nothing.
    const SSlot* FindSlot(const std::string& inName) const;

    // Calls a slot directly (tests, actions); false when absent or of another signature.
    template <typename Signature, typename... Args>
    bool CallSlot(const std::string& inName, Args&&... inArgs)
    {
        SSlot slot;
        if (!GetSlot(inName, slot) || slot.mType != FunctionTypeOf<Signature>::value)
            return false;
        boost::any_cast<std::function<Signature>>(slot.mFunction)(std::forward<Args>(inArgs)...);
        return true;
    }

    // Keeps a connection that reaches this object; it ends with the object.
    void KeepIncomingConnection(const boost::signals2::connection& inConnection);
    // Ends every connection that reaches this object.
    void DisconnectIncoming();

protected:
    // Makes the built-in slot of a name on demand; false when the object has none.
    virtual bool RegisterSlotImpl(const std::string& inName);

private:
    void Store(SSlot inSlot);

    std::unordered_map<std::string, SSlot> mSlots;
    std::vector<boost::signals2::scoped_connection> mIncoming;
};

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
