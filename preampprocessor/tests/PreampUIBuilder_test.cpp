// The product's GUI description built by the product's builder over the edit controller's
// parameters from the contents file: names resolve strictly, every element gets the controller's
// parameter controller, and values travel both ways.
#include "preampprocessor/src/controller/PreampUIBuilder.h"

#include "basictools/CException.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Midi/IMidiAssignmentManager.h"
#include "jucecorvanelib/src/PresetManager/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/widgets/displays/DisplayRegistration.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "jucecorvanelib/src/widgets/sliders/SliderFactory.h"
#include "preampprocessor/src/controller/PreampVuMeter.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tools/gui-art/GuiArt.h"
#include "wrapperlib/src/Contents/ContentLoader.h"
#include "wrapperlib/src/GUI/JucedGuiParamController.h"
#include "wrapperlib/src/Params/ParamMappingMgr.h"
#include "wrapperlib/tests/TestParamController.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace {
namespace PreampUIBuilder_test {

namespace {

namespace DUI = Corvane::JuceCorvaneLib::DeclarativeUI;
using Corvane::Preamp::PreampUIBuilder;
using Corvane::Preamp::PreampVuMeter;
using namespace Corvane::WrapperLib;

// Paths below are formed by appending a slash and a file name, so the macro has to give the folder
// without a trailing slash.
const std::string kResources = TOLVA_RESOURCES;

// Answers with constants and keeps no state, so assign mode stays off in every test and one test
// cannot influence the next through it.
class MidiAssignments : public Corvane::JuceCorvaneLib::IMidiAssignmentManager
{
public:
    bool IsAfterTouchController(std::int32_t) override { return false; }
    bool IsPitchBendController(std::int32_t) override { return false; }
    bool CheckConfigDimensions(std::int32_t inChannels, std::int32_t inControllers) override
    {
        return inChannels == 16 && inControllers == 130;
    }
    bool IsMidiAssignModeOn() override { return false; }
    std::uint32_t GetMidiAssignParamId() override { return 0x80000001u; }
    std::uint32_t GetMidiAssignmentChangedParamId() override { return 0x80000004u; }
    std::string GetParamName(std::uint32_t) override { return {}; }
};

// Splits the cost of preparation: contents and images are made once for the suite, while the
// controller, mapping, view and builder are new for each test.
class PreampUIBuilderTest : public ::testing::Test
{
protected:
    // The loader is a local and is gone when this returns, whereas each SetUp reads the
    // process-wide InstrumentParamDescArray.
    static void SetUpTestSuite()
    {
        ContentLoader loader(0, std::vector<std::string>());
        const int status = loader.Init(kResources + "/Tolva-Pre.xml", "");
        // A failed ASSERT leaves only this function, so sArt is then still null and
        // TearDownTestSuite deletes a null pointer, which does nothing.
        ASSERT_TRUE(status == 0 || status == 1) << status;
        sArt = new testsupport::TempDir();
        // The images are generated from the same GUI description that the product test builds,
        // into a temporary folder, which is registered as a resources path next to the product's
        // own folder.
        guiart::WriteAll(kResources + "/Tolva-Pre_gui.xml", *sArt / "images", TOLVA_GUI_FONT);
        Corvane::Resources::getInstance()->AddNewResourcesPath(sArt->Path() + "/");
        Corvane::Resources::getInstance()->AddNewResourcesPath(kResources + "/");
    }
    static void TearDownTestSuite()
    {
        delete sArt;
        sArt = nullptr;
    }

