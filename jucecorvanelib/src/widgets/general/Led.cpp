/*
 * Draws a lamp whose strength follows a parameter. ParameterChanged stores no value: it only marks
 * that one has arrived and asks for a repaint. Draw then reads the controller itself, so several
 * changes before a paint show just the latest value.
 */
#include "jucecorvanelib/src/widgets/general/Led.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"

#include <algorithm>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

Led::Led(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamId, this)
{
}

Led* Led::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle, DeclarativeUI::SShared& inShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    std::string path;
    if (const auto* image = xml_tools::FindAttribute(inNode, "image"))
        path = xml_tools::ReplaceConstants(image->value(), inShared.mStringConstants);
    // Owned here until the end, so a missing image that throws does not leak the lamp.
    auto led = std::make_unique<Led>(inTitle, inShared.mParamControllerGenerator, params.mParamId);
    led->SetShowParamTooltip(params.mShowParamTooltip);
    if (!path.empty() && !led->LoadImage(kImageKey, path, true))
        throw CException("Can't find image " + path + " for Led " + inTitle, __FILE__, __LINE__);
    return led.release();
}

void Led::ParameterChanged(std::uint32_t)
{
    mValueReceived = true;
    repaint();
}

void Led::Draw(juce::Graphics& inGraphics)
{
    if (!mValueReceived)
        return;
    const float value = GetParameterController(kNoParamId)->GetValue();
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    // Without a valid image the lamp falls back to the two discs below.
    if (const juce::Image* image = FindImage(kImageKey); image && image->isValid())
    {
        SmartComponent::Draw(inGraphics);
        // Set after the base class has drawn, so that it applies to the image alone. A value of
        // 0.25 shows it at a quarter of its strength; values above 1 count as 1.
        inGraphics.setOpacity(std::min(1.0f, value));
        inGraphics.drawImage(*image, 0, 0, getWidth(), getHeight(), 0, 0, image->getWidth(), image->getHeight(), false);
        return;
    }
    inGraphics.setColour(GetBackgroundColour());
    inGraphics.fillEllipse(0.0f, 0.0f, width, height);
    // Taken from the width for both axes: a lamp of 20 x 20 gets a margin of 3 and an inner disc
    // of 14.
    const float margin = 0.15f * width;
    inGraphics.setColour(mForegroundColour.withAlpha(value));
    inGraphics.fillEllipse(margin, margin, width - 2.0f * margin, height - 2.0f * margin);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
