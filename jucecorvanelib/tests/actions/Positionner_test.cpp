/*
 * Builds a positionner that places one component, M, beside or over another, R or a panel, and
 * compares M's bounds after each trigger. Two things trigger it: a notification from the
 * reference, when it moves or its visibility changes, and a call of the "reposition" slot. The
 * tests set M's bounds by hand before a trigger, so that a stale position can't pass for a new
 * one. The last test deletes one of the two components and goes on triggering.
 */
#include "jucecorvanelib/src/actions/Positionner.h"

#include "jucecorvanelib/tests/actions/ActionsTestRig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {
namespace Positionner_test {

namespace {

using namespace actionstest;
using Corvane::JuceCorvaneLib::Positionner;
using ::testing::StartsWith;

// The moved component M, the reference R, the filter panels Five and Empty, side by side.
const std::string kComponents =
    "<label title='M' x='0' y='0' w='10' h='10'/><label title='R' x='0' y='0' w='10' h='10'/>"
    "<panel title='Five' items='5' x='0' y='0' w='200' h='20'/><panel title='Empty' items='0' x='0' y='0' w='200' h='20'/>";

// The title is fixed to 'p', which Reposition() looks up and the error messages repeat.
std::string Positioner(const std::string& inAttributes)
{
    return "<positionner title='p' " + inAttributes + "/>";
}

// Helpers to set up the two components and trigger the positionner by its slot.
class PositionnerTest : public ActionsTest
{
protected:
    // The moved component at (10, 10, 40, 20), then the reference moved to (100, 100, 50, 30).
    void PlaceBoth()
    {
        // M must be set first: moving R triggers the positionner, and setting M afterwards would
        // overwrite the position it has just given.
        Component("M")->setBounds(10, 10, 40, 20);
        Component("R")->setBounds(100, 100, 50, 30);
    }
    juce::Rectangle<int> Moved() const { return Component("M")->getBounds(); }
    void Reposition() { EXPECT_TRUE(Action<Positionner>("p")->CallSlot<void()>("reposition")); }
};

TEST_F(PositionnerTest, RefusesBadDescriptions)
{
    struct SCase
    {
        std::string mAttributes;
        std::string mError;
    };
    // Directions are case-sensitive, and the two adapt flags take only 0 or 1. The component names
    // are looked up when the action is built, so an unknown one fails there and not at the first
    // move.
    const SCase cases[] = {
        {"reference_comp='R' direction='top'", "Attribute (comp) required not defined"},
        {"comp='Nobody' reference_comp='R' direction='top'", "Component Nobody not found for Positionner p"},
        {"comp='M' reference_comp='Nobody' direction='top'", "Component Nobody not found for Positionner p"},
        {"comp='M' reference_comp='R'", "Attribute (direction) required not defined"},
        {"comp='M' reference_comp='R' direction='Top'", "Direction Top unknown for Positionner p"},
        {"comp='M' reference_comp='R' direction='replacelast'",
         "Direction replacelast enabled only for smartfilledcomponent, but R is not a smartfilledcomponent"},
        {"comp='M' reference_comp='R' direction='top' adapt_size='true'",
         "Invalid argument for attribute adapt_size in node p: required 0 or 1 instead of : true"},
        {"comp='M' reference_comp='R' direction='top' adapt_visibility='yes'",
         "Invalid argument for attribute adapt_visibility in node p: required 0 or 1 instead of : yes"},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mAttributes);
        EXPECT_THAT(BuildError(kComponents, Positioner(test.mAttributes)), StartsWith(test.mError));
    }
    // A panel does qualify for "replacelast"; BuildError returns "built" when the description is
    // accepted.
    EXPECT_EQ(BuildError(kComponents, Positioner("comp='M' reference_comp='Five' direction='replacelast'")), "built");
}

// Four directions x offset x "adapt_size": the reference at (100, 100, 50, 30), the moved
// component 40 x 20 at (10, 10); the shift rounds size * offset + 0.5 down.
TEST_F(PositionnerTest, PlacesBesideTheReference)
{
    struct SCase
    {
        std::string mAttributes;
        juce::Rectangle<int> mExpected;
    };
    // "top" puts M's bottom edge on R's top edge: y = 100 - 20 = 80. The offset is a share of M's
    // own size along that axis and moves it down or right: 0.33 gives 20 * 0.33 + 0.5 = 7.1, so 7
    // and y = 87; -1 gives -19.5, rounded down to -20, so 130 becomes 110. An offset that isn't a
    // number counts as 0. "adapt_size" aligns the other axis with R and takes R's size there;
    // without it M keeps its coordinate of 10.
    const SCase cases[] = {
        {"direction='top'", {10, 80, 40, 20}},
        {"direction='top' offset='0.5'", {10, 90, 40, 20}},
        {"direction='top' offset='0.33' adapt_size='1'", {100, 87, 50, 20}},
        {"direction='bottom'", {10, 130, 40, 20}},
        {"direction='bottom' offset='-1'", {10, 110, 40, 20}},
        {"direction='bottom' offset='x' adapt_size='1'", {100, 130, 50, 20}},
        {"direction='left'", {60, 10, 40, 20}},
        {"direction='left' offset='0.25' adapt_size='1'", {70, 100, 40, 30}},
        {"direction='right' adapt_size='1'", {150, 100, 40, 30}},
        {"direction='right' offset='0.5' adapt_size='0'", {170, 10, 40, 20}},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mAttributes);
        NewBuilder();
        ASSERT_TRUE(Build(kComponents, Positioner("comp='M' reference_comp='R' " + test.mAttributes)))
            << mBuilder->GetLastError();
        // Moving the reference places the component; the slot places it the same way.
        PlaceBoth();
        EXPECT_EQ(Moved(), test.mExpected);
        // Puts M back, so that the second check can only pass if the slot itself places it.
        Component("M")->setBounds(10, 10, 40, 20);
        Reposition();
        EXPECT_EQ(Moved(), test.mExpected);
    }
}

