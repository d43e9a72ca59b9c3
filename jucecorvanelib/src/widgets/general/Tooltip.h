#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <map>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
class SmartComponent;
class IViewControlled;
} // namespace DeclarativeUI

// The tooltip bubble: points at its target, fades out some time after it was told to hide.
class Tooltip : public juce::BubbleComponent, public juce::Timer
{
public:
    static constexpr int kFadeCheckMs = 77;
    static constexpr int kFadeOutMs = 150;
    static constexpr float kFontHeight = 14.0f;
    static constexpr float kMaxTextWidth = 256.0f;

    Tooltip();
    ~Tooltip() override;

    // Lays the text out and shows the bubble next to the target, on the desktop.
    void ShowText(DeclarativeUI::SmartComponent* inTarget, const juce::String& inText);
    // Starts the fade that many milliseconds from now (0: no fade pending).
    void HideAfter(int inDelayMs);
    std::uint32_t GetHideDeadline() const { return mHideDeadline; }
    const juce::TextLayout& GetLayout() const { return mLayout; }

    void getContentSize(int& outWidth, int& outHeight) override;
    void paintContent(juce::Graphics& inGraphics, int inWidth, int inHeight) override;
    void timerCallback() override;
    void mouseDown(const juce::MouseEvent& inEvent) override;

protected:
    // Points at the target and goes on the desktop (the placement needs the displays); tests
    // that run without a display replace it.
    virtual void ShowOnDesktop(juce::Component& inTarget);
    // The wrapping millisecond counter the deadline is measured on; tests drive their own.
    virtual std::uint32_t MillisecondCounter() const;

private:
    juce::TextLayout mLayout;
    std::uint32_t mHideDeadline = 0;
};

// A bubble with the "display-all-notified" setting; no element of the description makes one.
class ParamTooltip : public Tooltip
{
public:
    static ParamTooltip* Create(rapidxml::xml_node<char>* inNode);
    bool GetDisplayAllNotified() const { return mDisplayAllNotified; }

private:
    bool mDisplayAllNotified = false;
};

// Follows the components recorded with it and tells its display (a Tooltip or a message
// manager, not owned, outliving the manager) what to show. T supplies the text: the component
// itself for text tooltips, its parameter binding for parameter tooltips.
template <typename T>
class TooltipManager : public juce::Timer, public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr int kPollMs = 50;

    explicit TooltipManager(juce::Component* inDisplay);
    ~TooltipManager() override;

    // A component recorded twice is logged and keeps its first source.
    void RecordComponent(DeclarativeUI::SmartComponent* inComponent, T* inSource);
    void SetEnabled(bool inEnabled) { mEnabled = inEnabled; }
    bool IsEnabled() const { return mEnabled; }
    void HideTooltip(int inDelayMs);

    void timerCallback() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* inComponent,
                                       const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent,
                                   const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent,
                                    const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* inComponent,
                                   const juce::MouseEvent& inEvent) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;
    virtual void UpdateTooltip(T* inSource) = 0;

    juce::Component* GetDisplay() const { return mDisplay; }
    DeclarativeUI::SmartComponent* GetCurrent() const { return mCurrent; }
    bool IsRecorded(DeclarativeUI::SmartComponent* inComponent) const { return mRecorded.count(inComponent) != 0; }
    std::size_t GetRecordedCount() const { return mRecorded.size(); }

protected:
    bool mEnabled = true;
    juce::Component* mDisplay;
    std::map<DeclarativeUI::SmartComponent*, T*> mRecorded;
    DeclarativeUI::SmartComponent* mCurrent = nullptr;
};

extern template class TooltipManager<DeclarativeUI::SmartComponent>;
extern template class TooltipManager<DeclarativeUI::IViewControlled>;

// Fixed texts: the component's "tooltip" attribute.
class TextTooltipManager : public TooltipManager<DeclarativeUI::SmartComponent>
{
public:
    explicit TextTooltipManager(juce::Component* inDisplay) : TooltipManager(inDisplay) {}

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void UpdateTooltip(DeclarativeUI::SmartComponent* inSource) override;
};

// The name and value of the parameter under the mouse; with a parameter-bound message manager
// as display, the engine's message text for it.
class ParamTooltipManager : public TooltipManager<DeclarativeUI::IViewControlled>
{
public:
    explicit ParamTooltipManager(juce::Component* inDisplay) : TooltipManager(inDisplay) {}

    void UpdateTooltip(DeclarativeUI::IViewControlled* inSource) override;
    void onSmartComponentMouseMove(DeclarativeUI::SmartComponent* inComponent,
                                   const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent,
                                    const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent,
                                   const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* inComponent,
                                   const juce::MouseEvent& inEvent) override;

private:
    // Not null, parameter-bound, and its parameter-tooltip flag set.
    static DeclarativeUI::IViewControlled* Eligible(DeclarativeUI::SmartComponent* inComponent);
};

} // namespace JuceCorvaneLib
} // namespace Corvane
