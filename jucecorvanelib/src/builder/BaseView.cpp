/*
 * Hosts a view together with an optional debug toolbar and connects both to a UI builder. While
 * the toolbar is shown, its component mover is the builder's components listener, so showing,
 * hiding and destruction must keep the two in step through mToolbarShown. Clicks on the toolbar's
 * buttons come back here by component name and either save the current component's bounds or start
 * a delayed rebuild.
 */
#include "jucecorvanelib/src/builder/BaseView.h"

#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentMover.h"
#include "jucecorvanelib/src/builder/UIBuilder.h"
#include "jucecorvanelib/src/builder/ViewComp.h"

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

namespace {

constexpr const char* kName = "JUCE_BASE_VIEW";

} // namespace

BaseView::BaseView(UIBuilder* inBuilder, ViewComp* inView, bool /*inFlag*/)
    : SmartComponent(kName), ISmartComponentListener(kName), mView(inView)
{
    CLog::getInstance()->buildLog("gui", kLogNotice, "CTOR BaseView");
    SetUIBuilder(inBuilder);
}

// The pending rebuild is stopped first so that it cannot call into a view being destroyed. The
// builder must also let go of the mover, which belongs to this view's toolbar.
BaseView::~BaseView()
{
    mRebuildHelper.stopTimer();
    if (mView)
        mView->ReleaseOpenGLContext();
    if (mToolbarShown && mUIBuilder)
        mUIBuilder->SetComponentsListener(nullptr);
    removeChildComponent(&mDebugToolbar);
    CLog::getInstance()->buildLog("gui", kLogNotice, "DTOR BaseView");
}

// On null, the toolbar is hidden before the pointer is cleared, because ShowDebugToolbar needs the
// builder to remove the listener.
void BaseView::SetUIBuilder(UIBuilder* inBuilder)
{
    if (!inBuilder)
    {
        // The builder goes away: it keeps no listener of this view's toolbar.
        ShowDebugToolbar(false);
        mUIBuilder = nullptr;
        return;
    }
    mUIBuilder = inBuilder;
    ShowDebugToolbar(mUIBuilder->GetShared().mDebugToolbar);
}

void BaseView::ShowDebugToolbar(bool inShow)
{
    if (!inShow)
    {
        if (mToolbarShown && mUIBuilder)
            mUIBuilder->SetComponentsListener(nullptr);
        removeChildComponent(&mDebugToolbar);
        mToolbarShown = false;
        return;
    }
    mDebugToolbar.SetListener(this);
    mDebugToolbar.setTopLeftPosition(0, 0);
    addAndMakeVisible(mDebugToolbar);
    if (mUIBuilder)
        mUIBuilder->SetComponentsListener(mDebugToolbar.GetComponentMover());
    mToolbarShown = true;
}

// Gives 0 while the toolbar is hidden, whatever height the toolbar object itself has.
int BaseView::GetToolbarHeight() const
{
    return mToolbarShown ? mDebugToolbar.getHeight() : 0;
}

void BaseView::OnResized()
{
    SmartComponent::OnResized();
    // The toolbar follows the view's width and keeps its own height.
    if (mToolbarShown)
        mDebugToolbar.setSize(getWidth(), mDebugToolbar.getHeight());
}

void BaseView::PropagateToChildren()
{
    SmartComponent::PropagateToChildren();
    if (!mUIBuilder)
        return;
    // The image set is chosen before the call reaches the view, so its children are updated with
    // the new set in place. Without a builder, neither step runs.
    mUIBuilder->SelectImageSetForResolution();
    if (mView)
        mView->PropagateToChildren();
    repaint();
}

void BaseView::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (!mView || !inComponent)
        return;
    const juce::String name = inComponent->getName();
    if (name == "Rebuild_Button")
    {
        // Rebuilding deletes the clicked button: do it after the click has returned.
        mRebuildHelper.mOwner = this;
        // Another click within these 100 ms restarts the wait, so both lead to a single rebuild.
        mRebuildHelper.startTimer(100);
    }
    else if (name == "Save_Button" && mUIBuilder)
    {
        // A description that no longer parses throws: report it, the click goes on.
        try
        {
            mUIBuilder->SaveCurrentComponentBounds();
        }
        catch (const std::exception& inError)
        {
            CLog::getInstance()->buildLog("gui", kLogError, "Could not save the component's position: ",
                                          inError.what());
        }
    }
}

void BaseView::RebuildHelper::timerCallback()
{
    // JUCE timers repeat, so stopping first makes this a one-shot, even when Rebuild throws.
    stopTimer();
    try
    {
        if (mOwner)
            mOwner->Rebuild();
    }
    catch (const std::exception& inError)
    {
        CLog::getInstance()->buildLog("gui", kLogError, "BaseView rebuild: ", inError.what());
    }
}

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
