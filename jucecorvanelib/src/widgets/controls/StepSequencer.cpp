/*
 * Turns mouse strokes over a row of child sliders into slider values, and paints the play
 * position, accents, links and active length over them. Mouse events reach the sequencer as
 * listener of its children: PositionOf converts them to its own coordinates, StepAt finds the
 * step, and ApplyTool writes values through SetStep. State flows the other way through
 * ReadParameters, which caches the controllers' values, and RefreshSteps, which applies them to
 * the children; the two run in that order. InitAfterBuild has to run once the children exist,
 * because it records the colours and widths that RefreshSteps returns to.
 */
#include "jucecorvanelib/src/widgets/controls/StepSequencer.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/LookAndFeel/ALookAndFeel.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"
#include "jucecorvanelib/src/widgets/general/Slider.h"
#include "jucecorvanelib/src/widgets/general/Tooltip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;
namespace UIBuilderUtils = DeclarativeUI::UIBuilderUtils;

namespace {

// Builds the exception without throwing it, so callers write the throw themselves. The file and
// line it carries are those of this helper.
CException DescriptionError(const char* inAttribute, const std::string& inText)
{
    return CException(std::string("Element ") + Names::kStepSequencerElement + ", attribute " + inAttribute + ": " +
                          inText,
                      __FILE__, __LINE__);
}

// Length and position, then one parameter per step for each of the two options in use: 16 steps
// give 34 with links and accents, 18 with one of them and 2 with neither.
std::size_t ParamCount(const StepSequencer::SStepSequencerAttribute& inAttributes)
{
    return 2 + (inAttributes.mLink ? inAttributes.mMaxStep : 0) + (inAttributes.mAccent ? inAttributes.mMaxStep : 0);
}

// The step count, refused below 2 before anything reads parameters by it.
std::size_t CheckedStepCount(const StepSequencer::SStepSequencerAttribute& inAttributes,
                             const std::vector<std::uint32_t>& inParamIds)
{
    // ReadAttributes makes the same test, but the constructor can also be called with attributes
    // filled in by hand.
    if (inAttributes.mMaxStep < 2)
        throw CException("Invalid number of steps, must be at least 2", __FILE__, __LINE__);
    // A minimum above the count would give active lengths past the last step: with minimum 20 and
    // 16 steps, a length parameter of 0 would yield 20.
    if (inAttributes.mMinStep > inAttributes.mMaxStep)
        throw DescriptionError(Names::kMinStep, std::to_string(inAttributes.mMinStep) + " is above max-step " +
                                                    std::to_string(inAttributes.mMaxStep));
    // The exact count is what lets ReadParameters index mParamIds without a bounds test.
    if (inParamIds.size() != ParamCount(inAttributes))
        throw DescriptionError(Names::kMaxStep,
                               std::to_string(inParamIds.size()) + " parameters given instead of 2 + " +
                                   std::to_string(inAttributes.mLink ? inAttributes.mMaxStep : 0) + " links + " +
                                   std::to_string(inAttributes.mAccent ? inAttributes.mMaxStep : 0) + " accents");
    return inAttributes.mMaxStep;
}

} // namespace

// Accents follow the links when there are any: with 16 steps they start at index 18, and without
// links at index 2, where the links would have been.
StepSequencer::StepSequencer(const std::string& inTitle, const SStepSequencerAttribute& inAttributes,
                             DeclarativeUI::IParameterControllerGenerator* inGenerator,
                             const std::vector<std::uint32_t>& inParamIds)
    : SmartComponent(inTitle), IViewControlled(inGenerator, inParamIds, this), ISmartComponentListener(inTitle),
      mStepCount(CheckedStepCount(inAttributes, inParamIds)), mMinStep(inAttributes.mMinStep), mParamIds(inParamIds),
      mAccentColour(inAttributes.mAccentColour), mCurrentColour(inAttributes.mCurrentColour),
      mAxisColour(inAttributes.mAxisColour), mGradientAlpha(inAttributes.mGradientAlpha),
      mDrawGradient(inAttributes.mDrawGradient), mGlowOnAxis(inAttributes.mGlowOnAxis),
      mFirstAccentParam(inAttributes.mLink ? kFirstLinkParam + inAttributes.mMaxStep : kFirstLinkParam),
      mLink(inAttributes.mLink), mAccent(inAttributes.mAccent)
{
    // Position and length follow their formulas from the start (not their discrete indices,
    // which may count more values than there are steps).
    ReadParameters();
    RegisterSlot<void(int)>(Names::kSelectCurrentToolSlot, [this](int inTool) { SelectCurrentTool(inTool); });
    // 0.5 is the middle of a slider's range, the same value the reset tool writes and the height
    // at which the axis is drawn.
    RegisterSlot<void()>(Names::kEraseAllSlot, [this] { SetAllSteps([] { return 0.5f; }); });
    // mRandom is read when the slot runs, so a generator given later through SetRandom is the one
    // used.
    RegisterSlot<void()>(Names::kRandomizeSlot,
                         [this] { SetAllSteps([this] { return mRandom->nextFloat(); }); });
}

