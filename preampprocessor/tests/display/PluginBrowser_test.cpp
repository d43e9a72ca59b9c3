// The preset browser in the bundle's editor on an X server: the header's PRESETS button opens it
// over the channel strips, which then take no clicks, and closes it again; result rows dragged
// onto a playlist and reordered in it end up in the playlist file; the editor closed and opened
// again while the index is being updated shows the index's presets once the update ends.

#include "basictools/tests/TestSupport.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/PresetBrowser/Database.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "preampprocessor/tests/PluginTestSupport.h"
#include "preampprocessor/tests/display/EditorInput.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

namespace {
namespace PluginBrowser_test {

using namespace Steinberg;
using namespace PluginTest;
using Vst3TestHost::EditorWindow;
using Vst3TestHost::PluginHost;

namespace {

// The header's PRESETS button in the layout (the browser covers the gain knob).
constexpr int kPresetsX = 330 + 28;
constexpr int kPresetsY = 16 + 12;

TEST(PluginBrowser, OpensOverTheStripsAndClosesFromTheHeader)
{
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "needs an X display";
    BundleCopy bundle;
    PluginHost host;
    ASSERT_TRUE(host.Open(bundle.Path(), Config())) << host.GetLastError();
    EditorWindow editor(host);
    ASSERT_TRUE(editor.Open()) << editor.GetLastError();
    ASSERT_TRUE(editor.WaitUntilDrawn([&](int inMs) { host.PumpMessages(inMs); }, 5000));
    ASSERT_TRUE(host.PumpUntilServed());
    FakeMouse mouse(editor, host);
    const Vst::ParamID gain = ContentIds::Of("Ch1InputGain");
    const std::vector<unsigned long> strips = Picture(editor, kGainKnobX, kGainKnobY, 60);

    mouse.Click(kPresetsX, kPresetsY);
    EXPECT_TRUE(host.PumpMessagesUntil([&] { return Picture(editor, kGainKnobX, kGainKnobY, 60) != strips; }, 5000))
        << "the browser over the strips";
    const double before = host.GetController()->getParamNormalized(gain);
    mouse.MoveTo(kGainKnobX, kGainKnobY);
    mouse.Button(true);
    for (int step = 1; step <= 6; ++step)
        mouse.MoveTo(kGainKnobX, kGainKnobY - 8 * step);
    mouse.Button(false);
    ASSERT_TRUE(host.PumpUntilServed());
    EXPECT_EQ(host.GetController()->getParamNormalized(gain), before) << "the covered knob took no drag";

    mouse.Click(kPresetsX, kPresetsY);
    EXPECT_TRUE(host.PumpMessagesUntil([&] { return Picture(editor, kGainKnobX, kGainKnobY, 60) == strips; }, 5000))
        << "the strips again";
    editor.Close();
    host.Unload();
}

// Points in the layout: within the names of the browser's result rows (row 0 at kFirstRowY), the
// first playlist entry's centre.
constexpr int kRowX = 216 + 40;
constexpr int kFirstRowY = 60 + 36 + 40 + 10;
constexpr int kRowHeight = 20;
constexpr int kPlaylistX = 8 + 100;
constexpr int kPlaylistY = 60 + 282 + 10;
constexpr const char* kPack = "Qxlive";
// The channel 1 gain of every preset written, far from the default.
constexpr float kPresetGain = 0.8f;

// The bundle's editor with user presets of the pack kPack and a playlist file in the folders
// the plug-in reads (BundleCopy points XDG_DATA_HOME into its temporary folder).
class PluginBrowserIndex : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NE(getenv("DISPLAY"), nullptr) << "needs an X display"; }
    void TearDown() override
    {
        mMouse.reset();
        if (mEditor)
            mEditor->Close();
        mEditor.reset();
        mHost.Unload();
    }

    static std::string DataFolder() { return std::getenv("XDG_DATA_HOME"); }
    static std::string PresetsFolder() { return DataFolder() + "/Corvane/Presets"; }
    static std::string PlaylistFile() { return DataFolder() + "/Corvane/Tolva-Pre/User/plugin.playlist.xml"; }

    static void WritePreset(const std::string& inName)
    {
        Corvane::JuceCorvaneLib::PresetData preset;
        preset.mId.mName = inName;
        preset.mId.mPack = kPack;
        preset.mId.mInstrumentId =
            static_cast<unsigned>(Corvane::JuceCorvaneLib::PresetUtils::GetCurrentInstrumentId());
        preset.mId.mType = "Standard";
        preset.mId.mSoundDesigner = "Tester";
        preset.mValues["Ch1InputGain"] = kPresetGain;
        const std::string path = PresetsFolder() + "/Tolva-Pre/User/" + kPack + "/" + inName;
        fs::create_directories(fs::path(path).parent_path());
        ASSERT_TRUE(Corvane::JuceCorvaneLib::WritePresetFile(path, preset)) << path;
    }
    static void WritePlaylistFile(const std::string& inText)
    {
        fs::create_directories(fs::path(PlaylistFile()).parent_path());
        std::ofstream(PlaylistFile(), std::ios::binary | std::ios::trunc)
            << R"(<?xml version="1.0" encoding="utf-8"?><rootnode>)" << inText << "</rootnode>\n";
    }

