/*
 * Checks how the VU meter turns a parameter value into a needle angle, how it is made from an XML
 * element, and how it draws. The first test asks the angle function directly. The other two build
 * the meter from XML, by the factory alone and then through a UI builder, put 0.5 into an
 * in-memory parameter table and look at rendered pixels. Both paths expect the 53.91 degrees that
 * the first test pins for that value, so a change of the law must be carried into all three tests.
 */
#include "preampprocessor/src/controller/PreampVuMeter.h"

#include "basictools/CException.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/builder/BasicUIBuilder.h"
#include "jucecorvanelib/src/widgets/displays/DisplayRegistration.h"
#include "jucecorvanelib/src/widgets/displays/Spinner.h"
#include "jucecorvanelib/src/widgets/displays/WaveformDisplay.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {
namespace PreampVuMeter_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using Corvane::CException;
using Corvane::Preamp::CreatePreampVuMeter;
using Corvane::Preamp::PreampVuMeter;
using DeclarativeUI::IViewControlled;
using DeclarativeUI::SmartComponent;
using testsupport::gui::MinimalShared;
using testsupport::gui::PixelAt;
using testsupport::gui::RenderComponent;
using testsupport::gui::XmlSnippet;

// A meter bound to parameter 27 of an in-memory table.
struct LawFixture
{
    LawFixture() { shared.AddParameter(27, "VU 1"); }

    // Declared before the meter, which takes the parameter generator from it on construction and
    // must be destroyed first.
    MinimalShared shared;
    PreampVuMeter meter{"vu", shared.mShared.mParamControllerGenerator, AngularVuMeterAttributes{0, 0, 0, 27}};
};

TEST(PreampVuMeter, AngleLaw)
{
    LawFixture fixture;
    PreampVuMeter& meter = fixture.meter;
    // The law is far from linear: a straight line between the ends would give about 90.46 degrees
    // at 0.5, while the needle has moved only 12.88 of its 98.85 degrees there.
    const std::pair<float, float> cases[] = {{0.0f, 41.03f}, {0.5f, 53.91f}, {1.0f, 139.88f}};
    for (const auto& [value, degrees] : cases)
        EXPECT_NEAR(meter.GetNeedleAngle(value), degrees, 0.005f) << value;
    // Exact comparison, unlike the tolerance above: even a change in float rounding at the rest
    // position fails.
    EXPECT_EQ(meter.GetNeedleAngle(0.0f), 41.032314f);

    float previous = meter.GetNeedleAngle(0.0f);
    for (int i = 1; i <= 10000; ++i)
    {
        // Dividing the counter afresh avoids summing up rounding errors and ends on exactly 1.0.
        // Two equal neighbouring angles fail as well as a falling one.
        const float angle = meter.GetNeedleAngle(static_cast<float>(i) / 10000.0f);
        ASSERT_GT(angle, previous) << i;
        previous = angle;
    }
}

struct CreationFixture
{
    CreationFixture()
    {
        // No name resolves to an id, so param="27" has to work as a plain number.
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return IViewControlled::kNoParamId;
        };
        shared.AddParameter(27, "VU 1");
        shared.mShared.mStringConstants["METER_NAME"] = "Left meter";
        shared.mShared.mConstants["CX"] = 60.0;
    }

    std::unique_ptr<SmartComponent> Create(const char* inXml)
    {
        // The parsed node lives only for this call, so the returned component must not hold on to
        // it.
        XmlSnippet node(inXml);
        return std::unique_ptr<SmartComponent>(CreatePreampVuMeter(node.Root(), shared.mShared));
    }

    MinimalShared shared;
};

TEST(PreampVuMeter, Creation)
{
    CreationFixture fixture;
    // The second element is no meter, yet it throws too: a missing title is reported before the
    // element's kind is considered.
    for (const char* xml : {R"(<preampvumeter param="27"/>)", R"(<label text="x"/>)"})
    {
        SCOPED_TRACE(xml);
        try
        {
            fixture.Create(xml);
            ADD_FAILURE() << "no exception";
        }
        catch (const CException& inError)
        {
            EXPECT_NE(std::string(inError.what()).find("Attribute (title) required not defined"), std::string::npos);
        }
    }
    EXPECT_EQ(fixture.Create(R"(<label title="x"/>)"), nullptr) << "no other element of the product";

    auto meter = fixture.Create(
        R"(<preampvumeter title="METER_NAME" param="27" needle-anchor-x="CX*2" needle-anchor-y="CX+0.9" needle-size="CX-20"/>)");
    // CX is 60, so the expressions give 120, 60.9 and 40; the pixels below expect the pivot's 60.9
    // cut to 60.
    ASSERT_NE(dynamic_cast<PreampVuMeter*>(meter.get()), nullptr);
    EXPECT_EQ(meter->getName(), "Left meter");
    // Pivot (120, 60), 40 long, at width 200: value 0.5 turns it 53.91 degrees up and to the left.
    meter->setSize(200, 100);
    meter->InitAfterBuild();
    // At value 0 the needle's middle would lie near (105, 47); at 0.5 it is expected at (108, 44).
    fixture.shared.mTable.SetValueFromOutside(27, 0.5f);
    const juce::Image image = RenderComponent(*meter);
    const float radians = 53.91f * 3.14159265f / 180.0f;
    const int midX = static_cast<int>(std::lround(120.0f - 20.0f * std::cos(radians)));
    const int midY = static_cast<int>(std::lround(60.0f - 20.0f * std::sin(radians)));
    EXPECT_EQ(PixelAt(image, midX, midY), juce::Colours::black);
    // The mirror image across the pivot, (132, 44), must stay transparent, which catches a needle
    // turned the wrong way.
    EXPECT_EQ(PixelAt(image, 240 - midX, midY).getAlpha(), 0);

    // Title and parameter are given, so the unfinished size expression is what has to throw.
    XmlSnippet bad(R"(<preampvumeter title="m" param="27" needle-size="2*"/>)");
    EXPECT_THROW(CreatePreampVuMeter(bad.Root(), fixture.shared.mShared), CException);
}

