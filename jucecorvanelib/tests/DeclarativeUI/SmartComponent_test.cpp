/*
 * Drives SmartComponent directly, by calling its setters, slots and mouse callbacks, and watches
 * the result through listener notifications, emitted signals, log lines and rendered pixels.
 * Listeners in one test write to the same journal, so the order of its lines shows the order of
 * notifications across listeners and components. Several tests also set state shared by the whole
 * process, such as the resources folder, the image size, the link launcher or the display
 * provider. For that reason the fixture resets the framework state after each test.
 */
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/OpenGLViewContext.h"
#include "jucecorvanelib/src/DeclarativeUI/UrlOpener.h"
#include "jucecorvanelib/src/LookAndFeel/CorvaneImageManager.h"
#include "jucecorvanelib/src/LookAndFeel/DisplayInfo.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {
namespace SmartComponent_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using testsupport::TempDir;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::ScopedGuiLog;
using testsupport::gui::SignalRecorder;

// Writes down every notification, "<listener>:<event>" in one shared journal.
class RecordingListener : public ISmartComponentListener
{
public:
    // Keeps a reference to the journal, not a copy, so the journal must outlive the listener. The
    // name goes to the base class, from which Note reads it back.
    RecordingListener(const std::string& inName, std::vector<std::string>& ioJournal)
        : ISmartComponentListener(inName), mJournal(ioJournal)
    {
    }

    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override { Note("Clicked"); }
    void onSmartComponentDoubleClicked(SmartComponent*, const juce::MouseEvent&) override { Note("DoubleClicked"); }
    void onSmartComponentMouseEnter(SmartComponent*, const juce::MouseEvent&) override { Note("Enter"); }
    void onSmartComponentMouseExit(SmartComponent*, const juce::MouseEvent&) override { Note("Exit"); }
    void onSmartComponentMouseDown(SmartComponent*, const juce::MouseEvent&) override { Note("Down"); }
    void onSmartComponentMouseUp(SmartComponent*, const juce::MouseEvent&) override { Note("Up"); }
    void onSmartComponentMouseDrag(SmartComponent*, const juce::MouseEvent&) override { Note("Drag"); }
    void onSmartComponentMouseMove(SmartComponent*, const juce::MouseEvent&) override { Note("Move"); }
    // The component's name is part of the line, so a journal shared by several components still
    // tells which one changed.
    void onSmartComponentResized(SmartComponent* inComponent) override
    {
        Note("Resized " + inComponent->getName().toStdString());
    }
    // The return value is this listener's vote. The line is written before the vote is given, so a
    // refusal leaves its trace too.
    bool onSmartComponentVisibilityRequested(SmartComponent*, bool inVisible) override
    {
        Note(std::string("Requested ") + (inVisible ? "1" : "0"));
        return mAllowVisibility;
    }
    void onSmartComponentVisibilityChanged(SmartComponent* inComponent, bool inVisible) override
    {
        Note("Visibility " + inComponent->getName().toStdString() + (inVisible ? " 1" : " 0"));
    }
    // Asks the component for its name while it is being destroyed, so the notice has to arrive
    // while getName() still works.
    void onSmartComponentDeleted(SmartComponent* inComponent) override
    {
        Note("Deleted " + inComponent->getName().toStdString());
    }

    // Starts by agreeing, so that listeners do not get in the way of tests that are not about
    // vetoes.
    bool mAllowVisibility = true;

private:
    // Listener "A" told of "Down" adds "A:Down".
    void Note(const std::string& inEvent) { mJournal.push_back(GetListenerName() + ":" + inEvent); }
    std::vector<std::string>& mJournal;
};

class SmartComponentTest : public ::testing::Test
{
protected:
    // Runs after the test body has returned, so the components and listeners local to that body
    // are already gone when the state is reset.
    void TearDown() override { testsupport::gui::ResetFrameworkState(); }

    // Belongs to the fixture and not to the test body, so it outlives the local listeners that
    // refer to it. GoogleTest makes a new fixture for each test, so it starts empty.
    std::vector<std::string> mJournal;
};

