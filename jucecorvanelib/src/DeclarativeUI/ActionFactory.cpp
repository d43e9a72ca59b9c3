#include "jucecorvanelib/src/DeclarativeUI/ActionFactory.h"

#include "jucecorvanelib/src/DeclarativeUI/AnimatedLayout.h"
#include "jucecorvanelib/src/DeclarativeUI/Animation.h"
#include "jucecorvanelib/src/DeclarativeUI/FunctionGenerator.h"
#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/KnobMover.h"
#include "jucecorvanelib/src/DeclarativeUI/Layout.h"
#include "jucecorvanelib/src/DeclarativeUI/MultipleStepComponentAnimator.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/actions/DataDispatcher.h"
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

#include <algorithm>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

ActionFactory& ActionFactory::Get()
{
    static ActionFactory factory;
    return factory;
}

ActionFactory::ActionFactory()
{
    // The connections leave only their title behind.
    Register({2, {"connect"}, {}, true, [](const SActionRequest& inRequest) {
                  inRequest.mBuilder.BuildConnection(inRequest.mNode);
                  return std::unique_ptr<ISmartComponentListener>();
              }});
    Register({3, {"multi_connect"}, {}, true, [](const SActionRequest& inRequest) {
                  inRequest.mBuilder.BuildMultiConnection(inRequest.mNode);
                  return std::unique_ptr<ISmartComponentListener>();
              }});
    // The actions that route mouse events and signals between components.
    Register({10, {"mouse_dispatcher"}, {}, false, ActionCreatedBy<MouseDispatcher>()});
    Register({11, {"signal_dispatcher"}, {}, false, ActionCreatedBy<SignalDispatcher>()});
    Register({12, {"positionner"}, {}, false, ActionCreatedBy<Positionner>()});
    Register({13, {"multicomponentlistener"}, {}, false, ActionCreatedBy<MultiComponentListener>()});
    Register({25, {"linkedcompparamdispatcher"}, {}, false, ActionCreatedBy<LinkedComponentParamDispatcher>()});
    Register({28, {"exclusive_combobox"}, {}, false, ActionCreatedBy<ExclusiveComboboxValue>()});
    // The actions that read and write parameters; the linked views and the voice-group manager
    // also work with the builder's preset manager.
    Register({7, {"view_linked"}, {}, false, [](const SActionRequest& inRequest) {
                  return std::unique_ptr<ISmartComponentListener>(ViewLinked::CreateFromNode(
                      inRequest.mNode, inRequest.mTitle, *inRequest.mShared.mPresetManager, inRequest.mShared));
              }});
    Register({8, {"view_linked_controlled"}, {}, false, [](const SActionRequest& inRequest) {
                  return std::unique_ptr<ISmartComponentListener>(ViewLinkedControlled::CreateFromNode(
                      inRequest.mNode, inRequest.mTitle, *inRequest.mShared.mPresetManager, inRequest.mShared));
              }});
    Register({20, {"groupvoicemanager"}, {}, false, [](const SActionRequest& inRequest) {
                  return std::unique_ptr<ISmartComponentListener>(GroupVoiceManager::Create(
                      inRequest.mNode, inRequest.mTitle, inRequest.mShared.mPresetManager, inRequest.mShared));
              }});
    Register({22, {"data_dispatcher"}, {}, false, ActionCreatedBy<DataDispatcher>()});
    Register({26, {"param_copier"}, {}, false, ActionCreatedBy<ParamCopier>()});
    Register({29, {"modulationmanager"}, {}, false, ActionCreatedBy<ModulationManager>()});
    Register({30, {"localpresetmanager"}, {}, false, ActionCreatedBy<LocalPresetManager>()});
    Register({31, {"param_block_selector"}, {}, false, ActionCreatedBy<ParamBlockSelector>()});
    // The layouts and animations of the framework itself.
    Register({14, {"animation"}, {}, false, ActionOnComponentCreatedBy<Animation>(), true});
    Register({15, {"knob-mover"}, {}, false, ActionOnComponentCreatedBy<KnobMover>(), true});
    Register({16, {"layout"}, {}, false,
              [](const SActionRequest& inRequest) {
                  return std::unique_ptr<ISmartComponentListener>(
                      Layout::CreateFromNode(inRequest.mNode, inRequest.mTitle, inRequest.mShared));
              },
              false, true});
    Register({17, {"animated-layout"}, {}, false, ActionCreatedBy<AnimatedLayout>(), false, true});
    Register({18, {"component-animator"}, {}, false, ActionCreatedBy<ComponentAnimator>()});
    Register({19, {"ms-component-animator"}, {}, false, ActionCreatedBy<MultipleStepComponentAnimator>()});
    Register({21, {"function-generator"}, {}, false, ActionCreatedBy<FunctionGenerator>()});
    Register({23, {"discrete_signal_converter"}, {}, false, [](const SActionRequest& inRequest) {
                  return std::unique_ptr<ISmartComponentListener>(
                      inRequest.mBuilder.BuildDiscreteConverter(inRequest.mNode, inRequest.mTitle, false));
              }});
    Register({24, {"discrete_param_converter"}, {}, false, [](const SActionRequest& inRequest) {
                  return std::unique_ptr<ISmartComponentListener>(
                      inRequest.mBuilder.BuildDiscreteConverter(inRequest.mNode, inRequest.mTitle, true));
              }});
}

void ActionFactory::Register(SActionFactoryRow inRow)
{
    std::lock_guard<std::mutex> lock(mMutex);
    const int row = inRow.mRow;
    mRows[row] = std::move(inRow);
}

void ActionFactory::Unregister(int inRow)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mRows.erase(inRow);
}

std::vector<std::string> ActionFactory::Names() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<std::string> names;
    for (const auto& entry : mRows)
        names.insert(names.end(), entry.second.mNames.begin(), entry.second.mNames.end());
    return names;
}

const SActionFactoryRow* ActionFactory::Find(const std::string& inName) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    for (const auto& entry : mRows)
    {
        const SActionFactoryRow& row = entry.second;
        if (std::find(row.mNames.begin(), row.mNames.end(), inName) != row.mNames.end() ||
            (row.mMatches && row.mMatches(inName)))
            return &row;
    }
    return nullptr;
}

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
