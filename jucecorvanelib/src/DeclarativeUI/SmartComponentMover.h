#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <string>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

// The developer's component mover: while the debug toolbar is shown it listens to every built
// component; a press selects the component and a drag moves it inside its parent. The toolbar's
// "Save" writes the selected component's position back to the description.
class SmartComponentMover : public SmartComponent, public ISmartComponentListener
{
public:
    explicit SmartComponentMover(const std::string& inName) : SmartComponent(inName), ISmartComponentListener(inName) {}

    void SetCurrentComponent(SmartComponent* inComponent) { mCurrent = inComponent; }
    SmartComponent* GetCurrentComponent() const { return mCurrent.getComponent(); }

    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentMouseDown(SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseDrag(SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

private:
    // Cleared when the component dies.
    juce::Component::SafePointer<SmartComponent> mCurrent;
    juce::ComponentDragger mDragger;
};

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