TEST_F(SmartComponentTest, AListenerCanVetoVisibilityAndTheWishIsKept)
{
    SmartComponent component("panel");
    RecordingListener first("first", mJournal);
    RecordingListener second("second", mJournal);
    component.AddListener(&first);
    component.AddListener(&second);
    first.mAllowVisibility = false;

    // The listeners are asked in the order they were added. The refusal keeps the component
    // hidden, but the request is remembered: isVisible() is false while GetWantedVisibility() is
    // true.
    component.setVisible(true);
    EXPECT_FALSE(component.isVisible());
    EXPECT_TRUE(component.GetWantedVisibility());
    EXPECT_EQ(mJournal, (std::vector<std::string>{"first:Requested 1"})); // the first refusal stops

    first.mAllowVisibility = true;
    mJournal.clear();
    auto* child = new SmartComponent("child");
    // The qualified call runs the JUCE base version and skips an override, so the child is marked
    // visible without going through a vote.
    child->juce::Component::setVisible(true);
    RecordingListener childListener("childListener", mJournal);
    child->AddListener(&childListener);
    component.AddSmartChild(child);
    // With both votes in favour, the order is fixed: the two requests first, then the change
    // notice to the parent's listeners, then the one for the child. The child's listener is told
    // of the change but is not asked for consent.
    component.setVisible(true);
    EXPECT_TRUE(component.isVisible());
    EXPECT_EQ(mJournal, (std::vector<std::string>{"first:Requested 1", "second:Requested 1", "first:Visibility panel 1",
                                                  "second:Visibility panel 1", "childListener:Visibility child 1"}));
    // Hiding overwrites the remembered wish as well, so the component no longer counts as wanted.
    component.setVisible(false);
    EXPECT_FALSE(component.GetWantedVisibility());
}

TEST_F(SmartComponentTest, OpenAndCloseEmitTheirSignals)
{
    SmartComponent component("popup");
    SignalRecorder recorder;
    for (const char* name : {"IsVisible", "IsNotVisible", "SwitchToVisible", "SwitchToNotVisible"})
        ASSERT_TRUE(recorder.Listen<void()>(component, name));
    // This signal carries an int, so it needs a signature of its own; the four above take no
    // argument.
    ASSERT_TRUE(recorder.Listen<void(int)>(component, "VisibilityChanged"));

    // The second call finds the popup already open. IsVisible and VisibilityChanged(1) are
    // repeated, while SwitchToVisible marks a real change and appears once. The text argument
    // makes no difference to the signals here.
    component.OpenComponent("ignored");
    component.OpenComponent("");
    EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"IsVisible()", "VisibilityChanged(1)", "SwitchToVisible()",
                                                           "IsVisible()", "VisibilityChanged(1)"}));
    recorder.Clear();
    // The argument 0 closes the popup. The slot called next finds it already closed, so
    // SwitchToNotVisible is missing from the second round, as it was when opening twice.
    ASSERT_TRUE(component.CallSlot<void(int)>("OpenOrClose", 0));
    ASSERT_TRUE(component.CallSlot<void()>("CloseComponentVoid"));
    EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"IsNotVisible()", "VisibilityChanged(0)",
                                                           "SwitchToNotVisible()", "IsNotVisible()",
                                                           "VisibilityChanged(0)"}));
    EXPECT_FALSE(component.isVisible());
    ASSERT_TRUE(component.CallSlot<void()>("OpenComponentVoid"));
    EXPECT_TRUE(component.isVisible());
}

TEST_F(SmartComponentTest, FindChildSearchesDeeperOnlyWhenAskedAndLogsAMiss)
{
    ScopedGuiLog log;
    SmartComponent root("root");
    auto* middle = new SmartComponent("middle");
    auto* leaf = new SmartComponent("leaf");
    // The leaf hangs two levels below the root, so a search limited to direct children has to miss
    // it.
    middle->AddSmartChild(leaf);
    root.AddSmartChild(middle);
    EXPECT_EQ(root.GetLastChildName(), "middle");

    EXPECT_EQ(root.FindChild("leaf", false), nullptr);
    EXPECT_TRUE(log.Contains("Child leaf not found for component root - recursive search : 0"));
    // Drops the miss logged by the shallow search; with it, the count of matching lines below
    // would be 2 instead of 1.
    log.Clear();
    EXPECT_EQ(root.FindChild("leaf", true), leaf);
    EXPECT_EQ(root.FindChild("nothing", true), nullptr);
    // One line for the whole search, from the outermost call only.
    EXPECT_EQ(log.LinesContaining("not found for component").size(), 1u);
    EXPECT_TRUE(log.Contains("Child nothing not found for component root - recursive search : 1"));

    // The root has one child, so index 1 is past the end and gives null.
    EXPECT_EQ(root.GetChild(0), middle);
    EXPECT_EQ(root.GetChild(1), nullptr);
    // The direct lookup stays on one level: the leaf is found from the middle component but not
    // from the root.
    EXPECT_EQ(root.GetDirectChild("leaf"), nullptr);
    EXPECT_EQ(middle->GetDirectChild("leaf"), leaf);
}

