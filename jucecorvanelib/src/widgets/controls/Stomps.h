#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// A fixed row of effect slots, each a parameter whose discrete index picks the effect panel the
// slot shows; an effect stands in one slot at most (choosing it elsewhere swaps the two slots).
// Two optional parameters bracket a preset load, at whose end empty slots take unused effects and
// every effect left out of the slots is reset.
class Stomps : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr std::int32_t kNone = -1;

    Stomps(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
           const std::vector<std::uint32_t>& inParamIds, const std::vector<std::string>& inTitles,
           std::int32_t inNbEffects);
    ~Stomps() override;

    // "stomps".
    static Stomps* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                          DeclarativeUI::SShared& inShared);

    void InitAfterBuild() override;
    void OnResized() override;
    void ParameterChanged(std::uint32_t inParamId) override;

    void SetEmptyIndex(std::int32_t inIndex) { mEmptyIndex = inIndex; }
    bool IsLoading() const { return mLoading; }
    // The panels of slot 1 .. nb-effects, in child order.
    const std::vector<juce::Component*>& GetPanels(std::int32_t inSlot) const;

private:
    int DiscreteIndexOf(std::uint32_t inParamId);
    bool IsShown(int inEffect);
    void SetSlot(std::uint32_t inParamId, float inValue);
    // Every parameter-bound direct child of slot 1's panel of that effect back to its defaults.
    void ResetEffect(int inEffect);
    void SettleLoadedPreset();
    void SlotChanged(std::size_t inSlot, std::uint32_t inParamId);
    void UpdateVisibleEffects();

    std::vector<std::vector<juce::Component*>> mPanelsBySlot;
    std::int32_t mNbEffects;
    std::vector<std::uint32_t> mSlotParamIds;
    std::map<std::uint32_t, float> mRememberedValues;
    bool mInitialised = false;
    bool mLoading = false;
    std::int64_t mStartLoadingId = kNone;
    std::int64_t mStopLoadingId = kNone;
    std::int32_t mEmptyIndex = kNone;
};

// A picture between two slots of a stomp chain.
class StompCable : public DeclarativeUI::SmartComponent
{
public:
    StompCable(const std::string& inTitle, std::int32_t inFromSlot, std::int32_t inToSlot);

    // "stomp-cable".
    static StompCable* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                              DeclarativeUI::SShared& inShared);

    std::int32_t GetFromSlot() const { return mFromSlot; }
    std::int32_t GetToSlot() const { return mToSlot; }

private:
    std::int32_t mFromSlot;
    std::int32_t mToSlot;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
