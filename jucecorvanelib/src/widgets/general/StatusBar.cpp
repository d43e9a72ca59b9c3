/*
 * Shows a parameter's progress in a juce::ProgressBar that exists just while there is something to
 * show. ParameterChanged stores the value in mProgress, which the bar reads by reference, and then
 * creates a new bar, starts the hide timer or leaves things as they are. Both the timer and the
 * creation of a new bar remove the old one through HideProgress.
 */
#include "jucecorvanelib/src/widgets/general/StatusBar.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/JuceText.h"
#include "jucecorvanelib/src/widgets/general/Tooltip.h"

namespace Corvane {
namespace JuceCorvaneLib {

StatusBar::StatusBar(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                     std::uint32_t inParamId)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamId, this)
{
}

StatusBar::~StatusBar()
{
    stopTimer();
    HideProgress();
}

StatusBar* StatusBar::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle, DeclarativeUI::SShared& inShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    // Held by the unique_ptr until release, so an exception while styling frees the bar.
    auto bar = std::make_unique<StatusBar>(inTitle, inShared.mParamControllerGenerator, params.mParamId);
    DeclarativeUI::UIBuilderUtils::ApplyStyleAndMacroParam(inNode, inTitle, inShared, params, bar.get(), false);
    if (inShared.mParamTooltipManager && params.mShowParamTooltip)
        inShared.mParamTooltipManager->RecordComponent(bar.get(), bar.get());
    return bar.release();
}

void StatusBar::Draw(juce::Graphics& inGraphics)
{
    PaintBackground(inGraphics, 0, 0, juce::Colours::transparentWhite, HasGradient());
}

void StatusBar::ParameterChanged(std::uint32_t)
{
    widgetlog::Guarded(getName().toStdString(), "ParameterChanged", [this] {
        IParameterController* controller = GetParameterController(GetParamIdFromIdx(0));
        // Assigned first because a bar already on show reads this variable: a value such as 0.4
        // without a text moves it with no further call.
        mProgress = static_cast<double>(controller->GetValue());
        const std::string text = controller->GetDataAsString();
        // The text is tested before the value, so a text shows a new bar at any progress.
        if (!text.empty())
            ShowProgress(&mProgress, false, text);
        else if (mProgress == 0.0)
            ShowProgress(&mProgress, true, {});
        else if (mProgress == 1.0)
            HideAfter(kHideAfterFullMs);
        repaint();
    });
}

void StatusBar::timerCallback()
{
    widgetlog::Guarded(getName().toStdString(), "timerCallback", [this] { HideProgress(); });
}

void StatusBar::ShowProgress(double* inProgress, bool inShowPercentage, const std::string& inText)
{
    // Also stops a pending hide timer, which would otherwise remove the new bar.
    HideProgress();
    // The bar keeps a reference, so inProgress must outlive it.
    mProgressBar = std::make_unique<juce::ProgressBar>(*inProgress);
    if (!inShowPercentage)
        mProgressBar->setTextToDisplay(ToJuceString(inText));
    mProgressBar->setBounds(0, 1, getWidth() - 1, getHeight() - 2);
    addAndMakeVisible(*mProgressBar);
}

void StatusBar::HideProgress()
{
    // Makes the repeating juce::Timer act once when called from timerCallback.
    stopTimer();
    if (!mProgressBar)
        return;
    removeChildComponent(mProgressBar.get());
    mProgressBar.reset();
}

void StatusBar::HideAfter(int inMs)
{
    repaint();
    startTimer(inMs);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
