/*
 * Drives the standard combo box with a presenter that records the menu instead of showing it. A
 * press hands a menu to the presenter, the test reads it as text and answers with an entry id, and
 * the parameter table then shows the value written and the edit gesture around it. Stepping slots,
 * shown text, disabled entries and creation errors are checked on the same fixture. Throughout, an
 * item is an index into the parameter's list, while an entry is a place in the menu, and a display
 * order can make the two differ.
 */
#include "jucecorvanelib/src/widgets/general/Combobox.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/general/Tooltip.h"
#include "jucecorvanelib/tests/widgets/WidgetTestSupport.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "tests/support/gui/QuietMidiManager.h"
#include "tests/support/gui/RecordingPresenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
namespace Combobox_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using Corvane::CException;
using DeclarativeUI::IViewControlled;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::MinimalShared;
using testsupport::gui::RecordingPresenter;
using testsupport::gui::ScopedGuiLog;
using testsupport::gui::SignalRecorder;
using testsupport::gui::XmlSnippet;

// Has to agree with the param="5" in the snippets.
constexpr std::uint32_t kParam = 5;

struct Fixture
{
    // The value is set before the combo box is created, so the tests start with that item as the
    // current one. A rejected description throws out of this constructor.
    explicit Fixture(const std::string& inXml, std::vector<std::string> inItems = {"a", "b", "c", "d"},
                     float inValue = 0.0f, bool inMidiAssignable = false)
    {
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return IViewControlled::kNoParamId;
        };
        shared.AddParameter(kParam, "Wave", inValue, std::move(inItems)).mMidiAssignable = inMidiAssignable;
        // Assignable controls learn through a manager; without one they are not assignable.
        if (inMidiAssignable)
            shared.mShared.mMidiAssignmentManager = &midi;
        XmlSnippet snippet(inXml);
        combobox.reset(Combobox::Create(snippet.Root(), "cb", shared.mShared));
        combobox->setSize(80, 20);
        combobox->UpdateAfterChildrenLoading();
        // The presenter is shared with the test, which can still read it and answer its menu after
        // the combo box is gone.
        presenter = std::make_shared<RecordingPresenter>();
        combobox->SetMenuPresenter(presenter);
        // Comes last, so that records made while building cannot show up in the first Trace.
        shared.mTable.ClearRecords();
    }

    // A press alone is enough: the menu opens on mouse down, without a release.
    void Click(juce::ModifierKeys inMods = juce::ModifierKeys::leftButtonModifier)
    {
        combobox->mouseDown(MakeMouseEvent(*combobox, {5, 5}, inMods));
    }

    // Opens the menu and returns it as text. "#" marks the header, each entry is "id:text", "+" is
    // the ticked one, "-" a disabled one, a leading "*" an icon item, and brackets enclose a
    // submenu.
    std::string Menu()
    {
        Click();
        return RecordingPresenter::Describe(presenter->mMenu);
    }

    // The written values, checked to sit in one gesture each.
    std::string Trace()
    {
        std::string text;
        // Gives the values first and the gestures after them: "0.666667 []" is one write and one
        // complete gesture, "[]" a gesture that changed nothing, "1" a write without a gesture.
        for (const auto& write : shared.mTable.GetWritesOf(kParam))
            text += (text.empty() ? "" : " ") + juce::String(write.mValue).toStdString();
        std::string edits;
        for (const auto& edit : shared.mTable.GetEdits())
            edits += edit.mBegin ? "[" : "]";
        // Clearing makes each call report just what happened since the one before.
        shared.mTable.ClearRecords();
        return text.empty() || edits.empty() ? text + edits : text + " " + edits;
    }

    testsupport::gui::QuietMidiManager midi;
    MinimalShared shared;
    std::unique_ptr<Combobox> combobox;
    std::shared_ptr<RecordingPresenter> presenter;
};

std::string Message(const std::exception& inError)
{
    // Cuts at the last parenthesis, where the source location begins. An earlier one in the text
    // survives, as in "not well formed (idxVstX_idxVstY_...)".
    const std::string text = inError.what();
    const auto location = text.rfind('(');
    return location == std::string::npos ? text : text.substr(0, location);
}

