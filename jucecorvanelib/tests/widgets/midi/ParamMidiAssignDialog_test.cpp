// The MIDI learn dialog on a manager of its own: its content for each kind of assignment,
// UNASSIGN, the range sliders, the refresh rule, the end of learn mode, the placement beside an
// element with its pointer corner (pixel probes), and the builder's one shared dialog.

#include "jucecorvanelib/src/widgets/midi/ParamMidiAssignDialog.h"

#include "basictools/MidiUtils.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/builder/BasicUIBuilder.h"
#include "jucecorvanelib/src/Midi/MidiAssignmentChangedInfo.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "tests/support/gui/QuietMidiManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {
namespace ParamMidiAssignDialog_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using testsupport::gui::ScopedGuiLog;
using testsupport::gui::MinimalShared;
using testsupport::gui::RenderComponent;
using testsupport::gui::PixelAt;

// These two ids are registered in the fixture's parameter table, where the tests change them as an
// editor would. kGain and kOther are not in the table: they exist only as ids in slots, records
// and the manager's name lookup.
constexpr std::uint32_t kChangedId = 1;
constexpr std::uint32_t kLearnId = 2;
constexpr std::uint32_t kGain = 10;
constexpr std::uint32_t kOther = 11;

// Controllers 128 and 129 lie past the plain CC numbers 0 to 127 and stand for aftertouch and
// pitch-bend. The two ids returned here must match the parameters that the fixture adds, because
// the tests drive the dialog by changing exactly those.
class LearnManager : public testsupport::gui::QuietMidiManager
{
public:
    bool IsAfterTouchController(std::int32_t inController) override { return inController == 128; }
    bool IsPitchBendController(std::int32_t inController) override { return inController == 129; }
    std::uint32_t GetMidiAssignParamId() override { return kLearnId; }
    std::uint32_t GetMidiAssignmentChangedParamId() override { return kChangedId; }
    // The "?" for other ids makes the name check meaningful: a dialog asking for the wrong
    // parameter would not show "Gain".
    std::string GetParamName(std::uint32_t inParamId) override { return inParamId == kGain ? "Gain" : "?"; }
};

class ParamMidiAssignDialogTest : public ::testing::Test
{
protected:
    // Both parameters and an empty configuration are in place before the dialog is created on
    // them. SetParamId comes last and binds the dialog to kGain; a dialog without that call
    // ignores announcements, as the fresh one in the announcement test shows.
    ParamMidiAssignDialogTest()
    {
        mFixture.AddParameter(kChangedId, "ParamIdMidiAssignmentChanged").mIsData = true;
        mFixture.AddParameter(kLearnId, "MIDI Assign", 1.0f);
        testsupport::gui::StoreEmptyConfig(mManager, "User", true);
        mDialog = std::unique_ptr<ParamMidiAssignDialog>(
            ParamMidiAssignDialog::Create(nullptr, "ignored", mManager, mFixture.mShared));
        mDialog->SetParamId(kGain);
    }

    // The slot is looked up in the current configuration at each call, so a check reads the state
    // after the latest edit. Controller and channel both count from 0, while the dialog's text
    // counts channels from 1.
    const MidiCCAssignment& Slot(std::int32_t inController, std::int32_t inChannel)
    {
        return mManager.GetCurrentConfig().assignments[MidiAssignmentConfig::GetIndex(inController, inChannel)];
    }
    // An announcement of the parameter's record (of that many bytes) as the editor delivers it.
    void Announce(std::int32_t inParamId, std::size_t inSize = MidiAssignmentChangedInfo::kByteSize)
    {
        MidiAssignmentChangedInfo record;
        record.paramId = inParamId;
        std::uint8_t bytes[MidiAssignmentChangedInfo::kByteSize];
        record.Write(bytes);
        // The bytes have to be stored before the value change, since that change is what makes
        // listeners read them. inSize may be at most kByteSize, or the copy would run past the
        // local array; a smaller size delivers a truncated record.
        mFixture.mTable.FindParameter(kChangedId)->mData.assign(bytes, bytes + inSize);
        mFixture.mTable.SetValueFromOutside(kChangedId, 0.0f);
    }
    std::string Status() { return mDialog->GetStatusLabel().getText().toStdString(); }
    std::string Assignment() { return mDialog->GetAssignmentLabel().getText().toStdString(); }

