// The edit controller of the wrapper library, built into this program and run on the bundle's
// contents file: its parameters, its change road, the values the component reports and the
// messages it sends, with a recording peer and component handler.

#include "PluginTestSupport.h"
#include "tools/vst3-testhost/StateStream.h"

#include "basictools/Resources.h"
#include "wrapperlib/src/Params/ChangeReason.h"
#include "wrapperlib/src/Params/IParamListener.h"
#include "wrapperlib/src/Params/Preferences.h"
#include "wrapperlib/src/Params/VstParam.h"
#include "wrapperlib/src/GUI/PresetManager.h"
#include "wrapperlib/src/GUI/PresetParamWrapper.h"
#include "jucecorvanelib/src/Midi/MidiAssignmentChangedInfo.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/PresetBrowser/Database.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "platform/PlatformPaths.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/StateStream.h"
#include "wrapperlib/src/actions/ParamInfoModifier.h"
#include "wrapperlib/src/actions/ParamLinked.h"
#include "wrapperlib/src/actions/ParamReseter.h"
#include "wrapperlib/tests/LogCapture.h"

#include "base/source/fstring.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "public.sdk/source/common/memorystream.h"
#include "pluginterfaces/vst/ivstunits.h"
#include "tools/vst3-testhost/HostObject.h"
#include "tools/vst3-testhost/MessagePeer.h"
#include "tools/vst3-testhost/RunLoop.h"
#include "tools/vst3-testhost/TestHostContext.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <mutex>
#include <regex>
#include <set>
#include <thread>
#include <utility>

namespace {
namespace Controller_test {

namespace {

using namespace Steinberg;
using namespace Corvane::WrapperLib;
using PluginTest::BundleCopy;

// Turns SDK text into a std::string the tests can compare. The SDK String converts itself in
// place, so text8 has to be read after toMultiByte. A null pointer from text8 becomes an empty
// string, because building a std::string from null is undefined.
std::string Utf8(const Vst::TChar* inText)
{
    String text(inText);
    text.toMultiByte(kCP_Utf8);
    return text.text8() ? text.text8() : std::string();
}

// What the controller asks of the host.
class RecordingHandler final : public Vst3TestHost::HostObject<Vst::IComponentHandler>
{
public:
    // The interface id goes to HostObject, which supplies the reference counting and interface
    // query, so only the four handler calls are written here.
    RecordingHandler() : HostObject(Vst::IComponentHandler_iid) {}

    tresult PLUGIN_API beginEdit(Vst::ParamID) override { return kResultOk; }
    // Only the value itself is recorded. beginEdit and endEdit answer kResultOk and leave no
    // trace, so the size of mEdits is the number of values the host was given, not the number of
    // edit gestures.
    tresult PLUGIN_API performEdit(Vst::ParamID inId, Vst::ParamValue inValue) override
    {
        mEdits.emplace_back(inId, inValue);
        return kResultOk;
    }
    tresult PLUGIN_API endEdit(Vst::ParamID) override { return kResultOk; }
    tresult PLUGIN_API restartComponent(int32 inFlags) override
    {
        mRestarts.push_back(inFlags);
        return kResultOk;
    }

