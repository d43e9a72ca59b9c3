// Product slots 1 and 2 of the edit controller on fixture products: a host product whose GUI
// reserves "Slot 1 View", which publishes the slot choices and whose mapping sources drive the
// parts, and products of the product table with their own descriptions, actions and GUIs (the
// plug-in itself has none). Headless.

#include "wrapperlib/tests/ContentFiles.h"
#include "wrapperlib/tests/LogCapture.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/builder/BaseView.h"
#include "jucecorvanelib/src/builder/UIBuilder.h"
#include "jucecorvanelib/src/Preset/PresetExtraFiles.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"
#include "jucecorvanelib/tests/Preset/RunningProduct.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "wrapperlib/src/Contents/AudioSample.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/PresetManager.h"
#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/ChangeReason.h"
#include "wrapperlib/src/Params/IParamListener.h"
#include "wrapperlib/src/Params/ParamMappingMgr.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/JucedViewComp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace ProductSlots_test {

namespace {

using namespace Corvane;
using namespace Corvane::WrapperLib;
namespace PresetUtils = JuceCorvaneLib::PresetUtils;
using test::LogCapture;

// Rows of the product table that stand for slot products here.
constexpr std::uint32_t kWithGui = 2;     // description, actions and GUI
constexpr std::uint32_t kBroken = 3;      // a description that does not parse
constexpr std::uint32_t kWithoutGui = 4;  // description only
constexpr std::uint32_t kSamplesOnly = 5; // only an actions file with a samples manager
constexpr std::uint32_t kToolbars = 6;    // a GUI whose toolbar parts move into the main GUI

std::string Internal(const std::string& inName, const std::string& inItems = std::string(),
                     const std::string& inAttributes = std::string())
{
    return "<param name=\"" + inName + "\" processor_instance=\"P\" processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\" " +
           inAttributes + (inItems.empty() ? "/>" : ">" + inItems + "</param>");
}

// Slot 0's mapping sources that drive the parts' products, all at 0.25 by default: "Part1Cutoff"
// and "Part2Cutoff" (one page, for slot 1 and 2), "Part1Macro" (two pages) and "Part1Fixed" (not
// assignable), with "Gain" the only parameter of slot 0 that maps nothing.
std::string PartSources()
{
    const auto source = [](const char* inName, const char* inMapping, const char* inSlot, const char* inExtra) {
        return std::string("<param name=\"") + inName + "\" processor_instance=\"P\" processor_paramname=\"" + inName +
               "\" defaultvalnorm=\"0.25\" mappable=\"1\" mapping_param=\"" + inMapping + "\" mapped_slot=\"" +
               inSlot + "\" " + inExtra + "/>";
    };
    return source("Part1Cutoff", "PartMapping1", "1", "") + source("Part2Cutoff", "PartMapping2", "2", "") +
           source("Part1Macro", "MacroMapping1", "1", "nb_mapping=\"2\"") +
           source("Part1Fixed", "FixedMapping1", "1", "map_assignable=\"0\"");
}

// The two slot choices list the slot products by their product-table rows.
std::string SlotChoiceItems()
{
    std::string items;
    for (std::uint32_t row : {kWithGui, kBroken, kWithoutGui, kToolbars})
        items += "<item text=\"" + PresetUtils::GetInstrumentName(row) + "\" processorvalue=\"" + std::to_string(row) +
                 "\"/>";
    return items;
}

void Write(const std::string& inPath, const std::string& inText)
{
    std::ofstream(inPath, std::ios::binary) << inText;
}

class TestController final : public BaseController
{
public:
    TestController() : BaseController("SlotHost") {}
};

class ProductSlotsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        JuceCorvaneLib::RegisterGeneralWidgets();
        test::ResetTables();
        sFolder = std::make_unique<testsupport::TempDir>();
        const std::string folder = sFolder->Path() + "/";
        Write(folder + "SlotHost.xml",
              test::ContentText(R"(<param name="Gain" processor_instance="P" processor_paramname="gain"/>)" +
                                    PartSources(),
                                Internal("SlotChoice1", SlotChoiceItems()) + Internal("SlotChoice2", SlotChoiceItems()) +
                                    Internal("MacroAssignIndex") +
                                    Internal("EngineLoading", "", "defaultvalnorm=\"0\" ignoreonload=\"1\"") +
                                    Internal("Macro Name 1", "", "datasize=\"32\" is_macro_name_param=\"1\"")));
        // Each family offers the slot product's "Drive"; a page without target takes it.
        std::string families;
        for (const char* family : {"PartMapping", "MacroMapping", "FixedMapping"})
            families += std::string("<param name=\"") + family + "\" dest_slot=\"current\"><dest name=\"Drive\"/></param>";
        Write(folder + "mapping.pref.xml", "<rootnode>" + families + "</rootnode>");
        Write(folder + "SlotHost_gui.xml", "<rootnode><components x='0' y='0' w='400' h='300'>"
                                           "<label title='Slot 1 View' x='0' y='100' w='200' h='100'/>"
                                           "<label title='Slot 1 Toolbar_Specific' x='0' y='0' w='400' h='40'/>"
                                           "<label title='Slot 1 Toolbar_bottom_Specific' x='0' y='260' w='400' h='40'/>"
                                           "</components></rootnode>");
        const std::string withGui = PresetUtils::GetProductName(kWithGui);
        Write(folder + withGui + ".xml",
              test::ContentText(R"(<param name="Drive" processor_instance="P" processor_paramname="drive"/>)",
                                Internal("PartMapping1", "", "is_mapping_param=\"1\"")));
        Write(folder + withGui + "_actions.xml", "<rootnode/>");
        Write(folder + withGui + "_gui.xml", "<rootnode><components x='0' y='0' w='180' h='90'>"
                                              "<paramtext title='DriveText' param='Drive' x='0' y='0' w='50' h='20'/>"
                                              "</components></rootnode>");
        Write(folder + PresetUtils::GetProductName(kBroken) + ".xml", "<rootnode><vst>");
        Write(folder + PresetUtils::GetProductName(kWithoutGui) + ".xml",
              test::ContentText(R"(<param name="Tone" processor_instance="P" processor_paramname="tone"/>)"));
        Write(folder + PresetUtils::GetProductName(kSamplesOnly) + "_actions.xml",
              "<rootnode><samplesmanager><indexer param=\"Folder\"/>"
              "<sample param=\"Sample\" processor_param=\"SamplePath\"/></samplesmanager></rootnode>");
        const std::string toolbars = PresetUtils::GetProductName(kToolbars);
        Write(folder + toolbars + ".xml",
              test::ContentText(R"(<param name="Drive" processor_instance="P" processor_paramname="drive"/>)"));
        Write(folder + toolbars + "_gui.xml",
              "<rootnode><components x='0' y='0' w='300' h='200'>"
              "<label title='toolbarfile' x='0' y='0' w='300' h='40'><label title='Toolbar_BG' x='0' y='0' w='300' h='40'>"
              "<label title='Toolbar_Specific' x='50' y='3' w='100' h='30'>"
              "<button title='TopButton' x='7' y='0' w='10' h='10'/></label></label></label>"
              "<label title='bottomtoolbarfile' x='0' y='160' w='300' h='40'>"
              "<label title='Toolbar_bottom_BG' x='0' y='0' w='300' h='40'>"
              "<label title='Toolbar_bottom_Specific' x='10' y='2' w='280' h='30'/></label></label>"
              "</components></rootnode>");
        Resources::getInstance()->AddNewResourcesPath(folder);
    }
    static void TearDownTestSuite()
    {
        sFolder.reset();
        test::ResetTables();
    }

    void SetUp() override
    {
        mController = Steinberg::owned(new TestController);
        ASSERT_EQ(mController->initialize(nullptr), Steinberg::kResultOk);
    }

    void TearDown() override { mController->terminate(); }

    bool HasParameter(std::uint32_t inSlot, const std::string& inName)
    {
        std::uint32_t id = 0;
        return mController->GetParamDescProxy().GetParamIdByName(inSlot, inName, id);
    }
    std::uint32_t Id(std::uint32_t inSlot, const std::string& inName)
    {
        std::uint32_t id = 0;
        EXPECT_TRUE(mController->GetParamDescProxy().GetParamIdByName(inSlot, inName, id)) << inName;
        return id;
    }
    float Value(std::uint32_t inSlot, const std::string& inName)
    {
        return mController->GetParamInterface(Id(inSlot, inName)).GetValue().GetFloat();
    }

    float SlotChoiceValue(std::uint32_t inSlot)
    {
        std::uint32_t id = 0;
        EXPECT_TRUE(mController->GetParamDescProxy().GetParamIdByName(0, "SlotChoice" + std::to_string(inSlot), id));
        return mController->GetParamInterface(id).GetValue().GetFloat();
    }

    // The edited preset holds one sub-preset per listed row.
    void SetSubPresets(std::initializer_list<std::uint32_t> inRows)
    {
        JuceCorvaneLib::PresetData preset = mController->GetPresetManager()->GetCurrentPreset();
        preset.mChildren.clear();
        for (std::uint32_t row : inRows)
        {
            JuceCorvaneLib::PresetDataId child;
            child.mInstrumentId = static_cast<std::int32_t>(row);
            preset.mChildren.push_back(child);
        }
        mController->GetPresetManager()->SetCurrentPreset(preset, 0);
    }

    JuceCorvaneLib::DeclarativeUI::SmartComponent* SlotView()
    {
        return mController->GetViewComp()->FindChild("Slot 1 View", true);
    }

    static inline std::unique_ptr<testsupport::TempDir> sFolder;
    Steinberg::IPtr<TestController> mController;
};

} // namespace

