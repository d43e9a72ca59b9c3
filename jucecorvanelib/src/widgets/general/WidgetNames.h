/*
 * Holds the texts by which widget code and GUI descriptions find each other, as compile-time
 * pointers to string literals, together with a few arrays of such texts. No code runs here: a
 * reader passes a constant to a lookup, and whether it finds anything depends on the description
 * containing the same characters. In the arrays the position carries meaning as well as the text,
 * since styles, flash types and parameter roles are numbered by their place. The constants are
 * inline, so every source file may include the header and still share one definition. The literals
 * live as long as the program, so the pointers may be kept without copying.
 */
#pragma once

// The second widget unit's vocabulary: the element, attribute, signal, slot and parameter names
// that the displays, the result table, the controls and cables and the curve editors read from
// the GUI description, with the parameter-role lists and the icon glyphs. Each text is defined
// once; a class that reads a text defined for an earlier class uses that constant. Matching is
// exact and case-sensitive, so odd spellings ("dB-lines", "EnvelopLastActivePointIndex") are
// part of the vocabulary.
namespace Corvane {
namespace JuceCorvaneLib {
namespace WidgetNames {

// ---- Displays and meters

// DistortionScreen.
inline constexpr const char* kDistortionScreenElement = "distortion-screen";

// GraduationComponent.
inline constexpr const char* kGraduationElement = "graduation";
// To test a name read from the description, compare characters, not pointers: an equal text from a
// parsed document lies at another address than the literal here.
inline constexpr const char* kPadding = "padding";
inline constexpr const char* kMappingType = "mapping-type";
// The mapping bounds and precision also serve the joystick further down. A new text here therefore
// reaches both widgets, and descriptions of both elements have to follow.
inline constexpr const char* kMappingMin = "mapping-min";
inline constexpr const char* kMappingMax = "mapping-max";
inline constexpr const char* kMappingPrecision = "mapping-precision";
// This is a prefix of longer names such as "param-eq", "param-label" and "param-id-start", so a
// lookup has to compare the whole name and not just its beginning.
inline constexpr const char* kParam = "param";
inline constexpr const char* kMinDistance = "min-distance";
inline constexpr const char* kGraduationStep = "graduation-step";
inline constexpr const char* kFactor = "factor";
// The attribute's name; the texts it may hold are the four below.
inline constexpr const char* kStyle = "style";
// Values of "style", in the order of the graduation's styles.
inline constexpr const char* kBottomToTop = "bottom-to-top";
inline constexpr const char* kTopToBottom = "top-to-bottom";
inline constexpr const char* kLeftToRight = "left-to-right";
inline constexpr const char* kRightToLeft = "right-to-left";
// The position is the style's number: "bottom-to-top" is 0 and "left-to-right" is 2. Reordering
// the entries would silently give existing descriptions another style, so a new one belongs at the
// end, together with its counterpart in the code that uses the number.
inline constexpr const char* kGraduationStyles[] = {kBottomToTop, kTopToBottom, kLeftToRight, kRightToLeft};

// InstrumentViewer.
inline constexpr const char* kInstrumentViewerElement = "instrument-viewer";
// Underscore here, hyphen in the next name. The separator is part of the text, so "attached-comp"
// would not be found.
inline constexpr const char* kAttachedComp = "attached_comp";
inline constexpr const char* kFitInstrument = "fit-instrument";

// ParamEQ; "pin-image" is also its image key.
inline constexpr const char* kParamEqElement = "param-eq";
// Also read by the reverb screen, the matrix highlight, the curve editor and the small curve view,
// so a change here reaches all of these.
inline constexpr const char* kColor = "color";
inline constexpr const char* kPointSize = "point-size";
inline constexpr const char* kDbLines = "dB-lines";
inline constexpr const char* kFreqLines = "freq-lines";
inline constexpr const char* kDrawGrid = "draw-grid";
inline constexpr const char* kDrawGlow = "draw-glow";
// Because one constant is both attribute name and image key, the two cannot drift apart, but
// neither can be renamed alone. The deprecated equalizer class reads it too.
inline constexpr const char* kPinImage = "pin-image";
inline constexpr const char* kInvertedQ = "inverted-q";

// ReverbScreen: "color".
inline constexpr const char* kReverbScreenElement = "reverb-screen";

// WaveformViewer.
inline constexpr const char* kWaveformViewerElement = "waveform_viewer";
// In this header a signal or slot is marked by the ending of its constant, not by its text:
// nothing in "FileChanged" itself says that it is a slot. Keep the ending right when adding one,
// since the type is const char* either way and the compiler cannot notice a mix-up.
inline constexpr const char* kFileChangedSlot = "FileChanged";
inline constexpr const char* kSelectWaveformSignal = "SelectWaveform";

// Histogram.
inline constexpr const char* kHistogramElement = "histogram";
// Counts are named in two ways in this vocabulary: "bars-count", "rows-count" and "steps-count"
// here and in the piano roll, but "nb-slots", "nb-keys" and the like elsewhere. Look up the
// constant instead of deriving the name from another widget.
inline constexpr const char* kBarsCount = "bars-count";
inline constexpr const char* kSigned = "signed";
inline constexpr const char* kShift = "shift";
inline constexpr const char* kAnimationTriggeredSignal = "AnimationTriggered";
inline constexpr const char* kSwitchToolSlot = "SwitchTool";
inline constexpr const char* kSwitchRestrictionSlot = "SwitchRestriction";
// Slot texts carry no widget name, so a general word such as "Reset" has meaning only together
// with the component it is addressed to.
inline constexpr const char* kResetSlot = "Reset";
inline constexpr const char* kSineHarmonicsSlot = "SineHarmonics";
inline constexpr const char* kSawtoothHarmonicsSlot = "SawtoothHarmonics";
inline constexpr const char* kTriangleHarmonicsSlot = "TriangleHarmonics";
// Of the four waveforms named in this group, the triangle alone has a slot for phases beside the
// one for harmonics. There is no matching text for sine, sawtooth or square.
inline constexpr const char* kTrianglePhasesSlot = "TrianglePhases";
inline constexpr const char* kSquareHarmonicsSlot = "SquareHarmonics";
inline constexpr const char* kAnimateSlot = "Animate";

// WaveformDisplay.
inline constexpr const char* kWaveformDisplayElement = "waveformdisplay";
// Shared with the step sequencer, which has no axis color constant of its own.
inline constexpr const char* kAxisColor = "axis-color";
inline constexpr const char* kWaveColor = "wave-color";
inline constexpr const char* kCentered = "centered";
// Parameter names have their own spelling: "WaveForm" has a capital F, while the element above is
// "waveformdisplay" in lower case. Neither can be derived from the other by changing case alone
// without care for the rest of the word.
inline constexpr const char* kWaveFormParam = "WaveForm";
inline constexpr const char* kPhaseParam = "Phase";

// Spinner.
inline constexpr const char* kSpinnerElement = "spinner";
// The attribute "spinning" and the slot "SetSpinning" are separate texts. Renaming one leaves the
// other as it was.
inline constexpr const char* kSpinning = "spinning";
inline constexpr const char* kPeriod = "period";
inline constexpr const char* kSetSpinningSlot = "SetSpinning";

// Oscilloscope and OpenGLOscilloscope.
inline constexpr const char* kOscilloscopeElement = "oscilloscope";
// The plain element name is contained in this one, so a search for "oscilloscope" inside a name
// would match both elements. Whole-name comparison keeps them apart.
inline constexpr const char* kOpenGLOscilloscopeElement = "opengl_oscilloscope";
inline constexpr const char* kZoom = "zoom";

// AngularVuMeter: no element of its own; the product's builder reads these for its meter.
inline constexpr const char* kNeedleAnchorX = "needle-anchor-x";
inline constexpr const char* kNeedleAnchorY = "needle-anchor-y";
inline constexpr const char* kNeedleSize = "needle-size";

// DeprecatedParamEQ, made for "param-eq" in the older product: the ParamEQ names but
// "inverted-q", and these.
inline constexpr const char* kMinFreq = "min-freq";
inline constexpr const char* kMaxFreq = "max-freq";
// The band number is written straight after the word and runs from 1 to 4. Code that builds these
// names in a loop must therefore add 1 to an index that starts at 0: index 0 belongs to "min1" and
// "max1", index 3 to "min4" and "max4".
inline constexpr const char* kMin1 = "min1";
inline constexpr const char* kMax1 = "max1";
inline constexpr const char* kMin2 = "min2";
inline constexpr const char* kMax2 = "max2";
inline constexpr const char* kMin3 = "min3";
inline constexpr const char* kMax3 = "max3";
inline constexpr const char* kMin4 = "min4";
inline constexpr const char* kMax4 = "max4";

// ---- Result table of the preset browser

// ResultList.
inline constexpr const char* kSetTextHoverColorSlot = "SetTextHoverColor";
// Serves the result list and its header alike, so renaming it changes the slot on both. The hover
// and background slots beside it are listed for the result list alone.
inline constexpr const char* kSetTextActiveColorSlot = "SetTextActiveColor";
inline constexpr const char* kSetBgActiveColorSlot = "SetBgActiveColor";
inline constexpr const char* kListChangedSignal = "ListChanged";
inline constexpr const char* kListDoubleClickedSignal = "ListDoubleClicked";

// ResultListHeader: "SetTextActiveColor" and this.
inline constexpr const char* kSetTitleColorSlot = "SetTitleColor";

// LoadResultListStyle.
inline constexpr const char* kPaddingX = "padding-x";

// ---- Controls and cables

// CableInput and StackableCableInput.
inline constexpr const char* kCableInputElement = "cableinput";
// This and "bypass-index" are read by the cable input, the stackable cable input and the cable
// manager. Keeping one constant for each ensures that all three go on reading the same attribute.
inline constexpr const char* kNoneIndex = "none-index";
inline constexpr const char* kBypassIndex = "bypass-index";

// CableManager: "none-index", "bypass-index" and these. Its cable ends are found by name: the
// manager's name, kCableInName or kCableOutName, and an index counted from 1.
inline constexpr const char* kCableManagerElement = "cablemanager";
inline constexpr const char* kInputSubmenuElement = "input-submenu";
inline constexpr const char* kOutputSubmenuElement = "output-submenu";
// Attributes of both submenu elements ("title" also names a flasher's target).
inline constexpr const char* kTitle = "title";
// Belongs to the submenu elements, not to the cable manager element around them, so it has to be
// looked up on the child node.
inline constexpr const char* kDisplayOrder = "display-order";
inline constexpr const char* kNbInputs = "nb-inputs";
inline constexpr const char* kNbOutputs = "nb-outputs";
inline constexpr const char* kGravity = "gravity";
// From here to "cable_tension" the names of more than one word use underscores, although the same
// element also has "none-index" with a hyphen. A description that writes "spring-damping" would
// not be matched.
inline constexpr const char* kSpringDamping = "spring_damping";
inline constexpr const char* kAirDamping = "air_damping";
inline constexpr const char* kSpringStrength = "spring_strength";
inline constexpr const char* kDeltaTime = "delta_time";
inline constexpr const char* kFingerActive = "finger_active";
inline constexpr const char* kFingerSize = "finger_size";
inline constexpr const char* kFingerStrength = "finger_strength";
inline constexpr const char* kCableTension = "cable_tension";
inline constexpr const char* kMass = "mass";
// The four menu slots combine Input or Output with MenuItem or SubMenu. "SubMenu" has a capital M
// here, while the element names above write "submenu" in lower case.
inline constexpr const char* kSetInputMenuItemEnabledSlot = "SetInputMenuItemEnabled";
inline constexpr const char* kSetInputSubMenuEnabledSlot = "SetInputSubMenuEnabled";
inline constexpr const char* kSetOutputMenuItemEnabledSlot = "SetOutputMenuItemEnabled";
inline constexpr const char* kSetOutputSubMenuEnabledSlot = "SetOutputSubMenuEnabled";
// The spaces on both sides are part of the name. A manager called "Rack" has its first input end
// under "Rack In 1"; without the spaces the lookup would search for "RackIn1" and find nothing.
// The same holds for " Out ".
inline constexpr const char* kCableInName = " In ";
inline constexpr const char* kCableOutName = " Out ";

// CableOutput and StackableCableOutput.
inline constexpr const char* kCableOutputElement = "cableoutput";
// Read by the stackable cable output as well, as is the cable color below.
inline constexpr const char* kOutTarget = "out-target";
inline constexpr const char* kCableColor = "cable-color";

// ComponentFlasher (an element of the actions node).
inline constexpr const char* kComponentFlasherElement = "component-flasher";
// Occurs at two levels: on the flasher itself and on its target child elements. The same goes for
// "flash-type". One constant covers both levels, so a renamed attribute must be changed on parent
// and children together.
inline constexpr const char* kFlashColor = "flash-color";
inline constexpr const char* kFadeIn = "fade-in";
inline constexpr const char* kFadeOut = "fade-out";
inline constexpr const char* kRefreshRate = "refresh-rate";
inline constexpr const char* kFlashType = "flash-type";
// Two slots whose names differ by the ending "Int". A connection made to one does not reach the
// other, and a test for the beginning of the name could not tell them apart.
inline constexpr const char* kFlashComponentsSlot = "FlashComponents";
inline constexpr const char* kFlashComponentsIntSlot = "FlashComponentsInt";
// A target child element: "title", "flash-type" (one of these, in FlashType order), "flash-color".
inline constexpr const char* kFlashTargetElement = "smartcomponent";
// The position gives the type: "bg-color" is 0, "fg-color" is 1 and "text-color" is 2. Inserting
// an entry in front would shift the later ones away from their FlashType values.
inline constexpr const char* kFlashTypes[] = {"bg-color", "fg-color", "text-color"};

// EffectPedals.
inline constexpr const char* kEffectPedalsElement = "effect-pedals";
// The six image paths differ in small ways. "direct" stands before "out" in one and after
// "nostomp" in another, and "nostomp" is a single word without a hyphen, so the names cannot be
// put together from parts by one rule.
inline constexpr const char* kCableInImgPath = "cable-in-img-path";
inline constexpr const char* kCableOutImgPath = "cable-out-img-path";
inline constexpr const char* kCableDirectOutImgPath = "cable-direct-out-img-path";
inline constexpr const char* kCableLinkImgPath = "cable-link-img-path";
inline constexpr const char* kCableNostompImgPath = "cable-nostomp-img-path";
inline constexpr const char* kCableNostompDirectImgPath = "cable-nostomp-direct-img-path";
inline constexpr const char* kNbSlots = "nb-slots";
inline constexpr const char* kSlotWidth = "slot-width";

// StompCable.
inline constexpr const char* kStompCableElement = "stomp-cable";
// Here "slot" is a word in the text and not the mark of a signal receiver, as the ending is in
// constants such as kFileChangedSlot. The same applies to kToSlot.
inline constexpr const char* kFromSlot = "from-slot";
inline constexpr const char* kToSlot = "to-slot";

// Stomps.
inline constexpr const char* kStompsElement = "stomps";
inline constexpr const char* kNbEffects = "nb-effects";
// Shared by the stomps and the module manager.
inline constexpr const char* kEmptyIndex = "empty-index";
// These two texts contain spaces and capitals, which belong to the name. Trimming or joining the
// words would break the match.
inline constexpr const char* kStartLoadingStompsParam = "Start Loading Stomps";
inline constexpr const char* kStopLoadingStompsParam = "Stop Loading Stomps";

// Joystick: "mapping-min", "mapping-max", "mapping-precision" and these; "image" is also its
// image key.
inline constexpr const char* kJoystickElement = "joystick";
// Serves as attribute name and as image key, so both uses follow one change.
inline constexpr const char* kImage = "image";
inline constexpr const char* kImageNb = "image-nb";
inline constexpr const char* kMapping = "mapping";
inline constexpr const char* kRotate = "rotate";

// MatrixHighlight: "color" and these.
inline constexpr const char* kMatrixHighlightElement = "matrixhighlight";
// Not to be confused with "nb-column" of the matrix line, which is singular and has a prefix. The
// two matrix widgets do not share this name.
inline constexpr const char* kColumns = "columns";
inline constexpr const char* kHlColor = "hl-color";

// MatrixLine; "img-on" and "img-off" are also its image keys.
inline constexpr const char* kMatrixLineElement = "matrixline";
// The pair "img-on" and "img-off" is used twice over, to read the attribute and to fetch the
// loaded image. If the two uses had different texts, an image could be read from the description
// and then not be found under its key.
inline constexpr const char* kImgOn = "img-on";
inline constexpr const char* kImgOff = "img-off";
// Also read by the envelope mixer, where it additionally forms the front part of the image keys:
// index 3 gives "img-path3". A new text here therefore changes those keys too.
inline constexpr const char* kImgPath = "img-path";
inline constexpr const char* kMask = "mask";
inline constexpr const char* kMouseToParent = "mouse-to-parent";
inline constexpr const char* kNbColumn = "nb-column";

// ModuleManager: "empty-index" and these.
inline constexpr const char* kModuleManagerElement = "modulemanager";
inline constexpr const char* kModuleChangedSignal = "ModuleChanged";

// RangeSelector.
inline constexpr const char* kRangeSelectorElement = "rangeselector";
inline constexpr const char* kSelectorColor = "selector-color";
inline constexpr const char* kInternal = "internal";
// Start and stop occur in two families, "param-id-start" with "param-id-stop" and
// "split-param-start" with "split-param-stop". Both pairs have the same type, so exchanging them
// compiles without a warning.
inline constexpr const char* kParamIdStart = "param-id-start";
inline constexpr const char* kParamIdStop = "param-id-stop";
// The number follows "path" directly, with no hyphen, unlike the "segment-1-hl" slots of the
// envelope mixer.
inline constexpr const char* kSelectorImgPath1 = "selector-img-path1";
inline constexpr const char* kSelectorImgPath2 = "selector-img-path2";
inline constexpr const char* kSplitParamStop = "split-param-stop";
inline constexpr const char* kSplitParamStart = "split-param-start";
// The zone's child is named after the selector: its title and this suffix.
inline constexpr const char* kRangeSelectorChildSuffix = "_Child";

// StepSequencer: "axis-color" and these.
inline constexpr const char* kStepSequencerElement = "step-sequencer";
inline constexpr const char* kMaxStep = "max-step";
inline constexpr const char* kMinStep = "min-step";
inline constexpr const char* kAccentColor = "accent-color";
inline constexpr const char* kCurrentColor = "current-color";
inline constexpr const char* kGlowOnAxis = "glow-on-axis";
inline constexpr const char* kDrawGradient = "draw-gradient";
inline constexpr const char* kGradientAlpha = "gradient-alpha";
inline constexpr const char* kLink = "link";
// This is also the beginning of "accent-color", so the two must be told apart by their full
// length.
inline constexpr const char* kAccent = "accent";
inline constexpr const char* kSelectCurrentToolSlot = "SelectCurrentTool";
inline constexpr const char* kEraseAllSlot = "EraseAll";
inline constexpr const char* kRandomizeSlot = "Randomize";

// LocalPresetComboboxBrowser, and LocalPresetComboboxBrowserControlled with "target-id-offset".
inline constexpr const char* kLocalPresetComboBrowserElement = "localpresetcombobrowser";
// Starts with the complete name of the plain browser element. A test that checks just the
// beginning would take a controlled browser for a plain one, and its "target-id-offset" would go
// unread.
inline constexpr const char* kLocalPresetComboBrowserControlledElement = "localpresetcombobrowser_controlled";
inline constexpr const char* kBrowserHeader = "browser-header";
// The browser's text and hover colors are read by the browsable velocity editor as well.
inline constexpr const char* kBrowserTextColor = "browser-text-color";
inline constexpr const char* kBrowserHoverColor = "browser-hover-color";
inline constexpr const char* kShowPresetName = "show-preset-name";
inline constexpr const char* kShowSave = "show-save";
inline constexpr const char* kNoneText = "none-text";
// "fontsize" is one word here, so "item-font-size" is a different, unknown attribute.
inline constexpr const char* kItemFontsize = "item-fontsize";
inline constexpr const char* kTargetIdOffset = "target-id-offset";
inline constexpr const char* kUnselectPresetSlot = "UnselectPreset";

// VocalFilterComponentXY.
inline constexpr const char* kVocalFilterElement = "vocalfilter";

// XYParameterPin.
inline constexpr const char* kXYParameterPinElement = "xyparameterpin";
inline constexpr const char* kTimeMs = "time-ms";

// VoiceModulator.
inline constexpr const char* kVoiceModulatorElement = "voicemodulator";
inline constexpr const char* kActiveColor = "active-color";

// EightPositionsKeyboard.
inline constexpr const char* kEightPositionsKeyboardElement = "eight-positions-keyboard";

// ParamLabel.
inline constexpr const char* kParamLabelElement = "param-label";
inline constexpr const char* kUnit = "unit";
// The label's bounds are "min-val" and "max-val", not the "mapping-min" and "mapping-max" of the
// graduation and the joystick. Copying attributes from one element to another therefore does not
// carry the range along.
inline constexpr const char* kMinVal = "min-val";
inline constexpr const char* kMaxVal = "max-val";

// HoverableSlider; "hover-image" is also its image key.
inline constexpr const char* kHoverableKnobElement = "hoverable_knob";
// The element says "knob" while the class is a slider, so search by the constant when going from a
// description to its code. The image text doubles as its key.
inline constexpr const char* kHoverImage = "hover-image";
inline constexpr const char* kHitRadius = "hit-radius";

// SampleLoader.
inline constexpr const char* kSampleLoaderElement = "sampleloader";
// Three signals with similar names. "SampleNameLoaded" is the beginning of
// "SampleNameLoadedNoExt", so connections need the complete text.
inline constexpr const char* kSampleNameLoadedSignal = "SampleNameLoaded";
inline constexpr const char* kSampleNameLoadedNoExtSignal = "SampleNameLoadedNoExt";
inline constexpr const char* kSampleLoadedSignal = "SampleLoaded";
inline constexpr const char* kFileSelectedSlot = "FileSelected";

// PartialSelector.
inline constexpr const char* kPartialSelectorElement = "partialselector";
inline constexpr const char* kNbPartial = "nb-partial";
inline constexpr const char* kUsesAlphas = "uses-alphas";
// Colors and images do not cover the same states: there is a hover color but no hover image, and a
// disabled image but no disabled color. A loop over one common list of states would ask for names
// that do not exist here.
inline constexpr const char* kPartialDefaultColor = "partial-default-color";
inline constexpr const char* kPartialHoverColor = "partial-hover-color";
inline constexpr const char* kPartialSelectedColor = "partial-selected-color";
inline constexpr const char* kPartialActiveColor = "partial-active-color";
inline constexpr const char* kPartialImgPath = "partial-img-path";
inline constexpr const char* kPartialDefaultImg = "partial-default-img";
inline constexpr const char* kPartialSelectedImg = "partial-selected-img";
inline constexpr const char* kPartialDisabledImg = "partial-disabled-img";
inline constexpr const char* kPartialActiveImg = "partial-active-img";
// The three slots and two signals of this widget share one prefix. "PartialSelect_LastActive" is
// the slot, and its signal counterpart adds "Signal" to the text itself.
inline constexpr const char* kPartialSelectLastActiveSlot = "PartialSelect_LastActive";
inline constexpr const char* kPartialSelectBlinkSlot = "PartialSelect_Blink";
inline constexpr const char* kPartialSelectUpdateItemStatusSlot = "PartialSelect_UpdateItemStatus";
inline constexpr const char* kPartialSelectLastActiveSignal = "PartialSelect_LastActiveSignal";
// Unlike the signal above, this one has no "Signal" in its text, and the slot that resembles it is
// called "PartialSelect_UpdateItemStatus".
inline constexpr const char* kPartialSelectItemStatusSignal = "PartialSelect_ItemStatus";

// Corvane::OpenGLSlider.
inline constexpr const char* kOpenGLKnobElement = "opengl_knob";
// Written with an underscore, while the other color attributes in this header use a hyphen.
inline constexpr const char* kDiscColor = "disc_color";
inline constexpr const char* kBipolar = "bipolar";

// StackableCableInput: "none-index", "bypass-index".
inline constexpr const char* kStackableCableInputElement = "stackable_cableinput";

// StackableCableOutput: "out-target", "cable-color" and this.
inline constexpr const char* kStackableCableOutputElement = "stackable_cableoutput";
inline constexpr const char* kStackMax = "stack-max";

// BlurableComponent.
inline constexpr const char* kBlurableComponentElement = "blurable-component";

// PianoRoll.
inline constexpr const char* kPianoRollElement = "pianoroll";
inline constexpr const char* kRowsCount = "rows-count";
inline constexpr const char* kStepsCount = "steps-count";
inline constexpr const char* kEdit = "edit";
// The short form "bg" is used here, whereas the modulation curve spells out "background-color".
// The two are unrelated names.
inline constexpr const char* kBgDark = "bg-dark";
inline constexpr const char* kBgLight = "bg-light";
inline constexpr const char* kColInactiveColor = "col-inactive-color";
inline constexpr const char* kLinesColor = "lines-color";
inline constexpr const char* kStepsColor = "steps-color";
inline constexpr const char* kEditedNoteColor = "edited-note-color";
inline constexpr const char* kTrackLengthColor = "track-length-color";
inline constexpr const char* kPlaybackLineColor = "playback-line-color";
inline constexpr const char* kEnableStepEdit = "enable-step-edit";
inline constexpr const char* kShowParamInStep = "show-param-in-step";
inline constexpr const char* kShowSelectedStep = "show-selected-step";
inline constexpr const char* kShowParam1AsNote = "show-param1-as-note";
inline constexpr const char* kShowParam2AsVelocity = "show-param2-as-velocity";
inline constexpr const char* kColorKeyRows = "color-key-rows";
// The parameter number sits inside the word, as in "param1-default-val". The texts for 1 and 2
// differ by one digit, so check that digit when copying a line.
inline constexpr const char* kParam1DefaultVal = "param1-default-val";
inline constexpr const char* kParam2DefaultVal = "param2-default-val";
inline constexpr const char* kParam1Sensitivity = "param1-sensitivity";
inline constexpr const char* kParam2Sensitivity = "param2-sensitivity";
// Ends in "Changed" but is a signal. In the names below the same ending marks the slots, so the
// ending of the constant is what to go by.
inline constexpr const char* kCurrentStepChangedSignal = "CurrentStepChanged";
inline constexpr const char* kCurrentEditedNoteOnSignal = "CurrentEditedNoteOn";
inline constexpr const char* kCurrentEditedLengthSignal = "CurrentEditedLength";
inline constexpr const char* kCurrentEditedParam1Signal = "CurrentEditedParam1";
inline constexpr const char* kCurrentEditedParam2Signal = "CurrentEditedParam2";
inline constexpr const char* kCurrentEditedStepInfoSignal = "CurrentEditedStepInfo";
// The slot names for length and both parameters are the signal names plus "Changed":
// "CurrentEditedLength" goes out and "CurrentEditedLengthChanged" comes in. The note-on and
// step-info signals have no such slot.
inline constexpr const char* kCurrentEditedLengthChangedSlot = "CurrentEditedLengthChanged";
inline constexpr const char* kCurrentEditedParam1ChangedSlot = "CurrentEditedParam1Changed";
inline constexpr const char* kCurrentEditedParam2ChangedSlot = "CurrentEditedParam2Changed";
// Exists for the first parameter only; the list has no matching text for the second.
inline constexpr const char* kParam1TrackChangedSlot = "Param1TrackChanged";
// Its parameter roles, in role order; the first four are mandatory.
inline constexpr const char* kPianoRollRoles[] = {"IsRunning",
                                                  "PositionPointerCurrentStep",
                                                  "PositionPointerInStep",
                                                  "SequencerState",
                                                  "SequencerParam1State",
                                                  "SequencerParam2State",
                                                  "TrackLength",
                                                  "SequencerPolyrhythm",
                                                  "OnOff"};

// ModulableButton; "img-assigned-on" and "img-assigned-off" are also its image keys.
inline constexpr const char* kModButtonElement = "modbutton";
inline constexpr const char* kModColor = "mod-color";
// The assigned pair stands beside "img-on" and "img-off" of the matrix line and does not replace
// them, as the extra word makes these separate keys.
inline constexpr const char* kImgAssignedOn = "img-assigned-on";
inline constexpr const char* kImgAssignedOff = "img-assigned-off";
inline constexpr const char* kHasModulationSignal = "HasModulation";

// KeyboardSelector.
inline constexpr const char* kKeyboardSelectorElement = "keyboardselector";
// Key colors are built as key, then optionally "pressed", then state: "white-inactive" becomes
// "white-pressed-inactive". That makes eight names for white and black keys. The root key has two
// and no pressed variants.
inline constexpr const char* kWhiteInactive = "white-inactive";
inline constexpr const char* kWhiteActive = "white-active";
inline constexpr const char* kBlackInactive = "black-inactive";
inline constexpr const char* kBlackActive = "black-active";
inline constexpr const char* kWhitePressedInactive = "white-pressed-inactive";
inline constexpr const char* kWhitePressedActive = "white-pressed-active";
inline constexpr const char* kBlackPressedInactive = "black-pressed-inactive";
inline constexpr const char* kBlackPressedActive = "black-pressed-active";
inline constexpr const char* kRootInactive = "root-inactive";
inline constexpr const char* kRootActive = "root-active";
inline constexpr const char* kBlackHeight = "black-height";
inline constexpr const char* kBlackWidth = "black-width";
inline constexpr const char* kFillBlackNotes = "fill-black-notes";
inline constexpr const char* kBlackActiveContour = "black-active-contour";
inline constexpr const char* kNbKeys = "nb-keys";
inline constexpr const char* kFirstKey = "first-key";
inline constexpr const char* kIsRealKbd = "is-real-kbd";
// The one attribute of this widget in mixed case without hyphens. Bringing it into line with its
// neighbours would stop existing descriptions from matching.
inline constexpr const char* kDontDisplayIfAllRangeAvailable = "dontDisplayIfAllRangeAvailable";
inline constexpr const char* kActiveZoneDraggedSignal = "ActiveZoneDragged";
inline constexpr const char* kRootNoteDraggedSignal = "RootNoteDragged";
inline constexpr const char* kSetActiveZoneSlot = "SetActiveZone";
inline constexpr const char* kSetActiveNoteSlot = "SetActiveNote";
// Slots exist for the two active colors only; the inactive, pressed and root colors have
// attributes but no slot text here.
inline constexpr const char* kSetBlackActiveColorSlot = "SetBlackActiveColor";
inline constexpr const char* kSetWhiteActiveColorSlot = "SetWhiteActiveColor";
// Its parameter roles, in role order; "NotePressed" must be the last bound parameter.
inline constexpr const char* kKeyboardSelectorRoles[] = {"FirstNote", "LastNote", "RootNote", "NotePressed"};

// FileDropTarget.
inline constexpr const char* kFileDropTargetElement = "filedroptarget";
inline constexpr const char* kAcceptFile = "accept-file";
inline constexpr const char* kAcceptFolder = "accept-folder";
inline constexpr const char* kAcceptMultiple = "accept-multiple";
inline constexpr const char* kFgColorDrag = "fg-color-drag";
inline constexpr const char* kWildcard = "wildcard";
inline constexpr const char* kRegex = "regex";
inline constexpr const char* kDragText = "drag-text";
// "FileDropped" is the beginning of "FileDroppedVoid", and "MultipleFilesDropped" has a plural in
// the middle. The three are independent signals and have to be connected one by one.
inline constexpr const char* kFileDroppedSignal = "FileDropped";
inline constexpr const char* kFileDroppedVoidSignal = "FileDroppedVoid";
inline constexpr const char* kMultipleFilesDroppedSignal = "MultipleFilesDropped";

// LiveClock.
inline constexpr const char* kLiveClockElement = "liveclock";

// ConfirmationButton.
inline constexpr const char* kConfirmationButtonElement = "confirmationbutton";
inline constexpr const char* kInfoText = "info-text";

// ---- Curve and envelope editors

// BasicCurveEditor, VelocityCurveEditor and DeprecatedVelocityCurveEditor.
inline constexpr const char* kBasicCurveEditorElement = "basiccurveeditor";
// There are two element texts for the three classes named above, so an element name alone does not
// identify the class in this group.
inline constexpr const char* kVelocityCurveEditorElement = "velocitycurveeditor";
// The three axis names are run together without separators, while "gap-size" next to them has a
// hyphen.
inline constexpr const char* kSeqXAxisConstraint = "seqxaxisconstraint";
inline constexpr const char* kFirstXAxisFixed = "firstxaxisfixed";
inline constexpr const char* kLastXAxisFixed = "lastxaxisfixed";
inline constexpr const char* kGapSize = "gap-size";

// CurveEditor: "color" and these.
inline constexpr const char* kCurveEditorElement = "curve-editor";
inline constexpr const char* kGlowSize = "glow-size";
inline constexpr const char* kAlphaValue = "alpha-value";
// Common words again: "SetActive", "Undo" and "Redo" are plain slot texts that say nothing about
// the curve editor.
inline constexpr const char* kSetActiveSlot = "SetActive";
inline constexpr const char* kUndoSlot = "Undo";
inline constexpr const char* kRedoSlot = "Redo";

// CurveSmallView: "color" and these.
inline constexpr const char* kCurveSmallViewElement = "curve-small-view";
// The five parameter names begin with a capital. With case-sensitive matching, "curve" as in the
// element name does not stand for the parameter "Curve".
inline constexpr const char* kCurveParam = "Curve";
inline constexpr const char* kTrackingParam = "Tracking";
inline constexpr const char* kRemanenceParam = "Remanence";
inline constexpr const char* kQuantizationParam = "Quantization";
inline constexpr const char* kActiveParam = "Active";

// EnvelopeEditor.
inline constexpr const char* kEnvelopeEditorElement = "envelopeeditor";
// Also read by the envelope mixer and the modulation curve.
inline constexpr const char* kLineColor = "line-color";
// The coarse name is the beginning of the fine-tune name below. Both are used by the envelope
// editor and the envelope mixer, so a change has to suit both widgets.
inline constexpr const char* kMousePrecision = "mouse-precision";
inline constexpr const char* kMousePrecisionFinetune = "mouse-precision-finetune";
inline constexpr const char* kY5Locked = "y5-locked";

// EnvelopeMixer: "img-path", "mouse-precision", "mouse-precision-finetune", "line-color" and
// these; its image keys are "img-path" followed by the image index in decimal.
inline constexpr const char* kEnvelopeMixerElement = "envelopemixer";
inline constexpr const char* kComputeCoeff = "compute-coeff";
// Two constants speak of highlight colors: "hl-color" for the matrix highlight and the ADSR
// envelope, and "hl-line-color" here.
inline constexpr const char* kHlLineColor = "hl-line-color";
// These slots are written in lower case with hyphens, so they look like attributes, unlike
// "SetActive" and most others. Segments are counted from 1 to 4.
inline constexpr const char* kSegment1HlSlot = "segment-1-hl";
inline constexpr const char* kSegment2HlSlot = "segment-2-hl";
inline constexpr const char* kSegment3HlSlot = "segment-3-hl";
inline constexpr const char* kSegment4HlSlot = "segment-4-hl";
// Each segment has a separate slot for switching the highlight off, told from the other by
// "no-hl". Adding a segment therefore takes two new texts.
inline constexpr const char* kSegment1NoHlSlot = "segment-1-no-hl";
inline constexpr const char* kSegment2NoHlSlot = "segment-2-no-hl";
inline constexpr const char* kSegment3NoHlSlot = "segment-3-no-hl";
inline constexpr const char* kSegment4NoHlSlot = "segment-4-no-hl";

// ModulationCurve: "line-color" and these.
inline constexpr const char* kModulationCurveElement = "modulation-curve";
inline constexpr const char* kBackgroundColor = "background-color";
inline constexpr const char* kArrowColor = "arrow-color";

// IMultiPointEnvelopeEditor, read before each derived editor's own.
inline constexpr const char* kSegmentColor = "segment-color";
// The maximum is shared with the Mirel editor, as are the segment color and the maximum tension.
// The minimum below is not among the names listed for that editor.
inline constexpr const char* kMaxPoints = "max-points";
inline constexpr const char* kMinPoints = "min-points";
inline constexpr const char* kMaxTension = "max-tension";
inline constexpr const char* kConstrainedLastPoint = "constrained-last-point";
inline constexpr const char* kDrawAlpha = "draw-alpha";
inline constexpr const char* kFillBottom = "fill-bottom";
inline constexpr const char* kSetValueOnMouseUp = "set-value-on-mouse-up";
inline constexpr const char* kPointMovedSignal = "PointMoved";

// NoteCurveEditor.
inline constexpr const char* kNoteCurveEditorElement = "notecurveeditor";
inline constexpr const char* kSendToProcessor = "send-to-processor";

// MultiPointEnvelopEditor and BasicMultiPointEnvelopEditor.
inline constexpr const char* kMultiPointEnvelopEditorElement = "multipointenvelopeditor";
// The cursor names are used by the multi-point editors and by the Mirel editor, so all of them
// follow a change made here.
inline constexpr const char* kCursorColor = "cursor-color";
inline constexpr const char* kCursorWidth = "cursor-width";
inline constexpr const char* kCursorRate = "cursor-rate";
// The parameter whose value above 0 runs the cursor; without it nothing does.
inline constexpr const char* kCursorParam = "cursor-param";
inline constexpr const char* kEnvelopLastActivePointIndexParam = "EnvelopLastActivePointIndex";

// BasicMultiPointEnvelopEditor.
inline constexpr const char* kMultisegmentElement = "multisegment";
inline constexpr const char* kHasTension = "has-tension";
// Ties to no other "link" name: the step sequencer's "link" is a separate, shorter attribute, and
// "invert-link-param" below is a third.
inline constexpr const char* kLinkFirstLast = "link-first-last";
inline constexpr const char* kZeroFirstLast = "zero-first-last";
inline constexpr const char* kInvertLinkParam = "invert-link-param";
inline constexpr const char* kShowRandom = "show-random";
// The slot "ShowRandom" and the attribute "show-random" differ in case and hyphen, so neither can
// be passed where the other is expected.
inline constexpr const char* kShowRandomSlot = "ShowRandom";

// ADSREnvelope: "hl-color" and these.
inline constexpr const char* kAdsrEnvelopeElement = "adsrenvelope";
inline constexpr const char* kIndex = "index";
inline constexpr const char* kPointOnHover = "point-on-hover";
inline constexpr const char* kDispSustainPoint = "disp-sustain-point";
inline constexpr const char* kSustainPointImg = "sustain-point-img";
inline constexpr const char* kPointShape = "point-shape";
inline constexpr const char* kUsingRates = "using-rates";
inline constexpr const char* kDefaultColor = "default-color";
inline constexpr const char* kStatusToThickness = "status-to-thickness";
// Written in lower case with an underscore, unlike the other slot and the signal of this widget.
// The exact form matters to connections in the descriptions.
inline constexpr const char* kAdsrEnvelopeStatusSlot = "adsrenvelope_status";
inline constexpr const char* kLastPtPositionAskedSlot = "LastPtPositionAsked";
inline constexpr const char* kSendLastPtPositionSignal = "SendLastPtPosition";
// Its roles, in role order: a bound parameter takes the first role whose name it contains; the
// first five are mandatory.
inline constexpr const char* kAdsrRoles[] = {"attack",
                                             "peak",
                                             "decay",
                                             "sustain",
                                             "release",
                                             "delay",
                                             "initialPeak",
                                             "residualPeak",
                                             "feedback_current_phase",
                                             "feedback_phase_position",
                                             "edited_point"};
// The five names repeat the first five entries of kAdsrRoles by hand, so a change to the mandatory
// roles must be made in both places. The order of that list matters as well: a parameter called
// "release_delay" contains two role names and takes "release", which comes before "delay".
// "initialPeak" does not fall to the earlier "peak", but only because its P is a capital.
inline constexpr const char* kAdsrMandatoryRolesMissing =
    "ADSR Envelope : unable to find mandatory parameter(s) : attack, peak, decay, sustain, release";

// TimeRuler and SyncedTimeRuler.
inline constexpr const char* kTimeRulerElement = "timeruler";
inline constexpr const char* kSyncedTimeRulerElement = "syncedtimeruler";
// The ruler mixes separators: underscores down to "default_zoom", then hyphens in
// "max-zoom-factor" and "min-time-interval".
inline constexpr const char* kMaxTime = "max_time";
inline constexpr const char* kRulerHeight = "ruler_height";
inline constexpr const char* kZoomReset = "zoom_reset";
// Three similar texts must be kept apart: the attributes "zoom_reset" and "auto_zoom_reset", and
// the signal "AutoZoomReset". There is also a slot "AutoZoom".
inline constexpr const char* kAutoZoomReset = "auto_zoom_reset";
inline constexpr const char* kDefaultZoom = "default_zoom";
inline constexpr const char* kMaxZoomFactor = "max-zoom-factor";
inline constexpr const char* kMinTimeInterval = "min-time-interval";
inline constexpr const char* kLength = "length";
inline constexpr const char* kResolution = "resolution";
// As with the component flasher, a second slot with the ending "Int" stands beside the plain one,
// and each needs its own connection.
inline constexpr const char* kSetMaxValueSlot = "SetMaxValue";
inline constexpr const char* kSetMaxValueIntSlot = "SetMaxValueInt";
inline constexpr const char* kAutoZoomSlot = "AutoZoom";
inline constexpr const char* kNewZoomSlot = "NewZoom";
inline constexpr const char* kAutoZoomResetSignal = "AutoZoomReset";
inline constexpr const char* kZoomChangedSignal = "ZoomChanged";

// MirelMultiPointEnvelopEditor: "segment-color", "max-points", "max-tension", the cursor names,
// "EnvelopLastActivePointIndex" and these.
inline constexpr const char* kMirelMultiPointEnvelopEditorElement = "mirel_multipointenvelopeditor";
// The bound comes before the axis, as in "min-x", while the needle anchor and padding names above
// also end in the axis letter.
inline constexpr const char* kMinX = "min-x";
inline constexpr const char* kMaxX = "max-x";
inline constexpr const char* kMinY = "min-y";
inline constexpr const char* kMaxY = "max-y";

// PexaNoteCurveEditor.
inline constexpr const char* kPexaNoteCurveEditorElement = "pexa_notecurveeditor";

// BrowsableVelocityEditor: "browser-text-color", "browser-hover-color" and its profile files.
inline constexpr const char* kBrowsableVelocityEditorElement = "browsablevelocityeditor";
inline constexpr const char* kVelocityCurvePointElement = "velocity-curve-point";
// Relative path that ends in a slash, so a file name can be appended directly. Without the final
// slash the folder and file names would run together.
inline constexpr const char* kVelocityProfilesFolder = "resources/vel_profiles/";

// ---- Icon glyphs: UTF-8 texts of private-use code points. The U+F0xx and U+F1xx entries are
// code points of the icon font among the GUI's fonts, the U+E9xx entries of the product's own.
inline constexpr const char* kGlyphF058 = u8"\uF058";
// Each constant is named after its code point in hexadecimal, which makes a wrong pairing easy to
// spot. The text is three bytes long in UTF-8: U+F058 is stored as EF 81 98. Code that counts or
// cuts bytes must not split it.
inline constexpr const char* kGlyphF00C = u8"\uF00C";
// A u8 literal consists of plain char up to C++17, as these declarations need; inline variables in
// turn need at least C++17. From C++20 on its type is char8_t, which does not convert to const
// char* unless that type is switched off in the compiler.
inline constexpr const char* kGlyphF10C = u8"\uF10C";
// When making a juce::String from a glyph, go through a UTF-8 conversion such as
// juce::String::fromUTF8, since the plain const char* constructor is meant for ASCII text.
inline constexpr const char* kGlyphF057 = u8"\uF057";
inline constexpr const char* kGlyphF0AA = u8"\uF0AA";
inline constexpr const char* kGlyphF0AB = u8"\uF0AB";
inline constexpr const char* kGlyphF019 = u8"\uF019";
inline constexpr const char* kGlyphF07C = u8"\uF07C";
inline constexpr const char* kGlyphF071 = u8"\uF071";
// Private-use code points have no standard shape. The same text drawn in a font without that entry
// shows a blank or a placeholder, so text and font have to be chosen together.
inline constexpr const char* kGlyphF021 = u8"\uF021";
inline constexpr const char* kGlyphF023 = u8"\uF023";
inline constexpr const char* kGlyphF07A = u8"\uF07A";
inline constexpr const char* kGlyphF04B = u8"\uF04B";
inline constexpr const char* kGlyphF04C = u8"\uF04C";
inline constexpr const char* kGlyphF01E = u8"\uF01E";
inline constexpr const char* kGlyphF04D = u8"\uF04D";
inline constexpr const char* kGlyphF00D = u8"\uF00D";
inline constexpr const char* kGlyphF015 = u8"\uF015";
inline constexpr const char* kGlyphF085 = u8"\uF085";
inline constexpr const char* kGlyphF013 = u8"\uF013";
inline constexpr const char* kGlyphF096 = u8"\uF096";
inline constexpr const char* kGlyphF046 = u8"\uF046";
inline constexpr const char* kGlyphF053 = u8"\uF053";
inline constexpr const char* kGlyphF054 = u8"\uF054";
inline constexpr const char* kGlyphF077 = u8"\uF077";
inline constexpr const char* kGlyphF078 = u8"\uF078";
inline constexpr const char* kGlyphF137 = u8"\uF137";
inline constexpr const char* kGlyphF138 = u8"\uF138";
inline constexpr const char* kGlyphF139 = u8"\uF139";
inline constexpr const char* kGlyphF13A = u8"\uF13A";
inline constexpr const char* kGlyphF067 = u8"\uF067";
inline constexpr const char* kGlyphF068 = u8"\uF068";
inline constexpr const char* kGlyphF055 = u8"\uF055";
inline constexpr const char* kGlyphF056 = u8"\uF056";
inline constexpr const char* kGlyphF007 = u8"\uF007";
inline constexpr const char* kGlyphF0AC = u8"\uF0AC";
inline constexpr const char* kGlyphF05A = u8"\uF05A";
inline constexpr const char* kGlyphF002 = u8"\uF002";
inline constexpr const char* kGlyphF0B0 = u8"\uF0B0";
inline constexpr const char* kGlyphF044 = u8"\uF044";
inline constexpr const char* kGlyphF18E = u8"\uF18E";
inline constexpr const char* kGlyphF110 = u8"\uF110";
// The result-list header's column button: direction flag set, and clear.
inline constexpr const char* kGlyphE906 = u8"\uE906";
inline constexpr const char* kGlyphE913 = u8"\uE913";
// Code points of the two fonts lie in different ranges, so the second hex digit of the first byte
// pair tells them apart: E9 for this group, F0 or F1 for the one above.
inline constexpr const char* kGlyphE907 = u8"\uE907";
// The mark that the preset and velocity-curve pop-up items draw at the right of a marked item.
inline constexpr const char* kGlyphE905 = u8"\uE905";
inline constexpr const char* kGlyphE96F = u8"\uE96F";
inline constexpr const char* kGlyphE961 = u8"\uE961";
inline constexpr const char* kGlyphE970 = u8"\uE970";
inline constexpr const char* kGlyphE900 = u8"\uE900";
inline constexpr const char* kGlyphE90E = u8"\uE90E";
// Lists all 51 glyph constants in the order of their definitions, 42 from the F0 and F1 ranges and
// 9 from the E9 range. The array does not grow by itself: a glyph defined above is missing for any
// code that walks the list until it is entered here too. Its length follows from the entries, so
// no separate count needs updating.
inline constexpr const char* kIconGlyphs[] = {
    kGlyphF058, kGlyphF00C, kGlyphF10C, kGlyphF057, kGlyphF0AA, kGlyphF0AB, kGlyphF019, kGlyphF07C, kGlyphF071,
    kGlyphF021, kGlyphF023, kGlyphF07A, kGlyphF04B, kGlyphF04C, kGlyphF01E, kGlyphF04D, kGlyphF00D, kGlyphF015,
    kGlyphF085, kGlyphF013, kGlyphF096, kGlyphF046, kGlyphF053, kGlyphF054, kGlyphF077, kGlyphF078, kGlyphF137,
    kGlyphF138, kGlyphF139, kGlyphF13A, kGlyphF067, kGlyphF068, kGlyphF055, kGlyphF056, kGlyphF007, kGlyphF0AC,
    kGlyphF05A, kGlyphF002, kGlyphF0B0, kGlyphF044, kGlyphF18E, kGlyphF110, kGlyphE906, kGlyphE913, kGlyphE907,
    kGlyphE905, kGlyphE96F, kGlyphE961, kGlyphE970, kGlyphE900, kGlyphE90E};

} // namespace WidgetNames
} // namespace JuceCorvaneLib
} // namespace Corvane