    bool Open()
    {
        if (!mHost.Open(mBundle.Path(), Config()))
            return false;
        return OpenEditor();
    }
    bool OpenEditor()
    {
        mEditor = std::make_unique<EditorWindow>(mHost);
        if (!mEditor->Open() || !mEditor->WaitUntilDrawn([&](int inMs) { mHost.PumpMessages(inMs); }, 5000))
            return false;
        if (!mHost.PumpUntilServed())
            return false;
        mMouse = std::make_unique<FakeMouse>(*mEditor, mHost);
        return true;
    }
    void CloseEditor()
    {
        mMouse.reset();
        mEditor->Close();
        mEditor.reset();
    }

    // The marker the index holds while its update task runs ("1 " and the process that runs it)
    // and after it ("0").
    bool UpdateRunsInThisProcess() const
    {
        return UpdateMarker().rfind("1 " + std::to_string(getpid()) + "-", 0) == 0;
    }
    std::string UpdateMarker() const
    {
        Corvane::JuceCorvaneLib::Database index(PresetsFolder() + "/db.db3", 1000, false);
        std::string marker;
        index.executeForText("SELECT value FROM Status WHERE name = ?", marker, {std::string("DBUpdate")});
        return marker;
    }
    bool WaitForIndex()
    {
        return mHost.PumpMessagesUntil([&] { return UpdateMarker() == "0"; }, 120000);
    }

    // The pixels of the start of a row, where its name is written.
    std::vector<unsigned long> RowPicture(int inRow)
    {
        const double scale = ScaleOf(*mEditor);
        const int top = kFirstRowY - kRowHeight / 2 + kRowHeight * inRow;
        return mEditor->GetPixels(static_cast<int>(220 * scale), static_cast<int>(top * scale),
                                  static_cast<int>(160 * scale), static_cast<int>(kRowHeight * scale));
    }
    // Opens the browser over the strips. The pointer comes from elsewhere: a new editor's
    // button under a pointer that has not moved since the window opened was never entered.
    bool OpenBrowser()
    {
        const std::vector<unsigned long> strips = RowPicture(0);
        mMouse->MoveTo(kPresetsX, kPresetsY + 40);
        mMouse->Click(kPresetsX, kPresetsY);
        const bool shown = mHost.PumpMessagesUntil([&] { return RowPicture(0) != strips; }, 5000);
        return shown && mHost.PumpUntilServed();
    }
    // Presses at a layout point, moves in steps to another and releases there. The first step
    // stays beside the press: the list drags the row under the pointer when the drag starts.
    void Drag(int inFromX, int inFromY, int inToX, int inToY)
    {
        // A move every 30 ms, at a hand's pace: a drag across the view within a millisecond or
        // two sometimes ended without a drop.
        constexpr int kHandStepMs = 30;
        mMouse->MoveTo(inFromX, inFromY);
        mMouse->Button(true);
        mHost.PumpMessages(kHandStepMs);
        mMouse->MoveTo(inFromX + 10, inFromY);
        constexpr int kSteps = 10;
        for (int step = 1; step <= kSteps; ++step)
        {
            mHost.PumpMessages(kHandStepMs);
            mMouse->MoveTo(inFromX + (inToX - inFromX) * step / kSteps, inFromY + (inToY - inFromY) * step / kSteps);
        }
        mHost.PumpUntilServed();
        mMouse->Button(false);
        mHost.PumpUntilServed();
    }

    // The preset names of the playlist file's playlist, in the order of their places.
    static std::vector<std::string> PlaylistNames()
    {
        std::ifstream file(PlaylistFile(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        const std::regex item(R"re(<item idx="(\d+)" path="[^"]*/([^"/]+)")re");
        std::map<int, std::string> places;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), item); it != std::sregex_iterator(); ++it)
            places[std::stoi((*it)[1])] = (*it)[2];
        std::vector<std::string> names;
        for (const auto& place : places)
            names.push_back(place.second);
        return names;
    }
    bool PlaylistBecomes(const std::vector<std::string>& inNames)
    {
        return mHost.PumpMessagesUntil([&] { return PlaylistNames() == inNames; }, 5000);
    }

    BundleCopy mBundle;
    PluginHost mHost;
    std::unique_ptr<EditorWindow> mEditor;
    std::unique_ptr<FakeMouse> mMouse;
};

