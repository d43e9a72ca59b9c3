/*
 * Checks the parameter classes from the stored value outwards: change notifications, conversions
 * between normalised, plain and text values, step arithmetic, and the GUI controls that edit a
 * parameter through a manager. A parameter's SetValue stores the value and then calls its
 * listeners, so most of the notification tests attach a recording listener, make one change and
 * compare what arrived. The conversion tests build a small parameter with a helper and run a table
 * of cases through it. For the GUI part, a fake manager owns two internal parameters, hands out
 * listener handles and logs requests as short strings. Such a handle travels as the change reason,
 * which is how a control recognises its own edits.
 */
#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/ChangeReason.h"
#include "wrapperlib/src/Params/GuiParamController.h"
#include "wrapperlib/src/Params/IParamListener.h"
#include "wrapperlib/src/Params/InternalParam.h"
#include "wrapperlib/src/Params/ListenerHandleAllocator.h"
#include "wrapperlib/src/Params/ParamSteps.h"
#include "wrapperlib/src/Params/ParamValue.h"
#include "wrapperlib/src/Params/VstParam.h"
#include "wrapperlib/src/Params/IParamManager.h"

#include "wrapperlib/tests/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace ParamObjects_test {

using namespace Corvane::WrapperLib;
using Corvane::MappingTools::Mapping;
using Corvane::WrapperLib::test::LogCapture;
using Steinberg::Vst::String128;

namespace {

// Records every change it is told about, and whether the parameter was notifying meanwhile.
class RecordingListener : public IParamListener
{
public:
    // Several listeners may share one journal, which then shows the order of calls across them.
    // The journal is not owned and must outlive the listener; null switches it off.
    explicit RecordingListener(std::vector<std::string>* inJournal = nullptr, std::string inTag = "")
        : mJournal(inJournal), mTag(std::move(inTag))
    {
    }

    // One entry goes into each of the three vectors per call, so equal indices belong to the same
    // notification. The float is copied out, since the reference need not stay valid after the
    // callback.
    void OnParamChanged(uint32_t inParamId, const ParamValue& inValue, uint32_t inReason) override
    {
        mIds.push_back(inParamId);
        mValues.push_back(inValue.GetFloat());
        mReasons.push_back(inReason);
        // The flag can only be observed from inside a callback. A later call overwrites the
        // reading of an earlier one.
        if (mWatched != nullptr)
            mSawNotifying = mWatched->IsNotifying();
        if (mJournal != nullptr)
            mJournal->push_back(mTag);
    }

