// One of each keyboard and periphery element, built through the UI builder.
#include "jucecorvanelib/src/builder/BasicUIBuilder.h"
#include "jucecorvanelib/src/widgets/general/FileNavigator.h"
#include "jucecorvanelib/src/widgets/general/Keyboard.h"
#include "jucecorvanelib/src/widgets/general/LoggerOutputView.h"
#include "jucecorvanelib/src/widgets/general/QuimboWaveDrawer.h"
#include "jucecorvanelib/src/widgets/general/ResizableCornerComponent.h"
#include "jucecorvanelib/src/widgets/general/Ribbon.h"
#include "jucecorvanelib/src/widgets/general/SoftKeyboard.h"
#include "jucecorvanelib/src/widgets/general/WebBrowser.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"

#include "basictools/Resources.h"
#include "platform/PlatformPaths.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {
namespace PeripheryDispatch_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::InMemoryParameterTable;
using DeclarativeUI::SmartComponent;
using testsupport::TempDir;
using testsupport::gui::WriteImageFile;

// Builds a table entry with just an id and a name, and leaves the other fields at their defaults.
InMemoryParameterTable::SParameter Parameter(std::uint32_t inId)
{
    InMemoryParameterTable::SParameter parameter;
    parameter.mId = inId;
    parameter.mName = "P" + std::to_string(inId);
    return parameter;
}

TEST(PeripheryDispatch, OneOfEachElementBuilds)
{
    // Resources and the log are process-wide, so the test starts from a reset state. The widget
    // types are registered after that and before BuildUI, which needs them to turn tags into
    // elements.
    testsupport::gui::ResetFrameworkState();
    RegisterGeneralWidgets();
    TempDir dir;
    // The XML gives its images as relative paths such as 'keys' and 'wp.png', so this folder has
    // to be known before the build.
    Corvane::Resources::getInstance()->AddNewResourcesPath(dir.Path());
    juce::File(dir / "keys").createDirectory();
    // The unnamed stream creates an empty file and closes it within the statement. The folder must
    // exist already, since a stream makes no directories.
    std::ofstream(dir / "keys/info.txt");
    // The 60 in the name is the note given by midi-first. With nb-keys='1' this up and down pair
    // covers the whole keyboard.
    WriteImageFile(dir / "keys/key_up_60_bounds_0_20.png", 20, 100, juce::Colours::white);
    WriteImageFile(dir / "keys/key_down_60_bounds_0_20.png", 20, 100, juce::Colours::red);
    for (const char* name : {"wp", "wr", "bp", "br", "marker", "bars/1", "bars/2"})
        WriteImageFile(dir / (std::string(name) + ".png"), 10, 20, juce::Colours::grey);

    SmartComponent view("View");
    view.setSize(800, 600);
    {
        // The builder lives in this inner block only, while the view outlives it. That lets the
        // end of the test remove the elements after the builder is gone.
        BasicUIBuilder builder(&view);
        // Ids 1 to 20 cover every param in the XML below, the highest being 18. They must be in
        // the table before BuildUI runs.
        for (std::uint32_t id = 1; id <= 20; ++id)
            builder.GetParameterTable().AddParameter(Parameter(id));
        const std::string path = dir / "gui/Main_gui.xml";
        juce::File(path).getParentDirectory().createDirectory();
        // The temporary stream is flushed and closed at the end of the statement, so the file is
        // complete when BuildUI reads it.
        std::ofstream(path)
            << "<rootnode><components x='0' y='0' w='800' h='600'>"
               "<keyboard title='kb' param='1' img-path='keys' midi-first='60' nb-keys='1' x='0' y='0' w='20' h='100'/>"
               "<soft-keyboard title='soft' param='2' nb-keys='12' first-midi-note='60' white-pressed='wp.png' "
               "  white-released='wr.png' black-pressed='bp.png' black-released='br.png' white-margin='1'"
               "  x='0' y='100' w='700' h='100'/>"
               "<webbrowser title='web' url='https://example.org/help' x='0' y='200' w='100' h='50'/>"
               "<ribbon title='rib' param='15' image='marker.png' x='0' y='250' w='200' h='20'/>"
               "<quimbo-wavedrawer title='wave' image='bars/1.png' nb-sliders='2' x='0' y='300' w='100' h='100'>"
               "  <multiple_params param='16'/><multiple_params param='17'/></quimbo-wavedrawer>"
               "<file_navigator title='nav' param='18' default-path='__PROGRAM_DATA__' x='200' y='300' w='100' h='30'>"
               "  <button title='file_selector' x='0' y='0' w='50' h='30'/></file_navigator>"
               "<logger_output title='log' x='300' y='0' w='300' h='200'/>"
               "<resizablecornercomponent title='corner' x='790' y='590' w='10' h='10' max-height='1000'/>"
               "</components></rootnode>";
        ASSERT_TRUE(builder.BuildUI(path, "", false)) << builder.GetLastError();

        // The cast checks two things at once: that the title was found, and that the tag produced
        // this class. The casts below work the same way.
        auto* keyboard = dynamic_cast<Keyboard*>(builder.GetComponent("kb"));
        ASSERT_NE(keyboard, nullptr);
        ASSERT_EQ(keyboard->GetKeys().size(), 1u);
        EXPECT_NE(keyboard->GetKeys().at(60).mKey, nullptr) << "the last build hook made the key";
        auto* soft = dynamic_cast<SoftKeyboard*>(builder.GetComponent("soft"));
        ASSERT_NE(soft, nullptr);
        // Twelve keys from note 60 hold seven white ones, so each is 700 / 7 = 100 wide. Index 2
        // is note 62, the second white key, and starts at 100; the spans count black keys too.
        EXPECT_EQ(soft->GetKeySpans()[2].mStart, 100);
        auto* web = dynamic_cast<WebBrowser*>(builder.GetComponent("web"));
        ASSERT_NE(web, nullptr);
        EXPECT_EQ(web->GetUrl(), "https://example.org/help");
        EXPECT_NE(dynamic_cast<Ribbon*>(builder.GetComponent("rib")), nullptr);
        auto* wave = dynamic_cast<QuimboWaveDrawer*>(builder.GetComponent("wave"));
        ASSERT_NE(wave, nullptr);
        // Sliders count from 0, so this is the second of the two.
        EXPECT_NE(wave->GetSlider(1), nullptr);
        auto* navigator = dynamic_cast<FileNavigator*>(builder.GetComponent("nav"));
        ASSERT_NE(navigator, nullptr);
        // The start folder is compared only where the platform names a program data folder that
        // exists; elsewhere the check is skipped.
        if (!Corvane::Platform::ProgramDataFolder().empty() &&
            juce::File(Corvane::Platform::ProgramDataFolder()).isDirectory())
        {
            EXPECT_EQ(navigator->GetStartFolder(), juce::File(Corvane::Platform::ProgramDataFolder()));
        }
        auto* log = dynamic_cast<LoggerOutputView*>(builder.GetComponent("log"));
        ASSERT_NE(log, nullptr);
        // The test never registers the view itself, so building the element must have done it.
        EXPECT_EQ(CLog::getInstance()->mOutput.load(), log);
        EXPECT_NE(dynamic_cast<ResizableCornerComponent*>(builder.GetComponent("corner")), nullptr);
    }
    // Removes the elements while the log still points at one of them. The log's output has to be
    // null afterwards, or the next log line would go to a deleted view.
    view.ClearChildRecords();
    EXPECT_EQ(CLog::getInstance()->mOutput.load(), nullptr) << "the view left with its element";
}

} // namespace

} // namespace PeripheryDispatch_test
} // namespace
