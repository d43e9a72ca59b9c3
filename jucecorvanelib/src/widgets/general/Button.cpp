/*
 * Implements a button that switches its images, label, icon text and colours between an off and an
 * on look. Create reads the XML node into attribute structs and applies them to a new button;
 * UpdateAfterChildrenLoading then captures the off colours and fills in on colours that were left
 * out. Slots and mouse handlers all change the state through SetToggleState, which swaps the look,
 * stores the state and ends in EmitToggleSignals. Icon size and margins become fractions of the
 * button's width, from which UpdateIconLayout recomputes the boxes after each resize.
 */
#include "jucecorvanelib/src/widgets/general/Button.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/LookAndFeel/AFont.h"
#include "jucecorvanelib/src/LookAndFeel/CorvaneImageManager.h"
#include "jucecorvanelib/src/LookAndFeel/JuceText.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"

#include <algorithm>

namespace Corvane {
namespace JuceCorvaneLib {

namespace ub = DeclarativeUI::UIBuilderUtils;
using DeclarativeUI::SmartComponent;

namespace {

// Transparent white serves as the "not set" mark for colours throughout this class, so a colour
// equal to it is treated as absent.
bool IsSet(juce::Colour inColour)
{
    return inColour != juce::Colours::transparentWhite;
}

// The six colour attributes may not name the "not set" colour.
juce::Colour ReadStateColour(const char* inName, rapidxml::xml_node<char>* inNode, rapidxml::xml_node<char>* inStyle,
                             const DeclarativeUI::SShared& inShared)
{
    const auto* attribute = ub::GetAttribute(inName, inNode, inStyle);
    if (!attribute)
        return juce::Colours::transparentWhite;
    const juce::Colour colour = AColour::ColourFromAttribute(attribute, inShared);
    // If it were let through, text-color-active="transparentwhite" would look like a missing
    // attribute and UpdateAfterChildrenLoading would replace it with the off colour.
    if (colour == juce::Colours::transparentWhite)
        throw CException(std::string("Cannot use transparentwhite colour for attribute ") + inName + " on component " +
                             inNode->name() + "as it is the default value",
                         __FILE__, __LINE__);
    return colour;
}

} // namespace

Button::Button(const std::string& inName, bool inIsToggle) : SmartComponent(inName), mIsToggle(inIsToggle)
{
    mToggleStateChanged = RegisterSignal<void(int)>("ToggleStateChanged");
    mToggleStateChangedInverted = RegisterSignal<void(int)>("ToggleStateChangedInverted");
    mToggleOn = RegisterSignal<void()>("ToggleOn");
    mToggleOff = RegisterSignal<void()>("ToggleOff");
    // Sent on each SetToggleState call, even without a change, and once after loading; the four
    // signals above are sent only on a change.
    mToggleStatus = RegisterSignal<void(int)>("ToggleStatus");

    RegisterSlot<void()>("SwitchOn", [this] { SetToggleState(true); });
    RegisterSlot<void()>("SwitchOff", [this] { SetToggleState(false); });
    RegisterSlot<void()>("InverseToggleState", [this] { SetToggleState(!mToggleState); });
    RegisterSlot<void(int)>("ChangeToggleState", [this](int inValue) { SetToggleState(inValue != 0); });
    // The colour is stored in either state but shown at once only when the button is off;
    // otherwise SetToggleState applies it at the next switch. SetTextColorActive mirrors this for
    // the on state.
    RegisterSlot<void(const std::string&)>("SetTextColorInactive", [this](const std::string& inHex) {
        mCustomTextColours = true;
        mTextColourOff = ADrawable::ColourFromHex(inHex);
        if (!mToggleState)
            SetTextColour(mTextColourOff);
        repaint();
    });
    RegisterSlot<void(const std::string&)>("SetTextColorActive", [this](const std::string& inHex) {
        mCustomTextColours = true;
        mTextColourOn = ADrawable::ColourFromHex(inHex);
        if (mToggleState)
            SetTextColour(mTextColourOn);
        repaint();
    });
    RegisterSlot<void(const std::string&)>("SetBackgroundColorInactive", [this](const std::string& inHex) {
        mCustomBackground = true;
        mBackgroundOff = ADrawable::ColourFromHex(inHex);
        if (!mToggleState)
            SetBackgroundColour(mBackgroundOff);
        repaint();
    });
}

Button::~Button() = default;

Button* Button::Create(rapidxml::xml_node<char>* inNode, const std::string& inName, DeclarativeUI::SShared& inShared)
{
    // Read before the button exists because the constructor needs mIsToggle, which the monostable
    // attribute can turn off.
    const ButtonToggleAttributes toggle = GetToggleAttribute(inNode, inShared);
    auto button = std::make_unique<Button>(inName, toggle.mIsToggle);
    button->SetToggleAttributes(toggle);
    if (std::string(inNode->name()) == "icon-button")
        button->SetIconAttributes(GetIconAttribute(inNode, inShared));
    // The caller takes ownership. Until here the unique_ptr frees the button if a setter throws,
    // as SetToggleAttributes does for an image that can't be loaded.
    return button.release();
}

ButtonToggleAttributes Button::GetToggleAttribute(rapidxml::xml_node<char>* inNode, DeclarativeUI::SShared& inShared)
{
    ButtonToggleAttributes result;
    rapidxml::xml_node<char>* style = ub::GetNodeStyle(inNode, inShared);
    // Returns whether the attribute is present on the node or its style, and leaves outValue alone
    // when it isn't, so earlier defaults survive.
    auto text = [&](const char* inName, std::string& outValue) {
        if (!ub::GetAttribute(inName, inNode, style))
            return false;
        outValue = ub::GetStringAttribute(inName, inNode, style, {}, inShared.mStringConstants);
        return true;
    };
    // Passes the current value as the default, so a missing attribute changes nothing. That keeps
    // the mTriggerOnPress set by monostable when istrigonmousedown is absent.
    auto flag = [&](const char* inName, bool& outValue) {
        outValue = ub::GetBoolAttribute(inName, inNode, style, outValue, inShared.mConstants);
    };

    std::string path;
    // Builds four names from one prefix: "play" gives playOn.png, playOff.png, playHoverOn.png and
    // playHoverOff.png. With no-hover-img the hover names equal the plain ones. This goes first so
    // that the single image attributes below can override it.
    if (text("img-path", path))
    {
        bool noHover = false;
        flag("no-hover-img", noHover);
        const std::string hover = noHover ? "" : "Hover";
        result.mImgOn = path + "On.png";
        result.mImgOff = path + "Off.png";
        result.mImgHoverOn = path + hover + "On.png";
        result.mImgHoverOff = path + hover + "Off.png";
    }
    // A separate on image also replaces the hover image, or the one from img-path would appear
    // under the mouse. img-hover-on is read later and still wins.
    if (text("img-on", result.mImgOn))
        result.mImgHoverOn = result.mImgOn;
    if (text("img-off", result.mImgOff))
        result.mImgHoverOff = result.mImgOff;
    text("img-disable", result.mImgDisable);
    text("img-hover-off", result.mImgHoverOff);
    text("img-hover-on", result.mImgHoverOn);
    std::string monostable;
    // A monostable button is on only while held: mouseDown switches it on because of
    // mTriggerOnPress, and mouseUp switches it off because it isn't a toggle.
    if (text("monostable", monostable) && xml_tools::StringToBool(monostable, inNode->name(), "monostable"))
    {
        result.mIsToggle = false;
        result.mTriggerOnPress = true;
    }
    flag("right-click-only", result.mRightClickOnly);
    flag("istrigonmousedown", result.mTriggerOnPress);
    if (const auto* attribute = ub::GetAttribute("text-active", inNode, style))
        result.mTextOn = attribute->value();
    if (const auto* attribute = ub::GetAttribute("icon-text-active", inNode, style))
        result.mIconTextOn = attribute->value();
    result.mTextColourOn = ReadStateColour("text-color-active", inNode, style, inShared);
    result.mTextColourHover = ReadStateColour("text-color-hover", inNode, style, inShared);
    result.mBackgroundOn = ReadStateColour("bg-active-color", inNode, style, inShared);
    result.mBorderOn = ReadStateColour("border-active-color", inNode, style, inShared);
    result.mBorderHover = ReadStateColour("border-hover-color", inNode, style, inShared);
    result.mHoverColourOn = ReadStateColour("hover-active-color", inNode, style, inShared);
    return result;
}

void Button::SetToggleAttributes(const ButtonToggleAttributes& inAttributes)
{
    const std::pair<const char*, const std::string*> images[] = {{kImgOn, &inAttributes.mImgOn},
                                                                 {kImgOff, &inAttributes.mImgOff},
                                                                 {kImgHoverOn, &inAttributes.mImgHoverOn},
                                                                 {kImgHoverOff, &inAttributes.mImgHoverOff},
                                                                 {kImgDisable, &inAttributes.mImgDisable}};
    // An empty path means the image was not asked for and is skipped; a path that was given but
    // fails to load stops the building of the button.
    for (const auto& [key, path] : images)
        if (!path->empty() && !LoadImage(key, *path, true))
            throw CException("Can't find image for button " + getName().toStdString(), __FILE__, __LINE__);
    // A button without a usable size takes that of its on image, so the images have to be loaded
    // by now.
    if (getWidth() < 1 || getHeight() < 1)
        FitSizeToImage(kImgOn);
    SetClickOnMouseDown(inAttributes.mTriggerOnPress);

    // Set even when no colour attribute was given. SetToggleState then switches between on and off
    // colours that UpdateAfterChildrenLoading has made equal, so nothing visible changes.
    mCustomTextColours = true;
    mTextColourOn = inAttributes.mTextColourOn;
    if (mToggleState)
        SetTextColour(mTextColourOn);
    mTextColourHover = inAttributes.mTextColourHover;

    mCustomBackground = true;
    mBackgroundOn = inAttributes.mBackgroundOn;
    if (mToggleState)
        SetBackgroundColour(mBackgroundOn);

    mCustomBorder = true;
    mBorderOn = inAttributes.mBorderOn;
    mBorderHover = inAttributes.mBorderHover;

    mTextOn = inAttributes.mTextOn;
    mIconTextOn = inAttributes.mIconTextOn;
    mRightClickOnly = inAttributes.mRightClickOnly;
    mHoverColourOn = inAttributes.mHoverColourOn;
}

ButtonIconAttributes Button::GetIconAttribute(rapidxml::xml_node<char>* inNode, DeclarativeUI::SShared& inShared)
{
    ButtonIconAttributes result;
    rapidxml::xml_node<char>* style = ub::GetNodeStyle(inNode, inShared);
    auto number = [&](const char* inName, float& outValue) {
        if (!ub::GetAttribute(inName, inNode, style))
            return false;
        outValue = static_cast<float>(
            widgetattributes::GetNumber(inName, inNode, style, inShared, outValue, ub::kMaxFloat));
        return true;
    };
    result.mIconFontName =
        ub::GetStringAttribute("icon-font", inNode, style, result.mIconFontName, inShared.mStringConstants);
    number("icon-fontsize", result.mIconFontSize);
    if (const auto* attribute = ub::GetAttribute("icon-text", inNode, style))
        result.mIconText = attribute->value();

    const bool hasMargin = ub::GetAttribute("icon-margin", inNode, style) != nullptr;
    const bool hasBefore = ub::GetAttribute("icon-margin-before", inNode, style) != nullptr;
    const bool hasAfter = ub::GetAttribute("icon-margin-after", inNode, style) != nullptr;
    // icon-margin sets both sides at once, so combining it with a one-sided margin would be
    // ambiguous and is refused.
    if (hasMargin && (hasBefore || hasAfter))
        throw CException(std::string(inNode->name()) +
                             ": Can't set icon-margin if icon-margin-before or icon-margin-after is set.",
                         __FILE__, __LINE__);
    float margin = -1.0f;
    // Margins given here are in pixels. Clearing mMarginsRelative makes UpdateIconLayout turn them
    // into fractions of the width once that is known.
    if (number("icon-margin", margin))
    {
        result.mMarginBefore = result.mMarginAfter = margin;
        result.mMarginsRelative = false;
    }
    if (number("icon-margin-before", result.mMarginBefore))
        result.mMarginsRelative = false;
    if (number("icon-margin-after", result.mMarginAfter))
        result.mMarginsRelative = false;
    result.mVerticalIcon = ub::GetBoolAttribute("vertical-icon", inNode, style, false, inShared.mConstants);
    result.mTextBeforeIcon = ub::GetBoolAttribute("text-before-icon", inNode, style, false, inShared.mConstants);
    return result;
}

void Button::SetIconAttributes(const ButtonIconAttributes& inAttributes)
{
    mHasIcon = inAttributes.mHasIcon;
    mIconText = inAttributes.mIconText;
    mIconFontName = inAttributes.mIconFontName;
    mIconFont = inAttributes.mIconFont;
    mIconFontSize = inAttributes.mIconFontSize;
    mMarginBefore = inAttributes.mMarginBefore;
    mMarginAfter = inAttributes.mMarginAfter;
    mVerticalIcon = inAttributes.mVerticalIcon;
    mTextBeforeIcon = inAttributes.mTextBeforeIcon;
    mMarginsRelative = inAttributes.mMarginsRelative;
    // A size of zero or less means none was given, and the icon takes the height of the text font.
    mIconFont = AFont::GetFont(mIconFontName, mIconFontSize > 0.0f ? mIconFontSize : GetFont().getHeight());
    UpdateIconLayout();

    SetCorners(kCornersAll);
    const juce::Colour hover(0x44FFFFFF);
    SetHoverColour(hover);
    setRepaintsOnMouseActivity(hover.getAlpha() != 0);
    SetBackgroundColour(juce::Colour(0xFF000000));
    SetDisabledColour(juce::Colours::white.withAlpha(0.5f));
}

void Button::SetIconText(const std::string& inText)
{
    mIconText = inText;
    UpdateIconLayout();
    repaint();
}

void Button::SetStateTextColours(juce::Colour inOn, juce::Colour inOff)
{
    mCustomTextColours = true;
    mTextColourOn = inOn;
    mTextColourOff = inOff;
    ApplyTextColour(mToggleState);
    repaint();
}

void Button::SetStateBackgrounds(juce::Colour inOn, juce::Colour inOff)
{
    mCustomBackground = true;
    mBackgroundOn = inOn;
    mBackgroundOff = inOff;
    SetBackgroundColour(mToggleState ? mBackgroundOn : mBackgroundOff);
    repaint();
}

void Button::SetUntoggledBackground(juce::Colour inOff)
{
    mCustomBackground = true;
    mBackgroundOff = inOff;
    if (!mToggleState)
        SetBackgroundColour(mBackgroundOff);
    repaint();
}

void Button::ApplyTextColour(bool inOn)
{
    SetTextColour(inOn ? mTextColourOn : mTextColourOff);
    // Applied last, so on a disabled button the disabled colour, if one is set, wins over both
    // state colours.
    if (IsSet(mTextDisabledColour) && !isEnabled())
        SetTextColour(mTextDisabledColour);
}

void Button::SetToggleState(bool inOn)
{
    // An unchanged state skips the text swap but still reapplies the colours and reports
    // ToggleStatus, so a repeated SwitchOn is not silent.
    const bool changed = inOn != mToggleState;
    if (changed)
    {
        // With icon-text-active set, text-active belongs to the label and icon-text-active to the
        // icon. The off texts are saved at the moment of switching on and put back when switching
        // off.
        if (!mIconTextOn.empty())
        {
            if (!mTextOn.empty())
            {
                if (inOn)
                {
                    mSavedText = GetText();
                    SetText(mTextOn);
                }
                else
                    SetText(mSavedText);
            }
            if (mHasIcon)
            {
                if (inOn)
                {
                    mSavedIconText = mIconText;
                    mIconText = mIconTextOn;
                }
                else
                    mIconText = mSavedIconText;
                UpdateIconLayout();
            }
        }
        else if (!mTextOn.empty())
        {
            // With text-active alone, it replaces the icon's text on an icon button and the label
            // on a plain one. mSavedText holds whichever of the two was replaced.
            if (mHasIcon)
            {
                if (inOn)
                {
                    mSavedText = mIconText;
                    mIconText = mTextOn;
                }
                else
                    mIconText = mSavedText;
                UpdateIconLayout();
            }
            else if (inOn)
            {
                mSavedText = GetText();
                SetText(mTextOn);
            }
            else
                SetText(mSavedText);
        }
    }
    if (mCustomTextColours)
        ApplyTextColour(inOn);
    if (mCustomBackground)
    {
        SetBackgroundColour(inOn ? mBackgroundOn : mBackgroundOff);
        // Saved on the first call only: from then on mHoverColour may hold the hover colour of the
        // on state, and saving that would lose the off one.
        if (!mHoverColourSaved)
        {
            mSavedHoverColour = mHoverColour;
            mHoverColourSaved = true;
        }
        // Without hover-active-color the on background doubles as the hover colour.
        const juce::Colour hover = inOn ? (IsSet(mHoverColourOn) ? mHoverColourOn : mBackgroundOn) : mSavedHoverColour;
        SetHoverColour(hover);
        setRepaintsOnMouseActivity(hover.getAlpha() != 0);
    }
    if (mCustomBorder)
        SetBorderColour(inOn ? mBorderOn : mBorderOff);
    // Stored after the look is switched, which is why the steps above use inOn, and before the
    // signals, so that handlers asking for the state get the new one.
    if (changed)
        mToggleState = inOn;
    EmitToggleSignals(changed);
}

void Button::EmitToggleSignals(bool inChanged)
{
    // Read once, so the integer signals of one call agree with each other even if a handler
    // toggles the button again.
    const int state = mToggleState ? 1 : 0;
    if (inChanged)
    {
        (*mToggleStateChanged)(state);
        (*mToggleStateChangedInverted)(1 - state);
        if (mToggleState)
            (*mToggleOn)();
        else
            (*mToggleOff)();
        // Walks a copy of the list, so a listener that adds or removes listeners in its callback
        // does not invalidate the loop.
        for (auto* listener : std::vector<DeclarativeUI::ISmartComponentListener*>(GetListeners()))
            listener->onSmartComponentStateChanged(this);
        repaint();
    }
    (*mToggleStatus)(state);
}

const juce::Image* Button::GetStateImage(bool inOn)
{
    // A disabled button without a disabled image falls through to its state image, which
    // DrawWithImage then covers.
    if (!isEnabled())
        if (const juce::Image* image = FindImage(kImgDisable))
            return image;
    const bool hovered = IsHovered();
    if (inOn)
        return FindImage(hovered && !GetImagePath(kImgHoverOn).empty() ? kImgHoverOn : kImgOn);
    return FindImage(hovered && !GetImagePath(kImgHoverOff).empty() ? kImgHoverOff : kImgOff);
}

// Tells the mouse handlers whether an off button changes its picture under the mouse. With img-off
// alone both paths are the same, and no repaint is asked for.
bool Button::HoverImageDiffers()
{
    const std::string hoverOff = GetImagePath(kImgHoverOff);
    return !hoverOff.empty() && hoverOff != GetImagePath(kImgOff);
}

void Button::mouseEnter(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "mouseEnter", [&] {
        if (IsSet(mTextColourHover))
        {
            // An on button with its own text colours keeps its on colour under the mouse; the
            // hover colour is for enabled buttons in the other case. The border below follows the
            // same rule.
            if (mCustomTextColours && mToggleState)
                SetTextColour(mTextColourOn);
            else if (isEnabled())
                SetTextColour(mTextColourHover);
            repaint();
        }
        if (IsSet(mBorderHover))
        {
            if (mCustomBorder && mToggleState)
                SetBorderColour(mBorderOn);
            else if (isEnabled())
                SetBorderColour(mBorderHover);
            repaint();
        }
        if (HoverImageDiffers())
            repaint();
    });
    SmartComponent::mouseEnter(inEvent);
}

void Button::mouseExit(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "mouseExit", [&] {
        if (IsSet(mTextColourHover) || IsSet(mBorderHover))
        {
            if (IsSet(mTextColourHover))
                SetTextColour(mCustomTextColours && mToggleState ? mTextColourOn : mTextColourOff);
            if (IsSet(mBorderHover))
                SetBorderColour(mCustomBorder && mToggleState ? mBorderOn : mBorderOff);
            repaint();
        }
        else if (IsSet(mHoverColour) || HoverImageDiffers())
            repaint();
    });
    SmartComponent::mouseExit(inEvent);
}