TEST_F(SmartComponentTest, ChildrenFollowTheParentSizeRoundedHalfUp)
{
    SmartComponent parent("parent");
    // The children's bounds are taken as fractions of this size when they are added: 10 / 100 =
    // 0.1 and 33 / 100 = 0.33 across, 5 / 50 = 0.1 and 17 / 50 = 0.34 down. The size therefore has
    // to be set before the children are added.
    parent.setSize(100, 50);
    // Joins after the first setSize, so the journal holds just the one resize to 333 x 77.
    RecordingListener listener("listener", mJournal);
    parent.AddListener(&listener);
    auto* relative = new SmartComponent("relative");
    relative->setBounds(10, 5, 33, 17);
    parent.AddSmartChild(relative);
    auto* scaled = new SmartComponent("scaled");
    scaled->setBounds(4, 6, 10, 12);
    // With these flags the child ignores the parent's size and follows the scale of the render
    // context. At scale 2 its bounds 4, 6, 10, 12 become 8, 12, 20, 24.
    scaled->SetResizingMode(false, true);
    parent.AddSmartChild(scaled);
    auto* fixed = new SmartComponent("fixed");
    fixed->setBounds(1, 2, 3, 4);
    // With both flags off the child keeps its bounds, whatever the parent's size or the scale.
    fixed->SetResizingMode(false, false);
    parent.AddSmartChild(fixed);
    OpenGLViewContext context(&parent);
    // Set before the resize below, which is where the scaled child picks it up.
    context.mScale = 2.0f;
    parent.SetRenderContext(&context);

    SignalRecorder recorder;
    ASSERT_TRUE(recorder.Listen<void(int)>(parent, "WidthChanged"));
    parent.setSize(333, 77);
    // x 0.1 * 333 = 33.3, y 0.1 * 77 = 7.7, w 0.33 * 333 = 109.89, h 0.34 * 77 = 26.18
    EXPECT_EQ(relative->getBounds(), juce::Rectangle<int>(33, 8, 110, 26));
    EXPECT_EQ(scaled->getBounds(), juce::Rectangle<int>(8, 12, 20, 24));
    EXPECT_EQ(fixed->getBounds(), juce::Rectangle<int>(1, 2, 3, 4));
    EXPECT_EQ(mJournal, (std::vector<std::string>{"listener:Resized parent"}));
    // HeightChanged was never asked for: not made by the emission.
    EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"WidthChanged(333)"}));
    EXPECT_FALSE(parent.HasSignal("HeightChanged"));

    // An exact half rounds up.
    parent.setSize(100, 50);
    // Replaces the child's fractions, measured against the current 100 x 50: x is 0.05, width 0.25
    // and height 1. At a width of 50 this gives 2.5 and 12.5, which become 3 and 13, while the
    // height stays 50.
    parent.UpdateChildRelativeBounds(relative, 5, 0, 25, 50);
    parent.setSize(50, 50);
    EXPECT_EQ(relative->getBounds(), juce::Rectangle<int>(3, 0, 13, 50));
    // The context is a local declared after the parent, so it is destroyed first. Detaching it
    // here keeps the parent from holding a pointer to a dead context.
    parent.SetRenderContext(nullptr);
}

// A child deleted on its own (not through ReleaseSmartChild) leaves its parent's records: the
// parent neither reaches it nor deletes it a second time.
TEST_F(SmartComponentTest, AChildDeletedOnItsOwnLeavesItsParentsRecords)
{
    // Held by a smart pointer so that the test can end the parent's life at a chosen point, after
    // the child has been deleted.
    auto parent = std::make_unique<SmartComponent>("parent");
    parent->setSize(100, 50);
    auto* gone = new SmartComponent("gone");
    gone->setBounds(0, 0, 10, 10);
    parent->AddSmartChild(gone);
    auto* kept = new SmartComponent("kept");
    kept->setBounds(10, 0, 10, 10);
    parent->AddSmartChild(kept);
    delete gone;
    // An ASSERT, because the next line reads record 0 and must not run on an empty list.
    ASSERT_EQ(parent->GetChildRecords().size(), 1u);
    EXPECT_EQ(parent->GetChildRecords()[0].mChild, kept);
    // Resizing and changing visibility both reach the children through the parent, so a record
    // left over from the deleted child would be used here.
    parent->setSize(200, 100);
    parent->setVisible(true);
    parent->setVisible(false);
    parent.reset(); // deletes the kept child once
}

