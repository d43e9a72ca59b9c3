#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/curves/TimeRuler.h"

#include <array>
#include <cstdint>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

// The musical time ruler: its axis counts the steps of a bar grid, labels them as bar, bar.beat
// or bar.beat.step and shows finer levels of the grid as it is zoomed in, with a grid line per
// step below its strip. Zoom, scroll, signals and slots are the time ruler's.
class SyncedTimeRuler : public TimeRuler
{
public:
    static constexpr int kLevelCount = 5;
    // The most steps a ruler shows ("resolution"; a controlled ruler's "length", in 32nds).
    static constexpr int kMaxSteps = 32 * 1024;
    using Levels = std::array<bool, kLevelCount>;
    struct SLevels
    {
        Levels mLabels{};
        Levels mTicks{};
    };

    SyncedTimeRuler(const std::string& inName, int inRulerHeight, int inStepsPerBar, int inTotalSteps);

    // A synced ruler, or the controlled variant when the node names a "param".
    static SyncedTimeRuler* Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                   DeclarativeUI::SShared& ioShared);

    // Whether a bar may have that many steps.
    static bool IsGrid(int inStepsPerBar);
    // 0 bar, 1 beat, 2 off-beat eighth, 3 and 4 the finer steps.
    static int StepLevel(int inStep, int inStepsPerBar);
    // Which levels get labels and ticks at a width, for label widths of "XX.X" and "X.X.X".
    static SLevels SelectLevels(int inWidth, int inSteps, int inStepsPerBar, float inShortLabelWidth,
                                float inLongLabelWidth);
    std::string GetStepLabel(int inStep) const;

    int GetStepsPerBar() const { return mStepsPerBar; }
    int GetLength() const { return mLength; }
    const SLevels& GetLevels() const { return mLevels; }

    void OnResized() override;
    void Draw(juce::Graphics& inGraphics) override;

protected:
    void UpdateLevels();

    int mStepsPerBar;
    int mLength;
    SLevels mLevels;
};

// The synced ruler whose grid a discrete parameter chooses; the steps follow from a length in
// thirty-second notes.
class SyncedTimeRulerControlled : public SyncedTimeRuler, public DeclarativeUI::IViewControlled
{
public:
    // The grids of the parameter's values, in order.
    static constexpr int kGrids[] = {32, 24, 16, 12, 8, 6, 4};

    SyncedTimeRulerControlled(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                              std::uint32_t inParamId, int inRulerHeight, int inLengthIn32nds);

    void ParameterChanged(std::uint32_t inParamId) override;

private:
    std::uint32_t mParamId;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
