/*
 * Turns a slider element into a slider object. The element and its style yield a view tag and a
 * type tag; an empty type, or the generic slider tag as type, leads to the table of plain views,
 * and other types lead to the table of composed families. Both kinds of create function read the
 * inputs, construct, apply the shared steps, read the specific attributes and send a first
 * parameter notification. An unknown tag or pair ends in an exception, and a finished slider is
 * handed to the caller as an owned raw pointer. RegisterSliders connects this path to the
 * component factory.
 */
#include "jucecorvanelib/src/widgets/sliders/SliderFactory.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ComponentFactory.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/widgets/general/Tooltip.h"
#include "jucecorvanelib/src/widgets/sliders/ImageSlider.h"
#include "jucecorvanelib/src/widgets/sliders/ImageTextSlider.h"
#include "jucecorvanelib/src/widgets/sliders/SliderCreation.h"
#include "jucecorvanelib/src/widgets/sliders/SliderNames.h"
#include "jucecorvanelib/src/widgets/sliders/SoftBar.h"
#include "jucecorvanelib/src/widgets/sliders/SoftKnob.h"
#include "jucecorvanelib/src/widgets/sliders/TextSlider.h"
#include "jucecorvanelib/src/widgets/sliders/families/Constrained.h"
#include "jucecorvanelib/src/widgets/sliders/families/CustomReset.h"
#include "jucecorvanelib/src/widgets/sliders/families/Double.h"
#include "jucecorvanelib/src/widgets/sliders/families/DoubleAndModulation.h"
#include "jucecorvanelib/src/widgets/sliders/families/DoubleModulationFader.h"
#include "jucecorvanelib/src/widgets/sliders/families/Fader.h"
#include "jucecorvanelib/src/widgets/sliders/families/Ghost.h"
#include "jucecorvanelib/src/widgets/sliders/families/GhostFader.h"
#include "jucecorvanelib/src/widgets/sliders/families/HiddenAndVarying.h"
#include "jucecorvanelib/src/widgets/sliders/families/Magnetic.h"
#include "jucecorvanelib/src/widgets/sliders/families/MappedSensitivity.h"
#include "jucecorvanelib/src/widgets/sliders/families/Modulation.h"
#include "jucecorvanelib/src/widgets/sliders/families/ModulationFader.h"
#include "jucecorvanelib/src/widgets/sliders/families/Switch.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

namespace ub = DeclarativeUI::UIBuilderUtils;
namespace names = SliderNames;