// A resize of the reference alone moves nothing until "reposition".
TEST_F(PositionnerTest, AResizeAloneWaitsForReposition)
{
    ASSERT_TRUE(Build(kComponents, Positioner("comp='M' reference_comp='R' direction='bottom' adapt_size='1'")))
        << mBuilder->GetLastError();
    PlaceBoth();
    Reposition();
    ASSERT_EQ(Moved(), juce::Rectangle<int>(100, 130, 50, 20));
    // Changes the size but not the top left corner, so no placement follows.
    Component("R")->setSize(80, 60);
    EXPECT_EQ(Moved(), juce::Rectangle<int>(100, 130, 50, 20));
    Reposition();
    // The new height moves R's bottom edge to 100 + 60 = 160, and M takes the new width of 80.
    EXPECT_EQ(Moved(), juce::Rectangle<int>(100, 160, 80, 20));
}

// With "adapt_visibility" (the default) the moved component takes the visibility last requested
// for the reference at the same notification; without it a hidden component stays where it is.
TEST_F(PositionnerTest, FollowsTheReferencesVisibility)
{
    ASSERT_TRUE(Build(kComponents, Positioner("comp='M' reference_comp='R' direction='right'")))
        << mBuilder->GetLastError();
    PlaceBoth();
    Component("R")->setVisible(false);
    EXPECT_FALSE(Component("M")->isVisible());
    Component("R")->setVisible(true);
    EXPECT_TRUE(Component("M")->isVisible());
    // M stands at R's right edge, 100 + 50, and keeps its own y because "adapt_size" is off.
    EXPECT_EQ(Moved(), juce::Rectangle<int>(150, 10, 40, 20));

    NewBuilder();
    ASSERT_TRUE(Build(kComponents, Positioner("comp='M' reference_comp='R' direction='right' adapt_visibility='0'")))
        << mBuilder->GetLastError();
    PlaceBoth();
    // PlaceBoth has already moved M to the right of R; this puts it back so that a placement while
    // it is hidden would show.
    Component("M")->setBounds(10, 10, 40, 20);
    Component("M")->setVisible(false);
    // Would move M to x = 170 if it were visible.
    Component("R")->setTopLeftPosition(120, 100);
    Component("R")->setVisible(false);
    EXPECT_EQ(Moved(), juce::Rectangle<int>(10, 10, 40, 20));
    Component("M")->setVisible(true);
    Reposition();
    // R is still hidden here, so M's visibility doesn't follow it, and the slot places M beside a
    // hidden reference.
    EXPECT_TRUE(Component("M")->isVisible());
    EXPECT_EQ(Moved(), juce::Rectangle<int>(170, 10, 40, 20));
}

// "replacelast": the last item's rectangle (relative to the panel) and to the front; an empty
// panel gives the empty rectangle at 0, 0.
TEST_F(PositionnerTest, ReplacesThePanelsLastItem)
{
    ASSERT_TRUE(Build(kComponents, Positioner("comp='M' reference_comp='Five' direction='replacelast' offset='3' "
                                              "adapt_size='1'")))
        << mBuilder->GetLastError();
    // Starts M at the back, so that the check on the child order depends on the slot.
    Component("M")->toBack();
    Reposition();
    EXPECT_EQ(Moved(), juce::Rectangle<int>(100, 0, 20, 10));
    juce::Component* parent = Component("M")->getParentComponent();
    // JUCE draws children in index order, so the last index is the front.
    EXPECT_EQ(parent->getIndexOfChildComponent(Component("M")), parent->getNumChildComponents() - 1);

    NewBuilder();
    ASSERT_TRUE(Build(kComponents, Positioner("comp='M' reference_comp='Empty' direction='replacelast'")))
        << mBuilder->GetLastError();
    // A non-empty start, so the empty rectangle below must come from the slot.
    Component("M")->setBounds(10, 10, 40, 20);
    Reposition();
    EXPECT_EQ(Moved(), juce::Rectangle<int>());
}

// The moved component destroyed before its reference: the positioner logs once and stops;
// the reference destroyed first: it does nothing more.
TEST_F(PositionnerTest, OutlivesEitherComponent)
{
    ASSERT_TRUE(Build(kComponents, Positioner("comp='M' reference_comp='R' direction='top'")))
        << mBuilder->GetLastError();
    DUI::SmartComponent* moved = Component("M");
    // Takes M out of the view before the delete, so that the test owns it and the view doesn't
    // keep a pointer to it.
    ASSERT_TRUE(mView->ReleaseSmartChild(moved));
    delete moved;
    testsupport::gui::ScopedGuiLog log;
    // Two moves and a slot call make three attempts to place the destroyed component, for one log
    // line in all.
    Component("R")->setTopLeftPosition(5, 5);
    Component("R")->setTopLeftPosition(6, 6);
    Reposition();
    EXPECT_EQ(log.LinesContaining("the moved component was destroyed").size(), 1u) << log.Text();

    NewBuilder();
    ASSERT_TRUE(Build(kComponents, Positioner("comp='M' reference_comp='R' direction='top'")))
        << mBuilder->GetLastError();
    DUI::SmartComponent* reference = Component("R");
    ASSERT_TRUE(mView->ReleaseSmartChild(reference));
    delete reference;
    Component("M")->setBounds(10, 10, 40, 20);
    // The slot can still be called without a reference, and leaves M where it was put.
    Reposition();
    EXPECT_EQ(Moved(), juce::Rectangle<int>(10, 10, 40, 20));
}

} // namespace

} // namespace Positionner_test
} // namespace