TEST_F(SmartComponentTest, SizeSettersKeepPositionAndClampNegatives)
{
    SmartComponent component("box");
    component.setBounds(5, 6, 7, 8);
    // The negative width becomes 0 while the valid height of 20 is taken as given, so the two
    // sides are clamped independently.
    component.SetSize(-3, 20);
    EXPECT_EQ(component.getBounds(), juce::Rectangle<int>(5, 6, 0, 20));
    // Setting one side leaves the other alone: the width becomes 30 with the height still 20, and
    // the height of -1 then becomes 0 with the width still 30.
    component.SetWidth(30);
    component.SetHeight(-1);
    EXPECT_EQ(component.getBounds(), juce::Rectangle<int>(5, 6, 30, 0));
}

TEST_F(SmartComponentTest, MouseEventsReachListenersInOrder)
{
    SmartComponent button("button");
    button.setSize(20, 20);
    RecordingListener first("A", mJournal);
    RecordingListener second("B", mJournal);
    button.AddListener(&first);
    button.AddListener(&second);
    button.AddListener(&first); // held once
    SignalRecorder recorder;
    // This signal passes the component's name, hence "MouseDown(button)" in the record; the Void
    // signal passes nothing.
    ASSERT_TRUE(recorder.Listen<void(const std::string&)>(button, "MouseDown"));
    ASSERT_TRUE(recorder.Listen<void()>(button, "MouseUpVoid"));
    const juce::MouseEvent event = MakeMouseEvent(button, {5.0f, 5.0f});

    // By default a click is reported on release, and before the Up notice. Each notification goes
    // to both listeners before the next one starts.
    button.mouseDown(event);
    button.mouseUp(event);
    EXPECT_EQ(mJournal, (std::vector<std::string>{"A:Down", "B:Down", "A:Clicked", "B:Clicked", "A:Up", "B:Up"}));
    EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"MouseDown(button)", "MouseUpVoid()"}));

    mJournal.clear();
    // Now the click moves to the press, ahead of Down, and the release reports just Up. A click is
    // therefore never reported twice for one press.
    button.SetClickOnMouseDown(true);
    button.mouseDown(event);
    button.mouseUp(event);
    EXPECT_EQ(mJournal, (std::vector<std::string>{"A:Clicked", "B:Clicked", "A:Down", "B:Down", "A:Up", "B:Up"}));

    mJournal.clear();
    // Hover is set by entering and cleared by leaving. The double click comes after the exit and
    // must not switch it on again.
    button.mouseEnter(event);
    EXPECT_TRUE(button.IsHovered());
    button.mouseMove(event);
    button.mouseDrag(event);
    button.mouseExit(event);
    button.mouseDoubleClick(event);
    EXPECT_FALSE(button.IsHovered());
    EXPECT_EQ(mJournal, (std::vector<std::string>{"A:Enter", "B:Enter", "A:Move", "B:Move", "A:Drag", "B:Drag",
                                                  "A:Exit", "B:Exit", "A:DoubleClicked", "B:DoubleClicked"}));

    // Disabled: the signals still go out, the listeners hear nothing of clicks and presses.
    mJournal.clear();
    // Drops the four signals of the two earlier presses and releases, so that the 2 expected below
    // belongs to the disabled component.
    recorder.Clear();
    button.setEnabled(false);
    button.mouseDown(event);
    button.mouseUp(event);
    EXPECT_TRUE(mJournal.empty());
    EXPECT_EQ(recorder.Events().size(), 2u);

    button.RemoveListener(&second);
    // The first listener was added twice, yet it appears once.
    EXPECT_EQ(button.GetListeners(), (std::vector<ISmartComponentListener*>{&first}));
}

