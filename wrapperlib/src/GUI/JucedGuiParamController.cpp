/*
 * Connects a GUI element with the parameter manager in two directions. Outward, a write stores its
 * value through the base class, then Notify tells the manager and the listener. Inward, a changed
 * parameter calls OnParamChanged, which refreshes the assignment marks, copies a macro's value to
 * the element's parameters and finally hands the change to the base class. Names, items and flags
 * come from the descriptor, while the current value is read from the parameter at each call. The
 * constructor registers on the assignment parameters that feed the marks, and mFollowedIds carries
 * those registrations to the destructor.
 */
#include "wrapperlib/src/GUI/JucedGuiParamController.h"

#include "basictools/NumberText.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/MidiAssignable.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Midi/IMidiAssignmentManager.h"
#include "jucecorvanelib/src/Midi/MidiAssignmentChangedInfo.h"
#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/ChangeReason.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/Params/ParamMappingMgr.h"
#include "wrapperlib/src/Params/ParamValue.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"
#include "wrapperlib/src/Params/WrapperLog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace Corvane::WrapperLib {

namespace {

constexpr const char* kCategory = "gui";
constexpr std::uint32_t kAssignmentRecordSize = JuceCorvaneLib::MidiAssignmentChangedInfo::kByteSize;

// Mapping and macro assignment follow the parameters a mapping may drive.
// An item that is a number alone ("3200"), which reads with the parameter's unit.
bool IsBareNumber(const std::string& inText)
{
    // In an empty text start and end coincide, so the comparison below would hold without any
    // number having been read.
    if (inText.empty())
        return false;
    char* end = nullptr;
    numbertext::ReadDouble(inText.c_str(), &end);
    // The number has to reach the end of the text: "3200" passes, "3200 Hz" does not.
    return end == inText.c_str() + inText.size();
}

// Decides in the constructor whether the three reserved mapping and macro parameters are followed.
bool FollowsMapping(const ParamDescriptor& inDescriptor)
{
    return inDescriptor.mMappable || inDescriptor.IsAutomatable();
}

// Wider than FollowsMapping: a parameter that can only be MIDI-assigned still needs the selection
// to draw its mark.
bool FollowsMidiSelection(const ParamDescriptor& inDescriptor)
{
    return inDescriptor.mMidiAssignable || FollowsMapping(inDescriptor);
}

// "0.25" -> 0.25; false for a text that is not wholly a number.
bool ParseSeconds(const std::string& inText, float& outValue)
{
    const char* begin = inText.c_str();
    char* end = nullptr;
    const float value = numbertext::ReadFloat(begin, &end);
    if (end == begin)
        return false;
    // Trailing blanks are tolerated, so "0.25 " passes, while "0.25 s" stops at the "s" and fails
    // below.
    while (*end == ' ')
        ++end;
    if (*end != '\0' || !std::isfinite(value))
        return false;
    // Written only on success; a caller's value survives a text that is refused.
    outValue = value;
    return true;
}

} // namespace

// Keeps the address of inDescriptor, not a copy. The listener may be null, and the methods that
// use it directly check for that; the owner is only passed on to the manager.
JucedGuiParamController::JucedGuiParamController(IParamManager& inManager, std::uint32_t inParamId,
                                                 JuceCorvaneLib::DeclarativeUI::SmartComponent* inOwner,
                                                 JuceCorvaneLib::DeclarativeUI::IViewControlled* inListener,
                                                 const ParamDescriptor& inDescriptor, ParamMappingMgr& inMappingMgr)
    : GuiParamController(inManager, inParamId, 0),
      mOwnParamId(inParamId),
      mListener(inListener),
      mDescriptor(&inDescriptor),
      mMappingMgr(inMappingMgr),
      mOwner(inOwner)
{
    std::vector<std::uint32_t> followed;
    if (FollowsMidiSelection(inDescriptor))
        followed.push_back(kSelectedForMidiCCId);
    if (inDescriptor.mMidiAssignable)
    {
        followed.push_back(kMidiAssignmentChangedId);
        followed.push_back(kMidiAssignId);
    }
    // Registered one by one, so that a failure leaves only what this object took (the
    // destructor does not run when the constructor throws).
    try
    {
        for (std::uint32_t id : followed)
        {
            // The id is noted after AddListener has returned, so a registration that threw is not
            // in the list the clean-up walks through.
            mManager.GetParamInterface(id).AddListener(this);
            mFollowedIds.push_back(id);
        }
        // These parameters are found by position and may be absent, in which case they are
        // skipped. Their real id is what gets stored, because removal looks parameters up by id.
        if (FollowsMapping(inDescriptor))
            for (std::uint32_t index : {kMapAssignModeOnIndex, kMacroAssignIndexIndex, kCurrentMapAssignTargetIndex})
                if (BaseParameter* parameter = Reserved(index))
                {
                    parameter->AddListener(this);
                    mFollowedIds.push_back(parameter->GetId());
                }
    }
    catch (...)
    {
        for (std::uint32_t id : mFollowedIds)
            mManager.GetParamInterface(id).RemoveListener(this);
        throw;
    }
}

