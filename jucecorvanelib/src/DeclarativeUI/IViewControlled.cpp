/*
 * Binds a view element to one or more plug-in parameters and passes reads, writes and change
 * notices between them. The constructor has the generator make one controller per id and, when
 * there is an owner, registers its signals and a slot that switches parameter. Most calls that
 * take an id go through GetParameterController, where a selected record takes precedence over the
 * id passed. The bulk setters and the re-binding methods walk mRecords directly instead.
 * Selecting, enabling or re-binding a record ends in ParameterChanged, so the view redraws from
 * the state just stored.
 */
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include "basictools/CException.h"
#include "basictools/NumberText.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <algorithm>
#include <set>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

namespace {

constexpr const char* kLocation = "IViewControlled";

} // namespace

IViewControlled::IViewControlled(IParameterControllerGenerator* inGenerator,
                                 const std::vector<std::uint32_t>& inParamIds, SmartComponent* inOwner)
    : mGenerator(inGenerator), mOwner(inOwner)
{
    // Checked before Init, which dereferences the generator for the first id.
    if (!mGenerator)
        throw CException("Init failed, ParameterController Generator is null for component " + OwnerName(), kLocation,
                         __LINE__);
    if (inParamIds.empty())
        throw CException("Init failed, no param id defined for component" + OwnerName(), kLocation, __LINE__);
    // Runs after both checks, so a constructed object starts with at least one record.
    Init(inParamIds);
    if (mOwner)
    {
        // Without an owner the three signal pointers stay null, and EmitValueChanged skips them.
        mValueChanged = mOwner->RegisterSignal<void(double)>("ParameterValueChanged");
        mValueChangedWithParamId = mOwner->RegisterSignal<void(int, float)>("ParameterValueChangedWithParamId");
        mDiscreteValueChanged = mOwner->RegisterSignal<void(int)>("DiscreteParameterValueChanged");
        mOwner->RegisterSlot<void(int)>("SwitchParam", [this](int inIndex) {
            // A negative index is dropped silently, because the cast to size_t would turn it into
            // a huge number. An index past the end is passed on, and SelectParamIndex logs and
            // ignores it.
            if (inIndex >= 0)
                SelectParamIndex(static_cast<std::size_t>(inIndex));
        });
    }
}

IViewControlled::IViewControlled(IParameterControllerGenerator* inGenerator, std::uint32_t inParamId,
                                 SmartComponent* inOwner)
    : IViewControlled(inGenerator, std::vector<std::uint32_t>{inParamId}, inOwner)
{
}

IViewControlled::~IViewControlled() = default;

std::string IViewControlled::OwnerName() const
{
    return mOwner ? mOwner->getName().toStdString() : std::string();
}

void IViewControlled::Init(const std::vector<std::uint32_t>& inParamIds)
{
    // The order of the ids becomes the order of the records. A repeated id gets a record of its
    // own each time, and searches by id then find the first one.
    for (std::uint32_t id : inParamIds)
    {
        SParamRecord record;
        record.mParamId = id;
        // The record owns the controller from here on. A null result is stored as it is and shows
        // up later as the exception in GetParameterController.
        record.mController.reset(mGenerator->CreateParameterController(id, mOwner, this));
        mRecords.push_back(std::move(record));
    }
}

// The current record wins even when another one holds the id. With ids 10 and 20 and index 1
// current, asking for 10 gives 1. With no current record, 20 gives 1 and an unknown 30 gives 0.
// The result is 0 for an empty list too, so callers must check the size before they index.
std::size_t IViewControlled::RecordIndexFor(std::uint32_t inParamId) const
{
    if (mCurrentIndex >= 0)
    {
        if (static_cast<std::size_t>(mCurrentIndex) < mRecords.size())
            return static_cast<std::size_t>(mCurrentIndex);
        // Out of range: logged and treated as no current record.
        CLog::getInstance()->buildLog("gui", kLogError, "Cannot find index ", mCurrentIndex,
                                      " on the parameter controller list (size:", mRecords.size(), ")");
    }
    for (std::size_t i = 0; i < mRecords.size(); ++i)
        if (mRecords[i].mParamId == inParamId)
            return i;
    return 0;
}

IParameterController* IViewControlled::GetParameterController(std::uint32_t inParamId)
{
    const std::size_t index = RecordIndexFor(inParamId);
    // The size test catches an empty list, for which RecordIndexFor still answers 0.
    if (index >= mRecords.size() || !mRecords[index].mController)
        throw CException("An IViewControlled does not have its IParameterController param_id " +
                             std::to_string(inParamId),
                         kLocation, __LINE__);
    return mRecords[index].mController.get();
}

