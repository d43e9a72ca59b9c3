#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

// A round 10 × 10 handle that the left mouse button drags, kept inside its controller.
class CorvaneDot : public juce::Component
{
public:
    CorvaneDot();

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent&) override {}
    void paint(juce::Graphics& inGraphics) override;

    void SetConstrainer(juce::ComponentBoundsConstrainer* inConstrainer) { mConstrainer = inConstrainer; }

private:
    juce::Path mShape;
    juce::ComponentDragger mDragger;
    juce::ComponentBoundsConstrainer* mConstrainer = nullptr;
};

// A plain panel holding dots; code that uses it reads the dots' positions itself.
class CorvaneXYController : public juce::Component
{
public:
    CorvaneXYController();
    ~CorvaneXYController() override;

    void paint(juce::Graphics& inGraphics) override;
    // Takes the dot and centres it at (x, y).
    virtual void AddDot(CorvaneDot* inDot, int inX, int inY);

    const std::vector<std::unique_ptr<CorvaneDot>>& GetDots() const { return mDots; }

private:
    std::vector<std::unique_ptr<CorvaneDot>> mDots;
    juce::ComponentBoundsConstrainer mConstrainer;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
