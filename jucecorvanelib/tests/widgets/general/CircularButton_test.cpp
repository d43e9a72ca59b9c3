/*
 * Steps a circular button through the items of a discrete parameter with simulated presses and
 * releases, then reads back the values and edit gestures that reached the parameter table. The
 * fixture builds the button from an XML snippet on parameter 4. By default the write waits for the
 * release, so the order of press, check and release matters. Other cases cover writing on press,
 * MIDI assign mode, a parameter without items and a malformed step.
 */
#include "jucecorvanelib/src/widgets/general/CircularButton.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "tests/support/gui/QuietMidiManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
namespace CircularButton_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using Corvane::CException;
using DeclarativeUI::IViewControlled;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::MinimalShared;
using testsupport::gui::ScopedGuiLog;
using testsupport::gui::XmlSnippet;

struct Fixture
{
    Fixture(const std::string& inXml, int inItems, float inValue, bool inMidiAssignable = false)
    {
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return IViewControlled::kNoParamId;
        };
        std::vector<std::string> items;
        // Zero items leave the list empty, which makes the parameter continuous instead of
        // discrete.
        for (int i = 0; i < inItems; ++i)
            items.push_back("i" + std::to_string(i));
        shared.AddParameter(4, "Mode", inValue, items).mMidiAssignable = inMidiAssignable;
        // Assignable controls learn through a manager; without one they are not assignable.
        if (inMidiAssignable)
            shared.mShared.mMidiAssignmentManager = &midi;
        XmlSnippet snippet(inXml);
        button.reset(CircularButton::Create(snippet.Root(), "c", shared.mShared));
        button->setSize(10, 10);
    }

    void Press() { button->mouseDown(MakeMouseEvent(*button, {5, 5})); }
    void Release() { button->mouseUp(MakeMouseEvent(*button, {5, 5})); }
    std::vector<float> Writes()
    {
        std::vector<float> values;
        for (const auto& write : shared.mTable.GetWritesOf(4))
            values.push_back(write.mValue);
        return values;
    }

    // Members are destroyed in reverse order, so the button goes before the shared data and the
    // manager it was built with.
    testsupport::gui::QuietMidiManager midi;
    MinimalShared shared;
    std::unique_ptr<CircularButton> button;
};

TEST(CircularButton, StepsWrapAround)
{
    struct Case
    {
        const char* mXml;
        int mItems;
        float mValue;
        float mWritten;
    };
    // An item's value is its index divided by (items - 1), and the stepped index wraps modulo the
    // item count. In the last row 2/3 of 4 items is item 2, and 2 - 9 = -7 wraps to item 1,
    // written as 1/3. A single item steps onto itself and is still written.
    const Case cases[] = {
        {"<circularbutton param=\"4\"/>", 4, 1.0f, 0.0f},             // item 3 (not 4) -> 0
        {"<circularbutton param=\"4\" step=\"-1\"/>", 4, 0.0f, 1.0f}, // item 0 -> 3
        {"<circularbutton param=\"4\" step=\"5\"/>", 4, 0.0f, 1.0f / 3.0f},
        {"<circularbutton param=\"4\"/>", 1, 0.0f, 0.0f},
        {"<circularbutton param=\"4\" step=\"-9\"/>", 4, 2.0f / 3.0f, 1.0f / 3.0f},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mXml + std::string(" items ") + std::to_string(test.mItems));
        Fixture fixture(test.mXml, test.mItems, test.mValue);
        fixture.Press();
        EXPECT_TRUE(fixture.button->GetToggleState());
        EXPECT_TRUE(fixture.Writes().empty()); // on release by default
        fixture.Release();
        EXPECT_FALSE(fixture.button->GetToggleState());
        ASSERT_EQ(fixture.Writes().size(), 1u);
        EXPECT_FLOAT_EQ(fixture.Writes()[0], test.mWritten);
        const auto& edits = fixture.shared.mTable.GetEdits();
        // Fatal on a wrong count, because the next lines index both entries: one begin, then one
        // end.
        ASSERT_EQ(edits.size(), 2u);
        EXPECT_TRUE(edits[0].mBegin);
        EXPECT_FALSE(edits[1].mBegin);
    }
}

TEST(CircularButton, TriggerOnPressAndAssignModeAndContinuousParameter)
{
    Fixture onPress("<circularbutton param=\"4\" istrigonmousedown=\"1\"/>", 3, 0.0f);
    onPress.Press();
    EXPECT_EQ(onPress.Writes().size(), 1u);
    onPress.Release();
    // Still one write: the release only lifts the button and must not step a second time.
    EXPECT_EQ(onPress.Writes().size(), 1u);
    EXPECT_FALSE(onPress.button->GetToggleState());

    Fixture learning("<circularbutton param=\"4\"/>", 3, 0.0f, true);
    // In assign mode a click selects the control for MIDI learning, so it neither lights the
    // button nor writes.
    learning.button->GetMidiAssignable()->SetMidiAssignMode(true);
    learning.Press();
    EXPECT_FALSE(learning.button->GetToggleState());
    learning.Release();
    EXPECT_TRUE(learning.Writes().empty());

    // Capture starts before the button is built, so the message is caught whether creation or the
    // click logs it.
    ScopedGuiLog log;
    Fixture continuous("<circularbutton param=\"4\"/>", 0, 0.5f);
    continuous.Press();
    continuous.Release();
    EXPECT_TRUE(continuous.Writes().empty());
    EXPECT_TRUE(log.Contains("Parameter is not discrete for circular button"));
}

TEST(CircularButton, BadStepNamesTheElementAndAttribute)
{
    try
    {
        Fixture fixture("<circularbutton param=\"4\" step=\"two\"/>", 3, 0.0f);
        ADD_FAILURE() << "no exception";
    }
    catch (const CException& inError)
    {
        // The message must carry the element, its title, the attribute and the rejected text, so
        // that a faulty description can be located.
        EXPECT_NE(std::string(inError.what()).find("circularbutton c: step is not a whole number: two"), std::string::npos);
    }
}

} // namespace

} // namespace CircularButton_test
} // namespace
