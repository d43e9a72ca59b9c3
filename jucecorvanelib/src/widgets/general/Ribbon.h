#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/general/EditBrackets.h"

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// "ribbon": a spring-back touch strip. A press is the centre value 0.5, a drag moves the value
// relative to the press point (the free width is half the range), the release springs back to
// 0.5. The marker image shows the value for a second after each change.
class Ribbon : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, public juce::Timer
{
public:
    static constexpr const char* kImageKey = "image";
    static constexpr int kMarkerMs = 1000;

    Ribbon(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId);
    ~Ribbon() override;

    static Ribbon* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle, DeclarativeUI::SShared& inShared);

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void visibilityChanged() override;
    void Draw(juce::Graphics& inGraphics) override;
    void ParameterChanged(std::uint32_t inParamId) override;
    void timerCallback() override;

    bool IsActive() const { return mActive; }

private:
    // The component's width less the marker's.
    int FreeWidth();
    // The press point, or the middle of the free width when there is none.
    int Reference(int inFreeWidth) const { return mPressX == -1 ? inFreeWidth / 2 : mPressX; }
    void Write(float inValue);

    bool mActive = false;
    int mPressX = -1;
    EditBrackets mEdits{[this](std::uint32_t inParamId) { return GetParameterController(inParamId); }};
};

} // namespace JuceCorvaneLib
} // namespace Corvane