StepSequencer::SStepSequencerAttribute StepSequencer::ReadAttributes(const rapidxml::xml_node<char>* inNode,
                                                                     const DeclarativeUI::SShared& inShared)
{
    const auto* style = UIBuilderUtils::GetNodeStyle(inNode, inShared);
    SStepSequencerAttribute attributes;
    // Both step counts are mandatory; there is no default to fall back on.
    const auto count = [&](const char* inName) {
        const auto* attribute = UIBuilderUtils::GetAttribute(inName, inNode, style);
        if (!attribute)
            throw DescriptionError(inName, "required");
        return xml_tools::LeadingInt(attribute);
    };
    // An absent attribute leaves the flag at its default from SStepSequencerAttribute.
    const auto flag = [&](const char* inName, bool& ioFlag) {
        if (const auto* attribute = UIBuilderUtils::GetAttribute(inName, inNode, style))
            ioFlag = xml_tools::StringToBool(xml_tools::GetAttributeText(attribute), Names::kStepSequencerElement, inName);
    };
    const int maxStep = count(Names::kMaxStep);
    const int minStep = count(Names::kMinStep);
    // Both counts are tested while still signed: cast to std::size_t first, -1 would become a huge
    // positive number and pass as a valid count.
    if (maxStep < 2)
        throw CException("Invalid number of steps, must be at least 2", __FILE__, __LINE__);
    if (minStep < 0)
        throw DescriptionError(Names::kMinStep, "not negative expected instead of " + std::to_string(minStep));
    attributes.mMaxStep = static_cast<std::size_t>(maxStep);
    attributes.mMinStep = static_cast<std::size_t>(minStep);
    attributes.mAccentColour = AColour::GetColourAttribute(Names::kAccentColor, inNode, style, attributes.mAccentColour,
                                                           inShared);
    attributes.mCurrentColour = AColour::GetColourAttribute(Names::kCurrentColor, inNode, style,
                                                            attributes.mCurrentColour, inShared);
    // The axis falls back to the current-step colour, so that one has to be read first.
    attributes.mAxisColour = AColour::GetColourAttribute(Names::kAxisColor, inNode, style, attributes.mCurrentColour,
                                                         inShared);
    flag(Names::kLink, attributes.mLink);
    flag(Names::kAccent, attributes.mAccent);
    flag(Names::kGlowOnAxis, attributes.mGlowOnAxis);
    flag(Names::kDrawGradient, attributes.mDrawGradient);
    // The alpha is looked up only when the gradient is drawn; otherwise an alpha in the
    // description is not even parsed and the default stays.
    if (attributes.mDrawGradient)
        if (const auto* alpha = UIBuilderUtils::GetAttribute(Names::kGradientAlpha, inNode, style))
            attributes.mGradientAlpha = widgetattributes::LeadingDecimal(xml_tools::GetAttributeText(alpha),
                                                                         Names::kStepSequencerElement,
                                                                         Names::kGradientAlpha);
    return attributes;
}