    MinimalShared mFixture;
    LearnManager mManager;
    // Declared last and therefore destroyed first, while the manager and the shared state it was
    // created with still exist.
    std::unique_ptr<ParamMidiAssignDialog> mDialog;
};

TEST_F(ParamMidiAssignDialogTest, TheContentShowsEachKindOfAssignment)
{
    struct SCase
    {
        std::int32_t mController; // -1: unassigned
        std::int32_t mChannel;
        const char* mText;
    };
    // Channel 15 appears as "Ch 16", and controller 0 is an ordinary assignment, not a sign for
    // none. Aftertouch and pitch-bend are shown without a channel. The unassigned case follows
    // assigned ones, so the widgets must really go back to their unassigned state.
    const SCase cases[] = {
        {74, 0, "CC# 74, Ch 1"}, {0, 15, "CC# 0, Ch 16"}, {128, 3, "Aftertouch"}, {129, 0, "Pitch-bend"}, {-1, -1, ""}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mText);
        // Each case starts from an empty configuration; otherwise a slot assigned to kGain in an
        // earlier case would still be found, and the last case could not be unassigned.
        testsupport::gui::StoreEmptyConfig(mManager, "User", true);
        if (c.mController != -1)
        {
            ASSERT_TRUE(mManager.SetMIDICCAssigned(kGain, c.mController, c.mChannel));
            // 0.25 and 0.75 differ from the 0 and 1 expected without an assignment, so sliders
            // left at their defaults would fail.
            mManager.SetMIDICCMinMax(c.mController, c.mChannel, 0.25f, 0.75f);
            mManager.SetMIDICCRelative(true, c.mController, c.mChannel);
        }
        // Assigning through the manager does not announce anything here, so the dialog has to be
        // told to read the slot.
        mDialog->UpdateContent();
        EXPECT_EQ(mDialog->GetParamNameLabel().getText(), "Gain");
        EXPECT_EQ(Assignment(), c.mText);
        const bool assigned = c.mController != -1;
        EXPECT_EQ(Status(), assigned ? "ASSIGNED TO:" : "UNASSIGNED");
        EXPECT_EQ(mDialog->GetUnassignButton().isEnabled(), assigned);
        EXPECT_EQ(mDialog->GetMinSlider().isEnabled(), assigned);
        EXPECT_EQ(mDialog->GetRelativeToggle().isEnabled(), assigned);
        EXPECT_EQ(mDialog->GetRelativeToggle().getToggleState(), assigned) << "relative, or off while unassigned";
        const juce::Colour captions = mDialog->GetMinLabel().findColour(juce::Label::textColourId);
        // Grey captions must appear exactly when nothing is assigned: comparing two booleans
        // checks both directions in one line.
        EXPECT_EQ(captions == juce::Colour(0xFF808080), !assigned);
        EXPECT_EQ(mDialog->GetStatusLabel().findColour(juce::Label::textColourId), captions);
        if (assigned)
        {
            const MidiCCAssignment& slot = Slot(c.mController, c.mChannel);
            // The slot holds MIDI values, not fractions. Converting the stored value back, instead
            // of expecting 0.25 itself, keeps rounding in that conversion out of the check.
            EXPECT_FLOAT_EQ(static_cast<float>(mDialog->GetMinSlider().getValue()),
                            MidiUtils::MidiValueToNormalized(slot.min));
            EXPECT_FLOAT_EQ(static_cast<float>(mDialog->GetMaxSlider().getValue()),
                            MidiUtils::MidiValueToNormalized(slot.max));
        }
        else
        {
            EXPECT_EQ(mDialog->GetMinSlider().getValue(), 0.0);
            EXPECT_EQ(mDialog->GetMaxSlider().getValue(), 1.0);
        }
    }
}

