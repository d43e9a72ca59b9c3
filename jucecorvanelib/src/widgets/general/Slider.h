#pragma once

#include "basictools/math/mapping/PotardMappingUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/widgets/general/EditBrackets.h"

#include <boost/signals2/signal.hpp>
#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

class IMidiAssignmentManager;
namespace DeclarativeUI {
struct SShared;
}

// A value rounded to a number of decimals (-1: chosen from the value's size), as the slider
// texts print it. Decimals are clamped to -1..15.
float RoundTo(float inValue, std::int32_t inDecimals);

// The decimals a value is printed with when its precision is -1 (automatic): fewer as it grows.
std::int32_t AutomaticDecimals(float inValue);

// What the mapping's fine-tune precision keeps of a plain value beyond its normal precision
// (0 when both precisions are equal).
float RoundToMappingPrecision(float inValue, const MappingTools::Mapping& inMapping);

// The look of the single-class slider; the "style" attribute is the enumerator's name.
enum SliderStyle : std::int32_t
{
    kRotaryKnob = 0,
    kVerticalFader = 1,
    kVerticalBar = 2,
    kVerticalFaderAndBar = 3,
    kHorizontalFader = 4,
    kHorizontalBar = 5,
    kHorizontalFaderAndBar = 6,
    kDraggableText = 7,
    kDraggableIcon = 8
};

// What the "knob" and "fader" elements say about their slider.
struct SSliderAttribute
{
    std::string mImage;
    std::int32_t mFrameCount = 0;
    SliderStyle mStyle = kRotaryKnob;
    MappingTools::Mapping mMapping;
    std::int32_t mPrecision = -1;
    std::int32_t mFineTunePrecision = -1;
    std::int32_t mAutomaticResetMs = -1;
    std::int32_t mFaderCursorSize = 0;
    bool mReverse = false;
    bool mHasOwnMapping = false;
    std::int32_t mDiscreteValueOffset = 0;
    float mOrigin = 0.0f;
    bool mFineTune = true;
    bool mFollowMouse = false;
    bool mCircular = false;
    bool mShowGhost = false;
    float mInnerWidth = 1.0f;
    std::int32_t mShift = 0;
    std::int32_t mCroppingMin = 0;
    std::int32_t mCroppingMax = 0;
};

class Slider;

// Brings the slider back to its parameter's default after a release, in steps of at most 10 ms.
class TimerReset : public juce::Timer
{
public:
    explicit TimerReset(Slider* inOwner) : mOwner(inOwner) {}
    ~TimerReset() override { stopTimer(); }

    void SetResetMs(int inMs) { mResetMs = inMs; }
    int GetStepsLeft() const { return mStepsLeft; }
    void Start();
    void timerCallback() override;

private:
    Slider* mOwner;
    int mResetMs = 0;
    int mStepsLeft = 0;
    float mStartValue = 0.0f;
};

