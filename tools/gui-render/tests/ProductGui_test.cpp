#include "tools/gui-render/ProductGui.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/LookAndFeel/AFont.h"
#include "jucecorvanelib/src/LookAndFeel/ALookAndFeel.h"
#include "jucecorvanelib/src/actions/ActionRegistration.h"
#include "jucecorvanelib/src/widgets/controls/ControlRegistration.h"
#include "jucecorvanelib/src/widgets/displays/DisplayRegistration.h"
#include "jucecorvanelib/src/widgets/general/ButtonControlled.h"
#include "jucecorvanelib/src/widgets/general/EditorTooltipWindow.h"
#include "jucecorvanelib/src/widgets/general/Led.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"
#include "jucecorvanelib/src/widgets/midi/MidiWidgetRegistration.h"
#include "jucecorvanelib/src/widgets/midi/ParamMidiAssignDialog.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "jucecorvanelib/src/widgets/sliders/SliderFactory.h"
#include "preampprocessor/src/controller/PreampVuMeter.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "tools/gui-art/GuiArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace ProductGui_test {

namespace {

namespace DUI = Corvane::JuceCorvaneLib::DeclarativeUI;
using Corvane::JuceCorvaneLib::ButtonControlled;
using Corvane::JuceCorvaneLib::EditorTooltipWindow;
using Corvane::JuceCorvaneLib::ISlider;
using Corvane::JuceCorvaneLib::Led;
using Corvane::Preamp::PreampVuMeter;
using guirender::ProductGui;

const std::string kResources = TOLVA_RESOURCES;

// The art drawn once for the whole program, in a folder of the resources search list.
class ArtFolder
{
public:
    static const ArtFolder& Get()
    {
        static ArtFolder sFolder;
        return sFolder;
    }

private:
    ArtFolder()
    {
        guiart::WriteAll(kResources + "/Tolva-Pre_gui.xml", mFolder / "images", TOLVA_GUI_FONT);
        // The editor's font, where the bundle has it.
        std::filesystem::create_directories(mFolder / "fonts");
        std::filesystem::copy_file(TOLVA_GUI_FONT,
                                   std::filesystem::path(mFolder / "fonts") / std::filesystem::path(TOLVA_GUI_FONT).filename());
        Corvane::Resources::getInstance()->AddNewResourcesPath(mFolder.Path() + "/");
    }
    testsupport::TempDir mFolder;
};

class ProductGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::gui::ResetFrameworkState();
        Corvane::JuceCorvaneLib::RegisterGeneralWidgets();
        Corvane::JuceCorvaneLib::RegisterControlsAndCables();
        Corvane::JuceCorvaneLib::RegisterMidiWidgets();
        Corvane::JuceCorvaneLib::RegisterActions();
        Corvane::JuceCorvaneLib::RegisterSliders();
        Corvane::JuceCorvaneLib::RegisterDisplays();
        ArtFolder::Get();
    }

    std::unique_ptr<ProductGui> Build()
    {
        auto gui = std::make_unique<ProductGui>();
        EXPECT_TRUE(gui->Build(kResources)) << gui->GetError();
        return gui;
    }
};

// Each strip's controls and the parameter each must be bound to.
struct SControl
{
    const char* mTitle;
    const char* mParam;
};
constexpr SControl kStripControls[] = {
    {"Input Gain", "InputGain"},           {"LowShelf Freq", "LowShelfFreq"},
    {"LowShelf Gain", "LowShelfGain"},     {"Presence Freq", "PresenceFreq"},
    {"Presence Gain", "PresenceGain"},     {"HighShelf Gain", "HighShelfGain"},
    {"HighPass Freq", "HighPassFreq"},     {"Output Trim", "OutputTrim"},
    {"Transformer Circuit", "TransformerCircuit"}, {"Phase Reverse", "PhaseReverse"},
    {"Enable EQ", "EnableEQ"},             {"Enable HighPass", "EnableHighPass"},
    {"VU", "OutputVumeter"},               {"Clip", "OutputClip"},
};
constexpr SControl kGlobalControls[] = {{"Stereo Link", "StereoLink"},
                                        {"Stereo Mode", "StereoMode"},
                                        {"Bypass", "Bypass"},
                                        {"Vumeter Calibration", "VumeterCalibration"}};

