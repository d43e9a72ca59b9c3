/*
 * Tests the stacking of components in a container and the two animated variants built on it. Most
 * tests write a description with one container named box to a temporary folder, build it, then
 * resize or hide a component and compare the resulting bounds. Influence runs both ways: a resized
 * container shares its length among the items, and a changed item moves the others and alters the
 * container's length unless that is kept. Some tests fill in the layout's attributes themselves,
 * without a builder. The animated ones replace the clock and call timerCallback by hand, so
 * positions are exact for a given time.
 */
#include "jucecorvanelib/src/builder/Layout.h"

#include "jucecorvanelib/src/builder/AnimatedLayout.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/builder/BasicUIBuilder.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {
namespace Layout_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using ::testing::HasSubstr;

// A container "box" 100 wide under a 400 x 600 view, with the given children and layout.
class LayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::gui::ResetFrameworkState();
        Corvane::Resources::getInstance()->AddNewResourcesPath(mDir.Path());
    }

    void TearDown() override
    {
        // The builder holds a raw pointer to the view, so it has to go before the view does.
        mBuilder.reset();
        mView.reset();
    }

    // Puts the children into box and the layout into the actions. The constant ONE is there for
    // tests that give an attribute as an expression. inSlot and inSlotView matter only to the test
    // of ignore-if-hosted; the defaults build a plain view.
    bool Build(const std::string& inChildren, const std::string& inLayout, int inSlot = 0, bool inSlotView = false)
    {
        mBuilder.reset();
        mView = std::make_unique<SmartComponent>("View");
        mView->setSize(400, 600);
        mBuilder = std::make_unique<BasicUIBuilder>(mView.get(), inSlot);
        mBuilder->SetIsSlotView(inSlotView);
        const std::string path = mDir / "gui/Main_gui.xml";
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary)
            << "<rootnode><constants><string name='N' value=''/><double name='ONE' value='1'/></constants>"
               "<components x='0' y='0' w='400' h='600'><label title='box' x='0' y='0' w='100' h='400'>"
            << inChildren << "</label></components><actions>" << inLayout << "</actions></rootnode>";
        return mBuilder->BuildUI(path, "", false);
    }

    SmartComponent* Get(const std::string& inTitle) const { return mBuilder->GetComponent(inTitle); }
    // Returns null when no listener has the title or when it is not a Layout.
    Layout* GetLayout(const std::string& inTitle = "l") const
    {
        return dynamic_cast<Layout*>(mBuilder->GetListener(inTitle));
    }
    // Gives the bounds as text in the order x, y, width, height, relative to the parent.
    std::string Bounds(const std::string& inTitle) const { return Get(inTitle)->getBounds().toString().toStdString(); }
    const std::string& Error() const { return mBuilder->GetLastError(); }

    testsupport::TempDir mDir;
    std::unique_ptr<SmartComponent> mView;
    std::unique_ptr<BasicUIBuilder> mBuilder;
};

// The heights stand in the ratio 1 : 1 : 2 and add up to 400, the height of box. The items all
// start at y 0, so any other position in a check comes from the layout.
constexpr const char* kThree = "<label title='a' x='0' y='0' w='100' h='100'/>"
                               "<label title='b' x='0' y='0' w='100' h='100'/>"
                               "<label title='c' x='0' y='0' w='100' h='200'/>";
constexpr const char* kThreeItems = "<layout title='l' component='box'><smartcomponent title='a'/>"
                                    "<smartcomponent title='b'/><smartcomponent title='c'/></layout>";

TEST_F(LayoutTest, StacksItemsAndSharesAResizedContainer)
{
    ASSERT_TRUE(Build(kThree, kThreeItems)) << Error();
    EXPECT_EQ(Bounds("a"), "0 0 100 100");
    EXPECT_EQ(Bounds("b"), "0 100 100 100");
    EXPECT_EQ(Bounds("c"), "0 200 100 200");
    EXPECT_EQ(Bounds("box"), "0 0 100 400");

    Get("box")->setSize(100, 300);
    // 300 is shared in the ratio of the lengths: 300 * 100 / 400 = 75 for a and b, and 150 for c.
    EXPECT_EQ(Bounds("a"), "0 0 100 75");
    EXPECT_EQ(Bounds("b"), "0 75 100 75");
    EXPECT_EQ(Bounds("c"), "0 150 100 150");
    EXPECT_EQ(Bounds("box"), "0 0 100 300");
    // Wider: the items fill the cross axis.
    Get("box")->setSize(120, 300);
    EXPECT_EQ(Bounds("c"), "0 150 120 150");
}