TEST_F(ProductSlotsTest, OnlySlotsOneAndTwoTakeAProduct)
{
    LogCapture log("param debug\naudio_engine debug\n");
    for (std::uint32_t slot : {0u, 3u})
        mController->SetSlotChoice(slot, kWithGui);
    EXPECT_FALSE(HasParameter(1, "Drive"));
    EXPECT_FALSE(log.Contains("SlotChoice"));
}

TEST_F(ProductSlotsTest, AChosenProductBringsItsParametersAndIsPublished)
{
    LogCapture log("audio_engine debug\n");
    mController->SetSlotChoice(1, kWithGui);
    EXPECT_TRUE(HasParameter(1, "Drive"));
    EXPECT_FALSE(HasParameter(2, "Drive"));
    EXPECT_TRUE(log.Contains("[Controller] set param SlotChoice to " + PresetUtils::GetProductName(kWithGui) +
                             " on slot 1"));
    EXPECT_FLOAT_EQ(SlotChoiceValue(1), 0.0f); // first of three rows

    // The same product again: published again, its parameters kept as they are.
    std::uint32_t drive = 0;
    ASSERT_TRUE(mController->GetParamDescProxy().GetParamIdByName(1, "Drive", drive));
    mController->SetParamFromX(ChangeReason::kController, drive, ParamValue(0.75f));
    log.Clear();
    mController->SetSlotChoice(1, kWithGui);
    EXPECT_TRUE(log.Contains("set param SlotChoice to"));
    EXPECT_FLOAT_EQ(mController->GetParamInterface(drive).GetValue().GetFloat(), 0.75f);

    // Another product replaces the parameters.
    mController->SetSlotChoice(1, kWithoutGui);
    EXPECT_TRUE(HasParameter(1, "Tone"));
    EXPECT_FALSE(HasParameter(1, "Drive"));
    EXPECT_FLOAT_EQ(SlotChoiceValue(1), 2.0f / 3.0f); // third of four rows
}