// The single-class knob and fader of the description ("knob", "fader"), bound to one parameter:
// a frame image per value, a fader cap, a value bar, a draggable value text or icon. Drags (with
// fine tuning), click jumps, double-click resets, an automatic return and typed values change the
// parameter; every edit gesture begun is ended, whatever ends the gesture.
class Slider : public DeclarativeUI::SmartComponent,
               public DeclarativeUI::IViewControlled,
               public juce::TextEditor::Listener
{
public:
    static constexpr const char* kImageKey = "image";

    Slider(const std::string& inName, const SSliderAttribute& inAttributes,
           DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId);
    Slider(const std::string& inName, const SSliderAttribute& inAttributes,
           DeclarativeUI::IParameterControllerGenerator* inGenerator, const std::vector<std::uint32_t>& inParamIds);
    ~Slider() override;

    // The slider of a "knob" or "fader" element; owned by the caller. Throws CException.
    static Slider* Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                          IMidiAssignmentManager* inMidi, DeclarativeUI::SShared& ioShared);
    // The element's slider attributes (each on the element, then on its predefined style).
    static SSliderAttribute ReadSliderAttribute(const rapidxml::xml_node<char>* inNode,
                                                const DeclarativeUI::SShared& inShared,
                                                const std::string& inSliderName = {});
    // Loads the "image" of the record: a strip from 2 frames on. Throws "<what> <image> for
    // <kind> <name>" when it cannot be found.
    void LoadSliderImage(const SSliderAttribute& inAttributes, const std::string& inKind);

    void SetFocusColours(juce::Colour inBackground, juce::Colour inBorder);
    void SetTypeValue(bool inOn) { mTypeValue = inOn; }

    // The normalised value of the parameter (-1: the current one) as the slider shows it: 1 minus
    // the value when reversed.
    float GetDisplayedValue(int inParamId);
    SliderStyle GetStyle() const { return mStyle; }
    std::int32_t GetFrameCount() const { return mFrameCount; }
    int GetCurrentFrame() const { return mFrameIndex; }
    // The parameter's default as the slider shows it.
    float GetDisplayedDefault();
    TimerReset& GetTimerReset() { return mTimerReset; }
    const std::set<std::uint32_t>& GetOpenEdits() const { return mEdits.Open(); }
    juce::TextEditor* GetValueEditor() const { return mValueEditor.get(); }
    // The frame (numbered from 1) that a displayed value selects.
    int GetFrameIndex(float inDisplayedValue) const;
    // The look at a displayed value, drawn into an area.
    void DrawAtValue(juce::Graphics& inGraphics, float inDisplayedValue, juce::Rectangle<float> inArea);

    // While set, the slider's own drags change nothing (a stroke has moved on to another slider).
    void SetDragSuspended(bool inSuspended) { mDragSuspended = inSuspended; }
    bool IsDragSuspended() const { return mDragSuspended; }
    // While cleared, a click on a fader or bar always jumps to the pointer.
    void SetClickThreshold(bool inOn) { mClickThreshold = inOn; }
    bool GetClickThreshold() const { return mClickThreshold; }
    // A stroke of the click-and-drag selector: opens this slider's gesture once, then sets the
    // value under the point as a click jump would; EndStroke closes it.
    void SetFromPosition(juce::Point<float> inPosition);
    void EndStroke();

    // Sets the slider as a user gesture would (reversed, discrete and rounded as the value text).
    virtual void SetNormalizedValue(float inValue);
    void ShowValueEditor(bool inShow);

    // juce::Component.
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    bool hitTest(int inX, int inY) override;
    void inputAttemptWhenModal() override;
    void enablementChanged() override;
    void visibilityChanged() override;

    // SmartComponent.
    void UpdateAfterChildrenLoading() override;
    void Draw(juce::Graphics& inGraphics) override;
    void OnResized() override;
    void FitSizeToImage(const std::string& inKey) override;

    // IViewControlled.
    void ParameterChanged(std::uint32_t inParamId) override;
    void OnFeedbackValue(float inValue) override;
    using IViewControlled::OnFeedbackValue;
    std::string GetParamValueAsString(std::uint32_t inParamId) override;

    // juce::TextEditor::Listener.
    void textEditorTextChanged(juce::TextEditor&) override {}
    void textEditorReturnKeyPressed(juce::TextEditor& inEditor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& inEditor) override;
    void textEditorFocusLost(juce::TextEditor& inEditor) override;

    // Sets the value given in display orientation (discrete, rounded, written with notification).
    virtual void ChangeValue(const float& inValue);
    // Pixels of drag for the whole range.
    virtual float GetDragSensitivity(const juce::MouseEvent& inEvent);

