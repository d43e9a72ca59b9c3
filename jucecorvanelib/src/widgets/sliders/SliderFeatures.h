#pragma once

// The slider features: a fader cap, a secondary parameter, the modulation display with its
// feedback cursor, the ghost value, the magnetic zones, hiding at the default, the varying
// colour, the mapped drag speed, the custom reset, the drag limits and the end switch. The first
// four are defined in SliderFeaturesImpl.h, which only the family units include; each later one
// in the unit of its family.
#include "basictools/math/mapping/PotardMappingUtils.h"
#include "jucecorvanelib/src/actions/ModulationManagerDest.h"
#include "jucecorvanelib/src/widgets/sliders/SliderComposer.h"
#include "jucecorvanelib/src/widgets/sliders/SliderNames.h"

#include <boost/signals2/signal.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

class MidiAssignable;

// Helpers the feature templates share, compiled once.
namespace SliderFeatureTools {

// Index of the first entry titled inTitle, or -1; an index outside the slider's parameter list
// is refused (CException naming the slider and the title).
int FindTitledIndex(const DeclarativeUI::ParametersAttributes& inParams, const char* inTitle, std::size_t inNbParams,
                    const std::string& inName);
// A flag of the element or its style ("0"/"1" or a numeric constant's name); inDefault when absent.
bool ReadFlag(const char* inAttribute, const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
              const DeclarativeUI::SShared& inShared, bool inDefault);
// The amount's value text with its sign turned over: a leading "-" goes, a leading "+" becomes
// "-", another positive number gets one.
std::string ReverseSignOfText(const std::string& inText);
int CountFlags(int inFlags);
juce::Colour OverlayOf(const MidiAssignable* inMidi);

} // namespace SliderFeatureTools

// A cap at the painted value (an image, or a rectangle with an optional glow); a click beside it
// can move the value to the mouse; a discrete parameter on a vertical fader drags at half the
// follow-mouse speed.
template <typename Self>
class WithFader : public SliderFeature<WithFader, Self>
{
public:
    void SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                       const DeclarativeUI::SShared& inShared, const DeclarativeUI::ParametersAttributes& inParams);
    void Draw(juce::Graphics& inGraphics);
    bool HandleMouseEvent(int inKind, const juce::MouseEvent& inEvent, std::uint32_t& ioParamId);
    float GetDragSensitivity(const juce::MouseEvent& inEvent, std::uint32_t inParamId);

    // The cap's length along the travel at the current height.
    int GetCapSize();

    float mSize = 0.0f;
    juce::Colour mColour{SliderNames::kDefaultFaderColour};
    bool mGlow = false;
    bool mJumpToMouse = true;

private:
    void DrawCapImage(juce::Graphics& inGraphics, const juce::Rectangle<float>& inArea, const juce::Image& inImage,
                      MidiAssignable* inMidi);
    void DrawCapColour(juce::Graphics& inGraphics, const juce::Rectangle<float>& inArea, MidiAssignable* inMidi);
};

// A second parameter, titled "secondary": a gesture begun with shift or the right button edits
// it, optionally drawn as a marker and named in the tooltip.
template <typename Self>
class WithSecondaryParam : public SliderFeature<WithSecondaryParam, Self>
{
public:
    static constexpr float kSecondaryDragSensitivity = 0.004f;

    void SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                       const DeclarativeUI::SShared& inShared, const DeclarativeUI::ParametersAttributes& inParams);
    void Draw(juce::Graphics& inGraphics);
    bool HandleMouseEvent(int inKind, const juce::MouseEvent& inEvent, std::uint32_t& ioParamId);
    float GetDragSensitivity(const juce::MouseEvent& inEvent, std::uint32_t inParamId);
    void ParameterChanged(std::uint32_t inParamId);
    std::string GetTooltipText();

    std::uint32_t GetSecondaryId();

    std::uint32_t mSecondaryIdx = 0;
    juce::Colour mSecondaryColour{SliderNames::kDefaultSecondaryColour};
    bool mShowBothParams = false;
    bool mHideSecondaryTooltip = false;
    bool mSecondaryGesture = false;
    float mSecondaryValue = -1.0f;

private:
    void EndSecondaryGesture();
};

// How strongly the selected modulation source moves the slider's parameter: the amount
// parameter (titled "mod-amount") drawn as a range from the value, edited by the amount's
// gesture, named in the tooltip, and signalled as "HasModulation". Idle until the modulation
// manager binds a source.
template <typename Self>
class WithModulationDisplay : public SliderFeature<WithModulationDisplay, Self>, public ModulationManagerDest
{
public:
    // One 375th of the range per pixel: two thirds of the standard drag.
    static constexpr float kModAmountSensitivity = 0.0026666669f;
    static constexpr float kNeutralAmount = 0.5f;