// The unique_ptr frees the sequencer if a later call throws. On success release hands ownership to
// the caller.
StepSequencer* StepSequencer::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                     IMidiAssignmentManager* inMidi, DeclarativeUI::SShared& inShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    auto sequencer = std::make_unique<StepSequencer>(inTitle, ReadAttributes(inNode, inShared),
                                                     inShared.mParamControllerGenerator, params.mParamIds);
    sequencer->SetMidiLearnCallbacks(inMidi, sequencer.get());
    if (inShared.mParamTooltipManager && params.mShowParamTooltip)
        inShared.mParamTooltipManager->RecordComponent(sequencer.get(), sequencer.get());
    return sequencer.release();
}

void StepSequencer::InitAfterBuild()
{
    SmartComponent::InitAfterBuild();
    const std::vector<SChildRecord>& steps = GetChildRecords();
    // One child per step is required here, and the count is at least 2, so front() below is valid.
    if (steps.size() != mStepCount)
        throw CException("Incompatible number of steps and sliders in sequencer", __FILE__, __LINE__);
    const SmartComponent& first = *steps.front().mChild;
    // The first slider's colours stand for the whole row. They have to be read before
    // RefreshSteps, which may give that slider the current or accent colour and so hide its normal
    // one.
    mBackgroundColour = first.GetBackgroundColour();
    mNormalColour = first.GetForegroundColour();
    mInactiveColour = first.GetDisabledColour();
    mLaidOutWidths.clear();
    for (const SChildRecord& step : steps)
    {
        // From here on, presses, drags and releases on a step arrive in the onSmartComponent
        // methods, where the chosen tool decides what to write.
        step.mChild->AddListener(this);
        if (auto* slider = dynamic_cast<Slider*>(step.mChild))
            slider->SetDragSuspended(true);
        // Widths are recorded before RefreshSteps stretches linked steps; they are what a step
        // goes back to when its link is cleared.
        if (mLink)
            mLaidOutWidths.push_back(step.mChild->getWidth());
    }
    ReadParameters();
    RefreshSteps();
}

// The id is ignored: whichever parameter changed, all values are read again and all steps updated.
void StepSequencer::ParameterChanged(std::uint32_t)
{
    ReadParameters();
    RefreshSteps();
    repaint();
}

// Touches no child, so the constructor can call it before the sliders exist.
void StepSequencer::ReadParameters()
{
    const auto valueOf = [&](std::size_t inParam) {
        return GetParameterController(mParamIds[inParam])->GetValue();
    };
    // An unused option leaves its vector empty, so its loop below reads no parameter.
    mLinkValues.resize(mLink ? mStepCount : 0);
    mAccentValues.resize(mAccent ? mStepCount : 0);
    for (std::size_t i = 0; i < mLinkValues.size(); ++i)
        mLinkValues[i] = valueOf(kFirstLinkParam + i);
    for (std::size_t i = 0; i < mAccentValues.size(); ++i)
        mAccentValues[i] = valueOf(mFirstAccentParam + i);
    const float steps = static_cast<float>(mStepCount);
    const float position = std::clamp(valueOf(kPositionParam), 0.0f, 1.0f);
    // With 16 steps, position 0.5 gives step 8. Position 1.0 would give 16, one past the end, and
    // is held at 15, so mCurrentStep is a valid index.
    mCurrentStep = std::min(static_cast<std::size_t>(position * steps), mStepCount - 1);
    const float length = std::clamp(valueOf(kLengthParam), 0.0f, 1.0f);
    const float minStep = static_cast<float>(mMinStep);
    // The parameter spans from the minimum to the full count: with minimum 4 and 16 steps, 0 gives
    // 4, 0.5 gives 10 and 1 gives 16. Fractions are rounded to the nearest step.
    mActiveLength = static_cast<std::size_t>(std::lround(minStep + length * (steps - minStep)));
}

