#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

class TextBox;

// Ends the editing of its box on a mouse press anywhere else on the desktop.
class GlobalMouseHandler : public juce::MouseListener
{
public:
    explicit GlobalMouseHandler(TextBox* inOwner);
    ~GlobalMouseHandler() override;
    GlobalMouseHandler(const GlobalMouseHandler&) = delete;
    GlobalMouseHandler& operator=(const GlobalMouseHandler&) = delete;

    void mouseDown(const juce::MouseEvent& inEvent) override;

private:
    TextBox* mOwner;
};

// Drops forbidden characters and keeps the field within its maximum length (0 = none).
class RemoveCharactersFilter : public juce::TextEditor::InputFilter
{
public:
    RemoveCharactersFilter(const juce::String& inForbidden, int inMaxLength)
        : mForbidden(inForbidden), mMaxLength(inMaxLength)
    {
    }

    juce::String filterNewText(juce::TextEditor& inEditor, const juce::String& inNewInput) override;

private:
    juce::String mForbidden;
    int mMaxLength;
};

// A text field: an inner juce::TextEditor shows and edits the text, the box keeps the committed
// text (its drawable text) and restricts input by data type. Editing ends with Return, Escape, a
// click elsewhere or focus loss.
//
// Signals: "ReturnKeyPressed", "EscapeKeyPressed", "SetEllipsized", "SetNotEllipsized" and the
// built-in "TextChanged". Slots: "SetTextBoxText" (text), "SetEditable" (int), "OpenEditor" (int).
class TextBox : public DeclarativeUI::SmartComponent, public juce::TextEditor::Listener
{
public:
    enum EDataType : std::int32_t
    {
        kString = 0,
        kFilename,
        kLimitedString,
        kDec,
        kHex
    };

    struct STextBoxAttribute
    {
        EDataType mDataType = kString;
        bool mEditable = false;
        bool mShowScrollbar = false;
        bool mMultiline = false;
        bool mReturnStartsNewLine = false;
        bool mImmediateTextUpdate = true;
        char mPasswordChar = 0;
        std::int32_t mMaxLength = 0;
        juce::Colour mHighlightColour = juce::Colours::transparentWhite;
        juce::Colour mHighlightedTextColour = juce::Colours::transparentWhite;
        juce::Colour mFocusedBorderColour = juce::Colours::transparentWhite;
        std::string mEmptyText;
        std::uint32_t mDiscreteOffset = 0;
        bool mEllipsize = false;
    };

    static constexpr const char* kFilenameForbidden = "\\/:*?\"<>|";
    // The characters allowed in user-given names.
    static const std::string kLimitedAllowed;

    TextBox(const std::string& inName, const STextBoxAttribute& inAttributes);
    ~TextBox() override;

