// Program change through the real bundle: the host's value of the program-change parameter
// loads the preset at that place of the playlist that bank select picked last, in the edit
// controller and, through the edits the controller sends the host, in the audio component.

#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/PresetBrowser/Database.h"
#include "preampprocessor/tests/PluginTestSupport.h"
#include "tools/vst3-testhost/HostObject.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "public.sdk/source/common/memorystream.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
namespace PluginProgramChange_test {

using namespace Steinberg;
using namespace PluginTest;
using Vst3TestHost::PluginHost;

namespace {

using Values = std::map<std::string, float>;

struct PlacedPreset
{
    const char* mName;
    int mPlace;
    Values mValues;
};

// Values far from the defaults and from each other's, at the first, a middle and the last place.
const std::vector<PlacedPreset> kPresets = {
    {"Warm", 0, {{"Ch1InputGain", 0.8f}, {"Ch2InputGain", 0.3f}, {"Ch1PresenceGain", 0.9f}, {"Ch1EnableEQ", 1.0f}}},
    {"Cold", 3, {{"Ch1InputGain", 0.2f}, {"Ch2InputGain", 0.7f}, {"Ch1PresenceGain", 0.1f}, {"Ch1EnableEQ", 0.0f}}},
    {"Loud", 127, {{"Ch1InputGain", 0.95f}, {"Ch2InputGain", 0.6f}, {"Ch1PresenceGain", 0.4f}, {"Ch1EnableEQ", 1.0f}}},
};
constexpr int kPlaylist = 5;

const PlacedPreset& PresetNamed(const std::string& inName)
{
    for (const PlacedPreset& preset : kPresets)
        if (inName == preset.mName)
            return preset;
    throw std::invalid_argument("no preset " + inName);
}

// The host's side of the controller's edits: what it passes to the processor in its next block.
class EditRecorder final : public Vst3TestHost::HostObject<Vst::IComponentHandler>
{
public:
    EditRecorder() : HostObject(Vst::IComponentHandler_iid) {}

    tresult PLUGIN_API beginEdit(Vst::ParamID) override { return kResultOk; }
    tresult PLUGIN_API performEdit(Vst::ParamID inId, Vst::ParamValue inValue) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mEdits.push_back({static_cast<std::int64_t>(mEdits.size()), inId, inValue});
        return kResultOk;
    }
    tresult PLUGIN_API endEdit(Vst::ParamID) override { return kResultOk; }
    tresult PLUGIN_API restartComponent(int32) override { return kResultOk; }

    // One frame each, in the order made.
    std::vector<Vst3TestHost::AutomationPoint> Take()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return std::move(mEdits);
    }

private:
    std::mutex mMutex;
    std::vector<Vst3TestHost::AutomationPoint> mEdits;
};