void Button::mouseDown(const juce::MouseEvent& inEvent)
{
    if (!isEnabled())
        return;
    widgetlog::Guarded(getName().toStdString(), "mouseDown", [&] {
        const bool accepted = !mRightClickOnly || inEvent.mods.isRightButtonDown();
        // Buttons that trigger on press flip here, and mouseUp leaves them alone unless they are
        // not toggles.
        if (mClickOnMouseDown && accepted)
            SetToggleState(!mToggleState);
    });
    SmartComponent::mouseDown(inEvent);
}

void Button::mouseUp(const juce::MouseEvent& inEvent)
{
    if (!isEnabled())
        return;
    bool over = false;
    widgetlog::Guarded(getName().toStdString(), "mouseUp", [&] {
        // Done before the hover test, so a held button also goes off when the mouse is released
        // outside it. If it was off already, only ToggleStatus is sent.
        if (!mIsToggle)
            SetToggleState(false);
        over = IsHovered();
        if (!over)
            return;
        const bool accepted = !mRightClickOnly || inEvent.mods.isRightButtonDown();
        if (!mClickOnMouseDown && mIsToggle && accepted)
            SetToggleState(!mToggleState);
    });
    // The base class hears of the release only when it happens over the button, so dragging away
    // before letting go keeps it from the base handler.
    if (over)
        SmartComponent::mouseUp(inEvent);
}

