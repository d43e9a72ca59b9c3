// The widgets as the builder makes them from description snippets.
#include "jucecorvanelib/src/builder/BasicUIBuilder.h"
#include "jucecorvanelib/src/widgets/general/ATopLevelComponent.h"
#include "jucecorvanelib/src/widgets/general/AWindow.h"
#include "jucecorvanelib/src/widgets/general/BlurableComponent.h"
#include "jucecorvanelib/src/widgets/general/ButtonControlled.h"
#include "jucecorvanelib/src/widgets/general/CircularButton.h"
#include "jucecorvanelib/src/widgets/general/Combobox.h"
#include "jucecorvanelib/src/widgets/general/ComboboxCustom.h"
#include "jucecorvanelib/src/widgets/general/DoubleSlider.h"
#include "jucecorvanelib/src/widgets/general/Led.h"
#include "jucecorvanelib/src/widgets/general/MessageManager.h"
#include "jucecorvanelib/src/widgets/general/ParamTextDisplay.h"
#include "jucecorvanelib/src/widgets/general/ResizableTabbedGroup.h"
#include "jucecorvanelib/src/widgets/general/SCList.h"
#include "jucecorvanelib/src/widgets/general/SlidingTabbedGroup.h"
#include "jucecorvanelib/src/widgets/general/StatusBar.h"
#include "jucecorvanelib/src/widgets/general/TabbedGroup.h"
#include "jucecorvanelib/src/widgets/general/TextBox.h"
#include "jucecorvanelib/src/widgets/general/VuMeter.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"
#include "jucecorvanelib/src/widgets/general/ZoomableComponent.h"

#include "basictools/Resources.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>

namespace {
namespace WidgetsDispatch_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::InMemoryParameterTable;
using DeclarativeUI::SmartComponent;
using testsupport::TempDir;
using testsupport::gui::MakeMouseEvent;

// Builds widgets from XML snippets through a real BasicUIBuilder, on a 400 x 300 view and a
// parameter table in memory. A test calls BuildComponents(), fetches the widgets by title with
// Get(), drives them with mouse events, slots or direct timer calls, and then reads the table's
// records of writes and edit gestures. Tests clear those records first, so that only the step
// under test is counted.
class WidgetsDispatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::gui::ResetFrameworkState();
        // The element names have to be registered before a builder meets them in a description.
        RegisterGeneralWidgets();
        mView = std::make_unique<SmartComponent>("View");
        mView->setSize(400, 300);
        Corvane::Resources::getInstance()->AddNewResourcesPath(mDir.Path());
        mBuilder = std::make_unique<BasicUIBuilder>(mView.get());
        auto& table = mBuilder->GetParameterTable();
        // Parameters 1 and 3 have no items. The three items of parameter 2 spread evenly over 0 to
        // 1, so 0.0 is A, 0.5 is B and 1.0 is C; many expected values below rest on this.
        table.AddParameter(Parameter(1, "Phase", 0.0f, {}));
        table.AddParameter(Parameter(2, "Mode", 0.0f, {"A", "B", "C"}));
        table.AddParameter(Parameter(3, "Clip", 0.0f, {}));
    }

    void TearDown() override
    {
        // The builder was given a raw pointer to the view, so it has to go first.
        mBuilder.reset();
        mView.reset();
    }

    // Sets the common fields only. A data parameter needs mIsData and mData set by the caller
    // before it is added to the table.
    static InMemoryParameterTable::SParameter Parameter(std::uint32_t inId, const std::string& inName, float inValue,
                                                       std::vector<std::string> inItems)
    {
        InMemoryParameterTable::SParameter parameter;
        parameter.mId = inId;
        parameter.mName = inName;
        parameter.mValue = inValue;
        parameter.mItems = std::move(inItems);
        return parameter;
    }

    // Writes one description file and builds it, replacing the file of an earlier call. The
    // builder and the view are kept between calls, so a test can build several times. Returns
    // false when the build fails, with the reason in GetLastError(). inOther takes nodes that
    // stand beside the components, such as actions or sharedcomponents.
    bool BuildComponents(const std::string& inComponents, const std::string& inOther = "")
    {
        const std::string path = mDir / "gui/Main_gui.xml";
        // An output file stream does not create folders, so the gui folder has to exist first.
        juce::File(path).getParentDirectory().createDirectory();
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // BuildUI reads the file.
        std::ofstream(path) << "<rootnode>" << inOther << "<components x='0' y='0' w='400' h='300'>" << inComponents
                            << "</components></rootnode>";
        return mBuilder->BuildUI(path, "", false);
    }

    // Gives null both for an unknown title and for a component of another class, so a non-null
    // result proves the class as well.
    template <typename T>
    T* Get(const std::string& inTitle)
    {
        return dynamic_cast<T*>(mBuilder->GetComponent(inTitle));
    }

    InMemoryParameterTable& Table() { return mBuilder->GetParameterTable(); }

    // Every edit gesture of each id closed, every notified write of a gesture-writing id inside one.
    void ExpectEditsBalanced()
    {
        // Counts the open gestures of each id, starting from 0. Begin, end, begin, end runs 1, 0,
        // 1, 0 and passes; a second begin gives 2 and a leading end gives -1, and both fail. Only
        // edits recorded since the last ClearRecords() are seen.
        std::map<std::uint32_t, int> open;
        for (const auto& edit : Table().GetEdits())
        {
            open[edit.mId] += edit.mBegin ? 1 : -1;
            EXPECT_GE(open[edit.mId], 0) << "end without begin on " << edit.mId;
            EXPECT_LE(open[edit.mId], 1) << "nested begin on " << edit.mId;
        }
        // The loop above cannot notice a begin that is never followed by its end, so the final
        // depths are checked too.
        for (const auto& [id, depth] : open)
            EXPECT_EQ(depth, 0) << "gesture left open on " << id;
    }

    // Plays a whole click synchronously by calling the handlers directly, without a message loop.
    // The exit position lies outside the small widgets used here, so the pointer has really left.
    void Click(SmartComponent& inComponent)
    {
        inComponent.mouseEnter(MakeMouseEvent(inComponent, {2, 2}));
        inComponent.mouseDown(MakeMouseEvent(inComponent, {2, 2}));
        inComponent.mouseUp(MakeMouseEvent(inComponent, {2, 2}));
        inComponent.mouseExit(MakeMouseEvent(inComponent, {200, 200}));
    }

    TempDir mDir;
    std::unique_ptr<SmartComponent> mView;
    std::unique_ptr<BasicUIBuilder> mBuilder;
};

