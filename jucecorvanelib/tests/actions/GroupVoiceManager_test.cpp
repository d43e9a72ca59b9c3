/*
 * Plays a user who assigns voices to groups through combo box menus and picks the group to edit
 * through buttons. BuildManager sets each voice's group, builds the view and hands the combo boxes
 * a recording presenter; Click then opens a menu or chooses a group, and Pick answers the menu.
 * The outcome is read from the voice parameters, the buttons' toggle states, the signals a probe
 * adds to mCalls and the preset manager's loading calls. The last tests destroy components or the
 * builder while a menu is open or before the manager goes.
 */
#include "jucecorvanelib/src/actions/GroupVoiceManager.h"

#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/Combobox.h"
#include "jucecorvanelib/tests/actions/ActionsTestRig.h"
#include "jucecorvanelib/tests/actions/FlagPresetManager.h"
#include "tests/support/gui/RecordingPresenter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace GroupVoiceManager_test {

namespace {

using namespace actionstest;
using Corvane::JuceCorvaneLib::Button;
using Corvane::JuceCorvaneLib::Combobox;
using Corvane::JuceCorvaneLib::GroupVoiceManager;
using testsupport::gui::RecordingPresenter;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Voices 0 to 3: group parameters 1 to 4 (four groups each), combo boxes C0 to C3, edit buttons
// B0 to B3; the edited group is parameter 10.
constexpr std::uint32_t kEditedGroup = 10;
// Four names make four-item parameters, so group g covers the values from g / 4 up to the next
// quarter.
const std::vector<std::string> kGroups{"1", "2", "3", "4"};

// Voice v sits on parameter v + 1: C0 follows parameter 1. Rows are 12 apart and 10 high, so they
// do not overlap.
std::string Voices(int inCount)
{
    std::string components;
    for (int voice = 0; voice < inCount; ++voice)
    {
        const std::string v = std::to_string(voice);
        const std::string y = std::to_string(voice * 12);
        components += "<combobox title='C" + v + "' param='" + std::to_string(voice + 1) + "' show-popup='0' x='0' y='" +
                      y + "' w='50' h='10'/><button title='B" + v + "' x='60' y='" + y + "' w='20' h='10'/>";
    }
    return components + "<probe title='P' x='100' y='0' w='10' h='10'/>";
}

// The connection to the probe turns every change of the edited group into a line such as
// "P.e_void_int(1)" in mCalls. The count may stay below nb-voices, even at zero.
std::string Manager(const std::string& inAttributes, int inCount)
{
    std::string children;
    for (int voice = 0; voice < inCount; ++voice)
        children += "<children group_component='C" + std::to_string(voice) + "' edit_component='B" +
                    std::to_string(voice) + "'/>";
    return "<groupvoicemanager title='g' param='10' nb-voices='4' " + inAttributes + ">" + children +
           "</groupvoicemanager><connect title='k' src='g' signal='CurrentEditedGroupChanged' dest='P' "
           "slot='e_void_int'/>";
}

// Tells the test when the loading flag moves (the copy runs inside it).
class WatchedPresetManager : public FlagPresetManager
{
public:
    void SetPresetLoading(bool inLoading, int inSlot) override
    {
        // The base class goes first, so the loading call is already recorded when the test's
        // function runs.
        FlagPresetManager::SetPresetLoading(inLoading, inSlot);
        // Tests that do not watch the loading leave this empty, and calling an empty std::function
        // would throw.
        if (mOnLoading)
            mOnLoading(inLoading);
    }

    std::function<void(bool)> mOnLoading;
};

class GroupVoiceManagerTest : public ActionsTest
{
protected:
    // Set in the constructor, which runs before SetUp and so before any build.
    GroupVoiceManagerTest() { mPresetManager = &mManager; }

    void AddParameters(ActionsBuilder& ioBuilder) override
    {
        for (std::uint32_t voice = 0; voice < 4; ++voice)
            ioBuilder.AddParameter(voice + 1, std::to_string(voice + 1), 0.0f, kGroups);
        ioBuilder.AddParameter(kEditedGroup, "10", 0.0f, kGroups);
    }

