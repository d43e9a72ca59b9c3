/*
 * Runs a pop-up that shares its parent with a backdrop, a sibling lying behind it that takes the
 * clicks beside it. UpdateAfterChildrenLoading has to run first, as it finds the parent, puts the
 * backdrop into it and notes the ratio. Opening then sizes the backdrop, centres the pop-up and
 * asks for the keyboard focus, and a resize while showing takes the same path again. Escape and
 * backdrop clicks both end in the virtual CloseComponent.
 */
#include "jucecorvanelib/src/widgets/general/ATopLevelComponent.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

// Half-transparent black roughly halves the brightness of what lies below, so a white of 255 shows
// as about 127. The other colour has alpha 0 and draws nothing.
juce::Colour BackdropColour(bool inDarkening)
{
    return inDarkening ? juce::Colours::black.withAlpha(0.5f) : juce::Colours::transparentWhite;
}

bool ReadFlag(rapidxml::xml_node<char>* inNode, const char* inName)
{
    const auto* attribute = xml_tools::FindAttribute(inNode, inName);
    if (!attribute)
        return false;
    return xml_tools::StringToBool(attribute->value(), inNode->name(), inName);
}

} // namespace

ATopLevelComponent::ATopLevelComponent(const std::string& inName, bool inCloseOnClick, bool inCloseOnEscape,
                                       bool inDarkeningParent, bool inResizeOnNewResOnly)
    : OpenGLRenderedSmartComponent(inName),
      ISmartComponentListener(inName),
      mBackdrop(inName + "_TransparentPanel"),
      mCloseOnClick(inCloseOnClick),
      mCloseOnEscape(inCloseOnEscape),
      mKeepRatio(inResizeOnNewResOnly)
{
    mBackdrop.AddListener(this);
    mBackdrop.SetClickOnMouseDown(true);
    mBackdrop.SetBackgroundColour(BackdropColour(inDarkeningParent));
    // The backdrop catches clicks over the whole parent, transparent or not.
    mBackdrop.SetIgnoreAlphaOnHitTest(true);
}

ATopLevelComponent::ATopLevelComponent(const std::string& inName, const ATopLevelComponentAttributes& inAttributes)
    : ATopLevelComponent(inName, inAttributes.mCloseOnClick, inAttributes.mCloseOnEscape,
                         inAttributes.mDarkeningParent, inAttributes.mResizeOnNewResOnly)
{
}

ATopLevelComponent::~ATopLevelComponent()
{
    // mBackdrop is destroyed right after this body, so the listener is detached while both still
    // exist.
    mBackdrop.RemoveListener(this);
}

ATopLevelComponentAttributes ATopLevelComponent::GetTopLevelAttributes(rapidxml::xml_node<char>* inNode)
{
    ATopLevelComponentAttributes attributes;
    attributes.mCloseOnClick = ReadFlag(inNode, "close-on-click");
    attributes.mCloseOnEscape = ReadFlag(inNode, "close-on-escape");
    attributes.mDarkeningParent = ReadFlag(inNode, "darkening-parent");
    attributes.mResizeOnNewResOnly = ReadFlag(inNode, "resize-on-new-res-only");
    return attributes;
}

ATopLevelComponent* ATopLevelComponent::Create(rapidxml::xml_node<char>* inNode, const std::string& inName)
{
    return new ATopLevelComponent(inName, GetTopLevelAttributes(inNode));
}

void ATopLevelComponent::SetDarkeningParent(bool inDarkening)
{
    mBackdrop.SetBackgroundColour(BackdropColour(inDarkening));
    mBackdrop.repaint();
}

// Returning false lets JUCE offer the key to the parent component, so Escape travels on when
// mCloseOnEscape is off.
bool ATopLevelComponent::keyPressed(const juce::KeyPress& inKey)
{
    bool consumed = false;
    widgetlog::Guarded(getName().toStdString(), "keyPressed", [&] {
        if (inKey.getKeyCode() == juce::KeyPress::escapeKey && mCloseOnEscape)
        {
            CloseComponent({});
            consumed = true;
        }
    });
    return consumed;
}

void ATopLevelComponent::UpdateAfterChildrenLoading()
{
    mParent = dynamic_cast<DeclarativeUI::SmartComponent*>(getParentComponent());
    if (!mParent)
        throw CException("The parent component of toplevel " + getName().toStdString() + " should be a smartcomponent",
                         __FILE__, __LINE__);
    if (mBackdrop.getParentComponent() != mParent)
        mParent->addChildComponent(mBackdrop, -1);
    mBackdrop.InheritOpenGLContext();
    // The width test avoids a division by zero. A pop-up 400 wide and 300 high gives 0.75; a ratio
    // left at 0 switches off the height correction in OnResized.
    if (mKeepRatio && getWidth() > 0)
        mRatio = static_cast<float>(getHeight()) / static_cast<float>(getWidth());
}

void ATopLevelComponent::OpenComponent(const std::string&)
{
    // Before UpdateAfterChildrenLoading there is no parent to cover or centre in.
    if (!mParent)
        return;
    mBackdrop.setSize(mParent->getWidth(), mParent->getHeight());
    mBackdrop.setVisible(true);
    setTopLeftPosition(mParent->getWidth() / 2 - getWidth() / 2, mParent->getHeight() / 2 - getHeight() / 2);
    SmartComponent::OpenComponent({});
    // JUCE keeps always-on-top siblings above the others. The backdrop therefore covers the
    // ordinary siblings, while the pop-up ends above it on the first opening and stays there on
    // later ones.
    mBackdrop.toFront(false);
    setAlwaysOnTop(true);
    setWantsKeyboardFocus(true);
    // Escape reaches keyPressed only while the focus is here or in a child, and JUCE expects a
    // component to be showing when it grabs it.
    if (isShowing())
        grabKeyboardFocus();
}

void ATopLevelComponent::CloseComponent(const std::string& inText)
{
    mBackdrop.setVisible(false);
    SmartComponent::CloseComponent(inText);
}

void ATopLevelComponent::onSmartComponentClicked(DeclarativeUI::SmartComponent* inSender, const juce::MouseEvent&)
{
    if (inSender != &mBackdrop)
        return;
    CLog::getInstance()->buildLog("gui", kLogInfo, "Click on transparent panel ", mBackdrop.getName());
    if (mCloseOnClick)
        CloseComponent({});
}

void ATopLevelComponent::OnResized()
{
    if (mKeepRatio && mRatio != 0.0f)
    {
        // With a ratio of 0.75 a width of 400 asks for a height of 300; a parent only 250 high
        // caps it at 250 and the width stays. The result depends on the width and the parent
        // alone, so the nested pass finds the same height and stops.
        float height = mRatio * static_cast<float>(getWidth());
        if (auto* parent = getParentComponent(); parent && height > static_cast<float>(parent->getHeight()))
            height = static_cast<float>(parent->getHeight());
        // setSize calls resized() again only when the size really changes.
        setSize(getWidth(), static_cast<int>(height));
    }
    OpenGLRenderedSmartComponent::OnResized();
    if (mParent && isShowing())
        OpenComponent({});
}

} // namespace JuceCorvaneLib
} // namespace Corvane