namespace {

// One selectable plain slider. Both tags must match by content for the function to be used, and an
// entry with a null function is passed over.
struct SChainLink
{
    const char* mView;
    const char* mType;
    ISlider::CreateFunction mCreate;
};

// The plain create function, shared by the six views; the composed classes follow it step for step.
template <typename View>
ISlider* CreatePlain(const rapidxml::xml_node<char>* inNode, const std::string& inName, IMidiAssignmentManager* inMidi,
                     DeclarativeUI::SShared& ioShared)
{
    // The constructor needs the ids and common attributes, so they are read first; an error at
    // this point leaves no slider to delete.
    const SSliderInputs inputs = ReadSliderInputs(inNode, inName, ioShared);
    // Held until it is handed over: a later attribute error must delete it (and so take it
    // out of the tooltip manager).
    auto slider = std::make_unique<View>(inName, inputs.mAttributes, ioShared.mParamControllerGenerator,
                                         inputs.mParams.mParamIds);
    // Checked, though a plain view keeps nothing of it.
    ReadShowStandardTooltip(inNode, ioShared, true);
    // This has to follow construction, since it works on the finished ISlider, and it comes before
    // the view's own attributes, as in the composed Create.
    ApplyCommonSliderSteps(*slider, inNode, inName, inMidi, ioShared, inputs.mParams);
    slider->SetSpecificAttributes(inNode, ioShared);
    // Sent last, so the view reacts with its images and attributes in place. front() is valid
    // because ReadSliderInputs leaves at least the main parameter in the list.
    slider->ParameterChanged(inputs.mParams.mParamIds.front());
    return slider.release();
}

// The composed classes' create functions live with their families; this only adapts the result.
template <typename Composed>
ISlider* CreateComposed(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                        IMidiAssignmentManager* inMidi, DeclarativeUI::SShared& ioShared)
{
    // Create returns a pointer to the composed class, so its address does not fit the table's
    // function type. This wrapper supplies the conversion to ISlider*.
    return Composed::Create(inNode, inName, inMidi, ioShared);
}

// View tag, empty type tag, create function; in the factory's test order.
const SChainLink kPlainChain[] = {
    {names::kSlider, names::kPlainType, &CreatePlain<ISlider>},
    {names::kSoftBar, names::kPlainType, &CreatePlain<SoftBar>},
    {names::kSoftKnob, names::kPlainType, &CreatePlain<SoftKnob>},
    {names::kImageSlider, names::kPlainType, &CreatePlain<ImageSlider>},
    {names::kTextSlider, names::kPlainType, &CreatePlain<TextSlider>},
    {names::kImageTextSlider, names::kPlainType, &CreatePlain<ImageTextSlider>},
};

// The composition table: per family (in chain order) its type tag and the create function of its
// class on each view, in the order of the view tags (84 pairs). The features of each family are
// named beside it, in class order.
struct SFamilyRow
{
    const char* mType;
    // Column i belongs to names::kViewTags[i]. The compiler does not check that order, so two
    // swapped entries would build the wrong view. A row with too few entries ends in null
    // pointers, which the lookup skips.
    ISlider::CreateFunction mCreate[std::size(names::kViewTags)];
};

// There are 14 rows with six views each. A new family needs a row here and a tag in
// names::kTypeTags, and a new view tag needs a further entry in each row, at the same position as
// in names::kViewTags.
const SFamilyRow kComposedFamilies[] = {
    // WithFader
    {names::kTypeFader,
     {&CreateComposed<FaderISlider>, &CreateComposed<FaderSoftBar>,
      &CreateComposed<FaderSoftKnob>, &CreateComposed<FaderImageSlider>,
      &CreateComposed<FaderTextSlider>, &CreateComposed<FaderImageTextSlider>}},
    // WithSecondaryParam
    {names::kTypeDouble,
     {&CreateComposed<DoubleISlider>, &CreateComposed<DoubleSoftBar>,
      &CreateComposed<DoubleSoftKnob>, &CreateComposed<DoubleImageSlider>,
      &CreateComposed<DoubleTextSlider>, &CreateComposed<DoubleImageTextSlider>}},
    // WithModulationDisplay, WithFeedback
    {names::kTypeModulation,
     {&CreateComposed<ModulationISlider>, &CreateComposed<ModulationSoftBar>,
      &CreateComposed<ModulationSoftKnob>, &CreateComposed<ModulationImageSlider>,
      &CreateComposed<ModulationTextSlider>, &CreateComposed<ModulationImageTextSlider>}},
    // WithGhost
    {names::kTypeGhost,
     {&CreateComposed<GhostISlider>, &CreateComposed<GhostSoftBar>,
      &CreateComposed<GhostSoftKnob>, &CreateComposed<GhostImageSlider>,
      &CreateComposed<GhostTextSlider>, &CreateComposed<GhostImageTextSlider>}},
    // WithGhost, WithFader
    {names::kTypeGhostFader,
     {&CreateComposed<GhostFaderISlider>, &CreateComposed<GhostFaderSoftBar>,
      &CreateComposed<GhostFaderSoftKnob>, &CreateComposed<GhostFaderImageSlider>,
      &CreateComposed<GhostFaderTextSlider>, &CreateComposed<GhostFaderImageTextSlider>}},
    // WithMagnetism
    {names::kTypeMagnetic,
     {&CreateComposed<MagneticISlider>, &CreateComposed<MagneticSoftBar>,
      &CreateComposed<MagneticSoftKnob>, &CreateComposed<MagneticImageSlider>,
      &CreateComposed<MagneticTextSlider>, &CreateComposed<MagneticImageTextSlider>}},
    // WithHideOnDefaultValue, WithVaryingColor
    {names::kTypeHiddenAndVarying,
     {&CreateComposed<HiddenAndVaryingISlider>, &CreateComposed<HiddenAndVaryingSoftBar>,
      &CreateComposed<HiddenAndVaryingSoftKnob>, &CreateComposed<HiddenAndVaryingImageSlider>,
      &CreateComposed<HiddenAndVaryingTextSlider>, &CreateComposed<HiddenAndVaryingImageTextSlider>}},
    // WithMappedSensitivity
    {names::kTypeMappedSensitivity,
     {&CreateComposed<MappedSensitivityISlider>, &CreateComposed<MappedSensitivitySoftBar>,
      &CreateComposed<MappedSensitivitySoftKnob>, &CreateComposed<MappedSensitivityImageSlider>,
      &CreateComposed<MappedSensitivityTextSlider>, &CreateComposed<MappedSensitivityImageTextSlider>}},
    // WithModulationDisplay, WithFeedback, WithSecondaryParam
    {names::kTypeDoubleAndModulation,
     {&CreateComposed<DoubleAndModulationISlider>, &CreateComposed<DoubleAndModulationSoftBar>,
      &CreateComposed<DoubleAndModulationSoftKnob>, &CreateComposed<DoubleAndModulationImageSlider>,
      &CreateComposed<DoubleAndModulationTextSlider>, &CreateComposed<DoubleAndModulationImageTextSlider>}},
    // WithModulationDisplay, WithFeedback, WithFader
    {names::kTypeModulationFader,
     {&CreateComposed<ModulationFaderISlider>, &CreateComposed<ModulationFaderSoftBar>,
      &CreateComposed<ModulationFaderSoftKnob>, &CreateComposed<ModulationFaderImageSlider>,
      &CreateComposed<ModulationFaderTextSlider>, &CreateComposed<ModulationFaderImageTextSlider>}},
    // WithModulationDisplay, WithFeedback, WithFader, WithSecondaryParam
    {names::kTypeDoubleModulationFader,
     {&CreateComposed<DoubleModulationFaderISlider>, &CreateComposed<DoubleModulationFaderSoftBar>,
      &CreateComposed<DoubleModulationFaderSoftKnob>, &CreateComposed<DoubleModulationFaderImageSlider>,
      &CreateComposed<DoubleModulationFaderTextSlider>, &CreateComposed<DoubleModulationFaderImageTextSlider>}},
    // WithParamConstrainer
    {names::kTypeConstrained,
     {&CreateComposed<ConstrainedISlider>, &CreateComposed<ConstrainedSoftBar>,
      &CreateComposed<ConstrainedSoftKnob>, &CreateComposed<ConstrainedImageSlider>,
      &CreateComposed<ConstrainedTextSlider>, &CreateComposed<ConstrainedImageTextSlider>}},
    // WithCustomResetValue
    {names::kTypeCustomReset,
     {&CreateComposed<CustomResetISlider>, &CreateComposed<CustomResetSoftBar>,
      &CreateComposed<CustomResetSoftKnob>, &CreateComposed<CustomResetImageSlider>,
      &CreateComposed<CustomResetTextSlider>, &CreateComposed<CustomResetImageTextSlider>}},
    // WithSwitch
    {names::kTypeSwitch,
     {&CreateComposed<SwitchISlider>, &CreateComposed<SwitchSoftBar>,
      &CreateComposed<SwitchSoftKnob>, &CreateComposed<SwitchImageSlider>,
      &CreateComposed<SwitchTextSlider>, &CreateComposed<SwitchImageTextSlider>}},
};

// Looks up the pair of view and type and runs the create function found there. A null result means
// that no entry matched; errors in the element itself leave as exceptions from the create
// function.
ISlider* RunComposedChain(const std::string& inView, const std::string& inType, const rapidxml::xml_node<char>* inNode,
                          const std::string& inName, IMidiAssignmentManager* inMidi, DeclarativeUI::SShared& ioShared)
{
    // With the type kTypeGhost and the view tag at index 3, the scan stops in the fourth row at
    // its fourth entry and creates a GhostImageSlider.
    for (const SFamilyRow& family : kComposedFamilies)
        for (std::size_t view = 0; view < std::size(names::kViewTags); ++view)
            if (family.mCreate[view] && inView == names::kViewTags[view] && inType == family.mType)
                return family.mCreate[view](inNode, inName, inMidi, ioShared);
    return nullptr;
}

// Searches the half-open range from inBegin to inEnd and uses the first link that matches both
// tags. Like the composed lookup, it reports "no match" with null and leaves the error to the
// caller.
ISlider* RunChain(const SChainLink* inBegin, const SChainLink* inEnd, const std::string& inView,
                  const std::string& inType, const rapidxml::xml_node<char>* inNode, const std::string& inName,
                  IMidiAssignmentManager* inMidi, DeclarativeUI::SShared& ioShared)
{
    for (const SChainLink* link = inBegin; link != inEnd; ++link)
        if (link->mCreate && inView == link->mView && inType == link->mType)
            return link->mCreate(inNode, inName, inMidi, ioShared);
    return nullptr;
}

} // namespace

