#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

class Combobox;

namespace DeclarativeUI {
struct SShared;
}

// "exclusive_combobox": discrete parameters with the same items, shown by several combo boxes,
// exclude each other's choices: the item a parameter takes is disabled in every listed combo
// box's menu and the item it leaves is enabled again, except the non-exclusive items. Only the
// menus change, never a parameter.
class ExclusiveComboboxValue : public DeclarativeUI::IViewControlled, public DeclarativeUI::ISmartComponentListener
{
public:
    ExclusiveComboboxValue(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                           const std::vector<std::uint32_t>& inParamIds);

    static ExclusiveComboboxValue* Create(const rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                          DeclarativeUI::SShared& inShared);

    void AddCombobox(Combobox* inCombobox);
    void AddNonExclusiveItem(std::int32_t inItem) { mNonExclusiveItems.insert(inItem); }

    void UpdateViewFromModel(std::uint32_t inParamId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;

private:
    std::map<std::uint32_t, std::int32_t> mLastItems;
    std::vector<Combobox*> mComboboxes;
    std::set<std::int32_t> mNonExclusiveItems;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