JucedGuiParamController::~JucedGuiParamController()
{
    // Each removal has its own try block: one failure must not keep the remaining registrations
    // alive, and an exception that left a destructor would end the program.
    for (std::uint32_t id : mFollowedIds)
    {
        try
        {
            mManager.GetParamInterface(id).RemoveListener(this);
        }
        catch (const std::exception& e)
        {
            wlog::Log(kCategory, kLogError, "JucedGuiParamController: ", e.what());
        }
        catch (...)
        {
        }
    }
}

void JucedGuiParamController::SetParamId(std::uint32_t inNewId, const ParamDescriptor& inDescriptor)
{
    // Id and descriptor change before the base class moves its registration, so anything that call
    // sets off already sees the new pair. The followed assignment parameters were chosen from the
    // first descriptor and are not chosen again here.
    mOwnParamId = inNewId;
    mDescriptor = &inDescriptor;
    GuiParamController::SetParamId(inNewId);
}

BaseParameter& JucedGuiParamController::Parameter()
{
    return mManager.GetParamInterface(mParamId);
}

BaseParameter* JucedGuiParamController::Reserved(std::uint32_t inIndex)
{
    return mManager.GetInternalParamInterfaceByIndex(inIndex);
}

// A missing parameter, a value that is no float and 0.0 all count as off, so the result of
// Reserved can be passed in unchecked.
bool JucedGuiParamController::IsOn(BaseParameter* inParameter)
{
    return inParameter != nullptr && inParameter->GetValue().IsFloat() && inParameter->GetValue().GetFloat() > 0.0f;
}

// ---- reads

float JucedGuiParamController::GetValue()
{
    return Parameter().GetValue().GetFloat();
}

std::pair<const void*, std::uint32_t> JucedGuiParamController::GetData()
{
    const void* bytes = nullptr;
    std::uint32_t size = 0;
    Parameter().GetValue().CopyData(bytes, size);
    return {bytes, size};
}

std::string JucedGuiParamController::GetDataAsString()
{
    const auto [bytes, size] = GetData();
    // Guards the string construction below, which must not start from a null pointer.
    if (bytes == nullptr || size == 0)
        return {};
    const char* text = static_cast<const char*>(bytes);
    // The text ends at the first zero byte, or after size bytes when there is none, so data
    // without a terminator is not read past its end.
    return std::string(text, std::find(text, text + size, '\0'));
}

bool JucedGuiParamController::IsDefined()
{
    return !mDescriptor->mName.empty();
}

bool JucedGuiParamController::IsDiscrete()
{
    return mDescriptor->mIsDiscrete;
}

int JucedGuiParamController::GetNbDiscreteValues()
{
    return static_cast<int>(mDescriptor->mItems.size());
}

// Splits the range 0 to 1 into equal parts, one per item. With 4 items, 0.5 scales to 2.0 and
// gives index 2; 1.0 scales to 4.0 and is held at 3. Without items the result is 0, which is then
// no valid index.
int JucedGuiParamController::GetDiscreteIndex()
{
    const int count = GetNbDiscreteValues();
    if (count < 1)
        return 0;
    const float scaled = GetValue() * static_cast<float>(count);
    // A value beyond the int range (or NaN) from a malformed preset lands on an end item.
    if (!(scaled >= 0.0f))
        return 0;
    if (scaled >= static_cast<float>(count))
        return count - 1;
    return std::min(count - 1, static_cast<int>(scaled));
}

bool JucedGuiParamController::IsResetable()
{
    return mDescriptor->mResetable;
}

float JucedGuiParamController::GetDefaultValue()
{
    return Parameter().GetDefaultValue();
}

// The cast keeps the low eight bits of the processor id: 261 becomes 5.
std::uint8_t JucedGuiParamController::GetOptionFlag()
{
    // Widgets waiting for the processor tell their requests apart by it.
    return static_cast<std::uint8_t>(GetProcessorParamId());
}