// Removes itself from the component while being told of a press.
class LeavingListener : public ISmartComponentListener
{
public:
    LeavingListener() : ISmartComponentListener("leaving") {}
    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentMouseDown(SmartComponent* inComponent, const juce::MouseEvent&) override
    {
        // Changes the component's listener list while the component is in the middle of notifying
        // it.
        inComponent->RemoveListener(this);
        ++mCalls;
    }
    // Two presses are sent, and a count of 1 shows that the removal took effect from the second
    // one.
    int mCalls = 0;
};

TEST_F(SmartComponentTest, ListenersAndComponentsMayDieInEitherOrder)
{
    auto component = std::make_unique<SmartComponent>("owner");
    const juce::MouseEvent event = MakeMouseEvent(*component, {1.0f, 1.0f});
    {
        // Lives in an inner scope so that it dies before the component. Its destruction has to
        // take it off the component's list, as nothing here calls RemoveListener.
        RecordingListener shortLived("short", mJournal);
        component->AddListener(&shortLived);
    }
    EXPECT_TRUE(component->GetListeners().empty());
    component->mouseDown(event); // nothing reaches the dead listener

    LeavingListener leaving;
    RecordingListener staying("staying", mJournal);
    component->AddListener(&leaving);
    // Added after the leaving listener, so there is still one to notify when the list shrinks
    // during the first press.
    component->AddListener(&staying);
    component->mouseDown(event);
    component->mouseDown(event);
    EXPECT_EQ(leaving.mCalls, 1);

    mJournal.clear();
    // Destroys the component while a listener is still attached. The journal was cleared just
    // before, so the lines from the two presses are gone and the deletion notice stands alone.
    component.reset();
    EXPECT_EQ(mJournal, (std::vector<std::string>{"staying:Deleted owner"}));
    // staying dies after the component: it must not reach back into it.
}

// Throws from its drawing.
class FaultyComponent : public SmartComponent
{
public:
    FaultyComponent() : SmartComponent("faulty") {}
    void Draw(juce::Graphics&) override { throw std::runtime_error("broken brush"); }
    // Throws a different standard exception type than Draw does, so the two callbacks are checked
    // with two types.
    void OnResized() override { throw std::logic_error("broken ruler"); }
};

TEST_F(SmartComponentTest, CallbacksCatchAndLogExceptions)
{
    // Has to be in place before setSize, because the resize already logs the first message.
    ScopedGuiLog log;
    FaultyComponent component;
    // This call runs the throwing OnResized. An exception let through here would end the test
    // before any drawing is tried.
    component.setSize(10, 10);
    EXPECT_NO_THROW(testsupport::gui::RenderComponent(component));
    EXPECT_TRUE(log.Contains("exception in paint of faulty : broken brush"));
    EXPECT_TRUE(log.Contains("exception in resized of faulty : broken ruler"));
}

// The hover tint goes under the image: hovered, an opaque image draws as it does at rest.
TEST_F(SmartComponentTest, TheHoverTintLeavesAnOpaqueImageAsItIs)
{
    TempDir folder;
    // Image names are given relative to this folder, so it has to be set before an image is
    // loaded.
    Corvane::Resources::getInstance()->SetResourcesFolder(folder.Path());
    testsupport::gui::WriteImageFile(folder / "panel.png", 8, 4, juce::Colours::red);
    SmartComponent component("panel");
    ASSERT_TRUE(component.SetBackgroundImage("panel.png"));
    // Guards the test itself: with a fully transparent default tint, the pixel would stay red
    // wherever the tint was drawn.
    ASSERT_NE(component.GetHoverColour().getAlpha(), 0) << "the default tint";
    // Puts the component in the hovered state without a mouse event.
    component.SetForcedHover(true);
    ASSERT_TRUE(component.IsHovered());
    // No size was set: the component takes 8 x 4 from its image, which puts (4, 2) in its middle.
    EXPECT_EQ(testsupport::gui::PixelAt(testsupport::gui::RenderComponent(component), 4, 2), juce::Colours::red);
}

