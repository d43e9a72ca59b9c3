#include "jucecorvanelib/src/widgets/controls/ComponentFlasher.h"

#include "jucecorvanelib/src/DeclarativeUI/ActionFactory.h"
#include "jucecorvanelib/src/DeclarativeUI/ComponentFactory.h"
#include "jucecorvanelib/src/widgets/controls/ControlRegistration.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
namespace ComponentFlasher_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::SmartComponent;
using testsupport::gui::XmlSnippet;

const juce::Colour kOwnBg(0xFF102030);
const juce::Colour kOwnText(0xFF405060);

// A root view with two targets, "A" (background kOwnBg) and "B" (text kOwnText).
struct Fixture
{
    Fixture()
    {
        a = new SmartComponent("A");
        b = new SmartComponent("B");
        a->SetBackgroundColour(kOwnBg);
        b->SetTextColour(kOwnText);
        root.AddSmartChild(a);
        root.AddSmartChild(b);
        shared.mRootView = &root;
    }

    std::unique_ptr<ComponentFlasher> Create(const std::string& inXml)
    {
        XmlSnippet snippet(inXml);
        return std::unique_ptr<ComponentFlasher>(ComponentFlasher::Create(snippet.Root(), "Flash", shared));
    }

    std::string Error(const std::string& inXml)
    {
        try
        {
            Create(inXml);
        }
        catch (const Corvane::CException& inError)
        {
            return inError.what();
        }
        return "accepted";
    }

    SmartComponent root{"Root"};
    SmartComponent* a;
    SmartComponent* b;
    DeclarativeUI::SShared shared;
};

juce::Colour Blend(juce::Colour inFrom, juce::Colour inTo, float inAmount)
{
    return inFrom.interpolatedWith(inTo, inAmount);
}

TEST(ComponentFlasher, DefaultsFlashAtOnceAndFadeBackInTwentyTicks)
{
    Fixture f;
    auto flasher = f.Create("<component-flasher><smartcomponent title='A' flash-type='bg-color'/></component-flasher>");
    EXPECT_EQ(flasher->mFadeInTicks, 0u);
    EXPECT_EQ(flasher->mFadeOutTicks, 20u);
    flasher->Flash();
    EXPECT_EQ(flasher->getTimerInterval(), 50);
    EXPECT_EQ(f.a->GetBackgroundColour(), juce::Colours::white);
    for (std::uint32_t tick = 1; tick <= 20; ++tick)
    {
        flasher->timerCallback();
        EXPECT_EQ(f.a->GetBackgroundColour(), Blend(kOwnBg, juce::Colours::white, (20.0f - tick) / 20.0f)) << tick;
        EXPECT_TRUE(flasher->isTimerRunning()) << tick;
    }
    EXPECT_EQ(f.a->GetBackgroundColour(), kOwnBg);
    EXPECT_FALSE(flasher->GetTargets().at(f.a).mFlashing);
    flasher->timerCallback();
    EXPECT_FALSE(flasher->isTimerRunning());
}

TEST(ComponentFlasher, FadesInOverItsTicksThenOut)
{
    Fixture f;
    // 100 ms at 20 per second: 2 ticks in; 10 ms: 1 tick out, not 0.
    auto flasher = f.Create("<component-flasher fade-in='100' fade-out='10' flash-color='FF00FF00'>"
                            "<smartcomponent title='A' flash-type='bg-color'/></component-flasher>");
    ASSERT_EQ(flasher->mFadeInTicks, 2u);
    ASSERT_EQ(flasher->mFadeOutTicks, 1u);
    flasher->Flash();
    EXPECT_EQ(f.a->GetBackgroundColour(), kOwnBg);
    const juce::Colour expected[] = {Blend(kOwnBg, juce::Colours::lime, 0.5f), juce::Colours::lime, kOwnBg};
    for (const juce::Colour& colour : expected)
    {
        flasher->timerCallback();
        EXPECT_EQ(f.a->GetBackgroundColour(), colour);
    }
    flasher->timerCallback();
    EXPECT_FALSE(flasher->isTimerRunning());
}

TEST(ComponentFlasher, AHalfAlphaColourBlendsHalfWayAndTargetsMayHaveTheirOwn)
{
    Fixture f;
    auto flasher = f.Create("<component-flasher flash-color='0x80FF0000'>"
                            "<smartcomponent title='A' flash-type='bg-color'/>"
                            "<smartcomponent title='B' flash-type='text-color' flash-color='FF0000FF'/>"
                            "</component-flasher>");
    EXPECT_EQ(flasher->mFlashColour, juce::Colours::red);
    EXPECT_FLOAT_EQ(flasher->mFlashOpacity, 128.0f / 255.0f);
    flasher->Flash();
    EXPECT_EQ(f.a->GetBackgroundColour(), Blend(kOwnBg, juce::Colours::red, 128.0f / 255.0f));
    EXPECT_EQ(f.b->GetTextColour(), juce::Colours::blue);
}

TEST(ComponentFlasher, ASecondFlashStartsFromTheComponentsOwnColours)
{
    Fixture f;
    auto flasher = f.Create("<component-flasher><smartcomponent title='A' flash-type='bg-color'/></component-flasher>");
    flasher->Flash();
    for (int i = 0; i < 5; ++i)
        flasher->timerCallback();
    flasher->Flash();
    EXPECT_EQ(flasher->GetTargets().at(f.a).mSavedColour, kOwnBg);
    for (int i = 0; i < 21; ++i)
        flasher->timerCallback();
    EXPECT_EQ(f.a->GetBackgroundColour(), kOwnBg);
}

