/*
 * Keeps a colour picker and one entry of a colour list in step. A change in the picker is stored
 * in the current entry, then saved, then signalled; a key press moves the current index and loads
 * that entry into the picker without a notification. The window's event handlers run inside a
 * guard that logs exceptions, so they do not escape into JUCE's event loop.
 */
#include "jucecorvanelib/src/builder/ColorSelector.h"

#include "basictools/CException.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "platform/PlatformPaths.h"

#include <fstream>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

// A throw abandons the rest of the body but keeps what it has already done: if a slot of the
// signal throws, the colours have already been saved.
template <typename Body>
void Guarded(const char* inWhat, Body&& inBody)
{
    try
    {
        inBody();
    }
    catch (const std::exception& inError)
    {
        CLog::getInstance()->buildLog("gui", kLogError, "exception in ", inWhat, " of Color Selector : ", inError.what());
    }
    catch (...)
    {
        CLog::getInstance()->buildLog("gui", kLogError, "unknown exception in ", inWhat, " of Color Selector");
    }
}

} // namespace

ColorSelector::ColorSelector(DeclarativeUI::SmartComponent* inTarget)
    : juce::DocumentWindow("Color Selector", juce::Colours::white, juce::DocumentWindow::allButtons, false),
      mColourSelector(juce::ColourSelector::showAlphaChannel | juce::ColourSelector::showColourAtTop |
                          juce::ColourSelector::showSliders,
                      4, 7)
{
    mColourSelector.addChangeListener(this);
    // The signal must be registered before the connector looks it up by name. With a null target
    // it stays registered but unconnected.
    RegisterSignal("ColorChanged", &mColorChanged);
    if (inTarget && !DeclarativeUI::SignalConnector(*this, *inTarget).Connect("ColorChanged", "UpdateOnColorChanged"))
    {
        // The destructor does not run when a constructor throws, so the listener is removed by
        // hand.
        mColourSelector.removeChangeListener(this);
        throw CException("Cannot connect signal ColorChanged from ColorSelector to slot UpdateOnColorChanged from "
                         "SmartComponent",
                         "ColorSelector", __LINE__);
    }
}

ColorSelector::~ColorSelector()
{
    mColourSelector.removeChangeListener(this);
    // Detaches the content while the picker member still exists; members are destroyed before the
    // window base.
    clearContentComponent();
}

void ColorSelector::ShowCurrentColour()
{
    // The index starts at -1, and a shorter list can leave it past the end; both cases change
    // nothing.
    if (mCurrent < 0 || mCurrent >= static_cast<int>(mColours.size()))
        return;
    const NamedColour& entry = mColours[static_cast<std::size_t>(mCurrent)];
    setName("Color Selector : " + entry.second);
    // A notification would come back through changeListenerCallback and save and signal for a mere
    // step through the list.
    mColourSelector.setCurrentColour(entry.first, juce::dontSendNotification);
}

std::string ColorSelector::ColoursFilePath()
{
    return Platform::LogFilePath("color.txt");
}

void ColorSelector::SaveColours()
{
    // The whole list is rewritten each time; an opaque colour 0xff336699 named "Line" becomes
    // "Line : ff336699".
    std::ofstream file(ColoursFilePath(), std::ios::out | std::ios::trunc);
    if (!file.is_open())
        return;
    for (const NamedColour& entry : mColours)
        file << entry.second << " : " << entry.first.toString() << "\n";
}

bool ColorSelector::keyStateChanged(bool)
{
    // The live key state decides, not the argument, and backspace wins if both keys are down. With
    // three colours, backspace goes from 0 to 2 and space from 2 to 0.
    Guarded("keyStateChanged", [&] {
        const int count = static_cast<int>(mColours.size());
        if (count == 0)
            return;
        if (juce::KeyPress::isKeyCurrentlyDown(juce::KeyPress::backspaceKey))
            mCurrent = mCurrent <= 0 ? count - 1 : mCurrent - 1;
        else if (juce::KeyPress::isKeyCurrentlyDown(juce::KeyPress::spaceKey))
            mCurrent = mCurrent >= count - 1 ? 0 : mCurrent + 1;
        else
            return;
        ShowCurrentColour();
    });
    return true;
}

void ColorSelector::closeButtonPressed()
{
    // Only hides the window; the list and the connections stay.
    Guarded("closeButtonPressed", [&] { setVisible(false); });
}

void ColorSelector::changeListenerCallback(juce::ChangeBroadcaster* inSource)
{
    Guarded("changeListenerCallback", [&] {
        // The entry is updated before the signal so that slots reading GetColours see the new
        // colour. Saving and signalling also happen when no entry is current.
        if (inSource == &mColourSelector && mCurrent >= 0 && mCurrent < static_cast<int>(mColours.size()))
            mColours[static_cast<std::size_t>(mCurrent)].first = mColourSelector.getCurrentColour();
        SaveColours();
        mColorChanged();
    });
}

} // namespace JuceCorvaneLib
} // namespace Corvane
