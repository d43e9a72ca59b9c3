#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// "mouse_dispatcher": a mask laid over other components passes its clicks (as mouseDown), button
// releases and drags on to its targets, the right-button targets first, then the left-button
// ones. After each forwarded drag the mask is brought to the front again so that it keeps the
// mouse.
class MouseDispatcher : public DeclarativeUI::ISmartComponentListener
{
public:
    enum EEventType : std::int32_t
    {
        kRightButton = 0,
        kLeftButton = 1
    };

    struct STarget
    {
        // Targets are not listened to: the pointer tells when one is gone.
        juce::Component::SafePointer<DeclarativeUI::SmartComponent> mComponent;
        std::int32_t mEventType = kLeftButton;
    };

    MouseDispatcher(const std::string& inName, DeclarativeUI::SmartComponent* inMask);

    static MouseDispatcher* Create(const rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                   DeclarativeUI::SShared& inShared);
    static void GetDispatcherTargets(const rapidxml::xml_node<char>* inNode, DeclarativeUI::SShared& inShared,
                                     MouseDispatcher& ioDispatcher);

    void AddTarget(DeclarativeUI::SmartComponent* inComponent, std::int32_t inEventType);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent*, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent*, const juce::MouseEvent& inEvent) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent*) override;

    const std::vector<STarget>& GetTargets() const { return mTargets; }

private:
    // The targets of the event's buttons, right-button group first; a target found gone is
    // logged once and dropped.
    template <typename Forward>
    void ForEachSelectedTarget(const juce::MouseEvent& inEvent, Forward&& inForward);

    DeclarativeUI::SmartComponent* mMaskComponent = nullptr;
    std::vector<STarget> mTargets;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
