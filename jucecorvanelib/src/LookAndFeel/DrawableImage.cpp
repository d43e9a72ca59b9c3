#include "jucecorvanelib/src/LookAndFeel/DrawableImage.h"

namespace Corvane {
namespace JuceCorvaneLib {

DrawableImage::DrawableImage(const std::string& inName) : ADrawable(inName) {}

DrawableImage::~DrawableImage() = default;

void DrawableImage::Paint(juce::Graphics& inGraphics)
{
    ADrawable::Paint(inGraphics);
    if (mImage.isValid())
        inGraphics.drawImage(mImage, GetBounds(), juce::RectanglePlacement::stretchToFit);
}

std::unique_ptr<IDrawable> DrawableImage::Clone() const
{
    return std::make_unique<DrawableImage>(*this);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
