/*
 * Tests a load meter and an about box. The meter test sets a value in a parameter table, then
 * reads the effect back as a segment count and as pixel colours in a rendered image. The about box
 * is first assembled by hand from child components, then built from a description in a temporary
 * folder, because opening it through the builder depends on the title given there.
 */
#include "jucecorvanelib/src/builder/AboutPanel.h"
#include "jucecorvanelib/src/builder/CpuMeter.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/builder/BasicUIBuilder.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {
namespace HeaderWidgets_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::IViewControlled;
using DeclarativeUI::SmartComponent;
using testsupport::gui::MinimalShared;
using testsupport::gui::PixelAt;
using testsupport::gui::RenderComponent;
using testsupport::gui::XmlSnippet;

TEST(CpuMeter, BarsFollowTheLoad)
{
    // mBars counts the lit bars, including the one that shows at 0. GetSegments leaves that one
    // out, hence the - 1 in the check below.
    struct SCase
    {
        float mValue;
        int mBars;
    };
    // One bar at 0, eleven at full load; 0.05 rounds up.
    const SCase cases[] = {{0.0f, 1}, {0.04f, 1}, {0.05f, 2}, {0.5f, 6}, {1.0f, 11}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mValue);
        MinimalShared shared;
        // The name lookup finds nothing, so the meter has to reach its parameter through the
        // number 3 in its description.
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return IViewControlled::kNoParamId;
        };
        shared.AddParameter(3, "CPU", 0.5f);
        XmlSnippet snippet("<cpumeter param=\"3\"/>");
        std::unique_ptr<CpuMeter> meter(CpuMeter::Create(snippet.Root(), "cpu", shared.mShared));
        meter->setSize(93, 20);
        meter->SetBackgroundColour(juce::Colours::blue);
        meter->SetForegroundColour(juce::Colours::red);
        // The value is set after the meter exists, so the update is tested and not just the
        // initial read: a meter stuck at the default 0.5 would show 6 bars in every case.
        shared.mTable.SetValueFromOutside(3, c.mValue);
        EXPECT_EQ(meter->GetSegments(), c.mBars - 1);

        // 93 wide: bars 3 wide every 6 pixels from x = 4, from y = 4, 12 high.
        const juce::Image image = RenderComponent(*meter);
        for (int bar = 0; bar < 11; ++bar)
        {
            // Bar 10 starts at 4 + 60 = 64, so the last gap probe reads x = 68, still inside the
            // 93 pixels. x + 1 is the middle of a bar and x + 4 the middle of the gap after it.
            const int x = 4 + 6 * bar;
            EXPECT_EQ(PixelAt(image, x + 1, 10), bar < c.mBars ? juce::Colours::red : juce::Colours::blue) << bar;
            EXPECT_EQ(PixelAt(image, x + 4, 10), juce::Colours::blue) << "gap after " << bar;
        }
        EXPECT_EQ(PixelAt(image, 5, 2), juce::Colours::blue) << "above the bars";
        EXPECT_EQ(PixelAt(image, 5, 16), juce::Colours::blue) << "below the bars";
    }
}

TEST(AboutPanel, FillsItsEmptyTextsAndClosesOnAClick)
{
    testsupport::gui::ResetFrameworkState();
    SmartComponent parent("parent");
    parent.setSize(400, 300);
    auto* panel = new AboutPanel("AboutPanel");
    panel->setSize(200, 100);
    parent.AddSmartChild(panel);
    auto* content = new SmartComponent("AboutPanel_Content");
    panel->AddSmartChild(content);
    auto* version = new SmartComponent("AboutPanel_Version");
    version->SetText("kept");
    content->AddSmartChild(version);
    auto* name = new SmartComponent("AboutPanel_Name");
    content->AddSmartChild(name);
    auto* arch = new SmartComponent("AboutPanel_BuildArch");
    content->AddSmartChild(arch);
    auto* scrollable = new SmartComponent("AboutPanel_ScrollableContent");
    content->AddSmartChild(scrollable);
    // Has to run once the children are in place, because it fills in their texts. A child that
    // already has a text keeps it.
    panel->InitAfterBuild();

    EXPECT_EQ(version->GetText(), "kept");
    EXPECT_EQ(name->GetText(), "Tolva-Pre");
    EXPECT_EQ(arch->GetText(), "64");
    EXPECT_EQ(panel->GetContent(), content);
    EXPECT_EQ(panel->GetScrollableContent(), scrollable);

    panel->OpenComponent({});
    EXPECT_TRUE(panel->isVisible());
    // The click is reported for a nested child, not for the panel itself, and still closes the
    // panel.
    panel->onSmartComponentClicked(scrollable, testsupport::gui::MakeMouseEvent(*scrollable, {1.0f, 1.0f}));
    EXPECT_FALSE(panel->isVisible());

    // Its children may go first.
    panel->ClearChildRecords();
    // ClearChildRecords deletes the content, so the panel must have dropped its pointer by now.
    EXPECT_EQ(panel->GetContent(), nullptr);
}

TEST(AboutPanel, TheBuilderOpensItByName)
{
    testsupport::gui::ResetFrameworkState();
    testsupport::TempDir dir;
    Corvane::Resources::getInstance()->AddNewResourcesPath(dir.Path());
    RegisterGeneralWidgets();
    const std::string path = dir / "gui/Main_gui.xml";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    for (const char* title : {"AboutPanel", "Other"})
    {
        SCOPED_TRACE(title);
        SmartComponent view("View");
        view.setSize(400, 300);
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete on disk before BuildUI reads it.
        std::ofstream(path, std::ios::binary)
            << "<rootnode><components x='0' y='0' w='400' h='300'><aboutpanel title='" << title
            << "' x='0' y='0' w='200' h='100' hide='1'/></components></rootnode>";
        BasicUIBuilder builder(&view, 0);
        ASSERT_TRUE(builder.BuildUI(path, "", false)) << builder.GetLastError();
        auto* panel = dynamic_cast<AboutPanel*>(builder.GetComponent(title));
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->isVisible());
        builder.OpenAboutBox();
        // Both panels are built alike and start hidden; the title alone decides whether
        // OpenAboutBox shows one.
        EXPECT_EQ(panel->isVisible(), std::string(title) == "AboutPanel");
    }
    // A product slot gets a placeholder.
    SmartComponent view("View");
    view.setSize(400, 300);
    std::ofstream(path, std::ios::binary) << "<rootnode><components x='0' y='0' w='400' h='300'><aboutpanel "
                                             "title='AboutPanel' x='0' y='0' w='200' h='100'/></components></rootnode>";
    BasicUIBuilder builder(&view, 1);
    ASSERT_TRUE(builder.BuildUI(path, "", false)) << builder.GetLastError();
    EXPECT_EQ(dynamic_cast<AboutPanel*>(builder.GetComponent("AboutPanel")), nullptr);
    // No about box exists under that title here, so the call has nothing to open and must simply
    // return.
    builder.OpenAboutBox();
}

} // namespace

} // namespace HeaderWidgets_test
} // namespace