    void SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                       const DeclarativeUI::SShared& inShared, const DeclarativeUI::ParametersAttributes& inParams);
    void Draw(juce::Graphics& inGraphics);
    bool HandleMouseEvent(int inKind, const juce::MouseEvent& inEvent, std::uint32_t& ioParamId);
    float GetDragSensitivity(const juce::MouseEvent& inEvent, std::uint32_t inParamId);
    void ParameterChanged(std::uint32_t inParamId);
    std::string GetTooltipText();

    // ModulationManagerDest.
    int GetModAmountParamIdx() override { return mModAmountIdx; }
    float GetNeutralModAmount() override { return kNeutralAmount; }
    void SetHasModulation(bool inHasModulation) override;

    std::uint32_t GetModAmountId();
    // The amount in -1..1 (0 = none), sign turned over by "mod-reverse".
    float GetAmount();

    juce::Colour mModColour{SliderNames::kDefaultModColour};
    std::int32_t mModAmountIdx = 0;
    bool mHasModulation = false;
    std::int32_t mModAmountClick = 0;
    std::int32_t mModBaseClick = SliderNames::kDefaultModBaseClick;
    bool mModReverse = false;
    boost::signals2::signal<void(int)> mHasModulationSignal;

private:
    void EmitHasModulation();
};

// The value of the parameter titled "feedback", drawn as a cursor over the slider.
template <typename Self>
class WithFeedback : public SliderFeature<WithFeedback, Self>
{
public:
    void SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                       const DeclarativeUI::SShared& inShared, const DeclarativeUI::ParametersAttributes& inParams);
    void Draw(juce::Graphics& inGraphics);
    void ParameterChanged(std::uint32_t inParamId);

    // Slider space, both mirrors applied.
    float GetFeedbackCursorValue();

    juce::Colour mFeedbackColour{SliderNames::kDefaultFeedbackColour};
    std::int32_t mFeedbackIdx = 0;
    float mLastFeedbackValue = -1.0f;
    bool mFeedbackReverse = false;
};

// The display-only value the parameter binding pushes (the slider's feedback value), drawn as
// the stretch between the parameter's value and it; a negative value shows none.
template <typename Self>
class WithGhost : public SliderFeature<WithGhost, Self>
{
public:
    void SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                       const DeclarativeUI::SShared& inShared, const DeclarativeUI::ParametersAttributes& inParams);
    void Draw(juce::Graphics& inGraphics);
    void OnFeedbackValue(float inValue);

    juce::Colour mGhostColour{SliderNames::kDefaultGhostColour};
};

// Magnetic zones of the travel: inside a zone a drag gives the zone's own value range instead of
// the position (one value: a detent); each zone may carry a tooltip with expressions in braces.
// Defined in families/Magnetic.cpp, its only user.
template <typename Self>
class WithMagnetism : public SliderFeature<WithMagnetism, Self>
{
public:
    // Positions and values in the slider's scale (reverse applied).
    struct SZone
    {
        float from;
        float to;
        float valFrom;
        float valTo;
        std::string tooltip;
    };

    void SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                       const DeclarativeUI::SShared& inShared, const DeclarativeUI::ParametersAttributes& inParams);
    // The first zone whose value range holds the value, else the nearest one (the lower on a
    // tie); null without zones.
    const SZone* FindZoneOfValue(float inValue) const;
    // The parameter id does not matter to the zones.
    float ApplyDelta(std::uint32_t inParamId, float inValue, float inDelta);
    std::string GetTooltipText();

    // Ascending by from, then to.
    std::vector<SZone> mZones;
};

// While the painted parameter sits exactly at its default, the slider is covered in the hiding
// colour, except while a button is held on it or its inline editor has the focus.
// Defined in families/HiddenAndVarying.cpp, its only user.
template <typename Self>
class WithHideOnDefaultValue : public SliderFeature<WithHideOnDefaultValue, Self>
{
public:
    void SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                       const DeclarativeUI::SShared& inShared, const DeclarativeUI::ParametersAttributes& inParams);
    void Draw(juce::Graphics& inGraphics);
    // Press and release change what the overlay shows: both repaint, neither is consumed.
    bool HandleMouseEvent(int inKind, const juce::MouseEvent& inEvent, std::uint32_t& ioParamId);
    void FocusChanged();

    bool IsHidden();

    juce::Colour mHidingColour{SliderNames::kDefaultHiddingColour};
};

// The background colour's alpha follows the displayed value's distance from an origin.
// Defined in families/HiddenAndVarying.cpp, its only user.
template <typename Self>
class WithVaryingColor : public SliderFeature<WithVaryingColor, Self>
{
public:
    void SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                       const DeclarativeUI::SShared& inShared, const DeclarativeUI::ParametersAttributes& inParams);
    void ParameterChanged(std::uint32_t inParamId);

    float GetAlphaFor(float inValue) const;

    float mAlphaOrigin = SliderNames::kDefaultAlphaOrigin;
    float mMinAlpha = SliderNames::kDefaultMinAlpha;
    float mMaxAlpha = SliderNames::kDefaultMaxAlpha;
    float mMaxDistance = 1.0f;
};