// The description builds without error at every resolution, named as the "GUI Size" items; every
// control sits on the parameter of its channel, with a tooltip; the view takes each size.
TEST_F(ProductGuiTest, BuildsAtEverySizeWithEveryControlBound)
{
    auto gui = Build();
    ASSERT_TRUE(gui->GetError().empty());
    Corvane::Preamp::PreampUIBuilder& builder = gui->GetBuilder();
    ASSERT_NE(gui->IdOf("GUI Size"), DUI::IViewControlled::kNoParamId);
    std::vector<std::string> names;
    for (const DUI::SResolution& resolution : builder.GetResolutionNames())
        names.push_back(resolution.name);
    EXPECT_EQ(names, gui->GetItems(gui->IdOf("GUI Size")));

    std::vector<std::pair<std::string, std::string>> controls;
    for (const SControl& control : kGlobalControls)
        controls.emplace_back(control.mTitle, control.mParam);
    for (const char* channel : {"1", "2"})
        for (const SControl& control : kStripControls)
            controls.emplace_back(std::string("Ch") + channel + " " + control.mTitle,
                                  std::string("Ch") + channel + control.mParam);
    for (const auto& [title, param] : controls)
    {
        SCOPED_TRACE(title);
        DUI::SmartComponent* component = builder.GetComponent(title);
        ASSERT_NE(component, nullptr);
        const auto* bound = dynamic_cast<DUI::IViewControlled*>(component);
        ASSERT_NE(bound, nullptr);
        EXPECT_EQ(bound->GetParamIdFromIdx(0), gui->IdOf(param));
        EXPECT_NE(gui->IdOf(param), DUI::IViewControlled::kNoParamId);
        if (dynamic_cast<ISlider*>(component) || dynamic_cast<ButtonControlled*>(component))
        {
            EXPECT_FALSE(component->GetTooltip().empty());
        }
    }
    EXPECT_NE(dynamic_cast<PreampVuMeter*>(builder.GetComponent("Ch2 VU")), nullptr);
    EXPECT_NE(dynamic_cast<Led*>(builder.GetComponent("Ch1 Clip")), nullptr);

    EXPECT_FALSE(gui->SelectResolution("110%"));
    // A fresh build for each size, as a new editor at the chosen size.
    for (const DUI::SResolution& resolution : builder.GetResolutionNames())
    {
        SCOPED_TRACE(resolution.name);
        auto sized = Build();
        ASSERT_TRUE(sized->GetError().empty());
        ASSERT_TRUE(sized->SelectResolution(resolution.name)) << sized->GetError();
        EXPECT_EQ(sized->GetView().getWidth(), resolution.width);
        EXPECT_EQ(sized->GetView().getHeight(), resolution.height);
        const float scale = static_cast<float>(resolution.width) / 800.0f;
        // Channel 2's strip follows the view.
        EXPECT_EQ(sized->GetBuilder().GetComponent("Channel 2")->getBounds(),
                  juce::Rectangle<float>(400.0f, 60.0f, 400.0f, 380.0f)
                      .transformedBy(juce::AffineTransform::scale(scale))
                      .toNearestInt());
        const juce::Image image = sized->Render();
        ASSERT_EQ(image.getWidth(), resolution.width);
        // No hole in the panel: opaque at every corner and in the middle.
        for (const auto& [x, y] : {std::pair{2, 2}, {resolution.width - 3, 2}, {2, resolution.height - 3},
                                   {resolution.width - 3, resolution.height - 3},
                                   {resolution.width / 2, resolution.height / 2}})
            EXPECT_EQ(image.getPixelAt(x, y).getAlpha(), 255) << x << "," << y;
    }
}

// Rendered at each size, the meter's needle for a reading lies on the face's mark for it.
TEST_F(ProductGuiTest, NeedleCoversTheFaceMarkOfItsReading)
{
    auto gui = Build();
    Corvane::Preamp::PreampUIBuilder& builder = gui->GetBuilder();
    for (const DUI::SResolution& resolution : builder.GetResolutionNames())
    {
        ASSERT_TRUE(gui->SelectResolution(resolution.name));
        const float scale = static_cast<float>(resolution.width) / 800.0f;
        for (float db : {-10.0f, 0.0f, 2.0f})
        {
            SCOPED_TRACE(testing::Message() << resolution.name << " " << db << " dB");
            gui->SetValueFromHost(gui->IdOf("Ch2OutputVumeter"), (db + 20.0f) / 23.0f);
            const juce::Image image = gui->Render();
            // The face of channel 2 starts at (420, 90) at 100 %.
            auto pixel = [&](float inRadius, float inOffsetDegrees) {
                const float degrees = PreampVuMeter::NeedleAngleOf((db + 20.0f) / 23.0f) + inOffsetDegrees;
                const juce::Point<float> at = guiart::VuPointAt(degrees, inRadius) + juce::Point<float>(420.0f, 90.0f);
                return image.getPixelAt(static_cast<int>(at.x * scale), static_cast<int>(at.y * scale));
            };
            // Needle over the bare face inside the scale; needle over the mark; beside it the face.
            EXPECT_LT(pixel(50.0f, 0.0f).getGreen(), 0x60);
            EXPECT_LT(pixel(76.0f, 0.0f).getGreen(), 0x80);
            EXPECT_EQ(pixel(50.0f, 4.0f), guiart::kVuFaceColour);
        }
    }
}

