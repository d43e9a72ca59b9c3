/*
 * Checks how an LED and a parameter text display follow their parameters. The fixtures register
 * parameters, create the widget from an XML snippet and then send values with SetValueFromOutside;
 * the LED is judged by rendered pixels, the display by its text and its recorded signals. Creating
 * an LED does not light it, so a value has to be sent before rendering. The last part replaces the
 * parameter table with a hand-written controller whose answers contradict each other.
 */
#include "jucecorvanelib/src/widgets/general/Led.h"
#include "jucecorvanelib/src/widgets/general/ParamTextDisplay.h"

#include "basictools/CException.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
namespace Led_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using Corvane::CException;
using DeclarativeUI::IViewControlled;
using testsupport::TempDir;
using testsupport::gui::MinimalShared;
using testsupport::gui::PixelAt;
using testsupport::gui::RenderComponent;
using testsupport::gui::ScopedGuiLog;
using testsupport::gui::SignalRecorder;
using testsupport::gui::XmlSnippet;

void NumericIds(MinimalShared& ioShared)
{
    // No name is ever found, so param="3" in the snippets refers to the numeric id 3.
    ioShared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
        return IViewControlled::kNoParamId;
    };
}

struct LedFixture
{
    // The parameter must be registered before Create. inValue is only its starting value in the
    // table; the LED shows nothing until a value is sent.
    explicit LedFixture(const char* inXml, float inValue)
    {
        NumericIds(shared);
        shared.AddParameter(3, "Clip", inValue);
        XmlSnippet snippet(inXml);
        led.reset(Led::Create(snippet.Root(), "led", shared.mShared));
        led->setSize(40, 20);
    }

    // Declared before the LED, so it is destroyed after it.
    MinimalShared shared;
    std::unique_ptr<Led> led;
};

TEST(Led, DrawsNothingBeforeTheFirstValue)
{
    LedFixture fixture("<led param=\"3\"/>", 1.0f);
    fixture.led->SetBackgroundColour(juce::Colours::blue);
    fixture.led->SetForegroundColour(juce::Colours::red);
    // The parameter is already 1.0, yet the pixel is fully transparent: not even the background
    // colour is painted.
    EXPECT_EQ(PixelAt(RenderComponent(*fixture.led), 20, 10).getAlpha(), 0);
    // The value does not change here, but sending it still counts as the first value and lights
    // the LED.
    fixture.shared.mTable.SetValueFromOutside(3, 1.0f);
    EXPECT_EQ(PixelAt(RenderComponent(*fixture.led), 20, 10), juce::Colours::red);
}

TEST(Led, DiscPixelsFollowTheValue)
{
    struct Case
    {
        float mValue;
        juce::uint8 mAlpha;
    };
    // The alpha is the value times 255, held within 0 to 255: 0.5 gives 127.5, while 2.0 stops at
    // 255 and -1.0 at 0. The check allows a difference of 1 for rounding.
    const Case cases[] = {{0.5f, 128}, {0.0f, 0}, {2.0f, 255}, {-1.0f, 0}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mValue);
        LedFixture fixture("<led param=\"3\"/>", 0.0f);
        fixture.led->SetForegroundColour(juce::Colours::red);
        fixture.shared.mTable.SetValueFromOutside(3, test.mValue);
        const juce::Image image = RenderComponent(*fixture.led);
        // The inner ellipse of a 40 x 20 LED spans (6, 6) to (34, 14).
        EXPECT_NEAR(PixelAt(image, 20, 10).getAlpha(), test.mAlpha, 1);
        EXPECT_EQ(PixelAt(image, 20, 4).getAlpha(), 0); // above the inner disc
        // x 4 is left of the inner ellipse, which begins at 6.
        EXPECT_EQ(PixelAt(image, 4, 10).getAlpha(), 0);
    }
}

