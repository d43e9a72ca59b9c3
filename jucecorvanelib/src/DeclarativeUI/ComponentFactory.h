#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IBuilderRequests.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

#include <rapidxml/rapidxml.hpp>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

class SmartComponent;

// What a component factory row receives: the element, its title (constants substituted) and
// the build it belongs to.
struct SComponentRequest
{
    rapidxml::xml_node<char>* mNode = nullptr;
    std::string mName; // element name
    std::string mTitle;
    SShared& mShared;
    IBuilderRequests& mBuilder;
};

struct SCreatedComponent
{
    std::unique_ptr<SmartComponent> mComponent;
    // The components walk builds the element's children inside the component.
    bool mBuildChildren = true;
};

// One row of the component factory: which element names it takes and how it builds them.
//
// A widget registers its row from its area's registration function (one call per area, made by
// whoever sets up a build: the plug-in's editor, the tools, the tests), for example:
//
//   ComponentFactory::Get().Register({5, {"button", "icon-button"}, {}, ESlotRule::kAnySlot, true,
//       [](const SComponentRequest& r) { return std::unique_ptr<SmartComponent>(Button::Create(r.mNode, r.mTitle, r.mShared)); }});
//
// Rows are tested in ascending row number whatever order they were registered in, so a row
// keeps the number of its place in the element list; registering a number again replaces the
// row (registration functions may run more than once).
enum class ESlotRule
{
    kAnySlot,               // built the same in every slot
    kPlaceholderInSlotView, // slot 0: the class; other slots: a plain placeholder, no children
    kChildrenInMainViewOnly // the class in every slot; its children only in slot 0
};

struct SComponentFactoryRow
{
    using Creator = std::function<std::unique_ptr<SmartComponent>(const SComponentRequest&)>;

    int mRow = 0;
    std::vector<std::string> mNames;                  // exact, case-sensitive element names
    std::function<bool(const std::string&)> mMatches; // or a predicate over the element name
    ESlotRule mSlotRule = ESlotRule::kAnySlot;
    bool mBuildChildren = true;
    Creator mCreate; // may throw CException for a bad attribute
};

// The creator of a class made by its usual `Create(node, title, shared)`.
template <class T>
SComponentFactoryRow::Creator CreatedBy()
{
    return [](const SComponentRequest& inRequest) {
        return std::unique_ptr<SmartComponent>(T::Create(inRequest.mNode, inRequest.mTitle, inRequest.mShared));
    };
}

// The creator of a class made by `Create(node, title, MIDI-assignment manager, shared)`.
template <class T>
SComponentFactoryRow::Creator CreatedWithMidiBy()
{
    return [](const SComponentRequest& inRequest) {
        return std::unique_ptr<SmartComponent>(
            T::Create(inRequest.mNode, inRequest.mTitle, inRequest.mShared.mMidiAssignmentManager, inRequest.mShared));
    };
}

// The element-name -> component table of the components walk. Names that no row takes go to
// the builder's CreateSpecificComponent hook.
class ComponentFactory
{
public:
    static ComponentFactory& Get();

    void Register(SComponentFactoryRow inRow);
    void Unregister(int inRow);
    // What a slot view of the older product (IBuilderRequests::IsOlderProductSlotView) builds for the
    // row instead of its class: the older class (children as the row says), or, for an empty
    // creator, a plain placeholder without children.
    void RegisterOlderProductVariant(int inRow, SComponentFactoryRow::Creator inCreate);
    // The first row, in row order, that takes the name; null when none does.
    const SComponentFactoryRow* Find(const std::string& inName) const;
    // Every exact name of the rows, in row order (the names a predicate takes are not listed).
    std::vector<std::string> Names() const;
    // Builds through the matching row (slot rule applied); an empty component when no row matches.
    SCreatedComponent Create(const SComponentRequest& inRequest) const;

private:
    ComponentFactory();

    mutable std::mutex mMutex;
    std::map<int, SComponentFactoryRow> mRows;
    std::map<int, SComponentFactoryRow::Creator> mOlderProductVariants;
};

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