// One build switched through the sizes: each draws the pictures of its own size folder, which
// the components loaded before the switch follow.
TEST_F(ProductGuiTest, EachSizeDrawsTheImagesOfItsFolder)
{
    auto gui = Build();
    DUI::SmartComponent* header = gui->GetBuilder().GetComponent("Header");
    ASSERT_NE(header, nullptr);
    std::vector<int> widths;
    for (const DUI::SResolution& resolution : gui->GetBuilder().GetResolutionNames())
    {
        SCOPED_TRACE(resolution.name);
        ASSERT_TRUE(gui->SelectResolution(resolution.name));
        EXPECT_EQ(gui->GetBuilder().GetCurrentResolution(), resolution.name);
        int width = 0;
        int height = 0;
        ASSERT_TRUE(header->GetImageSize(DUI::SmartComponent::kBackgroundImageKey, width, height));
        // The header art spans the view at every size.
        EXPECT_EQ(width, resolution.width);
        widths.push_back(width);
    }
    ASSERT_TRUE(gui->SelectResolution(gui->GetBuilder().GetResolutionNames().front().name));
    int width = 0;
    int height = 0;
    ASSERT_TRUE(header->GetImageSize(DUI::SmartComponent::kBackgroundImageKey, width, height));
    EXPECT_EQ(width, widths.front());
}

TEST_F(ProductGuiTest, AboutPanelOpensOverTheStrips)
{
    auto gui = Build();
    DUI::SmartComponent* panel = gui->GetBuilder().GetComponent("AboutPanel");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(gui->SelectResolution("125%"));
    EXPECT_FALSE(panel->isVisible());
    const juce::Image closed = gui->Render();
    panel->OpenComponent({});
    EXPECT_TRUE(panel->isVisible());
    const juce::Image open = gui->Render();
    // The art's centre (emblem pivot at (200, 110) of the 400 x 240 art at (200, 100)).
    EXPECT_NE(open.getPixelAt(500, 262), closed.getPixelAt(500, 262));
    EXPECT_EQ(gui->GetBuilder().GetComponent("AboutPanel_Version")->GetText(), "1.1.0.388");
}

// The knobs of both strips and their parameters' names.
constexpr SControl kKnobs[] = {{"Input Gain", "InputGain"},       {"LowShelf Freq", "LowShelfFreq"},
                               {"LowShelf Gain", "LowShelfGain"},   {"Presence Freq", "PresenceFreq"},
                               {"Presence Gain", "PresenceGain"},   {"HighShelf Gain", "HighShelfGain"},
                               {"HighPass Freq", "HighPassFreq"},   {"Output Trim", "OutputTrim"}};

// A click (press and release) of the given count at a point of the component.
void Click(juce::Component& inComponent, juce::Point<float> inAt, int inCount = 1)
{
    const juce::MouseEvent event = testsupport::gui::MakeDragEvent(inComponent, inAt, inAt,
                                                                   juce::ModifierKeys::leftButtonModifier, inCount);
    inComponent.mouseDown(event);
    inComponent.mouseUp(event);
}

juce::MouseWheelDetails WheelOf(float inDeltaY)
{
    juce::MouseWheelDetails wheel{};
    wheel.deltaY = inDeltaY;
    return wheel;
}

