/*
 * Checks a selector that shows a row of partials as active, selected, disabled or off, driven by a
 * count parameter and up to three groups of per-partial parameters. The fixture Selector fills the
 * table, writes one plain-coloured image per partial and state, and adds the items. It leaves
 * InitAfterBuild to the tests, which call it before changing anything. Changes then enter through
 * the table, through named slots or through timer ticks, and the outcome is read from the colour
 * of an item's image, from parameter values and from recorded signals.
 */
#include "jucecorvanelib/src/widgets/controls/PartialSelector.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/widgets/controls/ControlRegistration.h"
#include "jucecorvanelib/tests/widgets/WidgetTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace PartialSelector_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
namespace DUI = Corvane::JuceCorvaneLib::DeclarativeUI;
using testsupport::TempDir;
using testsupport::gui::BuiltView;
using widgettest::PlainParameter;
using testsupport::gui::MinimalShared;
using testsupport::gui::SignalRecorder;
using testsupport::gui::WriteImageFile;

constexpr std::uint32_t kCount = 1;
// The groups start 20 ids apart, which leaves room for 20 partials before one group would run into
// the next. The constructor also relies on this spacing to number the groups.
constexpr std::uint32_t kFirstSelection = 10;
constexpr std::uint32_t kFirstDisable = 30;
constexpr std::uint32_t kFirstExclusive = 50;
// The colours have to differ from each other, because Shown recognises an item's state by colour
// alone.
const std::map<std::string, juce::Colour> kSuffixes = {{"_off", juce::Colour(0xFF101010)},
                                                       {"_sel", juce::Colour(0xFF00FF00)},
                                                       {"_dis", juce::Colour(0xFF808080)},
                                                       {"_act", juce::Colour(0xFFFF0000)}};

// A selector of nb partials whose items are plain components; image mode reads generated PNGs
// of one colour per suffix.
struct Selector
{
    // inCountIndex is the starting count, from 0 to inPartials. inGroups says how many parameter
    // groups exist, in the order selection, disable, exclusive.
    Selector(std::uint32_t inPartials, int inGroups, int inCountIndex, bool inImages = true)
    {
        std::vector<std::string> items;
        // Runs to inPartials inclusive: 12 partials have 13 possible counts, so a count of 5 is
        // stored as 5 / 12. With no partials the value is fixed at 0, which avoids a division by
        // zero.
        for (std::uint32_t k = 0; k <= inPartials; ++k)
            items.push_back(std::to_string(k));
        shared.AddParameter(kCount, "Count", inPartials > 0 ? static_cast<float>(inCountIndex) / inPartials : 0.0f,
                            items);
        // The order is part of the contract with the selector: the count first, then one whole
        // group after another with one id per partial.
        std::vector<std::uint32_t> ids = {kCount};
        for (std::uint32_t group : {kFirstSelection, kFirstDisable, kFirstExclusive})
        {
            // Gives 0, 1 and 2 for the groups at 10, 30 and 50, so inGroups = 1 stops before the
            // disable group.
            if (static_cast<int>((group - kFirstSelection) / 20) >= inGroups)
                break;
            for (std::uint32_t k = 0; k < inPartials; ++k)
            {
                shared.AddParameter(group + k, "p" + std::to_string(group + k));
                ids.push_back(group + k);
            }
        }
        if (inImages)
        {
            Corvane::Resources::getInstance()->AddNewResourcesPath(dir.Path() + "/");
            // File names count from 1 ("1_off.png") while item indices count from 0, so item 4
            // shows the images of partial 5.
            for (std::uint32_t k = 1; k <= inPartials; ++k)
                for (const auto& [suffix, colour] : kSuffixes)
                    WriteImageFile(dir / ("partials/" + std::to_string(k) + suffix + ".png"), 4, 4, colour);
        }
        selector = std::make_unique<PartialSelector>("PS", &shared.mTable, ids, inImages, false, inPartials);
        PartialSelector::SImages images{dir.Path() + "/partials", "_off", "_sel", "_dis", "_act"};
        selector->SetImages(images);
        PartialSelector::SColours colours;
        colours.mActive = juce::Colours::red;
        colours.mSelected = juce::Colours::green;
        selector->SetColours(colours);
        selector->setBounds(0, 0, 40 * static_cast<int>(inPartials), 40);
        for (std::uint32_t k = 0; k < inPartials; ++k)
        {
            // The title must be the selector's title, "_Item_" and a number from 1; the XML in the
            // builder test names its items the same way.
            auto* item = new DUI::SmartComponent("PS_Item_" + std::to_string(k + 1));
            item->setBounds(40 * static_cast<int>(k), 0, 40, 40);
            selector->AddSmartChild(item);
        }
        recorder.Listen<void(int, int)>(*selector, "PartialSelect_ItemStatus");
    }

