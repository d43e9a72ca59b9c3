/*
 * Builds the entries in the menu's current look, hands them to JUCE as custom items and keeps them
 * alive in mItems. An entry's delete press leaves its id here, and TakeDeleteRequest compares that
 * id with the one the menu returned.
 */
#include "jucecorvanelib/src/widgets/controls/LocalPresetPopupMenu.h"

namespace Corvane {
namespace JuceCorvaneLib {

LocalPresetPopupMenu::LocalPresetPopupMenu() = default;

// JUCE's items hold the entries as children only; they let go of them when they go.
LocalPresetPopupMenu::~LocalPresetPopupMenu() = default;

void LocalPresetPopupMenu::AddPopupItem(int inId, const std::string& inName, bool inDeletable, bool inIsCurrent)
{
    auto item = std::make_unique<LocalPresetPopupItem>(inName, inDeletable);
    // The entry keeps a plain pointer to this menu, which holds because the menu owns the entry
    // and can't be copied.
    item->SetMenu(this, inId);
    item->SetSelected(inIsCurrent);
    item->UpdateFontRatio(mLook.mFont);
    item->SetHoverColour(mLook.mHoverColour);
    item->setRepaintsOnMouseActivity(!mLook.mHoverColour.isTransparent());
    item->SetTextColour(mLook.mTextColour);
    item->SetHighlightedTextColour(mLook.mHighlightTextColour);
    if (inIsCurrent)
        item->SetBackgroundColour(mLook.mHoverColour.brighter(0.2f));
    const int width = std::max(1, item->getWidth());
    addCustomItem(inId, *item, width, mLook.mItemHeight, true, nullptr, juce::String(inName));
    mItems.push_back(std::move(item));
}

bool LocalPresetPopupMenu::TakeDeleteRequest(int inChosenId)
{
    // JUCE returns 0 when the menu is dismissed without a choice, and 0 also stands for no request
    // here; without the first test a dismissal would count as a deletion.
    const bool requested = inChosenId != 0 && mDeleteRequestedId == inChosenId;
    mDeleteRequestedId = 0;
    return requested;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
