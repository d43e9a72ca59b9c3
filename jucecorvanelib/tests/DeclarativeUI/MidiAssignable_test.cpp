// A bound parameter's face in the assignment modes: the controller label read from the manager's
// current configuration, the overlay colour of every state (alpha bytes truncated), the outline of
// the selection, setters that do not apply, re-binding and the missing manager.

#include "jucecorvanelib/src/DeclarativeUI/MidiAssignable.h"

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Midi/MidiAssignmentConfig.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "tests/support/gui/QuietMidiManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {
namespace MidiAssignable_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using testsupport::gui::MinimalShared;
using testsupport::gui::PixelAt;
using testsupport::gui::QuietMidiManager;
using testsupport::gui::RecordingCachedImage;

// One id per role: the fixture's constructor gives the parameters the flags that make them
// learnable, a mapping source or a mapping target, and leaves kPlain without any.
constexpr std::uint32_t kLearnable = 10;
constexpr std::uint32_t kOther = 11;
constexpr std::uint32_t kMappable = 20;
constexpr std::uint32_t kTarget = 30;
constexpr std::uint32_t kPlain = 40;

// A control with a single record that is its own owner. The size of 60 by 40 is the base of the
// label bounds and pixel positions expected below.
class Knob : public SmartComponent, public IViewControlled
{
public:
    Knob(IParameterControllerGenerator* inGenerator, std::uint32_t inId)
        : SmartComponent("knob"), IViewControlled(inGenerator, std::vector<std::uint32_t>{inId}, this), mId(inId)
    {
        setSize(60, 40);
    }
    void UpdateViewFromModel(std::uint32_t) override {}
    // The one record's, whatever its parameter now.
    MidiAssignable& Assignable() { return *GetMidiAssignable(mId); }
    // The id given at construction, not updated by a rebinding. The lookup still works then,
    // because an unknown id falls back to the first record and there is just one.
    std::uint32_t mId;
};

class MidiAssignableTest : public ::testing::Test
{
protected:
    MidiAssignableTest()
    {
        mFixture.AddParameter(kLearnable, "Gain").mMidiAssignable = true;
        mFixture.AddParameter(kOther, "Trim").mMidiAssignable = true;
        mFixture.AddParameter(kMappable, "Source").mMappable = true;
        mFixture.AddParameter(kTarget, "Target").mOptionBit = true;
        mFixture.AddParameter(kPlain, "Plain");
        // Labels and assignments are read from the manager's current configuration, so there has
        // to be one, and an empty one makes the starting state known.
        testsupport::gui::StoreEmptyConfig(mManager, "User", true);
    }

    // Binds the knob as its own owner. A null manager is allowed and gives a control without MIDI
    // parts. The manager is a member of the fixture and so outlives the knobs that a test holds as
    // locals.
    std::unique_ptr<Knob> Make(std::uint32_t inId, IMidiAssignmentManager* inManager)
    {
        auto knob = std::make_unique<Knob>(&mFixture.mTable, inId);
        knob->SetMidiLearnCallbacks(inManager, knob.get());
        return knob;
    }
    std::unique_ptr<Knob> Make(std::uint32_t inId) { return Make(inId, &mManager); }

    MinimalShared mFixture;
    QuietMidiManager mManager;
};

