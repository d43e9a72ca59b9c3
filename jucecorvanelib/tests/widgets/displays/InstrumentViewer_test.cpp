/*
 * These tests build a small component tree under an instrument viewer and check how its attached
 * panel is sized, scrolled and torn down. Each test but the attribute check starts from the same
 * fixture, which creates the viewer from XML, adds the children and then lets the viewer resolve
 * its attached component by name. From there a test moves, resizes or hides the panel's children
 * and compares the panel's bounds with the extent those children cover. The remaining cases cover
 * a name that matches nothing, a rejected attribute value and destruction.
 */
#include "jucecorvanelib/src/widgets/displays/InstrumentViewer.h"

#include "basictools/CException.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
namespace InstrumentViewer_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using Corvane::CException;
using DeclarativeUI::SmartComponent;
using testsupport::gui::ScopedGuiLog;
using testsupport::gui::XmlSnippet;

// The returned pointer does not own the child: the tree does, and destroying the viewer deletes
// it.
SmartComponent* AddChild(SmartComponent& ioParent, const std::string& inName, juce::Rectangle<int> inBounds,
                         bool inVisible = true, bool inRelative = true)
{
    auto* child = new SmartComponent(inName);
    child->SetResizingMode(inRelative, false);
    child->setBounds(inBounds);
    ioParent.AddSmartChild(child);
    child->setVisible(inVisible);
    return child;
}

// A viewer built as the builder would: the element, its children, then InitAfterBuild. The
// panel's modules keep their own bounds (not relative to the panel, which the fitting resizes)
// and start empty, so that the test's first bounds are a resize.
struct Rig
{
    explicit Rig(const std::string& inAttributes)
    {
        XmlSnippet node("<instrument-viewer " + inAttributes + "/>");
        viewer.reset(InstrumentViewer::Create(node.Root(), "frame"));
        // Viewer and panel both start at 200 x 150, so a panel still reading that size later has
        // not been fitted.
        viewer->setSize(200, 150);
        panel = AddChild(*viewer, "panel", {0, 0, 200, 150});
        left = AddChild(*panel, "left", {}, true, false);
        right = AddChild(*panel, "right", {}, true, false);
        // Placed below the other modules, its bottom edge is 400 + 100 = 500, so the panel's
        // height shows whether it was counted.
        hidden = AddChild(*panel, "hidden", {0, 400, 100, 100}, false, false);
        // Must come last: attached_comp names a child, which has to be in the tree before it can
        // be found.
        viewer->InitAfterBuild();
    }

    std::unique_ptr<InstrumentViewer> viewer;
    // These are plain observers into the viewer's tree and dangle once the viewer is reset.
    SmartComponent* panel = nullptr;
    SmartComponent* left = nullptr;
    SmartComponent* right = nullptr;
    SmartComponent* hidden = nullptr;
};

TEST(InstrumentViewer, PanelFitsItsVisibleChildren)
{
    Rig rig("attached_comp='panel'");
    ASSERT_EQ(rig.viewer->GetAttached(), rig.panel);
    rig.left->setBounds(0, 0, 300, 200);
    rig.right->setBounds(300, 0, 200, 400);
    EXPECT_EQ(rig.panel->getBounds(), juce::Rectangle<int>(0, 0, 500, 400));

    rig.hidden->setVisible(true);
    EXPECT_EQ(rig.panel->getBounds(), juce::Rectangle<int>(0, 0, 500, 500)) << "a child about to show counts at once";
    rig.right->setVisible(false);
    EXPECT_EQ(rig.panel->getBounds(), juce::Rectangle<int>(0, 0, 500, 500)) << "a child about to hide still counts";
    // Any child's resize triggers a new fit. Left now reaches 50 x 50 and the shown module 100 x
    // 500, so the width falls from 500 to 100 while the height stays.
    rig.left->setBounds(0, 0, 50, 50);
    EXPECT_EQ(rig.panel->getBounds(), juce::Rectangle<int>(0, 0, 100, 500)) << "the hidden child counts no more";
}