SSliderInputs ReadSliderInputs(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                               DeclarativeUI::SShared& ioShared)
{
    SSliderInputs inputs{DeclarativeUI::ParametersAttributes(inNode, inName, ioShared), ISliderAttribute()};
    DeclarativeUI::ParametersAttributes& params = inputs.mParams;
    // The main parameter is always index 0; titles stay parallel to the ids.
    params.mParamNames.resize(params.mParamIds.size());
    // Only the front is compared. With main parameter 5 and ids {7, 9} the list becomes {5, 7, 9},
    // and an empty title goes in front of the other two. With {5, 7} nothing changes. Afterwards
    // the list is never empty, which the create functions rely on when they call front().
    if (params.mParamIds.empty() || params.mParamIds.front() != params.mParamId)
    {
        params.mParamIds.insert(params.mParamIds.begin(), params.mParamId);
        params.mParamNames.insert(params.mParamNames.begin(), std::string());
    }
    // Fills the attribute set in place, so that the slider's constructor receives it complete.
    ISlider::ReadCommonAttributes(inNode, ioShared, inputs.mAttributes, inName);
    return inputs;
}

bool ReadShowStandardTooltip(const rapidxml::xml_node<char>* inNode, const DeclarativeUI::SShared& inShared,
                             bool inDefault)
{
    // Only the element is searched here, unlike the type and view in CreateSlider, which are
    // looked up with the style as well.
    const auto* attribute = xml_tools::FindAttribute(inNode, names::kShowStandardTooltip);
    return attribute ? ::xml_tools::GetBoolAttributeWithConstants(attribute, inNode->name(), inShared.mConstants)
                     : inDefault;
}