    // Grows for as long as the handler lives. A test that counts edits clears it right before the
    // call it looks at, otherwise edits of earlier steps are counted too.
    std::vector<std::pair<Vst::ParamID, Vst::ParamValue>> mEdits;
    // One entry for each restartComponent call, with the flags as they were passed, so the size
    // counts the restarts and an entry tells the kind.
    std::vector<int32> mRestarts;
};

// Counts notifications and keeps the last reason and value. The parameter id is ignored, so one
// listener should watch one parameter. It is registered by plain pointer and lives on the test's
// stack, therefore the tests remove it before it goes out of scope.
class CountingListener final : public IParamListener
{
public:
    void OnParamChanged(std::uint32_t, const ParamValue& inValue, std::uint32_t inReason) override
    {
        ++mCalls;
        mLastReason = inReason;
        mLastValue = inValue;
    }
    int mCalls = 0;
    std::uint32_t mLastReason = 0;
    ParamValue mLastValue;
};

// A user preset of the product; its path.
std::string WriteUserPreset(const std::string& inPresets, const std::string& inName, bool inFavourite,
                            const std::string& inPack = "Live")
{
    // Only the identity is filled in and no parameter value is set, since the tests that use these
    // files look at names, places and the favourite flag.
    Corvane::JuceCorvaneLib::PresetData preset;
    preset.mId.mName = inName;
    preset.mId.mPack = inPack;
    preset.mId.mInstrumentId = static_cast<unsigned>(Corvane::JuceCorvaneLib::PresetUtils::GetCurrentInstrumentId());
    preset.mId.mType = "Standard";
    preset.mId.mSoundDesigner = "Tester";
    preset.mId.mFavorite = inFavourite;
    // The pack is both a field of the record and the folder the file lies in. With the default
    // pack and the name "Warm" the file is "/Tolva-Pre/User/Live/Warm" below the presets folder,
    // which is the very text the playlist entries use as their path.
    const std::string folder = inPresets + "/Tolva-Pre/User/" + inPack;
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + inName;
    EXPECT_TRUE(Corvane::JuceCorvaneLib::WritePresetFile(path, preset)) << path;
    return path;
}

// Playlist 3, "Live", with the presets at places 5, 6 and on.
std::string PlaylistText(const std::string& inFirst, const std::string& inSecond = std::string())
{
    // The paths are put into the XML as they are, without escaping, so they must hold no quote,
    // ampersand or angle bracket. With one path the list has place 5 only, with two it has places
    // 5 and 6.
    std::string text = R"(<?xml version="1.0" encoding="utf-8"?><rootnode><playlist idx="3" name="Live">)";
    text += "<item idx=\"5\" path=\"" + inFirst + "\"/>";
    if (!inSecond.empty())
        text += "<item idx=\"6\" path=\"" + inSecond + "\"/>";
    return text + "</playlist></rootnode>\n";
}

// Reads in binary, so line ends stay as they are and two results can be compared byte for byte. A
// file that cannot be opened gives an empty string rather than a failure.
std::string FileBytes(const std::string& inPath)
{
    std::ifstream in(inPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string WritePlaylistFile(const std::string& inFirst, const std::string& inSecond = std::string())
{
    // The folder from ProgramDataFolder is joined without a separator, so it must end in one. The
    // test fixture points the user's folders at a temporary folder first, so this never writes
    // into a real user's data.
    const std::string folder = Corvane::Platform::ProgramDataFolder() + "Corvane/Tolva-Pre/User";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/plugin.playlist.xml";
    // The stream is a temporary and closes at the end of this statement, so the whole text is on
    // disk before the path is returned and a controller may read it.
    std::ofstream(path, std::ios::binary) << PlaylistText(inFirst, inSecond);
    return path;
}

class TestController final : public BaseController
{
public:
    // The product name is the same in every test. It is also the first part of the actions file's
    // name and the folder of the product below the presets, so the literals elsewhere in these
    // tests have to agree with it.
    TestController() : BaseController("Tolva-Pre") {}
    using BaseController::ApplyMonoMode;
};

// A controller of the bundle's product, initialised without a host run loop (the module's own
// message thread), connected to a recording peer, with a recording component handler.
class ControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The contents file is read once per process and path: every test reads the built bundle's.
        Corvane::Resources::getInstance()->AddNewResourcesPath(PluginTest::ResourcesOf(PluginTest::BundlePath()) + "/");
        // The resources path above must be registered before this. The check that follows expects
        // the contents text to be there as soon as the controller is constructed, before
        // initialize builds the parameters from it.
        mController = owned(new TestController);
        ASSERT_FALSE(mController->GetParamXML().empty());
        ASSERT_EQ(mController->initialize(mContext.get()), kResultOk);
        mHandler = owned(new RecordingHandler);
        mController->setComponentHandler(mHandler);
        // Both directions are connected. The peer needs the controller to deliver values to it as
        // the component would, and the controller needs the peer to have somewhere to send its own
        // messages. The second call already sends a message, which the mapping manager test relies
        // on.
        mPeer = owned(new Vst3TestHost::MessagePeer);
        mPeer->connect(mController);
        ASSERT_EQ(mController->connect(mPeer), kResultOk);
    }

    void TearDown() override
    {
        // Tests that end with a terminated controller set the pointer to null so that nothing is
        // torn down twice. Tests that only terminate in the middle initialise and connect again,
        // so that this pair of calls finds the state it expects. Disconnecting comes first, as the
        // host does it.
        if (mController)
        {
            mController->disconnect(mPeer);
            mController->terminate();
        }
    }

    // Returns a reference into the live table and not a copy. DescriptorOverride depends on that:
    // a change made through this reference is what the controller sees at the next parameter
    // change.
    const ParamDescriptor& Descriptor(std::uint32_t inId) { return mController->GetParametersModifier().GetDescriptor(inId); }

    // The first internal float parameter of slot 0 that is (or is not) sent to the component.
    std::uint32_t InternalFloat(bool inTransmitted)
    {
        for (std::uint32_t i = 0; i < mController->GetInternalParamCount(0); ++i)
        {
            // Internal ids are the index within the slot with the internal bit set. Without the
            // bit the same number would name a host parameter, because host ids are plain indices.
            const std::uint32_t id = i | InternalParamIds::kInternalBit;
            const ParamDescriptor& d = Descriptor(id);
            // Besides the wanted transmission flag, the parameter must be one whose change has no
            // further effect: not written to the preference file, not mappable, and not "Mono",
            // which makes the controller ask the host for a restart.
            if (d.mData.IsFloat() && d.HasFlag(ParamFlags::kTransmittedToProcessor) == inTransmitted &&
                !d.HasFlag(ParamFlags::kSavedInPrefFile) && !d.mMappable && d.mName != "Mono")
                return id;
        }
        // ADD_FAILURE marks the test as failed but does not leave the function, so an id must
        // still be returned. The 0 is a host parameter, and whatever the test does with it no
        // longer matters.
        ADD_FAILURE() << "no internal float parameter, transmitted " << inTransmitted;
        return 0;
    }

    // Counts the messages recorded since the last ClearMessages. The id of a message is compared
    // only when it carries an internal parameter at all; other messages, such as the mapping
    // manager's identity, are passed over.
    std::size_t InternalMessagesFor(std::uint32_t inId) const
    {
        std::size_t count = 0;
        for (const auto& message : mPeer->GetMessages())
            count += message.mHasInternalParam && message.mParamId == inId ? 1 : 0;
        return count;
    }

    // Declared first, so it is built before and destroyed after everything else in the fixture.
    // The controller, which writes its files below this folder, is gone before the folder is.
    BundleCopy mHome; // HOME and the user's folders of a temporary folder
    // The null argument is the run loop a host may offer; ControllerRunLoop below passes a real
    // one. The context is handed to initialize as a plain pointer and therefore stands before the
    // controller, to outlive it.
    std::unique_ptr<Vst3TestHost::TestHostContext> mContext =
        std::make_unique<Vst3TestHost::TestHostContext>("controller test", nullptr);
    IPtr<TestController> mController;
    IPtr<RecordingHandler> mHandler;
    IPtr<Vst3TestHost::MessagePeer> mPeer;
};

TEST_F(ControllerTest, ParametersFollowTheContentsFileWithOneRootUnitAndAnEmptyProgramList)
{
    const InstrumentParamDesc& table = mController->GetInstrumentParamDesc(0);
    ASSERT_EQ(mController->getParameterCount(), static_cast<int32>(table.GetVstParamCount()));
    // A set, so that the many parameters reduce to the distinct flag words. Comparing the whole
    // set at the end catches an unexpected combination as well as one that no parameter has any
    // more.
    std::set<int32> flagsSeen;
    int markers = 0;
    for (int32 i = 0; i < mController->getParameterCount(); ++i)
    {
        Vst::ParameterInfo info{};
        ASSERT_EQ(mController->getParameterInfo(i, info), kResultOk);
        const ParamDescriptor& d = table.GetDescriptor(static_cast<std::uint32_t>(i));
        SCOPED_TRACE(table.GetParamName(static_cast<std::uint32_t>(i)));
        // Index and id are the same number. This is what lets the other tests use a bare 9 as the
        // input gain in host calls, in descriptor lookups and in calls on the controller itself.
        EXPECT_EQ(info.id, static_cast<Vst::ParamID>(i));
        EXPECT_EQ(Utf8(info.title), table.GetDisplayName(static_cast<std::uint32_t>(i)));
        EXPECT_EQ(Utf8(info.units), d.mUnitName);
        // The SDK counts steps, not values: a parameter with 2 items has a step count of 1, one
        // with 17 items has 16, and one without items is continuous and has 0. Testing for empty
        // first also keeps 0 - 1 from wrapping around in the unsigned size.
        EXPECT_EQ(info.stepCount, d.mItems.empty() ? 0 : static_cast<int32>(d.mItems.size() - 1));
        // A host sees defaults in [0, 1]; a marker outside (the MIDI-CC helpers' -1) stays the
        // parameter's own default.
        const float stored = d.mData.GetFloat();
        markers += stored < 0.0f ? 1 : 0;
        flagsSeen.insert(info.flags);
        EXPECT_FLOAT_EQ(static_cast<float>(info.defaultNormalizedValue), std::clamp(stored, 0.0f, 1.0f));
        EXPECT_FLOAT_EQ(mController->GetParamInterface(static_cast<std::uint32_t>(i)).GetDefaultValue(), stored);
        EXPECT_EQ(info.flags, static_cast<int32>(d.mVstFlags));
        EXPECT_EQ(info.unitId, Vst::kRootUnitId);
    }
    EXPECT_GT(markers, 0) << "the MIDI-CC helpers declare the marker -1";
    // Every kind of host flag the contents give, and no other: none, automatable, read-only, the
    // hidden MIDI-CC helpers, the program change and the automatable bypass.
    EXPECT_EQ(flagsSeen, (std::set<int32>{0, Vst::ParameterInfo::kCanAutomate, Vst::ParameterInfo::kIsReadOnly,
                                          Vst::ParameterInfo::kIsHidden, Vst::ParameterInfo::kIsProgramChange,
                                          Vst::ParameterInfo::kCanAutomate | Vst::ParameterInfo::kIsBypass}));

    EXPECT_EQ(mController->getUnitCount(), 1);
    Vst::UnitInfo unit{};
    ASSERT_EQ(mController->getUnitInfo(0, unit), kResultOk);
    EXPECT_EQ(unit.id, Vst::kRootUnitId);
    EXPECT_EQ(unit.parentUnitId, Vst::kNoParentUnitId);
    EXPECT_EQ(Utf8(unit.name), "Root");
    // The root unit refers to program list 0, so that list has to be reported even though it holds
    // no program. The checks that follow ask for exactly this list.
    EXPECT_EQ(unit.programListId, 0);
    ASSERT_EQ(mController->getProgramListCount(), 1);
    Vst::ProgramListInfo list{};
    ASSERT_EQ(mController->getProgramListInfo(0, list), kResultOk);
    EXPECT_EQ(list.programCount, 0);
}

// Part of the change road by reason, kind of parameter and value: what reaches the host, the
// component and the parameter.
TEST_F(ControllerTest, ChangeRoadByReasonKindAndValue)
{
    // Which way a change can leave the controller: kHost is a host parameter and goes out as an
    // edit, kSent is an internal one forwarded to the component as a message, kKept is an internal
    // one that goes nowhere.
    enum Kind
    {
        kHost,
        kSent,
        kKept
    };
    struct Case
    {
        const char* mName;
        std::uint32_t mReason;
        Kind mKind;
        float mValue;
        bool mResult;
        int mEdits;
        std::size_t mMessages;
        // False means that the parameter must still hold the 0.125 it was given before the call.
        bool mStored;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // No row expects both an edit and a message: host parameters leave through the component
    // handler, internal ones through the peer. The reason decides whether the change leaves at
    // all, so the same host parameter yields one edit for a GUI change and none for host
    // automation, which would otherwise echo back to the host.
    const Case cases[] = {
        {"host automation is not sent back", ChangeReason::kStoreDirect, kHost, 0.25f, true, 0, 0, true},
        {"controller's own change of a host parameter", ChangeReason::kController, kHost, 0.75f, true, 1, 0, true},
        {"GUI change of a host parameter", 100, kHost, 0.5f, true, 1, 0, true},
        {"MIDI controller change ends with the listeners", ChangeReason::kMidiController, kHost, 0.6f, true, 0, 0, true},
        {"notify only: nothing stored", ChangeReason::kNotifyOnly, kHost, 0.9f, false, 0, 0, false},
        {"NaN refused", 100, kHost, nan, false, 0, 0, false},
        {"GUI change of a sent internal", 100, kSent, 0.5f, true, 0, 1, true},
        {"controller change of a sent internal", ChangeReason::kController, kSent, 0.25f, true, 0, 1, true},
        {"host reason on an internal: not forwarded", ChangeReason::kStoreDirect, kSent, 0.75f, true, 0, 0, true},
        {"internal kept in the controller", 100, kKept, 1.0f, true, 0, 0, true},
    };
    const std::uint32_t hostId = 9; // "Ch.1: Input Gain"
    const std::uint32_t sentId = InternalFloat(true);
    const std::uint32_t keptId = InternalFloat(false);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        const std::uint32_t id = c.mKind == kHost ? hostId : c.mKind == kSent ? sentId : keptId;
        BaseParameter& param = mController->GetParamInterface(id);
        // 0.125 differs from every value in the table and is exact as a float, so a value that was
        // wrongly stored or wrongly kept always shows. The listener is added and the records are
        // cleared only after this, so that the preparation itself is not counted.
        param.SetValue(ParamValue(0.125f), ChangeReason::kInitialisation);
        CountingListener listener;
        param.AddListener(&listener);
        mHandler->mEdits.clear();
        mPeer->ClearMessages();

        EXPECT_EQ(mController->SetParamFromX(c.mReason, id, ParamValue(c.mValue)), c.mResult);
        EXPECT_EQ(static_cast<int>(mHandler->mEdits.size()), c.mEdits);
        EXPECT_EQ(InternalMessagesFor(id), c.mMessages);
        // For NaN the expected value is the 0.125, since mStored is false there. Comparing NaN
        // with itself would fail even if the controller did the right thing.
        EXPECT_FLOAT_EQ(param.GetValue().GetFloat(), c.mStored ? c.mValue : 0.125f);
        // A notify-only change still reaches the listener although it stores nothing and the call
        // returns false. Only the NaN is stopped before the listeners.
        EXPECT_EQ(listener.mCalls, std::isnan(c.mValue) ? 0 : 1);
        param.RemoveListener(&listener);
    }

    // A value of the wrong kind, or data where a float belongs, reaches nobody.
    std::uint8_t bytes[8] = {};
    ParamValue data;
    data.SetData(bytes, sizeof bytes);
    EXPECT_FALSE(mController->SetParamFromX(100, hostId, data));
    // No parameter has this id. SetParamFromX answers false for it, while GetParamInterface throws
    // for the same id, so callers that cannot vouch for an id should come this way.
    EXPECT_FALSE(mController->SetParamFromX(100, 0x8FFFFFFFu, ParamValue(0.5f)));
}

TEST_F(ControllerTest, HostValuesAndMidiControllerHelpers)
{
    const Vst::ParamID gain = 9;
    ASSERT_EQ(mController->setParamNormalized(gain, 0.25), kResultOk);
    EXPECT_DOUBLE_EQ(mController->getParamNormalized(gain), 0.25);
    EXPECT_FLOAT_EQ(mController->GetParamInterface(gain).GetValue().GetFloat(), 0.25f);
    EXPECT_TRUE(mHandler->mEdits.empty()) << "the host's own value is not edited back";

    // Among the values outside [0, 1], -1 is answered with kResultOk and the others with
    // kResultFalse. In none of the cases does anything change, so the result alone does not tell
    // whether a value was stored.
    const struct
    {
        double mValue;
        tresult mResult;
    } values[] = {{-1.0, kResultOk}, {1.5, kResultFalse}, {-0.5, kResultFalse},
                  {std::numeric_limits<double>::quiet_NaN(), kResultFalse},
                  {std::numeric_limits<double>::infinity(), kResultFalse}};
    for (const auto& v : values)
    {
        SCOPED_TRACE(v.mValue);
        EXPECT_EQ(mController->setParamNormalized(gain, v.mValue), v.mResult);
        EXPECT_DOUBLE_EQ(mController->getParamNormalized(gain), 0.25) << "nothing changes";
    }
    EXPECT_EQ(mController->getParamNormalized(0x80000001u), 0.0) << "internal ids are not the host's";

    const std::int32_t first = mController->GetParamDescProxy().GetFirstMIDICCHelperVstIndex(0);
    ASSERT_GE(first, 0);
    // Each channel has 130 helpers in a row: controllers 0 to 127, then aftertouch at 128 and
    // pitch bend at 129. Channels count from 0, so controller 32 of the first channel is first +
    // 32 and controller 7 of the third is first + 267.
    auto helper = [first](std::int32_t inChannel, std::int32_t inController) {
        return static_cast<Vst::ParamID>(first + inChannel * 130 + inController);
    };
    // Controller 32 is ignored; bank select needs the preset browser, which is not there yet.
    EXPECT_EQ(mController->setParamNormalized(helper(0, 32), 0.5), kResultOk);
    EXPECT_EQ(mController->setParamNormalized(helper(0, 0), 0.5), kResultFalse);
    // Two controllers that neither configuration assigns.
    std::vector<std::int32_t> free;
    // Starts at 1 because controller 0 is bank select, and skips 32 because it is ignored. A
    // negative id after the lookup means that nothing is assigned, which is why paramId is set to
    // -1 anew in each round.
    for (std::int32_t controller = 1; controller < 128 && free.size() < 2; ++controller)
    {
        std::int32_t paramId = -1;
        float min = 0.f;
        float max = 1.f;
        bool relative = false;
        std::int32_t takeOver = 0;
        mController->GetMIDICCAssignment(controller, 0, paramId, min, max, relative, takeOver, true);
        if (controller != 32 && paramId < 0)
            free.push_back(controller);
    }
    // This must stop the test: both entries are indexed below, the first as the controller that
    // does nothing and the second as the one that gets assigned.
    ASSERT_EQ(free.size(), 2u);
    // An unassigned controller changes nothing.
    EXPECT_EQ(mController->setParamNormalized(helper(0, free[0]), 0.5), kResultOk);
    EXPECT_DOUBLE_EQ(mController->getParamNormalized(gain), 0.25);

    // Absolute: the controller's position becomes the value.
    const std::int32_t cc = free[1];
    ASSERT_TRUE(mController->SetMIDICCAssigned(static_cast<std::int32_t>(gain), cc, 0));
    EXPECT_EQ(mController->setParamNormalized(helper(0, cc), 0.75), kResultOk);
    EXPECT_NEAR(mController->getParamNormalized(gain), 0.75, 1e-6);
    EXPECT_EQ(mHandler->mEdits.size(), 0u) << "a MIDI controller's change is not a host edit";

    // Relative: 64/127 leaves the value, larger steps move it within [0, 1].
    mController->SetMIDICCRelative(true, cc, 0);
    // In relative mode the position is a distance from the centre 64 and no longer the value
    // itself. Position 64 is a distance of 0, so 0.75 stays. Position 127 is 63 steps up, which
    // carries 0.75 to the upper limit, where it stops at 1.0.
    EXPECT_EQ(mController->setParamNormalized(helper(0, cc), 64.0 / 127.0), kResultOk);
    EXPECT_NEAR(mController->getParamNormalized(gain), 0.75, 1e-6);
    EXPECT_EQ(mController->setParamNormalized(helper(0, cc), 1.0), kResultOk);
    EXPECT_NEAR(mController->getParamNormalized(gain), 1.0, 1e-6);
}

// The helpers have no SDK parameter object: every call a host makes by tag answers for them all
// the same, from the helper's own value and descriptor.
TEST_F(ControllerTest, MidiControllerHelpersAnswerEveryHostCallByTag)
{
    const std::int32_t first = mController->GetParamDescProxy().GetFirstMIDICCHelperVstIndex(0);
    ASSERT_GE(first, 0);
    // 16 channels of 130 helpers are 2080 in all, so the last one lies 2079 above the first. It
    // belongs to controller 129 of channel 16, which its title repeats below.
    const auto last = static_cast<Vst::ParamID>(first + 2079);
    const auto ignored = static_cast<Vst::ParamID>(first + 32); // controller 32 of channel 1

    EXPECT_DOUBLE_EQ(mController->getParamNormalized(ignored), 0.0) << "the -1 marker reads as the lower bound";
    ASSERT_EQ(mController->setParamNormalized(ignored, 0.625), kResultOk);
    EXPECT_DOUBLE_EQ(mController->getParamNormalized(ignored), 0.625);
    EXPECT_FLOAT_EQ(mController->GetParamInterface(ignored).GetValue().GetFloat(), 0.625f);
    // The parameter object the controller's own code uses and the host's calls share the value.
    mController->GetParamInterface(ignored).SetValue(ParamValue(1.5f), 100);
    EXPECT_DOUBLE_EQ(mController->getParamNormalized(ignored), 1.0) << "clamped";
    ASSERT_EQ(mController->setParamNormalized(ignored, 0.25), kResultOk);
    EXPECT_FLOAT_EQ(mController->GetParamInterface(ignored).GetValue().GetFloat(), 0.25f);
    EXPECT_DOUBLE_EQ(mController->getParamNormalized(last), 0.0) << "each helper keeps its own value";

    Vst::String128 text{};
    ASSERT_EQ(mController->getParamStringByValue(ignored, 0.25, text), kResultTrue);
    EXPECT_EQ(Utf8(text), "0.250");
    Vst::ParamValue parsed = -1.0;
    std::u16string typed = u"0.75";
    // The call takes a pointer to writable text, so the typed text has to live in a variable and
    // cannot be a literal.
    ASSERT_EQ(mController->getParamValueByString(ignored, reinterpret_cast<Vst::TChar*>(typed.data()), parsed),
              kResultTrue);
    EXPECT_DOUBLE_EQ(parsed, 0.75);
    std::u16string junk = u"loud";
    EXPECT_EQ(mController->getParamValueByString(ignored, reinterpret_cast<Vst::TChar*>(junk.data()), parsed),
              kResultFalse);
    EXPECT_NEAR(mController->normalizedParamToPlain(ignored, 0.3), 0.3, 1e-6);
    EXPECT_NEAR(mController->plainParamToNormalized(ignored, 0.3), 0.3, 1e-6);

    Vst::ParameterInfo byIndex{};
    // Index and id agree for the helpers too, so the same number serves as the index here and as
    // the expected id in the next check.
    ASSERT_EQ(mController->getParameterInfo(static_cast<int32>(last), byIndex), kResultTrue);
    EXPECT_EQ(byIndex.id, last);
    EXPECT_EQ(Utf8(byIndex.title), "MIDI CC helper 129 [16]");
    EXPECT_EQ(Utf8(byIndex.shortTitle), "MIDI CC helper 129 [16]");
    // Equality and not a bit test: a helper is hidden and nothing else, in particular not
    // automatable.
    EXPECT_EQ(byIndex.flags, Vst::ParameterInfo::kIsHidden);
    // The SDK's own list throws for an index out of range.
    EXPECT_EQ(mController->getParameterInfo(static_cast<int32>(last) + 1, byIndex), kResultFalse)
        << "nothing past the last helper";
    EXPECT_EQ(mController->getParameterInfo(-1, byIndex), kResultFalse);
    EXPECT_EQ(mController->getParamStringByValue(last + 1, 0.5, text), kResultFalse);
}

TEST_F(ControllerTest, ValuesFromTheComponentAreAppliedOrRefused)
{
    const std::uint32_t sent = InternalFloat(true);
    BaseParameter& param = mController->GetParamInterface(sent);
    mPeer->ClearMessages();

    const float value = 0.375f;
    // The value is applied before the call returns, so it can be read in the next statement
    // without waiting for another thread.
    EXPECT_EQ(mPeer->SendInternalParamFloat(sent, value), kResultOk);
    EXPECT_FLOAT_EQ(param.GetValue().GetFloat(), value);
    EXPECT_EQ(InternalMessagesFor(sent), 0u) << "a reported value is not sent back";

    // Short or long floats are dropped, the value stays.
    const std::uint8_t two[2] = {1, 2};
    mPeer->SendInternalParam(sent, two, sizeof two);
    // The first four bytes are 1.0 as a little-endian float. If the length were not checked, the
    // value would turn from 0.375 into 1.0, which the comparison below would show.
    const std::uint8_t eight[8] = {0, 0, 0x80, 0x3f, 0, 0, 0, 0};
    mPeer->SendInternalParam(sent, eight, sizeof eight);
    EXPECT_FLOAT_EQ(param.GetValue().GetFloat(), value);

    // A block whose embedded size disagrees with its length is no parameter message.
    IPtr<Vst::IMessage> message = owned(new Vst::HostMessage);
    message->setMessageID("corvanewrapperlibmsg");
    // A parameter block is a 4-byte id, a 4-byte data size and then the data. These 12 bytes have
    // room for 4 bytes of data while the size field claims 40, so trusting the field would read
    // far past the end.
    std::uint8_t broken[12] = {};
    std::memcpy(broken, &sent, 4);
    const std::uint32_t claimed = 40;
    std::memcpy(broken + 4, &claimed, 4);
    message->getAttributes()->setBinary("setInternalParam", broken, sizeof broken);
    EXPECT_EQ(mController->notify(message), kResultFalse);
    EXPECT_EQ(mController->notify(nullptr), kResultFalse);
    EXPECT_FLOAT_EQ(param.GetValue().GetFloat(), value);
}

TEST_F(ControllerTest, MonoMakesHideOnMonoParametersReadOnlyWithOneTitlesRestart)
{
    std::uint32_t mono = 0;
    ASSERT_TRUE(mController->GetParamDescProxy().GetParamIdByName(0, "Mono", mono));
    // Stereo is sent first to show that the message alone causes no restart. The two equal
    // messages after it then show that only the change to mono does, since together they give one
    // restart.
    EXPECT_EQ(mPeer->SendInternalParamFloat(mono, 0.0f), kResultOk);
    EXPECT_TRUE(mHandler->mRestarts.empty()) << "stereo changes nothing";
    EXPECT_EQ(mPeer->SendInternalParamFloat(mono, 1.0f), kResultOk);
    EXPECT_EQ(mPeer->SendInternalParamFloat(mono, 1.0f), kResultOk);
    ASSERT_EQ(mHandler->mRestarts.size(), 1u);
    EXPECT_EQ(mHandler->mRestarts[0], Vst::kParamTitlesChanged);

    int hidden = 0;
    for (int32 i = 0; i < mController->getParameterCount(); ++i)
    {
        Vst::ParameterInfo info{};
        mController->getParameterInfo(i, info);
        // The wish to hide comes from the descriptor, while the flags under test are those the
        // host is given. The descriptor's own host flags are not rewritten, which the comparison
        // for all other parameters relies on.
        const bool hideOnMono = Descriptor(info.id).HasFlag(ParamFlags::kHideOnMono);
        hidden += hideOnMono ? 1 : 0;
        SCOPED_TRACE(info.id);
        if (hideOnMono)
        {
            EXPECT_NE(info.flags & Vst::ParameterInfo::kIsReadOnly, 0);
            EXPECT_EQ(info.flags & Vst::ParameterInfo::kCanAutomate, 0);
        }
        else
        {
            EXPECT_EQ(info.flags, static_cast<int32>(Descriptor(info.id).mVstFlags));
        }
        // What a validator refuses: automatable and read-only at once.
        EXPECT_FALSE((info.flags & Vst::ParameterInfo::kCanAutomate) && (info.flags & Vst::ParameterInfo::kIsReadOnly));
    }
    // Guards the loop: if no parameter carried the flag, every check for hidden parameters would
    // be skipped and the test would pass without testing anything.
    EXPECT_GT(hidden, 0);
}

TEST_F(ControllerTest, MappingManagerIsSentOnConnectAndRevokedOnDisconnectAndTerminate)
{
    // Collects the manager identities sent to the component, in order. An identity travels as 8
    // raw bytes and is copied out with memcpy, because a byte buffer gives no promise of
    // alignment. A 0 means that the earlier identity is revoked.
    auto contToProc = [this] {
        std::vector<std::uint64_t> identities;
        for (const auto& message : mPeer->GetMessages())
            if (message.mHasControllerToProcessor && message.mControllerToProcessor.size() == 8)
            {
                std::uint64_t identity = 0;
                std::memcpy(&identity, message.mControllerToProcessor.data(), 8);
                identities.push_back(identity);
            }
        return identities;
    };
    const std::uint64_t identity = reinterpret_cast<std::uint64_t>(mController->GetParamMappingMgr().GetIdentity());
    EXPECT_EQ(contToProc(), std::vector<std::uint64_t>{identity});

    mController->disconnect(mPeer);
    EXPECT_EQ(contToProc(), (std::vector<std::uint64_t>{identity, 0}));

    mPeer->ClearMessages();
    ASSERT_EQ(mController->connect(mPeer), kResultOk);
    // Here the controller is terminated while still connected. It has to send the 0 by itself in
    // this case, otherwise the component would keep the identity of a manager whose controller has
    // ended.
    mController->terminate();
    EXPECT_EQ(contToProc(), (std::vector<std::uint64_t>{identity, 0}));
    // Tells TearDown that there is nothing left to disconnect or terminate.
    mController = nullptr;
}

TEST_F(ControllerTest, ListenerHandlesLieAboveEveryFixedReason)
{
    CountingListener listener;
    // Listener handles and the unique ids of value writers (samples managers) come from one
    // counter: none is a fixed reason and none is given out twice.
    std::set<std::uint32_t> handles;
    // Takes numbers in turn from the two functions that give them out. If each had a counter of
    // its own, numbers would repeat and the set would end up with fewer than 20 entries.
    for (int i = 0; i < 20; ++i)
    {
        const std::uint32_t handle =
            i % 2 ? mController->GetNextUniqueId() : mController->RegisterController(9, &listener);
        EXPECT_GT(handle, ChangeReason::kLastFixedReason);
        handles.insert(handle);
    }
    EXPECT_EQ(handles.size(), 20u);
    mController->UnregisterController(9, &listener);
    // A GUI control's handle comes back with its own change.
    const std::uint32_t handle = mController->RegisterController(9, &listener);
    mController->SetParamFromX(handle, 9, ParamValue(0.5f));
    EXPECT_EQ(listener.mLastReason, handle);
    mController->UnregisterController(9, &listener);
    // These accessors return references and have nothing to refer to for an unknown or vacant
    // index, so they throw instead. Reserved index 0 is checked as well, to show that the function
    // does not simply always throw.
    EXPECT_THROW(mController->GetParamInterface(0x8FFFFFFFu), std::out_of_range);
    EXPECT_THROW(mController->GetReservedVstParamInterface(17), std::out_of_range);
    EXPECT_THROW(mController->GetReservedInternalParamInterface(4), std::out_of_range) << "vacant entry";
    EXPECT_NO_THROW(mController->GetReservedVstParamInterface(0));
}

TEST_F(ControllerTest, WorkAfterTerminateIsDroppedAndInitializeCanFollow)
{
    const std::uint32_t sent = InternalFloat(true);
    mController->disconnect(mPeer);
    ASSERT_EQ(mController->terminate(), kResultOk);
    EXPECT_EQ(mController->getParameterCount(), 0);
    const float value = 0.5f;
    EXPECT_FALSE(mController->SetInternalValue(0x8FFFFFFFu, 4, &value, 100));
    // This call and the two after it have no result to check. They stand for work that arrives
    // late, when the parameters are already gone, and must simply return.
    mController->SetVstValue(9, 100, 0.5f);
    mController->SetInternalValue(sent, 4, &value, 100);
    mController->ApplyParameterFromProcessor(&value, 4, sent);

    // The same object is initialised a second time, which has to rebuild its parameters.
    // Connecting again afterwards lets TearDown run its usual disconnect and terminate.
    ASSERT_EQ(mController->initialize(mContext.get()), kResultOk);
    EXPECT_GT(mController->getParameterCount(), 0);
    ASSERT_EQ(mController->connect(mPeer), kResultOk);
}

} // namespace

// ---- Session state

namespace {

// Takes the length from the stream and does not look for a terminating zero, so the result holds
// exactly the bytes that were saved and can be compared or cut byte by byte.
std::string StateOf(Vst::IEditController& inController)
{
    IPtr<MemoryStream> stream = owned(new MemoryStream);
    EXPECT_EQ(inController.getState(stream), kResultOk);
    return std::string(stream->getData(), static_cast<std::size_t>(stream->getSize()));
}

using Vst3TestHost::StreamOf;

// Finds the parameter the state hand-shake runs on by its reserved index 8 in slot 0. The id
// starts as kInvalidParamId, so a failed lookup cannot pass for a real parameter.
std::uint32_t SyncId(TestController& inController)
{
    std::uint32_t id = kInvalidParamId;
    EXPECT_TRUE(inController.GetInternalParamId(8, id, 0)) << "no \"StateSynchronisation\"";
    return id;
}

} // namespace

TEST_F(ControllerTest, StateRoundTripsIntoAFreshControllerWithIdentityAndModifiedFlag)
{
    const std::uint32_t gain = 9;
    ASSERT_EQ(mController->setParamNormalized(gain, 0.3), kResultOk);
    Corvane::JuceCorvaneLib::PresetDataId id = mController->GetPresetManager()->GetCurrentPreset().mId;
    id.mName = "Warm Vocal";
    id.mPack = "User";
    // Stamped with the product's version, as every preset made current by a load is.
    Corvane::JuceCorvaneLib::PresetData stamped;
    // Restoring stamps the preset with the product's version. If it were unstamped here, the state
    // saved by the second controller could not equal these bytes at the end of this part.
    stamped.mId = id;
    mController->GetPresetManager()->SetProductVersions(stamped);
    mController->GetPresetManager()->SetCurrentPresetId(stamped.mId, false);
    mController->GetPresetManager()->MarkSlotModified(0);
    const std::string bytes = StateOf(*mController);
    EXPECT_EQ(StateOf(*mController), bytes) << "getState twice gives the same bytes";

    // A fresh controller without a component: the hand-shake's send fails and ends it at once.
    IPtr<TestController> fresh = owned(new TestController);
    ASSERT_EQ(fresh->initialize(mContext.get()), kResultOk);
    EXPECT_FALSE(fresh->GetPresetManager()->IsModified());
    EXPECT_EQ(fresh->setState(StreamOf(bytes)), kResultOk);
    EXPECT_FLOAT_EQ(static_cast<float>(fresh->getParamNormalized(gain)), 0.3f);
    EXPECT_EQ(fresh->GetPresetManager()->GetCurrentPreset().mId.mName, "Warm Vocal");
    EXPECT_TRUE(fresh->GetPresetManager()->IsModified());
    // The step tells how far the hand-shake is: 0 when none has run, 2 while the component's
    // answer is awaited, 5 when it has ended. With no component to send to, setState passes
    // straight through to 5 before it returns.
    EXPECT_EQ(fresh->GetStateSyncStep(), 5u);
    EXPECT_FALSE(fresh->IsLoadingState());
    EXPECT_EQ(StateOf(*fresh), bytes) << "the restored controller saves the same state";

    // "0" does not clear a modified flag that is set.
    IPtr<TestController> other = owned(new TestController);
    // An untouched controller gives a state that holds the modified key with "0". The key is
    // written in both cases, so its mere presence says nothing.
    ASSERT_EQ(other->initialize(mContext.get()), kResultOk);
    const std::string unmodified = StateOf(*other);
    EXPECT_NE(unmodified.find("__STATE__RESERVED__MODIFIED"), std::string::npos);
    EXPECT_EQ(fresh->setState(StreamOf(unmodified)), kResultOk);
    EXPECT_TRUE(fresh->GetPresetManager()->IsModified());
    // Controllers made inside a test are not known to TearDown, so each is terminated by hand.
    other->terminate();
    fresh->terminate();
}

// ---- The preset-modified flag

namespace {

constexpr const char* kModifiedKey = "__STATE__RESERVED__MODIFIED";

// The modified flag a controller state carries ("" when the state has none or does not read).
std::string ModifiedIn(const std::string& inState)
{
    // Reads the state back with the library's own reader and does not search the text. A state
    // that cannot be read gives "", which equals neither "0" nor "1", so a broken state fails the
    // caller's comparison.
    Corvane::JuceCorvaneLib::PresetData record;
    IPtr<MemoryStream> stream = StreamOf(inState);
    if (ReadStateRecord(stream, record, "test") != StateRead::kRecord)
        return "";
    const auto found = record.mStringValues.find(kModifiedKey);
    return found == record.mStringValues.end() ? "" : found->second;
}

// The edited preset as it is, unmodified.
void ClearModified(PresetManager& ioManager)
{
    // A copy, so that the manager is not handed a reference to the very preset it is about to
    // replace. Making a preset current is what clears the flag.
    const Corvane::JuceCorvaneLib::PresetData edited = ioManager.GetCurrentPreset();
    ioManager.SetCurrentPreset(edited, 0);
    // A fatal check inside a helper leaves only the helper. The calling test goes on, though it is
    // already marked as failed.
    ASSERT_FALSE(ioManager.IsModified());
}

// The slot notifications of a preset manager, which arrive on the module's message thread.
class SlotNotifications final : public Corvane::JuceCorvaneLib::IPresetManager::IListener
{
public:
    void OnPresetManagerChanged() override {}
    void OnCurrentPresetChanged() override {}
    void OnSlotPresetChanged(const Corvane::JuceCorvaneLib::PresetDataId& inId, int inSlot, int inIndex) override
    {
        // Called on the message thread while the test thread may be in Take, so the list is
        // guarded. The other two notifications are not recorded.
        std::lock_guard<std::mutex> lock(mMutex);
        mSeen.push_back({inId.mName, inSlot, inIndex});
    }

