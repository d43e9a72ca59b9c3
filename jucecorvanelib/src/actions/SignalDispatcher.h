#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/Slots.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// "signal_dispatcher": registers slots of its own and forwards every call to slots of its
// children (components, or actions built before it), after its mode ("slot_transfered"): an
// index argument picks the child, a generated slot adds its own number, a call goes to every
// child, int inputs are combined by AND or OR, an index is remapped through "arguments", or the
// argument is dropped. The children's slot functions are copied at build time.
class SignalDispatcher : public DeclarativeUI::ISmartComponentListener, public DeclarativeUI::Slots
{
public:
    // Generated slots are registered one by one; more than this is a fault of the description.
    static constexpr std::uint32_t kMaxGeneratedSlots = 1024;

    struct SChildSlot
    {
        DeclarativeUI::Slots* mTargetSlots = nullptr; // null for a placeholder
        std::string mComponentName;
        // Name, tag and a copy of the child's slot function, filled by the child check.
        DeclarativeUI::Slots::SSlot mSlot;
        // A component target, watched: its copied slot function calls into it.
        bool mIsComponent = false;
        juce::Component::SafePointer<DeclarativeUI::SmartComponent> mComponent;
        bool mLoggedGone = false;
    };

    SignalDispatcher(const std::string& inTitle, const std::string& inMode, std::uint32_t inNbGeneratedSlots,
                     std::vector<std::string> inArguments);

    static SignalDispatcher* Create(const rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                    DeclarativeUI::SShared& inShared);

    // A null registry adds a placeholder child.
    void AddChild(DeclarativeUI::Slots* inTargetSlots, const std::string& inComponentName,
                  const std::string& inSlotName, DeclarativeUI::SmartComponent* inComponent = nullptr);
    void CheckAndRecordSlots();

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}

    const std::vector<SChildSlot>& GetChildSlots() const { return mChildSlots; }

private:
    struct SModeRule;
    // The rule of a mode name, tested in table order; null for an unknown mode.
    static const SModeRule* FindRule(const std::string& inMode);

    void CheckNoArguments() const;
    void CheckAtMostOneChild() const;
    void CheckExactlyOneChild(const char* inSpelling) const;
    void CheckGeneratedSlotCount() const;
    void CheckChildren(DeclarativeUI::FunctionType inType, const std::string& inTypeText);
    void RecordSlots(const SModeRule& inRule);

    template <typename Signature, typename... Args>
    void CallChild(std::size_t inIndex, const Args&... inArgs);
    // The index error when the index names no child.
    template <typename Signature, typename... Args>
    void CallChildAt(int inIndex, const Args&... inArgs);
    template <typename Signature, typename... Args>
    void CallEveryChild(const Args&... inArgs);
    // The single child with the remapped index (Reindex modes).
    template <typename Call>
    void CallReindexed(int inIndex, Call&& inCall);
    void CombineLogic(std::size_t inInput, int inValue, bool inAnd);

    std::string mSlotTransfered;
    std::uint32_t mNbGeneratedSlots = 0;
    std::vector<std::string> mArguments;
    std::vector<SChildSlot> mChildSlots;
    // And/Or: one input cell per generated slot, then the output cell.
    std::vector<std::int32_t> mLogicStates;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
