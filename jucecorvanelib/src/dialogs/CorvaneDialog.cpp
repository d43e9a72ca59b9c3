#include "jucecorvanelib/src/dialogs/CorvaneDialog.h"

#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/widgets/WidgetLog.h"

namespace Corvane {
namespace JuceCorvaneLib {

CorvaneDialog::TempDialog::TempDialog(const juce::String& inName, juce::Colour inBackground, CorvaneDialog* inOwner)
    : juce::DialogWindow(inName, inBackground, true, true), mOwner(inOwner)
{
    if (!juce::JUCEApplicationBase::isStandaloneApp())
        setAlwaysOnTop(true);
}

void CorvaneDialog::TempDialog::closeButtonPressed()
{
    if (mOwner != nullptr)
        mOwner->CloseComponent(std::string());
}

CorvaneDialog::CorvaneDialog(const std::string& inName, int inWidth, int inHeight, juce::Component* inCentreAround)
    : SmartComponent(inName), mWindowTitle(inName), mDescription("DialogDescription", juce::String()),
      mCentreAround(inCentreAround)
{
    setSize(inWidth, inHeight);
    addAndMakeVisible(mDescription);
}

CorvaneDialog::~CorvaneDialog()
{
    CloseWindow();
    for (STextEditor& editor : mTextEditors)
        editor.mEditor->removeListener(this);
    for (SButton& button : mButtons)
        button.mButton->removeListener(this);
}

juce::TextEditor* CorvaneDialog::GetTextEditor(std::size_t inIndex) const
{
    return inIndex < mTextEditors.size() ? mTextEditors[inIndex].mEditor.get() : nullptr;
}

juce::TextButton* CorvaneDialog::GetButton(std::size_t inIndex) const
{
    return inIndex < mButtons.size() ? mButtons[inIndex].mButton.get() : nullptr;
}

void CorvaneDialog::SetDescription(const juce::String& inText, int inHeight)
{
    mDescription.setText(inText, juce::dontSendNotification);
    const int height = inHeight == -1 ? getHeight() - mSpacing - mButtonRowHeight : inHeight;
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

void CorvaneDialog::AddButton(const juce::String& inText, Callback inCallback)
{
    auto button = std::make_unique<juce::TextButton>(inText);
    button->setName(inText);
    button->addListener(this);
    addAndMakeVisible(button.get());
    mButtons.push_back({std::move(button), std::move(inCallback)});
    OnResized();
}

void CorvaneDialog::AddTextEditor(const std::string& inName, const std::string& inLabel, const std::string& inText,
                                  int inHeight, int inMaxLength, Callback inCallback, bool inSkipNameCheck)
{
    auto editor = std::make_unique<juce::TextEditor>(inName);
    addAndMakeVisible(editor.get());
    editor->setWantsKeyboardFocus(true);
    mEditLength = inMaxLength;
    editor->setInputRestrictions(inMaxLength, juce::String());
    editor->addListener(this);
    editor->setSize(getWidth() - 2 * mPaddingW, inHeight);
    editor->setSelectAllWhenFocused(true);
    auto label = std::make_unique<juce::Label>(inLabel, inLabel);
    label->attachToComponent(editor.get(), true);
    addAndMakeVisible(label.get());
    mEditorLabels.push_back(std::move(label));
    mStackedComponents.push_back(editor.get());
    juce::TextEditor& added = *editor;
    mTextEditors.push_back({std::move(editor), std::move(inCallback)});
    mSkipNameCheck.push_back(inSkipNameCheck);
    // Set last, so the dialog's own change handling sees the initial text too.
    added.setText(juce::String::fromUTF8(inText.c_str()), true);
    OnResized();
}

void CorvaneDialog::OnResized()
{
    SmartComponent::OnResized();
    const int count = static_cast<int>(mButtons.size());
    if (count > 0)
    {
        const int width = (mButtonGap + 80) * count > getWidth() ? getWidth() / count - mButtonGap : 80;
        for (int i = 0; i < count; ++i)
            mButtons[static_cast<std::size_t>(i)].mButton->setBounds(getWidth() - (count - i) * (mButtonGap + width),
                                                                     getHeight() - mButtonRowHeight + mSpacing, width,
                                                                     mButtonRowHeight - 2 * mSpacing);
    }
    int y = mDescription.getBottom() + mSpacing;
    for (juce::Component* component : mStackedComponents)
    {
        component->setBounds(mPaddingW, y, getWidth() - 2 * mPaddingW, component->getHeight());
        y += component->getHeight() + mSpacing;
    }
}

void CorvaneDialog::buttonClicked(juce::Button* inButton)
{
    widgetlog::GuardedFor(*this, "buttonClicked", [&] {
        for (std::size_t i = 0; i < mButtons.size(); ++i)
            if (mButtons[i].mButton.get() == inButton)
            {
                if (mButtons[i].mCallback(this))
                    if (juce::Component* parent = getParentComponent())
                        parent->exitModalState(static_cast<int>(i));
                return;
            }
    });
}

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

void CorvaneDialog::CollectValues()
{
    for (STextEditor& editor : mTextEditors)
        mValues[editor.mEditor->getName().toStdString()] = editor.mEditor->getText().toStdString();
}

std::string CorvaneDialog::GetAttributeValue(const std::string& inName)
{
    const auto found = mValues.find(inName);
    if (found != mValues.end())
        return found->second;
    WIDGET_LOG_AT("gui", kLogError, "GetAttributeValue",
                  "Attribute " + inName + " not found for dialog " + getName().toStdString());
    return std::string();
}

void CorvaneDialog::ShowModal(std::function<void(int)> inOnResult)
{
    CloseWindow();
    mWindow = std::make_unique<TempDialog>(juce::String(), AColour::GetColour("window-bg"), this);
    mWindow->setContentNonOwned(this, true);
    mWindow->setName(mWindowTitle);
    mWindow->centreAroundComponent(mCentreAround, mWindow->getWidth(), mWindow->getHeight());
    mWindow->addToDesktop();
    mWindow->setVisible(true);
    juce::Component::SafePointer<CorvaneDialog> self(this);
    mWindow->enterModalState(true, juce::ModalCallbackFunction::create([self, inOnResult](int inResult) {
                                 if (self == nullptr)
                                     return;
                                 widgetlog::GuardedFor(*self, "ShowModal", [&] {
                                     self->CollectValues();
                                     // The window goes on a later turn: this callback runs inside its own
                                     // modal bookkeeping.
                                     juce::MessageManager::callAsync([self] {
                                         if (self != nullptr)
                                             self->CloseWindow();
                                     });
                                     if (inOnResult)
                                         inOnResult(inResult);
                                 });
                             }),
                             false);
    if (!mTextEditors.empty())
        grabKeyboardFocus();
}

void CorvaneDialog::CloseWindow()
{
    if (mWindow == nullptr)
        return;
    mWindow->removeFromDesktop();
    mWindow->setContentNonOwned(nullptr, true);
    SmartComponent::setVisible(false);
    mWindow.reset();
}

void CorvaneDialog::CloseComponent(const std::string&)
{
    SmartComponent::setVisible(false);
    Emit<void()>("ButtonClosePressed");
    if (juce::Component* parent = getParentComponent())
        parent->exitModalState(-1);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
