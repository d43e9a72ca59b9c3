/*
 * Draws a box in perspective from two parameter values and repaints it when one changes. The
 * values go from the parameter controllers through ReadValues into two cached floats, and drawing
 * uses only those. Layout turns the component's current size and the size value into whole-pixel
 * edges shared by the rectangle getters and Draw, so faces and connecting lines meet at the same
 * corners.
 */
#include "jucecorvanelib/src/widgets/displays/ReverbScreen.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/widgets/general/Tooltip.h"

#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;

namespace {

const std::vector<std::uint32_t>& CheckedIds(const std::string& inName, const std::vector<std::uint32_t>& inIds)
{
    // Runs while the base class argument is evaluated, so a short list throws before ReadValues
    // can index entries 0 and 1.
    if (inIds.size() < 2)
        throw CException("Reverb screen " + inName + ": two parameters required (size, fill)", __FILE__, __LINE__);
    return inIds;
}

} // namespace

ReverbScreen::ReverbScreen(const std::string& inName, const juce::Colour& inColour,
                           DeclarativeUI::IParameterControllerGenerator* inGenerator,
                           const std::vector<std::uint32_t>& inParamIds)
    : SmartComponent(inName),
      IViewControlled(inGenerator, CheckedIds(inName, inParamIds), this),
      mParamIds(inParamIds),
      mColour(inColour)
{
    SetClickOnMouseDown(true);
    ReadValues();
}

juce::Colour ReverbScreen::GetReverbScreenAttribute(rapidxml::xml_node<char>* inNode,
                                                    const DeclarativeUI::SShared& inShared)
{
    namespace Utils = DeclarativeUI::UIBuilderUtils;
    const Utils::XmlNode* style = Utils::GetNodeStyle(inNode, inShared);
    if (const auto* colour = Utils::GetAttribute(Names::kColor, inNode, style))
        return AColour::ColourFromAttribute(colour, inShared);
    return juce::Colour(0xFF808080);
}

ReverbScreen* ReverbScreen::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                   DeclarativeUI::SShared& ioShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, ioShared);
    const juce::Colour colour = GetReverbScreenAttribute(inNode, ioShared);
    auto screen = std::make_unique<ReverbScreen>(inTitle, colour, ioShared.mParamControllerGenerator, params.mParamIds);
    // The unique_ptr still owns the screen here, so a throw while recording frees it; release then
    // passes ownership to the caller.
    if (ioShared.mParamTooltipManager && params.mShowParamTooltip)
        ioShared.mParamTooltipManager->RecordComponent(screen.get(), screen.get());
    return screen.release();
}

void ReverbScreen::ReadValues()
{
    mSizeValue = GetParameterController(mParamIds[0])->GetValue();
    mFillValue = GetParameterController(mParamIds[1])->GetValue();
}

void ReverbScreen::ParameterChanged(std::uint32_t)
{
    // The id is ignored: both values are read again, before the repaint that will use them.
    widgetlog::Guarded(getName().toStdString(), "ParameterChanged", [&] {
        ReadValues();
        repaint();
    });
}

ReverbScreen::SBox ReverbScreen::Layout() const
{
    const int width = getWidth();
    const int height = getHeight();
    // Values from 0 to 1 give a scale from 0.5 to 1. At 200 x 100 pixels and value 1, the outer
    // box is 200 x 100, mDx is 20, mDy is 10, the front face is 180 x 90 and the back face 162 x
    // 81, starting at x = 38.
    const float s = mSizeValue * 0.5f + 0.5f;
    SBox box{};
    const int wA = static_cast<int>(static_cast<float>(width) * s);
    box.mHA = static_cast<int>(static_cast<float>(height) * s);
    box.mDx = static_cast<int>(wA * 0.1);
    box.mDy = static_cast<int>(box.mHA * 0.1);
    box.mX0 = (width - wA) / 2;
    box.mY0 = (height - box.mHA) / 2;
    box.mW1 = wA - box.mDx;
    box.mH1 = box.mHA - box.mDy;
    // The factor equals 1 - 0.9f in float, so inset and back width add up to mW1 and the back face
    // ends at the outer box's right edge: 38 + 162 = 200. Truncation can cost a pixel.
    box.mX2 = static_cast<int>(0.100000024f * static_cast<float>(box.mW1) + static_cast<float>(box.mDx) +
                               static_cast<float>(box.mX0));
    box.mW2 = static_cast<int>(static_cast<float>(box.mW1) * 0.9f);
    box.mH2 = static_cast<int>(static_cast<float>(box.mH1) * 0.9f);
    return box;
}

juce::Rectangle<int> ReverbScreen::GetFrontRectangle() const
{
    const SBox box = Layout();
    // Lowered by mDy, so the front face ends at the outer box's bottom edge: 10 + 90 = 100.
    return {box.mX0, box.mY0 + box.mDy, box.mW1, box.mH1};
}

juce::Rectangle<int> ReverbScreen::GetBackRectangle() const
{
    const SBox box = Layout();
    return {box.mX2, box.mY0, box.mW2, box.mH2};
}

void ReverbScreen::Draw(juce::Graphics& inGraphics)
{
    const SBox b = Layout();
    auto point = [](int inX, int inY) { return juce::Point<float>(static_cast<float>(inX), static_cast<float>(inY)); };
    juce::Path path;
    path.addRectangle(GetFrontRectangle().toFloat());
    path.addRectangle(GetBackRectangle().toFloat());
    const int top = b.mY0 + b.mDy;
    const int bottom = b.mY0 + b.mHA;
    path.addLineSegment({point(b.mX0, top), point(b.mX2, b.mY0)}, 0.5f);
    path.addLineSegment({point(b.mX0 + b.mW1, top), point(b.mX2 + b.mW2, b.mY0)}, 0.5f);
    path.addLineSegment({point(b.mX0, bottom), point(b.mX2, b.mY0 + b.mH2)}, 0.5f);
    path.addLineSegment({point(b.mX0 + b.mW1, bottom), point(b.mX2 + b.mW2, b.mY0 + b.mH2)}, 0.5f);
    // Faces and edges are filled as one path, so their overlap is not tinted twice. A fill value
    // of 1 gives alpha 0.5.
    inGraphics.setColour(mColour.withAlpha(mFillValue * 0.5f));
    inGraphics.fillPath(path);
    // Restores the full colour; otherwise the outline would fade with the fill value.
    inGraphics.setColour(mColour);
    inGraphics.strokePath(path, juce::PathStrokeType(1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

} // namespace JuceCorvaneLib
} // namespace Corvane