TEST_F(MidiAssignableTest, TheLabelShowsTheFirstSlotHoldingTheParameter)
{
    struct SCase
    {
        // Channels count from 0 here and from 1 in the label: controller 74 on channel 0 reads
        // "74[1]".
        std::vector<std::pair<std::int32_t, std::int32_t>> mSlots; // controller, channel
        const char* mText;
    };
    const SCase cases[] = {
        {{}, ""},
        {{{74, 0}}, "74[1]"},
        {{{7, 0}}, "7[1]"},
        {{{128, 15}}, "128[16]"},
        {{{129, 0}}, "129[1]"},
        {{{5, 1}, {100, 0}}, "100[1]"}, // channel-major: channel 0 first
        {{{3, 1}, {2, 1}}, "2[2]"},     // then the lower controller
    };
    for (const SCase& c : cases)
    {
        // A new empty configuration for each case; otherwise the slots of earlier cases would
        // still hold the parameter and could come first.
        testsupport::gui::StoreEmptyConfig(mManager, "User", true);
        for (const auto& [controller, channel] : c.mSlots)
            ASSERT_TRUE(mManager.SetMIDICCAssigned(kLearnable, controller, channel));
        // Made after the assignments, because the label takes its text when the callbacks are set.
        auto knob = Make(kLearnable);
        MidiAssignable& assignable = knob->Assignable();
        ASSERT_NE(assignable.GetLabel(), nullptr);
        EXPECT_EQ(assignable.GetLabel()->GetText(), c.mText) << c.mText;
        // A controller of -1 means that no slot holds the parameter.
        EXPECT_EQ(assignable.GetController() != -1, !c.mSlots.empty());
    }

    // Unassigned later: empty on the next update, and the overlay turns from red to blue violet.
    testsupport::gui::StoreEmptyConfig(mManager, "User", true);
    ASSERT_TRUE(mManager.SetMIDICCAssigned(kLearnable, 74, 0));
    auto knob = Make(kLearnable);
    MidiAssignable& assignable = knob->Assignable();
    assignable.SetMidiAssignMode(true);
    EXPECT_EQ(assignable.GetAssignOverlayColour().getARGB(), 0x7FFF0000u);
    // The pair -1, -1 takes the parameter out of its slot. The knob is not told, so its label
    // keeps the old text until UpdateLabel runs.
    ASSERT_TRUE(mManager.SetMIDICCAssigned(kLearnable, -1, -1));
    EXPECT_EQ(assignable.GetLabel()->GetText(), "74[1]") << "the label follows updates only";
    assignable.UpdateLabel(kLearnable);
    EXPECT_EQ(assignable.GetLabel()->GetText(), "");
    EXPECT_EQ(assignable.GetAssignOverlayColour().getARGB(), 0x7F8A2BE2u);
}

TEST_F(MidiAssignableTest, OverlayColoursOfEveryStateHaveTruncatedAlphaBytes)
{
    struct SCase
    {
        const char* mName;
        std::uint32_t mParam;
        // Brings a new knob into the state under test; it also gets the knob because one case
        // disables the owner.
        std::function<void(MidiAssignable&, Knob&)> mState;
        juce::uint32 mArgb;
    };
    const auto learn = [](MidiAssignable& a, Knob&) { a.SetMidiAssignMode(true); };
    // 0x00FFFFFF, fully transparent, means no overlay. The alpha byte separates states as well as
    // the colour: an unselected mapping source has 0xD9, a selected one 0x7F. Selecting an
    // unassigned control in learn mode does not change its colour.
    const SCase cases[] = {
        {"no mode", kLearnable, [](MidiAssignable&, Knob&) {}, 0x00FFFFFFu},
        {"learn, unassigned", kLearnable, learn, 0x7F8A2BE2u},
        {"learn, assigned", kLearnable,
         [&](MidiAssignable& a, Knob& k) {
             // The knob is already bound when the slot is assigned, so the label update is what
             // makes it notice the controller and turn red.
             mManager.SetMIDICCAssigned(kLearnable, 1, 0);
             a.UpdateLabel(kLearnable);
             learn(a, k);
         },
         0x7FFF0000u},
        {"learn, selected and unassigned", kLearnable,
         [&](MidiAssignable& a, Knob& k) {
             a.SetSelectedForAssign(true);
             learn(a, k);
         },
         0x7F8A2BE2u},
        {"learn, owner disabled", kLearnable,
         [&](MidiAssignable& a, Knob& k) {
             learn(a, k);
             // Learn mode remains set on the record; the disabled owner alone removes the overlay.
             k.setEnabled(false);
         },
         0x00FFFFFFu},
        {"mapping, source", kMappable, [](MidiAssignable& a, Knob&) { a.SetMapAssignMode(true); }, 0xD9008B8Bu},
        {"mapping, selected source", kMappable,
         [](MidiAssignable& a, Knob&) {
             a.SetMapAssignMode(true);
             a.SetSelectedForAssign(true);
         },
         0x7FFF0000u},
        {"mapping, target without a source", kTarget, [](MidiAssignable& a, Knob&) { a.SetMapAssignMode(true); },
         0x00FFFFFFu},
        {"mapping, target with a source", kTarget,
         [](MidiAssignable& a, Knob&) {
             a.SetMapAssignMode(true);
             // A target is coloured once some source is selected; without one there is nothing to
             // map to it, as the case before shows.
             a.SetHasAssignSelection(true);
         },
         0x7F008B8Bu},
        {"macro, current target", kTarget,
         [](MidiAssignable& a, Knob&) {
             a.SetMacroAssignMode(true);
             a.SetMapAssignTarget(true);
         },
         0x7FFF0000u},
    };
    for (const SCase& c : cases)
    {
        // Removes the assignment that the "learn, assigned" case stores, so the result does not
        // depend on the order of the table.
        testsupport::gui::StoreEmptyConfig(mManager, "User", true);
        auto knob = Make(c.mParam);
        c.mState(knob->Assignable(), *knob);
        EXPECT_EQ(knob->Assignable().GetAssignOverlayColour().getARGB(), c.mArgb) << c.mName;
    }
}

