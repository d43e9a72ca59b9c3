/*
 * Checks the layer that binds a GUI element to a list of parameter ids: construction, lookup of
 * controllers, writes, change hooks, id replacement, discrete checks, texts and MIDI labels. The
 * fixture's parameter table serves as the controller generator, so a write made through an element
 * can be read back from the table, and a change in the table returns to the bound elements as hook
 * calls. Widget logs those hooks as strings, which lets a test compare both their content and
 * their order. The log accumulates, so some tests clear it between steps.
 */
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "tests/support/gui/QuietMidiManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>

namespace {
namespace IViewControlled_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using Corvane::CException;
using testsupport::gui::MinimalShared;
using testsupport::gui::ScopedGuiLog;

// The bool/float swap of SetValue and SetAllValues must not compile.
template <typename T, typename = void>
struct AcceptsSwappedSetValue : std::false_type
{
};
// Chosen when the call in decltype is well formed; otherwise substitution fails silently and the
// false primary template stands. The arguments are in the wrong order on purpose: a float converts
// to bool and a bool to float, so a plain (bool, float) signature would accept them and write the
// wrong value.
template <typename T>
struct AcceptsSwappedSetValue<T, std::void_t<decltype(std::declval<T&>().SetValue(1u, 0.5f, true))>> : std::true_type
{
};
template <typename T, typename = void>
struct AcceptsSwappedSetAllValues : std::false_type
{
};
// Same detection for the call without an id: here 0.5f stands where the notify flag belongs and
// true where the value belongs.
template <typename T>
struct AcceptsSwappedSetAllValues<T, std::void_t<decltype(std::declval<T&>().SetAllValues(0.5f, true))>>
    : std::true_type
{
};
// Checked while compiling, so a signature that lets the swap through stops the build before a test
// runs.
static_assert(!AcceptsSwappedSetValue<IViewControlled>::value, "SetValue(id, value, notify) must not compile");
static_assert(!AcceptsSwappedSetAllValues<IViewControlled>::value, "SetAllValues(value, notify) must not compile");

// Runs the call and gives the text of the CException it throws, cut at the last '(' to drop the
// appended location. "no error" means that the call returned; an exception of another type passes
// through to the test framework.
std::string MessageOf(const std::function<void()>& inCall)
{
    try
    {
        inCall();
    }
    catch (const CException& inError)
    {
        const std::string what = inError.what();
        return what.substr(0, what.rfind('('));
    }
    return "no error";
}

// An element bound to parameters that writes down its hooks.
class Widget : public SmartComponent, public IViewControlled
{
public:
    // SmartComponent is the first base and is therefore complete when IViewControlled receives
    // this as its owner and registers signals and a slot on it. Swapping the bases would hand over
    // an owner not yet built.
    Widget(IParameterControllerGenerator* inGenerator, const std::vector<std::uint32_t>& inIds)
        : SmartComponent("knob"), IViewControlled(inGenerator, inIds, this)
    {
    }
    void UpdateViewFromModel(std::uint32_t inId) override { mHooks.push_back("changed " + std::to_string(inId)); }
    void OnParamIdChanged(std::size_t inIndex, std::uint32_t inId) override
    {
        mHooks.push_back("id " + std::to_string(inIndex) + "=" + std::to_string(inId));
    }
    // Declaring this overload hides the others of the base, so the using-declaration below brings
    // back the form with an id and a value, which the write test calls.
    void OnFeedbackValue(float inValue) override { mHooks.push_back("feedback " + std::to_string(inValue)); }
    using IViewControlled::OnFeedbackValue;
    // Sets the index without a range check, so that a test can reach a state such as index 7 with
    // three records.
    void ForceCurrentIndex(int inIndex) { mCurrentIndex = inIndex; }

    std::vector<std::string> mHooks;
};

// Hands out no controller at all.
class EmptyGenerator : public IParameterControllerGenerator
{
public:
    IParameterController* CreateParameterController(std::uint32_t, SmartComponent*, IViewControlled*) override
    {
        return nullptr;
    }
    void RebindParameterController(IParameterController*, std::uint32_t) override {}
};

class IViewControlledTest : public ::testing::Test
{
protected:
    // The three parameters differ in what the tests need: 20 has an item list and is therefore
    // discrete, and 30 has a default (0.5) away from its value (0.75), so that a reset shows.
    IViewControlledTest()
    {
        mFixture.AddParameter(10, "Gain", 0.25f);
        mFixture.AddParameter(20, "Mode", 0.5f, {"A", "B", "C"});
        mFixture.AddParameter(30, "Trim", 0.75f);
        mFixture.mTable.FindParameter(30)->mDefaultValue = 0.5f;
    }

