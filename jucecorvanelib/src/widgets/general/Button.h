/*
 * Declares the base button and two plain records that carry its settings from an XML node. A
 * static getter fills a record and the matching setter hands it to a button, so a factory can read
 * the toggle record first and pass its mIsToggle to the constructor. The on/off state lives in
 * mToggleState, read through GetToggleState and changed through the virtual SetToggleState.
 * Derived classes name Button::SetToggleState explicitly when a change must not run their
 * override. For painting, they fetch an image with GetStateImage and pass it to DrawWithImage.
 */
#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
// A declaration is enough here, because the static readers below take the shared build data by
// reference.
struct SShared;
}

// Read from "button"/"icon-button" (and the elements of other button families).
struct ButtonToggleAttributes
{
    // CircularButton::Create takes an empty path to mean no image for that state and loads nothing
    // for it.
    std::string mImgOn;
    std::string mImgHoverOn;
    std::string mImgOff;
    std::string mImgDisable;
    std::string mImgHoverOff;
    // A record left at its defaults describes a toggle that does not act on the press.
    bool mIsToggle = true;
    bool mTriggerOnPress = false;
    bool mRightClickOnly = false;
    // transparentWhite has zero alpha but white colour channels (0x00ffffff), so it compares
    // unequal to the 0x00000000 that Button uses for its off colours, although both are fully
    // transparent.
    juce::Colour mTextColourOn = juce::Colours::transparentWhite;
    juce::Colour mTextColourHover = juce::Colours::transparentWhite;
    juce::Colour mBackgroundOn = juce::Colours::transparentWhite;
    juce::Colour mBorderOn = juce::Colours::transparentWhite;
    juce::Colour mBorderHover = juce::Colours::transparentWhite;
    juce::Colour mHoverColourOn = juce::Colours::transparentWhite;
    std::string mTextOn;
    std::string mIconTextOn;
};

// Read from "icon-button".
struct ButtonIconAttributes
{
    // True in the record but false in Button's own member, so a button that never receives an icon
    // record stays without an icon.
    bool mHasIcon = true;
    std::string mIconText;
    std::string mIconFontName = "fontawesome-webfont.ttf";
    juce::Font mIconFont;
    float mIconFontSize = 0.0f;
    float mMarginBefore = -1.0f;
    float mMarginAfter = -1.0f;
    bool mVerticalIcon = false;
    bool mTextBeforeIcon = false;
    bool mMarginsRelative = true;
};

// The button of the GUI description and the base of every button: toggle or monostable,
// per-state images, colours and texts, an optional icon glyph, an alpha hit test.
// Signals: "ToggleStateChanged" (int), "ToggleStateChangedInverted" (int), "ToggleOn",
// "ToggleOff", "ToggleStatus" (int). Slots: "SwitchOn", "SwitchOff", "InverseToggleState",
// "ChangeToggleState" (int), "SetTextColorInactive", "SetTextColorActive",
// "SetBackgroundColorInactive" (hexadecimal ARGB text).
class Button : public DeclarativeUI::SmartComponent
{
public:
    Button(const std::string& inName, bool inIsToggle);
    ~Button() override;