    // The suffix of the image an item shows.
    std::string Shown(int inIndex)
    {
        const juce::Image* image = selector->GetItem(inIndex)->HasBackgroundImage();
        if (!image)
            return "none";
        for (const auto& [suffix, colour] : kSuffixes)
            if (image->getPixelAt(0, 0) == colour)
                return suffix;
        return "other";
    }
    // Adds a space after every item, the last one too, so expected strings end in a space.
    std::string Shown()
    {
        std::string all;
        for (int k = 0; k < selector->GetNbItems(); ++k)
            all += Shown(k) + " ";
        return all;
    }
    void Value(std::uint32_t inId, float inValue) { shared.mTable.SetValueFromOutside(inId, inValue); }

    // Declared first and so destroyed last: the image directory and the table outlive the selector
    // that was given them.
    TempDir dir;
    MinimalShared shared;
    std::unique_ptr<PartialSelector> selector;
    SignalRecorder recorder;
};

TEST(PartialSelector, TheCountParameterChoosesTheLastActiveItemAtLoad)
{
    // A count of 5 makes the fifth item, index 4, the last active one. Its selection parameter is
    // written to 1 and the count is left as it was.
    Selector s(12, 1, 5);
    s.selector->InitAfterBuild();
    EXPECT_EQ(s.selector->GetLastActiveIdx(), 4);
    EXPECT_EQ(s.Shown(4), "_act");
    EXPECT_EQ(s.Shown(3), "_off");
    EXPECT_FLOAT_EQ(s.shared.mTable.FindParameter(kCount)->mValue, 5.0f / 12.0f);
    EXPECT_FLOAT_EQ(s.shared.mTable.FindParameter(kFirstSelection + 4)->mValue, 1.0f);

    // At 0 the list limits -1 to item 0: selected and written, the count stays 0.
    Selector none(4, 1, 0);
    none.selector->InitAfterBuild();
    EXPECT_EQ(none.selector->GetLastActiveIdx(), 0);
    EXPECT_FLOAT_EQ(none.shared.mTable.FindParameter(kFirstSelection)->mValue, 1.0f);
    EXPECT_FLOAT_EQ(none.shared.mTable.FindParameter(kCount)->mValue, 0.0f);
    EXPECT_EQ(none.Shown(0), "_sel");
}

TEST(PartialSelector, ExclusiveAndDisabledPartials)
{
    Selector s(4, 3, 1);
    s.selector->InitAfterBuild(); // item 0 last active
    s.Value(kFirstSelection + 1, 1.0f);
    EXPECT_EQ(s.Shown(), "_act _sel _off _off ");
    // Making partial 3 exclusive disables item 2, which was off. Items 0 and 1 keep their state
    // because they are active and selected, and item 3 itself stays off.
    s.Value(kFirstExclusive + 3, 1.0f);
    EXPECT_EQ(s.Shown(), "_act _sel _dis _off ");
    s.Value(kFirstExclusive + 3, 0.0f);
    EXPECT_EQ(s.Shown(), "_act _sel _off _off ");
    s.Value(kFirstDisable + 2, 1.0f);
    EXPECT_EQ(s.Shown(2), "_dis");
    // Item 2 is still disabled by its own parameter, but being exclusive takes precedence, so it
    // shows as off.
    s.Value(kFirstExclusive + 2, 1.0f);
    EXPECT_EQ(s.Shown(2), "_off");
    s.recorder.Clear();
    // The signal carries the index from 0, and changing one partial reports that partial alone.
    s.Value(kFirstSelection + 3, 1.0f);
    EXPECT_EQ(s.recorder.Events(), (std::vector<std::string>{"PartialSelect_ItemStatus(3,1)"}));
}

TEST(PartialSelector, TheSharedBlinkTimerTickByTick)
{
    Selector s(4, 1, 1);
    s.selector->InitAfterBuild();
    s.selector->CallSlot<void(int)>("PartialSelect_Blink", 2);
    ASSERT_TRUE(s.selector->isTimerRunning());
    // One request lasts five ticks: disabled and active images alternate twice, then the item
    // returns to its own state.
    const std::vector<std::string> expected = {"_dis", "_act", "_dis", "_act", "_off"};
    for (std::size_t tick = 0; tick < expected.size(); ++tick)
    {
        // Asked just before the second tick, item 3 has had four ticks when item 2 has had five.
        // It therefore still shows "_act" after the loop and needs a sixth tick, after which the
        // timer stops.
        if (tick == 1)
            s.selector->CallSlot<void(int)>("PartialSelect_Blink", 3); // a second request shares the timer
        // Ticks are called by hand, so the sequence doesn't depend on real time or a message loop.
        s.selector->timerCallback();
        EXPECT_EQ(s.Shown(2), expected[tick]) << tick;
    }
    // Item 3, asked a tick later, is one tick behind on the same timer.
    EXPECT_TRUE(s.selector->isTimerRunning());
    EXPECT_EQ(s.Shown(3), "_act");
    s.selector->timerCallback();
    EXPECT_FALSE(s.selector->isTimerRunning());
    EXPECT_EQ(s.Shown(), "_act _off _off _off ");
}

