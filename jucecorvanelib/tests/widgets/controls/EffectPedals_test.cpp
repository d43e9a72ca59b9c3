#include "jucecorvanelib/src/widgets/controls/EffectPedals.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/widgets/controls/ControlRegistration.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "tests/support/gui/UniqueImageFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
namespace EffectPedals_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::InMemoryParameterTable;
using testsupport::TempDir;
using testsupport::gui::BuiltView;
using testsupport::gui::WriteImageFile;

constexpr std::uint32_t kRouting = 1;
constexpr std::uint32_t kPedal = 2;
constexpr std::uint32_t kEffect1 = 3;
constexpr std::uint32_t kEffect2 = 4;
constexpr std::uint32_t kEffect3 = 5;
constexpr int kEffectItems = 6;

// A board 400 wide with slots 100 wide (a quarter): the pedal at (0, 50, 80 x 40), so that
// sw = 100, pY = 50 and pR = 80; six effect pictures. Cable pictures: in 20 x 10, the link over d
// slots 10 d x 5, out 10 x 10, direct out 12 x 12, no stomp 8 x 8, no stomp direct 9 x 9.
std::string BoardXml(const std::string& inParams, const std::string& inAttributes = "", int inWidth = 400)
{
    std::string effects;
    for (int k = 0; k < kEffectItems; ++k)
        effects += "<smartcomponent title='Effect " + std::to_string(k) + "' x='300' y='20' w='30' h='30'/>";
    return "<effect-pedals title='Board' x='0' y='0' w='" + std::to_string(inWidth) +
           "' h='100' nb-slots='4' slot-width='100' cable-in-img-path='pedals/in' cable-out-img-path='pedals/out' "
           "cable-direct-out-img-path='pedals/direct' cable-link-img-path='pedals/link' "
           "cable-nostomp-img-path='pedals/nostomp' cable-nostomp-direct-img-path='pedals/nostompdirect' " +
           inAttributes + ">" + inParams +
           "<smartcomponent title='Pedal 0' x='0' y='50' w='80' h='40'/>"
           "<smartcomponent title='EffectPedal 1' x='0' y='50' w='80' h='40'/>" +
           effects + "</effect-pedals>";
}

const std::string kFiveParams = "<multiple_params param='1'/><multiple_params param='2'/><multiple_params param='3'/>"
                                "<multiple_params param='4'/><multiple_params param='5'/>";

struct Board
{
    explicit Board(const std::string& inXml = BoardXml(kFiveParams), const std::vector<std::string>& inSkip = {})
    {
        RegisterControlsAndCables();
        Corvane::Resources::getInstance()->SetResourcesFolder(mImages.Path());
        const std::string folder = testsupport::gui::UniqueImageFolder("pedals");
        juce::File(mImages / folder).createDirectory();
        const auto write = [&](const std::string& inName, int inWidth, int inHeight) {
            if (std::find(inSkip.begin(), inSkip.end(), inName) == inSkip.end())
                WriteImageFile(mImages / (folder + inName + ".png"), inWidth, inHeight, juce::Colours::red);
        };
        write("in1", 20, 10);
        for (int n = 1; n <= 4; ++n)
        {
            write("out" + std::to_string(n), 10, 10);
            write("direct" + std::to_string(n), 12, 12);
        }
        for (int d = 1; d <= 3; ++d)
            write("link" + std::to_string(d), 10 * d, 5);
        write("nostomp", 8, 8);
        write("nostompdirect", 9, 9);
        Add(kRouting, 2);
        Add(kPedal, 3);
        for (std::uint32_t id : {kEffect1, kEffect2, kEffect3})
            Add(id, kEffectItems);
        built = view.Build(juce::String(inXml).replace("pedals/", folder).toStdString());
        board = view.Get<EffectPedals>("Board");
    }

    void Add(std::uint32_t inId, int inItems)
    {
        InMemoryParameterTable::SParameter parameter;
        parameter.mId = inId;
        parameter.mName = "P" + std::to_string(inId);
        for (int i = 0; i < inItems; ++i)
            parameter.mItems.push_back(std::to_string(i));
        view.Builder().GetParameterTable().AddParameter(parameter);
    }
    void Set(std::uint32_t inId, int inIndex)
    {
        const int items = inId == kRouting ? 2 : inId == kPedal ? 3 : kEffectItems;
        view.Builder().GetParameterTable().SetValueFromOutside(inId, static_cast<float>(inIndex) / (items - 1));
    }
    int Index(std::uint32_t inId)
    {
        const int items = inId == kRouting ? 2 : inId == kPedal ? 3 : kEffectItems;
        return static_cast<int>(view.Builder().GetParameterTable().FindParameter(inId)->mValue * (items - 1) + 0.5f);
    }

