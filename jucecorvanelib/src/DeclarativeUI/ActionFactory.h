#pragma once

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
class UIBuilder;
struct SShared;

struct SActionRequest
{
    rapidxml::xml_node<char>* mNode = nullptr;
    std::string mName; // element name
    std::string mTitle;
    SShared& mShared;
    UIBuilder& mBuilder;
};

// One row of the action factory, tested in ascending row number like the component rows
// (ComponentFactory.h). A row whose element makes no object (the connections) sets
// mMakesNoObject; its mCreate does its work and returns null. An action's area registers its
// rows from its registration function:
//
//   ActionFactory::Get().Register({4, {"layout"}, {}, false,
//       [](const SActionRequest& r) { return std::unique_ptr<ISmartComponentListener>(Layout::Create(r.mNode, r.mTitle, r.mShared)); }});
struct SActionFactoryRow
{
    using Creator = std::function<std::unique_ptr<ISmartComponentListener>(const SActionRequest&)>;

    int mRow = 0;
    std::vector<std::string> mNames;
    std::function<bool(const std::string&)> mMatches;
    bool mMakesNoObject = false;
    Creator mCreate;
};

// The element-name -> action table of the actions walk; names no row takes go to the builder's
// CreateSpecificAction hook.
class ActionFactory
{
public:
    static ActionFactory& Get();

    void Register(SActionFactoryRow inRow);
    void Unregister(int inRow);
    const SActionFactoryRow* Find(const std::string& inName) const;

private:
    ActionFactory() = default;

    mutable std::mutex mMutex;
    std::map<int, SActionFactoryRow> mRows;
};

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
