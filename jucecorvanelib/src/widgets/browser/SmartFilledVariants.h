#pragma once

#include "jucecorvanelib/src/widgets/browser/SmartFilledComponent.h"

#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

// The characteristics panel: characteristics sit in a link table, so its names are probed through
// that table and its selection joins it; a preset with any one selected characteristic matches.
class FilterCharacteristicsHolder : public SmartFilledComponent
{
public:
    static constexpr const char* kXmlType = "filtercharacteristicsholder";
    using SmartFilledComponent::SmartFilledComponent;
    static FilterCharacteristicsHolder* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                               DeclarativeUI::SShared& inShared);

    SqlText BuildCondition(const std::string& inJoiner, std::string& ioJoins) override;
    SqlText BuildListQuery(const std::string& inFrom, const SqlText& inConditions, const std::string& inAlias) override;
};

// A panel whose last item, " + ", takes a new name: clicked it widens and opens its editor; Return
// adds the typed name as a selected item before a fresh " + " ("NewComponentAdded"), Escape or
// focus loss turn it back into " + ". Clicks toggle items one by one. The owner appends the add
// item after each fill (AppendAddItem).
class EditableSmartFilledComponent : public SmartFilledComponent
{
public:
    static constexpr const char* kXmlType = "editablesmartfilledcomponent";
    static constexpr int kDefaultEditWidth = 100;

    EditableSmartFilledComponent(const std::string& inName, const SFilledComponentData& inData,
                                 PresetBrowserController& inController);
    // "edit-width", read on the element itself.
    static EditableSmartFilledComponent* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                                DeclarativeUI::SShared& inShared);
    static int ReadEditWidth(rapidxml::xml_node<char>* inNode);

    virtual void AddItem(const std::string& inName);
    void AppendAddItem();
    void SetEditWidth(int inWidth) { mEditWidth = inWidth; }
    int GetEditWidth() const { return mEditWidth; }
    void SetExclusiveClicks(bool inExclusive) { mExclusiveClicks = inExclusive; }

    void onSmartComponentStateChanged(DeclarativeUI::SmartComponent* inComponent) override;
};

// A panel whose items show the image file their name gives (none when there is no such file).
class SmartFilledIcon : public SmartFilledComponent
{
public:
    static constexpr const char* kXmlType = "smartfilledicon";
    using SmartFilledComponent::SmartFilledComponent;
    static SmartFilledIcon* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                   DeclarativeUI::SShared& inShared);

protected:
    void OnItemStyled(FilterItem& inItem, const std::string& inName, bool inSelected, bool inAvailable) override;
};

// The element under which the GUI description places the pack panel; a plain panel.
class SmartFilledBank : public SmartFilledComponent
{
public:
    static constexpr const char* kXmlType = "smartfilledbank";
    using SmartFilledComponent::SmartFilledComponent;
    static SmartFilledBank* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                   DeclarativeUI::SShared& inShared);
};

} // namespace JuceCorvaneLib
} // namespace Corvane