bool Button::hitTest(int inX, int inY)
{
    bool hit = false;
    widgetlog::Guarded(getName().toStdString(), "hitTest", [&] {
        hit = juce::Component::hitTest(inX, inY);
        // The plain bounds test decides when alpha is ignored or the point is already outside.
        if (mIgnoreAlphaOnHitTest || !hit)
            return;
        const juce::Image* image = FindImage(mToggleState ? kImgOn : kImgOff);
        if (image && image->isValid() && getWidth() > 0 && getHeight() > 0)
        {
            // Scales the point from button to image coordinates: on a button 100 wide with an
            // image 200 wide, x = 30 reads column 60. The pixel counts as hit when its alpha
            // reaches the threshold. Without a usable image, any background that isn't fully
            // transparent is hit.
            const int px = static_cast<int>(inX * (static_cast<double>(image->getWidth()) / getWidth()));
            const int py = static_cast<int>(inY * (static_cast<double>(image->getHeight()) / getHeight()));
            hit = image->getPixelAt(px, py).getFloatAlpha() >= mAlphaHitTestThreshold;
        }
        else
            hit = !GetBackgroundColour().isTransparent();
    });
    return hit;
}

void Button::enablementChanged()
{
    SmartComponent::enablementChanged();
    widgetlog::Guarded(getName().toStdString(), "enablementChanged", [&] {
        // Where an image shows the state, the colours are left alone; the lines below serve
        // buttons drawn without images.
        if (GetStateImage(mToggleState))
            return;
        SetForegroundColour(isEnabled() ? mEnabledForeground : mDisabledColour);
        if (IsSet(mTextDisabledColour))
            ApplyTextColour(mToggleState);
        repaint();
    });
}