TEST_F(ParamMidiAssignDialogTest, UnassignRemovesTheFirstAssignmentAndShowsTheNext)
{
    ASSERT_TRUE(mManager.SetMIDICCAssigned(kGain, 20, 1));
    // Assigned later and with the higher controller number, CC 30 on channel 0 is still shown
    // ahead of CC 20 on channel 1. So neither the earlier call nor the lower controller number
    // decides which assignment comes first.
    ASSERT_TRUE(mManager.SetMIDICCAssigned(kGain, 30, 0));
    mDialog->UpdateContent();
    ASSERT_EQ(Assignment(), "CC# 30, Ch 1");
    mDialog->GetUnassignButton().triggerClick();
    // triggerClick only posts the click as a message; without pumping, the handler would not have
    // run before the checks.
    testsupport::gui::PumpPostedMessages();
    EXPECT_FALSE(Slot(30, 0).DrivesParam());
    EXPECT_TRUE(Slot(20, 1).DrivesParam());
    EXPECT_EQ(Assignment(), "CC# 20, Ch 2");
    EXPECT_TRUE(mFixture.mTable.GetDataWrites().empty()) << "the manager's owner announces, not the dialog";
}

TEST_F(ParamMidiAssignDialogTest, TheSlidersAndTheToggleEditTheSlotAsTheyStand)
{
    ASSERT_TRUE(mManager.SetMIDICCAssigned(kGain, 7, 2));
    mDialog->UpdateContent();
    // The synchronous notification runs the slider's handler inside setValue, so the slot can be
    // read right afterwards. The maximum goes down to 0.2 first, which makes the following 0.8 a
    // minimum above it.
    mDialog->GetMaxSlider().setValue(0.2, juce::sendNotificationSync);
    mDialog->GetMinSlider().setValue(0.8, juce::sendNotificationSync);
    EXPECT_GT(Slot(7, 2).min, Slot(7, 2).max) << "a minimum above the maximum is kept";
    EXPECT_EQ(Slot(7, 2).min, MidiUtils::NormalizedToMidiValue(0.8f));
    EXPECT_EQ(Slot(7, 2).max, MidiUtils::NormalizedToMidiValue(0.2f));
    EXPECT_EQ(mDialog->GetValueBubble().getParentComponent(), mDialog.get());

    // The toggle is put in a known off state without telling the handler, so that the click turns
    // it on and the slot must become relative.
    mDialog->GetRelativeToggle().setToggleState(false, juce::dontSendNotification);
    mDialog->GetRelativeToggle().triggerClick();
    testsupport::gui::PumpPostedMessages();
    EXPECT_EQ(Slot(7, 2).isRelative, 1);

    // Without an assignment the handlers leave every slot alone.
    mDialog->GetUnassignButton().triggerClick();
    testsupport::gui::PumpPostedMessages();
    // The slider stands at 0 after UNASSIGN, so 0.5 is a real change and does notify. The slot
    // keeps its old minimum even though it no longer drives the parameter, and a stray write would
    // replace that 0.8.
    mDialog->GetMinSlider().setValue(0.5, juce::sendNotificationSync);
    EXPECT_EQ(Slot(7, 2).min, MidiUtils::NormalizedToMidiValue(0.8f));
}

