/*
 * Runs a stepped transition on a container filled with fakes of other components. Create reads the
 * node and builds the mover, then GetComponents makes one fake per child element and puts it,
 * hidden, into the container. Trigger sets the start state and starts the timer; each tick goes
 * through Step, which advances the fakes until the closing tick hides the container again.
 * mContainer turns null once the container is deleted, so code that runs after a signal has to
 * test it again.
 */
#include "jucecorvanelib/src/builder/KnobMover.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/builder/FakeComponents.h"
#include "jucecorvanelib/src/widgets/general/Slider.h"

#include <algorithm>
#include <cstdlib>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

namespace {

constexpr const char* kUnit = "src/DeclarativeUI/KnobMover";

using XmlNode = rapidxml::xml_node<char>;

} // namespace

// Reads and checks the settings before any mover exists. The type is compared exactly, so "Show"
// is refused, and a step count of 0 or less throws because Step divides by it.
KnobMover::KnobMoverAttribute KnobMover::GetKnobMoverAttribute(const XmlNode* inNode)
{
    KnobMoverAttribute attribute;
    attribute.timeMs = xml_tools::LeadingInt(xml_tools::GetRequiredAttribute(inNode, "time-ms"));
    attribute.nbStep = xml_tools::LeadingInt(xml_tools::GetRequiredAttribute(inNode, "nb-step"));
    attribute.type = xml_tools::GetRequiredAttributeValue(inNode, "type");
    if (attribute.type != "show" && attribute.type != "hide")
        throw CException("Invalid type for knob mover: valid types are 'show' and 'hide'.", kUnit, __LINE__);
    // Every step divides by the step count.
    const auto* title = xml_tools::FindAttribute(inNode, "title");
    if (attribute.nbStep <= 0)
        throw CException("Invalid nb-step for knob mover: it must be above 0 (" +
                             std::string(inNode->name(), inNode->name_size()) + " " +
                             (title ? xml_tools::GetAttributeText(title) : std::string()) + ").",
                         kUnit, __LINE__);
    return attribute;
}

KnobMover* KnobMover::Create(const XmlNode* inNode, const std::string& inTitle, SmartComponent* inContainer,
                             SShared& inShared)
{
    const KnobMoverAttribute attribute = GetKnobMoverAttribute(inNode);
    // The unique_ptr owns the mover while GetComponents may still throw on an unknown or missing
    // child; its destructor then unregisters the listeners already added. On success the caller
    // takes ownership of the raw pointer.
    auto mover = std::make_unique<KnobMover>(inTitle, inContainer, attribute.timeMs, attribute.nbStep, attribute.type);
    mover->GetComponents(inNode, inShared);
    return mover.release();
}

KnobMover::KnobMover(const std::string& inName, SmartComponent* inContainer, int inTimeMs, int inNbStep,
                     std::string inType)
    : ISmartComponentListener(inName),
      mContainer(inContainer),
      mTimeMs(inTimeMs),
      mNbStep(inNbStep),
      mType(std::move(inType))
{
    RegisterSlot<void()>("StartAnimation", [this] { Trigger(); });
    RegisterSlot<void()>("StopAnimation", [this] { Stop(); });
    mEnded = RegisterSignal<void()>("AnimationEnded");
    mLastStep = RegisterSignal<void()>("AnimationLastStep");
    Listen(mContainer);
}

KnobMover::~KnobMover()
{
    stopTimer();
    DeleteFakes();
}

void KnobMover::Listen(SmartComponent* inComponent)
{
    if (inComponent)
        inComponent->AddListener(this);
}

// Unregisters before clearing, since the sources are reached only through the fakes. A source that
// is the container itself is skipped, so its registration from the constructor stays in place.
void KnobMover::DeleteFakes()
{
    for (const auto& fake : mFakeKnobs)
        if (fake->GetSource() != mContainer)
            fake->GetSource()->RemoveListener(this);
    for (const auto& fake : mFakeComponents)
        if (fake->GetSource() != mContainer)
            fake->GetSource()->RemoveListener(this);
    mFakeKnobs.clear();
    mFakeComponents.clear();
}

void KnobMover::GetComponents(const XmlNode* inNode, SShared& inShared)
{
    DeleteFakes();
    for (const XmlNode* child = inNode->first_node(); child; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string name(child->name(), child->name_size());
        if (name != "knob" && name != "smartcomponent")
            throw CException("[Fake Animator] Unknown node " + name + " in " + std::string(inNode->name(), inNode->name_size()),
                             "GetComponents", __LINE__);
        const std::string title =
            xml_tools::ReplaceConstants(xml_tools::GetRequiredAttributeValue(child, "title"), inShared.mStringConstants);
        SmartComponent* source = inShared.mRootView ? inShared.mRootView->FindChild(title, true) : nullptr;
        auto* knob = dynamic_cast<Slider*>(source);
        if (!source || (name == "knob" && !knob))
            throw CException("The child component " + title + " has not been found.", kUnit, __LINE__);
        // The class of the component found decides the kind of fake, not the node name: a
        // "smartcomponent" node that names a Slider also gets a sweeping FakeSlider. Only a "knob"
        // node insists on a Slider.
        if (knob)
            mFakeKnobs.push_back(std::make_unique<FakeSlider>(knob));
        else
            mFakeComponents.push_back(std::make_unique<FakeComponent>(source));
        Listen(source);
    }
    const auto place = [this](SmartComponent& inFake, SmartComponent& inSource) {
        if (inFake.getBounds() != inSource.getBounds())
            inFake.setBounds(inSource.getBounds());
        if (mContainer)
            mContainer->addChildComponent(inFake);
        inFake.juce::Component::setVisible(false);
    };
    for (const auto& fake : mFakeKnobs)
        place(*fake, *fake->GetSource());
    for (const auto& fake : mFakeComponents)
        place(*fake, *fake->GetSource());
    if (mContainer)
        mContainer->setVisible(false);
}

