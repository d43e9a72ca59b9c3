// The slider factory: element to class or exact error, used-component records, the builder's
// row, and a slider that fails its own attributes after being recorded for tooltips.
#include "jucecorvanelib/src/widgets/sliders/SliderFactory.h"

#include "jucecorvanelib/src/DeclarativeUI/ComponentFactory.h"
#include "jucecorvanelib/src/widgets/general/Tooltip.h"
#include "jucecorvanelib/src/widgets/sliders/ImageSlider.h"
#include "jucecorvanelib/src/widgets/sliders/ImageTextSlider.h"
#include "jucecorvanelib/src/widgets/sliders/SoftBar.h"
#include "jucecorvanelib/src/widgets/sliders/SoftKnob.h"
#include "jucecorvanelib/src/widgets/sliders/TextSlider.h"
#include "jucecorvanelib/src/widgets/sliders/families/Constrained.h"
#include "jucecorvanelib/src/widgets/sliders/families/CustomReset.h"
#include "jucecorvanelib/src/widgets/sliders/families/Double.h"
#include "jucecorvanelib/src/widgets/sliders/families/DoubleAndModulation.h"
#include "jucecorvanelib/src/widgets/sliders/families/DoubleModulationFader.h"
#include "jucecorvanelib/src/widgets/sliders/families/Fader.h"
#include "jucecorvanelib/src/widgets/sliders/families/Ghost.h"
#include "jucecorvanelib/src/widgets/sliders/families/GhostFader.h"
#include "jucecorvanelib/src/widgets/sliders/families/HiddenAndVarying.h"
#include "jucecorvanelib/src/widgets/sliders/families/Magnetic.h"
#include "jucecorvanelib/src/widgets/sliders/families/MappedSensitivity.h"
#include "jucecorvanelib/src/widgets/sliders/families/Modulation.h"
#include "jucecorvanelib/src/widgets/sliders/families/ModulationFader.h"
#include "jucecorvanelib/src/widgets/sliders/families/Switch.h"
#include "jucecorvanelib/tests/widgets/sliders/SliderTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {
namespace SliderFactory_test {

using namespace slidertest;
using JCL::ISlider;
using testsupport::gui::MinimalShared;
using testsupport::gui::XmlSnippet;

namespace {

struct FactoryFixture : ::testing::Test
{
    FactoryFixture()
    {
        mShared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return DUI::IViewControlled::kNoParamId;
        };
        mShared.AddParameter(7, "Gain", 0.25f);
        mShared.AddParameter(8, "Mode", 0.0f, {"1", "2"});
        testsupport::gui::WriteImageFile(mDir / "strip_21.png", 4, 4, juce::Colours::red);
        testsupport::gui::WriteImageFile(mDir / "strip_22.png", 4, 4, juce::Colours::blue);
        for (int k = 0; k < 12; ++k)
            testsupport::gui::WriteImageFile(mDir / ("digits" + std::to_string(k) + ".png"), 4, 4, juce::Colours::red);
        mShared.mShared.mStringConstants["KNOBVIEW"] = "softknob";
        mShared.mShared.mStringConstants["FADERTYPE"] = "fader";
        mShared.mShared.mStringConstants["NOIMAGE"] = std::string(mDir / "none.png");
    }

    std::unique_ptr<ISlider> Create(const std::string& inXml)
    {
        XmlSnippet xml(inXml);
        return std::unique_ptr<ISlider>(ISlider::CreateSlider(xml.Root(), "s", nullptr, mShared.mShared));
    }

    testsupport::TempDir mDir;
    MinimalShared mShared;
};

} // namespace

