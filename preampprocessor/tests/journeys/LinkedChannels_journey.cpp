// Linked channels as a user meets them in a host that plays, records every edit, saves the project
// and reopens it in a new instance: with LINK on a drag of channel 2's gain, a preset loaded while
// linked, and M/S switching the link off. Before the save and after the reopening, what the
// processor plays (the component's values and state), what the controller shows and saves, and
// what the editor shows (each knob's position and value read-out, each switch) agree.

#include "preampprocessor/tests/journeys/JourneyHarness.h"
#include "preampprocessor/tests/journeys/PlayingHost.h"
#include "tests/support/gui/OneShotTimer.h"

#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/widgets/general/ButtonControlled.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "wrapperlib/src/GUI/PresetManager.h"
#include "wrapperlib/src/VST3/JucedBaseView.h"
#include "wrapperlib/src/VST3/JucedViewComp.h"
#include "wrapperlib/src/VST3/StateStream.h"
#include "wrapperlib/src/VST3/ValuePump.h"

#include "public.sdk/source/common/memorystream.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace {
namespace LinkedChannels_journey {

namespace JCL = Corvane::JuceCorvaneLib;
using Journeys::EditorJourney;
using Journeys::PlayingHost;
using Steinberg::Vst::ParamID;

// What one editor control of a parameter shows.
struct Shown
{
    std::string mTitle;
    float mPosition = 0.f; // a knob's painted value (its angle), a switch's state
    std::string mReadOut;  // a knob's value read-out
};

class LinkedJourney : public EditorJourney
{
protected:
    void AttachComponent() override
    {
        mHost = std::make_unique<PlayingHost>(Loop(), Context(), Controller());
        ASSERT_TRUE(mHost->IsPlaying()) << mHost->GetLastError();
    }
    void DetachComponent() override { mHost.reset(); }
    PlayingHost& Host() { return *mHost; }

    // The parameters of the component's state, by id, with the values that state holds.
    std::map<ParamID, float> ComponentState()
    {
        Steinberg::IPtr<Steinberg::MemoryStream> stream = Steinberg::owned(new Steinberg::MemoryStream);
        EXPECT_EQ(Host().Component().getState(stream), Steinberg::kResultOk);
        stream->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
        JCL::PresetData record;
        EXPECT_EQ(Corvane::WrapperLib::ReadStateRecord(stream, record, "journey"),
                  Corvane::WrapperLib::StateRead::kRecord);
        std::map<ParamID, float> values;
        for (const auto& [name, value] : record.mValues)
        {
            std::uint32_t id = 0;
            if (Controller().GetParamDescProxy().GetParamIdByName(0, name, id) &&
                !Corvane::WrapperLib::InternalParamIds::IsInternalParam(id))
                values[id] = value;
        }
        return values;
    }

    // Every control of the editor bound to a parameter, by parameter id.
    std::multimap<ParamID, Shown> EditorControls()
    {
        std::multimap<ParamID, Shown> shown;
        std::function<void(juce::Component&)> walk = [&](juce::Component& inComponent) {
            if (auto* knob = dynamic_cast<JCL::ISlider*>(&inComponent))
                shown.emplace(knob->GetParamIdFromIdx(0),
                              Shown{knob->getName().toStdString(), knob->GetPaintedValue(), knob->GetTooltipText()});
            else if (auto* button = dynamic_cast<JCL::ButtonControlled*>(&inComponent))
                shown.emplace(button->GetParamIdFromIdx(0),
                              Shown{button->getName().toStdString(), button->GetToggleState() ? 1.f : 0.f, ""});
            for (juce::Component* child : inComponent.getChildren())
                walk(*child);
        };
        walk(*Controller().GetViewComp());
        return shown;
    }

