#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Slots.h"

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

class FakeComponent;
class FakeSlider;
class SmartComponent;
struct SShared;

// "knob-mover": a show or hide effect on an overlay (the container). Fakes of the listed knobs
// sweep from the middle to the value their knob shows ("show") or back ("hide") while fakes of
// the listed components fade in or out, in nb-step timer steps; the real components are not
// touched. Slots "StartAnimation", "StopAnimation"; signals "AnimationEnded", "AnimationLastStep".
//
// It listens to the container and to the source of every fake: a deleted container stops it and
// drops every fake, a deleted source drops its fake, so either teardown order is safe.
class KnobMover : public ISmartComponentListener, public Slots, public Signals, public juce::Timer
{
public:
    struct KnobMoverAttribute
    {
        int timeMs = 0;
        int nbStep = 0;
        std::string type;
    };

    KnobMover(const std::string& inName, SmartComponent* inContainer, int inTimeMs, int inNbStep, std::string inType);
    ~KnobMover() override;

    static KnobMover* Create(const rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                             SmartComponent* inContainer, SShared& inShared);
    static KnobMoverAttribute GetKnobMoverAttribute(const rapidxml::xml_node<char>* inNode);
    void GetComponents(const rapidxml::xml_node<char>* inNode, SShared& inShared);

    void Trigger();
    void Stop();
    void timerCallback() override;
    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentDeleted(SmartComponent* inComponent) override;

    int GetStep() const { return mStep; }
    // The timer period of a step in milliseconds (at least 1).
    int GetInterval() const;
    const std::vector<std::unique_ptr<FakeSlider>>& GetFakeKnobs() const { return mFakeKnobs; }
    const std::vector<std::unique_ptr<FakeComponent>>& GetFakeComponents() const { return mFakeComponents; }

private:
    void Step();
    void DeleteFakes();
    void Listen(SmartComponent* inComponent);
    void ShowFake(SmartComponent& inFake, SmartComponent& inSource);

    boost::signals2::signal<void()>* mEnded = nullptr;
    boost::signals2::signal<void()>* mLastStep = nullptr;
    SmartComponent* mContainer;
    int mTimeMs;
    int mNbStep;
    std::string mType;
    std::vector<std::unique_ptr<FakeSlider>> mFakeKnobs;
    std::vector<std::unique_ptr<FakeComponent>> mFakeComponents;
    int mStep = 0;
};

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
