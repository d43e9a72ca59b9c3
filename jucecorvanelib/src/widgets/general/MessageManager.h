#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/general/ATopLevelComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// Shows short texts as a message window (an overlay over the parent) or as a notification line
// placed where the manager itself is laid out. Slots: "show-msg-window", "show-msg-notif" (text).
class MessageManager : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    explicit MessageManager(const std::string& inName);
    ~MessageManager() override;

    // "messagemanager": a parameter-bound one with a "multiple_params" child. The caller owns it.
    static MessageManager* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                  DeclarativeUI::SShared& inShared);

    void ShowMessageWindow(const std::string& inText);
    virtual void ShowNotification(const std::string& inText);
    void HideNotification();
    void SetMessageText(const std::string& inText);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inSender, const juce::MouseEvent& inEvent) override;
    void parentHierarchyChanged() override;
    void UpdateAfterChildrenLoading() override;

    ATopLevelComponent& GetMessageWindow() { return mTopLevel; }
    DeclarativeUI::SmartComponent& GetNotification() { return mNotification; }
    DeclarativeUI::SmartComponent* GetAttachedParent() const { return mParent; }
    float GetFontRatio() const { return mParentFontRatio; }

protected:
    void AttachToParent();
    void ResizeNotification();

    std::string mName;
    // The font height over the parent's width: the notification scales with the parent.
    float mParentFontRatio = 0.0f;
    ATopLevelComponent mTopLevel;
    DeclarativeUI::SmartComponent mNotification;
    DeclarativeUI::SmartComponent* mParent = nullptr;
};

// Also asks the engine for the message text of the parameter under the mouse: writes the
// message id into the first parameter every 20 ms (no notification) and reads the answer, a
// text, from the second (a data parameter).
class MessageManagerControlled : public MessageManager, public DeclarativeUI::IViewControlled, public juce::Timer
{
public:
    static constexpr int kRequestMs = 20;
    static constexpr const char* kWaiting = "waitingforengine";

    MessageManagerControlled(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                             const std::vector<std::uint32_t>& inParamIds);
    ~MessageManagerControlled() override;

    // Null ends the request.
    void RequestEngineMessage(DeclarativeUI::IViewControlled* inWidget);
    void ParameterChanged(std::uint32_t inParamId) override;
    void timerCallback() override;
    void ShowNotification(const std::string& inText) override;

    std::int32_t GetRequestId() const { return mRequestId; }
    const std::string& GetMessage() const { return mMessage; }
    const std::string& GetPrefix() const { return mPrefix; }

private:
    std::string mPrefix;
    std::string mMessage;
    std::int32_t mRequestId = -1;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
