#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

#include <rapidxml/rapidxml.hpp>

#include <list>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

class ISmartComponentListener;
class Signals;
class Slots;
class SmartComponent;

// What the factory rows and the elements they make ask of the build they belong to. The UI
// builder implements it, so that the element areas, which stand below the builder, never
// include it.
class IBuilderRequests
{
public:
    using XmlNode = rapidxml::xml_node<char>;

    virtual const SShared& GetShared() const = 0;
    // The built component of that title; null when there is none.
    virtual SmartComponent* GetComponent(const std::string& inTitle) const = 0;
    // The signal side of a component, else of an action; null when neither has one.
    virtual Signals* FindSignalSource(const std::string& inTitle) const = 0;
    // The slot side of a component, else of an action; null when neither has one.
    virtual Slots* FindSlotDestination(const std::string& inTitle) const = 0;
    // A slot view of the product that keeps its older widgets.
    virtual bool IsOlderProductSlotView() const = 0;

    // The connection elements ("connect", "multi_connect").
    virtual bool BuildConnection(XmlNode* inNode) = 0;
    virtual bool BuildMultiConnection(XmlNode* inNode) = 0;
    // Wires a tabbed group's buttons and pages and shows its "default" page; does nothing for
    // other actions.
    virtual void BuildTabbedGroupConnections(ISmartComponentListener* inAction, XmlNode* inNode,
                                             const std::string& inTitle) = 0;

    // The description's resolutions in their order, the current one, and a choice of the user's.
    virtual std::list<SResolution> GetResolutionNames() const = 0;
    virtual const std::string& GetCurrentResolution() const = 0;
    virtual void RequestResolution(const std::string& inName) = 0;

protected:
    ~IBuilderRequests() = default;
};

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
