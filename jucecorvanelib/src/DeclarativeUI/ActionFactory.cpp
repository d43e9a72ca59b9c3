#include "jucecorvanelib/src/DeclarativeUI/ActionFactory.h"

#include "jucecorvanelib/src/DeclarativeUI/AnimatedLayout.h"
#include "jucecorvanelib/src/DeclarativeUI/Animation.h"
#include "jucecorvanelib/src/DeclarativeUI/FunctionGenerator.h"
#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/KnobMover.h"
#include "jucecorvanelib/src/DeclarativeUI/Layout.h"
#include "jucecorvanelib/src/DeclarativeUI/MultipleStepComponentAnimator.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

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
