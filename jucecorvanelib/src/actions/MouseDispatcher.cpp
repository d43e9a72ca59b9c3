#include "jucecorvanelib/src/actions/MouseDispatcher.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/actions/ActionAttributes.h"

#include <algorithm>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

constexpr const char* kUnit = "src/actions/MouseDispatcher";

} // namespace

MouseDispatcher* MouseDispatcher::Create(const rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                         DeclarativeUI::SShared& inShared)
{
    const std::string maskName = actions::GetRequiredText(inNode, "mask-name", inShared);
    DeclarativeUI::SmartComponent* mask = actions::FindComponent(inShared, maskName);
    if (!mask)
        throw CException("Maskcomponent " + maskName + " not found for MouseDispatcher " + inTitle, kUnit, __LINE__);
    auto dispatcher = std::make_unique<MouseDispatcher>(inTitle, mask);
    GetDispatcherTargets(inNode, inShared, *dispatcher);
    return dispatcher.release();
}

void MouseDispatcher::GetDispatcherTargets(const rapidxml::xml_node<char>* inNode, DeclarativeUI::SShared& inShared,
                                           MouseDispatcher& ioDispatcher)
{
    actions::ForEachChildElement(inNode, [&](const actions::XmlNode& inChild) {
        const std::string name = actions::NodeName(&inChild);
        if (name != "smartcomponent")
            throw CException("[MOUSE DISPATCHER] Unknown node " + name + " in " + actions::NodeName(inNode), kUnit, __LINE__);
        const std::string title = actions::GetRequiredText(&inChild, "title", inShared);
        DeclarativeUI::SmartComponent* target = actions::FindComponent(inShared, title);
        if (!target)
            throw CException("The MouseDispatcher target component " + title + " has not been found.", kUnit,
                             __LINE__);
        const std::string eventType = xml_tools::GetRequiredAttributeValue(&inChild, "event_type");
        ioDispatcher.AddTarget(target, eventType == "right_click" ? kRightButton : kLeftButton);
    });
}

MouseDispatcher::MouseDispatcher(const std::string& inName, DeclarativeUI::SmartComponent* inMask)
    : ISmartComponentListener(inName), mMaskComponent(inMask)
{
    mMaskComponent->AddListener(this);
}

void MouseDispatcher::AddTarget(DeclarativeUI::SmartComponent* inComponent, std::int32_t inEventType)
{
    mTargets.push_back({inComponent, inEventType});
}

template <typename Forward>
void MouseDispatcher::ForEachSelectedTarget(const juce::MouseEvent& inEvent, Forward&& inForward)
{
    bool lostTarget = false;
    // A target's handling may destroy the mask, which empties the list: walk a copy, and stop
    // once the mask went.
    const std::vector<STarget> targets = mTargets;
    const auto serve = [&](std::int32_t inEventType) {
        for (const STarget& target : targets)
        {
            if (mMaskComponent == nullptr)
                return;
            if (target.mEventType != inEventType)
                continue;
            if (target.mComponent == nullptr)
                lostTarget = true;
            else
                inForward(*target.mComponent);
        }
    };
    if (inEvent.mods.isRightButtonDown())
        serve(kRightButton);
    if (inEvent.mods.isLeftButtonDown())
        serve(kLeftButton);
    if (!lostTarget)
        return;
    CLog::getInstance()->buildLog("gui", kLogWarning, "MouseDispatcher ", GetListenerName(),
                                  " : a target component was destroyed before its mask, it is dropped");
    mTargets.erase(std::remove_if(mTargets.begin(), mTargets.end(),
                                  [](const STarget& inTarget) { return inTarget.mComponent == nullptr; }),
                   mTargets.end());
}

void MouseDispatcher::onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent& inEvent)
{
    ForEachSelectedTarget(inEvent, [&](DeclarativeUI::SmartComponent& inTarget) { inTarget.mouseDown(inEvent); });
}

void MouseDispatcher::onSmartComponentMouseUp(DeclarativeUI::SmartComponent*, const juce::MouseEvent& inEvent)
{
    ForEachSelectedTarget(inEvent, [&](DeclarativeUI::SmartComponent& inTarget) { inTarget.mouseUp(inEvent); });
}

void MouseDispatcher::onSmartComponentMouseDrag(DeclarativeUI::SmartComponent*, const juce::MouseEvent& inEvent)
{
    ForEachSelectedTarget(inEvent, [&](DeclarativeUI::SmartComponent& inTarget) {
        inTarget.toFront(true);
        inTarget.mouseDrag(inEvent);
        if (mMaskComponent)
            mMaskComponent->toFront(true);
    });
}

void MouseDispatcher::onSmartComponentDeleted(DeclarativeUI::SmartComponent*)
{
    mMaskComponent = nullptr;
    mTargets.clear();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