    struct Seen
    {
        std::string mName;
        int mSlot;
        // The place of the child within a Multi, or -1 when the preset itself is meant.
        int mIndex;
    };
    // Everything posted so far, once the message thread has delivered it.
    std::vector<Seen> Take()
    {
        // The empty task is queued behind every notification posted so far, so once it has run
        // they have all been delivered. This has to happen before the lock is taken: waiting with
        // the mutex held would block OnSlotPresetChanged on the message thread and neither side
        // could go on.
        EXPECT_TRUE(MessageThread::RunAndWait([] {}));
        std::lock_guard<std::mutex> lock(mMutex);
        // Hands out the list and leaves an empty one, so two calls never report the same
        // notification.
        return std::exchange(mSeen, {});
    }

private:
    std::mutex mMutex;
    std::vector<Seen> mSeen;
};

// Gives a descriptor of the process-wide table other flags and preset-child index for a scope.
class DescriptorOverride
{
public:
    // The descriptor must belong to the live table, since the const is cast away to change it in
    // place. The two old values are saved before the test alters anything.
    explicit DescriptorOverride(const ParamDescriptor& inDescriptor)
        : mDescriptor(const_cast<ParamDescriptor&>(inDescriptor)), mFlags(inDescriptor.mFlags),
          mSingleId(inDescriptor.mSingleId)
    {
    }
    // The table is shared by all controllers of the process, so a value left behind would change
    // the outcome of later tests. As a destructor this also runs when a fatal check leaves the
    // test early.
    ~DescriptorOverride()
    {
        mDescriptor.mFlags = mFlags;
        mDescriptor.mSingleId = mSingleId;
    }
    ParamDescriptor& operator*() { return mDescriptor; }

private:
    ParamDescriptor& mDescriptor;
    const std::uint64_t mFlags;
    const std::int32_t mSingleId;
};

} // namespace

// Step 4 of SetParamFromX, by source, the descriptor's flags, a loading preset and whether the
// value changes: the flag, and one notification of slot 0 for each change that sets it.
TEST_F(ControllerTest, ModifyingChangesOfSavedParametersMarkTheEditedPresetModified)
{
    PresetManager& manager = *mController->GetPresetManager();
    SlotNotifications notifications;
    manager.AddListener(&notifications);
    const std::uint32_t gain = 9; // "Ch1InputGain"
    // A number fresh from the counter lies above every fixed reason, and this is how a change made
    // by a GUI control is told from the others.
    const std::uint32_t gui = mController->GetNextUniqueId();
    ASSERT_GT(gui, ChangeReason::kLastFixedReason);
    DescriptorOverride descriptor(Descriptor(gain));

    using namespace ParamFlags;
    constexpr std::uint64_t kStateAndPreset = kSavedInState | kSavedInPreset | kTransmittedToProcessor;
    struct Case
    {
        const char* mName;
        std::uint32_t mReason;
        std::uint64_t mFlags;
        bool mLoading;
        // When true, the tested call repeats the 0.25 the parameter already has, which is no edit.
        bool mSameValue;
        bool mModified;
    };
    // The preset becomes modified only if everything holds at once: the reason is the host, a MIDI
    // controller, a mapping or a GUI handle; the parameter is saved somewhere; kNotSetModified is
    // not set; no preset is loading; and the value differs. Most rows that expect false break one
    // of these. "host while a preset loads", for example, differs from "host" in the loading
    // alone.
    const Case cases[] = {
        {"host", ChangeReason::kStoreDirect, kStateAndPreset, false, false, true},
        {"host, same value", ChangeReason::kStoreDirect, kStateAndPreset, false, true, false},
        {"host while a preset loads", ChangeReason::kStoreDirect, kStateAndPreset, true, false, false},
        {"host, notsetmodified", ChangeReason::kStoreDirect, kStateAndPreset | kNotSetModified, false, false, false},
        {"MIDI controller", ChangeReason::kMidiController, kStateAndPreset, false, false, true},
        {"MIDI controller while a preset loads", ChangeReason::kMidiController, kStateAndPreset, true, false, false},
        {"mapping target", ChangeReason::kMappingTarget, kStateAndPreset, false, false, true},
        {"mapping amount", ChangeReason::kMappingAmount, kStateAndPreset, false, false, true},
        {"GUI", gui, kStateAndPreset, false, false, true},
        {"GUI, same value", gui, kStateAndPreset, false, true, false},
        {"GUI while a preset loads", gui, kStateAndPreset, true, false, false},
        {"GUI, saved in the state only", gui, kSavedInState, false, false, true},
        {"GUI, saved in presets only", gui, kSavedInPreset, false, false, true},
        {"GUI, saved in the preference file only", gui, kSavedInPrefFile, false, false, true},
        {"GUI, not saved anywhere", gui, kTransmittedToProcessor, false, false, false},
        {"GUI, no flags", gui, 0, false, false, false},
        {"GUI, notsetmodified", gui, kStateAndPreset | kNotSetModified, false, false, false},
        {"GUI, notsetmodified alone", gui, kNotSetModified, false, false, false},
        {"reason 1", ChangeReason::kStoreDirectAlt, kStateAndPreset, false, false, false},
        {"controller's own", ChangeReason::kController, kStateAndPreset, false, false, false},
        {"reason 3", 3, kStateAndPreset, false, false, false},
        {"preset load", ChangeReason::kInitialisation, kStateAndPreset, false, false, false},
        {"notify only", ChangeReason::kNotifyOnly, kStateAndPreset, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        (*descriptor).mFlags = c.mFlags;
        // Sets the starting value with a reason that does not mark the preset, so that each case
        // begins at 0.25 whatever the one before it left. The result of this call also shows that
        // the overridden flags do not keep a value from being stored.
        ASSERT_TRUE(mController->SetParamFromX(ChangeReason::kController, gain, ParamValue(0.25f)));
        ClearModified(manager);
        // Throws away whatever the preparation posted, including anything that clearing the flag
        // caused. It has to follow ClearModified, or those notifications would be counted for the
        // case.
        notifications.Take();

        // Loading is switched on only around the one change. Left on, it would suppress the flag
        // in all the cases that follow.
        if (c.mLoading)
            manager.SetPresetLoading(true, 0);
        mController->SetParamFromX(c.mReason, gain, ParamValue(c.mSameValue ? 0.25f : 0.5f));
        if (c.mLoading)
            manager.SetPresetLoading(false, 0);

        EXPECT_EQ(manager.IsModified(), c.mModified);
        const std::vector<SlotNotifications::Seen> seen = notifications.Take();
        // Fatal because the first entry is read right below. The count also shows that a change
        // which leaves the flag alone tells the listeners nothing.
        ASSERT_EQ(seen.size(), c.mModified ? 1u : 0u);
        if (c.mModified)
        {
            EXPECT_EQ(seen[0].mSlot, 0);
            EXPECT_EQ(seen[0].mIndex, -1) << "a Single: the preset itself";
        }
    }
    manager.RemoveListener(&notifications);
}

// The notification names the descriptor's preset child: in a Multi, that child of slot 0.
TEST_F(ControllerTest, AnEditInAMultiNamesTheParametersPresetChild)
{
    PresetManager& manager = *mController->GetPresetManager();
    Corvane::JuceCorvaneLib::PresetData multi = manager.GetCurrentPreset();
    multi.mId.mName = "Two Rooms";
    multi.mId.mPack = "User";
    multi.mId.mMode = 1;
    // Both children start as copies of the Multi's own identity. They get different names next, so
    // that the name in the notification shows which child was meant.
    multi.mChildren.assign(2, multi.mId);
    multi.mChildren[0].mName = "Left Room";
    multi.mChildren[1].mName = "Right Room";
    manager.SetCurrentPreset(multi, 0);
    ASSERT_FALSE(manager.IsModified());
    SlotNotifications notifications;
    manager.AddListener(&notifications);

    const std::uint32_t gain = 9;
    DescriptorOverride descriptor(Descriptor(gain));
    (*descriptor).mSingleId = 1;
    // Picks a value that is certain to differ from the current one, because setting the same value
    // again is no edit: 0.5 unless the parameter is already there, then 0.75.
    const float other = mController->getParamNormalized(gain) == 0.5 ? 0.75f : 0.5f;
    ASSERT_TRUE(mController->SetParamFromX(mController->GetNextUniqueId(), gain, ParamValue(other)));
    EXPECT_TRUE(manager.IsModified());
    const std::vector<SlotNotifications::Seen> seen = notifications.Take();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].mName, "Right Room");
    EXPECT_EQ(seen[0].mSlot, 0);
    // The index is the descriptor's child number, counted from 0, so the 1 set above names the
    // second child. The slot stays 0, since both children belong to the same slot.
    EXPECT_EQ(seen[0].mIndex, 1);
    manager.RemoveListener(&notifications);
}

// The host's own road: setParamNormalized stores the value in the SDK parameter before the
// change reaches SetParamFromX, and the state the host saves next carries the flag.
TEST_F(ControllerTest, AHostEditMarksThePresetModifiedAndTheStateCarriesIt)
{
    PresetManager& manager = *mController->GetPresetManager();
    const Vst::ParamID gain = 9;
    EXPECT_FALSE(manager.IsModified());
    EXPECT_EQ(ModifiedIn(StateOf(*mController)), "0");

    // The value it already has, twice: no edit.
    const double current = mController->getParamNormalized(gain);
    ASSERT_EQ(mController->setParamNormalized(gain, current), kResultOk);
    ASSERT_EQ(mController->setParamNormalized(gain, current), kResultOk);
    EXPECT_FALSE(manager.IsModified());
    EXPECT_EQ(ModifiedIn(StateOf(*mController)), "0");

    // One host edit.
    const double other = current == 0.5 ? 0.75 : 0.5;
    ASSERT_EQ(mController->setParamNormalized(gain, other), kResultOk);
    EXPECT_TRUE(manager.IsModified());
    EXPECT_EQ(ModifiedIn(StateOf(*mController)), "1");

    // After the flag is cleared, the host's value again (now the model's): no edit; back to the
    // first value: an edit.
    ClearModified(manager);
    ASSERT_EQ(mController->setParamNormalized(gain, other), kResultOk);
    EXPECT_FALSE(manager.IsModified());
    ASSERT_EQ(mController->setParamNormalized(gain, current), kResultOk);
    EXPECT_TRUE(manager.IsModified());

    // A MIDI controller assigned to the parameter is an edit too.
    ClearModified(manager);
    const std::int32_t first = mController->GetParamDescProxy().GetFirstMIDICCHelperVstIndex(0);
    ASSERT_GE(first, 0);
    std::int32_t controller = -1;
    std::int32_t channel = -1;
    // The assignment is looked up and not written down here, so the test follows the
    // configuration. Both values start at -1, which is also what an unassigned parameter gives.
    mController->GetMIDICCAssigned(static_cast<std::int32_t>(gain), controller, channel);
    ASSERT_GE(controller, 0) << "the factory configuration assigns the input gain";
    // The helper's id is built from the channel and controller just found. For controller 20 on
    // channel 0 this is first + 20.
    ASSERT_EQ(mController->setParamNormalized(first + channel * 130 + controller, 0.2), kResultOk);
    ASSERT_NEAR(mController->getParamNormalized(gain), 0.2, 1e-6);
    EXPECT_TRUE(manager.IsModified());
}

// A state holding "1" sets the flag; one holding "0" neither clears it nor, with
// values that differ from the controller's, sets it.
TEST_F(ControllerTest, RestoringAStateSetsTheModifiedFlagOnlyFromTheState)
{
    const Vst::ParamID gain = 9;
    const std::string unmodified = StateOf(*mController);
    ASSERT_EQ(ModifiedIn(unmodified), "0");
    ASSERT_EQ(mController->setParamNormalized(gain, 0.3), kResultOk);
    const std::string modified = StateOf(*mController);
    ASSERT_EQ(ModifiedIn(modified), "1");
    ClearModified(*mController->GetPresetManager());
    ASSERT_EQ(mController->setParamNormalized(gain, 0.6), kResultOk);
    ClearModified(*mController->GetPresetManager());
    // Three states now exist: the untouched one with "0", one with gain 0.3 and "1", and this one
    // with gain 0.6 and "0". The last tells a flag set by changed values from a flag set by the
    // state itself, since it changes a value but carries "0".
    const std::string unmodifiedOther = StateOf(*mController);
    ASSERT_EQ(ModifiedIn(unmodifiedOther), "0");

    IPtr<TestController> fresh = owned(new TestController);
    ASSERT_EQ(fresh->initialize(mContext.get()), kResultOk);
    EXPECT_FALSE(fresh->GetPresetManager()->IsModified()) << "initialize is no edit";
    // Values that differ from the fresh controller's, restored: no edit.
    EXPECT_EQ(fresh->setState(StreamOf(unmodifiedOther)), kResultOk);
    EXPECT_FLOAT_EQ(static_cast<float>(fresh->getParamNormalized(gain)), 0.6f);
    EXPECT_FALSE(fresh->GetPresetManager()->IsModified());
    EXPECT_EQ(ModifiedIn(StateOf(*fresh)), "0");
    // "1" sets it.
    EXPECT_EQ(fresh->setState(StreamOf(modified)), kResultOk);
    EXPECT_FLOAT_EQ(static_cast<float>(fresh->getParamNormalized(gain)), 0.3f);
    EXPECT_TRUE(fresh->GetPresetManager()->IsModified());
    EXPECT_EQ(ModifiedIn(StateOf(*fresh)), "1");
    // "0" does not clear it.
    EXPECT_EQ(fresh->setState(StreamOf(unmodified)), kResultOk);
    EXPECT_TRUE(fresh->GetPresetManager()->IsModified());
    EXPECT_EQ(ModifiedIn(StateOf(*fresh)), "1");
    fresh->terminate();
}

TEST_F(ControllerTest, HandShakeWithTheComponent)
{
    // The exchange in full: setState sends 0.1 on this parameter, applies the state and waits at
    // step 2. The component answers 0.4, on which the controller sends 0.2 and ends at step 5. The
    // recording peer never answers by itself, so the test plays each answer and can look at every
    // step in between.
    const std::uint32_t sync = SyncId(*mController);
    // The floats sent on the hand-shake parameter, in order. Messages for other parameters, and
    // data that is no float, are left out.
    auto syncValues = [&] {
        std::vector<float> values;
        for (const auto& message : mPeer->GetMessages())
            if (message.mHasInternalParam && message.mParamId == sync && message.GetFloat())
                values.push_back(*message.GetFloat());
        return values;
    };
    const std::string bytes = StateOf(*mController);

    // A 0.4 with no hand-shake running is an ordinary value.
    mPeer->ClearMessages();
    mPeer->SendInternalParamFloat(sync, 0.4f);
    EXPECT_EQ(mController->GetStateSyncStep(), 0u);
    EXPECT_TRUE(syncValues().empty());

    EXPECT_EQ(mController->setState(StreamOf(bytes)), kResultOk);
    EXPECT_EQ(syncValues(), std::vector<float>{0.1f}) << "one 0.1 before the apply";
    EXPECT_EQ(mController->GetStateSyncStep(), 2u);
    EXPECT_TRUE(mController->IsLoadingState());
    // While loading, no other internal value goes to the component.
    const std::uint32_t sent = InternalFloat(true);
    // Clearing here also drops the 0.1, which is why the list after the component's answer holds
    // the 0.2 alone.
    mPeer->ClearMessages();
    // The change itself succeeds and is stored in the controller. Only its way to the component is
    // closed while the state is loading.
    EXPECT_TRUE(mController->SetParamFromX(100, sent, ParamValue(0.5f)));
    EXPECT_EQ(InternalMessagesFor(sent), 0u);

    mPeer->SendInternalParamFloat(sync, 0.4f);
    EXPECT_EQ(mController->GetStateSyncStep(), 5u);
    EXPECT_FALSE(mController->IsLoadingState());
    EXPECT_EQ(syncValues(), std::vector<float>{0.2f}) << "0.2 after the component's 0.4";

    // A stray 0.4 after the end changes nothing.
    mPeer->ClearMessages();
    mPeer->SendInternalParamFloat(sync, 0.4f);
    EXPECT_EQ(mController->GetStateSyncStep(), 5u);
    EXPECT_TRUE(syncValues().empty());
}

TEST_F(ControllerTest, ASilentComponentEndsTheHandShakeAfterTheTimeout)
{
    // The peer only records and gives no 0.4, so the timeout is the one way out of step 2.
    EXPECT_EQ(mController->setState(StreamOf(StateOf(*mController))), kResultOk);
    EXPECT_EQ(mController->GetStateSyncStep(), 2u);
    // The timeout runs on the module's message thread; wait well beyond it.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(BaseController::kStateSyncTimeoutMs * 4);
    // Polls, so the test ends soon after the timeout fires. Four times the timeout is only the
    // limit for a slow machine, after which the checks below fail.
    while (mController->IsLoadingState() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(mController->IsLoadingState());
    EXPECT_EQ(mController->GetStateSyncStep(), 5u);
}

TEST_F(ControllerTest, BrokenStatesAreRefusedAndNothingIsApplied)
{
    const std::uint32_t gain = 9;
    ASSERT_EQ(mController->setParamNormalized(gain, 0.3), kResultOk);
    const std::string good = StateOf(*mController);
    // The saved state holds 0.3 and the controller now holds 0.6. If any part of a refused state
    // were applied, the gain would move away from 0.6.
    ASSERT_EQ(mController->setParamNormalized(gain, 0.6), kResultOk);
    const std::string header = "serialization::archive 10 0 7";
    ASSERT_NE(good.find(header), std::string::npos) << good.substr(0, 80);

    // Makes a copy of the good state with one piece of text exchanged. The text has to occur in
    // it, because replace throws for a position that was not found. The check on the header above
    // makes sure of this for both uses, since the shorter text is the beginning of the longer one.
    auto tooNew = [&](const std::string& inFrom, const std::string& inTo) {
        std::string bytes = good;
        bytes.replace(bytes.find(inFrom), inFrom.size(), inTo);
        return bytes;
    };
    // The binary case gives its length explicitly because its first byte is zero. Taken as a C
    // string it would be empty, and an empty state is accepted rather than refused.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"garbage", "this is not a state at all"},
        {"binary", std::string("\x00\xff\x10\x80", 4)},
        {"newer archive library", tooNew("serialization::archive 10", "serialization::archive 11")},
        {"newer record version", tooNew(header, "serialization::archive 10 0 8")},
    };
    mPeer->ClearMessages();
    for (const auto& [name, bytes] : cases)
    {
        EXPECT_EQ(mController->setState(StreamOf(bytes)), kResultFalse) << name;
        EXPECT_FLOAT_EQ(static_cast<float>(mController->getParamNormalized(gain)), 0.6f) << name;
    }
    EXPECT_EQ(mPeer->GetMessageCount(), 0u) << "a refused state starts no hand-shake";
    EXPECT_EQ(mController->GetStateSyncStep(), 0u);

    // An empty stream (or none) is no error and changes nothing.
    EXPECT_EQ(mController->setState(StreamOf("")), kResultOk);
    EXPECT_EQ(mController->setState(nullptr), kResultOk);
    EXPECT_FLOAT_EQ(static_cast<float>(mController->getParamNormalized(gain)), 0.6f);

    // Every cut that loses a token is refused (the last token may lose only its trailing blank).
    const std::size_t lastToken = good.find_last_not_of(" \n");
    // The position where the last token begins. For a text "ab cd" followed by a blank this is 3,
    // so every tested cut loses at least the whole last token. Cuts inside it are left out, since
    // a shortened number can still be read as a number.
    const std::size_t complete = good.find_last_of(" \n", lastToken) + 1;
    // Trying every length would be slow, so about 300 cuts are spread over the text and only the
    // last 64 bytes before the final token are tried one by one. For 6000 bytes the step is 20;
    // the lower limit of 1 keeps the loop moving on short texts.
    const std::size_t step = std::max<std::size_t>(1, complete / 300);
    for (std::size_t cut = 0; cut < complete; cut += (complete - cut > 64 ? step : 1))
    {
        // A cut at 0 leaves an empty stream, which is accepted without changing anything. Every
        // other length has to be refused.
        ASSERT_EQ(mController->setState(StreamOf(good.substr(0, cut))), cut == 0 ? kResultOk : kResultFalse)
            << "cut at " << cut << " of " << good.size();
        ASSERT_FLOAT_EQ(static_cast<float>(mController->getParamNormalized(gain)), 0.6f) << cut;
    }
}

TEST_F(ControllerTest, AStateFromAnOlderArchiveVersionLoads)
{
    // Archive library version 3 (collections without element versions), as older releases wrote.
    auto text = [](const std::string& inText) { return std::to_string(inText.size()) + " " + inText; };
    // Each string is written as its length, a blank and its characters, so "Init" becomes "4 Init"
    // and an empty string is a 0 and a blank. The 22 is the length of "serialization::archive".
    // Near the end stands the one parameter value of the record, Ch1InputGain at 0.8.
    const std::string old = std::string("22 serialization::archive 3") + " 0 7 0 7 " + text("Init") + " " + text("User") +
                            " 0 " + text("") + " " + text("Unknown") + " 0 0 0 0 0 " + text("") + " 86400 " +
                            text("1.0.0.100") + " 0 0 0 0 -1 0 " + text("") + " 0 0 0 0 0 0 0 0 0 0 0 1 0 0 " +
                            text("Ch1InputGain") + " 0.8 0\n";
    const std::uint32_t gain = 9; // "Ch1InputGain"
    // The archive names the parameter while the controller is asked by number, so this makes sure
    // that both mean the same one.
    ASSERT_EQ(Descriptor(gain).mName, "Ch1InputGain");
    mController->disconnect(mPeer); // no hand-shake partner: it ends at once
    EXPECT_EQ(mController->setState(StreamOf(old)), kResultOk);
    EXPECT_FLOAT_EQ(static_cast<float>(mController->getParamNormalized(gain)), 0.8f);
    EXPECT_EQ(mController->GetPresetManager()->GetCurrentPreset().mId.mName, "Init");
    EXPECT_FALSE(mController->IsLoadingState());
}

// ---- The controller as its preset manager's controller

TEST_F(ControllerTest, ThePresetManagerLoadsThroughTheController)
{
    PresetManager& manager = *mController->GetPresetManager();
    // The cast is needed to compare like with like: the manager holds a pointer to the
    // controller's interface part, whose address may differ from that of the whole object.
    ASSERT_EQ(manager.GetController(), static_cast<IPresetManagerController*>(mController.get()));
    EXPECT_FALSE(manager.CanImportSysex());

    const std::uint32_t gain = 9; // "Ch1InputGain"
    ASSERT_EQ(mController->setParamNormalized(gain, 0.3), kResultOk);
    manager.GetParamWrapper().BeginPresetSave();
    // The record is taken while the gain is 0.3, and the gain then moves to 0.7. Finding 0.3 again
    // after Load can therefore only come from the record.
    Corvane::JuceCorvaneLib::PresetData record = manager.GetParamWrapper().GetCurrentPresetData(0);
    record.mId.mName = "Quiet";
    record.mId.mPack = "User";
    ASSERT_EQ(mController->setParamNormalized(gain, 0.7), kResultOk);

    std::uint32_t loading = kInvalidParamId;
    ASSERT_TRUE(mController->GetInternalParamId(PresetManager::kPresetLoadingIndex, loading, 0));
    mPeer->ClearMessages();
    mHandler->mEdits.clear();
    ASSERT_TRUE(manager.Load(record, 0));
    EXPECT_FLOAT_EQ(static_cast<float>(mController->getParamNormalized(gain)), 0.3f);
    EXPECT_FALSE(mController->IsPresetLoading());
    // The component is told that a preset loads, then that it is done.
    std::vector<float> told;
    for (const auto& message : mPeer->GetMessages())
        if (message.mHasInternalParam && message.mParamId == loading && message.GetFloat())
            told.push_back(*message.GetFloat());
    EXPECT_EQ(told, (std::vector<float>{1.0f, 0.0f}));
    // Loading reports every changed host parameter as an edit, in an order that does not matter
    // here, so the test only looks for the gain among them. The value has passed through a float,
    // hence the small tolerance.
    EXPECT_TRUE(std::any_of(mHandler->mEdits.begin(), mHandler->mEdits.end(),
                            [&](const auto& inEdit) { return inEdit.first == gain && std::fabs(inEdit.second - 0.3) < 1e-6; }))
        << "the host hears the loaded value";
    EXPECT_EQ(manager.GetCurrentPreset().mId.mName, "Quiet");

    mHandler->mRestarts.clear();
    mController->RestartComponent(IPresetManagerController::kMidiCCAssignmentChanged);
    // The flag reaches the host's handler unchanged and in a single call.
    EXPECT_EQ(mHandler->mRestarts, std::vector<int32>{IPresetManagerController::kMidiCCAssignmentChanged});
}

TEST_F(ControllerTest, TheMappingManagerFollowsEachLoadedPresetsMode)
{
    PresetManager& manager = *mController->GetPresetManager();
    ParamMappingMgr& mapping = mController->GetParamMappingMgr();
    // The notification reaches the module's message thread; read there after it.
    auto tabAfterLoad = [&](int inMode) {
        manager.GetParamWrapper().BeginPresetSave();
        Corvane::JuceCorvaneLib::PresetData record = manager.GetParamWrapper().GetCurrentPresetData(0);
        record.mId.mName = "Mode " + std::to_string(inMode);
        record.mId.mPack = "User";
        record.mId.mMode = inMode;
        EXPECT_TRUE(manager.Load(record, 0)) << inMode;
        // 99 is neither of the expected tabs, so if the task did not run the comparison fails
        // instead of seeing a leftover 0 or 1.
        std::uint32_t tab = 99;
        EXPECT_TRUE(MessageThread::RunAndWait([&] { tab = mapping.GetCurrentTab(); }));
        return tab;
    };
    // A single preset edits tab 1; a Multi without a preset browser starts on tab 0.
    EXPECT_EQ(tabAfterLoad(0), 1u);
    EXPECT_EQ(tabAfterLoad(1), 0u);
    // Going back to a single preset shows that tab 1 follows from the load and was not merely the
    // state the manager started in.
    EXPECT_EQ(tabAfterLoad(0), 1u);
}

TEST_F(ControllerTest, NamedPreferencesOfThePresetManagerOutliveTheController)
{
    const std::string name = "Pref_presetbrowserresultlist_column1_type";
    float value = -1.0f;
    // The folder is new for each test, so a name nobody has set yet must answer false.
    EXPECT_FALSE(mController->GetPresetManager()->GetPreferenceValue(name, value));
    mController->GetPresetManager()->SetPreferenceValue(name, 6.0f);
    ASSERT_TRUE(mController->GetPresetManager()->GetPreferenceValue(name, value));
    EXPECT_EQ(value, 6.0f);

    // A later controller reads it back, also after its own terminate wrote the file again.
    for (int round = 0; round < 2; ++round)
    {
        // The first controller is still running at this point. The preference can therefore only
        // be found if it was written when it was set and not first at terminate.
        IPtr<TestController> later = owned(new TestController);
        ASSERT_EQ(later->initialize(mContext.get()), kResultOk);
        value = -1.0f;
        EXPECT_TRUE(later->GetPresetManager()->GetPreferenceValue(name, value)) << round;
        EXPECT_EQ(value, 6.0f) << round;
        EXPECT_FALSE(later->GetPresetManager()->GetPreferenceValue("Pref_unknown", value));
        later->terminate();
    }
}

TEST_F(ControllerTest, StatesAreCopiedToTheResourcesFolderOnlyWhileStateLogsAtDebug)
{
    testsupport::TempDir folder;
    // Sends the copies to an empty folder of this test, so that every file listed there is one the
    // controller wrote.
    Corvane::Resources::getInstance()->SetResourcesFolder(folder.Path());
    auto dumps = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            names.push_back(entry.path().filename().string());
        // The order of a directory listing is not defined, so the names are sorted. The getState
        // copy then comes first, because "g" sorts before "s".
        std::sort(names.begin(), names.end());
        return names;
    };
    mController->disconnect(mPeer); // no hand-shake partner
    const std::string bytes = StateOf(*mController);
    EXPECT_EQ(mController->setState(StreamOf(bytes)), kResultOk);
    EXPECT_TRUE(dumps().empty());

