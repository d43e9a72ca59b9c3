#pragma once

#include "jucecorvanelib/src/widgets/controls/LocalPresetPopupItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

// The local preset browser's menu: JUCE's menu with the presets as entries of one look. It owns
// the entries (JUCE's items only show them), so it must outlive the menu's showing.
class LocalPresetPopupMenu : public juce::PopupMenu
{
public:
    struct SLook
    {
        juce::Font mFont;
        // The highlighted entry's background; brightened by 0.2 for the current entry.
        juce::Colour mHoverColour{0x00000000};
        juce::Colour mTextColour{juce::Colours::white};
        juce::Colour mHighlightTextColour{juce::Colours::white};
        int mItemHeight = 1;
    };

    LocalPresetPopupMenu();
    ~LocalPresetPopupMenu();
    LocalPresetPopupMenu(const LocalPresetPopupMenu&) = delete;
    LocalPresetPopupMenu& operator=(const LocalPresetPopupMenu&) = delete;

    // Entries added afterwards take it.
    void SetLook(const SLook& inLook) { mLook = inLook; }
    const SLook& GetLook() const { return mLook; }
    void AddPopupItem(int inId, const std::string& inName, bool inDeletable, bool inIsCurrent);
    const std::vector<std::unique_ptr<LocalPresetPopupItem>>& GetItems() const { return mItems; }

    // The entry of that id had its delete mark pressed.
    void RequestDelete(int inId) { mDeleteRequestedId = inId; }
    // Whether the chosen entry is the one whose delete mark was pressed; the request is cleared,
    // so it counts for one showing only.
    bool TakeDeleteRequest(int inChosenId);

private:
    std::vector<std::unique_ptr<LocalPresetPopupItem>> mItems;
    int mDeleteRequestedId = 0;
    SLook mLook;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