// A double-click on a knob, delivered as JUCE does (after the second release), returns it to its
// parameter's default, and the host sees that write inside an edit of its own.
TEST_F(ProductGuiTest, ADoubleClickReturnsEveryKnobToItsDefaultInAnEditOfItsOwn)
{
    auto gui = Build();
    auto& parameters = gui->GetParameters();
    for (const char* channel : {"1", "2"})
        for (const SControl& knob : kKnobs)
        {
            const std::string param = std::string("Ch") + channel + knob.mParam;
            SCOPED_TRACE(param);
            auto* slider = dynamic_cast<ISlider*>(gui->GetBuilder().GetComponent(std::string("Ch") + channel + " " + knob.mTitle));
            ASSERT_NE(slider, nullptr);
            const std::uint32_t id = gui->IdOf(param);
            const float byDefault = parameters.GetParamInterface(id).GetDefaultValue();
            gui->SetValueFromHost(id, byDefault < 0.5f ? 1.0f : 0.0f);
            const juce::Point<float> centre = slider->getLocalBounds().getCentre().toFloat();
            Click(*slider, centre, 1);
            Click(*slider, centre, 2);
            parameters.TakeCalls();
            slider->mouseDoubleClick(testsupport::gui::MakeDragEvent(*slider, centre, centre,
                                                                     juce::ModifierKeys::leftButtonModifier, 2));
            EXPECT_FLOAT_EQ(parameters.FloatOf(param), byDefault);
            const std::vector<std::string> calls = parameters.TakeCalls();
            ASSERT_GE(calls.size(), 3u);
            EXPECT_EQ(calls.front().rfind("begin ", 0), 0u) << calls.front();
            EXPECT_EQ(calls.back().rfind("end ", 0), 0u) << calls.back();
            EXPECT_NE(calls.front().find(param), std::string::npos) << calls.front();
            EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                                    [](const std::string& inCall) { return inCall.rfind("fromx ", 0) == 0; }));
        }
}

// The three calibration choices: a click selects the one under the pointer at every size, the
// wheel steps from one to the next and stops at the ends.
TEST_F(ProductGuiTest, ACalibrationChoiceIsSelectedByAClickAndTheWheelStepsThem)
{
    auto gui = Build();
    for (const char* size : {"100%", "150%"})
    {
        SCOPED_TRACE(size);
        ASSERT_TRUE(gui->SelectResolution(size));
        DUI::SmartComponent* control = gui->GetBuilder().GetComponent("Vumeter Calibration");
        ASSERT_NE(control, nullptr);
        auto value = [&] { return gui->GetParameters().FloatOf("VumeterCalibration"); };
        const float third = static_cast<float>(control->getWidth()) / 3.0f;
        const float middle = static_cast<float>(control->getHeight()) / 2.0f;
        for (int choice : {2, 0, 1, 1, 2})
        {
            Click(*control, {third * (static_cast<float>(choice) + 0.5f), middle});
            EXPECT_FLOAT_EQ(value(), static_cast<float>(choice) / 2.0f) << "choice " << choice;
        }
        const juce::MouseEvent over =
            testsupport::gui::MakeDragEvent(*control, {10, middle}, {10, middle}, juce::ModifierKeys());
        for (const auto& [delta, expected] : {std::pair{-0.2f, 0.5f}, {-0.2f, 0.0f}, {-0.2f, 0.0f}, {0.2f, 0.5f},
                                               {0.2f, 1.0f}, {0.2f, 1.0f}})
        {
            control->mouseWheelMove(over, WheelOf(delta));
            EXPECT_FLOAT_EQ(value(), expected) << "wheel " << delta;
        }
    }
}

// The mouse over an empty part of a channel strip changes nothing of its look.
TEST_F(ProductGuiTest, TheMouseOverAStripLeavesItsLook)
{
    auto gui = Build();
    DUI::SmartComponent* strip = gui->GetBuilder().GetComponent("Channel 1");
    ASSERT_NE(strip, nullptr);
    const juce::Image before = gui->Render();
    const juce::Point<float> empty(200.0f, 350.0f);
    strip->mouseEnter(testsupport::gui::MakeDragEvent(*strip, empty, empty, juce::ModifierKeys()));
    const juce::Image after = gui->Render();
    int changed = 0;
    for (int y = 60; y < 440; y += 2)
        for (int x = 0; x < 400; x += 2)
            changed += before.getPixelAt(x, y) != after.getPixelAt(x, y) ? 1 : 0;
    EXPECT_EQ(changed, 0);
}

