/*
 * Tests a row of vertical sliders that the mouse draws across like a curve: the pointer's x picks
 * the nearest slider and its y sets the value, from 1 at the top to 0 at the bottom. DrawerFixture
 * creates the drawer without its sliders, so a test can send events or change the size before
 * Build makes them. Mouse input is checked by the writes in the parameter table, and
 * SetValueFromOutside moves the sliders the other way. Each gesture must close the edits it
 * opened, which ExpectEditsBalanced checks.
 */
#include "jucecorvanelib/src/widgets/general/QuimboWaveDrawer.h"

#include "jucecorvanelib/tests/widgets/EditGestureCheck.h"
#include "ParameterWidgetFixture.h"
#include "basictools/CException.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
namespace QuimboWaveDrawer_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using Corvane::CException;
using testsupport::gui::MakeDragEvent;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::PixelAt;
using testsupport::gui::RenderComponent;
using testsupport::gui::WriteImageFile;
using testsupport::gui::XmlSnippet;

// Sliders 10 wide, 20 high, in a 450 x 100 row built at its size.
struct DrawerFixture : widgettest::ParameterWidgetFixture
{
    DrawerFixture(const std::string& inAttributes, const std::string& inChildren, int inSliders = 9)
    {
        // Must run before Create, and inSliders must be at least 3, because the image attribute
        // below names bars/3.png.
        for (int slider = 1; slider <= inSliders; ++slider)
            WriteImageFile(folder / ("bars/" + std::to_string(slider) + ".png"), 10, 20, juce::Colours::green);
        XmlSnippet snippet("<quimbo-wavedrawer image=\"bars/3.png\" " + inAttributes + ">" + inChildren +
                           "</quimbo-wavedrawer>");
        drawer.reset(QuimboWaveDrawer::Create(snippet.Root(), "wave", shared.mShared));
        drawer->setSize(450, 100);
    }
    void Build()
    {
        drawer->UpdateAfterChildrenLoading();
        // Called by hand because the size was set before the sliders existed, and JUCE calls
        // resized only when the size changes.
        drawer->resized();
    }
    std::unique_ptr<QuimboWaveDrawer> drawer;
};

std::string Params(int inCount)
{
    std::string children;
    // The ids start at 1 and the fixture has nine parameters, so inCount can go up to 9. Slider
    // index 4 therefore writes parameter 5.
    for (int id = 1; id <= inCount; ++id)
        children += "<multiple_params param=\"" + std::to_string(id) + "\"/>";
    return children;
}

TEST(QuimboWaveDrawer, BuildsAndPlacesTheSliders)
{
    DrawerFixture fixture("param=\"1\" nb-sliders=\"9\"", "");
    EXPECT_TRUE(fixture.drawer->IsInert()) << "one id for nine sliders";
    fixture.Build();
    // Nine steps of 49 make 441, which is 98 percent of the 450 width.
    const int expected[] = {0, 49, 98, 147, 196, 245, 294, 343, 392};
    for (int index = 0; index < 9; ++index)
    {
        EXPECT_EQ(fixture.drawer->GetBaseX(index), expected[index]);
        ASSERT_NE(fixture.drawer->GetSlider(index), nullptr);
        EXPECT_EQ(fixture.drawer->GetSlider(index)->getName().toStdString(), "waveSlider" + std::to_string(index + 1));
        EXPECT_EQ(fixture.drawer->GetSlider(index)->getY(), 40) << "inert: half height";
    }
    fixture.drawer->mouseDown(MakeMouseEvent(*fixture.drawer, {10.0f, 10.0f}));
    EXPECT_TRUE(fixture.shared.mTable.GetWrites().empty()) << "inert: the mouse writes nothing";

    // A count that isn't a number gives a drawer without sliders, while a negative one throws
    // while the fixture is still being constructed.
    DrawerFixture none("param=\"1\" nb-sliders=\"abc\"", "");
    none.Build();
    EXPECT_EQ(none.drawer->getNumChildComponents(), 0);

    EXPECT_THROW(DrawerFixture("param=\"1\" nb-sliders=\"-2\"", ""), CException);
}

TEST(QuimboWaveDrawer, PositionsFollowValuesAndScale)
{
    DrawerFixture fixture("nb-sliders=\"3\"", Params(3), 3);
    fixture.shared.mTable.SetValueFromOutside(2, 0.7f); // before the sliders exist: ignored
    fixture.drawer->setSize(300, 100);
    fixture.Build();
    fixture.shared.mTable.SetValueFromOutside(2, 1.0f);
    fixture.shared.mTable.SetValueFromOutside(3, 0.0f);
    // The slider is 20 high in a 100 high row, so it can travel 80: value 1 puts it at y 0, value
    // 0 at y 80, and 0.5 at y 40.
    EXPECT_EQ(fixture.drawer->GetSlider(1)->getPosition(), juce::Point<int>(98, 0));
    EXPECT_EQ(fixture.drawer->GetSlider(2)->getPosition(), juce::Point<int>(198, 80)) << "x = trunc(1.015 x 196)";
    fixture.drawer->setSize(600, 200);
    EXPECT_EQ(fixture.drawer->GetSlider(2)->getPosition(), juce::Point<int>(198, 80)) << "unscaled units";
    // Resizing to twice the built size changes the transform and not the position: 198, 80, 10 and
    // 20 all double.
    EXPECT_EQ(fixture.drawer->GetSlider(2)->getBoundsInParent(), juce::Rectangle<int>(396, 160, 20, 40));
}

