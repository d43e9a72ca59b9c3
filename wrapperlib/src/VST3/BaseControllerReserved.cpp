// The edit controller's reactions to its reserved parameters of slot 0: the hardware keyboard
// controller's keys, encoders and buttons, choices any party makes, and the key colours that hosts
// with a keyboard view show.
#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/MidiUtils.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "wrapperlib/src/GUI/PresetManager.h"
#include "wrapperlib/src/Params/ChangeReason.h"
#include "wrapperlib/src/Params/WrapperLog.h"
#include "wrapperlib/src/VST2/NKSHostNotifier.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Corvane {
namespace WrapperLib {

namespace {

constexpr const char* kInternalCategory = "internal";

// Indices in the reserved tables (IParametersModifier).
namespace internal {
// These numbers are positions in a table, not parameter ids: GetInternalParamId turns one into an
// id and returns false when it has none. Entries 0, 1, 2 and 3 stand for runs of consecutive ids,
// whose lengths RegisterReservedListeners sets.
constexpr std::uint32_t kKeyboardNote1 = 0;
constexpr std::uint32_t kNoteColor1 = 1;
constexpr std::uint32_t kSlotChoice1 = 2;
constexpr std::uint32_t kControllerTabSelect1 = 3;
constexpr std::uint32_t kGuiSize = 10;
constexpr std::uint32_t kAntiAliasing = 11;
constexpr std::uint32_t kFirstPlayableNote = 18;
constexpr std::uint32_t kTakeOverMode = 19;
constexpr std::uint32_t kSplitMode = 20;
constexpr std::uint32_t kSplitPoint = 21;
constexpr std::uint32_t kBassOnOff = 22;
constexpr std::uint32_t kGreyKeys = 23;
constexpr std::uint32_t kLowerSplit = 24;
constexpr std::uint32_t kUpperSplit = 25;
constexpr std::uint32_t kMidiMode = 26;
constexpr std::uint32_t kSlot1LowNote = 27;
constexpr std::uint32_t kSlot1HighNote = 28;
constexpr std::uint32_t kSlot1TransposeOctave = 31;
constexpr std::uint32_t kSlot2LowNote = 32;
constexpr std::uint32_t kSlot2HighNote = 33;
constexpr std::uint32_t kSlot2TransposeOctave = 36;
// One past the highest index. The listening loop runs up to it, so it also covers indices that
// have no constant here, such as 4 to 9. A new index must raise this count or its parameter gets
// no listener.
constexpr std::uint32_t kCount = 37;
} // namespace internal
namespace vst {
constexpr std::uint32_t kPresetLoading = 1;
constexpr std::uint32_t kSelectPresetTimeout = 2;
constexpr std::uint32_t kBrowsePreset = 3;
constexpr std::uint32_t kValidatePreset = 4;
constexpr std::uint32_t kBrowseFilter = 5;
constexpr std::uint32_t kValidateFilter = 6;
constexpr std::uint32_t kSelectMultiFilter = 7;
constexpr std::uint32_t kClearFilters = 8;
constexpr std::uint32_t kActiveFilterPreset = 9;
constexpr std::uint32_t kActiveFilterCategory = 10;
constexpr std::uint32_t kSendValuesToController = 11;
constexpr std::uint32_t kPreviousPreset = 12;
constexpr std::uint32_t kNextPreset = 13;
constexpr std::uint32_t kOctMinus = 14;
constexpr std::uint32_t kOctPlus = 15;
constexpr std::uint32_t kSelectFilterButton = 16;
constexpr std::uint32_t kCount = 17;
} // namespace vst
namespace other {
constexpr std::uint32_t kMapped0 = 0;
constexpr std::uint32_t kHwMapped0 = 1;
constexpr std::uint32_t kMidiController = 2;
constexpr std::uint32_t kFilterButtonDisplay = 11;
constexpr std::uint32_t kCount = 13;
} // namespace other

// A fixed parameter id, not a table index, so it is listened to directly, without a lookup.
constexpr std::uint32_t kMidiAssignId = 0x80000001u;
constexpr std::uint32_t kNotes = 128;
constexpr std::uint32_t kMappedRun = 20;
// The middle position of a relative encoder, about 0.504. EncoderStep turns it into 0, and
// RunBrowserRow compares against it exactly, so the value posted as rest and the value tested must
// both come from this constant.
constexpr float kEncoderRest = 64.0f / 127.0f;

// Key colours of hosts with a keyboard view.
constexpr std::uint8_t kColourZoneA = 1;
constexpr std::uint8_t kColourZoneB = 6;
constexpr std::uint8_t kColourZoneLow = 10;
constexpr std::uint8_t kColourPlayable = 16;
constexpr std::uint8_t kColourOutside = 17;

// Nearest integer, halves away from zero.
std::int32_t Nearest(double inValue)
{
    // std::lround gives the same result whatever the current floating-point rounding mode is.
    return static_cast<std::int32_t>(std::lround(inValue));
}

// The step of a relative encoder: -1, 0 or +1.
int EncoderStep(float inValue)
{
    // The value is scaled back to 0..127 and measured from 64, so 65/127 gives +1 and 63/127 gives
    // -1. A fast turn such as 70/127 gives 6 and is cut to +1, so one change never moves more than
    // one step.
    return std::max(-1, std::min(1, Nearest(static_cast<double>(inValue) * 127.0) - 64));
}

// The position of a value in a list of inCount items (0 for an empty list).
std::uint32_t ItemPosition(float inValue, std::size_t inCount)
{
    // With no items, inCount - 1 below would wrap to the largest size_t.
    if (inCount == 0)
        return 0;
    // The value range is cut into inCount equal parts. With 5 items, 0.5 gives 2.5 and so position
    // 2, while 1.0 gives 5, which the clamp brings back to 4.
    const auto position = static_cast<std::int64_t>(std::trunc(static_cast<double>(inValue) * inCount));
    return static_cast<std::uint32_t>(std::max<std::int64_t>(0, std::min<std::int64_t>(position, inCount - 1)));
}

// The value of position inPosition in a list of inCount items.
float PositionValue(std::uint32_t inPosition, std::size_t inCount)
{
    // The inverse of ItemPosition: position 2 of 5 becomes 0.5, which reads back as 2. A list of
    // one item would divide by zero, so it yields 0, as an empty list does.
    return inCount <= 1 ? 0.0f : static_cast<float>(inPosition) / static_cast<float>(inCount - 1);
}

bool InRun(std::uint32_t inId, std::uint32_t inFirst, std::uint32_t inLength)
{
    // The first test keeps the unsigned subtraction from wrapping, and comparing the difference
    // avoids computing inFirst + inLength, which could overflow for high ids.
    return inId >= inFirst && inId - inFirst < inLength;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Listening

void BaseController::RegisterReservedListeners()
{
    // Ids in a run that have no parameter are skipped, so a partly filled run is accepted.
    auto listen = [this](std::uint32_t inFirst, std::uint32_t inLength) {
        for (std::uint32_t id = inFirst; id < inFirst + inLength; ++id)
            if (BaseParameter* param = GetBaseParameter(id))
                param->AddListener(this);
    };
    std::uint32_t id = 0;
    for (std::uint32_t index = 0; index < internal::kCount; ++index)
    {
        if (!GetInternalParamId(index, id, 0))
            continue;
        // The lengths for the keys, the note colours and the controller tabs must agree with the
        // InRun tests in the reactions: an id listened to here but outside the run there would
        // match no row.
        const std::uint32_t length = index == internal::kKeyboardNote1 || index == internal::kNoteColor1 ? kNotes
                                     : index == internal::kSlotChoice1                                  ? 2
                                     : index == internal::kControllerTabSelect1                         ? 3
                                                                                                         : 1;
        listen(id, length);
    }
    for (std::uint32_t index = 0; index < vst::kCount; ++index)
        if (GetVstParamId(index, id, 0))
            listen(id, 1);
    for (std::uint32_t index = 0; index < other::kCount; ++index)
        if (GetReservedParamId(index, id, 0))
            listen(id, index == other::kMapped0 || index == other::kHwMapped0 ? kMappedRun : 1);
    listen(kMidiAssignId, 1);
}

void BaseController::ResetHardwareFilterDisplay()
{
    // Value 0 is position 0 of the display's list, the same position RunBrowserRow uses for no
    // button chosen.
    std::uint32_t id = 0;
    if (GetReservedParamId(other::kFilterButtonDisplay, id, 0))
        PostToGuiThread(kSetValue, ChangeReason::kController, id, ParamValue(0.0f));
}

void BaseController::ResetSplitPointLearning(std::uint32_t inSlot)
{
    // The learning state exists once and belongs to slot 0, so a reset for another slot must leave
    // it alone.
    if (inSlot != 0)
        return;
    mSplitLearnPending = false;
    // 255 lies outside the notes 0..127, so the next key pressed can't be mistaken for a repeat of
    // the learned one.
    mSplitLearnNote = 255;
    mSplitLearnValue = 0.0f;
}

JuceCorvaneLib::IHardwareBrowser& BaseController::GetHardwareBrowser()
{
    // Callers don't test for a browser. The exception leaves the row that needed it and is caught
    // and logged in ReactToParamChange, which then goes on to the key colours.
    if (!mPresetManager)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    // The browser answers the hardware controller once it implements its side.
    auto* browser = dynamic_cast<JuceCorvaneLib::IHardwareBrowser*>(&mPresetManager->GetPresetBrowserController());
    if (!browser)
        throw std::runtime_error("The preset Browser Controller does not serve the hardware controller");
    return *browser;
}

// ---------------------------------------------------------------------------------------------
// Reactions

void BaseController::OnParamChanged(std::uint32_t inParamId, const ParamValue& inValue, std::uint32_t inReason)
{
    // A failing reaction (a missing browser, a throwing listener of a posted change) must not
    // reach whoever changed the parameter.
    try
    {
        // A change with this reason gets no reaction at all, neither commands nor key colours.
        if (inReason == ChangeReason::kNotifyOnly)
            return;
        // A value that isn't a float is handled as 0.0, which the rows read as a release or a rest
        // position.
        ReactToParamChange(inParamId, inValue.IsFloat() ? inValue.GetFloat() : 0.0f, inReason);
    }
    catch (const std::exception& e)
    {
        wlog::Log(kInternalCategory, kLogError, "[Controller] reaction to parameter ", inParamId, " failed : ",
                  e.what());
    }
    catch (...)
    {
        wlog::Log(kInternalCategory, kLogError, "[Controller] reaction to parameter ", inParamId, " failed");
    }
}

void BaseController::ReactToParamChange(std::uint32_t inParamId, float inValue, std::uint32_t inReason)
{
    std::uint32_t firstKey = 0;
    // Keys are told apart first and return early, so playing a note runs neither the command rows
    // nor the colour update. If the run starts at id 1000, id 1060 is note 60.
    if (GetInternalParamId(internal::kKeyboardNote1, firstKey, 0) && InRun(inParamId, firstKey, kNotes))
    {
        OnKeyboardKey(inParamId - firstKey, inValue);
        return;
    }
    try
    {
        // The returned bool is ignored on purpose of the flow here: colours are updated for a
        // parameter whether or not a row has claimed it.
        RunCommandRow(inParamId, inValue, inReason);
    }
    catch (const std::exception& e)
    {
        // Without the browser's hardware side its rows do nothing; the key colours still follow.
        wlog::Log(kInternalCategory, kLogWarning, "[Controller] reaction to parameter ", inParamId, " failed : ",
                  e.what());
    }
    UpdateKeyColours(inParamId, inValue);
}

void BaseController::OnKeyboardKey(std::uint32_t inNote, float inValue)
{
    // The host gets both presses and releases, before the conditions of split learning are looked
    // at. The narrowing cast loses nothing because the caller has limited the note to 0..127.
    if (mNKSHostNotifier)
        mNKSHostNotifier->SetKeyState(static_cast<std::uint8_t>(inNote), inValue > 0.0f ? 1 : 0);

    std::uint32_t low1 = 0, high1 = 0, low2 = 0, high2 = 0;
    // Learning needs tab button 0 held, a press and not a release, and the note limits of both
    // slots. Checking the four ids together means the split is never set halfway.
    if (!mParamMappingMgr.IsTabButton0Held() || !(inValue > 0.0f) ||
        !GetInternalParamId(internal::kSlot1LowNote, low1, 0) || !GetInternalParamId(internal::kSlot1HighNote, high1, 0) ||
        !GetInternalParamId(internal::kSlot2LowNote, low2, 0) || !GetInternalParamId(internal::kSlot2HighNote, high2, 0))
        return;
    // The same note with the same value counts as a repeat of the last event. Without this test a
    // change reported twice would switch the split on and at once off again.
    if (inNote == mSplitLearnNote && inValue == mSplitLearnValue)
        return;

    // Pressing the learned note again with a different value removes the split, while another note
    // moves it. This must be worked out before the three members below are overwritten.
    const bool switchOff = mSplitLearnPending && inNote == mSplitLearnNote;
    mSplitLearnPending = !switchOff;
    mSplitLearnNote = static_cast<std::uint8_t>(inNote);
    mSplitLearnValue = inValue;
    const float note = static_cast<float>(inNote);
    // The learned note is the lowest key of slot 2. Note 60 gives slot 1 the range 0 to 59/127 and
    // slot 2 the range 60/127 to 1. Switching off gives both slots the whole keyboard.
    const float high1Value = switchOff ? 1.0f : (note - 1.0f) / 127.0f;
    const float low2Value = switchOff ? 0.0f : note / 127.0f;
    PostToGuiThread(kSetParamFromX, ChangeReason::kController, low1, ParamValue(0.0f));
    PostToGuiThread(kSetParamFromX, ChangeReason::kController, high1, ParamValue(high1Value));
    PostToGuiThread(kSetParamFromX, ChangeReason::kController, low2, ParamValue(low2Value));
    PostToGuiThread(kSetParamFromX, ChangeReason::kController, high2, ParamValue(1.0f));
    ShowOnHardwareDisplay(std::string("Split Point") + ":\n" + (switchOff ? std::string("Off") : ::MidiUtils::GetNoteName(inNote)));
}

bool BaseController::RunCommandRow(std::uint32_t inParamId, float inValue, std::uint32_t inReason)
{
    std::uint32_t id = 0;
    // The lookup passed as argument writes id before the body runs, so id here is the one just
    // looked up. Each further call overwrites it, and a row must use id before making another
    // lookup.
    auto is = [&](bool inDefined) { return inDefined && id == inParamId; };

    if (is(GetReservedParamId(other::kMidiController, id, 0)))
    {
        const std::vector<std::string>& items = GetDescriptor(id).mItems;
        // A list without items names no controller.
        if (items.empty())
            return true;
        // ItemPosition keeps the index inside the list, which the check above has shown to have
        // items.
        const std::string& name = items[ItemPosition(inValue, items.size())];
        SetCurrentControllerConfig(name);
        AnnounceMidiConfigs();
        // The current controller with its port open keeps it: reopening would send its opening
        // actions again (initialize selects the controller that loading has just opened).
        if (name != mOutputMidiManager.GetCurrentControllerName() || !mOutputMidiManager.IsOutputOpen())
            mOutputMidiManager.SelectController(name);
        // Read after the selection, so it names the output of the controller now in use.
        const std::string out = mOutputMidiManager.GetCurrentOutputName();
        // HandlePostedHostDevice posts the host's own choice with kStoreDirect, so leaving that
        // reason out keeps the choice from being echoed to the host. An empty name means there is
        // nothing to report.
        if (inReason != ChangeReason::kStoreDirect && !out.empty())
            NotifyHost(1, out.c_str(), out.size());
        return true;
    }
    if (is(GetInternalParamId(internal::kGuiSize, id, 0)))
    {
        ApplyGuiSize(inValue);
        return true;
    }
    if (is(GetInternalParamId(internal::kAntiAliasing, id, 0)))
    {
        ApplyAntiAliasing(inValue);
        return true;
    }
    if (is(GetInternalParamId(internal::kTakeOverMode, id, 0)))
    {
        const std::size_t count = GetDescriptor(id).mItems.size();
        const std::uint32_t mode = ItemPosition(inValue, count);
        // An empty list also yields position 0, hence the count test. With 3 items, 0.5 gives 1.5
        // and so mode 1; positions above 2 in a longer list are ignored.
        if (count > 0 && mode <= 2)
            SetGlobalTakeOverMode(static_cast<std::int32_t>(mode));
        return true;
    }
    if (is(GetVstParamId(vst::kSendValuesToController, id, 0)))
    {
        // Acts on the press; the release, below 0.5, is still claimed by this row but sends
        // nothing.
        if (inValue >= 0.5f)
            mOutputMidiManager.SendCurrentValues();
        return true;
    }
    if (is(GetVstParamId(vst::kOctMinus, id, 0)) || is(GetVstParamId(vst::kOctPlus, id, 0)))
    {
        std::uint32_t minus = 0;
        // The test above accepts either button, so the minus id is looked up again to tell which
        // one it was.
        const std::int32_t delta = GetVstParamId(vst::kOctMinus, minus, 0) && minus == inParamId ? -1 : 1;
        // Octaves move on a press from the hardware controller alone, so the same parameter set by
        // another party shifts nothing. With both tab buttons held both parts move, with neither
        // nothing does.
        if (inReason == ChangeReason::kMidiController && inValue > 0.0f)
        {
            if (mParamMappingMgr.IsTabButton1Held())
                OctaveShift(1, delta);
            if (mParamMappingMgr.IsTabButton2Held())
                OctaveShift(2, delta);
        }
        return true;
    }
    // Ids that no row above claims go on to the browser rows, whose result becomes this one's.
    return RunBrowserRow(inParamId, inValue, inReason);
}

bool BaseController::RunBrowserRow(std::uint32_t inParamId, float inValue, std::uint32_t inReason)
{
    std::uint32_t id = 0;
    auto is = [&](bool inDefined) { return inDefined && id == inParamId; };
    const bool fromController = inReason == ChangeReason::kMidiController;
    // Zero counts as rest too: EncoderStep would turn it into -1 and move the selection back.
    // Ignoring the rest value also means that the one postRest sends can't cause a further step.
    const bool atRest = inValue == kEncoderRest || inValue == 0.0f;
    // Puts the encoder parameter back in the middle after a step, so the next turn is again a
    // change away from rest.
    auto postRest = [&] { PostToGuiThread(kSetValue, ChangeReason::kController, inParamId, ParamValue(kEncoderRest)); };
    auto showItem = [&](const JuceCorvaneLib::HardwareDisplayItem& inItem) {
        // An item with an empty value leaves the display as it is.
        if (!inItem.mValue.empty())
            ShowOnHardwareDisplay(FormatHardwareDisplayItem(inItem));
    };

    if (is(GetVstParamId(vst::kSelectPresetTimeout, id, 0)))
    {
        if (!atRest)
        {
            GetHardwareBrowser().StepPresetSelection(EncoderStep(inValue));
            postRest();
        }
    }
    else if (is(GetVstParamId(vst::kBrowsePreset, id, 0)))
    {
        if (!atRest)
        {
            JuceCorvaneLib::IHardwareBrowser& browser = GetHardwareBrowser();
            // The innermost call moves the selection, and what it returns is formatted for the
            // display, so the text shows the position after the step.
            ShowOnHardwareDisplay(browser.FormatBrowseItem(browser.SelectPresetInResults(EncoderStep(inValue))));
            postRest();
        }
    }
    else if (is(GetVstParamId(vst::kValidatePreset, id, 0)))
    {
        JuceCorvaneLib::IHardwareBrowser& browser = GetHardwareBrowser();
        if (inValue >= 0.5f)
        {
            browser.ValidatePresetSelection();
        }
        else
        {
            // The release brings back the text of the current slot and, if the browser's filter
            // flag is set, turns the filter button display off.
            ShowOnHardwareDisplay(browser.GetHardwareDisplayText(browser.GetCurrentSlot()));
            if (browser.GetHardwareFilterFlag())
                ResetHardwareFilterDisplay();
        }
    }
    else if (is(GetVstParamId(vst::kBrowseFilter, id, 0)))
    {
        if (!atRest)
        {
            showItem(GetHardwareBrowser().BrowseFilter(EncoderStep(inValue)));
            postRest();
        }
    }
    else if (is(GetVstParamId(vst::kValidateFilter, id, 0)))
    {
        JuceCorvaneLib::IHardwareBrowser& browser = GetHardwareBrowser();
        // Press and release are both passed on, as true and false. The filter flag is read
        // afterwards because the call may change it.
        showItem(browser.ValidateFilter(inValue >= 0.5f));
        if (browser.GetHardwareFilterFlag())
            ResetHardwareFilterDisplay();
    }
    else if (is(GetVstParamId(vst::kSelectMultiFilter, id, 0)))
    {
        if (fromController)
        {
            const bool pressed = inValue >= 0.5f;
            // SelectMultiFilter stands first so that it is called for releases as well. When it
            // returns false for a press, the button's parameter is posted back to 0.
            if (!GetHardwareBrowser().SelectMultiFilter(pressed) && pressed)
                PostToGuiThread(kSetValue, ChangeReason::kController, inParamId, ParamValue(0.0f));
        }
    }
    else if (is(GetVstParamId(vst::kSelectFilterButton, id, 0)))
    {
        // Recovers a 7-bit number: 5/127 times 128 is about 5.04 and gives 5, and 1.0 gives 128,
        // cut to 127. Odd numbers are presses and even ones are ignored; 5 stands for button 5 / 2
        // + 1 = 3.
        const auto b = static_cast<std::int32_t>(
            std::max(0.0, std::min(127.0, std::trunc(static_cast<double>(inValue) * 128.0))));
        std::uint32_t displayId = 0;
        if (fromController && b % 2 == 1)
        {
            const std::uint32_t button = static_cast<std::uint32_t>(b / 2 + 1);
            std::size_t count = 0;
            std::uint32_t lit = 0;
            if (GetReservedParamId(other::kFilterButtonDisplay, displayId, 0))
            {
                count = GetDescriptor(displayId).mItems.size();
                // The display parameter itself remembers which button is lit, with position 0 for
                // none, so no separate state is kept.
                lit = ItemPosition(GetParamNormalized(displayId), count);
            }
            // Pressing the lit button switches it off. With a display list of 12 items, choosing
            // button 3 posts 3/11, which ItemPosition reads back as 3 on the next press.
            const std::uint32_t chosen = button == lit ? 0 : button;
            GetHardwareBrowser().SelectHardwareFilter(static_cast<int>(chosen));
            // An id of 0 is taken to mean that there is no display parameter; the filter is still
            // selected.
            if (displayId != 0)
                PostToGuiThread(kSetValue, ChangeReason::kController, displayId,
                                ParamValue(PositionValue(chosen, count)));
        }
    }
    else if (is(GetVstParamId(vst::kPreviousPreset, id, 0)))
    {
        // The browser receives the pressed state, not a single step, so releases must reach it
        // too.
        if (fromController)
            GetHardwareBrowser().SetPreviousPresetPressed(inValue > 0.0f);
    }
    else if (is(GetVstParamId(vst::kNextPreset, id, 0)))
    {
        if (fromController)
            GetHardwareBrowser().SetNextPresetPressed(inValue > 0.0f);
    }
    else if (GetInternalParamId(internal::kControllerTabSelect1, id, 0) && InRun(inParamId, id, 3))
    {
        // The offset in the run of three ids is the tab number, 0 to 2.
        if (fromController)
            GetHardwareBrowser().SetControllerTabPressed(static_cast<int>(inParamId - id), inValue > 0.0f);
    }
    else if (is(GetVstParamId(vst::kClearFilters, id, 0)))
    {
        if (fromController && inValue >= 0.5f)
            GetHardwareBrowser().ClearFilters();
    }
    else if (is(GetVstParamId(vst::kActiveFilterPreset, id, 0)))
    {
        if (fromController && inValue >= 0.5f)
        {
            JuceCorvaneLib::IHardwareBrowser& browser = GetHardwareBrowser();
            const JuceCorvaneLib::HardwareDisplayItem item = browser.GetActivePresetItem();
            // The title goes through the browser's own formatting and no mark is shown, so
            // FormatHardwareDisplayItem isn't used here.
            if (!item.mValue.empty())
                ShowOnHardwareDisplay(browser.GetHardwareDisplayTitle(item.mTitle) + ":\n" + item.mValue);
        }
    }
    else if (is(GetVstParamId(vst::kActiveFilterCategory, id, 0)))
    {
        if (fromController && inValue >= 0.5f)
            showItem(GetHardwareBrowser().GetActiveCategoryItem());
    }
    else if (is(GetVstParamId(vst::kPresetLoading, id, 0)))
    {
        // Reacts when the value returns to 0, whoever set it, and puts the current slot's text on
        // the display.
        if (inValue == 0.0f)
        {
            JuceCorvaneLib::IHardwareBrowser& browser = GetHardwareBrowser();
            ShowOnHardwareDisplay(browser.GetHardwareDisplayText(browser.GetCurrentSlot()));
        }
    }
    else
    {
        return false;
    }
    return true;
}

void BaseController::OctaveShift(std::uint32_t inPart, std::int32_t inDelta)
{
    std::uint32_t id = 0;
    // Part 1 uses slot 1's octave and every other number uses slot 2's.
    if (!GetInternalParamId(inPart == 1 ? internal::kSlot1TransposeOctave : internal::kSlot2TransposeOctave, id, 0))
        return;
    const std::vector<std::string>& items = GetDescriptor(id).mItems;
    // A list without items has no octave to move to.
    if (items.empty())
        return;
    const auto count = static_cast<std::int64_t>(items.size());
    // Computed in signed 64 bits so that a step down from position 0 gives -1 and is clamped to 0
    // instead of wrapping. With 5 items at 0.5, a step up goes from position 2 to 3, stored as
    // 0.75; at either end the octave stays and is shown again.
    const std::int64_t position =
        std::max<std::int64_t>(0, std::min<std::int64_t>(count - 1, ItemPosition(GetParamNormalized(id), items.size()) +
                                                                        static_cast<std::int64_t>(inDelta)));
    const auto k = static_cast<std::uint32_t>(position);
    SetParamFromX(ChangeReason::kController, id, ParamValue(PositionValue(k, items.size())));
    ShowOnHardwareDisplay("Part " + std::to_string(inPart) + " Oct" + ":\n" + items[k]);
}

std::string BaseController::FormatHardwareDisplayItem(const JuceCorvaneLib::HardwareDisplayItem& inItem)
{
    // An unmarked value gets a space where a marked one gets an asterisk, so the text starts in
    // the same column. A marked Bass under Type reads "Type:", then "*Bass" on the next line.
    return inItem.mTitle + ":\n" + (inItem.mMarked ? "*" : " ") + inItem.mValue;
}

// ---------------------------------------------------------------------------------------------
// Key colours

void BaseController::UpdateKeyColours(std::uint32_t inParamId, float inValue)
{
    if (!mNKSHostNotifier)
        return;
    NKSHostNotifier& host = *mNKSHostNotifier;
    // Both ends are included and notes above 127 are dropped. A range whose start lies after its
    // end paints nothing.
    auto paint = [&host](std::uint32_t inFrom, std::uint32_t inTo, std::uint8_t inColour) {
        for (std::uint32_t note = inFrom; note <= inTo && note < kNotes; ++note)
            host.SetKeyColour(static_cast<std::uint8_t>(note), inColour);
    };
    auto current = [this](std::uint32_t inId) { return GetParamNormalized(inId); };
    std::uint32_t id = 0;

    // This block doesn't look at which parameter changed: the keys below the first playable one
    // are painted on every call, and the blocks further down may paint over them. Position 21
    // marks keys 0 to 20.
    if (GetInternalParamId(internal::kFirstPlayableNote, id, 0))
    {
        const std::uint32_t first = ItemPosition(current(id), GetDescriptor(id).mItems.size());
        // Guards the subtraction, since first - 1 would wrap for 0 and paint the whole keyboard.
        if (first > 0)
            paint(0, first - 1, kColourOutside);
    }

    if (GetInternalParamId(internal::kNoteColor1, id, 0) && InRun(inParamId, id, kNotes))
    {
        const std::uint32_t note = inParamId - id;
        const std::int32_t product = JuceCorvaneLib::PresetUtils::GetCurrentInstrumentId();
        std::uint8_t colour = 0;
        // For these instrument ids the colour follows from the note alone, with 21 to 108
        // playable, and the parameter's value is ignored.
        if (product == 9 || product == 17 || product == 23)
            colour = note >= 21 && note <= 108 ? kColourPlayable : kColourOutside;
        else
            colour = static_cast<std::uint8_t>(static_cast<std::int32_t>(std::trunc(inValue)));
        host.SetKeyColour(static_cast<std::uint8_t>(note), colour);
    }

    std::uint32_t splitPoint = 0, splitMode = 0;
    const bool hasSplitMode = GetInternalParamId(internal::kSplitMode, splitMode, 0);
    if (GetInternalParamId(internal::kSplitPoint, splitPoint, 0) &&
        (inParamId == splitPoint || (hasSplitMode && inParamId == splitMode)))
    {
        // Without a split mode parameter the split counts as on.
        if (!hasSplitMode || current(splitMode) != 0.0f)
        {
            // 60/127 times 128 is about 60.5 and gives key 60, while 1.0 gives 128, one past the
            // last key.
            const auto s = static_cast<std::uint32_t>(std::max(0.0, std::trunc(current(splitPoint) * 128.0)));
            // Zone A is painted up to and including the split key and zone B then starts on that
            // same key, so the order decides that it ends in zone B. At 128 zone B is left out and
            // all keys are zone A.
            paint(0, std::min<std::uint32_t>(s, 127), kColourZoneA);
            if (s <= 127)
                paint(s, 127, kColourZoneB);
        }
        else
        {
            paint(0, 127, kColourPlayable);
        }
    }

    std::uint32_t bass = 0, grey = 0;
    if (GetInternalParamId(internal::kBassOnOff, bass, 0) && GetInternalParamId(internal::kGreyKeys, grey, 0) &&
        (inParamId == bass || inParamId == grey))
    {
        paint(0, 20, kColourOutside);
        if (current(bass) != 0.0f)
        {
            // The first key of the upper zone: 48 when the grey parameter is 0, otherwise 60. With
            // 48, keys 21 to 47 are zone A and 48 to 108 zone B.
            const std::uint32_t h = current(grey) == 0.0f ? 48 : 60;
            paint(21, h - 1, kColourZoneA);
            paint(h, 108, kColourZoneB);
        }
        else
        {
            paint(21, 108, kColourPlayable);
        }
        paint(109, 127, kColourOutside);
    }

    std::uint32_t mode = 0;
    if (GetInternalParamId(internal::kMidiMode, mode, 0))
    {
        // Five modes are spread over 0..1 in steps of a quarter, so 0.25 is mode 1.
        const std::int32_t m = Nearest(current(mode) * 4.0);
        std::uint32_t lower = 0, upper = 0;
        const bool zones = GetInternalParamId(internal::kLowerSplit, lower, 0) &&
                           GetInternalParamId(internal::kUpperSplit, upper, 0);
        if (m == 1)
        {
            // In mode 1 the zones depend on both limits, so a change of either repaints them; the
            // other modes repaint on a mode change alone.
            if (zones && (inParamId == mode || inParamId == lower || inParamId == upper))
            {
                // Everything is cleared first because the zones below may leave gaps, which must
                // not keep their old colour.
                paint(0, 127, kColourOutside);
                // A limit's position is one higher than its key: 61/129 gives key 60. Limits are
                // held at 36 or above, and the upper one at 85 at most, one past the last key
                // painted.
                const std::int32_t lo = std::max(36, Nearest(current(lower) * 129.0) - 1);
                const std::int32_t hi = std::min(85, std::max(36, Nearest(current(upper) * 129.0) - 1));
                // The low zone ends at key 48 at the latest. With limits at keys 60 and 72 it
                // covers 36 to 48, zone A 60 to 71 and zone B 72 to 84, and keys 49 to 59 stay
                // outside.
                if (std::min(lo, 49) > 36)
                    paint(36, static_cast<std::uint32_t>(std::min(lo, 49) - 1), kColourZoneLow);
                if (hi > lo)
                    paint(static_cast<std::uint32_t>(lo), static_cast<std::uint32_t>(hi - 1), kColourZoneA);
                if (hi <= 84)
                    paint(static_cast<std::uint32_t>(hi), 84, kColourZoneB);
            }
        }
        else if (inParamId == mode)
        {
            paint(0, 127, kColourOutside);
            if (m == 0 || m == 4)
                paint(36, 84, kColourZoneB);
            else if (m == 2)
                paint(36, 48, kColourZoneLow);
            else if (m == 3)
                paint(36, 84, kColourZoneA);
            else
                paint(0, 127, kColourPlayable);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Stand-alone host link

void BaseController::SetHostListener(JuceCorvaneLib::IStandaloneHostListener* inListener)
{
    // The listener is set before the name is sent, so that a newly attached one learns the output
    // already in use.
    StandaloneHostNotifier::SetHostListener(inListener);
    const std::string out = mOutputMidiManager.GetCurrentOutputName();
    if (!out.empty())
        NotifyHost(1, out.c_str(), out.size());
}

void BaseController::OnHostMessage(int inKind, const char* inText)
{
    // Accepts kind 0 with a non-empty text; everything else is dropped before any thread or
    // session is considered.
    if (inKind != 0 || !inText || !*inText || !mMessageListener)
        return;
    // The host calls from its own thread; the output manager belongs to the message thread.
    const std::uint32_t session = mSession.load();
    // Handled at once when already on the message thread or when there is no host run loop;
    // otherwise it is posted together with the session read on arrival.
    if (MessageThread::IsMessageThread() || !HasHostRunLoop())
        HandlePostedHostDevice(inText, session);
    else
        mMessageListener->postMessage(new BaseControllerMessageListener::HostDeviceMessage(inText, session));
}

void BaseController::HandlePostedHostDevice(const std::string& inDevice, std::uint32_t inSession)
{
    Lock lock(mLock);
    // A message can wait in the queue while the session changes. Comparing the numbers under the
    // lock drops one that belongs to an earlier session.
    if (inSession != mSession.load() || !mMessageThread)
        return;
    // A device that leads to no controller leaves the parameter untouched.
    if (!mOutputMidiManager.SelectControllerByOutputName(inDevice))
        return;
    const std::string name = mOutputMidiManager.GetCurrentControllerName();
    std::uint32_t id = 0;
    if (!GetReservedParamId(other::kMidiController, id, 0))
        return;
    const std::vector<std::string>& items = GetDescriptor(id).mItems;
    float value = 0.0f;
    if (!name.empty())
    {
        const auto it = std::find(items.begin(), items.end(), name);
        // A controller missing from the list has no position to store, so the parameter keeps its
        // value.
        if (it == items.end())
            return;
        value = PositionValue(static_cast<std::uint32_t>(it - items.begin()), items.size());
    }
    // The controller is already selected at this point, so this brings the parameter in line with
    // it. The reason kStoreDirect stops RunCommandRow from reporting the choice back to the host.
    PostToGuiThread(kSetValue, ChangeReason::kStoreDirect, id, ParamValue(value));
}

} // namespace WrapperLib
} // namespace Corvane
