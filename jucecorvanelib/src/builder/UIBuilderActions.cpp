/*
 * Builds the elements of an "actions" section into listener objects and connects signals to slots.
 * BuildActionsNode walks the elements in file order, creates each through its factory row or
 * CreateSpecificAction, and files it by title in mShared.mListeners; arrays come back into the
 * same walk. The connection methods find both ends by title, among the components first and then
 * among those listeners, so whatever they name has to be registered before they run. Most failures
 * are thrown as CException, and what was registered or connected earlier stays.
 */
#include "jucecorvanelib/src/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/ActionFactory.h"
#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/TabbedGroup.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

namespace {

constexpr const char* kUnit = "src/DeclarativeUI/UIBuilderActions";

using XmlNode = UIBuilder::XmlNode;
using XmlAttribute = UIBuilder::XmlAttribute;

std::string Name(const XmlNode* inNode)
{
    // The length is passed because rapidxml ends its strings with a zero only under some parse
    // flags.
    return std::string(inNode->name(), inNode->name_size());
}

std::string Value(const XmlAttribute* inAttribute)
{
    return std::string(inAttribute->value(), inAttribute->value_size());
}

// A required attribute of the element itself (no style), constants substituted.
std::string RequiredText(const XmlNode* inNode, const char* inName, const SShared& inShared)
{
    const XmlAttribute* attribute = xml_tools::FindAttribute(inNode, inName);
    // Has to come before Value, which dereferences the attribute without a test.
    xml_tools::ThrowIfAttributeMissing(attribute, kUnit, __LINE__, inName, std::string());
    return xml_tools::ReplaceConstants(Value(attribute), inShared.mStringConstants);
}

// All four parameters are strings, in the order signal, source, slot, destination, so a swapped
// call compiles and only garbles the message.
std::string CannotConnect(const std::string& inSignal, const std::string& inSource, const std::string& inSlot,
                          const std::string& inDestination)
{
    return "Cannot connect signal " + inSignal + " from component  (" + inSource + ") to slot " + inSlot +
           " for component (" + inDestination + ")";
}

} // namespace

bool UIBuilder::IsHostToolbarComponent(const std::string& inTitle)
{
    // Whole titles are compared, case included: "Toolbar_Preset_Lib" matches,
    // "Toolbar_Preset_Lib2" does not.
    return inTitle == "Smart_preset_browser" || inTitle == "Toolbar_Preset_Lib" ||
           inTitle == "Toolbar_MidiConfig_AssignOn";
}

Signals* UIBuilder::FindSignalSource(const std::string& inTitle) const
{
    if (SmartComponent* component = GetComponent(inTitle))
        return component;
    // A cast of null gives null, so callers see the same result for an unknown title and for an
    // action that is no Signals.
    return dynamic_cast<Signals*>(GetListener(inTitle));
}

// Same lookup order as for sources. A component can stand at either end, since SmartComponent
// converts to both Signals and Slots.
Slots* UIBuilder::FindSlotDestination(const std::string& inTitle) const
{
    if (SmartComponent* component = GetComponent(inTitle))
        return component;
    return dynamic_cast<Slots*>(GetListener(inTitle));
}

// Returns true or throws, never false. The first element that fails ends the walk, and the actions
// before it remain registered.
bool UIBuilder::BuildActionsNode(XmlNode* inNode)
{
    mLayouts.clear();
    for (XmlNode* child = inNode->first_node(); child; child = child->next_sibling())
    {
        // Comments and text between the elements are passed over.
        if (child->type() != rapidxml::node_element)
            continue;
        std::string name = Name(child);
        // Records the name as written in the file, before "sliding_tabbed_group" may be replaced
        // below; the factory lookup and the messages use the replaced name.
        RecordUsed(name);
        if (name == "array")
        {
            BuildActionsArray(child);
            continue;
        }
        // That product's slot views have no room for sliding pages.
        if (IsOlderProductSlotView() && name == "sliding_tabbed_group")
            name = "tabbed_group";
        const std::string title = ReadTitle(child);
        CLog::getInstance()->buildLog("gui", kLogNotice, "[XML] Add actions ", name, " (", title, ")");
        std::unique_ptr<ISmartComponentListener> action;
        const SActionFactoryRow* row = ActionFactory::Get().Find(name);
        if (row)
        {
            SActionRequest request{child, name, title, mShared, *this};
            // Such a row gets its component resolved up front, from a "component" attribute that
            // is asked for as required.
            if (row->mNeedsComponent)
                request.mComponent =
                    GetComponentFromAttribute(xml_tools::FindAttribute(child, "component"), "component", name, true);
            action = row->mCreate(request);
        }
        else
            action.reset(CreateSpecificAction(child, title));
        // A null action passes only when its row is marked as making no object. A null from
        // CreateSpecificAction always fails, because there is no row to excuse it.
        if (!action && !(row && row->mMakesNoObject))
            throw CException("Actions - Node not existing " + name + " title = " + title, "BuildActionsNode",
                             __LINE__);
        // One title may not serve both a component and an action, as the lookups would then only
        // ever find the component. The unique_ptr still owns the action during both title checks,
        // so a refused one is deleted by the throw.
        if (mComponents.count(title) != 0)
            throw CException("Name already used for component " + title + ".", kUnit, __LINE__);
        if (mShared.mListeners.count(title) != 0)
            throw CException("ComponentListener " + title + " already found.", kUnit, __LINE__);
        if (action && row && row->mIsLayout)
            mLayouts.push_back(action.get());
        // Ownership leaves the unique_ptr here, and the map keeps a raw pointer. The entry is null
        // for a row that makes no object, so readers of the map must allow for that.
        mShared.mListeners[title] = action.release();
    }
    return true;
}