TEST(ComponentFlasher, AColourChangedMidFlashIsLeftAlone)
{
    Fixture f;
    auto flasher = f.Create("<component-flasher><smartcomponent title='A' flash-type='bg-color'/>"
                            "<smartcomponent title='B' flash-type='text-color'/></component-flasher>");
    flasher->Flash();
    flasher->timerCallback();
    f.a->SetBackgroundColour(juce::Colours::orange);
    for (int i = 0; i < 21; ++i)
        flasher->timerCallback();
    EXPECT_EQ(f.a->GetBackgroundColour(), juce::Colours::orange);
    EXPECT_EQ(f.b->GetTextColour(), kOwnText);
}

TEST(ComponentFlasher, ForegroundTargetsAndColoursSetLater)
{
    Fixture f;
    ComponentFlasher flasher("Flash", ComponentFlasherAttributes(10, 0, 100));
    f.a->SetForegroundColour(juce::Colours::black);
    flasher.AddComponent(f.a, ComponentFlasher::FgColor, juce::Colours::transparentWhite);
    flasher.AddComponent(nullptr, ComponentFlasher::FgColor, juce::Colours::red);
    flasher.SetFlashColour(f.a, juce::Colours::yellow.withAlpha(0.5f));
    flasher.SetFlashColour(f.b, juce::Colours::red); // no entry: nothing
    EXPECT_EQ(flasher.GetTargets().size(), 1u);
    flasher.Flash();
    EXPECT_EQ(flasher.getTimerInterval(), 100);
    EXPECT_EQ(f.a->GetForegroundColour(), Blend(juce::Colours::black, juce::Colours::yellow, 128.0f / 255.0f));
}

TEST(ComponentFlasher, TargetsAndFlasherMayDieInEitherOrder)
{
    Fixture f;
    auto flasher = f.Create("<component-flasher><smartcomponent title='A' flash-type='bg-color'/>"
                            "<smartcomponent title='B' flash-type='text-color'/></component-flasher>");
    flasher->Flash();
    f.root.ClearChildRecords(); // A and B go while the flash runs
    EXPECT_TRUE(flasher->GetTargets().empty());
    flasher->timerCallback();

    Fixture g;
    auto early = g.Create("<component-flasher><smartcomponent title='A' flash-type='bg-color'/></component-flasher>");
    early->Flash();
    early.reset(); // the flasher goes first; A keeps the colour of that moment
    EXPECT_TRUE(g.a->GetListeners().empty());
    EXPECT_EQ(g.a->GetBackgroundColour(), juce::Colours::white);
}

TEST(ComponentFlasher, DescriptionErrorsNameTheirCause)
{
    Fixture f;
    const std::pair<const char*, const char*> cases[] = {
        {"<component-flasher><smartcomponent title='Z' flash-type='bg-color'/></component-flasher>",
         "[ComponentFlasher] Unknown component Z"},
        {"<component-flasher><smartcomponent flash-type='bg-color'/></component-flasher>",
         "Attribute (title) required not defined"},
        {"<component-flasher><smartcomponent title='A'/></component-flasher>",
         "Attribute (flash-type) required not defined"},
        {"<component-flasher><smartcomponent title='A' flash-type='border'/></component-flasher>",
         "Unknown flash-type in component-flasher Flash: border"},
        {"<component-flasher refresh-rate='0'/>", "attribute refresh-rate: must be at least 1"},
        {"<component-flasher refresh-rate='-5'/>", "attribute refresh-rate: must be at least 1"},
        {"<component-flasher fade-out='-1'/>", "attribute fade-out: negative value"},
        // 4e9 ms at 4e9 ticks per second: far beyond 32 bits of ticks.
        {"<component-flasher refresh-rate='4000000000' fade-out='4000000000'/>", "is too long"},
    };
    for (const auto& [xml, message] : cases)
        EXPECT_NE(f.Error(xml).find(message), std::string::npos) << xml << " -> " << f.Error(xml);
    EXPECT_THROW(ComponentFlasherAttributes(0, 0, 1000), Corvane::CException);
}

TEST(ComponentFlasher, BothSlotsFlash)
{
    Fixture f;
    auto flasher = f.Create("<component-flasher><smartcomponent title='A' flash-type='bg-color'/></component-flasher>");
    EXPECT_TRUE(flasher->CallSlot<void()>("FlashComponents"));
    EXPECT_EQ(f.a->GetBackgroundColour(), juce::Colours::white);
    for (int i = 0; i < 21; ++i)
        flasher->timerCallback();
    EXPECT_TRUE(flasher->CallSlot<void(int)>("FlashComponentsInt", 7));
    EXPECT_EQ(f.a->GetBackgroundColour(), juce::Colours::white);
}

TEST(ControlRegistration, EntersTheFlasherActionAndTheControlElements)
{
    RegisterControlsAndCables();
    EXPECT_NE(DeclarativeUI::ActionFactory::Get().Find("component-flasher"), nullptr);
    for (const char* element : {"cablemanager", "cableinput", "cableoutput", "stackable_cableinput",
                                "stackable_cableoutput", "liveclock"})
        EXPECT_NE(DeclarativeUI::ComponentFactory::Get().Find(element), nullptr) << element;
}

} // namespace

} // namespace ComponentFlasher_test
} // namespace
