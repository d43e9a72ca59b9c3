#pragma once

#include "jucecorvanelib/src/LookAndFeel/ADrawable.h"

#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

// An image painted inside a component, in the box of its drawable attributes.
class DrawableImage : public ADrawable
{
public:
    explicit DrawableImage(const std::string& inName);
    ~DrawableImage() override;

    // "image" (a path, text constants substituted) loaded through the image manager; a path it
    // cannot load fails. Defined with the builder's readers (DeclarativeUI/DrawableAttributes.cpp).
    static void GetDrawableImageAttribute(rapidxml::xml_node<char>* inNode, DrawableImage* ioImage,
                                          DeclarativeUI::SShared& ioShared);

    void Paint(juce::Graphics& inGraphics) override;
    std::unique_ptr<IDrawable> Clone() const override;

    void SetImage(const juce::Image& inImage) { mImage = inImage; }
    const juce::Image& GetImage() const { return mImage; }

private:
    juce::Image mImage;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
