/*
 * Checks a two-parameter pad: drags kept inside a circle, drawing, following its parameters,
 * resets and resizing. Pad registers the widgets, fills the parameter table, builds a vocalfilter
 * element with a child button, and clears the records so that a test sees just the writes it
 * causes. Tests work from both ends: DragTo sends mouse events and the table is read, or the table
 * is changed and the dot or the drawing is read. Both values run from 0 to 1, with y growing
 * upwards.
 */
#include "jucecorvanelib/src/widgets/controls/VocalFilterComponentXY.h"

#include "jucecorvanelib/src/widgets/controls/ControlRegistration.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
namespace VocalFilterComponentXY_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::InMemoryParameterTable;
using testsupport::gui::BuiltView;
using testsupport::gui::FillRecordingContext;
using testsupport::gui::MakeDragEvent;
using testsupport::gui::MakeMouseEvent;

constexpr std::uint32_t kX = 1;
constexpr std::uint32_t kY = 2;
constexpr std::uint32_t kChild = 3;

// A pad built with a parameter-bound child (a button on parameter 3) at (50, 40).
struct Pad
{
    explicit Pad(int inWidth = 200, int inHeight = 200, int inParams = 2)
    {
        RegisterGeneralWidgets();
        RegisterControlsAndCables();
        view.View().setVisible(true); // a pad follows its parameters only while shown
        // All three parameters exist even when inParams binds fewer, so a build that fails with
        // one fails on the pad's own count and not on an unknown id. The start value 0.5 differs
        // from the defaults, which makes a reset visible.
        for (std::uint32_t id : {kX, kY, kChild})
        {
            InMemoryParameterTable::SParameter parameter;
            parameter.mId = id;
            parameter.mValue = 0.5f;
            parameter.mDefaultValue = id == kChild ? 0.0f : 0.25f;
            if (id == kChild)
                parameter.mItems = {"off", "on"};
            Table().AddParameter(parameter);
        }
        std::string params;
        for (int p = 1; p <= inParams; ++p)
            params += "<multiple_params param='" + std::to_string(p) + "'/>";
        built = view.Build("<vocalfilter title='Pad' x='0' y='0' w='" + std::to_string(inWidth) + "' h='" +
                           std::to_string(inHeight) + "' fg-color='FF0000FF'>" + params +
                           "<buttoncontrolled title='Child' param='3' x='50' y='40' w='10' h='10'/></vocalfilter>");
        pad = view.Get<VocalFilterComponentXY>("Pad");
        Table().ClearRecords();
    }

    InMemoryParameterTable& Table() { return view.Builder().GetParameterTable(); }
    float Value(std::uint32_t inId) { return Table().FindParameter(inId)->mValue; }
    void DragTo(juce::Point<float> inTo)
    {
        // The press has to come first, as a drag without one writes nothing. Its place does not
        // shift the result: a drag to (150, 50) gives x = 150 / 200 = 0.75 although the press was
        // at (10, 10).
        pad->mouseDown(MakeMouseEvent(*pad, {10, 10}));
        pad->mouseDrag(MakeDragEvent(*pad, {10, 10}, inTo));
        pad->mouseUp(MakeMouseEvent(*pad, inTo));
    }
    std::vector<FillRecordingContext::SFill> Fills()
    {
        juce::Image image(juce::Image::ARGB, 500, 500, true, juce::SoftwareImageType());
        FillRecordingContext context(image);
        juce::Graphics graphics(context);
        pad->Draw(graphics);
        return context.mFills;
    }

    BuiltView view{500, 500};
    bool built = false;
    VocalFilterComponentXY* pad = nullptr;
};

TEST(VocalFilterComponentXY, DragsStayInTheCircleAndWriteBothValuesInOneGesture)
{
    struct SCase
    {
        int mWidth, mHeight;
        juce::Point<float> mTo;
        float mX, mY;
    };
    // The circle sits about the pad's centre. In the last case the pointer is 100 away from (100,
    // 50), so it is pulled in to x = 100 + 70.71, and 170.71 / 200 = 0.853553. In the second, 50
    // down from the top of 200 gives y = 1 - 0.25 = 0.75.
    const SCase cases[] = {
        {200, 200, {250, 100}, 1.0f, 0.5f},      // pulled back onto the circle
        {200, 200, {150, 50}, 0.75f, 0.75f},     // inside: as it is
        {200, 100, {200, 50}, 0.853553f, 0.5f},  // r = sqrt(5000) ~ 70.7 although the pad is 200 wide
    };
    for (const SCase& c : cases)
    {
        Pad p(c.mWidth, c.mHeight);
        ASSERT_TRUE(p.built) << p.view.Error();
        p.DragTo(c.mTo);
        EXPECT_NEAR(p.Value(kX), c.mX, 1e-5f) << c.mTo.toString();
        EXPECT_NEAR(p.Value(kY), c.mY, 1e-5f) << c.mTo.toString();
        std::string gesture;
        for (const auto& edit : p.Table().GetEdits())
            gesture += std::to_string(edit.mId) + (edit.mBegin ? "[" : "]");
        // Both gestures are open before either closes, so the two values change as one edit.
        EXPECT_EQ(gesture, "1[2[1]2]");
        for (const auto& write : p.Table().GetWrites())
            EXPECT_FALSE(write.mNotify);
    }
}

