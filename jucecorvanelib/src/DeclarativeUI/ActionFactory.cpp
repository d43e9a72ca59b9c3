/*
 * Keeps the process-wide table that maps element names to action rows. Rows are held in a map by
 * row number, so a search meets lower numbers first, and one mutex guards each access to the map.
 */
#include "jucecorvanelib/src/DeclarativeUI/ActionFactory.h"

#include <algorithm>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

ActionFactory& ActionFactory::Get()
{
    static ActionFactory factory;
    return factory;
}

ActionFactory::ActionFactory() = default;

// A row registered under a number already in use replaces the earlier one.
void ActionFactory::Register(SActionFactoryRow inRow)
{
    std::lock_guard<std::mutex> lock(mMutex);
    const int row = inRow.mRow;
    mRows[row] = std::move(inRow);
}

void ActionFactory::Unregister(int inRow)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mRows.erase(inRow);
}

std::vector<std::string> ActionFactory::Names() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<std::string> names;
    for (const auto& entry : mRows)
        names.insert(names.end(), entry.second.mNames.begin(), entry.second.mNames.end());
    return names;
}

// The pointer outlives the lock, but only until its row is unregistered or replaced. mMatches runs
// with the mutex held, so a predicate must not call back into the factory.
const SActionFactoryRow* ActionFactory::Find(const std::string& inName) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    for (const auto& entry : mRows)
    {
        const SActionFactoryRow& row = entry.second;
        if (std::find(row.mNames.begin(), row.mNames.end(), inName) != row.mNames.end() ||
            (row.mMatches && row.mMatches(inName)))
            return &row;
    }
    return nullptr;
}

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