TEST_F(ProductSlotsTest, AChosenProductsParametersAreNotOfferedForMidiLearn)
{
    std::uint32_t gain = 0;
    ASSERT_TRUE(mController->GetParamDescProxy().GetParamIdByName(0, "Gain", gain));
    for (const auto& [row, name] : {std::pair<std::uint32_t, const char*>{kWithGui, "Drive"}, {kWithoutGui, "Tone"}})
    {
        mController->SetSlotChoice(1, row);
        std::uint32_t id = 0;
        ASSERT_TRUE(mController->GetParamDescProxy().GetParamIdByName(1, name, id)) << name;
        EXPECT_FALSE(mController->GetParametersModifier().GetDescriptor(id).mMidiAssignable) << name;
    }
    EXPECT_TRUE(mController->GetParametersModifier().GetDescriptor(gain).mMidiAssignable) << "the product's own";
}

// The slot's name counts only once its description was read: choosing a product whose description
// failed tries it again instead of publishing it over the old parameters.
TEST_F(ProductSlotsTest, AFailedDescriptionIsNeverPublished)
{
    mController->SetSlotChoice(2, kWithoutGui);
    LogCapture log("param debug\naudio_engine debug\n");
    for (int attempt = 0; attempt < 2; ++attempt)
        mController->SetSlotChoice(2, kBroken);
    EXPECT_EQ(log.LinesContaining("has not been parsed correctly").size(), 2u);
    EXPECT_FALSE(log.Contains("set param SlotChoice to " + PresetUtils::GetProductName(kBroken)));
    EXPECT_FLOAT_EQ(SlotChoiceValue(2), 2.0f / 3.0f); // still the earlier choice
    EXPECT_TRUE(HasParameter(2, "Tone")); // the old parameters stay

    // The earlier product can be chosen again: it is read afresh.
    log.Clear();
    mController->SetSlotChoice(2, kWithoutGui);
    EXPECT_TRUE(log.Contains("set param SlotChoice to " + PresetUtils::GetProductName(kWithoutGui)));
}