TEST_F(SmartComponentTest, DrawsBoxImageTextAndForeground)
{
    TempDir folder;
    Corvane::Resources::getInstance()->SetResourcesFolder(folder.Path());
    // The two images differ in colour, so one pixel tells which of them was drawn.
    testsupport::gui::WriteImageFile(folder / "bg.png", 8, 4, juce::Colours::red);
    testsupport::gui::WriteImageFile(folder / "hover.png", 8, 4, juce::Colours::green);
    SmartComponent component("label");
    ASSERT_TRUE(component.SetBackgroundImage("bg.png"));
    EXPECT_EQ(component.getBounds(), juce::Rectangle<int>(0, 0, 8, 4)); // fitted to the image
    ASSERT_TRUE(component.SetImage("hover.png"));
    // Twice the size of the image. The sampled pixel (12, 6) lies beyond 8 x 4, so it has the
    // image's colour only if the image is stretched.
    component.setSize(16, 8);
    EXPECT_EQ(testsupport::gui::PixelAt(testsupport::gui::RenderComponent(component), 12, 6), juce::Colours::red);
    component.SetForcedHover(true);
    // Takes the tint away, so the green that is read comes from the image shown on hover.
    component.SetHoverColour(juce::Colours::transparentBlack);
    EXPECT_EQ(testsupport::gui::PixelAt(testsupport::gui::RenderComponent(component), 12, 6), juce::Colours::green);
    component.SetForcedHover(false);

    // An opaque foreground covers the image. Going back to a colour with alpha 0 uncovers it for
    // the checks that follow.
    component.SetForegroundColour(juce::Colours::blue);
    EXPECT_EQ(testsupport::gui::PixelAt(testsupport::gui::RenderComponent(component), 12, 6), juce::Colours::blue);
    component.SetForegroundColour(juce::Colours::transparentWhite);

    component.setSize(100, 30); // room for the text, or it is squeezed to "..."
    component.SetText("Hello");
    EXPECT_EQ(testsupport::gui::RenderedText(component), "Hello");
    // Stops the drawing of the text without the text being cleared.
    component.SetTextDisplay(false);
    EXPECT_EQ(testsupport::gui::RenderedText(component), "");

    int width = 0;
    int height = 0;
    // The size reported is that of the loaded image, 8 wide, and not the component's current 100.
    // An unknown key returns false.
    ASSERT_TRUE(component.GetImageSize("bg-image", width, height));
    EXPECT_EQ(width, 8);
    EXPECT_FALSE(component.GetImageSize("nothing", width, height));
    // An empty name and a missing file are both refused with false, and the background set earlier
    // stays in place.
    EXPECT_FALSE(component.LoadImage("key", "", true));
    EXPECT_FALSE(component.LoadImage("key", "missing.png", true));
    EXPECT_EQ(component.GetBackgroundImage(), "bg.png");

    // Disabled: the veil covers everything.
    component.setEnabled(false);
    // The point is near the far corner and the text is switched off, so the pixel is the red image
    // with the veil blended over it and no glyph in between.
    EXPECT_EQ(testsupport::gui::PixelAt(testsupport::gui::RenderComponent(component), 90, 25),
              juce::Colours::red.overlaidWith(juce::Colours::darkgrey.withAlpha(0.83f)));
}

TEST_F(SmartComponentTest, StripsAndAlphaHitTest)
{
    TempDir folder;
    Corvane::Resources::getInstance()->SetResourcesFolder(folder.Path());
    // The strip is requested below as "led.png" with 2 frames. The frame number goes in before the
    // extension, and counting starts at 1.
    testsupport::gui::WriteImageFile(folder / "led1.png", 2, 2, juce::Colours::red);
    testsupport::gui::WriteImageFile(folder / "led2.png", 2, 2, juce::Colours::green);
    // The image starts cleared, so after one pixel is set to opaque white the other remains
    // transparent.
    juce::Image holed(juce::Image::ARGB, 2, 1, true, juce::SoftwareImageType());
    holed.setPixelAt(0, 0, juce::Colours::white);
    juce::FileOutputStream stream(juce::File(folder / "holed.png"));
    juce::PNGImageFormat().writeImageToStream(holed, stream);
    // The stream stays open until the end of the test, so its bytes must be pushed to the file
    // before the component reads it.
    stream.flush();

    SmartComponent component("led");
    ASSERT_TRUE(component.ReplaceImage("frames", "led.png", 2));
    EXPECT_EQ(component.GetImage("frames", 2).getPixelAt(0, 0), juce::Colours::green);
    EXPECT_EQ(component.GetImage("frames", 1).getPixelAt(0, 0), juce::Colours::red);
    // An unknown key gives an invalid image, which a caller can test for.
    EXPECT_FALSE(component.GetImage("none").isValid());

    ASSERT_TRUE(component.SetBackgroundImage("holed.png"));
    // Stretches the 2 x 1 image by ten: x = 2 falls on the opaque left pixel, x = 15 on the
    // transparent right one.
    component.setSize(20, 10);
    EXPECT_TRUE(component.hitTest(2, 5));
    EXPECT_FALSE(component.hitTest(15, 5)); // transparent half: the click passes through
    // From here transparent pixels count as hits as well, so the same point is accepted.
    component.SetIgnoreAlphaOnHitTest(true);
    EXPECT_TRUE(component.hitTest(15, 5));
}

