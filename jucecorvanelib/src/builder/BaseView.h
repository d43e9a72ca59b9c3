#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/general/DebugToolbar.h"

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

class UIBuilder;
class ViewComp;

// The top container of a view: the developer's toolbar above it when the builder asks for one
// ("Rebuild" rebuilds through a one-shot timer, outside the click; "Save" writes the moved
// component's position back to its description) and the refresh of image sets and scale.
class BaseView : public SmartComponent, public ISmartComponentListener
{
public:
    // inFlag is part of the wrapper's call; nothing reads it.
    BaseView(UIBuilder* inBuilder, ViewComp* inView, bool inFlag = false);
    ~BaseView() override;

    // Null lets the builder go: the toolbar is hidden.
    void SetUIBuilder(UIBuilder* inBuilder);
    UIBuilder* GetUIBuilder() const { return mUIBuilder; }
    // The hosted root view; null when the view that owns it goes first.
    void SetView(ViewComp* inView) { mView = inView; }
    ViewComp* GetView() const { return mView; }
    void ShowDebugToolbar(bool inShow);
    int GetToolbarHeight() const;
    bool IsToolbarShown() const { return mToolbarShown; }
    DebugToolbar& GetDebugToolbar() { return mDebugToolbar; }

    void OnResized() override;
    void PropagateToChildren() override;
    // Called by the rebuild timer; the wrapper's base view rebuilds the GUI here.
    virtual void Rebuild() {}
    void onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

    class RebuildHelper : public juce::Timer
    {
    public:
        void timerCallback() override;
        BaseView* mOwner = nullptr;
    };
    RebuildHelper& GetRebuildHelper() { return mRebuildHelper; }

private:
    ViewComp* mView;
    UIBuilder* mUIBuilder = nullptr;
    bool mToolbarShown = false;
    DebugToolbar mDebugToolbar;
    RebuildHelper mRebuildHelper;
};

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
