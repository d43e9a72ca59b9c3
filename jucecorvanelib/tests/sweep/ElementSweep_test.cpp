// Every element of the component factory and every action of the action factory, built from
// descriptions with hostile attribute values, laid out, painted, pressed, dragged, wheeled and
// notified, then destroyed. A case either refuses the description or runs clean (the sanitizers
// watch) with a bounded amount of drawing per paint. The same table then goes headless through
// the description tool. The element list is the factories' own, so a new row joins without an
// edit here. Then each attribute the readers read, learnt from the readers, at the ends of what
// they accept, with the case's processor time and memory bounded.
#include "basictools/Resources.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ActionFactory.h"
#include "jucecorvanelib/src/DeclarativeUI/ComponentFactory.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/builder/BasicUIBuilder.h"
#include "jucecorvanelib/src/builder/BuilderRegistration.h"
#include "jucecorvanelib/src/PresetManager/IPresetManager.h"
#include "jucecorvanelib/src/widgets/browser/PresetBrowserWidgetRegistration.h"
#include "jucecorvanelib/src/actions/ActionRegistration.h"
#include "jucecorvanelib/src/dialogs/DialogRegistration.h"
#include "jucecorvanelib/src/widgets/controls/ControlRegistration.h"
#include "jucecorvanelib/src/widgets/curves/CurveEditorRegistration.h"
#include "jucecorvanelib/src/widgets/displays/DisplayRegistration.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"
#include "jucecorvanelib/src/widgets/midi/MidiWidgetRegistration.h"
#include "jucecorvanelib/src/widgets/sliders/SliderFactory.h"

#include "tests/support/TempDir.h"
#include "tests/support/gui/DrawingCounter.h"
#include "tests/support/gui/ElementExercise.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count (its header does not come with this compiler).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {
namespace ElementSweep_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::InMemoryParameterTable;

constexpr const char* kTitle = "swept";

// Parameter ids: continuous, data and discrete ones, and ids nothing holds.
constexpr std::uint32_t kFirstContinuous = 1;
constexpr std::uint32_t kLastContinuous = 239;
constexpr std::uint32_t kFirstData = 240;
constexpr std::uint32_t kLastData = 255;
constexpr std::uint32_t kFirstDiscrete = 900;
constexpr std::uint32_t kMissing = 40000;
constexpr std::uint32_t kDiscreteCount = 140;
// The element's parameter list ("multiple_params" entries), written as ParseEntries reads it.
constexpr const char* kEntries = "@entries";
constexpr const char* kUsualEntries = "1-8";
// An attribute the element goes without.
constexpr const char* kAbsent = "@absent";

// What one paint may draw, over every primitive (fills, lines, images, glyphs): far above what
// any element needs at the sizes swept, far below a loop over an attribute nobody sees.
constexpr int kMaxDrawingsPerPaint = 40000;

// The attributes of the elements that hold counts, ranges, sizes and times, in three groups so
// that an element refusing one value of a group still meets the other groups' values.
const std::vector<std::string> kCountAttributes = {
    "nb-keys", "nb-step", "nb-voices", "nb-sliders", "nb-params", "nb-char-max", "nb-child", "nb-column", "nb-effects",
    "nb-inputs", "nb-outputs", "nb-partial", "nb-slots", "nb-generated-slots", "nb-char-before-ellipsize",
    "max-points", "min-points", "length", "bars-count", "rows-count", "steps-count", "color-key-rows", "max-length",
    "max-block", "block_size", "stack-max", "freq-lines", "dB-lines", "midi-first", "first-key", "image-nb",
    "marker-image-nb", "param-idx-min", "param-idx-max", "params_count", "selectors_count", "discrete-offset",
    "discrete-value-offset", "target-id-offset"};
const std::vector<std::string> kRangeAttributes = {
    "resolution", "max-x", "min-x", "max-y", "min-y", "max_time", "max-time", "step", "graduation-step", "max-step",
    "min-step", "max-freq", "min-freq", "max-val", "min-val", "min", "max", "mapping-min", "mapping-max",
    "max-tension", "zoom", "default_zoom", "max-zoom-factor", "factor", "min1", "max1", "min2", "max2", "min3",
    "max3", "min4", "max4"};
const std::vector<std::string> kExtentAttributes = {
    "ruler_height", "gap-size", "hit-radius", "point-size", "glow-size", "finger_size", "cursor-width", "slot-width",
    "item-height", "item-h", "item-fontsize", "icon-fontsize", "title-height", "scrollbar-width", "inner-width",
    "edit-width", "edit-length", "time-ms", "time-to-zero", "time-show-peak", "refresh-rate", "refresh-delay",
    "increment-time", "function-time", "period", "cursor-rate", "delta_time", "min-time-interval",
    "mapping-precision", "mapping-precision-finetune", "mouse-precision", "mouse-precision-finetune", "precision",
    "shift", "shift-px", "offset", "padding", "padding-x", "padding-w", "margin-width", "margin-height",
    "icon-margin", "fader-cursor-size", "fader-size", "needle-size", "black-height", "black-width",
    "black-key-height", "white-margin", "scale-keys-pos-x", "min-distance", "alpha-value", "min-alpha", "max-alpha",
    "min-sensitivity", "max-sensitivity", "min-width", "max-width", "min-height", "max-height", "fixed-width",
    "fixed-height", "cropping-min", "cropping-max"};

// Ranges whose minimum is given above their maximum.
const std::vector<std::pair<std::string, std::string>> kRanges = {
    {"min-points", "max-points"}, {"min-x", "max-x"}, {"min-y", "max-y"}, {"min-val", "max-val"},
    {"min", "max"}, {"mapping-min", "mapping-max"}, {"min-freq", "max-freq"}, {"min-step", "max-step"},
    {"min-width", "max-width"}, {"min-height", "max-height"}, {"cropping-min", "cropping-max"},
    {"param-idx-min", "param-idx-max"}, {"min-alpha", "max-alpha"}, {"min-sensitivity", "max-sensitivity"},
    {"min1", "max1"}, {"min2", "max2"}, {"min3", "max3"}, {"min4", "max4"}};

