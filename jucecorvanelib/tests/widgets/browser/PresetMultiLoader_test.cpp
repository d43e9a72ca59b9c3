/*
 * Exercises a loader that manages several child loaders, each bound to one part of the edited
 * preset. Children holding the same preset share a group number, and the tests follow what that
 * sharing does to loading, renaming, assigning, saving and resetting. A test usually builds the
 * view first, then acts through a click, a slot or a direct call. It then reads the result back
 * from the manager's recorded loads, the child texts and the strings collected in mStates, written
 * as child index, colon, enabled flag. The edited preset may be replaced before the build, or
 * afterwards if OnCurrentPresetChanged is then called.
 */
#include "jucecorvanelib/tests/widgets/browser/MultiLoaderRig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {
namespace PresetMultiLoader_test {

using test::Id;
using test::MultiLoaderXml;

// Inheriting the rig puts its view, manager and helpers within reach of the test bodies.
// GoogleTest constructs a new fixture for each test, so recorded loads, states and names do not
// carry over.
class PresetMultiLoaderTest : public ::testing::Test, protected test::MultiLoaderRig
{
};

TEST_F(PresetMultiLoaderTest, BuildErrorsNameWhatIsMissing)
{
    // One child is announced but no loader element exists for it. The looked-up name in the
    // expected error ends in 1, so child names count from one although the code indexes children
    // from zero.
    const std::string noLoader = "<presetmultiloader title='Multi' nb-child='1' x='0' y='0' w='600' h='30'/>";
    EXPECT_FALSE(mView.Build(testsupport::gui::MessagePopupXml(100, 200) + test::SavePopupXml() + noLoader));
    EXPECT_NE(mView.Error().find("The PresetLoaderComponent has not been defined - PresetMultiLoader_Preset_Single1"),
              std::string::npos)
        << mView.Error();

    testsupport::gui::BuiltView withoutPopup(600, 400);
    // The manager is handed over before Build, so the failure can only come from the component
    // missing from the XML.
    withoutPopup.Builder().GetShared().mPresetManager = &mManager;
    EXPECT_FALSE(withoutPopup.Build(testsupport::gui::MessagePopupXml(100, 200) + MultiLoaderXml(1, "")));
    EXPECT_NE(withoutPopup.Error().find("Mandatory component preset save popup not found in PresetMultiLoaderComponent"),
              std::string::npos)
        << withoutPopup.Error();

    testsupport::gui::BuiltView withoutMessage(600, 400);
    withoutMessage.Builder().GetShared().mPresetManager = &mManager;
    // Here the save popup is present and the message popup is left out. The error text ties that
    // popup to the reset buttons.
    EXPECT_FALSE(withoutMessage.Build(test::SavePopupXml() + MultiLoaderXml(1, "R")));
    EXPECT_NE(withoutMessage.Error().find("Mandatory component MessagePopup not found. (Required if you have Reset buttons)"),
              std::string::npos)
        << withoutMessage.Error();

    // No child: nothing is looked up, and a modification only marks the preset.
    testsupport::gui::BuiltView empty(600, 400);
    empty.Builder().GetShared().mPresetManager = &mManager;
    ASSERT_TRUE(empty.Build(testsupport::gui::MessagePopupXml(100, 200) + test::SavePopupXml() + "<presetmultiloader title='Multi' nb-child='0' x='0' y='0' w='60' h='30'/>"))
        << empty.Error();
    auto* none = empty.Get<PresetMultiLoaderComponent>("Multi");
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->GetGroups().empty());
    // The slot is still registered with zero children. Index 0 therefore names no child, and the
    // call must get by without touching one.
    EXPECT_TRUE(none->CallSlot<void(int)>("presetmodified", 0));
    EXPECT_TRUE(mManager.IsModified());
}

TEST_F(PresetMultiLoaderTest, ChildrenOfOnePresetFormAGroup)
{
    ASSERT_TRUE(Build()) << mView.Error();
    // Children 0 and 1 hold the same preset and share group 0, while child 2 holds another and
    // gets group 1. The label on child 2 reads "2" because groups are displayed counting from one.
    EXPECT_EQ(Numbers(), (std::vector<std::uint32_t>{0, 0, 1}));
    EXPECT_EQ(mLoader->GetCurrentGroup(), 0u);
    EXPECT_EQ(mLoader->GetGroups()[2].mGroupComponent->GetText(), "2");
    EXPECT_EQ(LoaderOf(1).GetText(), "A");
    mLoader->OnCurrentPresetChanged();
    // A child's flag is 1 when it belongs to the current group. With group 0 current, both of its
    // children are on and child 2 is off.
    EXPECT_EQ(mStates, (std::vector<std::string>{"0:1", "1:1", "2:0"}));

    // A Single: one group, its first child the edited one.
    mStates.clear();
    // The identity is given without a mode here, unlike the Combo ones, and lists two presets for
    // three children. The group numbers then ignore that A and B differ.
    SetEdited(Id("Solo"), {Id("A"), Id("B")});
    mLoader->OnCurrentPresetChanged();
    EXPECT_EQ(Numbers(), (std::vector<std::uint32_t>{0, 0, 0}));
    EXPECT_EQ(mStates, (std::vector<std::string>{"0:1", "1:0", "2:0"}));
    // The child beyond the list shows the edited identity.
    EXPECT_EQ(LoaderOf(2).GetText(), "Solo");
}