TEST_F(WidgetsDispatchTest, EveryElementMakesItsClass)
{
    // Stops the test on failure, since the checks below dereference what was built.
    ASSERT_TRUE(BuildComponents(
        "<button title='b' x='0' y='0' w='20' h='20'/>"
        "<icon-button title='ib' x='0' y='0' w='20' h='20' icon-text='x'/>"
        "<buttoncontrolled title='bc' param='1' x='30' y='0' w='20' h='20'/>"
        "<circularbutton title='cb' param='2' x='60' y='0' w='20' h='20'/>"
        "<paramtext title='pt' param='2' x='90' y='0' w='40' h='20'/>"
        "<led title='led' param='3' x='140' y='0' w='20' h='20'/>"
        "<opengl-smartcomponent title='gl' x='0' y='40' w='100' h='100'>"
        "  <toplevel title='top' x='0' y='0' w='50' h='50' close-on-click='1'/>"
        "</opengl-smartcomponent>"
        "<window title='win' window-title='Settings' x='0' y='0' w='200' h='100'/>"
        "<blurable-component title='blur' x='200' y='150' w='100' h='100'>"
        "  <label title='blurred' x='0' y='0' w='50' h='50'/>"
        "</blurable-component>"))
        << mBuilder->GetLastError();
    EXPECT_NE(Get<Button>("b"), nullptr);
    ASSERT_NE(Get<Button>("ib"), nullptr);
    // The icon button has no class of its own: it is a Button that carries an icon.
    EXPECT_TRUE(Get<Button>("ib")->HasIcon());
    EXPECT_NE(Get<ButtonControlled>("bc"), nullptr);
    EXPECT_NE(Get<CircularButton>("cb"), nullptr);
    ASSERT_NE(Get<ParamTextDisplay>("pt"), nullptr);
    // Parameter 2 starts at 0.0, which is its first item.
    EXPECT_EQ(Get<ParamTextDisplay>("pt")->GetText(), "A");
    EXPECT_NE(Get<Led>("led"), nullptr);
    EXPECT_NE(Get<OpenGLRenderedSmartComponent>("gl"), nullptr);
    ASSERT_NE(Get<ATopLevelComponent>("top"), nullptr);
    EXPECT_EQ(Get<ATopLevelComponent>("top")->GetTopLevelParent(), Get<SmartComponent>("gl"));
    ASSERT_NE(Get<AWindow>("win"), nullptr);
    EXPECT_EQ(Get<AWindow>("win")->GetCloseButton().getWidth(), 40);
    ASSERT_NE(Get<BlurableComponent>("blur"), nullptr);
    // Children in the description become children of the blurable component itself.
    EXPECT_EQ(Get<SmartComponent>("blurred")->getParentComponent(), Get<SmartComponent>("blur"));
}