TEST_F(FactoryFixture, ElementToClassOrError)
{
    const std::string strip = mDir / "strip_2.png";
    const std::string digits = mDir / "digits.png";
    struct SCase
    {
        std::string mXml;
        const std::type_info* mClass; // null: the error
        std::string mError;
    };
    const SCase cases[] = {
        {R"(<slider param="7"/>)", &typeid(ISlider), ""},
        {R"(<slider param="7" type="slider"/>)", &typeid(ISlider), ""},
        {R"(<slider param="7" view="softbar"/>)", &typeid(JCL::SoftBar), ""},
        {R"(<slider param="7" view="KNOBVIEW"/>)", &typeid(JCL::SoftKnob), ""},
        {R"(<softknob param="7" view="softbar"/>)", &typeid(JCL::SoftKnob), ""},
        {"<imageslider param=\"7\" image=\"" + strip + "\"/>", &typeid(JCL::ImageSlider), ""},
        {R"(<textslider param="7"/>)", &typeid(JCL::TextSlider), ""},
        {"<imagetextslider param=\"8\" image=\"" + digits + "\"/>", &typeid(JCL::ImageTextSlider), ""},
        {R"(<slider param="7" view="knob"/>)", nullptr, "ISlider: view unknown:'knob'"},
        {R"(<softknob param="7" type="fader" fader-size="4"/>)", &typeid(JCL::FaderSoftKnob), ""},
        {R"(<slider param="7" view="softknob" type="FADERTYPE" fader-size="4"/>)", &typeid(JCL::FaderSoftKnob), ""},
        {R"(<softbar param="7" type="ghost"/>)", &typeid(JCL::GhostSoftBar), ""},
        {R"(<softknob param="7" type="fader"/>)", nullptr, "Fader s needs a fader-image or a fader-size"},
        {R"(<softbar param="7" type="ghostfader" fader-size="4"/>)", &typeid(JCL::GhostFaderSoftBar), ""},
        {R"(<softknob param="7" type="ghostfader"/>)", nullptr, "Fader s needs a fader-image or a fader-size"},
        {R"(<softbar param="7" type="ghostfader" fader-size="4" fader-glow="2"/>)", nullptr,
         "Invalid argument for attribute fader-glow"},
        {R"(<softbar param="7" type="GhostFader" fader-size="4"/>)", nullptr,
         "ISlider: slider unknown. view:'softbar', type='GhostFader'"},
        {R"(<textslider param="7" type="magnetic"><zone from="0" to="0.1" val="0"/></textslider>)",
         &typeid(JCL::MagneticTextSlider), ""},
        {R"(<slider param="7" type="magnetic"><zone from="0.2" to="0.1" val="0"/></slider>)", nullptr,
         "(s) WithMagnetism: zone attribute 'to' must be greater than attribute 'from'."},
        {R"(<slider param="7" type="magnetic"><zone from="0.1" to="0.1" val-from="0" val-to="1"/></slider>)",
         nullptr, "(s) WithMagnetism: punctual zone can't have a val-from and a val-to"},
        {R"(<slider param="7" type="Magnetic"/>)", nullptr, "ISlider: slider unknown. view:'slider', type='Magnetic'"},
        {R"(<imagetextslider param="7" type="hiddenandvarying"/>)", nullptr, "image"},
        {R"(<softknob param="7" type="hiddenandvarying" hidding-color="FF00FF00"/>)",
         &typeid(JCL::HiddenAndVaryingSoftKnob), ""},
        {R"(<softknob param="7" type="hiddenandvarying" min-alpha="0.5" max-alpha="0.3"/>)", nullptr,
         "(s) WithVaryingColor: Invalid max alpha"},
        {R"(<softknob param="7" type="hiddenAndVarying"/>)", nullptr,
         "ISlider: slider unknown. view:'softknob', type='hiddenAndVarying'"},
        {R"(<textslider param="7" type="mapped_sensitivity" min-sensitivity="0.001"/>)",
         &typeid(JCL::MappedSensitivityTextSlider), ""},
        {R"(<softbar param="7" type="mapped_sensitivity" min-sensitivity="0"/>)", nullptr,
         "(s) WithMappedSensitivity: Invalid min sensitivity"},
        {R"(<softbar param="7" type="mapped_sensitivity" min-sensitivity="-1" max-sensitivity="-1"/>)", nullptr,
         "(s) WithMappedSensitivity: Invalid min sensitivity"},
        {R"(<softbar param="7" type="mapped_sensitivity" max-sensitivity="-0.5"/>)", nullptr,
         "(s) WithMappedSensitivity: Invalid max sensitivity"},
        {R"(<softbar param="7" type="mapped_sensitivity" sensitivity-mapping="Wobbly"/>)", nullptr, "Wobbly"},
        {R"(<softbar param="7" type="Mapped_Sensitivity"/>)", nullptr,
         "ISlider: slider unknown. view:'softbar', type='Mapped_Sensitivity'"},
        {R"(<softknob param="7" type="modfader" fader-size="4"><multiple_params param="8" title="mod-amount"/></softknob>)",
         &typeid(JCL::ModulationFaderSoftKnob), ""},
        {R"(<softknob param="7" type="modfader"/>)", nullptr,
         "(s) : WithModulationDisplay requires a multiple-param with title \"mod-amount\" "},
        {R"(<softknob param="7" type="modfader"><multiple_params param="8" title="mod-amount"/></softknob>)", nullptr,
         "Fader s needs a fader-image or a fader-size"},
        {R"(<softbar param="7" type="doubleandmod"><multiple_params param="8" title="mod-amount"/><multiple_params param="8" title="secondary"/></softbar>)",
         &typeid(JCL::DoubleAndModulationSoftBar), ""},
        {R"(<softbar param="7" type="doubleandmod"/>)", nullptr,
         "(s) : WithModulationDisplay requires a multiple-param with title \"mod-amount\" "},
        {R"(<softbar param="7" type="doubleandmod"><multiple_params param="8" title="mod-amount"/></softbar>)", nullptr,
         "(s) WithSecondaryParam requires a multiple-param with title \"secondary\" "},
        {R"(<softbar param="7" type="doubleandmod" mod-amount-click="Alt"><multiple_params param="8" title="mod-amount"/></softbar>)",
         nullptr, "unknown mouse modifier 'Alt'"},
        {R"(<textslider param="7" type="doublemodfader" fader-size="4"><multiple_params param="8" title="mod-amount"/><multiple_params param="8" title="secondary"/></textslider>)",
         &typeid(JCL::DoubleModulationFaderTextSlider), ""},
        {R"(<slider param="7" type="doublemodfader"/>)", nullptr,
         "(s) : WithModulationDisplay requires a multiple-param with title \"mod-amount\" "},
        {R"(<slider param="7" type="doublemodfader"><multiple_params param="8" title="mod-amount"/></slider>)", nullptr,
         "Fader s needs a fader-image or a fader-size"},
        {R"(<slider param="7" type="doublemodfader" fader-size="4"><multiple_params param="8" title="mod-amount"/></slider>)",
         nullptr, "(s) WithSecondaryParam requires a multiple-param with title \"secondary\" "},
        {R"(<slider param="7" type="doubleModFader"/>)", nullptr,
         "ISlider: slider unknown. view:'slider', type='doubleModFader'"},
        {R"(<softbar param="7" type="constrained"><multiple_params param="8" title="constrain-lower"/></softbar>)",
         &typeid(JCL::ConstrainedSoftBar), ""},
        {R"(<softbar param="7" type="constrained"/>)", nullptr,
         "(s) WithParamConstrainer requires at least a multiple-param with title \"constrain-upper\" or "
         "\"constrain-lower\""},
        {R"(<softbar param="7" type="constrained" constrain-upper-margin="1/0"><multiple_params param="8" title="constrain-upper"/></softbar>)",
         nullptr, "attribute constrain-upper-margin too big"},
        {R"(<softknob param="7" type="customreset" custom-reset-value="0.2"/>)", &typeid(JCL::CustomResetSoftKnob), ""},
        {R"(<softknob param="7" type="customreset" custom-reset-value="1/0"/>)", nullptr,
         "attribute custom-reset-value too big"},
        {R"(<softknob param="7" type="customreset" custom-reset-value="1.5"/>)", nullptr,
         "(s) WithCustomResetValue: element softknob, attribute custom-reset-value 1.500000 outside 0..1"},
        {R"(<softknob param="7" type="customreset" show-standard-tooltip="false"/>)", nullptr, "show-standard-tooltip"},
        {R"(<softknob param="7" type="CustomReset"/>)", nullptr,
         "ISlider: slider unknown. view:'softknob', type='CustomReset'"},
        {"<imagetextslider param=\"7\" type=\"switch\" image=\"" + digits +
             "\"><multiple_params param=\"8\" title=\"Switch\"/></imagetextslider>",
         &typeid(JCL::SwitchImageTextSlider), ""},
        {R"(<softbar param="7" type="switch" switch-img="NOIMAGE"><multiple_params param="8" title="Switch"/></softbar>)",
         nullptr, "Can't find switch image NOIMAGE for component s"},
        {R"(<softbar param="7" type="switch" switch-on-min="1" switch-on-max="0"><multiple_params param="8" title="Switch"/></softbar>)",
         nullptr, "Can't have both switch-on-min & switch-on-max in Switch Slider s"},
        {R"(<softbar param="7" type="switch" switch-sensitivity="1/0"><multiple_params param="8" title="Switch"/></softbar>)",
         nullptr, "attribute switch-sensitivity too big"},
        {R"(<softbar param="7" type="switch"><multiple_params param="8" title="switch"/></softbar>)", nullptr,
         "Can't find switch parameter for component s"},
        {R"(<knob param="7" type="switch"><multiple_params param="8" title="Switch"/></knob>)", nullptr,
         "ISlider: slider unknown. view:'knob', type='switch'"},
        {R"(<softknob param="7" type="Fader"/>)", nullptr, "ISlider: slider unknown. view:'softknob', type='Fader'"},
        {R"(<slider param="7" view="knob" type="fader"/>)", nullptr, "ISlider: slider unknown. view:'knob', type='fader'"},
        {R"(<softbar param="7" mapping-precision="99"/>)", nullptr,
         "Attribute (mapping-precision) of slider s must lie in -1..15"},
        {R"(<softknob param="7" show-standard-tooltip="maybe"/>)", nullptr, "show-standard-tooltip"},
        {R"(<softknob/>)", nullptr, "No parameter passed to component: s"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mXml);
        try
        {
            const auto slider = Create(c.mXml);
            ASSERT_NE(c.mClass, nullptr) << "no error";
            ASSERT_NE(slider, nullptr);
            EXPECT_EQ(typeid(*slider), *c.mClass);
        }
        catch (const std::exception& inError)
        {
            ASSERT_EQ(c.mClass, nullptr) << inError.what();
            EXPECT_NE(std::string(inError.what()).find(c.mError), std::string::npos) << inError.what();
        }
    }
}

