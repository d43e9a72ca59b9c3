#pragma once

#include "jucecorvanelib/src/widgets/general/TextBox.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

// The preset browser's search field: at most 32 name characters. "SearchChanged" () says the
// text may have changed: at once when the text changes, and once more after the refresh delay
// that every key press restarts. The browser reads the text itself.
class SmartSearchBar : public TextBox, public juce::Timer, public juce::KeyListener
{
public:
    static constexpr int kDefaultRefreshDelayMs = 250;
    static constexpr int kMaxLength = 32;
    static constexpr const char* kSearchChangedSignal = "SearchChanged";

    SmartSearchBar(const std::string& inName, const STextBoxAttribute& inAttributes);
    ~SmartSearchBar() override;

    // "smartsearchbar": the text box's attributes, always editable, and "refresh-delay" (ms;
    // its leading digits, 0 without any).
    static SmartSearchBar* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                  DeclarativeUI::SShared& inShared);

    // Restart the delay; the key still reaches the editor.
    bool keyPressed(const juce::KeyPress& inKey) override;
    bool keyPressed(const juce::KeyPress& inKey, juce::Component* inOrigin) override;
    void NotifyTextChanged() override;
    void SetText(const std::string& inText) override;
    void timerCallback() override;

    void SetRefreshDelay(int inMilliseconds) { mRefreshDelayMs = inMilliseconds; }
    int GetRefreshDelay() const { return mRefreshDelayMs; }

private:
    void RestartDelay();
    void EmitSearchChanged();

    int mRefreshDelayMs = kDefaultRefreshDelayMs;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