    // Voices in the given groups; the menus go to the recording presenter.
    GroupVoiceManager* BuildManager(const std::vector<int>& inGroups, const std::string& inAttributes = "")
    {
        // The groups go in before the build, because the manager takes its first edited group from
        // voice 0 while it is built. The middle of the group's quarter is used, away from rounding
        // at the edges: group 1 gives (1 + 0.5) / 4 = 0.375.
        for (std::size_t voice = 0; voice < inGroups.size(); ++voice)
            mBuilder->GetParameterTable().FindParameter(static_cast<std::uint32_t>(voice + 1))->mValue =
                (static_cast<float>(inGroups[voice]) + 0.5f) / 4.0f;
        const int count = static_cast<int>(inGroups.size());
        // An EXPECT, since the ASSERT macros cannot be used in a function that returns a value.
        EXPECT_TRUE(Build(Voices(count), Manager(inAttributes, count))) << mBuilder->GetLastError();
        for (int voice = 0; voice < count; ++voice)
            Box(voice).SetMenuPresenter(mPresenter);
        return Action<GroupVoiceManager>("g");
    }
    Combobox& Box(int inVoice) { return *dynamic_cast<Combobox*>(Component("C" + std::to_string(inVoice))); }
    void Click(const std::string& inTitle)
    {
        // The click goes straight to the manager's handler, not through the component's own mouse
        // handling. The component is looked up by title each time, so it must still be in the
        // view.
        DUI::SmartComponent* component = Component(inTitle);
        Action<GroupVoiceManager>("g")->onSmartComponentClicked(
            component, testsupport::gui::MakeMouseEvent(*component, {1.0f, 1.0f}));
    }
    // The edit buttons' toggle states, "1" on.
    std::string Buttons(int inCount)
    {
        // One character per voice, starting with voice 0: "0110" means that voices 1 and 2 are in
        // the edited group.
        std::string states;
        for (int voice = 0; voice < inCount; ++voice)
            states += dynamic_cast<Button*>(Component("B" + std::to_string(voice)))->GetToggleState() ? "1" : "0";
        return states;
    }

    WatchedPresetManager mManager;
    std::shared_ptr<RecordingPresenter> mPresenter = std::make_shared<RecordingPresenter>();
};

TEST_F(GroupVoiceManagerTest, RefusesBadDescriptions)
{
    struct SCase
    {
        std::string mChildren;
        std::string mError;
    };
    const std::string one = "<children group_component='C0' edit_component='B0'/>";
    const SCase cases[] = {
        {one + one + one + one + one, "Too many children [5] for component g_Listener[Max=4]"},
        {"<children group_component='Nobody' edit_component='B0'/>",
         "Child component Nobody not found for GroupVoiceManager g"},
        {"<children group_component='B0' edit_component='B0'/>",
         "Child component B0 should be a combobox for GroupVoiceManager g"},
        {"<children group_component='C0' edit_component='Nobody'/>",
         "Child component Nobody not found for GroupVoiceManager g"},
        {"<children group_component='C0' edit_component='C1'/>",
         "Child component C1 should be a button for GroupVoiceManager g"},
        {"<children edit_component='B0'/>", "group_component"},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mChildren);
        // nb-voices is given as a product, which must come out as 4: five children are one too
        // many, and the message names that maximum.
        EXPECT_THAT(BuildError(Voices(2), "<groupvoicemanager title='g' param='10' nb-voices='2*2'>" + test.mChildren +
                                              "</groupvoicemanager>"),
                    HasSubstr(test.mError));
    }
    EXPECT_THAT(BuildError(Voices(1), "<groupvoicemanager title='g' param='10'/>"), HasSubstr("nb-voices"));
}

TEST_F(GroupVoiceManagerTest, TheMenuOffersTheGroupsInUse)
{
    struct SCase
    {
        std::vector<int> mGroups;
        std::string mAttributes;
        std::string mMenu;
    };
    // An entry's number is its group plus one, and groups are listed in ascending order however
    // the voices are spread. "Create New group" has number 5, one past the four groups, and
    // appears only while a group is free; with {3, 2, 1, 0} none is.
    const SCase cases[] = {
        {{0, 0, 1, 1}, "", "#Assign To 1:G1 2:G2 | 5:Create New group"},
        {{3, 2, 1, 0}, "", "#Assign To 1:G1 2:G2 3:G3 4:G4"},
        {{0, 1, 1, 0}, "group-prefix='Voice Group '", "#Assign To 1:Voice Group 1 2:Voice Group 2 | 5:Create New group"},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mMenu);
        NewBuilder();
        BuildManager(test.mGroups, test.mAttributes);
        Click("C1");
        ASSERT_EQ(mPresenter->mShown, 1);
        EXPECT_EQ(mPresenter->Menu(), test.mMenu);
        EXPECT_EQ(mPresenter->mOwner, &Box(1));
        EXPECT_EQ(mPresenter->mTarget, &Box(1));
        // A new presenter starts its count of shown menus at zero for the next case, whose
        // BuildManager hands it to the new combo boxes.
        mPresenter = std::make_shared<RecordingPresenter>();
    }
}

