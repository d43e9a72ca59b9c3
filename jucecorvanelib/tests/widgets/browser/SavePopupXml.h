/*
 * Puts together the XML of a complete save pop-up, its children stacked from top to bottom inside
 * a 200 by 260 element. Extra attributes and the name of a child to drop let a test turn the valid
 * description into one with a single fault.
 */
#pragma once

// The save pop-up's description with its nine children, for builds that need the real pop-up.
#include "jucecorvanelib/src/widgets/browser/PresetSavePopup.h"

#include <string>

namespace Corvane {
namespace JuceCorvaneLib {
namespace test {

// inLeaveOut names a child the description goes without.
inline std::string SavePopupXml(const std::string& inAttributes = std::string(),
                                const std::string& inLeaveOut = std::string())
{
    using P = PresetSavePopup;
    // Each of the nine children passes through here, so any of them can be left out by its name.
    // The rest keep their fixed positions, and a gap stays where the child was.
    const auto part = [&](const std::string& inName, const std::string& inXml) {
        return inName == inLeaveOut ? std::string() : inXml;
    };
    const auto textbox = [&](const char* inName, int inY) {
        return part(inName, "<textbox title='" + std::string(inName) + "' x='10' y='" + std::to_string(inY) +
                                "' w='180' h='20' editable='1'/>");
    };
    const auto combobox = [&](const char* inName, const char* inType, int inY) {
        // The inner text box and button take their titles from the combobox's own name, with "
        // text" and " button" added. Leaving out the combobox removes them along with it.
        const std::string name(inName);
        return part(name, "<browsercombobox title='" + name + "' item-type='" + inType + "' x='10' y='" +
                              std::to_string(inY) + "' w='180' h='20'><textbox title='" + name +
                              " text' x='0' y='0' w='160' h='20' editable='1'/><button title='" + name +
                              " button' x='160' y='0' w='20' h='20'/></browsercombobox>");
    };
    const auto button = [&](const char* inName, int inX, int inY) {
        return part(inName, "<button title='" + std::string(inName) + "' x='" + std::to_string(inX) + "' y='" +
                                std::to_string(inY) + "' w='60' h='20'/>");
    };
    // The extra attributes go into the opening tag after the position and size, so they must be
    // complete name='value' pairs.
    return "<preset-save-popup title='" + std::string(P::kComponentName) + "' x='50' y='20' w='200' h='260' " +
           inAttributes + ">" + button(P::kTitleButtonName, 10, 0) + textbox(P::kNameEditorName, 25) +
           textbox(P::kAuthorEditorName, 50) + combobox(P::kPackSelectorName, "Packs", 75) +
           combobox(P::kTypeSelectorName, "Types", 100) + textbox(P::kCommentEditorName, 125) +
           part(P::kCharacteristicsName, "<editablesmartfilledcomponent title='" + std::string(P::kCharacteristicsName) +
                                             "' x='10' y='150' w='180' h='60' item-h='20'/>") +
           button(P::kCancelButtonName, 10, 230) + button(P::kOkButtonName, 120, 230) + "</preset-save-popup>";
}

} // namespace test
} // namespace JuceCorvaneLib
} // namespace Corvane
