#include "jucecorvanelib/src/widgets/controls/HoverableSlider.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"
#include "jucecorvanelib/src/widgets/general/Tooltip.h"

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;
namespace ub = DeclarativeUI::UIBuilderUtils;

HoverableSlider::HoverableSlider(const std::string& inTitle, const SSliderAttribute& inAttributes,
                                 DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId)
    : Slider(inTitle, inAttributes, inGenerator, inParamId)
{
}

HoverableSlider::~HoverableSlider() = default;

HoverableSlider* HoverableSlider::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                         IMidiAssignmentManager* inMidi, DeclarativeUI::SShared& inShared)
{
    const auto* style = ub::GetNodeStyle(inNode, inShared);
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    const SSliderAttribute attributes = ReadSliderAttribute(inNode, inShared, inTitle);
    auto knob = std::make_unique<HoverableSlider>(inTitle, attributes, inShared.mParamControllerGenerator,
                                                  params.mParamIds.empty() ? params.mParamId : params.mParamIds.front());
    const auto strip = [&](const std::string& inKey, const std::string& inPath) {
        if (!knob->ReplaceImage(inKey, inPath, attributes.mFrameCount))
            throw CException("Can't find image strip " + inPath + " for slider " + inTitle, __FILE__, __LINE__);
    };
    strip(kImageKey, attributes.mImage);
    ub::ApplyStyleAndMacroParam(inNode, inTitle, inShared, params, knob.get(), false);
    knob->SetMidiLearnCallbacks(inMidi, knob.get());
    if (inShared.mParamTooltipManager && params.mShowParamTooltip)
        inShared.mParamTooltipManager->RecordComponent(knob.get(), knob.get());
    const auto* hover = ub::GetAttribute(Names::kHoverImage, inNode, style);
    xml_tools::ThrowIfAttributeMissing(hover, __FILE__, __LINE__, Names::kHoverImage, inTitle);
    // Without its hover strip the knob could not scale its own image: refused like the first.
    strip(kHoverImageKey, xml_tools::ReplaceConstants(xml_tools::GetAttributeText(hover), inShared.mStringConstants));
    if (const auto* radius = ub::GetAttribute(Names::kHitRadius, inNode, style))
        knob->SetHitRadius(widgetattributes::LeadingDecimal(xml_tools::GetAttributeText(radius),
                                                            Names::kHoverableKnobElement, Names::kHitRadius));
    const bool normalWider = knob->GetImage(kImageKey).getWidth() > knob->GetImage(kHoverImageKey).getWidth();
    knob->FitSizeToImage(normalWider ? kImageKey : kHoverImageKey);
    return knob.release();
}

void HoverableSlider::SetHitRadius(float inRadius)
{
    if (inRadius > 0.0f)
        mHitRadius = inRadius;
}

void HoverableSlider::mouseEnter(const juce::MouseEvent&)
{
    mCurrentImageKey = kHoverImageKey;
    repaint();
}

void HoverableSlider::mouseExit(const juce::MouseEvent&)
{
    mCurrentImageKey = kImageKey;
    repaint();
}

bool HoverableSlider::hitTest(int inX, int inY)
{
    const float radius = static_cast<float>(getWidth()) * 0.5f;
    const float dx = static_cast<float>(inX) - radius;
    const float dy = static_cast<float>(inY) - static_cast<float>(getHeight()) * 0.5f;
    return radius * radius * mHitRadius > dx * dx + dy * dy && Slider::hitTest(inX, inY);
}

void HoverableSlider::Draw(juce::Graphics& inGraphics)
{
    const juce::Image image = GetImage(mCurrentImageKey, GetCurrentFrame());
    if (!image.isValid())
        return;
    juce::Rectangle<int> area = getLocalBounds();
    if (mCurrentImageKey == kImageKey)
    {
        const int hoverWidth = GetImage(kHoverImageKey, GetCurrentFrame()).getWidth();
        const float ratio = hoverWidth > 0 ? static_cast<float>(image.getWidth()) / static_cast<float>(hoverWidth) : 1.0f;
        const float width = static_cast<float>(getWidth());
        const float height = static_cast<float>(getHeight());
        area = {static_cast<int>((1.0f - ratio) * width * 0.5f), static_cast<int>((1.0f - ratio) * height * 0.5f),
                static_cast<int>(ratio * width), static_cast<int>(ratio * height)};
    }
    DrawWithOverlay(inGraphics, image, area);
    DrawMask(inGraphics, image, area, GetForegroundColour());
}

} // namespace JuceCorvaneLib
} // namespace Corvane
