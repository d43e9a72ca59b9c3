/*
 * Reads an animation from an XML node and plays it on a target component as a fade, a run of
 * numbered images, or both. Create checks the attributes and returns an object that listens to its
 * target. A visibility request, a button toggle or the TrigAnimation slot can then reset mStep to
 * 0 and call Step. Step shows one step and arms the timer, whose callback calls Step again until
 * mStep reaches mNbStep; that last call signals the end and carries out a delayed hide. mVisible
 * holds the visibility last accepted, so repeated requests can be told from new ones.
 */
#include "jucecorvanelib/src/builder/Animation.h"

#include "basictools/CException.h"
#include "basictools/NumberText.h"
#include "basictools/XmlTools.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/LookAndFeel/CorvaneImageManager.h"
#include "jucecorvanelib/src/widgets/general/Button.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

namespace {

using xml_tools::GetAttributeText;

using XmlNode = rapidxml::xml_node<char>;
using XmlAttribute = rapidxml::xml_attribute<char>;

// A missing attribute gives inDefault. The element name is built with its size because rapidxml
// names need not be zero-terminated.
bool Flag(const XmlNode* inNode, const char* inName, bool inDefault)
{
    const XmlAttribute* attribute = xml_tools::FindAttribute(inNode, inName);
    return attribute ? xml_tools::StringToBool(GetAttributeText(attribute),
                                               std::string(inNode->name(), inNode->name_size()), inName)
                     : inDefault;
}

} // namespace

// The type is only read here; Create decides whether it is known and fits the target.
Animation::AnimationAttributes Animation::GetAnimationAttributes(const XmlNode* inNode, SShared& inShared)
{
    AnimationAttributes attributes;
    attributes.timeMs = xml_tools::LeadingInt(xml_tools::GetRequiredAttribute(inNode, "time-ms"));
    attributes.nbStep = xml_tools::LeadingInt(xml_tools::GetRequiredAttribute(inNode, "nb-step"));
    attributes.type = xml_tools::GetRequiredAttributeValue(inNode, "type");
    if (const XmlAttribute* path = xml_tools::FindAttribute(inNode, "img-path"))
    {
        // The extension is written without its dot and counts only beside img-path: path "a/b",
        // extension "jpg" and 3 steps mean a/b1.jpg to a/b3.jpg.
        if (const XmlAttribute* extension = xml_tools::FindAttribute(inNode, "img-ext"))
            attributes.imgExt = "." + GetAttributeText(extension);
        attributes.imgPath = xml_tools::ReplaceConstants(GetAttributeText(path), inShared.mStringConstants);
        // The loaded image is dropped. The loop is there so that a missing frame fails while the
        // description is read, not in the middle of playback.
        for (int k = 1; k <= attributes.nbStep; ++k)
        {
            const std::string file = attributes.imgPath + std::to_string(k) + attributes.imgExt;
            juce::Image image;
            // Reloading allowed: the frames follow the size folder and skin like the target's.
            if (!CorvaneImageManager::getInstance()->LoadImage(file, image, false, true))
                throw CException("Can't find image " + file + " for animation. ", "GetAnimationAttributes", __LINE__);
        }
    }
    attributes.reverse = Flag(inNode, "reverse", false);
    // As the product has always read it: the attribute's presence switches fading on, even "0".
    attributes.alphaFading = xml_tools::FindAttribute(inNode, "alpha-fading") != nullptr;
    attributes.drawAsImage = Flag(inNode, "draw-as-image", false);
    // Only "show" fades in, from 0 to 1; the other types get 1 to 0.
    if (attributes.alphaFading)
    {
        const bool show = attributes.type == "show";
        attributes.alphaBegin = show ? 0.0f : 1.0f;
        attributes.alphaEnd = show ? 1.0f : 0.0f;
    }
    // Explicit ends replace the defaults above, even without alpha-fading. Step fades only if both
    // ends are 0 or more, so alpha-begin 0.3 alone leaves alphaEnd at -1 and the component's alpha
    // untouched.
    if (const XmlAttribute* begin = xml_tools::FindAttribute(inNode, "alpha-begin"))
        attributes.alphaBegin = xml_tools::LeadingFloat(begin);
    if (const XmlAttribute* end = xml_tools::FindAttribute(inNode, "alpha-end"))
        attributes.alphaEnd = xml_tools::LeadingFloat(end);
    if (const XmlAttribute* easing = xml_tools::FindAttribute(inNode, "easing"))
        attributes.easing = Easing::GetEasingType(GetAttributeText(easing));
    attributes.trigOnSignal = Flag(inNode, "trig-on-signal", false);
    attributes.trigEvenOnFirstTime = Flag(inNode, "trig-even-on-first-time", false);
    return attributes;
}