// Both double elements make the double slider on their two parameters, first one current.
TEST_F(WidgetsDispatchTest, DoubleKnobAndFaderAreDoubleSlidersOnTheirTwoParameters)
{
    ASSERT_TRUE(BuildComponents(
        "<double_knob title='dk' x='0' y='0' w='20' h='20'>"
        "<multiple_params param='1'/><multiple_params param='3'/></double_knob>"
        "<double_fader title='df' style='kVerticalBar' x='30' y='0' w='20' h='100'>"
        "<multiple_params param='3'/><multiple_params param='1'/></double_fader>"))
        << mBuilder->GetLastError();
    // The second case names the parameters in reverse, so it is the order of the child elements,
    // not that of the ids, that must decide which one comes first.
    const struct
    {
        const char* mTitle;
        std::uint32_t mFirst;
        std::uint32_t mSecond;
    } cases[] = {{"dk", 1, 3}, {"df", 3, 1}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.mTitle);
        DoubleSlider* slider = Get<DoubleSlider>(test.mTitle);
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->GetParamIdFromIdx(0), test.mFirst);
        EXPECT_EQ(slider->GetParamIdFromIdx(1), test.mSecond);
        EXPECT_EQ(slider->GetCurrentIndex(), 0);
    }
}

TEST_F(WidgetsDispatchTest, BuildErrorsEndTheBuild)
{
    // Each element has one thing wrong: a value out of range, text where a number belongs (twice),
    // an image file that does not exist, and a window without its window-title.
    const char* bad[] = {
        "<button title='b' x='0' y='0' w='20' h='20' monostable='2'/>",
        "<buttoncontrolled title='bc' param='1' x='0' y='0' w='20' h='20' automatic-reset-ms='soon'/>",
        "<circularbutton title='cb' param='2' x='0' y='0' w='20' h='20' step='x'/>",
        "<led title='led' param='3' x='0' y='0' w='20' h='20' image='none.png'/>",
        "<window title='win' x='0' y='0' w='200' h='100'/>",
    };
    for (const char* xml : bad)
    {
        SCOPED_TRACE(xml);
        EXPECT_FALSE(BuildComponents(xml));
        EXPECT_FALSE(mBuilder->GetLastError().empty());
    }
}

// Each number reader with a lower end of its own builds at that end and refuses what lies just
// below it, naming the attribute and the element.
TEST_F(WidgetsDispatchTest, NumberReadersRefuseWhatLiesBelowTheirLowerEnd)
{
    struct SCase
    {
        // Pasted right after the opening bracket, so it may carry attributes, as in "knob
        // param='1'".
        const char* mElement; // its name and the attributes it needs
        const char* mAttribute;
        const char* mLowest;
        const char* mBelow;
    };
    // The limits and the values below them differ by little, but stay distinct in single
    // precision: next to 1048576 (2 to the power 20) a float still resolves steps of 0.125, so the
    // half in -1048576.5 is not lost.
    const SCase cases[] = {
        {"label", "border-thickness", "-1048576", "-1048576.5"},
        {"label", "corner-size", "-1048576", "-1048577"},
        {"label", "fontsize", "-1000", "-1000.25"},
        {"window window-title='w'", "title-height", "-1048576", "-1048577"},
        {"knob param='1'", "origin", "-1", "-1.001"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mAttribute);
        // A title of its own each time: the components built stay.
        const auto element = [&c](const std::string& inTitle, const char* inValue) {
            // For the last case this gives a knob with param='1', the title 'origin at' and
            // origin='-1'.
            return std::string("<") + c.mElement + " title='" + inTitle + "' x='0' y='0' w='200' h='100' " +
                   c.mAttribute + "='" + inValue + "'/>";
        };
        EXPECT_TRUE(BuildComponents(element(std::string(c.mAttribute) + " at", c.mLowest))) << mBuilder->GetLastError();
        const std::string below = std::string(c.mAttribute) + " below";
        EXPECT_FALSE(BuildComponents(element(below, c.mBelow)));
        const std::string error = mBuilder->GetLastError();
        // The message repeats the number as it was written in the description, so the text itself
        // can be searched for.
        EXPECT_NE(error.find(std::string("attribute ") + c.mAttribute + " too small: " + c.mBelow), std::string::npos)
            << error;
        EXPECT_NE(error.find("'" + below + "'"), std::string::npos) << error;
    }
}

