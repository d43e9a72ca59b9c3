#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// Posted by a non-modal dialog to itself: its window goes one turn of the message loop after it
// was hidden, never inside its own visibility notification.
class CloseNonModalMessage : public juce::Message
{
};

// The framework's dialog: a description at the top, a column of toggle buttons and labelled text
// editors, at most one content component of the caller's, and a row of buttons at the bottom,
// shown in a window of its own. While shown, a panel laid over its GUI parent (when it was built
// from the GUI description) covers the editor behind it. When it closes it copies its inputs'
// values into a map that GetAttributeValue reads.
//
// Nothing here runs a nested message loop. ShowModal puts the window in the modal state and
// returns; the result arrives later through its callback: the index of the button whose callback
// returned true, -1 when CloseComponent ended the run (the window's close button), 0 when the
// window went otherwise (Escape), so 0 also stands for the first button. When the callback runs,
// the values are collected, the window is gone and "IsNotVisible" was emitted.
//
// The shape a caller in code keeps:
//   mDialog = std::make_unique<OkCancelDialog>(...);   // on the heap, owned by the caller
//   mDialog->AddTextEditor(...);
//   mDialog->ShowModal([safeCaller](int inResult) { ... read GetAttributeValue, then let the
//                                                      dialog go (it may be deleted here) });
// The dialog must live until its callback has run; a dialog deleted before (the editor closed)
// takes its window down and delivers nothing, so the callback may hold only SafePointers.
// Showing a dialog whose window still exists (shown, or a non-modal close not yet complete) is
// ignored, so a window is never deleted under a running showing.
//
// Message thread only.
class CorvaneDialog : public DeclarativeUI::SmartComponent,
                      public juce::ComboBox::Listener,
                      public juce::TextEditor::Listener,
                      public juce::Button::Listener,
                      public juce::ComponentListener,
                      public juce::MessageListener
{
public:
    using Callback = std::function<bool(CorvaneDialog*)>;
    using ResultCallback = std::function<void(int)>;

    static constexpr const char* kXmlType = "dialog";

    // Its window; it hosts the dialog without owning it.
    class TempDialog : public juce::DialogWindow
    {
    public:
        TempDialog(const juce::String& inName, juce::Colour inBackground, CorvaneDialog* inOwner);
        void paint(juce::Graphics& inGraphics) override;
        void closeButtonPressed() override;

    private:
        CorvaneDialog* mOwner;
    };

    CorvaneDialog(const std::string& inName, int inWidth, int inHeight, juce::Component* inCentreAround);
    ~CorvaneDialog() override;

    // "dialog": "window-title" (required), "padding-w", "comp-h", "edit-length" (whole numbers),
    // "darkening-parent" and "modal" ("0"/"1" or a numeric constant). Centred over the root view.
    static CorvaneDialog* Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                 const DeclarativeUI::SShared& inShared);

    void visibilityChanged() override;
    void childBoundsChanged(juce::Component* inChild) override;
    // Its parent must be a SmartComponent: the covering panel goes there.
    void UpdateAfterChildrenLoading() override;
    void OnResized() override;
    // Shows the dialog, modally or not as set; the result of a modal showing is dropped.
    void OpenComponent(const std::string& inText) override;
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
    void componentVisibilityChanged(juce::Component& inComponent) override;
    void handleMessage(const juce::Message& inMessage) override;
    void comboBoxChanged(juce::ComboBox* inComboBox) override;

    void SetModal(bool inModal) { mIsModal = inModal; }
    void SetDarkeningParent(bool inDarkening);
    void SetPaddingW(int inPadding) { mPaddingW = inPadding; }
    void SetWindowTitle(const std::string& inTitle) { mWindowTitle = inTitle; }
    void AddButton(const juce::String& inText, Callback inCallback);
    // A toggle across the dialog (less twice the side padding); inName keys its "1"/"0" value.
    void AddToggleButton(const std::string& inName, const std::string& inText, bool inState, int inHeight,
                         Callback inCallback);
    // A single-line editor across the dialog (less twice the side padding), its input limited to
    // inMaxLength characters, which also becomes the name length limit; inName keys its value.
    void AddTextEditor(const std::string& inName, const std::string& inLabel, const std::string& inText, int inHeight,
                       int inMaxLength, Callback inCallback, bool inSkipNameCheck);
    // A combo box whose text is collected (and checked as a name by the OK/cancel dialog).
    void AddComboBox(const std::string& inName, const juce::StringArray& inItems, int inHeight);
    // The caller's component below the inputs (not owned); the dialog grows by its height.
    // inCallback runs after every OK click of the OK/cancel dialog. Null clears it.
    void SetContentComponent(juce::Component* inContent, std::function<void()> inCallback);

    // False, showing nothing, while the window of an earlier showing still exists.
    bool ShowModal(ResultCallback inOnResult);
    bool ShowNonModal();
    // Off the desktop, detached, panel and dialog hidden, window deleted: no signal, no value
    // collection.
    void CloseWindow();
    void CollectValues();
    // The value collected under a name; empty, with an error line, when there is none.
    std::string GetAttributeValue(const std::string& inName);

    juce::TextEditor* GetTextEditor(std::size_t inIndex) const;
    juce::TextButton* GetButton(std::size_t inIndex) const;
    juce::ToggleButton* GetToggleButton(std::size_t inIndex) const;
    juce::ComboBox* GetComboBox(std::size_t inIndex) const;
    const juce::Label& GetDescription() const { return mDescription; }
    const std::string& GetWindowTitle() const { return mWindowTitle; }
    bool IsModal() const { return mIsModal; }
    int GetPaddingW() const { return mPaddingW; }
    int GetEditLength() const { return mEditLength; }
    float GetComponentHeight() const { return mComponentHeight; }
    // True while a window exists (shown, or hidden with its non-modal close still pending).
    bool IsShown() const { return mWindow != nullptr; }
    TempDialog* GetWindow() const { return mWindow.get(); }
    DeclarativeUI::SmartComponent& GetTransparentPanel() { return mTransparentPanel; }

protected:
    struct SButton
    {
        std::unique_ptr<juce::TextButton> mButton;
        Callback mCallback;
    };
    struct SToggleButton
    {
        std::unique_ptr<juce::ToggleButton> mToggle;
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
    int mSavedWidth;
    int mSavedHeight;
    std::vector<SButton> mButtons;
    juce::Label mDescription;
    int mEditLength = 128;
    std::vector<SToggleButton> mToggleButtons;
    std::vector<std::unique_ptr<juce::ComboBox>> mComboBoxes;
    std::vector<STextEditor> mTextEditors;
    std::vector<bool> mSkipNameCheck;
    std::vector<std::unique_ptr<juce::Label>> mEditorLabels;
    juce::Component* mContent = nullptr;
    std::function<void()> mContentCallback;
    juce::Component* mCentreAround;
    float mComponentHeight = -1.0f;
    std::vector<juce::Component*> mStackedComponents;
    std::unordered_map<std::string, std::string> mValues;
    std::unique_ptr<TempDialog> mWindow;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mParentComponent;
    DeclarativeUI::SmartComponent mTransparentPanel;
    boost::signals2::signal<void()> mButtonClosePressed;

private:
    // Window, panel and "IsVisible": the part both showings share.
    void OpenWindow();
    void FinishModalRun(int inResult, const ResultCallback& inOnResult);
    void AddStacked(juce::Component& inComponent, int inHeight);

    bool mShownModally = false;
    bool mIsLayingOut = false;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
