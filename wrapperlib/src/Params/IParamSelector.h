#pragma once

#include <cstdint>
#include <string>

namespace Corvane::WrapperLib {

// What the mapping manager needs of a parameter selector widget (the editor's ParamSelector):
// which page of its source it shows and how, and a way to show a text. The widget registers
// itself with the manager while it lives; the manager owns none. Message thread.
class IParamSelector
{
public:
    virtual ~IParamSelector() = default;
    // A page number of the source, or -1 for the source as a whole.
    virtual std::int32_t GetMappingIndex() const = 0;
    // "show-prefix": the target's prefix goes in front of its name.
    virtual bool ShowsPrefix() const = 0;
    virtual void SetSelectedText(const std::string& inText) = 0;
};

} // namespace Corvane::WrapperLib
