/*
 * Pairs BeginEdit and EndEdit calls per parameter id, with one set as the record of the gestures
 * still open.
 */
#include "jucecorvanelib/src/widgets/general/EditBrackets.h"

namespace Corvane {
namespace JuceCorvaneLib {

void EditBrackets::Begin(std::uint32_t inParamId)
{
    if (mOpen.insert(inParamId).second)
        mLookup(inParamId)->BeginEdit();
}

void EditBrackets::EndAllExcept(std::uint32_t inParamId)
{
    for (auto it = mOpen.begin(); it != mOpen.end();)
    {
        // Copied first, since the erase destroys the element it is read from.
        const std::uint32_t id = *it;
        if (id == inParamId)
        {
            ++it;
            continue;
        }
        it = mOpen.erase(it);
        mLookup(id)->EndEdit();
    }
}

void EditBrackets::EndAll()
{
    // Taken out first: an end may call back into the widget.
    const std::set<std::uint32_t> open = std::move(mOpen);
    // A moved-from set has unspecified contents; clearing makes it surely empty.
    mOpen.clear();
    for (const std::uint32_t id : open)
        mLookup(id)->EndEdit();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