// The attributes that name pictures or picture folders.
const std::vector<std::string> kImageAttributes = {
    "img", "image", "img-on", "img-off", "img-hover-on", "img-hover-off", "img-disable", "img-path", "fg-image",
    "peak-image", "marker-image", "fader-image", "hover-image", "img-assigned-on", "img-assigned-off"};

enum class EList
{
    kFull,    // "param" and the usual entries, continuous
    kEmpty,   // neither "param" nor entries
    kOdd,     // an odd count of entries
    kMissing, // ids the table does not hold
    kDiscrete // discrete parameters
};

using Attributes = std::map<std::string, std::string>;

struct SHostile
{
    std::string mName;
    Attributes mAttributes;
    EList mList = EList::kFull;
};

Attributes Assign(const std::vector<std::string>& inNames, const std::string& inValue)
{
    Attributes attributes;
    for (const std::string& name : inNames)
        attributes[name] = inValue;
    return attributes;
}

std::vector<SHostile> HostileValues()
{
    Attributes ranges;
    for (const auto& [low, high] : kRanges)
    {
        ranges[low] = "9";
        ranges[high] = "4";
    }
    std::vector<SHostile> values = {{"plain", {}}, {"min above max", ranges}};
    for (const char* number : {"0", "-7", "1000000", "2147483648", "nan", "inf", "1x"})
    {
        values.push_back({std::string("counts ") + number, Assign(kCountAttributes, number)});
        values.push_back({std::string("ranges ") + number, Assign(kRangeAttributes, number)});
        values.push_back({std::string("extents ") + number, Assign(kExtentAttributes, number)});
    }
    values.push_back({"empty list", {}, EList::kEmpty});
    values.push_back({"unmatched list", {}, EList::kOdd});
    values.push_back({"missing images", Assign(kImageAttributes, "nowhere/none.png")});
    values.push_back({"missing parameters", {}, EList::kMissing});
    values.push_back({"discrete parameters", {}, EList::kDiscrete});
    return values;
}

struct SEntry
{
    std::uint32_t mId;
    std::string mTitle;
};

// "1-8", "240:Curve", "1-128,240,241": the entries of an element's parameter list.
std::vector<SEntry> ParseEntries(const std::string& inSpec)
{
    std::vector<SEntry> entries;
    std::stringstream items(inSpec);
    for (std::string item; std::getline(items, item, ',');)
    {
        std::string title;
        if (const auto colon = item.find(':'); colon != std::string::npos)
        {
            title = item.substr(colon + 1);
            item.resize(colon);
        }
        const auto dash = item.find('-');
        const auto first = static_cast<std::uint32_t>(std::stoul(item.substr(0, dash)));
        const auto last = dash == std::string::npos ? first : static_cast<std::uint32_t>(std::stoul(item.substr(dash + 1)));
        for (std::uint32_t id = first; id <= last; ++id)
            entries.push_back({id, title});
    }
    return entries;
}

std::string ParameterList(EList inList, const std::string& inSpec)
{
    std::vector<SEntry> entries = ParseEntries(inSpec);
    std::uint32_t index = 0;
    switch (inList)
    {
    case EList::kEmpty: entries.clear(); break;
    case EList::kOdd:
        if (entries.size() % 2 == 0 && !entries.empty())
            entries.pop_back();
        else
            entries.push_back({kFirstContinuous, ""});
        break;
    case EList::kMissing:
        for (SEntry& entry : entries)
            entry.mId = kMissing + index++;
        break;
    case EList::kDiscrete:
        for (SEntry& entry : entries)
            entry.mId = kFirstDiscrete + index++ % kDiscreteCount;
        break;
    case EList::kFull: break;
    }
    std::string text;
    for (const SEntry& entry : entries)
        text += "<multiple_params param='" + std::to_string(entry.mId) + "'" +
                (entry.mTitle.empty() ? std::string() : " title='" + entry.mTitle + "'") + "/>";
    return text;
}

// The element with its usual attributes, the hostile ones over them.
std::string Element(const std::string& inName, Attributes inAttributes, const SHostile& inValue)
{
    switch (inValue.mList)
    {
    case EList::kEmpty: inAttributes.erase("param"); break;
    case EList::kMissing: inAttributes["param"] = std::to_string(kMissing); break;
    case EList::kDiscrete: inAttributes["param"] = std::to_string(kFirstDiscrete); break;
    default: break;
    }
    for (const auto& [name, value] : inValue.mAttributes)
        inAttributes[name] = value;
    const std::string entries = inAttributes[kEntries];
    inAttributes.erase(kEntries);
    std::string text = "<" + inName;
    for (const auto& [name, value] : inAttributes)
        if (value != kAbsent)
            text += " " + name + "='" + value + "'";
    return text + ">" + ParameterList(inValue.mList, entries) + "</" + inName + ">";
}