TEST_F(LayoutTest, EqualSharesCarryTheirRoundingAndTheContainerKeepsItsLength)
{
    ASSERT_TRUE(Build("<label title='a' x='0' y='0' w='100' h='50'/><label title='b' x='0' y='0' w='100' h='50'/>"
                      "<label title='c' x='0' y='0' w='100' h='50'/>",
                      kThreeItems))
        << Error();
    // The container was built 400 high and took the sum of its items, 3 * 50 = 150.
    EXPECT_EQ(Bounds("box"), "0 0 100 150");
    Get("box")->setSize(100, 100);
    EXPECT_EQ(Bounds("a"), "0 0 100 33");
    // The edges are rounded, not the lengths: they fall at 33.33, 66.67 and 100, hence at 33, 67
    // and 100. That gives b the extra pixel and leaves no gap. Rounding each length by itself
    // would give 99.
    EXPECT_EQ(Bounds("b"), "0 33 100 34");
    EXPECT_EQ(Bounds("c"), "0 67 100 33");
    // 33.33 x 3 falls short of 100 by float error: the container must not shrink to 99.
    EXPECT_EQ(Bounds("box"), "0 0 100 100");
}

TEST_F(LayoutTest, HiddenItemsTakeNoRoomAndFixedItemsKeepTheirLength)
{
    ASSERT_TRUE(Build(kThree, kThreeItems)) << Error();
    // c moves up by b's 100 and the container shrinks by as much. b keeps its length while hidden,
    // so showing it again restores 400.
    Get("b")->setVisible(false);
    EXPECT_EQ(Bounds("a"), "0 0 100 100");
    EXPECT_EQ(Bounds("b"), "0 100 100 100") << "placed where it would stand";
    EXPECT_EQ(Bounds("c"), "0 100 100 200");
    EXPECT_EQ(Get("box")->getHeight(), 300);
    Get("b")->setVisible(true);
    EXPECT_EQ(Bounds("c"), "0 200 100 200");
    EXPECT_EQ(Get("box")->getHeight(), 400);

    // A fixed item and a minimum: the free item cannot go below 150.
    ASSERT_TRUE(Build(kThree, "<layout title='l' component='box'><smartcomponent title='a' fixed-length='1'/>"
                              "<smartcomponent title='b' min-length='ONE*150'/><smartcomponent title='c'/></layout>"))
        << Error();
    Get("box")->setSize(100, 250);
    EXPECT_EQ(Get("a")->getHeight(), 100);
    // a keeps 100 of the 250, which leaves 150. By ratio b would get a third of that, 50, but its
    // minimum of 150 takes precedence. The minimum is written as ONE*150, so this also shows that
    // the attribute accepts an expression.
    EXPECT_EQ(Get("b")->getHeight(), 150);
}

// An item that takes its own height whatever it is given (a filter panel sizes itself to its
// rows): a resized container does not share its length with it, and ends where the last item ends.
TEST_F(LayoutTest, AnItemSizingItselfKeepsItsHeightWhenTheContainerIsResized)
{
    // Overrides whatever height it is given with 60 and keeps the width.
    struct SelfSizing : SmartComponent
    {
        using SmartComponent::SmartComponent;
        void OnResized() override
        {
            SmartComponent::OnResized();
            // setSize calls OnResized again; the test for 60 ends that recursion on the second
            // call.
            if (getHeight() != 60)
                setSize(getWidth(), 60);
        }
    };
    // A heading, a panel, a heading, a panel, as a filter column stacks them.
    SmartComponent container("container");
    container.setSize(100, 240);
    Layout::LayoutAttribute attribute;
    attribute.container = &container;
    for (const char* name : {"a", "b", "c", "d"})
    {
        // b and d size themselves and the other two are plain, so a free item stands before each
        // panel and has to take up the change.
        const bool panel = std::string(name) == "b" || std::string(name) == "d";
        SmartComponent* child = panel ? new SelfSizing(name) : new SmartComponent(name);
        child->setSize(100, 60);
        container.AddSmartChild(child);
        Layout::LayoutItem item;
        item.component = child;
        // The layout shares space by these lengths, so they start out equal to the real heights.
        item.length = static_cast<float>(child->getHeight());
        attribute.items.push_back(item);
    }
    // Declared after the container, so it is destroyed first, while the components it refers to
    // still exist.
    Layout layout("l", attribute);
    // Covers growing, shrinking and returning to the built height on the same layout, so an error
    // left by one resize would show in the next.
    for (const int height : {300, 200, 240})
    {
        SCOPED_TRACE(height);
        container.setSize(100, height);
        // Each item must start where the previous one ends, with neither a gap nor an overlap
        // after the panels have put their height back.
        for (int k = 1; k < 4; ++k)
            EXPECT_EQ(container.GetChild(k)->getY(), container.GetChild(k - 1)->getBottom()) << k;
        EXPECT_EQ(container.GetChild(1)->getHeight(), 60);
        EXPECT_EQ(container.GetChild(3)->getHeight(), 60);
        // The container follows the items' real end, even where that differs from the height it
        // was just given.
        EXPECT_EQ(container.getHeight(), container.GetChild(3)->getBottom());
    }
}

