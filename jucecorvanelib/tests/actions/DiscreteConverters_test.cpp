/*
 * Writes a small GUI description into a temporary directory, builds it with BasicUIBuilder and
 * exercises the converter titled "c". A signal converter turns an index into an entry of its child
 * table and emits it; a parameter converter does so for its parameter's item and can also set that
 * parameter through slots. The results are read from a label's text, a signal recorder or the
 * parameter table. Every Build replaces both view and builder, so a converter pointer is good only
 * until the next one.
 */
#include "jucecorvanelib/src/actions/DiscreteSignalConverter.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/builder/BasicUIBuilder.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>

namespace {
namespace DiscreteConverters_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The descriptions refer to this parameter as param='1', so the two must change together.
constexpr std::uint32_t kFiveItems = 1;

class DiscreteConvertersTest : public ::testing::Test
{
protected:
    void SetUp() override { testsupport::gui::ResetFrameworkState(); }
    void TearDown() override
    {
        // The builder was given a plain pointer to the view, so it has to go first.
        mBuilder.reset();
        mView.reset();
    }

    bool Build(const std::string& inActions)
    {
        // On a second build in the same test the old builder must go before the next line destroys
        // the view it points to.
        mBuilder.reset();
        mView = std::make_unique<SmartComponent>("View");
        mView->setSize(100, 100);
        mBuilder = std::make_unique<BasicUIBuilder>(mView.get(), 0);
        InMemoryParameterTable::SParameter items;
        items.mId = kFiveItems;
        items.mName = "Mode";
        items.mItems = {"A", "B", "C", "D", "E"};
        // Item 2 of five, as 0.5 * 5 = 2.5 and the fraction is dropped.
        items.mValue = 0.5f;
        mBuilder->GetParameterTable().AddParameter(items);
        // Has no items, which is what the refusal "should be discrete" needs.
        InMemoryParameterTable::SParameter continuous;
        continuous.mId = 2;
        continuous.mName = "Gain";
        mBuilder->GetParameterTable().AddParameter(continuous);
        const std::string path = mDir / "gui/Main_gui.xml";
        // Opening the stream below does not create missing directories, so gui must exist first.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The stream is a temporary that is closed at the end of this statement, so the whole
        // description is on disk before BuildUI reads it.
        std::ofstream(path, std::ios::binary)
            << "<rootnode><constants><string name='RED' value='FFFF0000'/></constants>"
               "<components x='0' y='0' w='100' h='100'><label title='a' x='0' y='0' w='10' h='10'/>"
               "<label title='b' x='0' y='20' w='10' h='10'/></components><actions>"
            << inActions << "</actions></rootnode>";
        // On failure the builder stays in place, so that the caller can still ask it for
        // GetLastError.
        return mBuilder->BuildUI(path, "", false);
    }

    // Gives null when the listener "c" is not a T, so a test can check the kind of converter that
    // was built.
    template <class T>
    T* Converter() const
    {
        return dynamic_cast<T*>(mBuilder->GetListener("c"));
    }
    const std::string& TextOf(const std::string& inTitle) const { return mBuilder->GetComponent(inTitle)->GetText(); }

