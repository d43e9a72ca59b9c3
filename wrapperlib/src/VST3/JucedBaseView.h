#pragma once

#include "jucecorvanelib/src/DeclarativeUI/StandaloneHostNotifier.h"
#include "jucecorvanelib/src/builder/BaseView.h"

#include "pluginterfaces/gui/iplugview.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

#include <functional>
#include <memory>
#include <optional>

namespace Corvane {
namespace WrapperLib {

class BaseController;
class JucedUIBuilder;
class JucedViewComp;
class MessageThreadAttachment;

// Keeps JUCE's message thread running while a plug view's components exist: a base of the view,
// so that it goes after them, even when the host releases the view after the controller has
// terminated. It registers nothing with a host's run loop (the view does that only while attached).
class PlugViewJuceLife
{
protected:
    explicit PlugViewJuceLife(BaseController* inController);
    ~PlugViewJuceLife();

private:
    std::unique_ptr<MessageThreadAttachment> mAttachment;
};

// The VST3 plug view the edit controller hands to the host: the SDK's editor view (reference
// counting, plug frame, view rectangle) joined to the GUI framework's base view, which holds the
// editor's root view. The host embeds it as an X11 child window of its own; the view keeps the
// size its root view chooses and asks the host's frame to follow it.
//
// Host calls arrive on the host's main thread. While the view is attached, JUCE's descriptors are
// handed to the host's run loop: the controller's, else the plug frame's, which then makes that
// thread JUCE's message thread. removed() takes back all the view registered, on the host's thread:
// the host's loop is the view's only until then.
class JucedBaseView : private PlugViewJuceLife,
                      public Steinberg::Vst::EditorView,
                      public JuceCorvaneLib::DeclarativeUI::BaseView,
                      public JuceCorvaneLib::StandaloneHostNotifier
{
public:
    JucedBaseView(BaseController* inController, const Steinberg::ViewRect& inRect, JucedUIBuilder* inBuilder,
                  JucedViewComp* inView, bool inBuilt);
    ~JucedBaseView() override;

    // --- IPlugView
    Steinberg::tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString inType) override;
    Steinberg::tresult PLUGIN_API attached(void* inParent, Steinberg::FIDString inType) override;
    Steinberg::tresult PLUGIN_API removed() override;
    Steinberg::tresult PLUGIN_API getSize(Steinberg::ViewRect* outSize) override;
    Steinberg::tresult PLUGIN_API onSize(Steinberg::ViewRect* inNewSize) override;
    Steinberg::tresult PLUGIN_API setFrame(Steinberg::IPlugFrame* inFrame) override;
    Steinberg::tresult PLUGIN_API canResize() override { return Steinberg::kResultFalse; }
    Steinberg::tresult PLUGIN_API checkSizeConstraint(Steinberg::ViewRect* ioRect) override;

    // Gesture hooks after a GUI value change, begin and end of an edit.
    virtual void NotifyViewParamChanged(std::uint32_t /*inParamId*/, juce::Component* /*inComponent*/) {}
    virtual void NotifyViewBeginEdit(std::uint32_t /*inParamId*/, juce::Component* /*inComponent*/) {}
    virtual void NotifyViewEndEdit(std::uint32_t /*inParamId*/, juce::Component* /*inComponent*/) {}
    // The GUI description's MIDI learn dialog, when it has one: shows the parameter's assignment
    // and opens beside the anchor (only while the anchor and its parents are enabled).
    virtual void ShowMidiAssignDialog(std::uint32_t inParamId, juce::Component* inAnchor);
    virtual void HideMidiAssignDialog();
    // Opens the GUI description's about panel.
    virtual void OpenAboutBox();

    // A stand-alone host application that registers can open its audio settings: the root view
    // is told so.
    void SetHostListener(JuceCorvaneLib::IStandaloneHostListener* inListener) override;
    // The controller that made the view, null once it has let go of it.
    BaseController* GetController() const { return mController; }

    // --- BaseView
    // The developer toolbar's rebuild: the controller builds the GUI again into this view.
    void Rebuild() override;

    // The host view's size in pixels (the base view's size, rounded).
    void SetHostViewSize(float inWidth, float inHeight);
    // Asks the host for a new view size in VST3's order: IPlugFrame::resizeView first; the host
    // resizes its window and calls onSize, where inApply lays the editor out at that size (getSize
    // reports the old size until then). A host that refuses changes nothing: false. One that
    // accepts without calling onSize has the size at once. Without a frame inApply runs at once.
    bool RequestSize(int inWidth, int inHeight, std::function<void()> inApply);
    // True when the host's last size for the view (from onSize) is this one.
    bool HostHasSize(int inWidth, int inHeight) const;
    Steinberg::IPlugFrame* GetPlugFrame() const { return plugFrame; }
    // The X11 window of the host that holds the view, 0 when not attached.
    unsigned long GetHostWindow() const { return mHostWindow; }
    // The controller terminates while the host still holds this view: the root view and the
    // builder, which the controller deletes, are let go; the view stays empty until released. The
    // view's hold on the host's run loop is handed back: the caller drops it only once it has
    // deleted the components, since dropping it may move JUCE's message thread elsewhere.
    std::unique_ptr<MessageThreadAttachment> ReleaseController();

private:
    JucedViewComp* GetJucedView() const;
    // On the host's thread, while attached: the controller's run loop, else the frame's.
    void AttachToHostRunLoop();

    BaseController* mController;
    unsigned long mHostWindow = 0;
    // What the view registered with the host's run loop, from attached to removed.
    std::unique_ptr<MessageThreadAttachment> mHostRunLoop;
    // A size asked of the host and not yet given by onSize.
    struct PendingSize
    {
        int mWidth;
        int mHeight;
        std::function<void()> mApply;
    };
    std::optional<PendingSize> mPendingSize;
};

} // namespace WrapperLib
} // namespace Corvane
