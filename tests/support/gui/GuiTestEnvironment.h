#pragma once

// The headless rig of every GUI test program. Including this header registers a GoogleTest
// environment that holds JUCE's GUI initialiser for the whole run (the test thread is the
// message thread) and deletes the framework's GUI singletons before JUCE shuts down.
// Components stay off the desktop; modal loops are off, so messages are pumped with
// PumpMessages, which never waits longer than it is told.
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace testsupport {
namespace gui {

class GuiEnvironment : public ::testing::Environment
{
public:
    void SetUp() override;
    void TearDown() override;

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> mJuce;
};

// Dispatches pending messages until inDone answers true or inMaxMs pass; true when inDone did.
// Without inDone it dispatches for inMaxMs and answers true.
bool PumpMessages(int inMaxMs, const std::function<bool()>& inDone = {});

// Dispatches until a message posted now has run; the queue is first in, first out, so every
// message posted before it has run too. False when that takes longer than inMaxMs.
bool PumpPostedMessages(int inMaxMs = 5000);

// Dispatches until a timer started now with inIntervalMs has called back. JUCE calls timers in
// the order they fall due, so every timer due no later has called back first (and a stopped one
// never). The way to show that a timer's work does not happen. False after inMaxMs.
bool PumpPastTimersDueWithin(int inIntervalMs, int inMaxMs = 10000);

// The first window showing on the desktop other than inExcept (a menu's, a dialog's), or null.
juce::Component* ShownWindowBesides(const juce::Component* inExcept);

// Puts the framework's process-wide GUI state back to its start: skin colours, fonts, image
// cache, look-and-feel, display and link seams.
void ResetFrameworkState();

inline ::testing::Environment* const kGuiEnvironment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment());

} // namespace gui
} // namespace testsupport
