#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <deque>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// A phase parameter (0..1) as a clock hand turning clockwise from twelve o'clock, trailed by
// fading wedges through its last positions. Moves on each change of its parameter.
class LiveClock : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr std::size_t kHistorySize = 16;

    LiveClock(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
              std::uint32_t inParamId);

    // "liveclock".
    static LiveClock* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                             DeclarativeUI::SShared& inShared);

    void Draw(juce::Graphics& inGraphics) override;
    void ParameterChanged(std::uint32_t inParamId) override;

    // Newest first, in radians, kept continuous across a wrap from 1 to 0.
    const std::deque<float>& GetAngles() const { return mAngles; }

private:
    std::deque<float> mAngles;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