// What an element needs besides a title, bounds and "param" to build at all, so that the
// hostile values meet its code rather than its first missing attribute.
const std::map<std::string, Attributes>& UsualAttributes()
{
    const std::string discrete = std::to_string(kFirstDiscrete);
    const std::string data = std::to_string(kFirstData);
    const std::string white = "FFFFFFFF";
    static const std::map<std::string, Attributes> usual = {
        {"combobox", {{"param", discrete}}},
        {"textbox", {{"param", discrete}, {"data-type", "dec"}}},
        {"data_message_textbox", {{"param", discrete}, {"data-type", "dec"}}},
        {"localpresetcombobrowser_controlled", {{"param", discrete}}},
        {"multipointenvelopeditor", {{"segment-color", white}, {"max-points", "4"}}},
        {"multisegment", {{"segment-color", white}, {"max-points", "3"}, {"has-tension", "0"}, {kEntries, "1-6"}}},
        {"notecurveeditor",
         {{"segment-color", white}, {"max-points", "8"}, {kEntries, "1-128," + data + "," + std::to_string(kFirstData + 1)}}},
        {"pexa_notecurveeditor",
         {{"bg-color", "FF00FF00"}, {"fg-color", white}, {kEntries, "1-128," + data + "," + std::to_string(kFirstData + 1)}}},
        {"velocitycurveeditor", {{kEntries, "1-133"}}},
        {"mirel_multipointenvelopeditor", {{"max-points", "4"}, {"segment-color", white}}},
        {"syncedtimeruler", {{"ruler_height", "20"}, {"length", "16"}, {"resolution", "64"}, {"param", kAbsent}}},
        {"timeruler", {{"max_time", "10"}, {"ruler_height", "20"}}},
        {"curve-editor", {{kEntries, data + ":Curve"}}},
        {"curve-small-view", {{"color", "FF00FF00"}, {kEntries, data + ":Curve"}}},
        {"envelopeeditor", {{kEntries, "1-11"}}},
        {"param-eq", {{"color", white}, {"freq-lines", "4"}, {kEntries, "1-18"}}},
        {"histogram", {{"bars-count", "8"}}},
        {"oscilloscope", {{kEntries, data + "-" + std::to_string(kFirstData + 1)}}},
        {"opengl_oscilloscope", {{kEntries, data + "-" + std::to_string(kFirstData + 1)}}},
        {"joystick", {{kEntries, "1-2"}}},
        {"param-label", {{"min-val", "0"}, {"max-val", "10"}}},
        {"spinner", {{"period", "1000"}}},
        {"step-sequencer",
         {{"max-step", "16"}, {"min-step", "4"}, {"current-color", "FFFF0000"}, {"link", "0"}, {kEntries, "1-18"}}},
        {"pianoroll", {{"rows-count", "3"}, {"steps-count", "8"}}},
        {"animation", {{"time-ms", "100"}, {"nb-step", "4"}, {"type", "show"}}},
        {"knob-mover", {{"time-ms", "100"}, {"nb-step", "4"}, {"type", "show"}, {kEntries, ""}}},
        {"layout", {{kEntries, ""}}},
        {"animated-layout", {{kEntries, ""}}},
        {"component-animator", {{kEntries, ""}}},
        {"multicomponentlistener", {{kEntries, ""}}},
        {"data_dispatcher", {{kEntries, ""}}},
        {"positionner", {{"comp", "target"}, {"reference_comp", "other"}}},
        {"connect", {{"signal", "clicked"}, {"slot", "repaint"}}},
        {"multi_connect", {{"signal", "clicked"}, {"slot", "repaint"}}},
        {"groupvoicemanager", {{"nb-voices", "2"}}},
        {"keyboardselector", {{"nb-keys", "12"}}},
        {"soft-keyboard", {{"nb-keys", "12"}, {"first-midi-note", "60"}}},
        {"cablemanager", {{"nb-inputs", "2"}, {"nb-outputs", "2"}}},
        {"effect-pedals", {{"nb-slots", "4"}}},
        {"stomps", {{"nb-effects", "4"}}},
        {"partialselector", {{"nb-partial", "2"}, {kEntries, "1-5"}}},
        {"matrixhighlight", {{"columns", "4"}}},
        {"zoomablecomponent", {{"attached_comp", "swept"}, {"zooming", "0"}}},
        {"dialog", {{"window-title", "Swept"}}},
        {"okcanceldialog", {{"window-title", "Swept"}}},
        {"window", {{"window-title", "Swept"}}},
        {"function-generator",
         {{"increment-time", "10"}, {"function-time", "100"}, {"function-type", "sine"}, {kEntries, "1-2"}}},
        {"discrete_signal_converter", {{"type", "int"}, {kEntries, ""}}},
        {"discrete_param_converter", {{"type", "int"}, {kEntries, ""}}},
        {"signal_dispatcher", {{"slot_transfered", "repaint"}, {kEntries, ""}}},
        {"mouse_dispatcher", {{"mask-name", "target"}, {kEntries, ""}}},
        {"linkedcompparamdispatcher", {{"param_prefix", "P"}, {"params_count", "2"}}},
        {"cableoutput", {{"out-target", "other"}}},
        {"stackable_cableoutput", {{"out-target", "other"}}},
        {"rangeselector", {{"param-id-start", "1"}, {"param-id-stop", "2"}}},
        {"stomp-cable", {{"from-slot", "0"}, {"to-slot", "1"}}},
        {"presetmultiloader", {{"nb-child", "2"}}},
        {"combobox-custom", {{"custom-comp", "other"}, {"param", discrete}}},
        {"param_copier", {{kEntries, "1-2"}}},
    };
    return usual;
}

// The elements and actions that need more than attributes to build (pictures in a folder, other
// components of the view, the preset browser's controller, named parameters or child
// elements): their usual description is refused, and the hostile values meet their refusals.
const std::map<std::string, std::string>& BuiltOnlyWithMore()
{
    static const std::map<std::string, std::string> more = {
        {"adsrenvelope", "parameters named attack ... release"},
        {"pianoroll", "parameters named IsRunning, PositionPointer..., SequencerState"},
        {"modbutton", "an on/off parameter"},
        {"histogram", "one parameter per bar of a bar layout"},
        {"partialselector", "items per partial"},
        {"keyboard", "a folder of key pictures"},
        {"soft-keyboard", "key pictures"},
        {"eight-positions-keyboard", "a folder of key pictures"},
        {"keyboardselector", "key colours and pictures"},
        {"envelopemixer", "a folder of point pictures"},
        {"hoverable_knob", "an image strip"},
        {"ribbon", "a marker picture"},
        {"quimbo-wavedrawer", "a bar picture"},
        {"cablemanager", "its cable pictures and indexes"},
        {"effect-pedals", "slot pictures and sizes"},
        {"combobox-custom", "a custom component built before it"},
        {"zoomablecomponent", "a component to zoom built before it"},
        {"confirmationbutton", "a message pop-up of the view"},
        {"toolbar_midiconfig", "the MIDI configuration's save pop-up of the view"},
        {"presetmultiloader", "preset loaders of the view"},
        {"message-popup", "its buttons as children"},
        {"preset-save-popup", "its buttons as children"},
        {"sample-missing-popup", "the title SampleMissingPopup and its children"},
        {"browser_toolbar_preset", "its buttons as children"},
        {"simple_browser_toolbar_preset", "its buttons as children"},
        {"presetbrowser", "the preset browser's controller"},
        {"preset-viewer", "the preset browser's controller"},
        {"playlistcomponent", "the preset browser's controller"},
        {"browsercombobox", "the preset browser's controller"},
        {"smartfilledcomponent", "the preset browser's controller"},
        {"smartfilledbank", "the preset browser's controller"},
        {"smartfilledicon", "the preset browser's controller"},
        {"editablesmartfilledcomponent", "the preset browser's controller"},
        {"filtercharacteristicsholder", "the preset browser's controller"},
        {"presetbrowserresultlist", "the browser's colour constants"},
        {"presetbrowserresultlistheader", "the browser's colour constants"},
        {"localpresetcombobrowser", "a local preset manager"},
        {"localpresetcombobrowser_controlled", "a local preset manager"},
        {"sampleloader", "a samples manager"},
        {"connect", "a component with that signal"},
        {"multi_connect", "named connections as children"},
        {"sliding_tabbed_group", "a \"default\" child element"},
        {"click_and_drag_selector", "a parent component of faders"},
        {"view_linked_controlled", "a parameter of the preset manager"},
        {"data_dispatcher", "data parameters as attributes"},
        {"param_copier", "pairs of parameters to copy"},
        {"modulationmanager", "modulation sources and their parameter"},
        {"localpresetmanager", "a parameter of its own"},
        {"param_block_selector", "block-start-param attributes"},
        {"rangeselector", "a keyboard child"},
        {"step-sequencer", "as many sliders as steps"},
        {"signal_dispatcher", "a slot of the components it dispatches to"},
        {"positionner", "a direction and a reference component"},
        {"linkedcompparamdispatcher", "components numbered after its prefix"},
        {"discrete_signal_converter", "a signal of its source"},
        {"discrete_param_converter", "a discrete parameter"},
    };
    return more;
}