TEST_F(GroupVoiceManagerTest, AChoiceMovesTheVoiceAndEditsItsGroup)
{
    BuildManager({0, 0, 1, 1});
    // After the build: voice 0's group.
    EXPECT_THAT(mCalls, ElementsAre("P.e_void_int(0)"));
    EXPECT_EQ(Buttons(4), "1100");
    mCalls.clear();
    Click("C0");
    // Entry 2 is group 1, written as 1 / 3. Voice 0 joins voices 2 and 3 there and leaves voice 1
    // behind, hence "1011".
    mPresenter->Pick(2);
    EXPECT_EQ(Value(1), 1.0f / 3.0f);
    EXPECT_EQ(Buttons(4), "1011");
    EXPECT_THAT(mCalls, ElementsAre("P.e_void_int(1)"));
    // A group already in use is joined as it is, with nothing copied.
    EXPECT_THAT(mManager.mLoadingCalls, IsEmpty());

    // Dismissed: logged with group -1, nothing else.
    mCalls.clear();
    testsupport::gui::ScopedGuiLog log;
    Click("C1");
    // A menu answers 0 when it is closed without a choice, and 0 - 1 gives the -1 in the log.
    mPresenter->Pick(0);
    EXPECT_TRUE(log.Contains("Assign Voice 1 to group -1"));
    EXPECT_THAT(mCalls, IsEmpty());
    // Still the starting value of group 0, (0 + 0.5) / 4.
    EXPECT_EQ(Value(2), 0.125f);
}

TEST_F(GroupVoiceManagerTest, CreateNewGroupCopiesTheEditedGroupFirst)
{
    // The preset's groups: two settings each, "Voice<group + 1>_..." in a voice-group preset.
    const float initial[4][2] = {{0.1f, 0.5f}, {0.2f, 0.6f}, {0.3f, 0.7f}, {0.4f, 0.8f}};
    auto& settings = mManager.Wrapper().mParams;
    for (std::uint32_t group = 0; group < 4; ++group)
    {
        const std::string prefix = "Voice" + std::to_string(group + 1) + "_";
        // Group g owns the keys 100 + 2g and 101 + 2g, so group 2 has 104 and 105. The names count
        // groups from one, as in "Voice3_Attack" for group 2.
        settings[100 + 2 * group] = {0, prefix + "Attack", group, initial[group][0]};
        settings[101 + 2 * group] = {0, prefix + "Level", group, initial[group][1]};
    }
    Corvane::JuceCorvaneLib::PresetData preset;
    preset.mId.mName = "Groups";
    preset.mId.mInstrumentId = 13;
    preset.mId.mMode = 1;
    mManager.SetCurrentPreset(preset, 0);
    mManager.Wrapper().mMode = 2;

    BuildManager({0, 0, 1, 1});
    // Voice 2 makes group 1 the edited one, while voice 0 is still in group 0. A copy taken from
    // the voice's own group would therefore give 0.1 and 0.5 instead of 0.2 and 0.6.
    Click("B2");
    mCalls.clear();
    // Notes voice 0's parameter as the copy starts and ends, in the same list as the signal, so
    // that one comparison covers the order of all three steps.
    mManager.mOnLoading = [this](bool inLoading) {
        mCalls.push_back((inLoading ? "copy, voice 0 at " : "copied, voice 0 at ") + std::to_string(Value(1)));
    };
    Click("C0");
    // Groups 0 and 1 are taken, so the new group is 2, the first free one.
    mPresenter->Pick(5);
    // One copy of the edited group 1 onto group 2 inside the loading flag, then the write and
    // the signal.
    EXPECT_THAT(mManager.mLoadingCalls, ElementsAre("+0", "-0"));
    // Both lines show 0.125, the value of group 0: the voice moves only after the copy is
    // complete. In the other order it would play the new group's old settings for a while.
    EXPECT_THAT(mCalls, ElementsAre("copy, voice 0 at 0.125000", "copied, voice 0 at 0.125000", "P.e_void_int(2)"));
    const auto values = [&](std::uint32_t inGroup) {
        return std::vector<float>{settings[100 + 2 * inGroup].mValue, settings[101 + 2 * inGroup].mValue};
    };
    EXPECT_THAT(values(2), ElementsAre(0.2f, 0.6f)) << "group 1's values";
    EXPECT_THAT(values(1), ElementsAre(0.2f, 0.6f));
    EXPECT_THAT(values(0), ElementsAre(0.1f, 0.5f));
    EXPECT_THAT(values(3), ElementsAre(0.4f, 0.8f));
    EXPECT_EQ(Value(1), 2.0f / 3.0f);
    EXPECT_EQ(Action<GroupVoiceManager>("g")->GetCurrentGroup(), 2);
    // Voice 0 is alone in the new group, which has also become the edited one.
    EXPECT_EQ(Buttons(4), "1000");
}