void StepSequencer::RefreshSteps()
{
    const std::vector<SChildRecord>& steps = GetChildRecords();
    // A resize or a parameter change may come before all the children are there; nothing is
    // updated then.
    if (steps.size() != mStepCount)
        return;
    for (std::size_t i = 0; i < mStepCount; ++i)
    {
        SmartComponent& step = *steps[i].mChild;
        // The play position wins over an accent, so an accented step shows the current colour
        // while it is being played.
        if (i == mCurrentStep)
            step.SetForegroundColour(mCurrentColour);
        else if (mAccent && mAccentValues[i] > 0.0f)
            step.SetForegroundColour(mAccentColour);
        else
            step.SetForegroundColour(mNormalColour);
        // A linked step is stretched to the left edge of the next one, closing the gap: at x 0
        // with a laid-out width of 18 and a neighbour at x 20, it becomes 20 wide. The last step
        // has no neighbour and keeps its width.
        if (mLink && i + 1 < mStepCount && i < mLaidOutWidths.size())
            step.SetWidth(mLinkValues[i] > 0.0f ? steps[i + 1].mChild->getX() - step.getX() : mLaidOutWidths[i]);
        step.repaint();
    }
}

// Widths are taken after the base class has handled the resize and before RefreshSteps stretches
// linked steps again. Taken later, a stretched width would be stored as the laid-out one.
void StepSequencer::OnResized()
{
    SmartComponent::OnResized();
    if (mLink && !GetChildRecords().empty())
    {
        mLaidOutWidths.clear();
        for (const SChildRecord& step : GetChildRecords())
            mLaidOutWidths.push_back(step.mChild->getWidth());
    }
    RefreshSteps();
}

// ---- Tools

void StepSequencer::SelectCurrentTool(int inTool)
{
    // An unknown tool number is ignored and the present tool stays.
    if (inTool < static_cast<int>(kDraw) || inTool > static_cast<int>(kResetToCentre))
        return;
    // mMode is the tool in effect, which a right-button stroke may change for a while;
    // mSelectedTool is the one it returns to.
    mMode = static_cast<std::uint32_t>(inTool);
    mSelectedTool = mMode;
}

void StepSequencer::SetAllSteps(const std::function<float()>& inValue)
{
    widgetlog::Guarded(getName().toStdString(), "SetAllSteps", [&] {
        // inValue is called once per step, so a random source gives each step its own value.
        for (std::size_t i = 0; i < GetChildRecords().size(); ++i)
            SetStep(i, inValue());
    });
}

// An index out of range or a child that is not a Slider is skipped without an error, so callers
// may pass any index.
void StepSequencer::SetStep(std::size_t inStep, float inValue)
{
    if (inStep >= mStepCount || inStep >= GetChildRecords().size())
        return;
    if (auto* slider = dynamic_cast<Slider*>(GetChildRecords()[inStep].mChild))
        slider->SetNormalizedValue(inValue);
}

// Relies on the children being ordered from left to right. With left edges at 0, 20 and 40, x 25
// gives step 1; an x before the first edge gives step 0, and one past the end gives the last step.
// A gap belongs to the step on its left.
std::size_t StepSequencer::StepAt(int inX) const
{
    std::size_t step = 0;
    const std::vector<SChildRecord>& steps = GetChildRecords();
    for (std::size_t k = 1; k < steps.size(); ++k)
        if (steps[k].mChild->getX() <= inX)
            step = k;
    return std::min(step, mStepCount - 1);
}

juce::Point<int> StepSequencer::PositionOf(DeclarativeUI::SmartComponent& inStep, const juce::MouseEvent& inEvent,
                                           bool inDragging) const
{
    // The event is relative to the step that received it, so the step's own offset is added. A
    // press 5 into a step at x 40, dragged by 30, gives 40 + 5 + 30 = 75.
    int x = inStep.getX() + static_cast<int>(std::lround(inEvent.mouseDownPosition.x));
    if (inDragging)
        x += static_cast<int>(std::lround(static_cast<float>(inEvent.getDistanceFromDragStartX())));
    return {x, inStep.getY() + inEvent.y};
}

