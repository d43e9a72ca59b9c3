/*
 * Maps a horizontal drag on a strip to a parameter value and draws a marker image at that value
 * for a while after each change. mouseDrag turns the distance from the press point into a value,
 * Write opens the edit and stores it, and ParameterChanged shows the marker and restarts the timer
 * that hides it. mPressX is shared by dragging and drawing, so both work from the same reference
 * point.
 */
#include "jucecorvanelib/src/widgets/general/Ribbon.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"

#include <algorithm>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

Ribbon::Ribbon(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
               std::uint32_t inParamId)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamId, this)
{
}

Ribbon::~Ribbon()
{
    // Edits are ended in this body, while the object is still whole, because mEdits reaches the
    // controllers through a lambda that captures this.
    stopTimer();
    widgetlog::Guarded(getName().toStdString(), "~Ribbon", [&] { mEdits.EndAll(); });
}

Ribbon* Ribbon::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle, DeclarativeUI::SShared& inShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    const std::string path =
        xml_tools::ReplaceConstants(xml_tools::GetRequiredAttributeValue(inNode, kImageKey), inShared.mStringConstants);
    // Held by a unique_ptr so that the throw below frees the ribbon; the caller takes over the raw
    // pointer at the end.
    auto ribbon = std::make_unique<Ribbon>(inTitle, inShared.mParamControllerGenerator, params.mParamId);
    if (!path.empty() && !ribbon->LoadImage(kImageKey, path, true))
        throw CException("Can't find image " + path + " for ribbon " + inTitle, __FILE__, __LINE__);
    return ribbon.release();
}

int Ribbon::FreeWidth()
{
    int imageWidth = 0;
    int imageHeight = 0;
    GetImageSize(kImageKey, imageWidth, imageHeight);
    return getWidth() - imageWidth;
}

void Ribbon::Write(float inValue)
{
    mEdits.Begin(GetParamIdFromIdx(0));
    SetAllValues(true, inValue);
}

void Ribbon::mouseDown(const juce::MouseEvent& inEvent)
{
    mPressX = inEvent.getMouseDownX();
}

void Ribbon::mouseDrag(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "mouseDrag", [&] {
        const int free = FreeWidth();
        // A marker as wide as the strip leaves no travel to map.
        if (free <= 0)
            return;
        const int position = std::clamp(inEvent.x, 0, free);
        // With 200 free pixels and a press at 50, a drag to 150 gives (200 - 50 + 150) / 400 =
        // 0.75, and staying at 50 gives 0.5. Far drags can leave 0 to 1, hence the clamp below.
        const float value = static_cast<float>((free - Reference(free)) + position) / static_cast<float>(2 * free);
        Write(std::clamp(value, 0.0f, 1.0f));
    });
}

void Ribbon::mouseUp(const juce::MouseEvent&)
{
    widgetlog::Guarded(getName().toStdString(), "mouseUp", [&] {
        Write(0.5f);
        mEdits.EndAll();
    });
}

void Ribbon::visibilityChanged()
{
    if (!isVisible())
        widgetlog::Guarded(getName().toStdString(), "visibilityChanged", [&] { mEdits.EndAll(); });
}

void Ribbon::ParameterChanged(std::uint32_t)
{
    mActive = true;
    startTimer(kMarkerMs);
    repaint();
}

void Ribbon::timerCallback()
{
    widgetlog::Guarded(getName().toStdString(), "timerCallback", [&] {
        stopTimer();
        mActive = false;
        // The press point is kept after the release until this moment, so a marker drawn at the
        // final 0.5 sits where the press was.
        mPressX = -1;
        repaint();
    });
}

void Ribbon::Draw(juce::Graphics& inGraphics)
{
    const juce::Image* image = FindImage(kImageKey);
    if (!image || !image->isValid() || !mActive)
        return;
    const float value = GetParameterController(GetParamIdFromIdx(0))->GetValue();
    const int free = std::max(0, FreeWidth());
    const int reference = Reference(free);
    // Inverse of the formula in mouseDrag: with 200 free pixels and reference 50, the value 0.75
    // gives 50 + 300 - 200 = 150. Change both together.
    const int x = std::clamp(static_cast<int>(static_cast<float>(reference) + value * 2.0f * static_cast<float>(free) -
                                              static_cast<float>(free)),
                             0, free);
    inGraphics.drawImage(*image, x, 0, image->getWidth(), getHeight(), 0, 0, image->getWidth(), image->getHeight(), false);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