    // The order matters: the slot gets its instrument index before ids are resolved and parameters
    // created, the mapping is built over the finished controller, and the builder comes last
    // because it dereferences mMapping, which is null until then.
    void SetUp() override
    {
        testsupport::gui::ResetFrameworkState();
        Corvane::JuceCorvaneLib::RegisterGeneralWidgets();
        Corvane::JuceCorvaneLib::RegisterSliders();
        Corvane::JuceCorvaneLib::RegisterDisplays();
        mController.GetParamDescProxy().SetInstrumentIndexForSlot(0, 0);
        mController.ResolveParamIds(0);
        mController.CreateParameters(0);
        mMapping = std::make_unique<ParamMappingMgr>(mController, *InstrumentParamDescArray::getInstance());
        // The preset browser's model, on an empty index.
        mPresetManager.SetPresetBrowserController(
            mPresetManager.CreatePresetBrowserController(mIndexFolder / "db.db3", {"Tolva-Pre"}));
        mBuilder = std::make_unique<PreampUIBuilder>(mController, mPresetManager, mMidi, *mMapping, mView.get(),
                                                     mController.GetParamDescProxy(), 0);
        // Both checks are switched on before a test calls BuildUI; the |= keeps whatever options
        // the builder already has.
        mBuilder->mOptions |= PreampUIBuilder::kOptionCheckParameters;
        mBuilder->GetShared().mStrictParamIds = true;
    }

    void TearDown() override
    {
        // The builder's actions and shared components go before the components they know.
        mBuilder.reset();
        // The builder was handed a raw pointer to this view, so the view may go only after it.
        // mController is a plain member and outlives all three.
        mView.reset();
        mMapping.reset();
    }

    std::uint32_t Id(const std::string& inName) { return mController.IdOf(inName); }

    // A dynamic_cast of null yields null, so a missing title and a component of another type both
    // end in the exception. That fails the test with the title in the message instead of
    // dereferencing null.
    DUI::IViewControlled& Bound(const std::string& inTitle)
    {
        auto* bound = dynamic_cast<DUI::IViewControlled*>(mBuilder->GetComponent(inTitle));
        if (bound == nullptr)
            throw std::runtime_error("no bound component " + inTitle);
        return *bound;
    }

