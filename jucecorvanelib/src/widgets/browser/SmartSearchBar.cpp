/*
 * Turns typing in a text box into search signals. Key presses restart a timer, while text changes
 * emit at once without stopping it, so a later signal can follow the immediate one. The signal
 * carries no text; receivers must read the field.
 */
#include "jucecorvanelib/src/widgets/browser/SmartSearchBar.h"

#include "basictools/HeaderConstants.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"

#include <cstdlib>
#include <optional>

namespace Corvane {
namespace JuceCorvaneLib {

SmartSearchBar::SmartSearchBar(const std::string& inName, const STextBoxAttribute& inAttributes)
    : TextBox(inName, inAttributes)
{
    RegisterSignal<void()>(kSearchChangedSignal);
    mEditor.addKeyListener(this);
    SetInputRestrictions(kMaxLength, valid_chars);
}

SmartSearchBar::~SmartSearchBar()
{
    stopTimer();
    // The editor refers to this bar as its key listener, so the registration is taken back before
    // the bar is gone.
    mEditor.removeKeyListener(this);
}

SmartSearchBar* SmartSearchBar::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                       DeclarativeUI::SShared& inShared)
{
    STextBoxAttribute attributes = GetTextBoxAttribute(inNode, inShared);
    attributes.mEditable = true;
    // Read before the bar is made: a refused delay leaves nothing behind.
    const auto* delay = xml_tools::FindAttribute(inNode, "refresh-delay");
    const std::optional<int> refreshDelay =
        delay ? std::optional<int>(xml_tools::LeadingInt(delay)) : std::nullopt;
    auto* searchBar = new SmartSearchBar(inTitle, attributes);
    // Without the attribute the bar keeps its default of 250 ms.
    if (refreshDelay)
        searchBar->SetRefreshDelay(*refreshDelay);
    return searchBar;
}

bool SmartSearchBar::keyPressed(const juce::KeyPress&)
{
    widgetlog::Guarded(getName().toStdString(), "keyPressed", [this] { RestartDelay(); });
    return false;
}

bool SmartSearchBar::keyPressed(const juce::KeyPress& inKey, juce::Component*)
{
    return keyPressed(inKey);
}

void SmartSearchBar::NotifyTextChanged()
{
    TextBox::NotifyTextChanged();
    widgetlog::Guarded(getName().toStdString(), "NotifyTextChanged", [this] { Emit<void()>(kSearchChangedSignal); });
}

void SmartSearchBar::SetText(const std::string& inText)
{
    // Both texts are taken before the base call, which may replace them. With "bass" committed and
    // "bassl" typed, setting "bass" changes only the field, so the signal is sent from here.
    const std::string shown = GetEditorText();
    const std::string committed = GetCommittedText();
    TextBox::SetText(inText);
    // The search is what the field shows: replacing uncommitted typing changes it, though the
    // committed text stays.
    if (GetCommittedText() == committed && GetEditorText() != shown)
        EmitSearchChanged();
}

void SmartSearchBar::timerCallback()
{
    widgetlog::Guarded(getName().toStdString(), "timerCallback", [this] { EmitSearchChanged(); });
}

void SmartSearchBar::RestartDelay()
{
    stopTimer();
    startTimer(mRefreshDelayMs);
}

void SmartSearchBar::EmitSearchChanged()
{
    // A JUCE timer repeats until stopped; stopping it here makes the delay fire once after a burst
    // of keys.
    stopTimer();
    Emit<void()>(kSearchChangedSignal);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