class ProgramChange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string data = std::getenv("XDG_DATA_HOME");
        std::string playlist = R"(<?xml version="1.0" encoding="utf-8"?><rootnode><playlist idx=")" +
                               std::to_string(kPlaylist) + R"(" name="Live">)";
        for (const PlacedPreset& preset : kPresets)
            playlist += "<item idx=\"" + std::to_string(preset.mPlace) + "\" path=\"" + WritePreset(preset) + "\"/>";
        const std::string playlistFolder = data + "/Corvane/Tolva-Pre/User";
        fs::create_directories(playlistFolder);
        std::ofstream(playlistFolder + "/plugin.playlist.xml", std::ios::binary)
            << playlist + "</playlist></rootnode>\n";

        mHost = std::make_unique<PluginHost>();
        ASSERT_TRUE(mHost->Open(mBundle.Path(), Config())) << mHost->GetLastError();
        mEdits = owned(new EditRecorder);
        ASSERT_EQ(mHost->GetController()->setComponentHandler(mEdits), kResultOk);
        for (const auto& parameter : mHost->GetParameters())
            if (parameter.mFlags & Vst::ParameterInfo::kIsProgramChange)
                mProgramChange = parameter.mId;
        ASSERT_NE(mProgramChange, Vst::kNoParamId) << "the host finds no program-change parameter";
        mBankSelect = ContentIds::Of("MIDI CC helper 0 [1]");
        WaitForIndex();
    }

    void TearDown() override
    {
        if (mHost)
            mHost->GetController()->setComponentHandler(nullptr);
    }

    // BundleCopy points XDG_DATA_HOME into its temporary folder.
    static std::string PresetsFolder() { return std::string(std::getenv("XDG_DATA_HOME")) + "/Corvane/Presets"; }

    // A user preset of the product; its path from the presets folder, as playlists name it.
    static std::string WritePreset(const PlacedPreset& inPreset)
    {
        Corvane::JuceCorvaneLib::PresetData preset;
        preset.mId.mName = inPreset.mName;
        preset.mId.mPack = "Live";
        preset.mId.mInstrumentId =
            static_cast<unsigned>(Corvane::JuceCorvaneLib::PresetUtils::GetCurrentInstrumentId());
        preset.mId.mType = "Standard";
        preset.mId.mSoundDesigner = "Tester";
        preset.mValues = inPreset.mValues;
        const std::string relative = std::string("Tolva-Pre/User/Live/") + inPreset.mName;
        const std::string path = PresetsFolder() + "/" + relative;
        fs::create_directories(fs::path(path).parent_path());
        EXPECT_TRUE(Corvane::JuceCorvaneLib::WritePresetFile(path, preset)) << path;
        return relative;
    }

    // The instance marks its index as being updated at initialize; the update task clears the
    // mark once the presets and then the playlists are in. Bank select and program change read
    // the index itself, so they need nothing more: without an editor, the browser's later
    // collection of the ended task reaches no panel, no result list and nothing they read.
    void WaitForIndex()
    {
        Corvane::JuceCorvaneLib::Database index(PresetsFolder() + "/db.db3", 1000, false);
        const bool ended = mHost->PumpMessagesUntil(
            [&] {
                std::string marker;
                index.executeForText("SELECT value FROM Status WHERE name = ?", marker, {std::string("DBUpdate")});
                return marker == "0";
            },
            60000);
        ASSERT_TRUE(ended) << "the index update never ended";
    }

    // The host's program change, then its next block with the edits the controller made meanwhile.
    void SendProgram(double inValue)
    {
        mEdits->Take();
        ASSERT_EQ(mHost->GetController()->setParamNormalized(mProgramChange, inValue), kResultOk);
        ASSERT_TRUE(mHost->PumpUntilServed());
        Vst3TestHost::RenderRequest request;
        request.mInput = Noise(2, 8 * kProcessorBlock);
        request.mBlockSizes = {8 * kProcessorBlock};
        request.mAutomation = mEdits->Take();
        const Vst3TestHost::RenderResult result = mHost->Render(request);
        ASSERT_TRUE(result.mCompleted) << result.mError;
        ASSERT_EQ(result.mFailedCalls, 0);
        ASSERT_TRUE(mHost->PumpUntilServed());
    }

    Values ComponentValues() const
    {
        IPtr<MemoryStream> stream = owned(new MemoryStream);
        EXPECT_EQ(mHost->GetComponent()->getState(stream), kResultOk);
        std::istringstream state(std::string(stream->getData(), static_cast<std::size_t>(stream->getSize())));
        Corvane::JuceCorvaneLib::PresetData record;
        Corvane::JuceCorvaneLib::DeserializePreset(state, record);
        return record.mValues;
    }

    Values ControllerValues() const
    {
        Values values;
        for (const auto& entry : kPresets.front().mValues)
            values[entry.first] =
                static_cast<float>(mHost->GetController()->getParamNormalized(ContentIds::Of(entry.first)));
        return values;
    }

    void ExpectBothHold(const Values& inExpected) const
    {
        const Values controller = ControllerValues();
        const Values component = ComponentValues();
        for (const auto& [name, value] : inExpected)
        {
            EXPECT_NEAR(controller.at(name), value, 1e-6) << "controller, " << name;
            ASSERT_EQ(component.count(name), 1u) << "component, " << name;
            EXPECT_NEAR(component.at(name), value, 1e-6) << "component, " << name;
        }
    }

    BundleCopy mBundle;
    std::unique_ptr<PluginHost> mHost;
    IPtr<EditRecorder> mEdits;
    Vst::ParamID mProgramChange = Vst::kNoParamId;
    Vst::ParamID mBankSelect = Vst::kNoParamId;
};

} // namespace

TEST_F(ProgramChange, AProgramLoadsThePresetAtItsPlaceOfThePlaylistBankSelectPicked)
{
    ASSERT_EQ(mHost->GetController()->setParamNormalized(mBankSelect, kPlaylist / 127.0), kResultOk);
    // Program n = round(value x 127), halves away from zero; each loads values unlike the last.
    const struct
    {
        double mValue;
        const char* mLoaded;
    } programs[] = {
        {2.6 / 127.0, "Cold"}, {0.0, "Warm"}, {1.0, "Loud"}, {3.4 / 127.0, "Cold"}, {126.5 / 127.0, "Loud"}};
    for (const auto& program : programs)
    {
        SCOPED_TRACE(program.mValue);
        SendProgram(program.mValue);
        ExpectBothHold(PresetNamed(program.mLoaded).mValues);
    }
}

// Until bank select shows a playlist, the list a program picks from is empty: nothing loads.
TEST_F(ProgramChange, AProgramBeyondTheListLoadsNothing)
{
    const Values controllerBefore = ControllerValues();
    const Values componentBefore = ComponentValues();
    SendProgram(PresetNamed("Cold").mPlace / 127.0);
    EXPECT_EQ(ControllerValues(), controllerBefore);
    EXPECT_EQ(ComponentValues(), componentBefore);

    // The same program once bank select showed the playlist.
    ASSERT_EQ(mHost->GetController()->setParamNormalized(mBankSelect, kPlaylist / 127.0), kResultOk);
    SendProgram(PresetNamed("Cold").mPlace / 127.0);
    ExpectBothHold(PresetNamed("Cold").mValues);
}

} // namespace PluginProgramChange_test
} // namespace
