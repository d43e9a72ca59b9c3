/*
 * Shows how one bound parameter stands in the learn, mapping and macro modes, through a text label
 * and a colour its owner can fill with. Init hooks the object to the owner as a component listener
 * and, given a controller, lets CreateLabel copy the parameter's flags. Those flags gate the mode
 * and selection setters: one that does not fit the parameter returns without a change, so the
 * flags have to be read first. Accepted changes repaint the owner, while the owner's size, parent
 * and visibility callbacks keep the label in place.
 */
#include "jucecorvanelib/src/DeclarativeUI/MidiAssignable.h"

#include "jucecorvanelib/src/LookAndFeel/ALookAndFeel.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/Midi/IMidiAssignmentManager.h"

#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

MidiAssignable::MidiAssignable() = default;

MidiAssignable::~MidiAssignable()
{
    if (mOwner)
        mOwner->removeComponentListener(this);
}

void MidiAssignable::Init(IMidiAssignmentManager* inManager, DeclarativeUI::SmartComponent* inOwner,
                          IParameterController* inController)
{
    if (!inOwner)
        throw CException("Cannot have a parent null", "Init", __LINE__);
    mManager = inManager;
    if (mOwner != inOwner)
    {
        // The old owner drops this listener first, so one owner at a time calls back and the
        // destructor has just that one to leave.
        if (mOwner)
            mOwner->removeComponentListener(this);
        inOwner->addComponentListener(this);
    }
    mOwner = inOwner;
    if (inController)
        CreateLabel(inController);
}

// A label once made is reused for later controllers: a new binding hides it until
// SetMidiAssignMode turns it on again, and drops the selection and the current target.
void MidiAssignable::CreateLabel(IParameterController* inController)
{
    // Without a manager there is nothing to learn to: no label, no overlay.
    mIsMidiAssignable = inController && mOwner && mManager && inController->IsMidiAssignable();
    if (mIsMidiAssignable && !mLabel)
    {
        mLabel = std::make_unique<DeclarativeUI::SmartComponent>("MidiCCLabel");
        mLabel->setColour(juce::Label::textColourId, juce::Colour(0xFF000000));
        mLabel->setInterceptsMouseClicks(false, false);
        FitLabelToOwner();
    }
    if (mLabel)
    {
        mLabelShown = false;
        ShowLabel();
        if (inController)
            UpdateLabel(inController->GetParamId());
    }
    mIsMappable = inController && inController->IsMappable();
    mIsMapTarget = inController && inController->GetOptionBit();
    mIsCurrentMapTarget = false;
    mSelected = false;
}

void MidiAssignable::UpdateLabel(std::uint32_t inParamId)
{
    if (!mIsMidiAssignable)
        return;
    mManager->GetMIDICCAssigned(static_cast<std::int32_t>(inParamId), mController, mChannel);
    // Channels count from 0 here and from 1 in the text: controller 7 on channel 0 reads "7[1]".
    // Controller -1 stands for no assignment and leaves the label empty.
    const std::string text =
        mController == -1 ? std::string() : std::to_string(mController) + "[" + std::to_string(mChannel + 1) + "]";
    if (mLabel)
    {
        mLabel->SetText(text);
        mLabel->repaint();
    }
    RepaintOwner();
}

void MidiAssignable::SetSelectedForAssign(bool inSelected)
{
    if (!mIsMidiAssignable && !mIsMappable)
        return;
    mSelected = inSelected;
    RepaintOwner();
}

void MidiAssignable::SetMidiAssignMode(bool inOn)
{
    if (!mIsMidiAssignable)
        return;
    mMidiAssignMode = inOn;
    // Fitted again: the GUI size may have changed since the owner was last resized.
    if (inOn)
        FitLabelToOwner();
    mLabelShown = inOn;
    ShowLabel();
    RepaintOwner();
}

void MidiAssignable::SetMapAssignMode(bool inOn)
{
    if (!mIsMappable && !mIsMapTarget)
        return;
    mMapAssignMode = inOn;
    RepaintOwner();
}

void MidiAssignable::SetMacroAssignMode(bool inOn)
{
    if (!mIsMapTarget)
        return;
    mMacroAssignMode = inOn;
    // Macro mode brings its source along, so targets are coloured at once; map mode waits for
    // SetHasAssignSelection.
    mHasAssignSource = inOn;
    RepaintOwner();
}

void MidiAssignable::SetHasAssignSelection(bool inOn)
{
    if (!mIsMapTarget)
        return;
    mHasAssignSource = inOn;
    RepaintOwner();
}

void MidiAssignable::SetMapAssignTarget(bool inOn)
{
    if (!mIsMapTarget)
        return;
    mIsCurrentMapTarget = inOn;
    RepaintOwner();
}

bool MidiAssignable::OwnerEnabled() const
{
    return mOwner && mOwner->isEnabled();
}

