/*
 * Holds a table from item names to parameter settings and applies the matching row when the source
 * parameter changes. Create builds the table from XML, the constructor copies it and registers the
 * object as a listener, and the destructor takes the registration back.
 */
#pragma once

#include "wrapperlib/src/actions/IParamAction.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::WrapperLib {

class IParamManager;

// Writes the values listed for the item that a discrete source parameter takes
// ("param_reseter").
class ParamReseter : public IParamAction
{
public:
    struct SSetting
    {
        uint32_t mParamId = 0xFFFFFFFFu;
        float mValue = 0.5f; // normalised
    };

    struct SChild
    {
        // Compared character for character with the source's item names.
        std::string mItemName;
        std::vector<SSetting> mSettings;
    };

    static std::unique_ptr<ParamReseter> Create(rapidxml::xml_node<char>* inNode, const std::string& inElementName,
                                                const ParamNameToIdFunction& inNameToId, IParamManager& inController,
                                                const ArrayConstants* inArrayConstants);

    // Attaches to the source parameter only.
    ParamReseter(const std::string& inElementName, uint32_t inSourceId, const std::vector<SChild>& inChildren,
                 IParamManager& inController);
    ~ParamReseter() override;

    // The controller is given this object's address. A copy would never have been attached, yet
    // its destructor would detach.
    ParamReseter(const ParamReseter&) = delete;
    ParamReseter& operator=(const ParamReseter&) = delete;

    void OnParamChanged(uint32_t inParamId, const ParamValue& inValue, uint32_t inReason) override;

    uint32_t GetSourceId() const { return mSourceId; }
    const std::vector<SChild>& GetChildren() const { return mChildren; }

private:
    uint32_t mSourceId;
    // Lies outside 0 to 1, so the first normalised value reported is always acted on.
    float mLastValue = -1.0f;
    std::vector<SChild> mChildren;
    IParamManager& mController;
};

} // namespace Corvane::WrapperLib
