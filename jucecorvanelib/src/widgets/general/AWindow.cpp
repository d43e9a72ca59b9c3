/*
 * Adds a title bar and a close button to the pop-up base. The constructor makes the button and
 * attaches it as a plain JUCE child; UpdateAfterChildrenLoading later places it and hands it over
 * as a smart child, which also decides who deletes it. That step turns the title height into a
 * share of the window height, and Draw works from this share, so the bar scales with the window.
 * Clicks on the button and on the backdrop arrive in the same listener method, which tells them
 * apart by sender.
 */
#include "jucecorvanelib/src/widgets/general/AWindow.h"

#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/LookAndFeel/AFont.h"
#include "jucecorvanelib/src/LookAndFeel/JuceText.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"
#include "jucecorvanelib/src/widgets/general/Button.h"

#include <algorithm>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

namespace ub = DeclarativeUI::UIBuilderUtils;

namespace {

// A missing glyph still gets a glyph number and may be drawn from a fallback typeface (as a
// box): the mark counts as present only when the title font itself was loaded and gives an outline.
bool FontHasGlyphs(const juce::Font& inFont, const juce::String& inText)
{
    if (!AFont::getInstance()->IsAvailable(AWindow::kTitleFont))
        return false;
    // A text without any outline, such as an empty one, counts as missing too, so the button then
    // shows the cross.
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(inFont, inText, 0.0f, 0.0f);
    juce::Path outline;
    glyphs.createPath(outline);
    return !outline.isEmpty();
}

// The close button: its glyph, or a plain cross when its font has no such glyph (the product's
// title font may be missing), so that the window can always be seen to close.
class WindowCloseButton : public Button
{
public:
    explicit WindowCloseButton(const std::string& inName) : Button(inName, false) {}

    void Draw(juce::Graphics& inGraphics) override
    {
        const juce::String text = ToJuceString(GetText());
        if (FontHasGlyphs(GetFont(), text))
        {
            Button::Draw(inGraphics);
            return;
        }
        // The base button still paints everything but its text, which would otherwise show under
        // the cross. The display is switched back on because the next paint tests the font again.
        SetTextDisplay(false);
        Button::Draw(inGraphics);
        SetTextDisplay(true);
        const auto area = getLocalBounds().toFloat().reduced(static_cast<float>(getWidth()) * 0.3f);
        const float thickness = std::max(1.5f, static_cast<float>(getWidth()) * 0.06f);
        inGraphics.setColour(GetTextColour());
        inGraphics.drawLine({area.getTopLeft(), area.getBottomRight()}, thickness);
        inGraphics.drawLine({area.getBottomLeft(), area.getTopRight()}, thickness);
    }
};

} // namespace

AWindow::AWindow(const std::string& inName, const std::string& inTitle, int inTitleHeight, bool inShowCloseButton,
                 const ATopLevelComponentAttributes& inAttributes)
    : ATopLevelComponent(inName, inAttributes),
      mTitle(inTitle),
      mTitleHeight(inTitleHeight),
      mShowCloseButton(inShowCloseButton),
      mCloseButton(new WindowCloseButton(inName + "_Close"))
{
    // A title height of 60 gives a button of 50 by 50; below a title height of 50 the side stays
    // at 40.
    const int side = std::max(inTitleHeight - 10, 40);
    mCloseButton->setSize(side, side);
    mCloseButton->UpdateFontRatio(AFont::GetFont(kTitleFont));
    mCloseButton->SetText(kCloseGlyph);
    mCloseButton->SetTextColour(AColour::GetColour("window-title-text"));
    mCloseButton->SetBackgroundColour(AColour::GetColour("window-title-bg"));
    mCloseButton->setVisible(mShowCloseButton);
    addChildComponent(*mCloseButton, -1);
    mCloseButton->AddListener(this);
    SetBackgroundColour(AColour::GetColour("window-bg"));
}

AWindow::~AWindow()
{
    mCloseButton->RemoveListener(this);
    // A JUCE parent does not own its children, so the button must be deleted here if it was never
    // recorded. Once recorded it belongs to the child record, and deleting it here would free it
    // twice.
    if (!mCloseButtonRecorded)
        delete mCloseButton;
}

