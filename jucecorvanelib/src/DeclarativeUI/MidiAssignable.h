#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

class IMidiAssignmentManager;
class IParameterController;

namespace DeclarativeUI {
class SmartComponent;
}

// A bound parameter's face in the editor's assignment modes (MIDI learn, mapping, macro): the
// "MidiCCLabel" strip with the learnt controller and channel, the overlay colour and the
// outline of the selected element. It stores no assignment: the label reads the manager's
// configuration, the flags are set by the parameter's controller. The label spans the owner's
// bottom edge at every size the owner is given: the builder lays the owner out after the label
// is made. An owner shorter than two labels (a switch) would be hidden under its label: its label
// lies in the owner's parent just above the owner (below it when there is no room above), shown
// while the owner is.
class MidiAssignable : private juce::ComponentListener
{
public:
    // At 100 %: both grow with the GUI size.
    static constexpr int kLabelHeight = 15;
    static constexpr float kLabelFontHeight = 10.0f;

    MidiAssignable();
    ~MidiAssignable() override;
    MidiAssignable(const MidiAssignable&) = delete;
    MidiAssignable& operator=(const MidiAssignable&) = delete;

    // A null owner throws "Cannot have a parent null" and stores nothing.
    void Init(IMidiAssignmentManager* inManager, DeclarativeUI::SmartComponent* inOwner,
              IParameterController* inController);
    // Reads the controller's flags and creates or refreshes the label.
    void CreateLabel(IParameterController* inController);
    // Looks the parameter's controller and channel up and writes the label.
    void UpdateLabel(std::uint32_t inParamId);

    void SetSelectedForAssign(bool inSelected);
    void SetMidiAssignMode(bool inOn);
    void SetMapAssignMode(bool inOn);
    void SetMacroAssignMode(bool inOn);
    void SetHasAssignSelection(bool inOn);
    void SetMapAssignTarget(bool inOn);

    bool IsInAssignMode() const { return mMidiAssignMode || mMapAssignMode || mMacroAssignMode; }
    // Leaves the overlay colour in the graphics (after the selection outline); true when the
    // caller is to fill with it.
    bool PaintAssignOverlay(juce::Graphics& inGraphics);
    juce::Colour GetAssignOverlayColour() const;
    bool IsHighlighted() const;

    bool IsMidiAssignable() const { return mIsMidiAssignable; }
    bool IsMappable() const { return mIsMappable; }
    bool IsMapTarget() const { return mIsMapTarget; }
    bool IsSelected() const { return mSelected; }
    DeclarativeUI::SmartComponent* GetLabel() const { return mLabel.get(); }
    std::int32_t GetController() const { return mController; }
    std::int32_t GetChannel() const { return mChannel; }

private:
    void RepaintOwner();
    bool OwnerEnabled() const;
    void FitLabelToOwner();
    void ShowLabel();
    void componentMovedOrResized(juce::Component& inOwner, bool inWasMoved, bool inWasResized) override;
    void componentParentHierarchyChanged(juce::Component& inOwner) override;
    void componentVisibilityChanged(juce::Component& inOwner) override;
    void componentBeingDeleted(juce::Component& inOwner) override;

    bool mIsMidiAssignable = false;
    bool mIsMappable = false;
    bool mIsMapTarget = false;
    bool mHasAssignSource = false;
    bool mIsCurrentMapTarget = false;
    IMidiAssignmentManager* mManager = nullptr;
    DeclarativeUI::SmartComponent* mOwner = nullptr;
    bool mSelected = false;
    bool mMidiAssignMode = false;
    bool mMapAssignMode = false;
    bool mMacroAssignMode = false;
    std::unique_ptr<DeclarativeUI::SmartComponent> mLabel;
    // Shown by learn mode, hidden by a re-binding; beside its owner, also hidden with the owner.
    bool mLabelShown = false;
    std::int32_t mController = -1;
    std::int32_t mChannel = -1;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
