/*
 * Turns a value mapping and a step into a list of tick positions and label values, and paints that
 * list as a ruler. Create reads the attributes and picks the mapping; InitAfterBuild makes a
 * layout and records the built size; resizes and the setters then run ComputeGraduations again.
 * Draw takes its positions from the stored list, so a new padding, step or mapping range moves the
 * ticks through a new layout. ScaleFactor is shared by layout and drawing, which both measure
 * against the size recorded at build.
 */
#include "jucecorvanelib/src/widgets/displays/GraduationComponent.h"

#include "basictools/CException.h"
#include "basictools/NumberText.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ExpressionEvaluator.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"
#include "jucecorvanelib/src/widgets/general/Slider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;

namespace {

void CheckStep(const std::string& inName, float inStep)
{
    // NaN is refused as well, because the comparison with 0 is false for it and the negation turns
    // that into a refusal. Infinity passes the first test and needs the second.
    if (!(inStep > 0.0f) || !std::isfinite(inStep))
        throw CException("Graduation component " + inName + ": graduation-step must be greater than 0.", __FILE__,
                         __LINE__);
}

// The element's own attribute as an expression over the constants, at most inMax either way.
double Evaluate(const rapidxml::xml_node<char>* inNode, const char* inName, double inMax,
                const DeclarativeUI::SShared& inShared)
{
    return DeclarativeUI::UIBuilderUtils::GetNumberAttribute(inName, inNode, nullptr, inShared.mConstants, 0.0, inMax);
}

} // namespace

// Stores its arguments and lays nothing out: the list stays empty until InitAfterBuild, a resize
// or a setter runs the layout.
GraduationComponent::GraduationComponent(const std::string& inName, int inMargin,
                                         const MappingTools::Mapping& inMapping, float inGraduationStep,
                                         int inStyle, float inFactor, int inMinDistance)
    : SmartComponent(inName),
      mPadding(inMargin),
      mMapping(inMapping),
      mGraduationStep(inGraduationStep),
      mStyle(inStyle),
      mFactor(inFactor),
      mMinDistance(inMinDistance)
{
    CheckStep(inName, inGraduationStep);
}

// The mapping comes from the parameter when one is named, from the mapping attributes when one of
// those is present, and is linear from 0 to 1 otherwise. The component is returned as a bare
// pointer, so the caller takes ownership.
GraduationComponent* GraduationComponent::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                                 DeclarativeUI::SShared& ioShared)
{
    namespace Utils = DeclarativeUI::UIBuilderUtils;
    const Utils::XmlNode* style = Utils::GetNodeStyle(inNode, ioShared);
    auto find = [&](const char* inName) { return Utils::GetAttribute(inName, inNode, style); };
    // A value refused names the element and the attribute.
    auto named = [&](const char* inName, auto inRead) {
        try
        {
            return inRead();
        }
        catch (const std::exception& inError)
        {
            throw CException("graduation " + inTitle + ": attribute " + inName + ": " + inError.what(), __FILE__,
                             __LINE__);
        }
    };
    auto toInt = [&](const char* inName, int inDefault) {
        const auto* attribute = find(inName);
        // The fraction is cut off towards zero before the conversion: 7.9 gives 7 and -7.9 gives
        // -7.
        return attribute ? named(inName, [&] { return Utils::ToInt(std::trunc(Evaluate(inNode, inName, Utils::kMaxInt, ioShared)), inName); })
                         : inDefault;
    };
    // Twice the padding, scaled, comes off the length.
    auto toExtent = [&](const char* inName, int inDefault) {
        const int value = toInt(inName, inDefault);
        // Compared in double because the absolute value of the smallest int does not fit an int.
        if (std::abs(static_cast<double>(value)) > Utils::kMaxExtent)
            throw CException("graduation " + inTitle + ": attribute " + inName + ": " + std::to_string(value) +
                                 " pixels (at most " + std::to_string(static_cast<int>(Utils::kMaxExtent)) + ")",
                             __FILE__, __LINE__);
        return value;
    };
    auto toFloat = [&](const char* inName, float inDefault) {
        const auto* attribute = find(inName);
        return attribute ? named(inName, [&] { return static_cast<float>(Evaluate(inNode, inName, Utils::kMaxFloat, ioShared)); }) : inDefault;
    };

    const int padding = toExtent(Names::kPadding, 0);
    MappingTools::Mapping mapping("linear", -1, 0.0f, 1.0f);
    const auto* param = xml_tools::FindAttribute(inNode, Names::kParam);
    if (param)
    {
        // The builder's resolver, with its decimal-id fallback and the "internal" flag.
        const std::uint32_t id =
            DeclarativeUI::ParametersAttributes::GetParamIdFromNode(inNode, inTitle, Names::kParam, ioShared).mParamId;
        // The controller lives just long enough to hand over its mapping and is destroyed at the
        // end of this block.
        std::unique_ptr<IParameterController> controller(
            ioShared.mParamControllerGenerator->CreateParameterController(id, nullptr, nullptr));
        mapping = controller->GetMapping();
    }
    const auto* type = find(Names::kMappingType);
    const auto* minimum = find(Names::kMappingMin);
    const auto* maximum = find(Names::kMappingMax);
    // One mapping attribute is enough to replace the default, and the others fall back to linear,
    // 0 and 1: a maximum of 10 alone gives linear 0 to 10.
    if (type || minimum || maximum)
    {
        if (param)
            throw CException("Graduation component " + inTitle +
                                 ": can't define mapping-type, mapping-min or mapping-max if param is defined.",
                             __FILE__, __LINE__);
        mapping = MappingTools::Mapping(type ? type->value() : "linear", -1, toFloat(Names::kMappingMin, 0.0f),
                                        toFloat(Names::kMappingMax, 1.0f));
    }
    // Runs after both sources, so a precision given here also overrides the one in a parameter's
    // mapping. -1 leaves the number of decimals to LabelText.
    if (find(Names::kMappingPrecision))
        mapping.mPrecision = mapping.mPrecisionFinetune = toInt(Names::kMappingPrecision, -1);
    const float step = toFloat(Names::kGraduationStep, 0.1f);
    const int minDistance = toInt(Names::kMinDistance, 15);
    const float factor = toFloat(Names::kFactor, 1.0f);
    int styleValue = kBottomToTop;
    if (const auto* styleText = find(Names::kStyle))
    {
        // The index of the name in this table becomes the GraduationStyle value, so the table must
        // keep the order of the enum: the third name selects 2, kLeftToRight.
        const auto& names = Names::kGraduationStyles;
        const auto* found = std::find_if(std::begin(names), std::end(names),
                                         [&](const char* inName) { return std::string(styleText->value()) == inName; });
        if (found == std::end(names))
            throw CException("Graduation component " + inTitle + ": unknown style '" + styleText->value() + "'.",
                             __FILE__, __LINE__);
        styleValue = static_cast<int>(found - std::begin(names));
    }
    return new GraduationComponent(inTitle, padding, mapping, step, styleValue, factor, minDistance);
}

