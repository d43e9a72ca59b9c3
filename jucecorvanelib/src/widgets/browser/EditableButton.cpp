/*
 * Implements a button whose label can be edited in place, with optional icon buttons, a secondary
 * text and dragging. A mouse-up opens the text box through BeginEdit; return, escape and focus
 * loss close it through EndEdit, and differ in what becomes of the typed text. The box is built on
 * first need, so its look, font and input limits are stored in the button and applied both to an
 * existing box and to a later one. The shown label may be an abbreviation, so setting and reading
 * the text translate between the two forms. The filter item adds a two-coloured border.
 */
#include "jucecorvanelib/src/widgets/browser/EditableButton.h"

#include "basictools/HeaderConstants.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/JuceText.h"

#include <algorithm>

namespace Corvane {
namespace JuceCorvaneLib {

namespace ub = DeclarativeUI::UIBuilderUtils;

namespace {

// Means "no colour". FilterItem::Draw compares with this exact value, so another fully transparent
// colour, such as transparent black, would count as a real one.
const juce::Colour kNone = juce::Colours::transparentWhite;
constexpr int kOptionalTextGrey = 128;

bool ReadFlag(const char* inName, rapidxml::xml_node<char>* inNode, rapidxml::xml_node<char>* inStyle)
{
    // A missing attribute reads as false; a present one is parsed, so its value decides and not
    // its presence.
    const xml_tools::XmlAttribute* attribute = ub::GetAttribute(inName, inNode, inStyle);
    return attribute && xml_tools::StringToBool(attribute->value(), inNode->name(), inName);
}

} // namespace

EditableButton::EditableButton(const std::string& inName, bool inEditOnClick)
    : Button(inName, true), MouseEnterGroup(static_cast<juce::Component&>(*this)), mEditOnClick(inEditOnClick)
{
}

EditableButton::~EditableButton()
{
    // The box is a member and outlives this body. Without the removal, a callback during its
    // destruction would reach a half-destroyed button.
    if (mEditor)
        mEditor->RemoveEditorListener(this);
}

// Builds the box on the first call. Code that only wants to update an existing box tests mEditor
// instead, so that it does not create one needlessly.
TextBox& EditableButton::Editor()
{
    if (mEditor)
        return *mEditor;
    mEditor = std::make_unique<TextBox>(getName().toStdString() + "_textEditor", TextBox::STextBoxAttribute{});
    // The box's own key handling runs from ours, first, so that it always precedes the button's.
    mEditor->RemoveEditorListener(mEditor.get());
    mEditor->AddEditorListener(this);
    mEditor->SetEditable(mEditOnClick);
    if (mInputRestrictions)
        mEditor->SetInputRestrictions(mInputRestrictions->first, mInputRestrictions->second);
    // Catches up with the look and font stored while there was no box.
    ApplyStoredLook(*mEditor);
    mEditor->setEnabled(false);
    mEditor->setVisible(false);
    // Under the icons and the optional text, as the button's first child.
    addChildComponent(*mEditor, 0);
    mEditor->setBounds(GetTextX(), 0, getWidth() - GetTextX(), getHeight());
    return *mEditor;
}

template <class T>
T* EditableButton::CreateOf(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                            DeclarativeUI::SShared& inShared)
{
    const ButtonToggleAttributes toggle = GetToggleAttribute(inNode, inShared);
    rapidxml::xml_node<char>* style = ub::GetNodeStyle(inNode, inShared);
    const bool editable = ReadFlag("editable", inNode, style);
    const bool respectTextDisplay = ReadFlag("respect-text-display", inNode, style);
    // Owned here until the release, so a setter that throws does not leak the button. T needs a
    // constructor taking a title and the editable flag.
    auto button = std::make_unique<T>(inTitle, editable);
    button->SetToggleAttributes(toggle);
    button->SetEditable(editable);
    button->SetRespectTextDisplay(respectTextDisplay);
    button->ApplyEditorLook();
    button->SetBorderColour(kNone);
    button->SetInputRestrictions(kDefaultMaxLength, valid_chars);
    return button.release();
}

EditableButton* EditableButton::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                       DeclarativeUI::SShared& inShared)
{
    return CreateOf<EditableButton>(inNode, inTitle, inShared);
}

FilterItem* FilterItem::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                               DeclarativeUI::SShared& inShared)
{
    return CreateOf<FilterItem>(inNode, inTitle, inShared);
}