// The component that places the container keeps the size the items gave it: resized in turn, it
// scales that size, and the items keep their shares of it, not those of the built size.
TEST_F(LayoutTest, AContainerGrownByItsItemsScalesFromItsNewSize)
{
    SmartComponent owner("owner");
    owner.setSize(200, 600);
    auto* container = new SmartComponent("container");
    container->setBounds(0, 0, 200, 200);
    container->SetResizingMode(true, false);
    owner.AddSmartChild(container);
    Layout::LayoutAttribute attribute;
    attribute.container = container;
    for (const char* name : {"a", "b"})
    {
        auto* child = new SmartComponent(name);
        child->setSize(200, 100);
        container->AddSmartChild(child);
        Layout::LayoutItem item;
        item.component = child;
        item.length = 100.0f;
        attribute.items.push_back(item);
    }
    Layout layout("l", attribute);
    // The item grows by 50 and the container follows, from 200 to 250. This is the size that the
    // owner's resize has to start from.
    container->GetChild(0)->setSize(200, 150);
    ASSERT_EQ(container->getHeight(), 250);

    owner.setSize(250, 750);
    // The owner grows by 750 / 600 = 1.25, so 250 becomes 312.5, and the items' 150 and 100 become
    // 187.5 and 125. Scaling the built 200 would give 250 instead. The tolerance of 1 leaves the
    // rounding open.
    EXPECT_NEAR(container->getHeight(), 313, 1);
    EXPECT_NEAR(container->GetChild(0)->getHeight(), 188, 1);
    EXPECT_NEAR(container->GetChild(1)->getHeight(), 125, 1);
    EXPECT_EQ(container->GetChild(1)->getY(), container->GetChild(0)->getBottom());
}

TEST_F(LayoutTest, AKeptHeightFollowsTheContainerAndItemsShareIt)
{
    ASSERT_TRUE(Build(kThree, "<layout title='l' component='box' fixed-height='1'><smartcomponent title='a'/>"
                              "<smartcomponent title='b'/><smartcomponent title='c'/></layout>"))
        << Error();
    Layout* layout = GetLayout();
    ASSERT_NE(layout, nullptr);
    // The kept height is taken from the container, which is 400 high when the layout is built.
    EXPECT_EQ(layout->GetFixedHeight(), 400);
    Get("box")->setSize(100, 200);
    // Resizing the container itself changes the kept height; only a change of an item has to leave
    // it alone.
    EXPECT_EQ(layout->GetFixedHeight(), 200);
    EXPECT_EQ(Get("box")->getHeight(), 200);
    // An item taking more: the others give back in proportion, the total stays.
    Get("a")->setSize(100, 100);
    float total = 0.0f;
    for (const Layout::LayoutItem& item : layout->GetItems())
        total += item.length;
    EXPECT_NEAR(total, 200.0f, 0.01f);
    EXPECT_NEAR(layout->GetItems()[0].length, 100.0f, 0.01f);
}

