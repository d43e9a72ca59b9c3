#pragma once

#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/widgets/general/ATopLevelComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

class Button;

// The editor's one message box over a backdrop: a title, a message of any length and up to
// three buttons, each with a callback. Not modal: the caller resets and fills it, opens it and
// returns; the answer comes through the clicked button's callback. It grows or shrinks with its
// message, never past its parent. Components find it by its name "MessagePopup" once the GUI is
// built. It also shows the failures of guarded callbacks, titled "Error". Message thread.
class MessagePopup : public ATopLevelComponent, public widgetlog::IErrorDisplay
{
public:
    using Callback = std::function<bool()>;

    static constexpr const char* kComponentName = "MessagePopup";
    static constexpr const char* kXmlType = "message-popup";
    static constexpr int kButtonCount = 3;

    MessagePopup(const std::string& inName, bool inDarkeningParent);
    ~MessagePopup() override;

    // "message-popup": only "darkening-parent" ("0"/"1", default "1") is read.
    static MessagePopup* Create(rapidxml::xml_node<char>* inNode, const std::string& inName);
    // The pop-up of the GUI under inRoot, or null.
    static MessagePopup* Find(DeclarativeUI::SmartComponent& inRoot);

    // Finds the title, the message and the three buttons below it; throws CException when one
    // is missing or of the wrong class.
    void UpdateAfterChildrenLoading() override;
    void OnResized() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inSender, const juce::MouseEvent& inEvent) override;

    // Title "Info" with its icon, no message, only button 1 shown, "Ok", doing nothing.
    void Reset();
    void SetTitle(const std::string& inText);
    void SetTitleIcon(const std::string& inIconText);
    void SetMessage(const std::string& inText);
    // Index 0 to 2; another index throws std::out_of_range and changes nothing. A missing button
    // keeps nothing, not even the callback.
    void SetButton(int inIndex, const std::string& inText, Callback inCallback, bool inVisible);

    // Reset, "Error", the text, opened.
    void ShowError(const std::string& inText) override;

    Button* GetTitle() const { return mTitle; }
    DeclarativeUI::SmartComponent* GetMessage() const { return mMessage; }
    Button* GetButton(int inIndex) const { return mButtons.at(static_cast<std::size_t>(inIndex)).mButton; }
    int GetNonMessageHeight() const { return mNonMessageHeight; }

private:
    struct SButton
    {
        Button* mButton = nullptr;
        Callback mCallback;
    };

    // Resizes the message to its text and the pop-up around it; the buttons keep their distance
    // to the bottom edge, the message font its size.
    void FitToMessage(const std::string& inText);
    float MeasureMessageHeight(const std::string& inText) const;
    // The shown buttons against the right edge, in their order, on the places the description
    // gives the three: a lone button sits where the other dialogs have their OK.
    void ArrangeButtons();

    Button* mTitle = nullptr;
    DeclarativeUI::SmartComponent* mMessage = nullptr;
    std::array<SButton, kButtonCount> mButtons;
    bool mIsFitting = false;
    int mNonMessageHeight = 0;
    // The description's button places, as shares of the pop-up's width (once it has one).
    std::optional<std::array<float, kButtonCount>> mButtonPlaces;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
