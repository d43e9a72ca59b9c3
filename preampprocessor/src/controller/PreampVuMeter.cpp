/*
 * Turns a "preampvumeter" XML node into a PreampVuMeter, taking text constants and the parameter
 * controller generator from the builder's shared state.
 */
#include "preampprocessor/src/controller/PreampVuMeter.h"

#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

#include <memory>
#include <string>

namespace Corvane {
namespace Preamp {

JuceCorvaneLib::DeclarativeUI::SmartComponent* CreatePreampVuMeter(rapidxml::xml_node<char>* inNode,
                                                                    JuceCorvaneLib::DeclarativeUI::SShared& ioShared)
{
    const auto* titleAttribute = xml_tools::FindAttribute(inNode, "title");
    // Checked before the element name, so a node of another name without a title throws instead of
    // answering null.
    xml_tools::ThrowIfAttributeMissing(titleAttribute, "PreampUIBuilder", 52, "title", std::string());
    // Lengths are passed because rapidxml strings need not be null-terminated.
    const std::string title = xml_tools::ReplaceConstants(
        std::string(titleAttribute->value(), titleAttribute->value_size()), ioShared.mStringConstants);
    if (std::string(inNode->name(), inNode->name_size()) != "preampvumeter")
        return nullptr;
    JuceCorvaneLib::AngularVuMeterAttributes attributes{};
    JuceCorvaneLib::AngularVuMeter::ReadAttributes(inNode, title, ioShared, attributes);
    // The raw pointer is handed to the caller; nothing here keeps or deletes it.
    return new PreampVuMeter(title, ioShared.mParamControllerGenerator, attributes);
}

} // namespace Preamp
} // namespace Corvane
