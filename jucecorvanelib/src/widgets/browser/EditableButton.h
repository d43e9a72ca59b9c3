#pragma once

#include "jucecorvanelib/src/DeclarativeUI/MouseEnterGroup.h"
#include "jucecorvanelib/src/widgets/controls/ComponentFlasher.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/TextBox.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace Corvane {
namespace JuceCorvaneLib {

// A toggle button whose label can be typed over in place: a hidden text box is laid over the
// label while the user edits, and Return makes the typed text the label. It may carry a delete and
// an edit icon, shown while the mouse is over the button, and a small grey text at its right end
// that can flash. Long labels can be shortened in the middle; the button can be a drag source.
//
// The label: GetText() answers the full text (what the painted box reports), GetShownText() the
// label as painted.
class EditableButton : public Button, public MouseEnterGroup, public juce::TextEditor::Listener
{
public:
    static constexpr const char* kXmlType = "editablebutton";
    // Glyphs of the product's icon font.
    static constexpr const char* kDeleteGlyph = "\xEE\xA4\x85"; // U+E905
    static constexpr const char* kEditGlyph = "\xEE\xA4\x87";   // U+E907
    // The delete and edit glyphs' height, as a share of their square's side.
    static constexpr float kIconGlyphShare = 0.8f;
    // One built-in label too long for a button, shown in its short form.
    static constexpr const char* kLongInstrumentName = "Tolva-Pre Vintage Preamp";
    static constexpr const char* kShortInstrumentName = "Tolva-Pre";
    static constexpr int kDefaultMaxLength = 32;

    EditableButton(const std::string& inName, bool inEditOnClick);
    ~EditableButton() override;

    // "editablebutton": the Button toggle attributes, "editable" and "respect-text-display" (0/1,
    // on the element or its predefined style; other texts are refused).
    static EditableButton* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                  DeclarativeUI::SShared& inShared);

    void SetEditable(bool inEditable);
    bool IsEditOnClick() const { return mEditOnClick; }
    void SetInputRestrictions(int inMaxLength, const std::string& inAllowedCharacters);
    // Labels longer than that many characters show their start, "..." and their last 4
    // characters; 0 (or a limit below 5, too small to shorten) shows them whole.
    void SetMaxDisplayChars(int inMaxChars) { mMaxDisplayChars = inMaxChars; }
    void SetDraggable(bool inDraggable, const std::string& inDescription);
    void SetRespectTextDisplay(bool inRespect) { mRespectTextDisplay = inRespect; }
    void SetKeepToggledAfterEdit(bool inKeep) { mKeepToggledAfterEdit = inKeep; }

    void AddDeleteButton();
    void AddEditButton();
    void AddOptionalText(const std::string& inText);
    // Back to a plain entry: no icons, no optional text.
    void RemoveIconsAndOptionalText();
    void SetOptionalText(const std::string& inText);
    std::string GetOptionalText() const;
    Button* GetDeleteButton() const { return mDeleteButton.get(); }
    Button* GetEditButton() const { return mEditButton.get(); }
    ComponentFlasher* GetFlasher() const { return mFlasher.get(); }
    TextBox& GetEditor() { return Editor(); }
    bool IsEditing() const { return mEditor && mEditor->isVisible(); }
    bool IsDragging() const { return mDragging; }

    void BeginEdit();
    void EndEdit();
    void ApplyEditorLook();

    void SetText(const std::string& inText) override;
    const std::string& GetText() const override;
    const std::string& GetShownText() const { return ADrawable::GetText(); }

    void mouseExit(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void UpdateAfterChildrenLoading() override;
    void OnResized() override;
    void UpdateFontRatio(const juce::Font& inFont) override;

    void textEditorReturnKeyPressed(juce::TextEditor& inEditor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& inEditor) override;
    void textEditorFocusLost(juce::TextEditor& inEditor) override;

    // The middle shortening of labels, by characters (never inside one).
    static std::string ShortenMiddle(const std::string& inText, int inMaxChars);

protected:
    template <class T>
    static T* CreateOf(rapidxml::xml_node<char>* inNode, const std::string& inTitle, DeclarativeUI::SShared& inShared);

    void OnMouseEnterGroup() override;
    void OnMouseExitGroup() override;

private:
    // The label as it is painted for that text, and the full text kept with a limit.
    std::string ShownFor(const std::string& inText);
    std::unique_ptr<Button> MakeIconButton(const std::string& inSuffix, const char* inGlyph);
    void ShowIconButtons(bool inShown);
    // The label without the text-changed signals.
    void SetLabelQuietly(const std::string& inText);
    // The text box is made when first needed: each JUCE text editor asks the X server for the
    // pointer when it is made and again when it goes, and lists hold hundreds of these buttons.
    TextBox& Editor();
    void ApplyStoredLook(TextBox& ioEditor) const;

    bool mEditOnClick;
    bool mRespectTextDisplay = false;
    bool mKeepToggledAfterEdit = false;
    int mMaxDisplayChars = 0;
    std::string mFullText;
    bool mInSetText = false;
    bool mEnding = false;
    bool mDraggable = false;
    bool mDragging = false;
    std::string mDragDescription;
    // What the text box takes when it is made: its input restrictions and the look last applied.
    struct SEditorLook
    {
        juce::Colour mHighlight;
        juce::Colour mHighlightedText;
        juce::Colour mFocusedBorder;
        juce::Colour mBackground;
        juce::Colour mText;
    };
    std::optional<std::pair<int, std::string>> mInputRestrictions;
    std::optional<SEditorLook> mEditorLook;
    std::optional<juce::Font> mEditorFont;
    std::unique_ptr<TextBox> mEditor;
    std::unique_ptr<Button> mDeleteButton;
    std::unique_ptr<Button> mEditButton;
    std::unique_ptr<TextBox> mOptionalText;
    std::unique_ptr<ComponentFlasher> mFlasher;
};

// The filter panels' item: an editable button with a bevelled border.
class FilterItem : public EditableButton
{
public:
    static constexpr const char* kXmlType = "filteritem";
    using EditableButton::EditableButton;

    static FilterItem* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                              DeclarativeUI::SShared& inShared);

    void Draw(juce::Graphics& inGraphics) override;
    // Drawn only while enabled: the top edge in the first colour, the bottom edge in the second,
    // the sides dark, the corners shading between them. The swap flag is not used.
    void PaintBevelBorder(juce::Graphics& inGraphics, juce::Colour inFirst, juce::Colour inSecond, bool inSwap,
                          float inX, float inY, float inWidth, float inHeight, float inCornerSize) override;

    static constexpr juce::uint32 kBevelSideColour = 0xFF1E1E23;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
