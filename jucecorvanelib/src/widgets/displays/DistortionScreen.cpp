/*
 * Paints a tanh curve over four panels, steeper as the bound parameter rises. The parameter's
 * value is cached at construction and again at each change, and painting reads that cache through
 * GetDrive, which maps it to a drive by table. OnResized sets the line thickness, which serves
 * both as the stroke width and as the gap between panels, so Draw and DrawCurve depend on it
 * together.
 */
#include "jucecorvanelib/src/widgets/displays/DistortionScreen.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/OpenGLViewContext.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include <cmath>

namespace Corvane {
namespace JuceCorvaneLib {

DistortionScreen::DistortionScreen(const std::string& inName,
                                   DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                   std::uint32_t inParamId)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamId, this), mParamId(inParamId)
{
    setRepaintsOnMouseActivity(false);
    // Reading the value now gives the first paint the right drive without waiting for a change. It
    // relies on the IViewControlled base being constructed already.
    mValue = GetParameterController(mParamId)->GetValue();
}

DistortionScreen* DistortionScreen::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                           DeclarativeUI::SShared& ioShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, ioShared);
    return new DistortionScreen(inTitle, ioShared.mParamControllerGenerator, params.mParamId);
}

// Needs at least two entries. With the 11 drives and a position of 0.25, the scaled position is
// 2.5, so entries 2 and 3 are mixed half and half: 0.5 * 1.8 + 0.5 * 1.5 = 1.65.
float DistortionScreen::InterpolateTable(const float* inTable, std::uint32_t inCount, float inPosition)
{
    // This has to come before the interpolation: a position of exactly 1 would give the last
    // index, and index + 1 would read past the table.
    if (inPosition >= 1.0f)
        return inTable[inCount - 1];
    if (inPosition < 0.0f)
        return inTable[0];
    const float position = static_cast<float>(inCount - 1) * inPosition;
    const auto index = static_cast<std::uint32_t>(position);
    const float fraction = position - static_cast<float>(index);
    return fraction * inTable[index + 1] + (1.0f - fraction) * inTable[index];
}

float DistortionScreen::GetDrive() const
{
    // The count must follow the length of kDriveTable if entries are added or removed.
    return InterpolateTable(kDriveTable, 11, mValue);
}

void DistortionScreen::ParameterChanged(std::uint32_t)
{
    widgetlog::Guarded(getName().toStdString(), "ParameterChanged", [&] {
        mValue = GetParameterController(mParamId)->GetValue();
        repaint();
    });
}

void DistortionScreen::OnResized()
{
    // Without a render context the thickness keeps its former value, 3 at the start.
    if (const DeclarativeUI::OpenGLViewContext* context = GetRenderContext())
        mLineThickness = 3.0f * context->mScale;
}

void DistortionScreen::Draw(juce::Graphics& inGraphics)
{
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    const float gap = mLineThickness;
    // The gap is taken off before halving. A width of 203 with a gap of 3 gives panels 100 wide,
    // the right one starting at (203 + 3) / 2 = 103.
    const float panelWidth = (width - gap) / 2.0f;
    const float panelHeight = (height - gap) / 2.0f;
    inGraphics.setColour(GetBackgroundColour());
    inGraphics.fillRect(0.0f, 0.0f, panelWidth, panelHeight);
    inGraphics.fillRect((width + gap) / 2.0f, 0.0f, panelWidth, panelHeight);
    inGraphics.fillRect((width + gap) / 2.0f, (height + gap) / 2.0f, panelWidth, panelHeight);
    inGraphics.fillRect(0.0f, (height + gap) / 2.0f, panelWidth, panelHeight);
    DrawCurve(inGraphics);
}

void DistortionScreen::DrawCurve(juce::Graphics& inGraphics)
{
    const float drive = GetDrive();
    inGraphics.setColour(mForegroundColour);
    const int width = getWidth();
    if (width < 1)
        return;
    const int gap = static_cast<int>(mLineThickness);
    const double span = static_cast<double>(getHeight() - gap);
    juce::Path path;
    for (int x = 0; x < width; ++x)
    {
        // Runs from +drive at the left edge through 0 in the middle towards -drive, which it does
        // not quite reach because x stops at width - 1. As y grows downwards, the curve starts low
        // and climbs to the right. With a height of 103, a thickness of 3 and a drive of 1, the
        // span is 100: y is 3 + 1.76 * 50, about 91, at the left and 53 in the middle.
        const float a = (static_cast<float>(x) * -2.0f / static_cast<float>(width) + 1.0f) * drive;
        const auto y = static_cast<float>(static_cast<double>(mLineThickness) +
                                          (std::tanh(static_cast<double>(a)) + 1.0) * span * 0.5);
        if (x == 0)
            path.startNewSubPath(0.0f, y);
        else
            path.lineTo(static_cast<float>(x), y);
    }
    inGraphics.strokePath(path, juce::PathStrokeType(mLineThickness, juce::PathStrokeType::mitered,
                                                     juce::PathStrokeType::butt));
}

} // namespace JuceCorvaneLib
} // namespace Corvane
