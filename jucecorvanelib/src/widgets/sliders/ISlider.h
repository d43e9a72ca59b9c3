#pragma once

#include "basictools/math/mapping/PotardMappingUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/general/EditBrackets.h"

#include <boost/signals2/signal.hpp>
#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

class IMidiAssignmentManager;
namespace DeclarativeUI {
struct SShared;
}

// The settings every slider shares, read from its element before the slider exists.
struct ISliderAttribute
{
    std::int32_t mOrientation = 1; // 0 horizontal, 1 vertical, other: none
    MappingTools::Mapping mMapping;
    std::int32_t mMappingPrecision = -1;
    std::int32_t mMappingPrecisionFineTune = -1;
    std::int32_t mAutomaticResetMs = -1;
    bool mHasOwnMapping = false;
    bool mHasOwnPrecision = false;
    std::int32_t mDiscreteValueOffset = 0;
    bool mFineTune = true;
    bool mFollowMouse = false;
    bool mReverse = false;
    bool mUseWheel = false;
    bool mDiscreteWheel = false;
};

class ISlider;

// Brings the slider back to its parameter's default after a release, in steps of at most 10 ms.
class ISliderTimerReset : public juce::Timer
{
public:
    explicit ISliderTimerReset(ISlider* inSlider) : mSlider(inSlider) {}
    ~ISliderTimerReset() override { stopTimer(); }

    void SetResetMs(int inMs) { mResetMs = inMs; }
    int GetResetMs() const { return mResetMs; }
    int GetStepsLeft() const { return mStepsLeft; }
    void Start();
    void timerCallback() override;

private:
    ISlider* mSlider;
    int mResetMs = 0;
    int mStepsLeft = 0;
    float mStartValue = 0.0f;
};

// The base of every parameter-bound slider: turns drags (with fine tuning), the wheel and
// double-clicks into values of its parameters, and can return by itself after a release. All
// values are normalised; with "reverse" the slider works on the mirror of the parameter's value.
// Every edit gesture begun on a parameter is ended again, whatever ends the gesture.
class ISlider : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, public ISliderAttribute
{
public:
    // Event kinds of HandleMouseEvent.
    enum EMouseEventKind
    {
        kMouseDown = 0,
        kMouseUp = 1,
        kDrag = 2,
        kDoubleClick = 3,
        kWheelDrag = 4
    };
    // The sensitivity that asks for the standard rule.
    static constexpr float kStandardSensitivity = 1000.0f;
    static constexpr float kFineSensitivity = 0.00025f;
    static constexpr float kNormalSensitivity = 0.004f;
    static constexpr float kWheelPixels = -20.0f;

    ISlider(const std::string& inName, const ISliderAttribute& inAttributes,
            DeclarativeUI::IParameterControllerGenerator* inGenerator, const std::vector<std::uint32_t>& inParamIds);
    ~ISlider() override;

    void Init();

    // Fills the record from the element and its predefined style; throws CException naming the
    // attribute (and the slider, when its name is given).
    static void ReadCommonAttributes(const rapidxml::xml_node<char>* inNode, const DeclarativeUI::SShared& inShared,
                                     ISliderAttribute& ioAttributes, const std::string& inSliderName = {});
    static int ReadMouseModifiersAttribute(const std::string& inAttribute, const rapidxml::xml_node<char>* inNode,
                                           const rapidxml::xml_node<char>* inStyle, int inDefaultFlags,
                                           const DeclarativeUI::SShared& inShared);
    // "ctrl+left" -> the union of juce::ModifierKeys flags; "cmd" is the command key (ctrl here).
    static int ParseMouseModifiers(const std::string& inText);
    // A number with the slider texts' precision rule (-1: decimals chosen from the size).
    static std::string FormatRounded(float inValue, std::int32_t inDecimals);

    std::string FormatValue(float inPlainValue, std::uint32_t inParamId);

    // The slider factory (SliderFactory.cpp). Every create function takes the MIDI part's manager
    // as SetMidiLearnCallbacks does.
    using CreateFunction = ISlider* (*)(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                        IMidiAssignmentManager* inMidi, DeclarativeUI::SShared& ioShared);
    static bool IsSliderView(const std::string& inNodeName);
    // The slider an element names by its view and "type"; owned by the caller. Throws CException
    // for a view or a (view, type) pair that no class matches, and for bad attributes.
    static ISlider* CreateSlider(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                 IMidiAssignmentManager* inMidi, DeclarativeUI::SShared& ioShared);
    // Heads of the two creation chains; null when no link matches.
    static ISlider* TryCreatePlainView(const std::string& inView, const std::string& inType,
                                       const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                       IMidiAssignmentManager* inMidi, DeclarativeUI::SShared& ioShared);
    static ISlider* TryCreateComposedSlider(const std::string& inView, const std::string& inType,
                                            const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                            IMidiAssignmentManager* inMidi, DeclarativeUI::SShared& ioShared);

    // juce::Component.
    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    void mouseWheelMove(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails& inWheel) override;
    void enablementChanged() override;

    // SmartComponent.
    void InitAfterBuild() override;
    void Draw(juce::Graphics&) override {}

    // IViewControlled.
    void ParameterChanged(std::uint32_t inParamId) override;
    void OnFeedbackValue(float inValue) override { mFeedbackValue = inValue; }
    std::string GetParamValueAsString(std::uint32_t inParamId) override;
    void OnParamIdChanged(std::size_t inIndex, std::uint32_t inNewParamId) override;
    using IViewControlled::OnFeedbackValue;
    using IViewControlled::SetValue;