TEST_F(MidiAssignableTest, TheMidiRuleWinsAndADisabledParentHidesTheOverlay)
{
    // Makes one parameter both a mapping source and learnable, so that the two colour rules
    // compete. It is set before Make, where the record is bound.
    mFixture.mTable.FindParameter(kMappable)->mMidiAssignable = true;
    auto knob = Make(kMappable);
    MidiAssignable& assignable = knob->Assignable();
    assignable.SetMapAssignMode(true);
    EXPECT_EQ(assignable.GetAssignOverlayColour().getARGB(), 0xD9008B8Bu);
    assignable.SetMidiAssignMode(true);
    EXPECT_EQ(assignable.GetAssignOverlayColour().getARGB(), 0x7F8A2BE2u) << "applied last";

    assignable.SetSelectedForAssign(true);
    EXPECT_TRUE(assignable.IsHighlighted());
    juce::Component parent;
    parent.addChildComponent(*knob);
    // The knob itself stays enabled; JUCE counts a component as enabled only if its parents are
    // too, and the overlay and highlight follow that combined state.
    parent.setEnabled(false);
    EXPECT_EQ(assignable.GetAssignOverlayColour().getARGB(), 0x00FFFFFFu);
    EXPECT_FALSE(assignable.IsHighlighted());
    EXPECT_TRUE(assignable.IsInAssignMode()) << "the flags stay";
    parent.removeChildComponent(knob.get());
}

TEST_F(MidiAssignableTest, WithoutAManagerNothingIsLearntShownOrPainted)
{
    auto knob = Make(kLearnable, nullptr);
    MidiAssignable& assignable = knob->Assignable();
    // The parameter has the learnable flag, but without a manager the record does not count as
    // assignable, gets no label and ignores learn mode.
    EXPECT_FALSE(assignable.IsMidiAssignable());
    EXPECT_EQ(assignable.GetLabel(), nullptr);
    assignable.SetMidiAssignMode(true);
    assignable.UpdateLabel(kLearnable);
    EXPECT_FALSE(assignable.IsInAssignMode());
    EXPECT_EQ(assignable.GetAssignOverlayColour().getARGB(), 0x00FFFFFFu);

    auto mappable = Make(kMappable, nullptr);
    mappable->Assignable().SetMapAssignMode(true);
    juce::Image image(juce::Image::ARGB, 60, 40, true);
    juce::Graphics g(image);
    // False tells the caller that there is no overlay, so it has nothing to fill.
    EXPECT_FALSE(mappable->Assignable().PaintAssignOverlay(g));
    EXPECT_EQ(mappable->Assignable().GetAssignOverlayColour().getARGB(), 0x00FFFFFFu);
}

TEST_F(MidiAssignableTest, TheSelectionIsOutlinedInBlackAndTheCallerFillsWithTheColourLeft)
{
    for (const bool selected : {false, true})
    {
        auto knob = Make(kLearnable);
        MidiAssignable& assignable = knob->Assignable();
        assignable.SetMidiAssignMode(true);
        assignable.SetSelectedForAssign(selected);
        juce::Image image(juce::Image::ARGB, 60, 40, true);
        {
            // The inner scope ends the Graphics before pixels are read, so the drawing is finished
            // by then.
            juce::Graphics g(image);
            // Draws the outline of a selection in black and then leaves the overlay colour set in
            // g. Were black left in place, the fill below would be opaque and the alpha check
            // would fail.
            ASSERT_TRUE(assignable.PaintAssignOverlay(g));
            g.fillRect(40, 10, 10, 10); // as the caller does, with the colour left
        }
        EXPECT_EQ(PixelAt(image, 45, 15).getAlpha(), 0x7F);
        // The outline runs 2 pixels wide along x 1 and y 1; the middle is left untouched.
        EXPECT_EQ(PixelAt(image, 1, 20).getARGB(), selected ? 0xFF000000u : 0u) << selected;
        EXPECT_EQ(PixelAt(image, 30, 1).getARGB(), selected ? 0xFF000000u : 0u) << selected;
        // The image is 60 wide, so x 58 lies one pixel inside the right edge, matching x 1 on the
        // left.
        EXPECT_EQ(PixelAt(image, 58, 20).getARGB(), selected ? 0xFF000000u : 0u) << selected;
        EXPECT_EQ(PixelAt(image, 30, 20).getARGB(), 0u);
    }
}

