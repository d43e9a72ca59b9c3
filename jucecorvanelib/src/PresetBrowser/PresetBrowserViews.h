#pragma once

#include <cstdint>

namespace Corvane {
namespace JuceCorvaneLib {

// What the browser controller asks of the attached preset browser: the browser component
// implements it, tests use fakes.
class IPresetBrowserView
{
public:
    virtual ~IPresetBrowserView() = default;
    // The one refresh of the result list.
    virtual void UpdateResults(bool inRefilter, bool inReselect) = 0;
    // The row becomes the selected, current result (and is announced as selected).
    virtual void SelectResultRow(std::int32_t inRow) = 0;
    // The result list's highlighted row; -1 for none.
    virtual void ScrollToRow(std::int32_t inRow) = 0;
};

// What the browser controller asks of the attached playlist panel.
class IPlaylistPanelView
{
public:
    virtual ~IPlaylistPanelView() = default;
    // Recounts the filled places of each shown playlist.
    virtual void UpdatePresetCounts() = 0;
    // The place of the shown playlist that is current; -1 for none.
    virtual void SetCurrentPlace(std::int32_t inPlace) = 0;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
