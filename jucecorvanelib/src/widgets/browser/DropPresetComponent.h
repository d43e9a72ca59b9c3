#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/widgets/general/Button.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

class IPresetManager;

// The drop zone of one Multi slot (0: the whole preset): takes a single preset dragged out of the
// browser's result list, lights up while it is over the zone and emits "SlotToLoad" (file path,
// slot) when it is dropped; a drag starting elsewhere fades a highlight in ten steps. A drag-only
// zone only reports an accepted drag entering it ("DragEnteredOnDragOnly", 1). A Multi preset
// goes only to slot 0. Slot: "StartDraggingPreset" (int, 1 for a Multi preset).
class DropPresetComponent : public DeclarativeUI::SmartComponent, public juce::DragAndDropTarget, public juce::Timer
{
public:
    static constexpr const char* kXmlType = "droppresetcomponent";
    static constexpr int kFadeSteps = 10;
    static constexpr int kFadeStartMs = 10;
    static constexpr int kFadeStepMs = 100;

    DropPresetComponent(const std::string& inName, std::uint32_t inSlot, IPresetManager& inPresetManager,
                        bool inDragOnly);
    ~DropPresetComponent() override;

    // "slot" (a whole number, 0 when absent), "drag_only" (present: drag only), "fg_drag_color"
    // (the name of a colour constant). Throws CException for a bad slot or an unknown constant.
    static DropPresetComponent* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                       DeclarativeUI::SShared& inShared);

    std::uint32_t GetSlot() const { return mSlot; }
    bool IsDragOnly() const { return mDragOnly; }
    juce::Colour GetDragColour() const { return mDragColour; }
    void SetDragColour(juce::Colour inColour) { mDragColour = inColour; }
    int GetFadeSteps() const { return mFadeSteps; }
    // The fade after a preset drag started elsewhere.
    void OnDraggingPresetStarted(int inMulti);

    void UpdateAfterChildrenLoading() override;
    bool isInterestedInDragSource(const SourceDetails& inDetails) override;
    void itemDragEnter(const SourceDetails& inDetails) override;
    void itemDragExit(const SourceDetails& inDetails) override;
    void itemDropped(const SourceDetails& inDetails) override;
    void timerCallback() override;

private:
    void ShowColour(juce::Colour inColour);

    IPresetManager& mPresetManager;
    std::uint32_t mSlot;
    int mFadeSteps = kFadeSteps;
    bool mDragOnly;
    juce::Colour mDragColour = juce::Colours::white.withAlpha(0.25f);
    juce::Colour mRestColour = juce::Colours::transparentWhite;
};

// A button that stands for one preset and starts a drag of it ("PresetBrowser_drag_type"),
// inside its own drag container; the release ending a drag is no click.
class PresetDataIdComponent : public Button, public juce::DragAndDropContainer
{
public:
    static constexpr const char* kDragDescription = "PresetBrowser_drag_type";

    explicit PresetDataIdComponent(const std::string& inName);

    void SetPresetDataId(const PresetDataId& inId, std::uint64_t inKey, const std::string& inFilePath);
    const PresetDataId& GetPresetDataId() const { return mId; }
    std::uint64_t GetKey() const { return mKey; }
    const std::string& GetFilePath() const { return mFilePath; }

    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;

private:
    PresetDataId mId;
    std::uint64_t mKey = 0;
    std::string mFilePath;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
