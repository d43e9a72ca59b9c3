#include "jucecorvanelib/src/actions/ActionRegistration.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ActionFactory.h"
#include "jucecorvanelib/src/DeclarativeUI/IBuilderRequests.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/actions/DataDispatcher.h"
#include "jucecorvanelib/src/actions/DiscreteSignalConverter.h"
#include "jucecorvanelib/src/actions/ExclusiveComboboxValue.h"
#include "jucecorvanelib/src/actions/GroupVoiceManager.h"
#include "jucecorvanelib/src/actions/LinkedComponentParamDispatcher.h"
#include "jucecorvanelib/src/actions/LocalPresetManager.h"
#include "jucecorvanelib/src/actions/ModulationManager.h"
#include "jucecorvanelib/src/actions/MouseDispatcher.h"
#include "jucecorvanelib/src/actions/MultiComponentListener.h"
#include "jucecorvanelib/src/actions/ParamBlockSelector.h"
#include "jucecorvanelib/src/actions/ParamCopier.h"
#include "jucecorvanelib/src/actions/Positionner.h"
#include "jucecorvanelib/src/actions/SignalDispatcher.h"
#include "jucecorvanelib/src/actions/ViewLinked.h"

#include <memory>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

using DeclarativeUI::ActionCreatedBy;
using DeclarativeUI::ActionFactory;
using DeclarativeUI::ISmartComponentListener;
using DeclarativeUI::SActionRequest;
using xml_tools::XmlAttribute;

constexpr const char* kUnit = "src/actions/ActionRegistration";

// "discrete_signal_converter" / "discrete_param_converter" (inParamForm): the converter, wired
// from "src"/"signal" and to "dest"/"slot" when given; null when its factory made none.
std::unique_ptr<ISmartComponentListener> CreateConnectedConverter(const SActionRequest& inRequest, bool inParamForm)
{
    rapidxml::xml_node<char>* node = inRequest.mNode;
    const std::string& title = inRequest.mTitle;
    const auto& constants = inRequest.mShared.mStringConstants;
    std::unique_ptr<DiscreteSignalConverter> converter(
        inParamForm ? DiscreteParamConverter::Create(node, title, inRequest.mShared)
                    : DiscreteSignalConverter::Create(node, title, inRequest.mShared));
    if (!converter)
        return nullptr;
    const XmlAttribute* source = xml_tools::FindAttribute(node, "src");
    const XmlAttribute* signal = xml_tools::FindAttribute(node, "signal");
    if ((source == nullptr) != (signal == nullptr))
        throw CException("[discrete converter] can't have attribute src without attribute signal.", kUnit, __LINE__);
    if (source)
    {
        const std::string signalName = xml_tools::ReplaceConstants(xml_tools::GetAttributeText(signal), constants);
        const std::string sourceName = xml_tools::ReplaceConstants(xml_tools::GetAttributeText(source), constants);
        DeclarativeUI::Signals* signals = inRequest.mBuilder.FindSignalSource(sourceName);
        if (!signals)
            throw CException("Connector src (" + sourceName + ") not found on component or listener", kUnit,
                             __LINE__);
        if (!converter->ConnectInputSignal(*signals, signalName))
            throw CException("Cannot connect signal " + signalName + " from component  (" + sourceName +
                                 ") to discrete converter (" + title + ")",
                             kUnit, __LINE__);
    }
    const XmlAttribute* destination = xml_tools::FindAttribute(node, "dest");
    const XmlAttribute* slot = xml_tools::FindAttribute(node, "slot");
    if ((destination == nullptr) != (slot == nullptr))
        throw CException("[discrete converter] can't have attribute dest without attribute slot.", kUnit, __LINE__);
    if (destination)
    {
        const std::string slotName = xml_tools::ReplaceConstants(xml_tools::GetAttributeText(slot), constants);
        const std::string destinationName = xml_tools::ReplaceConstants(xml_tools::GetAttributeText(destination), constants);
        DeclarativeUI::Slots* slots = inRequest.mBuilder.FindSlotDestination(destinationName);
        if (!slots)
            throw CException("Connector dest (" + destinationName + ") not found on component or listener", kUnit,
                             __LINE__);
        if (!converter->ConnectOutputSlot(*slots, slotName))
            throw CException("Cannot connect discrete converter (" + title + ") to slot " + slotName +
                                 " for component (" + destinationName + ")",
                             kUnit, __LINE__);
    }
    return converter;
}

} // namespace

void RegisterActions()
{
    ActionFactory& actions = ActionFactory::Get();
    // The actions that route mouse events and signals between components.
    actions.Register({10, {"mouse_dispatcher"}, {}, false, ActionCreatedBy<MouseDispatcher>()});
    actions.Register({11, {"signal_dispatcher"}, {}, false, ActionCreatedBy<SignalDispatcher>()});
    actions.Register({12, {"positionner"}, {}, false, ActionCreatedBy<Positionner>()});
    actions.Register({13, {"multicomponentlistener"}, {}, false, ActionCreatedBy<MultiComponentListener>()});
    actions.Register({25, {"linkedcompparamdispatcher"}, {}, false, ActionCreatedBy<LinkedComponentParamDispatcher>()});
    actions.Register({28, {"exclusive_combobox"}, {}, false, ActionCreatedBy<ExclusiveComboboxValue>()});
    actions.Register({23, {"discrete_signal_converter"}, {}, false, [](const SActionRequest& inRequest) {
                          return CreateConnectedConverter(inRequest, false);
                      }});
    actions.Register({24, {"discrete_param_converter"}, {}, false, [](const SActionRequest& inRequest) {
                          return CreateConnectedConverter(inRequest, true);
                      }});
    // The actions that read and write parameters; the linked views and the voice-group manager
    // also work with the builder's preset manager.
    actions.Register({7, {"view_linked"}, {}, false, [](const SActionRequest& inRequest) {
                          return std::unique_ptr<ISmartComponentListener>(ViewLinked::CreateFromNode(
                              inRequest.mNode, inRequest.mTitle, *inRequest.mShared.mPresetManager, inRequest.mShared));
                      }});
    actions.Register({8, {"view_linked_controlled"}, {}, false, [](const SActionRequest& inRequest) {
                          return std::unique_ptr<ISmartComponentListener>(ViewLinkedControlled::CreateFromNode(
                              inRequest.mNode, inRequest.mTitle, *inRequest.mShared.mPresetManager, inRequest.mShared));
                      }});
    actions.Register({20, {"groupvoicemanager"}, {}, false, [](const SActionRequest& inRequest) {
                          return std::unique_ptr<ISmartComponentListener>(GroupVoiceManager::Create(
                              inRequest.mNode, inRequest.mTitle, inRequest.mShared.mPresetManager, inRequest.mShared));
                      }});
    actions.Register({22, {"data_dispatcher"}, {}, false, ActionCreatedBy<DataDispatcher>()});
    actions.Register({26, {"param_copier"}, {}, false, ActionCreatedBy<ParamCopier>()});
    actions.Register({29, {"modulationmanager"}, {}, false, ActionCreatedBy<ModulationManager>()});
    actions.Register({30, {"localpresetmanager"}, {}, false, ActionCreatedBy<LocalPresetManager>()});
    actions.Register({31, {"param_block_selector"}, {}, false, ActionCreatedBy<ParamBlockSelector>()});
}

} // namespace JuceCorvaneLib
} // namespace Corvane
