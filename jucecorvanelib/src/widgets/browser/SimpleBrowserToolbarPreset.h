#pragma once

#include "jucecorvanelib/src/widgets/browser/BrowserToolbarPreset.h"

#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

// A preset toolbar whose Type button opens a short filter menu instead of a menu of presets:
// "ALL", one pack under "Banks" or one type under "Types"; the choice becomes the browser's only
// pack or type filter.
class SimpleBrowserToolbarPreset : public BrowserToolbarPreset
{
public:
    static constexpr const char* kXmlType = "simple_browser_toolbar_preset";
    static constexpr int kAllItem = 1;
    // What the last choice selected.
    static constexpr int kFilterAll = 0;
    static constexpr int kFilterPack = 1;
    static constexpr int kFilterType = 2;
    static constexpr int kMaximumColumns = 5;

    using BrowserToolbarPreset::BrowserToolbarPreset;

    // The attributes of "browser_toolbar_preset".
    static SimpleBrowserToolbarPreset* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                              IPresetManager& inPresetManager, const DeclarativeUI::SShared& inShared);

    void OpenTypeMenu() override;
    int GetFilterKind() const { return mFilterKind; }

private:
    void OnFilterChoice(int inResult, const std::vector<std::string>& inPacks, const std::vector<std::string>& inTypes);

    int mFilterKind = kFilterAll;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
