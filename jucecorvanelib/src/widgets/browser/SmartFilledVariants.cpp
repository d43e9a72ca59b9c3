/*
 * Builds four variants of the filter panel from the GUI description, each departing from the base
 * panel through a few virtual methods or protected state. The characteristics variant writes its
 * own SQL because a link table ties its names to presets. The editable one keeps an add item in
 * last place and turns text typed there into a selected item. The icon variant uses the styling
 * hook to match an item's picture to its name.
 */
#include "jucecorvanelib/src/widgets/browser/SmartFilledVariants.h"

#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/widgets/browser/EditableButton.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"

#include <filesystem>

namespace Corvane {
namespace JuceCorvaneLib {

FilterCharacteristicsHolder* FilterCharacteristicsHolder::Create(rapidxml::xml_node<char>* inNode,
                                                                 const std::string& inTitle,
                                                                 DeclarativeUI::SShared& inShared)
{
    PresetBrowserController& controller = ControllerOf(inShared, inTitle);
    return new FilterCharacteristicsHolder(inTitle, ReadData(inNode, inShared), controller);
}

SqlText FilterCharacteristicsHolder::BuildCondition(const std::string&, std::string& ioJoins)
{
    // An empty selection leaves ioJoins untouched and returns no condition; joining regardless
    // would drop the presets that have no characteristic.
    if (mSelected.empty())
        return {};
    ioJoins += " JOIN Preset_Characteristics pc0 ON pi.key_id = pc0.preset_key JOIN Characteristics c0 ON "
               "pc0.characteristic_key = c0.key_id ";
    SqlText condition{"c0.name IN ( ", {}};
    for (const std::string& name : mSelected)
    {
        // The separator depends on the values gathered so far, so the text must grow before the
        // value is added: two names give "c0.name IN ( ?, ? )" with two values in the set's order.
        condition.mText += condition.mValues.empty() ? "?" : ", ?";
        condition.mValues.emplace_back(name);
    }
    condition.mText += " )";
    return condition;
}

SqlText FilterCharacteristicsHolder::BuildListQuery(const std::string& inFrom, const SqlText& inConditions,
                                                    const std::string&)
{
    // Each characteristic is probed through the link table under the other filters' conditions.
    const std::size_t groupAt = inConditions.mText.find(" GROUP BY ");
    // A GROUP BY must stay behind the last condition, so it is cut off here and put back before
    // the closing bracket: " WHERE x = ? GROUP BY y" becomes " WHERE x = ? AND
    // pcx.characteristic_key = o.key_id GROUP BY y". Without one, groupAt is npos and substr
    // returns the whole text.
    SqlText where{inConditions.mText.substr(0, groupAt), inConditions.mValues};
    const std::string groupBy = groupAt == std::string::npos ? "" : inConditions.mText.substr(groupAt);
    where.mText += (where.IsEmpty() ? " WHERE " : " AND ") + std::string("pcx.characteristic_key = o.key_id");
    // inFrom is pasted right after the join on pi, so it can only hold text that may follow there,
    // such as further joins.
    SqlText query{"SELECT o.name FROM Characteristics o WHERE EXISTS (SELECT 1 FROM Preset_Characteristics pcx "
                  "INNER JOIN Preset_Id pi ON pi.key_id = pcx.preset_key " + inFrom,
                  {}};
    query.Append(where);
    query.mText += groupBy + ") ORDER BY LOWER(o.name) ASC";
    return query;
}

EditableSmartFilledComponent::EditableSmartFilledComponent(const std::string& inName, const SFilledComponentData& inData,
                                                           PresetBrowserController& inController)
    : SmartFilledComponent(inName, inData, inController)
{
    mExclusiveClicks = false;
}

EditableSmartFilledComponent* EditableSmartFilledComponent::Create(rapidxml::xml_node<char>* inNode,
                                                                   const std::string& inTitle,
                                                                   DeclarativeUI::SShared& inShared)
{
    PresetBrowserController& controller = ControllerOf(inShared, inTitle);
    auto* panel = new EditableSmartFilledComponent(inTitle, ReadData(inNode, inShared), controller);
    panel->SetEditWidth(ReadEditWidth(inNode));
    return panel;
}

int EditableSmartFilledComponent::ReadEditWidth(rapidxml::xml_node<char>* inNode)
{
    const auto* attribute = xml_tools::FindAttribute(inNode, "edit-width");
    if (!attribute)
        return kDefaultEditWidth;
    return widgetattributes::GetWholeNumber(attribute, std::string(kXmlType) + " edit-width");
}

void EditableSmartFilledComponent::AppendAddItem()
{
    // The index below relies on SetItemCount having raised mUsedCount: after a fill with three
    // names the count becomes 4 and index 3 reads " + ".
    SetItemCount(mUsedCount + 1);
    SetItemText(static_cast<int>(mUsedCount) - 1, GetAddItemText());
}

// Expects the add item to be last already, since its slot is reused for the name. With three names
// and the add item, the count goes from 4 to 5, index 3 takes inName and index 4 becomes the new
// add item.
void EditableSmartFilledComponent::AddItem(const std::string& inName)
{
    mAvailable.insert(inName);
    mSelected.insert(inName);
    SetItemCount(mUsedCount + 1);
    SetItemText(static_cast<int>(mUsedCount) - 2, inName);
    SetItemText(static_cast<int>(mUsedCount) - 1, GetAddItemText());
    RecordChange(inName, true);
}

void EditableSmartFilledComponent::onSmartComponentStateChanged(DeclarativeUI::SmartComponent* inComponent)
{
    widgetlog::Guarded(getName().toStdString(), "onSmartComponentStateChanged", [&] {
        auto* item = dynamic_cast<EditableButton*>(inComponent);
        // Only the last item in use matters here. mStyling filters out changes that arrive while
        // the panel styles its items, and the zero check keeps the index from becoming -1.
        if (!item || mStyling || mUsedCount == 0 || item != GetItem(static_cast<int>(mUsedCount) - 1))
            return;
        if (item->GetToggleState())
        {
            item->SetWidth(mEditWidth);
            RefreshLayout();
            return;
        }
        const std::string text = item->GetText();
        if (text == GetAddItemText())
        {
            RefreshLayout();
            return;
        }
        if (text.empty())
        {
            item->SetText(GetAddItemText());
            RefreshLayout();
            return;
        }
        AddItem(text);
        RefreshLayout();
        Emit<void()>("NewComponentAdded");
    });
}

SmartFilledIcon* SmartFilledIcon::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                         DeclarativeUI::SShared& inShared)
{
    PresetBrowserController& controller = ControllerOf(inShared, inTitle);
    return new SmartFilledIcon(inTitle, ReadData(inNode, inShared), controller);
}

void SmartFilledIcon::OnItemStyled(FilterItem& inItem, const std::string& inName, bool, bool)
{
    if (inName == inItem.GetBackgroundImage())
        return;
    // The error_code overload makes a failed file check count as no file instead of throwing, and
    // the old image is then removed.
    std::error_code error;
    if (!inName.empty() && std::filesystem::exists(inName, error))
        inItem.SetBackgroundImage(inName);
    else
        inItem.RemoveImage(kBackgroundImageKey);
}

SmartFilledBank* SmartFilledBank::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                         DeclarativeUI::SShared& inShared)
{
    PresetBrowserController& controller = ControllerOf(inShared, inTitle);
    return new SmartFilledBank(inTitle, ReadData(inNode, inShared), controller);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
