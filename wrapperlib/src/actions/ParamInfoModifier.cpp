/*
 * Applies the name and default listed for a discrete source parameter's current item to a second
 * parameter. Create turns the XML node into two ids and a list of entries, the constructor
 * attaches to the source, and each notification picks an entry by position and writes it through
 * the controller. The destructor detaches through the same stored reference, so the controller has
 * to outlive the action.
 */
#include "wrapperlib/src/actions/ParamInfoModifier.h"

#include "basictools/XmlTools.h"
#include "wrapperlib/src/Params/IParametersModifier.h"
#include "wrapperlib/src/Params/ParamValue.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/actions/ParamActionTools.h"

#include "basictools/CException.h"

namespace Corvane::WrapperLib {

std::unique_ptr<ParamInfoModifier> ParamInfoModifier::Create(rapidxml::xml_node<char>* inNode,
                                                             const std::string& inElementName,
                                                             const ParamNameToIdFunction& inNameToId,
                                                             IParamManager& inController)
{
    // Names are used as written: no array constants apply to this action.
    std::vector<uint32_t> ids;
    // The order is fixed: AttachedIds and OnParamChanged take index 0 as the source and index 1 as
    // the destination.
    ids.push_back(inNameToId(ParamActionTools::ReadRequired(inNode, "src")));
    ids.push_back(inNameToId(ParamActionTools::ReadRequired(inNode, "dest")));

    std::vector<SEntry> entries;
    for (auto* child : ParamActionTools::ChildElements(inNode))
    {
        const std::string element = ParamActionTools::ElementName(child);
        if (element != "child")
            throw CException("[DISCRETE PARAM CONVERTER] Unknown node " + element, __FILE__, __LINE__);
        SEntry entry;
        entry.mName = ParamActionTools::ReadRequired(child, "name");
        // Without the attribute the entry keeps its 0.5; an attribute that is not a number gives 0
        // instead.
        if (auto* value = xml_tools::FindAttribute(child, "defaultvalnorm"))
            entry.mDefaultValue = ParamActionTools::ReadNormalised(value->value());
        entries.push_back(entry);
    }
    return std::make_unique<ParamInfoModifier>(inElementName, ids, entries, inController);
}

ParamInfoModifier::ParamInfoModifier(const std::string& /*inElementName*/, const std::vector<uint32_t>& inParamIds,
                                     const std::vector<SEntry>& inEntries, IParamManager& inController)
    : mEntries(inEntries), mController(inController), mParamIds(inParamIds)
{
    ParamActionTools::Attach(mController, this, AttachedIds());
}

ParamInfoModifier::~ParamInfoModifier()
{
    ParamActionTools::Detach(mController, this, AttachedIds());
}

std::vector<uint32_t> ParamInfoModifier::AttachedIds() const
{
    // The public constructor accepts an empty list, and front() on an empty vector is undefined.
    if (mParamIds.empty())
        return {};
    return {mParamIds.front()};
}

void ParamInfoModifier::OnParamChanged(uint32_t inParamId, const ParamValue& inValue, uint32_t /*inReason*/)
{
    if (mParamIds.size() != 2 || inParamId != mParamIds[0])
        return;
    const uint32_t sourceId = mParamIds[0];
    const uint32_t destinationId = mParamIds[1];

    // Fails (and propagates) when the source is gone.
    mController.GetParamInterface(sourceId);
    const std::size_t itemCount = mController.GetParametersModifier().GetDescriptor(sourceId).mItems.size();

    std::size_t index = 0;
    // The source's item count scales the value, while the number of entries limits the index. With
    // 5 items and 3 entries, 0.5 gives trunc(0.5 * 4) = 2, the last entry; 0.75 gives 3, which is
    // refused, and the destination keeps its name and default.
    if (!ParamActionTools::ItemIndex(inValue.GetFloat(), itemCount, mEntries.size(), index))
        return;
    const SEntry& entry = mEntries[index];
    mController.SetParamName(destinationId, entry.mName);
    mController.SetParamDefault(destinationId, entry.mDefaultValue);
}

} // namespace Corvane::WrapperLib