TEST_F(LayoutTest, FaultsDeletionResizeEndOutOfRangeAndOthersOfNoLength)
{
    ASSERT_TRUE(Build(kThree, kThreeItems)) << Error();
    Layout* layout = GetLayout();
    // Out of range: logged and ignored; in range resizes from that item.
    EXPECT_TRUE(layout->CallSlot<void(int)>("resize-end", 7));
    // CallSlot still returns true for an index outside the items: the slot exists and was called,
    // it just does nothing with the number.
    EXPECT_TRUE(layout->CallSlot<void(int)>("resize-end", -1));
    EXPECT_TRUE(layout->CallSlot<void(int)>("resize-end", 1));
    EXPECT_TRUE(layout->CallSlot<void()>("resizelayout"));
    EXPECT_EQ(Bounds("c"), "0 200 100 200");

    // An item goes: the layout forgets everything and listens to nothing.
    SmartComponent* box = Get("box");
    // Deletes a, b and c while the layout still refers to them.
    box->ClearChildRecords();
    EXPECT_TRUE(layout->GetItems().empty());
    EXPECT_EQ(layout->GetContainer(), nullptr);
    // The container itself lives on, so the layout must have left its listener list. The resize
    // that follows would otherwise reach a layout without items.
    for (ISmartComponentListener* listener : box->GetListeners())
        EXPECT_NE(listener, layout);
    box->setSize(50, 50);

    // Others of no length at all share a kept length's change equally (no 0/0).
    SmartComponent container("container");
    container.setSize(100, 90);
    Layout::LayoutAttribute attribute;
    attribute.container = &container;
    attribute.fixedHeight = 90;
    for (const char* name : {"x", "y", "z"})
    {
        auto* child = new SmartComponent(name);
        // x and y have no length and z fills the kept 90 alone.
        child->setSize(100, std::string(name) == "z" ? 90 : 0);
        container.AddSmartChild(child);
        Layout::LayoutItem item;
        item.component = child;
        item.length = static_cast<float>(child->getHeight());
        attribute.items.push_back(item);
    }
    Layout zeros("zeros", attribute);
    // z gives up 60. The others' lengths add up to 0, so there is no ratio to share by, and each
    // of the two gets 60 / 2 = 30.
    container.GetChild(2)->setSize(100, 30);
    const auto& items = zeros.GetItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_FLOAT_EQ(items[0].length, 30.0f);
    EXPECT_FLOAT_EQ(items[1].length, 30.0f);
    EXPECT_FLOAT_EQ(items[2].length, 30.0f);
}

TEST_F(LayoutTest, DescriptionErrors)
{
    struct SCase
    {
        const char* mLayout;
        const char* mError;
    };
    // Each row pairs a faulty layout with part of the message it must cause. The last row asks
    // only for the attribute's name, so the rest of that message is free to change.
    const SCase cases[] = {
        {"<layout title='l' component='nobox'/>", "The layout component nobox has not been found."},
        {"<layout title='l' component='box' tabbed-group='g'/>", "The layout component g has not been found."},
        {"<layout title='l' component='box'><component title='a'/></layout>", "[LAYOUT] Unknown node component"},
        {"<layout title='l' component='box'><smartcomponent/></layout>", "Attribute (title) required not defined"},
        {"<layout title='l' component='box'><smartcomponent title='zz'/></layout>",
         "The layout child component zz has not been found."},
        {"<layout title='l' component='box'><smartcomponent title='a' fixed-width='1'/></layout>",
         "Can't have items with fixed-width in a vertical layout. Prefer to use fixed-length instead of fixed-width or "
         "fixed-height."},
        {"<layout title='l' component='box' horizontal='1'><smartcomponent title='a' fixed-height='1'/></layout>",
         "Can't have items with fixed-height in an horizontal layout."},
        {"<layout title='l' component='box'><smartcomponent title='a' min-width='3'/></layout>",
         "Can't have items with min-width in a vertical layout."},
        {"<layout title='l' component='box' horizontal='1'><smartcomponent title='a' min-height='3'/></layout>",
         "Can't have items with min-height in an horizontal layout."},
        {"<layout title='l' component='box'><smartcomponent title='a' keep-ratio='1' min-length='1'/></layout>",
         "Layout item  a: can't have both \"keep-ratio\" and (\"fixed-length\" or \"min-length\")"},
        {"<layout title='l' component='box' listen-comps='ONE'/>", "listen-comps"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mLayout);
        // Build replaces the view and the builder, so the error read next belongs to this row.
        EXPECT_FALSE(Build(kThree, c.mLayout));
        EXPECT_THAT(Error(), HasSubstr(c.mError));
    }

    // Accepted: "fixed-length" 0 hides "fixed-width"; "max-length" hides "min-width"; keep-ratio
    // with a minimum of 0; arrays of items; "ignore-if-hosted" only in a slot view.
    const char* accepted[] = {
        "<layout title='l' component='box'><smartcomponent title='a' fixed-length='0' fixed-width='1'/></layout>",
        "<layout title='l' component='box'><smartcomponent title='a' max-length='50' min-width='3'/></layout>",
        "<layout title='l' component='box'><smartcomponent title='a' keep-ratio='1' min-length='0'/></layout>",
        "<layout title='l' component='box'><replace src='N' from='a' to='c'/><smartcomponent title='N'/></layout>",
        "<layout title='l' component='box' ignore-if-hosted='x'/>",
    };
    // These come close to the refused rows above and mark where the checks stop. The last one
    // passes with a value of x because Build does not make a slot view by default.
    for (const char* layout : accepted)
    {
        SCOPED_TRACE(layout);
        EXPECT_TRUE(Build(kThree, layout)) << Error();
    }
    ASSERT_TRUE(Build(kThree, "<layout title='l' component='box' ignore-if-hosted='1'><smartcomponent title='a'/></layout>",
                      1, true))
        << Error();
    // In a slot view the layout is still created and can be found by its title, but it takes on
    // neither items nor a container.
    EXPECT_TRUE(GetLayout()->GetItems().empty());
    EXPECT_EQ(GetLayout()->GetContainer(), nullptr);
}

