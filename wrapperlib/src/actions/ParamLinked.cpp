/*
 * Spreads a change of one group member to the others while the link is on. Create validates the
 * node, the constructor attaches to the link and the members, and OnParamChanged filters out
 * echoes before HandleChange decides between switching the link and sharing a value. All writes go
 * through WriteShared, which sends mSharedValue, so that field has to be set first. The controller
 * is held by reference and is used again in the destructor.
 */
#include "wrapperlib/src/actions/ParamLinked.h"

#include "wrapperlib/src/Params/ChangeReason.h"
#include "wrapperlib/src/Params/IParametersModifier.h"
#include "wrapperlib/src/Params/ParamValue.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/actions/ParamActionTools.h"

#include "basictools/CException.h"
#include "wrapperlib/src/Params/WrapperLog.h"

namespace Corvane::WrapperLib {

namespace {

// The top bit of an id marks an internal parameter. Create demands it of the members, not of the
// link.
constexpr uint32_t kInternalBit = 0x80000000u;

} // namespace

std::unique_ptr<ParamLinked> ParamLinked::Create(rapidxml::xml_node<char>* inNode, const std::string& inElementName,
                                                 const ParamNameToIdFunction& inNameToId, IParamManager& inController,
                                                 const ArrayConstants* inArrayConstants)
{
    const uint32_t linkId = inNameToId(ParamActionTools::ReadRequired(inNode, "link", inArrayConstants));
    if (!inController.GetParametersModifier().GetDescriptor(linkId).mData.IsFloat())
        throw CException("[ParamLinked] Link param must be a float param", __FILE__, __LINE__);

    std::vector<uint32_t> linkedIds;
    for (auto* child : ParamActionTools::ChildElements(inNode))
    {
        const std::string element = ParamActionTools::ElementName(child);
        if (element != "param")
            throw CException("[ParamLinked] Unknown node " + element, __FILE__, __LINE__);
        const uint32_t id = inNameToId(ParamActionTools::ReadRequired(child, "name", inArrayConstants));
        if ((id & kInternalBit) == 0)
            throw CException("ParamLinked must be used with internal parameters only", __FILE__, __LINE__);
        linkedIds.push_back(id);
    }
    if (linkedIds.empty())
        throw CException("[ParamLinked] Found no parameters to link ", __FILE__, __LINE__);

    // Nothing is attached before this point, so an exception while the node is read leaves no
    // listener behind.
    return std::make_unique<ParamLinked>(inElementName, linkId, std::move(linkedIds), inController);
}

ParamLinked::ParamLinked(const std::string& /*inElementName*/, uint32_t inLinkId, std::vector<uint32_t> inLinkedIds,
                         IParamManager& inController)
    : mLinkId(inLinkId), mLinkedIds(std::move(inLinkedIds)), mController(inController)
{
    ParamActionTools::Attach(mController, this, AttachedIds());
}

ParamLinked::~ParamLinked()
{
    ParamActionTools::Detach(mController, this, AttachedIds());
}

// Constructor and destructor both use this list, so the action leaves exactly the parameters it
// joined.
std::vector<uint32_t> ParamLinked::AttachedIds() const
{
    std::vector<uint32_t> ids;
    ids.reserve(mLinkedIds.size() + 1);
    ids.push_back(mLinkId);
    ids.insert(ids.end(), mLinkedIds.begin(), mLinkedIds.end());
    return ids;
}

void ParamLinked::OnParamChanged(uint32_t inParamId, const ParamValue& inValue, uint32_t /*inReason*/)
{
    // Writing member B while a change of A is handled can report B back here; that echo is
    // dropped. A nested report of A itself still passes, and HandleChange stops it when the value
    // equals the shared one.
    if (mBusy && mBusyId != inParamId)
        return;
    // The previous state is put back rather than cleared, so a nested call for the same id leaves
    // the outer call still marked busy.
    const bool wasBusy = mBusy;
    const uint32_t previousId = mBusyId;
    mBusy = true;
    mBusyId = inParamId;
    try
    {
        HandleChange(inParamId, inValue.GetFloat());
    }
    catch (...)
    {
        // If the flag stayed set after an exception, later changes of all other parameters would
        // be ignored.
        mBusy = wasBusy;
        mBusyId = previousId;
        throw;
    }
    mBusy = wasBusy;
    mBusyId = previousId;
}

void ParamLinked::HandleChange(uint32_t inParamId, float inValue)
{
    // While a preset loads only the link state follows; nothing is written.
    if (mController.IsPresetLoading())
    {
        if (inParamId == mLinkId)
            mLinkOn = inValue > 0.0f;
        return;
    }

    if (inParamId == mLinkId)
    {
        const bool on = inValue > 0.0f;
        // Only a crossing of zero counts: a link value going from 0.3 to 0.8 does not align the
        // group again.
        if (on != mLinkOn)
            SwitchLink(on);
        return;
    }

    if (!mLinkOn || inValue == mSharedValue)
        return;
    // Stored before the writes because WriteShared reads it. With members A, B and C, moving A to
    // 0.4 writes 0.4 to B and C and leaves A alone.
    mSharedValue = inValue;
    for (const uint32_t id : mLinkedIds)
        if (id != inParamId)
            WriteShared(id);
}

void ParamLinked::SwitchLink(bool inOn)
{
    // Set before the read below, so the link stays on even when aligning fails, and later member
    // changes are still shared.
    mLinkOn = inOn;
    if (!inOn)
    {
        // No normalised value from 0 to 1 equals -1. If a preset load then turns the link on,
        // which does not align, the first member change still differs and is spread.
        mSharedValue = -1.0f;
        return;
    }

    float firstValue = 0.0f;
    if (!mController.GetParametersModifier().ReadParamFloat(mLinkedIds.front(), firstValue))
    {
        // Aligning on an unreadable value would overwrite every member with garbage.
        wlog::LogAt("parameters", kLogError, __FILE__, __LINE__, "OnParamChanged",
                    "[ParamLinked] cannot read the first linked parameter, group not aligned: ", mLinkedIds.front());
        return;
    }
    mSharedValue = firstValue;
    for (const uint32_t id : mLinkedIds)
        WriteShared(id);
}

void ParamLinked::WriteShared(uint32_t inParamId)
{
    mController.BeginEdit(ChangeReason::kController, inParamId);
    mController.GetParametersModifier().SetParamNormalized(inParamId, ChangeReason::kController, mSharedValue);
    mController.EndEdit(ChangeReason::kController, inParamId);
}

} // namespace Corvane::WrapperLib