std::uint32_t JucedGuiParamController::GetProcessorParamId()
{
    return static_cast<std::uint32_t>(mDescriptor->mProcessorParamId);
}

const std::string& JucedGuiParamController::GetName()
{
    return mDescriptor->mName;
}

// Asks the parameter itself, whereas GetName returns the name in the descriptor.
std::string JucedGuiParamController::GetCurrentName()
{
    return Parameter().GetName();
}

std::string JucedGuiParamController::GetValueText()
{
    const int count = GetNbDiscreteValues();
    const int index = GetDiscreteIndex();
    // True only when there are items: without them both numbers are 0 and the text comes from the
    // listener instead.
    if (index < count)
    {
        const std::string& item = mDescriptor->mItems[static_cast<std::size_t>(index)];
        // With the unit "Hz" the item "3200" reads "3200 Hz", while an item such as "Off" stays as
        // it is.
        return IsBareNumber(item) && !GetUnitText().empty() ? item + " " + GetUnitText() : item;
    }
    if (mListener == nullptr)
        return {};
    const std::string text = mListener->GetParamValueAsString(mOwnParamId);
    if (mDescriptor->mUnit != kUnitSMs)
        return text + " " + GetUnitText();
    float seconds = 0.0f;
    // A text that cannot be read as seconds is still shown, unchanged and without a unit.
    if (!ParseSeconds(text, seconds))
    {
        wlog::Log(kCategory, kLogWarning, "GetValueText: \"", text, "\" is no time in seconds for parameter ",
                  mDescriptor->mName);
        return text;
    }
    // From one second up the value stays in seconds; below that it is multiplied by 1000, so 0.25
    // is shown as 250 ms.
    if (seconds >= 1.0f)
        return numbertext::FixedText(seconds, 3) + " s";
    return numbertext::FixedText(seconds * 1000.0f, 0) + " ms";
}

const std::string& JucedGuiParamController::GetUnitText()
{
    // The function returns a reference, so the empty text has to be static to outlive the call.
    static const std::string kNoUnitText;
    return mDescriptor->mUnit == kUnitNoUnit ? kNoUnitText : mDescriptor->mUnitName;
}

std::vector<std::string> JucedGuiParamController::GetItemNames()
{
    return mDescriptor->mItems;
}

std::string JucedGuiParamController::GetAuxiliaryName()
{
    return mDescriptor->mDisplayName;
}

const MappingTools::Mapping& JucedGuiParamController::GetMapping()
{
    return mDescriptor->mMapping;
}

bool JucedGuiParamController::IsMidiAssignable()
{
    return mDescriptor->mMidiAssignable;
}

bool JucedGuiParamController::IsMappable()
{
    return mDescriptor->mMappable;
}

bool JucedGuiParamController::IsAutomatable()
{
    return mDescriptor->IsAutomatable();
}

bool JucedGuiParamController::SetsPresetModified()
{
    // The flag is negative: a parameter without it does mark the preset as modified.
    return !mDescriptor->HasFlag(ParamFlags::kNotSetModified);
}

bool JucedGuiParamController::IsData()
{
    return mDescriptor->mData.IsData();
}

// ---- writes

bool JucedGuiParamController::BeginEdit()
{
    GuiParamController::BeginEdit();
    mManager.NotifyViewBeginEdit(mParamId, mOwner);
    return true;
}

bool JucedGuiParamController::EndEdit()
{
    GuiParamController::EndEdit();
    mManager.NotifyViewEndEdit(mParamId, mOwner);
    return true;
}

void JucedGuiParamController::Notify(bool inNotify)
{
    // Comes after the value is stored, so whoever is told here and reads back finds the new value.
    // The listener gets its own id, separately from the manager's notification.
    if (!inNotify)
        return;
    mManager.NotifyViewParamChanged(mParamId, mOwner);
    if (mListener != nullptr)
        mListener->ParameterChanged(mOwnParamId);
}

void JucedGuiParamController::SetValue(bool inNotify, float inValue)
{
    wlog::Log(kCategory, kLogInfo, "Gui change to ", inValue, " - update value for parameter ", mDescriptor->mName,
              " id:", mOwnParamId);
    GuiParamController::SetValue(ParamValue(inValue));
    Notify(inNotify);
}