// A clock the tests move by hand.
class ManualClock
{
public:
    ManualClock()
    {
        // The provider holds a pointer to this object, so the object must stay where it is for as
        // long as the provider is set.
        AnimationClock::SetProvider([this] { return mNow; });
    }
    // The provider is shared by all animations. Clearing it here keeps later tests, and the
    // builder torn down after the test body, from calling into a clock that is gone.
    ~ManualClock() { AnimationClock::SetProvider({}); }
    void Advance(int inMs) { mNow += std::chrono::milliseconds(inMs); }

private:
    // Starts one hour on, so no time handed out equals a default TimePoint.
    AnimationClock::TimePoint mNow = AnimationClock::TimePoint() + std::chrono::hours(1);
};

TEST_F(LayoutTest, AnimatedLayoutSlidesTheFollowingItemsAndShrinksTheContainerAtTheEnd)
{
    ManualClock clock;
    ASSERT_TRUE(Build(kThree, "<animated-layout title='l' component='box'><smartcomponent title='a'/>"
                              "<smartcomponent title='b'/><smartcomponent title='c' time-ms='500' nb-step='5'/>"
                              "</animated-layout>"))
        << Error();
    auto* layout = dynamic_cast<AnimatedLayout*>(mBuilder->GetListener("l"));
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->GetTimeMs(), 500);
    EXPECT_EQ(Bounds("c"), "0 200 100 200");

    // Only c has to move, from 200 to 100: a stands above the hidden item and keeps its place.
    // That is the one move expected next.
    Get("b")->setVisible(false);
    ASSERT_EQ(layout->GetMoves().size(), 1u);
    EXPECT_EQ(Get("box")->getHeight(), 400) << "the shrink waits for the move";
    // The first tick fixes the start time of the move, so c has not moved yet. Without it the 250
    // ms below would not count from here.
    layout->timerCallback();
    EXPECT_EQ(Get("c")->getY(), 200);
    clock.Advance(250);
    layout->timerCallback();
    // Half of the 500 ms has passed, so c has covered half of its 100 pixels.
    EXPECT_EQ(Get("c")->getY(), 150);
    EXPECT_EQ(Get("box")->getHeight(), 400);
    // Together with the first 250 this makes 501 ms, just past the end, so the next tick finishes
    // the move and lets the container shrink.
    clock.Advance(251);
    layout->timerCallback();
    EXPECT_EQ(Get("c")->getY(), 100);
    EXPECT_EQ(Get("box")->getHeight(), 300);
    EXPECT_TRUE(layout->GetMoves().empty());
    EXPECT_FALSE(layout->isTimerRunning());

    // An item deleted under a running move: moves, timer and items go together.
    Get("b")->setVisible(true);
    ASSERT_FALSE(layout->GetMoves().empty());
    Get("box")->ClearChildRecords();
    EXPECT_TRUE(layout->GetMoves().empty());
    EXPECT_FALSE(layout->isTimerRunning());
    clock.Advance(100);
    // A tick that comes after the deletion must find no move left and touch none of the deleted
    // components.
    layout->timerCallback();
}