void EditableButton::SetEditable(bool inEditable)
{
    mEditOnClick = inEditable;
    if (mEditor)
        mEditor->SetEditable(inEditable);
    // Switching editing off in the middle of an edit closes the box and drops what was typed,
    // since EndEdit does not copy it to the label.
    if (!inEditable && IsEditing())
        EndEdit();
}

void EditableButton::SetInputRestrictions(int inMaxLength, const std::string& inAllowedCharacters)
{
    // Kept even when a box exists; without one, Editor() applies the limits when it builds it.
    mInputRestrictions.emplace(inMaxLength, inAllowedCharacters);
    if (mEditor)
        mEditor->SetInputRestrictions(inMaxLength, inAllowedCharacters);
}

void EditableButton::SetDraggable(bool inDraggable, const std::string& inDescription)
{
    mDraggable = inDraggable;
    mDragDescription = inDescription;
}

std::string EditableButton::ShortenMiddle(const std::string& inText, int inMaxChars)
{
    constexpr int kTail = 4;
    // Decoded first so that lengths count characters, not UTF-8 bytes, and a cut cannot split a
    // character.
    const juce::String text = juce::String::fromUTF8(inText.data(), static_cast<int>(inText.size()));
    const int length = text.length();
    if (inMaxChars <= kTail || length <= inMaxChars)
        return inText;
    // The limit covers the kept characters, not the dots. "Grand Piano Bright" has 18 characters;
    // with a limit of 12 the first 8 and the last 4 remain, giving "Grand Pi...ight".
    return (text.substring(0, inMaxChars - kTail) + "..." + text.substring(length - kTail)).toStdString();
}

std::string EditableButton::ShownFor(const std::string& inText)
{
    // With a limit set, this also records the full text, which GetText returns later. Without one
    // only the long instrument name is replaced, and GetText can reverse that from the label
    // alone, so nothing is stored.
    if (mMaxDisplayChars > 0)
    {
        mFullText = inText;
        return ShortenMiddle(inText, mMaxDisplayChars);
    }
    return inText == kLongInstrumentName ? kShortInstrumentName : inText;
}

void EditableButton::SetText(const std::string& inText)
{
    const std::string shown = ShownFor(inText);
    // While this is set, GetText returns the shown text, so that Button::SetText does not compare
    // or use the long form while it stores the short one. It is cleared on an exception too, or
    // GetText would go on returning the abbreviation.
    mInSetText = true;
    try
    {
        Button::SetText(shown);
    }
    catch (...)
    {
        mInSetText = false;
        throw;
    }
    mInSetText = false;
}

void EditableButton::SetLabelQuietly(const std::string& inText)
{
    // Goes straight to ADrawable and so bypasses whatever Button::SetText does beyond that. The
    // abbreviation and the stored full text are still kept up to date.
    ADrawable::SetText(ShownFor(inText));
}

const std::string& EditableButton::GetText() const
{
    // Static because the method returns a reference; a local string would be gone by the time the
    // caller reads it.
    static const std::string longName = kLongInstrumentName;
    const std::string& shown = ADrawable::GetText();
    if (mInSetText)
        return shown;
    if (mMaxDisplayChars > 0)
        return mFullText;
    return shown == kShortInstrumentName ? longName : shown;
}

void EditableButton::BeginEdit()
{
    // Hides the label so that it does not show together with the box, unless the button was told
    // to respect the text display.
    if (!mRespectTextDisplay)
        SetTextDisplay(false);
    TextBox& editor = Editor();
    editor.setEnabled(true);
    editor.setVisible(true);
    editor.setBounds(GetTextX(), 0, getWidth() - GetTextX(), getHeight());
    editor.SetFocusedLook(true);
    repaint();
}

