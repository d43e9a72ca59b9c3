/*
 * Turns changes of one phase parameter into a short history of angles and paints it as a hand with
 * a fading trail. ParameterChanged writes the history and asks for a repaint; Draw only reads it,
 * so mAngles is all that passes between the two.
 */
#include "jucecorvanelib/src/widgets/controls/LiveClock.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

#include <cmath>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// The quarter turn between the two angle conventions in Draw: pie segments count from twelve
// o'clock, cosine and sine from three o'clock.
constexpr double kHalfPi = kTwoPi / 4.0;

} // namespace

// SmartComponent is the first base and therefore already built when this is handed to
// IViewControlled.
LiveClock::LiveClock(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                     std::uint32_t inParamId)
    : SmartComponent(inTitle), IViewControlled(inGenerator, inParamId, this)
{
}

LiveClock* LiveClock::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                             DeclarativeUI::SShared& inShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    // The pointer is released, so the caller owns the new clock.
    return std::make_unique<LiveClock>(inTitle, inShared.mParamControllerGenerator, params.mParamId).release();
}

void LiveClock::ParameterChanged(std::uint32_t)
{
    const double phase = GetParameterController(kNoParamId)->GetValue();
    // Phase 0.95 gives 5.969 and a following 0.05 gives 0.314. The loop below then moves 5.969 to
    // -0.314, and the wedge covers a tenth of a turn instead of sweeping back through nine tenths.
    mAngles.push_front(static_cast<float>(phase * kTwoPi));
    if (mAngles.size() > kHistorySize)
        mAngles.pop_back();
    // A wrap from 1 to 0: the older angles move a turn back so that the trail runs forward.
    if (mAngles.size() >= 2 && mAngles[1] > mAngles[0])
        for (std::size_t i = 1; i < mAngles.size(); ++i)
            mAngles[i] = static_cast<float>(mAngles[i] - kTwoPi);
    repaint();
}

void LiveClock::Draw(juce::Graphics& inGraphics)
{
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    const float inset = 0.1f * width;
    const juce::Colour background = GetBackgroundColour();
    inGraphics.setColour(background);
    inGraphics.fillRect(0.0f, 0.0f, width, height);

    juce::Path reference;
    reference.startNewSubPath(0.5f * width, 1.0f);
    reference.lineTo(0.5f * width, 0.5f * height);
    inGraphics.setColour(background.darker(0.4f));
    inGraphics.strokePath(reference, juce::PathStrokeType(0.11f * width));

    // Nothing has moved the hand yet: no trail and no hand.
    if (mAngles.empty())
        return;
    const std::size_t count = mAngles.size();
    // Runs from the oldest pair to the newest, so newer wedges are painted over older ones. With
    // 16 angles there are 15 wedges, their alpha rising from 1/16 to 15/16; a single angle gives
    // none.
    for (std::size_t i = 1; i < count; ++i)
    {
        juce::Path wedge;
        wedge.addPieSegment(inset, inset, width - 2.0f * inset, height - 2.0f * inset, mAngles[count - i],
                            mAngles[count - i - 1], 0.0f);
        inGraphics.setColour(mForegroundColour.withMultipliedAlpha(static_cast<float>(i) / static_cast<float>(count)));
        inGraphics.fillPath(wedge);
    }
    // Converts the clockwise angle for cosine and sine: phase 0 gives a quarter turn, straight up,
    // and phase 0.25 gives 0, to the right. The sine is subtracted below because y grows
    // downwards.
    const double angle = kHalfPi - mAngles.front();
    juce::Path hand;
    hand.startNewSubPath(0.5f * width, 0.5f * height);
    hand.lineTo(static_cast<float>(0.5 * width + std::cos(angle) * (0.5 * width - inset)),
                static_cast<float>(0.5 * height - std::sin(angle) * (0.5 * height - inset)));
    inGraphics.setColour(mForegroundColour);
    inGraphics.strokePath(hand, juce::PathStrokeType(0.11f * width));
}

} // namespace JuceCorvaneLib
} // namespace Corvane
