/*
 * Shows a text as a message window or a notification line, and can fetch the text for a parameter
 * from the engine. The window and the notification are added to the manager's parent, not to the
 * manager, so they do nothing until AttachToParent has found a SmartComponent parent.
 * SetMessageText gives both the same text, and the notification is laid out from the manager's own
 * bounds, scaled with its font. In the parameter-bound variant a timer keeps writing the request
 * id, ParameterChanged takes the answer, and a pending answer holds back ordinary notifications.
 */
#include "jucecorvanelib/src/widgets/general/MessageManager.h"

#include "basictools/CException.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/JuceText.h"

#include <algorithm>

namespace Corvane {
namespace JuceCorvaneLib {

using DeclarativeUI::SmartComponent;

namespace {

// A trailing '@' marks an engine text that the next ShowNotification call completes. The empty
// test comes first because back() on an empty string is undefined.
bool EndsWithAt(const std::string& inText)
{
    return !inText.empty() && inText.back() == '@';
}

} // namespace

// ---- MessageManager

MessageManager::MessageManager(const std::string& inName)
    : SmartComponent(inName),
      ISmartComponentListener(inName),
      mName(inName),
      mTopLevel(inName + "_TopLevel", true, false, false, false),
      mNotification(inName + "_Notif")
{
    // Clicks pass through the manager itself, while its child components still receive them.
    setInterceptsMouseClicks(false, true);
    RegisterSlot<void(const std::string&)>("show-msg-window",
                                           [this](const std::string& inText) { ShowMessageWindow(inText); });
    // ShowNotification is virtual, so in a parameter-bound manager this slot runs the override
    // with its hold-back rules.
    RegisterSlot<void(const std::string&)>("show-msg-notif",
                                           [this](const std::string& inText) { ShowNotification(inText); });
}

MessageManager::~MessageManager() = default;

MessageManager* MessageManager::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                       DeclarativeUI::SShared& inShared)
{
    if (inNode->first_node("multiple_params"))
    {
        std::vector<std::uint32_t> ids;
        std::vector<std::string> names;
        DeclarativeUI::ParametersAttributes::ReadParamsNode(inNode, inTitle, inShared, ids, names);
        return new MessageManagerControlled(inTitle, inShared.mParamControllerGenerator, ids);
    }
    return new MessageManager(inTitle);
}

// Does nothing without a SmartComponent parent or when the parent is the one already attached, so
// both callers may run it repeatedly.
void MessageManager::AttachToParent()
{
    auto* parent = dynamic_cast<SmartComponent*>(getParentComponent());
    if (!parent || parent == mParent)
        return;
    // Keeps the font height across a change of parent: a ratio of 0.02 under an 800 wide parent is
    // 16 pixels, and under a 400 wide one it becomes 0.04, again 16. It has to run before mParent
    // is replaced, since it needs the old width.
    if (mParent && parent->getWidth() > 0)
        mParentFontRatio = mParentFontRatio * static_cast<float>(mParent->getWidth()) / static_cast<float>(parent->getWidth());
    mParent = parent;
    mParent->addAndMakeVisible(mTopLevel);
    mParent->addChildComponent(mNotification);
    mTopLevel.UpdateAfterChildrenLoading();
}

void MessageManager::parentHierarchyChanged()
{
    widgetlog::Guarded(mName, "parentHierarchyChanged", [&] { AttachToParent(); });
}

// Unlike parentHierarchyChanged, which tolerates a missing parent, loading fails here with an
// exception.
void MessageManager::UpdateAfterChildrenLoading()
{
    AttachToParent();
    if (!mParent)
        throw CException("The parent component of toplevel " + mName + " should be a smartcomponent", __FILE__,
                         __LINE__);
    mTopLevel.setAlwaysOnTop(false);
    mNotification.setAlwaysOnTop(false);
    // The notification lies over the parent's content, so clicks go through it to whatever is
    // below.
    mNotification.setInterceptsMouseClicks(false, false);
    mNotification.SetBackgroundColour(GetBackgroundColour());
    mNotification.SetTextColour(GetTextColour());
    mNotification.SetTextJustification(GetTextJustification());
    mNotification.UpdateFontRatio(GetFont());
    // A parent without width leaves the ratio as it was instead of dividing by zero.
    if (mParent->getWidth() > 0)
        mParentFontRatio = GetFont().getHeight() / static_cast<float>(mParent->getWidth());
}

// Needs mParent, which callers check first. The manager's bounds serve as the template because
// manager and notification share one parent and so one coordinate space.
void MessageManager::ResizeNotification()
{
    const float height = static_cast<float>(mParent->getWidth()) * mParentFontRatio;
    const float before = mNotification.GetFont().getHeight();
    mNotification.UpdateFontRatio(GetFont().withHeight(height));
    // With a font height of 16 before and 24 now the scale is 1.5, so a manager at (100, 200)
    // sized 300 by 20 gives a notification at (150, 300) sized 450 by 30. A font without height
    // counts as scale 1.
    const float scale = before > 0.0f ? height / before : 1.0f;
    const auto bounds = getBounds().toFloat();
    mNotification.setBounds(static_cast<int>(bounds.getX() * scale), static_cast<int>(bounds.getY() * scale),
                            static_cast<int>(bounds.getWidth() * scale), static_cast<int>(bounds.getHeight() * scale));
    mNotification.repaint();
}

void MessageManager::SetMessageText(const std::string& inText)
{
    // The two texts are compared separately, and one that is already right causes no repaint or
    // layout.
    if (mTopLevel.GetText() != inText)
    {
        mTopLevel.SetText(inText);
        mTopLevel.repaint();
    }
    if (mNotification.GetText() != inText)
    {
        mNotification.SetText(inText);
        if (mParent)
            ResizeNotification();
    }
}

void MessageManager::ShowMessageWindow(const std::string& inText)
{
    if (!mParent)
        return;
    SetMessageText(inText);
    // Measured after SetMessageText, which may have changed the notification's font. A 300 wide
    // text gives a 340 wide window, or 320 if the parent is only that wide.
    const int textWidth = mNotification.GetFont().getStringWidth(ToJuceString(inText));
    mTopLevel.centreWithSize(std::min(textWidth + 40, mParent->getWidth()),
                             static_cast<int>(GetFont().getHeight()) + 46);
    mTopLevel.SetDarkeningParent(true);
    mTopLevel.OpenComponent({});
}

void MessageManager::ShowNotification(const std::string& inText)
{
    if (!mParent)
        return;
    SetMessageText(inText);
    mNotification.setVisible(true);
}

void MessageManager::HideNotification()
{
    mNotification.setVisible(false);
}

void MessageManager::onSmartComponentClicked(SmartComponent* inSender, const juce::MouseEvent& inEvent)
{
    mTopLevel.onSmartComponentClicked(inSender, inEvent);
}

// ---- MessageManagerControlled

MessageManagerControlled::MessageManagerControlled(const std::string& inName,
                                                   DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                                   const std::vector<std::uint32_t>& inParamIds)
    : MessageManager(inName), IViewControlled(inGenerator, inParamIds, this)
{
}

// The timer stops while the members its callback reads still exist.
MessageManagerControlled::~MessageManagerControlled()
{
    stopTimer();
}

void MessageManagerControlled::RequestEngineMessage(DeclarativeUI::IViewControlled* inWidget)
{
    if (!inWidget)
    {
        // The id and the message are cleared before the call below, because ShowNotification would
        // otherwise hold back or extend the empty text.
        mRequestId = -1;
        mMessage.clear();
        ShowNotification({});
        stopTimer();
        return;
    }
    const std::int32_t id = inWidget->GetParamOptionFlag(DeclarativeUI::IViewControlled::kNoParamId);
    // The same id again keeps the message and the running timer, so an answer already shown is not
    // reset to the waiting text.
    if (id == mRequestId)
        return;
    mRequestId = id;
    // This non-empty placeholder makes ShowNotification hold back ordinary texts until an answer
    // arrives.
    mMessage = kWaiting;
    mPrefix = inWidget->GetDisplayName(-1);
    startTimer(kRequestMs);
}

// Repeats the request at each tick, also after an answer, until a null widget ends it.
void MessageManagerControlled::timerCallback()
{
    widgetlog::Guarded(mName, "timerCallback", [&] {
        if (GetNbParams() > 0)
            SetValue(GetParamIdFromIdx(0), false, static_cast<float>(mRequestId));
    });
}

void MessageManagerControlled::ParameterChanged(std::uint32_t inParamId)
{
    widgetlog::Guarded(mName, "ParameterChanged", [&] {
        if (mRequestId == -1 || GetNbParams() < 2 || inParamId != GetParamIdFromIdx(1))
            return;
        // The answer is stored before the tests below: an empty one lets ordinary notifications
        // through again, and one ending in '@' waits for ShowNotification to complete it.
        mMessage = GetParameterController(inParamId)->GetDataAsString();
        if (mMessage.empty() || EndsWithAt(mMessage) || !mParent)
            return;
        SetMessageText(mPrefix + ": " + mMessage);
        ResizeNotification();
        mNotification.setVisible(true);
    });
}

void MessageManagerControlled::ShowNotification(const std::string& inText)
{
    // Completes a waiting answer: "Cutoff@" with "1 kHz" becomes "Cutoff, 1 kHz", shown without
    // the prefix. An empty text only replaces the '@' with blanks. As the '@' is then gone, later
    // calls fall to the test below.
    if (EndsWithAt(mMessage))
    {
        mMessage.back() = inText.empty() ? ' ' : ',';
        mMessage += " " + inText;
        if (mParent)
        {
            SetMessageText(mMessage);
            mNotification.setVisible(true);
        }
        return;
    }
    if (mRequestId != -1 && !mMessage.empty())
        return;
    MessageManager::ShowNotification(inText);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