TEST_F(ProductSlotsTest, TheSlotGuiIsBuiltIntoItsViewOnceAndRemoved)
{
    ASSERT_TRUE(mController->BuildGUI(false));
    testsupport::gui::SignalRecorder signals;
    ASSERT_TRUE(signals.Listen<void(int, int)>(*mController->GetViewComp(), "SlotActivated"));
    mController->SetSlotChoice(1, kWithGui);
    EXPECT_EQ(signals.Events(), std::vector<std::string>{"SlotActivated(1,0)"});

    SetSubPresets({kWithGui});
    mController->RefreshSlotGUI(1);
    ASSERT_EQ(SlotView()->GetChildRecords().size(), 1u);
    JuceCorvaneLib::DeclarativeUI::SmartComponent* root = SlotView()->GetChildRecords()[0].mChild;
    EXPECT_EQ(root->getName(), "Slot 1 View Comp");
    EXPECT_NE(root->FindChild("DriveText", true), nullptr);
    EXPECT_EQ(SlotView()->getWidth(), 180); // the holder takes the slot GUI's size
    EXPECT_EQ(mController->GetSlotGuiName(1), PresetUtils::GetProductName(kWithGui));
    const auto& shared = mController->GetUIBuilder(1).GetShared();
    EXPECT_TRUE(shared.mIsSlotView);
    EXPECT_EQ(shared.mConstants.at("PATCHYARD_BOTTOM_PADDING"), 30.0);

    // Already shown: nothing is rebuilt.
    mController->RefreshSlotGUI(1);
    ASSERT_EQ(SlotView()->GetChildRecords().size(), 1u);
    EXPECT_EQ(SlotView()->GetChildRecords()[0].mChild, root);
    // A sub-preset list without slot 2 leaves slot 2 alone.
    mController->RefreshSlotGUI(2);

    mController->RemoveSlotGUI(1);
    EXPECT_TRUE(SlotView()->GetChildRecords().empty());
    EXPECT_TRUE(mController->GetSlotGuiName(1).empty());
    EXPECT_THROW(mController->GetUIBuilder(1), std::runtime_error);
}

TEST_F(ProductSlotsTest, AProductWithoutGuiReportsTheFailure)
{
    ASSERT_TRUE(mController->BuildGUI(false));
    mController->SetSlotChoice(1, kWithoutGui);
    SetSubPresets({kWithoutGui});
    testsupport::gui::SignalRecorder signals;
    ASSERT_TRUE(signals.Listen<void(int)>(*mController->GetViewComp(), "SlotBuildGuiFailed"));
    LogCapture log("gui debug\n");
    mController->RefreshSlotGUI(1);
    EXPECT_EQ(signals.Events(), std::vector<std::string>{"SlotBuildGuiFailed(0)"});
    EXPECT_TRUE(log.Contains("Building gui failed for " + PresetUtils::GetProductName(kWithoutGui)));
    EXPECT_TRUE(SlotView()->GetChildRecords().empty());
    EXPECT_TRUE(mController->GetSlotGuiName(1).empty());
}