TEST(Led, ImageOpacityAndStyleIgnored)
{
    TempDir folder;
    Corvane::Resources::getInstance()->SetResourcesFolder(folder.Path());
    testsupport::gui::WriteImageFile(folder / "lamp.png", 4, 4, juce::Colours::green);
    {
        LedFixture fixture("<led param=\"3\" image=\"lamp.png\"/>", 0.0f);
        // The value acts as the opacity of the picture and stops at full, so 5.0 shows the plain
        // green of the file, and 0 hides it.
        fixture.shared.mTable.SetValueFromOutside(3, 5.0f);
        EXPECT_EQ(PixelAt(RenderComponent(*fixture.led), 20, 10), juce::Colours::green);
        fixture.shared.mTable.SetValueFromOutside(3, 0.0f);
        EXPECT_EQ(PixelAt(RenderComponent(*fixture.led), 20, 10).getAlpha(), 0);
    }
    MinimalShared shared;
    NumericIds(shared);
    shared.AddParameter(3, "Clip");
    XmlSnippet style("<style image=\"lamp.png\"/>");
    // lamp.png does exist in the folder, so an LED that took its picture from the style would load
    // it without an error; only the path can reveal it.
    shared.mShared.mStyles["s"] = style.Root();
    XmlSnippet styled("<led param=\"3\" predefined-style=\"s\"/>");
    std::unique_ptr<Led> led(Led::Create(styled.Root(), "led", shared.mShared));
    EXPECT_EQ(led->GetImagePath(Led::kImageKey), "");

    XmlSnippet missing("<led param=\"3\" image=\"nope.png\"/>");
    try
    {
        // The "lamp" in the expected message is the widget name passed here, not the picture
        // lamp.png.
        std::unique_ptr<Led> bad(Led::Create(missing.Root(), "lamp", shared.mShared));
        ADD_FAILURE() << "no exception";
    }
    catch (const CException& inError)
    {
        EXPECT_NE(std::string(inError.what()).find("Can't find image nope.png for Led lamp"), std::string::npos);
    }
}

struct TextFixture
{
    explicit TextFixture(const std::string& inXml)
    {
        NumericIds(shared);
        auto& gain = shared.AddParameter(1, "Gain", 0.5f);
        // The mapping spreads 0 to 1 over 0 to 3, so the stored 0.5 is shown as 1.5: "1.50 dB"
        // with precision 2, and "1.5000 dB" with the default of four decimals.
        gain.mMapping = Corvane::MappingTools::Mapping("linear", -1, 0.0f, 3.0f);
        gain.mUnit = "dB";
        // The value is a position within 0 to 1 and not an item index, so 1.0 selects the last
        // item, "C".
        shared.AddParameter(2, "Mode", 1.0f, {"A", "B", "C"});
        shared.AddParameter(3, "Empty", 0.0f).mUnit = "";
        XmlSnippet snippet(inXml);
        display.reset(ParamTextDisplay::Create(snippet.Root(), "pt", shared.mShared));
        // Listening starts after Create, so signals sent during creation are not recorded.
        recorder.Listen<void(int)>(*display, "ParamChanged");
    }

    MinimalShared shared;
    std::unique_ptr<ParamTextDisplay> display;
    SignalRecorder recorder;
};

TEST(ParamTextDisplay, TextsOfTheLastChangedParameter)
{
    struct Case
    {
        const char* mXml;
        std::uint32_t mChanged;
        const char* mText;
        // Empty in these cases, because a display with a single parameter reports no change of
        // parameter.
        std::vector<std::string> mSignals;
    };
    const char* group = "<multiple_params param=\"1\"/><multiple_params param=\"2\"/><multiple_params param=\"3\"/>";
    const std::vector<Case> cases = {
        {"<paramtext param=\"1\" precision=\"2\"/>", 1, "1.50 dB", {}},
        {"<paramtext param=\"1\"/>", 1, "1.5000 dB", {}},
        {"<paramtext param=\"2\"/>", 2, "C", {}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mXml);
        TextFixture fixture(test.mXml);
        // Sends back the value the parameter already has: the notification is what matters, not a
        // new value.
        fixture.shared.mTable.SetValueFromOutside(test.mChanged, fixture.shared.mTable.FindParameter(test.mChanged)->mValue);
        EXPECT_EQ(fixture.display->GetText(), test.mText);
        EXPECT_EQ(fixture.recorder.Events(), test.mSignals);
    }
    // With display-idx="1" the text is the position of the last changed parameter in the list,
    // counted from 0. Id 3 is the third entry, hence "2".
    TextFixture indexed(std::string("<paramtext display-idx=\"1\">") + group + "</paramtext>");
    EXPECT_EQ(indexed.display->GetText(), "0");
    indexed.shared.mTable.SetValueFromOutside(3, 0.2f);
    // A second change of the same parameter leaves the position at 2, so only one ParamChanged is
    // expected.
    indexed.shared.mTable.SetValueFromOutside(3, 0.3f);
    EXPECT_EQ(indexed.display->GetText(), "2");
    EXPECT_EQ(indexed.recorder.Events(), std::vector<std::string>{"ParamChanged(2)"});

    TextFixture empty(std::string("<paramtext display-idx=\"0-2\">") + group + "</paramtext>");
    empty.shared.mTable.SetValueFromOutside(3, 0.0f);
    EXPECT_EQ(empty.display->GetText(), "0.0000 "); // index mode off; the space stays
}