void Button::UpdateAfterChildrenLoading()
{
    // The colours in force once the children are loaded become the off look. An on colour that was
    // not set copies its off counterpart, so switching leaves it as it is.
    mTextColourOff = GetTextColour();
    if (!IsSet(mTextColourOn))
        mTextColourOn = mTextColourOff;
    mBackgroundOff = GetBackgroundColour();
    if (!IsSet(mBackgroundOn))
        mBackgroundOn = mBackgroundOff;
    mBorderOff = mBorderColour;
    if (!IsSet(mBorderOn))
        mBorderOn = mBorderOff;
    if (IsSet(mEnabledForeground))
        mEnabledForeground = mForegroundColour;
    if (mHasIcon && getWidth() > 0)
    {
        // Turns the size from pixels into a fraction of the width: 20 on a button 100 wide becomes
        // 0.2, and UpdateIconLayout gives 40 once the button is 200 wide. A second call would
        // divide the fraction again.
        mIconFontSize = (mIconFontSize > 0.0f ? mIconFontSize : GetFont().getHeight()) / static_cast<float>(getWidth());
        UpdateIconLayout();
    }
}

// Reports the starting state once, so that whatever is connected to ToggleStatus can match it
// without waiting for a first click.
void Button::InitAfterAllGUILoaded(SmartComponent*)
{
    (*mToggleStatus)(mToggleState ? 1 : 0);
}

