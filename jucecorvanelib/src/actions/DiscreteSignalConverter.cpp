/*
 * Maps an index to an entry of a fixed table and emits that entry on the one signal that fits the
 * table's type. Both Create functions read the table through GetTypeAndChildrenInfo, and a child's
 * place in the document is its index. The parameter variant adds the way from a normalised
 * parameter value to an item index and back, then uses the same Convert. Signals and slots are
 * registered by name in the constructors, and the connect functions rely on exactly those names.
 */
#include "jucecorvanelib/src/actions/DiscreteSignalConverter.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"

#include <algorithm>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

constexpr const char* kUnit = "src/actions/DiscreteSignalConverter";
constexpr const char* kSignalElement = "discrete_signal_converter";
constexpr const char* kParamElement = "discrete_param_converter";

using XmlNode = rapidxml::xml_node<char>;
using XmlAttribute = rapidxml::xml_attribute<char>;

// The check must come before the attribute is dereferenced. The size is passed along because
// rapidxml values need not be zero-terminated.
std::string Required(const XmlNode* inNode, const char* inName)
{
    const XmlAttribute* attribute = xml_tools::FindAttribute(inNode, inName);
    xml_tools::ThrowIfAttributeMissing(attribute, kUnit, __LINE__, inName, std::string());
    return std::string(attribute->value(), attribute->value_size());
}

} // namespace

// The type is read first, since it decides which attributes each child must carry. outChildren is
// emptied at the start, so a throw midway leaves a partial table that callers must not use.
void DiscreteSignalConverter::GetTypeAndChildrenInfo(const XmlNode* inNode, const DeclarativeUI::SShared& inShared,
                                                     EType& outType, std::vector<SChildInfo>& outChildren,
                                                     const std::string& inElement)
{
    outChildren.clear();
    const std::string type = Required(inNode, "type");
    static const std::pair<const char*, EType> kTypes[] = {
        {"string", kString}, {"color", kColor}, {"int", kInt}, {"string_int", kStringInt}};
    const auto found = std::find_if(std::begin(kTypes), std::end(kTypes),
                                    [&type](const auto& inEntry) { return type == inEntry.first; });
    if (found == std::end(kTypes))
        throw CException("[" + inElement + "] Unknown type " + type, kUnit, __LINE__);
    outType = found->second;
    for (const XmlNode* child = inNode->first_node(); child; child = child->next_sibling())
    {
        // Comments and text between the elements are passed over, so they don't shift the indices.
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string name(child->name(), child->name_size());
        if (name != "child")
            throw CException("[" + inElement + "] Unknown node " + name, kUnit, __LINE__);
        // Fields that the type doesn't use keep their defaults: empty strings and 0.
        SChildInfo info;
        if (outType == kString || outType == kStringInt)
            info.mString = Required(child, "string");
        if (outType == kColor)
        {
            // Constants are replaced before the check, so a child may name a constant. The parsed
            // colour is dropped; the table keeps the text, which is what "ColorChanged" sends.
            info.mColor = xml_tools::ReplaceConstants(Required(child, "color"), inShared.mStringConstants);
            AColour::ColourFromHexARGB(info.mColor); // refuses what is not a hexadecimal number
        }
        // Text that is no number, or is out of range for an int, leaves as a standard library
        // exception, not as a CException.
        if (outType == kInt || outType == kStringInt)
            info.mInt = std::stoi(Required(child, "int"));
        outChildren.push_back(std::move(info));
    }
}

// The table is read before anything is allocated, so a faulty description throws with nothing to
// free. The caller owns the result.
DiscreteSignalConverter* DiscreteSignalConverter::Create(const XmlNode* inNode, const std::string& inTitle,
                                                         DeclarativeUI::SShared& inShared)
{
    EType type = kString;
    std::vector<SChildInfo> children;
    GetTypeAndChildrenInfo(inNode, inShared, type, children, kSignalElement);
    return new DiscreteSignalConverter(inTitle, type, std::move(children));
}

// All four signals exist whatever the type, but Convert fires only the one for mType. A receiver
// connected to another of them gets nothing.
DiscreteSignalConverter::DiscreteSignalConverter(const std::string& inTitle, EType inType,
                                                 std::vector<SChildInfo> inChildren)
    : ISmartComponentListener(inTitle), mType(inType), mChildren(std::move(inChildren))
{
    mStringIntChanged = RegisterSignal<void(const std::string&, int)>("StringIntChanged");
    mStringChanged = RegisterSignal<void(const std::string&)>("StringChanged");
    mColorChanged = RegisterSignal<void(const std::string&)>("ColorChanged");
    mIntChanged = RegisterSignal<void(int)>("IntChanged");
    RegisterSlot<void(int)>("Convert", [this](int inIndex) { Convert(inIndex); });
}

void DiscreteSignalConverter::Convert(int inIndex)
{
    // A table of 3 entries accepts 0 to 2. The size is cast to int so that a negative index is
    // compared as signed.
    if (inIndex < 0 || inIndex >= static_cast<int>(mChildren.size()))
        return;
    const SChildInfo& entry = mChildren[static_cast<std::size_t>(inIndex)];
    switch (mType)
    {
        case kString:
            (*mStringChanged)(entry.mString);
            break;
        case kColor:
            (*mColorChanged)(entry.mColor);
            break;
        case kInt:
            (*mIntChanged)(entry.mInt);
            break;
        case kStringInt:
            (*mStringIntChanged)(entry.mString, entry.mInt);
            break;
    }
}

