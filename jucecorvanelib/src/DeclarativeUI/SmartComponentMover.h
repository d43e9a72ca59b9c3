#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <string>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

// The developer's component mover: holds the component under work, which the debug toolbar's
// "Save" stores. Moving and editing come with the developer tools.
class SmartComponentMover : public SmartComponent
{
public:
    explicit SmartComponentMover(const std::string& inName) : SmartComponent(inName) {}

    void SetCurrentComponent(SmartComponent* inComponent) { mCurrent = inComponent; }
    SmartComponent* GetCurrentComponent() const { return mCurrent.getComponent(); }

private:
    // Cleared when the component dies.
    juce::Component::SafePointer<SmartComponent> mCurrent;
};

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
