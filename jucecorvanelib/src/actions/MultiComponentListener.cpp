#include "jucecorvanelib/src/actions/MultiComponentListener.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/actions/ActionAttributes.h"

#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

constexpr const char* kUnit = "src/actions/MultiComponentListener";

} // namespace

MultiComponentListener* MultiComponentListener::Create(const rapidxml::xml_node<char>* inNode,
                                                       const std::string& inTitle, DeclarativeUI::SShared& inShared)
{
    auto listener = std::make_unique<MultiComponentListener>(inTitle);
    namespace ub = DeclarativeUI::UIBuilderUtils;
    for (const ub::SArrayElement& element : ub::ExpandArrayNode(inNode, inShared))
    {
        ub::CheckConstantsDefined(element.mConstants, inShared.mStringConstants);
        actions::ForEachChildElement(element.mNode, [&](const actions::XmlNode& inChild) {
            const std::string name = actions::NodeName(&inChild);
            // The expansion's own elements.
            if (name == "group" || name == "replace")
                return;
            if (name != "smartcomponent")
                throw CException("[MultiComponentListener] Unknown node " + name, kUnit, __LINE__);
            const std::string title = actions::GetRequiredText(&inChild, "title", inShared);
            DeclarativeUI::SmartComponent* component = actions::FindComponent(inShared, title);
            if (!component)
                throw CException("The component " + title + " has not been found.", kUnit, __LINE__);
            listener->AddComponent(component);
        });
    }
    return listener.release();
}

MultiComponentListener::MultiComponentListener(const std::string& inName) : ISmartComponentListener(inName)
{
    mSendFirstVisible = RegisterSignal<void(int)>("sendfirstvisible");
}

void MultiComponentListener::AddComponent(DeclarativeUI::SmartComponent* inComponent)
{
    mComponents.push_back(inComponent);
    inComponent->AddListener(this);
}

void MultiComponentListener::onSmartComponentVisibilityChanged(DeclarativeUI::SmartComponent*, bool)
{
    for (std::size_t position = 0; position < mComponents.size(); ++position)
    {
        if (mComponents[position]->isVisible())
        {
            (*mSendFirstVisible)(static_cast<int>(position));
            return;
        }
    }
}

} // namespace JuceCorvaneLib
} // namespace Corvane