    // The visible cables: "in s", "link a-b", "out s", "direct s", "nostomp", "nostompdirect".
    std::string Cables() const
    {
        std::string text;
        const auto add = [&](DeclarativeUI::SmartComponent* inCable, const std::string& inName) {
            if (inCable && inCable->isVisible())
                text += (text.empty() ? "" : " ") + inName;
        };
        for (std::size_t s = 0; s < 4; ++s)
        {
            add(board->GetInCable(s), "in " + std::to_string(s));
            for (std::size_t t = s + 1; t < 4; ++t)
                add(board->GetLinkCable(s, t), "link " + std::to_string(s) + "-" + std::to_string(t));
            add(board->GetOutCable(s), "out " + std::to_string(s));
            add(board->GetDirectOutCable(s), "direct " + std::to_string(s));
        }
        add(board->GetNoStompCable(), "nostomp");
        add(board->GetNoStompDirectCable(), "nostompdirect");
        return text;
    }
    // The visible pictures of pedals and effects, by title.
    std::string Pictures() const
    {
        std::string text;
        for (const auto& record : board->GetChildRecords())
            if (record.mChild->isVisible() && record.mName.find("Cable") == std::string::npos)
                text += (text.empty() ? "" : " ") + record.mName;
        return text;
    }

    TempDir mImages;
    BuiltView view{500, 200};
    bool built = false;
    EffectPedals* board = nullptr;
};

TEST(EffectPedals, CablesFollowTheOccupiedSlotsAndTheRouting)
{
    struct SCase
    {
        int mRouting, mPedal, mE1, mE2, mE3;
        std::string mCables;
        std::vector<std::int32_t> mOccupied;
    };
    const SCase cases[] = {
        {1, 0, 0, 5, 2, "in 2 link 2-3 out 3", {2, 3}},
        {0, 0, 0, 5, 2, "in 2 link 2-3 direct 3", {2, 3}},
        {1, 0, 0, 0, 0, "nostomp", {}},
        {0, 0, 0, 0, 0, "nostompdirect", {}},
        {1, 1, 0, 0, 0, "in 0 out 0", {0}},
        {0, 2, 0, 0, 0, "in 0 direct 0", {0}},
        {1, 1, 0, 0, 3, "in 0 link 0-3 out 3", {0, 3}},
        {1, 1, 4, 5, 3, "in 0 link 0-1 link 1-2 link 2-3 out 3", {0, 1, 2, 3}},
    };
    for (const SCase& c : cases)
    {
        Board b;
        ASSERT_TRUE(b.built) << b.view.Error();
        b.Set(kRouting, c.mRouting);
        b.Set(kPedal, c.mPedal);
        b.Set(kEffect1, c.mE1);
        b.Set(kEffect2, c.mE2);
        b.Set(kEffect3, c.mE3);
        EXPECT_EQ(b.Cables(), c.mCables) << c.mCables;
        EXPECT_EQ(b.board->GetOccupiedSlots(), c.mOccupied) << c.mCables;
    }
}

TEST(EffectPedals, CablesArePlacedFromThePedalAndTheSlotWidth)
{
    Board b;
    ASSERT_TRUE(b.built) << b.view.Error();
    // In: x = W * slot * s, y = pY + sw / 6 - height.
    EXPECT_EQ(b.board->GetInCable(2)->getBounds(), juce::Rectangle<int>(200, 56, 20, 10));
    // Link: x = W * slot * s + pR - sw / 2, y = pY - sw / 4, the image of its distance.
    EXPECT_EQ(b.board->GetLinkCable(2, 3)->getBounds(), juce::Rectangle<int>(230, 25, 10, 5));
    EXPECT_EQ(b.board->GetLinkCable(0, 3)->getBounds(), juce::Rectangle<int>(30, 25, 30, 5));
    // Out and direct out: x = pR - sw / 2, y = pY - 12 - sw / 3, the image grown by 20 x 10.
    EXPECT_EQ(b.board->GetOutCable(3)->getBounds(), juce::Rectangle<int>(30, 5, 30, 20));
    EXPECT_EQ(b.board->GetDirectOutCable(3)->getBounds(), juce::Rectangle<int>(30, 5, 30, 20));
    EXPECT_EQ(b.board->GetNoStompCable()->getBounds(), juce::Rectangle<int>(361, 48, 28, 18));
    EXPECT_EQ(b.board->GetNoStompDirectCable()->getBounds(), juce::Rectangle<int>(358, 48, 29, 19));
    // Out and direct out share their name.
    EXPECT_EQ(b.board->GetOutCable(1)->getName(), "Out Cable 1");
    EXPECT_EQ(b.board->GetDirectOutCable(1)->getName(), "Out Cable 1");
    EXPECT_EQ(b.board->GetLinkCable(0, 2)->getName(), "Link Cable 0 to 2");
}