// Must stay in step with the switch in Convert: a new type needs a case in both, or the output
// slot would be connected to a signal that never fires.
std::string DiscreteSignalConverter::GetSignalName() const
{
    switch (mType)
    {
        case kString:
            return "StringChanged";
        case kColor:
            return "ColorChanged";
        case kInt:
            return "IntChanged";
        case kStringInt:
            return "StringIntChanged";
    }
    // Reached only when mType holds none of the four enumerators.
    throw CException("[" + std::string(kSignalElement) + "] Unknown type ", kUnit, __LINE__);
}

bool DiscreteSignalConverter::ConnectInputSignal(DeclarativeUI::Signals& inSource, const std::string& inSignalName)
{
    return DeclarativeUI::SignalConnector(inSource, *this).Connect(inSignalName, "Convert");
}

// The signal is chosen by the table's type, so the destination slot must take that signal's
// arguments, for example a string and an int for kStringInt.
bool DiscreteSignalConverter::ConnectOutputSlot(DeclarativeUI::Slots& inDestination, const std::string& inSlotName)
{
    return DeclarativeUI::SignalConnector(*this, inDestination).Connect(GetSignalName(), inSlotName);
}

// Reads the same table as the signal converter, plus the parameter. The unique_ptr frees the
// converter if reading the last attribute throws; after release the caller owns it.
DiscreteParamConverter* DiscreteParamConverter::Create(const XmlNode* inNode, const std::string& inTitle,
                                                       DeclarativeUI::SShared& inShared)
{
    const DeclarativeUI::ParametersAttributes parameters(inNode, inTitle, inShared);
    EType type = kString;
    std::vector<SChildInfo> children;
    GetTypeAndChildrenInfo(inNode, inShared, type, children, kParamElement);
    auto converter = std::make_unique<DiscreteParamConverter>(inTitle, inShared.mParamControllerGenerator,
                                                              parameters.mParamId, type, std::move(children));
    // The switch is on when the attribute is missing.
    converter->SetSignalOnParamChanged(DeclarativeUI::UIBuilderUtils::GetBoolAttribute(
        "signal_on_param_changed", inNode, nullptr, true, inShared.mConstants));
    return converter.release();
}

DiscreteParamConverter::DiscreteParamConverter(const std::string& inTitle,
                                               DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                               std::uint32_t inParamId, EType inType,
                                               std::vector<SChildInfo> inChildren)
    : IViewControlled(inGenerator, inParamId, nullptr), DiscreteSignalConverter(inTitle, inType, std::move(inChildren))
{
    // The parameter must be known to be discrete before its items are counted and used as table
    // indices.
    CheckParamIsDiscrete(inParamId);
    const int count = GetParamNbDiscreteValues(inParamId);
    // Without a table an int converter sends the item's index.
    if (mType == kInt && mChildren.empty())
        for (int item = 0; item < count; ++item)
            mChildren.push_back(SChildInfo{{}, {}, item});
    // Has to follow the filling above, so that an int converter written without a table is checked
    // with its generated entries. For 3 items these are 0, 1 and 2.
    CheckParamDiscreteValues(inParamId, static_cast<int>(mChildren.size()));
    RegisterSlot<void(int)>("SetParamValue", [this](int inIndex) { SetParamItem(inIndex); });
    // One slot without arguments for each item, so a signal that carries no index can still select
    // one. Three items give "SetParamValue_0" to "SetParamValue_2". The item is captured by value
    // because the loop variable is gone when the slot runs.
    for (int item = 0; item < GetParamNbDiscreteValues(inParamId); ++item)
        RegisterSlot<void()>("SetParamValue_" + std::to_string(item), [this, item] { SetParamItem(item); });
    RegisterSlot<void()>("ConvertAndSignalParam", [this] { ConvertAndSignalParam(); });
}

// Spreads the items evenly over 0 to 1: index 3 of 5 gives 3 / 4 = 0.75, and index 7 gives 1.75,
// which is clamped to 1. A single item gets 0 instead of a division by zero.
void DiscreteParamConverter::SetParamItem(int inIndex)
{
    const int count = GetParamNbDiscreteValues(GetParamIdFromIdx(0));
    const float value = count - 1 == 0 ? 0.0f : static_cast<float>(inIndex) / static_cast<float>(count - 1);
    // An index outside the items must not write a value outside the parameter's range.
    SetAllValues(true, std::clamp(value, 0.0f, 1.0f));
}

// Sends the parameter's current item whether or not signalling on changes is enabled, since the
// switch is tested only in UpdateViewFromModel.
void DiscreteParamConverter::ConvertAndSignalParam()
{
    const std::uint32_t id = GetParamIdFromIdx(0);
    const int count = GetParamNbDiscreteValues(id);
    int item = 0;
    if (count > 0)
    {
        const float value = GetParameterController(id)->GetValue();
        // Undoes the mapping of SetParamItem by truncation. With 5 items, 0.75 gives 3.75 and so
        // item 3; the value 1 gives 5, which the clamp turns into item 4.
        item = std::clamp(static_cast<int>(value * static_cast<float>(count)), 0, count - 1);
    }
    Convert(item);
}

// The id can be ignored because the converter is built on a single parameter.
void DiscreteParamConverter::UpdateViewFromModel(std::uint32_t)
{
    if (mSignalOnParamChanged)
        ConvertAndSignalParam();
}

// Sends the starting item to the receivers without waiting for a change. Going through
// UpdateViewFromModel keeps it subject to the same switch.
void DiscreteParamConverter::InitAfterAllGUILoaded()
{
    UpdateViewFromModel(GetParamIdFromIdx(0));
}

} // namespace JuceCorvaneLib
} // namespace Corvane