    std::vector<uint32_t> mIds;
    std::vector<float> mValues;
    std::vector<uint32_t> mReasons;
    // Not owned. It must be set before the change is made, otherwise mSawNotifying stays false.
    const BaseParameter* mWatched = nullptr;
    bool mSawNotifying = false;

private:
    std::vector<std::string>* mJournal;
    std::string mTag;
};

// Reads up to the first zero unit, so the text must be terminated within its 128 units.
std::u16string Text(const String128 inText)
{
    return std::u16string(reinterpret_cast<const char16_t*>(inText));
}

// Index inLength is the terminator itself and is checked too. This finds remains of a longer,
// earlier text, which Text() cannot see because it stops at the first zero.
bool ZeroFilledAfter(const String128 inText, std::size_t inLength)
{
    for (std::size_t i = inLength; i < 128; ++i)
        if (inText[i] != 0)
            return false;
    return true;
}

// Builds a parameter without items, so its conversions rest on the range and the curve. inMin may
// be greater than inMax for a reversed range, and inDefault is a normalised value.
std::unique_ptr<VstParam> Continuous(float inMin, float inMax, const std::string& inCurve = "linear",
                                     float inDefault = 0.5f)
{
    return std::make_unique<VstParam>(7, false, "Gain", "dB", 1, std::vector<std::string>{}, 3,
                                      Mapping(inCurve, -1, inMin, inMax), inDefault);
}

// Builds a list parameter whose conversions depend on the number of items alone: k items lie at 0,
// 1/(k - 1) and so on up to 1.
std::unique_ptr<VstParam> Discrete(const std::vector<std::string>& inItems)
{
    return std::make_unique<VstParam>(9, true, "Mode", "", 1, inItems, 0, Mapping(), 0.0f);
}

// Keeps one byte of each UTF-16 unit, so it suits ASCII texts only. Tests with other characters
// compare the UTF-16 text through Text().
std::string ToString(const VstParam& inParam, double inNormalised)
{
    String128 text;
    inParam.toString(inNormalised, text);
    std::string narrow;
    for (const char16_t* c = reinterpret_cast<const char16_t*>(text); *c; ++c)
        narrow += static_cast<char>(*c);
    return narrow;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Listeners and change reasons

TEST(BaseParameter, ListenersAreCalledInRegistrationOrderWithIdValueAndReason)
{
    InternalParam param(0x80000005u, "Drive", false, {}, "", 0.0f);
    std::vector<std::string> journal;
    // Both listeners write to the same journal, because their separate vectors could not show
    // which of them was called first.
    RecordingListener first(&journal, "first"), second(&journal, "second");
    param.AddListener(&first);
    param.AddListener(second);

    // The reason is an arbitrary number here: an internal parameter hands it to the listeners
    // unchanged.
    param.SetValue(ParamValue(0.25f), 42);

    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(first.mIds, (std::vector<uint32_t>{0x80000005u}));
    EXPECT_EQ(second.mValues, (std::vector<float>{0.25f}));
    EXPECT_EQ(second.mReasons, (std::vector<uint32_t>{42u}));
}

TEST(BaseParameter, DuplicateListenerIsCalledTwiceAndRemovedOnceAtATime)
{
    InternalParam param(1, "Drive", false, {}, "", 0.0f);
    RecordingListener listener;
    // Registration does not look for duplicates: each call adds an entry, and each entry gets its
    // own notification.
    param.AddListener(&listener);
    param.AddListener(&listener);
    param.NotifyListeners(2);
    EXPECT_EQ(listener.mIds.size(), 2u);

    // One removal takes out one entry. The two calls so far become three with the entry that is
    // left, and stay at three once that one is removed as well.
    EXPECT_TRUE(param.RemoveListener(&listener));
    param.NotifyListeners(2);
    EXPECT_EQ(listener.mIds.size(), 3u);

    EXPECT_TRUE(param.RemoveListener(listener));
    param.NotifyListeners(2);
    EXPECT_EQ(listener.mIds.size(), 3u);
}

TEST(BaseParameter, RemovingAnUnknownListenerWarnsAndChangesNothing)
{
    // The capture has to exist before the removal that logs the warning.
    LogCapture log;
    InternalParam param(1, "Drive", false, {}, "", 0.0f);
    RecordingListener registered, stranger;
    param.AddListener(&registered);

    EXPECT_FALSE(param.RemoveListener(&stranger));

    EXPECT_EQ(log.Count("could not find listener to remove "), 1u);
    EXPECT_TRUE(log.Contains("[ RemoveListener ] could not find listener to remove "));
    EXPECT_EQ(param.GetListenerCount(), 1u);
}

TEST(BaseParameter, NotifyingIsSetOnlyWhileListenersRun)
{
    InternalParam param(1, "Drive", false, {}, "", 0.0f);
    RecordingListener listener;
    listener.mWatched = &param;
    param.AddListener(&listener);

    param.SetValue(ParamValue(0.5f), 2);

    // The first check uses the reading taken inside the callback, the second the state after
    // SetValue has returned, so the flag must be cleared again by then.
    EXPECT_TRUE(listener.mSawNotifying);
    EXPECT_FALSE(param.IsNotifying());
}

TEST(BaseParameter, NotifyWithValueShowsTheGivenValueAndStoresNothing)
{
    InternalParam param(1, "Drive", false, {}, "", 0.0f);
    // The value is stored before the listener is added, so the listener records nothing but the
    // notification under test.
    param.SetValue(ParamValue(0.2f), 2);
    RecordingListener listener;
    param.AddListener(&listener);

    param.NotifyListenersWithValue(ParamValue(0.9f), ChangeReason::kNotifyOnly);

    EXPECT_EQ(listener.mValues, (std::vector<float>{0.9f}));
    EXPECT_EQ(listener.mReasons, (std::vector<uint32_t>{ChangeReason::kNotifyOnly}));
    EXPECT_EQ(param.GetValue().GetFloat(), 0.2f);
}

TEST(InternalParam, ListenersSeeExactlyTheStoredValueWhateverItsRange)
{
    InternalParam param(1, "Level", false, {}, "", 0.0f);
    RecordingListener listener;
    param.AddListener(&listener);

    // 7.5 lies outside 0 to 1 on purpose. An internal parameter does not clamp, whereas a VstParam
    // would store 1.0 for most reasons.
    param.SetValue(ParamValue(7.5f), ChangeReason::kMappingTarget);

    EXPECT_EQ(listener.mValues, (std::vector<float>{7.5f}));
    EXPECT_EQ(param.GetValue().GetFloat(), 7.5f);
}

TEST(InternalParam, HoldsDataValues)
{
    InternalParam param(1, "Path", false, {}, "", 0.0f);
    // With its terminating zero the text takes 36 bytes. That is more than the eight a ParamValue
    // holds inline, so the parameter has to keep a heap block intact.
    const char bytes[] = "a file path longer than eight bytes";
    ParamValue data;
    data.SetData(bytes, sizeof(bytes));

    param.SetValue(data, 2);

    EXPECT_TRUE(param.GetValue() == data);
}

struct ReasonCase
{
    // mValue is what goes in under mReason, and mStored is what the parameter must hold and report
    // afterwards.
    uint32_t mReason;
    float mValue;
    float mStored;
};

class VstParamReasons : public testing::TestWithParam<ReasonCase>
{
};

// Reasons 0 and 1 store the normalised value as given; every other reason is clamped to 0..1.
TEST_P(VstParamReasons, StoreOrClamp)
{
    const ReasonCase c = GetParam();
    auto param = Continuous(0.0f, 1.0f);
    RecordingListener listener;
    param->AddListener(&listener);

    param->SetValue(ParamValue(c.mValue), c.mReason);

    // The SDK's own getter and GetValue() must agree. The SDK works in double, so its result is
    // narrowed before the exact comparison with a float.
    EXPECT_EQ(static_cast<float>(param->getNormalized()), c.mStored);
    EXPECT_EQ(param->GetValue().GetFloat(), c.mStored);
    // An assertion that ends the test, because the lines below index the first entry.
    ASSERT_EQ(listener.mValues.size(), 1u);
    EXPECT_EQ(listener.mValues[0], c.mStored);
    EXPECT_EQ(listener.mReasons[0], c.mReason);
}

// The same 1.5 stays 1.5 for reasons 0 and 1 but becomes 1.0 for reason 7. Likewise -0.5 survives
// reason 1 and becomes 0.0 for reason 2, while 0.3 is in range and passes unchanged.
INSTANTIATE_TEST_SUITE_P(Table, VstParamReasons,
                         testing::Values(ReasonCase{0, 1.5f, 1.5f}, ReasonCase{1, 1.5f, 1.5f},
                                         ReasonCase{1, -0.5f, -0.5f}, ReasonCase{7, 1.5f, 1.0f},
                                         ReasonCase{2, -0.5f, 0.0f}, ReasonCase{4, 0.3f, 0.3f},
                                         ReasonCase{100, 2.0f, 1.0f}));

// ---------------------------------------------------------------------------------------------
// VST3 set-up

TEST(VstParam, SetsUpTheSdkParameterFromItsArguments)
{
    const VstParam param(60003, true, "Circuit", "mode", 0x10001, {"A", "B", "C", "D"}, 5, Mapping(), 1.0f / 3.0f);
    const auto& info = param.getInfo();

    EXPECT_EQ(info.id, 60003u);
    EXPECT_EQ(Text(info.title), u"Circuit");
    EXPECT_EQ(Text(info.shortTitle), u"Circuit");
    EXPECT_EQ(Text(info.units), u"mode");
    // The step count is the number of gaps between items: four items give three steps. The default
    // of 1/3 is therefore exactly the second item.
    EXPECT_EQ(info.stepCount, 3);
    EXPECT_EQ(info.flags, 0x10001);
    EXPECT_EQ(info.unitId, 5);
    EXPECT_FLOAT_EQ(static_cast<float>(info.defaultNormalizedValue), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(param.getNormalized()), 1.0f / 3.0f);
    EXPECT_EQ(param.GetItemCount(), 4u);
    // "Circuit" has seven units, so everything from index 7 to the end of the array must be zero.
    EXPECT_TRUE(ZeroFilledAfter(info.shortTitle, 7));
}

// In the SDK a step count of 0 means a continuous parameter. A list with a single item has no gap
// between items and so counts as continuous too.
TEST(VstParam, WithoutItemsHasNoSteps)
{
    EXPECT_EQ(Continuous(0.0f, 1.0f)->getInfo().stepCount, 0);
    EXPECT_EQ(Discrete({"Only"})->getInfo().stepCount, 0);
}

TEST(VstParam, RenameChangesNameTitleAndShortTitle)
{
    auto param = Continuous(0.0f, 1.0f);
    // One call has to update the parameter's own name and both SDK titles, otherwise the host
    // would show an outdated one.
    param->SetName("Input Gain");

    EXPECT_EQ(param->GetName(), "Input Gain");
    EXPECT_EQ(Text(param->getInfo().title), u"Input Gain");
    EXPECT_EQ(Text(param->getInfo().shortTitle), u"Input Gain");
    EXPECT_TRUE(ZeroFilledAfter(param->getInfo().title, 10));
}

TEST(VstParam, TitlesAreUtf16AndCutAt127Units)
{
    // A String128 has room for 128 units including the terminating zero, so 127 units of text
    // remain.
    const std::string longName(200, 'x');
    auto param = Continuous(0.0f, 1.0f);
    param->SetName(longName);
    EXPECT_EQ(Text(param->getInfo().title), std::u16string(127, u'x'));

    param->SetName("Gain"); // nothing of the longer name stays behind
    EXPECT_EQ(Text(param->getInfo().title), u"Gain");
    EXPECT_TRUE(ZeroFilledAfter(param->getInfo().title, 4));

    // The accented letter takes two bytes in UTF-8 and the currency sign three, yet each is one
    // UTF-16 unit. The narrow literal holds UTF-8 only if the compiler's execution character set
    // is UTF-8.
    param->SetName("Pr\u00e9ampli \u20ac"); // UTF-8 text
    EXPECT_EQ(Text(param->getInfo().title), u"Pr\u00e9ampli \u20ac");

    // These are 132 bytes but 131 units. The limit applies to the decoded units, so the cut falls
    // among the plain letters.
    param->SetName(std::string(130, 'y') + "\u00e9"); // decoded, then cut alike
    EXPECT_EQ(Text(param->getInfo().title), std::u16string(127, u'y'));
}

// ---------------------------------------------------------------------------------------------
// Conversions of continuous parameters

struct PlainCase
{
    // mMin may exceed mMax. mNormalised may lie outside 0 to 1, and mPlain is then the plain value
    // at the nearer end of the range.
    float mMin;
    float mMax;
    const char* mCurve;
    double mNormalised;
    double mPlain;
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// the struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const PlainCase& inCase, std::ostream* outStream)
{
    *outStream << inCase.mCurve << " " << inCase.mMin << ".." << inCase.mMax << " at " << inCase.mNormalised;
}

class VstParamContinuousPlain : public testing::TestWithParam<PlainCase>
{
};

// plain = min + curve(n) * (max - min); the curve X(2) is n squared.
TEST_P(VstParamContinuousPlain, ToPlainAndBack)
{
    const PlainCase c = GetParam();
    auto param = Continuous(c.mMin, c.mMax, c.mCurve);
    EXPECT_NEAR(param->toPlain(c.mNormalised), c.mPlain, 1e-4);
    // The way back cannot restore a position outside the range: 1.5 gives the plain value 200, and
    // 200 gives 1.0. The expectation is therefore the clamped position.
    const double clamped = std::min(1.0, std::max(0.0, c.mNormalised));
    EXPECT_NEAR(param->toNormalized(c.mPlain), clamped, 1e-4);
}

// With X(2) at 0.9 the curve gives 0.81, hence 81 in a range of 0 to 100. The reversed range 10 to
// 0 at 0.25 gives 10 + 0.25 * (0 - 10) = 7.5.
INSTANTIATE_TEST_SUITE_P(Table, VstParamContinuousPlain,
                         testing::Values(PlainCase{0, 200, "linear", 0.75, 150.0},
                                         PlainCase{-1, 1, "linear", 0.375, -0.25}, PlainCase{0, 100, "X(2)", 0.5, 25.0},
                                         PlainCase{0, 100, "X(2)", 0.9, 81.0}, PlainCase{10, 0, "linear", 0.25, 7.5},
                                         PlainCase{0, 200, "linear", 1.5, 200.0},
                                         PlainCase{0, 200, "linear", -0.5, 0.0}));

// A plain value beyond either end takes the position of that end. In the reversed range 12 lies
// beyond the minimum of 10 and so becomes 0. A range with equal ends has no width to divide by,
// yet must still give 0.
TEST(VstParam, ToNormalizedClampsPlainValuesIntoTheRange)
{
    EXPECT_FLOAT_EQ(static_cast<float>(Continuous(0, 100)->toNormalized(150.0)), 1.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(Continuous(0, 100)->toNormalized(-5.0)), 0.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(Continuous(10, 0)->toNormalized(12.0)), 0.0f);
    // An empty range has one position.
    EXPECT_FLOAT_EQ(static_cast<float>(Continuous(4, 4)->toNormalized(4.0)), 0.0f);
}

struct TextCase
{
    float mMin;
    float mMax;
    double mNormalised;
    const char* mText;
};

void PrintTo(const TextCase& inCase, std::ostream* outStream)
{
    *outStream << "\"" << inCase.mText << "\"";
}

class VstParamContinuousText : public testing::TestWithParam<TextCase>
{
};

// Decimals by magnitude: 0 from 100 on, 1 from 10, 2 from 1, 3 below.
TEST_P(VstParamContinuousText, PrintsTheDecimalsOfTheMagnitude)
{
    // The range is linear here, so the plain value is min + n * (max - min). The number of
    // decimals then follows from its absolute value.
    const TextCase c = GetParam();
    EXPECT_EQ(ToString(*Continuous(c.mMin, c.mMax), c.mNormalised), c.mText);
}

// 0.0617 of 200 is 12.34 and prints one decimal, "12.3". 0.0075 of 200 is 1.5 and prints two,
// "1.50". For -200 the magnitude 200 counts and not the sign, so no decimals appear.
INSTANTIATE_TEST_SUITE_P(Table, VstParamContinuousText,
                         testing::Values(TextCase{0, 200, 0.75, "150"}, TextCase{0, 200, 0.5, "100"},
                                         TextCase{0, 200, 0.0617, "12.3"}, TextCase{0, 200, 0.055, "11.0"},
                                         TextCase{0, 200, 0.0075, "1.50"}, TextCase{0, 200, 0.006, "1.20"},
                                         TextCase{0, 200, 0.0025, "0.500"}, TextCase{0, 200, 0.0, "0.000"},
                                         TextCase{-1, 1, 0.375, "-0.250"}, TextCase{-200, 0, 0.0, "-200"},
                                         TextCase{-20, 0, 0.5, "-10.0"}));

TEST(VstParam, ContinuousFromStringReadsANumber)
{
    auto param = Continuous(0, 200);
    // No conversion can produce -7, so this start value shows whether the output was written.
    Steinberg::Vst::ParamValue normalised = -7.0;

    EXPECT_TRUE(param->fromString(u"12.5", normalised));
    EXPECT_NEAR(normalised, 0.0625, 1e-6);
    // Text after the number is ignored, so a typed unit does no harm: 150 of 200 is 0.75.
    EXPECT_TRUE(param->fromString(u"150 dB", normalised));
    EXPECT_NEAR(normalised, 0.75, 1e-6);

    // The accepted texts above have overwritten the start value, so it is set again. Text without
    // a number, empty text and null must all be refused and leave the output alone.
    normalised = -7.0;
    EXPECT_FALSE(param->fromString(u"loud", normalised));
    EXPECT_FALSE(param->fromString(u"", normalised));
    EXPECT_FALSE(param->fromString(nullptr, normalised));
    EXPECT_EQ(normalised, -7.0);
}

// ---------------------------------------------------------------------------------------------
// Conversions of discrete parameters

struct DiscretePlainCase
{
    double mNormalised;
    double mPlain;
};

void PrintTo(const DiscretePlainCase& inCase, std::ostream* outStream)
{
    *outStream << "toPlain(" << inCase.mNormalised << ") = " << inCase.mPlain;
}

class VstParamDiscretePlain : public testing::TestWithParam<DiscretePlainCase>
{
};

// plain = the nearest step, round(n * (k - 1)) with k = 4 items, half way going up, within
// 0 to k - 1: what a host that keeps only whole steps stores and what the processor plays
// (ParamSteps.h). The SDK's equal-width bins, trunc(k * n), would name item 0 for 0.2 and 0.24
// while item 1 plays.
TEST_P(VstParamDiscretePlain, ToPlain)
{
    EXPECT_EQ(Discrete({"A", "B", "C", "D"})->toPlain(GetParam().mNormalised), GetParam().mPlain);
}

// With three steps 0.16 gives 0.48 and stays at item 0, while 0.17 gives 0.51 and goes to item 1.
// 0.5 gives 1.5 and goes up to 2. Values outside 0 to 1 take the first or last item, and NaN takes
// item 0.
INSTANTIATE_TEST_SUITE_P(Table, VstParamDiscretePlain,
                         testing::Values(DiscretePlainCase{0.0, 0}, DiscretePlainCase{0.16, 0},
                                         DiscretePlainCase{0.17, 1}, DiscretePlainCase{0.2, 1},
                                         DiscretePlainCase{0.24, 1}, DiscretePlainCase{0.25, 1},
                                         DiscretePlainCase{0.5, 2}, DiscretePlainCase{0.8, 2},
                                         DiscretePlainCase{0.84, 3}, DiscretePlainCase{0.99, 3},
                                         DiscretePlainCase{1.0, 3}, DiscretePlainCase{1.7, 3},
                                         DiscretePlainCase{-0.1, 0}, DiscretePlainCase{std::nan(""), 0}));

// The values a stepped parameter plays: its nearest step, stable under a host's round trip
// normalised -> round(n * steps) -> plain / steps, and exactly the float a "default_item" gives.
TEST(ParamSteps, AValueBetweenStepsPlaysItsNearestStep)
{
    using namespace ParamSteps;
    EXPECT_EQ(NearestStep(0.5, 6), 3u); // half way between 1600 and 3200 Hz goes up, as round()
    EXPECT_EQ(NearestStep(0.5, 4), 2u);
    EXPECT_EQ(NearestStep(0.49, 6), 2u);
    EXPECT_EQ(NearestStep(-0.2, 6), 0u);
    EXPECT_EQ(NearestStep(1.2, 6), 5u);
    EXPECT_EQ(NearestStep(std::nan(""), 6), 0u);
    // With fewer than two items there is no step to choose, and the answer is index 0. For zero
    // items, items - 1 would wrap round in unsigned arithmetic, so that count needs care.
    EXPECT_EQ(NearestStep(0.7, 1), 0u);
    EXPECT_EQ(NearestStep(0.7, 0), 0u);

    // The comparison is exact, because the result has to be the very float of step / (items - 1).
    // Here 0.5 * 5 = 2.5 goes up to step 3, hence 3/5.
    EXPECT_EQ(ToNearestStep(0.5f, 6), 3.f / 5.f);
    EXPECT_EQ(ToNearestStep(0.5f, 4), 2.f / 3.f);
    EXPECT_EQ(ToNearestStep(0.2f, 4), 1.f / 3.f);
    EXPECT_EQ(ToNearestStep(0.5f, 2), 1.f); // a switch at 0.5 is on, as its text says
    EXPECT_EQ(ToNearestStep(0.49f, 2), 0.f);
    EXPECT_EQ(ToNearestStep(1.5f, 4), 1.f);
    EXPECT_EQ(ToNearestStep(0.37f, 1), 0.37f) << "one item: continuous for a host, unchanged";
    EXPECT_EQ(ToNearestStep(0.37f, 0), 0.37f);
    // NearestStep answers 0 for NaN, but the value conversion passes NaN on. NaN differs from
    // itself, so the check needs isnan.
    EXPECT_TRUE(std::isnan(ToNearestStep(std::nanf(""), 6))) << "left for the processor to report";

    for (const std::size_t items : {2u, 3u, 4u, 6u, 17u})
        for (int i = 0; i <= 1000; ++i)
        {
            const float value = static_cast<float>(i) / 1000.f;
            const float played = ToNearestStep(value, items);
            const double steps = static_cast<double>(items - 1);
            // Imitates a host that keeps only the whole step. With 4 items 0.2 becomes 0.6, rounds
            // to step 1 and comes back as 1/3, which must play the same as 0.2 did.
            const double kept = std::round(static_cast<double>(value) * steps) / steps;
            EXPECT_EQ(played, ToNearestStep(static_cast<float>(kept), items)) << items << " items, " << value;
            // Snapping a second time must change nothing, so it does not matter how often a value
            // passes through the conversion.
            EXPECT_EQ(ToNearestStep(played, items), played);
            EXPECT_EQ(played, StepValue(NearestStep(value, items), items));
        }
}

TEST(ParamSteps, OnlyHostVisibleFloatListsOfTwoOrMoreItemsKeepSteps)
{
    using namespace ParamSteps;
    ParamDescriptor list;
    list.mIsDiscrete = true;
    list.mItems = {"35", "60", "110", "220"};
    // A float at step 2 of 3. The variants below copy this descriptor and change one property
    // each, so a result of 0 can be put down to that property.
    list.mData.SetFloat(2.f / 3.f);
    EXPECT_EQ(ProcessorStepItems(17, list), 4u);
    // The descriptor is the same as before; the internal bit in the id alone turns the answer into
    // 0, which stands for no steps to keep.
    EXPECT_EQ(ProcessorStepItems(17 | InternalParamIds::kInternalBit, list), 0u) << "not kept by a host";
    ParamDescriptor single = list;
    single.mItems = {"Only"};
    EXPECT_EQ(ProcessorStepItems(17, single), 0u);
    ParamDescriptor continuous;
    EXPECT_EQ(ProcessorStepItems(9, continuous), 0u);
    ParamDescriptor data = list;
    // Four data bytes are as large as a float, so it is the type of the value that decides here
    // and not its size.
    data.mData.SetData("abcd", 4);
    EXPECT_EQ(ProcessorStepItems(17, data), 0u);
}

TEST(VstParam, DiscreteToNormalizedSpacesItemsEvenly)
{
    auto param = Discrete({"A", "B", "C", "D"});
    EXPECT_DOUBLE_EQ(param->toNormalized(0), 0.0);
    EXPECT_DOUBLE_EQ(param->toNormalized(2), 2.0 / 3.0);
    // This direction cuts the fraction off, so 2.9 counts as index 2, while toPlain rounds to the
    // nearest step.
    EXPECT_DOUBLE_EQ(param->toNormalized(2.9), 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(param->toNormalized(3), 1.0);

    // With one item or none there is no step to divide by, so the result is 0 whatever index is
    // asked for.
    EXPECT_EQ(Discrete({"Only"})->toNormalized(0), 0.0);
    EXPECT_EQ(Discrete({"Only"})->toNormalized(5), 0.0);
    EXPECT_EQ(Discrete({})->toNormalized(3), 0.0);
    EXPECT_EQ(Discrete({})->toPlain(0.7), 0.0);
}

TEST(VstParam, DiscreteToStringShowsTheItem)
{
    auto param = Discrete({"Off", "Low", "High", "Max"});
    EXPECT_EQ(ToString(*param, 0.0), "Off");
    EXPECT_EQ(ToString(*param, 0.2), "Low"); // the nearest step, the item that plays
    EXPECT_EQ(ToString(*param, 0.3), "Low");
    EXPECT_EQ(ToString(*param, 2.0 / 3.0), "High");
    EXPECT_EQ(ToString(*param, 1.0), "Max");
    // An empty list has no item to look up, so the text must come out empty and terminated.
    EXPECT_EQ(ToString(*Discrete({}), 0.5), "");

    const std::string bridge = "Br\u00fccke"; // UTF-8 text
    // Not initialised, so Text() below depends on toString writing the terminating zero.
    String128 text;
    Discrete({bridge})->toString(0.0, text);
    EXPECT_EQ(Text(text), u"Br\u00fccke");
}

struct FromStringCase
{
    // mNormalised counts only for accepted texts. For refused ones the test expects the start
    // value instead.
    const char16_t* mText;
    bool mAccepted;
    double mNormalised;
};

void PrintTo(const FromStringCase& inCase, std::ostream* outStream)
{
    *outStream << (inCase.mAccepted ? "accepted " : "refused ") << inCase.mNormalised;
}

class VstParamDiscreteFromString : public testing::TestWithParam<FromStringCase>
{
};

// Item texts first (exact), then an integer from 0 to the step count.
TEST_P(VstParamDiscreteFromString, ItemOrIndex)
{
    const FromStringCase c = GetParam();
    auto param = Discrete({"A", "B", "C", "3"});
    Steinberg::Vst::ParamValue normalised = -7.0;
    EXPECT_EQ(param->fromString(c.mText, normalised), c.mAccepted);
    // A refused text must leave the output at its start value, so a caller keeps the position it
    // had.
    EXPECT_DOUBLE_EQ(normalised, c.mAccepted ? c.mNormalised : -7.0);
}

// "2" is no item text and is read as index 2, hence 2/3. "4" lies above the step count of 3, and
// "b" fails because the comparison respects case.
INSTANTIATE_TEST_SUITE_P(Table, VstParamDiscreteFromString,
                         testing::Values(FromStringCase{u"B", true, 1.0 / 3.0}, FromStringCase{u"A", true, 0.0},
                                         FromStringCase{u"2", true, 2.0 / 3.0},
                                         // the item "3" sits at index 3, the integer 3 too
                                         FromStringCase{u"3", true, 1.0}, FromStringCase{u"4", false, 0},
                                         FromStringCase{u"-1", false, 0}, FromStringCase{u"b", false, 0},
                                         FromStringCase{u"", false, 0}, FromStringCase{u"Z", false, 0}));

TEST(VstParam, DiscreteFromStringPrefersTheItemText)
{
    // "0" is the text of the item at index 2, so it wins over the integer 0.
    auto param = Discrete({"A", "B", "0"});
    // Three items make two steps, so index 2 is 2/2 = 1.0. Reading the text as an integer first
    // would have given 0.0.
    Steinberg::Vst::ParamValue normalised = -1;
    EXPECT_TRUE(param->fromString(u"0", normalised));
    EXPECT_DOUBLE_EQ(normalised, 1.0);
}

// ---------------------------------------------------------------------------------------------
// Listener handles and GUI controllers

namespace {

// A parameter manager over a few internal parameters, recording what GUI controllers ask.
class FakeManager : public IParamManager
{
public:
    FakeManager()
    {
        // The last hex digit of an id serves as its short name, here and in the call log, so ids
        // used in these tests must differ in that digit.
        for (uint32_t id : {0x80000001u, 0x80000002u})
            mParams.push_back(std::make_unique<InternalParam>(id, "P" + std::to_string(id & 0xF), false,
                                                              std::vector<std::string>{}, "", 0.0f));
    }

    // An unknown id throws, since there is no parameter a reference could refer to.
    BaseParameter& Param(uint32_t inId)
    {
        for (auto& param : mParams)
            if (param->GetId() == inId)
                return *param;
        throw std::out_of_range("no parameter");
    }

    // Registration is not written to the call log, so expected logs start with a control's first
    // request. The handle comes from the same allocator as GetNextUniqueId.
    uint32_t RegisterController(uint32_t inParamId, IParamListener* inListener) override
    {
        Param(inParamId).AddListener(inListener);
        return mHandles.Next();
    }
    uint32_t GetNextUniqueId() override { return mHandles.Next(); }
    // A control asks for this when it is destroyed, so the manager must outlive its controls. The
    // tests declare it first for that reason.
    void UnregisterController(uint32_t inParamId, IParamListener* inListener) override
    {
        mCalls.push_back("unregister " + std::to_string(inParamId & 0xF));
        Param(inParamId).RemoveListener(inListener);
    }
    // The control leaves the old parameter and joins the new one under the handle it already has;
    // no new one is drawn.
    void ChangeRegisteredController(IParamListener* inListener, uint32_t inOldId, uint32_t inNewId) override
    {
        mCalls.push_back("move " + std::to_string(inOldId & 0xF) + " " + std::to_string(inNewId & 0xF));
        Param(inOldId).RemoveListener(inListener);
        Param(inNewId).AddListener(inListener);
    }
    BaseParameter& GetParamInterface(uint32_t inParamId) override { return Param(inParamId); }
    // A notify-only reason shows the value to the listeners and leaves the stored one as it is.
    // Any other reason, control handles included, stores the value and passes the reason on to the
    // listeners.
    bool SetParamFromX(uint32_t inReason, uint32_t inParamId, const ParamValue& inValue) override
    {
        mCalls.push_back("fromx " + std::to_string(inReason) + " " + std::to_string(inParamId & 0xF));
        if (inReason == ChangeReason::kNotifyOnly)
            Param(inParamId).NotifyListenersWithValue(inValue, inReason);
        else
            Param(inParamId).SetValue(inValue, inReason);
        return true;
    }
    void BeginEdit(uint32_t inReason, uint32_t inParamId) override
    {
        mCalls.push_back("begin " + std::to_string(inReason) + " " + std::to_string(inParamId & 0xF));
    }
    void EndEdit(uint32_t inReason, uint32_t inParamId) override
    {
        mCalls.push_back("end " + std::to_string(inReason) + " " + std::to_string(inParamId & 0xF));
    }
    void SetParamName(uint32_t, const std::string&) override {}
    void SetParamTitle(uint32_t, const std::string&) override {}
    void SetParamDefault(uint32_t, float) override {}
    // Throws so that an unexpected use shows up in the test.
    IParametersModifier& GetParametersModifier() override { throw std::logic_error("not used"); }
    bool IsPresetLoading() const override { return false; }

    // Owned through pointers, so a parameter's address stays the same even when the vector grows,
    // and references from Param() stay valid.
    std::vector<std::unique_ptr<InternalParam>> mParams;
    std::vector<std::string> mCalls;
    ListenerHandleAllocator mHandles;
};

// Keeps stored changes and mere notifications in separate lists, so a test can tell which of the
// two callbacks the base class chose.
class Control : public GuiParamController
{
public:
    using GuiParamController::GuiParamController;
    void OnValueChanged(const ParamValue& inValue) override { mChanged.push_back(inValue.GetFloat()); }
    void OnValueNotified(const ParamValue& inValue) override { mNotified.push_back(inValue.GetFloat()); }
    std::vector<float> mChanged;
    std::vector<float> mNotified;
};

} // namespace

TEST(ListenerHandleAllocator, HandlesStayAboveEveryFixedReasonAlsoAfterWrapping)
{
    ListenerHandleAllocator handles;
    // Handles are passed as change reasons, so they must not overlap the fixed ones. Otherwise a
    // control could take a change made for a fixed reason for its own edit.
    const uint32_t first = handles.Next();
    EXPECT_GT(first, ChangeReason::kLastFixedReason);
    EXPECT_EQ(handles.Next(), first + 1);

    // From the largest 32-bit number the allocator must return to the first listener handle and
    // not to 0, which would fall among the fixed reasons.
    handles.SetNextForTesting(UINT32_MAX);
    EXPECT_EQ(handles.Next(), UINT32_MAX);
    EXPECT_EQ(handles.Next(), ChangeReason::kFirstListenerHandle);
    EXPECT_GT(ChangeReason::kFirstListenerHandle, ChangeReason::kLastFixedReason);
}

// The first registered control must still see the mapping manager's writes (reason 8).
TEST(GuiParamController, FirstRegisteredControlSeesMappingWrites)
{
    FakeManager manager;
    Control control(manager, 0x80000001u, 0);
    // The write goes to the parameter directly. The control would drop it if its own handle had
    // the same number as this reason.
    manager.Param(0x80000001u).SetValue(ParamValue(0.4f), ChangeReason::kMappingAmount);
    EXPECT_EQ(control.mChanged, (std::vector<float>{0.4f}));
}

TEST(GuiParamController, IgnoresItsOwnEditsAndOtherParameters)
{
    FakeManager manager;
    Control first(manager, 0x80000001u, 0);
    Control second(manager, 0x80000001u, 0);
    ASSERT_NE(first.GetHandle(), second.GetHandle());

    // The edit reaches the parameter with the first control's handle as reason, and both controls
    // are told. The first finds its own handle and ignores the call; the second takes the value.
    first.SetValue(ParamValue(0.3f));
    EXPECT_TRUE(first.mChanged.empty());
    EXPECT_EQ(second.mChanged, (std::vector<float>{0.3f}));

    // A notification of another parameter that reaches the control anyway is not its business.
    first.OnParamChanged(0x80000002u, ParamValue(0.9f), 2);
    // The reason 2 is not the control's handle, so the id alone must have kept the value out.
    EXPECT_EQ(first.mChanged.size(), 0u);
}

TEST(GuiParamController, NotifyOnlyGoesToTheNotificationOperation)
{
    FakeManager manager;
    Control control(manager, 0x80000001u, 0);
    manager.SetParamFromX(ChangeReason::kNotifyOnly, 0x80000001u, ParamValue(0.6f));
    EXPECT_EQ(control.mNotified, (std::vector<float>{0.6f}));
    EXPECT_TRUE(control.mChanged.empty());
    EXPECT_EQ(manager.Param(0x80000001u).GetValue().GetFloat(), 0.0f);
}

TEST(GuiParamController, EditsGoThroughTheManagerWithTheHandle)
{
    FakeManager manager;
    // This call uses up one handle, so the control created next receives the following one.
    const std::string handle = std::to_string(manager.mHandles.Next() + 1);
    {
        Control control(manager, 0x80000001u, 77);
        EXPECT_EQ(control.GetExtra(), 77u);
        control.BeginEdit();
        control.SetValue(ParamValue(0.5f));
        control.EndEdit();
        control.SetParamId(0x80000001u); // same id: nothing to move
        // The control keeps its handle across the move, so the next edit is logged with the same
        // number under the new parameter.
        control.SetParamId(0x80000002u);
        control.SetValue(ParamValue(0.7f));
        EXPECT_EQ(control.GetHandle(), static_cast<uint32_t>(std::stoul(handle)));
    }
    // The inner block has closed by now, so the log ends with the removal from the new parameter,
    // not from the one the control was created for.
    EXPECT_EQ(manager.mCalls,
              (std::vector<std::string>{"begin " + handle + " 1", "fromx " + handle + " 1", "end " + handle + " 1",
                                        "move 1 2", "fromx " + handle + " 2", "unregister 2"}));
    // No parameter may still hold a pointer to the destroyed control.
    EXPECT_EQ(manager.Param(0x80000001u).GetListenerCount(), 0u);
    EXPECT_EQ(manager.Param(0x80000002u).GetListenerCount(), 0u);
}

} // namespace ParamObjects_test
} // namespace