// Over a control the tip is its description text and, for a control on a parameter, the
// parameter's value; pressing, dragging and wheeling a knob show the new value at once, which
// stays until the mouse goes to something else.
TEST_F(ProductGuiTest, TooltipsShowTheDescriptionsTextAndAKnobsValueWhileItIsWorked)
{
    auto gui = Build();
    Corvane::Preamp::PreampUIBuilder& builder = gui->GetBuilder();
    EditorTooltipWindow tips(gui->GetView(), 0);
    EXPECT_EQ(tips.getParentComponent(), &gui->GetView()) << "inside the editor, no window of its own";
    auto tipOf = [&](const std::string& inTitle) {
        DUI::SmartComponent* component = builder.GetComponent(inTitle);
        EXPECT_NE(component, nullptr) << inTitle;
        return component ? tips.getTipFor(*component).toStdString() : std::string();
    };
    auto* gain = dynamic_cast<ISlider*>(builder.GetComponent("Ch1 Input Gain"));
    ASSERT_NE(gain, nullptr);
    gui->SetValueFromHost(gui->IdOf("Ch1InputGain"), 0.5f);
    EXPECT_EQ(tipOf("Ch1 Input Gain"), "Input gain of the preamplifier\nCh.1: Input Gain: -50.0 dB");
    EXPECT_EQ(tipOf("Ch2 Presence Freq"), "Presence frequency\nCh.2: Presence Freq: 3200 Hz");
    EXPECT_EQ(tipOf("Vumeter Calibration"),
              "Meter calibration: the level in dBFS that reads 0 VU\nVU Meter Calibration: -18 dBFS");
    EXPECT_EQ(tipOf("Ch1 Clip"), "Clip: the input overloads the preamp; turn the input gain down");
    EXPECT_EQ(tipOf("Browser Button"), "Preset browser: open or close it");
    EXPECT_EQ(tipOf("Channel 1"), "");
    // The learn colours' legend.
    const std::string learn = tipOf("MIDI Learn");
    EXPECT_NE(learn.find("Red: assigned"), std::string::npos) << learn;
    EXPECT_NE(learn.find("purple: free"), std::string::npos) << learn;
    // A part of a control without a tip of its own shows the control's.
    juce::Component child;
    gain->addAndMakeVisible(child);
    EXPECT_EQ(tips.getTipFor(child), tips.getTipFor(*gain));
    gain->removeChildComponent(&child);

    const juce::Point<float> centre = gain->getLocalBounds().getCentre().toFloat();
    auto event = [&](juce::Point<float> inAt) {
        return testsupport::gui::MakeDragEvent(*gain, centre, inAt, juce::ModifierKeys::leftButtonModifier);
    };
    gain->mouseDown(event(centre));
    tips.mouseDown(event(centre));
    EXPECT_EQ(tips.GetShownText(), "Input gain of the preamplifier\nCh.1: Input Gain: -50.0 dB");
    // 25 pixels up: a tenth of the range, 6 dB.
    const juce::Point<float> up = centre.translated(0.0f, -25.0f);
    gain->mouseDrag(event(up));
    tips.mouseDrag(event(up));
    EXPECT_EQ(tips.GetShownText(), "Input gain of the preamplifier\nCh.1: Input Gain: -44.0 dB");
    EXPECT_TRUE(tips.getBounds().intersects(gui->GetView().getLocalBounds()));
    gain->mouseUp(event(up));
    tips.mouseUp(event(up));
    EXPECT_FALSE(tips.GetShownText().isEmpty()) << "readable after the release";
    gain->mouseWheelMove(event(up), WheelOf(0.5f));
    gain->mouseWheelMove(event(up), WheelOf(0.5f));
    tips.mouseWheelMove(event(up), WheelOf(0.5f));
    EXPECT_NE(tips.GetShownText(), "Input gain of the preamplifier\nCh.1: Input Gain: -44.0 dB");
    EXPECT_NE(tips.GetShownText().indexOf("Ch.1: Input Gain: "), -1);

    DUI::SmartComponent* other = builder.GetComponent("Ch1 LowShelf Gain");
    tips.mouseEnter(testsupport::gui::MakeDragEvent(*other, {5, 5}, {5, 5}, juce::ModifierKeys()));
    EXPECT_TRUE(tips.GetShownText().isEmpty());

    // Drawn in the editor's font, one line for the text and one for the value.
    const juce::TextLayout layout = Corvane::JuceCorvaneLib::ALookAndFeel::getInstance()->LayoutTooltip(
        "Input gain of the preamplifier\nCh.1: Input Gain: -50.0 dB", juce::Colours::white);
    ASSERT_EQ(layout.getNumLines(), 2);
    ASSERT_FALSE(layout.getLine(0).runs.isEmpty());
    EXPECT_EQ(layout.getLine(0).runs[0]->font.getTypefaceName(),
              Corvane::JuceCorvaneLib::AFont::GetFont("RobotoCondensed-Regular.ttf").getTypefaceName());
    EXPECT_NE(layout.getLine(0).runs[0]->font.getTypefaceName(), juce::Font().getTypefaceName());
}