Attributes UsualAttributesOf(const std::string& inName, Attributes inCommon)
{
    const auto found = UsualAttributes().find(inName);
    if (found != UsualAttributes().end())
        for (const auto& [name, value] : found->second)
            inCommon[name] = value;
    return inCommon;
}

// The gestures sent to an element and to each of its direct children.
constexpr int kGestures = 7;

// One case of the table: the view's components and actions, and the component touched.
struct SCase
{
    std::string mComponents;
    std::string mActions;
    std::string mTarget;
};

std::string DescriptionText(const SCase& inCase)
{
    return "<rootnode><components x='0' y='0' w='400' h='300'>" + inCase.mComponents + "</components><actions>" +
           inCase.mActions + "</actions></rootnode>";
}

// An element alone in the view, touched itself.
SCase ComponentCase(const std::string& inElement, const SHostile& inValue)
{
    return {Element(inElement,
                    UsualAttributesOf(inElement, {{"title", kTitle}, {"x", "10"}, {"y", "10"}, {"w", "180"}, {"h", "120"},
                                                  {"param", std::to_string(kFirstContinuous)}, {kEntries, kUsualEntries}}),
                    inValue),
            "", kTitle};
}

// An action over two plain components; the first one is touched.
SCase ActionCase(const std::string& inAction, const SHostile& inValue)
{
    return {"<smartcomponent title='target' x='10' y='10' w='180' h='120'/>"
            "<smartcomponent title='other' x='200' y='10' w='180' h='120'/>",
            Element(inAction,
                    UsualAttributesOf(inAction, {{"title", kTitle}, {"component", "target"}, {"src", "target"},
                                                 {"dest", "other"}, {"param", std::to_string(kFirstContinuous)},
                                                 {kEntries, kUsualEntries}}),
                    inValue),
            "target"};
}

// One description built, laid out, painted, touched and destroyed.
class SweptView
{
public:
    SweptView() : SweptView(std::make_shared<testsupport::TempDir>()) {}
    // Views built one after another in one folder: the resources' search list, which each
    // folder joins for good, stays short.
    explicit SweptView(std::shared_ptr<testsupport::TempDir> inDir)
        : mDir(std::move(inDir)), mView(std::make_unique<DeclarativeUI::SmartComponent>("View"))
    {
        mView->setSize(400, 300);
        Corvane::Resources::getInstance()->AddNewResourcesPath(mDir->Path());
        mBuilder = std::make_unique<BasicUIBuilder>(mView.get(), mPresetManager);
        InMemoryParameterTable& table = mBuilder->GetParameterTable();
        for (std::uint32_t id = kFirstContinuous; id <= kLastData; ++id)
        {
            InMemoryParameterTable::SParameter parameter;
            parameter.mId = id;
            parameter.mName = "P" + std::to_string(id);
            parameter.mIsData = id >= kFirstData;
            if (parameter.mIsData)
                parameter.mData.assign(512, 0);
            table.AddParameter(parameter);
        }
        for (std::uint32_t id = kFirstDiscrete; id < kFirstDiscrete + kDiscreteCount; ++id)
        {
            InMemoryParameterTable::SParameter parameter;
            parameter.mId = id;
            parameter.mName = "D" + std::to_string(id);
            parameter.mItems = {"a", "b", "c"};
            table.AddParameter(parameter);
        }
    }
    ~SweptView()
    {
        mBuilder.reset();
        mView.reset();
    }

    bool Build(const SCase& inCase)
    {
        const std::string path = *mDir / "gui/Main_gui.xml";
        juce::File(path).getParentDirectory().createDirectory();
        std::ofstream(path) << DescriptionText(inCase);
        return mBuilder->BuildUI(path, "", false);
    }

    std::string Error() const { return mBuilder->GetLastError(); }
    juce::Component* Find(const std::string& inTitle) const { return mBuilder->GetComponent(inTitle); }

    // Each layout's paint, its drawings counted; a paint over the bound is reported by the label.
    void LayOutAndPaint(juce::Component& inTarget, const std::string& inLabel)
    {
        juce::Component::SafePointer<juce::Component> target(&inTarget);
        for (const juce::Rectangle<int>& bounds : testsupport::gui::ExerciseBounds())
        {
            if (!target)
                return;
            target->setBounds(bounds);
            EXPECT_GE(testsupport::gui::DrawingsOfPaint(*mView, kMaxDrawingsPerPaint), 0) << inLabel << ": a paint at " << bounds.toString()
                                             << " draws more than " << kMaxDrawingsPerPaint << " times";
        }
        if (target)
            target->setBounds(testsupport::gui::ExerciseBounds().front());
    }

