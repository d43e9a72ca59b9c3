/*
 * Gives a slider's travel zones that map stretches of position to stretches of value, so that a
 * zone with a single value holds the slider there while the position moves on. SetAttributes
 * reads, checks and sorts the zones. ApplyDelta turns the current value back into a position,
 * moves it, and converts the result through the zone it lands in. GetTooltipText finds the zone
 * the same way and fills in that zone's text. The later steps rely on the sorted zone list.
 */
#include "jucecorvanelib/src/widgets/sliders/families/Magnetic.h"

#include "basictools/CException.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/ExpressionEvaluator.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/widgets/sliders/SliderComposerImpl.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

// The start belongs to the zone and the end does not, so of two adjoining zones only the second
// holds the shared point. The equality test lets a zone with from == to cover its single position.
template <typename Zone>
bool CoversPosition(const Zone& inZone, float inPosition)
{
    return inPosition == inZone.from || (inZone.from < inPosition && inPosition < inZone.to);
}

// The same rule on the value side, where a single-value zone covers exactly that value.
template <typename Zone>
bool CoversValue(const Zone& inZone, float inValue)
{
    return inValue == inZone.valFrom || (inZone.valFrom < inValue && inValue < inZone.valTo);
}

template <typename Zone>
float ValueAt(const Zone& inZone, float inPosition)
{
    // Both cases have one value to give; returning early also avoids dividing by zero for a zone
    // without width.
    if (inZone.from == inZone.to || inZone.valFrom == inZone.valTo)
        return inZone.valFrom;
    // Linear between the ends: with positions 0.2 to 0.4 and values 0.5 to 0.7, position 0.3 gives
    // 0.6.
    return inZone.valFrom + (inZone.valTo - inZone.valFrom) * (inPosition - inZone.from) / (inZone.to - inZone.from);
}

// Also for a value the zone does not hold: the position then lies outside the zone.
template <typename Zone>
float PositionOf(const Zone& inZone, float inValue)
{
    if (inZone.from == inZone.to)
        return inZone.from;
    // Every position in such a zone has the same value, so there is no inverse; the middle leaves
    // equal travel to either side.
    if (inZone.valFrom == inZone.valTo)
        return (inZone.from + inZone.to) * 0.5f;
    return inZone.from + (inZone.to - inZone.from) * (inValue - inZone.valFrom) / (inZone.valTo - inZone.valFrom);
}

} // namespace

template <typename Self>
void WithMagnetism<Self>::SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                        const DeclarativeUI::SShared& inShared,
                                        const DeclarativeUI::ParametersAttributes&)
{
    namespace ub = DeclarativeUI::UIBuilderUtils;
    namespace names = SliderNames;
    // The zone tooltips fall back to the standard text themselves: it must not come twice.
    this->GetSlider().mShowStandardTooltip = false;
    const std::string context = names::kErrMagnetismZoneContext + inName + ")";
    const auto number = [&](const rapidxml::xml_node<char>* inZone, const char* inAttribute) {
        return static_cast<float>(
            ub::GetMandatoryNumberAttribute(inAttribute, inZone, nullptr, inShared.mConstants, context, ub::kMaxFloat));
    };
    std::vector<SZone> zones;
    for (const auto* zone = inNode->first_node(names::kZone); zone; zone = zone->next_sibling(names::kZone))
    {
        SZone read{number(zone, names::kZoneFrom), number(zone, names::kZoneTo), 0.0f, 0.0f, {}};
        // The single-value attribute wins over the pair. The sentinel stands for its absence, and
        // only then do both ends of the pair become mandatory.
        const float val = static_cast<float>(ub::GetNumberAttribute(names::kZoneVal, zone, nullptr, inShared.mConstants,
                                                                    names::kNoZoneValue, ub::kMaxFloat));
        if (val != names::kNoZoneValue)
        {
            read.valFrom = val;
            read.valTo = val;
        }
        else
        {
            read.valFrom = number(zone, names::kZoneValFrom);
            read.valTo = number(zone, names::kZoneValTo);
        }
        // One position cannot yield two different values.
        if (read.from == read.to && read.valFrom != read.valTo)
            throw CException("(" + inName + names::kErrMagnetismPunctual, __FILE__, __LINE__);
        if (read.from > read.to)
            throw CException("(" + inName + names::kErrMagnetismOrder, __FILE__, __LINE__);
        read.tooltip = ub::GetStringAttribute(names::kZoneTooltip, zone, nullptr, "", inShared.mStringConstants);
        zones.push_back(std::move(read));
    }
    // At equal starts the shorter zone comes first. A zone at 0.5 only thus precedes one from 0.5
    // to 0.8 and wins at exactly 0.5, while the longer one takes over beyond it.
    std::sort(zones.begin(), zones.end(), [](const SZone& inA, const SZone& inB) {
        return inA.from < inB.from || (inA.from == inB.from && inA.to < inB.to);
    });
    // Replaced only once every zone has passed its checks; an exception above leaves the former
    // list in place.
    mZones = std::move(zones);
}