// A drag speed that follows the value: the position (or, bipolar, the distance from the default
// on its side) mapped onto "min-sensitivity".."max-sensitivity"; Ctrl or the right button takes
// a sixteenth. Defined in families/MappedSensitivity.cpp, its only user.
template <typename Self>
class WithMappedSensitivity : public SliderFeature<WithMappedSensitivity, Self>
{
public:
    static constexpr float kFineFactor = 0.0625f;

    void SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                       const DeclarativeUI::SShared& inShared, const DeclarativeUI::ParametersAttributes& inParams);
    // Computed afresh from the current value at every call; never the standard-rule sentinel.
    float GetDragSensitivity(const juce::MouseEvent& inEvent, std::uint32_t inParamId);

    // Where the sensitivity is read on the mapping: 0..1.
    float GetMappedPosition(std::uint32_t inParamId);

    MappingTools::Mapping mSensitivityMapping;
    bool mBipolarSensitivity = false;
};

// A double-click resets to "custom-reset-value" (slider space) instead of the default, while
// the slot "UseCustomReset" leaves it on. Defined in families/CustomReset.cpp, its only user.
template <typename Self>
class WithCustomResetValue : public SliderFeature<WithCustomResetValue, Self>
{
public:
    void SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                       const DeclarativeUI::SShared& inShared, const DeclarativeUI::ParametersAttributes& inParams);
    // Consumes the double-click it resets; Ctrl, a parameter that is not resetable and the
    // custom reset switched off leave it to the base.
    bool HandleMouseEvent(int inKind, const juce::MouseEvent& inEvent, std::uint32_t& ioParamId);

    bool mUseCustomReset = true;
    float mCustomResetValue = SliderNames::kDefaultCustomResetValue;
};

// A drag stays between the values of the parameters titled "constrain-upper" and
// "constrain-lower" (slider space), each moved inward by its margin; other ways of setting the
// value are not limited. Defined in families/Constrained.cpp, its only user.
template <typename Self>
class WithParamConstrainer : public SliderFeature<WithParamConstrainer, Self>
{
public:
    void SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                       const DeclarativeUI::SShared& inShared, const DeclarativeUI::ParametersAttributes& inParams);
    void ParameterChanged(std::uint32_t inParamId);
    // A bound re-bound to another parameter takes that one's value at once.
    void OnParamIdChanged(std::size_t inIndex, std::uint32_t inParamId);
    // Crossed limits yield the lower one; dragging a bounding parameter is free.
    float ApplyDelta(std::uint32_t inParamId, float inValue, float inDelta);

    std::int32_t mUpperParamIndex = -1;
    std::int32_t mLowerParamIndex = -1;
    float mUpperLimit = 1.0f;
    float mLowerLimit = 0.0f;
    float mUpperMargin = 0.0f;
    float mLowerMargin = 0.0f;

private:
    // The id of a bound's record, or -1 without that bound.
    std::int64_t BoundId(std::int32_t inIndex);
    void RefreshLimits(std::uint32_t inParamId);
};

// A switch parameter, titled "Switch", that a push past one end of the travel turns on: while it
// is on the view gives way to the "switch-img" image and drags leave the value alone; a push
// back the other way, a double-click or a wheel step away from the end turns it off. Outside
// changes of the switch only change what is drawn. Defined in families/Switch.cpp, its only user.
template <typename Self>
class WithSwitch : public SliderFeature<WithSwitch, Self>
{
public:
    void SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                       const DeclarativeUI::SShared& inShared, const DeclarativeUI::ParametersAttributes& inParams);
    void Draw(juce::Graphics& inGraphics);
    // Takes every drag, and a press (with its release) while the switch is on; a gesture on the
    // switch parameter itself is the base's.
    bool HandleMouseEvent(int inKind, const juce::MouseEvent& inEvent, std::uint32_t& ioParamId);
    void ParameterChanged(std::uint32_t inParamId);

    std::uint32_t GetSwitchId();
    // 0 for a switch at the minimum end, 1 at the maximum end (slider space).
    float GetEndValue() const;

    bool mSwitchOn = false;
    bool mOnMin = true;
    std::int32_t mSwitchParamIndex = -1;
    // The overshoot that toggles the switch, in fractions of the travel.
    float mSwitchSensitivity = 0.0f;
    // Screen coordinate along the travel from which a drag is measured.
    float mAnchorPosition = 0.0f;
    bool mPressConsumed = false;

private:
    float PointerPosition(const juce::MouseEvent& inEvent);
    void ReadSwitchState();
    // A switch change of the user's gesture, written inside the gesture's edits.
    void SetSwitch(bool inOn, const juce::MouseEvent& inEvent);
    void TurnOffByDoubleClick();
    void Drag(const juce::MouseEvent& inEvent, std::uint32_t inParamId);
    bool WheelStep(const juce::MouseEvent& inEvent, std::uint32_t inParamId);
};

} // namespace JuceCorvaneLib
} // namespace Corvane
