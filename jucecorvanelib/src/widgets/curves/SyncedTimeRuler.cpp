/*
 * Builds the musical ruler from XML and paints it in two stages. SelectLevels decides from the
 * current width which step levels have room, and UpdateLevels keeps the result in mLevels. Draw
 * then walks the steps, asks StepLevel for the level of each and draws what mLevels allows. The
 * axis length is the base ruler's mMaxTime, here a count of steps, so the base can zoom and scroll
 * it without knowing about bars. In the controlled variant a parameter change rewrites the grid
 * and the step count, and has to refresh mLevels before the next paint.
 */
#include "jucecorvanelib/src/widgets/curves/SyncedTimeRuler.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"
#include "jucecorvanelib/src/widgets/curves/SyncedTimeRulerLabels.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;

namespace {

constexpr const char* kShortLabel = "XX.X";
constexpr const char* kLongLabel = "X.X.X";
// Pixels a tick of each level asks for.
constexpr float kTickWidth = 30.0f;
// Opacity of the grid line below the strip, indexed by step level: the coarser the level, the
// stronger the line.
constexpr float kGridAlphas[SyncedTimeRuler::kLevelCount] = {0.5f, 0.4f, 0.3f, 0.25f, 0.2f};

// Levels 1 and finer for an available width A: what a step of each size needs.
void SelectFinerLevels(float inAvailable, int inSteps, int inStepsPerBar, float inShortWidth, float inLongWidth,
                       SyncedTimeRuler::Levels& outLevels)
{
    // inStepsPerBar must not be 0, as it divides here. Bars are shown at any width; the finer
    // levels have to earn their room.
    outLevels = {};
    outLevels[0] = true;
    const int bars = inSteps / inStepsPerBar;
    const int rest = inSteps % inStepsPerBar;
    // Whole beats on the axis: 40 steps of a 16 grid are 2 bars and 8 steps, so 8 + 2 = 10 beats.
    // With ticks of 30 pixels, beats then need 300 available pixels.
    const double beats =
        std::floor(static_cast<double>(rest) / (static_cast<double>(inStepsPerBar) * 0.25)) + 4.0 * bars;
    if (inAvailable < beats * inShortWidth)
        return;
    outLevels[1] = true;
    const float steps = static_cast<float>(inSteps);
    // Below the beat the grid decides which levels exist. A grid of 4 has nothing finer than beats
    // and takes the default.
    switch (inStepsPerBar)
    {
    case 6:
    case 8:
        outLevels[2] = inAvailable >= inShortWidth * steps;
        break;
    case 12:
    case 16:
        outLevels[3] = inAvailable >= steps * inLongWidth;
        break;
    case 24:
    case 32:
        // Level 3 is every second step here, so it needs room for half the steps. Level 4 is
        // tested only inside, so the finest steps cannot appear without level 3.
        if (inAvailable >= static_cast<float>(inSteps / 2) * inLongWidth)
        {
            outLevels[3] = true;
            outLevels[4] = inAvailable >= inLongWidth * steps;
        }
        break;
    default:
        break;
    }
}

} // namespace

SyncedTimeRuler::SyncedTimeRuler(const std::string& inName, int inRulerHeight, int inStepsPerBar, int inTotalSteps)
    : TimeRuler(inName, 0.0f, inRulerHeight, 1.0f), mStepsPerBar(inStepsPerBar), mLength(inTotalSteps)
{
    // The base was given a length of 0 and a default zoom of 1; the real length is set here in
    // steps. UpdateLevels comes last because it reads mMaxTime and mStepsPerBar.
    mMaxZoomFactor = inStepsPerBar;
    mMaxTime = static_cast<float>(inTotalSteps);
    UpdateLevels();
}

