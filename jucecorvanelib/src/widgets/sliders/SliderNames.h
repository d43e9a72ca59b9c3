/*
 * Fixes, at compile time, the strings and default numbers that UI descriptions and slider code
 * have to agree on. Nothing here runs or holds state: a class picks a constant and hands it on, as
 * SoftBar does when it passes kInnerWidth to an attribute lookup. The values are a contract with
 * text written elsewhere, so a changed string stops matching existing descriptions without any
 * compile error, while a renamed constant breaks the build where it is used. The two tag arrays
 * add an order to the names, and many message texts are fragments to be joined around a name or
 * value.
 */
#pragma once

// The slider unit's vocabulary: element, view and type tags, attribute, slot and signal names.
// Every slider file reads its names here, so the factory and the views spell them once.
namespace Corvane {
namespace JuceCorvaneLib {
namespace SliderNames {

// View tags, in the order the factory tests them.
inline constexpr const char* kSlider = "slider";
// These are pointers to characters, so == between two of them compares addresses, not text.
// Compare through std::string or strcmp. The inline keyword gives each constant one definition
// across the sources that include this header.
inline constexpr const char* kSoftBar = "softbar";
inline constexpr const char* kSoftKnob = "softknob";
inline constexpr const char* kImageSlider = "imageslider";
inline constexpr const char* kTextSlider = "textslider";
inline constexpr const char* kImageTextSlider = "imagetextslider";
// The length is deduced from the list, but a new tag constant does not join it by itself: code
// that walks the array misses the tag until it is added here, at the place where it should be
// tested.
inline constexpr const char* kViewTags[] = {kSlider, kSoftBar, kSoftKnob, kImageSlider, kTextSlider, kImageTextSlider};

// The plain views' type tag.
inline constexpr const char* kPlainType = "";

// Family type tags, in the order of the composed chain.
inline constexpr const char* kTypeFader = "fader";
inline constexpr const char* kTypeDouble = "double";
inline constexpr const char* kTypeModulation = "modulation";
inline constexpr const char* kTypeGhost = "ghost";
inline constexpr const char* kTypeGhostFader = "ghostfader";
inline constexpr const char* kTypeMagnetic = "magnetic";
inline constexpr const char* kTypeHiddenAndVarying = "hiddenandvarying";
// Spelled with an underscore, unlike the hyphenated attribute names below. The spelling is part of
// the tag, so "mapped-sensitivity" is a different string and does not match.
inline constexpr const char* kTypeMappedSensitivity = "mapped_sensitivity";
// The text shortens modulation to "mod", as do the next two tags, while kTypeModulation keeps the
// full word. The constant's name is therefore no guide to what a description has to contain.
inline constexpr const char* kTypeDoubleAndModulation = "doubleandmod";
inline constexpr const char* kTypeModulationFader = "modfader";
inline constexpr const char* kTypeDoubleModulationFader = "doublemodfader";
inline constexpr const char* kTypeConstrained = "constrained";
inline constexpr const char* kTypeCustomReset = "customreset";
inline constexpr const char* kTypeSwitch = "switch";
// Holds the fourteen family tags and leaves out kPlainType, so a loop over this array does not
// cover the plain views. Keep the position of an entry in step with the chain when adding or
// moving one.
inline constexpr const char* kTypeTags[] = {kTypeFader,
                                            kTypeDouble,
                                            kTypeModulation,
                                            kTypeGhost,
                                            kTypeGhostFader,
                                            kTypeMagnetic,
                                            kTypeHiddenAndVarying,
                                            kTypeMappedSensitivity,
                                            kTypeDoubleAndModulation,
                                            kTypeModulationFader,
                                            kTypeDoubleModulationFader,
                                            kTypeConstrained,
                                            kTypeCustomReset,
                                            kTypeSwitch};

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
// A mapping type, not an attribute name like its neighbours: it is a value, to be used where a
// mapping is named.
inline constexpr const char* kDefaultMappingType = "linear";

// Slots and signals of the slider base.
inline constexpr const char* kSetParamIdxToPaint = "SetParamIdxToPaint";
// Slot and signal names are written in capitalised words without hyphens, which keeps them apart
// from attributes. kUseWheel and kDisableWheel also have opposite senses: one enables, the other
// disables.
inline constexpr const char* kDisableWheel = "DisableWheel";
inline constexpr const char* kValueScaledChanged = "ValueScaledChanged";

// SoftBar.
inline constexpr const char* kInnerWidth = "inner-width";
// Alternative to inner-width: SoftBar throws if both are non-zero, and takes 0 as not given. The
// margin is the total for both sides, so 20 on a bar 100 wide leaves an inner box of 80 with 10 on
// either side. The height pair works the same way.
inline constexpr const char* kMarginWidth = "margin-width";
inline constexpr const char* kInnerHeight = "inner-height";
inline constexpr const char* kMarginHeight = "margin-height";
inline constexpr const char* kBipolar = "bipolar";
// True when absent, unlike bipolar, which is false when absent. Setting it to false makes SoftBar
// confine the cursor to its inner box.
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
// Differs from kDisplayMapping in text as well as in role: "DisplayMapping" is the slot,
// "display-mapping" the attribute. Swapping them still compiles, since both are plain character
// pointers.
inline constexpr const char* kDisplayMappingSlot = "DisplayMapping";

// ---- Families: what each feature reads. Every feature of every family is named here, also
// those of families built later, so that the factory, the features and their tests spell them once.

// Parameter titles of a "multiple_params" entry.
inline constexpr const char* kTitleSecondary = "secondary";
inline constexpr const char* kTitleModAmount = "mod-amount";
inline constexpr const char* kTitleFeedback = "feedback";
inline constexpr const char* kTitleConstrainUpper = "constrain-upper";
inline constexpr const char* kTitleConstrainLower = "constrain-lower";
// Capital S, unlike the other titles and unlike the type tag kTypeSwitch, which is "switch". A
// case-sensitive comparison tells the two apart, so one cannot stand in for the other.
inline constexpr const char* kTitleSwitch = "Switch";

// WithFader.
inline constexpr const char* kFaderImage = "fader-image";
inline constexpr const char* kFaderSize = "fader-size";
inline constexpr const char* kFaderColor = "fader-color";
inline constexpr const char* kJumpToMouse = "jump-to-mouse";
inline constexpr const char* kFaderGlow = "fader-glow";

// WithSecondaryParam.
inline constexpr const char* kHideSecondaryTooltip = "hide-secondary-tooltip";
inline constexpr const char* kShowBothParams = "show-both-params";
inline constexpr const char* kSecondaryColor = "secondary-color";

// WithModulationDisplay.
inline constexpr const char* kModColor = "mod-color";
inline constexpr const char* kModAmountClick = "mod-amount-click";
inline constexpr const char* kModBaseClick = "mod-base-click";
inline constexpr const char* kModReverse = "mod-reverse";
// The word Signal belongs to the constant's name only; the signal itself is "HasModulation".
inline constexpr const char* kHasModulationSignal = "HasModulation";

// WithFeedback.
inline constexpr const char* kFeedbackColor = "feedback-color";
inline constexpr const char* kFeedbackReverse = "feedback-reverse";

// WithGhost.
inline constexpr const char* kGhostColor = "ghost-color";

// WithMagnetism: "zone" children (element only).
inline constexpr const char* kZone = "zone";
inline constexpr const char* kZoneFrom = "from";
// Bounds of the zone together with "from". The message kErrMagnetismOrder states the rule between
// them: "to" has to be greater than "from".
inline constexpr const char* kZoneTo = "to";
inline constexpr const char* kZoneVal = "val";
// Pairs with val-to, as an alternative to the single val. According to kErrMagnetismPunctual, a
// punctual zone may not carry this pair.
inline constexpr const char* kZoneValFrom = "val-from";
inline constexpr const char* kZoneValTo = "val-to";
inline constexpr const char* kZoneTooltip = "tooltip";
// The variables of a zone tooltip's expressions: the value, and its place in the zone's range.
inline constexpr const char* kZoneVarValue = "nval";
inline constexpr const char* kZoneVarPlace = "zval";

// WithHideOnDefaultValue (spelled so in descriptions).
inline constexpr const char* kHiddingColor = "hidding-color";

// WithVaryingColor.
inline constexpr const char* kMinAlpha = "min-alpha";
inline constexpr const char* kMaxAlpha = "max-alpha";
inline constexpr const char* kAlphaOrigin = "alpha-origin";

// WithMappedSensitivity.
inline constexpr const char* kMinSensitivity = "min-sensitivity";
inline constexpr const char* kMaxSensitivity = "max-sensitivity";
inline constexpr const char* kSensitivityMapping = "sensitivity-mapping";
inline constexpr const char* kBipolarSensitivity = "bipolar-sensitivity";

// WithParamConstrainer.
inline constexpr const char* kConstrainUpperMargin = "constrain-upper-margin";
// The attribute extends the parameter title "constrain-lower" with "-margin". Titles pick a
// parameter and attributes set a number, so kTitleConstrainLower and this name are not
// interchangeable.
inline constexpr const char* kConstrainLowerMargin = "constrain-lower-margin";

// WithCustomResetValue.
inline constexpr const char* kCustomResetValue = "custom-reset-value";
inline constexpr const char* kUseCustomResetSlot = "UseCustomReset";

// WithSwitch.
inline constexpr const char* kSwitchImg = "switch-img";
inline constexpr const char* kSwitchOnMin = "switch-on-min";
// Excludes switch-on-min on the same slider, as kErrSwitchBoth reports.
inline constexpr const char* kSwitchOnMax = "switch-on-max";
inline constexpr const char* kSwitchSensitivity = "switch-sensitivity";

// ---- Defaults of the features (ARGB colours, normalised values, pixels per range).
inline constexpr unsigned kDefaultFaderColour = 0x00000000u;
// The top byte is the alpha: 0xFF here is fully opaque, whereas the fader default above has alpha
// 0 and is invisible.
inline constexpr unsigned kDefaultSecondaryColour = 0xFFFFFFFFu;
inline constexpr unsigned kDefaultModColour = 0xFFE88723u;
inline constexpr unsigned kDefaultFeedbackColour = 0xFFFF0000u;
// White at alpha 0x3F, which is 63 of 255 or about a quarter opaque, so what lies beneath still
// shows through.
inline constexpr unsigned kDefaultGhostColour = 0x3FFFFFFFu;
inline constexpr unsigned kDefaultHiddingColour = 0xFF555555u;
inline constexpr float kDefaultMinAlpha = 0.5f;
inline constexpr float kDefaultMaxAlpha = 1.0f;
inline constexpr float kDefaultAlphaOrigin = 0.5f;
inline constexpr float kDefaultSensitivity = 0.004f;
inline constexpr float kDefaultCustomResetValue = 0.5f;
inline constexpr float kDefaultSwitchSensitivity = 0.15f;
// Marks the absence of a value. It lies far outside the normalised range 0..1, so it cannot be
// mistaken for a real position, and -100 is exact in a float, so an equality test against it is
// reliable.
inline constexpr float kNoZoneValue = -100.0f;
inline constexpr int kDefaultModBaseClick = 1; // shift

// ---- Error texts of the unit, in the order of their readers. Texts with a name or a value
// take it between the two parts (before + name + after).
inline constexpr const char* kErrViewUnknown = "ISlider: view unknown:'";
inline constexpr const char* kErrSliderUnknown = "ISlider: slider unknown. view:'";
// Goes between the view and the type. With view softbar and type fader the joined text reads:
// ISlider: slider unknown. view:'softbar', type='fader. The last quote is left for the caller to
// add.
inline constexpr const char* kErrSliderUnknownType = "', type='";
inline constexpr const char* kErrFaderNeedsImageOrSize = "Fader "; // + name
// Spaces at the ends of fragments are part of the message; without this leading one the name would
// run into "needs". Two of these constants cannot be joined with + directly, as both are pointers:
// one operand has to be a std::string.
inline constexpr const char* kErrFaderNeedsImageOrSizeEnd = " needs a fader-image or a fader-size";
inline constexpr const char* kErrFaderImage = "Fader image "; // + image
inline constexpr const char* kErrFaderImageEnd = " doesn't exists.";
inline constexpr const char* kErrFaderImageSize = "Can't get size of image: ";
// Begins with a closing parenthesis, so the caller has to put text with the opening one in front.
// The title is written out here and does not follow a change to kTitleSecondary.
inline constexpr const char* kErrSecondaryTitle = ") WithSecondaryParam requires a multiple-param with title \"secondary\" ";
inline constexpr const char* kErrModAmountTitle =
    ") : WithModulationDisplay requires a multiple-param with title \"mod-amount\" ";
inline constexpr const char* kErrMagnetismPunctual = ") WithMagnetism: punctual zone can't have a val-from and a val-to";
inline constexpr const char* kErrMagnetismOrder = ") WithMagnetism: zone attribute 'to' must be greater than attribute 'from'.";
inline constexpr const char* kErrMagnetismZoneContext = "zone ("; // + name + ")"
inline constexpr const char* kLogZoneTooltipFailed = "Failed to evaluate expression "; // + tooltip
inline constexpr const char* kErrMinAlpha = ") WithVaryingColor: Invalid min alpha";
inline constexpr const char* kErrMaxAlpha = ") WithVaryingColor: Invalid max alpha";
inline constexpr const char* kErrAlphaOrigin = ") WithVaryingColor: Invalid alpha origin";
inline constexpr const char* kErrMinSensitivity = ") WithMappedSensitivity: Invalid min sensitivity";
inline constexpr const char* kErrMaxSensitivity = ") WithMappedSensitivity: Invalid max sensitivity";
// Our own: a reset position outside the travel.
inline constexpr const char* kErrCustomResetValue = ") WithCustomResetValue: element "; // + element
// Middle of three parts. For element softbar and value 1.5 they give: ) WithCustomResetValue:
// element softbar, attribute custom-reset-value 1.5 outside 0..1. The attribute name is repeated
// as literal text, so renaming kCustomResetValue means editing this too.
inline constexpr const char* kErrCustomResetValueMid = ", attribute custom-reset-value "; // + value
inline constexpr const char* kErrCustomResetValueEnd = " outside 0..1";
inline constexpr const char* kErrConstrainTitles =
    ") WithParamConstrainer requires at least a multiple-param with title \"constrain-upper\" or \"constrain-lower\"";
inline constexpr const char* kErrSwitchImage = "Can't find switch image "; // + img + " for component " + name
// Follows the image and precedes the component name, so this message takes two insertions although
// it has only two fixed parts.
inline constexpr const char* kErrSwitchImageEnd = " for component ";
inline constexpr const char* kErrSwitchBoth = "Can't have both switch-on-min & switch-on-max in Switch Slider ";
inline constexpr const char* kErrSwitchParam = "Can't find switch parameter for component ";
// Our own: a titled entry whose index lies outside the slider's parameter list.
inline constexpr const char* kErrTitleOutsideList = ") the parameter titled \"";
// Closes the quote opened by kErrTitleOutsideList, so the title goes in bare: mod-amount yields
// "mod-amount" in quotes.
inline constexpr const char* kErrTitleOutsideListEnd = "\" is not in the slider's parameter list";

} // namespace SliderNames
} // namespace JuceCorvaneLib
} // namespace Corvane
