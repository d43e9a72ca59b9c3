#include "jucecorvanelib/src/widgets/controls/CorvaneXYController.h"

#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace {
namespace CorvaneXYController_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using testsupport::gui::MakeDragEvent;
using testsupport::gui::MakeMouseEvent;

// Drags the dot by inBy as JUCE would: the press, then the drag with the dot where it now is.
void DragDot(CorvaneDot& ioDot, juce::Point<float> inBy, juce::ModifierKeys inMods)
{
    const juce::Point<float> grip(5.0f, 5.0f);
    ioDot.mouseDown(MakeMouseEvent(ioDot, grip, inMods));
    ioDot.mouseDrag(MakeDragEvent(ioDot, grip, grip + inBy, inMods));
}

TEST(CorvaneXYController, DotsAreCentredWhereAddedAndStayFivePixelsInside)
{
    struct SCase
    {
        juce::Point<float> mBy;
        juce::ModifierKeys mMods;
        juce::Point<int> mPlace;
    };
    const SCase cases[] = {
        {{20, 10}, juce::ModifierKeys::leftButtonModifier, {65, 45}},
        {{-500, -500}, juce::ModifierKeys::leftButtonModifier, {-5, -5}},
        {{500, 500}, juce::ModifierKeys::leftButtonModifier, {195, 145}},
        {{20, 10}, juce::ModifierKeys::rightButtonModifier, {45, 35}},
    };
    for (const SCase& c : cases)
    {
        CorvaneXYController controller;
        controller.setBounds(0, 0, 200, 150);
        auto* dot = new CorvaneDot();
        controller.AddDot(dot, 50, 40);
        EXPECT_EQ(dot->getBounds(), juce::Rectangle<int>(45, 35, 10, 10));
        EXPECT_EQ(dot->getParentComponent(), &controller);
        EXPECT_TRUE(dot->isVisible());
        DragDot(*dot, c.mBy, c.mMods);
        EXPECT_EQ(dot->getPosition(), c.mPlace) << c.mBy.toString();
    }
}

TEST(CorvaneXYController, PaintsItsPanelAndItsDots)
{
    CorvaneXYController controller;
    controller.setBounds(0, 0, 40, 40);
    controller.setVisible(true);
    controller.AddDot(new CorvaneDot(), 20, 20);
    const juce::Image image = testsupport::gui::RenderComponent(controller);
    EXPECT_EQ(testsupport::gui::PixelAt(image, 2, 2), juce::Colour(0xFF008B8B));
    EXPECT_EQ(testsupport::gui::PixelAt(image, 20, 20), juce::Colour(0xFFFFC0CB));
}

TEST(CorvaneXYController, OwnsItsDots)
{
    auto controller = std::make_unique<CorvaneXYController>();
    juce::Component::SafePointer<CorvaneDot> first = new CorvaneDot();
    juce::Component::SafePointer<CorvaneDot> second = new CorvaneDot();
    controller->AddDot(first, 10, 10);
    controller->AddDot(second, 30, 30);
    EXPECT_EQ(controller->GetDots().size(), 2u);
    controller.reset();
    EXPECT_EQ(first.getComponent(), nullptr);
    EXPECT_EQ(second.getComponent(), nullptr);
}

} // namespace

} // namespace CorvaneXYController_test
} // namespace