    // Raises the log level of "state" for as long as this object lives. The state saved and
    // restored before it left no file, and the one save and two restores after it leave three.
    Corvane::WrapperLib::test::LogCapture debug("state debug\n");
    EXPECT_EQ(StateOf(*mController), bytes);
    EXPECT_EQ(mController->setState(StreamOf(bytes)), kResultOk);
    EXPECT_EQ(mController->setState(StreamOf(bytes)), kResultOk);
    const std::vector<std::string> names = dumps();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "debug_getStateController.bin");
    // One number per received state, counted also while no copy is written.
    const std::regex received("debug_setStateController([0-9]+)\\.bin");
    std::smatch first;
    std::smatch second;
    ASSERT_TRUE(std::regex_match(names[1], first, received)) << names[1];
    ASSERT_TRUE(std::regex_match(names[2], second, received)) << names[2];
    // The names are sorted as text, where 10 stands before 9, so the later state may come first in
    // the list. Only the distance of the two numbers is certain.
    EXPECT_EQ(std::abs(std::stoi(first[1]) - std::stoi(second[1])), 1);
    // A copy is the state the host gave.
    std::ifstream copy(folder / names[1], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), std::istreambuf_iterator<char>()), bytes);
}

// ---- The parameter actions file

namespace {

// A controller of the product whose actions file is the given text, found first in the search list.
class ActionsFile
{
public:
    explicit ActionsFile(const std::string& inText)
    {
        // The stream is a temporary and closes here, so the file is complete before a controller
        // looks for it. The controller is constructed but not initialised, which lets each test
        // check the result of initialize itself.
        std::ofstream(mFolder / "Tolva-Pre_actions.xml", std::ios::binary) << inText;
        Corvane::Resources::getInstance()->AddNewResourcesPath(mFolder.Path() + "/");
        mController = owned(new TestController);
    }
    ~ActionsFile()
    {
        // Needed also after an initialize that failed, because actions built before the faulty one
        // stay until terminate.
        mController->terminate();
        // The bundle's folder is the resources folder again.
        Corvane::Resources::getInstance()->AddNewResourcesPath(PluginTest::ResourcesOf(PluginTest::BundlePath()) + "/");
    }