    // Members are destroyed in reverse order, so the directory outlives the view and the builder.
    testsupport::TempDir mDir;
    std::unique_ptr<SmartComponent> mView;
    std::unique_ptr<BasicUIBuilder> mBuilder;
};

// The builder wires the source's int signal to "Convert" and the output to the destination's
// slot: hiding "a" (VisibilityChanged 0) writes entry 0 into "b"; indexes outside the table do
// nothing.
TEST_F(DiscreteConvertersTest, SignalConverterWiredByTheBuilder)
{
    ASSERT_TRUE(Build("<discrete_signal_converter title='c' type='string' src='a' signal='VisibilityChanged' "
                      "dest='b' slot='SetText'><child string='hidden'/><child string='shown'/>"
                      "</discrete_signal_converter>"))
        << mBuilder->GetLastError();
    mBuilder->GetComponent("a")->CloseComponent({});
    EXPECT_EQ(TextOf("b"), "hidden");
    // Showing the label again sends index 1, the second child.
    mBuilder->GetComponent("a")->OpenComponent({});
    EXPECT_EQ(TextOf("b"), "shown");
    auto* converter = Converter<DiscreteSignalConverter>();
    ASSERT_NE(converter, nullptr);
    // The table has two children, so 2 is the first index past its end and -1 the first before its
    // start. The text must stay as it was.
    converter->Convert(2);
    converter->Convert(-1);
    EXPECT_EQ(TextOf("b"), "shown");

    // Unwired converters of the other types; a colour may name a text constant.
    ASSERT_TRUE(Build("<discrete_signal_converter title='c' type='string_int'><child string='x' int='7'/>"
                      "</discrete_signal_converter>"))
        << mBuilder->GetLastError();
    testsupport::gui::SignalRecorder recorder;
    // With neither src nor dest the builder connects nothing, so the recorder listens to the
    // converter itself. The signature given has to be that of the signal, here one text and one
    // int.
    recorder.Listen<void(const std::string&, int)>(*Converter<DiscreteSignalConverter>(), "StringIntChanged");
    Converter<DiscreteSignalConverter>()->Convert(0);
    EXPECT_THAT(recorder.Events(), ElementsAre("StringIntChanged(x,7)"));
    ASSERT_TRUE(Build("<discrete_signal_converter title='c' type='color'><child color='RED'/>"
                      "</discrete_signal_converter>"))
        << mBuilder->GetLastError();
    // The child holds the text of the constant RED, not its name: the constant is looked up while
    // the GUI is built.
    EXPECT_EQ(Converter<DiscreteSignalConverter>()->GetChildren()[0].mColor, "FFFF0000");
    EXPECT_EQ(Converter<DiscreteSignalConverter>()->GetSignalName(), "ColorChanged");
}

// An int converter without a table on a five-item parameter sends the item itself, once the GUI
// is built and on every change; its slots set the parameter.
TEST_F(DiscreteConvertersTest, ParamConverterFollowsAndSetsItsParameter)
{
    ASSERT_TRUE(Build("<discrete_param_converter title='c' type='int' param='1'/>")) << mBuilder->GetLastError();
    auto* params = Converter<DiscreteParamConverter>();
    ASSERT_NE(params, nullptr);
    testsupport::gui::SignalRecorder recorder;
    recorder.Listen<void(int)>(*params, "IntChanged");
    params->InitAfterAllGUILoaded();
    EXPECT_THAT(recorder.Events(), ElementsAre("IntChanged(2)"));
    recorder.Clear();
    // 0.999 * 5 = 4.995 gives item 4. 1.0 * 5 would give 5, one past the end, and has to be held
    // at 4. The second "IntChanged(4)" also shows that a change within the same item is still
    // sent.
    for (float value : {0.999f, 1.0f, 0.0f})
        mBuilder->GetParameterTable().SetValueFromOutside(kFiveItems, value);
    EXPECT_THAT(recorder.Events(), ElementsAre("IntChanged(4)", "IntChanged(4)", "IntChanged(0)"));

    recorder.Clear();
    // Item i of five is written as i / 4, so item 2 gives 0.5 and item 4 gives 1.
    params->CallSlot<void(int)>("SetParamValue", 2);
    EXPECT_FLOAT_EQ(mBuilder->GetParameterTable().FindParameter(kFiveItems)->mValue, 0.5f);
    // Here the item is part of the slot's name, so a signal without an argument can choose it.
    params->CallSlot<void()>("SetParamValue_4");
    EXPECT_FLOAT_EQ(mBuilder->GetParameterTable().FindParameter(kFiveItems)->mValue, 1.0f);
    // The converter hears its own writes as well, so each slot call ends in one signal.
    EXPECT_THAT(recorder.Events(), ElementsAre("IntChanged(2)", "IntChanged(4)"));
    // Indices outside the items write the nearest end of the range, never beyond it.
    for (const auto& [index, value] : {std::pair{-1, 0.0f}, {5, 1.0f}})
    {
        // Index 5 is the first past the five items and would give 5 / 4 = 1.25 if it were not held
        // at 1.
        params->CallSlot<void(int)>("SetParamValue", index);
        EXPECT_FLOAT_EQ(mBuilder->GetParameterTable().GetWritesOf(kFiveItems).back().mValue, value) << index;
    }

    // With this off, neither a parameter change nor the end of loading sends anything. Only the
    // ConvertAndSignalParam slot still does, and it reads the parameter at that moment.
    params->SetSignalOnParamChanged(0);
    recorder.Clear();
    mBuilder->GetParameterTable().SetValueFromOutside(kFiveItems, 0.0f);
    params->InitAfterAllGUILoaded();
    EXPECT_TRUE(recorder.Events().empty());
    params->CallSlot<void()>("ConvertAndSignalParam");
    EXPECT_THAT(recorder.Events(), ElementsAre("IntChanged(0)"));

    // A table of the parameter's five items.
    ASSERT_TRUE(Build("<discrete_param_converter title='c' type='string' param='1' signal_on_param_changed='0'>"
                      "<child string='a'/><child string='b'/><child string='c'/><child string='d'/>"
                      "<child string='e'/></discrete_param_converter>"))
        << mBuilder->GetLastError();
}

TEST_F(DiscreteConvertersTest, RefusesBadDescriptions)
{
    struct SCase
    {
        std::string mActions;
        std::string mError;
    };
    // An entry with a text but no int, which is too little for the type string_int.
    const std::string table = "<child string='x'/>";
    // A signal without src and a src without signal share one message. "zz" is neither a constant
    // nor a hexadecimal number, and its error carries the name of std::stoul. In the table case
    // the 5 is the parameter's number of items and the 4 in brackets the number of children.
    const SCase cases[] = {
        {"<discrete_signal_converter title='c' type='string' signal='VisibilityChanged'/>",
         "[discrete converter] can't have attribute src without attribute signal."},
        {"<discrete_signal_converter title='c' type='string' src='a'/>",
         "[discrete converter] can't have attribute src without attribute signal."},
        {"<discrete_signal_converter title='c' type='string' dest='b'/>",
         "[discrete converter] can't have attribute dest without attribute slot."},
        {"<discrete_signal_converter title='c' type='string' src='nobody' signal='VisibilityChanged'/>",
         "Connector src (nobody) not found on component or listener"},
        {"<discrete_signal_converter title='c' type='string' dest='nobody' slot='SetText'/>",
         "Connector dest (nobody) not found on component or listener"},
        {"<discrete_signal_converter title='c' type='string' src='a' signal='TextChanged'/>",
         "Cannot connect signal TextChanged from component  (a) to discrete converter (c)"},
        {"<discrete_signal_converter title='c' type='int' dest='b' slot='SetText'/>",
         "Cannot connect discrete converter (c) to slot SetText for component (b)"},
        {"<discrete_signal_converter title='c'/>", "Attribute (type) required not defined"},
        {"<discrete_signal_converter title='c' type='float'/>", "[discrete_signal_converter] Unknown type float"},
        {"<discrete_param_converter title='c' type='float' param='1'/>",
         "[discrete_param_converter] Unknown type float"},
        {"<discrete_signal_converter title='c' type='string'><item string='x'/></discrete_signal_converter>",
         "[discrete_signal_converter] Unknown node item"},
        {"<discrete_signal_converter title='c' type='string_int'>" + table + "</discrete_signal_converter>",
         "Attribute (int) required not defined"},
        {"<discrete_signal_converter title='c' type='color'><child color='zz'/></discrete_signal_converter>", "stoul"},
        {"<discrete_param_converter title='c' type='int' param='1'><child int='0'/><child int='1'/>"
         "<child int='2'/><child int='3'/></discrete_param_converter>",
         "have 5 discrete values but this not match to the component nb values (4)"},
        {"<discrete_param_converter title='c' type='int' param='2'/>", "should be discrete"},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mActions);
        EXPECT_FALSE(Build(test.mActions));
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(test.mError));
    }
}

} // namespace

} // namespace DiscreteConverters_test
} // namespace
