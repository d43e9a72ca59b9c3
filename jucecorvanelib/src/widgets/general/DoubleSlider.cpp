/*
 * Lets one slider edit two parameters by switching the current parameter index for the length of a
 * press. mouseDown chooses the index and then hands the press to the Slider base, whose handling
 * works on whichever parameter is current. mouseUp goes back to index 0, the resting state that
 * the constructor also sets.
 */
#include "jucecorvanelib/src/widgets/general/DoubleSlider.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/widgets/general/Tooltip.h"

#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

constexpr const char* kUnit = "DoubleSlider";
constexpr float kPixelsForTheRange = 250.0f;

} // namespace

DoubleSlider::DoubleSlider(const std::string& inName, const SSliderAttribute& inAttributes,
                           DeclarativeUI::IParameterControllerGenerator* inGenerator,
                           const std::vector<std::uint32_t>& inParamIds)
    : Slider(inName, inAttributes, inGenerator, inParamIds)
{
    // mouseDown switches to index 1 without counting again, so a second parameter has to exist
    // from the start.
    if (GetNbParams() < 2)
        throw CException("The double slider " + inName + " needs two parameters", kUnit, __LINE__);
    // Checked here rather than at the press that would switch to the parameter.
    for (const std::uint32_t id : inParamIds)
        if (!OffsetFits(id))
            throw CException("The slider attribute discrete-value-offset can be used only for discrete parameters (" +
                                 inName + ").",
                             kUnit, __LINE__);
    SetParamIndex(0);
}

DoubleSlider* DoubleSlider::Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                   IMidiAssignmentManager* inMidi, DeclarativeUI::SShared& ioShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inName, ioShared);
    const SSliderAttribute attributes = ReadSliderAttribute(inNode, ioShared, inName);
    // A "param" attribute on the node goes to the front and so becomes index 0, the one a plain
    // press edits. With 7 as that parameter and 9 in the list, the order is 7, 9.
    std::vector<std::uint32_t> ids = params.mParamIds;
    if (xml_tools::FindAttribute(inNode, "param"))
        ids.insert(ids.begin(), params.mParamId);
    auto slider = std::make_unique<DoubleSlider>(inName, attributes, ioShared.mParamControllerGenerator, ids);
    slider->LoadSliderImage(attributes, "double slider");
    // The size is taken from the image, so the image has to be loaded first.
    slider->FitSizeToImage(kImageKey);
    DeclarativeUI::UIBuilderUtils::ApplyStyleAndMacroParam(inNode, inName, ioShared, params, slider.get(), false);
    slider->SetShowParamTooltip(params.mShowParamTooltip);
    slider->SetMidiLearnCallbacks(inMidi, slider.get());
    if (ioShared.mParamTooltipManager && params.mShowParamTooltip)
        ioShared.mParamTooltipManager->RecordComponent(slider.get(), slider.get());
    return slider.release();
}

void DoubleSlider::SetParamIndex(int inIndex)
{
    // The range tests come first so that GetParamIdFromIdx is not called with a bad index. A
    // refused index leaves the current parameter as it was.
    if (inIndex < 0 || static_cast<std::size_t>(inIndex) >= GetNbParams() ||
        !OffsetFits(GetParamIdFromIdx(inIndex)))
    {
        CLog::getInstance()->buildLog("gui", kLogError, "DoubleSlider ", getName().toStdString(),
                                      ": cannot work on parameter index ", inIndex);
        return;
    }
    SelectParamIndex(static_cast<std::size_t>(inIndex));
    // Has to follow the selection, because it takes no index and works on the current parameter.
    ReadDiscreteValues(0.0f, kUnit);
}

void DoubleSlider::mouseDown(const juce::MouseEvent& inEvent)
{
    Guard("mouseDown", [&] {
        const bool right = inEvent.mods.isRightButtonDown();
        // The order decides which controller is marked for assignment. The right button alone
        // marks the one current before the switch, normally index 0, and then moves to index 1.
        // With shift as well, index 1 is marked too; shift alone passes false to it.
        if (right)
        {
            CurrentController()->SelectForAssignment(true);
            SetParamIndex(1);
        }
        if (inEvent.mods.isShiftDown())
        {
            SetParamIndex(1);
            CurrentController()->SelectForAssignment(right);
        }
        HandleMouseDown(inEvent);
    });
}

void DoubleSlider::mouseUp(const juce::MouseEvent& inEvent)
{
    Guard("mouseUp", [&] {
        // The release is handled before the switch back, so it ends on the parameter the press
        // worked on.
        HandleMouseUp(inEvent);
        SetParamIndex(0);
    });
}

void DoubleSlider::mouseDoubleClick(const juce::MouseEvent&)
{
    Guard("mouseDoubleClick", [&] {
        // The reset brackets each write itself: the press's edit ends first so that none nests.
        EndEdits();
        ResetAllAndSet(true);
    });
}

float DoubleSlider::GetDragSensitivity(const juce::MouseEvent& inEvent)
{
    if (inEvent.mods.isCtrlDown())
        return Slider::GetDragSensitivity(inEvent);
    // The base method is not called on this path, so fine tuning left on by an earlier ctrl drag
    // is turned off here.
    SetFineTuneActive(false);
    return kPixelsForTheRange;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
