/*
 * Plots one period of a selectable waveform, one sample per pixel column, with axes, a glowing
 * line and a translucent fill. Parameter values reach the shape index and the phase through
 * TakeValue, both at construction and on later changes. Draw works out which columns the clip
 * needs, has Samples compute just those, and turns them into a path that is first stroked and then
 * filled. InitAfterBuild records the height against which the line and glow widths are later
 * scaled.
 */
#include "jucecorvanelib/src/widgets/displays/WaveformDisplay.h"

#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/LookAndFeel/ALookAndFeel.h"

#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"
#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;

namespace {

constexpr float kTwoPi = 6.2831855f;

const std::vector<std::uint32_t>& CheckedIds(const std::vector<std::uint32_t>& inIds,
                                             const std::vector<std::string>& inNames)
{
    // Checked before the constructor body pairs the lists by position, where a shorter name list
    // would be indexed past its end. Two empty lists pass and leave the default shape and phase.
    if (inIds.size() != inNames.size())
        throw std::runtime_error("The lists of param id and param name must have the same size");
    return inIds;
}

} // namespace

WaveformDisplay::WaveformDisplay(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                 const std::vector<std::uint32_t>& inParamIds,
                                 const std::vector<std::string>& inParamNames)
    : SmartComponent(inName), IViewControlled(inGenerator, CheckedIds(inParamIds, inParamNames), this)
{
    // If an id occurs twice, its last name wins.
    for (std::size_t k = 0; k < inParamIds.size(); ++k)
        mParamNames[inParamIds[k]] = inParamNames[k];
    for (const auto& [id, name] : mParamNames)
        TakeValue(id);
}

WaveformDisplay* WaveformDisplay::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                         DeclarativeUI::SShared& ioShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, ioShared);
    auto display = std::make_unique<WaveformDisplay>(inTitle, ioShared.mParamControllerGenerator, params.mParamIds,
                                                      params.mParamNames);
    // Attributes that are absent leave the member defaults in place. They are looked up on the
    // node alone, with no style fallback.
    if (const auto* wave = xml_tools::FindAttribute(inNode, Names::kWaveColor))
        display->mWaveColour = AColour::ColourFromAttribute(wave, ioShared);
    if (const auto* centered = xml_tools::FindAttribute(inNode, Names::kCentered))
        display->mCentered = xml_tools::StringToBool(centered->value(), inTitle, Names::kCentered);
    if (const auto* axis = xml_tools::FindAttribute(inNode, Names::kAxisColor))
        display->mAxisColour = AColour::ColourFromAttribute(axis, ioShared);
    return display.release();
}

float WaveformDisplay::Position(int inIndex, int inCount, float inOffset) const
{
    const float u = static_cast<float>(inIndex) / static_cast<float>(inCount) + mPhase;
    // fmod drops whole periods: column 150 of 200 at phase 0.5 gives u = 1.25, hence 0.25 with no
    // offset. It keeps the sign of its input, so the result is in [0, 1) only for a sum of 0 or
    // more.
    return std::fmod(u + inOffset, 1.0f);
}

void WaveformDisplay::Sine(std::vector<float>& ioSamples, int inCount, int inFirst, int inEnd) const
{
    for (int i = inFirst; i < inEnd; ++i)
    {
        const float u = static_cast<float>(i) / static_cast<float>(inCount) + mPhase;
        // Negating the argument shifts a sine by half a period, matching the 0.5 offset the other
        // shapes use. No wrapping is needed, as sin is periodic.
        ioSamples.push_back(std::sin(mCentered ? kTwoPi * u : -kTwoPi * u));
    }
}

void WaveformDisplay::Triangle(std::vector<float>& ioSamples, int inCount, int inFirst, int inEnd) const
{
    for (int i = inFirst; i < inEnd; ++i)
    {
        const float x = Position(i, inCount, mCentered ? 0.0f : 0.5f);
        // Climbs from -1 at x = 0 to 1 at x = 0.5 and falls back to -1. Uncentred, the offset
        // makes the period start at the peak.
        ioSamples.push_back(x < 0.5f ? 4.0f * x - 1.0f : 3.0f - 4.0f * x);
    }
}

void WaveformDisplay::RisingSaw(std::vector<float>& ioSamples, int inCount, int inFirst, int inEnd) const
{
    // Centred, the ramp starts at 0, reaches the jump from 1 to -1 at mid-width and returns to 0
    // (at phase 0). Uncentred, it runs from -1 up to 1.
    for (int i = inFirst; i < inEnd; ++i)
        ioSamples.push_back(2.0f * Position(i, inCount, mCentered ? 0.5f : 0.0f) - 1.0f);
}

void WaveformDisplay::FallingSaw(std::vector<float>& ioSamples, int inCount, int inFirst, int inEnd) const
{
    for (int i = inFirst; i < inEnd; ++i)
        ioSamples.push_back(1.0f - 2.0f * Position(i, inCount, mCentered ? 0.5f : 0.0f));
}

void WaveformDisplay::Square(std::vector<float>& ioSamples, int inCount, int inFirst, int inEnd) const
{
    for (int i = inFirst; i < inEnd; ++i)
        ioSamples.push_back(Position(i, inCount, mCentered ? 0.0f : 0.5f) < 0.5f ? 1.0f : -1.0f);
}