// Uses mDragStep, mDragStartStep and mStartValue, which the mouse handlers set before calling. A
// point left of the sequencer writes nothing.
void StepSequencer::ApplyTool(int inX, int inY)
{
    const float height = static_cast<float>(getHeight());
    if (inX < 0 || !(height > 0.0f))
        return;
    // y grows downwards while values grow upwards: at height 100, y 25 gives 0.75. The clamp holds
    // the value at 0 or 1 when the stroke leaves the top or bottom.
    mCurrentValue = std::clamp((height - static_cast<float>(inY)) / height, 0.0f, 1.0f);
    switch (mMode)
    {
    case kDraw:
        SetStep(mDragStep, mCurrentValue);
        break;
    case kLine:
    {
        // A line within one step has no slope; the interpolation below would divide by zero.
        if (mDragStartStep == mDragStep)
        {
            SetStep(mDragStartStep, mCurrentValue);
            break;
        }
        // The ends are sorted by step so that a stroke to the left works too. From step 6 at 0.2
        // to step 2 at 0.8, low is 2 with 0.8 and high is 6 with 0.2, and step 4 gets 2 * (0.2 -
        // 0.8) / 4 + 0.8 = 0.5.
        const bool startIsLow = mDragStartStep < mDragStep;
        const std::size_t low = startIsLow ? mDragStartStep : mDragStep;
        const std::size_t high = startIsLow ? mDragStep : mDragStartStep;
        const float lowValue = startIsLow ? mStartValue : mCurrentValue;
        const float highValue = startIsLow ? mCurrentValue : mStartValue;
        for (std::size_t k = low; k <= high && k < mStepCount; ++k)
            SetStep(k, static_cast<float>(k - low) * (highValue - lowValue) / static_cast<float>(high - low) + lowValue);
        break;
    }
    // The height of the mouse plays no part here: each step the stroke touches goes to the centre.
    case kResetToCentre:
        SetStep(mDragStep, 0.5f);
        break;
    default:
        break;
    }
}

// Starts a stroke: fixes the step and value it begins at, which the line tool uses until the next
// press, and applies the tool at once so that a plain click already writes a value.
void StepSequencer::onSmartComponentMouseDown(DeclarativeUI::SmartComponent* inStep, const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "onSmartComponentMouseDown", [&] {
        const juce::Point<int> at = PositionOf(*inStep, inEvent, false);
        const float height = static_cast<float>(getHeight());
        if (at.x < 0 || at.y < 0 || !(height > 0.0f))
            return;
        // The right button turns drawing into resetting for this stroke. The line tool is left as
        // it is.
        if (inEvent.mods.isRightButtonDown() && mMode == kDraw)
            mMode = kResetToCentre;
        mDragStartStep = StepAt(at.x);
        mDragStep = mDragStartStep;
        mStartValue = (height - static_cast<float>(at.y)) / height;
        ApplyTool(at.x, at.y);
        ReadParameters();
        RefreshSteps();
        repaint();
    });
}

// JUCE keeps sending drags to the component that was pressed, so inStep stays the first step of
// the stroke and the step under the mouse has to be found from the position.
void StepSequencer::onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* inStep, const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "onSmartComponentMouseDrag", [&] {
        const juce::Point<int> at = PositionOf(*inStep, inEvent, true);
        mDragStep = StepAt(at.x);
        if (auto* slider = dynamic_cast<Slider*>(inStep); slider && mDragStep != mDragStartStep)
        {
            // The stroke has left the pressed step: its parameter tooltip goes.
            slider->SetShowParamTooltip(false);
            slider->mouseExit(inEvent);
        }
        ApplyTool(at.x, at.y);
        ReadParameters();
        RefreshSteps();
        repaint();
    });
}

void StepSequencer::onSmartComponentMouseUp(DeclarativeUI::SmartComponent* inStep, const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "onSmartComponentMouseUp", [&] {
        // In a JUCE mouse-up event the modifiers still include the button being released, so this
        // recognises the end of a right-button stroke and brings back the selected tool.
        if (inEvent.mods.isRightButtonDown())
            mMode = mSelectedTool;
        // Brings back the tooltip that a drag to another step turned off; it does no harm if the
        // stroke never left the step.
        if (auto* slider = dynamic_cast<Slider*>(inStep))
            slider->SetShowParamTooltip(true);
    });
}

// ---- Drawing