// Rows dragged one after the other onto the playlist's entry fill its places in that order, a row
// dragged while another is selected alone; in the playlist's view, the second place dragged onto
// the first swaps them. The file holds each step.
TEST_F(PluginBrowserIndex, RowsDraggedOntoAPlaylistAndReorderedThereFillThePlaylistFile)
{
    for (const char* name : {"Alpha Qxd", "Bravo Qxd", "Charlie Qxd"})
        ASSERT_NO_FATAL_FAILURE(WritePreset(name));
    WritePlaylistFile(R"(<playlist idx="0" name="Set"/>)");
    ASSERT_TRUE(Open()) << mHost.GetLastError() << (mEditor ? mEditor->GetLastError() : std::string());
    ASSERT_TRUE(WaitForIndex()) << "the index update never ended";
    ASSERT_TRUE(OpenBrowser());
    ASSERT_TRUE(PlaylistNames().empty());

    // Featured first, then names: Alpha, Bravo, Charlie.
    Drag(kRowX, kFirstRowY, kPlaylistX, kPlaylistY);
    EXPECT_TRUE(PlaylistBecomes({"Alpha Qxd"})) << testing::PrintToString(PlaylistNames());
    // Bravo selected, Charlie dragged: Charlie alone.
    mMouse->Click(kRowX, kFirstRowY + kRowHeight);
    mHost.PumpMessages(600); // the click taken, and no double click with the next press
    Drag(kRowX, kFirstRowY + 2 * kRowHeight, kPlaylistX, kPlaylistY);
    EXPECT_TRUE(PlaylistBecomes({"Alpha Qxd", "Charlie Qxd"})) << testing::PrintToString(PlaylistNames());

    // The playlist's view: its places as rows.
    const std::vector<unsigned long> results = RowPicture(1);
    mMouse->Click(kPlaylistX, kPlaylistY);
    ASSERT_TRUE(mHost.PumpMessagesUntil([&] { return RowPicture(1) != results; }, 5000)) << "Charlie in place 1";
    mHost.PumpMessages(600); // no double click with the next press
    Drag(kRowX, kFirstRowY + kRowHeight, kRowX, kFirstRowY);
    EXPECT_TRUE(PlaylistBecomes({"Charlie Qxd", "Alpha Qxd"})) << testing::PrintToString(PlaylistNames());
}

// The editor closed with its browser open while the index's update task runs, and opened again:
// once the task ends, the new editor shows its browser open again on the index's presets, a row
// click loads one, and nothing reaches the closed one (an AddressSanitizer build reports a use
// after free otherwise).
TEST_F(PluginBrowserIndex, EditorClosedAndReopenedWhileTheIndexUpdates)
{
    for (const char* name : {"Alpha Qxd", "Bravo Qxd"})
        ASSERT_NO_FATAL_FAILURE(WritePreset(name));
    // The update task waits at its gate until the second editor is open.
    const std::string gate = DataFolder() + "/update-gate";
    std::ofstream(gate) << "held";
    const testsupport::ScopedEnv gateVariable(Corvane::JuceCorvaneLib::PresetBrowserController::kUpdateGateVariable, gate);
    ASSERT_TRUE(Open()) << mHost.GetLastError() << (mEditor ? mEditor->GetLastError() : std::string());
    ASSERT_TRUE(UpdateRunsInThisProcess()) << UpdateMarker() << ": the update task held at its gate";
    const std::vector<unsigned long> strips = RowPicture(0);
    ASSERT_TRUE(OpenBrowser());
    // Nothing indexed yet: the browser's first row is empty.
    const std::vector<unsigned long> emptyRow = RowPicture(0);
    CloseEditor();
    ASSERT_TRUE(OpenEditor()) << mEditor->GetLastError();
    ASSERT_TRUE(UpdateRunsInThisProcess()) << UpdateMarker() << ": the update task held at its gate";
    ASSERT_TRUE(fs::remove(gate));
    ASSERT_TRUE(WaitForIndex()) << "the index update never ended";
    ASSERT_TRUE(mHost.PumpMessagesUntil(
        [&] {
            const std::vector<unsigned long> row = RowPicture(0);
            return row != strips && row != emptyRow;
        },
        5000))
        << "the browser open again, its first row a preset of the index";

    // Its first row is a preset of the index: a click loads it.
    const Vst::ParamID gain = ContentIds::Of("Ch1InputGain");
    ASSERT_NE(mHost.GetController()->getParamNormalized(gain), kPresetGain);
    mMouse->Click(kRowX, kFirstRowY);
    EXPECT_TRUE(mHost.PumpMessagesUntil(
        [&] { return std::abs(mHost.GetController()->getParamNormalized(gain) - kPresetGain) < 1e-6; }, 5000));
}

} // namespace

} // namespace PluginBrowser_test
} // namespace
