/*
 * Maps slot parameters to effect panels and keeps the two in step. InitAfterBuild has to run
 * first: it sorts the built children into one list per slot, hides them and records the slot
 * values, and parameter changes before it are dropped. Afterwards ParameterChanged passes a slot's
 * change to SlotChanged and the stop-loading parameter to SettleLoadedPreset, and both finish in
 * UpdateVisibleEffects. The effect a slot shows is read live from its controller, while
 * mRememberedValues keeps the last value so that a swap can hand it over.
 */
#include "jucecorvanelib/src/widgets/controls/Stomps.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"
#include "jucecorvanelib/src/widgets/general/Button.h"

#include <algorithm>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;
using DeclarativeUI::SmartComponent;

Stomps::Stomps(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
               const std::vector<std::uint32_t>& inParamIds, const std::vector<std::string>& inTitles,
               std::int32_t inNbEffects)
    : SmartComponent(inTitle), IViewControlled(inGenerator, inParamIds, this), mNbEffects(inNbEffects)
{
    // The resize and the iterator arithmetic below need 0 <= inNbEffects <= inParamIds.size(); 4
    // slots for 3 ids would copy past the end.
    if (inNbEffects < 0 || static_cast<std::size_t>(inNbEffects) > inParamIds.size())
        throw CException(std::string("Element ") + Names::kStompsElement + " " + inTitle + ", attribute " +
                             Names::kNbEffects + ": " + std::to_string(inNbEffects) + " slots for " +
                             std::to_string(inParamIds.size()) + " parameters",
                         __FILE__, __LINE__);
    mPanelsBySlot.resize(static_cast<std::size_t>(inNbEffects));
    mSlotParamIds.assign(inParamIds.begin(), inParamIds.begin() + inNbEffects);
    // Ids and titles pair up by position, so the walk stops at the shorter list. The two loading
    // parameters are found by title and may stand anywhere in it.
    for (std::size_t i = 0; i < inParamIds.size() && i < inTitles.size(); ++i)
    {
        if (inTitles[i] == Names::kStopLoadingStompsParam)
            mStopLoadingId = inParamIds[i];
        else if (inTitles[i] == Names::kStartLoadingStompsParam)
            mStartLoadingId = inParamIds[i];
    }
}

Stomps::~Stomps() = default;

Stomps* Stomps::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle, DeclarativeUI::SShared& inShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    const std::int32_t nbEffects = widgetattributes::RequiredOwnWholeNumber(inNode, Names::kNbEffects, inTitle);
    // Held by a unique_ptr so that an exception while reading the empty index frees the widget;
    // release() then hands it to the caller.
    auto stomps = std::make_unique<Stomps>(inTitle, inShared.mParamControllerGenerator, params.mParamIds,
                                           params.mParamNames, nbEffects);
    stomps->SetEmptyIndex(widgetattributes::OwnWholeNumber(inNode, Names::kEmptyIndex, kNone));
    return stomps.release();
}

// Slots count from 1 here but from 0 in mPanelsBySlot. A slot out of range gets a static empty
// list, so the returned reference stays valid.
const std::vector<juce::Component*>& Stomps::GetPanels(std::int32_t inSlot) const
{
    static const std::vector<juce::Component*> kNoPanels;
    return inSlot >= 1 && inSlot <= mNbEffects ? mPanelsBySlot[static_cast<std::size_t>(inSlot - 1)] : kNoPanels;
}

// Panels are appended in child order, and that position is the discrete index that selects them.
// All are left hidden until UpdateVisibleEffects runs.
void Stomps::InitAfterBuild()
{
    for (const SChildRecord& record : GetChildRecords())
    {
        const std::string& name = record.mName;
        if (name.rfind("Effect", 0) != 0)
            continue;
        // Only the last character gives the slot: "Effect2" goes to slot 2, and so does
        // "Effect12". The test against 9 rejects letters, as 'A' - '0' is 17 and could pass as a
        // slot in a long row.
        const int slot = name.back() - '0';
        if (slot < 1 || slot > mNbEffects || slot > 9)
            continue;
        mPanelsBySlot[static_cast<std::size_t>(slot - 1)].push_back(record.mChild);
        record.mChild->setVisible(false);
        record.mChild->setAlwaysOnTop(true);
    }
    // Gives every slot an entry, which IsShown relies on: it walks the keys of this map to find
    // the slots.
    for (std::uint32_t id : mSlotParamIds)
        mRememberedValues[id] = GetParameterController(id)->GetValue();
    mInitialised = true;
}

void Stomps::OnResized()
{
    SmartComponent::OnResized();
}

int Stomps::DiscreteIndexOf(std::uint32_t inParamId)
{
    return GetParameterController(inParamId)->GetDiscreteIndex();
}

// Only the keys of the map are used; the index comes from the controller, so a slot filled a
// moment ago counts with whatever its controller now reports.
bool Stomps::IsShown(int inEffect)
{
    return std::any_of(mRememberedValues.begin(), mRememberedValues.end(),
                       [&](const auto& inEntry) { return DiscreteIndexOf(inEntry.first) == inEffect; });
}

void Stomps::SetSlot(std::uint32_t inParamId, float inValue)
{
    // Stored before SetValue, so a change notification raised by that call would already find the
    // new value remembered.
    mRememberedValues[inParamId] = inValue;
    SetValue(inParamId, false, inValue);
}

