/*
 * Builds the component for a named element from a table of rows, searched in ascending row number
 * under a mutex. Create finds the row, looks for an older-product variant of it, then decides
 * between the real class and a plain SmartComponent and whether children are built. Registered
 * creators run after the lock is released, so they may use the factory again.
 */
#include "jucecorvanelib/src/DeclarativeUI/ComponentFactory.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentMouseGroup.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentOver.h"

#include <algorithm>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

namespace {

template <typename Component>
SComponentFactoryRow::Creator Construct()
{
    return [](const SComponentRequest& inRequest) { return std::make_unique<Component>(inRequest.mTitle); };
}

// Within one row the exact names are tried before the optional predicate; an empty predicate
// matches nothing.
bool Takes(const SComponentFactoryRow& inRow, const std::string& inName)
{
    if (std::find(inRow.mNames.begin(), inRow.mNames.end(), inName) != inRow.mNames.end())
        return true;
    return inRow.mMatches && inRow.mMatches(inName);
}

} // namespace

ComponentFactory& ComponentFactory::Get()
{
    static ComponentFactory factory;
    return factory;
}

// Runs inside the first call of Get, so it registers on this object directly; calling Get here
// would re-enter the unfinished static.
ComponentFactory::ComponentFactory()
{
    // The plain classes of the framework itself.
    Register({1, {"label", "smartcomponent"}, {}, ESlotRule::kAnySlot, true, Construct<SmartComponent>()});
    Register({2, {"smartcomponentover"}, {}, ESlotRule::kAnySlot, true, Construct<SmartComponentOver>()});
    Register({3, {"smartcomponentmousegroup"}, {}, ESlotRule::kAnySlot, true, Construct<SmartComponentMouseGroup>()});
}

void ComponentFactory::Register(SComponentFactoryRow inRow)
{
    std::lock_guard<std::mutex> lock(mMutex);
    const int row = inRow.mRow;
    mRows[row] = std::move(inRow);
}

// Drops the variant too, or a later row with the same number would inherit it.
void ComponentFactory::Unregister(int inRow)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mRows.erase(inRow);
    mOlderProductVariants.erase(inRow);
}

// An empty creator is meaningful: Create then makes a placeholder instead of using the row's own
// creator. The row need not exist yet.
void ComponentFactory::RegisterOlderProductVariant(int inRow, SComponentFactoryRow::Creator inCreate)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mOlderProductVariants[inRow] = std::move(inCreate);
}

std::vector<std::string> ComponentFactory::Names() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<std::string> names;
    for (const auto& entry : mRows)
        names.insert(names.end(), entry.second.mNames.begin(), entry.second.mNames.end());
    return names;
}

// The result points into the map and holds until that row is unregistered or replaced.
const SComponentFactoryRow* ComponentFactory::Find(const std::string& inName) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    for (const auto& entry : mRows)
        if (Takes(entry.second, inName))
            return &entry.second;
    return nullptr;
}

SCreatedComponent ComponentFactory::Create(const SComponentRequest& inRequest) const
{
    SCreatedComponent created;
    const SComponentFactoryRow* row = Find(inRequest.mName);
    // An unknown name is no error here: the caller gets the default result without a component.
    if (row == nullptr)
        return created;
    const bool mainView = inRequest.mShared.mSlot == 0;
    const SComponentFactoryRow::Creator* older = nullptr;
    if (inRequest.mBuilder.IsOlderProductSlotView())
    {
        // Locked only now, because Find has taken and released the same non-recursive mutex.
        std::lock_guard<std::mutex> lock(mMutex);
        const auto variant = mOlderProductVariants.find(row->mRow);
        if (variant != mOlderProductVariants.end())
            older = &variant->second;
    }
    if ((row->mSlotRule == ESlotRule::kPlaceholderInSlotView && !mainView) || (older && !*older))
    {
        // A product slot view keeps the title, place and look of the element, not its class.
        created.mComponent = std::make_unique<SmartComponent>(inRequest.mTitle);
        created.mBuildChildren = false;
        return created;
    }
    created.mComponent = older ? (*older)(inRequest) : row->mCreate(inRequest);
    // With kChildrenInMainViewOnly, a row that builds children does so in slot 0 but not in slot
    // 2; with kAnySlot its own mBuildChildren decides.
    created.mBuildChildren =
        row->mBuildChildren && (row->mSlotRule != ESlotRule::kChildrenInMainViewOnly || mainView);
    return created;
}

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
