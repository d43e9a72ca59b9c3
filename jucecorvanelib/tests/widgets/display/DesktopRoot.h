#pragma once

// A white root window on the desktop for the duration of a test, fed mouse events through its
// peer as the window system would deliver them.
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "tests/support/gui/GuiTestEnvironment.h"

namespace widgettest {

struct DesktopRoot
{
    DesktopRoot(int inWidth, int inHeight)
    {
        root.setBounds(0, 0, inWidth, inHeight);
        root.SetBackgroundColour(juce::Colours::white);
        root.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        root.setVisible(true);
        testsupport::gui::PumpMessages(2000, [&] { return root.isShowing() && root.getPeer() != nullptr; });
    }
    ~DesktopRoot() { root.removeFromDesktop(); }

    void MouseAt(juce::Point<float> inPosition, juce::ModifierKeys inModifiers)
    {
        root.getPeer()->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, inPosition, inModifiers,
                                         juce::MouseInputSource::defaultPressure,
                                         juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    }

    Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent root{"root"};
};

} // namespace widgettest