    // A paint where the description put the element, however large.
    void PaintAsBuilt(const std::string& inLabel)
    {
        EXPECT_GE(testsupport::gui::DrawingsOfPaint(*mView, kMaxDrawingsPerPaint), 0)
            << inLabel << ": a paint as built draws more than " << kMaxDrawingsPerPaint << " times";
    }

    void Touch(juce::Component& inTarget)
    {
        juce::Component::SafePointer<juce::Component> target(&inTarget);
        std::vector<juce::Component::SafePointer<juce::Component>> children;
        for (juce::Component* child : inTarget.getChildren())
            children.emplace_back(child);
        testsupport::gui::SendGestures(inTarget);
        for (auto& child : children)
            if (child && child->getWidth() > 0 && child->getHeight() > 0)
                testsupport::gui::SendGestures(*child);
        InMemoryParameterTable& table = mBuilder->GetParameterTable();
        for (std::uint32_t id = kFirstContinuous; id <= kLastContinuous; ++id)
            table.SetValueFromOutside(id, 0.75f);
        for (std::uint32_t id = kFirstDiscrete; id < kFirstDiscrete + kDiscreteCount; ++id)
            table.SetValueFromOutside(id, 1.0f);
        // What the gestures and notifications posted.
        testsupport::gui::PumpPostedMessages(2000);
    }

private:
    std::shared_ptr<testsupport::TempDir> mDir;
    // Outlives the view, as the plug-in's does.
    IPresetManager mPresetManager;
    std::unique_ptr<DeclarativeUI::SmartComponent> mView;
    std::unique_ptr<BasicUIBuilder> mBuilder;
};

void RegisterEveryElement()
{
    DeclarativeUI::RegisterBuilderElements();
    RegisterGeneralWidgets();
    RegisterControlsAndCables();
    RegisterMidiWidgets();
    RegisterActions();
    RegisterCurveEditors();
    RegisterDisplays();
    RegisterSliders();
    RegisterDialogs();
    RegisterPresetBrowserWidgets();
}

std::vector<std::string> ComponentNames()
{
    RegisterEveryElement();
    return DeclarativeUI::ComponentFactory::Get().Names();
}

std::vector<std::string> ActionNames()
{
    RegisterEveryElement();
    return DeclarativeUI::ActionFactory::Get().Names();
}

// A test name for each element name ("icon-button" -> "icon_button"), kept unique.
struct TestNameOf
{
    std::string operator()(const ::testing::TestParamInfo<std::string>& inInfo) const
    {
        std::string name;
        for (const char c : inInfo.param)
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name + "_" + std::to_string(inInfo.index);
    }
};

struct SOutcome
{
    int mBuilt = 0;
    int mRefused = 0;
    bool mPlainBuilt = false;
};

// Whether the text holds the word: bounded by what cannot continue an attribute's name.
bool HoldsWord(const std::string& inText, const std::string& inWord)
{
    const auto continues = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
    };
    for (std::size_t at = inText.find(inWord); at != std::string::npos; at = inText.find(inWord, at + 1))
    {
        const std::size_t end = at + inWord.size();
        if ((at == 0 || !continues(inText[at - 1])) && (end == inText.size() || !continues(inText[end])))
            return true;
    }
    return false;
}

// The builder's error without the description's path before it and the source places in it.
std::string ReasonOf(std::string inError)
{
    if (const std::size_t reason = inError.find(".xml : "); reason != std::string::npos)
        inError.erase(0, reason + 7);
    for (std::size_t line = inError.find("::Line "); line != std::string::npos; line = inError.find("::Line "))
    {
        const std::size_t open = std::min(inError.rfind('(', line), line);
        const std::size_t close = inError.find(')', line);
        inError.erase(open, close == std::string::npos ? std::string::npos : close + 1 - open);
    }
    return inError;
}

// A refusal of a hostile value the usual description builds with must say which element and
// which attribute: the element's name or title, and one of the attributes the value set (the
// parameter list for the list cases).
void ExpectRefusalNamesElementAndAttribute(const std::string& inError, const std::string& inElement,
                                           const SHostile& inValue)
{
    const std::string reason = ReasonOf(inError);
    std::string lower = reason;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool element = HoldsWord(lower, inElement) || HoldsWord(reason, kTitle);
    // A hostile attribute, one of the element's usual ones, or one the text calls an attribute.
    bool attribute = (inValue.mList != EList::kFull && lower.find("param") != std::string::npos) ||
                     lower.find("attribute (") != std::string::npos;
    for (const auto& [name, value] : inValue.mAttributes)
        attribute = attribute || HoldsWord(reason, name);
    for (const auto& [name, value] : UsualAttributesOf(inElement, {}))
        attribute = attribute || HoldsWord(reason, name);
    for (std::size_t at = lower.find("attribute "); at != std::string::npos && !attribute;
         at = lower.find("attribute ", at + 1))
        attribute = at + 10 < lower.size() && std::isalpha(static_cast<unsigned char>(lower[at + 10])) != 0;
    EXPECT_TRUE(element && attribute) << inElement << " with " << inValue.mName
                                      << ": the refusal does not name the element and the attribute: " << reason;
}

// Builds one case; refusals must come as the builder's error, which names the element.
// Whatever the build left is laid out, painted and touched (a failed build stays on screen).
void SweepOne(const std::string& inElement, const SHostile& inValue, const SCase& inCase, SOutcome& ioOutcome)
{
    SCOPED_TRACE(inElement + " with " + inValue.mName);
    // Named before it runs: a sanitizer report ends the program.
    std::cout << "[sweep] case " << inElement << " with " << inValue.mName << std::endl;
    SweptView view;
    const bool built = view.Build(inCase);
    if (built)
        ++ioOutcome.mBuilt;
    else
    {
        ++ioOutcome.mRefused;
        EXPECT_FALSE(view.Error().empty());
        std::cout << "[sweep] refused: " << view.Error() << std::endl;
        if (inValue.mName == "plain" && BuiltOnlyWithMore().count(inElement) == 0)
            ADD_FAILURE() << inElement << " refuses its usual description: " << view.Error();
        else if (ioOutcome.mPlainBuilt)
            ExpectRefusalNamesElementAndAttribute(view.Error(), inElement, inValue);
    }
    if (inValue.mName == "plain")
        ioOutcome.mPlainBuilt = built;
    if (juce::Component* target = view.Find(inCase.mTarget))
    {
        view.LayOutAndPaint(*target, inElement + " with " + inValue.mName);
        if (juce::Component* again = view.Find(inCase.mTarget))
            view.Touch(*again);
        if (juce::Component* again = view.Find(inCase.mTarget))
            view.LayOutAndPaint(*again, inElement + " with " + inValue.mName + " after the gestures");
    }
}