TEST_F(WidgetsDispatchTest, InteractionsWriteInsideGesturesAndNotificationsWriteNothing)
{
    ASSERT_TRUE(BuildComponents("<buttoncontrolled title='bc' param='1' x='0' y='0' w='20' h='20'/>"
                                "<buttoncontrolled title='mono' param='3' monostable='1' x='30' y='0' w='20' h='20'/>"
                                "<circularbutton title='cb' param='2' x='60' y='0' w='20' h='20'/>"
                                "<paramtext title='pt' param='2' x='90' y='0' w='40' h='20'/>"
                                "<led title='led' param='3' x='140' y='0' w='20' h='20'/>"))
        << mBuilder->GetLastError();
    // Whatever the build recorded must not count as a result of the steps below.
    Table().ClearRecords();

    // Notification-only paths: outside changes switch and redraw, but never write back.
    Table().SetValueFromOutside(1, 1.0f);
    // The middle of the three items, so the text display has to change from A to B.
    Table().SetValueFromOutside(2, 0.5f);
    Table().SetValueFromOutside(3, 1.0f);
    Table().SetValueFromOutside(3, 0.0f);
    EXPECT_TRUE(Get<ButtonControlled>("bc")->GetToggleState());
    EXPECT_EQ(Get<ParamTextDisplay>("pt")->GetText(), "B");
    EXPECT_TRUE(Table().GetWrites().empty());
    EXPECT_TRUE(Table().GetEdits().empty());

    // "bc" is clicked twice and makes one write for each click. "mono" is clicked once but writes
    // twice.
    for (const char* title : {"bc", "mono", "cb", "bc"})
        Click(*mBuilder->GetComponent(title));
    ExpectEditsBalanced();
    EXPECT_EQ(Table().GetWritesOf(1).size(), 2u);
    EXPECT_EQ(Table().GetWritesOf(3).size(), 2u); // on at the press, off at the release
    ASSERT_EQ(Table().GetWritesOf(2).size(), 1u);
    // The circular button steps to the next item, from B at 0.5 to C at 1.0.
    EXPECT_FLOAT_EQ(Table().GetWritesOf(2)[0].mValue, 1.0f);
    // The text display was not touched. It shares parameter 2 with the circular button and follows
    // because the write is notified.
    EXPECT_EQ(Get<ParamTextDisplay>("pt")->GetText(), "C");
    for (const auto& write : Table().GetWrites())
        EXPECT_TRUE(write.mNotify);
}

TEST_F(WidgetsDispatchTest, TooltipsThroughTheParameterBoundMessageManager)
{
    // The message manager talks to the engine through two parameters: 100 carries the request for
    // a text and 101 brings the answer back as a data block of 256 bytes.
    auto request = Parameter(100, "ToolTipUpdate", 0.0f, {});
    auto answer = Parameter(101, "ToolTipText", 0.0f, {});
    answer.mIsData = true;
    answer.mData.assign(256, 0);
    Table().AddParameter(request);
    Table().AddParameter(answer);
    // This is the id the message manager asks for when the pointer enters a widget on parameter 1,
    // instead of a text taken from the description.
    Table().FindParameter(1)->mOptionFlag = 12;
    ASSERT_TRUE(BuildComponents("<buttoncontrolled title='bc' param='1' x='0' y='0' w='20' h='20'/>"
                                "<label title='lbl' tooltip='Hello' x='40' y='0' w='20' h='20'/>",
                                "<sharedcomponents><messagemanager x='0' y='280' w='200' h='20'>"
                                "<multiple_params param='100'/><multiple_params param='101'/>"
                                "</messagemanager></sharedcomponents>"))
        << mBuilder->GetLastError();
    auto* messages = dynamic_cast<MessageManagerControlled*>(mBuilder->GetShared().mMessageManager);
    ASSERT_NE(messages, nullptr);
    Table().ClearRecords();

    SmartComponent& button = *mBuilder->GetComponent("bc");
    button.mouseEnter(MakeMouseEvent(button, {2, 2}));
    EXPECT_EQ(messages->GetRequestId(), 12);
    // One request is written per tick and none when the pointer enters, hence three writes for
    // three ticks. They go out without notification.
    for (int tick = 0; tick < 3; ++tick)
        messages->timerCallback();
    ASSERT_EQ(Table().GetWritesOf(100).size(), 3u);
    for (const auto& write : Table().GetWritesOf(100))
        EXPECT_FALSE(write.mNotify);
    // Waiting: a text tooltip notification is dropped.
    SmartComponent& label = *mBuilder->GetComponent("lbl");
    label.mouseEnter(MakeMouseEvent(label, {2, 2}));
    EXPECT_NE(messages->GetNotification().GetText(), "Hello");
    // Leaving the label does not cancel the request of the button: the answer below is still
    // shown.
    label.mouseExit(MakeMouseEvent(label, {2, 2}));

    // The engine answers with a full block and no zero: the text ends at the data size.
    Table().FindParameter(101)->mData.assign(256, 'z');
    // The bytes have to be in place before this call, since it is the change of value that makes
    // the message manager read them. The text shown starts with the name of the parameter under
    // the pointer, "Phase".
    Table().SetValueFromOutside(101, 0.0f);
    EXPECT_EQ(messages->GetNotification().GetText(), "Phase: " + std::string(256, 'z'));

    // Leaving the button ends the request: the id returns to -1, the timer stops and the text is
    // cleared. From then on a plain text tooltip gets through again.
    button.mouseExit(MakeMouseEvent(button, {200, 200}));
    EXPECT_EQ(messages->GetRequestId(), -1);
    EXPECT_FALSE(messages->isTimerRunning());
    EXPECT_EQ(messages->GetNotification().GetText(), "");
    label.mouseEnter(MakeMouseEvent(label, {2, 2}));
    EXPECT_EQ(messages->GetNotification().GetText(), "Hello");
    // Requests are not user edits, so they must not open a gesture.
    EXPECT_TRUE(Table().GetEdits().empty());
}