SyncedTimeRuler* SyncedTimeRuler::Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                         DeclarativeUI::SShared& ioShared)
{
    namespace Utils = DeclarativeUI::UIBuilderUtils;
    const Utils::XmlNode* style = Utils::GetNodeStyle(inNode, ioShared);
    if (!Utils::GetAttribute(Names::kRulerHeight, inNode, style))
        throw CException("Time Ruler - undefined ruler height", __FILE__, __LINE__);
    if (!Utils::GetAttribute(Names::kLength, inNode, style))
        throw CException("Synced Time Ruler - undefined length", __FILE__, __LINE__);
    // Only the node itself is searched for the parameter, not its style. With a parameter the grid
    // comes from the controller, so no resolution is required.
    const bool controlled = xml_tools::FindAttribute(inNode, Names::kParam) != nullptr;
    if (!controlled && !Utils::GetAttribute(Names::kResolution, inNode, style))
        throw CException("Synced Time Ruler - undefined resolution", __FILE__, __LINE__);
    const auto intAttribute = [&](const char* inAttribute, double inMax) {
        try
        {
            return static_cast<int>(
                Utils::GetNumberAttribute(inAttribute, inNode, style, ioShared.mConstants, 0.0, inMax));
        }
        catch (const CException& inError)
        {
            // Adds the ruler's name to the error, so that a bad number can be found in a layout
            // with several rulers.
            throw CException("Synced Time Ruler '" + inName + "': " + inError.what(), __FILE__, __LINE__);
        }
    };
    const int rulerHeight = intAttribute(Names::kRulerHeight, Utils::kMaxInt);
    // Every paint walks the steps: their count is bounded, the controlled length in 32nds too.
    const int length = intAttribute(Names::kLength, static_cast<double>(kMaxSteps));
    // Held by a smart pointer until the end, so the ruler is freed if one of the later attributes
    // throws.
    std::unique_ptr<SyncedTimeRuler> ruler;
    if (controlled)
    {
        const DeclarativeUI::ParametersAttributes params(inNode, inName, ioShared);
        ruler = std::make_unique<SyncedTimeRulerControlled>(inName, ioShared.mParamControllerGenerator,
                                                            params.mParamId, rulerHeight, length);
    }
    else
    {
        // The level rules divide by a quarter of the grid.
        if (!IsGrid(length))
            throw CException("Synced Time Ruler '" + inName + "': " + Names::kLength + " " + std::to_string(length) +
                                 " is no grid of 4, 6, 8, 12, 16, 24 or 32 steps per bar",
                             __FILE__, __LINE__);
        // Without a parameter, "length" is the number of steps per bar and "resolution" the total
        // number of steps. In the controlled branch the same "length" is the total in 32nds.
        const int resolution = intAttribute(Names::kResolution, static_cast<double>(kMaxSteps));
        ruler = std::make_unique<SyncedTimeRuler>(inName, rulerHeight, length, resolution);
    }
    if (const auto* reset = Utils::GetAttribute(Names::kZoomReset, inNode, style))
    {
        // The automatic reset is read only when the zoom reset attribute is present; on its own it
        // has no effect.
        ruler->SetZoomReset(xml_tools::StringToBool(xml_tools::GetAttributeText(reset), inName, Names::kZoomReset));
        if (const auto* autoReset = Utils::GetAttribute(Names::kAutoZoomReset, inNode, style))
            ruler->SetAutoZoomReset(
                xml_tools::StringToBool(xml_tools::GetAttributeText(autoReset), inName, Names::kAutoZoomReset));
    }
    // Ownership passes to the caller.
    return ruler.release();
}

bool SyncedTimeRuler::IsGrid(int inStepsPerBar)
{
    // Uses the controlled ruler's table, so both variants accept the same grids.
    return std::find(std::begin(SyncedTimeRulerControlled::kGrids), std::end(SyncedTimeRulerControlled::kGrids),
                     inStepsPerBar) != std::end(SyncedTimeRulerControlled::kGrids);
}

int SyncedTimeRuler::StepLevel(int inStep, int inStepsPerBar)
{
    // The second modulo brings negative steps into 0..inStepsPerBar-1: on a grid of 16, step -1
    // becomes 15. The quarter below must not be 0, so a grid needs at least 4 steps.
    const int r = ((inStep % inStepsPerBar) + inStepsPerBar) % inStepsPerBar;
    const int q = inStepsPerBar / 4;
    if (r == 0)
        return 0;
    // On the grids of 4 and 6 a quarter is one step, so each step that is not a bar ends here as
    // level 1.
    if (r % q == 0)
        return 1;
    if (inStepsPerBar == 8)
        return 2;
    // Splits a beat into 3 parts on triplet grids and 4 on straight ones. On a grid of 32, q is 8
    // and u is 2: step 2 is level 3, step 3 is level 4. On 12 and 16, u is 1, so all steps inside
    // a beat are level 3.
    const int d = inStepsPerBar % 3 == 0 ? 3 : 4;
    const int u = std::max(q / d, 1);
    return (r % q) % u == 0 ? 3 : 4;
}

SyncedTimeRuler::SLevels SyncedTimeRuler::SelectLevels(int inWidth, int inSteps, int inStepsPerBar,
                                                       float inShortLabelWidth, float inLongLabelWidth)
{
    SLevels levels;
    const float width = static_cast<float>(inWidth);
    // Labels may fill 30 percent of the width and ticks 70 percent. For 64 steps of a 16 grid at
    // 1000 pixels, ticks have 700: enough for 16 beats (480), not for all 64 steps (1920).
    SelectFinerLevels(0.3f * width, inSteps, inStepsPerBar, inShortLabelWidth, inLongLabelWidth, levels.mLabels);
    SelectFinerLevels(0.7f * width, inSteps, inStepsPerBar, kTickWidth, kTickWidth, levels.mTicks);
    return levels;
}

std::string SyncedTimeRuler::GetStepLabel(int inStep) const
{
    // The flag tells the formatters whether the grid is a triplet one: 6, 12 and 24 are, the
    // others are straight.
    switch (mStepsPerBar)
    {
    case 4:
        return QuarterStepText(inStep, false);
    case 6:
        return EighthStepText(inStep, true);
    case 8:
        return EighthStepText(inStep, false);
    case 12:
        return SixteenthStepText(inStep, true);
    case 16:
        return SixteenthStepText(inStep, false);
    case 24:
        return ThirtySecondStepText(inStep, true);
    case 32:
        return ThirtySecondStepText(inStep, false);
    default:
        return {};
    }
}

