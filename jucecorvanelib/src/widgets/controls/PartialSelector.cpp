/*
 * Keeps a list of items in step with a flat vector of parameters. ParameterChanged maps a
 * parameter's position to the items it affects, and UpdateItem works out an item's look from the
 * current values, emits its status and repaints it. In the other direction SetLastActive writes
 * the count and selection parameters from the list's active items. Hovering goes through
 * UpdateItem too, while blinking swaps images from a timer and lets UpdateItem restore the look at
 * the end. Items must exist before InitAfterBuild, which checks their number and sets the first
 * state.
 */
#include "jucecorvanelib/src/widgets/controls/PartialSelector.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;
namespace UIBuilderUtils = DeclarativeUI::UIBuilderUtils;

namespace {

// The count and the selections, then optionally the disables and the exclusives.
std::uint32_t CheckedPartials(std::int64_t inNbPartials, std::size_t inParamCount)
{
    // For 12 partials 13, 25 or 37 parameters pass. The partial count has to be given, as the
    // number of parameters alone is ambiguous: 3 fits two partials with selections, or one with a
    // selection and a disable.
    const std::int64_t params = static_cast<std::int64_t>(inParamCount);
    if (inNbPartials < 0 ||
        (params != 1 + inNbPartials && params != 1 + 2 * inNbPartials && params != 1 + 3 * inNbPartials))
        throw CException(std::string("Element ") + Names::kPartialSelectorElement + ", attribute " + Names::kNbPartial +
                             ": " + std::to_string(inParamCount) + " parameters given for " +
                             std::to_string(inNbPartials) + " partials (1 + 1, 2 or 3 per partial expected)",
                         __FILE__, __LINE__);
    return static_cast<std::uint32_t>(inNbPartials);
}

} // namespace

// The group offsets follow from the layout: with 12 partials the selections start at position 1,
// the disables at 13 and the exclusives at 25. The cast to a signed count turns values beyond its
// range negative, and CheckedPartials rejects those.
PartialSelector::PartialSelector(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                 const std::vector<std::uint32_t>& inParamIds, bool inUsesImages, bool inUsesAlphas,
                                 std::uint32_t inNbPartials)
    : SCList(inTitle), IViewControlled(inGenerator, inParamIds, this), mParamIds(inParamIds),
      mSecondGroup(inNbPartials + 1), mThirdGroup(2 * static_cast<std::size_t>(inNbPartials) + 1),
      mUsesImages(inUsesImages), mUsesAlphas(inUsesAlphas),
      mNbPartials(CheckedPartials(static_cast<std::int32_t>(inNbPartials), inParamIds.size()))
{
    // The signatures given here are the ones the Emit calls use, so both have to change together.
    RegisterSignal<void(int, int)>(Names::kPartialSelectItemStatusSignal);
    RegisterSignal<void(int)>(Names::kPartialSelectLastActiveSignal);
    RegisterSlot<void(const std::string&, int)>(Names::kPartialSelectLastActiveSlot, [this](const std::string&, int inIndex) {
        widgetlog::Guarded(getName().toStdString(), Names::kPartialSelectLastActiveSlot, [&] { SetLastActive(inIndex); });
    });
    // The status argument is ignored: UpdateItem derives it afresh from the parameters.
    RegisterSlot<void(int, int)>(Names::kPartialSelectUpdateItemStatusSlot, [this](int inIndex, int) {
        widgetlog::Guarded(getName().toStdString(), Names::kPartialSelectUpdateItemStatusSlot, [&] { UpdateItem(inIndex); });
    });
    RegisterSlot<void(int)>(Names::kPartialSelectBlinkSlot, [this](int inIndex) {
        widgetlog::Guarded(getName().toStdString(), Names::kPartialSelectBlinkSlot, [&] { Blink(inIndex); });
    });
    setWantsKeyboardFocus(false);
    // Outside alpha mode both vectors stay empty, which also makes the capture loop in
    // InitAfterBuild do nothing.
    if (mUsesAlphas)
    {
        mCapturedForeground.resize(mNbPartials);
        mCapturedBackground.resize(mNbPartials);
    }
}

PartialSelector::~PartialSelector()
{
    // The timer base outlives this class's members, so the timer is stopped before they go and no
    // tick can touch them.
    stopTimer();
}