// Picks a fixed id as soon as the menu would show.
class PickingPresenter : public IComboboxMenuPresenter
{
public:
    explicit PickingPresenter(int inId) : mId(inId) {}
    void Show(juce::Component&, juce::PopupMenu, const juce::PopupMenu::Options&, std::function<void(int)> inOnResult) override
    {
        // Answers within the call, so the choice has been written by the time mouseDown() returns.
        inOnResult(mId);
    }

private:
    int mId;
};

TEST_F(WidgetsDispatchTest, ComboboxesAndTextBoxes)
{
    InMemoryParameterTable::SParameter data = Parameter(4, "Name", 0.0f, {});
    data.mIsData = true;
    // The size of this block sets the length of the value: the text typed below has to fill four
    // bytes.
    data.mData = {0, 0, 0, 0};
    Table().AddParameter(data);
    ASSERT_TRUE(BuildComponents("<combobox title='cmb' param='2' x='0' y='0' w='60' h='20' display-order='2_1_0'/>"
                                "<textbox title='tb' editable='1' data-type='hex' x='0' y='30' w='60' h='20'/>"
                                "<data_message_textbox title='dm' param='4' data-type='dec' x='0' y='60' w='60' h='20'/>"))
        << mBuilder->GetLastError();
    auto* combobox = Get<Combobox>("cmb");
    ASSERT_NE(combobox, nullptr);
    ASSERT_NE(Get<TextBox>("tb"), nullptr);
    // Without a parameter the plain textbox element must not turn into the parameter-bound class.
    EXPECT_EQ(dynamic_cast<TextBoxControlled*>(Get<TextBox>("tb")), nullptr);
    auto* controlled = Get<TextBoxControlled>("dm");
    ASSERT_NE(controlled, nullptr);

    Table().ClearRecords();
    // Has to be set before the click, or the box would try to show a real menu. Menu ids count
    // from 1. With the order 2_1_0 the entries read C, B, A, so id 1 picks item 2, which is
    // written as 2 / 2 = 1.0.
    combobox->SetMenuPresenter(std::make_shared<PickingPresenter>(1)); // entry 0 = item 2
    combobox->mouseDown(MakeMouseEvent(*combobox, {2, 2}));
    ASSERT_EQ(Table().GetWritesOf(2).size(), 1u);
    EXPECT_FLOAT_EQ(Table().GetWritesOf(2)[0].mValue, 1.0f);
    EXPECT_EQ(combobox->GetText(), "C");
    controlled->SetText("513");
    // The low byte comes first: 513 is 2 x 256 + 1, so the bytes are 1 and 2, and the rest of the
    // block is filled with zeros.
    EXPECT_EQ(Table().FindParameter(4)->mData, (std::vector<std::uint8_t>{1, 2, 0, 0}));
    ExpectEditsBalanced();

    Table().ClearRecords();
    // The text must follow the item itself and not its place in the menu, so 0.0 shows A although
    // A is the last entry.
    Table().SetValueFromOutside(2, 0.0f);
    EXPECT_EQ(combobox->GetText(), "A");
    EXPECT_TRUE(Table().GetWritesOf(2).empty());
    EXPECT_TRUE(Table().GetEdits().empty());
    EXPECT_TRUE(Table().GetDataWrites().empty());

    // The number before the separator is valid, so the error has to point at the "z" alone.
    EXPECT_FALSE(BuildComponents("<combobox title='bad' param='2' display-order='0_z'/>"));
    EXPECT_NE(mBuilder->GetLastError().find("combobox bad: display-order is not a whole number: z"), std::string::npos)
        << mBuilder->GetLastError();
}

