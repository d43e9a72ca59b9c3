#include "jucecorvanelib/src/DeclarativeUI/MidiAssignable.h"

#include "jucecorvanelib/src/LookAndFeel/ALookAndFeel.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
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
        if (mOwner)
            mOwner->removeComponentListener(this);
        inOwner->addComponentListener(this);
    }
    mOwner = inOwner;
    if (inController)
        CreateLabel(inController);
}

void MidiAssignable::CreateLabel(IParameterController* inController)
{
    // Without a manager there is nothing to learn to: no label, no overlay.
    mIsMidiAssignable = inController && mOwner && mManager && inController->IsMidiAssignable();
    if (mIsMidiAssignable && !mLabel)
    {
        mLabel = std::make_unique<DeclarativeUI::SmartComponent>("MidiCCLabel");
        FitLabelToOwner();
        mLabel->setColour(juce::Label::textColourId, juce::Colour(0xFF000000));
        mLabel->setInterceptsMouseClicks(false, false);
        mLabel->juce::Component::setVisible(false);
        mOwner->addChildComponent(mLabel.get());
        UpdateLabel(inController->GetParamId());
    }
    else if (mLabel)
    {
        mLabel->juce::Component::setVisible(false);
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
    if (mLabel)
    {
        // Fitted again: the GUI size may have changed since the owner was last resized.
        if (inOn)
            FitLabelToOwner();
        mLabel->juce::Component::setVisible(inOn);
    }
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
    mLabel->setBounds(0, mOwner->getHeight() - height, mOwner->getWidth(), height);
    mLabel->UpdateFontRatio(mLabel->GetFont().withHeight(kLabelFontHeight * size));
}

void MidiAssignable::componentMovedOrResized(juce::Component&, bool, bool inWasResized)
{
    if (inWasResized)
        FitLabelToOwner();
}

void MidiAssignable::componentBeingDeleted(juce::Component& inOwner)
{
    inOwner.removeComponentListener(this);
    mOwner = nullptr;
}

void MidiAssignable::RepaintOwner()
{
    if (mOwner)
        mOwner->repaint();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