// Works on slot 1's panel whichever slot shows the effect, and reaches direct children only; a
// nested control is reset only if its parent passes the call on.
void Stomps::ResetEffect(int inEffect)
{
    if (mPanelsBySlot.empty() || inEffect < 0 || static_cast<std::size_t>(inEffect) >= mPanelsBySlot[0].size())
        return;
    auto* panel = dynamic_cast<SmartComponent*>(mPanelsBySlot[0][static_cast<std::size_t>(inEffect)]);
    if (!panel)
        return;
    for (const SChildRecord& record : panel->GetChildRecords())
        if (auto* controlled = dynamic_cast<IViewControlled*>(record.mChild))
            controlled->ResetAllAndSet(true);
}

void Stomps::SettleLoadedPreset()
{
    for (std::uint32_t id : mSlotParamIds)
    {
        if (DiscreteIndexOf(id) != mEmptyIndex)
            continue;
        const int count = GetParameterController(id)->GetNbDiscreteValues();
        // Takes the lowest index that is neither the empty one nor in use. Discrete indices map
        // evenly onto 0..1: with 5 values, index 2 becomes 2 / 4 = 0.5. A single value gives 0,
        // which avoids dividing by zero.
        for (int v = 0; v < count; ++v)
        {
            if (v == mEmptyIndex || IsShown(v))
                continue;
            SetSlot(id, count > 1 ? static_cast<float>(v) / static_cast<float>(count - 1) : 0.0f);
            ResetEffect(v);
            break;
        }
    }
    // Runs after the filling, so effects just placed in a slot are not counted as left out. The
    // number of effects is taken from the first slot's parameter.
    if (!mSlotParamIds.empty())
    {
        const int count = GetParameterController(mSlotParamIds.front())->GetNbDiscreteValues();
        for (int v = 0; v < count; ++v)
            if (v != mEmptyIndex && !IsShown(v))
                ResetEffect(v);
    }
    UpdateVisibleEffects();
}

// Applies a new choice in one slot: switches on the button named like the chosen panel, unless a
// load is running, then swaps with any slot already showing that effect.
void Stomps::SlotChanged(std::size_t inSlot, std::uint32_t inParamId)
{
    const int chosen = DiscreteIndexOf(inParamId);
    const auto& panels = mPanelsBySlot[inSlot];
    if (chosen >= 0 && static_cast<std::size_t>(chosen) < panels.size())
        if (auto* panel = dynamic_cast<SmartComponent*>(panels[static_cast<std::size_t>(chosen)]))
            if (auto* button = dynamic_cast<Button*>(panel->FindChild(panel->getName().toStdString(), false)))
                if (!mLoading)
                    button->SetToggleState(true);
    const float value = GetParameterController(inParamId)->GetValue();
    // The empty choice is exempt from the swap, so several slots can be empty at once.
    if (chosen != mEmptyIndex)
    {
        // Must be read before the new value overwrites it below. If slot 1 goes from 0.25 to 0.5
        // while slot 2 shows the effect at 0.5, slot 2 receives 0.25. SetSlot writes to an
        // existing key, so the loop over the map stays valid.
        const float previous = mRememberedValues[inParamId];
        for (const auto& entry : mRememberedValues)
            if (entry.first != inParamId && DiscreteIndexOf(entry.first) == chosen)
                SetSlot(entry.first, previous);
    }
    mRememberedValues[inParamId] = value;
    UpdateVisibleEffects();
}

void Stomps::ParameterChanged(std::uint32_t inParamId)
{
    if (!mInitialised)
        return;
    // An unset id is -1 in 64 bits, which no 32-bit parameter id can equal. The parameter's value
    // is not looked at; its change alone ends the load.
    if (inParamId == mStopLoadingId)
    {
        mLoading = false;
        SettleLoadedPreset();
        return;
    }
    // No return here: the id still goes through the slot search below.
    if (inParamId == mStartLoadingId)
        mLoading = true;
    const auto slot = std::find(mSlotParamIds.begin(), mSlotParamIds.end(), inParamId);
    if (slot != mSlotParamIds.end())
        SlotChanged(static_cast<std::size_t>(slot - mSlotParamIds.begin()), inParamId);
}

void Stomps::UpdateVisibleEffects()
{
    for (const auto& panels : mPanelsBySlot)
        for (juce::Component* panel : panels)
            panel->setVisible(false);
    // Everything was hidden first, so at most one panel per slot ends up visible. An index without
    // a panel leaves its slot blank. mPanelsBySlot and mSlotParamIds have the same length from the
    // constructor on.
    for (std::size_t s = 0; s < mPanelsBySlot.size(); ++s)
    {
        const int chosen = DiscreteIndexOf(mSlotParamIds[s]);
        if (chosen >= 0 && static_cast<std::size_t>(chosen) < mPanelsBySlot[s].size())
            mPanelsBySlot[s][static_cast<std::size_t>(chosen)]->setVisible(true);
    }
}

StompCable::StompCable(const std::string& inTitle, std::int32_t inFromSlot, std::int32_t inToSlot)
    : SmartComponent(inTitle), mFromSlot(inFromSlot), mToSlot(inToSlot)
{
}

// Both numbers are read before the allocation, so an exception from either read leaves nothing to
// free.
StompCable* StompCable::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle, DeclarativeUI::SShared&)
{
    const std::int32_t from = widgetattributes::RequiredOwnWholeNumber(inNode, Names::kFromSlot, inTitle);
    const std::int32_t to = widgetattributes::RequiredOwnWholeNumber(inNode, Names::kToSlot, inTitle);
    return new StompCable(inTitle, from, to);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