// Every expanded element needs its own "actions" child, which goes through the normal walk, so
// arrays can be nested. All elements share one listener map: two of them producing the same title
// make the second throw.
void UIBuilder::BuildActionsArray(XmlNode* inNode)
{
    for (const UIBuilderUtils::SArrayElement& element : UIBuilderUtils::ExpandArrayNode(inNode, mShared))
    {
        UIBuilderUtils::CheckConstantsDefined(element.mConstants, mShared.mStringConstants);
        XmlNode* actions = element.mNode->first_node("actions", 0, true);
        UIBuilderUtils::CheckNode(actions, kUnit, __LINE__, "actions");
        // The result can be dropped because the walk reports failure by throwing.
        BuildActionsNode(actions);
    }
}

void UIBuilder::BuildTabbedGroupConnections(ISmartComponentListener* inAction, XmlNode* inNode,
                                            const std::string& inTitle)
{
    auto* group = dynamic_cast<TabbedGroup*>(inAction);
    if (!group)
        return;
    // Read from the group element itself, not from the expanded elements, so one default serves
    // the whole group.
    XmlNode* defaultNode = inNode->first_node("default", 0, true);
    for (const UIBuilderUtils::SArrayElement& element : UIBuilderUtils::ExpandArrayNode(inNode, mShared))
    {
        UIBuilderUtils::CheckConstantsDefined(element.mConstants, mShared.mStringConstants);
        for (XmlNode* controller = element.mNode->first_node("controller", 0, true); controller;
             controller = controller->next_sibling("controller", 0, true))
        {
            // None of the three lookups is marked required, so a controller may leave out its
            // button, its page or its off page, and AddConnection then gets null for it.
            SmartComponent* control =
                GetComponentFromAttribute(xml_tools::FindAttribute(controller, "control"), "control", inTitle, false);
            SmartComponent* page =
                GetComponentFromAttribute(xml_tools::FindAttribute(controller, "component"), "component", inTitle, false);
            SmartComponent* pageOff = GetComponentFromAttribute(xml_tools::FindAttribute(controller, "component_off"),
                                                                "component_off", inTitle, false);
            auto* button = dynamic_cast<Button*>(control);
            // Only a control that was found but is not a Button is an error; a null one goes
            // through.
            if (control && !button)
                throw CException("Controller (" + control->getName().toStdString() + ") on group " + inTitle +
                                     " should be a toggle button",
                                 kUnit, __LINE__);
            group->AddConnection(button, page, pageOff);
        }
    }
    // Comes after the loop because choosing a page by its component relies on the connections
    // added there.
    if (defaultNode)
    {
        // A "component" attribute wins over "idx" and applies whatever IsSetActiveOnShow says.
        if (const XmlAttribute* component = xml_tools::FindAttribute(defaultNode, "component"))
            group->SelectPageOfComponent(GetComponentFromAttribute(component, "component", inTitle, true));
        else
        {
            const XmlAttribute* index = xml_tools::FindAttribute(defaultNode, "idx");
            // "idx" counts only for a group that is set active on show: "2" selects 2, a missing
            // attribute gives -1, and text that is no number gives 0 through atoi.
            if (group->IsSetActiveOnShow())
                group->SetActivePage(index ? std::atoi(Value(index).c_str()) : -1, false);
        }
    }
    if (mOptions & kOptionCheckParameters)
        group->CheckParameter();
}