TEST_F(ProductSlotsTest, SampleConfigurationsOfProductsOutsideTheSlotsComeFromTheirActionsFiles)
{
    SamplesManager::Config config;
    ASSERT_TRUE(mController->GetSamplesConfigForInstrument(kSamplesOnly, config));
    EXPECT_EQ(config.mIndexerParamNames, std::vector<std::string>{"Folder"});
    EXPECT_EQ(config.mSampleParamNames, std::vector<std::string>{"Sample"});
    EXPECT_EQ(config.mProcessorPathParamNames, std::vector<std::string>{"SamplePath"});
    // A slot's product answers from its samples manager, here none.
    mController->SetSlotChoice(1, kWithGui);
    EXPECT_FALSE(mController->GetSamplesConfigForInstrument(kWithGui, config));
    // No actions file at all.
    EXPECT_FALSE(mController->GetSamplesConfigForInstrument(kBroken, config));
}

// The toolbar parts of a slot GUI live in the main GUI's holders while it is shown and go back to
// die with it.
TEST_F(ProductSlotsTest, ToolbarPartsMoveIntoTheMainGuiAndBack)
{
    ASSERT_TRUE(mController->BuildGUI(false));
    mController->GetUIBuilder(0).GetShared().mStringConstants["BROWSER_RL_BG_COLOR"] = "FF102030";
    mController->SetSlotChoice(1, kToolbars);
    SetSubPresets({kToolbars});
    LogCapture debug("gui debug\ndescription debug\n");
    mController->RefreshSlotGUI(1);
    ASSERT_EQ(mController->GetSlotGuiName(1), PresetUtils::GetProductName(kToolbars)) << debug.Text();

    JuceCorvaneLib::DeclarativeUI::UIBuilder& main = mController->GetUIBuilder(0);
    JuceCorvaneLib::DeclarativeUI::SmartComponent* top = main.GetComponent("Slot 1 Toolbar_Specific");
    JuceCorvaneLib::DeclarativeUI::SmartComponent* bottom = main.GetComponent("Slot 1 Toolbar_bottom_Specific");
    JuceCorvaneLib::DeclarativeUI::SmartComponent* part = top->GetDirectChild("Toolbar_Specific");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getX(), 0);
    auto* button = part->FindChild("TopButton", true);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getBounds(), juce::Rectangle<int>(7, 5, 30, 30)); // a 40-pixel holder: 30 x 30 at y 5
    EXPECT_EQ(button->GetBackgroundColour(), juce::Colour(0xFF102030));
    JuceCorvaneLib::DeclarativeUI::SmartComponent* bottomPart = bottom->GetDirectChild("Toolbar_bottom_Specific");
    ASSERT_NE(bottomPart, nullptr);
    EXPECT_EQ(bottomPart->getX(), 0);
    EXPECT_EQ(bottom->getWidth(), 279); // the moved bar's width less one
    JuceCorvaneLib::DeclarativeUI::UIBuilder& slot = mController->GetUIBuilder(1);
    EXPECT_FALSE(slot.GetComponent("toolbarfile")->isVisible());
    EXPECT_FALSE(slot.GetComponent("bottomtoolbarfile")->isVisible());

    mController->RemoveSlotGUI(1);
    EXPECT_EQ(top->GetDirectChild("Toolbar_Specific"), nullptr);
    EXPECT_EQ(bottom->GetDirectChild("Toolbar_bottom_Specific"), nullptr);
    // Built again, the parts move once more (the first ones died with the first slot GUI).
    mController->RefreshSlotGUI(1);
    EXPECT_NE(top->GetDirectChild("Toolbar_Specific"), nullptr);
}