TEST(Combobox, DisplayOrdersAndSubmenusGiveMenuIdsAndWrittenValues)
{
    struct Case
    {
        const char* mXml;
        float mValue;
        const char* mMenu;
        int mPick;
        const char* mWritten;
    };
    // Ids count from 1 in menu order and run on through submenus, so picking 4 in the third row
    // gives c, item 2, written as 2/3. In the second row 0.25 falls on item 1, which the order
    // leaves out, so nothing is ticked. In the fourth row the pick is the current item: a gesture
    // is made, but no value is written.
    const Case cases[] = {
        {"<combobox param=\"5\"/>", 0.0f, "#Wave 1:a+ 2:b 3:c 4:d", 3, "0.666667 []"},
        {"<combobox param=\"5\" display-order=\"2_0\"/>", 0.25f, "#Wave 1:c 2:a", 1, "0.666667 []"},
        {"<combobox param=\"5\" display-order=\"0_1\"><submenu title=\"More\" display-order=\"3_2\"/></combobox>", 0.0f,
         "#Wave 1:a+ 2:b [More 3:d 4:c]", 4, "0.666667 []"},
        {"<combobox param=\"5\" header=\"0\" display-order=\"1_2_0\"/>", 0.0f, "1:b 2:c 3:a+", 3, "[]"},
        {"<combobox param=\"5\" header-name=\"Pick\"/>", 1.0f, "#Pick 1:a 2:b 3:c 4:d+", 1, "0 []"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mXml);
        Fixture fixture(test.mXml, {"a", "b", "c", "d"}, test.mValue);
        EXPECT_EQ(fixture.Menu(), test.mMenu);
        // Fatal when no callback was recorded, because the next line calls it.
        ASSERT_TRUE(fixture.presenter->mOnResult);
        fixture.presenter->mOnResult(test.mPick);
        EXPECT_EQ(fixture.Trace(), test.mWritten);
    }
}

TEST(Combobox, ValueToEntryAndText)
{
    {
        // Item 1 has no entry under "2_0": no tick, and the next step goes to entry 0 (item 2).
        Fixture fixture("<combobox param=\"5\" display-order=\"2_0\"/>", {"a", "b", "c", "d"}, 1.0f / 3.0f);
        // 1/3 of 4 items is item 1, which has no place in the order.
        EXPECT_EQ(fixture.combobox->GetDisplayValue(), Combobox::kNoEntry);
        EXPECT_EQ(fixture.combobox->GetParamIdxDisplayed(), -1);
        EXPECT_EQ(fixture.Menu(), "#Wave 1:c 2:a");
        fixture.combobox->CallSlot<void()>("SetNextItem");
        // Without a current entry there is nothing to step from, so the step lands on entry 0.
        // That is item 2, written as 2/3.
        EXPECT_EQ(fixture.Trace(), "0.666667 []");
        EXPECT_EQ(fixture.combobox->GetParamIdxDisplayed(), 2);
    }
    {
        Fixture fixture("<combobox param=\"5\"/>", {"a", "b", "c", "d", "e"}, 1.0f);
        // The top value 1 must give the last item, index 4 of 5, and not run one past the end.
        EXPECT_EQ(fixture.combobox->GetText(), "e");
        ScopedGuiLog log;
        fixture.shared.mTable.SetValueFromOutside(kParam, -0.2f);
        // A value below the range is held at the first item.
        EXPECT_EQ(fixture.combobox->GetParamIdxDisplayed(), 0);
    }
    struct TextCase
    {
        const char* mXml;
        const char* mShown;
    };
    // The limit cuts the shown text, 0 leaves nothing and a negative limit means no cut. A default
    // text replaces the item's name and is not cut: "Shape" stays whole with a limit of 3.
    const TextCase texts[] = {
        {"<combobox param=\"5\" nb-char-max=\"3\"/>", "Saw"},
        {"<combobox param=\"5\" nb-char-max=\"0\"/>", ""},
        {"<combobox param=\"5\" nb-char-max=\"-4\"/>", "Sawtooth"},
        {"<combobox param=\"5\" default-text=\"Shape\" nb-char-max=\"3\"/>", "Shape"},
    };
    for (const TextCase& test : texts)
    {
        SCOPED_TRACE(test.mXml);
        Fixture fixture(test.mXml, {"Sine", "Sawtooth"}, 0.0f);
        SignalRecorder recorder;
        ASSERT_TRUE(recorder.Listen<void(const std::string&)>(*fixture.combobox, "TextChanged"));
        ASSERT_TRUE(recorder.Listen<void(int)>(*fixture.combobox, "SwitchIdx"));
        // Starts from "Sine" so that this is a real change, which is what raises the signals.
        fixture.shared.mTable.SetValueFromOutside(kParam, 1.0f);
        EXPECT_EQ(fixture.combobox->GetText(), test.mShown);
        // The signal carries the whole name even where the shown text is cut, and the text is
        // announced before the index.
        EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"TextChanged(Sawtooth)", "SwitchIdx(1)"}));
    }
    // A cut never splits a character.
    Fixture utf8("<combobox param=\"5\" nb-char-max=\"2\"/>", {u8"\u00e9t\u00e9"}, 0.0f);
    // The limit counts bytes, and this letter takes two in UTF-8. A limit of 2 therefore keeps one
    // letter, where counting characters would keep two.
    EXPECT_EQ(utf8.combobox->GetText(), u8"\u00e9");
}

