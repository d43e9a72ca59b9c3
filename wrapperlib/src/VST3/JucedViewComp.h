#pragma once

#include "jucecorvanelib/src/builder/ViewComp.h"
#include "wrapperlib/src/GUI/IEditorRootView.h"

#include <boost/signals2/signal.hpp>

#include <climits>
#include <map>
#include <memory>
#include <string>

namespace Corvane {
namespace WrapperLib {

class JucedBaseView;
class JucedViewComp;

// Applies the root view's size rules while the view sits in a plug view.
class SizeUpdaterTimer final : public juce::Timer
{
public:
    explicit SizeUpdaterTimer(JucedViewComp& inView) : mView(inView) {}
    ~SizeUpdaterTimer() override { stopTimer(); }
    void timerCallback() override;

private:
    JucedViewComp& mView;
};

// The editor's root view. The edit controller owns it and keeps it across editor openings; each
// plug view re-parents it. It tells the GUI description about product slots and GUI loading
// (signals), answers its requests for the about panel, the audio settings and a taller view
// (slots), keeps its height above the bottom of the screen and has the host's frame follow its
// size. Message thread only; nothing here throws.
class JucedViewComp : public JuceCorvaneLib::DeclarativeUI::ViewComp, public IEditorRootView
{
public:
    static constexpr int kSizeUpdateMs = 100;
    // Rendering scale x this: the height a non-hosted view may always take.
    static constexpr int kMinimumAvailableHeight = 1150;
    // The least height a view in a host that drives its size keeps.
    static constexpr int kMinimumHostedHeight = 500;
    // Room a host that drives the view size keeps below it.
    static constexpr int kHostedBottomMargin = 13;
    // The stand-alone host's message kind that asks it to open its audio settings.
    static constexpr int kOpenAudioSettingsRequest = 0;

    explicit JucedViewComp(const std::string& inName);
    ~JucedViewComp() override;

    // Attaches the view to a base view (null detaches it). The size timer runs while the base
    // view is a plug view's.
    void SetParentView(JuceCorvaneLib::DeclarativeUI::BaseView* inBaseView);
    // The plug view the view sits in, else null.
    JucedBaseView* GetPlugView() const;
    bool IsSizeTimerRunning() const { return mSizeTimer && mSizeTimer->isTimerRunning(); }

    // The size rules: height limited by the screen below the view, grown on request, followed in
    // hosts that drive the view size (repainted when such a host changed its view mode); the
    // display's scale passed down when it changed.
    void UpdateSize();
    void SetOptimizePending() { mOptimizePending = true; }
    bool IsOptimizePending() const { return mOptimizePending; }

    void SetSlotActivated(int inValue, int inSlot);
    bool IsSlotActivated(int inSlot) const;
    void OpenGuiSlot(int inSlot) override;
    void NotifySlotBuildGuiFailed(int inSlot);
    void NotifyGuiLoaded();
    void SetAudioSettingsEnabled(bool inEnabled);

    void InheritOpenGLContext() override;
    int GetHeightToScreenBottom() override;
    // The host view follows the view's size: the base view at (0, 0) of the host's window (X11
    // coordinates grow downward), and the host's frame asked to resize.
    void ResizeBaseView() override;

private:
    std::unique_ptr<SizeUpdaterTimer> mSizeTimer;
    std::map<int, bool> mSlotStates;
    boost::signals2::signal<void(int, int)>* mSlotActivated = nullptr;
    boost::signals2::signal<void(int)>* mOpenGuiSlot = nullptr;
    boost::signals2::signal<void(int)>* mSlotBuildGuiFailed = nullptr;
    boost::signals2::signal<void(int)>* mAudioSettingsEnabled = nullptr;
    boost::signals2::signal<void()>* mGuiLoaded = nullptr;
    boost::signals2::signal<void(int)>* mCanOptimizeSize = nullptr;
    int mLastHostedHeight = INT_MAX;
    float mDisplayScale = 0.0f;
    bool mOptimizePending = false;
    bool mCanOptimize = false;
};

} // namespace WrapperLib
} // namespace Corvane