void StepSequencer::Draw(juce::Graphics& inGraphics)
{
    juce::Colour running = juce::Colours::transparentBlack;
    const std::vector<SChildRecord>& steps = GetChildRecords();
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        // The shade changes every four steps: steps 0 to 3 get the full background colour, 4 to 7
        // the same colour at 0.6 of its alpha, 8 to 11 the full one again.
        if (i % 4 == 0)
            running = running == mBackgroundColour ? mBackgroundColour.withMultipliedAlpha(0.6f) : mBackgroundColour;
        inGraphics.setColour(running);
        inGraphics.fillRect(steps[i].mChild->getBounds());
    }
}

// The line lies at half height, where ApplyTool yields 0.5. The glow needs the ALookAndFeel; with
// any other look and feel a plain line is drawn even if the glow is asked for.
void StepSequencer::DrawAxis(juce::Graphics& inGraphics)
{
    const float y = static_cast<float>(getHeight()) / 2.0f;
    const float width = static_cast<float>(getWidth());
    if (auto* lookAndFeel = dynamic_cast<ALookAndFeel*>(&getLookAndFeel()); lookAndFeel && mGlowOnAxis)
    {
        juce::Path axis;
        axis.startNewSubPath(0.0f, y);
        axis.lineTo(width, y);
        lookAndFeel->DrawGlowPath(inGraphics, axis, mAxisColour, 2.0f, 16.0f);
        return;
    }
    inGraphics.setColour(mAxisColour);
    inGraphics.drawLine(0.0f, y, width, y, 2.0f);
}

// Draws a trail five step widths long that ends at the right edge of the current step. The caller
// has to make sure the children match the step count, as mCurrentStep is used as an index
// untested.
void StepSequencer::DrawGradient(juce::Graphics& inGraphics)
{
    const SmartComponent& current = *GetChildRecords()[mCurrentStep].mChild;
    const float stepWidth = static_cast<float>(current.getWidth());
    const float right = static_cast<float>(current.getRight());
    // Near the start the fill is cut at 0 while the gradient keeps its full length: with steps 20
    // wide and a right edge at 60, the colours run from -40 to 60 but the fill covers 0 to 60.
    const float left = mCurrentStep < 5 ? 0.0f : right - 5.0f * stepWidth;
    inGraphics.setGradientFill(juce::ColourGradient(juce::Colours::transparentWhite, right - 5.0f * stepWidth, 0.0f,
                                                    mAxisColour.withAlpha(mGradientAlpha), right, 0.0f, false));
    inGraphics.fillRect(juce::Rectangle<float>(left, 0.0f, right - left, static_cast<float>(getHeight())));
}

void StepSequencer::DrawHighlight(juce::Graphics& inGraphics)
{
    const std::vector<SChildRecord>& steps = GetChildRecords();
    // Without the full row of steps there is no first, last or current step to draw from, so only
    // the base class draws.
    if (steps.size() != mStepCount)
    {
        SmartComponent::DrawHighlight(inGraphics);
        return;
    }
    // Restores the clip region on return, so all the drawing below, the base class's included, is
    // limited to the span of the steps.
    juce::Graphics::ScopedSaveState state(inGraphics);
    const int left = steps.front().mChild->getX();
    inGraphics.reduceClipRegion(left, 0, steps.back().mChild->getRight() - left, getHeight());
    DrawAxis(inGraphics);
    if (mDrawGradient)
        DrawGradient(inGraphics);
    // The test also keeps the index valid, since a full length equals the number of steps. With
    // length 12 of 16, steps 12 to 15 are covered by one rectangle, gaps included.
    if (mActiveLength < mStepCount)
    {
        const juce::Rectangle<int> first = steps[mActiveLength].mChild->getBounds();
        const juce::Rectangle<int> last = steps.back().mChild->getBounds();
        inGraphics.setColour(mInactiveColour);
        inGraphics.fillRect(juce::Rectangle<int>(first.getTopLeft(), last.getBottomRight()));
    }
    SmartComponent::DrawHighlight(inGraphics);
    // Comes last so that the disabled colour lies over everything drawn before it.
    if (!isEnabled())
    {
        inGraphics.setColour(GetDisabledColour());
        inGraphics.fillRect(getLocalBounds());
    }
}

} // namespace JuceCorvaneLib
} // namespace Corvane