// Runs on a constructed slider, before its specific attributes are read. Plain and composed
// creation both call it, so a step added here reaches both kinds.
void ApplyCommonSliderSteps(ISlider& ioSlider, const rapidxml::xml_node<char>* inNode, const std::string& inName,
                            IMidiAssignmentManager* inMidi, DeclarativeUI::SShared& ioShared,
                            const DeclarativeUI::ParametersAttributes& inParams)
{
    ub::ApplyStyleAndMacroParam(inNode, inName, ioShared, inParams, &ioSlider, false);
    ioSlider.SetMidiLearnCallbacks(inMidi, &ioSlider);
    ioSlider.SetShowParamTooltip(inParams.mShowParamTooltip);
    // Needs both a manager, which may be absent, and a parameter that wants its tooltip. The
    // manager is given the slider's address, so the slider has to leave it again when it is
    // deleted.
    if (ioShared.mParamTooltipManager && inParams.mShowParamTooltip)
        ioShared.mParamTooltipManager->RecordComponent(&ioSlider, &ioSlider);
}

// Adding a type tag without a row, or a row without a tag, stops the build. Only the counts are
// compared, not the tags themselves.
static_assert(std::size(kComposedFamilies) == std::size(names::kTypeTags), "one composed row per family");

// The component factory uses this test to decide which elements come to CreateSlider. The match is
// exact and covers the view tags only; a type tag is not an element name.
bool ISlider::IsSliderView(const std::string& inNodeName)
{
    return std::any_of(std::begin(names::kViewTags), std::end(names::kViewTags),
                       [&](const char* inTag) { return inNodeName == inTag; });
}