    // Declared before the controller and thus deleted after it, so the folder is still there while
    // the controller goes away.
    testsupport::TempDir mFolder;
    IPtr<TestController> mController;
};

} // namespace

TEST_F(ControllerTest, TheActionsFileBuildsItsActionsInFileOrderWithArrays)
{
    ActionsFile file(R"(<?xml version="1.0"?>
<rootnode>
  <param_linked link="Ch1InputGain"><param name="Ch1HighPass"/><param name="Ch2HighPass"/></param_linked>
  <something_else/>
  <param_reseter src="Ch1EnableEQ">
    <child name="Off"><param name="Ch1InputGain" defaultvalnorm="0.25"/></child>
    <child name="On"/>
  </param_reseter>
  <param_info_modifier src="Ch1EnableEQ" dest="Ch2EnableEQ"><child name="A"/><child name="B" defaultvalnorm="0.75"/></param_info_modifier>
  <array>
    <replace src="#N" from="1" to="2"/>
    <actions><param_linked link="Ch#NInputGain"><param name="Ch#NHighPass"/></param_linked></actions>
  </array>
</rootnode>
)");
    ASSERT_EQ(file.mController->initialize(mContext.get()), kResultOk);
    const auto& actions = file.mController->GetParamActions(0);
    // One action each for the linked, reseter and info modifier nodes, and two from the array,
    // whose range from 1 to 2 includes both ends. The unknown node between them is passed over and
    // leaves no gap.
    ASSERT_EQ(actions.size(), 5u);
    auto id = [&](const std::string& inName) {
        std::uint32_t found = kInvalidParamId;
        EXPECT_TRUE(file.mController->GetParamDescProxy().GetParamIdByName(0, inName, found)) << inName;
        return found;
    };
    const auto* linked = dynamic_cast<const ParamLinked*>(actions[0].get());
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(linked->GetLinkId(), id("Ch1InputGain"));
    EXPECT_EQ(linked->GetLinkedIds(), (std::vector<std::uint32_t>{id("Ch1HighPass"), id("Ch2HighPass")}));
    EXPECT_NE(dynamic_cast<const ParamReseter*>(actions[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<const ParamInfoModifier*>(actions[2].get()), nullptr);
    // One action per repetition, each naming the parameters of its repetition.
    for (std::uint32_t n = 1; n <= 2; ++n)
    {
        // The array's actions follow the three written out before it, so repetition 1 is at index
        // 3 and repetition 2 at index 4.
        const auto* repeated = dynamic_cast<const ParamLinked*>(actions[2 + n].get());
        ASSERT_NE(repeated, nullptr) << n;
        EXPECT_EQ(repeated->GetLinkId(), id("Ch" + std::to_string(n) + "InputGain"));
        EXPECT_EQ(repeated->GetLinkedIds(), std::vector<std::uint32_t>{id("Ch" + std::to_string(n) + "HighPass")});
    }
    // The reseter acts: "Off" sets the input gain.
    ASSERT_EQ(file.mController->setParamNormalized(id("Ch1InputGain"), 0.9), kResultOk);
    ASSERT_EQ(file.mController->setParamNormalized(id("Ch1EnableEQ"), 0.0), kResultOk);
    EXPECT_NEAR(file.mController->getParamNormalized(id("Ch1InputGain")), 0.25, 1e-6);
    // The fixture's own controller was initialised before the actions file existed, so it also
    // shows that the actions belong to one controller and are not shared.
    EXPECT_TRUE(mController->GetParamActions(0).empty()) << "the bundle has no actions file";
}

TEST_F(ControllerTest, ABrokenActionsFileFailsInitialize)
{
    struct Case
    {
        const char* mText;
        // A part of the expected log text, not the whole line.
        const char* mError;
    };
    // Some rows depend on the product's parameters. Ch1EnableEQ has two values, so a reseter with
    // a single child is refused as 1 against 2. Ch2InputGain is a host parameter, which may be the
    // source of a link but not its target. Ch1InputGain is continuous and so cannot drive a
    // reseter.
    const Case cases[] = {
        {"<other/>", "Node (rootnode) required not defined "},
        {"", "Node (rootnode) required not defined "},
        {"<rootnode><array><actions/></array></rootnode>", "array: Node (replace) required not defined "},
        {"<rootnode><array><replace from='1' to='2'/></array></rootnode>", "Attribute (src) required not defined"},
        {"<rootnode><param_linked><param name='Ch1HighPass'/></param_linked></rootnode>",
         "Attribute (link) required not defined"},
        {"<rootnode><param_linked link='Ch1InputGain'/></rootnode>", "[ParamLinked] Found no parameters to link "},
        {"<rootnode><param_linked link='Ch1InputGain'><param name='Ch2InputGain'/></param_linked></rootnode>",
         "ParamLinked must be used with internal parameters only"},
        {"<rootnode><param_reseter src='Ch1InputGain'/></rootnode>", "[ParamReseter] SrcParam must be discrete: Ch1InputGain"},
        {"<rootnode><param_reseter src='Ch1EnableEQ'><child name='Off'/></param_reseter></rootnode>",
         "[ParamReseter] Number of child:  1 != Numbers of param values: 2"},
        {"<rootnode><param_info_modifier src='Ch1EnableEQ' dest='Ch2EnableEQ'><bad/></param_info_modifier></rootnode>",
         "[DISCRETE PARAM CONVERTER] Unknown node bad"},
        // Actions built before the fault stay until terminate.
        {"<rootnode><param_linked link='Ch1InputGain'><param name='Ch1HighPass'/></param_linked><param_linked/></rootnode>",
         "Attribute (link) required not defined"},
        {"<rootnode><broken></rootnode>", "[XML] Error on parse file "},
        {"<rootnode><samplesmanager><indexer/></samplesmanager></rootnode>",
         "[SAMPLES MANAGER] missing param id for indexer indexer"},
        {"<rootnode><samplesmanager><indexer param='Nope'/></samplesmanager></rootnode>",
         "[SAMPLES MANAGER] unknown parameter Nope"},
        {"<rootnode><samplesmanager><bogus/></samplesmanager></rootnode>", "[SAMPLES MANAGER] unknown tag namebogus"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mText);
        // Created before the controller so that it outlives it and also catches what is logged
        // while the controller is taken down.
        Corvane::WrapperLib::test::LogCapture log;
        ActionsFile file(c.mText);
        EXPECT_EQ(file.mController->initialize(mContext.get()), kResultFalse);
        EXPECT_TRUE(log.Contains(c.mError)) << log.Text();
        // Whatever the fault was, the file is named as well, so a user can tell which actions file
        // to look at.
        EXPECT_TRUE(log.Contains("[XML] Error on parse file " + file.mFolder / "Tolva-Pre_actions.xml")) << log.Text();
    }
}

// ---- MIDI mapping and learn

namespace {

std::uint32_t ContentIdOf(TestController& inController, const std::string& inName)
{
    std::uint32_t id = kInvalidParamId;
    EXPECT_TRUE(inController.GetParamDescProxy().GetParamIdByName(0, inName, id)) << inName;
    return id;
}

constexpr std::uint32_t kMidiAssignId = 0x80000001u;
// Holds the id of the selected parameter as a float value. A float is exact for whole numbers up
// to 2 to the power of 24, so the ids of host parameters pass through unchanged.
constexpr std::uint32_t kSelectedForLearnId = 0x80000002u;
constexpr std::uint32_t kMidiChannelId = 0x80000003u;

} // namespace

TEST_F(ControllerTest, HostsMapMidiControllersToHelpersOfTheirChannel)
{
    Vst::IMidiMapping* mapping = nullptr;
    // The query returns a counted reference, which the release further down gives back.
    ASSERT_EQ(mController->queryInterface(Vst::IMidiMapping::iid, reinterpret_cast<void**>(&mapping)), kResultOk);
    ASSERT_NE(mapping, nullptr);
    const std::int32_t first = mController->GetParamDescProxy().GetFirstMIDICCHelperVstIndex(0);
    ASSERT_GE(first, 0);
    auto helper = [&](int inChannel, int inController) {
        return static_cast<Vst::ParamID>(first + inChannel * 130 + inController);
    };
    struct Case
    {
        int32 mBus;
        int16 mChannel;
        int16 mController;
        bool mMapped;
    };
    // Valid are channels 0 to 15 and controllers 0 to 129, and the rows test both ends and the
    // first number beyond each. Bus 1 is mapped just like bus 0, as the bus plays no part in the
    // helper's id.
    const Case all[] = {{0, 0, 7, true},    {0, 15, 129, true}, {0, 0, 128, true}, {1, 3, 1, true},
                        {0, 0, 130, false}, {0, 16, 1, false},  {0, -1, 1, false}, {0, 0, -1, false}};
    for (const Case& c : all)
    {
        SCOPED_TRACE(testing::Message() << "bus " << c.mBus << " channel " << c.mChannel << " cc " << c.mController);
        Vst::ParamID id = 12345;
        EXPECT_EQ(mapping->getMidiControllerAssignment(c.mBus, c.mChannel, c.mController, id) == kResultOk, c.mMapped);
        if (!c.mMapped)
            continue;
        EXPECT_EQ(id, helper(c.mChannel, c.mController));
        Vst::ParameterInfo info{};
        EXPECT_EQ(mController->getParameterInfo(static_cast<int32>(id), info), kResultOk);
        EXPECT_EQ(info.id, id) << "a helper the host can see";
    }

    // "MIDI Channel" at channel 3 (its index 3 of 17 items): only 0-based channel 2 is mapped.
    ASSERT_EQ(Descriptor(kMidiChannelId).mItems.size(), 17u);
    // Aims at the middle of the item: with 17 items, 3.5 / 17 lies halfway through the one with
    // index 3. A value right on the edge, 3 / 17, could fall to index 2 through rounding.
    mController->GetBaseParameter(kMidiChannelId)->SetValue(ParamValue(3.5f / 17.0f), ChangeReason::kController);
    Vst::ParamID id = 0;
    EXPECT_EQ(mapping->getMidiControllerAssignment(0, 2, 7, id), kResultOk);
    EXPECT_EQ(id, helper(2, 7));
    EXPECT_EQ(mapping->getMidiControllerAssignment(0, 0, 7, id), kResultFalse);
    mapping->release();

    EXPECT_TRUE(mController->IsAfterTouchController(128));
    EXPECT_FALSE(mController->IsAfterTouchController(129));
    EXPECT_TRUE(mController->IsPitchBendController(129));
    EXPECT_TRUE(mController->CheckConfigDimensions(16, 130));
    EXPECT_FALSE(mController->CheckConfigDimensions(16, 128));
}

TEST_F(ControllerTest, MidiLearnAssignsTheSelectedParameterAndMovesAControllerItTakes)
{
    const std::int32_t first = mController->GetParamDescProxy().GetFirstMIDICCHelperVstIndex(0);
    auto helper = [&](int inChannel, int inController) {
        return static_cast<Vst::ParamID>(first + inChannel * 130 + inController);
    };
    const std::uint32_t gain1 = 9; // "Ch1InputGain"
    const std::uint32_t gain2 = ContentIdOf(*mController, "Ch2InputGain");
    auto select = [&](std::uint32_t inId) {
        mController->GetBaseParameter(kSelectedForLearnId)
            ->SetValue(ParamValue(static_cast<float>(inId)), ChangeReason::kController);
    };
    auto assignMode = [&](bool inOn) {
        mController->GetBaseParameter(kMidiAssignId)->SetValue(ParamValue(inOn ? 1.0f : 0.0f), ChangeReason::kController);
    };
    // The assignment records sent to the component, in order. A record with a negative parameter
    // id is a refresh that names no parameter, and it is left out so that the counts below mean
    // real changes.
    auto records = [&] {
        std::vector<Corvane::JuceCorvaneLib::MidiAssignmentChangedInfo> found;
        for (const auto& message : mPeer->GetMessages())
        {
            Corvane::JuceCorvaneLib::MidiAssignmentChangedInfo info;
            if (message.mHasInternalParam && message.mParamId == Corvane::JuceCorvaneLib::kParamIdMidiAssignmentChanged &&
                Corvane::JuceCorvaneLib::MidiAssignmentChangedInfo::Read(message.mParamData.data(),
                                                                        message.mParamData.size(), info) &&
                info.paramId >= 0)
                found.push_back(info);
        }
        return found;
    };
    // Gives controller and channel as a pair, or -1 and -1 for a parameter that has no controller.
    auto assignedTo = [&](std::uint32_t inId) {
        std::int32_t controller = -1;
        std::int32_t channel = -1;
        mController->GetMIDICCAssigned(static_cast<std::int32_t>(inId), controller, channel);
        return std::make_pair(controller, channel);
    };

    // Assign mode off: a controller only routes. The factory configuration gives the input gain
    // controller 20.
    const auto factory = assignedTo(gain1);
    EXPECT_EQ(factory, std::make_pair(20, 0));
    select(gain1);
    mPeer->ClearMessages();
    mHandler->mRestarts.clear();
    // With assign mode off this value is only routed. Controller 40 drives nothing yet, so neither
    // the assignment nor the host notices it, although a parameter is selected for learning.
    ASSERT_EQ(mController->setParamNormalized(helper(0, 40), 0.5), kResultOk);
    EXPECT_EQ(assignedTo(gain1), factory);
    EXPECT_TRUE(mHandler->mRestarts.empty());

    assignMode(true);
    ASSERT_EQ(mController->setParamNormalized(helper(0, 40), 0.5), kResultOk);
    EXPECT_EQ(assignedTo(gain1), std::make_pair(40, 0));
    EXPECT_NE(mController->GetCurrentConfigName(), "Default") << "the factory configuration is copied, not edited";
    auto found = records();
    // Stops the test here if nothing was sent, because the last record is read next and an empty
    // list has none.
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.back().paramId, static_cast<std::int32_t>(gain1));
    EXPECT_EQ(found.back().controller, 40);
    // Two changes, each announced: controller 20 given up, controller 40 taken.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found.front().controller, -1);
    // 32 is the SDK's kMidiCCAssignmentChanged, which makes a host ask for the MIDI mapping again.
    // It is counted on its own so that restarts for other reasons would not disturb the number.
    EXPECT_EQ(std::count(mHandler->mRestarts.begin(), mHandler->mRestarts.end(), 32), 2);

    // The same controller again changes nothing.
    mPeer->ClearMessages();
    mHandler->mRestarts.clear();
    ASSERT_EQ(mController->setParamNormalized(helper(0, 40), 0.6), kResultOk);
    EXPECT_TRUE(records().empty());
    EXPECT_TRUE(mHandler->mRestarts.empty());

    // Another parameter takes controller 40: the first one loses it.
    select(gain2);
    ASSERT_EQ(mController->setParamNormalized(helper(0, 40), 0.6), kResultOk);
    EXPECT_EQ(assignedTo(gain2), std::make_pair(40, 0));
    // A controller drives one parameter at a time, so learning it for the second takes it from the
    // first, which is left with no controller at all and does not get its old one back.
    EXPECT_EQ(assignedTo(gain1), std::make_pair(-1, -1));
    EXPECT_FALSE(mHandler->mRestarts.empty());

    // With assign mode off the learnt controller drives its parameter.
    assignMode(false);
    ASSERT_EQ(mController->setParamNormalized(helper(0, 40), 0.25), kResultOk);
    EXPECT_NEAR(mController->getParamNormalized(gain2), 0.25, 1e-6);
}

// A parameter that learns another controller first gives up its old one with (id, -1, -1), and
// the announced record carries the controller and channel of that call. Each
// record is asserted byte for byte, as the audio component receives it and as the controller's
// own "ParamIdMidiAssignmentChanged" last holds it.
TEST_F(ControllerTest, LearningAnotherControllerAnnouncesTheUnassignmentWithoutAChannel)
{
    using Bytes = std::vector<std::uint8_t>;
    const std::int32_t first = mController->GetParamDescProxy().GetFirstMIDICCHelperVstIndex(0);
    ASSERT_GE(first, 0);
    auto helper = [&](int inChannel, int inController) {
        return static_cast<Vst::ParamID>(first + inChannel * 130 + inController);
    };
    const std::uint32_t gain1 = 9; // "Ch1InputGain", the factory's controller 20 on channel 1
    std::int32_t controller = -1;
    std::int32_t channel = -1;
    mController->GetMIDICCAssigned(static_cast<std::int32_t>(gain1), controller, channel);
    // Everything below starts from controller 20 on channel index 0. If the factory configuration
    // were different, the expected records would be wrong from the start, so the test stops here.
    ASSERT_EQ(std::make_pair(controller, channel), std::make_pair(20, 0));
    mController->GetBaseParameter(kSelectedForLearnId)
        ->SetValue(ParamValue(static_cast<float>(gain1)), ChangeReason::kController);
    mController->GetBaseParameter(kMidiAssignId)->SetValue(ParamValue(1.0f), ChangeReason::kController);

    // The records of one parameter sent to the component (refresh records, id all ones, left out).
    auto sentRecords = [&] {
        std::vector<Bytes> found;
        for (const auto& message : mPeer->GetMessages())
            if (message.mHasInternalParam && message.mParamId == Corvane::JuceCorvaneLib::kParamIdMidiAssignmentChanged &&
                !(message.mParamData.size() >= 4 && message.mParamData[0] == 0xFF && message.mParamData[1] == 0xFF &&
                  message.mParamData[2] == 0xFF && message.mParamData[3] == 0xFF))
                found.push_back(message.mParamData);
        return found;
    };
    // The bytes the controller's own parameter holds after the last change. Only the latest record
    // is kept there, so after a learn this is the assignment and not the unassignment sent before
    // it.
    auto heldRecord = [&] {
        const void* data = nullptr;
        std::uint32_t size = 0;
        mController->GetBaseParameter(Corvane::JuceCorvaneLib::kParamIdMidiAssignmentChanged)->GetValue().CopyData(data, size);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        return bytes ? Bytes(bytes, bytes + size) : Bytes();
    };
    // paramId, controller, channel (little-endian), min 0.0, max 1.0, not relative, padding.
    auto record = [](std::uint8_t inParam, std::uint8_t inController, std::uint8_t inChannel) {
        // A record has 24 bytes: three 4-byte integers, two floats at offsets 12 and 16, the
        // relative flag at 20 and three bytes of padding. The controller and channel bytes are
        // repeated four times here, which fits only 0xFF, since that makes -1. The bytes 0, 0,
        // 0x80, 0x3F are 1.0.
        return Bytes{inParam, 0, 0, 0, inController, inController, inController, inController,
                     inChannel, inChannel, inChannel, inChannel, 0, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0, 0};
    };
    // The counterpart for small positive numbers, which stand in the lowest byte with zeros above.
    // Controller 41 on channel 6 is 41, 0, 0, 0 followed by 5, 0, 0, 0.
    auto assigned = [](std::uint8_t inParam, std::uint8_t inController, std::uint8_t inChannel) {
        return Bytes{inParam, 0, 0, 0, inController, 0, 0, 0, inChannel, 0, 0, 0,
                     0, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0, 0};
    };
    const Bytes unassigned = record(9, 0xFF, 0xFF);
    ASSERT_EQ(unassigned.size(), Corvane::JuceCorvaneLib::MidiAssignmentChangedInfo::kByteSize);

    // Controller 20 on channel 1 to controller 40 on channel 1.
    mPeer->ClearMessages();
    ASSERT_EQ(mController->setParamNormalized(helper(0, 40), 0.5), kResultOk);
    // The order counts as well: the old controller is given up before the new one is taken. In the
    // other order the component would end with no assignment for the parameter.
    EXPECT_EQ(sentRecords(), (std::vector<Bytes>{unassigned, assigned(9, 40, 0)}));
    EXPECT_EQ(heldRecord(), assigned(9, 40, 0));

    // To controller 41 on channel 6, then back to controller 42 on channel 1: the unassignment of
    // a controller on another channel than the first carries no channel either.
    mPeer->ClearMessages();
    // Channel index 5 is MIDI channel 6, so this helper lies 5 * 130 + 41 = 691 above the first.
    ASSERT_EQ(mController->setParamNormalized(helper(5, 41), 0.5), kResultOk);
    EXPECT_EQ(sentRecords(), (std::vector<Bytes>{unassigned, assigned(9, 41, 5)}));
    mPeer->ClearMessages();
    ASSERT_EQ(mController->setParamNormalized(helper(0, 42), 0.5), kResultOk);
    EXPECT_EQ(sentRecords(), (std::vector<Bytes>{unassigned, assigned(9, 42, 0)}));
    EXPECT_EQ(heldRecord(), assigned(9, 42, 0));
    mController->GetMIDICCAssigned(static_cast<std::int32_t>(gain1), controller, channel);
    EXPECT_EQ(std::make_pair(controller, channel), std::make_pair(42, 0));
}

TEST_F(ControllerTest, TheGuiSelectsParametersForLearningOrUnassignsThem)
{
    const std::uint32_t gain1 = 9; // "Ch1InputGain", the factory's controller 20
    auto selected = [&] { return mController->GetSelectedParamIdForMidiCCAssignment(); };
    auto assignMode = [&](bool inOn) {
        mController->GetBaseParameter(kMidiAssignId)->SetValue(ParamValue(inOn ? 1.0f : 0.0f), ChangeReason::kController);
    };
    auto assignedTo = [&](std::uint32_t inId) {
        std::int32_t controller = -1;
        std::int32_t channel = -1;
        mController->GetMIDICCAssigned(static_cast<std::int32_t>(inId), controller, channel);
        return std::make_pair(controller, channel);
    };
    const std::uint32_t before = selected();

    // Assign mode off: nothing, also no unassign.
    mController->SetLastSelectedParameterId(gain1, false, nullptr);
    mController->SetLastSelectedParameterId(gain1, true, nullptr);
    EXPECT_EQ(selected(), before);
    EXPECT_EQ(assignedTo(gain1), std::make_pair(20, 0));

    assignMode(true);
    // An internal parameter (none of the bundle's is MIDI-assignable) is never selected.
    mController->SetLastSelectedParameterId(InternalFloat(true), false, nullptr);
    EXPECT_EQ(selected(), before);
    mController->SetLastSelectedParameterId(gain1, false, nullptr);
    EXPECT_EQ(selected(), gain1);

    // Unassign: one record with the id and no controller, a restart, the selection kept.
    mPeer->ClearMessages();
    mHandler->mRestarts.clear();
    mController->SetLastSelectedParameterId(gain1, true, nullptr);
    EXPECT_EQ(assignedTo(gain1), std::make_pair(-1, -1));
    EXPECT_EQ(selected(), gain1);
    // One restart, because only one assignment changes. Learning a new controller for a parameter
    // that already has one gives two.
    EXPECT_EQ(std::count(mHandler->mRestarts.begin(), mHandler->mRestarts.end(), 32), 1);
    std::vector<Corvane::JuceCorvaneLib::MidiAssignmentChangedInfo> records;
    for (const auto& message : mPeer->GetMessages())
    {
        Corvane::JuceCorvaneLib::MidiAssignmentChangedInfo info;
        if (message.mHasInternalParam && message.mParamId == Corvane::JuceCorvaneLib::kParamIdMidiAssignmentChanged &&
            Corvane::JuceCorvaneLib::MidiAssignmentChangedInfo::Read(message.mParamData.data(), message.mParamData.size(),
                                                                    info) &&
            info.paramId >= 0)
            records.push_back(info);
    }
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].paramId, static_cast<std::int32_t>(gain1));
    EXPECT_EQ(records[0].controller, -1);
    EXPECT_EQ(records[0].channel, -1);
    EXPECT_EQ(records[0].min, 0.0f);
    EXPECT_EQ(records[0].max, 1.0f);
}