void Report(const std::string& inElement, std::size_t inValues, const SOutcome& inOutcome)
{
    std::cout << "[sweep] " << inElement << ": " << inValues << " values x (3 layouts + " << kGestures
              << " gestures): built " << inOutcome.mBuilt << ", refused " << inOutcome.mRefused << std::endl;
}

class ElementSweep : public ::testing::TestWithParam<std::string>
{
protected:
    void SetUp() override
    {
        testsupport::gui::ResetFrameworkState();
        RegisterEveryElement();
    }
};

using CaseOf = SCase (*)(const std::string&, const SHostile&);

void Sweep(const std::string& inElement, CaseOf inCaseOf)
{
    const std::vector<SHostile> values = HostileValues();
    SOutcome outcome;
    for (const SHostile& value : values)
        SweepOne(inElement, value, inCaseOf(inElement, value), outcome);
    Report(inElement, values.size(), outcome);
}

std::string Contents(const std::string& inPath)
{
    std::ifstream file(inPath);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The same cases built headless by the description tool, in one process: each builds or is
// refused with the builder's error (status 0 or 1, every case reached); a sanitizer report ends
// the process with a status of its own.
void BuildHeadless(const std::string& inElement, CaseOf inCaseOf)
{
    testsupport::TempDir folder;
    const auto options = [](const char* inVariable) {
        const char* given = std::getenv(inVariable);
        return std::string(inVariable) + "='" + (given ? std::string(given) + ":" : std::string()) + "exitcode=3' ";
    };
    std::string command = options("ASAN_OPTIONS") + options("UBSAN_OPTIONS") + TOLVA_UIBUILD_PROGRAM;
    const std::vector<SHostile> values = HostileValues();
    for (std::size_t index = 0; index < values.size(); ++index)
    {
        const std::string path = folder / ("case" + std::to_string(index) + ".xml");
        std::ofstream(path) << DescriptionText(inCaseOf(inElement, values[index]));
        command += " " + path;
    }
    const std::string out = folder / "out.txt";
    const std::string err = folder / "err.txt";
    command += " --size 400x300 > " + out + " 2> " + err;
    const int status = std::system(command.c_str());
    const std::string errors = Contents(err);
    ASSERT_TRUE(WIFEXITED(status)) << errors;
    EXPECT_LE(WEXITSTATUS(status), 1) << errors;
    const std::string printed = Contents(out);
    std::size_t reached = 0;
    for (std::size_t at = printed.find("== "); at != std::string::npos; at = printed.find("\n== ", at + 1))
        ++reached;
    EXPECT_EQ(reached, values.size()) << errors;
}

TEST_P(ElementSweep, SurvivesHostileDescriptionsAndGestures)
{
    Sweep(GetParam(), ComponentCase);
}

TEST_P(ElementSweep, BuildsHeadlessThroughTheDescriptionTool)
{
    BuildHeadless(GetParam(), ComponentCase);
}

INSTANTIATE_TEST_SUITE_P(Components, ElementSweep, ::testing::ValuesIn(ComponentNames()), TestNameOf());

class ActionSweep : public ElementSweep
{
};

TEST_P(ActionSweep, SurvivesHostileDescriptionsAndGestures)
{
    Sweep(GetParam(), ActionCase);
}

TEST_P(ActionSweep, BuildsHeadlessThroughTheDescriptionTool)
{
    BuildHeadless(GetParam(), ActionCase);
}

INSTANTIATE_TEST_SUITE_P(Actions, ActionSweep, ::testing::ValuesIn(ActionNames()), TestNameOf());

// The sweep at the readers' own limits: each attribute an element's readers read, alone, at each
// end of what its reader accepts and at a few values inside, the element built, painted where it
// was put, pressed and dragged far outside, wheeled and double clicked, then laid out and
// touched as above. Each case either is refused with a message naming the element and the
// attribute, or stays within a bound of processor time and of memory.

// What one case may cost in an optimised build beyond three times what the element costs with
// its usual values (build, layouts, paints and gestures, processor time of the test's thread).
// The sanitizer trees and unoptimised builds are slower by a known factor, and the bound with
// them.
constexpr double kMaxCaseMsOptimised = 50.0;
#if defined(__SANITIZE_ADDRESS__)
constexpr double kSlowdown = 20.0;
#elif defined(__OPTIMIZE__)
constexpr double kSlowdown = 1.0;
#else
constexpr double kSlowdown = 5.0;
#endif
constexpr double kMaxCaseMs = kMaxCaseMsOptimised * kSlowdown;
// Memory a case may hold at once beyond what the program held before it was built.
constexpr std::size_t kMaxCaseBytes = 8u * 1024u * 1024u;

// Values inside every reader's range that elements meet at their limits: the int range's ends,
// a large and a tiny decimal, nothing, and a count of a million.
constexpr double kInsideValues[] = {2147483647.0, -2147483647.0, 1e8, 1e-8, 0.0, 1e6};

// What the element's readers read: per attribute, the ranges its number readers accept (none
// for one only looked up or read as text). Attributes read as what no number is are left out.
using RangesRead = std::map<std::string, std::set<std::pair<double, double>>>;

// Attributes the case itself relies on: the sweep finds the element by its title.
bool SweptAttribute(const std::string& inName)
{
    return inName != "title";
}

// The element built under a recorder with its usual description, then once more with each
// attribute met so far (absent from the usual description) given a plain value, so that the
// readers behind it are met too, until no new attribute shows. Every attribute of the usual
// description must be in the record, and for a component its bounds with their ranges: a reader
// that reads past the recorder, or a recorder that loses what it is told, is where the sweep's
// reach ends unseen.
using Folder = std::shared_ptr<testsupport::TempDir>;

void ExpectReachOf(const std::string& inElement, CaseOf inCaseOf, const RangesRead& inReads)
{
    std::set<std::string> expected;
    for (const auto& [name, value] : UsualAttributesOf(inElement, {}))
        if (name != kEntries && value != kAbsent)
            expected.insert(name);
    for (const std::string& name : expected)
        EXPECT_EQ(inReads.count(name), 1u) << inElement << " reads its attribute " << name
                                           << " past the recorder";
    if (inCaseOf != ComponentCase)
        return;
    // A position within the int range, a size within what a layout holds.
    namespace Utils = DeclarativeUI::UIBuilderUtils;
    const std::map<std::string, std::pair<double, double>> bounds = {{"x", {-Utils::kMaxInt, Utils::kMaxInt}},
                                                                     {"y", {-Utils::kMaxInt, Utils::kMaxInt}},
                                                                     {"w", {-Utils::kMaxExtent, Utils::kMaxExtent}},
                                                                     {"h", {-Utils::kMaxExtent, Utils::kMaxExtent}}};
    for (const auto& [bound, range] : bounds)
    {
        const auto found = inReads.find(bound);
        EXPECT_TRUE(found != inReads.end() && found->second.count(range) == 1)
            << inElement << ": the record lacks the range of its attribute " << bound;
    }
}

RangesRead ReadsOf(const std::string& inElement, CaseOf inCaseOf, const Folder& inFolder)
{
    RangesRead reads;
    std::set<std::string> noNumbers;
    std::set<std::string> met;
    std::vector<Attributes> probes = {{}};
    const Attributes usual = UsualAttributesOf(inElement, {});
    while (!probes.empty())
    {
        const SHostile probe{"probe", probes.back()};
        probes.pop_back();
        xml_tools::AttributeReadRecorder recorder;
        {
            SweptView view(inFolder);
            view.Build(inCaseOf(inElement, probe));
        }
        for (const xml_tools::SAttributeRead& read : recorder.Reads())
        {
            // Some readers name the element by its title.
            if ((read.mElement != inElement && read.mElement != kTitle) || !SweptAttribute(read.mAttribute))
                continue;
            auto& ranges = reads[read.mAttribute];
            if (read.mKind == xml_tools::SAttributeRead::EKind::kNumber)
                ranges.insert({read.mMin, read.mMax});
            else if (read.mKind == xml_tools::SAttributeRead::EKind::kNoNumber)
                noNumbers.insert(read.mAttribute);
            if (met.insert(read.mAttribute).second && usual.count(read.mAttribute) == 0 &&
                probe.mAttributes.count(read.mAttribute) == 0)
                probes.push_back({{read.mAttribute, "1"}});
        }
    }
    if (BuiltOnlyWithMore().count(inElement) == 0)
        ExpectReachOf(inElement, inCaseOf, reads);
    for (const std::string& name : noNumbers)
        reads.erase(name);
    return reads;
}

// A number as a description writes it: digits, a sign and a point (no exponent).
std::string DescriptionNumber(double inValue)
{
    char text[400];
    if (inValue == std::trunc(inValue))
        std::snprintf(text, sizeof text, "%.0f", inValue);
    else
    {
        std::snprintf(text, sizeof text, "%.17f", inValue);
        for (char* end = text + std::strlen(text) - 1; *end == '0'; --end)
            *end = '\0';
    }
    return text;
}

// The nearest value a description writes past an end, outward: a whole step, or for ends too
// large for one a whole step that a float's rounding does not take back. None past the double
// range.
std::optional<double> PastEnd(double inEnd, double inOutward)
{
    const double past = inEnd + inOutward * std::max(1.0, std::ceil(std::fabs(inEnd) * 0x1p-20));
    return std::isfinite(past) ? std::optional<double>(past) : std::nullopt;
}

struct SLimitValue
{
    std::string mText;
    // Outside a range a reader of the attribute accepts.
    bool mOutside = false;
};

// Each end of every range the attribute's readers accept, the nearest values past each end, and
// the values inside all of them; an attribute read as text meets the values inside alone (its
// reader converts it as it likes).
std::vector<SLimitValue> LimitValues(const std::set<std::pair<double, double>>& inRanges)
{
    std::set<double> values;
    for (const auto& [low, high] : inRanges)
    {
        values.insert({low, high});
        for (const std::optional<double> past : {PastEnd(low, -1.0), PastEnd(high, 1.0)})
            if (past)
                values.insert(*past);
    }
    for (const double inside : kInsideValues)
        if (std::all_of(inRanges.begin(), inRanges.end(),
                        [inside](const auto& inRange) { return inRange.first <= inside && inside <= inRange.second; }))
            values.insert(inside);
    std::vector<SLimitValue> limits;
    for (const double value : values)
        limits.push_back({DescriptionNumber(value),
                          std::any_of(inRanges.begin(), inRanges.end(), [value](const auto& inRange) {
                              return value < inRange.first || value > inRange.second;
                          })});
    return limits;
}

struct SLimitCase
{
    SHostile mValue;
    // Read by a number reader, whose refusal must say which element and attribute; a text that
    // names nothing the description holds (a picture, a component, a type) may be refused as such.
    bool mNumber = false;
    // Past what a reader of it accepts: the description is refused.
    bool mOutside = false;
};

// A size is swept past what the view holds: the layout's own check, which refuses a child larger
// than its parent, is off for it, so the element meets each size its readers accept.
bool SizeAttribute(const std::string& inName)
{
    return inName == "w" || inName == "h";
}

std::vector<SLimitCase> LimitCases(const RangesRead& inReads)
{
    std::vector<SLimitCase> cases;
    for (const auto& [attribute, ranges] : inReads)
        for (const SLimitValue& value : LimitValues(ranges))
        {
            Attributes attributes = {{attribute, value.mText}};
            if (SizeAttribute(attribute))
                attributes["check-bounds"] = "0";
            cases.push_back({{attribute + "=" + value.mText, attributes}, !ranges.empty(), value.mOutside});
        }
    return cases;
}

double ThreadMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// The bytes the program holds: the sanitizer's allocator counts them, glibc's tells its chunks in
// use, mapped ones included.
std::size_t HeldBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 held = mallinfo2();
    return held.uordblks + held.hblkhd;
#endif
}

