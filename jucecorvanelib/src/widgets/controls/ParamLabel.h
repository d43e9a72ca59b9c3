/*
 * Declares a text label bound to a single parameter, along with the attributes that Create reads
 * for it and hands to the constructor.
 */
#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

struct ParamLabelAttribute
{
    std::string mUnit;
    // The number shown at parameter value 0; mMaxValue is the one shown at 1. The minimum may be
    // the larger of the two, in which case the label counts down.
    std::int32_t mMinValue = 0;
    std::int32_t mMaxValue = 0;
};

// One parameter's value scaled to a whole-number range, then a blank and a unit, as text.
class ParamLabel : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    ParamLabel(const std::string& inTitle, const ParamLabelAttribute& inAttributes,
               DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId);
    ~ParamLabel() override;

    // "param-label".
    static ParamLabel* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                              DeclarativeUI::SShared& inShared);
    static ParamLabelAttribute ReadAttributes(const rapidxml::xml_node<char>* inNode,
                                              const DeclarativeUI::SShared& inShared);

    // The id is not looked at: each call rebuilds the text from mParamId's current value.
    void ParameterChanged(std::uint32_t inParamId) override;

private:
    std::uint32_t mParamId;
    std::string mUnit;
    std::int32_t mMinValue;
    std::int32_t mMaxValue;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
