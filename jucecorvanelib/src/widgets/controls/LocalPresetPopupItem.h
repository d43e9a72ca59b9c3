#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

class LocalPresetPopupMenu;

// One preset of the local preset browser's menu, shown in JUCE's menu as a custom item: its name,
// and for a user preset a delete mark on the right that asks for the preset's removal.
class LocalPresetPopupItem : public DeclarativeUI::SmartComponent
{
public:
    static constexpr const char* kIconFont = "Corvane.ttf";
    // Presses right of this fraction of the width hit the delete mark.
    static constexpr float kDeleteMarkStart = 0.85f;

    LocalPresetPopupItem(const std::string& inText, bool inDeletable);
    ~LocalPresetPopupItem() override;

    // The menu that shows the entry under its id.
    void SetMenu(LocalPresetPopupMenu* inMenu, int inId);
    void SetSelected(bool inSelected) { mSelected = inSelected; }
    bool IsSelected() const { return mSelected; }
    bool IsDeletable() const { return mDeletable; }
    void SetHighlightedTextColour(juce::Colour inColour) { mHighlightedTextColour = inColour; }
    juce::Colour GetHighlightedTextColour() const { return mHighlightedTextColour; }
    // JUCE's item around the entry shows it highlighted.
    bool IsItemHighlighted() const;

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void Draw(juce::Graphics& inGraphics) override;

private:
    void DrawDeleteMark(juce::Graphics& inGraphics, const juce::Rectangle<float>& inBox);

    juce::Font mIconFont;
    bool mDeletable;
    bool mSelected = false;
    juce::Colour mHighlightedTextColour;
    LocalPresetPopupMenu* mMenu = nullptr;
    int mId = 0;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