std::uint32_t IViewControlled::GetParamIdFromIdx(int inIndex) const
{
    // The sign is tested first, since the cast is only meaningful for an index of zero or more.
    if (inIndex < 0 || static_cast<std::size_t>(inIndex) >= mRecords.size())
    {
        CLog::getInstance()->buildLog("gui", kLogError, "Cannot find index ", inIndex,
                                      " on the parameter controller list (size:", mRecords.size(), ")");
        return kNoParamId;
    }
    return mRecords[static_cast<std::size_t>(inIndex)].mParamId;
}

// Searches by id alone and ignores the current record, unlike RecordIndexFor. Returns the first
// match, or -1 after logging.
int IViewControlled::GetParamIdxFromId(std::uint32_t inParamId) const
{
    for (std::size_t i = 0; i < mRecords.size(); ++i)
        if (mRecords[i].mParamId == inParamId)
            return static_cast<int>(i);
    CLog::getInstance()->buildLog("gui", kLogError, "Cannot find param id ", inParamId,
                                  " on the parameter controller list (size:", mRecords.size(), ")");
    return -1;
}

std::string IViewControlled::GetParamValueAsString(std::uint32_t inParamId)
{
    return numbertext::Printed("%g", static_cast<double>(GetParameterController(inParamId)->GetValue()));
}

std::string IViewControlled::GetDisplayName(int inIndex)
{
    // A fixed tooltip name overrides the parameter's name for every index.
    if (!mTooltipParamName.empty())
        return mTooltipParamName;
    // kNoParamId serves as a lookup key that is not meant to match a record, so RecordIndexFor
    // gives the current record or the first. With no records the id stays kNoParamId and
    // GetParamShortName throws.
    const std::uint32_t id = inIndex < 0 ? (mRecords.empty() ? kNoParamId : mRecords[RecordIndexFor(kNoParamId)].mParamId)
                                         : GetParamIdFromIdx(inIndex);
    return GetParamShortName(id);
}

// Builds "name: value" for the current or first record. Throws when there are no records, because
// the value lookup finds no controller.
std::string IViewControlled::GetTooltipText()
{
    const std::uint32_t id = mRecords.empty() ? kNoParamId : mRecords[RecordIndexFor(kNoParamId)].mParamId;
    return GetDisplayName(-1) + ": " + GetParamValueText(id);
}

std::string IViewControlled::GetParamName(std::uint32_t inParamId)
{
    return GetParameterController(inParamId)->GetName();
}

// The value lands on the controller that GetParameterController picks, so once a record is
// selected it receives the write whatever id is passed.
void IViewControlled::SetValue(std::uint32_t inParamId, bool inNotify, float inValue)
{
    GetParameterController(inParamId)->SetValue(inNotify, inValue);
}

// Writes straight to each enabled record without the id lookup. After SelectParamIndex only the
// selected one is enabled, so only that one is written.
void IViewControlled::SetAllValues(bool inNotify, float inValue)
{
    for (SParamRecord& record : mRecords)
        if (record.mEnabled && record.mController)
            record.mController->SetValue(inNotify, inValue);
}

void IViewControlled::SetData(std::uint32_t inParamId, const std::pair<const void*, std::uint64_t>& inData,
                              bool inNotify)
{
    GetParameterController(inParamId)->SetData(inData, inNotify);
}

void IViewControlled::SetAllData(const std::pair<const void*, std::uint64_t>& inData, bool inNotify)
{
    for (SParamRecord& record : mRecords)
        if (record.mEnabled && record.mController)
            record.mController->SetData(inData, inNotify);
}

// Covers disabled records as well, unlike SetAllValues. Only records without a controller are
// skipped.
void IViewControlled::ResetAllAndSet(bool inNotify)
{
    for (SParamRecord& record : mRecords)
    {
        if (!record.mController)
            continue;
        record.mController->BeginEdit();
        record.mController->SetValue(inNotify, record.mController->GetDefaultValue());
        record.mController->EndEdit();
    }
}

float IViewControlled::GetParamDefaultValue(std::uint32_t inParamId)
{
    return GetParameterController(inParamId)->GetDefaultValue();
}

float IViewControlled::GetParamDefaultValue()
{
    return GetParamDefaultValue(mRecords.empty() ? kNoParamId : mRecords[RecordIndexFor(kNoParamId)].mParamId);
}

std::string IViewControlled::GetParamShortName(std::uint32_t inParamId)
{
    // The name the user reads ("Ch.1: Input Gain"), not the description's key.
    return GetParameterController(inParamId)->GetCurrentName();
}

std::string IViewControlled::GetParamValueText(std::uint32_t inParamId)
{
    return GetParameterController(inParamId)->GetValueText();
}

int IViewControlled::GetParamNbDiscreteValues(std::uint32_t inParamId)
{
    return GetParameterController(inParamId)->GetNbDiscreteValues();
}

