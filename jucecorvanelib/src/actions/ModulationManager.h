#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Slots.h"
#include "jucecorvanelib/src/actions/ModulationManagerDest.h"

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>
#include <rapidxml/rapidxml.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
class SmartComponent;
struct SShared;
} // namespace DeclarativeUI

struct ModSrcEntry
{
    std::size_t mIndex = 0;
    DeclarativeUI::SmartComponent* mComponent = nullptr;
    DeclarativeUI::IViewControlled* mView = nullptr;
};

struct ModDestEntry
{
    std::size_t mIndex = 0;
    DeclarativeUI::SmartComponent* mComponent = nullptr;
    DeclarativeUI::IViewControlled* mView = nullptr;
    ModulationManagerDest* mDest = nullptr;
    bool mOnlyOneSrc = false;
};

// What the factory reads from the "modulationmanager" node.
struct ModulationManagerAttributes
{
    std::uint32_t mModAmountBaseId = 0;
    bool mHoverOnSrc = false;
    std::vector<ModDestEntry> mDests;
    std::vector<ModSrcEntry> mSrcs;
    std::size_t mNbDests = 0;
    std::size_t mNbSrcs = 0;
    juce::Colour mSrcColorAssigned = juce::Colours::transparentWhite;
    juce::Colour mSrcColorDefault = juce::Colours::transparentWhite;
};

// "modulationmanager": edits an N x M modulation matrix through one set of destination widgets.
// The discrete current-source parameter re-binds every destination to the amount parameter
// (base + N x destination + source) of the selected source; hovering a source previews it,
// hovering a destination colours the source buttons by whether they modulate it; an only-one-src
// destination clicked clears the other sources' amounts. Slot: "UnselectModSrc".
class ModulationManager : public ModulationManagerAttributes,
                          public DeclarativeUI::ISmartComponentListener,
                          public DeclarativeUI::IViewControlled,
                          public DeclarativeUI::Slots,
                          public juce::MultiTimer
{
public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    static constexpr int kSourceTimer = 0;
    static constexpr int kDestinationTimer = 1;
    static constexpr int kHoverDelayMs = 50;

    ModulationManager(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                      const std::vector<std::uint32_t>& inParamIds, const ModulationManagerAttributes& inAttributes);

    static ModulationManager* Create(const rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                     DeclarativeUI::SShared& inShared);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;
    void UpdateViewFromModel(std::uint32_t inParamId) override;
    void timerCallback(int inTimerId) override;

    std::size_t GetCurrentSrc() const { return mCurrentSrc; }
    std::uint32_t GetModAmountParamId(std::size_t inSrc, std::size_t inDest) const;

private:
    void ShowSource(std::size_t inSrc);
    void ShowDestination(std::size_t inDest);
    void Hover(DeclarativeUI::SmartComponent* inComponent, bool inEntered);
    // Re-binds position 0 to the amount of (source, destination) and returns its id.
    std::uint32_t BindAmount(std::size_t inSrc, std::size_t inDest);
    std::uint32_t CurrentSourceParamId() const { return GetParamIdFromIdx(1); }
    bool ListensToSources() const { return mHoverOnSrc; }
    bool ListensToDestination(const ModDestEntry& inEntry) const { return mHoverOnSrc || inEntry.mOnlyOneSrc; }

    std::size_t mHoveredSrc = kNone;
    std::size_t mHoveredDest = kNone;
    std::size_t mCurrentSrc = kNone;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