// The custom combo box finds its panel by name from the root, opens it just above itself,
// writes the chosen item inside one gesture and closes the panel 300 ms later.
TEST_F(WidgetsDispatchTest, CustomComboboxChoosesThroughItsPanel)
{
    // The panel's buttons are found by name: the title of the panel, then _Item and a number
    // counted from 1. There has to be one for each item of the parameter.
    ASSERT_TRUE(BuildComponents("<smartcomponent title='sizes' hide='1' x='0' y='0' w='90' h='60'>"
                                "  <button title='sizes_Item1' x='0' y='0' w='30' h='20'/>"
                                "  <button title='sizes_Item2' x='30' y='0' w='30' h='20'/>"
                                "  <button title='sizes_Item3' x='60' y='0' w='30' h='20'/>"
                                "</smartcomponent>"
                                "<combobox-custom title='cc' param='2' custom-comp='sizes' x='100' y='200' w='60' h='20'/>"))
        << mBuilder->GetLastError();
    auto* combobox = Get<ComboboxCustom>("cc");
    auto* panel = Get<SmartComponent>("sizes");
    ASSERT_NE(combobox, nullptr);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible());
    Table().ClearRecords();

    Click(*combobox);
    EXPECT_TRUE(panel->isVisible());
    // The panel is 60 high and the box starts at y 200, so it opens at 200 - 60 = 140, with its
    // left edge on that of the box.
    EXPECT_EQ(panel->getPosition(), juce::Point<int>(100, 140));
    // Opening marks the button of the current item, here A at 0.0.
    EXPECT_TRUE(Get<Button>("sizes_Item1")->GetToggleState());
    Click(*Get<Button>("sizes_Item3"));
    ASSERT_EQ(Table().GetWritesOf(2).size(), 1u);
    EXPECT_FLOAT_EQ(Table().GetWritesOf(2)[0].mValue, 1.0f);
    EXPECT_EQ(combobox->GetText(), "C");
    ExpectEditsBalanced();
    // The choice is written at once, while the panel stays open until the timer fires. The test
    // calls the timer by hand instead of waiting.
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(combobox->getTimerInterval(), ComboboxCustom::kCloseDelayMs);
    combobox->timerCallback();
    EXPECT_FALSE(panel->isVisible());

    // An outside change moves the text and the marked button at the next opening, writing nothing.
    Table().ClearRecords();
    Table().SetValueFromOutside(2, 0.5f);
    // The marks are brought up to date on opening, so the panel has to be opened again before they
    // can be checked.
    Click(*combobox);
    EXPECT_TRUE(Get<Button>("sizes_Item2")->GetToggleState());
    EXPECT_FALSE(Get<Button>("sizes_Item3")->GetToggleState());
    EXPECT_TRUE(Table().GetWritesOf(2).empty());

    // Parameter 2 has three items but this panel has one button, so the build fails at the first
    // button it cannot find.
    EXPECT_FALSE(BuildComponents("<smartcomponent title='short' x='0' y='0' w='90' h='60'>"
                                 "  <button title='short_Item1' x='0' y='0' w='30' h='20'/>"
                                 "</smartcomponent>"
                                 "<combobox-custom title='cc2' param='2' custom-comp='short' x='100' y='200' w='60' h='20'/>"));
    EXPECT_NE(mBuilder->GetLastError().find("The item has not been defined short_Item2 for component cc2"), std::string::npos)
        << mBuilder->GetLastError();
}

