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

// "cpumeter": its parameter's value (the processor's load) as a row of 1 to 11 bars in the
// foreground colour over the background colour.
class CpuMeter : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    CpuMeter(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
             std::uint32_t inParamId);

    static CpuMeter* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                            DeclarativeUI::SShared& inShared);

    void ParameterChanged(std::uint32_t inParamId) override;
    void Draw(juce::Graphics& inGraphics) override;

    int GetSegments() const { return mSegments; }

private:
    int mSegments = 0;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