    // The processor's values (the component's store and state), the controller's and the
    // editor's are one and the same for every parameter.
    void ExpectTheViewsAgree(const char* inWhen)
    {
        SCOPED_TRACE(inWhen);
        const std::map<ParamID, float> saved = ComponentState();
        ASSERT_FALSE(saved.empty());
        const std::multimap<ParamID, Shown> controls = EditorControls();
        for (const auto& [id, value] : saved)
        {
            const double shown = Controller().getParamNormalized(id);
            EXPECT_NEAR(Host().Component().GetVstParameterValue(id), shown, 1e-6)
                << "parameter " << id << ": the processor has another value than the controller";
            EXPECT_NEAR(value, shown, 1e-6) << "parameter " << id << ": the component saves another value";
            const auto [first, last] = controls.equal_range(id);
            for (auto control = first; control != last; ++control)
            {
                const Shown& view = control->second;
                const bool stepped = view.mReadOut.empty();
                EXPECT_NEAR(view.mPosition, stepped ? std::round(shown) : shown, 1e-4)
                    << view.mTitle << " shows another value than the controller's " << shown;
            }
        }
    }

    // The project saved, reopened in a new instance: every view as it was.
    void SaveAndReopen()
    {
        const std::multimap<ParamID, Shown> before = EditorControls();
        const PlayingHost::States states = Host().Save();
        ASSERT_FALSE(states.mComponent.empty());
        ASSERT_FALSE(states.mController.empty());
        ReopenInstance([&] { ASSERT_TRUE(Host().Restore(states)); });
        const int blocks = Host().GetBlockCount();
        ASSERT_TRUE(WaitFor([&] { return Host().GetBlockCount() > blocks + 10; })) << "the reopened project does not play";
        ASSERT_TRUE(Settle());
        ExpectTheViewsAgree("reopened");
        const std::multimap<ParamID, Shown> after = EditorControls();
        ASSERT_EQ(after.size(), before.size());
        for (auto was = before.begin(), is = after.begin(); was != before.end(); ++was, ++is)
        {
            EXPECT_EQ(is->second.mTitle, was->second.mTitle);
            EXPECT_NEAR(is->second.mPosition, was->second.mPosition, 1e-4) << was->second.mTitle << " moved";
            EXPECT_EQ(is->second.mReadOut, was->second.mReadOut) << was->second.mTitle << " reads otherwise";
        }
    }

    // Waits until the controller and the processor have both taken what the user did.
    bool Agreed(const std::function<bool()>& inUserSees)
    {
        return WaitFor([&] {
            if (!inUserSees())
                return false;
            const std::map<ParamID, float> saved = ComponentState();
            for (const auto& [id, value] : saved)
                if (std::fabs(value - Controller().getParamNormalized(id)) > 1e-6)
                    return false;
            return true;
        });
    }

    // A hand reaches the next control well after the link lit: by then the audio component has
    // switched it and its own changes (channel 2 aligned on channel 1) have come back through its
    // value pump. An edit made before they come back is undone by them.
    void SwitchLinkOn()
    {
        Click("Stereo Link");
        ASSERT_TRUE(WaitFor([&] { return Value("StereoLink") == 1.0; })) << "LINK did not switch on";
        const ParamID link = IdOf("StereoLink");
        ASSERT_TRUE(WaitFor([&] { return Host().Component().GetVstParameterValue(link) == 1.0f; }))
            << "the audio component did not switch the link on";
        ASSERT_TRUE(WaitForThePump());
    }

