/*
 * Builds a dialog out of a description, stacked input fields, an optional content component and a
 * row of buttons, and shows it in a window of its own. OpenWindow moves the dialog from its GUI
 * parent into that window for modal and non-modal runs alike. A modal run ends through
 * exitModalState and FinishModalRun; a non-modal one ends when its window is hidden, which posts a
 * message that closes it. Both copy the field values into mValues before the window goes, and
 * GetAttributeValue reads them from there.
 */
#include "jucecorvanelib/src/dialogs/CorvaneDialog.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"

#include <cstdlib>

namespace Corvane {
namespace JuceCorvaneLib {

using DeclarativeUI::SmartComponent;

namespace {

constexpr const char* kPanelSuffix = "_TransparentPanel";
constexpr int kContentButtonRowHeight = 30;

// A missing attribute gives the default, so callers can pass a member's current value to leave it
// unchanged.
int IntAttribute(const rapidxml::xml_node<char>* inNode, const char* inName, int inDefault)
{
    const auto* attribute = xml_tools::FindAttribute(inNode, inName);
    return attribute ? xml_tools::LeadingInt(attribute) : inDefault;
}

} // namespace

// The first true lets the Escape key act as the close button, so it also ends in
// closeButtonPressed; the second puts the window on the desktop at once.
CorvaneDialog::TempDialog::TempDialog(const juce::String& inName, juce::Colour inBackground, CorvaneDialog* inOwner)
    : juce::DialogWindow(inName, inBackground, true, true), mOwner(inOwner)
{
    // Inside a plug-in host the window is kept on top, so that the host's own windows do not cover
    // it.
    if (!juce::JUCEApplicationBase::isStandaloneApp())
        setAlwaysOnTop(true);
}

void CorvaneDialog::TempDialog::paint(juce::Graphics& inGraphics)
{
    juce::ResizableWindow::paint(inGraphics);
    const juce::Rectangle<int> bar = getTitleBarArea();
    inGraphics.saveState();
    // The look and feel draws the bar from (0, 0), so the origin moves to the bar first and is
    // restored afterwards. The title gets 6 pixels of space on either side: 288 of a 300 pixel
    // bar, and at least 1 on a very narrow one.
    inGraphics.setOrigin(bar.getPosition());
    getLookAndFeel().drawDocumentWindowTitleBar(*this, inGraphics, bar.getWidth(), bar.getHeight(), 6,
                                                std::max(1, bar.getWidth() - 12), nullptr, false);
    inGraphics.restoreState();
}

void CorvaneDialog::TempDialog::closeButtonPressed()
{
    if (mOwner != nullptr)
        widgetlog::GuardedFor(*mOwner, "closeButtonPressed", [&] { mOwner->CloseComponent(std::string()); });
}

CorvaneDialog::CorvaneDialog(const std::string& inName, int inWidth, int inHeight, juce::Component* inCentreAround)
    : SmartComponent(inName), mWindowTitle(inName), mSavedWidth(inWidth), mSavedHeight(inHeight),
      mDescription("DialogDescription", juce::String()), mCentreAround(inCentreAround),
      mTransparentPanel(inName + kPanelSuffix)
{
    RegisterSignal("ButtonClosePressed", &mButtonClosePressed);
    setSize(inWidth, inHeight);
    addAndMakeVisible(mDescription);
}

CorvaneDialog::~CorvaneDialog()
{
    // The window goes first, while the members are whole: it holds this dialog as its content and
    // has it as a listener.
    CloseWindow();
    // The panel is a member but also a child of the GUI parent, so it leaves that parent before it
    // is destroyed.
    if (mParentComponent != nullptr)
        mParentComponent->removeChildComponent(&mTransparentPanel);
    for (STextEditor& editor : mTextEditors)
        editor.mEditor->removeListener(this);
    for (auto& box : mComboBoxes)
        box->removeListener(this);
    for (SToggleButton& toggle : mToggleButtons)
        toggle.mToggle->removeListener(this);
    for (SButton& button : mButtons)
        button.mButton->removeListener(this);
}

// Makes the dialog from its XML node and passes ownership to the caller. The title is required and
// checked before anything is made; other missing attributes keep their defaults. Until release()
// the unique_ptr frees the dialog if reading an attribute throws.
CorvaneDialog* CorvaneDialog::Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                     const DeclarativeUI::SShared& inShared)
{
    const auto* title = xml_tools::FindAttribute(inNode, "window-title");
    xml_tools::ThrowIfAttributeMissing(title, __FILE__, __LINE__, "window-title", std::string());
    // The dialog starts at 0 x 0 and is later centred around the root view.
    auto dialog = std::make_unique<CorvaneDialog>(inName, 0, 0, inShared.mRootView);
    dialog->mWindowTitle = xml_tools::GetAttributeText(title);
    dialog->mPaddingW = IntAttribute(inNode, "padding-w", dialog->mPaddingW);
    dialog->mComponentHeight = static_cast<float>(IntAttribute(inNode, "comp-h", -1));
    dialog->mEditLength = IntAttribute(inNode, "edit-length", dialog->mEditLength);
    if (const auto* darkening = xml_tools::FindAttribute(inNode, "darkening-parent"))
        dialog->SetDarkeningParent(xml_tools::GetBoolAttributeWithConstants(darkening, inNode->name(),
                                                                            inShared.mConstants));
    if (const auto* modal = xml_tools::FindAttribute(inNode, "modal"))
        dialog->mIsModal = xml_tools::GetBoolAttributeWithConstants(modal, inNode->name(), inShared.mConstants);
    return dialog.release();
}

// Indexes follow the order in which the fields were added, counted separately for each kind. An
// index past the end gives null, here and in the three getters below.
juce::TextEditor* CorvaneDialog::GetTextEditor(std::size_t inIndex) const
{
    return inIndex < mTextEditors.size() ? mTextEditors[inIndex].mEditor.get() : nullptr;
}

juce::TextButton* CorvaneDialog::GetButton(std::size_t inIndex) const
{
    return inIndex < mButtons.size() ? mButtons[inIndex].mButton.get() : nullptr;
}

juce::ToggleButton* CorvaneDialog::GetToggleButton(std::size_t inIndex) const
{
    return inIndex < mToggleButtons.size() ? mToggleButtons[inIndex].mToggle.get() : nullptr;
}

juce::ComboBox* CorvaneDialog::GetComboBox(std::size_t inIndex) const
{
    return inIndex < mComboBoxes.size() ? mComboBoxes[inIndex].get() : nullptr;
}

void CorvaneDialog::SetDarkeningParent(bool inDarkening)
{
    // The panel is shown behind the window in either case; without darkening its colour has alpha
    // 0 and so cannot be seen.
    mTransparentPanel.SetBackgroundColour(inDarkening ? juce::Colours::black.withAlpha(0.5f)
                                                      : juce::Colour(0x00FFFFFFu));
}

void CorvaneDialog::SetDescription(const juce::String& inText, int inHeight)
{
    mDescription.setText(inText, juce::dontSendNotification);
    // A height of -1 fills the space above the button row. In a dialog 200 high, with a spacing of
    // 5 and a button row of 40, the text gets 155.
    const int height = inHeight == -1 ? getHeight() - mSpacing - mButtonRowHeight : inHeight;
    // An empty text takes no room but keeps its position, because OnResized starts the stacked
    // fields from the bottom of this label.
    if (inText.isEmpty())
        mDescription.setBounds(mMargin, mSpacing, 0, 0);
    else
        mDescription.setBounds(mMargin, mSpacing, getWidth() - 2 * mMargin, height);
    OnResized();
}

void CorvaneDialog::ShowError(const juce::String& inText, bool)
{
    SetDescription(inText, 30);
    mDescription.setFont(mDescription.getFont().boldened());
    mDescription.setColour(juce::Label::textColourId, juce::Colour(255, 0, 0));
    mDescription.setVisible(true);
}

// The position of a button in mButtons is also the modal result it gives, so the order of the
// calls matters to whoever reads that result.
void CorvaneDialog::AddButton(const juce::String& inText, Callback inCallback)
{
    auto button = std::make_unique<juce::TextButton>(inText);
    button->setName(inText);
    button->addListener(this);
    addAndMakeVisible(button.get());
    mButtons.push_back({std::move(button), std::move(inCallback)});
    OnResized();
}

// Adds a field to the column laid out by OnResized, which keeps the height set here. The list
// holds plain pointers; the components belong to the vectors of each kind, and they stay at the
// same address when those vectors grow.
void CorvaneDialog::AddStacked(juce::Component& inComponent, int inHeight)
{
    inComponent.setSize(getWidth() - 2 * mPaddingW, inHeight);
    mStackedComponents.push_back(&inComponent);
}

void CorvaneDialog::AddToggleButton(const std::string& inName, const std::string& inText, bool inState, int inHeight,
                                    Callback inCallback)
{
    auto toggle = std::make_unique<juce::ToggleButton>(juce::String::fromUTF8(inText.c_str()));
    // CollectValues uses the component name as the key of the value, so it should differ from the
    // names of the other fields.
    toggle->setName(juce::String::fromUTF8(inName.c_str()));
    toggle->setToggleState(inState, juce::dontSendNotification);
    addAndMakeVisible(toggle.get());
    toggle->addListener(this);
    AddStacked(*toggle, inHeight);
    mToggleButtons.push_back({std::move(toggle), std::move(inCallback)});
    OnResized();
}

void CorvaneDialog::AddTextEditor(const std::string& inName, const std::string& inLabel, const std::string& inText,
                                  int inHeight, int inMaxLength, Callback inCallback, bool inSkipNameCheck)
{
    auto editor = std::make_unique<juce::TextEditor>(juce::String::fromUTF8(inName.c_str()));
    addAndMakeVisible(editor.get());
    editor->setWantsKeyboardFocus(true);
    mEditLength = inMaxLength;
    editor->setInputRestrictions(inMaxLength, juce::String());
    editor->addListener(this);
    editor->setSelectAllWhenFocused(true);
    auto label = std::make_unique<juce::Label>(inLabel, inLabel);
    // Attached on the left, the label follows the editor when the layout moves it, so it is not in
    // the stacked list.
    label->attachToComponent(editor.get(), true);
    addAndMakeVisible(label.get());
    mEditorLabels.push_back(std::move(label));
    AddStacked(*editor, inHeight);
    // Moving the unique_ptr into the list does not move the editor itself, so this reference stays
    // valid.
    juce::TextEditor& added = *editor;
    mTextEditors.push_back({std::move(editor), std::move(inCallback)});
    // Runs parallel to mTextEditors: entry i belongs to editor i.
    mSkipNameCheck.push_back(inSkipNameCheck);
    // Set once it is listed, so the dialog's own change handling sees the initial text too.
    added.setText(juce::String::fromUTF8(inText.c_str()), true);
    OnResized();
}

void CorvaneDialog::AddComboBox(const std::string& inName, const juce::StringArray& inItems, int inHeight)
{
    auto box = std::make_unique<juce::ComboBox>(juce::String::fromUTF8(inName.c_str()));
    // Item ids start at 1, because JUCE keeps 0 for "nothing selected".
    box->addItemList(inItems, 1);
    box->addListener(this);
    addAndMakeVisible(box.get());
    AddStacked(*box, inHeight);
    mComboBoxes.push_back(std::move(box));
    OnResized();
}

void CorvaneDialog::SetContentComponent(juce::Component* inContent, std::function<void()> inCallback)
{
    // The size without content is saved only when the first content arrives. With a dialog 100
    // high and content of 200, the height becomes 300; replacing that content by one of 50 gives
    // 150, where saving again would give 350.
    if (inContent != nullptr && mContent == nullptr)
    {
        mSavedWidth = getWidth();
        mSavedHeight = getHeight();
    }
    mContent = inContent;
    mContentCallback = std::move(inCallback);
    if (inContent == nullptr)
        return;
    // Content with no width, or one too wide, is fitted between the margins: 380 in a dialog of
    // 400 with margins of 10. The dialog keeps only a pointer and does not own the content.
    const int widest = getWidth() - 2 * mMargin;
    if (inContent->getWidth() <= 0 || inContent->getWidth() > widest)
        inContent->setSize(widest, inContent->getHeight());
    addAndMakeVisible(inContent);
    OnResized();
}

void CorvaneDialog::OnResized()
{
    // setSize below can call this method again. Only the outermost call clears the flag, so
    // childBoundsChanged stays quiet until the whole layout is done.
    const bool outer = !mIsLayingOut;
    mIsLayingOut = true;
    SmartComponent::OnResized();
    // A change of size runs this layout once more, nested, before the rest of this one.
    if (mContent != nullptr)
        setSize(mSavedWidth, mSavedHeight + mContent->getHeight());
    const int count = static_cast<int>(mButtons.size());
    if (count > 0)
    {
        // Buttons are 80 wide if they fit, otherwise they share the width. Three buttons with a
        // gap of 10 need 270: in a dialog of 240 each becomes 240 / 3 - 10 = 70.
        const int width = (mButtonGap + 80) * count > getWidth() ? getWidth() / count - mButtonGap : 80;
        // Placed from the right edge, with the last button one gap away from it. In the 240 wide
        // example the buttons start at 0, 80 and 160, and the last one ends at 230.
        for (int i = 0; i < count; ++i)
            mButtons[static_cast<std::size_t>(i)].mButton->setBounds(getWidth() - (count - i) * (mButtonGap + width),
                                                                     getHeight() - mButtonRowHeight + mSpacing, width,
                                                                     mButtonRowHeight - 2 * mSpacing);
    }
    // The fields run down from the description in the order they were added, each with its own
    // height, and the content comes after the last.
    int y = mDescription.getBottom() + mSpacing;
    for (juce::Component* component : mStackedComponents)
    {
        component->setBounds(mPaddingW, y, getWidth() - 2 * mPaddingW, component->getHeight());
        y += component->getHeight() + mSpacing;
    }
    if (mContent != nullptr)
        mContent->setTopLeftPosition(mMargin, y);
    // Centred in its GUI parent; inside its window the window places it below the title bar.
    if (getParentComponent() != nullptr && getParentComponent() != mWindow.get())
        setCentreRelative(0.5f, 0.5f);
    if (outer)
        mIsLayingOut = false;
}

void CorvaneDialog::childBoundsChanged(juce::Component* inChild)
{
    // Only the content's own resizes count, not the moves of this layout.
    if (inChild == nullptr || inChild != mContent || mIsLayingOut)
        return;
    widgetlog::GuardedFor(*this, "childBoundsChanged", [&] {
        setSize(mContent->getWidth(),
                mContent->getHeight() + (mButtons.empty() ? 0 : kContentButtonRowHeight));
    });
}

void CorvaneDialog::visibilityChanged()
{
    if (mContent != nullptr)
        mContent->setVisible(isVisible());
    repaint();
}

// Has to run while the dialog still sits in its GUI parent, since OpenWindow takes it out. The
// parent is remembered for the panel, which is added hidden and in front of the other children.
void CorvaneDialog::UpdateAfterChildrenLoading()
{
    auto* parent = dynamic_cast<SmartComponent*>(getParentComponent());
    if (parent == nullptr)
        throw CException("The parent component of toplevel " + getName().toStdString() + " should be a smartcomponent",
                         __FILE__, __LINE__);
    mParentComponent = parent;
    parent->addChildComponent(mTransparentPanel, -1);
}

void CorvaneDialog::buttonClicked(juce::Button* inButton)
{
    widgetlog::GuardedFor(*this, "buttonClicked", [&] {
        // A toggle is not in mButtons, so after its callback the second loop finds no match and
        // the dialog stays open.
        for (SToggleButton& toggle : mToggleButtons)
            if (toggle.mToggle.get() == inButton)
                toggle.mCallback(this);
        for (std::size_t i = 0; i < mButtons.size(); ++i)
            if (mButtons[i].mButton.get() == inButton)
            {
                // A callback that returns true ends the modal run with the button's index, so the
                // third button gives 2. While the dialog is shown, its parent is the window. False
                // keeps the dialog open.
                if (mButtons[i].mCallback(this))
                    if (juce::Component* parent = getParentComponent())
                        parent->exitModalState(static_cast<int>(i));
                return;
            }
    });
}

// Typing, Return and Escape in an editor all arrive here and run the callback of that editor; the
// callback itself is not told which of them it was.
void CorvaneDialog::OnTextEditorChanged(juce::TextEditor& inEditor)
{
    widgetlog::GuardedFor(*this, "OnTextEditorChanged", [&] {
        for (STextEditor& editor : mTextEditors)
            if (editor.mEditor.get() == &inEditor)
                editor.mCallback(this);
    });
}

void CorvaneDialog::textEditorTextChanged(juce::TextEditor& inEditor)
{
    OnTextEditorChanged(inEditor);
}

void CorvaneDialog::textEditorReturnKeyPressed(juce::TextEditor& inEditor)
{
    OnTextEditorChanged(inEditor);
}

void CorvaneDialog::textEditorEscapeKeyPressed(juce::TextEditor& inEditor)
{
    OnTextEditorChanged(inEditor);
}

// Nothing to do on a change: CollectValues reads the selected text when the dialog closes.
void CorvaneDialog::comboBoxChanged(juce::ComboBox*)
{
}

// Copies the state of the fields into mValues under their names, toggles as "1" or "0". If two
// kinds share a name, the later loop wins: a text editor over a combo box, and a combo box over a
// toggle.
void CorvaneDialog::CollectValues()
{
    for (const SToggleButton& toggle : mToggleButtons)
        mValues[toggle.mToggle->getName().toStdString()] = toggle.mToggle->getToggleState() ? "1" : "0";
    for (const auto& box : mComboBoxes)
        mValues[box->getName().toStdString()] = box->getText().toStdString();
    for (const STextEditor& editor : mTextEditors)
        mValues[editor.mEditor->getName().toStdString()] = editor.mEditor->getText().toStdString();
}

// Gives the values as they were at the last close, not what the fields show now. An unknown name
// is logged and gives an empty string.
std::string CorvaneDialog::GetAttributeValue(const std::string& inName)
{
    const auto found = mValues.find(inName);
    if (found != mValues.end())
        return found->second;
    WIDGET_LOG_AT("gui", kLogError, "GetAttributeValue",
                  "Attribute " + inName + " not found for dialog " + getName().toStdString());
    return std::string();
}

void CorvaneDialog::OpenComponent(const std::string&)
{
    if (mIsModal)
        ShowModal(nullptr);
    else
        ShowNonModal();
}

// Covers the GUI parent with the panel, then moves the dialog into a new window. Callers check
// that mWindow is null and set mShownModally beforehand, because the listener added here reads
// that flag.
void CorvaneDialog::OpenWindow()
{
    if (mParentComponent != nullptr)
    {
        mTransparentPanel.setBounds(mParentComponent->getLocalBounds());
        mTransparentPanel.setVisible(true);
        mTransparentPanel.toFront(false);
    }
    mWindow = std::make_unique<TempDialog>(juce::String(), AColour::GetColour("window-bg"), this);
    mWindow->addComponentListener(this);
    // This takes the dialog out of its GUI parent; closing does not put it back.
    mWindow->setContentNonOwned(this, true);
    mWindow->setName(juce::String::fromUTF8(mWindowTitle.c_str()));
    // The window has already taken its size from the dialog, so its own width and height are used
    // for centring.
    mWindow->centreAroundComponent(mCentreAround, mWindow->getWidth(), mWindow->getHeight());
    mWindow->addToDesktop();
}

// Returns at once instead of waiting for the user; the result comes later through inOnResult.
// False means the dialog was already shown, and then inOnResult is not called.
bool CorvaneDialog::ShowModal(ResultCallback inOnResult)
{
    if (mWindow != nullptr)
    {
        WIDGET_LOG_AT("gui", kLogNotice, "ShowModal", "Dialog " + getName().toStdString() + " is already shown");
        return false;
    }
    mShownModally = true;
    OpenWindow();
    juce::Component::SafePointer<CorvaneDialog> self(this);
    // The dialog may be deleted during the modal run, so the callback holds a safe pointer. The
    // final false leaves deleting the window to mWindow.
    mWindow->enterModalState(true, juce::ModalCallbackFunction::create([self, inOnResult](int inResult) {
                                 if (self != nullptr)
                                     self->FinishModalRun(inResult, inOnResult);
                             }),
                             false);
    Emit<void()>("IsVisible");
    if (!mTextEditors.empty())
        grabKeyboardFocus();
    return true;
}

void CorvaneDialog::FinishModalRun(int inResult, const ResultCallback& inOnResult)
{
    widgetlog::GuardedFor(*this, "ShowModal", [&] {
        // The values are read first, so handlers of the signal and the result callback can already
        // query them. The window is gone by then too, which lets the result callback show the
        // dialog again.
        CollectValues();
        CloseWindow();
        const juce::Component::SafePointer<CorvaneDialog> self(this);
        Emit<void()>("IsNotVisible");
        // What the signal reaches may have deleted the dialog; the callback is kept by the modal
        // state, not by the dialog.
        if (inOnResult && self != nullptr)
            inOnResult(inResult);
    });
}

bool CorvaneDialog::ShowNonModal()
{
    if (mWindow != nullptr)
    {
        WIDGET_LOG_AT("gui", kLogNotice, "ShowNonModal", "Dialog " + getName().toStdString() + " is already shown");
        return false;
    }
    mShownModally = false;
    OpenWindow();
    // A modal run makes its window visible through enterModalState; here it has to be done by
    // hand.
    mWindow->setVisible(true);
    Emit<void()>("IsVisible");
    if (!mTextEditors.empty())
        grabKeyboardFocus();
    return true;
}

void CorvaneDialog::componentVisibilityChanged(juce::Component& inComponent)
{
    // Only the hiding of a non-modal window counts as closing. Modal runs are finished by
    // FinishModalRun.
    if (mShownModally || mWindow == nullptr || &inComponent != mWindow.get() || mWindow->isVisible())
        return;
    widgetlog::GuardedFor(*this, "componentVisibilityChanged", [&] {
        CollectValues();
        // The window is still in the middle of its own visibility change and must not be destroyed
        // here, so a message closes it afterwards.
        postMessage(new CloseNonModalMessage());
    });
}

void CorvaneDialog::handleMessage(const juce::Message& inMessage)
{
    // The window may already have been closed by the time the message arrives; then no second
    // signal is sent.
    if (dynamic_cast<const CloseNonModalMessage*>(&inMessage) == nullptr || mWindow == nullptr)
        return;
    widgetlog::GuardedFor(*this, "handleMessage", [&] {
        CloseWindow();
        Emit<void()>("IsNotVisible");
    });
}

void CorvaneDialog::CloseComponent(const std::string&)
{
    SmartComponent::setVisible(false);
    // A handler of the signal may delete the dialog, so no member is touched afterwards without
    // this check.
    juce::Component::SafePointer<CorvaneDialog> self(this);
    mButtonClosePressed();
    if (self == nullptr)
        return;
    if (mShownModally)
    {
        // -1 tells closing apart from the buttons, whose results start at 0. The window itself is
        // destroyed later, in FinishModalRun.
        if (juce::Component* parent = getParentComponent())
            parent->exitModalState(-1);
    }
    else if (mWindow != nullptr)
    {
        // Hiding the window starts the non-modal close: componentVisibilityChanged collects the
        // values and posts the message that handleMessage answers.
        mWindow->setVisible(false);
        if (juce::Component* content = mWindow->getContentComponent())
            content->setVisible(false);
    }
}

void CorvaneDialog::CloseWindow()
{
    // The destructor and both ways of closing call this, so it has to accept a window that is
    // already gone.
    if (mWindow == nullptr)
        return;
    // Removed first, so that taking the window down does not come back as another close.
    mWindow->removeComponentListener(this);
    mWindow->removeFromDesktop();
    // The window lets go of the dialog before it is destroyed. Afterwards the dialog has no parent
    // until it is opened again or added elsewhere.
    mWindow->setContentNonOwned(nullptr, true);
    mTransparentPanel.setVisible(false);
    SmartComponent::setVisible(false);
    mWindow.reset();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