std::string GraduationComponent::LabelText(float inValue, int inPrecision)
{
    // With 2 decimals 3.14159 is scaled to 314.159, rounded to 314 and printed from 3.14.
    int decimals = inPrecision == -1 ? AutomaticDecimals(inValue) : inPrecision;
    decimals = std::clamp(decimals, 0, 30);
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(static_cast<double>(inValue) * scale) / scale;
    // -0.04 with one decimal rounds to -0.0, which would carry its sign into the text.
    if (std::fabs(rounded) < std::numeric_limits<double>::epsilon())
        rounded = 0.0;
    return numbertext::FixedText(rounded, decimals);
}

// Current length over the length at build, along the axis of the scale: built 200 pixels high and
// now 300 gives 1.5. It is 1 while no reference is recorded and also at a current length of 0, so
// the result is never 0.
float GraduationComponent::ScaleFactor() const
{
    const int reference = IsVertical() ? mRefHeight : mRefWidth;
    if (reference == 0)
        return 1.0f;
    const float factor = static_cast<float>(IsVertical() ? getHeight() : getWidth()) / static_cast<float>(reference);
    return factor == 0.0f ? 1.0f : factor;
}

// Fills the list from the low end of the mapping to the high end; the distance tests below rely on
// that order. Bottom to top, 200 pixels high, padding 10 and scale 1: usable is 180, the low end
// sits at 190 and the high end at 10, and a value normalised to 0.25 lands at 190 - 45 = 145.
void GraduationComponent::ComputeGraduations()
{
    mGraduations.clear();
    const float s = ScaleFactor();
    const int length = IsVertical() ? getHeight() : getWidth();
    const int usable = length - static_cast<int>(2.0f * static_cast<float>(mPadding) * s);
    const int nearEnd = static_cast<int>(static_cast<float>(mPadding) * s);
    const int farEnd = usable + nearEnd;
    const bool forward = mStyle == kTopToBottom || mStyle == kLeftToRight;
    const int minPos = forward ? nearEnd : farEnd;
    const int maxPos = forward ? farEnd : nearEnd;

    const float vLow = mMapping.NormalizedToValue(0.0f);
    const float vHigh = mMapping.NormalizedToValue(1.0f);
    const float lowest = std::min(vLow, vHigh);
    const float highest = std::max(vLow, vHigh);
    // A mapping that falls from vLow to vHigh is walked with a negative step, so the walk still
    // goes from normalised 0 towards 1. lowest and highest keep the loop's range test independent
    // of that direction.
    const float step = vLow <= vHigh ? mGraduationStep : -mGraduationStep;

    mGraduations.push_back({minPos, mFactor * vLow});
    // The cast truncates towards zero, so this multiple may lie before the start of the range.
    // From -12 upwards with step 5 it is -10, which is used; from 3 it is 0, so the walk begins at
    // 5.
    const float first = static_cast<float>(static_cast<int>(vLow / step)) * step;
    float tick = mMapping.ValueToNormalized(first) > 0.0f ? first : first + step;
    // Both ends are excluded because they have entries of their own. The count also ends the walk
    // when the step is so small next to tick that the float addition no longer changes it.
    for (int count = 0; lowest < tick && tick < highest && count < kMaxTicks; ++count, tick += step)
    {
        const int offset = static_cast<int>(mMapping.ValueToNormalized(tick) * static_cast<float>(usable));
        const int pos = forward ? minPos + offset : minPos - offset;
        // Measured from the last tick kept, not from the last candidate: candidates 9 pixels apart
        // with a minimum of 15 keep every second one.
        if (std::abs(mGraduations.back().mPosition - pos) <= mMinDistance)
            continue;
        mGraduations.push_back({pos, mFactor * tick});
    }
    // The last inner tick gives way to the high end. The size test protects the low end's entry,
    // so the finished list holds at least two.
    if (mGraduations.size() >= 2 && std::abs(mGraduations.back().mPosition - maxPos) < mMinDistance)
        mGraduations.pop_back();
    mGraduations.push_back({maxPos, mFactor * vHigh});
}