Animation* Animation::Create(const XmlNode* inNode, const std::string& inTitle, SmartComponent* inTarget,
                             SShared& inShared)
{
    const AnimationAttributes attributes = GetAnimationAttributes(inNode, inShared);
    // These types are started by onSmartComponentStateChanged, which reads the toggle state of a
    // Button and ignores other components.
    if (attributes.type == "on" || attributes.type == "off")
    {
        if (!dynamic_cast<Button*>(inTarget))
            throw CException(inTitle + " should be a button to have access to type on or off", "Create", __LINE__);
    }
    else if (attributes.type != "show" && attributes.type != "hide")
        throw CException("Type not known for animation " + inTitle + ". Enabled are show or hide", "Create", __LINE__);
    auto animation = std::make_unique<Animation>(
        inTitle, inTarget, attributes.timeMs, attributes.nbStep, attributes.type, attributes.imgPath, attributes.imgExt,
        attributes.reverse, attributes.alphaBegin, attributes.alphaEnd, attributes.easing, attributes.trigOnSignal,
        attributes.trigEvenOnFirstTime);
    // The member starts as true while the attribute defaults to false, so it has to be set here:
    // when it is true, Step draws no frames.
    animation->SetDrawAsImage(attributes.drawAsImage);
    // Ownership passes to the caller with the raw pointer.
    return animation.release();
}

Animation::Animation(const std::string& inTitle, SmartComponent* inTarget, int inTimeMs, int inNbStep,
                     const std::string& inType, const std::string& inImgPath, const std::string& inImgExt,
                     bool inReverse, float inAlphaBegin, float inAlphaEnd, Easing::EasingType inEasing,
                     bool inTrigOnSignal, bool inTrigEvenOnFirstTime)
    : ISmartComponentListener(inTitle),
      mTarget(inTarget),
      mTimeMs(inTimeMs),
      mNbStep(inNbStep),
      mEasing(inEasing),
      mReverse(inReverse),
      mType(inType),
      mImgPath(inImgPath),
      mImgExt(inImgExt),
      mAlphaBegin(inAlphaBegin),
      mAlphaEnd(inAlphaEnd),
      // Read before the first request sets it (a first request that is animated too).
      mVisible(inTarget && inTarget->GetWantedVisibility()),
      mTrigOnSignal(inTrigOnSignal),
      mTrigEvenOnFirstTime(inTrigEvenOnFirstTime)
{
    if (mTarget)
    {
        mTarget->AddListener(this);
        if (!mImgPath.empty())
            for (int i = 0; i < mNbStep; ++i)
            {
                // Keys follow playing order and files follow numbering, so Step can count upwards
                // in both directions. With 3 steps, keys 0, 1, 2 load files 1, 2, 3, or 3, 2, 1
                // when reversed.
                const int frame = mReverse ? mNbStep - i : i + 1;
                mTarget->LoadImage(GetImageKey(i), mImgPath + std::to_string(frame) + mImgExt, true);
            }
    }
    mStarted = RegisterSignal<void()>("AnimationStarted");
    mEnded = RegisterSignal<void()>("AnimationEnded");
    mLastStep = RegisterSignal<void()>("AnimationLastStep");
    RegisterSlot<void()>("TrigAnimation", [this] {
        if (mTrigOnSignal)
            SetTargetVisible(mPendingVisible);
    });
}

// After onSmartComponentDeleted the target is null, so RemoveListener is not called on a component
// that is gone.
Animation::~Animation()
{
    stopTimer();
    if (mTarget)
        mTarget->RemoveListener(this);
}

// The listener name keeps apart the frames of differently named animations on one target.
std::string Animation::GetImageKey(int inIndex) const
{
    return GetListenerName() + "img-path" + std::to_string(inIndex);
}

// Whole milliseconds between two steps: 500 ms in 10 steps gives 9 gaps of 55 ms. The first step
// runs at once, the last after about 495 ms, and the end is handled one gap later.
int Animation::GetInterval() const
{
    // One step only would divide by zero.
    return mTimeMs / std::max(1, mNbStep - 1);
}

// False means the request is a repeat, waits for the slot, or has been carried out or delayed by
// SetTargetVisible. True leaves the change to the normal course.
bool Animation::onSmartComponentVisibilityRequested(SmartComponent*, bool inVisible)
{
    // The first request just sets the starting state, unless trig-even-on-first-time asks for it
    // to be animated.
    if (!mFirstRequestSeen)
    {
        mFirstRequestSeen = true;
        if (!mTrigEvenOnFirstTime)
        {
            mVisible = inVisible;
            return true;
        }
    }
    if (inVisible == mVisible)
        return false;
    if (!mTrigOnSignal)
        return SetTargetVisible(inVisible);
    // mVisible stays unchanged while a request waits; the slot passes this value to
    // SetTargetVisible, which updates it.
    mPendingVisible = inVisible;
    // A "hide" animation has nothing to play on showing, nor a "show" animation on hiding, so
    // these requests go through without the signal.
    if ((inVisible && mType == "hide") || (!inVisible && mType == "show"))
    {
        mVisible = inVisible;
        return true;
    }
    return false;
}

