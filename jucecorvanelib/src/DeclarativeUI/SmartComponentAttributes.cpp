/*
 * Applies the attributes common to components, read from an XML element and its style, to a
 * component that already exists. Position and size come first: parent and sibling numbers go into
 * the shared constants, an image or offsets supply default values, and x, y, w and h are then
 * evaluated in an order that lets later expressions use earlier results. Once the box has passed
 * its checks it goes to setBounds, and appearance, mouse handling and the drawables under
 * "graphics" follow. Failed checks throw CException, and whatever was applied before the throw
 * stays on the component.
 */
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/CException.h"
#include "basictools/NumberText.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/LookAndFeel/CorvaneImageManager.h"
#include "jucecorvanelib/src/LookAndFeel/DrawableImage.h"
#include "jucecorvanelib/src/LookAndFeel/DrawableLine.h"

#include <cstdlib>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

namespace {

using xml_tools::GetAttributeText;

constexpr const char* kUnit = "src/DeclarativeUI/SmartComponent";

using XmlNode = rapidxml::xml_node<char>;
using XmlAttribute = rapidxml::xml_attribute<char>;

// One component's element with its style, and the readers the common attributes use.
struct SReader
{
    XmlNode* mNode;
    const XmlNode* mStyle;
    // Held by reference, so each Number call sees the macros as they stand at that moment; FILL,
    // for one, changes between reading w and reading h.
    SShared& mShared;
    std::string mNodeName;

    XmlAttribute* Get(const char* inName) const { return UIBuilderUtils::GetAttribute(inName, mNode, mStyle); }

    // An expression; "0/0" and values beyond the int range (or inMax) fail here, before any
    // conversion.
    double Number(const char* inName, double inMax = UIBuilderUtils::kMaxInt) const
    {
        return UIBuilderUtils::GetNumberAttribute(inName, mNode, mStyle, mShared.mConstants, 0.0, inMax);
    }

    // 0/1 attributes: present gives its value, absent nothing.
    bool Bool(const char* inName, bool& outValue) const
    {
        // An absent attribute leaves outValue untouched, so a caller can preset its default and
        // ignore the return value, as "using-scale" does.
        const XmlAttribute* attribute = Get(inName);
        if (!attribute)
            return false;
        outValue = xml_tools::StringToBool(GetAttributeText(attribute), mNodeName, inName);
        return true;
    }
};

void RequireAttribute(const XmlAttribute* inAttribute, const char* inName, const std::string& inComponentName)
{
    xml_tools::ThrowIfAttributeMissing(inAttribute, kUnit, __LINE__, inName, inComponentName);
}

// A drawable of the "graphics" element, placed over the component and with its box read.
template <class Drawable>
std::unique_ptr<Drawable> MakeDrawable(const std::string& inTitle, const juce::Component& inComponent, XmlNode* inNode,
                                       SShared& ioShared)
{
    // The concrete type is returned so that the caller can still pass it to that type's own
    // attribute reader.
    auto drawable = std::make_unique<Drawable>(inTitle);
    // The component's size is set before the box is read, so the component must already have its
    // final bounds.
    drawable->SetParentBounds(inComponent.getWidth(), inComponent.getHeight());
    ADrawable::GetDrawableAttribute(inNode, drawable.get(), ioShared, false);
    return drawable;
}

void CheckScalable(double inImageWidth, double inImageHeight, const std::string& inName)
{
    // Written as a negated test so that NaN fails as well as zero and the -1 that marks an unknown
    // image size. It guards the divisions by image width or height in the callers.
    if (!(inImageWidth > 0.0 && inImageHeight > 0.0))
        throw CException(inName + ": 'scale' is available only when using an image to deduce the size.", kUnit,
                         __LINE__);
}

} // namespace

