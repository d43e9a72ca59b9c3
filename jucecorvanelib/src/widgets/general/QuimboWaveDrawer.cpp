/*
 * Draws a row of slider images, one per parameter, and lets the mouse draw values across them.
 * UpdateAfterChildrenLoading loads the images and fixes the width that all later scaling refers
 * to; until it has finished, resizing and mouse input do nothing. Mouse events pick the nearest
 * slider and go through Write, which opens an edit for the parameter, and releasing the mouse or
 * hiding the row ends the open edits. The images move only in UpdateSliderPosition, called on
 * parameter changes and on resizing. A row whose parameter count differs from its slider count is
 * inert: it is drawn with all sliders at half height and ignores mouse and parameters.
 */
#include "jucecorvanelib/src/widgets/general/QuimboWaveDrawer.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numeric>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

// The ids of an inert row: one per slider, numbered from 0, so every slider has its entries.
std::vector<std::uint32_t> IdsOfRow(std::vector<std::uint32_t> inIds, int inSliderCount, bool inInert)
{
    if (!inInert)
        return inIds;
    // Three sliders with two parameters get the ids 0, 1, 2. These are only map keys and must not
    // reach a parameter controller.
    std::vector<std::uint32_t> ids(static_cast<std::size_t>(inSliderCount));
    std::iota(ids.begin(), ids.end(), 0u);
    return ids;
}

} // namespace

QuimboWaveDrawer::QuimboWaveDrawer(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                   const std::vector<std::uint32_t>& inParamIds, const std::string& inImagePath,
                                   int inSliderCount)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamIds, this), mSliderCount(inSliderCount),
      mInert(static_cast<int>(inParamIds.size()) != inSliderCount)
{
    // Checked before IdsOfRow, where a negative count cast to size_t would ask for an enormous
    // vector.
    if (inSliderCount < 0)
        throw CException("quimbo-wavedrawer " + inName + " nb-sliders can't be negative: " + std::to_string(inSliderCount),
                         __FILE__, __LINE__);
    mParamIds = IdsOfRow(inParamIds, inSliderCount, mInert);
    const std::size_t slash = inImagePath.rfind('/');
    // "skins/wave/1.png" gives "skins/wave"; a path without a slash is taken as the folder itself.
    mSliderFolder = slash == std::string::npos ? inImagePath : inImagePath.substr(0, slash);
}

// Ends edits still open when the row is destroyed during a drag.
QuimboWaveDrawer::~QuimboWaveDrawer()
{
    widgetlog::Guarded(getName().toStdString(), "~QuimboWaveDrawer", [&] { mEdits.EndAll(); });
}

QuimboWaveDrawer* QuimboWaveDrawer::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                           DeclarativeUI::SShared& inShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    const std::string image = xml_tools::GetRequiredAttributeValue(inNode, "image");
    // Read from the text's start: "abc" gives no sliders.
    const int sliderCount = xml_tools::LeadingInt(xml_tools::GetRequiredAttribute(inNode, "nb-sliders"));
    // Without a parameter list the element's single parameter is used, so such a row is live only
    // with exactly one slider.
    const std::vector<std::uint32_t> ids =
        params.mParamIds.empty() ? std::vector<std::uint32_t>{params.mParamId} : params.mParamIds;
    return new QuimboWaveDrawer(inTitle, inShared.mParamControllerGenerator, ids, image, sliderCount);
}

// Returns null for an index outside the row, and for any index before the sliders are built.
DeclarativeUI::SmartComponent* QuimboWaveDrawer::GetSlider(int inIndex) const
{
    if (inIndex < 0 || inIndex >= static_cast<int>(mParamIds.size()))
        return nullptr;
    const auto found = mSliders.find(mParamIds[static_cast<std::size_t>(inIndex)]);
    return found == mSliders.end() ? nullptr : found->second;
}

// Throws std::out_of_range for an index outside the row or before the sliders are built.
int QuimboWaveDrawer::GetBaseX(int inIndex) const
{
    return mBaseX.at(mParamIds.at(static_cast<std::size_t>(inIndex)));
}