void EditableButton::EndEdit()
{
    // Hiding the focused editor takes its focus away: that focus loss is this end, not a new one.
    const bool wasEnding = mEnding;
    // The former value is put back at the end, so an EndEdit nested inside another one does not
    // clear the flag too early.
    mEnding = true;
    if (!mRespectTextDisplay)
        SetTextDisplay(true);
    else if (!IsTextDisplayed())
        SetLabelQuietly({});
    if (mEditor)
    {
        mEditor->setEnabled(false);
        mEditor->setVisible(false);
        // Empties the box, so a caller that wants the typed text has to read it before calling
        // EndEdit.
        mEditor->SetText({});
        mEditor->SetFocusedLook(false);
    }
    mEnding = wasEnding;
    OnResized();
    repaint();
}

void EditableButton::textEditorReturnKeyPressed(juce::TextEditor& inEditor)
{
    Editor().textEditorReturnKeyPressed(inEditor);
    widgetlog::Guarded(getName().toStdString(), "textEditorReturnKeyPressed", [this] {
        // A listener of the editor that ended the edit has set the label itself.
        if (IsEditing())
        {
            // Read before EndEdit, which clears the box.
            SetText(Editor().GetEditorText());
            EndEdit();
        }
        // Runs even when a listener has already ended the edit, so the toggle state is settled
        // either way.
        SetToggleState(mKeepToggledAfterEdit);
    });
}

void EditableButton::textEditorEscapeKeyPressed(juce::TextEditor& inEditor)
{
    // The second test stops the calls that closing the box causes itself: EndEdit would otherwise
    // be entered again from within.
    if (!IsEditing() || mEnding)
        return;
    Editor().textEditorEscapeKeyPressed(inEditor);
    widgetlog::Guarded(getName().toStdString(), "textEditorEscapeKeyPressed", [this] {
        // Takes what the box holds after its own escape handling has run, and sets it without
        // going through SetText.
        SetLabelQuietly(Editor().GetEditorText());
        EndEdit();
        SetToggleState(false);
    });
}

void EditableButton::textEditorFocusLost(juce::TextEditor& inEditor)
{
    if (!IsEditing() || mEnding)
        return;
    Editor().textEditorFocusLost(inEditor);
    widgetlog::Guarded(getName().toStdString(), "textEditorFocusLost", [this] {
        // Unlike return and escape, this does not copy the box's text to the label.
        EndEdit();
        SetToggleState(false);
    });
}

void EditableButton::mouseUp(const juce::MouseEvent& inEvent)
{
    // The release that ends a drag is neither a click nor a request to edit. Clearing the flag
    // here makes the next press start afresh.
    if (mDraggable && mDragging)
    {
        mDragging = false;
        return;
    }
    Button::mouseUp(inEvent);
    if (mEditOnClick)
        widgetlog::Guarded(getName().toStdString(), "mouseUp", [this] { BeginEdit(); });
}

void EditableButton::mouseDrag(const juce::MouseEvent& inEvent)
{
    Button::mouseDrag(inEvent);
    widgetlog::Guarded(getName().toStdString(), "mouseDrag", [&] {
        // The flag allows one drag per press, and a press that has not moved by a whole pixel
        // remains a click.
        if (mDragging || !mDraggable || inEvent.getDistanceFromDragStart() < 1)
            return;
        auto* container = juce::DragAndDropContainer::findParentDragContainerFor(this);
        // Leaves mDragging false, so without a container the release still works as a normal
        // click.
        if (!container)
            return;
        mDragging = true;
        // An empty image makes JUCE use a snapshot of this component. The final false keeps the
        // drag from leaving for other windows.
        container->startDragging(ToJuceString(mDragDescription), this, juce::ScaledImage(), false);
    });
}