PartialSelector* PartialSelector::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                         DeclarativeUI::SShared& inShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    const auto* style = UIBuilderUtils::GetNodeStyle(inNode, inShared);
    const auto text = [&](const char* inName) -> std::optional<std::string> {
        if (const auto* attribute = UIBuilderUtils::GetAttribute(inName, inNode, style))
            return xml_tools::GetAttributeText(attribute);
        return std::nullopt;
    };
    // Three results are possible: absent, true and false. An absent attribute leaves the list's
    // own setting untouched.
    const auto flag = [&](const char* inName, const std::optional<std::string>& inText) -> std::optional<bool> {
        if (!inText)
            return std::nullopt;
        return xml_tools::StringToBool(*inText, Names::kPartialSelectorElement, inName);
    };
    const std::optional<std::string> folder = text(Names::kPartialImgPath);
    const std::optional<std::string> nbPartials = text(Names::kNbPartial);
    const bool usesAlphas = flag(Names::kUsesAlphas, text(Names::kUsesAlphas)).value_or(false);
    // Without the attribute there are 12 partials. Text that does not start with a number counts
    // as 0, which passes the check only with a single parameter.
    const long long count = nbPartials ? std::atoll(nbPartials->c_str()) : 12;
    // The count is checked here in 64 bits, before it is narrowed for the constructor, so that a
    // huge number cannot wrap into a plausible one.
    auto selector = std::make_unique<PartialSelector>(
        inTitle, inShared.mParamControllerGenerator, params.mParamIds, folder.has_value(), usesAlphas,
        CheckedPartials(count, params.mParamIds.size()));
    // The mere presence of the folder attribute selects image mode, and the colour attributes are
    // then not read.
    if (folder)
    {
        SImages images;
        images.mFolder = xml_tools::ReplaceConstants(*folder, inShared.mStringConstants);
        const std::optional<std::string> defaultSuffix = text(Names::kPartialDefaultImg);
        // Only the default suffix is mandatory, since the other three fall back to it.
        if (!defaultSuffix)
            throw CException("Partial Editor - Missing default image suffix", __FILE__, __LINE__);
        images.mDefault = *defaultSuffix;
        images.mSelected = text(Names::kPartialSelectedImg).value_or(images.mDefault);
        images.mDisabled = text(Names::kPartialDisabledImg).value_or(images.mDefault);
        images.mActive = text(Names::kPartialActiveImg).value_or(images.mDefault);
        selector->SetImages(images);
    }
    else
    {
        SColours colours;
        const auto colour = [&](const char* inName, juce::Colour& ioColour) {
            ioColour = AColour::GetColourAttribute(inName, inNode, style, ioColour, inShared);
        };
        colour(Names::kPartialSelectedColor, colours.mSelected);
        colour(Names::kPartialDefaultColor, colours.mDefault);
        colour(Names::kPartialActiveColor, colours.mActive);
        colour(Names::kPartialHoverColor, colours.mHover);
        selector->SetColours(colours);
    }
    if (const auto on = flag("allow-empty-selection", text("allow-empty-selection")))
        selector->SetAllowEmptySelection(*on);
    // Read on the element only: a predefined style does not choose multiple selection.
    if (const auto* own = xml_tools::FindAttribute(inNode, "allow-multiple-selection"))
        selector->SetAllowMultipleSelection(
            xml_tools::StringToBool(xml_tools::GetAttributeText(own), Names::kPartialSelectorElement, "allow-multiple-selection"));
    if (const auto order = flag("multi-select-order", text("multi-select-order")))
        selector->SetMultiSelectOrder(*order ? 1 : 0);
    return selector.release();
}

float PartialSelector::ValueAt(std::size_t inParam)
{
    return GetParameterController(mParamIds[inParam])->GetValue();
}

void PartialSelector::InitAfterBuild()
{
    // The count parameter holds the last active item plus one, with 0 for none: 5 means item 4,
    // and 0 gives -1. It is read before the base initialises, so nothing done there can alter the
    // index restored below.
    const int last = GetParameterController(mParamIds[0])->GetDiscreteIndex() - 1;
    SCList::InitAfterBuild();
    // Parameters and captured colours are indexed by item, so the numbers have to agree.
    if (GetNbItems() != static_cast<int>(mNbPartials))
        throw CException("Partial Editor - " + std::to_string(GetNbItems()) + " items for " +
                             std::to_string(mNbPartials) + " partials",
                         __FILE__, __LINE__);
    // Saves the items' own colours, then hides the foregrounds. This has to precede the UpdateItem
    // calls below, which overwrite these colours; UpdateItem takes them back from here for active
    // and selected items.
    for (std::size_t k = 0; k < mCapturedForeground.size(); ++k)
    {
        DeclarativeUI::SmartComponent* item = GetItem(static_cast<int>(k));
        mCapturedForeground[k] = item->GetForegroundColour();
        mCapturedBackground[k] = item->GetBackgroundColour();
        item->SetForegroundColour(juce::Colours::transparentWhite);
    }
    // Activation goes first because SetLastActive writes the selection parameters from the list's
    // active indices.
    Activate(last, true);
    SetLastActive(last);
    for (int k = 0; k < GetNbItems(); ++k)
        UpdateItem(k);
}

