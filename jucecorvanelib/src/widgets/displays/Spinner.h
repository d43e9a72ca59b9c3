#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// A busy indicator: turns its drawable text one full turn per period while it spins and is
// visible. Slot "SetSpinning(int)" switches it; hiding keeps the angle, switching off resets it.
class Spinner : public DeclarativeUI::SmartComponent, private juce::Timer
{
public:
    static constexpr int kTickMs = 20;

    // A period of 0 (or one that is not finite) is refused: the step would be infinite.
    Spinner(const std::string& inName, float inPeriodSeconds);
    ~Spinner() override;

    // "spinner": "period" (seconds, expression, required), "spinning" ("0"/"1", default "1").
    static Spinner* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle, DeclarativeUI::SShared& ioShared);

    void SetSpinning(bool inOn);
    bool IsSpinning() const { return mSpinning; }
    bool IsTurning() const { return isTimerRunning(); }
    float GetAngleStep() const { return mAngleStep; }
    float GetAngle() const { return mAngle; }

    void visibilityChanged() override;
    void timerCallback() override;

private:
    bool mSpinning = true;
    float mAngleStep = 0.0f;
    float mAngle = 0.0f; // radians, mirrored into the drawable's text rotation
};

} // namespace JuceCorvaneLib
} // namespace Corvane
