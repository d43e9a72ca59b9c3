#pragma once

#include "wrapperlib/src/actions/IParamAction.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::WrapperLib {

class IParamManager;

// Keeps a group of internal parameters equal while a link switch is on; switching it on
// aligns the group on its first member ("param_linked").
class ParamLinked : public IParamAction
{
public:
    static std::unique_ptr<ParamLinked> Create(rapidxml::xml_node<char>* inNode, const std::string& inElementName,
                                               const ParamNameToIdFunction& inNameToId, IParamManager& inController,
                                               const ArrayConstants* inArrayConstants);

    // Attaches to the link parameter, then to every linked parameter in order.
    ParamLinked(const std::string& inElementName, uint32_t inLinkId, std::vector<uint32_t> inLinkedIds,
                IParamManager& inController);
    ~ParamLinked() override;

    ParamLinked(const ParamLinked&) = delete;
    ParamLinked& operator=(const ParamLinked&) = delete;

    void OnParamChanged(uint32_t inParamId, const ParamValue& inValue, uint32_t inReason) override;

    uint32_t GetLinkId() const { return mLinkId; }
    const std::vector<uint32_t>& GetLinkedIds() const { return mLinkedIds; }
    bool IsLinkOn() const { return mLinkOn; }
    float GetSharedValue() const { return mSharedValue; }

private:
    void HandleChange(uint32_t inParamId, float inValue);
    void SwitchLink(bool inOn);
    void WriteShared(uint32_t inParamId);
    std::vector<uint32_t> AttachedIds() const;

    uint32_t mLinkId;
    float mSharedValue = -1.0f;
    std::vector<uint32_t> mLinkedIds;
    IParamManager& mController;
    bool mLinkOn = false;
    // The change being handled; notifications of other parameters meanwhile are the action's
    // own writes coming back.
    bool mBusy = false;
    uint32_t mBusyId = 0;
};

} // namespace Corvane::WrapperLib
