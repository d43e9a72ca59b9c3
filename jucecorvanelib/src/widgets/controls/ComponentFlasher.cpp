/*
 * Flashes chosen components by blending their background, foreground or text colour towards a
 * flash colour and back. Create reads the timing and the targets from XML, and AddComponent
 * records each target with its colours. Flash saves the present colours and starts the timer;
 * timerCallback then counts mTick up through the fade-in and down through the fade-out, and
 * ShowTick turns the count into colours. All targets share the one counter and direction, but each
 * has its own mFlashing flag, so one can drop out while the others go on.
 */
#include "jucecorvanelib/src/widgets/controls/ComponentFlasher.h"

#include "basictools/CException.h"
#include "basictools/NumberText.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;
using DeclarativeUI::SmartComponent;

namespace {

constexpr std::uint64_t kMaxTicks = std::numeric_limits<std::uint32_t>::max();

// Ticks of a fade: the u32 products of long fades would wrap, so count in 64 bits.
std::uint32_t FadeTicks(std::uint64_t inMs, std::uint64_t inRefreshRate, const char* inWhat)
{
    // The division truncates: 1500 ms at 20 ticks per second is 30 ticks, while 40 ms is 0.
    const std::uint64_t ticks = inMs * inRefreshRate / 1000u;
    if (ticks > kMaxTicks)
        throw CException(std::string("ComponentFlasher: ") + inWhat + " of " + std::to_string(inMs) + " ms at " +
                             std::to_string(inRefreshRate) + " ticks per second is too long",
                         __FILE__, __LINE__);
    return static_cast<std::uint32_t>(ticks);
}

// A whole number of the element, 0 … 2^32 − 1.
std::uint32_t ReadCount(const char* inName, const rapidxml::xml_node<char>* inNode,
                        const DeclarativeUI::SShared& inShared, double inDefault)
{
    const double value = widgetattributes::GetNumber(inName, inNode, nullptr, inShared, inDefault, double(kMaxTicks));
    // Tested before the cast, because converting a value such as -1.0 to an unsigned type is
    // undefined. Fractions are cut off, so 2.7 becomes 2.
    if (value < 0.0)
        throw CException(std::string("Element ") + Names::kComponentFlasherElement + ", attribute " + inName +
                             ": negative value " + numbertext::FixedText(value),
                         __FILE__, __LINE__);
    return static_cast<std::uint32_t>(value);
}

ComponentFlasher::FlashType ParseFlashType(const std::string& inText, const std::string& inTitle)
{
    // The position of a name in kFlashTypes is used as the enum value, so the table and FlashType
    // must keep the same order.
    for (std::uint32_t type = 0; type < std::size(Names::kFlashTypes); ++type)
        if (inText == Names::kFlashTypes[type])
            return static_cast<ComponentFlasher::FlashType>(type);
    throw CException(std::string("Unknown ") + Names::kFlashType + " in " + Names::kComponentFlasherElement + " " +
                         inTitle + ": " + inText,
                     __FILE__, __LINE__);
}

} // namespace

ComponentFlasherAttributes::ComponentFlasherAttributes(std::uint32_t inRefreshRate, std::uint32_t inFadeInMs,
                                                       std::uint32_t inFadeOutMs)
    : mRefreshRate(inRefreshRate)
{
    // The timer interval is 1000 / rate.
    if (inRefreshRate == 0)
        throw CException("ComponentFlasher: the refresh rate must be at least 1 tick per second", __FILE__, __LINE__);
    mFadeInTicks = FadeTicks(inFadeInMs, inRefreshRate, "a fade-in");
    // At least one tick, because Flash and ShowTick divide by this count. The fade-in may be 0,
    // which makes Flash skip that phase.
    mFadeOutTicks = std::max<std::uint32_t>(1, FadeTicks(inFadeOutMs, inRefreshRate, "a fade-out"));
}

ComponentFlasher::ComponentFlasher(const std::string& inTitle, const ComponentFlasherAttributes& inAttributes)
    : ISmartComponentListener(inTitle), ComponentFlasherAttributes(inAttributes)
{
    RegisterSlot<void()>(Names::kFlashComponentsSlot, [this] { Flash(); });
    // The int argument is ignored; both slots start the same flash.
    RegisterSlot<void(int)>(Names::kFlashComponentsIntSlot, [this](int) { Flash(); });
}

// Kept as built: a flash cut short leaves its targets in the colour they had at that moment.
ComponentFlasher::~ComponentFlasher()
{
    stopTimer();
}

