#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/general/Button.h"

#include <cstdint>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

// A push button that moves its discrete parameter "step" items per press, wrapping at the
// ends. It is on only while pressed; its look does not follow the parameter.
class CircularButton : public Button, public DeclarativeUI::IViewControlled
{
public:
    CircularButton(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                   std::uint32_t inParamId, int inStep);

    // "circularbutton".
    static CircularButton* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                  DeclarativeUI::SShared& inShared);

    void AdvanceValue();
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void Draw(juce::Graphics& inGraphics) override;
    virtual void OnAdvanced() {}
    void ParameterChanged(std::uint32_t) override {}
    int GetStep() const { return mStep; }

private:
    bool InAssignMode();

    std::int32_t mStep;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
