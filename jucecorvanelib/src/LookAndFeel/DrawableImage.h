#pragma once

#include "jucecorvanelib/src/LookAndFeel/ADrawable.h"

#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

// An image painted inside a component, in its box: over the box's background, under its border
// and text.
class DrawableImage : public ADrawable
{
public:
    explicit DrawableImage(const std::string& inName);
    ~DrawableImage() override;

    // "image" (a path, text constants substituted) loaded through the image manager; a path it
    // cannot load fails. The box itself is read by GetDrawableAttribute.
    static void GetDrawableImageAttribute(rapidxml::xml_node<char>* inNode, DrawableImage* ioImage,
                                          DeclarativeUI::SShared& ioShared);

    std::unique_ptr<IDrawable> Clone() const override;

    void SetImage(const juce::Image& inImage) { mImage = inImage; }
    const juce::Image& GetImage() const { return mImage; }

protected:
    void PaintContent(juce::Graphics& inGraphics) override;

private:
    juce::Image mImage;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
