/*
 * Selects a child from a parameter change, lights it and puts it out again by timer.
 * InitAfterBuild sizes mLit to the children, and until then changes are ignored. In single mode
 * ParameterChanged turns the value into an index; in several-parameter mode it turns the id into
 * one and lets the value decide. Activate, Deactivate and RestartTimer share one timer, one saved
 * colour and mCurrentIndex, and timerCallback puts out whatever is lit.
 */
#include "jucecorvanelib/src/widgets/controls/VoiceModulator.h"

#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"
#include "jucecorvanelib/src/widgets/controls/ComponentTree.h"

#include <cmath>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;

// A base of 0 leaves the index computed from the value unshifted in ParameterChanged.
VoiceModulator::VoiceModulator(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                               std::uint32_t inParamId)
    : SmartComponent(inTitle), IViewControlled(inGenerator, inParamId, this), mBaseParamId(0),
      mSeveralParameters(false)
{
}

// The first id becomes the base, so the ids are expected to be consecutive and in child order.
VoiceModulator::VoiceModulator(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                               const std::vector<std::uint32_t>& inParamIds)
    : SmartComponent(inTitle), IViewControlled(inGenerator, inParamIds, this),
      mBaseParamId(inParamIds.empty() ? 0 : inParamIds.front()), mSeveralParameters(true)
{
}

VoiceModulator::~VoiceModulator()
{
    stopTimer();
}

VoiceModulator* VoiceModulator::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                       DeclarativeUI::SShared& inShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    // More than one id selects the mode with a parameter per child; a list of one is treated like
    // a single parameter.
    auto modulator = params.mParamIds.size() > 1
                         ? std::make_unique<VoiceModulator>(inTitle, inShared.mParamControllerGenerator, params.mParamIds)
                         : std::make_unique<VoiceModulator>(inTitle, inShared.mParamControllerGenerator,
                                                            params.mParamIds.empty() ? params.mParamId
                                                                                     : params.mParamIds.front());
    if (const auto* colour = xml_tools::FindAttribute(inNode, Names::kActiveColor))
        modulator->SetActiveColour(AColour::ColourFromAttribute(colour, inShared));
    return modulator.release();
}

void VoiceModulator::InitAfterBuild()
{
    mLit.assign(GetChildRecords().size(), false);
}

// With base 40 and 3 children, id 42 gives index 2. mLit must not be empty, since its size is the
// divisor; ParameterChanged checks that first.
std::size_t VoiceModulator::IndexOfParameter(std::uint32_t inParamId) const
{
    return static_cast<std::size_t>((inParamId - mBaseParamId) % static_cast<std::uint32_t>(mLit.size()));
}

void VoiceModulator::RestartTimer()
{
    stopTimer();
    startTimer(kLitMs);
}

// The child must not be lit already, or the active colour would be saved as its own and Deactivate
// would restore that. ParameterChanged ensures this by putting all out first or by testing IsLit.
void VoiceModulator::Activate(std::size_t inIndex)
{
    SmartComponent* child = GetChild(inIndex);
    if (!child || inIndex >= mLit.size())
        return;
    stopTimer();
    mSavedColour = child->GetForegroundColour();
    child->SetForegroundColour(mActiveColour);
    child->repaint();
    repaint();
    mLit[inIndex] = true;
    mCurrentIndex = static_cast<std::int32_t>(inIndex);
    startTimer(kLitMs);
}

// An unlit child is left alone, so the saved colour is never painted onto a child that was not
// lit. mCurrentIndex keeps its value.
void VoiceModulator::Deactivate(std::size_t inIndex)
{
    if (!IsLit(inIndex))
        return;
    mLit[inIndex] = false;
    if (SmartComponent* child = GetChild(inIndex))
    {
        child->SetForegroundColour(mSavedColour);
        child->repaint();
    }
}

void VoiceModulator::DeactivateAll()
{
    for (std::size_t i = 0; i < mLit.size(); ++i)
        Deactivate(i);
}

void VoiceModulator::ParameterChanged(std::uint32_t inParamId)
{
    // No child to select (modulo 0), or nobody to see it.
    if (mLit.empty() || !IsVisibleUpToTheTop(*this))
        return;
    const std::size_t count = mLit.size();
    if (!mSeveralParameters)
    {
        // Spreads 0..1 over the children and rounds to the nearest: with 5 children, 0.6 gives 2.4
        // and so child 2, and 1 gives child 4.
        const float position = static_cast<float>(count - 1) * GetParameterController(inParamId)->GetValue();
        const double rounded = static_cast<double>(position) + (position < 0.0f ? -0.5 : 0.5);
        const auto chosen = static_cast<std::uint32_t>(static_cast<std::int32_t>(rounded));
        DeactivateAll();
        Activate(static_cast<std::size_t>((chosen - mBaseParamId) % static_cast<std::uint32_t>(count)));
        return;
    }
    const float value = GetParameterController(inParamId)->GetValue();
    const std::size_t index = IndexOfParameter(inParamId);
    // Only exactly 1 lights a child. Any other change on the child lit last, even a drop to 0,
    // restarts the 300 ms instead of putting it out; on other children it puts them out at once.
    if (value == 1.0f && !IsLit(index))
        Activate(index);
    else if (static_cast<std::int32_t>(index) == mCurrentIndex)
        RestartTimer();
    else
        Deactivate(index);
}

void VoiceModulator::timerCallback()
{
    widgetlog::Guarded(getName().toStdString(), "timerCallback", [&] {
        // A JUCE timer repeats until stopped, so this makes it fire once per start.
        stopTimer();
        DeactivateAll();
    });
}

} // namespace JuceCorvaneLib
} // namespace Corvane
