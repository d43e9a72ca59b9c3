#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

// A component laid out as a row or grid of items (the browser's filter panels): what the
// positioner needs to place a component over its last item.
class IItemGrid
{
public:
    virtual ~IItemGrid() = default;
    // The items in use.
    virtual int GetItemCount() const = 0;
    // Relative to the component; the empty rectangle for an index past the items.
    virtual juce::Rectangle<int> GetItemBounds(int inIndex) const = 0;
};

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