TEST_F(MidiAssignableTest, ASetterWhoseConditionFailsChangesAndRepaintsNothing)
{
    // Six setters, applied in turn to a parameter with none of the flags. The states are checked
    // after each, so a failure names the setter responsible.
    const std::vector<std::pair<const char*, std::function<void(MidiAssignable&)>>> setters = {
        {"selected", [](MidiAssignable& a) { a.SetSelectedForAssign(true); }},
        {"learn", [](MidiAssignable& a) { a.SetMidiAssignMode(true); }},
        {"mapping", [](MidiAssignable& a) { a.SetMapAssignMode(true); }},
        {"macro", [](MidiAssignable& a) { a.SetMacroAssignMode(true); }},
        {"source", [](MidiAssignable& a) { a.SetHasAssignSelection(true); }},
        {"target", [](MidiAssignable& a) { a.SetMapAssignTarget(true); }},
    };
    auto knob = Make(kPlain);
    // JUCE passes repaints to the cached image only while the component is visible; without this
    // the counts would stay zero whatever the setters did.
    knob->setVisible(true);
    // The component takes ownership of the image, so the raw pointer is for reading the records
    // and must not be deleted here.
    auto* cache = new RecordingCachedImage;
    knob->setCachedComponentImage(cache);
    cache->mInvalidateAll = 0; // the cache's own installation repaints
    cache->mAreas.clear();
    MidiAssignable& assignable = knob->Assignable();
    for (const auto& [name, set] : setters)
    {
        set(assignable);
        EXPECT_FALSE(assignable.IsInAssignMode()) << name;
        EXPECT_FALSE(assignable.IsSelected()) << name;
        EXPECT_EQ(assignable.GetAssignOverlayColour().getARGB(), 0x00FFFFFFu) << name;
    }
    EXPECT_EQ(cache->mInvalidateAll, 0);
    EXPECT_TRUE(cache->mAreas.empty());

    // One that applies repaints its owner.
    auto learnable = Make(kLearnable);
    learnable->setVisible(true);
    auto* learnCache = new RecordingCachedImage;
    learnable->setCachedComponentImage(learnCache);
    learnCache->mInvalidateAll = 0;
    learnCache->mAreas.clear();
    learnable->Assignable().SetMidiAssignMode(true);
    // A repaint may arrive as a whole invalidation or as an area, so the sum of both is checked.
    EXPECT_GT(learnCache->mInvalidateAll + static_cast<int>(learnCache->mAreas.size()), 0);
}

TEST_F(MidiAssignableTest, TheLabelFollowsItsOwnersSizeAndARebindingHidesIt)
{
    // Gives the parameter bound later a slot of its own. Controller 9 on channel 2 reads "9[3]",
    // so the text proves that the label was read again.
    ASSERT_TRUE(mManager.SetMIDICCAssigned(kOther, 9, 2));
    auto knob = Make(kLearnable);
    MidiAssignable* assignable = &knob->Assignable();
    SmartComponent* label = assignable->GetLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getBounds(), juce::Rectangle<int>(0, 25, 60, 15));
    knob->setSize(100, 80);
    EXPECT_EQ(label->getBounds(), juce::Rectangle<int>(0, 65, 100, 15)) << "the owner's bottom edge at its new size";

    assignable->SetMidiAssignMode(true);
    assignable->SetSelectedForAssign(true);
    ASSERT_TRUE(label->isVisible());
    knob->ReplaceParamId(0, kOther);
    // Fetched again after the rebinding, so that the checks use the record's present object and
    // not a pointer from before.
    assignable = &knob->Assignable();
    EXPECT_EQ(assignable->GetLabel(), label) << "the same label, re-read";
    EXPECT_FALSE(label->isVisible()) << "hidden although learn mode is on";
    EXPECT_EQ(label->GetText(), "9[3]");
    EXPECT_FALSE(assignable->IsSelected());
    EXPECT_TRUE(assignable->IsInAssignMode()) << "the mode flags stay";
    // Learn mode is already on, yet setting it again has an effect: it shows the label that the
    // rebinding hid.
    assignable->SetMidiAssignMode(true);
    EXPECT_TRUE(label->isVisible());
}