protected:
    template <typename Body>
    void Guard(const char* inWhat, Body&& inBody);
    std::uint32_t CurrentParamId() const;
    IParameterController* CurrentController();
    // The controller of the record holding the id (not the current record's).
    IParameterController* ControllerOf(std::uint32_t inParamId);
    bool InAssignMode();
    // The count of discrete values of the current parameter, `inContinuous` for a continuous one;
    // a discrete value offset on a continuous parameter throws.
    void ReadDiscreteValues(float inContinuous, const char* inUnit);
    // False when the slider's discrete value offset cannot apply to the parameter (a continuous one).
    bool OffsetFits(std::uint32_t inParamId);
    void SetFineTuneActive(bool inActive) { mFineTuneActive = inActive; }
    bool IsDiscrete() const { return mNbDiscreteValues > 0.0f; }
    bool IsHorizontal() const;
    float PlainOf(float inDisplayedValue) const;
    void BeginEdit();
    void EndEdits();

    // The mouse handling of the single-class slider, for the derived sliders' overrides.
    void HandleMouseDown(const juce::MouseEvent& inEvent);
    void HandleMouseDrag(const juce::MouseEvent& inEvent);
    void HandleMouseUp(const juce::MouseEvent& inEvent);

    // Draws an image, then its mask in the assign overlay's colour when the overlay is on.
    void DrawWithOverlay(juce::Graphics& inGraphics, const juce::Image& inImage, const juce::Rectangle<int>& inArea);
    void DrawMask(juce::Graphics& inGraphics, const juce::Image& inImage, const juce::Rectangle<int>& inArea,
                  juce::Colour inColour);

    float mNbDiscreteValues = -1.0f;

private:
    void Init(const SSliderAttribute& inAttributes);
    // The value a click at a local point selects along the drag axis, or none without a size.
    std::optional<float> ValueAtPoint(juce::Point<float> inPosition) const;
    void ApplyTypedText(const std::string& inText);

    void DrawImageFrame(juce::Graphics& inGraphics, const std::string& inKey, float inValue, int inFrame,
                        const juce::Rectangle<int>& inArea);
    void DrawFader(juce::Graphics& inGraphics, float inValue, const juce::Rectangle<int>& inArea);
    void DrawVerticalBar(juce::Graphics& inGraphics, float inValue, const juce::Rectangle<int>& inArea);
    void DrawHorizontalBar(juce::Graphics& inGraphics, float inValue, const juce::Rectangle<int>& inArea);
    void DrawText(juce::Graphics& inGraphics, const juce::Rectangle<int>& inArea);
    void DrawIcon(juce::Graphics& inGraphics, float inValue, const juce::Rectangle<int>& inArea);
    bool AssignOverlay(juce::Graphics& inGraphics);
    bool HasGhost(float inValue) const;

    std::int32_t mFrameCount = 0;
    SliderStyle mStyle = kRotaryKnob;
    bool mReverse = false;
    bool mCircular = false;
    std::int32_t mFaderCursorSize = 0;
    bool mFineTuneEnabled = true;
    bool mFollowMouse = false;
    std::int32_t mDiscreteValueOffset = 0;
    float mOrigin = 0.0f;
    bool mShowGhost = false;
    float mInnerWidth = 1.0f;
    std::int32_t mShift = 0;
    std::int32_t mCroppingMin = 0;
    std::int32_t mCroppingMax = 0;
    float mDragStartValue = 0.0f;
    MappingTools::Mapping mMapping;
    float mFineTuneRemainder = 0.0f;
    bool mFineTuneActive = false;
    TimerReset mTimerReset{this};
    int mFrameIndex = 1;
    int mGhostFrameIndex = 1;
    float mGhostValue = -1.0f;
    boost::signals2::signal<void(double, double)> mValueScaledChanged;
    std::unique_ptr<juce::TextEditor> mValueEditor;
    juce::Colour mFocusedBackground = juce::Colours::transparentWhite;
    juce::Colour mFocusedBorder = juce::Colours::transparentWhite;
    bool mTypeValue = false;
    bool mDragSuspended = false;
    bool mClickThreshold = true;
    int mInitialHeight = 0;
    EditBrackets mEdits{[this](std::uint32_t inParamId) { return ControllerOf(inParamId); }};
};

template <typename Body>
void Slider::Guard(const char* inWhat, Body&& inBody)
{
    widgetlog::Guarded(getName().toStdString(), inWhat, std::forward<Body>(inBody));
}

} // namespace JuceCorvaneLib
} // namespace Corvane
