#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

class IMidiAssignmentManager;
namespace DeclarativeUI {
struct SShared;
}

// A row of step sliders (its children, one per step) drawn across with one of three tools; the
// sequencer itself shows the play position, the active length and the link and accent flags of
// each step, all read from its parameters: [length, position, N links?, N accents?].
class StepSequencer : public DeclarativeUI::SmartComponent,
                      public DeclarativeUI::IViewControlled,
                      public DeclarativeUI::ISmartComponentListener
{
public:
    enum Tool : std::uint32_t
    {
        kDraw,
        kLine,
        kResetToCentre
    };

    struct SStepSequencerAttribute
    {
        juce::Colour mAccentColour = juce::Colours::transparentBlack;
        juce::Colour mCurrentColour = juce::Colours::transparentBlack;
        juce::Colour mAxisColour = juce::Colours::transparentBlack;
        bool mDrawGradient = true;
        float mGradientAlpha = 0.3f;
        bool mGlowOnAxis = false;
        std::size_t mMaxStep = 0;
        std::size_t mMinStep = 0;
        bool mLink = true;
        bool mAccent = true;
    };

    StepSequencer(const std::string& inTitle, const SStepSequencerAttribute& inAttributes,
                  DeclarativeUI::IParameterControllerGenerator* inGenerator, const std::vector<std::uint32_t>& inParamIds);

    // "step-sequencer"; its children are the step sliders.
    static StepSequencer* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                 IMidiAssignmentManager* inMidi, DeclarativeUI::SShared& inShared);
    static SStepSequencerAttribute ReadAttributes(const rapidxml::xml_node<char>* inNode,
                                                  const DeclarativeUI::SShared& inShared);

    void InitAfterBuild() override;
    void Draw(juce::Graphics& inGraphics) override;
    void DrawHighlight(juce::Graphics& inGraphics) override;
    void OnResized() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentMouseDown(DeclarativeUI::SmartComponent* inStep, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* inStep, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* inStep, const juce::MouseEvent& inEvent) override;

    void ParameterChanged(std::uint32_t inParamId) override;

    std::uint32_t GetMode() const { return mMode; }
    std::uint32_t GetSelectedTool() const { return mSelectedTool; }
    std::size_t GetCurrentStep() const { return mCurrentStep; }
    std::size_t GetActiveLength() const { return mActiveLength; }
    const std::vector<float>& GetLinkValues() const { return mLinkValues; }
    const std::vector<float>& GetAccentValues() const { return mAccentValues; }
    // The step whose left edge is the last at or left of x (in the sequencer's coordinates).
    std::size_t StepAt(int inX) const;
    // The generator "Randomize" draws from: JUCE's shared one unless another is given (its seed
    // cannot be set, so a test gives one of its own).
    void SetRandom(juce::Random& inRandom) { mRandom = &inRandom; }

private:
    void ReadParameters();
    void RefreshSteps();
    void ApplyTool(int inX, int inY);
    void SetStep(std::size_t inStep, float inValue);
    void SelectCurrentTool(int inTool);
    void SetAllSteps(const std::function<float()>& inValue);
    void DrawAxis(juce::Graphics& inGraphics);
    void DrawGradient(juce::Graphics& inGraphics);
    juce::Point<int> PositionOf(DeclarativeUI::SmartComponent& inStep, const juce::MouseEvent& inEvent,
                                bool inDragging) const;

    std::vector<float> mLinkValues;
    std::vector<int> mLaidOutWidths;
    std::vector<float> mAccentValues;
    std::uint32_t mMode = kDraw;
    std::uint32_t mSelectedTool = kDraw;
    std::size_t mDragStartStep = 0;
    float mStartValue = 0.0f;
    std::size_t mDragStep = 0;
    float mCurrentValue = 0.0f;
    std::size_t mCurrentStep = 0;
    std::size_t mActiveLength = 0;
    const std::size_t mStepCount;
    const std::size_t mMinStep;
    const std::vector<std::uint32_t> mParamIds;
    juce::Colour mBackgroundColour;
    juce::Colour mNormalColour;
    juce::Colour mAccentColour;
    juce::Colour mCurrentColour;
    juce::Colour mInactiveColour;
    juce::Colour mAxisColour;
    const float mGradientAlpha;
    const bool mDrawGradient;
    const bool mGlowOnAxis;
    static constexpr std::size_t kLengthParam = 0;
    static constexpr std::size_t kPositionParam = 1;
    static constexpr std::size_t kFirstLinkParam = 2;
    const std::size_t mFirstAccentParam;
    const bool mLink;
    const bool mAccent;
    juce::Random* mRandom = &juce::Random::getSystemRandom();
};

} // namespace JuceCorvaneLib
} // namespace Corvane
