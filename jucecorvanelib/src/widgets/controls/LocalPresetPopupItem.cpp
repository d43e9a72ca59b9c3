/*
 * Draws one entry of the preset menu and turns a press near its right edge into a delete request.
 * The entry sits inside the wrapper JUCE builds for custom items, so highlighting is read from
 * that parent at each draw. The press handler only notes the entry's id with the menu; whoever
 * receives the menu's result asks the menu whether the choice meant deletion.
 */
#include "jucecorvanelib/src/widgets/controls/LocalPresetPopupItem.h"

#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/AFont.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"
#include "jucecorvanelib/src/widgets/controls/LocalPresetPopupMenu.h"

namespace Corvane {
namespace JuceCorvaneLib {

LocalPresetPopupItem::LocalPresetPopupItem(const std::string& inText, bool inDeletable)
    : SmartComponent(inText), mIconFont(AFont::GetFont(kIconFont)), mDeletable(inDeletable)
{
    SetText(inText);
}

LocalPresetPopupItem::~LocalPresetPopupItem() = default;

void LocalPresetPopupItem::SetMenu(LocalPresetPopupMenu* inMenu, int inId)
{
    mMenu = inMenu;
    mId = inId;
}

// The entry has no parent until JUCE wraps it for showing; the cast then gives null and the answer
// is false.
bool LocalPresetPopupItem::IsItemHighlighted() const
{
    const auto* wrapper = dynamic_cast<const juce::PopupMenu::CustomComponent*>(getParentComponent());
    return wrapper && wrapper->isItemHighlighted();
}

void LocalPresetPopupItem::mouseDown(const juce::MouseEvent& inEvent)
{
    widgetlog::GuardedFor(*this, "mouseDown", [&] {
        // At a width of 200 the limit is 170: a press at 171 asks for deletion, one at exactly 170
        // is a plain choice. The mark itself is drawn from 176 to 196, so the hit area starts
        // slightly left of it.
        if (mDeletable && mMenu && inEvent.position.x > kDeleteMarkStart * static_cast<float>(getWidth()))
            mMenu->RequestDelete(mId);
    });
}

void LocalPresetPopupItem::Draw(juce::Graphics& inGraphics)
{
    const bool highlighted = IsItemHighlighted();
    inGraphics.fillAll(highlighted ? GetHoverColour() : GetBackgroundColour());
    const juce::Colour text = highlighted || mSelected ? mHighlightedTextColour : GetTextColour();
    const auto width = static_cast<float>(getWidth());
    const auto height = static_cast<float>(getHeight());
    // DrawDeleteMark sets no colour itself and relies on this one, for the glyph as well as for
    // the cross.
    inGraphics.setColour(text);
    inGraphics.setFont(GetFont());
    inGraphics.drawText(juce::String(GetText()), juce::Rectangle<float>(0.09f * width, 0.0f, 0.9f * width, height),
                        juce::Justification::centredLeft, true);
    if (mDeletable)
        DrawDeleteMark(inGraphics, {0.88f * width, 0.0f, 0.1f * width, height});
}

void LocalPresetPopupItem::DrawDeleteMark(juce::Graphics& inGraphics, const juce::Rectangle<float>& inBox)
{
    const float size = 0.65f * static_cast<float>(getHeight());
    const juce::String glyph = juce::String::fromUTF8(WidgetNames::kGlyphE905);
    // A missing glyph may still come from a fallback typeface: only the icon font's own counts.
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(mIconFont.withHeight(size), glyph, 0.0f, 0.0f);
    juce::Path outline;
    glyphs.createPath(outline);
    if (AFont::getInstance()->IsAvailable(kIconFont) && !outline.isEmpty())
    {
        inGraphics.setFont(mIconFont.withHeight(size));
        inGraphics.drawText(glyph, inBox, juce::Justification::centred, false);
        return;
    }
    // Without it: a small cross of the same colour.
    const juce::Rectangle<float> cross = inBox.withSizeKeepingCentre(size * 0.5f, size * 0.5f);
    const float thickness = std::max(1.0f, size * 0.1f);
    inGraphics.drawLine({cross.getTopLeft(), cross.getBottomRight()}, thickness);
    inGraphics.drawLine({cross.getBottomLeft(), cross.getTopRight()}, thickness);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