    // Until the component's value pump has run once more: a timer of a longer period than the
    // pump's, started now, fires after the pump's next round.
    bool WaitForThePump()
    {
        const testsupport::gui::OneShotTimer later(2 * Corvane::WrapperLib::ValuePump::kIntervalMs);
        return WaitFor([&] { return later.HasFired(); });
    }

private:
    std::unique_ptr<PlayingHost> mHost;
};

TEST_F(LinkedJourney, ChannelTwosKnobDraggedWhileLinkedMovesBothAndReopensAsSaved)
{
    ASSERT_NO_FATAL_FAILURE(SwitchLinkOn());
    Host().Handler().Take();
    const ParamID gain1 = IdOf("Ch1InputGain");
    const ParamID gain2 = IdOf("Ch2InputGain");
    const double standard = DefaultValue("Ch2InputGain");

    Drag("Ch2 Input Gain", 0, -40);
    EXPECT_TRUE(Agreed([&] { return Value("Ch2InputGain") > standard + 0.05 && Value("Ch1InputGain") == Value("Ch2InputGain"); }))
        << "channel 1 " << Value("Ch1InputGain") << ", channel 2 " << Value("Ch2InputGain");

    // The user's edits are channel 2's; the host hears of channel 1 through the processor's output change.
    for (const auto& edit : Host().Handler().Take())
        EXPECT_EQ(edit.mId, gain2) << edit.mKind << " for " << edit.mId;
    double reported = -1.0;
    for (const auto& [id, value] : Host().TakeOutputChanges())
        if (id == gain1)
            reported = value;
    EXPECT_NEAR(reported, Value("Ch2InputGain"), 1e-6) << "the host did not hear channel 1 follow";
    ExpectTheViewsAgree("dragged");
    SaveAndReopen();
}

// A preset's values load as one: linked channels do not mirror them into each other, so both
// channels play, show and save what the preset holds.
TEST_F(LinkedJourney, APresetLoadedWhileLinkedPlaysAndShowsItsOwnValuesAndReopensAsSaved)
{
    ASSERT_NO_FATAL_FAILURE(SwitchLinkOn());
    JCL::PresetData preset;
    preset.mId.mName = "Linked Bass";
    preset.mId.mPack = "Journeys";
    preset.mId.mType = "Bass";
    preset.mId.mInstrumentId = JCL::PresetUtils::GetCurrentInstrumentId();
    preset.mValues = {{"StereoLink", 1.f},        {"Ch1InputGain", 0.55f},    {"Ch2InputGain", 0.3f},
                      {"Ch1HighShelfGain", 0.4f}, {"Ch2HighShelfGain", 0.5f}, {"Ch1LowShelfGain", 0.6f},
                      {"Ch2LowShelfGain", 0.5f}};
    ASSERT_TRUE(Controller().GetPresetManager()->Load(preset, 0));
    const auto asStored = [&] {
        for (const auto& [name, value] : preset.mValues)
            if (std::fabs(Value(name) - value) > 1e-6)
                return false;
        return true;
    };
    EXPECT_TRUE(Agreed(asStored)) << "gains " << Value("Ch1InputGain") << " / " << Value("Ch2InputGain")
                                  << ", high shelves " << Value("Ch1HighShelfGain") << " / " << Value("Ch2HighShelfGain");
    // Past the load the link holds again: channel 2's knob moves both.
    Drag("Ch2 Input Gain", 0, -24);
    EXPECT_TRUE(Agreed([&] { return Value("Ch2InputGain") > 0.35 && Value("Ch1InputGain") == Value("Ch2InputGain"); }))
        << "channel 1 " << Value("Ch1InputGain") << ", channel 2 " << Value("Ch2InputGain");
    ExpectTheViewsAgree("loaded");
    SaveAndReopen();
}

TEST_F(LinkedJourney, MidSideSwitchesTheLinkOffInEveryViewAndReopensAsSaved)
{
    ASSERT_NO_FATAL_FAILURE(SwitchLinkOn());
    Click("Stereo Mode");
    EXPECT_TRUE(Agreed([&] { return Value("StereoMode") == 1.0 && Value("StereoLink") == 0.0; }))
        << "mode " << Value("StereoMode") << ", link " << Value("StereoLink");
    ExpectTheViewsAgree("switched to M/S");
    SaveAndReopen();
    EXPECT_EQ(Value("StereoLink"), 0.0);
    EXPECT_EQ(Value("StereoMode"), 1.0);
}

} // namespace LinkedChannels_journey
} // namespace
