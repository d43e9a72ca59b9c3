#include "wrapperlib/src/VST3/JucedBaseView.h"

#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/widgets/midi/ParamMidiAssignDialog.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/Params/WrapperLog.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/JucedViewComp.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include <cmath>
#include <cstring>

namespace Corvane {
namespace WrapperLib {

using namespace Steinberg;
namespace DUI = JuceCorvaneLib::DeclarativeUI;

namespace {

constexpr const char* kGuiCategory = "gui";

// A host may call the view from a thread other than JUCE's message thread (a VST2 host, or one
// without a run loop, while the plug-in's own thread runs JUCE): components belong to that thread.
template <typename Call>
void CatchAndLogOnMessageThread(const char* inWhat, Call&& inCall)
{
    if (!MessageThread::RunAndWait([&] { JuceCorvaneLib::widgetlog::Guarded("JucedBaseView", inWhat, inCall); }))
        wlog::Log(kGuiCategory, kLogError, "JucedBaseView ", inWhat, ": no message thread");
}

} // namespace

PlugViewJuceLife::PlugViewJuceLife(BaseController* inController)
{
    // A view without a controller (tests) keeps nothing running.
    if (inController)
        mAttachment = std::make_unique<MessageThreadAttachment>(nullptr);
}

PlugViewJuceLife::~PlugViewJuceLife() = default;

JucedBaseView::JucedBaseView(BaseController* inController, const ViewRect& inRect, JucedUIBuilder* inBuilder,
                             JucedViewComp* inView, bool inBuilt)
    : PlugViewJuceLife(inController), EditorView(inController, const_cast<ViewRect*>(&inRect)),
      BaseView(inBuilder, inView, inBuilt),
      mController(inController)
{
}

JucedBaseView::~JucedBaseView()
{
    CatchAndLogOnMessageThread("destructor", [&] {
        // The view leaves first: what it embeds from other processes lets go while the window
        // that holds it is still there. Then the host released the view without removing it.
        if (JucedViewComp* view = GetJucedView())
            if (view->GetBaseView() == this)
                view->SetParentView(nullptr);
        if (isOnDesktop())
            removeFromDesktop();
        SetView(nullptr);
    });
    // Released without removed().
    mHostRunLoop.reset();
}

JucedViewComp* JucedBaseView::GetJucedView() const
{
    return dynamic_cast<JucedViewComp*>(GetView());
}

tresult PLUGIN_API JucedBaseView::isPlatformTypeSupported(FIDString inType)
{
    return inType && std::strcmp(inType, kPlatformTypeX11EmbedWindowID) == 0 ? kResultTrue : kResultFalse;
}

void JucedBaseView::AttachToHostRunLoop()
{
    if (mHostRunLoop || !mController)
        return;
    JuceCorvaneLib::widgetlog::Guarded("JucedBaseView", "host run loop", [&] {
        if (mController->HasHostRunLoop())
        {
            Linux::IRunLoop* runLoop = mController->GetHostRunLoop();
            mHostRunLoop = std::make_unique<MessageThreadAttachment>(runLoop, MessageThreadAttachment::Purpose::kEditor);
            return;
        }
        // As JUCE's own plug-ins do: without a host run loop from initialize, the frame's drives
        // JUCE on the host's thread while the view is attached.
        if (Linux::IRunLoop* runLoop = plugFrame ? MessageThread::QueryRunLoop(plugFrame) : nullptr)
        {
            mHostRunLoop = std::make_unique<MessageThreadAttachment>(runLoop, MessageThreadAttachment::Purpose::kEditor);
            runLoop->release();
        }
    });
}

tresult PLUGIN_API JucedBaseView::attached(void* inParent, FIDString inType)
{
    if (!inParent || isPlatformTypeSupported(inType) != kResultTrue)
        return kResultFalse;
    AttachToHostRunLoop();
    tresult result = kResultFalse;
    CatchAndLogOnMessageThread("attached", [&] {
        wlog::Log(kGuiCategory, kLogNotice, "In : JucedBaseView::attached");
        if (isOnDesktop())
            removeFromDesktop();
        setOpaque(true);
        setVisible(false);
        mHostWindow = reinterpret_cast<unsigned long>(inParent);
        // X11: the parent is the host's window id; the base view becomes its child window.
        addToDesktop(0, inParent);
        setTopLeftPosition(0, 0);
        setVisible(true);
        result = EditorView::attached(inParent, inType);
        if (DUI::ViewComp* view = GetView())
        {
            view->InheritOpenGLContext();
            PropagateToChildren();
            view->setVisible(true);
            if (JucedViewComp* juced = GetJucedView())
                juced->SetOptimizePending();
        }
        // The first picture now rather than at the next repaint tick; toFront's sync sends it.
        if (juce::ComponentPeer* peer = getPeer())
            peer->performAnyPendingRepaintsNow();
        toFront(false);
        wlog::Log(kGuiCategory, kLogNotice, "Out : JucedBaseView::attached");
    });
    return result;
}

tresult PLUGIN_API JucedBaseView::removed()
{
    CatchAndLogOnMessageThread("removed", [&] {
        if (DUI::ViewComp* view = GetView())
        {
            view->ReleaseOpenGLContext();
            view->setVisible(false);
        }
        if (mHostWindow != 0)
        {
            removeFromDesktop();
            mHostWindow = 0;
        }
        setVisible(false);
    });
    // The host's loop is the view's no longer: all the view registered goes now, on this thread.
    mHostRunLoop.reset();
    return EditorView::removed();
}

tresult PLUGIN_API JucedBaseView::getSize(ViewRect* outSize)
{
    DUI::ViewComp* view = GetView();
    if (!outSize || !view)
        return kResultFalse;
    *outSize = ViewRect(0, 0, view->getWidth(), view->getHeight() + GetToolbarHeight());
    return kResultTrue;
}

tresult PLUGIN_API JucedBaseView::onSize(ViewRect* inNewSize)
{
    if (!inNewSize)
        return kResultFalse;
    rect = *inNewSize;
    // The size the view asked for: the editor takes it now. Any other keeps the root view's size.
    if (mPendingSize && mPendingSize->mWidth == inNewSize->getWidth() && mPendingSize->mHeight == inNewSize->getHeight())
    {
        const std::function<void()> apply = std::move(mPendingSize->mApply);
        mPendingSize.reset();
        CatchAndLogOnMessageThread("onSize", apply);
    }
    return kResultTrue;
}

bool JucedBaseView::RequestSize(int inWidth, int inHeight, std::function<void()> inApply)
{
    if (!plugFrame)
    {
        inApply();
        return true;
    }
    mPendingSize = PendingSize{inWidth, inHeight, std::move(inApply)};
    ViewRect asked(0, 0, inWidth, inHeight);
    const tresult result = plugFrame->resizeView(this, &asked);
    if (!mPendingSize)
        return true;
    const std::function<void()> apply = std::move(mPendingSize->mApply);
    mPendingSize.reset();
    if (result != kResultTrue)
    {
        wlog::Log(kGuiCategory, kLogNotice, "JucedBaseView: the host refused the size ", inWidth, "x", inHeight);
        return false;
    }
    rect = asked;
    apply();
    return true;
}

bool JucedBaseView::HostHasSize(int inWidth, int inHeight) const
{
    return rect.getWidth() == inWidth && rect.getHeight() == inHeight;
}

tresult PLUGIN_API JucedBaseView::checkSizeConstraint(ViewRect* ioRect)
{
    DUI::ViewComp* view = GetView();
    if (!ioRect || !view)
        return kResultFalse;
    ioRect->right = ioRect->left + view->getWidth();
    ioRect->bottom = ioRect->top + view->getHeight() + GetToolbarHeight();
    return kResultTrue;
}

tresult PLUGIN_API JucedBaseView::setFrame(IPlugFrame* inFrame)
{
    plugFrame = inFrame;
    // A frame given after attached.
    if (inFrame && mHostWindow != 0)
        AttachToHostRunLoop();
    CatchAndLogOnMessageThread("setFrame", [&] {
        if (DUI::ViewComp* view = GetView())
        {
            setSize(view->getWidth(), view->getHeight());
            view->OnResized();
        }
    });
    return kResultTrue;
}

void JucedBaseView::ShowMidiAssignDialog(std::uint32_t inParamId, juce::Component* inAnchor)
{
    CatchAndLogOnMessageThread("ShowMidiAssignDialog", [&] {
        DUI::UIBuilder* builder = GetUIBuilder();
        JuceCorvaneLib::ParamMidiAssignDialog* dialog = builder ? builder->GetShared().mMidiAssignDialog : nullptr;
        if (!dialog)
            return;
        dialog->SetParamId(inParamId);
        dialog->UpdateContent();
        if (!inAnchor || !inAnchor->isEnabled())
            return;
        dialog->PlaceNextToComponent(*inAnchor);
        dialog->OpenComponent({});
        dialog->toFront(true);
    });
}

void JucedBaseView::HideMidiAssignDialog()
{
    CatchAndLogOnMessageThread("HideMidiAssignDialog", [&] {
        DUI::UIBuilder* builder = GetUIBuilder();
        if (JuceCorvaneLib::ParamMidiAssignDialog* dialog = builder ? builder->GetShared().mMidiAssignDialog : nullptr)
            dialog->CloseComponent({});
    });
}

void JucedBaseView::OpenAboutBox()
{
    if (DUI::UIBuilder* builder = GetUIBuilder())
        builder->OpenAboutBox();
}

void JucedBaseView::SetHostListener(JuceCorvaneLib::IStandaloneHostListener* inListener)
{
    StandaloneHostNotifier::SetHostListener(inListener);
    CatchAndLogOnMessageThread("SetHostListener", [&] {
        if (JucedViewComp* view = GetJucedView())
            view->SetAudioSettingsEnabled(true);
    });
}

void JucedBaseView::Rebuild()
{
    if (!mController || !mController->GetPresetManager())
        return;
    mController->BuildGUI(false);
    DUI::UIBuilder* builder = GetUIBuilder();
    auto* view = builder ? dynamic_cast<DUI::ViewComp*>(builder->GetViewComponent()) : nullptr;
    SetView(view);
    if (view)
        view->InheritOpenGLContext();
}

void JucedBaseView::SetHostViewSize(float inWidth, float inHeight)
{
    setSize(static_cast<int>(std::lround(inWidth)), static_cast<int>(std::lround(inHeight)));
}

std::unique_ptr<MessageThreadAttachment> JucedBaseView::ReleaseController()
{
    if (JucedViewComp* view = GetJucedView())
    {
        view->ReleaseOpenGLContext();
        if (view->GetBaseView() == this)
            view->SetParentView(nullptr);
    }
    SetView(nullptr);
    SetUIBuilder(nullptr);
    mController = nullptr;
    // JUCE may shut down with the controller: the view leaves the host's window now and keeps
    // nothing of JUCE's running.
    if (isOnDesktop())
        removeFromDesktop();
    mHostWindow = 0;
    return std::move(mHostRunLoop);
}

} // namespace WrapperLib
} // namespace Corvane