TEST(Combobox, NextAndPreviousWithAndWithoutDisplayOrder)
{
    struct Case
    {
        const char* mXml;
        float mValue;
        const char* mSlot;
        const char* mWritten;
    };
    // Steps follow the menu, not the items. Under "1_2_0" item 0 is the last entry, so next wraps
    // to the first one, item 1, written as 1 / 2 = 0.5. Going back from item 1 wraps the other way
    // and ends on item 0.
    const Case cases[] = {
        {"<combobox param=\"5\" display-order=\"1_2_0\"/>", 0.0f, "SetNextItem", "0.5 []"},
        {"<combobox param=\"5\" display-order=\"1_2_0\"/>", 0.5f, "SetPreviousItem", "0 []"},
        // Without a display order the items are stepped in index order, wrapping.
        {"<combobox param=\"5\"/>", 1.0f, "SetNextItem", "0 []"},
        {"<combobox param=\"5\"/>", 0.0f, "SetPreviousItem", "1 []"},
        {"<combobox param=\"5\"/>", 0.5f, "SetNextItem", "1 []"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::string(test.mXml) + " " + test.mSlot);
        Fixture fixture(test.mXml, {"a", "b", "c"}, test.mValue);
        EXPECT_TRUE(fixture.combobox->CallSlot<void()>(test.mSlot));
        EXPECT_EQ(fixture.Trace(), test.mWritten);
    }
    // One item: stepping stays on it and writes nothing new.
    Fixture single("<combobox param=\"5\"/>", {"only"}, 0.0f);
    single.combobox->CallSlot<void()>("SetNextItem");
    single.combobox->CallSlot<void()>("SetPreviousItem");
    // Each step still opens and closes a gesture, hence two pairs and no value.
    EXPECT_EQ(single.Trace(), "[][]");
}

TEST(Combobox, BuildErrorsNameTheComponentAndAttribute)
{
    struct Case
    {
        const char* mXml;
        const char* mError;
    };
    // With 4 items an order may hold at most 4 entries, each naming an item from 0 to 3. Submenu
    // entries count too: three at the top and two below make five, so the one with index 4 is
    // refused.
    const Case cases[] = {
        {"<combobox param=\"5\" display-order=\"0_1_2_3_4\"/>",
         "display-order 0_1_2_3_4 attribute on component cb not well formed (idxVstX_idxVstY_...)"},
        {"<combobox param=\"5\" display-order=\"0_7\"/>", "display-order 0_7 attribute on component cb out of order for indexParam 7"},
        {"<combobox param=\"5\" display-order=\"0_-1\"/>",
         "display-order 0_-1 attribute on component cb out of order for indexParam -1"},
        {"<combobox param=\"5\" display-order=\"0_x\"/>", "combobox cb: display-order is not a whole number: x"},
        {"<combobox param=\"5\" display-order=\"0_1_2\"><submenu title=\"s\" display-order=\"3_0\"/></combobox>",
         "display-order 3_0 attribute on component cb out of order for indexDisplay 4"},
        {"<combobox param=\"5\" header=\"yes\"/>", "header"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mXml);
        try
        {
            Fixture fixture(test.mXml);
            FAIL() << "no exception";
        }
        catch (const CException& inError)
        {
            // Compares without the source location, but prints the full message when the text is
            // not found.
            EXPECT_NE(Message(inError).find(test.mError), std::string::npos) << inError.what();
        }
    }
    // A continuous parameter is refused.
    MinimalShared shared;
    shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
        return IViewControlled::kNoParamId;
    };
    // No items are passed, which makes the parameter continuous, and a menu would have nothing to
    // list.
    shared.AddParameter(kParam, "Level", 0.0f);
    XmlSnippet snippet("<combobox param=\"5\"/>");
    EXPECT_THROW(Combobox::Create(snippet.Root(), "cb", shared.mShared), CException);
}

TEST(Combobox, DisabledEntriesAndSlots)
{
    Fixture fixture("<combobox param=\"5\"/>", {"a", "b", "c", "d"}, 0.0f);
    // Takes an index and a flag. Index 9 below does not exist and is ignored: the list of disabled
    // entries keeps its length of 4.
    fixture.combobox->CallSlot<void(int, int)>("SetItemDisabled", 1, 1);
    fixture.combobox->CallSlot<void(int, int)>("SetItemDisabled", 0, 1);
    fixture.combobox->CallSlot<void(int, int)>("SetItemDisabled", 9, 1);
    EXPECT_EQ(fixture.Menu(), "#Wave 1:a+ 2:b- 3:c 4:d"); // the current entry stays selectable
    // Item 0 is recorded as disabled although the menu still offers it, because it is the current
    // one.
    EXPECT_EQ(fixture.combobox->GetDisabledItems(), (std::vector<bool>{true, true, false, false}));
    EXPECT_FALSE(fixture.combobox->IsItemDisabled(9));

    EXPECT_TRUE(fixture.combobox->CallSlot<void(int)>("SwitchToIdx", 3));
    // Switching by slot writes the value directly: item 3 of 4 is 3 / 3 = 1.
    EXPECT_EQ(fixture.Trace(), "1"); // no gesture
    EXPECT_EQ(fixture.combobox->GetText(), "d");
    ScopedGuiLog log;
    // The slot exists, so the call succeeds, but index 4 is past the last item and nothing is
    // written.
    EXPECT_TRUE(fixture.combobox->CallSlot<void(int)>("SwitchToIdx", 4));
    EXPECT_EQ(fixture.Trace(), "");
}

