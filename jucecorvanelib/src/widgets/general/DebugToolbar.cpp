/*
 * Builds a strip with the component mover and, while a listener is set, a "Save" and a "Rebuild"
 * button. SetListener throws the old buttons away and makes new ones through AddButton, which
 * registers the current mListener on each, so the listener has to be stored before buttons are
 * added.
 */
#include "jucecorvanelib/src/widgets/general/DebugToolbar.h"

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentMover.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/widgets/general/Button.h"

namespace Corvane {
namespace JuceCorvaneLib {

DebugToolbar::DebugToolbar()
    : SmartComponent("Debug Toolbar"),
      mComponentMover(std::make_unique<DeclarativeUI::SmartComponentMover>("Component Mover"))
{
    SetBackgroundColour(AColour::GetColour("bg-darkblue"));
    setSize(1000, 30);
    addAndMakeVisible(*mComponentMover);
}

DebugToolbar::~DebugToolbar()
{
    mButtons.clear();
    mComponentMover.reset();
}

void DebugToolbar::SetListener(DeclarativeUI::ISmartComponentListener* inListener)
{
    // The old listener is taken off the buttons while mListener still points to it, before both
    // are replaced.
    if (mListener && !mButtons.empty())
    {
        for (const auto& button : mButtons)
            button->RemoveListener(mListener);
    }
    mButtons.clear();
    mListener = inListener;
    if (!mListener)
        return;
    AddButton("Save");
    AddButton("Rebuild");
    UpdateAfterChildrenLoading();
}

void DebugToolbar::AddButton(const std::string& inText)
{
    const juce::Colour background = AColour::GetColour("popupmenu-bg");
    const juce::Colour activeBackground = AColour::GetColour("popupmenu-active-bg");
    const juce::Colour text = AColour::GetColour("popupmenu-text");
    const juce::Colour activeText = AColour::GetColour("popupmenu-active-text");

    auto button = std::make_unique<Button>(inText + "_Button", false);
    button->SetText(inText);
    button->SetBackgroundColour(background);
    button->SetHoverColour(activeBackground);
    button->setRepaintsOnMouseActivity(activeBackground.getAlpha() != 0);
    button->SetTextColour(text);
    button->SetTextColourHover(activeText);
    // The position follows from the buttons already stored: the first starts at x 550, the second
    // at 652, each 100 wide with a gap of 2. The push_back therefore has to come after this line.
    button->setBounds(550 + 102 * static_cast<int>(mButtons.size()), 0, 100, getHeight());
    button->AddListener(mListener);
    addAndMakeVisible(*button);
    button->UpdateAfterChildrenLoading();
    mButtons.push_back(std::move(button));
}

} // namespace JuceCorvaneLib
} // namespace Corvane