// The user's MIDI configurations file holds every change as soon as it is made; a new instance
// reads it; a write that fails is logged and leaves the file as it was.
TEST_F(ControllerTest, EveryChangeOfTheMidiConfigurationsIsWrittenAtOnce)
{
    bool isUserFolder = false;
    const std::string file = UserPreferenceFilePath("plugin.prefmidi.xml", isUserFolder);
    auto fileText = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::uint32_t gain1 = 9; // "Ch1InputGain"
    auto assignedTo = [](TestController& inController, std::uint32_t inId) {
        std::int32_t controller = -1;
        std::int32_t channel = -1;
        inController.GetMIDICCAssigned(static_cast<std::int32_t>(inId), controller, channel);
        return std::make_pair(controller, channel);
    };
    const std::string imported = std::filesystem::path(file).parent_path().parent_path().string() + "/import.xml";
    std::filesystem::create_directories(std::filesystem::path(imported).parent_path());
    // The imported file calls "Mine" its default, a name that the "save" case has already created
    // by the time the import runs.
    std::ofstream(imported) << R"(<?xml version="1.0" encoding="utf-8"?><rootnode><defaultmidiconfig name="Mine"/>)"
                               R"(<midiconfig name="Imported"/></rootnode>)";
    const Vst::ParamID helper40 =
        static_cast<Vst::ParamID>(mController->GetParamDescProxy().GetFirstMIDICCHelperVstIndex(0) + 40);

    // The cases build on each other and must stay in this order. "learn" assigns controller 40,
    // whose range the next case narrows, "save" copies that configuration under the name "Mine",
    // "select" makes it the current one, and "delete" removes what "import" brought in.
    const struct
    {
        const char* mChange;
        std::function<void()> mMake;
        const char* mText;
        // False for the deletion alone, where the text must be gone from the file.
        bool mInFile;
    } cases[] = {
        {"learn",
         [&] {
             mController->GetBaseParameter(kMidiAssignId)->SetValue(ParamValue(1.0f), ChangeReason::kController);
             mController->GetBaseParameter(kSelectedForLearnId)
                 ->SetValue(ParamValue(static_cast<float>(gain1)), ChangeReason::kController);
             // A fatal check in here leaves only the lambda. The comparison with the file after
             // the call still runs and shows the missing assignment.
             ASSERT_EQ(mController->setParamNormalized(helper40, 0.5), kResultOk);
         },
         R"(controller="40" channel="0" paramid="9" min="0.000000" max="1.000000")", true},
        {"range", [&] { mController->SetMIDICCMinMax(40, 0, 0.0f, 0.5f); }, R"(controller="40" channel="0" paramid="9" min="0.000000" max="0.50)", true},
        {"save",
         [&] {
             auto mine = std::make_unique<Corvane::JuceCorvaneLib::MidiAssignmentConfig>(mController->GetCurrentConfig());
             mine->SetName("Mine");
             mController->SaveConfig("Mine", *mine);
         },
         R"(<midiconfig name="Mine")", true},
        {"select", [&] { mController->SetCurrentConfig("Mine"); }, R"(<defaultmidiconfig name="Mine")", true},
        {"import", [&] { EXPECT_TRUE(mController->LoadUserMIDIConfigs(imported)); }, R"(<midiconfig name="Imported")", true},
        {"delete", [&] { mController->DeleteConfig("Imported"); }, R"(<midiconfig name="Imported")", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mChange);
        c.mMake();
        EXPECT_EQ(fileText().find(c.mText) != std::string::npos, c.mInFile) << fileText();
    }

    // A configuration name the file cannot hold makes the write fail: logged, the file kept.
    const std::string before = fileText();
    {
        Corvane::WrapperLib::test::LogCapture log;
        auto bad = std::make_unique<Corvane::JuceCorvaneLib::MidiAssignmentConfig>(mController->GetCurrentConfig());
        // The byte 0x80 on its own is not valid UTF-8, which the file is declared to hold.
        bad->SetName("Bad\x80");
        mController->SaveConfig("Bad\x80", *bad);
        EXPECT_TRUE(log.Contains("could not save the MIDI configurations to " + file));
        EXPECT_EQ(fileText(), before);
        // The name is taken out again so that it is not part of what is written later, when the
        // controller terminates.
        mController->DeleteConfig("Bad\x80");
    }

    // A new instance selects and routes what the first one learnt.
    mController->disconnect(mPeer);
    // Ends the first instance before the second is made, so whatever the second one knows has come
    // from the file.
    ASSERT_EQ(mController->terminate(), kResultOk);
    mController = owned(new TestController);
    ASSERT_EQ(mController->initialize(mContext.get()), kResultOk);
    EXPECT_EQ(mController->GetCurrentConfigName(), "Mine");
    EXPECT_EQ(assignedTo(*mController, gain1), std::make_pair(40, 0));
    const std::string kept = fileText();
    ASSERT_EQ(mController->terminate(), kResultOk);
    // If every instance wrote the file on leaving, two open instances could overwrite each other's
    // changes.
    EXPECT_EQ(fileText(), kept) << "an instance that changed nothing writes nothing";
    mController = nullptr;
}