TEST_F(LayoutTest, ComponentAnimatorGoesToTheOtherEndAndBackOnRequest)
{
    ManualClock clock;
    ASSERT_TRUE(Build("<label title='a' x='0' y='0' w='20' h='20'/>",
                      "<component-animator title='m' component='box'><smartcomponent title='a' time-ms='100' "
                      "nb-step='1' initial-pos-x='0' final-pos-x='ONE' initial-pos-y='0' final-pos-y='0'/>"
                      "</component-animator>"))
        << Error();
    auto* animator = dynamic_cast<ComponentAnimator*>(mBuilder->GetListener("m"));
    ASSERT_NE(animator, nullptr);
    // Positions are given as shares of the container: with a width of 100, final-pos-x ONE stands
    // for x = 100 and 0 for the left edge.
    const int width = Get("box")->getWidth();
    ASSERT_TRUE(animator->CallSlot<void()>("animate"));
    animator->timerCallback();
    clock.Advance(50);
    animator->timerCallback();
    // 50 of 100 ms, so half the way.
    EXPECT_EQ(Get("a")->getX(), width / 2);
    clock.Advance(51);
    animator->timerCallback();
    EXPECT_EQ(Get("a")->getX(), width);
    EXPECT_TRUE(animator->GetMoves().empty());

    // Back, reversed midway from where it stands.
    animator->CallSlot<void()>("animate");
    animator->timerCallback();
    clock.Advance(30);
    animator->timerCallback();
    // On the way back a has covered 30 of 100 pixels in 30 ms and stands at 70.
    EXPECT_EQ(Get("a")->getX(), width - width * 30 / 100);
    animator->CallSlot<void()>("animate");
    clock.Advance(10);
    animator->timerCallback();
    // The reversed move starts at 70 and keeps its speed: 10 ms later a stands at 80. Stretching
    // the remaining 30 pixels over a full 100 ms would put it at 73.
    EXPECT_EQ(Get("a")->getX(), width - width * 20 / 100);
    // This makes 40 ms since the reversal, more than the 30 the remaining way takes, so a has
    // arrived.
    clock.Advance(30);
    animator->timerCallback();
    EXPECT_EQ(Get("a")->getX(), width);
}

TEST_F(LayoutTest, MovesWithoutDurationEndAtOnceAndTheAnimatorsChildrenAreChecked)
{
    ManualClock clock;
    ASSERT_TRUE(Build("<label title='a' x='10' y='0' w='20' h='20'/>",
                      "<component-animator title='m' component='box'><smartcomponent title='a' time-ms='0' "
                      "nb-step='0' final-pos-x='ONE'/></component-animator>"))
        << Error();
    auto* animator = dynamic_cast<ComponentAnimator*>(mBuilder->GetListener("m"));
    // 10 pixels from the initial point still counts as there.
    animator->AnimateLayout();
    // With a duration and a step count of 0 there is nothing to interpolate or divide by: the
    // first tick puts a at its end, although the clock has not advanced.
    animator->timerCallback();
    EXPECT_EQ(Get("a")->getX(), Get("box")->getWidth());
    EXPECT_TRUE(animator->GetMoves().empty());

    struct SCase
    {
        const char* mActions;
        const char* mError;
    };
    // replace is accepted inside a plain layout, as the accepted list of DescriptionErrors shows,
    // but both animated kinds refuse it, each with its own prefix. The last row has a broken
    // expression; its empty text matches any message, so only the failure itself is checked.
    const SCase cases[] = {
        {"<component-animator title='m' component='box'><replace src='N' from='a' to='a'/>"
         "<smartcomponent title='N'/></component-animator>",
         "[ComponentAnimator] Unknown node replace"},
        {"<animated-layout title='m' component='box'><replace src='N' from='a' to='a'/>"
         "<smartcomponent title='N'/></animated-layout>",
         "[LAYOUT] Unknown node replace"},
        {"<component-animator title='m' component='box'><smartcomponent title='a' final-pos-x='1+'/>"
         "</component-animator>",
         ""},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mActions);
        EXPECT_FALSE(Build("<label title='a' x='0' y='0' w='20' h='20'/>", c.mActions));
        EXPECT_THAT(Error(), HasSubstr(c.mError));
    }
}

} // namespace

} // namespace Layout_test
} // namespace