// Finds a slider only when inType equals the plain type tag of the table. Otherwise it returns
// null and creates nothing.
ISlider* ISlider::TryCreatePlainView(const std::string& inView, const std::string& inType,
                                     const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                     IMidiAssignmentManager* inMidi, DeclarativeUI::SShared& ioShared)
{
    return RunChain(std::begin(kPlainChain), std::end(kPlainChain), inView, inType, inNode, inName, inMidi, ioShared);
}

// Returns null for an unknown pair of view and type, which CreateSlider turns into an exception
// naming both.
ISlider* ISlider::TryCreateComposedSlider(const std::string& inView, const std::string& inType,
                                          const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                          IMidiAssignmentManager* inMidi, DeclarativeUI::SShared& ioShared)
{
    return RunComposedChain(inView, inType, inNode, inName, inMidi, ioShared);
}

ISlider* ISlider::CreateSlider(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                               IMidiAssignmentManager* inMidi, DeclarativeUI::SShared& ioShared)
{
    const rapidxml::xml_node<char>* style = ub::GetNodeStyle(inNode, ioShared);
    std::string view = inNode->name();
    // Only the generic slider element can choose its view by attribute, in the element or its
    // style. An element named after a specific view keeps that view, whatever the attribute says.
    if (view == names::kSlider && ub::GetAttribute(names::kView, inNode, style))
        view = ub::GetStringAttribute(names::kView, inNode, style, "", ioShared.mStringConstants);
    const std::string type = ub::GetStringAttribute(names::kType, inNode, style, "", ioShared.mStringConstants);

    ISlider* slider = nullptr;
    // The generic slider tag is accepted as a type and means the same as no type at all, a plain
    // view.
    if (!type.empty() && type != names::kSlider)
    {
        slider = TryCreateComposedSlider(view, type, inNode, inName, inMidi, ioShared);
        if (!slider)
            throw CException(names::kErrSliderUnknown + view + names::kErrSliderUnknownType + type + "'", __FILE__, __LINE__);
    }
    else
    {
        // The table's plain tag is passed instead of the local type, because that may hold the
        // generic slider tag, which would match no plain entry.
        slider = TryCreatePlainView(view, names::kPlainType, inNode, inName, inMidi, ioShared);
        if (!slider)
            throw CException(names::kErrViewUnknown + view + "'", __FILE__, __LINE__);
    }
    // Reached only after a successful creation, so a refused element leaves no record. A plain
    // element without a type is recorded by its view alone, and a typed one as type, underscore,
    // view.
    if (ioShared.mRecordUsedComponents)
    {
        ioShared.mUsedComponents.insert("ISlider");
        ioShared.mUsedComponents.insert(type.empty() ? view : type + "_" + view);
    }
    return slider;
}

// Has to run before the component factory is asked for a slider element. One row serves the whole
// set of view tags, because the predicate accepts each of them and CreateSlider picks the class.
void RegisterSliders()
{
    // The raw pointer from CreateSlider goes straight into a unique_ptr, so ownership passes to
    // the factory with no step between that could lose it.
    DeclarativeUI::ComponentFactory::Get().Register(
        {kSliderFactoryRow, {}, &ISlider::IsSliderView, DeclarativeUI::ESlotRule::kAnySlot, false,
         [](const DeclarativeUI::SComponentRequest& inRequest) {
             return std::unique_ptr<DeclarativeUI::SmartComponent>(ISlider::CreateSlider(
                 inRequest.mNode, inRequest.mTitle, inRequest.mShared.mMidiAssignmentManager, inRequest.mShared));
         }});
}

} // namespace JuceCorvaneLib
} // namespace Corvane