TEST(VocalFilterComponentXY, ADragWithoutAPressOrAnExtentWritesNothing)
{
    Pad p;
    ASSERT_TRUE(p.built) << p.view.Error();
    p.pad->mouseDrag(MakeDragEvent(*p.pad, {10, 10}, {50, 50}));
    EXPECT_TRUE(p.Table().GetWrites().empty());
    p.pad->setSize(0, 200);
    // With a width of 0, x has no range to divide by, and y is not written either, though the
    // height is still 200.
    p.DragTo({50, 50});
    EXPECT_TRUE(p.Table().GetWrites().empty());
}

TEST(VocalFilterComponentXY, DrawsTheCircleThroughTheDotScaledWithTheBuiltHeight)
{
    Pad p;
    ASSERT_TRUE(p.built) << p.view.Error();
    p.Table().SetValueFromOutside(kX, 1.0f);
    p.Table().SetValueFromOutside(kY, 0.5f);
    auto fills = p.Fills();
    ASSERT_GE(fills.size(), 3u);
    // The dot: 24 wide at (W - 24) * x + 12; the circle through it about (100, 100).
    const auto dot = fills.back();
    EXPECT_EQ(dot.mColour, juce::Colour(0xFF0000FFu).withAlpha(0.8f));
    // At x = 1 the dot's centre is 176 + 12 = 188, so its left edge is 176; at y = 0.5 the centre
    // is 100 and the top 88.
    EXPECT_EQ(dot.mBounds, juce::Rectangle<float>(176, 88, 24, 24));
    const auto disc = fills[fills.size() - 2];
    EXPECT_EQ(disc.mColour, juce::Colour(0xFF0000FFu).withAlpha(0.2f));
    // The radius is the distance from (100, 100) to the dot's centre (188, 100), which is 88, so
    // the disc spans 12 to 188.
    EXPECT_EQ(disc.mBounds, juce::Rectangle<float>(12, 12, 176, 176));

    p.pad->setSize(200, 400); // the height doubled: a dot 48 wide
    EXPECT_EQ(p.Fills().back().mBounds.getWidth(), 48.0f);
}

TEST(VocalFilterComponentXY, TheForegroundColourDrawsTheCircleAndDotOnly)
{
    Pad p;
    ASSERT_TRUE(p.built) << p.view.Error();
    const auto render = [&](float inX, float inY) {
        p.Table().SetValueFromOutside(kX, inX);
        p.Table().SetValueFromOutside(kY, inY);
        juce::Image image(juce::Image::ARGB, 200, 200, true, juce::SoftwareImageType());
        juce::Graphics graphics(image);
        p.pad->Draw(graphics);
        return image;
    };
    // The dot at (30, 170), then at (100, 30) with a circle that no longer reaches (30, 170).
    const juce::Image low = render(0.1f, 0.1f);
    EXPECT_EQ(low.getPixelAt(2, 2).getAlpha(), 0) << "outside the circle the pad shows through";
    // The dot's alpha of 0.8 is 204 of 255, just over this limit; the faint disc alone, at 0.2,
    // would give about 51.
    EXPECT_GE(low.getPixelAt(30, 170).getAlpha(), 200) << "the dot";
    EXPECT_GT(low.getPixelAt(30, 170).getBlue(), low.getPixelAt(30, 170).getRed());
    const juce::Image high = render(0.5f, 0.9f);
    EXPECT_EQ(high.getPixelAt(30, 170).getAlpha(), 0) << "the dot moved";
    EXPECT_GE(high.getPixelAt(100, 30).getAlpha(), 200);
}

TEST(VocalFilterComponentXY, AHiddenPadIgnoresChangesAndCatchesUpWhenShown)
{
    Pad p;
    ASSERT_TRUE(p.built) << p.view.Error();
    p.pad->setVisible(false);
    p.Table().SetValueFromOutside(kX, 0.9f);
    EXPECT_FLOAT_EQ(p.pad->GetDot().x, 0.5f);
    p.pad->setVisible(true);
    EXPECT_FLOAT_EQ(p.pad->GetDot().x, 0.9f);
}

TEST(VocalFilterComponentXY, ResetsReachTheChildrenAndResizesKeepTheirPlaces)
{
    Pad p;
    ASSERT_TRUE(p.built) << p.view.Error();
    p.Table().FindParameter(kChild)->mValue = 1.0f;
    p.pad->ResetAllAndSet(true);
    EXPECT_FLOAT_EQ(p.Value(kX), 0.25f);
    EXPECT_FLOAT_EQ(p.Value(kChild), 0.0f);

    auto* child = p.view.View().FindChild("Child", true);
    p.pad->setSize(400, 100);
    // Positions scale with each side: 50 * 400 / 200 = 100 and 40 * 100 / 200 = 20.
    EXPECT_EQ(child->getPosition(), juce::Point<int>(100, 20));
    EXPECT_EQ(child->getWidth(), 10); // the size stays
}

TEST(VocalFilterComponentXY, NeedsTwoParameters)
{
    Pad p(200, 200, 1);
    EXPECT_FALSE(p.built);
    EXPECT_NE(p.view.Error().find("two parameters"), std::string::npos) << p.view.Error();
}

} // namespace

} // namespace VocalFilterComponentXY_test
} // namespace
