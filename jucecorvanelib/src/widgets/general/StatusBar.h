#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include <memory>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

// Progress of a parameter as a bar over the component: a value of 0 or a text carried by the
// parameter's data shows a new bar, the bar follows the value, and goes a second after 1.
class StatusBar : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, public juce::Timer
{
public:
    static constexpr int kHideAfterFullMs = 1000;

    StatusBar(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId);
    ~StatusBar() override;

    // "statusbar".
    static StatusBar* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle, DeclarativeUI::SShared& inShared);

    void UpdateAfterChildrenLoading() override {}
    void Draw(juce::Graphics& inGraphics) override;
    void ParameterChanged(std::uint32_t inParamId) override;
    void timerCallback() override;

    void ShowProgress(double* inProgress, bool inShowPercentage, const std::string& inText);
    void ShowProgress(double* inProgress, bool inShowPercentage) { ShowProgress(inProgress, inShowPercentage, {}); }
    void ShowProgress(double* inProgress, const std::string& inText) { ShowProgress(inProgress, false, inText); }
    void HideProgress();
    void HideAfter(int inMs);
    bool IsShowingProgress() const { return mProgressBar != nullptr; }
    juce::ProgressBar* GetProgressBar() const { return mProgressBar.get(); }
    double GetProgress() const { return mProgress; }

private:
    double mProgress = 0.0;
    std::unique_ptr<juce::ProgressBar> mProgressBar;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
