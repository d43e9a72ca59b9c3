#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IBuilderRequests.h"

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

class ISmartComponentListener;
class SmartComponent;
struct SShared;

struct SActionRequest
{
    rapidxml::xml_node<char>* mNode = nullptr;
    std::string mName; // element name
    std::string mTitle;
    SShared& mShared;
    IBuilderRequests& mBuilder;
    // The component named by "component" when the row asks for one (mNeedsComponent).
    SmartComponent* mComponent = nullptr;
};

// One row of the action factory, tested in ascending row number like the component rows
// (ComponentFactory.h). A row whose element makes no object (the connections) sets
// mMakesNoObject; its mCreate does its work and returns null. An action's area registers its
// rows from its registration function:
//
//   ActionFactory::Get().Register({16, {"layout"}, {}, false, ActionCreatedBy<Layout>(), false, true});
//
// The connections (rows 2 and 3) and the builder's own layouts and animations (14 to 19 and 21)
// are entered by the builder (RegisterBuilderElements).
struct SActionFactoryRow
{
    using Creator = std::function<std::unique_ptr<ISmartComponentListener>(const SActionRequest&)>;

    int mRow = 0;
    std::vector<std::string> mNames;
    std::function<bool(const std::string&)> mMatches;
    bool mMakesNoObject = false;
    Creator mCreate;
    // The element's "component" attribute (required) names a built component, looked up first.
    bool mNeedsComponent = false;
    // The object is one of the builder's layouts.
    bool mIsLayout = false;
};

// The creator of a class made by its usual `Create(node, title, shared)`.
template <class T>
SActionFactoryRow::Creator ActionCreatedBy()
{
    return [](const SActionRequest& inRequest) {
        return std::unique_ptr<ISmartComponentListener>(T::Create(inRequest.mNode, inRequest.mTitle, inRequest.mShared));
    };
}

// The creator of a class made by `Create(node, title, component, shared)`.
template <class T>
SActionFactoryRow::Creator ActionOnComponentCreatedBy()
{
    return [](const SActionRequest& inRequest) {
        return std::unique_ptr<ISmartComponentListener>(
            T::Create(inRequest.mNode, inRequest.mTitle, inRequest.mComponent, inRequest.mShared));
    };
}

// The element-name -> action table of the actions walk; names no row takes go to the builder's
// CreateSpecificAction hook.
class ActionFactory
{
public:
    static ActionFactory& Get();

    void Register(SActionFactoryRow inRow);
    void Unregister(int inRow);
    const SActionFactoryRow* Find(const std::string& inName) const;
    // Every exact name of the rows, in row order (the names a predicate takes are not listed).
    std::vector<std::string> Names() const;

private:
    ActionFactory();

    mutable std::mutex mMutex;
    std::map<int, SActionFactoryRow> mRows;
};

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
