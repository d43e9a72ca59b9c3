#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane {
namespace JuceCorvaneLib {

// Follows the mouse over a component together with all its children, as one group. Each enter
// or exit only records where the mouse is; the change is reported later, from the message loop,
// and only when the group's state really changed, so moving from the component onto one of its
// children (an exit, then an enter) reports nothing.
class MouseEnterGroup
{
public:
    explicit MouseEnterGroup(juce::Component& inComponent);
    virtual ~MouseEnterGroup();
    MouseEnterGroup(const MouseEnterGroup&) = delete;
    MouseEnterGroup& operator=(const MouseEnterGroup&) = delete;

    // Whether the last reported state is "inside".
    bool IsMouseInGroup() const { return mInside; }
    // What the group's mouse listener records for each enter (true) and exit (false) of the
    // component or one of its children.
    void RecordMouse(bool inInside);
    // Reports a pending change now instead of from the message loop.
    void UpdateMouseGroupNow() { mUpdater.handleUpdateNowIfNeeded(); }

protected:
    virtual void OnMouseEnterGroup() {}
    virtual void OnMouseExitGroup() {}

private:
    class Watcher : public juce::MouseListener
    {
    public:
        explicit Watcher(MouseEnterGroup& inOwner) : mOwner(inOwner) {}
        void mouseEnter(const juce::MouseEvent&) override { mOwner.RecordMouse(true); }
        void mouseExit(const juce::MouseEvent&) override { mOwner.RecordMouse(false); }

    private:
        MouseEnterGroup& mOwner;
    };

    class Updater : public juce::AsyncUpdater
    {
    public:
        explicit Updater(MouseEnterGroup& inOwner) : mOwner(inOwner) {}
        void handleAsyncUpdate() override { mOwner.Update(); }

    private:
        MouseEnterGroup& mOwner;
    };

    void Update();

    juce::Component& mComponent;
    Watcher mWatcher{*this};
    Updater mUpdater{*this};
    bool mWanted = false;
    bool mInside = false;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