// The most a case held at once, sampled after each of its steps.
class HeldPeak
{
public:
    HeldPeak() : mBefore(HeldBytes()), mPeak(mBefore) {}
    void Sample() { mPeak = std::max(mPeak, HeldBytes()); }
    std::size_t Growth() const { return mPeak - mBefore; }

private:
    std::size_t mBefore;
    std::size_t mPeak;
};

// A case's memory shows in its peak in every tree, freed before the peak is read or not.
TEST(SweepCost, HeldPeakSeesWhatACaseHeld)
{
    constexpr std::size_t kBytes = 2 * kMaxCaseBytes;
    HeldPeak held;
    auto block = std::make_unique<char[]>(kBytes);
    std::memset(block.get(), 1, kBytes);
    const volatile char* touched = block.get();
    EXPECT_EQ(touched[kBytes - 1], 1);
    held.Sample();
    block.reset();
    held.Sample();
    EXPECT_GE(held.Growth(), kBytes);
}

// What one case cost: processor time and the most memory held at once.
struct SCost
{
    bool mBuilt = false;
    std::string mError;
    double mMs = 0.0;
    std::size_t mBytes = 0;
};

// One case built, painted where it was put, given the far gestures, then laid out and touched
// as the hostile cases are.
SCost Exercise(const SCase& inCase, const Folder& inFolder, const std::string& inLabel)
{
    SweptView view(inFolder);
    HeldPeak held;
    const double start = ThreadMs();
    SCost cost;
    cost.mBuilt = view.Build(inCase);
    if (!cost.mBuilt)
        cost.mError = view.Error();
    held.Sample();
    if (juce::Component* target = view.Find(inCase.mTarget))
    {
        view.PaintAsBuilt(inLabel);
        held.Sample();
        juce::Component::SafePointer<juce::Component> alive(target);
        testsupport::gui::SendFarGestures(*target);
        held.Sample();
        if (alive)
            view.PaintAsBuilt(inLabel + " after far gestures");
        held.Sample();
        if (juce::Component* again = view.Find(inCase.mTarget))
            view.LayOutAndPaint(*again, inLabel);
        if (juce::Component* again = view.Find(inCase.mTarget))
            view.Touch(*again);
        held.Sample();
        if (juce::Component* again = view.Find(inCase.mTarget))
            view.LayOutAndPaint(*again, inLabel + " after the gestures");
        held.Sample();
    }
    cost.mMs = ThreadMs() - start;
    cost.mBytes = held.Growth();
    return cost;
}

