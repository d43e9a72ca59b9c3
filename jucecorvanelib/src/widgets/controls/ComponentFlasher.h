#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/Slots.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <map>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
class SmartComponent;
struct SShared;
} // namespace DeclarativeUI

// The flash settings, also the running state of a flash (tick, direction).
struct ComponentFlasherAttributes
{
    // Ticks per second, then the two fade times in ms. A rate of 0 and tick counts beyond 32 bits
    // are refused (CException).
    ComponentFlasherAttributes(std::uint32_t inRefreshRate, std::uint32_t inFadeInMs, std::uint32_t inFadeOutMs);

    juce::Colour mFlashColour = juce::Colours::white; // always opaque
    float mFlashOpacity = 1.0f;
    std::uint32_t mFadeInTicks = 0; // 0: the flash starts at its peak
    std::uint32_t mFadeOutTicks = 1;
    std::uint32_t mRefreshRate = 20;
    std::uint32_t mTick = 0;
    bool mFadingIn = true;
};

// Makes components blink once: blends one colour of each target towards a flash colour, fades in
// and out on a timer and gives the target its own colour back. A target whose colour someone else
// changes during a flash is left alone from then on.
//
// Slots: "FlashComponents", "FlashComponentsInt" (int, ignored).
class ComponentFlasher : public DeclarativeUI::ISmartComponentListener,
                         public DeclarativeUI::Slots,
                         public juce::Timer,
                         public ComponentFlasherAttributes
{
public:
    enum FlashType : std::uint32_t
    {
        BgColor = 0,
        FgColor = 1,
        TextColor = 2
    };

    struct FlashTarget
    {
        FlashType mType = BgColor;
        juce::Colour mFlashColour;
        float mFlashOpacity = 1.0f;
        juce::Colour mSavedColour;
        juce::Colour mCurrentColour;
        bool mFlashing = false;
    };

    ComponentFlasher(const std::string& inTitle, const ComponentFlasherAttributes& inAttributes);
    // Stops the timer; a flash under way leaves its colours as they are.
    ~ComponentFlasher() override;

    // "component-flasher" of the actions node.
    static ComponentFlasher* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                    DeclarativeUI::SShared& inShared);

    // Transparent white: the flasher's own colour and opacity.
    void AddComponent(DeclarativeUI::SmartComponent* inComponent, FlashType inType, juce::Colour inColour);
    void Flash();
    void SetFlashColour(DeclarativeUI::SmartComponent* inComponent, juce::Colour inColour);

    static juce::Colour GetComponentColour(FlashType inType, DeclarativeUI::SmartComponent& inComponent);
    static void SetComponentColour(FlashType inType, DeclarativeUI::SmartComponent& inComponent, juce::Colour inColour);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;
    void timerCallback() override;

    const std::map<DeclarativeUI::SmartComponent*, FlashTarget>& GetTargets() const { return mTargets; }

private:
    void StopFlash();
    // Gives every flashing target its blend at tick / divisor; the last fade-out tick ends it.
    void ShowTick(std::uint32_t inDivisor);

    std::map<DeclarativeUI::SmartComponent*, FlashTarget> mTargets;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