// The product builder's hook, as the editor's builder calls it.
class MeterBuilder : public BasicUIBuilder
{
public:
    using BasicUIBuilder::BasicUIBuilder;
    SmartComponent* CreateSpecificComponent(XmlNode* inNode, const std::string&) override
    {
        return CreatePreampVuMeter(inNode, GetShared());
    }
};

// One of each display, the meter through the product's hook.
TEST(PreampVuMeter, BuildsThroughTheUIBuilder)
{
    testsupport::gui::ResetFrameworkState();
    RegisterDisplays();
    testsupport::TempDir folder;
    Corvane::Resources::getInstance()->AddNewResourcesPath(folder.Path());
    const std::string path = folder / "gui/Main_gui.xml";
    // An ofstream creates no folders. The stream below is a temporary, closed at the end of its
    // statement, so the file is complete before BuildUI reads it.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << R"(<rootnode><components x="0" y="0" w="200" h="100">
        <preampvumeter title="meter" x="0" y="0" w="200" h="100" param="27"
                       needle-anchor-x="100" needle-anchor-y="90" needle-size="80"/>
        <graduation title="scale" x="0" y="0" w="20" h="100" style="bottom-to-top"/>
        <waveformdisplay title="lfo" x="0" y="0" w="50" h="20" centered="0">
          <multiple_params param="5" title="WaveForm"/><multiple_params param="6" title="Phase"/>
        </waveformdisplay>
        <spinner title="busy" x="0" y="0" w="10" h="10" period="2" spinning="0"/>
        <distortion-screen title="drive" x="0" y="0" w="40" h="30" param="1"/>
        <reverb-screen title="room" x="0" y="0" w="40" h="30">
          <multiple_params param="2" title="Size"/><multiple_params param="3" title="Mix"/>
        </reverb-screen>
        </components></rootnode>)";
    auto view = std::make_unique<SmartComponent>("View");
    view->setSize(200, 100);
    {
        // The builder works on a raw pointer to the view, so its scope ends before the view is
        // released.
        MeterBuilder builder(view.get(), 0);
        for (std::uint32_t id : {27u, 5u, 6u, 1u, 2u, 3u})
        {
            DeclarativeUI::InMemoryParameterTable::SParameter parameter;
            parameter.mId = id;
            parameter.mName = "P" + std::to_string(id);
            // Parameter 5 starts at 1.0 so that the waveform index checked below, 4, has to come
            // from its value and not from a zero default.
            parameter.mValue = id == 5 ? 1.0f : 0.0f;
            builder.GetParameterTable().AddParameter(parameter);
        }
        ASSERT_TRUE(builder.BuildUI(path, "", false)) << builder.GetLastError();
        auto* meter = dynamic_cast<PreampVuMeter*>(builder.GetComponent("meter"));
        ASSERT_NE(meter, nullptr);
        builder.GetParameterTable().SetValueFromOutside(27, 0.5f);
        EXPECT_NEAR(meter->GetCurrentNeedleAngle(), 53.91f, 0.005f);
        const juce::Image image = RenderComponent(*view);
        // 53.91 degrees: the middle of the needle lies near (76.4, 57.7).
        EXPECT_EQ(PixelAt(image, 76, 58), juce::Colours::black);
        // Mirror of x 76 about the anchor at 100. The other displays end at x 50 or before, so
        // neither tested pixel can be theirs.
        EXPECT_EQ(PixelAt(image, 124, 58).getAlpha(), 0);
        const auto* wave = dynamic_cast<WaveformDisplay*>(builder.GetComponent("lfo"));
        ASSERT_NE(wave, nullptr);
        EXPECT_EQ(wave->GetWaveformIndex(), 4);
        const auto* spinner = dynamic_cast<Spinner*>(builder.GetComponent("busy"));
        ASSERT_NE(spinner, nullptr);
        EXPECT_FALSE(spinner->IsSpinning());
        // These three are checked only for having been built under their titles.
        for (const char* name : {"scale", "drive", "room"})
            EXPECT_NE(builder.GetComponent(name), nullptr) << name;
    }
    view.reset();
}

} // namespace

} // namespace PreampVuMeter_test
} // namespace