void PartialSelector::SetLastActive(int inIndex)
{
    // -1 is "none"; anything else outside the partials would write a count outside 0..1.
    if (inIndex < -1 || inIndex >= static_cast<int>(mNbPartials))
        return;
    Emit<void(int)>(Names::kPartialSelectLastActiveSignal, inIndex);
    // Scales to 0..1: with 12 partials and 13 discrete values none gives 0, item 0 gives 1/12 and
    // item 11 gives 1. A parameter with one value or fewer gets 0, which avoids dividing by zero.
    const int values = GetParameterController(mParamIds[0])->GetNbDiscreteValues();
    SetValue(mParamIds[0], true, values > 1 ? static_cast<float>(inIndex + 1) / static_cast<float>(values - 1) : 0.0f);
    const std::vector<int>& selected = GetActiveIndices();
    // Every selection parameter is written, the cleared ones too, so deselected items go back to
    // 0.
    for (std::uint32_t k = 0; k < mNbPartials; ++k)
        SetValue(mParamIds[1 + k], true,
                 std::find(selected.begin(), selected.end(), static_cast<int>(k)) != selected.end() ? 1.0f : 0.0f);
}

// File names count from 1: folder "img", index 0 and suffix "_on" give "img/1_on.png".
void PartialSelector::ShowImage(DeclarativeUI::SmartComponent& inItem, int inIndex, const std::string& inSuffix)
{
    inItem.SetBackgroundImage(mImages.mFolder + "/" + std::to_string(inIndex + 1) + inSuffix + ".png");
}

// Recomputes everything from the parameters, so it may be called at any time and repeatedly. The
// first matching state wins: last active, selected, disabled, hovered, normal.
void PartialSelector::UpdateItem(int inIndex)
{
    // Out-of-range indices are expected: -1 when no item is last active, and the timer's counters
    // beyond the last item.
    if (inIndex < 0 || inIndex >= GetNbItems() || inIndex >= static_cast<int>(mNbPartials))
        return;
    DeclarativeUI::SmartComponent& item = *GetItem(inIndex);
    const std::size_t index = static_cast<std::size_t>(inIndex);
    const int last = GetParameterController(mParamIds[0])->GetDiscreteIndex() - 1;
    const float on = ValueAt(1 + index);
    // The optional groups read as 0 when they were not given. With 12 partials and 13 parameters,
    // 13 > 13 + 0 is already false.
    const float disable = mParamIds.size() > mSecondGroup + index ? ValueAt(mSecondGroup + index) : 0.0f;
    const float exclusive = mParamIds.size() > mThirdGroup + index ? ValueAt(mThirdGroup + index) : 0.0f;
    juce::Colour colour = mColours.mDefault;
    const std::string* suffix = &mImages.mDefault;
    ItemStatus status = kNormal;
    // In alpha mode the visible foreground marks the last active item, so it is taken off all
    // others.
    if (mUsesAlphas && inIndex != last)
    {
        item.SetForegroundGradient(false);
        item.SetForegroundColour(juce::Colours::transparentWhite);
    }
    if (inIndex == last)
    {
        status = kLastActive;
        // The marking is the captured foreground with a gradient to three quarters of its alpha;
        // background and image stay the default ones.
        if (mUsesAlphas)
        {
            const juce::Colour foreground = mCapturedForeground[index];
            item.SetForegroundColour(foreground);
            item.SetForegroundGradient(true);
            item.SetGradient(true, foreground.withMultipliedAlpha(0.75f), 1.0f, false, false);
        }
        else
        {
            colour = mColours.mActive;
            suffix = &mImages.mActive;
        }
    }
    else if (on != 0.0f)
    {
        status = kSelected;
        colour = mUsesAlphas ? mCapturedBackground[index] : mColours.mSelected;
        // An exclusive item is not shown as disabled, even if its own disable is set; the others
        // are while any exclusive is on. The status stays kNormal and hovering is not tested, so a
        // disabled item does not light up under the mouse.
        suffix = &mImages.mSelected;
    }
    else if (exclusive == 0.0f && (disable != 0.0f || mAnyExclusive))
        suffix = &mImages.mDisabled;
    else if (item.isMouseOver(false))
    {
        status = kHovered;
        colour = mColours.mHover;
    }
    Emit<void(int, int)>(Names::kPartialSelectItemStatusSignal, inIndex, static_cast<int>(status));
    if (mUsesImages)
        ShowImage(item, inIndex, *suffix);
    else
        item.SetBackgroundColour(colour);
    item.repaint();
}