    virtual void SetValue(const float& inValue);
    virtual void SetValueForParam(const float& inValue, std::uint32_t inParamId);
    virtual float ChangeValue(const float& inValue, std::uint32_t inParamId, bool inUseOwnMapping, bool inFineRounding);
    virtual void SetParamIdxToPaint(std::size_t inIndex);
    virtual juce::Rectangle<float> GetCursorBounds(float inValue, int inSize);
    virtual void DrawRange(juce::Graphics&, juce::Colour, juce::Colour, float, float) {}
    virtual void DrawCursor(juce::Graphics&, juce::Colour, juce::Colour, float) {}
    virtual void RepaintValueChange(float, float) { repaint(); }
    virtual void SetSpecificAttributes(const rapidxml::xml_node<char>*, const DeclarativeUI::SShared&) {}
    virtual bool HandleMouseEvent(int, const juce::MouseEvent&, std::uint32_t&) { return false; }
    virtual float GetDragSensitivity(const juce::MouseEvent&, std::uint32_t) { return kStandardSensitivity; }
    virtual float ApplyDelta(std::uint32_t, float inValue, float inDelta) { return inValue + inDelta; }

    // Thin alias of DrawRange under the other spelling the families use.
    void DrawValueRange(juce::Graphics& inGraphics, float inStart, float inAmount, juce::Colour inColour,
                        juce::Colour inOverlay)
    {
        DrawRange(inGraphics, inColour, inOverlay, inStart, inAmount);
    }

    // Helpers of the views and features.
    float GetValue();
    float GetSliderValue(std::uint32_t inParamId);
    float ApplyReverse(float inValue) const { return mReverse ? 1.0f - inValue : inValue; }
    std::int32_t GetOrientation() const { return mOrientation; }
    // Current height over the height recorded at build; 1 while none was recorded.
    float GetScale() const;
    float GetFeedbackValue() const { return mFeedbackValue; }
    float IsResetable();
    std::uint32_t GetParamIdToPaint() const;
    std::size_t GetParamIdxToPaint() const { return mParamIdxToPaint; }
    void ResetParamIdxToPaint() { SetParamIdxToPaint(0); }
    float GetEffectiveSensitivity(const juce::MouseEvent& inEvent, std::uint32_t inParamId);
    float GetDragDistance(const juce::MouseEvent& inEvent);
    void SetOutOfRange(bool inOutOfRange) { mOutOfRange = inOutOfRange; }
    bool IsOutOfRange() const { return mOutOfRange; }
    std::uint32_t GetCurrentParamId() const;
    ISliderTimerReset& GetTimerReset() { return mTimerReset; }
    int GetReferenceHeight() const { return mReferenceHeight; }
    float GetPaintedValue() const { return mPaintedValue; }
    // Ids whose edit gesture is open.
    const std::set<std::uint32_t>& GetOpenEdits() const { return mOpenEdits.Open(); }
    // Opens the id's edit unless it is open; the gesture's end closes it. For features that
    // write a value before the press's own handling begins the edit.
    void BeginEditOf(std::uint32_t inParamId);
    // A double-click reset's write of a slider-space value: no fine-tune remainder is left. Outside
    // a gesture it is an edit of its own.
    void ResetToValue(float inValue, std::uint32_t inParamId);
    // A write outside any gesture (after its release) in an edit of its own; inside a gesture
    // the gesture's edits hold it.
    void WriteInOwnEdit(float inValue, std::uint32_t inParamId);
    // The wheel step being replayed as a drag, in pixels, positive towards the maximum.
    float GetWheelStep() const { return mWheelStep; }

protected:
    // The controller of the record holding the id (not the current record's).
    IParameterController* ControllerOf(std::uint32_t inParamId);
    const MappingTools::Mapping& MappingFor(std::uint32_t inParamId, bool inUseOwnMapping);
    bool InAssignMode(std::uint32_t inParamId);
    void EndEditsExcept(std::uint32_t inParamId);
    void EndAllEdits();
    float ScreenCoordinate(const juce::MouseEvent& inEvent) const;
    // Runs the body inside the id's edit; an edit it had to open ends with it.
    template <typename Body>
    void InOwnEdit(std::uint32_t inParamId, Body&& inBody);
    // The smart component's operations, reached without this class's overrides.
    template <typename Body>
    void Guard(const char* inWhat, Body&& inBody);

    float mGuiOldValueNormalized = 0.0f;
    std::int64_t mDragParamId = -1;
    float mDragSensitivity = 0.0f;
    float mDragReferencePos = 0.0f;
    bool mIncrementalDrag = false;
    float mWheelOffset = 0.0f;
    float mWheelStep = 0.0f;
    bool mOutOfRange = false;
    int mDragEventKind = kDrag;
    float mFeedbackValue = -1.0f;
    float mFineTuneOffset = 0.0f;
    ISliderTimerReset mTimerReset;
    int mReferenceHeight = 0;
    std::size_t mParamIdxToPaint = 0;
    float mPaintedValue = -1.0f;
    boost::signals2::signal<void(double, double)> mValueScaledChanged;
    EditBrackets mOpenEdits{[this](std::uint32_t inParamId) { return ControllerOf(inParamId); }};
};

} // namespace JuceCorvaneLib
} // namespace Corvane