TEST_F(PresetMultiLoaderTest, AChoiceInALoaderLoadsItsWholeGroup)
{
    ASSERT_TRUE(Build()) << mView.Error();
    // The entry is set on child 1 only, yet child 0 must follow because both are in group 0. Child
    // 2 keeps B.
    LoaderOf(1).SetEntry(Id("C"), true);
    EXPECT_EQ(mManager.mSlotLoads, (std::vector<std::string>{"C->0", "C->1"}));
    EXPECT_EQ(Children(), (std::vector<std::string>{"C", "C", "B"}));
    EXPECT_EQ(LoaderOf(0).GetText(), "C");
    EXPECT_TRUE(mManager.IsModified());
    EXPECT_EQ(mNames.back(), "C*");
}

TEST_F(PresetMultiLoaderTest, NextAndPreviousGroupWrapAndSkipSinglesSwitchedOff)
{
    // Three different presets give three groups of one child each, so a group number equals its
    // child index in this test.
    SetEdited(Id("Combo", 1), {Id("A"), Id("B"), Id("C")});
    ASSERT_TRUE(Build()) << mView.Error();
    for (const auto& group : mLoader->GetGroups())
        group.mSingleButton->SetToggleState(true);
    // Starting at group 0, the steps visit 1 and 2, wrap forward to 0, then wrap backward to 2.
    // Each row relies on the group the previous row left current.
    const std::pair<const char*, std::uint32_t> steps[] = {
        {"EditNextGroup", 1}, {"EditNextGroup", 2}, {"EditNextGroup", 0}, {"EditPreviousGroup", 2}};
    for (const auto& step : steps)
    {
        ASSERT_TRUE(mLoader->CallSlot<void(const std::string&)>(step.first, std::string()));
        EXPECT_EQ(mLoader->GetCurrentGroup(), step.second) << step.first;
    }
    // Every other group's Single off: the current group stays, its states sent again.
    mLoader->GetGroups()[0].mSingleButton->SetToggleState(false);
    mLoader->GetGroups()[1].mSingleButton->SetToggleState(false);
    mStates.clear();
    mLoader->CallSlot<void(const std::string&)>("EditNextGroup", std::string());
    EXPECT_EQ(mLoader->GetCurrentGroup(), 2u);
    EXPECT_EQ(mStates, (std::vector<std::string>{"0:0", "1:0", "2:1"}));
}