void Button::Draw(juce::Graphics& inGraphics)
{
    DrawWithImage(inGraphics, GetStateImage(mToggleState));
}

void Button::DrawWithImage(juce::Graphics& inGraphics, const juce::Image* inImage)
{
    if (inImage && inImage->isValid())
    {
        const auto area = getLocalBounds().toFloat();
        inGraphics.drawImage(*inImage, area);
        const bool mouseDown = juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown();
        // The hover tint is left out while any mouse button is down, so a press shows the bare
        // image.
        if (IsHovered() && !mouseDown && isEnabled())
        {
            const juce::Colour hover = GetHoverColour();
            if (hover.getAlpha() > 0)
            {
                inGraphics.setColour(hover);
                // A fully transparent image has no shape to tint through, so the whole area is
                // filled; otherwise the image's alpha serves as a mask for the colour.
                if (CorvaneImageManager::IsFullyTransparent(*inImage))
                    inGraphics.fillRect(area);
                else
                    inGraphics.drawImage(*inImage, area, juce::RectanglePlacement::stretchToFit, true);
            }
        }
        else if (!isEnabled() && inImage != FindImage(kImgDisable))
        {
            // No picture of the disabled state: the state image, covered.
            inGraphics.setColour(mDisabledColour);
            // Drawn once more as a picture, then as a mask filled with the disabled colour, so the
            // cover follows the image's outline.
            inGraphics.drawImage(*inImage, area);
            inGraphics.drawImage(*inImage, area, juce::RectanglePlacement::stretchToFit, true);
        }
    }
    // The base class paints over the image, and the icon goes on top of both.
    SmartComponent::Draw(inGraphics);
    DrawIcon(inGraphics);
}