TEST_F(ParamMidiAssignDialogTest, AnnouncementsRefreshOnlyForItsParameterOrEveryParameter)
{
    struct SCase
    {
        std::int32_t mAnnounced;
        std::size_t mSize;
        bool mRefreshes;
    };
    // -1 in a record addresses every parameter. The 8-byte case names kOther, which alone would
    // not refresh; the dialog refreshes because the cut record cannot tell it whom it concerns.
    const SCase cases[] = {{static_cast<std::int32_t>(kGain), 24, true},
                           {-1, 24, true},
                           {static_cast<std::int32_t>(kOther), 24, false},
                           {static_cast<std::int32_t>(kOther), 8, true}}; // refused unread: everything
    for (const SCase& c : cases)
    {
        testsupport::gui::StoreEmptyConfig(mManager, "User", true);
        // The dialog first shows the empty configuration, and only then is the slot assigned
        // behind its back. The status can therefore turn to "ASSIGNED TO:" only through the
        // announcement that follows.
        mDialog->UpdateContent();
        ASSERT_TRUE(mManager.SetMIDICCAssigned(kGain, 5, 0));
        ScopedGuiLog log;
        Announce(c.mAnnounced, c.mSize);
        EXPECT_EQ(Status() == "ASSIGNED TO:", c.mRefreshes) << c.mAnnounced << " " << c.mSize;
        EXPECT_FALSE(mDialog->isVisible()) << "a hidden dialog refreshes and stays hidden";
    }

    // Before it was ever opened on a parameter, nothing.
    auto fresh = std::unique_ptr<ParamMidiAssignDialog>(
        ParamMidiAssignDialog::Create(nullptr, "", mManager, mFixture.mShared));
    // The announcement is addressed to every parameter, so the empty status text comes from the
    // missing SetParamId and not from a mismatch of ids.
    Announce(-1);
    EXPECT_EQ(fresh->GetStatusLabel().getText(), "");
}

TEST_F(ParamMidiAssignDialogTest, TheEndOfLearnModeClosesAnOpenDialog)
{
    mDialog->OpenComponent({});
    // A change to 0.5 is not the end of learn mode; only the 0 below hides the dialog.
    mFixture.mTable.SetValueFromOutside(kLearnId, 0.5f);
    EXPECT_TRUE(mDialog->isVisible());
    mFixture.mTable.SetValueFromOutside(kLearnId, 0.0f);
    EXPECT_FALSE(mDialog->isVisible());

    // The learn parameter is still 0 here, yet the dialog opens: closing reacts to a change, not
    // to the value that stands. The next hide can thus only come from the close button.
    mDialog->OpenComponent({});
    mDialog->onSmartComponentClicked(&mDialog->GetCloseButton(), testsupport::gui::MakeMouseEvent(
                                                                     mDialog->GetCloseButton(), {5.0f, 5.0f}));
    EXPECT_FALSE(mDialog->isVisible()) << "the close button";
    // A click without a component, on a dialog already hidden, only has to return; nothing is
    // checked after it.
    mDialog->onSmartComponentClicked(nullptr, testsupport::gui::MakeMouseEvent(*mDialog, {5.0f, 5.0f}));
}

