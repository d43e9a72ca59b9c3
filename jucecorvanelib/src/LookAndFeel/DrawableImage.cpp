/*
 * Takes an image path from a description node or its style, fetches the picture through the shared
 * image cache and paints it over the drawable's box.
 */
#include "jucecorvanelib/src/LookAndFeel/DrawableImage.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/LookAndFeel/CorvaneImageManager.h"

namespace Corvane {
namespace JuceCorvaneLib {

namespace U = DeclarativeUI::UIBuilderUtils;

DrawableImage::DrawableImage(const std::string& inName) : ADrawable(inName) {}

DrawableImage::~DrawableImage() = default;

void DrawableImage::GetDrawableImageAttribute(rapidxml::xml_node<char>* inNode, DrawableImage* ioImage,
                                              DeclarativeUI::SShared& ioShared)
{
    const rapidxml::xml_node<char>* style = U::GetNodeStyle(inNode, ioShared);
    const std::string path =
        U::GetRequiredAttributeText("image", inNode, style, ioShared.mStringConstants, ioImage->GetName());
    juce::Image image = CorvaneImageManager::getInstance()->GetImage(path);
    // An empty path and a failed load both come back as an invalid image, so this one test covers
    // both.
    if (!image.isValid())
        throw CException("Can't find image " + path + " for drawable " + ioImage->GetName(),
                         "src/LookAndFeel/DrawableImage", __LINE__);
    ioImage->SetImage(image);
}

void DrawableImage::PaintContent(juce::Graphics& inGraphics)
{
    // The aspect ratio is not kept: a 100x50 image in a 200x200 box is drawn twice as wide and
    // four times as high.
    if (mImage.isValid())
        inGraphics.drawImage(mImage, GetBounds(), juce::RectanglePlacement::stretchToFit);
}

std::unique_ptr<IDrawable> DrawableImage::Clone() const
{
    // juce::Image is a reference-counted handle, so the clone shares its pixels with the original.
    return std::make_unique<DrawableImage>(*this);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