    static testsupport::TempDir* sArt;
    Testing::TestParamController mController;
    testsupport::TempDir mIndexFolder;
    Corvane::JuceCorvaneLib::IPresetManager mPresetManager;
    MidiAssignments mMidi;
    std::unique_ptr<ParamMappingMgr> mMapping;
    // Made by its initializer, so the view already exists when SetUp passes its address to the
    // builder.
    std::unique_ptr<DUI::SmartComponent> mView = std::make_unique<DUI::SmartComponent>("View");
    std::unique_ptr<PreampUIBuilder> mBuilder;
};

testsupport::TempDir* PreampUIBuilderTest::sArt = nullptr;

TEST_F(PreampUIBuilderTest, ProductGuiBuildsOnTheControllersParameters)
{
    ASSERT_TRUE(mBuilder->BuildUI(kResources + "/Tolva-Pre_gui.xml", "", true)) << mBuilder->GetLastError();

    // Covers eight pairs: channel "1" with "Input Gain" and "InputGain" gives the component title
    // "Ch1 Input Gain" and the parameter name "Ch1InputGain". Only the first entry spells out
    // std::pair; the other braces take its type.
    for (const char* channel : {"1", "2"})
        for (const auto& [title, param] : {std::pair{"Input Gain", "InputGain"}, {"Output Trim", "OutputTrim"},
                                           {"Phase Reverse", "PhaseReverse"}, {"VU", "OutputVumeter"}})
        {
            const std::string name = std::string("Ch") + channel + param;
            SCOPED_TRACE(name);
            DUI::IViewControlled& bound = Bound(std::string("Ch") + channel + " " + title);
            // Checked first, because two invalid ids would compare equal in the next expectation
            // and hide a name that was not resolved.
            ASSERT_NE(Id(name), kInvalidParamId);
            EXPECT_EQ(bound.GetParamIdFromIdx(0), Id(name));
            auto* controller = dynamic_cast<JucedGuiParamController*>(bound.GetParameterController(Id(name)));
            ASSERT_NE(controller, nullptr);
            EXPECT_EQ(controller->GetName(), name);
        }
    EXPECT_NE(dynamic_cast<PreampVuMeter*>(mBuilder->GetComponent("Ch1 VU")), nullptr);

    // Host to control: the meter's needle follows its parameter at the product's law.
    auto* meter = dynamic_cast<PreampVuMeter*>(mBuilder->GetComponent("Ch2 VU"));
    // The expected angle comes from the meter's own NeedleAngleOf, so this proves that the value
    // arrives at the needle, not that the law itself is right.
    mController.Change("Ch2OutputVumeter", 0.5f);
    EXPECT_FLOAT_EQ(meter->GetCurrentNeedleAngle(), PreampVuMeter::NeedleAngleOf(0.5f));

    // Control to host: a knob's write reaches the parameter under the controller's own handle.
    DUI::IViewControlled& gain = Bound("Ch1 Input Gain");
    // Takes away the calls recorded so far, so that the front entry examined below stems from the
    // knob's write.
    mController.TakeCalls();
    gain.SetValue(Id("Ch1InputGain"), true, 0.25f);
    EXPECT_FLOAT_EQ(mController.FloatOf("Ch1InputGain"), 0.25f);
    const auto handle = dynamic_cast<JucedGuiParamController*>(gain.GetParameterController(Id("Ch1InputGain")))->GetHandle();
    const auto calls = mController.TakeCalls();
    ASSERT_FALSE(calls.empty());
    // The recorded text holds the handle and then the parameter id, so a write under another
    // handle fails here even though the value arrived.
    EXPECT_EQ(calls.front(), "fromx " + std::to_string(handle) + " " + std::to_string(Id("Ch1InputGain")));
}

TEST_F(PreampUIBuilderTest, ProductHookKnowsOnlyItsMeter)
{
    rapidxml::xml_document<char> document;
    // A writable array rather than a pointer to a literal, because rapidxml parses in place: it
    // writes terminators into the text, and the nodes point into it.
    char text[] = "<root><preampvumeter title=\"Meter\" x=\"0\" y=\"0\" w=\"10\" h=\"10\" param=\"Ch1OutputVumeter\"/>"
                  "<param-selector title=\"Selector\"/><preampvumeter x=\"0\"/></root>";
    document.parse<0>(text);
    auto* root = document.first_node();
    // The caller owns the new component, hence the unique_ptr. The second argument differs from
    // the title attribute on purpose: the name must come out as "Meter", not "ignored".
    std::unique_ptr<DUI::SmartComponent> meter(mBuilder->CreateSpecificComponent(root->first_node(), "ignored"));
    ASSERT_NE(dynamic_cast<PreampVuMeter*>(meter.get()), nullptr);
    EXPECT_EQ(meter->getName(), "Meter");
    // The wrapper's own element is not offered by the product's builder.
    EXPECT_EQ(mBuilder->CreateSpecificComponent(root->first_node()->next_sibling(), "Selector"), nullptr);
    try
    {
        // The last node is a meter element with only an x attribute. An exception of another type
        // would pass the handler below and fail the test as well.
        mBuilder->CreateSpecificComponent(root->last_node(), "x");
        ADD_FAILURE() << "no exception";
    }
    catch (const Corvane::CException& e)
    {
        EXPECT_NE(std::string(e.what()).find("Attribute (title) required not defined"), std::string::npos);
    }
}

// A name the contents file does not define stops the build with the controller's text.
TEST_F(PreampUIBuilderTest, UnknownParameterNamesFailTheBuild)
{
    testsupport::TempDir folder;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before BuildUI reads it.
    std::ofstream(folder.Path() + "/gui.xml")
        << "<rootnode><components x=\"0\" y=\"0\" w=\"100\" h=\"100\"><imageslider title=\"Knob\" x=\"0\" y=\"0\" w=\"10\" h=\"10\" param=\"NoSuchParam\" "
           "image=\"x.png\" nb-images=\"1\"/></components></rootnode>\n";
    EXPECT_FALSE(mBuilder->BuildUI(folder.Path() + "/gui.xml", "", true));
    // Looking for the name in the text ties the failure to the parameter; a false result alone
    // could come from anything else in this small description. The index printed is 2^32 - 1, the
    // largest unsigned 32-bit value.
    EXPECT_NE(mBuilder->GetLastError().find("(name:NoSuchParam,idx:4294967295)"), std::string::npos)
        << mBuilder->GetLastError();
}

} // namespace

} // namespace PreampUIBuilder_test
} // namespace