// Given a new owner, the label follows that one alone: the old owner's resizing and end are no
// longer its business.
TEST_F(MidiAssignableTest, ANewOwnerIsTheOneFollowed)
{
    // Built without Make, which would install the knob as its own owner; here the owners are
    // separate components.
    auto knob = std::make_unique<Knob>(&mFixture.mTable, kLearnable);
    auto first = std::make_unique<SmartComponent>("first");
    SmartComponent second("second");
    first->setSize(60, 40);
    second.setSize(80, 50);
    knob->SetMidiLearnCallbacks(&mManager, first.get());
    // The second call replaces the owner, so the label has to stop listening to the first one.
    knob->SetMidiLearnCallbacks(&mManager, &second);
    MidiAssignable& assignable = knob->Assignable();
    SmartComponent* label = assignable.GetLabel();
    ASSERT_NE(label, nullptr);

    first->setSize(100, 100);
    // Ends the former owner while the label lives on. A listener still registered there, or a
    // pointer kept to it, would show now or at the next resize.
    first.reset();
    second.setSize(120, 60);
    // Both numbers come from the second owner: its full width of 120 and 60 - 15 = 45 for the top.
    EXPECT_EQ(label->getBounds(), juce::Rectangle<int>(0, 45, 120, 15)) << "the new owner's bottom edge";
    assignable.SetMidiAssignMode(true);
    EXPECT_EQ(assignable.GetAssignOverlayColour().getARGB(), 0x7F8A2BE2u) << "the owner is still known";
}

// A control shorter than two labels (a switch) would vanish under its label: the label lies just
// above it in its parent, below it where there is no room above, follows it, hides with it and goes
// with it. A taller control keeps its label along its bottom edge, in a parent too.
TEST_F(MidiAssignableTest, AShortControlsLabelLiesBesideItInItsParent)
{
    struct SCase
    {
        const char* mWhat;
        juce::Rectangle<int> mOwner;
        juce::Rectangle<int> mLabel;
        bool mBeside;
    };
    // A label is 15 high, so the limit is 30, and an owner exactly 30 high still holds its label:
    // 30 - 15 = 15. The switch at y 40 has room above, 40 - 15 = 25. At y 10 the label would start
    // at -5, so it goes below instead: 10 + 24 = 34.
    const SCase cases[] = {
        {"a switch", {50, 40, 40, 24}, {50, 25, 40, 15}, true},
        {"a switch at its parent's top", {50, 10, 40, 24}, {50, 34, 40, 15}, true},
        {"a knob two labels high", {50, 40, 60, 30}, {0, 15, 60, 15}, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        juce::Component parent;
        parent.setSize(200, 200);
        auto knob = Make(kLearnable);
        parent.addAndMakeVisible(*knob);
        // Make leaves the knob 60 by 40 with the label inside it. These bounds make the switches
        // short, so the label has to change its parent while the knob is bound.
        knob->setBounds(c.mOwner);
        SmartComponent* label = knob->Assignable().GetLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getParentComponent(), c.mBeside ? &parent : static_cast<juce::Component*>(knob.get()));
        EXPECT_EQ(label->getBounds(), c.mLabel);
        // The label's bounds are relative to its parent, so the knob is taken in the same
        // coordinates: its bounds in the parent for a label beside it, its local bounds for a
        // label inside.
        EXPECT_EQ(label->getBounds().intersects(label->getParentComponent() == &parent ? knob->getBounds()
                                                                                         : knob->getLocalBounds()),
                  !c.mBeside);

        knob->Assignable().SetMidiAssignMode(true);
        EXPECT_TRUE(label->isVisible());
        knob->setTopLeftPosition(c.mOwner.getX() + 10, c.mOwner.getY());
        // A label beside the knob has to be moved by the same 10 pixels; one inside moves with its
        // owner, and its relative bounds stay the same.
        EXPECT_EQ(label->getBounds(), c.mBeside ? c.mLabel.translated(10, 0) : c.mLabel) << "follows its owner";
        // A label inside its owner disappears with it while its own visible flag stays set. A
        // label in the parent is a sibling and has to be hidden and shown explicitly, so that case
        // alone is checked.
        if (c.mBeside)
        {
            knob->setVisible(false);
            EXPECT_FALSE(label->isVisible()) << "hidden with its owner";
            knob->setVisible(true);
            EXPECT_TRUE(label->isVisible());
            knob->Assignable().SetMidiAssignMode(false);
            // Showing the owner again must restore the state that the mode asks for, and not
            // simply turn the label on.
            knob->setVisible(false);
            knob->setVisible(true);
            EXPECT_FALSE(label->isVisible()) << "out of learn mode the owner's showing leaves it hidden";
        }
        knob.reset();
        // The parent does not own its children, so a label left in it would still be counted here.
        EXPECT_EQ(parent.getNumChildComponents(), 0) << "the label went with its owner";
    }
}

} // namespace

} // namespace MidiAssignable_test
} // namespace