TEST_F(WidgetsDispatchTest, StatusBarAndLevelMeter)
{
    ASSERT_TRUE(BuildComponents("<statusbar title='sb' param='1' x='0' y='0' w='100' h='12'/>"
                                "<vumeter title='vu' param='3' x='0' y='20' w='10' h='100' show-peak='1'/>"))
        << mBuilder->GetLastError();
    auto* bar = Get<StatusBar>("sb");
    auto* meter = Get<VuMeter>("vu");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(meter, nullptr);
    EXPECT_TRUE(meter->IsShowPeak());
    Table().ClearRecords();
    // Zero counts as progress too: the bar shows it and does not treat it as nothing to show.
    Table().SetValueFromOutside(1, 0.0f);
    Table().SetValueFromOutside(3, 1.0f);
    EXPECT_TRUE(bar->IsShowingProgress());
    // The peak is taken when the value changes, without waiting for a timer tick.
    EXPECT_FLOAT_EQ(meter->GetPeak(), 1.0f);
    EXPECT_TRUE(Table().GetEdits().empty());

    // In a build the clash of attributes comes back as a failed result and an error text, not as
    // an exception that leaves the builder.
    EXPECT_FALSE(BuildComponents("<vumeter title='bad' param='3' go-back-to-zero='1' show-peak='1'/>"));
    EXPECT_NE(mBuilder->GetLastError().find("vumeter: go-back-to-zero and show-peak are exclusive."), std::string::npos)
        << mBuilder->GetLastError();
}

// A preset-browser-like page: a selectable list inside a zoomable view; a drag near the bottom
// edge ("ChildDraggedY") scrolls the list.
TEST_F(WidgetsDispatchTest, ListInsideAZoomableViewScrollsWhileDragging)
{
    // 40 items of 20 pixels fill the list's height of 800, while the view shows 200 of them, so
    // there are 600 pixels to scroll.
    std::string items;
    for (int i = 1; i <= 40; ++i)
        items += "<smartcomponent title='presets_Item_" + std::to_string(i) + "' x='0' y='" + std::to_string((i - 1) * 20) +
                 "' w='100' h='20'/>";
    ASSERT_TRUE(BuildComponents("<zoomablecomponent title='zoom' attached_comp='presets' zooming='0' x='0' y='0' w='100' h='200'>"
                                "<sclist title='presets' check-bounds='0' x='0' y='0' w='100' h='800'>" + items + "</sclist>"
                                "</zoomablecomponent>"))
        << mBuilder->GetLastError();
    auto* zoom = Get<ZoomableComponent>("zoom");
    auto* list = Get<SCList>("presets");
    ASSERT_NE(zoom, nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetNbItems(), 40);
    EXPECT_EQ(zoom->GetAttachedComponent(), list);
    EXPECT_EQ(zoom->GetViewArea().getY(), 0);
    EXPECT_TRUE(zoom->CallSlot<void(int)>("ChildDraggedY", 195)); // 5 pixels above the bottom edge
    EXPECT_EQ(zoom->getTimerInterval(), ZoomableComponent::kAutoScrollMs);
    // The limit of 200 rounds keeps the test from running forever if the scrolling makes no
    // headway; the check after the loop then fails.
    for (int tick = 0; tick < 200 && zoom->isTimerRunning(); ++tick)
    {
        zoom->timerCallback();
        if (zoom->IsScrolling())
            zoom->timerCallback(); // the scrolling notice ends; the drag goes on
        // The position is given in the list's coordinates. A pointer that stays still on the
        // screen therefore moves down the list with the view, and adding the new top keeps it 5
        // pixels above the bottom edge.
        zoom->CallSlot<void(int)>("ChildDraggedY", zoom->GetViewArea().getY() + 195);
        if (zoom->GetViewArea().getBottom() >= 800)
            break;
    }
    // The view has to stop exactly at the end of the list and not scroll past it.
    EXPECT_EQ(zoom->GetViewArea().getBottom(), 800);
}