void JucedGuiParamController::SetData(const std::pair<const void*, std::uint64_t>& inData, bool inNotify)
{
    ParamValue value;
    value.SetData(inData.first, inData.second);
    GuiParamController::SetValue(value);
    Notify(inNotify);
}

bool JucedGuiParamController::SelectForAssignment(bool inUnassign)
{
    // An element with a macro parameter (an id of 0 or more) offers that one for assignment
    // instead of its own.
    const std::int64_t macro = mListener != nullptr ? mListener->GetMacroParamId() : -1;
    const std::uint32_t id = macro >= 0 ? static_cast<std::uint32_t>(macro) : mOwnParamId;
    // The selection is recorded whatever mode is on; the result only says whether an assign mode
    // that matters to this parameter is active.
    mManager.SetLastSelectedParameterId(id, inUnassign, mOwner);
    if (JuceCorvaneLib::IMidiAssignmentManager* midi = mManager.GetMidiAssignmentManager())
        if (midi->IsMidiAssignModeOn())
            return true;
    // Map and macro assignment count only for mappable parameters, whereas the MIDI mode above
    // counts for each one.
    if (!mDescriptor->mMappable)
        return false;
    return IsOn(Reserved(kMapAssignModeOnIndex)) || IsOn(Reserved(kMacroAssignIndexIndex));
}

// ---- changes

void JucedGuiParamController::OnValueChanged(const ParamValue& /*inValue*/)
{
    if (mListener != nullptr)
        mListener->ParameterChanged(mOwnParamId);
}

void JucedGuiParamController::OnValueNotified(const ParamValue& inValue)
{
    // Feedback is a float, so data values are not passed on.
    if (mListener != nullptr && inValue.IsFloat())
        mListener->OnFeedbackValue(mOwnParamId, inValue.GetFloat());
}

void JucedGuiParamController::OnParamChanged(std::uint32_t inParamId, const ParamValue& inValue,
                                             std::uint32_t inReason)
{
    // Called by the parameter for every listener in turn: nothing may escape into its loop, and a
    // failing step does not keep the element from the change itself.
    auto guarded = [&](const char* inStep, auto&& inCall) {
        try
        {
            inCall();
        }
        catch (const std::exception& e)
        {
            wlog::Log(kCategory, kLogError, inStep, " ", inParamId, " for parameter ", mOwnParamId, ": ", e.what());
        }
        catch (...)
        {
            wlog::Log(kCategory, kLogError, inStep, " ", inParamId, " for parameter ", mOwnParamId,
                      ": unknown exception");
        }
    };
    // inParamId may be the bound parameter or a followed assignment parameter; UpdateAssignMarks
    // tells them apart. It uses mListener unchecked and relies on this test.
    if (mListener != nullptr && inReason != ChangeReason::kNotifyOnly)
        guarded("assignment marks", [&] { UpdateAssignMarks(inParamId, inValue); });
    // Only a change that came from a MIDI controller is spread. The copies are written with
    // kController as their reason, not the one tested here.
    if (inReason == ChangeReason::kMidiController)
        guarded("macro copy", [&] { CopyMacroValue(inParamId, inValue); });
    guarded("OnParamChanged", [&] { GuiParamController::OnParamChanged(inParamId, inValue, inReason); });
}

