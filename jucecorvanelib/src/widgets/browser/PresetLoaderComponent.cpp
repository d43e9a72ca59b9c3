/*
 * Shows the name of one preset and lets the user pick another from a menu, which holds the current
 * entry that both the text and the hover text are derived from. A mouse press announces the pop-up
 * and opens the menu; the answer comes back through a callback and ends in SetEntry, which updates
 * the menu, then the text, then tells the listeners. Code that sets an entry from outside can
 * switch the notification off, so that its own change does not come back to it.
 */
#include "jucecorvanelib/src/widgets/browser/PresetLoaderComponent.h"

#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/PresetManager/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"

namespace Corvane {
namespace JuceCorvaneLib {

using DeclarativeUI::SmartComponent;

namespace {

constexpr const char* kComponentChangedSignal = "ComponentChanged";

bool ReadFlag(rapidxml::xml_node<char>* inNode, const char* inName)
{
    // An absent attribute counts as true, so a flag has to be written out to turn its feature off.
    const auto* attribute = xml_tools::FindAttribute(inNode, inName);
    return !attribute || xml_tools::StringToBool(attribute->value(), inNode->name(), inName);
}

} // namespace

PresetLoaderComponent::PresetLoaderComponent(const std::string& inName, IPresetManager& inManager, int inDisplayMode,
                                             bool inDisplayMultiChild)
    : SmartComponent(inName), mPresetManager(inManager), mMenu(inManager, inDisplayMode, inDisplayMultiChild, *this)
{
    SetClickOnMouseDown(true);
    RegisterSignal<void(const std::string&)>(PresetUtils::kOpenPopupSignal);
    RegisterSignal<void(const std::string&)>(PresetUtils::kPresetNameHoveredSignal);
}

PresetLoaderComponent::~PresetLoaderComponent() = default;

PresetLoaderComponent* PresetLoaderComponent::Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                     IPresetManager& inManager)
{
    int mode = PresetPopupMenu::kDisplayAll;
    if (const auto* attribute = xml_tools::FindAttribute(inNode, PresetUtils::kPresetLoaderModeAttribute))
    {
        // A text that is not in the table raises no error and leaves the mode at kDisplayAll.
        const auto found = PresetUtils::kPresetLoaderModes.find(attribute->value());
        if (found != PresetUtils::kPresetLoaderModes.end())
            mode = found->second;
    }
    const bool multiChild = ReadFlag(inNode, PresetUtils::kDisplayMultiChildAttribute);
    const bool displayName = ReadFlag(inNode, PresetUtils::kDisplayPresetNameAttribute);
    auto* loader = new PresetLoaderComponent(inName, inManager, mode, multiChild);
    loader->SetDisplayPresetName(displayName);
    return loader;
}

bool PresetLoaderComponent::RegisterSignalImpl(const std::string& inName)
{
    if (inName == kComponentChangedSignal)
        return RegisterSignal<void(const std::string&)>(inName) != nullptr;
    return SmartComponent::RegisterSignalImpl(inName);
}

void PresetLoaderComponent::InitAfterAllGUILoaded(SmartComponent* inRoot)
{
    // Optional: without a pop-up, failures are only logged.
    if (inRoot)
        mMessagePopup = MessagePopup::Find(*inRoot);
}

void PresetLoaderComponent::mouseDown(const juce::MouseEvent& inEvent)
{
    // A disabled loader neither announces a pop-up nor opens its menu; the multi loader disables
    // its loaders this way when the edited preset has no children.
    if (!isEnabled())
        return;
    const std::string name = getName().toStdString();
    widgetlog::GuardedShown(Popup(), name, "mouseDown", [&] {
        Emit<void(const std::string&)>(PresetUtils::kOpenPopupSignal, name);
        SmartComponent::mouseDown(inEvent);
        // The menu answers through a callback that may run after this component has been deleted,
        // so it holds a SafePointer instead of a bare this.
        const juce::Component::SafePointer<PresetLoaderComponent> safe(this);
        mMenu.ShowPopupMenu(PresetPopupMenu::kPackMenu, true, [safe](int inResult) {
            if (safe)
                safe->OnMenuChoice(inResult);
        });
    });
}

void PresetLoaderComponent::OnMenuChoice(int inResult)
{
    widgetlog::GuardedShown(Popup(), getName().toStdString(), "menu choice", [&] {
        // A result below 1 means nothing was chosen and leaves the entry and the text untouched.
        if (inResult >= 1)
            SetEntry(mMenu.GetCurrentEntry().mId, true);
    });
}

std::string PresetLoaderComponent::GetHoverText() const
{
    const SPresetEntry current = mMenu.GetCurrentEntry();
    std::string text = current.mId.mName;
    // Parts count from 0 and slot names from 1, so part 2 asks for the name of slot 3.
    if (current.mId.mMode == PresetDataId::kMultiMode)
        text += " " + PresetUtils::GetSlotNames(current.mPart + 1, current.mId.mInstrumentId).second;
    return text;
}

void PresetLoaderComponent::mouseEnter(const juce::MouseEvent&)
{
    widgetlog::GuardedShown(Popup(), getName().toStdString(), "mouseEnter", [&] {
        Emit<void(const std::string&)>(PresetUtils::kPresetNameHoveredSignal, GetHoverText());
    });
}

void PresetLoaderComponent::mouseExit(const juce::MouseEvent&)
{
    widgetlog::GuardedShown(Popup(), getName().toStdString(), "mouseExit", [&] {
        Emit<void(const std::string&)>(PresetUtils::kPresetNameHoveredSignal, std::string());
    });
}

void PresetLoaderComponent::SetEntry(const PresetDataId& inId, bool inNotify)
{
    // The menu has to take the identity first, because the text is read back from its current
    // entry.
    mMenu.SetCurrentId(inId);
    if (mDisplayPresetName)
        SetText(mMenu.GetCurrentEntry().mId.mName);
    repaint();
    if (inNotify)
        Emit<void(const std::string&)>(kComponentChangedSignal, getName().toStdString());
}

void PresetLoaderComponent::RefreshModifiedMarker()
{
    if (mDisplayPresetName)
    {
        // With the marker "*", "Bass" becomes "Bass*" and a second call changes nothing, since the
        // last characters then agree. An empty text is rebuilt from the menu's entry. An empty
        // marker leaves a shown text as it is; SetEntry is what writes the bare name again.
        const std::string marker = mPresetManager.GetModifiedMarker();
        const std::string& text = GetText();
        if (text.empty())
            SetText(mMenu.GetCurrentEntry().mId.mName + marker);
        else if (!marker.empty() && text.back() != marker.back())
            SetText(text + marker);
    }
    repaint();
}

void PresetLoaderComponent::ClearEntry()
{
    // A default identity replaces the current one, and no signal is sent: the caller has to tell
    // others about the change.
    mMenu.SetCurrentId(PresetDataId());
    if (mDisplayPresetName)
        SetText({});
    repaint();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