TEST(EffectPedals, AnEffectStandsInOneSlotAndMovesWithTheBoardWidth)
{
    Board b;
    ASSERT_TRUE(b.built) << b.view.Error();
    b.Set(kRouting, 1);
    b.Set(kEffect2, 5);
    EXPECT_EQ(b.Pictures(), "Pedal 0 Effect 0 Effect 5");
    EXPECT_EQ(b.view.View().FindChild("Effect 5", true)->getX(), 210);
    b.view.Builder().GetParameterTable().ClearRecords();
    b.Set(kEffect1, 5);
    EXPECT_EQ(b.Index(kEffect2), 0);
    ASSERT_EQ(b.view.Builder().GetParameterTable().GetWritesOf(kEffect2).size(), 1u);
    EXPECT_FALSE(b.view.Builder().GetParameterTable().GetWritesOf(kEffect2)[0].mNotify);
    auto* effect5 = b.view.View().FindChild("Effect 5", true);
    EXPECT_EQ(effect5->getX(), 110);
    EXPECT_EQ(b.Cables(), "in 1 out 1");

    b.board->setSize(800, 100);
    EXPECT_EQ(effect5->getX(), 210); // int(1 * 800 * 0.25) + 10
    EXPECT_TRUE(effect5->isVisible());
}

TEST(EffectPedals, PedalsAndEffectsByNameAndIndexesPastTheirLists)
{
    Board b;
    ASSERT_TRUE(b.built) << b.view.Error();
    b.Set(kRouting, 1);
    b.Set(kPedal, 1);
    EXPECT_EQ(b.Pictures(), "EffectPedal 1 Effect 0");
    // Three pedal choices, two pedal pictures: none shown, the slot still occupied.
    b.Set(kPedal, 2);
    EXPECT_EQ(b.Pictures(), "Effect 0");
    EXPECT_EQ(b.Cables(), "in 0 out 0");
}

TEST(EffectPedals, AMissingPictureDropsItsCableAndTheCablesThatDependOnIt)
{
    // Out image of slot 1 missing: no out and no direct-out cable there; the rest stays.
    Board noOut(BoardXml(kFiveParams), {"out2"});
    ASSERT_TRUE(noOut.built) << noOut.view.Error();
    EXPECT_EQ(noOut.board->GetOutCable(1), nullptr);
    EXPECT_EQ(noOut.board->GetDirectOutCable(1), nullptr);
    EXPECT_NE(noOut.board->GetOutCable(2), nullptr);
    EXPECT_NE(noOut.board->GetLinkCable(1, 2), nullptr);
    noOut.Set(kEffect1, 1);
    EXPECT_EQ(noOut.Cables(), "in 1");

    // No in image: no cable of any slot, the no-stomp cables still work.
    Board noIn(BoardXml(kFiveParams), {"in1", "nostompdirect"});
    ASSERT_TRUE(noIn.built) << noIn.view.Error();
    for (std::size_t s = 0; s < 4; ++s)
        EXPECT_EQ(noIn.board->GetInCable(s), nullptr);
    noIn.Set(kRouting, 1);
    EXPECT_EQ(noIn.Cables(), "nostomp");
    noIn.Set(kRouting, 0);
    EXPECT_EQ(noIn.Cables(), ""); // its picture is missing: not placed, not shown
}

TEST(EffectPedals, RefusesBadDescriptions)
{
    struct SCase
    {
        std::string mXml;
        std::string mError;
    };
    const SCase cases[] = {
        {BoardXml("<multiple_params param='1'/>"), "two parameters"},
        {BoardXml(kFiveParams, "", 0), "Width is negative or null for component Board"},
        {"<effect-pedals title='Board' x='0' y='0' w='100' h='10' slot-width='10'>" + kFiveParams + "</effect-pedals>",
         "nb-slots"},
        {"<effect-pedals title='Board' x='0' y='0' w='100' h='10' nb-slots='2'>" + kFiveParams + "</effect-pedals>",
         "slot-width"},
        {"<effect-pedals title='Board' x='0' y='0' w='100' h='10' nb-slots='two' slot-width='10'>" + kFiveParams +
             "</effect-pedals>",
         "nb-slots"},
    };
    for (const SCase& c : cases)
    {
        Board b(c.mXml);
        EXPECT_FALSE(b.built) << c.mError;
        EXPECT_NE(b.view.Error().find(c.mError), std::string::npos) << b.view.Error();
    }
}

TEST(EffectPedals, WithoutPedalsNoCableIsMadeAndEffectsStillShow)
{
    std::string xml = BoardXml(kFiveParams);
    for (const char* pedal : {"<smartcomponent title='Pedal 0' x='0' y='50' w='80' h='40'/>",
                              "<smartcomponent title='EffectPedal 1' x='0' y='50' w='80' h='40'/>"})
        xml.erase(xml.find(pedal), std::string(pedal).size());
    Board b(xml);
    ASSERT_TRUE(b.built) << b.view.Error();
    b.Set(kEffect3, 4);
    EXPECT_EQ(b.Cables(), "");
    EXPECT_EQ(b.Pictures(), "Effect 0 Effect 4");
}

} // namespace

} // namespace EffectPedals_test
} // namespace
