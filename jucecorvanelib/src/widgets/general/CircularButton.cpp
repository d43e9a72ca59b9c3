/*
 * Implements a push button that steps a discrete parameter through its values and wraps at both
 * ends. Create reads the node, loads the images and attaches style, MIDI and tooltip handling. A
 * press turns the button on and a release turns it off; AdvanceValue runs on one of the two,
 * chosen by mClickOnMouseDown. AdvanceValue derives the current position from the parameter each
 * time, so no position is stored here and outside changes are respected. In assign mode a press
 * selects the parameter for assignment and changes nothing else.
 */
#include "jucecorvanelib/src/widgets/general/CircularButton.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/CorvaneImageManager.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"
#include "jucecorvanelib/src/widgets/general/Tooltip.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

namespace ub = DeclarativeUI::UIBuilderUtils;

// Passes false for the toggle flag: the on state lasts for the press and is set by the mouse
// handlers here.
CircularButton::CircularButton(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                               std::uint32_t inParamId, int inStep)
    : Button(inName, false), IViewControlled(inGenerator, inParamId, this), mStep(inStep)
{
}

CircularButton* CircularButton::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                       DeclarativeUI::SShared& inShared)
{
    ub::GetNodeStyle(inNode, inShared);
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    const ButtonToggleAttributes toggle = GetToggleAttribute(inNode, inShared);
    // Without the attribute the button moves one value forward. Negative steps move backwards.
    int step = 1;
    if (const auto* attribute = xml_tools::FindAttribute(inNode, "step"))
    {
        step = widgetattributes::GetWholeNumber(attribute, "circularbutton " + inTitle + ": step");
    }
    auto button = std::make_unique<CircularButton>(inTitle, inShared.mParamControllerGenerator, params.mParamId, step);
    const std::pair<const char*, const std::string*> images[] = {{kImgOn, &toggle.mImgOn},
                                                                 {kImgOff, &toggle.mImgOff},
                                                                 {kImgHoverOn, &toggle.mImgHoverOn},
                                                                 {kImgHoverOff, &toggle.mImgHoverOff}};
    // An empty path is skipped, but a path that fails to load stops the creation; the unique_ptr
    // then frees the half-built button.
    for (const auto& [key, path] : images)
        if (!path->empty() && !button->LoadImage(key, *path, true))
            throw CException("Can't find image for circularbutton " + inTitle, __FILE__, __LINE__);
    // A button still without a width or height at this point is sized from its on image, so the
    // images must be loaded first.
    if (button->getWidth() < 1 || button->getHeight() < 1)
        button->FitSizeToImage(kImgOn);
    button->SetClickOnMouseDown(toggle.mTriggerOnPress);
    button->mCustomTextColours = true;
    button->mTextColourOn = toggle.mTextColourOn;
    if (button->GetToggleState())
        button->SetTextColour(button->mTextColourOn);
    ub::ApplyStyleAndMacroParam(inNode, inTitle, inShared, params, button.get(), false);
    button->SetShowParamTooltip(params.mShowParamTooltip);
    button->SetMidiLearnCallbacks(inShared.mMidiAssignmentManager, button.get());
    if (inShared.mParamTooltipManager && params.mShowParamTooltip)
        inShared.mParamTooltipManager->RecordComponent(button.get(), button.get());
    // Ownership passes to the caller.
    return button.release();
}

bool CircularButton::InAssignMode()
{
    auto* midi = GetMidiAssignable();
    return midi && midi->IsInAssignMode();
}

void CircularButton::AdvanceValue()
{
    const std::uint32_t id = GetParamIdFromIdx(0);
    IParameterController* controller = GetParameterController(id);
    const int count = controller->GetNbDiscreteValues();
    // Also protects the arithmetic below, where a count of 0 would be a division by zero in the
    // remainder.
    if (count < 1)
    {
        CLog::getInstance()->buildLog("param", kLogError, "Parameter is not discrete for circular button");
        return;
    }
    const float value = std::clamp(controller->GetValue(), 0.0f, 1.0f);
    // With 4 values, 0.34 gives 1.36 and so index 1; 1.0 gives 4 and is limited to index 3.
    const int current = std::max(0, std::min(count - 1, static_cast<int>(count * value)));
    // The sum is taken in long long so that a large step cannot overflow. The remainder handles
    // steps longer than the list: from index 3 of 4, a step of 6 gives 9 % 4 = 1.
    int next = static_cast<int>((static_cast<long long>(current) + mStep) % count);
    // In C++ the remainder keeps the sign of the dividend: from index 0 of 4, a step of -1 gives
    // -1, and adding 4 wraps to index 3.
    if (next < 0)
        next += count;
    // The inverse of the index calculation above: index 1 of 4 is written as 1 / 3, which reads
    // back as 1.33 and so index 1 again.
    const float written = count > 1 ? static_cast<float>(next) / static_cast<float>(count - 1) : 0.0f;
    controller->BeginEdit();
    SetAllValues(true, written);
    controller->EndEdit();
    if (mValueChangedWithParamId)
        (*mValueChangedWithParamId)(static_cast<int>(id), written);
    // Called last, so an override finds the value written and the signal sent.
    OnAdvanced();
}

void CircularButton::mouseDown(const juce::MouseEvent& inEvent)
{
    if (!isEnabled())
        return;
    bool assigning = false;
    widgetlog::Guarded(getName().toStdString(), "mouseDown", [&] {
        GetParameterController(GetParamIdFromIdx(0))->SelectForAssignment(inEvent.mods.isRightButtonDown());
        assigning = InAssignMode();
        // This return leaves just the lambda; the captured flag also keeps the base handler below
        // from running.
        if (assigning)
            return;
        Button::SetToggleState(true);
        if (mClickOnMouseDown)
            AdvanceValue();
    });
    // Goes straight to SmartComponent and skips Button's handler, because the toggle state has
    // been handled above.
    if (!assigning)
        SmartComponent::mouseDown(inEvent);
}

void CircularButton::mouseUp(const juce::MouseEvent& inEvent)
{
    if (!isEnabled())
        return;
    bool assigning = false;
    widgetlog::Guarded(getName().toStdString(), "mouseUp", [&] {
        assigning = InAssignMode();
        if (assigning)
            return;
        // The button goes off before the value advances, so OnAdvanced sees it released when the
        // step happens on release.
        Button::SetToggleState(false);
        if (!mClickOnMouseDown)
            AdvanceValue();
    });
    if (!assigning)
        SmartComponent::mouseUp(inEvent);
}

void CircularButton::Draw(juce::Graphics& inGraphics)
{
    const juce::Image* image = GetStateImage(GetToggleState());
    DrawWithImage(inGraphics, image);
    auto* midi = GetMidiAssignable();
    if (!midi || !midi->PaintAssignOverlay(inGraphics))
        return;
    const auto area = getLocalBounds().toFloat();
    // A missing, invalid or fully transparent image cannot shape the overlay, so the whole button
    // area is filled.
    if (image && image->isValid() && !CorvaneImageManager::IsFullyTransparent(*image))
        inGraphics.drawImage(*image, area, juce::RectanglePlacement::stretchToFit, true);
    else
        inGraphics.fillRect(area);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