// A discrete controller whose index lies beyond its item list, as a controller of a parameter
// whose items changed under its value could answer.
class StaleItemsController : public IParameterController
{
public:
    float GetValue() override { return 1.0f; }
    std::pair<const void*, std::uint32_t> GetData() override { return {nullptr, 0}; }
    std::string GetDataAsString() override { return {}; }
    bool IsDefined() override { return true; }
    bool IsDiscrete() override { return true; }
    int GetNbDiscreteValues() override { return 3; }
    // Three items allow the indexes 0 to 2, so 5 is past the end. SetValue does nothing, so the
    // mismatch cannot be cleared.
    int GetDiscreteIndex() override { return 5; }
    bool IsResetable() override { return true; }
    float GetDefaultValue() override { return 0.0f; }
    std::uint8_t GetOptionFlag() override { return 0; }
    std::uint32_t GetProcessorParamId() override { return 0xFFFFFFFFu; }
    std::uint32_t GetParamId() override { return 2; }
    const std::string& GetName() override { return mName; }
    std::string GetCurrentName() override { return mName; }
    std::string GetValueText() override { return {}; }
    const std::string& GetUnitText() override { return mName; }
    std::vector<std::string> GetItemNames() override { return {"A", "B", "C"}; }
    std::string GetAuxiliaryName() override { return {}; }
    const Corvane::MappingTools::Mapping& GetMapping() override { return mMapping; }
    bool IsMidiAssignable() override { return false; }
    bool IsMappable() override { return false; }
    bool IsAutomatable() override { return true; }
    bool GetOptionBit() override { return false; }
    bool SetsPresetModified() override { return true; }
    bool IsData() override { return false; }
    bool BeginEdit() override { return true; }
    bool EndEdit() override { return true; }
    bool SelectForAssignment(bool) override { return false; }
    void SetData(const std::pair<const void*, std::uint64_t>&, bool) override {}
    void SetValue(bool, float) override {}

private:
    // Has to be a member, because GetName and GetUnitText return references that must stay valid
    // after the call.
    std::string mName = "Mode";
    Corvane::MappingTools::Mapping mMapping;
};

class StaleItemsGenerator : public DeclarativeUI::IParameterControllerGenerator
{
public:
    // The requested id is ignored: the controller reports id 2 whatever was asked, so the display
    // has to be made for parameter 2. Each call returns a new object to which the generator keeps
    // no pointer.
    IParameterController* CreateParameterController(std::uint32_t, DeclarativeUI::SmartComponent*,
                                                    IViewControlled*) override
    {
        return new StaleItemsController();
    }
    void RebindParameterController(IParameterController*, std::uint32_t) override {}
};

TEST(ParamTextDisplay, ItemBeyondTheListShowsAnEmptyText)
{
    // Declared before the display, so that messages logged during its construction are caught too.
    // The generator also comes first and so outlives the display that is given its address.
    ScopedGuiLog log;
    StaleItemsGenerator generator;
    ParamTextDisplay display("pt", &generator, {2}, false, 4);
    EXPECT_EQ(display.GetText(), "");
    EXPECT_TRUE(log.Contains("No item text for parameter 2"));
}

} // namespace

} // namespace Led_test
} // namespace
