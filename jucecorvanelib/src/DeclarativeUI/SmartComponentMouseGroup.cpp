/*
 * Extends the base hover test to the group's children and has JUCE repaint the group on mouse
 * activity.
 */
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentMouseGroup.h"

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

SmartComponentMouseGroup::SmartComponentMouseGroup(const std::string& inName) : SmartComponent(inName)
{
    setRepaintsOnMouseActivity(true);
}

SmartComponentMouseGroup::~SmartComponentMouseGroup() = default;

bool SmartComponentMouseGroup::IsHovered() const
{
    // Passing true makes JUCE include child components.
    return SmartComponent::IsHovered() || isMouseOver(true);
}

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