TEST(QuimboWaveDrawer, BuiltWithoutWidthIsDrawnUnscaled)
{
    DrawerFixture fixture("nb-sliders=\"3\"", Params(3), 3);
    // A width of 0 at build time leaves nothing to scale from, so all sliders stay at x 0 and
    // later sizes add no transform.
    fixture.drawer->setSize(0, 100);
    fixture.Build();
    fixture.drawer->setSize(300, 100);
    for (int index = 0; index < 3; ++index)
    {
        EXPECT_EQ(fixture.drawer->GetBaseX(index), 0);
        EXPECT_TRUE(fixture.drawer->GetSlider(index)->getTransform().isIdentity());
    }
    fixture.drawer->mouseDown(MakeMouseEvent(*fixture.drawer, {100.0f, 25.0f}));
    fixture.drawer->mouseUp(MakeMouseEvent(*fixture.drawer, {100.0f, 25.0f}));
    // All three sliders lie at x 0, so the press at x 100 goes to the first. At y 25 of 100 the
    // value is 0.75.
    EXPECT_FLOAT_EQ(fixture.LastWrite(1), 0.75f);
    widgettest::ExpectEditsBalanced(fixture.shared.mTable);
}

TEST(QuimboWaveDrawer, SweepsAndCommandLock)
{
    DrawerFixture fixture("nb-sliders=\"9\"", Params(9));
    fixture.drawer->mouseDown(MakeMouseEvent(*fixture.drawer, {10.0f, 10.0f}));
    EXPECT_TRUE(fixture.shared.mTable.GetWrites().empty()) << "before its sliders exist";
    fixture.Build();

    QuimboWaveDrawer& drawer = *fixture.drawer;
    drawer.mouseDown(MakeMouseEvent(drawer, {0.0f, 0.0f}));
    EXPECT_EQ(fixture.LastWrite(1), 1.0f);
    // x 100 is nearest to the slider at 98, index 2, so parameter 3 is written. y 150 lies below
    // the row and is held at 0.
    drawer.mouseDrag(MakeDragEvent(drawer, {0.0f, 0.0f}, {100.0f, 150.0f}));
    EXPECT_EQ(fixture.LastWrite(3), 0.0f) << "the nearest slider at the pointer, below the bottom 0";
    drawer.mouseUp(MakeMouseEvent(drawer, {100.0f, 150.0f}));
    widgettest::ExpectEditsBalanced(fixture.shared.mTable);

    fixture.shared.mTable.ClearRecords();
    const juce::ModifierKeys command = juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::commandModifier;
    // x 200 is nearest to 196, index 4, so command locks the gesture to parameter 5. The drag to x
    // 400 would otherwise reach parameter 9 at 392, but only its height counts: y 20 gives 0.8.
    drawer.mouseDown(MakeMouseEvent(drawer, {200.0f, 50.0f}, command));
    drawer.mouseDrag(MakeDragEvent(drawer, {200.0f, 50.0f}, {400.0f, 20.0f}, command));
    EXPECT_FLOAT_EQ(fixture.LastWrite(5), 0.8f) << "the locked slider";
    EXPECT_TRUE(fixture.shared.mTable.GetWritesOf(9).empty());
    drawer.mouseDrag(MakeDragEvent(drawer, {200.0f, 50.0f}, {400.0f, 20.0f}));
    EXPECT_FLOAT_EQ(fixture.LastWrite(9), 0.8f) << "without command the lock ends";
    drawer.mouseUp(MakeMouseEvent(drawer, {400.0f, 20.0f}));

    drawer.mouseDoubleClick(MakeMouseEvent(drawer, {0.0f, 50.0f}));
    EXPECT_EQ(fixture.LastWrite(1), 0.25f);
    // Nothing has written parameter 2 since the records were cleared, so a plain double click
    // resets only the slider under the pointer. With shift it resets all of them.
    EXPECT_TRUE(fixture.shared.mTable.GetWritesOf(2).empty());
    drawer.mouseDoubleClick(MakeMouseEvent(drawer, {0.0f, 50.0f},
                                           juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier));
    EXPECT_EQ(fixture.LastWrite(2), 0.25f);
    EXPECT_EQ(fixture.LastWrite(9), 0.25f);
    drawer.mouseUp(MakeMouseEvent(drawer, {0.0f, 50.0f}));
    widgettest::ExpectEditsBalanced(fixture.shared.mTable);
}

// JUCE's order: press, release, press, release, then the double click.
TEST(QuimboWaveDrawer, ADoubleClickInJucesOrderLeavesNoGestureOpen)
{
    const juce::ModifierKeys shift = juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier;
    struct SCase
    {
        const char* mName;
        juce::ModifierKeys mMods;
        std::uint32_t mReset; // a parameter the double click sets back to its default
    };
    // The shift case looks at parameter 9 because its slider is far from the pointer at x 0, so
    // only a reset of all sliders can write its default.
    for (const SCase& c : {SCase{"one slider", juce::ModifierKeys::leftButtonModifier, 1}, SCase{"shift: all", shift, 9}})
    {
        SCOPED_TRACE(c.mName);
        DrawerFixture fixture("nb-sliders=\"9\"", Params(9));
        fixture.Build();
        QuimboWaveDrawer& drawer = *fixture.drawer;
        for (int click = 1; click <= 2; ++click)
        {
            drawer.mouseDown(MakeMouseEvent(drawer, {0.0f, 50.0f}, c.mMods, click));
            drawer.mouseUp(MakeMouseEvent(drawer, {0.0f, 50.0f}, juce::ModifierKeys(), click));
        }
        // No release follows, so the double click has to close by itself whatever edits it opens.
        drawer.mouseDoubleClick(MakeMouseEvent(drawer, {0.0f, 50.0f}, c.mMods, 2));
        EXPECT_EQ(fixture.LastWrite(c.mReset), 0.25f);
        widgettest::ExpectEditsBalanced(fixture.shared.mTable);
    }
}

} // namespace

} // namespace QuimboWaveDrawer_test
} // namespace
