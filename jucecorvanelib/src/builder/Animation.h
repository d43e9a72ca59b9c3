#pragma once

#include "jucecorvanelib/src/DeclarativeUI/Easing.h"
#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Slots.h"

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include <string>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

class SmartComponent;
struct SShared;

// "animation": plays a numbered image sequence over a component and/or fades it, in nb-step
// timed steps, when the component is shown or hidden ("show", "hide": it stays visible while
// the animation plays) or when its button is toggled ("on", "off"). With "trig-on-signal" the
// requests wait for the slot "TrigAnimation". Signals "AnimationStarted", "AnimationEnded",
// "AnimationLastStep".
class Animation : public ISmartComponentListener, public Slots, public Signals, public juce::Timer
{
public:
    struct AnimationAttributes
    {
        int timeMs = 0;
        int nbStep = 0;
        std::string type;
        std::string imgPath;
        std::string imgExt = ".png";
        bool reverse = false;
        bool alphaFading = false;
        bool drawAsImage = false;
        float alphaBegin = -1.0f;
        float alphaEnd = -1.0f;
        bool trigOnSignal = false;
        bool trigEvenOnFirstTime = false;
        Easing::EasingType easing = Easing::Linear;
    };

    Animation(const std::string& inTitle, SmartComponent* inTarget, int inTimeMs, int inNbStep,
              const std::string& inType, const std::string& inImgPath, const std::string& inImgExt, bool inReverse,
              float inAlphaBegin, float inAlphaEnd, Easing::EasingType inEasing, bool inTrigOnSignal,
              bool inTrigEvenOnFirstTime);
    ~Animation() override;

    static Animation* Create(const rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                             SmartComponent* inTarget, SShared& inShared);
    static AnimationAttributes GetAnimationAttributes(const rapidxml::xml_node<char>* inNode, SShared& inShared);

    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentStateChanged(SmartComponent* inComponent) override;
    void onSmartComponentResized(SmartComponent* inComponent) override;
    bool onSmartComponentVisibilityRequested(SmartComponent* inComponent, bool inVisible) override;
    void onSmartComponentDeleted(SmartComponent* inComponent) override;
    void timerCallback() override;

    bool SetTargetVisible(bool inVisible);
    std::string GetImageKey(int inIndex) const;
    void SetDrawAsImage(bool inOn) { mDrawAsImage = inOn; }

    int GetStep() const { return mStep; }
    SmartComponent* GetTarget() const { return mTarget; }
    // The step interval in milliseconds.
    int GetInterval() const;

private:
    void Step();

    boost::signals2::signal<void()>* mStarted = nullptr;
    boost::signals2::signal<void()>* mEnded = nullptr;
    boost::signals2::signal<void()>* mLastStep = nullptr;
    SmartComponent* mTarget;
    int mTimeMs;
    int mNbStep;
    Easing::EasingType mEasing;
    bool mReverse;
    bool mDrawAsImage = true;
    std::string mType;
    std::string mImgPath;
    std::string mImgExt;
    float mAlphaBegin;
    float mAlphaEnd;
    bool mFirstRequestSeen = false;
    int mStep = -1;
    bool mVisible;
    bool mTrigOnSignal;
    bool mPendingVisible = false;
    bool mTrigEvenOnFirstTime;
};

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