TEST_F(FactoryFixture, CreatedSliderShowsItsValueAndReadsItsAttributes)
{
    const auto slider = Create(R"(<textslider param="7" reverse="1" display-mapping="0" precision-displayed="2"/>)");
    EXPECT_TRUE(slider->mReverse);
    EXPECT_EQ(slider->GetText(), "0.25");
    EXPECT_EQ(slider->GetParamIdFromIdx(0), 7u);
}

TEST_F(FactoryFixture, UsedComponents)
{
    mShared.mShared.mRecordUsedComponents = true;
    Create(R"(<slider param="7"/>)");
    Create(R"(<slider param="7" type="slider"/>)");
    Create(R"(<softknob param="7"/>)");
    Create(R"(<slider param="7" view="softknob" type="fader" fader-size="3"/>)");
    EXPECT_EQ(mShared.mShared.mUsedComponents,
              (std::set<std::string>{"ISlider", "slider", "slider_slider", "softknob", "fader_softknob"}));
}

TEST_F(FactoryFixture, IsSliderViewAndTheBuildersRow)
{
    for (const char* name : {"slider", "softbar", "softknob", "imageslider", "textslider", "imagetextslider"})
        EXPECT_TRUE(ISlider::IsSliderView(name)) << name;
    for (const char* name : {"knob", "fader", "Slider", ""})
        EXPECT_FALSE(ISlider::IsSliderView(name)) << name;

    JCL::RegisterSliders();
    JCL::RegisterSliders();
    const auto* row = DUI::ComponentFactory::Get().Find("softknob");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->mRow, JCL::kSliderFactoryRow);
    EXPECT_FALSE(row->mBuildChildren);
}

