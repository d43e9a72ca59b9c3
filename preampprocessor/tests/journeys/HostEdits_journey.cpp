// What the host receives while a user works the editor: a scripted session of knob drags and
// clicks, wheel notches on a knob and on a switched frequency, a reset, switch clicks, and learn
// mode switched on, a knob clicked in it and switched off. Every edit the host sees is for a
// parameter the controller lists, comes as begin, one or more performs that change the value,
// end; a switched control steps once per notch.

#include "preampprocessor/tests/RecordingHandler.h"
#include "preampprocessor/tests/journeys/JourneyHarness.h"

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace HostEdits_journey {

using Journeys::EditorJourney;
using PluginTest::RecordingHandler;
using Steinberg::Vst::ParamID;

std::string Describe(const std::vector<RecordingHandler::Edit>& inEdits)
{
    std::ostringstream text;
    for (const auto& edit : inEdits)
        text << edit.mKind << ' ' << edit.mId << (edit.mKind == 'p' ? " " + std::to_string(edit.mValue) : "") << "; ";
    return text.str();
}

class HostEditsJourney : public EditorJourney
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(EditorJourney::SetUp());
        mHandler = Steinberg::owned(new RecordingHandler());
        ASSERT_EQ(Controller().setComponentHandler(mHandler), Steinberg::kResultOk);
        for (Steinberg::int32 i = 0; i < Controller().getParameterCount(); ++i)
        {
            Steinberg::Vst::ParameterInfo info{};
            if (Controller().getParameterInfo(i, info) == Steinberg::kResultOk)
            {
                mListed.insert(info.id);
                mValues[info.id] = Controller().getParamNormalized(info.id);
            }
        }
    }
    void TearDown() override
    {
        Controller().setComponentHandler(nullptr);
        EditorJourney::TearDown();
    }

    // What one step of the session sent: checked against the host's rules, the host's copy of the
    // values brought up to date.
    std::vector<RecordingHandler::Edit> Step(const std::string& inWhat)
    {
        Settle();
        const std::vector<RecordingHandler::Edit> edits = mHandler->Take();
        SCOPED_TRACE(inWhat + ": " + Describe(edits));
        std::map<ParamID, int> state; // 0 closed, 1 begun, 2 performed
        for (const auto& edit : edits)
        {
            EXPECT_EQ(mListed.count(edit.mId), 1u) << "an edit for " << edit.mId << ", which the controller does not list";
            int& at = state[edit.mId];
            switch (edit.mKind)
            {
            case 'b':
                EXPECT_EQ(at, 0) << "a second begin for " << edit.mId;
                at = 1;
                break;
            case 'p':
                EXPECT_NE(at, 0) << "a perform outside begin and end for " << edit.mId;
                EXPECT_NE(edit.mValue, mValues[edit.mId]) << "a perform that changes nothing for " << edit.mId;
                mValues[edit.mId] = edit.mValue;
                at = 2;
                break;
            case 'e':
                EXPECT_EQ(at, 2) << "an end for " << edit.mId << " without a perform after its begin";
                at = 0;
                break;
            }
        }
        for (const auto& [id, at] : state)
            EXPECT_EQ(at, 0) << "the gesture of " << id << " is still open";
        return edits;
    }
    std::vector<double> Performed(const std::vector<RecordingHandler::Edit>& inEdits, ParamID inId) const
    {
        std::vector<double> values;
        for (const auto& edit : inEdits)
            if (edit.mKind == 'p' && edit.mId == inId)
                values.push_back(edit.mValue);
        return values;
    }

    Steinberg::IPtr<RecordingHandler> mHandler;
    std::set<ParamID> mListed;
    std::map<ParamID, double> mValues; // the host's copy
};

TEST_F(HostEditsJourney, EveryGestureTheHostSeesIsBeginPerformsEndOfAListedParameterThatChangesIt)
{
    Drag("Ch1 Input Gain", 0, -40);
    EXPECT_FALSE(Performed(Step("a knob dragged"), IdOf("Ch1InputGain")).empty());

    Click("Ch1 Output Trim");
    EXPECT_TRUE(Step("a knob clicked").empty()) << "a click that moves nothing tells the host nothing";

    // The wheel after a pause: each notch, the first one too, moves the knob, and the host hears
    // each move once.
    Hover("Ch1 LowShelf Gain");
    Loop().RunFor(1000);
    const ParamID lowShelf = IdOf("Ch1LowShelfGain");
    for (int notch = 1; notch <= 3; ++notch)
    {
        Wheel(1);
        ASSERT_TRUE(WaitFor([&] { return mHandler->Has('e', lowShelf); })) << "notch " << notch;
        EXPECT_EQ(Performed(Step("wheel notch " + std::to_string(notch)), lowShelf).size(), 1u) << "notch " << notch;
    }

    // A switched frequency steps once per notch: six items, a fifth of the range each.
    Hover("Ch1 Presence Freq");
    const ParamID presence = IdOf("Ch1PresenceFreq");
    for (int notch = 1; notch <= 2; ++notch)
    {
        const double before = Value("Ch1PresenceFreq");
        Wheel(1);
        EXPECT_TRUE(WaitFor([&] { return std::fabs(Value("Ch1PresenceFreq") - (before + 0.2)) < 1e-4; }))
            << "notch " << notch << ": " << before << " -> " << Value("Ch1PresenceFreq");
        EXPECT_EQ(Performed(Step("presence notch " + std::to_string(notch)), presence).size(), 1u);
    }

    DoubleClick("Ch1 Input Gain");
    ASSERT_TRUE(WaitFor([&] { return std::fabs(Value("Ch1InputGain") - DefaultValue("Ch1InputGain")) < 1e-6; }));
    EXPECT_FALSE(Performed(Step("a knob reset"), IdOf("Ch1InputGain")).empty());

    Click("Stereo Link");
    ASSERT_TRUE(WaitFor([&] { return Value("StereoLink") == 1.0; }));
    EXPECT_EQ(Performed(Step("a switch clicked"), IdOf("StereoLink")), std::vector<double>{1.0});

    // Learn mode is the editor's own business: switching it, and choosing a knob in it.
    Click("MIDI Learn");
    ASSERT_TRUE(WaitFor([&] { return Value("MIDI Assign") == 1.0; }));
    EXPECT_TRUE(Step("learn switched on").empty());
    Click("Ch2 Input Gain");
    ASSERT_TRUE(WaitFor([&] { return Value("CurrentParamIdSelectedForMidiCCAssignment") == IdOf("Ch2InputGain"); }));
    EXPECT_TRUE(Step("a knob chosen in learn mode").empty());
    Click("MIDI Learn");
    ASSERT_TRUE(WaitFor([&] { return Value("MIDI Assign") == 0.0; }));
    EXPECT_TRUE(Step("learn switched off").empty());
}

} // namespace HostEdits_journey
} // namespace