// The preset index opens at initialize over what the presets folder holds; whatever the file is,
// the plug-in starts, and the playlist file and the presets (with their favourite flag) are kept.
TEST_F(ControllerTest, ThePresetIndexOpensAtInitializeWhateverItsFileHolds)
{
    mController->disconnect(mPeer);
    ASSERT_EQ(mController->terminate(), kResultOk);
    // The folder lies below the fixture's temporary home, so 400 presets can be written and
    // databases removed without touching anything else.
    const std::string presets = Corvane::JuceCorvaneLib::PresetUtils::GetPresetsFolder();
    ASSERT_FALSE(presets.empty());
    const std::string database = presets + "/db.db3";
    // Enough presets that terminate comes while the first indexing runs.
    for (int i = 0; i < 400; ++i)
        WriteUserPreset(presets, "Filler " + std::to_string(i), false, "AAA");
    const std::string preset = WriteUserPreset(presets, "Warm", true);
    const std::string playlists = WritePlaylistFile("/Tolva-Pre/User/Live/Warm");
    const std::string presetBytes = FileBytes(preset);

    const struct
    {
        const char* mFile;
        std::function<void()> mMake;
        // Whether a preset browser is expected. Only a file that cannot be opened leaves the
        // plug-in without one; a damaged file or one with another schema version is replaced by a
        // new index.
        bool mBrowser;
    } cases[] = {
        {"no file yet", [] {}, true},
        {"a file that is not a database", [&] { std::ofstream(database, std::ios::binary) << std::string(4096, 'z'); },
         true},
        {"another schema version",
         [&] {
             Corvane::JuceCorvaneLib::Database other(database, 1000);
             // The database object lives only inside this function, so its file is closed again
             // before the controller opens it.
             ASSERT_EQ(other.execute("CREATE TABLE Legacy (a); INSERT INTO Legacy VALUES (1)"), 0);
             other.SetUserVersion(21);
         },
         true},
        {"a file that cannot be opened", [&] { std::filesystem::create_directories(database + "/sub"); }, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mFile);
        // Removes a file as well as a directory with contents, and does not mind if nothing is
        // there. This matters for the last case, which puts a directory in the place of the
        // database.
        std::filesystem::remove_all(database);
        c.mMake();
        Corvane::WrapperLib::test::LogCapture log("init debug\n");
        mController = owned(new TestController);
        // Initialize has to succeed in every case, also without a browser: a broken index costs
        // the user the browser but not the plug-in.
        ASSERT_EQ(mController->initialize(mContext.get()), kResultOk);
        EXPECT_EQ(mController->GetPresetManager()->HasPresetBrowserController(), c.mBrowser);
        EXPECT_EQ(log.Contains("The preset database could not be opened, no preset browser"), !c.mBrowser);
        ASSERT_EQ(mController->terminate(), kResultOk);
        // Rewritten only once the index holds what it read from it.
        EXPECT_NE(FileBytes(playlists).find(R"(idx="5" path="/Tolva-Pre/User/Live/Warm")"), std::string::npos)
            << FileBytes(playlists);
        EXPECT_EQ(FileBytes(preset), presetBytes);
    }
    std::filesystem::remove_all(database);
    mController = nullptr;
}