void SyncedTimeRuler::UpdateLevels()
{
    // getWidth is the zoomed width, which is why zooming in brings out finer levels. Call this
    // after any change to the width, the grid or the step count that should show.
    const juce::Font font = GetFont();
    mLevels = SelectLevels(getWidth(), static_cast<int>(mMaxTime), mStepsPerBar,
                           font.getStringWidthFloat(kShortLabel), font.getStringWidthFloat(kLongLabel));
}

void SyncedTimeRuler::OnResized()
{
    // The base goes first because it may apply the zoom again and change the width; the levels are
    // then chosen for the final one.
    TimeRuler::OnResized();
    UpdateLevels();
}

void SyncedTimeRuler::Draw(juce::Graphics& inGraphics)
{
    const int strip = StripHeight();
    inGraphics.setColour(GetBackgroundColour());
    inGraphics.fillRect(0, 0, getWidth(), strip);
    const juce::Font font = GetFont();
    inGraphics.setFont(font);
    const int labelWidth =
        static_cast<int>(std::max(font.getStringWidthFloat(kShortLabel), font.getStringWidthFloat(kLongLabel)));
    // Also stops on NaN, and keeps the division below from a zero length. The strip's background
    // is painted by then.
    if (!(mMaxTime > 0.0f))
        return;
    const float perStep = static_cast<float>(getWidth()) / mMaxTime;
    // Ticks take the top quarter of the strip, labels the rest.
    const int quarter = strip / 4;
    const int labelBoxHeight = std::min(strip - quarter, static_cast<int>(font.getHeight() * 1.5f));
    const juce::Colour foreground = GetForegroundColour();
    const int steps = static_cast<int>(std::ceil(mMaxTime));
    // Steps closer than a pixel share it: a label goes only where the one before has ended, a
    // tick only where none of a level as coarse is, so a paint draws in proportion to its width.
    int labelEnd = std::numeric_limits<int>::min();
    int tickX = std::numeric_limits<int>::min();
    int tickLevel = kLevelCount;
    for (int i = 0; i < steps; ++i)
    {
        // Computed from the step index rather than added up, so rounding does not build up along
        // the ruler.
        const int x = static_cast<int>(static_cast<float>(i) * perStep);
        const int level = StepLevel(i, mStepsPerBar);
        if (mLevels.mLabels[static_cast<std::size_t>(level)] && x >= labelEnd)
        {
            inGraphics.setColour(foreground);
            inGraphics.drawFittedText(GetStepLabel(i), x, quarter, labelWidth, labelBoxHeight,
                                      juce::Justification::centredLeft, 1);
            // At least one pixel, so that even a font measuring 0 leaves at most one label per
            // pixel.
            labelEnd = x + std::max(labelWidth, 1);
        }
        // A coarser step landing on the same pixel is drawn over the finer one: if a sixteenth and
        // the next bar both fall on x = 90, the bar's stronger line still appears.
        if (mLevels.mTicks[static_cast<std::size_t>(level)] && (x != tickX || level < tickLevel))
        {
            tickX = x;
            tickLevel = level;
            inGraphics.setColour(foreground);
            inGraphics.drawVerticalLine(x, 0.0f, static_cast<float>(quarter));
            inGraphics.setColour(foreground.withAlpha(kGridAlphas[level]));
            inGraphics.drawVerticalLine(x, static_cast<float>(strip), static_cast<float>(getHeight()));
        }
    }
}

SyncedTimeRulerControlled::SyncedTimeRulerControlled(const std::string& inName,
                                                     DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                                     std::uint32_t inParamId, int inRulerHeight, int inLengthIn32nds)
    : SyncedTimeRuler(inName, inRulerHeight, 32, inLengthIn32nds), IViewControlled(inGenerator, inParamId, this),
      mParamId(inParamId)
{
    // The base starts on the 32 grid; this call replaces it with the parameter's current one. It
    // stands in the body because it needs the controller base and mParamId to be set up.
    ParameterChanged(inParamId);
}

void SyncedTimeRulerControlled::ParameterChanged(std::uint32_t)
{
    widgetlog::GuardedFor(*this, "ParameterChanged", [&] {
        constexpr int last = static_cast<int>(sizeof(kGrids) / sizeof(kGrids[0])) - 1;
        // An index past the table takes its last grid.
        const int index = std::clamp(GetParameterController(mParamId)->GetDiscreteIndex(), 0, last);
        // The argument is ignored: the value is read from the ruler's own parameter.
        mStepsPerBar = kGrids[index];
        mMaxZoomFactor = 32;
        // mLength stays in 32nds and is not overwritten, so switching grids back and forth loses
        // nothing. A length of 128 gives 64 steps on the 16 grid; a partial step is dropped, as 40
        // on the 6 grid gives 240 / 32 = 7.
        mMaxTime = static_cast<float>((mStepsPerBar * mLength) / 32);
        UpdateLevels();
        repaint();
    });
}

} // namespace JuceCorvaneLib
} // namespace Corvane
