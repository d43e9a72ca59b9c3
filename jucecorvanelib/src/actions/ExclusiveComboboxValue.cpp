/*
 * Keeps an item that one parameter has taken from being picked again in a group of combo boxes.
 * Create collects the parameters, the combo boxes and the items exempt from the rule. On each
 * parameter change, UpdateViewFromModel frees the parameter's previous item in all the boxes and
 * disables the new one, using the last item remembered for each parameter. The boxes are not owned
 * here; a deleted one is replaced by null in the list.
 */
#include "jucecorvanelib/src/actions/ExclusiveComboboxValue.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/actions/ActionAttributes.h"
#include "jucecorvanelib/src/widgets/general/Combobox.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

constexpr const char* kUnit = "src/actions/ExclusiveComboboxValue";

// The combo box's menu entry of a parameter item (its display order), or -1 when it shows none.
int EntryOf(const Combobox& inCombobox, std::int32_t inItem)
{
    const std::vector<std::int32_t>& entries = inCombobox.GetParamToDisplay();
    // Also catches -1, the "no item yet" mark from the constructor, so a parameter's first update
    // has no old entry to free.
    if (inItem < 0 || static_cast<std::size_t>(inItem) >= entries.size())
        return Combobox::kNoEntry;
    return entries[static_cast<std::size_t>(inItem)];
}

} // namespace

// The combo boxes are looked up by title, so they must exist before this runs. The caller owns the
// returned action.
ExclusiveComboboxValue* ExclusiveComboboxValue::Create(const rapidxml::xml_node<char>* inNode,
                                                       const std::string& inTitle, DeclarativeUI::SShared& inShared)
{
    const DeclarativeUI::ParametersAttributes parameters(inNode, inTitle, inShared);
    auto action =
        std::make_unique<ExclusiveComboboxValue>(inTitle, inShared.mParamControllerGenerator, parameters.mParamIds);
    actions::ForEachChildElement(inNode, [&](const actions::XmlNode& inChild) {
        const std::string name = actions::NodeName(&inChild);
        if (name == "multiple_params")
            return;
        if (name != "combobox")
            throw CException("[ExclusiveComboboxValue] Unknown node " + name, kUnit, __LINE__);
        // The title is taken as written, without constants.
        const std::string title = xml_tools::GetRequiredAttributeValue(&inChild, "title");
        // The cast gives null both for an unknown title and for a component of another kind, so
        // the two end in the same error.
        auto* combobox = dynamic_cast<Combobox*>(actions::FindComponent(inShared, title));
        if (!combobox)
            throw CException("The ExclusiveComboboxValue target component " + title + " has not been found.", kUnit,
                             __LINE__);
        action->AddCombobox(combobox);
    });
    // Pieces between commas read as C integers (an empty one as 0); a trailing comma adds nothing.
    std::istringstream items(actions::GetOptionalText(inNode, "non-excl-values"));
    // For example "0,,3," adds 0, 0 and 3.
    for (std::string piece; std::getline(items, piece, ',');)
        action->AddNonExclusiveItem(std::atoi(piece.c_str()));
    return action.release();
}

ExclusiveComboboxValue::ExclusiveComboboxValue(const std::string& inTitle,
                                               DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                               const std::vector<std::uint32_t>& inParamIds)
    : IViewControlled(inGenerator, inParamIds, nullptr), ISmartComponentListener(inTitle)
{
    // inParamIds must not be empty. The counts must agree because an item index taken from one
    // parameter is applied to all the boxes.
    const int itemCount = GetParamNbDiscreteValues(inParamIds.front());
    for (std::uint32_t id : inParamIds)
    {
        mLastItems[id] = -1;
        if (GetParamNbDiscreteValues(id) != itemCount)
            throw CException("[ExclusiveComboboxValue] Not all the parameters have the same number of items", kUnit,
                             __LINE__);
    }
}

void ExclusiveComboboxValue::AddCombobox(Combobox* inCombobox)
{
    if (!inCombobox)
        return;
    // Listening is what brings in onSmartComponentDeleted, without which the stored pointer would
    // dangle.
    inCombobox->AddListener(this);
    mComboboxes.push_back(inCombobox);
}

void ExclusiveComboboxValue::UpdateViewFromModel(std::uint32_t inParamId)
{
    const float value = GetParameterController(inParamId)->GetValue();
    const int itemCount = GetParamNbDiscreteValues(inParamId);
    // With 4 items, 0.5 gives item 2, and 1 gives 4, clamped to 3. The test for no items keeps
    // clamp from getting an upper bound below its lower one.
    const std::int32_t item =
        itemCount <= 0 ? 0 : std::clamp(static_cast<int>(value * static_cast<float>(itemCount)), 0, itemCount - 1);
    // An exempt item stays selectable everywhere, but is still remembered as the last item.
    const bool disable = mNonExclusiveItems.count(item) == 0;
    std::int32_t& lastItem = mLastItems[inParamId];
    for (Combobox* combobox : mComboboxes)
    {
        if (!combobox)
            continue;
        // The combo box marks menu entries, which its display order may number otherwise.
        combobox->SetItemDisabled(EntryOf(*combobox, lastItem), false);
        // Disabling must come after freeing: when the item hasn't changed, both calls hit the same
        // entry and it has to end up disabled.
        combobox->SetItemDisabled(EntryOf(*combobox, item), disable);
    }
    // Stored only after the loop, as each box still needs the old item.
    lastItem = item;
}

// Nulls the entry instead of erasing it, so the list keeps its size and UpdateViewFromModel skips
// the gap.
void ExclusiveComboboxValue::onSmartComponentDeleted(DeclarativeUI::SmartComponent* inComponent)
{
    // Compared as components: the combo box part is already gone when its base reports.
    std::replace_if(
        mComboboxes.begin(), mComboboxes.end(),
        [inComponent](Combobox* inCombobox) { return static_cast<DeclarativeUI::SmartComponent*>(inCombobox) == inComponent; },
        nullptr);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
