// The description readers of the painted elements of the look-and-feel (ADrawable, DrawableLine,
// DrawableImage): they evaluate expressions over the builder's constants, so they live here.
#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/LookAndFeel/ADrawable.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/LookAndFeel/CorvaneImageManager.h"
#include "jucecorvanelib/src/LookAndFeel/DrawableImage.h"
#include "jucecorvanelib/src/LookAndFeel/DrawableLine.h"

#include <cstdlib>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

using xml_tools::GetAttributeText;

// Source name passed to CException along with the line number.
constexpr const char* kUnit = "src/DeclarativeUI/DrawableAttributes";

using XmlNode = rapidxml::xml_node<char>;
using XmlAttribute = rapidxml::xml_attribute<char>;
namespace U = DeclarativeUI::UIBuilderUtils;

// Converts pixels to a share of the parent's size, so 50 in a parent of 200 gives 0.25. A parent
// size of zero or less gives 0 instead of a division by zero.
float Fraction(double inPixels, int inSize)
{
    return inSize > 0 ? static_cast<float>(inPixels / inSize) : 0.0f;
}

} // namespace

// Colours, justification, corners and text are set only when their attribute is found, so a
// drawable keeps its earlier values for the rest. Bounds behave differently: unless
// inIsComponentBox stops the method first, they are set on each call, from defaults where
// attributes are missing. The parent size has to be in the drawable beforehand, because the bounds
// are stored as fractions of it.
void ADrawable::GetDrawableAttribute(XmlNode* inNode, ADrawable* ioDrawable, DeclarativeUI::SShared& ioShared,
                                     bool inIsComponentBox)
{
    const XmlNode* style = U::GetNodeStyle(inNode, ioShared);
    if (const XmlAttribute* colour = U::GetAttribute("bg-color", inNode, style))
        ioDrawable->SetBackgroundColour(AColour::ColourFromAttribute(colour, ioShared));
    if (const XmlAttribute* colour = U::GetAttribute("text-color", inNode, style))
        ioDrawable->SetTextColour(AColour::ColourFromAttribute(colour, ioShared));
    // Read with atoi and not as an expression: constants are not looked up here, and text that
    // does not start with a number gives 0.
    if (const XmlAttribute* justify = U::GetAttribute("text-justify", inNode, style))
        ioDrawable->SetTextJustification(juce::Justification(std::atoi(GetAttributeText(justify).c_str())));
    // The outer test keeps the 0.0 default from overwriting the drawable's corners when the
    // attribute is absent.
    if (U::GetAttribute("rounded-corners", inNode, style))
        ioDrawable->SetCorners(U::ToInt(U::GetNumberAttribute("rounded-corners", inNode, style, ioShared.mConstants,
                                                              0.0, ADrawable::kCornersAll),
                                        "rounded-corners"));
    if (U::GetAttribute("text", inNode, style))
        ioDrawable->SetText(U::GetStringAttribute("text", inNode, style, "", ioShared.mStringConstants));
    if (inIsComponentBox)
        return;
    const int width = ioDrawable->GetParentWidth();
    const int height = ioDrawable->GetParentHeight();
    const auto number = [&](const char* inName, double inDefault) {
        return U::GetNumberAttribute(inName, inNode, style, ioShared.mConstants, inDefault, U::kMaxInt);
    };
    // Missing x and y mean the parent's origin, and missing w and h mean its full size. In a
    // parent of 400 by 200 with only x="100" written, the result is 0.25, 0, 1, 1; the default
    // width is not reduced by x.
    ioDrawable->SetRelativeBounds({Fraction(number("x", 0.0), width), Fraction(number("y", 0.0), height),
                                   Fraction(number("w", width), width), Fraction(number("h", height), height)});
}

// The four ends go through the mandatory reader, while thickness and arrow fall back to 1 and
// false and are written on each call. The colour is left alone when it is not described. Thickness
// is passed on as written, not divided by the parent size as the ends are.
void DrawableLine::GetDrawableLineAttribute(XmlNode* inNode, DrawableLine* ioLine, DeclarativeUI::SShared& ioShared)
{
    const XmlNode* style = U::GetNodeStyle(inNode, ioShared);
    const auto number = [&](const char* inName) {
        return U::GetMandatoryNumberAttribute(inName, inNode, style, ioShared.mConstants, ioLine->GetName(),
                                              U::kMaxInt);
    };
    const float w = static_cast<float>(ioLine->mParentWidth);
    const float h = static_cast<float>(ioLine->mParentHeight);
    const auto fraction = [](double inPixels, float inSize) {
        return inSize > 0.0f ? static_cast<float>(inPixels) / inSize : 0.0f;
    };
    // Horizontal values are divided by the width and vertical ones by the height: in a parent of
    // 300 by 100 the point 150, 25 becomes 0.5, 0.25. The parent size must therefore be set before
    // this call.
    const float x1 = fraction(number("x1"), w);
    const float y1 = fraction(number("y1"), h);
    const float x2 = fraction(number("x2"), w);
    const float y2 = fraction(number("y2"), h);
    ioLine->SetEnds({x1, y1}, {x2, y2});
    ioLine->SetThickness(static_cast<float>(
        U::GetNumberAttribute("thickness", inNode, style, ioShared.mConstants, 1.0, U::kMaxFloat)));
    if (const XmlAttribute* colour = U::GetAttribute("line-color", inNode, style))
        ioLine->SetColour(AColour::ColourFromAttribute(colour, ioShared));
    ioLine->SetArrow(U::GetBoolAttribute("arrow", inNode, style, false, ioShared.mConstants));
}

void DrawableImage::GetDrawableImageAttribute(XmlNode* inNode, DrawableImage* ioImage,
                                              DeclarativeUI::SShared& ioShared)
{
    const XmlNode* style = U::GetNodeStyle(inNode, ioShared);
    const std::string path =
        U::GetRequiredAttributeText("image", inNode, style, ioShared.mStringConstants, ioImage->GetName());
    juce::Image image = CorvaneImageManager::getInstance()->GetImage(path);
    // Throwing before SetImage leaves the drawable's current image in place, and the message names
    // both the path and the drawable so the faulty element can be found.
    if (!image.isValid())
        throw CException("Can't find image " + path + " for drawable " + ioImage->GetName(), kUnit, __LINE__);
    ioImage->SetImage(image);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