// The top-level component is 1000 x 600; the element 40 x 40 at the given place.
TEST_F(ParamMidiAssignDialogTest, ItStandsBesideTheElementWithItsPointerInTheMatchingCorner)
{
    // c.mDialog is the expected position, while plain mDialog in the loop is the fixture's dialog.
    struct SCase
    {
        int mX, mY;
        juce::Point<int> mDialog;
        bool mRight, mBottom;
        juce::Point<int> mTip; // a pixel inside the pointer
    };
    // To the left the dialog starts 330 before the element, so 400 gives 70 and 331 gives 1. At
    // 330 that would be 0, which no longer counts as room, and it goes right: 330 + 40 + 20 = 390.
    // Vertically, 300 - 140 = 160 above, or 10 + 40 + 20 = 70 below.
    const SCase cases[] = {
        {400, 300, {70, 160}, true, true, {304, 114}},   // room left and above
        {10, 10, {70, 70}, false, false, {6, 6}},        // top-left corner: right and below
        {331, 10, {1, 70}, true, false, {304, 6}},       // exactly 331 from the left edge
        {330, 300, {390, 160}, false, true, {6, 114}},   // one less: to the right
    };
    const juce::Point<int> corners[] = {{304, 114}, {6, 6}, {304, 6}, {6, 114}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mX) + "," + std::to_string(c.mY));
        juce::Component top;
        top.setBounds(0, 0, 1000, 600);
        juce::Component element;
        element.setBounds(c.mX, c.mY, 40, 40);
        top.addAndMakeVisible(element);
        top.addChildComponent(*mDialog);
        mDialog->PlaceNextToComponent(element);
        EXPECT_EQ(mDialog->getPosition(), c.mDialog);
        EXPECT_EQ(mDialog->IsArrowRight(), c.mRight);
        EXPECT_EQ(mDialog->IsArrowBottom(), c.mBottom);
        const juce::Image image = RenderComponent(*mDialog);
        // All four corners are probed, so a pointer drawn in a wrong corner, or in two at once,
        // fails as well as a missing one.
        for (const juce::Point<int>& corner : corners)
            EXPECT_EQ(PixelAt(image, corner.x, corner.y).getAlpha() > 0, corner == c.mTip) << corner.toString();
        EXPECT_GT(PixelAt(image, 155, 60).getAlpha(), 0) << "the body";
        // The dialog belongs to the fixture and outlives this round's top component, so it is
        // detached before the next round gives it a new parent.
        top.removeChildComponent(mDialog.get());
    }
}

TEST_F(ParamMidiAssignDialogTest, WithoutRoomOnAnAxisItSitsAtZeroAndSaysSo)
{
    juce::Component top;
    // Neither side fits: left would be 100 - 330 and above 30 - 140, both negative, while right
    // starts at 160 of 300 and below at 90 of 100. Each axis then falls back to 0.
    top.setBounds(0, 0, 300, 100);
    juce::Component element;
    element.setBounds(100, 30, 40, 40);
    top.addAndMakeVisible(element);
    top.addChildComponent(*mDialog);
    ScopedGuiLog log;
    mDialog->PlaceNextToComponent(element);
    EXPECT_EQ(mDialog->getPosition(), juce::Point<int>(0, 0));
    EXPECT_TRUE(log.Contains("[ PlaceNextToComponent ]"));
    EXPECT_TRUE(mDialog->IsArrowRight()) << "the flags keep their values";
    EXPECT_TRUE(mDialog->IsArrowBottom());
    top.removeChildComponent(mDialog.get());
}

TEST(ParamMidiAssignDialogBuild, SharedComponentsBuiltTwiceLeaveOneDialogInTheRootView)
{
    testsupport::gui::ResetFrameworkState();
    testsupport::TempDir dir;
    Corvane::Resources::getInstance()->AddNewResourcesPath(dir.Path());
    const std::string path = dir / "gui/Main_gui.xml";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the builder reads it.
    std::ofstream(path) << "<rootnode><sharedcomponents><dialog_midi_assign/></sharedcomponents>"
                           "<components x='0' y='0' w='400' h='300'/></rootnode>";
    SmartComponent view("View");
    view.setSize(400, 300);
    BasicUIBuilder builder(&view, 0);
    // The same builder and view are used twice, because a second build that added a dialog without
    // replacing or reusing the first would leave two children of that name.
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(builder.BuildUI(path, "", false)) << builder.GetLastError();
        int dialogs = 0;
        for (juce::Component* child : view.getChildren())
            dialogs += child->getName() == "Midi_Assignment_Dialog" ? 1 : 0;
        EXPECT_EQ(dialogs, 1) << round;
        ParamMidiAssignDialog* dialog = builder.GetShared().mMidiAssignDialog;
        // This has to be an ASSERT, since the checks below dereference the pointer.
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getParentComponent(), &view);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->getBounds().getWidth(), ParamMidiAssignDialog::kWidth);
    }
}

} // namespace

} // namespace ParamMidiAssignDialog_test
} // namespace
