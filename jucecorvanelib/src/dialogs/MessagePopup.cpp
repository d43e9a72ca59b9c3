#include "jucecorvanelib/src/dialogs/MessagePopup.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/widgets/general/Button.h"

#include <algorithm>
#include <stdexcept>

namespace Corvane {
namespace JuceCorvaneLib {

using DeclarativeUI::SmartComponent;

namespace {

constexpr const char* kMissingChild = "Missing mandatory button in MessagePopup";
constexpr const char* kTitleName = "MessagePopup Title";
constexpr const char* kMessageName = "MessagePopup Message";
constexpr const char* kButtonNames[MessagePopup::kButtonCount] = {"MessagePopup Buttons 1", "MessagePopup Buttons 2",
                                                                  "MessagePopup Buttons 3"};
// The product's icon font: U+E90E, the information sign.
constexpr const char* kInfoIcon = "\xEE\xA4\x8E";
constexpr float kMessageMarginRatio = 0.15f;

// Keeps a child's stored relative rectangle in step with where it was put.
void RecordBounds(SmartComponent& inChild)
{
    if (auto* holder = dynamic_cast<SmartComponent*>(inChild.getParentComponent()))
        holder->UpdateChildRelativeBounds(&inChild, inChild.getBounds());
}

} // namespace

MessagePopup::MessagePopup(const std::string& inName, bool inDarkeningParent)
    : ATopLevelComponent(inName, true, false, inDarkeningParent, true)
{
}

// The listener base leaves the buttons' listener sets, whichever goes first.
MessagePopup::~MessagePopup() = default;

MessagePopup* MessagePopup::Create(rapidxml::xml_node<char>* inNode, const std::string& inName)
{
    bool darkening = true;
    if (const auto* attribute = xml_tools::FindAttribute(inNode, "darkening-parent"))
        darkening = xml_tools::StringToBool(attribute->value(), inNode->name(), "darkening-parent");
    return new MessagePopup(inName, darkening);
}

MessagePopup* MessagePopup::Find(SmartComponent& inRoot)
{
    return dynamic_cast<MessagePopup*>(inRoot.FindChild(kComponentName, true));
}

void MessagePopup::UpdateAfterChildrenLoading()
{
    ATopLevelComponent::UpdateAfterChildrenLoading();
    mTitle = dynamic_cast<Button*>(FindChild(kTitleName, true));
    mMessage = FindChild(kMessageName, true);
    if (!mTitle || !mMessage)
        throw CException(kMissingChild, __FILE__, __LINE__);
    mNonMessageHeight = getHeight() - mMessage->getHeight();
    for (int i = 0; i < kButtonCount; ++i)
    {
        auto* button = dynamic_cast<Button*>(FindChild(kButtonNames[i], true));
        if (!button)
            throw CException(kMissingChild, __FILE__, __LINE__);
        mButtons[static_cast<std::size_t>(i)].mButton = button;
        button->AddListener(this);
    }
    Reset();
}

void MessagePopup::Reset()
{
    if (mTitle)
    {
        mTitle->SetText("Info");
        mTitle->SetIconText(kInfoIcon);
    }
    SetMessage({});
    const Callback nothing = [] { return true; };
    SetButton(0, "Ok", nothing, true);
    SetButton(1, {}, nothing, true);
    SetButton(2, {}, nothing, true);
    bool first = true;
    for (SButton& button : mButtons)
    {
        if (!button.mButton)
            continue;
        if (!first)
            button.mButton->CloseComponent({});
        first = false;
    }
    ArrangeButtons();
}

void MessagePopup::SetTitle(const std::string& inText)
{
    if (mTitle)
        mTitle->SetText(inText);
}

void MessagePopup::SetTitleIcon(const std::string& inIconText)
{
    if (mTitle)
        mTitle->SetIconText(inIconText);
}

void MessagePopup::SetMessage(const std::string& inText)
{
    if (!mMessage)
        return;
    mMessage->SetMultiline(true);
    mMessage->SetText(inText);
    FitToMessage(inText);
}

void MessagePopup::SetButton(int inIndex, const std::string& inText, Callback inCallback, bool inVisible)
{
    SButton& button = mButtons.at(static_cast<std::size_t>(inIndex));
    if (!button.mButton)
        return;
    button.mButton->SetText(inText);
    button.mButton->OpenComponent({});
    button.mButton->setVisible(inVisible);
    button.mCallback = std::move(inCallback);
    ArrangeButtons();
}

void MessagePopup::ArrangeButtons()
{
    if (!mButtonPlaces)
    {
        if (getWidth() <= 0)
            return;
        std::array<float, kButtonCount> places{};
        for (std::size_t i = 0; i < mButtons.size(); ++i)
            if (mButtons[i].mButton)
                places[i] = static_cast<float>(mButtons[i].mButton->getX()) / static_cast<float>(getWidth());
        mButtonPlaces = places;
    }
    std::size_t place = mButtons.size();
    for (const SButton& button : mButtons)
        if (button.mButton && button.mButton->isVisible())
            --place;
    for (const SButton& button : mButtons)
    {
        if (!button.mButton || !button.mButton->isVisible())
            continue;
        button.mButton->setTopLeftPosition(juce::roundToInt((*mButtonPlaces)[place++] * static_cast<float>(getWidth())),
                                           button.mButton->getY());
        RecordBounds(*button.mButton);
    }
}

void MessagePopup::ShowError(const std::string& inText)
{
    Reset();
    SetTitle("Error");
    SetMessage(inText);
    OpenComponent({});
}

float MessagePopup::MeasureMessageHeight(const std::string& inText) const
{
    if (inText.empty())
        return 0.0f;
    juce::GlyphArrangement glyphs;
    glyphs.addJustifiedText(mMessage->GetFont(), juce::String::fromUTF8(inText.c_str()), 0.0f, 0.0f,
                            static_cast<float>(mMessage->getWidth()), mMessage->GetTextJustification());
    return glyphs.getBoundingBox(0, -1, true).getHeight();
}

void MessagePopup::FitToMessage(const std::string& inText)
{
    mIsFitting = true;
    int messageHeight =
        static_cast<int>(MeasureMessageHeight(inText) + kMessageMarginRatio * static_cast<float>(mNonMessageHeight));
    int height = messageHeight + mNonMessageHeight;
    // A long message must not push the buttons out of the editor: the text is cut instead.
    if (auto* parent = getParentComponent(); parent && height > parent->getHeight())
    {
        height = parent->getHeight();
        messageHeight = std::max(0, height - mNonMessageHeight);
    }

    const juce::Font font = mMessage->GetFont();
    mMessage->SetHeight(messageHeight);
    mMessage->UpdateFontRatio(font);

    std::array<int, kButtonCount> distances{};
    for (std::size_t i = 0; i < mButtons.size(); ++i)
        if (mButtons[i].mButton)
            distances[i] = getHeight() - mButtons[i].mButton->getY();

    setSize(getWidth(), height);
    if (auto* parent = dynamic_cast<SmartComponent*>(getParentComponent()))
        parent->UpdateChildRelativeBounds(this, getBounds());
    UpdateDrawableSizes();
    RecordBounds(*mMessage);
    for (std::size_t i = 0; i < mButtons.size(); ++i)
    {
        if (Button* button = mButtons[i].mButton)
        {
            button->setTopLeftPosition(button->getX(), height - distances[i]);
            RecordBounds(*button);
        }
    }
    if (getWidth() > 0)
        SetRatio(static_cast<float>(getHeight()) / static_cast<float>(getWidth()));
    mIsFitting = false;
    repaint();
}

void MessagePopup::OnResized()
{
    // The sizes FitToMessage sets are final: no relative layout may undo them.
    if (mIsFitting)
        return;
    ATopLevelComponent::OnResized();
    mNonMessageHeight = getHeight() - (mMessage ? mMessage->getHeight() : 0);
}

void MessagePopup::onSmartComponentClicked(SmartComponent* inSender, const juce::MouseEvent&)
{
    Callback callback;
    for (const SButton& button : mButtons)
        if (button.mButton && button.mButton == inSender)
            callback = button.mCallback;
    // Closed before the callback runs, so that what the callback opens (this pop-up again, with
    // an error or a further question) stays open.
    CloseComponent({});
    if (!callback)
        return;
    const juce::Component::SafePointer<MessagePopup> safe(this);
    const std::string owner = getName().toStdString();
    const auto failure = widgetlog::RunLogged(owner, "button callback", [&] { callback(); });
    // The callback may have deleted the GUI, this pop-up with it.
    if (failure && safe)
        widgetlog::Guarded(owner, "error display", [&] { safe->ShowError(*failure); });
}

} // namespace JuceCorvaneLib
} // namespace Corvane