void WaveformDisplay::Samples(std::vector<float>& ioSamples, int inCount, int inFirst, int inEnd) const
{
    // Draw takes the first sample without checking for an empty list, so each index below
    // kShapeCount needs a case here that appends samples.
    switch (mWaveformIndex)
    {
        case 0: Sine(ioSamples, inCount, inFirst, inEnd); break;
        case 1: Triangle(ioSamples, inCount, inFirst, inEnd); break;
        case 2: RisingSaw(ioSamples, inCount, inFirst, inEnd); break;
        case 3: FallingSaw(ioSamples, inCount, inFirst, inEnd); break;
        case 4: Square(ioSamples, inCount, inFirst, inEnd); break;
        default: break;
    }
}

bool WaveformDisplay::TakeValue(std::uint32_t inParamId)
{
    // An id that was not given to the constructor makes at() throw std::out_of_range.
    const std::string& name = mParamNames.at(inParamId);
    if (name != Names::kWaveFormParam && name != Names::kPhaseParam)
        return false;
    const float value = GetParameterController(inParamId)->GetValue();
    if (name == Names::kWaveFormParam)
        mWaveformIndex = static_cast<std::int32_t>(value * 4.0f);
    else
        mPhase = value;
    return true;
}

void WaveformDisplay::ParameterChanged(std::uint32_t inParamId)
{
    widgetlog::Guarded(getName().toStdString(), "ParameterChanged", [&] {
        TakeValue(inParamId);
        repaint();
    });
}

void WaveformDisplay::InitAfterBuild()
{
    // Must be taken at build time: Draw divides the current height by it, so at twice this height
    // the line and glow are twice as wide.
    mReferenceHeight = getHeight();
    OnResized();
    SmartComponent::InitAfterBuild();
}

void WaveformDisplay::Draw(juce::Graphics& inGraphics)
{
    SmartComponent::Draw(inGraphics);
    const juce::Graphics::ScopedSaveState state(inGraphics);
    const int width = getWidth();
    const int height = getHeight();
    inGraphics.setColour(mAxisColour);
    inGraphics.drawHorizontalLine(height / 2, 0.0f, static_cast<float>(width));
    if (mCentered)
        inGraphics.drawVerticalLine(width / 2, 0.0f, static_cast<float>(height));
    inGraphics.setColour(mWaveColour);
    // The axes are already drawn and stay visible for an index outside the shapes. The width check
    // keeps the clamps below valid and the division by the column count defined.
    if (mWaveformIndex < 0 || mWaveformIndex >= kShapeCount || width < 1)
        return;
    // Built at height 0 (or never built): line and glow at their design widths.
    const float ratio =
        mReferenceHeight > 0 ? static_cast<float>(height) / static_cast<float>(mReferenceHeight) : 1.0f;
    const float glowWidth = 32.0f * ratio;
    // Only the columns the clip shows, and those whose glow or line joins reach into it (a mitered
    // join juts out three line widths at most, less than the glow's width).
    const juce::Rectangle<int> clip = inGraphics.getClipBounds();
    // Capped at the width, beyond which there are no columns, so the conversion to int stays in
    // range.
    const int reach = static_cast<int>(std::min(std::ceil(glowWidth), static_cast<float>(width))) + 1;
    // With width 400, ratio 1 and a clip from 100 to 150, reach is 33 and columns 67 to 182 are
    // computed. Since first is at most width - 1, end is above first and there is at least one
    // sample.
    const int first = std::clamp(clip.getX() - reach, 0, width - 1);
    const int end = std::clamp(clip.getRight() + reach, first + 1, width);
    std::vector<float> samples;
    samples.reserve(static_cast<std::size_t>(end - first));
    // Samples depend on the absolute column and the full width, not on the clip, so a partial
    // repaint lines up with what is already on screen.
    Samples(samples, width, first, end);
    // Every shape lies within [-1, 1]: rows 5 to height - 5.
    const float half = static_cast<float>(height - 10) * 0.5f;
    // At height 110, half is 50: a sample of -1 lands on row 5, 0 on row 55 and 1 on row 105.
    auto row = [&](float inSample) { return std::trunc(inSample * half + half) + 5.0f; };
    juce::Path path;
    // The line comes in from below, left of its first column.
    path.startNewSubPath(static_cast<float>(first) - 100.0f, static_cast<float>(height));
    path.lineTo(static_cast<float>(first) - 50.0f, row(samples.front()));
    for (int i = first; i < end; ++i)
        path.lineTo(static_cast<float>(i), row(samples[static_cast<std::size_t>(i - first)]));
    ALookAndFeel::getInstance()->DrawGlowingPath(inGraphics, path, mWaveColour, 6.0f * ratio, glowWidth);
    // Added only after the glow is drawn, so this drop to the bottom edge bounds the fill without
    // being stroked. Filling closes the path along the bottom.
    path.lineTo(static_cast<float>(end), static_cast<float>(height));
    inGraphics.setColour(mWaveColour.withAlpha(0.15f));
    inGraphics.fillPath(path);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