// The learn dialog of the editor: opaque over the controls, its texts in the editor's font, the
// longest control name whole, and a control without assignment not marked relative.
TEST_F(ProductGuiTest, TheLearnDialogIsOpaqueInTheEditorsFontAndShowsLongNamesWhole)
{
    auto gui = Build();
    Corvane::JuceCorvaneLib::ParamMidiAssignDialog* dialog = gui->GetBuilder().GetShared().mMidiAssignDialog;
    ASSERT_NE(dialog, nullptr);
    const juce::String editorFont = Corvane::JuceCorvaneLib::AFont::GetFont("RobotoCondensed-Regular.ttf").getTypefaceName();
    ASSERT_NE(editorFont, juce::Font().getTypefaceName()) << "the editor's font is found";

    std::string longest;
    for (const char* channel : {"1", "2"})
        for (const char* control : {"TransformerCircuit", "EnableHighPass", "HighShelfGain", "LowShelfFreq"})
        {
            const std::uint32_t id = gui->IdOf(std::string("Ch") + channel + control);
            const std::string name = gui->GetParameters().GetParamInterface(id).GetName();
            if (name.size() > longest.size())
                longest = name;
        }
    ASSERT_EQ(longest, "Ch.1: Transformer Circuit");
    dialog->SetParamId(gui->IdOf("Ch1TransformerCircuit"));
    dialog->UpdateContent();
    // The stand-in assignment manager names no parameter: the name is given as the controller gives it.
    juce::Label& name = dialog->GetParamNameLabel();
    name.setText(longest, juce::dontSendNotification);
    const juce::Font font = dialog->getLookAndFeel().getLabelFont(name);
    EXPECT_EQ(font.getTypefaceName(), editorFont);
    EXPECT_EQ(dialog->GetTextFont().getTypefaceName(), editorFont) << "buttons and the value bubble";
    // JUCE narrows a text down to the label's minimum scale (0: its default) before it cuts it.
    const float scale = name.getMinimumHorizontalScale() > 0.0f ? name.getMinimumHorizontalScale()
                                                                 : juce::Font::getDefaultMinimumHorizontalScaleFactor();
    const int room = name.getBorderSize().subtractedFrom(name.getLocalBounds()).getWidth();
    EXPECT_LE(font.getStringWidthFloat(name.getText()) * scale, static_cast<float>(room));
    EXPECT_LE(name.getRight(), dialog->GetMinLabel().getX() + 5) << "clear of the MIN caption";

    EXPECT_EQ(dialog->GetStatusLabel().getText(), "UNASSIGNED");
    EXPECT_FALSE(dialog->GetRelativeToggle().getToggleState());

    const juce::Image picture = testsupport::gui::RenderComponent(*dialog);
    // Inside the body where no control lies, and in the header band.
    EXPECT_EQ(picture.getPixelAt(200, 100).getAlpha(), 255);
    EXPECT_EQ(picture.getPixelAt(60, 20).getAlpha(), 255);
}

// A parameter name the contents file does not have fails the build, whatever its digits.
TEST_F(ProductGuiTest, ParameterNamesResolveStrictly)
{
    testsupport::TempDir folder;
    for (const char* param : {"Ch3InputGain", "9", "ch1inputgain"})
    {
        SCOPED_TRACE(param);
        std::ofstream(folder / "gui.xml", std::ios::trunc)
            << "<rootnode><components x=\"0\" y=\"0\" w=\"100\" h=\"100\">"
               "<buttoncontrolled title=\"s\" x=\"0\" y=\"0\" w=\"10\" h=\"10\" param=\""
            << param << "\"/></components></rootnode>";
        ProductGui gui;
        EXPECT_FALSE(gui.Build(kResources, folder / "gui.xml"));
        EXPECT_NE(gui.GetError().find("(name:" + std::string(param) + ",idx:4294967295)"), std::string::npos)
            << gui.GetError();
    }
}

} // namespace

} // namespace ProductGui_test
} // namespace