// Integer division drops the remainder: 1000 ms in 30 steps gives 33 ms a tick, and 10 ms in 20
// steps gives 0, raised to 1.
int KnobMover::GetInterval() const
{
    // A run shorter than its step count still steps, once a millisecond.
    return std::max(1, mTimeMs / std::max(1, mNbStep));
}

void KnobMover::ShowFake(SmartComponent& inFake, SmartComponent& inSource)
{
    if (inFake.getBounds() != inSource.getBounds())
        inFake.setBounds(inSource.getBounds());
    inFake.juce::Component::setVisible(true);
}

// Restarts from step 0 even in the middle of a run. Knob values are read here and not at creation,
// so a run uses what the knob shows now. For a value of 0.9, "show" goes from 0.5 to 0.9 and
// "hide" from 0.9 to 0.5. The container is made visible last, once the fakes hold their start
// state.
void KnobMover::Trigger()
{
    if (!mContainer)
        return;
    stopTimer();
    mStep = 0;
    const bool show = mType == "show";
    if (!show && mType != "hide")
        return;
    for (const auto& fake : mFakeKnobs)
    {
        const float value = fake->GetSource()->GetDisplayedValue(-1);
        fake->mEnd = show ? value : 0.5f;
        fake->mStart = show ? 0.5f : value;
        fake->mCurrent = fake->mStart;
        ShowFake(*fake, *fake->GetSource());
    }
    for (const auto& fake : mFakeComponents)
    {
        ShowFake(*fake, *fake->GetSource());
        fake->setAlpha(show ? 0.0f : 1.0f);
    }
    mContainer->setVisible(true);
    startTimer(GetInterval());
}

// Freezes the run where it is: the container and fakes stay as they are and no signal is sent. A
// later Trigger begins again at step 0.
void KnobMover::Stop()
{
    stopTimer();
}

void KnobMover::timerCallback()
{
    // Slots connected to the two signals run inside Step, so what they throw is logged here
    // instead of passing into the JUCE message loop.
    try
    {
        Step();
    }
    catch (const std::exception& inError)
    {
        CLog::getInstance()->buildLog("gui", kLogError, "KnobMover ", GetListenerName(), ": ", inError.what());
    }
}

void KnobMover::Step()
{
    const int count = mNbStep;
    const int step = mStep;
    if (step >= count - 1)
    {
        stopTimer();
        for (const auto& fake : mFakeKnobs)
            fake->juce::Component::setVisible(false);
        (*mEnded)();
        mStep = 0;
        // A slot of "AnimationEnded" may have deleted the container.
        if (mContainer)
            mContainer->setVisible(false);
        return;
    }
    if (step == count - 2)
        (*mLastStep)();
    // As the product has always swept: N - 1 frames of (end - start) / N, one step short of end.
    for (const auto& fake : mFakeKnobs)
        fake->mCurrent += (fake->mEnd - fake->mStart) / static_cast<float>(count);
    const float fraction = static_cast<float>(step) / static_cast<float>(count);
    const float alpha = mType == "hide" ? 1.0f - fraction : fraction;
    for (const auto& fake : mFakeComponents)
        fake->setAlpha(alpha);
    if (mContainer)
        mContainer->repaint();
    mStep = step + 1;
}

void KnobMover::onSmartComponentDeleted(SmartComponent* inComponent)
{
    if (inComponent == mContainer)
    {
        // DeleteFakes must run while mContainer is still set: it compares each source with it to
        // avoid calling RemoveListener on the component being deleted.
        stopTimer();
        DeleteFakes();
        mContainer = nullptr;
        return;
    }
    // Drops each fake of the deleted source, also when several nodes named it. The timer keeps
    // running for the remaining fakes.
    const auto fromSource = [inComponent](const auto& inFake) { return inFake->GetSource() == inComponent; };
    mFakeKnobs.erase(std::remove_if(mFakeKnobs.begin(), mFakeKnobs.end(), fromSource), mFakeKnobs.end());
    mFakeComponents.erase(std::remove_if(mFakeComponents.begin(), mFakeComponents.end(), fromSource),
                          mFakeComponents.end());
}

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
