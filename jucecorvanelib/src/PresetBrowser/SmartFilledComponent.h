#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

// The preset browser's filter panel: a row or grid of toggle items, one per name found in one
// column of the preset database. The items in use are the first GetItemCount() items; the others
// are hidden.
class SmartFilledComponent : public DeclarativeUI::SmartComponent
{
public:
    explicit SmartFilledComponent(const std::string& inName) : SmartComponent(inName) {}

    int GetItemCount() const { return static_cast<int>(mUsedCount); }
    // Relative to the panel; the empty rectangle at 0, 0 for an index past the items.
    juce::Rectangle<int> GetItemBounds(int inIndex) const
    {
        if (inIndex < 0 || static_cast<std::size_t>(inIndex) >= mItems.size())
            return {};
        return mItems[static_cast<std::size_t>(inIndex)]->getBounds();
    }

protected:
    std::vector<std::unique_ptr<DeclarativeUI::SmartComponent>> mItems;
    unsigned mUsedCount = 0;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