void EditableButton::mouseExit(const juce::MouseEvent& inEvent)
{
    // Replaces the button's: within the group the text keeps its state's colour.
    widgetlog::Guarded(getName().toStdString(), "mouseExit", [this] {
        // Leaving the group as a whole is dealt with in OnMouseExitGroup.
        if (!IsMouseInGroup())
            return;
        ApplyTextColour(mToggleState);
        repaint();
    });
    SmartComponent::mouseExit(inEvent);
}

void EditableButton::OnMouseEnterGroup()
{
    // Without icon buttons there is nothing to reveal, and the background is left as it is.
    if (!mDeleteButton && !mEditButton)
        return;
    // A toggled button keeps its on colour under the pointer; only an untoggled one takes the
    // hover colour.
    SetBackgroundColour(mToggleState ? mBackgroundOn : GetHoverColour());
    ShowIconButtons(true);
    repaint();
}

void EditableButton::OnMouseExitGroup()
{
    // Mirrors OnMouseEnterGroup: the background is put back only where entering could have changed
    // it.
    if (mDeleteButton || mEditButton)
    {
        SetBackgroundColour(mToggleState ? mBackgroundOn : mBackgroundOff);
        ApplyTextColour(mToggleState);
        ShowIconButtons(false);
    }
    ApplyTextColour(mToggleState);
    repaint();
}

void EditableButton::ShowIconButtons(bool inShown)
{
    // Either button may be absent, so each pointer is tested.
    for (Button* icon : {mDeleteButton.get(), mEditButton.get()})
        if (icon)
            icon->setVisible(inShown);
}

// The caller must keep the returned pointer: adding the icon as a child gives this component no
// ownership of it.
std::unique_ptr<Button> EditableButton::MakeIconButton(const std::string& inSuffix, const char* inGlyph)
{
    auto icon = std::make_unique<Button>(getName().toStdString() + inSuffix, false);
    ButtonIconAttributes attributes;
    attributes.mIconText = inGlyph;
    attributes.mIconFontName = mIconFontName;
    // A share of the icon's own width (which follows the row's height): the row's size is a
    // share of the row's width, far too small or large for a glyph in a square of the height.
    attributes.mIconFontSize = kIconGlyphShare;
    attributes.mMarginBefore = mMarginBefore;
    attributes.mMarginAfter = mMarginAfter;
    attributes.mVerticalIcon = mVerticalIcon;
    attributes.mTextBeforeIcon = mTextBeforeIcon;
    attributes.mMarginsRelative = mMarginsRelative;
    icon->SetIconAttributes(attributes);
    // Transparent, so that the icon does not repaint on mouse activity.
    icon->SetHoverColour(kNone);
    icon->setRepaintsOnMouseActivity(false);
    icon->SetStateBackgrounds(kNone, kNone);
    // Drawn in the button's hover text colour (it shows while the pointer is on the button), or
    // its text colour when it has none.
    icon->SetStateTextColours(mTextColourOn, mTextColourHover.isTransparent() ? mTextColourOff : mTextColourHover);
    icon->SetTextColourHover(mTextColourOn);
    icon->SetIgnoreAlphaOnHitTest(true);
    addChildComponent(*icon);
    // Made while the pointer is on the button already (a playlist just named there): shown now,
    // as the pointer's coming would show it.
    icon->setVisible(IsMouseInGroup());
    return icon;
}

void EditableButton::AddDeleteButton()
{
    // A second call keeps the existing button and merely repeats the layout.
    if (!mDeleteButton)
        mDeleteButton = MakeIconButton(" delete", kDeleteGlyph);
    // A new icon has empty bounds until the layout places it.
    OnResized();
}

void EditableButton::AddEditButton()
{
    if (!mEditButton)
        mEditButton = MakeIconButton(" edit", kEditGlyph);
    OnResized();
}