juce::Colour MidiAssignable::GetAssignOverlayColour() const
{
    // Alpha bytes truncated (0.5 gives 0x7F), as every overlay of the editor has them.
    const juce::Colour transparent = juce::Colours::transparentWhite;
    if (!mManager || !IsInAssignMode() || !OwnerEnabled())
        return transparent;
    const juce::Colour selected = AColour::WithAlphaTruncated(juce::Colours::red, 0.5f);
    // The later test wins: with learn and map mode both on, a parameter that is assignable and
    // mappable takes the learn colour. Within mapping, a mappable parameter takes the first branch
    // even when it is also a target, and a target without a source stays transparent.
    juce::Colour colour = transparent;
    if (mIsMappable && mMapAssignMode)
        colour = mSelected ? selected : AColour::WithAlphaTruncated(juce::Colours::darkcyan, 0.85f);
    else if (mIsMapTarget && (mMapAssignMode || mMacroAssignMode) && mHasAssignSource)
        colour = mIsCurrentMapTarget ? selected : AColour::WithAlphaTruncated(juce::Colours::darkcyan, 0.5f);
    if (mIsMidiAssignable && mMidiAssignMode)
        colour = mController != -1 ? selected : AColour::WithAlphaTruncated(juce::Colours::blueviolet, 0.5f);
    return colour;
}

bool MidiAssignable::PaintAssignOverlay(juce::Graphics& inGraphics)
{
    if (!mManager || !mOwner || !IsInAssignMode() || !OwnerEnabled())
        return false;
    if (mSelected)
    {
        inGraphics.setColour(juce::Colour(0xFF000000));
        inGraphics.drawRoundedRectangle(1.0f, 1.0f, static_cast<float>(mOwner->getWidth() - 2),
                                        static_cast<float>(mOwner->getHeight() - 2), 1.0f, 2.0f);
    }
    inGraphics.setColour(GetAssignOverlayColour());
    return true;
}

bool MidiAssignable::IsHighlighted() const
{
    return mSelected && IsInAssignMode() && OwnerEnabled();
}

void MidiAssignable::FitLabelToOwner()
{
    if (!mLabel || !mOwner)
        return;
    // The label and its text grow with the GUI size, as the control does.
    const float size = ALookAndFeel::getInstance()->GetGuiSize();
    const int height = juce::roundToInt(static_cast<float>(kLabelHeight) * size);
    mLabel->UpdateFontRatio(mLabel->GetFont().withHeight(kLabelFontHeight * size));
    juce::Component* parent = mOwner->getParentComponent();
    // At 100 % the label is 15 high, so an owner 29 high puts it in the parent and one 30 high
    // keeps it inside, over its lower half. An owner without a parent holds the label whatever its
    // height.
    const bool beside = parent && mOwner->getHeight() < 2 * height;
    juce::Component& holder = beside ? *parent : *mOwner;
    if (mLabel->getParentComponent() != &holder)
        holder.addChildComponent(mLabel.get());
    if (!beside)
    {
        mLabel->setBounds(0, mOwner->getHeight() - height, mOwner->getWidth(), height);
        return;
    }
    // With a label 15 high, an owner at y 20 gets it at y 5; one at y 10 gets it at its bottom
    // edge.
    const int y = mOwner->getY() >= height ? mOwner->getY() - height : mOwner->getBottom();
    mLabel->setBounds(mOwner->getX(), y, mOwner->getWidth(), height);
}

void MidiAssignable::ShowLabel()
{
    if (!mLabel)
        return;
    // Beside its owner the label is no child of it, so it does not hide with the owner by itself.
    const bool beside = mLabel->getParentComponent() != mOwner;
    mLabel->juce::Component::setVisible(mLabelShown && !(beside && mOwner && !mOwner->isVisible()));
    // Siblings in front of the label would otherwise cover it; false leaves the keyboard focus
    // where it is.
    if (beside && mLabel->isVisible())
        mLabel->toFront(false);
}

void MidiAssignable::componentMovedOrResized(juce::Component& inOwner, bool, bool)
{
    widgetlog::GuardedFor(inOwner, "componentMovedOrResized", [&] { FitLabelToOwner(); });
}

void MidiAssignable::componentParentHierarchyChanged(juce::Component& inOwner)
{
    widgetlog::GuardedFor(inOwner, "componentParentHierarchyChanged", [&] {
        // A label made before the owner had a parent lies inside it; this moves it beside a short
        // owner. Fitting goes first, since ShowLabel goes by the parent the label ends up with.
        FitLabelToOwner();
        ShowLabel();
    });
}

void MidiAssignable::componentVisibilityChanged(juce::Component& inOwner)
{
    widgetlog::GuardedFor(inOwner, "componentVisibilityChanged", [&] { ShowLabel(); });
}

void MidiAssignable::componentBeingDeleted(juce::Component& inOwner)
{
    inOwner.removeComponentListener(this);
    // With the pointer cleared, the destructor and later repaints skip the dying owner.
    mOwner = nullptr;
    // A label beside the owner goes with it.
    if (mLabel && mLabel->getParentComponent() != &inOwner)
        if (juce::Component* parent = mLabel->getParentComponent())
            parent->removeChildComponent(mLabel.get());
}

void MidiAssignable::RepaintOwner()
{
    if (mOwner)
        mOwner->repaint();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