bool UIBuilder::BuildConnection(XmlNode* inNode)
{
    const std::string source = RequiredText(inNode, "src", mShared);
    Signals* signals = FindSignalSource(source);
    // Tested before the null check on purpose: in a nonzero slot a toolbar title is normally not
    // found, and the other order would throw instead of skipping the element.
    if (mShared.mSlot != 0 && IsHostToolbarComponent(source))
        return true;
    if (!signals)
        throw CException("Connector src (" + source + ") not found on component or listener", kUnit, __LINE__);
    const std::string signal = RequiredText(inNode, "signal", mShared);
    const std::string slot = RequiredText(inNode, "slot", mShared);
    const std::string destination = RequiredText(inNode, "dest", mShared);
    const XmlAttribute* subname = xml_tools::FindAttribute(inNode, "subname");
    // "1" turns substring matching on; "0", a word such as "yes" or no attribute leaves it off.
    const bool bySubstring = subname && std::atoi(Value(subname).c_str()) > 0;

    if (!bySubstring && destination != "*")
    {
        Slots* slots = FindSlotDestination(destination);
        if (!slots)
            throw CException("Component dest (" + destination + ") not found on component or listener", kUnit,
                             __LINE__);
        if (!SignalConnector(*signals, *slots).Connect(signal, slot))
            throw CException(CannotConnect(signal, source, slot, destination), kUnit, __LINE__);
        return true;
    }

    // With "Knob" as destination, "Knob_1" and "BigKnob" both match. The source itself is not
    // excluded, so it can be among its own destinations.
    const auto matches = [&](const std::string& inTitle) {
        return destination == "*" || inTitle.find(destination) != std::string::npos;
    };
    // Every matching component must accept the slot, and the first refusal throws with the earlier
    // connections left in place. Unlike the exact form, finding no match at all is not an error.
    for (const auto& [title, component] : mComponents)
    {
        if (!component || !matches(title))
            continue;
        if (!SignalConnector(*signals, *component).Connect(signal, slot))
            throw CException(CannotConnect(signal, source, slot, title), kUnit, __LINE__);
    }
    // Actions only take a slot they already hold; a refused connection is not an error here.
    for (const auto& [title, listener] : mShared.mListeners)
    {
        // The cast also drops the null entries left by rows that make no object. Only actions
        // registered by the time of this call are reached.
        auto* slots = dynamic_cast<Slots*>(listener);
        if (!slots || slots->FindSlot(slot) == nullptr || !matches(title))
            continue;
        SignalConnector(*signals, *slots).Connect(signal, slot);
    }
    return true;
}

// Connects every source with every destination: 2 sources and 3 destinations make 6 connections,
// or 5 when self_connection is false and one title is in both lists. Titles are looked up exactly,
// so "*" and substrings have no special meaning here.
bool UIBuilder::BuildMultiConnection(XmlNode* inNode)
{
    const std::string signal = RequiredText(inNode, "signal", mShared);
    const std::string slot = RequiredText(inNode, "slot", mShared);
    const bool selfConnection =
        UIBuilderUtils::GetBoolAttribute("self_connection", inNode, nullptr, true, mShared.mConstants);
    std::vector<std::string> sources;
    std::vector<std::string> destinations;
    for (XmlNode* child = inNode->first_node(); child; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string childName = Name(child);
        // Stricter than the walk over actions: any child element other than a named "src" or
        // "dest" throws, before a single connection is made.
        const XmlAttribute* name = xml_tools::FindAttribute(child, "name");
        if (name && childName == "src")
            sources.push_back(xml_tools::ReplaceConstants(Value(name), mShared.mStringConstants));
        else if (name && childName == "dest")
            destinations.push_back(xml_tools::ReplaceConstants(Value(name), mShared.mStringConstants));
        else
            throw CException("[multi_connect] Unknown node " + childName + ", or missing name attribute", kUnit,
                             __LINE__);
    }
    if (sources.empty() || destinations.empty())
        throw CException("[multi_connect] Missing sources or destinations", kUnit, __LINE__);

    // Pairs are made source by source, so the order of the list matters in a nonzero slot: with A,
    // Toolbar_Preset_Lib, B, only A gets connected.
    for (const std::string& source : sources)
    {
        for (const std::string& destination : destinations)
        {
            // Compares titles after constants are replaced, so two different spellings that
            // resolve to one title count as the same.
            if (!selfConnection && source == destination)
                continue;
            Signals* signals = FindSignalSource(source);
            // As the single form, but the rest of the element is left too.
            if (mShared.mSlot != 0 && IsHostToolbarComponent(source))
                return true;
            if (!signals)
                throw CException("[multi_connect] Connector src (" + source + ") not found on component or listener",
                                 kUnit, __LINE__);
            Slots* slots = FindSlotDestination(destination);
            if (!slots)
                throw CException("[multi_connect] Component dest (" + destination +
                                     ") not found on component or listener",
                                 kUnit, __LINE__);
            if (!SignalConnector(*signals, *slots).Connect(signal, slot))
                throw CException("[multi_connect] " + CannotConnect(signal, source, slot, destination), kUnit,
                                 __LINE__);
        }
    }
    return true;
}

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