    // "button" and "icon-button" (the icon record only for the latter).
    static Button* Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                          DeclarativeUI::SShared& inShared);
    static ButtonToggleAttributes GetToggleAttribute(rapidxml::xml_node<char>* inNode,
                                                     DeclarativeUI::SShared& inShared);
    void SetToggleAttributes(const ButtonToggleAttributes& inAttributes);
    static ButtonIconAttributes GetIconAttribute(rapidxml::xml_node<char>* inNode, DeclarativeUI::SShared& inShared);
    void SetIconAttributes(const ButtonIconAttributes& inAttributes);

    // Virtual because a bound button also writes its parameter when it is switched. Code that
    // reacts to the parameter must call Button::SetToggleState instead, or the change would be
    // written back to where it came from.
    virtual void SetToggleState(bool inOn);
    bool GetToggleState() const { return mToggleState; }
    bool IsToggle() const { return mIsToggle; }
    // Reads a flag held by the base class; CircularButton::Create fills it from mTriggerOnPress
    // through SetClickOnMouseDown.
    bool IsTriggerOnPress() const { return mClickOnMouseDown; }
    bool IsRightClickOnly() const { return mRightClickOnly; }

    void SetIconText(const std::string& inText);
    const std::string& GetIconText() const { return mIconText; }
    bool HasIcon() const { return mHasIcon; }
    const juce::Font& GetIconFont() const { return mIconFont; }
    juce::Rectangle<int> GetIconBox() const { return mIconBox; }
    float GetMarginBefore() const { return mMarginBefore; }
    float GetMarginAfter() const { return mMarginAfter; }
    void SetTextColourHover(juce::Colour inColour) { mTextColourHover = inColour; }
    // The text colour of each toggle state; the current state's applies at once.
    void SetStateTextColours(juce::Colour inOn, juce::Colour inOff);
    // The background of each toggle state; the current state's applies at once.
    void SetStateBackgrounds(juce::Colour inOn, juce::Colour inOff);
    // The untoggled background alone, applied at once when the button is untoggled.
    void SetUntoggledBackground(juce::Colour inOff);
    void ApplyTextColour(bool inOn);
    // Callers must allow for a null pointer and for an invalid image; the overlay painting in the
    // derived classes tests both before it uses the image as a mask.
    const juce::Image* GetStateImage(bool inOn);
    const juce::Image* GetCurrentImage() { return GetStateImage(mToggleState); }
    void DrawWithImage(juce::Graphics& inGraphics, const juce::Image* inImage);
    void DrawIcon(juce::Graphics& inGraphics);
    void UpdateIconLayout();

    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    bool hitTest(int inX, int inY) override;
    void enablementChanged() override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;
    void Draw(juce::Graphics& inGraphics) override;
    void OnResized() override;

    // Keys for the image slots, not file names: CircularButton::Create pairs four of them with the
    // paths in the toggle record when it calls LoadImage.
    static constexpr const char* kImgOn = "img-on";
    static constexpr const char* kImgOff = "img-off";
    static constexpr const char* kImgHoverOn = "img-hover-on";
    static constexpr const char* kImgHoverOff = "img-hover-off";
    static constexpr const char* kImgDisable = "img-disable";

protected:
    void EmitToggleSignals(bool inChanged);
    bool HoverImageDiffers();

    // Has no default, unlike the flags after it, so the constructor has to set it.
    bool mIsToggle;
    bool mToggleState = false;
    bool mRightClickOnly = false;
    // CircularButton::Create sets this flag and mTextColourOn directly instead of calling
    // SetToggleAttributes, so a change to how the two work together must be carried over there.
    bool mCustomTextColours = false;
    juce::Colour mTextColourOff = juce::Colours::transparentWhite;
    juce::Colour mTextColourOn = juce::Colours::transparentWhite;
    juce::Colour mTextColourHover = juce::Colours::transparentWhite;
    bool mCustomBackground = false;
    bool mCustomBorder = false;
    juce::Colour mBackgroundOn = juce::Colours::transparentWhite;
    juce::Colour mBackgroundOff = juce::Colour(0x00000000);
    juce::Colour mEnabledForeground = juce::Colour(0x00000000);
    juce::Colour mBorderOn = juce::Colours::transparentWhite;
    juce::Colour mBorderOff = juce::Colour(0x00000000);
    juce::Colour mBorderHover = juce::Colours::transparentWhite;
    juce::Colour mSavedHoverColour = juce::Colours::transparentWhite;
    bool mHoverColourSaved = false;
    juce::Colour mHoverColourOn = juce::Colours::transparentWhite;
    std::string mTextOn;
    std::string mSavedText;
    std::string mIconTextOn;
    std::string mSavedIconText;
    bool mHasIcon = false;
    std::string mIconText;
    std::string mIconFontName;
    juce::Font mIconFont;
    float mIconFontSize = 0.0f;
    juce::Rectangle<int> mIconBox;
    float mMarginBefore = -1.0f;
    float mMarginAfter = -1.0f;
    bool mVerticalIcon = false;
    bool mTextBeforeIcon = false;
    bool mMarginsRelative = true;

    // The signals start as null pointers, so an emitter has to test the pointer first.
    boost::signals2::signal<void(int)>* mToggleStateChanged = nullptr;
    boost::signals2::signal<void(int)>* mToggleStateChangedInverted = nullptr;
    boost::signals2::signal<void()>* mToggleOn = nullptr;
    boost::signals2::signal<void()>* mToggleOff = nullptr;
    boost::signals2::signal<void(int)>* mToggleStatus = nullptr;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