TEST_F(FactoryFixture, ASliderFailingItsAttributesLeavesTheTooltipManager)
{
    juce::Component display;
    JCL::ParamTooltipManager manager(&display);
    mShared.mShared.mParamTooltipManager = &manager;
    const auto good = Create(R"(<softbar param="7"/>)");
    EXPECT_TRUE(manager.IsRecorded(good.get()));

    EXPECT_THROW(Create(R"(<softbar param="7" inner-width="2" margin-width="2"/>)"), std::exception);
    EXPECT_EQ(manager.GetRecordedCount(), 1u) << "the failed slider was deleted and forgotten";
    // Composed families fail in their own attributes, after the recording.
    for (const char* xml : {R"(<softbar param="7" type="ghostfader"/>)",
                            R"(<softbar param="7" type="magnetic"><zone from="0.1"/></softbar>)",
                            R"(<softbar param="7" type="hiddenandvarying" alpha-origin="2"/>)",
                            R"(<softbar param="7" type="mapped_sensitivity" max-sensitivity="0"/>)",
                            R"(<softbar param="7" type="constrained"/>)",
                            R"(<softbar param="7" type="customreset" custom-reset-value="-1"/>)",
                            R"(<softbar param="7" type="doubleandmod"/>)",
                            R"(<softbar param="7" type="doublemodfader"/>)",
                            R"(<softbar param="7" type="switch"/>)"})
    {
        EXPECT_THROW(Create(xml), std::exception) << xml;
        EXPECT_EQ(manager.GetRecordedCount(), 1u) << xml;
    }
    mShared.mShared.mParamTooltipManager = nullptr;
}