// Returns null only when there are no zones; otherwise a value in a gap gets the nearest zone. The
// pointer refers into mZones and is valid until that list is replaced.
template <typename Self>
const typename WithMagnetism<Self>::SZone* WithMagnetism<Self>::FindZoneOfValue(float inValue) const
{
    if (mZones.empty())
        return nullptr;
    for (const SZone& zone : mZones)
        if (CoversValue(zone, inValue))
            return &zone;
    // No zone holds the value. The walk assumes that values rise with position. With zones of
    // values 0 to 0.3 and 0.5 to 1, a value of 0.35 goes to the first and 0.45 to the second; a
    // tie goes to the lower one.
    const SZone* previous = nullptr;
    for (const SZone& zone : mZones)
    {
        if (zone.valFrom < inValue)
        {
            previous = &zone;
            continue;
        }
        if (!previous || std::fabs(inValue - previous->valTo) > std::fabs(zone.valFrom - inValue))
            return &zone;
    }
    return previous;
}

template <typename Self>
float WithMagnetism<Self>::ApplyDelta(std::uint32_t, float inValue, float inDelta)
{
    const SZone* start = FindZoneOfValue(inValue);
    if (!start)
        return inValue + inDelta;
    // Take positions 0 to 0.4 for values 0 to 0.5, then 0.4 to 0.6 for 0.5 alone. Value 0.25 is
    // position 0.2; a delta of 0.3 leads to 0.5, inside the second zone, so the result is 0.5.
    const float position = PositionOf(*start, inValue) + inDelta;
    for (const SZone& zone : mZones)
        if (CoversPosition(zone, position))
            return ValueAt(zone, position);
    // Where no zone applies, position and value are the same number. Nothing is clamped here.
    return position;
}

template <typename Self>
std::string WithMagnetism<Self>::GetTooltipText()
{
    Self& slider = this->GetSlider();
    // The standard text: that of the parameter binding, never the composed one.
    const auto standard = [&slider] { return static_cast<ISlider&>(slider).ISlider::GetTooltipText(); };
    const float value = slider.GetValue();
    const SZone* zone = FindZoneOfValue(value);
    if (!zone || zone->tooltip.empty())
        return standard();
    // Share of the zone already passed: value 0.3 between 0.2 and 0.6 gives 0.25. It can leave the
    // range 0 to 1 when the zone is only the nearest one.
    const float place = zone->valFrom == zone->valTo ? 1.0f : (value - zone->valFrom) / (zone->valTo - zone->valFrom);
    const std::map<std::string, double> variables{{SliderNames::kZoneVarValue, value},
                                                  {SliderNames::kZoneVarPlace, place}};
    // Works on a copy, so the zone keeps its expressions for the next call.
    std::string text = zone->tooltip;
    try
    {
        std::size_t open = text.find('{');
        std::size_t close = open == std::string::npos ? open : text.find('}', open);
        while (open != std::string::npos && close != std::string::npos)
        {
            DeclarativeUI::ExpressionEvaluator evaluator(text.substr(open + 1, close - open - 1));
            const std::string number =
                slider.FormatValue(static_cast<float>(evaluator.evaluate(variables)), slider.GetCurrentParamId());
            text.replace(open, close - open + 1, number);
            // Resumes after the inserted number, so its own text is never evaluated. An opening
            // brace without a closing one ends the loop and stays in the text.
            open = text.find('{', open + number.size());
            close = open == std::string::npos ? open : text.find('}', open);
        }
    }
    catch (...)
    {
        // Whatever the evaluator or the formatting throws, the slider keeps its standard tooltip.
        CLog::getInstance()->buildLog("gui", kLogError, slider.getName().toStdString(),
                                      SliderNames::kLogZoneTooltipFailed, zone->tooltip);
        return standard();
    }
    return slider.GetDisplayName(-1) + ": " + text;
}

// The bodies of WithMagnetism are in this file, so each view has to be instantiated here.
template class WithMagnetism<MagneticISlider>;
template class SliderComposer<MagneticISlider, ISlider, WithMagnetism>;
template class WithMagnetism<MagneticSoftBar>;
template class SliderComposer<MagneticSoftBar, SoftBar, WithMagnetism>;
template class WithMagnetism<MagneticSoftKnob>;
template class SliderComposer<MagneticSoftKnob, SoftKnob, WithMagnetism>;
template class WithMagnetism<MagneticImageSlider>;
template class SliderComposer<MagneticImageSlider, ImageSlider, WithMagnetism>;
template class WithMagnetism<MagneticTextSlider>;
template class SliderComposer<MagneticTextSlider, TextSlider, WithMagnetism>;
template class WithMagnetism<MagneticImageTextSlider>;
template class SliderComposer<MagneticImageTextSlider, ImageTextSlider, WithMagnetism>;

MagneticISlider::~MagneticISlider() = default;
MagneticSoftBar::~MagneticSoftBar() = default;
MagneticSoftKnob::~MagneticSoftKnob() = default;
MagneticImageSlider::~MagneticImageSlider() = default;
MagneticTextSlider::~MagneticTextSlider() = default;
MagneticImageTextSlider::~MagneticImageTextSlider() = default;

} // namespace JuceCorvaneLib
} // namespace Corvane
