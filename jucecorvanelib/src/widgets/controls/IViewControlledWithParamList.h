#pragma once

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

// The binding of a widget whose parameters each play a fixed role: the widget declares its role
// names, the description titles each parameter, and mParamListIds / mParamListIndexes give, per
// role, the bound parameter's id (kNoParamId while unbound) and its record position.
class IViewControlledWithParamList : public IViewControlled
{
public:
    IViewControlledWithParamList(IParameterControllerGenerator* inGenerator, SmartComponent* inOwner,
                                 std::uint32_t inNameCount, const std::vector<std::string>& inSupportedNames,
                                 const std::vector<std::uint32_t>& inParamIds,
                                 const std::vector<std::string>& inParamTitles)
        : IViewControlled(inGenerator, inParamIds, inOwner)
    {
        if (inSupportedNames.size() != inNameCount)
            throw CException(BindingName() + " : param count and param name incompatible", __FILE__, __LINE__);
        // Pairing is by position: a title without an id would bind a role to nothing.
        if (inParamTitles.size() > inParamIds.size())
            throw CException(BindingName() + " : more parameter titles (" + std::to_string(inParamTitles.size()) +
                                 ") than parameters (" + std::to_string(inParamIds.size()) + ")",
                             __FILE__, __LINE__);
        mParamListIds.assign(inNameCount, kNoParamId);
        mParamListIndexes.assign(inNameCount, 0);
        for (std::size_t i = 0; i < inParamTitles.size(); ++i)
        {
            // The attribute reader keeps an untitled entry's place with an empty title.
            if (inParamTitles[i].empty())
                continue;
            const std::size_t role = RoleOf(inSupportedNames, inParamTitles[i]);
            mParamListIds[role] = inParamIds[i];
            mParamListIndexes[role] = i;
        }
    }

    // Only a bound role can follow its record: an unbound role's index 0 means nothing.
    void OnParamIdChanged(std::size_t inRecord, std::uint32_t inNewId) override
    {
        for (std::size_t role = 0; role < mParamListIds.size(); ++role)
            if (mParamListIds[role] != kNoParamId && mParamListIndexes[role] == inRecord)
            {
                mParamListIds[role] = inNewId;
                return;
            }
    }

protected:
    std::vector<std::uint32_t> mParamListIds;
    std::vector<std::size_t> mParamListIndexes;

private:
    std::string BindingName() const { return mOwner ? OwnerName() : "IViewControlledWithParamList"; }

    std::size_t RoleOf(const std::vector<std::string>& inSupportedNames, const std::string& inTitle) const
    {
        for (std::size_t role = 0; role < inSupportedNames.size(); ++role)
            if (inSupportedNames[role] == inTitle)
                return role;
        throw CException(BindingName() + " : unsupported parameter " + inTitle, __FILE__, __LINE__);
    }
};

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