    // "textbox" and "data_message_textbox"; the parameter-bound box when the element has "param".
    static TextBox* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle, DeclarativeUI::SShared& inShared);
    static STextBoxAttribute GetTextBoxAttribute(rapidxml::xml_node<char>* inNode, DeclarativeUI::SShared& inShared);

    void SetText(const std::string& inText) override;
    // What the editor holds now, uncommitted typing included.
    std::string GetEditorText() const { return mEditor.getText().toStdString(); }
    // The last committed text.
    const std::string& GetCommittedText() const { return ADrawable::GetText(); }
    void SetEditable(bool inEditable);
    bool IsEditable() const { return mEditable; }
    void SetFocusedLook(bool inFocused);
    void SetEmptyText(const std::string& inText);
    void SetInputRestrictions(int inMaxLength, const std::string& inAllowedCharacters);
    void SetHighlightColour(juce::Colour inColour);
    void SetHighlightedTextColour(juce::Colour inColour);
    void SetFocusedBorderColour(juce::Colour inColour) { mFocusedBorderColour = inColour; }
    void SetMultiline(bool inMultiline, bool inReturnStartsNewLine);
    void AddEditorListener(juce::TextEditor::Listener* inListener) { mEditor.addListener(inListener); }
    void RemoveEditorListener(juce::TextEditor::Listener* inListener) { mEditor.removeListener(inListener); }
    // True when the ellipsized state changed.
    bool UpdateEllipsizedState();
    bool IsEllipsized() const { return mIsEllipsized; }
    // The "ellipsize" setting: long texts end in "..." instead of scrolling.
    bool Ellipsizes() const { return mEllipsize; }
    bool HasEditorFocus() const { return mEditor.hasKeyboardFocus(true); }
    void NotifyTextValidated(bool inValidated);
    std::string FilterInputText(const std::string& inText);
    // Ends editing after a press elsewhere (the global mouse listener's call).
    void OnMouseDownAnywhere(const juce::MouseEvent& inEvent);

    juce::TextEditor& GetEditor() { return mEditor; }
    EDataType GetDataType() const { return mDataType; }
    juce::Colour GetNormalBorderColour() const { return mNormalBorderColour; }
    juce::Colour GetCurrentBorderColour() const { return mBorderColour; }

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    void mouseWheelMove(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails& inWheel) override;
    void enablementChanged() override;
    void focusGained(juce::Component::FocusChangeType inCause) override;
    void focusOfChildComponentChanged(juce::Component::FocusChangeType inCause) override;
    void UpdateAfterChildrenLoading() override;
    void OnResized() override;
    void SetTextColour(juce::Colour inColour) override;
    void UpdateFontRatio(const juce::Font& inFont) override;

    void textEditorTextChanged(juce::TextEditor& inEditor) override;
    void textEditorReturnKeyPressed(juce::TextEditor& inEditor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& inEditor) override;
    void textEditorFocusLost(juce::TextEditor& inEditor) override;

    virtual void NotifyTextChanged();

    bool mManageFocus = true;

protected:
    void ApplyText(const std::string& inText);
    void ApplyEditorText() { ApplyText(GetEditorText()); }
    void SetEditingLook(bool inOn);
    void FocusStep();
    // The border back to normal, then the focus step when the box manages focus.
    void EndEditingLook();
    // Runs a JUCE callback's body; failures are logged.
    void Guard(const char* inWhat, const std::function<void()>& inBody);

    EDataType mDataType;
    juce::TextEditor mEditor;
    bool mEditable = false;
    bool mShowScrollbar = false;
    bool mWheelGuard = false;
    std::string mEmptyText;
    bool mImmediateTextUpdate = true;
    std::uint32_t mDiscreteOffset = 0;
    bool mEllipsize = false;
    bool mIsEllipsized = false;
    juce::Colour mFocusedBorderColour = juce::Colours::transparentWhite;
    juce::Colour mNormalBorderColour = juce::Colours::transparentWhite;
    juce::Colour mNormalBackgroundColour;
    GlobalMouseHandler mMouseHandler;
};

// A text box bound to one parameter: a data parameter shown as text or as a 32-bit number, or a
// discrete parameter shown as its step plus an offset. Commits write the parameter.
class TextBoxControlled : public TextBox, public DeclarativeUI::IViewControlled
{
public:
    // Throws for a parameter that is neither data nor discrete, and for a discrete parameter
    // with a data type other than "dec" or "hex".
    TextBoxControlled(const std::string& inName, const STextBoxAttribute& inAttributes, std::uint32_t inParamId,
                      DeclarativeUI::IParameterControllerGenerator* inGenerator);
    ~TextBoxControlled() override;

    void NotifyTextChanged() override;
    void ParameterChanged(std::uint32_t inParamId) override;

    // The bytes to write for a committed text, and the text to show for the bytes.
    std::string EncodeText(const std::string& inText, EDataType inType);
    std::string DecodeText(const std::string& inData, EDataType inType);

private:
    // Shows the parameter's text unless the box shows it already.
    void ShowParameterText();
};

} // namespace JuceCorvaneLib
} // namespace Corvane