void PartialSelector::ParameterChanged(std::uint32_t inParamId)
{
    const auto found = std::find(mParamIds.begin(), mParamIds.end(), inParamId);
    if (found == mParamIds.end())
        return;
    // With 12 partials position 0 is the count, position 5 refreshes item 4, and 13 or more
    // refreshes all items, since one exclusive changes how the others look.
    const std::size_t position = static_cast<std::size_t>(found - mParamIds.begin());
    if (position == 0)
        UpdateItem(GetParameterController(mParamIds[0])->GetDiscreteIndex() - 1);
    else if (position <= mNbPartials)
        UpdateItem(static_cast<int>(position - 1));
    else
    {
        // Rebuilt from all exclusives, because one being switched off does not tell whether
        // another is still on. Without that group the loop is empty and the result is false.
        mAnyExclusive = false;
        for (std::size_t k = mThirdGroup; k < mParamIds.size(); ++k)
            mAnyExclusive = mAnyExclusive || ValueAt(k) == 1.0f;
        for (int k = 0; k < static_cast<int>(mNbPartials); ++k)
            UpdateItem(k);
    }
    repaint();
}

// Serves both entering and leaving: UpdateItem asks whether the mouse is over the item now. The
// last active item is skipped, as its look takes precedence over hovering.
void PartialSelector::OnHover(DeclarativeUI::SmartComponent* inComponent)
{
    for (int k = 0; k < GetNbItems(); ++k)
        if (GetItem(k) == inComponent)
        {
            if (k != GetLastActiveIdx())
                UpdateItem(k);
            return;
        }
}

void PartialSelector::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    widgetlog::Guarded(getName().toStdString(), "onSmartComponentMouseEnter", [&] { OnHover(inComponent); });
}

void PartialSelector::onSmartComponentMouseExit(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    widgetlog::Guarded(getName().toStdString(), "onSmartComponentMouseExit", [&] { OnHover(inComponent); });
}

void PartialSelector::Blink(int inIndex)
{
    // The counters cover twelve partials, of the items that exist.
    if (inIndex < 0 || inIndex >= static_cast<int>(kBlinkCounters) || inIndex >= GetNbItems())
        return;
    // Blinking again before the end starts the full time anew.
    mBlinkCounters[static_cast<std::size_t>(inIndex)] = kBlinkMs;
    // Restarting a running timer would put off the next tick of items that are already blinking.
    if (!isTimerRunning())
        startTimer(kBlinkPeriodMs);
}

void PartialSelector::timerCallback()
{
    widgetlog::Guarded(getName().toStdString(), "timerCallback", [&] {
        bool blinking = false;
        for (std::size_t k = 0; k < kBlinkCounters; ++k)
        {
            const int index = static_cast<int>(k);
            int& counter = mBlinkCounters[k];
            // An expired counter hands the item back to UpdateItem, which replaces the last blink
            // image with the one for its real state.
            if (counter <= 0)
            {
                UpdateItem(index);
                continue;
            }
            blinking = true;
            if (index < GetNbItems())
            {
                DeclarativeUI::SmartComponent& item = *GetItem(index);
                // Starting from 800 the ticks see 800, 600, 400 and 200, which show the disabled,
                // active, disabled and active image in turn.
                if (mUsesImages)
                    ShowImage(item, index, counter % (2 * kBlinkPeriodMs) == 0 ? mImages.mDisabled : mImages.mActive);
                item.repaint();
            }
            counter -= kBlinkPeriodMs;
        }
        // The tick that finds all counters expired has also restored the items, so the timer can
        // stop there.
        if (!blinking)
            stopTimer();
    });
}

} // namespace JuceCorvaneLib
} // namespace Corvane
