#pragma once

// The slider unit's vocabulary: element, view and type tags, attribute, slot and signal names.
// Every slider file reads its names here, so the factory and the views spell them once.
namespace Corvane {
namespace JuceCorvaneLib {
namespace SliderNames {

// View tags, in the order the factory tests them.
inline constexpr const char* kSlider = "slider";
inline constexpr const char* kSoftBar = "softbar";
inline constexpr const char* kSoftKnob = "softknob";
inline constexpr const char* kImageSlider = "imageslider";
inline constexpr const char* kTextSlider = "textslider";
inline constexpr const char* kImageTextSlider = "imagetextslider";
inline constexpr const char* kViewTags[] = {kSlider, kSoftBar, kSoftKnob, kImageSlider, kTextSlider, kImageTextSlider};

// The plain views' type tag.
inline constexpr const char* kPlainType = "";

// Family type tags, in the order of the composed chain.
inline constexpr const char* kTypeTags[] = {"fader",       "double",           "modulation",
                                            "ghost",       "ghostfader",       "magnetic",
                                            "hiddenandvarying", "mapped_sensitivity", "doubleandmod",
                                            "modfader",    "doublemodfader",   "constrained",
                                            "customreset", "switch"};

// Element attributes read by the factory.
inline constexpr const char* kView = "view";
inline constexpr const char* kType = "type";

// Common attributes.
inline constexpr const char* kAutomaticResetMs = "automatic-reset-ms";
inline constexpr const char* kHorizontal = "horizontal";
inline constexpr const char* kReverse = "reverse";
inline constexpr const char* kMapping = "mapping";
inline constexpr const char* kMappingMin = "mapping-min";
inline constexpr const char* kMappingMax = "mapping-max";
inline constexpr const char* kMappingPrecision = "mapping-precision";
inline constexpr const char* kMappingPrecisionFinetune = "mapping-precision-finetune";
inline constexpr const char* kShowStandardTooltip = "show-standard-tooltip";
inline constexpr const char* kFineTune = "fine-tune";
inline constexpr const char* kFollowMouse = "follow-mouse";
inline constexpr const char* kDiscreteValueOffset = "discrete-value-offset";
inline constexpr const char* kUseWheel = "use-wheel";
inline constexpr const char* kDiscreteWheel = "discrete-wheel";
inline constexpr const char* kDefaultMappingType = "linear";

// Slots and signals of the slider base.
inline constexpr const char* kSetParamIdxToPaint = "SetParamIdxToPaint";
inline constexpr const char* kDisableWheel = "DisableWheel";
inline constexpr const char* kValueScaledChanged = "ValueScaledChanged";

// SoftBar.
inline constexpr const char* kInnerWidth = "inner-width";
inline constexpr const char* kMarginWidth = "margin-width";
inline constexpr const char* kInnerHeight = "inner-height";
inline constexpr const char* kMarginHeight = "margin-height";
inline constexpr const char* kBipolar = "bipolar";
inline constexpr const char* kFullPosition = "full-position";

// SoftKnob.
inline constexpr const char* kAngle = "angle";
inline constexpr const char* kRingThickness = "ring-thickness";
inline constexpr const char* kInnerRingThickness = "inner-ring-thickness";

// ImageSlider and ImageTextSlider.
inline constexpr const char* kImage = "image";
inline constexpr const char* kImageNb = "image-nb";
inline constexpr const char* kMarkerImage = "marker-image";
inline constexpr const char* kMarkerImageNb = "marker-image-nb";
inline constexpr const char* kMarkerX = "marker-x";
inline constexpr const char* kMarkerY = "marker-y";
inline constexpr const char* kMarkerW = "marker-w";
inline constexpr const char* kMarkerH = "marker-h";

// TextSlider.
inline constexpr const char* kDisplayMapping = "display-mapping";
inline constexpr const char* kDisplayUnit = "display-unit";
inline constexpr const char* kPrecisionDisplayed = "precision-displayed";
inline constexpr const char* kAdaptPrecision = "adapt-precision";
inline constexpr const char* kTextForValue = "text-for-value";
inline constexpr const char* kDisplayMappingSlot = "DisplayMapping";

} // namespace SliderNames
} // namespace JuceCorvaneLib
} // namespace Corvane