void JucedGuiParamController::UpdateAssignMarks(std::uint32_t inChangedId, const ParamValue& inValue)
{
    bool hasTarget = false;
    std::uint32_t target = ParamMappingMgr::kNone;
    // For parameters that are not mappable hasTarget stays false, and the target must not be used
    // then.
    if (mDescriptor->mMappable)
        if (const auto found = mMappingMgr.GetMappingTarget(mOwnParamId))
        {
            hasTarget = true;
            target = *found;
        }

    JuceCorvaneLib::MidiAssignable* marks = mListener->GetMidiAssignable(mOwnParamId);
    if (marks == nullptr)
        return;
    // A value that is no float counts as 0, which reads as "off" for the mode parameters.
    const float value = inValue.IsFloat() ? inValue.GetFloat() : 0.0f;

    // Handled before the float cases because this parameter carries a data record, not a number.
    if (inChangedId == kMidiAssignmentChangedId)
    {
        OnAssignmentRecord(inValue, hasTarget, target);
        return;
    }
    BaseParameter* mapAssign = Reserved(kMapAssignModeOnIndex);
    BaseParameter* macroAssign = Reserved(kMacroAssignIndexIndex);
    if (inChangedId == kSelectedForMidiCCId)
    {
        const auto selected = static_cast<std::int64_t>(value);
        // While mapping or macro assignment is on, an element is marked through its mapping
        // target. With own id 40 and target 90, a selection of 90 marks it and one of 40 does not.
        // If the target is not open, the current source must also be 40. Outside these modes the
        // element's own id decides.
        if (IsOn(mapAssign) || IsOn(macroAssign))
        {
            bool allowed = true;
            // A target that is itself a source is picked only through its own source.
            if (hasTarget && !mMappingMgr.IsTargetOpen(mOwnParamId))
                allowed = mMappingMgr.GetCurrentSource() == static_cast<std::int32_t>(mOwnParamId);
            marks->SetSelectedForAssign(hasTarget && selected == static_cast<std::int64_t>(target) && allowed);
            // A selection of -1 means that nothing is selected.
            marks->SetHasAssignSelection(selected != -1);
        }
        else
            marks->SetSelectedForAssign(selected == static_cast<std::int64_t>(mOwnParamId));
        return;
    }
    if (inChangedId == kMidiAssignId)
    {
        marks->SetMidiAssignMode(value > 0.0f);
        return;
    }
    // The reserved parameters may be absent and their ids are known only at run time, hence the
    // null checks. A change that matches none of the three, such as an ordinary one of the bound
    // parameter, leaves the marks alone.
    BaseParameter* assignTarget = Reserved(kCurrentMapAssignTargetIndex);
    if (assignTarget != nullptr && inChangedId == assignTarget->GetId())
        marks->SetMapAssignTarget(static_cast<std::int64_t>(value) == static_cast<std::int64_t>(mOwnParamId));
    else if (mapAssign != nullptr && inChangedId == mapAssign->GetId())
        marks->SetMapAssignMode(value > 0.0f && !(hasTarget && mMappingMgr.IsTargetMacro(mOwnParamId)));
    else if (macroAssign != nullptr && inChangedId == macroAssign->GetId())
        marks->SetMacroAssignMode(value > 0.0f);
}

void JucedGuiParamController::OnAssignmentRecord(const ParamValue& inValue, bool inHasTarget, std::uint32_t inTarget)
{
    const void* bytes = nullptr;
    std::uint32_t size = 0;
    inValue.CopyData(bytes, size);
    // A record of another size is not read: it stands for a change of everything.
    std::uint32_t assigned = kInvalidParamId;
    if (bytes == nullptr || size != kAssignmentRecordSize)
        wlog::Log(kCategory, kLogError, "ParamIdMidiAssignmentChanged data value size is wrong for param :",
                  kMidiAssignmentChangedId, ", is ", size, " should be :", kAssignmentRecordSize);
    else
        std::memcpy(&assigned, bytes, sizeof(assigned));
    // An unreadable record and one that holds kInvalidParamId both become the own id, so they pass
    // the test below and refresh the element.
    if (assigned == kInvalidParamId)
        assigned = mOwnParamId;
    const std::int64_t macro = mListener->GetMacroParamId();
    // Three ids concern this element: its own, its macro parameter and its mapping target. With
    // own id 40, target 90 and no macro, a record for 90 goes on and one for 55 ends here.
    if (assigned != mOwnParamId && !(macro >= 0 && assigned == static_cast<std::uint32_t>(macro)) &&
        !(inHasTarget && assigned == inTarget))
        return;
    if (JuceCorvaneLib::MidiAssignable* marks = mListener->GetMidiAssignable(mOwnParamId))
        marks->UpdateLabel(assigned);
    mListener->OnFeedbackValue(mOwnParamId, -1.0f);
}

void JucedGuiParamController::CopyMacroValue(std::uint32_t inChangedId, const ParamValue& inValue)
{
    if (mListener == nullptr)
        return;
    const std::int64_t macro = mListener->GetMacroParamId();
    // The sign is tested first, because a negative id cast to unsigned would turn into a large id
    // that could be compared by mistake.
    if (macro < 0 || static_cast<std::uint32_t>(macro) != inChangedId)
        return;
    // Writes the macro's value unchanged to each enabled parameter of the element; disabled ones
    // keep theirs. The writes go through the manager's SetParamFromX, not through this object's
    // SetValue, so Notify is not involved.
    for (std::size_t index = 0; index < mListener->GetNbParams(); ++index)
        if (mListener->IsParamEnabled(index))
            mManager.SetParamFromX(ChangeReason::kController,
                                   mListener->GetParamIdFromIdx(static_cast<int>(index)), ParamValue(inValue));
}

} // namespace Corvane::WrapperLib
