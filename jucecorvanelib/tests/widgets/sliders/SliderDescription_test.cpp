// A GUI description with one slider of each built family on each view, built headlessly by the
// real UI builder with the sliders' row registered; a button driving a slider's slot.
#include "jucecorvanelib/src/builder/BasicUIBuilder.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/Led.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"
#include "jucecorvanelib/src/widgets/sliders/SliderFactory.h"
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

#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <type_traits>

namespace {
namespace SliderDescription_test {

namespace JCL = Corvane::JuceCorvaneLib;
namespace DUI = Corvane::JuceCorvaneLib::DeclarativeUI;

TEST(SliderDescription, EveryBuiltFamilyOnEveryViewBuilds)
{
    testsupport::gui::ResetFrameworkState();
    // The builder knows the slider elements only after this registration, so it must precede
    // BuildUI().
    JCL::RegisterSliders();
    testsupport::TempDir dir;
    // The description names strip_2.png, while the files on disk are strip_21.png and
    // strip_22.png: the image number stands between the base name and the extension. In the same
    // way digits.png leads to digits0.png up to digits11.png.
    testsupport::gui::WriteImageFile(dir / "strip_21.png", 4, 4, juce::Colours::red);
    testsupport::gui::WriteImageFile(dir / "strip_22.png", 4, 4, juce::Colours::blue);
    for (int k = 0; k < 12; ++k)
        testsupport::gui::WriteImageFile(dir / ("digits" + std::to_string(k) + ".png"), 4, 4, juce::Colours::red);

    // One row per slider type. It holds the attributes and child records that belong to the family
    // itself; the loop below adds title, parameter and position.
    struct SFamily
    {
        const char* mType;
        const char* mAttributes;
        const char* mChildren;
    };
    // Parameter 1 is the main parameter in every row. Of the others, 2 serves as second value or
    // upper limit, 3 as modulation amount, and 4 as feedback or switch. The record titles say
    // which is which, so the order may differ between rows: doubleandmod lists 3, 4, 2.
    const SFamily families[] = {
        {"fader", R"(fader-size="4" fader-color="FF00FF00")", ""},
        {"double", R"(show-both-params="1")", R"(<multiple_params param="2" title="secondary"/>)"},
        {"modulation", "",
         R"(<multiple_params param="3" title="mod-amount"/><multiple_params param="4" title="feedback"/>)"},
        {"ghost", R"(ghost-color="FF00FF00")", ""},
        {"ghostfader", R"(ghost-color="FF00FF00" fader-size="4" fader-color="FFFF0000")", ""},
        {"magnetic", "", R"(<zone from="0.4" to="0.6" val="0.5" tooltip="{zval}"/>)"},
        {"hiddenandvarying", R"(hidding-color="FF00FF00" min-alpha="0.2")", ""},
        {"mapped_sensitivity", R"(min-sensitivity="0.001" sensitivity-mapping="PotA" bipolar-sensitivity="1")", ""},
        {"modfader", R"(fader-size="4" fader-color="FFFF0000")",
         R"(<multiple_params param="3" title="mod-amount"/><multiple_params param="4" title="feedback"/>)"},
        {"constrained", R"(constrain-upper-margin="0.1")", R"(<multiple_params param="2" title="constrain-upper"/>)"},
        {"customreset", R"(custom-reset-value="0.25")", ""},
        {"doubleandmod", R"(show-both-params="1")",
         R"(<multiple_params param="3" title="mod-amount"/><multiple_params param="4" title="feedback"/>)"
         R"(<multiple_params param="2" title="secondary"/>)"},
        {"doublemodfader", R"(fader-size="4" fader-color="FFFF0000")",
         R"(<multiple_params param="3" title="mod-amount"/><multiple_params param="2" title="secondary"/>)"},
        {"switch", R"(switch-on-min="0")", R"(<multiple_params param="4" title="Switch"/>)"},
    };
    // The element name chooses the view and the type attribute the family. Only the two image
    // views carry an attribute of their own.
    const std::pair<const char*, std::string> views[] = {
        {"slider", ""},
        {"softbar", ""},
        {"softknob", ""},
        {"imageslider", "image=\"" + std::string(dir / "strip_2.png") + "\""},
        {"textslider", ""},
        {"imagetextslider", "image=\"" + std::string(dir / "digits.png") + "\""},
    };
    std::string components;
    // 14 families by 6 views give 84 sliders, each 10 wide: the last starts at 830 and ends at
    // 840, the width of both the components node and the view. One more family takes another 60,
    // one more view another 140.
    int x = 0;
    for (const SFamily& family : families)
        for (const auto& [view, attributes] : views)
        {
            // The checks look the sliders up by this title, for example fader_softbar for the type
            // fader on a softbar.
            const std::string title = std::string(family.mType) + "_" + view;
            components += std::string("<") + view + " title=\"" + title + "\" param=\"1\" type=\"" + family.mType +
                          "\" x=\"" + std::to_string(x) + "\" y=\"0\" w=\"10\" h=\"50\" " + attributes + " " +
                          family.mAttributes + ">" + family.mChildren + "</" + view + ">";
            x += 10;
        }
    const std::string path = dir / "gui/Main_gui.xml";
    // An output stream does not create directories, so gui has to exist before the file is opened.
    std::filesystem::create_directories(dir / "gui");
    // The stream is a temporary, closed at the end of this statement; the text is therefore
    // written out when BuildUI() reads the file.
    std::ofstream(path) << "<rootnode><components x='0' y='0' w='840' h='100'>" << components
                        << "</components></rootnode>";

    // Declared before the builder, which is given a pointer to it, so it is destroyed after the
    // builder.
    DUI::SmartComponent view("View");
    view.setSize(840, 100);
    JCL::BasicUIBuilder builder(&view);
    auto& table = builder.GetParameterTable();
    // The values are 0.25, 0.5, 0.75 and 1. The last one matters to the switch sliders, whose
    // Switch record is parameter 4.
    for (std::uint32_t id = 1; id <= 4; ++id)
    {
        DUI::InMemoryParameterTable::SParameter parameter;
        parameter.mId = id;
        parameter.mName = "p" + std::to_string(id);
        parameter.mValue = 0.25f * static_cast<float>(id);
        if (id == 1)
            parameter.mItems = {"1", "2", "3"};
        table.AddParameter(parameter);
    }
    // Nothing below makes sense without the components, so a failed build ends the test with the
    // builder's own message.
    ASSERT_TRUE(builder.BuildUI(path, "", false)) << builder.GetLastError();

    // The second argument is a null pointer that is never followed: it only carries the expected
    // class into the generic lambda, where decltype gets it back.
    const auto check = [&](const char* inTitle, auto* inTyped) {
        using Class = std::remove_pointer_t<decltype(inTyped)>;
        auto* component = builder.GetComponent(inTitle);
        // Inside a lambda, ASSERT returns from the lambda alone. A missing slider ends its own
        // check, and the remaining ones still run.
        ASSERT_NE(component, nullptr) << inTitle;
        // A slider that had come out as another class could still have the right height and draw,
        // so the type is tested on its own. On failure the message gives the class that was really
        // built.
        EXPECT_NE(dynamic_cast<Class*>(component), nullptr) << inTitle << " is " << typeid(*component).name();
        // Built, laid out and drawable.
        EXPECT_EQ(component->getHeight(), 50) << inTitle;
        testsupport::gui::RenderComponent(*component);
    };
    // The expected classes are spelled out, not derived from the titles. The view slider goes with
    // ISlider, and the other views with the class of their own name.
    check("fader_slider", static_cast<JCL::FaderISlider*>(nullptr));
    check("fader_softbar", static_cast<JCL::FaderSoftBar*>(nullptr));
    check("fader_softknob", static_cast<JCL::FaderSoftKnob*>(nullptr));
    check("fader_imageslider", static_cast<JCL::FaderImageSlider*>(nullptr));
    check("fader_textslider", static_cast<JCL::FaderTextSlider*>(nullptr));
    check("fader_imagetextslider", static_cast<JCL::FaderImageTextSlider*>(nullptr));
    check("double_slider", static_cast<JCL::DoubleISlider*>(nullptr));
    check("double_softbar", static_cast<JCL::DoubleSoftBar*>(nullptr));
    check("double_softknob", static_cast<JCL::DoubleSoftKnob*>(nullptr));
    check("double_imageslider", static_cast<JCL::DoubleImageSlider*>(nullptr));
    check("double_textslider", static_cast<JCL::DoubleTextSlider*>(nullptr));
    check("double_imagetextslider", static_cast<JCL::DoubleImageTextSlider*>(nullptr));
    check("modulation_slider", static_cast<JCL::ModulationISlider*>(nullptr));
    check("modulation_softbar", static_cast<JCL::ModulationSoftBar*>(nullptr));
    check("modulation_softknob", static_cast<JCL::ModulationSoftKnob*>(nullptr));
    check("modulation_imageslider", static_cast<JCL::ModulationImageSlider*>(nullptr));
    check("modulation_textslider", static_cast<JCL::ModulationTextSlider*>(nullptr));
    check("modulation_imagetextslider", static_cast<JCL::ModulationImageTextSlider*>(nullptr));
    // The remaining ghost views follow after the switch group.
    check("ghost_slider", static_cast<JCL::GhostISlider*>(nullptr));
    // The class names write out what the types shorten: doubleandmod is DoubleAndModulation,
    // doublemodfader is DoubleModulationFader and modfader is ModulationFader.
    check("doubleandmod_slider", static_cast<JCL::DoubleAndModulationISlider*>(nullptr));
    check("doubleandmod_softbar", static_cast<JCL::DoubleAndModulationSoftBar*>(nullptr));
    check("doubleandmod_softknob", static_cast<JCL::DoubleAndModulationSoftKnob*>(nullptr));
    check("doubleandmod_imageslider", static_cast<JCL::DoubleAndModulationImageSlider*>(nullptr));
    check("doubleandmod_textslider", static_cast<JCL::DoubleAndModulationTextSlider*>(nullptr));
    check("doubleandmod_imagetextslider", static_cast<JCL::DoubleAndModulationImageTextSlider*>(nullptr));
    check("doublemodfader_slider", static_cast<JCL::DoubleModulationFaderISlider*>(nullptr));
    check("doublemodfader_softbar", static_cast<JCL::DoubleModulationFaderSoftBar*>(nullptr));
    check("doublemodfader_softknob", static_cast<JCL::DoubleModulationFaderSoftKnob*>(nullptr));
    check("doublemodfader_imageslider", static_cast<JCL::DoubleModulationFaderImageSlider*>(nullptr));
    check("doublemodfader_textslider", static_cast<JCL::DoubleModulationFaderTextSlider*>(nullptr));
    check("doublemodfader_imagetextslider", static_cast<JCL::DoubleModulationFaderImageTextSlider*>(nullptr));
    // The row sets switch-on-min to 0, which puts the on state at the upper end of parameter 4 and
    // not at the lower.
    check("switch_slider", static_cast<JCL::SwitchISlider*>(nullptr));
    check("switch_softbar", static_cast<JCL::SwitchSoftBar*>(nullptr));
    check("switch_softknob", static_cast<JCL::SwitchSoftKnob*>(nullptr));
    check("switch_imageslider", static_cast<JCL::SwitchImageSlider*>(nullptr));
    check("switch_textslider", static_cast<JCL::SwitchTextSlider*>(nullptr));
    check("switch_imagetextslider", static_cast<JCL::SwitchImageTextSlider*>(nullptr));
    // Parameter 4 (1.0) is on at the maximum end: each switch slider shows it from the build on.
    EXPECT_TRUE(dynamic_cast<JCL::SwitchSoftBar*>(builder.GetComponent("switch_softbar"))->mSwitchOn);
    check("ghost_softbar", static_cast<JCL::GhostSoftBar*>(nullptr));
    check("ghost_softknob", static_cast<JCL::GhostSoftKnob*>(nullptr));
    check("ghost_imageslider", static_cast<JCL::GhostImageSlider*>(nullptr));
    check("ghost_textslider", static_cast<JCL::GhostTextSlider*>(nullptr));
    check("ghost_imagetextslider", static_cast<JCL::GhostImageTextSlider*>(nullptr));
    check("ghostfader_slider", static_cast<JCL::GhostFaderISlider*>(nullptr));
    check("ghostfader_softbar", static_cast<JCL::GhostFaderSoftBar*>(nullptr));
    check("ghostfader_softknob", static_cast<JCL::GhostFaderSoftKnob*>(nullptr));
    check("ghostfader_imageslider", static_cast<JCL::GhostFaderImageSlider*>(nullptr));
    check("ghostfader_textslider", static_cast<JCL::GhostFaderTextSlider*>(nullptr));
    check("ghostfader_imagetextslider", static_cast<JCL::GhostFaderImageTextSlider*>(nullptr));
    // The zone from 0.4 to 0.6 does not contain the main value 0.25, so these sliders are drawn
    // with a value outside it.
    check("magnetic_slider", static_cast<JCL::MagneticISlider*>(nullptr));
    check("magnetic_softbar", static_cast<JCL::MagneticSoftBar*>(nullptr));
    check("magnetic_softknob", static_cast<JCL::MagneticSoftKnob*>(nullptr));
    check("magnetic_imageslider", static_cast<JCL::MagneticImageSlider*>(nullptr));
    check("magnetic_textslider", static_cast<JCL::MagneticTextSlider*>(nullptr));
    check("magnetic_imagetextslider", static_cast<JCL::MagneticImageTextSlider*>(nullptr));
    check("hiddenandvarying_slider", static_cast<JCL::HiddenAndVaryingISlider*>(nullptr));
    check("hiddenandvarying_softbar", static_cast<JCL::HiddenAndVaryingSoftBar*>(nullptr));
    check("hiddenandvarying_softknob", static_cast<JCL::HiddenAndVaryingSoftKnob*>(nullptr));
    check("hiddenandvarying_imageslider", static_cast<JCL::HiddenAndVaryingImageSlider*>(nullptr));
    check("hiddenandvarying_textslider", static_cast<JCL::HiddenAndVaryingTextSlider*>(nullptr));
    check("hiddenandvarying_imagetextslider", static_cast<JCL::HiddenAndVaryingImageTextSlider*>(nullptr));
    check("mapped_sensitivity_slider", static_cast<JCL::MappedSensitivityISlider*>(nullptr));
    check("mapped_sensitivity_softbar", static_cast<JCL::MappedSensitivitySoftBar*>(nullptr));
    check("mapped_sensitivity_softknob", static_cast<JCL::MappedSensitivitySoftKnob*>(nullptr));
    check("mapped_sensitivity_imageslider", static_cast<JCL::MappedSensitivityImageSlider*>(nullptr));
    check("mapped_sensitivity_textslider", static_cast<JCL::MappedSensitivityTextSlider*>(nullptr));
    check("mapped_sensitivity_imagetextslider", static_cast<JCL::MappedSensitivityImageTextSlider*>(nullptr));
    check("modfader_slider", static_cast<JCL::ModulationFaderISlider*>(nullptr));
    check("modfader_softbar", static_cast<JCL::ModulationFaderSoftBar*>(nullptr));
    check("modfader_softknob", static_cast<JCL::ModulationFaderSoftKnob*>(nullptr));
    check("modfader_imageslider", static_cast<JCL::ModulationFaderImageSlider*>(nullptr));
    check("modfader_textslider", static_cast<JCL::ModulationFaderTextSlider*>(nullptr));
    check("modfader_imagetextslider", static_cast<JCL::ModulationFaderImageTextSlider*>(nullptr));
    // The upper limit is bound to parameter 2, at 0.5, and the margin is 0.1. The main value 0.25
    // lies below the limit even with the margin taken off, 0.5 - 0.1 = 0.4.
    check("constrained_slider", static_cast<JCL::ConstrainedISlider*>(nullptr));
    check("constrained_softbar", static_cast<JCL::ConstrainedSoftBar*>(nullptr));
    check("constrained_softknob", static_cast<JCL::ConstrainedSoftKnob*>(nullptr));
    check("constrained_imageslider", static_cast<JCL::ConstrainedImageSlider*>(nullptr));
    check("constrained_textslider", static_cast<JCL::ConstrainedTextSlider*>(nullptr));
    check("constrained_imagetextslider", static_cast<JCL::ConstrainedImageTextSlider*>(nullptr));
    // The custom-reset-value equals the starting value 0.25, and nothing is reset in this test.
    // The next test double-clicks to see the reset at work.
    check("customreset_slider", static_cast<JCL::CustomResetISlider*>(nullptr));
    check("customreset_softbar", static_cast<JCL::CustomResetSoftBar*>(nullptr));
    check("customreset_softknob", static_cast<JCL::CustomResetSoftKnob*>(nullptr));
    check("customreset_imageslider", static_cast<JCL::CustomResetImageSlider*>(nullptr));
    check("customreset_textslider", static_cast<JCL::CustomResetTextSlider*>(nullptr));
    check("customreset_imagetextslider", static_cast<JCL::CustomResetImageTextSlider*>(nullptr));

    // The modulation manager finds its destinations by a type test.
    auto* destination = dynamic_cast<JCL::ModulationManagerDest*>(builder.GetComponent("modulation_softknob"));
    ASSERT_NE(destination, nullptr);
    // The check above drew this knob before modulation was switched on. Its amount is parameter 3
    // at 0.75, not the neutral 0.5, so the drawing below has a real amount to show.
    destination->SetHasModulation(true);
    testsupport::gui::RenderComponent(*builder.GetComponent("modulation_softknob"));
}

TEST(SliderDescription, AButtonSwitchesTheCustomResetThroughConnect)
{
    testsupport::gui::ResetFrameworkState();
    JCL::RegisterSliders();
    // Two registrations are needed: softknob belongs to the sliders and button to the general
    // widgets.
    JCL::RegisterGeneralWidgets();
    testsupport::TempDir dir;
    const std::string path = dir / "gui/Main_gui.xml";
    std::filesystem::create_directories(dir / "gui");
    // The connect element ties the button's ToggleStateChanged signal to the knob's UseCustomReset
    // slot by the titles B and K, so the test itself never calls the slot.
    std::ofstream(path) << "<rootnode><components x='0' y='0' w='100' h='100'>"
                           "<button title='B' x='0' y='0' w='20' h='20'/>"
                           "<softknob title='K' param='1' type='customreset' custom-reset-value='0.25' x='30' y='0' "
                           "w='40' h='40'/>"
                           "</components><actions>"
                           "<connect title='c' src='B' signal='ToggleStateChanged' dest='K' slot='UseCustomReset'/>"
                           "</actions></rootnode>";
    DUI::SmartComponent view("View");
    view.setSize(100, 100);
    JCL::BasicUIBuilder builder(&view);
    DUI::InMemoryParameterTable::SParameter parameter;
    parameter.mId = 1;
    parameter.mName = "p1";
    // Start 0.9, default 0.75 and custom reset 0.25 all differ, so the value after a double-click
    // tells which reset has run, or that none has.
    parameter.mValue = 0.9f;
    parameter.mDefaultValue = 0.75f;
    // The parameter goes into the table before BuildUI(), because the knob refers to it by its id.
    builder.GetParameterTable().AddParameter(parameter);
    ASSERT_TRUE(builder.BuildUI(path, "", false)) << builder.GetLastError();
    auto* button = dynamic_cast<JCL::Button*>(builder.GetComponent("B"));
    auto* knob = dynamic_cast<JCL::CustomResetSoftKnob*>(builder.GetComponent("K"));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(knob, nullptr);
    // Double-clicks the knob and returns the parameter value that results, so each expectation
    // below includes a fresh click.
    const auto doubleClick = [&] {
        knob->mouseDoubleClick(testsupport::gui::MakeMouseEvent(*knob, {5, 5}, juce::ModifierKeys::leftButtonModifier, 2));
        return builder.GetParameterTable().FindParameter(1)->mValue;
    };
    // The expected value follows the toggle state, not the number of changes: on gives 0.25, off
    // 0.75, and on again 0.25.
    button->SetToggleState(true);
    EXPECT_FLOAT_EQ(doubleClick(), 0.25f);
    button->SetToggleState(false);
    EXPECT_FLOAT_EQ(doubleClick(), 0.75f) << "off: the parameter's default";
    button->SetToggleState(true);
    EXPECT_FLOAT_EQ(doubleClick(), 0.25f);
}

TEST(SliderDescription, ConnectsDriveTheModulationFamilies)
{
    testsupport::gui::ResetFrameworkState();
    JCL::RegisterSliders();
    JCL::RegisterGeneralWidgets();
    testsupport::TempDir dir;
    const std::string path = dir / "gui/Main_gui.xml";
    std::filesystem::create_directories(dir / "gui");
    // The own parameter is record 0, so mod-amount becomes record 1 and secondary record 2 in both
    // bars. The paint checks at the end count on this order.
    const std::string records = "<multiple_params param='2' title='mod-amount'/>"
                                "<multiple_params param='3' title='secondary'/>";
    // Addition binds tighter than the stream operator, so the whole text is joined first and
    // written in one piece. Connection c1 leads from the bar M to the lamp, c2 from the button to
    // the bar F.
    std::ofstream(path) << "<rootnode><components x='0' y='0' w='200' h='100'>"
                           "<button title='B' x='0' y='0' w='20' h='20'/>"
                           "<led title='L' param='1' x='0' y='30' w='20' h='20'/>"
                           "<softbar title='M' param='1' type='doubleandmod' x='30' y='0' w='20' h='80'>" +
                               records +
                               "</softbar>"
                               "<softbar title='F' param='1' type='doublemodfader' fader-size='4' x='60' y='0' "
                               "w='20' h='80'>" +
                               records +
                               "</softbar>"
                               "</components><actions>"
                               "<connect title='c1' src='M' signal='HasModulation' dest='L' slot='OpenOrClose'/>"
                               "<connect title='c2' src='B' signal='ToggleStatus' dest='F' slot='SetParamIdxToPaint'/>"
                               "</actions></rootnode>";
    DUI::SmartComponent view("View");
    view.setSize(200, 100);
    JCL::BasicUIBuilder builder(&view);
    for (std::uint32_t id = 1; id <= 3; ++id)
    {
        DUI::InMemoryParameterTable::SParameter parameter;
        parameter.mId = id;
        parameter.mName = "p" + std::to_string(id);
        // The amount begins at 0.8, away from the neutral 0.5, so that turning modulation on is
        // enough to open the lamp.
        parameter.mValue = id == 2 ? 0.8f : 0.25f;
        builder.GetParameterTable().AddParameter(parameter);
    }
    ASSERT_TRUE(builder.BuildUI(path, "", false)) << builder.GetLastError();
    auto* led = dynamic_cast<JCL::Led*>(builder.GetComponent("L"));
    auto* modulated = dynamic_cast<JCL::DoubleAndModulationSoftBar*>(builder.GetComponent("M"));
    auto* fader = dynamic_cast<JCL::DoubleModulationFaderSoftBar*>(builder.GetComponent("F"));
    auto* button = dynamic_cast<JCL::Button*>(builder.GetComponent("B"));
    ASSERT_NE(led, nullptr);
    ASSERT_NE(modulated, nullptr);
    ASSERT_NE(fader, nullptr);
    ASSERT_NE(button, nullptr);

    // "HasModulation" opens and closes the lamp.
    modulated->SetHasModulation(true);
    // Modulation is on and the amount is 0.8, so both conditions for an open lamp hold.
    EXPECT_TRUE(led->isVisible());
    // Here only the amount changes, not the flag: the bar must send its signal again when
    // parameter 2 moves.
    builder.GetParameterTable().SetValueFromOutside(2, 0.5f);
    EXPECT_FALSE(led->isVisible()) << "the neutral amount";
    builder.GetParameterTable().SetValueFromOutside(2, 0.6f);
    EXPECT_TRUE(led->isVisible());
    // The amount is still 0.6; switching modulation off is enough to close the lamp.
    modulated->SetHasModulation(false);
    EXPECT_FALSE(led->isVisible());

    // The button paints the mod-amount record, and the cap follows it.
    button->SetToggleState(true);
    // The toggle state serves as record index: on is 1, the mod-amount record, which is bound to
    // parameter 2.
    EXPECT_EQ(fader->GetParamIdxToPaint(), 1u);
    EXPECT_EQ(fader->GetParamIdToPaint(), 2u);
    // Off is index 0 and returns the fader to its own parameter.
    button->SetToggleState(false);
    EXPECT_EQ(fader->GetParamIdxToPaint(), 0u);
}

} // namespace SliderDescription_test
} // namespace
