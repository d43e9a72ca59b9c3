/*
 * Connects the editor's root view to the plug view it sits in. The constructor registers signals
 * that carry slot and loading news to the GUI description, and slots that bring its requests back.
 * SetParentView starts a periodic timer for a plug view, and each tick runs UpdateSize, which
 * measures the room on screen, sets the height and reports whether the view could be taller.
 * ResizeBaseView passes a new size outward to the base view and the host's frame. The pending flag
 * and the last height and scale link one update to the next.
 */
#include "wrapperlib/src/VST3/JucedViewComp.h"

#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/builder/UIBuilder.h"
#include "jucecorvanelib/src/LookAndFeel/DisplayInfo.h"
#include "wrapperlib/src/VST2/NKSHostNotifier.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/JucedBaseView.h"

#include <algorithm>
#include <cmath>

namespace Corvane {
namespace WrapperLib {

using JuceCorvaneLib::DisplayInfo;
namespace DUI = JuceCorvaneLib::DeclarativeUI;

void SizeUpdaterTimer::timerCallback()
{
    JuceCorvaneLib::widgetlog::Guarded("JucedViewComp", "size timer", [&] { mView.UpdateSize(); });
}

JucedViewComp::JucedViewComp(const std::string& inName) : ViewComp(inName)
{
    mSlotActivated = RegisterSignal<void(int, int)>("SlotActivated");
    mOpenGuiSlot = RegisterSignal<void(int)>("OpenGuiSlot");
    mSlotBuildGuiFailed = RegisterSignal<void(int)>("SlotBuildGuiFailed");
    mAudioSettingsEnabled = RegisterSignal<void(int)>("SetAudioSettingsEnabled");
    mGuiLoaded = RegisterSignal<void()>("GuiLoaded");
    mCanOptimizeSize = RegisterSignal<void(int)>("CanOptimizeSize");
    RegisterSlot<void()>("OpenAudioSettings", [this] {
        JuceCorvaneLib::widgetlog::Guarded("JucedViewComp", "OpenAudioSettings", [&] {
            if (JucedBaseView* plugView = GetPlugView())
                plugView->NotifyHost(kOpenAudioSettingsRequest, nullptr, 0);
        });
    });
    RegisterSlot<void()>("OpenAbout", [this] {
        JuceCorvaneLib::widgetlog::Guarded("JucedViewComp", "OpenAbout", [&] {
            if (JucedBaseView* plugView = GetPlugView())
                plugView->OpenAboutBox();
        });
    });
    RegisterSlot<void()>("OptimizeSize", [this] {
        JuceCorvaneLib::widgetlog::Guarded("JucedViewComp", "OptimizeSize", [&] {
            // Set before the call, so that this same UpdateSize applies the full height instead of
            // a later tick.
            mOptimizePending = true;
            UpdateSize();
        });
    });
}

JucedViewComp::~JucedViewComp()
{
    // The timer holds a reference to this view. As the first declared member it would be destroyed
    // last, after the slot map, so it is stopped here while the view is still whole.
    mSizeTimer.reset();
}

JucedBaseView* JucedViewComp::GetPlugView() const
{
    // Null both without a base view and when the base view is of another kind, so callers must
    // check.
    return dynamic_cast<JucedBaseView*>(GetBaseView());
}

void JucedViewComp::SetParentView(DUI::BaseView* inBaseView)
{
    if (!inBaseView)
    {
        // Done before AttachToBaseView, while GetBaseView still gives the view being left.
        if (DUI::BaseView* old = GetBaseView())
            old->removeChildComponent(this);
    }
    AttachToBaseView(inBaseView);
    if (dynamic_cast<JucedBaseView*>(inBaseView))
    {
        // Moving from one plug view to another replaces the timer; the old one stops in its
        // destructor, so one at most is running.
        mSizeTimer = std::make_unique<SizeUpdaterTimer>(*this);
        mSizeTimer->startTimer(kSizeUpdateMs);
    }
    else
    {
        mSizeTimer.reset();
    }
}

void JucedViewComp::SetSlotActivated(int inValue, int inSlot)
{
    // The map keeps only on or off, while the signal carries the raw value: -1 is stored as false
    // but sent as -1.
    mSlotStates[inSlot] = inValue > 0;
    (*mSlotActivated)(inValue, inSlot);
}

bool JucedViewComp::IsSlotActivated(int inSlot) const
{
    // A slot that was never reported counts as inactive, and asking about it adds no entry.
    const auto it = mSlotStates.find(inSlot);
    return it != mSlotStates.end() && it->second;
}

void JucedViewComp::OpenGuiSlot(int inSlot)
{
    (*mOpenGuiSlot)(inSlot);
}

void JucedViewComp::NotifySlotBuildGuiFailed(int inSlot)
{
    (*mSlotBuildGuiFailed)(inSlot);
}

void JucedViewComp::NotifyGuiLoaded()
{
    (*mGuiLoaded)();
}

void JucedViewComp::SetAudioSettingsEnabled(bool inEnabled)
{
    (*mAudioSettingsEnabled)(inEnabled ? 1 : 0);
}

void JucedViewComp::InheritOpenGLContext()
{
    // The next size update passes the display's scale down again.
    mDisplayScale = 0.0f;
    ViewComp::InheritOpenGLContext();
}

int JucedViewComp::GetHeightToScreenBottom()
{
    // Cut to whole pixels: a scale of 1.5 gives 1725.
    float minimum = static_cast<float>(static_cast<int>(GetRenderingScale() * kMinimumAvailableHeight));
    float available = 0.0f;
    JucedBaseView* plugView = GetPlugView();
    if (plugView && plugView->isVisible())
    {
        const juce::Point<int> position = plugView->getScreenPosition();
        const juce::Rectangle<int> area = DisplayInfo::GetDisplayAt(position).mUserArea;
        // From the view's top edge to the bottom of the display's usable area. With an area from 0
        // to 1040 and the view at 100 this is 940; the minimum then lifts it to 1150 at scale 1,
        // while a hosted view gets 940 - 13 = 927.
        available = static_cast<float>(area.getY() + area.getHeight() - position.getY());
        auto* builder = plugView->GetUIBuilder();
        if (builder && builder->IsHosted())
        {
            minimum = 0.0f;
            available -= kHostedBottomMargin;
        }
    }
    else
    {
        available = static_cast<float>(ViewComp::GetHeightToScreenBottom());
    }
    return static_cast<int>(std::max(minimum, available));
}

void JucedViewComp::UpdateSize()
{
    JucedBaseView* plugView = GetPlugView();
    DUI::UIBuilder* builder = plugView ? plugView->GetUIBuilder() : nullptr;
    if (builder && builder->IsHosted())
    {
        // The controller is null once the plug view has let go of it, while the timer may still
        // tick.
        BaseController* controller = plugView->GetController();
        NKSHostNotifier* notifier = controller ? controller->GetNKSHostNotifier() : nullptr;
        if (notifier && notifier->TakeViewModeChanged())
            repaint();
        // GetHeightToScreenBottom may return 0 for a hosted view, so the floor is applied here:
        // 300 becomes 500.
        const int available = static_cast<int>(
            std::max(static_cast<float>(kMinimumHostedHeight), static_cast<float>(GetHeightToScreenBottom())));
        const int height = std::min(available, GetRequestedHeight());
        // Holds the available height of the previous pass, not the height that was set. It starts
        // at INT_MAX, so the first pass sets the size and repaints.
        const int lastHosted = mLastHostedHeight;
        // The resolution's full height stays what it was: only the shown height follows.
        if (height != lastHosted)
            setSize(getWidth(), height);
        if (available != lastHosted)
        {
            mLastHostedHeight = available;
            repaint();
        }
    }

    if (plugView)
    {
        // Looked up on each pass, so a window dragged to another display is noticed at the next
        // tick.
        const float scale = DisplayInfo::GetDisplayAt(getScreenPosition()).mScale;
        if (scale != mDisplayScale)
        {
            mDisplayScale = scale;
            plugView->PropagateToChildren();
        }
    }

    const int height = std::min(GetHeightToScreenBottom(), GetRequestedHeight());
    // True while the view is shorter than it could be: at 700 high, with 900 requested and 1150
    // available, it signals 1. Once grown to 900, the next pass signals 0.
    const bool fits = getHeight() < height;
    if (fits != mCanOptimize)
    {
        mCanOptimize = fits;
        (*mCanOptimizeSize)(fits ? 1 : 0);
    }
    if (mOptimizePending)
    {
        // Cleared first, so one request resizes once even if setSize leads back here.
        mOptimizePending = false;
        setSize(getWidth(), height);
    }
}

void JucedViewComp::ResizeBaseView()
{
    JucedBaseView* plugView = GetPlugView();
    if (!plugView)
    {
        ViewComp::ResizeBaseView();
        return;
    }
    // The toolbar sits above the root view: a root view of 800 x 600 with a toolbar of 30 needs a
    // host view of 800 x 630 and starts at y = 30.
    const int toolbar = plugView->GetToolbarHeight();
    const int width = getWidth();
    const int height = getHeight() + toolbar;
    plugView->SetHostViewSize(static_cast<float>(width), static_cast<float>(height));
    // The host's window holds the base view at its top-left corner.
    plugView->setTopLeftPosition(0, 0);
    setTopLeftPosition(0, toolbar);
    // A size the host gave already (the "GUI Size" road asks it first) is not asked again.
    Steinberg::IPlugFrame* frame = plugView->GetPlugFrame();
    if (frame && !plugView->HostHasSize(width, height))
    {
        // ViewRect takes left, top, right and bottom; with the origin at 0 the last two equal
        // width and height.
        Steinberg::ViewRect rect(0, 0, width, height);
        frame->resizeView(plugView, &rect);
    }
}

} // namespace WrapperLib
} // namespace Corvane
