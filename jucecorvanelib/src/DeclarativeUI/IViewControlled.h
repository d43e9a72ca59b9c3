#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucecorvanelib/src/DeclarativeUI/MidiAssignable.h"

#include <boost/signals2/signal.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

class IMidiAssignmentManager;

namespace DeclarativeUI {

class SmartComponent;

// The parameter binding of an element: one record per parameter id (index 0 = the main
// parameter) with its controller and its MIDI-assign part. Every record starts enabled and no
// record is current until one is selected.
//
// Two spellings meet here: the change hook is ParameterChanged, whose default calls
// UpdateViewFromModel (actions override that one); OnFeedbackValue(id, value) calls
// OnFeedbackValue(value) by default. SetValue and SetAllValues take the notify flag before the
// value; the swapped orders do not compile.
class IViewControlled
{
public:
    static constexpr std::uint32_t kNoParamId = 0xFFFFFFFFu;

    IViewControlled(IParameterControllerGenerator* inGenerator, const std::vector<std::uint32_t>& inParamIds,
                    SmartComponent* inOwner);
    IViewControlled(IParameterControllerGenerator* inGenerator, std::uint32_t inParamId, SmartComponent* inOwner);
    virtual ~IViewControlled();
    IViewControlled(const IViewControlled&) = delete;
    IViewControlled& operator=(const IViewControlled&) = delete;

    // Appends records for the ids, as the constructor does.
    void Init(const std::vector<std::uint32_t>& inParamIds);

    // Hooks.
    virtual void ParameterChanged(std::uint32_t inParamId) { UpdateViewFromModel(inParamId); }
    virtual void UpdateViewFromModel(std::uint32_t) {}
    virtual void OnFeedbackValue(std::uint32_t, float inValue) { OnFeedbackValue(inValue); }
    // A display-only value; -1 = none.
    virtual void OnFeedbackValue(float) {}
    virtual std::string GetParamValueAsString(std::uint32_t inParamId);
    virtual void OnParamIdChanged(std::size_t, std::uint32_t) {}
    virtual std::string GetTooltipText();
    // "param-tooltip-name" when set, else the parameter's name; -1 = the current record.
    virtual std::string GetDisplayName(int inIndex = -1);
    virtual std::string GetParamName(std::uint32_t inParamId);

    // The controller of the current record, else of the record holding the id, else of the
    // first; throws when that record has none.
    virtual IParameterController* GetParameterController(std::uint32_t inParamId);
    std::uint32_t GetParamIdFromIdx(int inIndex) const;
    int GetParamIdxFromId(std::uint32_t inParamId) const;
    std::size_t GetNbParams() const { return mRecords.size(); }
    int GetCurrentIndex() const { return mCurrentIndex; }

    virtual void SetValue(std::uint32_t inParamId, bool inNotify, float inValue);
    void SetValue(std::uint32_t, float, bool) = delete;
    virtual void SetAllValues(bool inNotify, float inValue);
    void SetAllValues(float, bool) = delete;
    virtual void SetData(std::uint32_t inParamId, const std::pair<const void*, std::uint64_t>& inData, bool inNotify);
    virtual void SetAllData(const std::pair<const void*, std::uint64_t>& inData, bool inNotify);
    // Each record back to its default, each write inside its own edit gesture.
    virtual void ResetAllAndSet(bool inNotify);

    virtual float GetParamDefaultValue(std::uint32_t inParamId);
    // The current record's.
    float GetParamDefaultValue();
    std::string GetParamShortName(std::uint32_t inParamId);
    std::string GetParamValueText(std::uint32_t inParamId);
    int GetParamNbDiscreteValues(std::uint32_t inParamId);
    bool IsParamDiscrete(std::uint32_t inParamId);
    std::uint8_t GetParamOptionFlag(std::uint32_t inParamId);

    bool IsParamEnabled(std::size_t inIndex) const;
    void SetParamEnabled(std::size_t inIndex, bool inEnabled);
    // Enables only that record and makes it current.
    void SelectParamIndex(std::size_t inIndex);

    void CheckParamIsDiscrete(std::uint32_t inParamId);
    void CheckParamDiscreteValues(std::uint32_t inParamId, int inExpected);

    void ReplaceParamId(std::size_t inIndex, std::uint32_t inParamId);
    // Shifts every id (wrapping), re-binds each record, then OnParamIdChanged for every record
    // and the change hook for every id in ascending order.
    void ReplaceParamIdOfAll(std::int32_t inShift);
    // The same with a shift per record index; an empty function throws std::bad_function_call.
    void ForEachParamId(const std::function<std::int32_t(std::size_t)>& inShiftOf);
    void ReInit(const std::vector<std::uint32_t>& inParamIds);

    // The MIDI part of the record holding the id (-1: the current or first); null without records.
    MidiAssignable* GetMidiAssignable(std::int64_t inParamId = -1);
    void SetMidiLearnCallbacks(IMidiAssignmentManager* inManager, SmartComponent* inOwner);

    void SetMacroParameterController(std::unique_ptr<IParameterController> inController);
    IParameterControllerGenerator* GetGenerator() const { return mGenerator; }
    SmartComponent* GetOwner() const { return mOwner; }
    std::int64_t GetMacroParamId();
    void SetTooltipParamName(const std::string& inName) { mTooltipParamName = inName; }
    void SetShowParamTooltip(bool inShow) { mShowParamTooltip = inShow; }
    bool GetShowParamTooltip() const { return mShowParamTooltip; }

protected:
    struct SParamRecord
    {
        bool mEnabled = true;
        std::unique_ptr<IParameterController> mController;
        std::unique_ptr<MidiAssignable> mMidiAssignable = std::make_unique<MidiAssignable>();
        std::uint32_t mParamId = kNoParamId;
    };

    // The record index that serves an id: the current one, else the holder, else 0.
    std::size_t RecordIndexFor(std::uint32_t inParamId) const;
    void EmitValueChanged(std::uint32_t inParamId, float inValue);
    std::string OwnerName() const;

    IParameterControllerGenerator* mGenerator;
    SmartComponent* mOwner;
    std::unique_ptr<IParameterController> mMacroController;
    std::string mTooltipParamName;
    bool mShowParamTooltip = true;
    std::vector<SParamRecord> mRecords;
    int mCurrentIndex = -1;
    // Registered on (and owned by) the owner's signal registry; null without owner.
    boost::signals2::signal<void(double)>* mValueChanged = nullptr;
    boost::signals2::signal<void(int, float)>* mValueChangedWithParamId = nullptr;
    boost::signals2::signal<void(int)>* mDiscreteValueChanged = nullptr;
};

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