TEST_F(PresetMultiLoaderTest, TheAssignMenuCopiesAChildOntoAnother)
{
    ASSERT_TRUE(Build()) << mView.Error();
    Click(*mLoader->GetGroups()[2].mGroupComponent);
    ASSERT_EQ(mPresenter->mShown, 1);
    // The menu lists the existing groups, each with its preset name, and puts the new group under
    // the next number. Two groups exist, so that number is 3.
    EXPECT_EQ(mPresenter->Menu(), "#Assign To 1:G1: A 2:G2: B | 3:Create New group");
    EXPECT_EQ(mPresenter->mTarget, mLoader->GetGroups()[2].mGroupComponent);
    // Answer 1 moves child 2 into the first group, so it receives preset A and its label turns
    // from "2" to "1". Only child 2 is applied, since the other two already hold A.
    mPresenter->Pick(1);
    EXPECT_EQ(Numbers(), (std::vector<std::uint32_t>{0, 0, 0}));
    EXPECT_EQ(Children(), (std::vector<std::string>{"A", "A", "A"}));
    EXPECT_EQ(mManager.Wrapper().mApplied, std::vector<std::string>{"child2"});
    EXPECT_EQ(mLoader->GetGroups()[2].mGroupComponent->GetText(), "1");

    // Every row taken: "Create New group" shows disabled and answers nothing.
    SetEdited(Id("Combo", 1), {Id("A"), Id("B"), Id("C")});
    mLoader->OnCurrentPresetChanged();
    Click(*mLoader->GetGroups()[0].mGroupComponent);
    EXPECT_EQ(mPresenter->Menu(), "#Assign To 1:G1: A 2:G2: B 3:G3: C | 4:Create New group-");
    mPresenter->Pick(4);
    EXPECT_EQ(Numbers(), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(Children(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(PresetMultiLoaderTest, SavingAChildWritesItsPresetAndReportsAFailedWrite)
{
    ASSERT_TRUE(Build()) << mView.Error();
    auto* popup = mView.Get<PresetSavePopup>(PresetSavePopup::kComponentName);
    // The click also decides which child the later OnSaveValidated calls concern. They pass only
    // an identity and no index, and it is child 2 that changes.
    Click(*mLoader->GetGroups()[2].mSaveButton);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->GetNameEditor()->GetCommittedText(), "B");

    PresetDataId saved = Id("Child Kept");
    mLoader->OnSaveValidated(saved);
    const std::string path = mTree.Root() + "/" + mTree.Product() + "/User/Pads/Child Kept";
    PresetDataId written;
    ASSERT_TRUE(ReadPresetIdFromFile(path, written)) << path;
    EXPECT_EQ(written.mName, "Child Kept");
    EXPECT_EQ(LoaderOf(2).GetText(), "Child Kept");
    EXPECT_EQ(Children()[2], "Child Kept");

    // An empty name writes nothing; the children are shown again.
    mLoader->OnSaveValidated(Id(""));
    EXPECT_EQ(Shown(), "");

    // A folder that cannot be written: reported, and the child keeps its preset.
    const std::string blocker = mTree.Root() + "/blocker";
    // A regular file takes the place of the presets folder, so no directory or preset can be
    // created beneath it.
    std::ofstream(blocker) << "x";
    mManager.SetPresetsFolder(blocker);
    mLoader->OnSaveValidated(Id("Never Written"));
    EXPECT_EQ(Shown(), "Error | The preset Never Written could not be saved.");
    // The name from the last successful save is still there, so a failed write must not reach the
    // child's identity.
    EXPECT_EQ(Children()[2], "Child Kept");
}

TEST_F(PresetMultiLoaderTest, ResetAsksThenResetsTheChild)
{
    ASSERT_TRUE(Build()) << mView.Error();
    std::vector<int> reset;
    mLoader->GetSignal<void(int)>("SingleWasReset")->connect([&](int inChild) { reset.push_back(inChild); });
    Click(*mLoader->GetGroups()[1].mResetButton);
    EXPECT_EQ(Shown(), "Reset | Are you sure you want to reset this single ?");
    // Button 2 declines: the signal stays silent. The question has to be asked again before button
    // 1 can confirm.
    ClickMessageButton(2);
    EXPECT_TRUE(reset.empty());

    Click(*mLoader->GetGroups()[1].mResetButton);
    ClickMessageButton(1);
    EXPECT_EQ(reset, std::vector<int>{1});
    EXPECT_EQ(mManager.Wrapper().mApplied, std::vector<std::string>{"child1"});
}

TEST_F(PresetMultiLoaderTest, AResetWithAPresetNameLoadsThatFactoryPreset)
{
    SetEdited(Id("Combo", 1), {Id("A"), Id("B")});
    // The single-type attribute supplies the word used in the question, and reset-preset-name
    // switches the reset from a plain one to a preset load.
    ASSERT_TRUE(Build(MultiLoaderXml(3, "LR", "reset-preset-name='Init' single-type='voice'"))) << mView.Error();
    Click(*mLoader->GetGroups()[1].mResetButton);
    EXPECT_EQ(Shown(), "Reset | Are you sure you want to reset this voice ?");
    ClickMessageButton(1);
    // Children 0 and 1 hold different presets, so the load goes to slot 1 alone.
    EXPECT_EQ(mManager.mSlotLoads, std::vector<std::string>{"Init->1"});
    EXPECT_EQ(LoaderOf(1).GetText(), "Init");
    // A child beyond the edited preset's list stays cleared.
    Click(*mLoader->GetGroups()[2].mResetButton);
    ClickMessageButton(1);
    EXPECT_EQ(LoaderOf(2).GetText(), "");
}

TEST_F(PresetMultiLoaderTest, RenamingAChildRenamesItsGroup)
{
    ASSERT_TRUE(Build()) << mView.Error();
    // Child 1 shares its group with child 0, so both names change. The shown text gains an
    // asterisk because the rename counts as a modification.
    ASSERT_TRUE(mLoader->CallSlot<void(const std::string&, int)>("SetSingleName", std::string("Renamed"), 1));
    EXPECT_EQ(Children(), (std::vector<std::string>{"Renamed", "Renamed", "B"}));
    EXPECT_EQ(LoaderOf(0).GetText(), "Renamed*");
    // Outside the children: nothing.
    ASSERT_TRUE(mLoader->CallSlot<void(const std::string&, int)>("SetSingleName", std::string("X"), 7));
    EXPECT_EQ(Children(), (std::vector<std::string>{"Renamed", "Renamed", "B"}));
}

} // namespace PresetMultiLoader_test
} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane
