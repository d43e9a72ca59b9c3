#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <set>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

class SmartComponent;

// What follows components: actions and the builder's helpers. Every call comes on the message
// thread. A listener leaves the components it listens to when it dies, and a dying component
// tells its listeners (onSmartComponentDeleted), so either may go first.
class ISmartComponentListener
{
public:
    explicit ISmartComponentListener(const std::string& inName) : mListenerName(inName) {}
    virtual ~ISmartComponentListener();
    ISmartComponentListener(const ISmartComponentListener&) = delete;
    ISmartComponentListener& operator=(const ISmartComponentListener&) = delete;

    virtual void onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& inEvent) = 0;
    virtual void onSmartComponentDoubleClicked(SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentMouseEnter(SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentMouseExit(SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentMouseDown(SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentMouseUp(SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentMouseDrag(SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentMouseMove(SmartComponent*, const juce::MouseEvent&) {}
    // A button's toggle state changed.
    virtual void onSmartComponentStateChanged(SmartComponent*) {}
    virtual void onSmartComponentTextChanged(SmartComponent*) {}
    // true: Return, false: Escape.
    virtual void onSmartComponentTextValidated(SmartComponent*, bool) {}
    virtual void onSmartComponentResized(SmartComponent*) {}
    virtual void onSmartComponentBoundsChanged(SmartComponent*) {}
    virtual void onSmartComponentMoved(SmartComponent*) {}
    // false vetoes the change.
    virtual bool onSmartComponentVisibilityRequested(SmartComponent*, bool) { return true; }
    virtual void onSmartComponentVisibilityChanged(SmartComponent*, bool) {}
    virtual void onSmartComponentDeleted(SmartComponent*) {}
    virtual void InitAfterAllGUILoaded() {}

    const std::string& GetListenerName() const { return mListenerName; }

private:
    friend class SmartComponent;

    std::string mListenerName;
    // The components this listener is registered on, kept by SmartComponent.
    std::set<SmartComponent*> mListenedComponents;
};

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
