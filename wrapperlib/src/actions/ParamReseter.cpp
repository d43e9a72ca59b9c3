/*
 * Sets a list of parameters to fixed values whenever a discrete source parameter moves to another
 * item. Create checks the XML against the source's item names and resolves each target and value
 * up front, so a notification only has to find the current item's name and write its settings. The
 * constructor attaches to the source and the destructor detaches, both through a controller
 * reference that must stay valid for the object's whole life.
 */
#include "wrapperlib/src/actions/ParamReseter.h"

#include "basictools/XmlTools.h"
#include "wrapperlib/src/Params/ChangeReason.h"
#include "wrapperlib/src/Params/IParametersModifier.h"
#include "wrapperlib/src/Params/ParamValue.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/actions/ParamActionTools.h"

#include "basictools/CException.h"

#include <algorithm>

namespace Corvane::WrapperLib {

std::unique_ptr<ParamReseter> ParamReseter::Create(rapidxml::xml_node<char>* inNode, const std::string& inElementName,
                                                   const ParamNameToIdFunction& inNameToId, IParamManager& inController,
                                                   const ArrayConstants* inArrayConstants)
{
    IParametersModifier& modifier = inController.GetParametersModifier();
    const uint32_t sourceId = inNameToId(ParamActionTools::ReadRequired(inNode, "src", inArrayConstants));
    const auto& source = modifier.GetDescriptor(sourceId);
    // OnParamChanged turns the value into an item index, which needs a source with a list of
    // items.
    if (!source.mIsDiscrete)
        throw CException("[ParamReseter] SrcParam must be discrete: " + source.mName, __FILE__, __LINE__);
    // A copy, so the checks below do not depend on the descriptor staying unchanged while further
    // names are resolved.
    const std::vector<std::string> items = source.mItems;

    std::vector<SChild> children;
    for (auto* childNode : ParamActionTools::ChildElements(inNode))
    {
        const std::string element = ParamActionTools::ElementName(childNode);
        if (element != "child")
            throw CException("[ParamReseter] Unknown node " + element, __FILE__, __LINE__);

        // Item names are compared as written, also inside an array.
        SChild child;
        child.mItemName = ParamActionTools::ReadRequired(childNode, "name");
        if (std::find(items.begin(), items.end(), child.mItemName) == items.end())
            throw CException("[ParamReseter] Child name:  " + child.mItemName + " not in params names.", __FILE__,
                             __LINE__);

        for (auto* paramNode : ParamActionTools::ChildElements(childNode))
        {
            // Other elements at this level are skipped, whereas an unknown element directly under
            // the action node is an error.
            if (ParamActionTools::ElementName(paramNode) != "param")
                continue;
            SSetting setting;
            setting.mParamId = inNameToId(ParamActionTools::ReadRequired(paramNode, "name", inArrayConstants));
            // Without the attribute the target's reset value is taken now, once; a later change of
            // that descriptor does not reach the setting.
            if (auto* value = xml_tools::FindAttribute(paramNode, "defaultvalnorm"))
                setting.mValue = ParamActionTools::ReadNormalised(value->value());
            else
                setting.mValue = modifier.GetDescriptor(setting.mParamId).mResetValue;
            child.mSettings.push_back(setting);
        }
        children.push_back(std::move(child));
    }

    // An item that should reset nothing still needs its own empty child: a source with 3 items and
    // only 2 children is refused.
    if (children.size() != items.size())
        throw CException("[ParamReseter] Number of child:  " + std::to_string(children.size()) +
                             " != Numbers of param values: " + std::to_string(items.size()),
                         __FILE__, __LINE__);

    return std::make_unique<ParamReseter>(inElementName, sourceId, children, inController);
}

ParamReseter::ParamReseter(const std::string& /*inElementName*/, uint32_t inSourceId,
                           const std::vector<SChild>& inChildren, IParamManager& inController)
    : mSourceId(inSourceId), mChildren(inChildren), mController(inController)
{
    ParamActionTools::Attach(mController, this, {mSourceId});
}

ParamReseter::~ParamReseter()
{
    ParamActionTools::Detach(mController, this, {mSourceId});
}

void ParamReseter::OnParamChanged(uint32_t inParamId, const ParamValue& inValue, uint32_t /*inReason*/)
{
    if (inParamId != mSourceId)
        return;
    const float value = inValue.GetFloat();
    // A repeated report of the same value writes nothing, so targets edited since the last switch
    // keep their edits.
    if (value == mLastValue)
        return;
    // Remembered before the lookups, so a value that matches no item is not tried again until the
    // source changes.
    mLastValue = value;

    IParametersModifier& modifier = mController.GetParametersModifier();
    const std::vector<std::string> items = modifier.GetDescriptor(mSourceId).mItems;
    std::size_t index = 0;
    // With 4 items, 0.5 gives trunc(0.5 * 3) = 1, the second item.
    if (!ParamActionTools::ItemIndex(value, items.size(), items.size(), index))
        return;

    // Matching goes by name, so the children may stand in another order than the source's items.
    const auto child = std::find_if(mChildren.begin(), mChildren.end(),
                                    [&](const SChild& inChild) { return inChild.mItemName == items[index]; });
    if (child == mChildren.end())
        return;
    // Written in file order: a parameter listed twice under one child ends with the later value.
    for (const SSetting& setting : child->mSettings)
        modifier.SetParamNormalized(setting.mParamId, ChangeReason::kController, setting.mValue);
}

} // namespace Corvane::WrapperLib
