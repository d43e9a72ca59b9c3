/*
 * Turns a parameter value into a bar count and repaints only when that count changes.
 * ParameterChanged stores the count in mSegments, and Draw reads nothing but that, so small
 * movements of the value cost no drawing.
 */
#include "jucecorvanelib/src/builder/CpuMeter.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

namespace Corvane {
namespace JuceCorvaneLib {

CpuMeter::CpuMeter(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                   std::uint32_t inParamId)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamId, this)
{
}

CpuMeter* CpuMeter::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                           DeclarativeUI::SShared& inShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    // The caller owns the returned meter.
    return new CpuMeter(inTitle, inShared.mParamControllerGenerator, params.mParamId);
}

void CpuMeter::ParameterChanged(std::uint32_t)
{
    IParameterController* controller = GetParameterController(kNoParamId);
    if (!controller)
        return;
    const float value = juce::jlimit(0.0f, 1.0f, controller->GetValue());
    // Adding 0.5 before the cast rounds to the nearest tenth: 0.44 gives 4, 0.46 gives 5. The
    // clamp above keeps the count within 0 to 10.
    const int segments = static_cast<int>(value * 10.0f + 0.5f);
    if (segments == mSegments)
        return;
    mSegments = segments;
    repaint();
}

void CpuMeter::Draw(juce::Graphics& inGraphics)
{
    const int width = getWidth();
    const int height = getHeight();
    inGraphics.setColour(GetBackgroundColour());
    inGraphics.fillRect(0, 0, width, height);
    if (mSegments < 0)
        return;
    // One step is both bar width and gap. A width of 123 gives step 4, with bars at x = 5, 13, 21
    // and so on; below 33 pixels the step is 0 and the bars have no width. The loop includes
    // mSegments itself, so count 0 still draws one bar.
    const int step = (width - 3) / 30;
    inGraphics.setColour(mForegroundColour);
    for (int i = 0; i <= mSegments; ++i)
        inGraphics.fillRect(step + 1 + i * 2 * step, step + 1, step, height - 2 - 2 * step);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
