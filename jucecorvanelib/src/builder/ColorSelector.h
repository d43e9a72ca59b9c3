#pragma once

#include "jucecorvanelib/src/DeclarativeUI/Signals.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <string>
#include <utility>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
class SmartComponent;
}

// A developer window that edits a list of named colours with a colour picker, writes them to
// "color.txt" on the user's desktop and announces each change ("ColorChanged"). Backspace and
// space step through the list.
class ColorSelector : public juce::DocumentWindow, public DeclarativeUI::Signals, public juce::ChangeListener
{
public:
    using NamedColour = std::pair<juce::Colour, std::string>;

    // With a target, "ColorChanged" drives its slot "UpdateOnColorChanged" (CException when it
    // cannot be connected).
    explicit ColorSelector(DeclarativeUI::SmartComponent* inTarget);
    ~ColorSelector() override;

    void SetColours(const std::vector<NamedColour>& inColours) { mColours = inColours; }
    const std::vector<NamedColour>& GetColours() const { return mColours; }
    void SetCurrent(int inIndex) { mCurrent = inIndex; }
    int GetCurrent() const { return mCurrent; }
    juce::ColourSelector& GetColourSelector() { return mColourSelector; }

    // The window's title and the picker follow the current entry.
    void ShowCurrentColour();
    // "<name> : <colour>" per line, to ~/Desktop//color.txt (HOME expanded; HOME itself when it
    // has no Desktop folder); silently not written when it cannot be opened.
    void SaveColours();
    static std::string ColoursFilePath();

    bool keyStateChanged(bool inIsKeyDown) override;
    void closeButtonPressed() override;
    void changeListenerCallback(juce::ChangeBroadcaster* inSource) override;

private:
    juce::ColourSelector mColourSelector;
    std::vector<NamedColour> mColours;
    int mCurrent = -1;
    boost::signals2::signal<void()> mColorChanged;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