ComponentFlasher* ComponentFlasher::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                           DeclarativeUI::SShared& inShared)
{
    const double rate = widgetattributes::GetNumber(Names::kRefreshRate, inNode, nullptr, inShared, 20.0, double(kMaxTicks));
    // Checked as a double, before 0.5 could be truncated to a rate of 0, and so that the message
    // can name the element and attribute.
    if (rate < 1.0)
        throw CException(std::string("Element ") + Names::kComponentFlasherElement + " " + inTitle + ", attribute " +
                             Names::kRefreshRate + ": must be at least 1, not " + numbertext::FixedText(rate),
                         __FILE__, __LINE__);
    ComponentFlasherAttributes attributes(static_cast<std::uint32_t>(rate), ReadCount(Names::kFadeIn, inNode, inShared, 0.0),
                                          ReadCount(Names::kFadeOut, inNode, inShared, 1000.0));
    if (const auto* colour = xml_tools::FindAttribute(inNode, Names::kFlashColor))
    {
        const juce::Colour flash = AColour::ColourFromAttribute(colour, inShared);
        // The alpha becomes the strength of the flash and the colour itself is stored opaque. An
        // alpha of 128 gives an opacity of about 0.5, so the peak is a half-way blend.
        attributes.mFlashOpacity = flash.getFloatAlpha();
        attributes.mFlashColour = flash.withAlpha(1.0f);
    }
    // Held by a unique_ptr while the children are read, so an exception from a bad target frees
    // it. The caller owns the released pointer.
    auto flasher = std::make_unique<ComponentFlasher>(inTitle, attributes);
    for (auto* child = inNode->first_node(Names::kFlashTargetElement); child;
         child = child->next_sibling(Names::kFlashTargetElement))
    {
        const auto* titleAttribute = xml_tools::FindAttribute(child, Names::kTitle);
        xml_tools::ThrowIfAttributeMissing(titleAttribute, __FILE__, __LINE__, Names::kTitle, "");
        const std::string title =
            xml_tools::ReplaceConstants(xml_tools::GetAttributeText(titleAttribute), inShared.mStringConstants);
        // Targets are resolved now, so they must already be in the root view. Without a root view
        // the first target throws as unknown.
        SmartComponent* target = inShared.mRootView ? inShared.mRootView->FindChild(title, true) : nullptr;
        if (!target)
            throw CException("[ComponentFlasher] Unknown component " + title, __FILE__, __LINE__);
        const auto* typeAttribute = xml_tools::FindAttribute(child, Names::kFlashType);
        xml_tools::ThrowIfAttributeMissing(typeAttribute, __FILE__, __LINE__, Names::kFlashType, "");
        const FlashType type = ParseFlashType(xml_tools::GetAttributeText(typeAttribute), inTitle);
        // Without a colour of its own the target gets transparentWhite, which AddComponent takes
        // as a request for the flasher's colour and opacity.
        const auto* colour = xml_tools::FindAttribute(child, Names::kFlashColor);
        flasher->AddComponent(target, type,
                              colour ? AColour::ColourFromAttribute(colour, inShared) : juce::Colours::transparentWhite);
    }
    return flasher.release();
}

juce::Colour ComponentFlasher::GetComponentColour(FlashType inType, SmartComponent& inComponent)
{
    switch (inType)
    {
    case BgColor:
        return inComponent.GetBackgroundColour();
    case FgColor:
        return inComponent.GetForegroundColour();
    case TextColor:
        return inComponent.GetTextColour();
    }
    return juce::Colours::transparentWhite;
}

void ComponentFlasher::SetComponentColour(FlashType inType, SmartComponent& inComponent, juce::Colour inColour)
{
    switch (inType)
    {
    case BgColor:
        inComponent.SetBackgroundColour(inColour);
        break;
    case FgColor:
        inComponent.SetForegroundColour(inColour);
        break;
    case TextColor:
        inComponent.SetTextColour(inColour);
        break;
    // An unknown type leaves the component untouched and skips the repaint.
    default:
        return;
    }
    inComponent.repaint();
}

