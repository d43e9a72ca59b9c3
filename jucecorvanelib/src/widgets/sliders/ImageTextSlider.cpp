/*
 * Shows the current item of a discrete parameter as a sign and two digits, each a frame of one
 * image strip. The strip has to load while the attributes are read, and its empty frame later
 * fixes the digit height relative to the slider. Painting fetches the item text through the
 * parameter's controller, turns it into three frame numbers and places those frames left, centre
 * and right.
 */
#include "jucecorvanelib/src/widgets/sliders/ImageTextSlider.h"

#include "basictools/CException.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/widgets/sliders/SliderNames.h"

namespace Corvane {
namespace JuceCorvaneLib {

namespace ub = DeclarativeUI::UIBuilderUtils;
namespace names = SliderNames;

void ImageTextSlider::SetSpecificAttributes(const rapidxml::xml_node<char>* inNode, const DeclarativeUI::SShared& inShared)
{
    const rapidxml::xml_node<char>* style = ub::GetNodeStyle(inNode, inShared);
    const std::string name = getName().toStdString();
    const std::string path =
        ub::GetRequiredAttributeText(names::kImage, inNode, style, inShared.mStringConstants, name);
    // Without its strip the slider could draw nothing, so creation fails here with the path and
    // the slider's name.
    if (!LoadImageStrip(names::kImage, path))
        throw CException("Can't find image strip " + path + " for slider " + name, __FILE__, __LINE__);
}

void ImageTextSlider::InitAfterBuild()
{
    ImageSlider::InitAfterBuild();
    setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    // A 20 pixel high empty frame in a 40 pixel high slider gives 0.5. Draw applies this ratio to
    // the height it finds, so digits scale with the widget. Without a valid frame or a height the
    // ratio stays as it was.
    const juce::Image empty = GetImage(names::kImage, kEmptyFrame);
    if (empty.isValid() && getHeight() > 0)
        mDigitHeightRatio = static_cast<float>(empty.getHeight()) / static_cast<float>(getHeight());
}

void ImageTextSlider::ParameterChanged(std::uint32_t inParamId)
{
    // Draw works out the frames afresh, so a repaint is enough, and only for the parameter being
    // shown.
    if (inParamId == GetParamIdToPaint())
        repaint();
}

void ImageTextSlider::ChooseFrames(const std::string& inText, int& outSign, int& outTens, int& outUnits)
{
    // rfind at position 0 tests the prefix only. "0" gives frames 11, 10, 11, a lone dash in the
    // middle.
    if (inText.rfind('0', 0) == 0)
    {
        outSign = kEmptyFrame;
        outTens = kDashFrame;
        outUnits = kEmptyFrame;
        return;
    }
    const bool negative = !inText.empty() && inText[0] == '-';
    const std::string digits = negative ? inText.substr(1) : inText;
    outSign = negative ? kDashFrame : kEmptyFrame;
    // A single digit gets a leading zero: "-7" gives 10, 0, 7, while "12" takes the other branch
    // and gives 11, 1, 2.
    if (digits.size() <= 1)
    {
        outTens = 0;
        outUnits = digits.empty() ? -1 : digits[0] - '0';
    }
    else
    {
        outTens = digits[0] - '0';
        outUnits = digits[1] - '0';
    }
}

void ImageTextSlider::Draw(juce::Graphics& inGraphics)
{
    const std::uint32_t id = GetParamIdToPaint();
    IParameterController* controller = ControllerOf(id);
    if (!controller->IsDiscrete())
        return;
    const std::vector<std::string> items = controller->GetItemNames();
    const int index = controller->GetDiscreteIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= items.size())
    {
        // A parameter whose items do not cover its values: nothing to show.
        CLog::getInstance()->buildLog("gui", kLogError, "ImageTextSlider ", getName().toStdString(), ": item index ",
                                      index, " outside the ", items.size(), " items of its parameter");
        return;
    }
    const std::string& text = items[static_cast<std::size_t>(index)];
    if (text.empty())
        return;
    int frames[3];
    ChooseFrames(text, frames[0], frames[1], frames[2]);

    const int width = getWidth();
    const int height = getHeight();
    const int h = static_cast<int>(static_cast<float>(height) * mDigitHeightRatio);
    const int y = (height - h) / 2;
    const int margin = static_cast<int>(0.075 * width);
    const int area = static_cast<int>(0.85 * width);
    for (int place = 0; place < 3; ++place)
    {
        const juce::Image image = GetImage(names::kImage, frames[place]);
        if (!image.isValid() || image.getHeight() <= 0)
            continue;
        const int w = static_cast<int>(static_cast<float>(h) * static_cast<float>(image.getWidth()) /
                                       static_cast<float>(image.getHeight()));
        // At width 100 the margin is 7 and the area 85, so frames 20 wide start at 7, 39 and 72.
        const int x = place == 0 ? margin : place == 1 ? margin + (area - w) / 2 : margin + area - w;
        inGraphics.drawImage(image, juce::Rectangle<float>(static_cast<float>(x), static_cast<float>(y),
                                                           static_cast<float>(w), static_cast<float>(h)));
    }
}

} // namespace JuceCorvaneLib
} // namespace Corvane