TEST(PartialSelector, BadSlotCallsChangeNothing)
{
    Selector s(4, 1, 2);
    s.selector->InitAfterBuild();
    // Loading can write parameters itself, so its records are dropped before looking for writes
    // caused by the slot.
    s.shared.mTable.ClearRecords();
    // With four partials the accepted indices are -1 to 3; these lie just outside and well beyond
    // both ends.
    for (int index : {4, 5, -2, -100})
        s.selector->CallSlot<void(const std::string&, int)>("PartialSelect_LastActive", "PS", index);
    EXPECT_TRUE(s.shared.mTable.GetWrites().empty());
    for (int index : {-1, 4, 12, 99})
        s.selector->CallSlot<void(int)>("PartialSelect_Blink", index);
    EXPECT_FALSE(s.selector->isTimerRunning());
    for (int counter : s.selector->GetBlinkCounters())
        EXPECT_EQ(counter, 0);
    s.recorder.Clear();
    for (int index : {-1, 4, 1000})
        s.selector->CallSlot<void(int, int)>("PartialSelect_UpdateItemStatus", index, 0);
    EXPECT_TRUE(s.recorder.Events().empty());
    // Here -1 is valid and means no active partial, so the count goes from 2 / 4 to 0. It comes
    // last because it does change the table.
    s.selector->CallSlot<void(const std::string&, int)>("PartialSelect_LastActive", "PS", -1);
    EXPECT_FLOAT_EQ(s.shared.mTable.FindParameter(kCount)->mValue, 0.0f);
}

TEST(PartialSelector, DescriptionErrorsAndTheBuilder)
{
    RegisterControlsAndCables();
    struct SCase
    {
        std::string mXml;
        std::string mError;
    };
    // One count and two selection parameters, which fits two partials. Three partials would need
    // at least four, hence the third case.
    const std::string params = "<multiple_params param='1'/><multiple_params param='10'/><multiple_params param='11'/>";
    // The closing tag is left off so that a case can append child items; the loop adds it.
    const SCase cases[] = {
        {"<partialselector title='PS' x='0' y='0' w='80' h='40' nb-partial='2' partial-img-path='p'>" + params,
         "Partial Editor - Missing default image suffix"},
        {"<partialselector title='PS' x='0' y='0' w='80' h='40' nb-partial='2' uses-alphas='2'>" + params,
         "Invalid argument for attribute uses-alphas in node partialselector"},
        {"<partialselector title='PS' x='0' y='0' w='80' h='40' nb-partial='3'>" + params,
         "Element partialselector, attribute nb-partial: 3 parameters given for 3 partials"},
        {"<partialselector title='PS' x='0' y='0' w='80' h='40' nb-partial='2'>" + params +
             "<smartcomponent title='PS_Item_1' x='0' y='0' w='40' h='40'/>",
         "Partial Editor - 1 items for 2 partials"},
    };
    const auto addParameters = [](BuiltView& ioView) {
        for (std::uint32_t id : {1u, 10u, 11u})
            ioView.Builder().GetParameterTable().AddParameter(PlainParameter(id));
    };
    for (const SCase& c : cases)
    {
        // A new view for each case, so an error text can't be left over from the one before.
        BuiltView view;
        addParameters(view);
        EXPECT_FALSE(view.Build(c.mXml + "</partialselector>"));
        EXPECT_NE(view.Error().find(c.mError), std::string::npos) << view.Error();
    }
    BuiltView view;
    addParameters(view);
    ASSERT_TRUE(view.Build("<partialselector title='PS' x='0' y='0' w='80' h='40' nb-partial='2' "
                           "partial-selected-color='FF00FF00'>" +
                           params +
                           "<smartcomponent title='PS_Item_1' x='0' y='0' w='40' h='40'/>"
                           "<smartcomponent title='PS_Item_2' x='40' y='0' w='40' h='40'/></partialselector>"))
        << view.Error();
    auto* selector = view.Get<PartialSelector>("PS");
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->GetNbItems(), 2);
    // No images are given here, so the state shows as the item's background colour, taken from
    // partial-selected-color.
    EXPECT_EQ(selector->GetItem(0)->GetBackgroundColour(), juce::Colour(0xFF00FF00)); // selected at load
}

} // namespace

} // namespace PartialSelector_test
} // namespace