AWindowAttributes AWindow::GetWindowAttributes(rapidxml::xml_node<char>* inNode, DeclarativeUI::SShared& inShared)
{
    AWindowAttributes attributes;
    attributes.mTitle = xml_tools::GetRequiredAttributeValue(inNode, "window-title");
    attributes.mTitleHeight = ub::ToInt(
        widgetattributes::GetNumber("title-height", inNode, nullptr, inShared, 26.0, ub::kMaxExtent, -ub::kMaxExtent),
        "title-height");
    // Unlike the flags in GetTopLevelAttributes, this one is read with the shared constants.
    // Without the attribute the default of true stays.
    if (const auto* show = xml_tools::FindAttribute(inNode, "show-close-button"))
        attributes.mShowCloseButton = xml_tools::GetBoolAttributeWithConstants(show, inNode->name(), inShared.mConstants);
    attributes.mTopLevel = GetTopLevelAttributes(inNode);
    return attributes;
}

AWindow* AWindow::Create(rapidxml::xml_node<char>* inNode, const std::string& inName, DeclarativeUI::SShared& inShared)
{
    const AWindowAttributes attributes = GetWindowAttributes(inNode, inShared);
    return new AWindow(inName, attributes.mTitle, attributes.mTitleHeight, attributes.mShowCloseButton,
                       attributes.mTopLevel);
}

void AWindow::UpdateAfterChildrenLoading()
{
    ATopLevelComponent::UpdateAfterChildrenLoading();
    mCloseButton->setVisible(mShowCloseButton);
    // Only the point height comes from the window's own font; the typeface stays the one the
    // button already has.
    mCloseButton->UpdateFontRatio(mCloseButton->GetFont().withPointHeight(GetFont().getHeightInPoints()));
    mCloseButton->SetIgnoreAlphaOnHitTest(true);
    // The same gap is used above the button and to its right: a title height of 60 and a side of
    // 50 give 5, so the left edge lies at the window width minus 55.
    const int y = (mTitleHeight - mCloseButton->getHeight()) / 2;
    mCloseButton->setTopLeftPosition(getWidth() - mCloseButton->getWidth() - y, y);
    // A repeated call must not record the same pointer a second time, so it only renews the
    // recorded bounds.
    if (!mCloseButtonRecorded)
    {
        AddSmartChild(mCloseButton);
        mCloseButtonRecorded = true;
    }
    else
        UpdateChildRelativeBounds(mCloseButton, mCloseButton->getBounds());
    // A title 30 high in a window of 300 gives 0.1, so after a resize to 450 the bar is drawn 45
    // high.
    if (getHeight() > 0)
        mTitleRatio = static_cast<float>(mTitleHeight) / static_cast<float>(getHeight());
}

void AWindow::Draw(juce::Graphics& inGraphics)
{
    const float height = static_cast<float>(getHeight()) * mTitleRatio;
    const float width = static_cast<float>(getWidth());
    // The base paints first, since the title bar and separator have to lie on top of its
    // background.
    ATopLevelComponent::Draw(inGraphics);
    inGraphics.setColour(AColour::GetColour("window-title-bg"));
    inGraphics.fillRect(0, 0, getWidth(), static_cast<int>(height));
    inGraphics.setColour(AColour::GetColour("window-title-text-inactive"));
    inGraphics.fillRect(juce::Rectangle<float>(16.0f, height, width - 32.0f, 1.0f));
    inGraphics.setColour(AColour::GetColour("window-title-text"));
    inGraphics.setFont(GetFont());
    inGraphics.drawText(ToJuceString(mTitle), 0, 0, getWidth(), static_cast<int>(height),
                        juce::Justification(36), false);
}

void AWindow::onSmartComponentClicked(DeclarativeUI::SmartComponent* inSender, const juce::MouseEvent& inEvent)
{
    // The close button works whatever mCloseOnClick says; that flag matters only for the backdrop,
    // which the base handles.
    if (inSender == mCloseButton)
    {
        CloseComponent({});
        return;
    }
    ATopLevelComponent::onSmartComponentClicked(inSender, inEvent);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