// Plays the animation if the direction matches the type. A hide that is animated returns false
// because the component must stay visible until Step reaches its end.
bool Animation::SetTargetVisible(bool inVisible)
{
    mVisible = inVisible;
    CLog::getInstance()->buildLog("gui", kLogNotice, "I'm visible ", inVisible ? 1 : 0, " :",
                                  mTarget ? mTarget->getName() : juce::String(), " for animation ", GetListenerName());
    // A request arriving during playback starts again from the first step.
    mStep = 0;
    stopTimer();
    if (!mTarget)
        return true;
    bool start = false;
    bool result = true;
    if (!inVisible)
    {
        start = mType == "hide";
        result = !start;
    }
    else
    {
        // The qualified call goes straight to JUCE's method, past any override in SmartComponent.
        // The component must be visible before its first step can be seen.
        mTarget->juce::Component::setVisible(true);
        start = mType == "show";
        result = mType == "hide";
    }
    if (start)
    {
        if (mDrawAsImage)
            mTarget->SetSaveBufferToImage(true);
        (*mStarted)();
        Step();
    }
    return result;
}

// Exceptions are logged here and kept out of JUCE's timer dispatch. If drawing a step throws,
// mStep has not advanced, so the next tick tries the same step again.
void Animation::timerCallback()
{
    try
    {
        Step();
    }
    catch (const std::exception& inError)
    {
        CLog::getInstance()->buildLog("gui", kLogError, "Animation ", GetListenerName(), ": ", inError.what());
    }
}

void Animation::Step()
{
    if (!mTarget)
        return;
    // Reached one interval after the last step, or at once when mNbStep is 0.
    if (mStep >= mNbStep)
    {
        (*mEnded)();
        mStep = -1;
        if (mDrawAsImage)
            mTarget->SetSaveBufferToImage(false);
        stopTimer();
        // Carries out the hide that SetTargetVisible held back.
        if (!mVisible)
            mTarget->juce::Component::setVisible(false);
        mTarget->DeleteBufferImage();
        mTarget->repaint();
        return;
    }
    if (mStep == mNbStep - 1)
        (*mLastStep)();
    if (mAlphaBegin >= 0.0f && mAlphaEnd >= 0.0f)
    {
        // Runs from exactly 0 to 1: with 5 steps, t is 0, 0.25, 0.5, 0.75, 1. The easing is then
        // applied to the interpolated alpha.
        const float t = static_cast<float>(mStep) / static_cast<float>(std::max(1, mNbStep - 1));
        const float x = mAlphaBegin + (mAlphaEnd - mAlphaBegin) * t;
        mTarget->setAlpha(Easing::GetValue(mEasing, x));
    }
    if (!mImgPath.empty() && !mDrawAsImage)
    {
        mTarget->CreateBufferImage();
        const juce::Image* frame = mTarget->FindImage(GetImageKey(mStep));
        if (frame && mTarget->GetBufferGraphics())
            mTarget->GetBufferGraphics()->drawImage(*frame, 0, 0, mTarget->getWidth(), mTarget->getHeight(), 0, 0,
                                                    frame->getWidth(), frame->getHeight());
    }
    mTarget->repaint();
    ++mStep;
    // Armed after the last step too, so that step stays up for one interval. Short times can round
    // to 0: 5 ms in 10 steps gives 5 / 9 = 0, raised to 1.
    startTimer(std::max(1, GetInterval()));
}

void Animation::onSmartComponentStateChanged(SmartComponent* inComponent)
{
    auto* button = dynamic_cast<Button*>(inComponent);
    if (!button)
        return;
    const bool on = button->GetToggleState();
    if ((on && mType == "on") || (!on && mType == "off"))
    {
        mStep = 0;
        stopTimer();
        Step();
    }
}

void Animation::onSmartComponentResized(SmartComponent*)
{
    // Without an image path the constructor loaded no frames, so there are no keys to look up.
    if (mImgPath.empty() || !mTarget)
        return;
    for (int i = 0; i < mNbStep; ++i)
        mTarget->FindImage(GetImageKey(i));
}

// A null target makes later Step calls return at once and SetTargetVisible stop before touching
// the component.
void Animation::onSmartComponentDeleted(SmartComponent*)
{
    stopTimer();
    mTarget = nullptr;
}

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