    MinimalShared mFixture;
};

TEST_F(IViewControlledTest, ConstructionNeedsAGeneratorAndIds)
{
    SmartComponent owner("knob");
    EXPECT_EQ(MessageOf([&] { IViewControlled(nullptr, {1u}, &owner); }),
              "Init failed, ParameterController Generator is null for component knob");
    // The empty list is written as a typed vector because a bare {} would also fit the constructor
    // that takes a single id.
    EXPECT_EQ(MessageOf([&] { IViewControlled(&mFixture.mTable, std::vector<std::uint32_t>{}, &owner); }),
              "Init failed, no param id defined for componentknob");
    EXPECT_EQ(MessageOf([&] { IViewControlled(&mFixture.mTable, std::vector<std::uint32_t>{}, nullptr); }),
              "Init failed, no param id defined for component");

    // Without an owner nothing is registered anywhere; with one, the signals and the slot.
    IViewControlled loose(&mFixture.mTable, 10u, nullptr);
    EXPECT_EQ(loose.GetNbParams(), 1u);
    Widget widget(&mFixture.mTable, {10, 20});
    EXPECT_TRUE(widget.HasSignal("ParameterValueChanged"));
    EXPECT_TRUE(widget.HasSignal("ParameterValueChangedWithParamId"));
    EXPECT_TRUE(widget.HasSignal("DiscreteParameterValueChanged"));
    // Switching to record 1 also leaves record 0 disabled, as the last check shows.
    ASSERT_TRUE(widget.CallSlot<void(int)>("SwitchParam", 1));
    EXPECT_EQ(widget.GetCurrentIndex(), 1);
    EXPECT_FALSE(widget.IsParamEnabled(0));
}

TEST_F(IViewControlledTest, ControllerLookupFollowsTheCurrentRecordThenTheId)
{
    ScopedGuiLog log;
    Widget widget(&mFixture.mTable, {10, 20, 30});
    // No current record is chosen yet, so the id decides. After SelectParamIndex the id no longer
    // matters, which is why asking for 20 then gives 30.
    EXPECT_EQ(widget.GetParameterController(20)->GetParamId(), 20u);
    EXPECT_EQ(widget.GetParameterController(99)->GetParamId(), 10u); // unknown: the first record
    widget.SelectParamIndex(2);
    EXPECT_EQ(widget.GetParameterController(20)->GetParamId(), 30u); // the current record, whatever the id

    // An index outside the records is logged and the lookup falls back to the id, as if no record
    // were current.
    widget.ForceCurrentIndex(7);
    EXPECT_EQ(widget.GetParameterController(20)->GetParamId(), 20u);
    EXPECT_TRUE(log.Contains("Cannot find index 7 on the parameter controller list (size:3)"));

    EXPECT_EQ(widget.GetParamIdFromIdx(1), 20u);
    EXPECT_EQ(widget.GetParamIdFromIdx(3), IViewControlled::kNoParamId);
    EXPECT_EQ(widget.GetParamIdFromIdx(-1), IViewControlled::kNoParamId);
    EXPECT_TRUE(log.Contains("Cannot find index 3 on the parameter controller list (size:3)"));
    EXPECT_EQ(widget.GetParamIdxFromId(30), 2);
    EXPECT_EQ(widget.GetParamIdxFromId(99), -1);
    EXPECT_TRUE(log.Contains("Cannot find param id 99 on the parameter controller list (size:3)"));

    EmptyGenerator empty;
    // The records exist but hold null controllers, so the lookup throws instead of handing a null
    // pointer to its caller.
    IViewControlled bare(&empty, {5u, 6u}, nullptr);
    EXPECT_EQ(MessageOf([&] { bare.GetParameterController(6); }),
              "An IViewControlled does not have its IParameterController param_id 6");
}

TEST_F(IViewControlledTest, WritesGoThroughTheControllers)
{
    Widget widget(&mFixture.mTable, {10, 20, 30});
    // The second argument is the notify flag and the third the value. With notify on, the writer's
    // own hook runs too; with it off, as in the next call, the writer stays silent.
    widget.SetValue(30, true, 0.9f);
    widget.SetValue(10, false, 0.1f);
    EXPECT_EQ(widget.mHooks, (std::vector<std::string>{"changed 30"})); // a write without notify calls nothing back
    EXPECT_FLOAT_EQ(mFixture.mTable.FindParameter(30)->mValue, 0.9f);

    widget.SetParamEnabled(1, false);
    // Record 1 is disabled and keeps its 0.5, while its neighbours take 0.4.
    widget.SetAllValues(false, 0.4f);
    EXPECT_FLOAT_EQ(mFixture.mTable.FindParameter(10)->mValue, 0.4f);
    EXPECT_FLOAT_EQ(mFixture.mTable.FindParameter(20)->mValue, 0.5f);
    EXPECT_FLOAT_EQ(mFixture.mTable.FindParameter(30)->mValue, 0.4f);

    // Drops the edits recorded by the writes above, so that the count below belongs to the reset
    // alone.
    mFixture.mTable.ClearRecords();
    widget.ResetAllAndSet(false);
    const auto& edits = mFixture.mTable.GetEdits();
    // Three records with a begin and an end make six entries, even with record 1 disabled. Index 4
    // is therefore the begin of the third record, 30.
    ASSERT_EQ(edits.size(), 6u);
    EXPECT_TRUE(edits[0].mBegin);
    EXPECT_FALSE(edits[1].mBegin);
    EXPECT_EQ(edits[4].mId, 30u);
    EXPECT_FLOAT_EQ(mFixture.mTable.FindParameter(30)->mValue, 0.5f);

    // Reading the data back as text ends at the first zero byte, so the 'x' behind it is not part
    // of the string.
    const std::uint8_t bytes[] = {'h', 'i', 0, 'x'};
    widget.SetData(10, {bytes, sizeof(bytes)}, false);
    EXPECT_EQ(widget.GetParameterController(10)->GetDataAsString(), "hi");

    // Another element on the same parameter hears every write.
    Widget other(&mFixture.mTable, {30});
    widget.SetValue(30, false, 0.2f);
    EXPECT_EQ(other.mHooks, (std::vector<std::string>{"changed 30"}));
    // The form with an id ends in the hook that takes the value alone; std::to_string writes six
    // decimals, hence "0.750000".
    widget.OnFeedbackValue(30u, 0.75f);
    EXPECT_EQ(widget.mHooks.back(), "feedback 0.750000");
}

// Two elements on one parameter whose change hook destroys the other, and a third on another:
// whichever hears a change first, the other is gone before it is told, and the third is never told.
TEST_F(IViewControlledTest, AnElementAHookDestroysIsNotToldOfTheChange)
{
    class Destroying : public Widget
    {
    public:
        using Widget::Widget;
        void UpdateViewFromModel(std::uint32_t inId) override
        {
            Widget::UpdateViewFromModel(inId);
            // Runs in the middle of the table's notification, after this element has logged its
            // own call. Resetting the other's unique_ptr destroys an element that the running
            // notification was still due to reach.
            if (mOther)
                mOther->reset();
        }
        // Points at the unique_ptr that owns the other element, not at the element, so the hook
        // can destroy it and leave the owner null.
        std::unique_ptr<Destroying>* mOther = nullptr;
    };
    // Taken before the elements exist, so the final count can be compared whatever the fixture has
    // already created.
    const std::size_t controllers = mFixture.mTable.GetControllerCount();
    auto first = std::make_unique<Destroying>(&mFixture.mTable, std::vector<std::uint32_t>{10});
    auto second = std::make_unique<Destroying>(&mFixture.mTable, std::vector<std::uint32_t>{10});
    Widget elsewhere(&mFixture.mTable, {20});
    first->mOther = &second;
    second->mOther = &first;

    mFixture.mTable.SetValueFromOutside(10, 0.6f);
    // Compares two bools: they differ when exactly one element is gone. Which one it is depends on
    // the notification order, which the test leaves open.
    ASSERT_NE(first == nullptr, second == nullptr);
    const Destroying& survivor = first ? *first : *second;
    EXPECT_EQ(survivor.mHooks, (std::vector<std::string>{"changed 10"}));
    EXPECT_TRUE(elsewhere.mHooks.empty());
    // The survivor and the element on parameter 20 account for the two controllers; the destroyed
    // element's controller has to be gone as well.
    EXPECT_EQ(mFixture.mTable.GetControllerCount(), controllers + 2);
}

TEST_F(IViewControlledTest, ReplacingAllIdsRebindsThenNotifiesInAscendingOrder)
{
    Widget widget(&mFixture.mTable, {30, 10, 20});
    // The offset is added in record order, giving 35, 15 and 25, and the change hooks come
    // afterwards in the order 15, 25, 35. No hook therefore sees a mix of old and new ids.
    widget.ReplaceParamIdOfAll(5);
    EXPECT_EQ(widget.mHooks, (std::vector<std::string>{"id 0=35", "id 1=15", "id 2=25", "changed 15", "changed 25",
                                                       "changed 35"}));
    mFixture.mTable.ClearRecords();
    widget.SetValue(15, false, 0.3f);
    EXPECT_EQ(mFixture.mTable.GetWritesOf(15).size(), 1u);

    widget.mHooks.clear();
    // The function receives the record index and returns an offset. Ids are unsigned 32-bit
    // numbers, so 15 - 25 = -10 becomes 2^32 - 10, which is 0xFFFFFFF6.
    widget.ForEachParamId([](std::size_t inIndex) { return inIndex == 1 ? -25 : 0; }); // 15 wraps below 0
    EXPECT_EQ(widget.GetParamIdFromIdx(1), 0xFFFFFFF6u);
    // An empty std::function throws when it is called; the exception reaches the caller unchanged.
    EXPECT_THROW(widget.ForEachParamId({}), std::bad_function_call);

    widget.mHooks.clear();
    widget.ReplaceParamId(0, 10);
    widget.ReplaceParamId(9, 20); // outside the records: only the two hooks
    EXPECT_EQ(widget.mHooks, (std::vector<std::string>{"id 0=10", "changed 10", "id 9=20", "changed 20"}));
}

TEST_F(IViewControlledTest, DiscreteChecksExplainTheMismatch)
{
    Widget widget(&mFixture.mTable, {10, 20});
    EXPECT_NO_THROW(widget.CheckParamIsDiscrete(20));
    EXPECT_NO_THROW(widget.CheckParamDiscreteValues(20, 3));
    EXPECT_EQ(MessageOf([&] { widget.CheckParamIsDiscrete(10); }),
              "IViewControlled - The parameter Gain(attached to knob) should be discrete but isn't, maybe you forgot "
              "to assign an item list for this parameter.");
    EXPECT_EQ(MessageOf([&] { widget.CheckParamDiscreteValues(20, 4); }),
              "IViewControlled - The parameter Mode(attached to knob) have 3 discrete values but this not match to "
              "the component nb values (4)");
    // With no owner to name, the message puts None where the component's title would stand.
    IViewControlled loose(&mFixture.mTable, 10u, nullptr);
    EXPECT_EQ(MessageOf([&] { loose.CheckParamIsDiscrete(10); }),
              "IViewControlled - The parameter Gain(attached to None) should be discrete but isn't, maybe you forgot "
              "to assign an item list for this parameter.");
}

TEST_F(IViewControlledTest, TextsAndTooltip)
{
    Widget widget(&mFixture.mTable, {20, 10});
    mFixture.mTable.FindParameter(10)->mUnit = "dB";
    // The value 0.5 falls on the middle of the three items, B. Parameter 10 has no items, so its
    // number is shown, followed by its unit.
    EXPECT_EQ(widget.GetParamValueText(20), "B");
    EXPECT_EQ(widget.GetParamValueText(10), "0.25 dB");
    EXPECT_EQ(widget.GetTooltipText(), "Mode: B");
    // The given name replaces the parameter's name alone; the value part still comes from the
    // first record, 20.
    widget.SetTooltipParamName("Shape");
    EXPECT_EQ(widget.GetTooltipText(), "Shape: B");
    EXPECT_EQ(widget.GetParamNbDiscreteValues(20), 3);
    EXPECT_FLOAT_EQ(widget.GetParamDefaultValue(), 0.0f);
    EXPECT_EQ(widget.GetMacroParamId(), -1);
}

TEST_F(IViewControlledTest, MidiPartsNeedAnOwnerAndShowTheirLabel)
{
    // This flag decides whether a record gets a label: 10 has one below, and 20, left without the
    // flag, has none.
    mFixture.mTable.FindParameter(10)->mMidiAssignable = true;
    Widget widget(&mFixture.mTable, {10, 20});
    widget.setSize(60, 40);
    EXPECT_EQ(MessageOf([&] { widget.SetMidiLearnCallbacks(nullptr, nullptr); }), "Cannot have a parent null");

    testsupport::gui::QuietMidiManager manager;
    widget.SetMidiLearnCallbacks(&manager, &widget);
    MidiAssignable* assignable = widget.GetMidiAssignable(10);
    ASSERT_NE(assignable, nullptr);
    ASSERT_NE(assignable->GetLabel(), nullptr);
    // The label is 15 high and lies along the bottom edge of the 60 by 40 owner: 40 - 15 = 25.
    EXPECT_EQ(assignable->GetLabel()->getBounds(), juce::Rectangle<int>(0, 25, 60, 15));
    EXPECT_FALSE(assignable->GetLabel()->isVisible());
    EXPECT_EQ(assignable->GetLabel()->findColour(0x1000281).getARGB(), 0xFF000000u);
    assignable->SetMidiAssignMode(true);
    EXPECT_TRUE(assignable->GetLabel()->isVisible());
    EXPECT_TRUE(assignable->IsInAssignMode());
    // Half of 255 is 127.5; cut off it gives 0x7F, whereas rounding up would give 0x80.
    EXPECT_EQ(assignable->GetAssignOverlayColour().getARGB(), 0x7F8A2BE2u) << "alpha 0.5 truncated";

    MidiAssignable* plain = widget.GetMidiAssignable(20);
    EXPECT_EQ(plain->GetLabel(), nullptr);
    plain->SetMidiAssignMode(true); // not assignable: nothing changes
    EXPECT_FALSE(plain->IsInAssignMode());
    EXPECT_EQ(widget.GetMidiAssignable(99), assignable); // unknown id: the first record's
}

// The builder binds a control before it lays it out: the label follows every size its owner is
// given, and a record rebuilt while the owner lives leaves nothing listening to it.
TEST_F(IViewControlledTest, TheMidiLabelSpansTheOwnersBottomEdgeAtEveryLayout)
{
    mFixture.mTable.FindParameter(10)->mMidiAssignable = true;
    Widget widget(&mFixture.mTable, {10, 20});
    testsupport::gui::QuietMidiManager manager;
    widget.SetMidiLearnCallbacks(&manager, &widget);
    // Looks the label up again at each use, because ReInit rebuilds the records and a pointer kept
    // from before would belong to the old ones.
    const auto label = [&] { return widget.GetMidiAssignable(10)->GetLabel(); };
    ASSERT_NE(label(), nullptr);

    widget.setBounds(270, 34, 96, 96);
    EXPECT_EQ(label()->getBounds(), juce::Rectangle<int>(0, 81, 96, 15));
    // The label's bounds are relative to its owner, so a move without a change of size leaves them
    // as they are.
    widget.setTopLeftPosition(10, 10);
    EXPECT_EQ(label()->getBounds(), juce::Rectangle<int>(0, 81, 96, 15));
    widget.setSize(144, 144);
    EXPECT_EQ(label()->getBounds(), juce::Rectangle<int>(0, 129, 144, 15));

    // The rebuilt records know no manager until the callbacks are set again; the label checked
    // below belongs to the new record.
    widget.ReInit({10, 20});
    widget.SetMidiLearnCallbacks(&manager, &widget);
    // At 24 the owner is shorter than two labels, but it has no parent that could hold the label,
    // so the label stays inside: 24 - 15 = 9.
    widget.setSize(40, 24);
    EXPECT_EQ(label()->getBounds(), juce::Rectangle<int>(0, 9, 40, 15));
}

} // namespace

} // namespace IViewControlled_test
} // namespace