void Button::DrawIcon(juce::Graphics& inGraphics)
{
    if (!mHasIcon || mIconText.empty())
        return;
    const juce::Graphics::ScopedSaveState saved(inGraphics);
    const bool mouseDown = juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown();
    // Follows mouseEnter's rule for the label, so icon and label take the hover colour together
    // and an on button with its own colours keeps them.
    const bool hoverColour = IsSet(mTextColourHover) && IsHovered() && !mouseDown && isEnabled() &&
                             !(mCustomTextColours && mToggleState);
    inGraphics.setColour(hoverColour ? mTextColourHover : GetTextColour());
    inGraphics.setFont(mIconFont);
    inGraphics.drawText(ToJuceString(mIconText), mIconBox, juce::Justification(34), false);
}

void Button::OnResized()
{
    SmartComponent::OnResized();
    UpdateIconLayout();
}

void Button::UpdateIconLayout()
{
    const int W = getWidth();
    const int H = getHeight();
    // The width is a divisor below, so nothing is laid out until there is one; OnResized calls
    // again when the size changes.
    if (!mHasIcon || W == 0)
        return;
    const float wantedHeight = static_cast<float>(W) * mIconFontSize;
    if (mIconFont.getHeight() != wantedHeight && wantedHeight > 0.0f)
        mIconFont.setHeight(wantedHeight);
    // Runs once per set of pixel margins: 10 on a width of 200 becomes 0.05 and gives 20 at a
    // width of 400. A margin of -1 means not set and is left as it is.
    if (!mMarginsRelative)
    {
        if (mMarginBefore != -1.0f)
            mMarginBefore /= static_cast<float>(W);
        if (mMarginAfter != -1.0f)
            mMarginAfter /= static_cast<float>(W);
        mMarginsRelative = true;
    }
    juce::Rectangle<float> textBox = mTextBox;
    mIconBox = {0, 0, 0, H};
    textBox.setHeight(1.0f);
    // Without an icon the label takes everything to the right of its current left edge.
    if (mIconText.empty())
    {
        textBox.setWidth(1.0f - textBox.getX());
        SetTextBox(textBox);
        return;
    }
    const int w = mIconFont.getStringWidth(ToJuceString(mIconText));
    if (GetText().empty())
    {
        mIconBox.setWidth(w);
        // An icon without a label is centred unless a margin before it is set: 20 wide on 100
        // starts at 40.
        mIconBox.setX(mMarginBefore == -1.0f ? (W - w) / 2 : static_cast<int>(mMarginBefore * static_cast<float>(W)));
        SetTextBox(textBox);
        return;
    }
    // Stacks the two, each in a box half the height. On a height of 100 the upper box starts at 10
    // and the lower at 45.
    if (mVerticalIcon)
    {
        mIconBox = {(W - w) / 2, 0, w, H / 2};
        textBox.setX(0.0f);
        textBox.setWidth(1.0f);
        textBox.setHeight(0.5f);
        if (mTextBeforeIcon)
        {
            textBox.setY(0.1f);
            mIconBox.setY(static_cast<int>(static_cast<float>(H) * 0.45f));
        }
        else
        {
            textBox.setY(0.45f);
            mIconBox.setY(static_cast<int>(static_cast<float>(H) * 0.1f));
        }
        SetTextBox(textBox);
        return;
    }
    // A margin that was not set counts as 8 pixels at any width.
    const int mb = mMarginBefore == -1.0f ? 8 : static_cast<int>(mMarginBefore * static_cast<float>(W));
    const int ma = mMarginAfter == -1.0f ? 8 : static_cast<int>(mMarginAfter * static_cast<float>(W));
    if (mTextBeforeIcon)
    {
        textBox.setX(0.0f);
        // The icon sits at the right edge and the label gets the rest: with a width of 200, an
        // icon of 20 and default margins, the icon starts at 172 and the label is 164 / 200 = 0.82
        // wide.
        mIconBox = {W - w - ma, 0, w, H};
        textBox.setWidth(static_cast<float>(W - w - ma - mb) / static_cast<float>(W));
    }
    else
    {
        // The box includes the margin before the icon, limited to what would centre it. With a
        // width of 200, an icon of 20 and default margins it is min(90, 8) + 20 = 28 wide, and the
        // label starts at 36 / 200 = 0.18.
        mIconBox = {0, 0, std::min((W - w) / 2, mb) + w, H};
        textBox.setX(static_cast<float>(mIconBox.getWidth() + ma) / static_cast<float>(W));
        textBox.setWidth(1.0f - textBox.getX());
    }
    SetTextBox(textBox);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
