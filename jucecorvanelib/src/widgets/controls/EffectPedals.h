#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

struct EffectPedalsAttribute
{
    std::string mInCablePath;
    std::vector<std::string> mOutCablePaths;
    std::vector<std::string> mDirectOutPaths;
    std::vector<std::string> mLinkPaths; // entry d - 1: the link over d slots
    std::string mNoStompPath;
    std::string mNoStompDirectPath;
    std::int32_t mSlotWidth = 0; // pixels
};

// A row of slots (slot 0 a pedal, the others effects) wired by cable pictures that follow the
// occupied slots and the output routing. Parameters: routing, pedal, then one per effect slot;
// an effect stands in one slot at most.
class EffectPedals : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    EffectPedals(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                 const std::vector<std::uint32_t>& inParamIds, const EffectPedalsAttribute& inAttributes);
    ~EffectPedals() override;

    // "effect-pedals".
    static EffectPedals* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                DeclarativeUI::SShared& inShared);
    static EffectPedalsAttribute ReadAttributes(const rapidxml::xml_node<char>* inNode,
                                                const DeclarativeUI::SShared& inShared);

    void InitAfterBuild() override;
    void OnResized() override;
    void ParameterChanged(std::uint32_t inParamId) override;

    // The slots that held something at the last update, in increasing order.
    const std::vector<std::int32_t>& GetOccupiedSlots() const { return mOccupiedSlots; }
    // Null where the cable was not made.
    SmartComponent* GetInCable(std::size_t inSlot) const;
    SmartComponent* GetOutCable(std::size_t inSlot) const;
    SmartComponent* GetDirectOutCable(std::size_t inSlot) const;
    SmartComponent* GetLinkCable(std::size_t inFrom, std::size_t inTo) const;
    // Made with the board, placed only when their images load.
    SmartComponent* GetNoStompCable() const { return mNoStomp; }
    SmartComponent* GetNoStompDirectCable() const { return mNoStompDirect; }

private:
    int DiscreteIndexOf(std::uint32_t inParamId);
    void MakeUniqueEffect(std::uint32_t inChangedId);
    void PlaceCables();
    // False (logged) when the image does not load.
    bool LoadCableImage(SmartComponent& ioCable, const std::string& inPath, const char* inKind);
    // A cable with its image, or null (logged) when the image does not load.
    std::unique_ptr<SmartComponent> MakeCable(const std::string& inName, const std::string& inPath,
                                              const char* inKind);
    void Place(std::unique_ptr<SmartComponent> inCable, juce::Rectangle<int> inBounds, bool inToBack);
    void UpdateCables();

    std::vector<juce::Component*> mPedals;
    std::vector<juce::Component*> mEffects;
    float mSlotWidth;
    std::int32_t mSlotCount;
    std::vector<std::int32_t> mOccupiedSlots;
    EffectPedalsAttribute mPaths;
    std::vector<SmartComponent*> mInCables;
    std::vector<SmartComponent*> mOutCables;
    std::vector<SmartComponent*> mDirectOutCables;
    std::vector<std::vector<SmartComponent*>> mLinkCables;
    // Owned here until placed; the child records own what is placed.
    std::unique_ptr<SmartComponent> mNoStompOwned;
    std::unique_ptr<SmartComponent> mNoStompDirectOwned;
    SmartComponent* mNoStomp;
    SmartComponent* mNoStompDirect;
    std::uint32_t mRoutingId;
    std::uint32_t mPedalId;
    std::vector<std::uint32_t> mEffectSlotIds;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
