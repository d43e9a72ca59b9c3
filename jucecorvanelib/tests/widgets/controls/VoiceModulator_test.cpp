#include "jucecorvanelib/src/widgets/controls/VoiceModulator.h"

#include "jucecorvanelib/src/widgets/controls/ControlRegistration.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
namespace VoiceModulator_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::InMemoryParameterTable;
using testsupport::gui::BuiltView;

const juce::Colour kActive(0xFFFF0000);

// Five children "V0".."V4" with foreground colours 0xFF000001.. (each its own), bound to one
// parameter (1) or to one parameter each (100..104).
struct Modulator
{
    explicit Modulator(bool inSeveral)
    {
        RegisterControlsAndCables();
        view.View().setVisible(true);
        std::string params;
        for (std::uint32_t id : inSeveral ? std::vector<std::uint32_t>{100, 101, 102, 103, 104}
                                          : std::vector<std::uint32_t>{1})
        {
            InMemoryParameterTable::SParameter parameter;
            parameter.mId = id;
            view.Builder().GetParameterTable().AddParameter(parameter);
            params += "<multiple_params param='" + std::to_string(id) + "'/>";
        }
        std::string children;
        for (int i = 0; i < 5; ++i)
            children += "<smartcomponent title='V" + std::to_string(i) + "' x='0' y='0' w='10' h='10' fg-color='FF00000" +
                        std::to_string(i + 1) + "'/>";
        built = view.Build("<voicemodulator title='Voices' x='0' y='0' w='100' h='20' active-color='FFFF0000'>" + params +
                           children + "</voicemodulator>");
        modulator = view.Get<VoiceModulator>("Voices");
    }

    void Set(std::uint32_t inId, float inValue) { view.Builder().GetParameterTable().SetValueFromOutside(inId, inValue); }
    // "colour index" of every child: the active colour as "*", the others by their own number.
    std::string Colours()
    {
        std::string text;
        for (std::size_t i = 0; i < 5; ++i)
        {
            const juce::Colour colour = modulator->GetChild(i)->GetForegroundColour();
            text += colour == kActive ? "*" : std::to_string(colour.getBlue());
        }
        return text;
    }

    BuiltView view;
    bool built = false;
    VoiceModulator* modulator = nullptr;
};

TEST(VoiceModulator, OneParameterSelectsTheChildByItsRoundedValue)
{
    Modulator m(false);
    ASSERT_TRUE(m.built) << m.view.Error();
    const struct
    {
        float mValue;
        std::size_t mLit;
    } cases[] = {{0.0f, 0}, {0.5f, 2}, {0.62f, 2}, {0.63f, 3}, {1.0f, 4}};
    for (const auto& c : cases)
    {
        m.Set(1, c.mValue);
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(m.modulator->IsLit(i), i == c.mLit) << c.mValue << " child " << i;
        EXPECT_TRUE(m.modulator->isTimerRunning());
    }
    // The timer puts the last one out.
    m.modulator->timerCallback();
    EXPECT_FALSE(m.modulator->IsLit(4));
    EXPECT_FALSE(m.modulator->isTimerRunning());
}

TEST(VoiceModulator, SeveralParametersLightTheirChildAtOne)
{
    Modulator m(true);
    ASSERT_TRUE(m.built) << m.view.Error();
    m.Set(102, 1.0f);
    EXPECT_EQ(m.Colours(), "12*45");
    m.Set(101, 1.0f); // child 1 lit as well; the saved colour is now child 1's
    EXPECT_EQ(m.Colours(), "1**45");
    m.Set(102, 0.0f); // not current: out at once, with the colour saved last
    EXPECT_EQ(m.Colours(), "1*245");
    m.Set(101, 0.5f); // current: stays lit, the timer starts again
    EXPECT_TRUE(m.modulator->IsLit(1));
    EXPECT_TRUE(m.modulator->isTimerRunning());
    m.modulator->timerCallback();
    EXPECT_EQ(m.Colours(), "12245");
}

TEST(VoiceModulator, HiddenOrChildlessModulatorsIgnoreChanges)
{
    Modulator m(true);
    ASSERT_TRUE(m.built) << m.view.Error();
    m.modulator->setVisible(false);
    m.Set(103, 1.0f);
    EXPECT_FALSE(m.modulator->IsLit(3));

    InMemoryParameterTable table;
    InMemoryParameterTable::SParameter parameter;
    parameter.mId = 7;
    table.AddParameter(parameter);
    VoiceModulator empty("Empty", &table, 7u);
    empty.setVisible(true);
    empty.InitAfterBuild();
    table.SetValueFromOutside(7, 1.0f); // no child: nothing to select, no division by zero
    EXPECT_EQ(empty.GetCurrentIndex(), -1);
}

} // namespace

} // namespace VoiceModulator_test
} // namespace
