// The audio component with a hardware controller file on fake MIDI devices: its initialisation
// names the controllers in "MIDI Controller" (whichever component reads the contents file first)
// and makes the configuration of the connected controller current, without opening a port or
// sending anything. Runs the product's contents file on the real processor library.

#ifdef TOLVA_PROCESSOR_LIBRARY

#include "wrapperlib/tests/ContentFiles.h"
#include "wrapperlib/tests/FakeMidiOutput.h"

#include "basictools/Resources.h"
#include "wrapperlib/src/VST3/BaseProcessor.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Corvane;
using namespace Corvane::WrapperLib;
namespace fs = std::filesystem;

constexpr const char* kControllers = R"(<?xml version="1.0" encoding="utf-8"?>
<rootnode>
  <defaultmidiconfig name="Desk"/>
  <midiconfig name="Desk"><assignment controller="22" channel="0" param="EnableEffect"/></midiconfig>
  <midiconfig name="Pad"><assignment controller="23" channel="0" param="EnableEffect"/></midiconfig>
  <defaultcontroller name="Desk"/>
  <controller name="Desk" midiname="Desk Out"><action type="set_led" version="1" init="1" itemid="1"/></controller>
  <controller name="Pad" midiname="Pad Out">
    <action type="set_led" version="1" init="1" itemid="9"/>
    <action type="set_value" version="2" param="EnableEffect" itemid="3"/>
  </controller>
</rootnode>
)";

// The product's contents file under this program's name (the audio component reads the file
// named after its module), on the built processor library, with the controller file beside it.
class ProcessorControllerProbe : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        std::ifstream source(test::RepositoryRoot() + "/resources/Tolva-Pre.xml");
        std::string contents((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
        const std::string relative = "libpath=\".\"";
        const std::size_t at = contents.find(relative);
        ASSERT_NE(at, std::string::npos);
        contents.replace(at, relative.size(),
                         "libpath=\"" + fs::path(TOLVA_PROCESSOR_LIBRARY).parent_path().string() + "\"");
        sFolder = std::make_unique<test::TempContentFile>(contents, Resources::getInstance()->GetProductName() + ".xml");
        const fs::path folder = fs::path(sFolder->Path()).parent_path();
        fs::create_directories(folder / "controllers");
        std::ofstream(folder / "controllers" / "controllers.prefmidi.xml") << kControllers;
        Resources::getInstance()->AddNewResourcesPath(folder.string() + "/");
    }
    static void TearDownTestSuite() { sFolder.reset(); }

    void SetUp() override { test::ResetTables(); }
    void TearDown() override
    {
        if (mProcessor)
            mProcessor->terminate();
        mProcessor = nullptr;
        MidiOutputSeams::OverrideDefault(MidiOutputSeams{});
        test::ResetTables();
    }

    void Initialize(std::vector<std::string> inDevices)
    {
        mFake.mPorts->SetDevices(std::move(inDevices));
        MidiOutputSeams::OverrideDefault(mFake.Seams());
        mProcessor = Steinberg::owned(new BaseProcessor(Steinberg::FUID()));
        ASSERT_EQ(mProcessor->initialize(mContext.get()), Steinberg::kResultOk);
    }

    static inline std::unique_ptr<test::TempContentFile> sFolder;
    test::FakeMidiOutput mFake;
    std::unique_ptr<Steinberg::Vst::HostApplication> mContext = std::make_unique<Steinberg::Vst::HostApplication>();
    Steinberg::IPtr<BaseProcessor> mProcessor;
};

TEST_F(ProcessorControllerProbe, TheConnectedControllersConfigurationIsMadeCurrentWithoutAPort)
{
    Initialize({"Other", "Pad Out"});
    EXPECT_EQ(mProcessor->GetCurrentControllerConfigName(), "Pad");
    EXPECT_TRUE(mFake.mPorts->Opened().empty()) << "the edit controller sends the opening actions";
    EXPECT_TRUE(mFake.mPorts->Sent().empty());

    std::uint32_t choice = 0;
    ASSERT_TRUE(mProcessor->GetReservedParamId(2, choice, 0));
    EXPECT_EQ(mProcessor->GetDescriptor(choice).mItems, (std::vector<std::string>{"Desk", "Pad"}));
}

TEST_F(ProcessorControllerProbe, WithoutAConnectedControllerTheFilesChoiceStays)
{
    Initialize({"Other"});
    EXPECT_EQ(mProcessor->GetCurrentControllerConfigName(), "Desk");
    EXPECT_TRUE(mFake.mPorts->Opened().empty());
}

} // namespace

#endif

namespace {
namespace ProcessorControllerProbe_test {


} // namespace ProcessorControllerProbe_test
} // namespace