TEST(InstrumentViewer, WithoutFittingThePanelKeepsItsLayout)
{
    Rig rig("attached_comp='panel' fit-instrument='0'");
    rig.left->setBounds(0, 0, 300, 200);
    rig.right->setBounds(300, 0, 200, 400);
    EXPECT_EQ(rig.panel->getBounds(), juce::Rectangle<int>(0, 0, 200, 150));
    // Doubling the viewer from 200 x 150 doubles the panel too, whatever its modules cover.
    rig.viewer->setSize(400, 300);
    EXPECT_EQ(rig.panel->getBounds(), juce::Rectangle<int>(0, 0, 400, 300)) << "the relative layout of any child";
}

TEST(InstrumentViewer, ViewportCoversTheViewerAndScrolls)
{
    Rig rig("attached_comp='panel'");
    juce::Viewport& viewport = rig.viewer->GetViewport();
    ASSERT_EQ(viewport.getParentComponent(), rig.viewer.get());
    EXPECT_EQ(viewport.getViewedComponent(), rig.panel);
    EXPECT_EQ(rig.viewer->getIndexOfChildComponent(&viewport), 0) << "behind the other children";
    const juce::Rectangle<int> sizes[] = {{0, 0, 300, 200}, {0, 0, 120, 90}, {0, 0, 640, 480}};
    for (const juce::Rectangle<int>& size : sizes)
    {
        rig.viewer->setSize(size.getWidth(), size.getHeight());
        EXPECT_EQ(viewport.getBounds(), rig.viewer->getLocalBounds());
    }
    rig.viewer->setSize(120, 90);
    // Makes the panel 500 x 400 behind a 120 x 90 view, leaving room to scroll to (100, 80)
    // without the viewport clamping the position.
    rig.left->setBounds(0, 0, 500, 400);
    viewport.setViewPosition(100, 80);
    EXPECT_EQ(viewport.getViewPosition(), juce::Point<int>(100, 80));
}

TEST(InstrumentViewer, MissingAttachedComponentIsLoggedAndLeavesNoViewport)
{
    for (const char* attributes : {"", "attached_comp='nothing'"})
    {
        // Declared before the rig because the message is logged while the rig is being
        // constructed.
        ScopedGuiLog log;
        Rig rig(attributes);
        EXPECT_TRUE(log.Contains(" not found for component frame")) << attributes;
        EXPECT_EQ(rig.viewer->GetAttached(), nullptr);
        EXPECT_EQ(rig.viewer->GetViewport().getParentComponent(), nullptr);
        // With nothing attached, a module's resize must not refit the panel.
        rig.left->setBounds(0, 0, 300, 200);
        EXPECT_EQ(rig.panel->getBounds(), juce::Rectangle<int>(0, 0, 200, 150));
    }
}

TEST(InstrumentViewer, FitInstrumentMustBeZeroOrOne)
{
    XmlSnippet node("<instrument-viewer attached_comp='panel' fit-instrument='yes'/>");
    try
    {
        // The value is checked during creation, so no children or later initialisation are needed
        // to provoke the exception.
        std::unique_ptr<InstrumentViewer> viewer(InstrumentViewer::Create(node.Root(), "frame"));
        FAIL() << "created";
    }
    catch (const CException& inError)
    {
        EXPECT_NE(std::string(inError.what())
                      .find("Invalid argument for attribute fit-instrument in node frame: required 0 or 1 instead of : yes"),
                  std::string::npos)
            << inError.what();
    }
}

// The listener part goes first; the panel's children, deleted after it, must not reach it (the
// address sanitizer reports a use after free otherwise). The panel and its children go with it.
TEST(InstrumentViewer, DestroyedWithItsChildrenAlive)
{
    Rig rig("attached_comp='panel'");
    rig.left->setBounds(0, 0, 300, 200);
    // Safe pointers turn null when their component is deleted, so they can still be queried after
    // the reset, unlike the rig's raw pointers.
    const juce::Component::SafePointer<juce::Component> parts[] = {rig.panel, rig.left, rig.right, rig.hidden};
    rig.viewer.reset();
    for (const auto& part : parts)
        EXPECT_EQ(part.getComponent(), nullptr);
}

} // namespace

} // namespace InstrumentViewer_test
} // namespace
