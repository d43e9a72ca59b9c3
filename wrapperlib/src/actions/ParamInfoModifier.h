#pragma once

#include "wrapperlib/src/actions/IParamAction.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::WrapperLib {

class IParamManager;

// Renames a destination parameter and sets its default value after the item that a discrete
// source parameter shows ("param_info_modifier").
class ParamInfoModifier : public IParamAction
{
public:
    struct SEntry
    {
        std::string mName;
        float mDefaultValue = 0.5f; // normalised
    };

    static std::unique_ptr<ParamInfoModifier> Create(rapidxml::xml_node<char>* inNode, const std::string& inElementName,
                                                     const ParamNameToIdFunction& inNameToId,
                                                     IParamManager& inController);

    // inParamIds: the source first, then the destination. Attaches to the source only.
    ParamInfoModifier(const std::string& inElementName, const std::vector<uint32_t>& inParamIds,
                      const std::vector<SEntry>& inEntries, IParamManager& inController);
    ~ParamInfoModifier() override;

    ParamInfoModifier(const ParamInfoModifier&) = delete;
    ParamInfoModifier& operator=(const ParamInfoModifier&) = delete;

    void OnParamChanged(uint32_t inParamId, const ParamValue& inValue, uint32_t inReason) override;

    const std::vector<SEntry>& GetEntries() const { return mEntries; }
    const std::vector<uint32_t>& GetParamIds() const { return mParamIds; }

private:
    std::vector<uint32_t> AttachedIds() const;

    std::vector<SEntry> mEntries;
    IParamManager& mController;
    std::vector<uint32_t> mParamIds;
};

} // namespace Corvane::WrapperLib