void EditableButton::AddOptionalText(const std::string& inText)
{
    if (mOptionalText)
    {
        SetOptionalText(inText);
        return;
    }
    mOptionalText = std::make_unique<TextBox>(getName().toStdString() + "_optionalText", TextBox::STextBoxAttribute{});
    mOptionalText->SetText(inText);
    mOptionalText->SetIgnoreAlphaOnHitTest(true);
    mOptionalText->setMouseClickGrabsKeyboardFocus(false);
    // Lets clicks on the text fall through to the button beneath it.
    mOptionalText->setInterceptsMouseClicks(false, false);
    mOptionalText->UpdateFontRatio(GetFont());
    mOptionalText->SetBackgroundColour(kNone);
    mOptionalText->SetTextColour(juce::Colour::fromRGB(kOptionalTextGrey, kOptionalTextGrey, kOptionalTextGrey));
    addAndMakeVisible(*mOptionalText);
    mFlasher = std::make_unique<ComponentFlasher>("flash-box-opt-" + getName().toStdString(),
                                                  ComponentFlasherAttributes(20, 200, 600));
    // The flasher is given a plain pointer to the text box, so it must not outlive it.
    mFlasher->AddComponent(mOptionalText.get(), ComponentFlasher::TextColor, mTextColourOn);
    OnResized();
}

void EditableButton::RemoveIconsAndOptionalText()
{
    // Goes first because it refers to the optional text, which is destroyed next.
    mFlasher.reset();
    mOptionalText.reset();
    mDeleteButton.reset();
    mEditButton.reset();
    OnResized();
}

void EditableButton::SetOptionalText(const std::string& inText)
{
    if (mOptionalText)
        mOptionalText->SetText(inText);
}

std::string EditableButton::GetOptionalText() const
{
    return mOptionalText ? mOptionalText->GetCommittedText() : std::string();
}

void EditableButton::ApplyEditorLook()
{
    // A copy of the colours as they are now. Later colour changes reach the box only when this is
    // called again.
    mEditorLook = SEditorLook{mBackgroundOn, mTextColourOn, mTextColourOff, mBackgroundOff, GetTextColour()};
    mEditorFont = GetFont();
    if (mEditor)
        ApplyStoredLook(*mEditor);
    OnResized();
}

void EditableButton::ApplyStoredLook(TextBox& ioEditor) const
{
    // With nothing stored yet, the box keeps the look it was built with.
    if (mEditorLook)
    {
        ioEditor.SetHighlightColour(mEditorLook->mHighlight);
        ioEditor.SetHighlightedTextColour(mEditorLook->mHighlightedText);
        ioEditor.SetFocusedBorderColour(mEditorLook->mFocusedBorder);
    }
    // The font before the text colour, which sets the box's text again in the current font.
    if (mEditorFont)
        ioEditor.UpdateFontRatio(*mEditorFont);
    if (mEditorLook)
    {
        ioEditor.SetBackgroundColour(mEditorLook->mBackground);
        ioEditor.SetTextColour(mEditorLook->mText);
    }
}

void EditableButton::UpdateAfterChildrenLoading()
{
    Button::UpdateAfterChildrenLoading();
    // Runs after the base class has finished its own step, so the copy includes any colours and
    // font set there.
    ApplyEditorLook();
}

void EditableButton::UpdateFontRatio(const juce::Font& inFont)
{
    Button::UpdateFontRatio(inFont);
    // Remembered for a box that is built later.
    mEditorFont = inFont;
    if (mEditor)
        mEditor->UpdateFontRatio(inFont);
}

void EditableButton::OnResized()
{
    Button::OnResized();
    const int width = getWidth();
    const int height = getHeight();
    if (mEditor)
        mEditor->setBounds(GetTextX(), 0, width - GetTextX(), height);
    // For a button 300 wide and 40 high, size is 30, margin 5 and step 35. The delete icon starts
    // at x 265, the edit icon at 230, and the optional text covers 160 to 220. The places are
    // fixed: the edit icon does not move up when there is no delete icon.
    const int size = (3 * height) / 4;
    const int margin = (height - size) / 2;
    const int step = size + margin;
    if (mDeleteButton)
        mDeleteButton->setBounds(width - step, margin, size, size);
    if (mEditButton)
        mEditButton->setBounds(width - 2 * step, margin, size, size);
    if (mOptionalText)
        mOptionalText->setBounds(width - 4 * step, margin, 2 * size, size);
    repaint();
}