float QuimboWaveDrawer::Scale() const
{
    // A row built without width has no reference: it is drawn at its images' size.
    return mBuildWidth > 0 ? static_cast<float>(getWidth()) / static_cast<float>(mBuildWidth) : 1.0f;
}

void QuimboWaveDrawer::UpdateAfterChildrenLoading()
{
    // The reference for Scale: base positions are kept in units of this width, so a row built at
    // 400 and now 600 wide has scale 1.5.
    mBuildWidth = getWidth();
    const std::string name = getName().toStdString();
    for (int index = 0; index < mSliderCount; ++index)
    {
        const std::string number = std::to_string(index + 1);
        // The unique_ptr frees the slider if the image is missing and the exception leaves the
        // loop.
        auto slider = std::make_unique<SmartComponent>(name + "Slider" + number);
        const std::string path = mSliderFolder + "/" + number + ".png";
        if (!slider->LoadImage(kBackgroundImageKey, path, true))
            throw CException("Can't find image " + path + " for quimbo-wavedrawer " + name, __FILE__, __LINE__);
        slider->FitSizeToImage(kBackgroundImageKey);
        // The row handles the mouse itself, so its images must let clicks through.
        slider->setInterceptsMouseClicks(false, false);
        SmartComponent* placed = slider.release();
        AddSmartChild(placed);
        addAndMakeVisible(placed, -1);
        // Both maps are keyed by parameter id, so each slider needs an id of its own.
        const std::uint32_t id = mParamIds[static_cast<std::size_t>(index)];
        mSliders[id] = placed;
        // The sliders' left edges share 98 percent of the width: at width 400 with 8 sliders,
        // index 3 starts at 400 * 0.98 * 3 / 8 = 147.
        mBaseX[id] = static_cast<int>(
            std::round(static_cast<float>(mBuildWidth) * 0.98f * static_cast<float>(index) / static_cast<float>(mSliderCount)));
    }
    // Set last, so a row whose loading threw stays unbuilt and the handlers skip it.
    mBuilt = true;
}

void QuimboWaveDrawer::UpdateSliderPosition(std::uint32_t inParamId)
{
    const auto slider = mSliders.find(inParamId);
    if (!mBuilt || slider == mSliders.end())
        return;
    // An inert row's ids are made up, so no controller is asked.
    const float value = mInert ? 0.5f : GetParameterController(inParamId)->GetValue();
    const float down = 1.0f - value;
    // A slider drifts right as it goes down, by up to 1.5 percent of its base: base 200 stays 200
    // at value 1 and becomes 203 at value 0. GetNearestSliderIndex repeats this drift and has to
    // change with it.
    const int x = static_cast<int>((1.0f + 0.015f * down) * static_cast<float>(mBaseX[inParamId]));
    // The transform also scales the position, so the height is first divided by the scale. With
    // height 300, scale 1.5 and an image 40 high the travel is 200 - 40 = 160: y is 0 at value 1,
    // 80 at 0.5 and 160 at 0.
    const int y = static_cast<int>(down * (static_cast<float>(getHeight()) / Scale() -
                                           static_cast<float>(slider->second->getHeight())));
    slider->second->setTopLeftPosition(x, y);
}

void QuimboWaveDrawer::OnResized()
{
    if (!mBuilt || mSliderCount < 1)
        return;
    const float scale = Scale();
    for (const std::uint32_t id : mParamIds)
    {
        // The transform enlarges image and position together, which lets positions stay in
        // build-width units.
        mSliders[id]->setTransform(juce::AffineTransform::scale(scale));
        UpdateSliderPosition(id);
    }
}