// The composition table, pair by pair: every family creates its class on each view.
TEST_F(FactoryFixture, CompositionTable)
{
    struct SFamily
    {
        const char* mType;
        const char* mClassPrefix;
        std::string mAttributes;
        std::string mChildren;
    };
    const std::string modulation =
        R"(<multiple_params param="7" title="mod-amount"/><multiple_params param="7" title="feedback"/>)";
    const std::string secondary = R"(<multiple_params param="7" title="secondary"/>)";
    const SFamily families[] = {
        {"fader", "Fader", R"(fader-size="4")", ""},
        {"double", "Double", "", secondary},
        {"modulation", "Modulation", "", modulation},
        {"ghost", "Ghost", "", ""},
        {"ghostfader", "GhostFader", R"(fader-size="4")", ""},
        {"magnetic", "Magnetic", "", R"(<zone from="0.4" to="0.6" val="0.5"/>)"},
        {"hiddenandvarying", "HiddenAndVarying", "", ""},
        {"mapped_sensitivity", "MappedSensitivity", "", ""},
        {"doubleandmod", "DoubleAndModulation", "", modulation + secondary},
        {"modfader", "ModulationFader", R"(fader-size="4")", modulation},
        {"doublemodfader", "DoubleModulationFader", R"(fader-size="4")", modulation + secondary},
        {"constrained", "Constrained", "", R"(<multiple_params param="7" title="constrain-upper"/>)"},
        {"customreset", "CustomReset", "", ""},
        {"switch", "Switch", "", R"(<multiple_params param="7" title="Switch"/>)"},
    };
    const struct
    {
        const char* mTag;
        const char* mClass;
        std::string mAttributes;
    } views[] = {
        {"slider", "ISlider", ""},
        {"softbar", "SoftBar", ""},
        {"softknob", "SoftKnob", ""},
        {"imageslider", "ImageSlider", "image=\"" + std::string(mDir / "strip_2.png") + "\""},
        {"textslider", "TextSlider", ""},
        {"imagetextslider", "ImageTextSlider", "image=\"" + std::string(mDir / "digits.png") + "\""},
    };
    int built = 0;
    for (const SFamily& family : families)
        for (const auto& view : views)
        {
            const std::string xml = std::string("<") + view.mTag + " param=\"8\" type=\"" + family.mType + "\" " +
                                    view.mAttributes + " " + family.mAttributes + ">" + family.mChildren + "</" +
                                    view.mTag + ">";
            SCOPED_TRACE(xml);
            const auto slider = Create(xml);
            const std::string name = std::string(family.mClassPrefix) + view.mClass;
            // The mangled name spells the class with its length, so that FaderISlider does not
            // match GhostFaderISlider.
            EXPECT_NE(std::string(typeid(*slider).name()).find(std::to_string(name.size()) + name), std::string::npos)
                << typeid(*slider).name();
            ++built;
        }
    EXPECT_EQ(built, 84);
}

} // namespace SliderFactory_test
} // namespace