// A click-through child ("intercept-mouse" 0, or setInterceptsMouseClicks) lets the press reach
// what lies below it, and still passes it on to its own children when they may take it.
TEST_F(SmartComponentTest, AClickThroughChildLetsThePressThrough)
{
    SmartComponent parent("parent");
    parent.setSize(100, 100);
    // JUCE's getComponentAt passes over hidden components, so the whole chain has to be visible.
    parent.setVisible(true);
    SmartComponent child("child");
    child.setBounds(0, 0, 50, 50);
    // Added through plain JUCE, so the parent does not own the child; the components are locals
    // and end with the test.
    parent.addAndMakeVisible(child);
    SmartComponent grandChild("grandchild");
    grandChild.setBounds(0, 0, 10, 10);
    child.addAndMakeVisible(grandChild);
    // (20, 20) is inside the child but outside the 10 x 10 grandchild, while (5, 5) is inside
    // both.
    EXPECT_EQ(parent.getComponentAt(20, 20), &child);
    // The first argument concerns the child itself, the second its children. The child now lets
    // the point through to the parent, but the grandchild can still be hit.
    child.setInterceptsMouseClicks(false, true);
    EXPECT_EQ(parent.getComponentAt(20, 20), &parent);
    EXPECT_EQ(parent.getComponentAt(5, 5), &grandChild);
    // With both off, the grandchild is out of reach too, and the point that hit it before now
    // finds the parent.
    child.setInterceptsMouseClicks(false, false);
    EXPECT_EQ(parent.getComponentAt(5, 5), &parent);
}

// A new size folder reaches images a component loaded before: single images and strip frames.
TEST_F(SmartComponentTest, ImagesFollowTheSizeFolder)
{
    TempDir folder;
    Corvane::Resources::getInstance()->SetResourcesFolder(folder.Path());
    // Each size folder gets images of its own width, 4 or 8 pixels, so a width read back later
    // tells which folder it came from.
    for (const auto& [size, width] : {std::pair{"50%", 4}, {"100%", 8}})
    {
        juce::File(folder / size).createDirectory();
        testsupport::gui::WriteImageFile(folder / (std::string(size) + "/bg.png"), width, 2, juce::Colours::red);
        testsupport::gui::WriteImageFile(folder / (std::string(size) + "/knob1.png"), width, 2, juce::Colours::green);
        testsupport::gui::WriteImageFile(folder / (std::string(size) + "/knob2.png"), width, 2, juce::Colours::blue);
    }
    CorvaneImageManager& images = *CorvaneImageManager::getInstance();
    images.SetSize("100%");
    SmartComponent component("panel");
    // The placeholder stands for the current size, so this first load reads "100%/bg.png".
    ASSERT_TRUE(component.SetBackgroundImage("__SIZE__/bg.png"));
    ASSERT_TRUE(component.ReplaceImage("frames", "__SIZE__/knob.png", 2));
    // The name is kept with its placeholder and not in resolved form, so it can be resolved again
    // for another size.
    EXPECT_EQ(component.GetBackgroundImage(), "__SIZE__/bg.png");

    // Comes back to "50%" at the end, so a return to a size used earlier is checked as well.
    for (const auto& [size, width] : {std::pair{"50%", 4}, {"100%", 8}, {"50%", 4}})
    {
        SCOPED_TRACE(size);
        images.SetSize(size);
        int w = 0;
        int h = 0;
        ASSERT_TRUE(component.GetImageSize(SmartComponent::kBackgroundImageKey, w, h));
        EXPECT_EQ(w, width);
        EXPECT_EQ(component.GetImage("frames", 2).getWidth(), width);
        EXPECT_EQ(component.GetImage("frames", 2).getPixelAt(0, 0), juce::Colours::blue);
    }
}

