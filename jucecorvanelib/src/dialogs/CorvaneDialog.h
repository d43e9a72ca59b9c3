#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

// The framework's dialog: a description at the top, a column of labelled text editors and a row
// of buttons at the bottom, shown in a window of its own. When it closes it copies its editors'
// texts into a map that GetAttributeValue reads.
//
// ShowModal never runs a nested loop: it puts the window in the modal state and returns; the
// answer (the index of the button whose callback returned true, -1 for the close button, 0 when
// the window went otherwise) arrives later through the callback, after the values were collected.
// A caller therefore keeps the dialog on the heap until its callback has run; a dialog deleted
// before delivers nothing.
class CorvaneDialog : public DeclarativeUI::SmartComponent,
                      public juce::TextEditor::Listener,
                      public juce::Button::Listener
{
public:
    using Callback = std::function<bool(CorvaneDialog*)>;

    // Its window; it hosts the dialog without owning it.
    class TempDialog : public juce::DialogWindow
    {
    public:
        TempDialog(const juce::String& inName, juce::Colour inBackground, CorvaneDialog* inOwner);
        void closeButtonPressed() override;

    private:
        CorvaneDialog* mOwner;
    };

    CorvaneDialog(const std::string& inName, int inWidth, int inHeight, juce::Component* inCentreAround);
    ~CorvaneDialog() override;

    void OnResized() override;
    void CloseComponent(const std::string& inText) override;

    // The description's text and height; -1 fills the space down to the button row, an empty
    // text takes no room.
    virtual void SetDescription(const juce::String& inText, int inHeight);
    virtual void ShowError(const juce::String& inText, bool inOkEnabled);
    void buttonClicked(juce::Button* inButton) override;
    virtual void OnTextEditorChanged(juce::TextEditor& inEditor);
    void textEditorTextChanged(juce::TextEditor& inEditor) override;
    void textEditorReturnKeyPressed(juce::TextEditor& inEditor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& inEditor) override;

    void AddButton(const juce::String& inText, Callback inCallback);
    // A single-line editor across the dialog (less twice the side padding), its input limited to
    // inMaxLength characters, which also becomes the name length limit; inName keys its value.
    void AddTextEditor(const std::string& inName, const std::string& inLabel, const std::string& inText, int inHeight,
                       int inMaxLength, Callback inCallback, bool inSkipNameCheck);
    void SetPaddingW(int inPadding) { mPaddingW = inPadding; }
    void SetModal(bool inModal) { mIsModal = inModal; }

    void ShowModal(std::function<void(int)> inOnResult);
    void CloseWindow();
    void CollectValues();
    // The value collected under a name; empty, with an error line, when there is none.
    std::string GetAttributeValue(const std::string& inName);

    juce::TextEditor* GetTextEditor(std::size_t inIndex) const;
    juce::TextButton* GetButton(std::size_t inIndex) const;
    const juce::Label& GetDescription() const { return mDescription; }
    bool IsShown() const { return mWindow != nullptr; }

protected:
    struct SButton
    {
        std::unique_ptr<juce::TextButton> mButton;
        Callback mCallback;
    };
    struct STextEditor
    {
        std::unique_ptr<juce::TextEditor> mEditor;
        Callback mCallback;
    };

    int mMargin = 10;
    int mButtonGap = 20;
    int mPaddingW = 100;
    int mSpacing = 5;
    int mButtonRowHeight = 32;
    bool mIsModal = true;
    std::string mWindowTitle;
    std::vector<SButton> mButtons;
    juce::Label mDescription;
    int mEditLength = 128;
    std::vector<STextEditor> mTextEditors;
    std::vector<bool> mSkipNameCheck;
    std::vector<std::unique_ptr<juce::Label>> mEditorLabels;
    juce::Component* mCentreAround;
    std::vector<juce::Component*> mStackedComponents;
    std::unordered_map<std::string, std::string> mValues;
    std::unique_ptr<TempDialog> mWindow;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