TEST_F(GroupVoiceManagerTest, ButtonsAndSignalFollowClicksParametersAndTheSlot)
{
    GroupVoiceManager* manager = BuildManager({0, 1, 1, 2});
    mCalls.clear();
    // Voice 1 is in group 1 together with voice 2, so both buttons light up.
    Click("B1");
    EXPECT_EQ(Buttons(4), "0110");
    // The edited group's parameter: a new group moves the buttons, the same one emits nothing.
    mBuilder->GetParameterTable().SetValueFromOutside(kEditedGroup, 0.6f);
    EXPECT_EQ(Buttons(4), "0001");
    // 0.6 * 4 = 2.4 and 0.7 * 4 = 2.8 are both group 2, so the second change sends no signal.
    mBuilder->GetParameterTable().SetValueFromOutside(kEditedGroup, 0.7f);
    EXPECT_THAT(mCalls, ElementsAre("P.e_void_int(1)", "P.e_void_int(2)"));
    // The slot's name counts from one: EditGroup1 edits group 0, where voice 0 is alone.
    EXPECT_TRUE(manager->CallSlot<void()>("EditGroup1"));
    EXPECT_EQ(Buttons(4), "1000");

    // No voice: the edited group stays -1 and is emitted.
    NewBuilder();
    ASSERT_TRUE(Build(Voices(0), Manager("", 0))) << mBuilder->GetLastError();
    EXPECT_THAT(mCalls, ElementsAre("P.e_void_int(-1)"));
}

// The menu's answer after the manager or the combo box went changes nothing (ASan checks it).
TEST_F(GroupVoiceManagerTest, AnswersAfterTheManagerOrTheComboboxWent)
{
    BuildManager({0, 0, 1, 1});
    Click("C0");
    DUI::SmartComponent* box = Component("C0");
    // The view must give up the child before the test deletes it, or it would keep a pointer to a
    // dead component.
    ASSERT_TRUE(mView->ReleaseSmartChild(box));
    delete box;
    mPresenter->Pick(2);
    EXPECT_EQ(Action<GroupVoiceManager>("g")->GetCurrentGroup(), 0);

    NewBuilder();
    BuildManager({0, 0, 1, 1});
    Click("C1");
    // The manager goes with the builder while its menu is open. That closes the menu, and the late
    // answer below must find nobody to act on it.
    mBuilder.reset();
    EXPECT_EQ(mPresenter->mDismissed, 1);
    mPresenter->Pick(2);

    // Another voice went while the menu was open: the voices are gone, so no group is free to
    // take and none is copied over.
    NewBuilder();
    // Group 0 is free here, so a new group could be had if the manager still knew its voices.
    BuildManager({1, 1, 2, 2});
    Click("C0");
    DUI::SmartComponent* button = Component("B1");
    ASSERT_TRUE(mView->ReleaseSmartChild(button));
    delete button;
    // Asks for a new group after button B1 has gone. No loading call and an unchanged 0.375 show
    // that neither the copy nor the move took place.
    mPresenter->Pick(5);
    EXPECT_TRUE(mManager.mLoadingCalls.empty());
    EXPECT_EQ(Value(1), 0.375f) << "voice 0 stays in group 1";
}

// One edit button destroyed empties the voices: the manager goes without touching the others.
TEST_F(GroupVoiceManagerTest, AnEditButtonDestroyedFirst)
{
    BuildManager({0, 0, 1, 1});
    DUI::SmartComponent* button = Component("B1");
    ASSERT_TRUE(mView->ReleaseSmartChild(button));
    delete button;
    // B2 and C2 still exist, but the manager no longer has voices to match them with, so the
    // clicks find nothing to do and no menu opens.
    Click("B2");
    Click("C2");
    EXPECT_EQ(mPresenter->mShown, 0);
    mBuilder.reset();
    // The view outlives the builder here, so a listener left on these components would point to a
    // manager that no longer exists.
    EXPECT_TRUE(mView->FindChild("B2", true)->GetListeners().empty());
    EXPECT_TRUE(mView->FindChild("C3", true)->GetListeners().empty());
}

} // namespace

} // namespace GroupVoiceManager_test
} // namespace