// Compares the mouse with each slider's left edge at the mouse's height. In a row built at 400
// with 8 sliders and now 600 wide, a mouse at x 270 on the top edge gives target 180; the edges
// 147 and 196 are 33 and 16 away, so index 4 wins. On a tie the lower index stays. Needs at least
// one slider to give a usable index.
int QuimboWaveDrawer::GetNearestSliderIndex(int inMouseX, int inMouseY) const
{
    const float height = static_cast<float>(getHeight());
    const float factor = (height > 0.0f ? static_cast<float>(inMouseY) / height : 0.0f) * 0.015f + 1.0f;
    const float target = static_cast<float>(inMouseX) / Scale();
    int nearest = 0;
    float nearestDistance = 0.0f;
    for (int index = 0; index < mSliderCount; ++index)
    {
        const int x = static_cast<int>(static_cast<float>(GetBaseX(index)) * factor);
        const float distance = std::abs(target - static_cast<float>(x));
        if (index == 0 || distance < nearestDistance)
        {
            nearest = index;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void QuimboWaveDrawer::Write(std::uint32_t inParamId, float inValue)
{
    // The edit is opened before the value is set, so the change falls inside it. Callers must see
    // to EndAll afterwards.
    mEdits.Begin(inParamId);
    SetValue(inParamId, true, inValue);
}

void QuimboWaveDrawer::PointAt(const juce::MouseEvent& inEvent)
{
    if (mInert || !mBuilt || mSliderCount < 1)
        return;
    const float height = static_cast<float>(getHeight());
    // The top is 1 and the bottom 0: y 75 of 300 gives 0.75. A drag beyond the edges stays at the
    // limits.
    const float value = 1.0f - std::clamp(height > 0.0f ? static_cast<float>(inEvent.y) / height : 0.0f, 0.0f, 1.0f);
    // The event's own modifiers: injected events do not change the realtime ones.
    const bool command = inEvent.mods.isCommandDown();
    int slider = -1;
    // With the command key held, the first event picks the nearest slider and later ones stay on
    // it however far the mouse moves sideways. Without the key each event picks anew, so a drag
    // draws across the row.
    if (mLockedSlider >= 0 && mLockedSlider < mSliderCount && command)
        slider = mLockedSlider;
    else
    {
        slider = GetNearestSliderIndex(inEvent.x, inEvent.y);
        mLockedSlider = command ? slider : -1;
    }
    // The index is valid here because a live row has exactly as many ids as sliders.
    Write(mParamIds[static_cast<std::size_t>(slider)], value);
}

void QuimboWaveDrawer::mouseDown(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "mouseDown", [&] { PointAt(inEvent); });
}

void QuimboWaveDrawer::mouseDrag(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "mouseDrag", [&] { PointAt(inEvent); });
}

void QuimboWaveDrawer::mouseUp(const juce::MouseEvent&)
{
    widgetlog::Guarded(getName().toStdString(), "mouseUp", [&] { mEdits.EndAll(); });
}

// Resets the nearest slider to its default value, or the whole row with shift held.
void QuimboWaveDrawer::mouseDoubleClick(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "mouseDoubleClick", [&] {
        if (mInert || !mBuilt || mSliderCount < 1)
            return;
        // JUCE sends the double click after the release: its resets are gestures of their own.
        if (inEvent.mods.isShiftDown())
            for (const std::uint32_t id : mParamIds)
                Write(id, GetParameterController(id)->GetDefaultValue());
        else
        {
            const std::uint32_t id = mParamIds[static_cast<std::size_t>(GetNearestSliderIndex(inEvent.x, inEvent.y))];
            Write(id, GetParameterController(id)->GetDefaultValue());
        }
        mEdits.EndAll();
    });
}

// A row hidden during a drag may get no mouse release, so its edits end here.
void QuimboWaveDrawer::visibilityChanged()
{
    if (!isVisible())
        widgetlog::Guarded(getName().toStdString(), "visibilityChanged", [&] { mEdits.EndAll(); });
}

// An inert row's made-up ids could match a real parameter id by chance, so changes are ignored.
void QuimboWaveDrawer::ParameterChanged(std::uint32_t inParamId)
{
    if (!mInert)
        widgetlog::Guarded(getName().toStdString(), "ParameterChanged", [&] { UpdateSliderPosition(inParamId); });
}

} // namespace JuceCorvaneLib
} // namespace Corvane