TEST_F(WidgetsDispatchTest, TabbedGroupsFromTheActionsNode)
{
    // The pages p0, p1 and p2 have different heights (50, 60 and 70), so the height of the resized
    // base component tells which page is current.
    const std::string components =
        "<button title='t0' x='0' y='0' w='20' h='20'/><button title='t1' x='20' y='0' w='20' h='20'/>"
        "<button title='t2' x='40' y='0' w='20' h='20'/>"
        "<smartcomponent title='p0' x='0' y='30' w='100' h='50'/><smartcomponent title='p1' x='0' y='30' w='100' h='60'/>"
        "<smartcomponent title='p2' x='0' y='30' w='100' h='70'/><smartcomponent title='base' x='200' y='0' w='10' h='10'/>"
        "<button title='s0' x='0' y='200' w='20' h='20'/><smartcomponent title='q0' x='0' y='230' w='50' h='20'/>"
        "<smartcomponent title='q1' x='0' y='230' w='50' h='20'/>";
    // Groups g and s are both bound to parameter 2 through their default node, while r starts from
    // a fixed index. Groups g and r also share their three pages.
    const std::string actions =
        "<actions>"
        "<tabbed_group title='g' no-change-after-init='1'>"
        "  <controller control='t0' component='p0'/><controller control='t1' component='p1'/>"
        "  <controller control='t2' component='p2'/><default param='2'/>"
        "</tabbed_group>"
        "<resizable_tabbed_group title='r' base-component='base' base-h='5'>"
        "  <controller component='p0'/><controller component='p1'/><controller component='p2'/><default idx='1'/>"
        "</resizable_tabbed_group>"
        "<sliding_tabbed_group title='s' time-ms='200'>"
        "  <controller control='s0' component='q0'/><controller component='q1'/><default param='2'/>"
        "</sliding_tabbed_group>"
        "</actions>";
    // The actions stand before the components in the file although they refer to them by title, so
    // the groups can be connected only once the components exist.
    ASSERT_TRUE(BuildComponents(components, actions)) << mBuilder->GetLastError();
    auto* group = dynamic_cast<TabbedGroupControlled*>(mBuilder->GetListener("g"));
    auto* resizable = dynamic_cast<ResizableTabbedGroup*>(mBuilder->GetListener("r"));
    auto* sliding = dynamic_cast<SlidingTabbedGroupControlled*>(mBuilder->GetListener("s"));
    ASSERT_NE(group, nullptr);
    ASSERT_NE(resizable, nullptr);
    ASSERT_NE(sliding, nullptr);
    EXPECT_TRUE(group->IsInitialised()); // the builder's end-of-build hook ran
    EXPECT_EQ(group->GetNbConnections(), 3);
    EXPECT_EQ(Get<SmartComponent>("base")->getHeight(), 65); // page 1 (60) + 5

    Table().ClearRecords();
    // The third of three pages is written as 2 / 2 = 1.0. The sliding group listens to the same
    // parameter, so the single write expected below also shows that it does not write the value
    // back.
    Click(*Get<Button>("t2"));
    EXPECT_TRUE(Get<SmartComponent>("p2")->isVisible());
    EXPECT_FALSE(Get<SmartComponent>("p0")->isVisible());
    ASSERT_EQ(Table().GetWritesOf(2).size(), 1u);
    EXPECT_FLOAT_EQ(Table().GetWritesOf(2)[0].mValue, 1.0f);
    ExpectEditsBalanced();
    // No change after init: an outside change leaves the page alone and writes nothing.
    Table().ClearRecords();
    // The value now belongs to the first page, yet the button and page chosen by the click have to
    // stay.
    Table().SetValueFromOutside(2, 0.0f);
    EXPECT_TRUE(Get<Button>("t2")->GetToggleState());
    EXPECT_TRUE(Table().GetWritesOf(2).empty());
    EXPECT_TRUE(Table().GetEdits().empty());
}

TEST_F(WidgetsDispatchTest, TabbedGroupBuildErrors)
{
    // A plain component stands where the group needs a button to switch the page, so the error
    // names both the component and the group.
    ASSERT_FALSE(BuildComponents("<smartcomponent title='p0' x='0' y='0' w='10' h='10'/>",
                                 "<actions><tabbed_group title='g'><controller control='p0'/></tabbed_group></actions>"));
    EXPECT_NE(mBuilder->GetLastError().find("Controller (p0) on group g should be a toggle button"), std::string::npos)
        << mBuilder->GetLastError();
}

TEST_F(WidgetsDispatchTest, TabbedGroupWithoutDefaultIndexFailsTheBuild)
{
    // The default node has neither a param nor an idx, so the index stays at -1, which is no valid
    // page, and the build must fail instead of choosing one of the two.
    ASSERT_FALSE(BuildComponents("<smartcomponent title='p0' x='0' y='0' w='10' h='10'/>"
                                 "<smartcomponent title='p1' x='0' y='0' w='10' h='10'/>",
                                 "<actions><tabbed_group title='g'><controller component='p0'/>"
                                 "<controller component='p1'/><default/></tabbed_group></actions>"));
    EXPECT_NE(mBuilder->GetLastError().find("Idx -1 not valid for tabbed button group g"), std::string::npos)
        << mBuilder->GetLastError();
}

} // namespace

} // namespace WidgetsDispatch_test
} // namespace