// The export walk takes each product of a preset through its own sample configuration.
TEST_F(ProductSlotsTest, ExportCollectsTheSamplesOfAnotherProductsPreset)
{
    const std::string sample = sFolder->Path() + "/kick.wav";
    Write(sample, "kick");
    JuceCorvaneLib::PresetData preset;
    using Sample = JuceCorvaneLib::ISamplesManager::AudioSample;
    preset.mStringValues["Sample"] = JuceCorvaneLib::SerializeAudioSample(Sample(sample, 0, Sample::kNone));

    preset.mId.mInstrumentId = static_cast<std::int32_t>(kSamplesOnly);
    std::vector<JuceCorvaneLib::FileToExport> files;
    mController->GetAdditionalFilesToExport(preset, files);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].source, sample);

    // The running product without a samples manager has nothing to export.
    preset.mId.mInstrumentId = PresetUtils::GetCurrentInstrumentId();
    files.clear();
    mController->GetAdditionalFilesToExport(preset, files);
    EXPECT_TRUE(files.empty());
}

// An imported preset of a product without samples installs none of the archive's files, not
// even below the samples root (another product's folder there included).
TEST_F(ProductSlotsTest, ImportInstallsNoFileForAProductWithoutSamples)
{
    JuceCorvaneLib::PresetData preset;
    preset.mId.mInstrumentId = PresetUtils::GetCurrentInstrumentId();
    const std::string root = SamplesManager::GetSamplesFolderOfProduct(std::string());
    ASSERT_FALSE(root.empty());
    std::vector<JuceCorvaneLib::FileToImport> files = {{root + "/Other/kick.wav", "kick"},
                                                       {root + "/Tolva-Pre/snare.wav", "snare"}};
    mController->ImportAdditionalFiles(preset, files);
    EXPECT_TRUE(files.empty()) << files.front().path;
}

// A product loaded into a slot gets its mapping pages at once: slot 0's source for that part
// drives the product's parameter.
TEST_F(ProductSlotsTest, AProductLoadedIntoASlotIsDrivenByItsPartsSources)
{
    ParamMappingMgr& mapping = mController->GetParamMappingMgr();
    EXPECT_FALSE(mapping.GetTarget(Id(0, "Part1Cutoff"), 0).has_value());
    mController->SetSlotChoice(1, kWithGui);
    EXPECT_EQ(mapping.GetTarget(Id(0, "Part1Cutoff"), 0), Id(1, "Drive"));
    const float before = Value(1, "Drive");
    mController->SetParamFromX(ChangeReason::kFirstListenerHandle, Id(0, "Part1Cutoff"), ParamValue(0.8f));
    EXPECT_NE(Value(1, "Drive"), before) << "the source moves its target";

    // A product without those pages leaves the source without target.
    mController->SetSlotChoice(1, kWithoutGui);
    EXPECT_FALSE(mapping.GetTarget(Id(0, "Part1Cutoff"), 0).has_value());
}

// A slot's new product starts from the defaults of the one-page, assignable sources of its part
// (a product without mapping pages, so that no target gives its value back to a source).
TEST_F(ProductSlotsTest, ANewProductResetsTheOnePageSourcesOfItsPart)
{
    struct Case
    {
        const char* mName;
        bool mReset;
    };
    const Case cases[] = {{"Part1Cutoff", true},  {"Part2Cutoff", false}, {"Part1Macro", false},
                          {"Part1Fixed", false},  {"Gain", false}};
    for (const Case& c : cases)
        mController->SetParamFromX(ChangeReason::kController, Id(0, c.mName), ParamValue(0.75f));
    mController->SetSlotChoice(1, kWithoutGui);
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Value(0, c.mName), c.mReset ? 0.25f : 0.75f) << c.mName;

    // The same product again is no change: nothing is reset.
    mController->SetParamFromX(ChangeReason::kController, Id(0, "Part1Cutoff"), ParamValue(0.75f));
    mController->SetSlotChoice(1, kWithoutGui);
    EXPECT_FLOAT_EQ(Value(0, "Part1Cutoff"), 0.75f);
}

