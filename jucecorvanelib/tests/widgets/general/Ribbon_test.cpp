/*
 * Checks a strip that bends a parameter away from its middle value while it is dragged and lets it
 * spring back on release. The fixture writes a marker image, builds the ribbon on parameter 1 and
 * sends it mouse events; the tests read the values written to the parameter table and the pixels
 * drawn. The marker shows for a while after a change, placed relative to the last press, until the
 * timer callback clears both.
 */
#include "jucecorvanelib/src/widgets/general/Ribbon.h"

#include "jucecorvanelib/tests/widgets/EditGestureCheck.h"
#include "ParameterWidgetFixture.h"
#include "basictools/CException.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
namespace Ribbon_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using Corvane::CException;
using testsupport::gui::MakeDragEvent;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::PixelAt;
using testsupport::gui::RenderComponent;
using testsupport::gui::WriteImageFile;
using testsupport::gui::XmlSnippet;

// A 220 wide ribbon with a 20 wide marker: 200 pixels of travel.
struct RibbonFixture : widgettest::ParameterWidgetFixture
{
    RibbonFixture(int inImageWidth = 20)
    {
        // The image must exist before Create runs, which throws when it cannot find it.
        WriteImageFile(folder / "marker.png", inImageWidth, 10, juce::Colours::red);
        XmlSnippet snippet("<ribbon param=\"1\" image=\"marker.png\"/>");
        ribbon.reset(Ribbon::Create(snippet.Root(), "ribbon", shared.mShared));
        ribbon->setSize(220, 10);
    }
    void Stroke(float inFrom, float inTo)
    {
        ribbon->mouseDown(MakeMouseEvent(*ribbon, {inFrom, 5.0f}));
        ribbon->mouseDrag(MakeDragEvent(*ribbon, {inFrom, 5.0f}, {inTo, 5.0f}));
    }
    // As a member of the derived struct it is destroyed before the shared state held by the base.
    std::unique_ptr<Ribbon> ribbon;
};

TEST(Ribbon, DragsRelativeToThePressAndSpringsBack)
{
    struct Case
    {
        float mFrom;
        float mTo;
        float mValue;
    };
    // The value is 0.5 + (to - from) / 400, twice the travel, with the target held within 0..200.
    // So 100 to 200 gives 0.75, and a target of 500 gives the same; reaching 1.0 or 0.0 takes a
    // press at the very end.
    const Case cases[] = {{100.0f, 200.0f, 0.75f}, {100.0f, 500.0f, 0.75f}, {100.0f, -50.0f, 0.25f},
                          {0.0f, 200.0f, 1.0f},    {200.0f, 0.0f, 0.0f},     {50.0f, 50.0f, 0.5f}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::to_string(test.mFrom) + " -> " + std::to_string(test.mTo));
        RibbonFixture fixture;
        fixture.Stroke(test.mFrom, test.mTo);
        EXPECT_FLOAT_EQ(fixture.LastWrite(1), test.mValue);
        fixture.ribbon->mouseUp(MakeMouseEvent(*fixture.ribbon, {test.mTo, 5.0f}));
        EXPECT_EQ(fixture.LastWrite(1), 0.5f);
        widgettest::ExpectEditsBalanced(fixture.shared.mTable);
    }
}

TEST(Ribbon, MarkerForOneSecondAfterAChange)
{
    RibbonFixture fixture;
    EXPECT_EQ(PixelAt(RenderComponent(*fixture.ribbon), 110, 5).getAlpha(), 0) << "idle: nothing drawn";
    fixture.Stroke(40.0f, 40.0f);
    fixture.ribbon->mouseUp(MakeMouseEvent(*fixture.ribbon, {40.0f, 5.0f}));
    EXPECT_TRUE(fixture.ribbon->IsActive());
    EXPECT_TRUE(fixture.ribbon->isTimerRunning());
    const juce::Image shown = RenderComponent(*fixture.ribbon);
    EXPECT_EQ(PixelAt(shown, 45, 5), juce::Colours::red) << "at the press point after the spring-back";
    EXPECT_EQ(PixelAt(shown, 110, 5).getAlpha(), 0);

    // Called directly in place of waiting for the timer.
    fixture.ribbon->timerCallback();
    EXPECT_FALSE(fixture.ribbon->IsActive());
    EXPECT_EQ(PixelAt(RenderComponent(*fixture.ribbon), 45, 5).getAlpha(), 0);
    // The press point is forgotten: a host value shows relative to the middle.
    fixture.shared.mTable.SetValueFromOutside(1, 0.75f);
    // The middle position 100 plus (0.75 - 0.5) * 400 gives 200, so the marker covers 200 to 220.
    // Counted from the old press at 40 it would start at 140.
    EXPECT_EQ(PixelAt(RenderComponent(*fixture.ribbon), 205, 5), juce::Colours::red);
}

TEST(Ribbon, MarkerAsWideAsTheStrip)
{
    RibbonFixture fixture(220);
    fixture.Stroke(10.0f, 100.0f);
    EXPECT_TRUE(fixture.shared.mTable.GetWritesOf(1).empty()) << "no travel: drags write nothing";
    // The release writes the middle value even though the drag before it wrote nothing.
    fixture.ribbon->mouseUp(MakeMouseEvent(*fixture.ribbon, {100.0f, 5.0f}));
    EXPECT_EQ(fixture.LastWrite(1), 0.5f);
    widgettest::ExpectEditsBalanced(fixture.shared.mTable);

    XmlSnippet missing("<ribbon param=\"1\" image=\"none.png\"/>");
    EXPECT_THROW(std::unique_ptr<Ribbon>(Ribbon::Create(missing.Root(), "r", fixture.shared.mShared)), CException);
}

} // namespace

} // namespace Ribbon_test
} // namespace