bool IViewControlled::IsParamDiscrete(std::uint32_t inParamId)
{
    return GetParameterController(inParamId)->IsDiscrete();
}

std::uint8_t IViewControlled::GetParamOptionFlag(std::uint32_t inParamId)
{
    return GetParameterController(inParamId)->GetOptionFlag();
}

bool IViewControlled::IsParamEnabled(std::size_t inIndex) const
{
    return inIndex < mRecords.size() && mRecords[inIndex].mEnabled;
}

// While no record is current this only stores the flag. Otherwise the current index moves to the
// first enabled record: with index 2 current, enabling record 0 makes 0 current.
void IViewControlled::SetParamEnabled(std::size_t inIndex, bool inEnabled)
{
    if (inIndex >= mRecords.size())
        return;
    mRecords[inIndex].mEnabled = inEnabled;
    if (mCurrentIndex < 0)
        return;
    // The current record follows the first enabled one.
    const auto firstEnabled =
        std::find_if(mRecords.begin(), mRecords.end(), [](const SParamRecord& inRecord) { return inRecord.mEnabled; });
    // When the last enabled record is switched off, the current index becomes -1 and no change
    // hook runs.
    mCurrentIndex = firstEnabled == mRecords.end() ? -1 : static_cast<int>(firstEnabled - mRecords.begin());
    if (mCurrentIndex >= 0)
        ParameterChanged(mRecords[static_cast<std::size_t>(mCurrentIndex)].mParamId);
}

void IViewControlled::SelectParamIndex(std::size_t inIndex)
{
    if (inIndex >= mRecords.size())
    {
        CLog::getInstance()->buildLog("gui", kLogError, "Cannot find index ", inIndex,
                                      " on the parameter controller list (size:", mRecords.size(), ")");
        return;
    }
    // Flags and index are both updated before the hook, so a view that reads back through
    // GetParameterController already gets the new record.
    for (std::size_t i = 0; i < mRecords.size(); ++i)
        mRecords[i].mEnabled = i == inIndex;
    mCurrentIndex = static_cast<int>(inIndex);
    ParameterChanged(mRecords[inIndex].mParamId);
}

void IViewControlled::CheckParamIsDiscrete(std::uint32_t inParamId)
{
    IParameterController* controller = GetParameterController(inParamId);
    // Both conditions must hold: a parameter flagged discrete but with no values is refused too.
    if (controller->IsDiscrete() && controller->GetNbDiscreteValues() > 0)
        return;
    throw CException("IViewControlled - The parameter " + controller->GetName() + "(attached to " +
                         (mOwner ? OwnerName() : std::string("None")) +
                         ") should be discrete but isn't, maybe you forgot to assign an item list for this parameter.",
                     kLocation, __LINE__);
}

void IViewControlled::CheckParamDiscreteValues(std::uint32_t inParamId, int inExpected)
{
    // Throws first for a parameter that is not discrete, so the count below is compared only for a
    // usable item list. A component with 3 positions bound to a parameter with 4 items then fails
    // with both numbers in the message.
    CheckParamIsDiscrete(inParamId);
    IParameterController* controller = GetParameterController(inParamId);
    const int count = controller->GetNbDiscreteValues();
    if (count == inExpected)
        return;
    throw CException("IViewControlled - The parameter " + controller->GetName() + "(attached to " +
                         (mOwner ? OwnerName() : std::string("None")) + ") have " + std::to_string(count) +
                         " discrete values but this not match to the component nb values (" +
                         std::to_string(inExpected) + ")",
                     kLocation, __LINE__);
}

void IViewControlled::ReplaceParamId(std::size_t inIndex, std::uint32_t inParamId)
{
    if (inIndex < mRecords.size())
    {
        SParamRecord& record = mRecords[inIndex];
        record.mParamId = inParamId;
        // The controller object stays the same and only its binding moves, so pointers to it
        // remain valid. CreateLabel comes afterwards and so gets the controller already re-bound.
        if (record.mController)
            mGenerator->RebindParameterController(record.mController.get(), inParamId);
        record.mMidiAssignable->CreateLabel(record.mController.get());
    }
    OnParamIdChanged(inIndex, inParamId);
    ParameterChanged(inParamId);
}