// A restored state brings its part's sources along with its products: the product change it
// causes resets none of them, so what shows a source (a control, a hardware controller's display)
// goes from the session's value straight to the state's.
TEST_F(ProductSlotsTest, ARestoredStateKeepsThePartSourcesItBrings)
{
    struct Recorder final : IParamListener
    {
        void OnParamChanged(std::uint32_t, const ParamValue& inValue, std::uint32_t) override
        {
            mValues.push_back(inValue.GetFloat());
        }
        std::vector<float> mValues;
    } shown;
    const std::uint32_t source = Id(0, "Part1Cutoff");
    mController->SetParamFromX(ChangeReason::kController, source, ParamValue(0.5f));
    BaseParameter* parameter = mController->GetBaseParameter(source);
    ASSERT_NE(parameter, nullptr);
    parameter->AddListener(shown);

    JuceCorvaneLib::PresetData record;
    record.mId.mName = "Layered";
    record.mId.mPack = "User";
    record.mId.mInstrumentId = PresetUtils::kPresetHostRow;
    JuceCorvaneLib::PresetDataId child;
    child.mInstrumentId = static_cast<std::int32_t>(kWithoutGui);
    record.mChildren.push_back(child);
    record.mValues["Part1Cutoff"] = 0.75f;
    {
        JuceCorvaneLib::test::ScopedRunningProduct host(PresetUtils::kPresetHostRow);
        ASSERT_EQ(mController->setStateFromPresetData(record, true, false), Steinberg::kResultOk);
    }
    parameter->RemoveListener(shown);
    EXPECT_TRUE(HasParameter(1, "Tone")) << "the state's product is in slot 1";
    EXPECT_FLOAT_EQ(Value(0, "Part1Cutoff"), 0.75f);
    ASSERT_FALSE(shown.mValues.empty());
    for (float value : shown.mValues)
        EXPECT_FLOAT_EQ(value, 0.75f) << "the source showed another value than the state's";
}

// A mapped parameter of a part reaches the audio component from the user's edits and from preset
// loads only: the component computes what its sources give it.
TEST_F(ProductSlotsTest, AMappedParameterOfAPartIsSentOnlyForTheUsersEditsAndPresetLoads)
{
    mController->SetSlotChoice(1, kWithGui);
    const std::uint32_t drive = Id(1, "Drive");
    const std::string sent = "send internal " + std::to_string(drive) + " to processor";
    struct Case
    {
        const char* mWhat;
        std::uint32_t mReason;
        bool mPresetLoading;
        bool mSent;
    };
    const Case cases[] = {
        {"controller", ChangeReason::kController, false, false},
        {"mapping target", ChangeReason::kMappingTarget, false, false},
        {"controller during a preset load", ChangeReason::kController, true, true},
        {"mapping amount", ChangeReason::kMappingAmount, false, true},
        {"user", ChangeReason::kFirstListenerHandle, false, true},
    };
    float value = 0.1f;
    for (const Case& c : cases)
    {
        mController->GetPresetManager()->SetPresetLoading(c.mPresetLoading, 1);
        LogCapture log("parameters debug\n");
        mController->SetParamFromX(c.mReason, drive, ParamValue(value += 0.1f));
        EXPECT_EQ(log.Contains(sent), c.mSent) << c.mWhat;
        mController->GetPresetManager()->SetPresetLoading(false, 1);
    }
    // A parameter of a part that nothing maps is sent whatever its source.
    mController->SetSlotChoice(1, kWithoutGui);
    LogCapture log("parameters debug\n");
    mController->SetParamFromX(ChangeReason::kController, Id(1, "Tone"), ParamValue(0.5f));
    EXPECT_TRUE(log.Contains("send internal " + std::to_string(Id(1, "Tone")) + " to processor"));
}

// A preset names the macros of its mapping sources: loaded, the name is the macro's title.
TEST_F(ProductSlotsTest, APresetsMacroNameBecomesTheMacrosTitle)
{
    ParamMappingMgr& mapping = mController->GetParamMappingMgr();
    const std::uint32_t macro = Id(0, "Part1Macro");
    EXPECT_EQ(mapping.GetMappedParamNames(macro, false), "Part1Macro");
    JuceCorvaneLib::PresetData preset;
    preset.mId.mName = "Named";
    preset.mId.mPack = "User";
    preset.mId.mInstrumentId = PresetUtils::GetCurrentInstrumentId();
    std::string name = "Bright";
    name.resize(32, '\0');
    preset.mStringValues["Macro Name 1"] = name;
    ASSERT_TRUE(mController->GetPresetManager()->Load(preset, 0));
    EXPECT_EQ(mapping.GetMappedParamNames(macro, false), "Bright");
}

} // namespace ProductSlots_test
} // namespace