// Bank select shows a playlist and program change loads a place of it, through the preset
// browser; a number the browser has nothing for answers false.
TEST_F(ControllerTest, BankSelectAndProgramChangeGoThroughThePresetBrowser)
{
    mController->disconnect(mPeer);
    ASSERT_EQ(mController->terminate(), kResultOk);
    const std::string presets = Corvane::JuceCorvaneLib::PresetUtils::GetPresetsFolder();
    // Presets and playlist are written before the new controller is initialised, because the index
    // reads the folder at that point.
    WriteUserPreset(presets, "Warm", false);
    WriteUserPreset(presets, "Cold", false);
    WritePlaylistFile("/Tolva-Pre/User/Live/Warm", "/Tolva-Pre/User/Live/Cold");
    mController = owned(new TestController);
    ASSERT_EQ(mController->initialize(mContext.get()), kResultOk);
    // The new controller knows neither the handler nor the peer of the old one, so both are set
    // again. TearDown also expects a connected controller.
    mController->setComponentHandler(mHandler);
    ASSERT_EQ(mController->connect(mPeer), kResultOk);
    auto& browser = mController->GetPresetManager()->GetPresetBrowserController();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The presets are indexed in the background. Playlist places can only be resolved once that
    // has finished, so the test waits, for at most 20 seconds.
    while (browser.IsUpdatePending() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(browser.IsUpdatePending());
    ASSERT_EQ(browser.GetPlaylists().size(), 1u);

    const Vst::ParamID bankSelect =
        static_cast<Vst::ParamID>(mController->GetParamDescProxy().GetFirstMIDICCHelperVstIndex(0));
    EXPECT_EQ(mController->setParamNormalized(bankSelect, 9.0 / 127.0), kResultFalse) << "no playlist 9";
    // A controller position n reaches the plug-in as n / 127, so 3.0 / 127 selects the playlist
    // with the number 3. The refused 9 before it is a valid position for which no playlist exists.
    EXPECT_EQ(mController->setParamNormalized(bankSelect, 3.0 / 127.0), kResultOk);
    EXPECT_EQ(browser.GetShownPlaylist(), 3);

    std::uint32_t programChange = 0;
    ASSERT_TRUE(mController->GetVstParamId(0, programChange, 0));
    const struct
    {
        double mValue;
        const char* mLoaded;
    } programs[] = {{6.0 / 127.0, "Cold"}, {5.4 / 127.0, "Warm"}, {5.6 / 127.0, "Cold"}};
    for (const auto& p : programs)
    {
        SCOPED_TRACE(p.mValue);
        mPeer->ClearMessages();
        ASSERT_EQ(mController->setParamNormalized(programChange, p.mValue), kResultOk);
        EXPECT_EQ(mController->GetPresetManager()->GetCurrentPreset().mId.mName, p.mLoaded);
    }
}

// The pending preset's values are applied either way; only with 1.0 does it become the edited
// preset, stamped with the product's version.
TEST_F(ControllerTest, APendingPresetBecomesTheEditedOneOnlyWhenPostedWithOne)
{
    PresetManager& manager = *mController->GetPresetManager();
    Corvane::JuceCorvaneLib::PresetData pending = manager.GetCurrentPreset();
    pending.mId.mName = "Pending";
    pending.mId.mPack = "Pack";
    // Emptied so that a version found on the edited preset can only come from the stamping.
    pending.mId.mInstrumentVersion.clear();
    // Set once for both cases. Posting 0.0 does not use the pending preset up, and the 1.0 after
    // it finds it again.
    manager.SetPendingPreset(pending);
    const struct
    {
        float mValue;
        bool mCurrent;
    } cases[] = {{0.0f, false}, {1.0f, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mValue);
        mController->PostToGuiThread(IPresetManagerController::kApplyPendingPreset, 4, 0xFFFFFFFFu,
                                     ParamValue(c.mValue));
        const Corvane::JuceCorvaneLib::PresetDataId& edited = manager.GetCurrentPreset().mId;
        // Name and version are tested together, because a preset taken over without its stamp
        // would count as unfinished. In neither case is this an edit by the user, so the modified
        // flag stays clear.
        EXPECT_EQ(edited.mName == "Pending" && !edited.mInstrumentVersion.empty(), c.mCurrent);
        EXPECT_FALSE(manager.IsModified());
    }
}

TEST(ControllerRunLoop, AHelperValueFromAnotherThreadIsRoutedOnTheMessageThread)
{
    // This test does not use the fixture, since its controller needs a host that offers a run
    // loop. It therefore sets up its own home and resources path.
    BundleCopy home;
    Corvane::Resources::getInstance()->AddNewResourcesPath(PluginTest::ResourcesOf(PluginTest::BundlePath()) + "/");
    // Runs only when the test calls RunFor. This gives the test control over the moment at which
    // posted work is carried out.
    IPtr<Vst3TestHost::RunLoop> runLoop = owned(new Vst3TestHost::RunLoop);
    Vst3TestHost::TestHostContext context("controller test", runLoop);
    IPtr<TestController> controller = owned(new TestController);
    ASSERT_EQ(controller->initialize(&context), kResultOk);
    ASSERT_TRUE(controller->HasHostRunLoop());
    const std::uint32_t gain1 = 9; // "Ch1InputGain", the factory's controller 20 on channel 1
    const std::int32_t first = controller->GetParamDescProxy().GetFirstMIDICCHelperVstIndex(0);
    const double before = controller->getParamNormalized(gain1);

    // The host is told kResultOk at once, although the value has only been handed over to the
    // message thread.
    std::thread host([&] { EXPECT_EQ(controller->setParamNormalized(first + 20, 0.75), kResultOk); });
    // Joining first makes sure that the call has returned. As the run loop has not run since, an
    // unchanged gain shows that nothing was done on the other thread.
    host.join();
    EXPECT_EQ(controller->getParamNormalized(gain1), before) << "not on the other thread";
    // Serves the loop in steps of 10 ms, for about a second at most, and stops as soon as the gain
    // moves.
    for (int round = 0; round < 100 && controller->getParamNormalized(gain1) == before; ++round)
        runLoop->RunFor(10);
    EXPECT_NEAR(controller->getParamNormalized(gain1), 0.75, 1e-6);
    // Called while the run loop and the context still exist, since both are declared before the
    // controller and go away after it.
    controller->terminate();
}

} // namespace Controller_test
} // namespace