void IViewControlled::ForEachParamId(const std::function<std::int32_t(std::size_t)>& inShiftOf)
{
    // Tested up front so that an empty function throws even when there are no records to call it
    // for.
    if (!inShiftOf)
        throw std::bad_function_call();
    // All records get their new ids before the first hook runs, so no hook sees a mix of old and
    // new ids. A negative shift works through wrapping: id 5 with shift -2 becomes 3.
    for (std::size_t i = 0; i < mRecords.size(); ++i)
    {
        SParamRecord& record = mRecords[i];
        // Unsigned arithmetic: a shift past either end wraps around.
        record.mParamId += static_cast<std::uint32_t>(inShiftOf(i));
        if (record.mController)
            mGenerator->RebindParameterController(record.mController.get(), record.mParamId);
        record.mMidiAssignable->CreateLabel(record.mController.get());
    }
    for (std::size_t i = 0; i < mRecords.size(); ++i)
        OnParamIdChanged(i, mRecords[i].mParamId);
    // The set removes repeats: ids 10 and 11 shifted by 5 and 4 both become 15, which gives two
    // OnParamIdChanged calls but one ParameterChanged. It is also a copy, so the last loop does
    // not walk mRecords while hooks run.
    std::set<std::uint32_t> ids;
    for (const SParamRecord& record : mRecords)
        ids.insert(record.mParamId);
    for (std::uint32_t id : ids)
        ParameterChanged(id);
}

void IViewControlled::ReplaceParamIdOfAll(std::int32_t inShift)
{
    ForEachParamId([inShift](std::size_t) { return inShift; });
}

void IViewControlled::ReInit(const std::vector<std::uint32_t>& inParamIds)
{
    // With nothing to preserve, the records are just added and none becomes current.
    if (mRecords.empty())
    {
        Init(inParamIds);
        return;
    }
    // The id to return to is read before the records go: the current one, else the first.
    const std::uint32_t defaultId =
        mCurrentIndex >= 0 && static_cast<std::size_t>(mCurrentIndex) < mRecords.size()
            ? mRecords[static_cast<std::size_t>(mCurrentIndex)].mParamId
            : mRecords.front().mParamId;
    // Destroys the old controllers and MIDI parts, so pointers obtained from them earlier must not
    // be used afterwards.
    mRecords.clear();
    // The old index refers to the old list and would otherwise steer lookups to an unrelated
    // record.
    mCurrentIndex = -1;
    Init(inParamIds);
    const auto found = std::find_if(mRecords.begin(), mRecords.end(),
                                    [defaultId](const SParamRecord& inRecord) { return inRecord.mParamId == defaultId; });
    // When the id is gone, the new records all stay enabled, none is current and no change hook
    // runs.
    if (found == mRecords.end())
    {
        CLog::getInstance()->buildLog("gui", kLogError, "Default Parameter (", defaultId, ") not found");
        return;
    }
    // Selects by id, not by position: ids 10 and 20 with 20 current, replaced by 20 and 30, make
    // index 0 current. This also fires ParameterChanged.
    SelectParamIndex(static_cast<std::size_t>(found - mRecords.begin()));
}

MidiAssignable* IViewControlled::GetMidiAssignable(std::int64_t inParamId)
{
    if (mRecords.empty())
        return nullptr;
    // Here a matching id beats the current record, the reverse of RecordIndexFor. The wider signed
    // type keeps -1 apart from kNoParamId, which is a large positive number in 64 bits.
    if (inParamId >= 0)
        for (SParamRecord& record : mRecords)
            if (record.mParamId == static_cast<std::uint32_t>(inParamId))
                return record.mMidiAssignable.get();
    if (mCurrentIndex >= 0 && static_cast<std::size_t>(mCurrentIndex) < mRecords.size())
        return mRecords[static_cast<std::size_t>(mCurrentIndex)].mMidiAssignable.get();
    return mRecords.front().mMidiAssignable.get();
}

// Reaches only the records that exist now. Those added later by Init or ReInit bring a new MIDI
// part and need this call again.
void IViewControlled::SetMidiLearnCallbacks(IMidiAssignmentManager* inManager, SmartComponent* inOwner)
{
    for (SParamRecord& record : mRecords)
        record.mMidiAssignable->Init(inManager, inOwner, record.mController.get());
}

// Takes ownership and destroys any controller set before. Null leaves the element without a macro.
void IViewControlled::SetMacroParameterController(std::unique_ptr<IParameterController> inController)
{
    mMacroController = std::move(inController);
}

std::int64_t IViewControlled::GetMacroParamId()
{
    // The 64-bit result keeps -1 distinct from every 32-bit id.
    return mMacroController ? static_cast<std::int64_t>(mMacroController->GetParamId()) : -1;
}

void IViewControlled::EmitValueChanged(std::uint32_t inParamId, float inValue)
{
    if (mValueChanged)
        (*mValueChanged)(static_cast<double>(inValue));
    if (mValueChangedWithParamId)
        (*mValueChangedWithParamId)(static_cast<int>(inParamId), inValue);
    // The signal is tested first, so an element without an owner does no controller lookup. The
    // index is read from the controller and not worked out from inValue, so the parameter must
    // already hold the new value.
    if (mDiscreteValueChanged && IsParamDiscrete(inParamId))
        (*mDiscreteValueChanged)(GetParameterController(inParamId)->GetDiscreteIndex());
}

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