// Order matters throughout: x before w, y before h, and the final bounds before any drawable is
// read. The constants map belongs to ioShared, so macros written here remain set after the call
// returns.
void SmartComponent::GetSmartComponentAttribute(rapidxml::xml_node<char>* inNode, SmartComponent* inComponent,
                                                SShared& ioShared)
{
    std::map<std::string, double>& constants = ioShared.mConstants;
    // The name is copied with its explicit length because rapidxml strings need not end in a zero.
    const SReader reader{inNode, UIBuilderUtils::GetNodeStyle(inNode, ioShared), ioShared,
                         std::string(inNode->name(), inNode->name_size())};
    const std::string name = inComponent->getName().toStdString();
    juce::Component* parent = inComponent->getParentComponent();

    // The parent and the sibling recorded last.
    if (parent)
    {
        constants["PW"] = parent->getWidth();
        constants["PH"] = parent->getHeight();
        auto* smartParent = dynamic_cast<SmartComponent*>(parent);
        // A first child has no recorded sibling, so the four sibling macros are not written for
        // it.
        if (smartParent && !smartParent->mChildRecords.empty())
        {
            const SmartComponent* previous = smartParent->GetDirectChild(smartParent->mLastChildName);
            if (!previous)
                throw CException("Error when getting previous component of component " + name, kUnit, __LINE__);
            // B is the near edge and E the far edge of the previous sibling. One at x 10 with
            // width 50 gives PXB 10 and PXE 60.
            constants["PXB"] = previous->getX();
            constants["PXE"] = previous->getX() + previous->getWidth();
            constants["PYB"] = previous->getY();
            constants["PYE"] = previous->getY() + previous->getHeight();
        }
    }

    // Reference size: the background image's, else the component's own.
    double imageWidth = inComponent->getWidth();
    double imageHeight = inComponent->getHeight();
    if (const XmlAttribute* image = reader.Get("bg-image"))
    {
        xml_tools::AttributeReadRecorder::NoNumber(image);
        // Constants are replaced for loading only; the error below quotes the attribute as it was
        // written.
        const std::string path = xml_tools::ReplaceConstants(GetAttributeText(image), ioShared.mStringConstants);
        // Reloading allowed: the image follows the size folder of each resolution.
        if (!inComponent->LoadImage(kBackgroundImageKey, path, true))
            throw CException("Can't find background image " + GetAttributeText(image) + " for component " + name, kUnit,
                             __LINE__);
        inComponent->FitSizeToImage(kBackgroundImageKey);
        // The same path is also tried for the hover image, and a failure is ignored because that
        // picture is optional here. A "bg-image-hover" attribute loads under the same key further
        // down, and there a failure throws.
        inComponent->LoadImage(kHoverImageKey, path, true);
        CorvaneImageManager& images = *CorvaneImageManager::getInstance();
        int width = -1;
        int height = -1;
        // An SVG is measured by its drawable bounds, which may be fractional, and other images by
        // their pixel size. If neither gives a size, -1 makes w and h compulsory unless offsets
        // supply them.
        if (CorvaneImageManager::IsSvgPath(path))
        {
            if (juce::Drawable* drawable = images.GetDrawable(path))
            {
                const juce::Rectangle<float> bounds = drawable->getDrawableBounds();
                imageWidth = bounds.getWidth();
                imageHeight = bounds.getHeight();
            }
            else
                imageWidth = imageHeight = -1.0;
        }
        else if (inComponent->GetImageSize(kBackgroundImageKey, width, height))
        {
            imageWidth = width;
            imageHeight = height;
        }
        else
            imageWidth = imageHeight = -1.0;
    }

    // From here on -1 means "no default": the attribute must then be present.
    double x = -1.0;
    double y = -1.0;
    double w = imageWidth;
    double h = imageHeight;
    const XmlAttribute* offsetX = reader.Get("offset-x");
    const XmlAttribute* offsetY = reader.Get("offset-y");
    // One offset is enough to place both axes against the previous sibling, and the size is copied
    // from it too. With a sibling at 10,20 sized 50 x 30, offset-x 5 alone gives x 65, y 20, w 50,
    // h 30. An explicit x, y, w or h still replaces its value.
    if (offsetX || offsetY)
    {
        x = offsetX ? constants["PXE"] + reader.Number("offset-x") : constants["PXB"];
        y = offsetY ? constants["PYE"] + reader.Number("offset-y") : constants["PYB"];
        w = constants["PXE"] - constants["PXB"];
        h = constants["PYE"] - constants["PYB"];
    }
    const XmlAttribute* xAttribute = reader.Get("x");
    if (x == -1.0)
        RequireAttribute(xAttribute, "x", name);
    if (xAttribute)
        x = reader.Number("x");
    const XmlAttribute* yAttribute = reader.Get("y");
    if (y == -1.0)
        RequireAttribute(yAttribute, "y", name);
    if (yAttribute)
        y = reader.Number("y");

    // FILL is the room left in the parent after x, so x must be final here. A parent 300 wide with
    // x 40 gives 260 for use in the w expression.
    constants["FILL"] = constants["PW"] - x;
    bool widthIsScale = false;
    const XmlAttribute* wAttribute = reader.Get("w");
    if (w == -1.0)
        RequireAttribute(wAttribute, "w", name);
    if (wAttribute)
    {
        // Scaling the width needs the final height, so only a flag is set now and w is computed
        // after h has been checked.
        if (GetAttributeText(wAttribute) == "scale")
            widthIsScale = true;
        else
            w = reader.Number("w", UIBuilderUtils::kMaxExtent);
    }
    // The same macro now holds the vertical room, so it has to be rewritten after w is read and
    // before h is.
    constants["FILL"] = constants["PH"] - y;
    const XmlAttribute* hAttribute = reader.Get("h");
    if (h == -1.0)
        RequireAttribute(hAttribute, "h", name);
    if (hAttribute)
    {
        if (GetAttributeText(hAttribute) == "scale")
        {
            CheckScalable(imageWidth, imageHeight, name);
            // Each side would wait for the other, so at most one may be scaled.
            if (widthIsScale)
                throw CException(name + ": can't use 'scale' for both w and h.", kUnit, __LINE__);
            // Keeps the image's proportions: a 200 x 100 image with w 50 gives h 25. The image
            // size is used even when offsets replaced the default w and h.
            h = imageHeight * w / imageWidth;
        }
        else
            h = reader.Number("h", UIBuilderUtils::kMaxExtent);
    }
    // The negated test also catches NaN. It runs before the width is scaled, so a bad height is
    // reported as such and not as a bad width.
    if (!(h > 0.0))
        throw CException("Height is negative or null for component " + name + " (h=" + numbertext::FixedText(h) + ")",
                         kUnit, __LINE__);
    if (widthIsScale)
    {
        CheckScalable(imageWidth, imageHeight, name);
        // The reverse case: a 200 x 100 image with h 30 gives w 60.
        w = imageWidth * h / imageHeight;
    }
    if (!(w > 0.0))
        throw CException("Width is negative or null for component " + name + " (w=" + numbertext::FixedText(w) + ")",
                         kUnit, __LINE__);

    bool flag = false;
    // Has to be read before the bounds test below, which consults this flag.
    if (reader.Bool("check-bounds", flag))
        inComponent->mCheckBounds = flag;
    if (reader.Bool("should-save-bounds", flag))
        inComponent->SetShouldSaveBounds(flag);
    if (reader.Bool("is-resizing", flag))
    {
        bool usingScale = false;
        reader.Bool("using-scale", usingScale);
        inComponent->SetResizingMode(flag, usingScale);
    }
    if (reader.Bool("save-buffer-to-image", flag))
        inComponent->setBufferedToImage(flag);
    if (reader.Bool("is-opaque", flag))
        inComponent->setOpaque(flag);

    // The test needs the shared flag, the component's own flag and a parent. It compares doubles
    // before any conversion to int, so x 10.5 with w 90 fails in a parent 100 wide, while a box
    // that ends exactly on the edge passes.
    if (ioShared.mCheckBounds && inComponent->mCheckBounds && parent)
    {
        if (x < 0.0)
            throw CException("Position X is negative for component " + name + " (x=" + numbertext::FixedText(x) + ")",
                             kUnit, __LINE__);
        if (y < 0.0)
            throw CException("Position Y is negative for component " + name + " (y=" + numbertext::FixedText(y) + ")",
                             kUnit, __LINE__);
        if (x + w > parent->getWidth())
            throw CException("Horizontal Bounds Failure: " + name + " (x:" + numbertext::FixedText(x) + ",w:" +
                                 numbertext::FixedText(w) + ") Parent : " + parent->getName().toStdString() +
                                 " (w:" + std::to_string(parent->getWidth()) + ")\n",
                             kUnit, __LINE__);
        if (y + h > parent->getHeight())
            throw CException("Vertical Bounds Failure: " + name + " (y:" + numbertext::FixedText(y) + ",h:" +
                                 numbertext::FixedText(h) + ") Parent : " + parent->getName().toStdString() +
                                 " (h:" + std::to_string(parent->getHeight()) + ")\n",
                             kUnit, __LINE__);
    }
    // A size scaled from a picture or offsets may still be past what a layout holds (JUCE's
    // rectangles and edge tables): the far edges too must stay in the int range.
    for (const auto& [extent, what] : {std::pair<double, const char*>{w, "w"}, {h, "h"}})
        if (extent > UIBuilderUtils::kMaxExtent)
            throw CException("Size " + std::string(what) + " of component " + name + " is past " +
                                 numbertext::FixedText(UIBuilderUtils::kMaxExtent, 0) +
                                 " pixels: " + numbertext::FixedText(extent, 0),
                             kUnit, __LINE__);
    // The results are dropped; these calls are made for the range check on the far edges.
    UIBuilderUtils::ToInt(x + w, "x + w");
    UIBuilderUtils::ToInt(y + h, "y + h");
    inComponent->setBounds(UIBuilderUtils::ToInt(x, "x"), UIBuilderUtils::ToInt(y, "y"),
                           UIBuilderUtils::ToInt(w, "w"), UIBuilderUtils::ToInt(h, "h"));

    // The attribute and the field have opposite senses: 1 stores false, so alpha is taken into
    // account.
    if (reader.Bool("alpha-hit-test", flag))
        inComponent->mIgnoreAlphaOnHitTest = !flag;
    if (const XmlAttribute* threshold = reader.Get("alpha-hit-test-threshold"))
        inComponent->mAlphaHitTestThreshold =
            xml_tools::LeadingFloat(threshold);
    // Only an explicit 0 has an effect. Children then stop receiving clicks too, unless
    // "allow-click-on-children" is 1.
    if (reader.Bool("intercept-mouse", flag) && !flag)
    {
        bool children = false;
        reader.Bool("allow-click-on-children", children);
        inComponent->setInterceptsMouseClicks(false, children);
    }
    if (const XmlAttribute* hover = reader.Get("bg-image-hover"))
    {
        xml_tools::AttributeReadRecorder::NoNumber(hover);
        const std::string path = xml_tools::ReplaceConstants(GetAttributeText(hover), ioShared.mStringConstants);
        if (!inComponent->LoadImage(kHoverImageKey, path, true))
            throw CException("Can't find background image hover " + GetAttributeText(hover) + " for component " + name,
                             kUnit, __LINE__);
    }
    if (const XmlAttribute* colour = reader.Get("fg-color"))
        inComponent->mForegroundColour = AColour::ColourFromAttribute(colour, ioShared);
    if (const XmlAttribute* colour = reader.Get("hover-color"))
    {
        inComponent->mHoverColour = AColour::ColourFromAttribute(colour, ioShared);
        // A fully transparent hover colour turns the repaints off, replacing whatever a
        // constructor had set.
        inComponent->setRepaintsOnMouseActivity(inComponent->mHoverColour.getAlpha() != 0);
    }
    // The name is recorded whether or not this element has the attribute; the same goes for
    // "fg-gradient".
    if (ioShared.mRecordUsedComponents)
        ioShared.mUsedComponents.insert("bg-gradient");
    if (reader.Bool("bg-gradient", flag))
        inComponent->mBackgroundGradient = flag;
    if (ioShared.mRecordUsedComponents)
        ioShared.mUsedComponents.insert("fg-gradient");
    if (reader.Bool("fg-gradient", flag))
        inComponent->mForegroundGradient = flag;
    if (const XmlAttribute* colour = reader.Get("disable-color"))
        inComponent->mDisabledColour = AColour::ColourFromAttribute(colour, ioShared);
    if (reader.Bool("disable", flag))
        inComponent->setEnabled(!flag);
    if (const XmlAttribute* colour = reader.Get("text-disable-color"))
        inComponent->mTextDisabledColour = AColour::ColourFromAttribute(colour, ioShared);
    if (const XmlAttribute* url = reader.Get("url"))
        inComponent->SetUrl(GetAttributeText(url));
    if (const XmlAttribute* tooltip = reader.Get("tooltip"))
        inComponent->SetTooltip(xml_tools::ReplaceConstants(GetAttributeText(tooltip), ioShared.mStringConstants));
    // This is a numeric expression, not a 0/1 flag, and any value above zero hides. "PW - 100"
    // hides in a parent 300 wide (200) but not in one 80 wide (-20).
    if (reader.Get("hide") && static_cast<float>(reader.Number("hide")) > 0.0f)
        inComponent->CloseComponent(std::string());
    if (ioShared.mIsSlotView)
    {
        if (const XmlAttribute* hide = reader.Get("hide-if-hosted"))
            if (xml_tools::GetBoolAttribute(hide, reader.mNodeName))
                inComponent->CloseComponent(std::string());
        // A 0 here does not enable the component again, so an earlier "disable" holds.
        if (reader.Bool("disable-if-hosted", flag) && flag)
            inComponent->setEnabled(false);
    }
    if (reader.Bool("dropshadow", flag) && flag)
        inComponent->SetDropShadow(std::make_unique<juce::DropShadowEffect>());
    reader.Bool("register_signals", flag);

    // The component's own drawable attributes are measured against its own size, so this must come
    // after setBounds.
    inComponent->SetParentBounds(inComponent->getWidth(), inComponent->getHeight());
    ADrawable::GetDrawableAttribute(inNode, inComponent, ioShared, true);

    // Extra drawables, placed over the component's own size.
    XmlNode* graphics = inNode->first_node("graphics", 0, true);
    if (!graphics)
        return;
    // For the extra drawables the component takes the parent's role, so PW and PH become its size.
    // The sibling macros and FILL described the component's own placement and are removed so that
    // they cannot leak into these expressions.
    constants["PW"] = w;
    constants["PH"] = h;
    for (const char* macro : {"PXB", "PXE", "PYB", "PYE", "FILL"})
        constants.erase(macro);
    for (XmlNode* child = graphics->first_node(); child; child = child->next_sibling())
    {
        // Comments and text between the elements are nodes too and are skipped.
        if (child->type() != rapidxml::node_element)
            continue;
        // The title is looked up on the element alone, without a style.
        const XmlAttribute* titleAttribute = xml_tools::FindAttribute(child, "title");
        xml_tools::ThrowIfAttributeMissing(titleAttribute, kUnit, __LINE__, "title", std::string());
        const std::string title =
            xml_tools::ReplaceConstants(GetAttributeText(titleAttribute), ioShared.mStringConstants);
        const std::string type(child->name(), child->name_size());
        std::unique_ptr<IDrawable> drawable;
        if (type == "drawable")
        {
            drawable = MakeDrawable<ADrawable>(title, *inComponent, child, ioShared);
        }
        else if (type == "line")
        {
            // The line keeps its concrete type until its own attributes are read, and only then
            // moves to the base pointer. The image branch works the same way.
            auto line = MakeDrawable<DrawableLine>(title, *inComponent, child, ioShared);
            DrawableLine::GetDrawableLineAttribute(child, line.get(), ioShared);
            drawable = std::move(line);
        }
        else if (type == "drawable-image")
        {
            auto image = MakeDrawable<DrawableImage>(title, *inComponent, child, ioShared);
            DrawableImage::GetDrawableImageAttribute(child, image.get(), ioShared);
            drawable = std::move(image);
        }
        else
            throw CException("Unknown drawable type : " + type + " for drawable " + title,
                             "GetSmartComponentAttribute", __LINE__);
        // Ownership passes to the component, in document order. If a later element throws, the
        // drawables added before it remain.
        inComponent->AddDrawable(std::move(drawable));
    }
}

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
