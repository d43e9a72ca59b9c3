#pragma once

#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

// One line pair for the hardware controller's display.
struct HardwareDisplayItem
{
    std::string mValue;
    std::string mTitle;
    bool mMarked = false;
};

// What the hardware controller's keys, encoders and buttons ask of the preset browser: browsing
// and loading presets, the filters, and the texts for the controller's display. The preset
// browser's controller answers them; the edit controller calls them on the message thread.
class IHardwareBrowser
{
public:
    virtual ~IHardwareBrowser() = default;

    // Moves the selection by inStep and loads it 1000 ms after the last move.
    virtual void StepPresetSelection(int inStep) = 0;
    // Moves the current result row by inStep (wrapping); the row's display item.
    virtual HardwareDisplayItem SelectPresetInResults(int inStep) = 0;
    virtual std::string FormatBrowseItem(const HardwareDisplayItem& inItem) const = 0;
    // Loads the selection 100 ms from now.
    virtual void ValidatePresetSelection() = 0;
    virtual std::string GetHardwareDisplayText(int inSlot) const = 0;
    virtual std::string GetHardwareDisplayTitle(const std::string& inTitle) const = 0;
    virtual int GetCurrentSlot() const = 0;
    virtual bool GetHardwareFilterFlag() const = 0;

    virtual HardwareDisplayItem BrowseFilter(int inStep) = 0;
    virtual HardwareDisplayItem ValidateFilter(bool inPressed) = 0;
    virtual bool SelectMultiFilter(bool inPressed) = 0;
    // 0 = none.
    virtual void SelectHardwareFilter(int inFilter) = 0;
    virtual void ClearFilters() = 0;
    virtual HardwareDisplayItem GetActivePresetItem() = 0;
    virtual HardwareDisplayItem GetActiveCategoryItem() = 0;

    virtual void SetPreviousPresetPressed(bool inPressed) = 0;
    virtual void SetNextPresetPressed(bool inPressed) = 0;
    virtual void SetControllerTabPressed(int inTab, bool inPressed) = 0;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