void FilterItem::Draw(juce::Graphics& inGraphics)
{
    EditableButton::Draw(inGraphics);
    // Painted after the base class so that it lies on top of the normal border.
    if (HasBorder() && mGradientOutlineColour != kNone)
        PaintBevelBorder(inGraphics, mBorderColour, mGradientOutlineColour, false, 0.0f, 0.0f,
                         static_cast<float>(getWidth()), static_cast<float>(getHeight()), GetCornerSize());
}

// The unnamed flag is ignored. The top edge takes inFirst, the bottom edge inSecond and the sides
// a fixed colour, with the corners blending between them.
void FilterItem::PaintBevelBorder(juce::Graphics& inGraphics, juce::Colour inFirst, juce::Colour inSecond, bool,
                                  float inX, float inY, float inWidth, float inHeight, float inCornerSize)
{
    if (!isEnabled())
        return;
    const juce::Colour side(kBevelSideColour);
    const juce::PathStrokeType stroke(1.0f);
    // Half a pixel inwards puts the one-pixel lines on pixel centres: a width of 100 runs from 0.5
    // to 99.5.
    const float x = inX + 0.5f;
    const float y = inY + 0.5f;
    const float right = x + inWidth - 1.0f;
    const float bottom = y + inHeight - 1.0f;
    // Half a pixel less than the corner size, to match the inset, and at most half of either side,
    // so that corners cannot overlap. A 100 by 20 box with corner size 12 gets 9.5; corner size 0
    // gives 0 and no curves are drawn.
    const float r = std::max(0.0f, std::min({(inWidth - 1.0f) / 2.0f, (inHeight - 1.0f) / 2.0f, inCornerSize - 0.5f}));
    // Control points as the painted box's own rounded outline.
    const float c = 0.45f * r;

    inGraphics.setColour(inFirst);
    inGraphics.drawLine(x + r, y, right - r, y, 1.0f);
    inGraphics.setColour(inSecond);
    inGraphics.drawLine(x + r, bottom, right - r, bottom, 1.0f);
    if (r > 0.0f)
    {
        juce::Path top;
        top.startNewSubPath(x, y + r);
        top.cubicTo(x, y + c, x + c, y, x + r, y);
        // A new sub-path keeps the two corners apart; otherwise a curve would run on from the left
        // corner.
        top.startNewSubPath(right - r, y);
        top.cubicTo(right - c, y, right, y + c, right, y + r);
        // Fades from the top colour to the side colour over the height of the corner, so each end
        // matches the line it meets. The test for r also avoids a gradient of zero length.
        inGraphics.setGradientFill(juce::ColourGradient(inFirst, x, y, side, x, y + r, false));
        inGraphics.strokePath(top, stroke);
    }
    inGraphics.setColour(side);
    inGraphics.drawLine(right, y + r, right, bottom - r, 1.0f);
    inGraphics.drawLine(x, y + r, x, bottom - r, 1.0f);
    if (r > 0.0f)
    {
        juce::Path lower;
        lower.startNewSubPath(right, bottom - r);
        lower.cubicTo(right, bottom - c, right - c, bottom, right - r, bottom);
        lower.startNewSubPath(x + r, bottom);
        lower.cubicTo(x + c, bottom, x, bottom - c, x, bottom - r);
        // The reverse of the upper corners: side colour where the curve leaves the side, inSecond
        // where it meets the bottom line.
        inGraphics.setGradientFill(juce::ColourGradient(side, x, bottom - r, inSecond, x, bottom, false));
        inGraphics.strokePath(lower, stroke);
    }
}

} // namespace JuceCorvaneLib
} // namespace Corvane
