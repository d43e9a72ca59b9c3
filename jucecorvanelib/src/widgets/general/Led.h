#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// An indicator lamp: its parameter's value as brightness, of its image or of a disc in the
// foreground colour inside one in the background colour. Draws nothing before the first value.
class Led : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr const char* kImageKey = "image";

    Led(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId);

    // "led".
    static Led* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle, DeclarativeUI::SShared& inShared);

    void ParameterChanged(std::uint32_t inParamId) override;
    void Draw(juce::Graphics& inGraphics) override;

private:
    bool mValueReceived = false;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