TEST(Combobox, ClicksThatOpenNoMenu)
{
    {
        Fixture fixture("<combobox param=\"5\"/>", {"a", "b"}, 0.0f, true);
        // While controls are being assigned to MIDI, even a right click must not bring up the
        // menu.
        fixture.combobox->GetMidiAssignable()->SetMidiAssignMode(true);
        fixture.Click(juce::ModifierKeys::rightButtonModifier);
        EXPECT_EQ(fixture.presenter->mShown, 0);
    }
    {
        Fixture fixture("<combobox param=\"5\"/>");
        fixture.combobox->setEnabled(false);
        ScopedGuiLog log;
        fixture.Click();
        EXPECT_EQ(fixture.presenter->mShown, 0);
        // The ignored click leaves a line in the log, which tells a disabled control from one that
        // got no click.
        EXPECT_TRUE(log.Contains("[LOG] ## isEnabled() = 0"));
    }
    {
        Fixture fixture("<combobox param=\"5\" show-popup=\"0\"/>");
        std::vector<std::string> journal;
        widgettest::JournalListener listener(journal);
        fixture.combobox->AddListener(&listener);
        fixture.Click();
        EXPECT_EQ(fixture.presenter->mShown, 0);
        // Without a popup the click is still passed to the listeners, so that they can react in
        // their own way.
        EXPECT_EQ(journal, (std::vector<std::string>{"Clicked cb"}));
    }
    {
        Fixture fixture("<combobox param=\"5\"/>", {"a", "b"}, 1.0f);
        fixture.Menu();
        // The result 0 means that no entry was picked, which is why entry ids start at 1. Not even
        // an empty gesture is made.
        fixture.presenter->mOnResult(0); // dismissed
        EXPECT_EQ(fixture.Trace(), "");
        // The menu has already returned its result, so destroying the combo box must not dismiss
        // it again.
        fixture.combobox.reset(); // no menu left to close
        EXPECT_EQ(fixture.presenter->mDismissed, 0);
    }
}

TEST(Combobox, IconItemsAndAComboboxGoneBeforeTheMenuReturns)
{
    Fixture fixture("<combobox param=\"5\" uses-icon=\"1\" bg-active-color=\"FF00FF00\" item-height=\"40\"/>",
                    {"a", "b", "c"}, 0.5f);
    EXPECT_FLOAT_EQ(fixture.combobox->GetItemScale(), 2.0f);
    // The value 0.5 is item 1 of 3, so b is ticked. This menu is left open on purpose for the next
    // step.
    EXPECT_EQ(fixture.Menu(), "#Wave 1:*a 2:*b+ 3:*c");
    fixture.combobox.reset();
    EXPECT_EQ(fixture.presenter->mDismissed, 1); // the menu goes with its combo box
    // A result can still arrive after the combo box is gone, so the callback must notice that and
    // leave the parameter alone.
    fixture.presenter->mOnResult(2); // nothing to write to, and the icon items go
    EXPECT_EQ(fixture.shared.mTable.GetWritesOf(kParam).size(), 0u);
}

TEST(Combobox, TooltipManagerHidesOnAComboboxClick)
{
    Fixture fixture("<combobox param=\"5\"/>");
    // Declared before the manager, which keeps a pointer to it and is therefore destroyed first.
    juce::Component display;
    display.setVisible(true);
    ParamTooltipManager manager(&display);
    manager.RecordComponent(fixture.combobox.get(), fixture.combobox.get());
    // Entering makes the combo box the manager's current component; without this step the check
    // after the click would prove nothing.
    fixture.combobox->mouseEnter(MakeMouseEvent(*fixture.combobox, {5, 5}));
    EXPECT_EQ(manager.GetCurrent(), fixture.combobox.get());
    fixture.Click();
    // The click clears the current component and hides the display, so that the tooltip does not
    // stay up next to the opened menu.
    EXPECT_EQ(manager.GetCurrent(), nullptr);
    EXPECT_FALSE(display.isVisible());
}

} // namespace

} // namespace Combobox_test
} // namespace