void SweepLimits(const std::string& inElement, CaseOf inCaseOf)
{
    const Folder folder = std::make_shared<testsupport::TempDir>();
    const SCase plain = inCaseOf(inElement, {"plain", {}});
    // The first case of a process also loads the fonts and pictures every later one shares;
    // the second tells what the element costs with its usual values. A value may cost a few
    // times that (a menu its press opens, a longer text), not more.
    Exercise(plain, folder, inElement + " warming up");
    SCost usual = Exercise(plain, folder, inElement + " with its usual values");
    const auto boundMs = [&usual] { return kMaxCaseMs + 3.0 * usual.mMs; };
    const std::vector<SLimitCase> cases = LimitCases(ReadsOf(inElement, inCaseOf, folder));
    int built = 0;
    double slowestMs = 0.0;
    std::string slowest;
    for (const SLimitCase& limit : cases)
    {
        const std::string label = inElement + " with " + limit.mValue.mName;
        SCOPED_TRACE(label);
        // Named before it runs: a sanitizer report ends the program.
        std::cout << "[limits] case " << label << std::endl;
        SCost cost = Exercise(inCaseOf(inElement, limit.mValue), folder, label);
        if (cost.mBuilt)
        {
            ++built;
            EXPECT_FALSE(usual.mBuilt && limit.mOutside) << label << ": built with a value its reader does not accept";
        }
        else
        {
            std::cout << "[limits] refused: " << cost.mError << std::endl;
            // An element its usual description does not build keeps refusing for that reason.
            if (usual.mBuilt && limit.mNumber)
                ExpectRefusalNamesElementAndAttribute(cost.mError, inElement, limit.mValue);
        }
        // The windows an element opens (a menu per press) cost more as the process ages, and a
        // shared machine stalls a case now and then: a case over the bound is held against the
        // usual values measured again, and runs once more. Work without bound is there each time.
        if (cost.mMs > boundMs())
        {
            usual.mMs = std::max(usual.mMs, Exercise(plain, folder, inElement + " with its usual values again").mMs);
            cost.mMs = std::min(cost.mMs, Exercise(inCaseOf(inElement, limit.mValue), folder, label + " again").mMs);
        }
        EXPECT_LE(cost.mMs, boundMs()) << label << ": build, paints and gestures took " << cost.mMs
                                       << " ms of processor time";
        EXPECT_LE(cost.mBytes, kMaxCaseBytes) << label << ": held " << cost.mBytes << " bytes more at once";
        if (cost.mMs > slowestMs)
        {
            slowestMs = cost.mMs;
            slowest = limit.mValue.mName;
        }
    }
    std::cout << "[limits] " << inElement << ": " << cases.size() << " cases: built " << built << ", refused "
              << cases.size() - built << "; usual " << usual.mMs << " ms, slowest " << slowestMs << " ms (" << slowest
              << "), bound " << boundMs() << " ms" << std::endl;
}

class LimitSweep : public ElementSweep
{
};

TEST_P(LimitSweep, StaysBoundedAtItsReadersLimits)
{
    SweepLimits(GetParam(), ComponentCase);
}

INSTANTIATE_TEST_SUITE_P(Components, LimitSweep, ::testing::ValuesIn(ComponentNames()), TestNameOf());

class ActionLimitSweep : public ElementSweep
{
};

TEST_P(ActionLimitSweep, StaysBoundedAtItsReadersLimits)
{
    SweepLimits(GetParam(), ActionCase);
}

INSTANTIATE_TEST_SUITE_P(Actions, ActionLimitSweep, ::testing::ValuesIn(ActionNames()), TestNameOf());

} // namespace

} // namespace ElementSweep_test
} // namespace