void GraduationComponent::InitAfterBuild()
{
    // On the first call the references are still 0, so this layout runs at scale 1. The size
    // recorded next is the one later sizes are compared with.
    ComputeGraduations();
    mRefHeight = getHeight();
    mRefWidth = getWidth();
    SmartComponent::InitAfterBuild();
}

void GraduationComponent::OnResized()
{
    SmartComponent::OnResized();
    ComputeGraduations();
}

void GraduationComponent::SetPadding(int inPadding)
{
    mPadding = inPadding;
    ComputeGraduations();
}

void GraduationComponent::SetMapping(const MappingTools::Mapping& inMapping)
{
    mMapping = inMapping;
    ComputeGraduations();
}

void GraduationComponent::SetGraduationStep(float inStep)
{
    // Checked before the assignment, so a refused step leaves the old one and its layout in place.
    CheckStep(getName().toStdString(), inStep);
    mGraduationStep = inStep;
    ComputeGraduations();
}

void GraduationComponent::SetStyle(int inStyle)
{
    // A change between vertical and horizontal also switches the side length and the reference
    // that ScaleFactor compares.
    mStyle = inStyle;
    ComputeGraduations();
}

void GraduationComponent::Draw(juce::Graphics& inGraphics)
{
    SmartComponent::Draw(inGraphics);
    inGraphics.setColour(GetTextColour());
    const juce::Justification justification = GetTextJustification();
    const juce::Font font = GetFont();
    const float s = ScaleFactor(); // 1 with a zero reference: never a division by 0
    const bool left = (justification.getFlags() & juce::Justification::left) != 0;
    if (IsVertical())
    {
        inGraphics.setFont(font.withHeight(font.getHeight() * s));
        // Ticks are 8 pixels long at scale 1 and labels keep half a tick of distance: at scale 1.5
        // that makes 12 and 18.
        const int tick = static_cast<int>(8.0f * s);
        const int margin = tick + tick / 2;
        const int labelHeight = static_cast<int>(font.getHeight() * s);
        for (const Graduation& graduation : mGraduations)
        {
            // With left justification the ticks sit on the left edge and the labels to their
            // right; otherwise the ticks sit on the right edge and the label box ends before them.
            inGraphics.drawRect(left ? 0 : getWidth() - tick, graduation.mPosition, tick, 1, 1);
            // Half the font height is taken off to centre the label on its tick: a 14 pixel font
            // at scale 1 and a tick at 100 give a box from 93 to 107.
            inGraphics.drawText(LabelText(graduation.mValue, mMapping.mPrecision), left ? margin : 0,
                                graduation.mPosition - static_cast<int>(font.getHeight() * s * 0.5f),
                                getWidth() - margin, labelHeight, justification, false);
        }
        return;
    }
    inGraphics.setFont(font.withHeight(font.getHeight() * s));
    for (const Graduation& graduation : mGraduations)
    {
        // Horizontal ticks are 2 pixels high at the top edge whatever the scale, and the
        // justification does not move them.
        inGraphics.drawRect(graduation.mPosition, 0, 1, 2, 1);
        const std::string text = LabelText(graduation.mValue, mMapping.mPrecision);
        const int width = font.getStringWidth(text);
        inGraphics.drawText(text, graduation.mPosition - width / 2, 0, width, getHeight(), justification, false);
    }
}

} // namespace JuceCorvaneLib
} // namespace Corvane
