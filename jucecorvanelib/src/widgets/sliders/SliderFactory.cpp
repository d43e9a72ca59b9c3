#include "jucecorvanelib/src/widgets/sliders/SliderFactory.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ComponentFactory.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/widgets/Tooltip.h"
#include "jucecorvanelib/src/widgets/sliders/ImageSlider.h"
#include "jucecorvanelib/src/widgets/sliders/ImageTextSlider.h"
#include "jucecorvanelib/src/widgets/sliders/SliderNames.h"
#include "jucecorvanelib/src/widgets/sliders/SoftBar.h"
#include "jucecorvanelib/src/widgets/sliders/SoftKnob.h"
#include "jucecorvanelib/src/widgets/sliders/TextSlider.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

namespace ub = DeclarativeUI::UIBuilderUtils;
namespace names = SliderNames;

namespace {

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
    DeclarativeUI::ParametersAttributes params(inNode, inName, ioShared);
    std::vector<std::uint32_t> ids = params.mParamIds;
    if (ids.empty() || ids.front() != params.mParamId)
    {
        ids.insert(ids.begin(), params.mParamId);
        params.mParamNames.insert(params.mParamNames.begin(), std::string());
    }
    ISliderAttribute attributes;
    ISlider::ReadCommonAttributes(inNode, ioShared, attributes, inName);
    // Held until it is handed over: a later attribute error must delete it (and so take it
    // out of the tooltip manager).
    auto slider = std::make_unique<View>(inName, attributes, ioShared.mParamControllerGenerator, ids);
    if (const auto* tooltip = inNode->first_attribute(names::kShowStandardTooltip))
        ::xml_tools::GetBoolAttributeWithConstants(tooltip, inNode->name(), ioShared.mConstants);
    ub::ApplyStyleAndMacroParam(inNode, inName, ioShared, params, slider.get(), false);
    slider->SetMidiLearnCallbacks(inMidi, slider.get());
    if (ioShared.mParamTooltipManager && params.mShowParamTooltip)
        ioShared.mParamTooltipManager->RecordComponent(slider.get(), slider.get());
    slider->SetSpecificAttributes(inNode, ioShared);
    slider->ParameterChanged(ids.front());
    return slider.release();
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

// View tag, type tag, create function of the composed class; families in chain order, each
// with the six views. A row without a create function has no class yet and matches nothing.
const SChainLink kComposedChain[] = {
    {"slider", "fader", nullptr},
    {"softbar", "fader", nullptr},
    {"softknob", "fader", nullptr},
    {"imageslider", "fader", nullptr},
    {"textslider", "fader", nullptr},
    {"imagetextslider", "fader", nullptr},
    {"slider", "double", nullptr},
    {"softbar", "double", nullptr},
    {"softknob", "double", nullptr},
    {"imageslider", "double", nullptr},
    {"textslider", "double", nullptr},
    {"imagetextslider", "double", nullptr},
    {"slider", "modulation", nullptr},
    {"softbar", "modulation", nullptr},
    {"softknob", "modulation", nullptr},
    {"imageslider", "modulation", nullptr},
    {"textslider", "modulation", nullptr},
    {"imagetextslider", "modulation", nullptr},
    {"slider", "ghost", nullptr},
    {"softbar", "ghost", nullptr},
    {"softknob", "ghost", nullptr},
    {"imageslider", "ghost", nullptr},
    {"textslider", "ghost", nullptr},
    {"imagetextslider", "ghost", nullptr},
    {"slider", "ghostfader", nullptr},
    {"softbar", "ghostfader", nullptr},
    {"softknob", "ghostfader", nullptr},
    {"imageslider", "ghostfader", nullptr},
    {"textslider", "ghostfader", nullptr},
    {"imagetextslider", "ghostfader", nullptr},
    {"slider", "magnetic", nullptr},
    {"softbar", "magnetic", nullptr},
    {"softknob", "magnetic", nullptr},
    {"imageslider", "magnetic", nullptr},
    {"textslider", "magnetic", nullptr},
    {"imagetextslider", "magnetic", nullptr},
    {"slider", "hiddenandvarying", nullptr},
    {"softbar", "hiddenandvarying", nullptr},
    {"softknob", "hiddenandvarying", nullptr},
    {"imageslider", "hiddenandvarying", nullptr},
    {"textslider", "hiddenandvarying", nullptr},
    {"imagetextslider", "hiddenandvarying", nullptr},
    {"slider", "mapped_sensitivity", nullptr},
    {"softbar", "mapped_sensitivity", nullptr},
    {"softknob", "mapped_sensitivity", nullptr},
    {"imageslider", "mapped_sensitivity", nullptr},
    {"textslider", "mapped_sensitivity", nullptr},
    {"imagetextslider", "mapped_sensitivity", nullptr},
    {"slider", "doubleandmod", nullptr},
    {"softbar", "doubleandmod", nullptr},
    {"softknob", "doubleandmod", nullptr},
    {"imageslider", "doubleandmod", nullptr},
    {"textslider", "doubleandmod", nullptr},
    {"imagetextslider", "doubleandmod", nullptr},
    {"slider", "modfader", nullptr},
    {"softbar", "modfader", nullptr},
    {"softknob", "modfader", nullptr},
    {"imageslider", "modfader", nullptr},
    {"textslider", "modfader", nullptr},
    {"imagetextslider", "modfader", nullptr},
    {"slider", "doublemodfader", nullptr},
    {"softbar", "doublemodfader", nullptr},
    {"softknob", "doublemodfader", nullptr},
    {"imageslider", "doublemodfader", nullptr},
    {"textslider", "doublemodfader", nullptr},
    {"imagetextslider", "doublemodfader", nullptr},
    {"slider", "constrained", nullptr},
    {"softbar", "constrained", nullptr},
    {"softknob", "constrained", nullptr},
    {"imageslider", "constrained", nullptr},
    {"textslider", "constrained", nullptr},
    {"imagetextslider", "constrained", nullptr},
    {"slider", "customreset", nullptr},
    {"softbar", "customreset", nullptr},
    {"softknob", "customreset", nullptr},
    {"imageslider", "customreset", nullptr},
    {"textslider", "customreset", nullptr},
    {"imagetextslider", "customreset", nullptr},
    {"slider", "switch", nullptr},
    {"softbar", "switch", nullptr},
    {"softknob", "switch", nullptr},
    {"imageslider", "switch", nullptr},
    {"textslider", "switch", nullptr},
    {"imagetextslider", "switch", nullptr},
};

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

static_assert(std::size(kComposedChain) == 84, "one composed link per family and view");

bool ISlider::IsSliderView(const std::string& inNodeName)
{
    return std::any_of(std::begin(names::kViewTags), std::end(names::kViewTags),
                       [&](const char* inTag) { return inNodeName == inTag; });
}

ISlider* ISlider::TryCreatePlainView(const std::string& inView, const std::string& inType,
                                     const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                     IMidiAssignmentManager* inMidi, DeclarativeUI::SShared& ioShared)
{
    return RunChain(std::begin(kPlainChain), std::end(kPlainChain), inView, inType, inNode, inName, inMidi, ioShared);
}

ISlider* ISlider::TryCreateComposedSlider(const std::string& inView, const std::string& inType,
                                          const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                          IMidiAssignmentManager* inMidi, DeclarativeUI::SShared& ioShared)
{
    return RunChain(std::begin(kComposedChain), std::end(kComposedChain), inView, inType, inNode, inName, inMidi,
                    ioShared);
}

ISlider* ISlider::CreateSlider(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                               IMidiAssignmentManager* inMidi, DeclarativeUI::SShared& ioShared)
{
    const rapidxml::xml_node<char>* style = ub::GetNodeStyle(inNode, ioShared);
    std::string view = inNode->name();
    if (view == names::kSlider && ub::GetAttribute(names::kView, inNode, style))
        view = ub::GetStringAttribute(names::kView, inNode, style, "", ioShared.mStringConstants);
    const std::string type = ub::GetStringAttribute(names::kType, inNode, style, "", ioShared.mStringConstants);

    ISlider* slider = nullptr;
    if (!type.empty() && type != names::kSlider)
    {
        slider = TryCreateComposedSlider(view, type, inNode, inName, inMidi, ioShared);
        if (!slider)
            throw CException("ISlider: slider unknown. view:'" + view + "', type='" + type + "'", __FILE__, __LINE__);
    }
    else
    {
        slider = TryCreatePlainView(view, names::kPlainType, inNode, inName, inMidi, ioShared);
        if (!slider)
            throw CException("ISlider: view unknown:'" + view + "'", __FILE__, __LINE__);
    }
    if (ioShared.mRecordUsedComponents)
    {
        ioShared.mUsedComponents.insert("ISlider");
        ioShared.mUsedComponents.insert(type.empty() ? view : type + "_" + view);
    }
    return slider;
}

void RegisterSliders()
{
    DeclarativeUI::ComponentFactory::Get().Register(
        {kSliderFactoryRow, {}, &ISlider::IsSliderView, DeclarativeUI::ESlotRule::kAnySlot, false,
         [](const DeclarativeUI::SComponentRequest& inRequest) {
             return std::unique_ptr<DeclarativeUI::SmartComponent>(ISlider::CreateSlider(
                 inRequest.mNode, inRequest.mTitle, inRequest.mShared.mMidiAssignmentManager, inRequest.mShared));
         }});
}

} // namespace JuceCorvaneLib
} // namespace Corvane
