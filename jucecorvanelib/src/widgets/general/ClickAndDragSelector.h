#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/general/Slider.h"

#include <rapidxml/rapidxml.hpp>

#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// Paints across a group of components inside one parent in one stroke
// ("click_and_drag_selector"): the buttons passed over take the state of the first one clicked,
// and a slider stroke moves on to each slider of the parent that the pointer reaches. Each slider
// the stroke reaches gets one edit gesture, ended when the stroke leaves it or is released.
class ClickAndDragSelector : public DeclarativeUI::ISmartComponentListener
{
public:
    ClickAndDragSelector(const std::string& inName, DeclarativeUI::SmartComponent* inParent);

    // Owned by the caller. Throws CException for a missing or unknown parent or child.
    static ClickAndDragSelector* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                        DeclarativeUI::SShared& ioShared);

    // Watches a component that reports its clicks at mouse-down; throws CException otherwise.
    void AddChild(DeclarativeUI::SmartComponent* inComponent);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;

private:
    void DragOverButton(DeclarativeUI::SmartComponent& inSource, juce::Component* inUnder);
    // The slider the stroke goes on with, or null.
    Slider* StrokeTarget(Slider& inSource, juce::Component* inUnder, const juce::MouseEvent& inEvent);
    // Moves the stroke to the target: the slider it leaves ends its gesture.
    void StrokeOn(Slider& inTarget, juce::Point<int> inPointer);
    void Reach(Slider& inSlider);

    DeclarativeUI::SmartComponent* mParent;
    std::vector<DeclarativeUI::SmartComponent*> mWatched;
    bool mTransferring = false;
    float mTargetState = -1.0f;
    juce::Component::SafePointer<Slider> mLastSlider;
    // The sliders a stroke has reached; put back to their own drags at its release.
    std::vector<juce::Component::SafePointer<Slider>> mStroked;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
