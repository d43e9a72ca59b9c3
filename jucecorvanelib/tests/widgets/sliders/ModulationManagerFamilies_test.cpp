// The real modulation manager over the modulation families with a fader or a secondary
// parameter: selecting the source binds each slider's amount and switches its display on, and a
// plain drag then edits the bound amount.
#include "jucecorvanelib/src/actions/ModulationManager.h"

#include "jucecorvanelib/src/widgets/controls/ControlRegistration.h"
#include "jucecorvanelib/src/widgets/sliders/SliderFactory.h"
#include "jucecorvanelib/src/widgets/sliders/families/DoubleAndModulation.h"
#include "jucecorvanelib/src/widgets/sliders/families/DoubleModulationFader.h"
#include "jucecorvanelib/src/widgets/sliders/families/ModulationFader.h"
#include "jucecorvanelib/tests/actions/ActionsTestRig.h"
#include "jucecorvanelib/tests/widgets/sliders/SliderTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {
namespace ModulationManagerFamilies_test {

namespace {

using namespace actionstest;
namespace JCL = Corvane::JuceCorvaneLib;

// One source (a modulable button S, params 30 and 31) and one destination row of three sliders; the amount of
// (destination 1, source 1) is 100, the current source 20, the current destination 21.
constexpr std::uint32_t kAmount = 100;
constexpr std::uint32_t kCurrentSource = 20;

// The amount is first tied to parameter 101, not to kAmount, so a slider that reports kAmount
// later can only have got it from the manager. All three bars share this record and the secondary
// parameter 41; only the main parameter differs.
std::string Slider(const std::string& inTitle, const std::string& inType, int inParam, int inX)
{
    return "<softbar title='" + inTitle + "' type='" + inType + "' param='" + std::to_string(inParam) + "' x='" +
           std::to_string(inX) + "' y='0' w='20' h='100' fader-size='4'><multiple_params param='" +
           std::to_string(inParam) + "'/><multiple_params param='101' title='mod-amount'/>"
           "<multiple_params param='41' title='secondary'/></softbar>";
}

class ModulationManagerFamiliesTest : public ActionsTest
{
protected:
    // The slider and control types are registered before the builder is made, since the test's XML
    // refers to them by tag and type name.
    void SetUp() override
    {
        ActionsTest::SetUp();
        CJ::RegisterSliders();
        CJ::RegisterControlsAndCables();
        NewBuilder();
    }
    void AddParameters(ActionsBuilder& ioBuilder) override
    {
        ioBuilder.AddParameter(kAmount, "Depth", 0.75f);
        ioBuilder.AddParameter(101, "Idle", 0.5f);
        // Two entries split the range in half: 0.25 selects "none" and 0.75 selects "1". The
        // initial 0 means that no source is selected at the start.
        ioBuilder.AddParameter(kCurrentSource, "20", 0.0f, {"none", "1"});
        ioBuilder.AddParameter(21, "21", 0.0f, {"none", "1"});
        for (std::uint32_t id : {30u, 31u})
            ioBuilder.AddParameter(id, std::to_string(id), 0.0f, {"off", "on"});
        for (std::uint32_t id : {40u, 41u, 42u, 43u})
            ioBuilder.AddParameter(id, std::to_string(id), 0.25f);
    }
};

// The ASSERT returns from this helper only, so if one slider has the wrong type the caller still
// goes on to check the others.
template <typename Slider>
void ExpectBoundAndDragged(DUI::SmartComponent* inComponent, DUI::InMemoryParameterTable& ioTable,
                           const std::string& inTitle)
{
    SCOPED_TRACE(inTitle);
    // Gives null both for a missing component and for one of another class, so this also checks
    // which class the type attribute produced.
    auto* slider = dynamic_cast<Slider*>(inComponent);
    ASSERT_NE(slider, nullptr);
    EXPECT_TRUE(slider->mHasModulation);
    EXPECT_EQ(slider->GetModAmountId(), kAmount);
    // All three sliders edit the same amount. Without this reset the second one would start from
    // the 0.79 left by the first.
    ioTable.FindParameter(kAmount)->mValue = 0.75f;
    // 15 pixels upwards at 1/375 per pixel add 0.04, so the amount ends at 0.79.
    slidertest::Gesture(*slider, {10.0f, 95.0f}, {{10.0f, 80.0f}});
    EXPECT_NEAR(ioTable.FindParameter(kAmount)->mValue, 0.75f + 15.0f / 375.0f, 1e-5f);
    EXPECT_TRUE(slider->GetOpenEdits().empty());
}

} // namespace

TEST_F(ModulationManagerFamiliesTest, TheSourceBindsEverySliderOfTheRow)
{
    const std::string components =
        "<modbutton title='S' x='0' y='0' w='20' h='20'><multiple_params param='30'/>"
        "<multiple_params param='31'/></modbutton>" + Slider("A", "doubleandmod", 40, 30) +
        Slider("F", "doublemodfader", 42, 60) + Slider("M", "modfader", 43, 90);
    // The manager lists the amount first, then the current source and the current destination. One
    // dest element names all three sliders, which is why they end up with the same amount.
    const std::string manager = "<modulationmanager title='m'><multiple_params param='100'/>"
                                "<multiple_params param='20'/><multiple_params param='21'/>"
                                "<src title='S'/><dest title='A' title='F' title='M'/></modulationmanager>";
    // Stops the test on failure, because the parameter table and components used below come from
    // this build.
    ASSERT_TRUE(Build(components, manager)) << mBuilder->GetLastError();
    auto& table = mBuilder->GetParameterTable();
    // Goes through the table's setter instead of writing mValue, as this change is what makes the
    // manager bind the sliders.
    table.SetValueFromOutside(kCurrentSource, 0.75f); // source 1
    ExpectBoundAndDragged<JCL::DoubleAndModulationSoftBar>(Component("A"), table, "A");
    ExpectBoundAndDragged<JCL::DoubleModulationFaderSoftBar>(Component("F"), table, "F");
    ExpectBoundAndDragged<JCL::ModulationFaderSoftBar>(Component("M"), table, "M");

    // No source: the displays go idle and a plain drag edits the main value again.
    table.SetValueFromOutside(kCurrentSource, 0.25f);
    auto* fader = dynamic_cast<JCL::DoubleModulationFaderSoftBar*>(Component("F"));
    ASSERT_NE(fader, nullptr);
    EXPECT_FALSE(fader->mHasModulation);
    // The earlier drags left parameter 42 at 0.25, as they edited the amount. A press near the top
    // followed by a drag upwards must raise it; the check leaves open by how much.
    slidertest::Gesture(*fader, {10.0f, 5.0f}, {{10.0f, 0.0f}});
    EXPECT_GT(Value(42), 0.25f);
}

} // namespace ModulationManagerFamilies_test
} // namespace