TEST_F(SmartComponentTest, ClicksOpenOnlyHttpsLinks)
{
    ScopedGuiLog log;
    std::vector<std::string> opened;
    // Replaces what would open the link and just notes the address, so the test starts no browser.
    UrlOpener::SetLauncher([&opened](const std::string& inUrl) {
        opened.push_back(inUrl);
        return true;
    });
    SmartComponent link("link");
    link.setSize(10, 10);
    const juce::MouseEvent event = MakeMouseEvent(link, {1.0f, 1.0f});
    // Two of these open: the plain https link and the one with an upper-case scheme. Refused are
    // the other schemes, the address with a space in it and the one with nothing after the scheme.
    for (const char* url : {"https://example.org/manual", "http://example.org", "file:///etc/passwd",
                            "javascript:alert(1)", "HTTPS://example.org/UP", "https://a b", "https://"})
    {
        link.SetUrl(url);
        // The press alone opens the link; no release is sent.
        link.mouseDown(event);
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/manual", "HTTPS://example.org/UP"}));
    EXPECT_TRUE(log.Contains("Refused to open the link file:///etc/passwd : only https links are opened"));
    // The address set next would be accepted on an enabled component. Disabled, it adds nothing,
    // so the count stays at 2.
    link.setEnabled(false);
    link.SetUrl("https://example.org/disabled");
    link.mouseDown(event);
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(SmartComponentTest, SnapshotPaintsTheSubtreeFromOneImage)
{
    SmartComponent parent("parent");
    parent.setSize(10, 10);
    parent.SetBackgroundColour(juce::Colours::red);
    auto* child = new SmartComponent("child");
    child->setBounds(0, 0, 5, 5);
    child->SetBackgroundColour(juce::Colours::green);
    // Needed for the child to be part of the painting, since JUCE does not paint hidden children.
    child->juce::Component::setVisible(true);
    parent.AddSmartChild(child);
    // Installs a cached image on the component, and switching the option off removes it again.
    parent.SetSaveBufferToImage(true);
    EXPECT_NE(parent.getCachedComponentImage(), nullptr);
    juce::Image image(juce::Image::ARGB, 10, 10, true, juce::SoftwareImageType());
    {
        // The inner scope ends the Graphics object before pixels are read from the image it draws
        // on.
        juce::Graphics graphics(image);
        parent.getCachedComponentImage()->paint(graphics);
    }
    // (2, 2) lies in the 5 x 5 child and (8, 8) outside it, so both parent and child are in the
    // one snapshot.
    EXPECT_EQ(image.getPixelAt(2, 2), juce::Colours::green);
    EXPECT_EQ(image.getPixelAt(8, 8), juce::Colours::red);
    parent.SetSaveBufferToImage(false);
    EXPECT_EQ(parent.getCachedComponentImage(), nullptr);

    // A text change repaints the component: the recording image shows the scope.
    parent.juce::Component::setVisible(true); // JUCE repaints visible components only
    // JUCE's setCachedComponentImage takes ownership of the object, so it is not deleted here. The
    // raw pointer is good for as long as the parent keeps it.
    auto* recording = new testsupport::gui::RecordingCachedImage();
    parent.setCachedComponentImage(recording);
    parent.SetText("changed");
    // Accepts a repaint of the whole component or of parts of it; what matters is that at least
    // one was requested.
    EXPECT_GE(recording->mInvalidateAll + static_cast<int>(recording->mAreas.size()), 1);
}

TEST_F(SmartComponentTest, HeightToScreenBottomUsesTheDisplayAtTheComponent)
{
    SmartComponent component("menu");
    component.setBounds(0, 100, 10, 10);
    // Without displays (no X server): no limit.
    DisplayInfo::SetProvider([](juce::Point<int>) { return DisplayInfo::Unlimited(); });
    EXPECT_GT(component.GetHeightToScreenBottom(), 100000);
    // A second provider takes the place of the first, and the next call already uses it.
    DisplayInfo::SetProvider([](juce::Point<int>) {
        return DisplayInfo::SDisplay{juce::Rectangle<int>(0, 0, 1920, 1080), 2.0f};
    });
    // The display is 1080 high and the component starts at 100, which leaves 980. The display's
    // scale of 2 does not enter into this figure.
    EXPECT_EQ(component.GetHeightToScreenBottom(), 980);
    EXPECT_FLOAT_EQ(DisplayInfo::GetMainDisplayScale(), 2.0f);
}

} // namespace

} // namespace SmartComponent_test
} // namespace