void ComponentFlasher::AddComponent(SmartComponent* inComponent, FlashType inType, juce::Colour inColour)
{
    if (!inComponent)
        return;
    FlashTarget target;
    target.mType = inType;
    if (inColour == juce::Colours::transparentWhite)
    {
        target.mFlashColour = mFlashColour;
        target.mFlashOpacity = mFlashOpacity;
    }
    else
    {
        target.mFlashColour = inColour.withAlpha(1.0f);
        target.mFlashOpacity = inColour.getFloatAlpha();
    }
    target.mSavedColour = target.mCurrentColour = GetComponentColour(inType, *inComponent);
    // The component is the key, so adding it again replaces its earlier type and colours.
    mTargets[inComponent] = target;
    // Listening lets onSmartComponentDeleted drop the entry before a later tick could use a
    // dangling pointer.
    inComponent->AddListener(this);
}

// A running flash picks the new colour up at its next tick. Unlike in AddComponent,
// transparentWhite is no special value here: its opacity of 0 makes the flash invisible.
// Components that were never added are ignored.
void ComponentFlasher::SetFlashColour(SmartComponent* inComponent, juce::Colour inColour)
{
    const auto found = mTargets.find(inComponent);
    if (found == mTargets.end())
        return;
    found->second.mFlashOpacity = inColour.getFloatAlpha();
    found->second.mFlashColour = inColour.withAlpha(1.0f);
}

void ComponentFlasher::StopFlash()
{
    stopTimer();
    mTick = 0;
    for (auto& [component, target] : mTargets)
        if (target.mFlashing)
        {
            SetComponentColour(target.mType, *component, target.mSavedColour);
            target.mFlashing = false;
        }
}

void ComponentFlasher::Flash()
{
    // Restores the colours of a flash still running; otherwise the half-blended colour would be
    // saved below as the original.
    StopFlash();
    mFadingIn = mFadeInTicks != 0;
    // With a fade-in the blend starts at 0, the saved colour. Without one it starts at the full
    // count, so the peak is shown at once.
    mTick = mFadingIn ? 0 : mFadeOutTicks;
    const std::uint32_t divisor = mFadingIn ? mFadeInTicks : mFadeOutTicks;
    for (auto& [component, target] : mTargets)
    {
        target.mSavedColour = GetComponentColour(target.mType, *component);
        target.mCurrentColour = target.mSavedColour.interpolatedWith(
            target.mFlashColour, static_cast<float>(mTick) * target.mFlashOpacity / static_cast<float>(divisor));
        target.mFlashing = true;
        SetComponentColour(target.mType, *component, target.mCurrentColour);
    }
    // At 20 ticks per second the interval is 50 ms. The attributes' constructor rules out a rate
    // of 0.
    startTimer(static_cast<int>(1000u / mRefreshRate));
}

void ComponentFlasher::timerCallback()
{
    widgetlog::Guarded(GetListenerName(), "timerCallback", [&] {
        if (mFadingIn)
        {
            if (mTick < mFadeInTicks)
            {
                ++mTick;
                ShowTick(mFadeInTicks);
                return;
            }
            mFadingIn = false;
            // The peak was already shown by the last fade-in tick, so this callback goes straight
            // on to the first step down. Fade-in 2 and fade-out 4 give 1/2, 2/2, 3/4, 2/4, 1/4, 0.
            mTick = mFadeOutTicks;
        }
        // The tick before this one already showed 0, so nothing is left to draw.
        if (mTick == 0)
        {
            stopTimer();
            return;
        }
        --mTick;
        ShowTick(mFadeOutTicks);
    });
}

void ComponentFlasher::ShowTick(std::uint32_t inDivisor)
{
    for (auto& [component, target] : mTargets)
    {
        if (!target.mFlashing)
            continue;
        // The colour is compared with the one last written here; a difference means other code has
        // set it, and the flash must not overwrite that.
        if (GetComponentColour(target.mType, *component) != target.mCurrentColour)
        {
            target.mFlashing = false; // someone else's colour now
            continue;
        }
        // Blending starts from the saved colour, not the current one, so rounding does not build
        // up. Tick 5 of 20 at opacity 0.5 blends by 0.125; tick 0 gives the saved colour back.
        target.mCurrentColour = target.mSavedColour.interpolatedWith(
            target.mFlashColour, static_cast<float>(mTick) * target.mFlashOpacity / static_cast<float>(inDivisor));
        SetComponentColour(target.mType, *component, target.mCurrentColour);
        // The fade-out is complete, so a later StopFlash must not write the saved colour over
        // whatever has been set since.
        if (!mFadingIn && mTick == 0)
            target.mFlashing = false;
    }
}

void ComponentFlasher::onSmartComponentDeleted(SmartComponent* inComponent)
{
    mTargets.erase(inComponent);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
