/*
 * Checks how the builder turns the actions part of an XML file into listeners and signal
 * connections. A test writes a file with a few fixed components and its own actions, runs BuildUI,
 * then sends values through probe actions and looks at which widths or recorded values changed.
 * Failures are read from the builder's last error. Later tests put rows of their own into the
 * process-wide ActionFactory, so they must take them out again at the end. Each new build needs a
 * new builder, which makes pointers from the build before it invalid.
 */
#include "jucecorvanelib/src/DeclarativeUI/ActionFactory.h"
#include "jucecorvanelib/src/builder/BasicUIBuilder.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Slots.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/TabbedGroup.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <list>
#include <set>
#include <memory>
#include <vector>

namespace {
namespace UIBuilderActions_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using testsupport::TempDir;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// An action with one int signal ("Sent"), one int slot ("Take") and one double slot ("TakeDouble").
class ProbeAction : public ISmartComponentListener, public Signals, public Slots
{
public:
    // The signal pointer is kept so that Send can fire it, and both slots write to the same list.
    // A value reaching TakeDouble is cut to an int, so mTaken alone does not tell which slot
    // received it.
    explicit ProbeAction(const std::string& inName) : ISmartComponentListener(inName)
    {
        mSent = RegisterSignal<void(int)>("Sent");
        RegisterSlot<void(int)>("Take", [this](int inValue) { mTaken.push_back(inValue); });
        RegisterSlot<void(double)>("TakeDouble", [this](double inValue) { mTaken.push_back(int(inValue)); });
    }
    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}
    // Runs the connected slots before it returns, as boost signals do, so a test can check the
    // receivers on the next line.
    void Send(int inValue) { (*mSent)(inValue); }

    boost::signals2::signal<void(int)>* mSent = nullptr;
    std::vector<int> mTaken;
};

// Adds two element names to the builder: "probe" among the actions and "tab" among the components.
// For other names the hooks return null, meaning that they do not know the element; an action
// nobody makes then ends in the "Node not existing" error.
class ProbeBuilder : public BasicUIBuilder
{
public:
    using BasicUIBuilder::BasicUIBuilder;
    ISmartComponentListener* CreateSpecificAction(XmlNode* inNode, const std::string& inTitle) override
    {
        return std::string(inNode->name()) == "probe" ? new ProbeAction(inTitle) : nullptr;
    }
    SmartComponent* CreateSpecificComponent(XmlNode* inNode, const std::string& inTitle) override
    {
        // Tabs are buttons that can serve as the control of a group, unlike the labels, which a
        // group refuses.
        return std::string(inNode->name()) == "tab" ? new Button(inTitle, true) : nullptr;
    }
    // Opens the builder's inherited list to the tests, which check its size and order.
    const std::list<ISmartComponentListener*>& Layouts() const { return mLayouts; }
};

// The rows that claim any of the names are set aside while it lives: other tests of the program
// register the real ones, which would otherwise take the names first.
class ActionRowsSetAside
{
public:
    explicit ActionRowsSetAside(const std::vector<std::string>& inNames)
    {
        // Several rows may claim one name, so the search repeats until none is found. The row is
        // copied before Unregister, since the pointer from Find refers to the factory's own entry.
        // A row claiming two of the names is stored once, as it is gone by the time the second is
        // searched.
        for (const std::string& name : inNames)
            while (const SActionFactoryRow* row = ActionFactory::Get().Find(name))
            {
                mRows.push_back(*row);
                ActionFactory::Get().Unregister(row->mRow);
            }
    }
    // Puts the rows back in the order they were taken out. Test rows under the same names should
    // be gone by then.
    ~ActionRowsSetAside()
    {
        for (const SActionFactoryRow& row : mRows)
            ActionFactory::Get().Register(row);
    }
    // A copy would register the same rows a second time when it is destroyed.
    ActionRowsSetAside(const ActionRowsSetAside&) = delete;
    ActionRowsSetAside& operator=(const ActionRowsSetAside&) = delete;

private:
    std::vector<SActionFactoryRow> mRows;
};

// Holds one view and one builder at a time. SetUp makes them for slot 0; a test that builds again
// or needs a slot view calls MakeBuilder first.
class UIBuilderActionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::gui::ResetFrameworkState();
        Corvane::Resources::getInstance()->AddNewResourcesPath(mDir.Path());
        MakeBuilder(0);
    }

    void TearDown() override
    {
        mBuilder.reset();
        mView.reset();
    }

    // The old builder points to the old view, so it goes before the view is replaced. Slot 0 gives
    // the plain view; the tests use slot 1 for the behaviour of a slot view.
    void MakeBuilder(int inSlot)
    {
        mBuilder.reset();
        mView = std::make_unique<SmartComponent>("View");
        mView->setSize(400, 300);
        mBuilder = std::make_unique<ProbeBuilder>(mView.get(), inSlot);
    }

    // Components "KnobA", "KnobB", "Other" under the view, then the given actions.
    bool Build(const std::string& inActions, const std::string& inProduct = "", const std::string& inConstants = "")
    {
        // The same path is written again by each build. The stream closes at the end of its
        // statement, so BuildUI finds the whole file. KEY is declared because the arrays in the
        // tests name it as the source of their replacement.
        const std::string path = mDir / "gui/Main_gui.xml";
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary)
            << "<rootnode><constants><string name='KEY' value=''/>" << inConstants << "</constants>"
            << "<components x='0' y='0' w='400' h='300'>"
               "<label title='KnobA' x='0' y='0' w='10' h='10'/><label title='KnobB' x='0' y='0' w='10' h='10'/>"
               "<label title='Other' x='0' y='0' w='10' h='10'/></components>"
            << "<actions>" << inActions << "</actions></rootnode>";
        return mBuilder->BuildUI(path, inProduct, false);
    }

    // Gives null when the title is unknown, has no object, or belongs to another kind of listener.
    ProbeAction* Probe(const std::string& inTitle) const
    {
        return dynamic_cast<ProbeAction*>(mBuilder->GetListener(inTitle));
    }
    // The title must exist, as the result of the lookup is used unchecked.
    int Width(const std::string& inTitle) const { return mBuilder->GetComponent(inTitle)->getWidth(); }
    const std::string& Error() const { return mBuilder->GetLastError(); }

    TempDir mDir;
    std::unique_ptr<SmartComponent> mView;
    std::unique_ptr<ProbeBuilder> mBuilder;
};

TEST_F(UIBuilderActionsTest, TitlesClashesUnknownNamesAndArrays)
{
    struct SCase
    {
        const char* mActions;
        const char* mError;
    };
    // One fault per entry: a missing title, a title used twice by actions, a title already held by
    // a component, an unknown element, and an array without its actions node.
    const SCase cases[] = {
        {"<connect src='KnobA' signal='WidthChanged' slot='SetWidth' dest='KnobB'/>",
         "Attribute (title) required not defined"},
        {"<connect title='c' src='KnobA' signal='WidthChanged' slot='SetWidth' dest='KnobB'/>"
         "<connect title='c' src='KnobA' signal='WidthChanged' slot='SetWidth' dest='Other'/>",
         "ComponentListener c already found."},
        {"<probe title='KnobA'/>", "Name already used for component KnobA."},
        {"<Layout title='l'/>", "Actions - Node not existing Layout title = l"},
        {"<array><replace src='KEY' from='1' to='2'/></array>", "Node (actions) required not defined "},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mActions);
        // Each case gets a new view and builder, so titles taken by the case before cannot cause a
        // clash of their own.
        MakeBuilder(0);
        EXPECT_FALSE(Build(c.mActions));
        EXPECT_THAT(Error(), HasSubstr(c.mError));
    }

    // Arrays need no title; the connection's title is listed with no object.
    MakeBuilder(0);
    // The range 1 to 2 repeats the inner actions with KEY replaced, so 'p_KEY' yields p_1 and p_2.
    // The connection comes after the array and finds both by their finished titles.
    ASSERT_TRUE(Build("<array><replace src='KEY' from='1' to='2'/><actions><probe title='p_KEY'/></actions></array>"
                      "<connect title='c' src='p_1' signal='Sent' slot='Take' dest='p_2'/>"))
        << Error();
    ASSERT_NE(Probe("p_1"), nullptr);
    ASSERT_NE(Probe("p_2"), nullptr);
    EXPECT_EQ(mBuilder->GetShared().mListeners.count("c"), 1u);
    EXPECT_EQ(mBuilder->GetListener("c"), nullptr);
    Probe("p_1")->Send(7);
    EXPECT_THAT(Probe("p_2")->mTaken, ElementsAre(7));
}

TEST_F(UIBuilderActionsTest, SingleConnectionsBetweenComponentsAndActions)
{
    ASSERT_TRUE(Build("<probe title='p'/>"
                      "<connect title='c1' src='p' signal='Sent' slot='SetWidth' dest='KnobB'/>"
                      "<connect title='c2' src='KnobA' signal='WidthChanged' slot='Take' dest='p'/>"))
        << Error();
    // Only KnobB is the destination of c1, so KnobA must keep the width of 10 it was written with.
    Probe("p")->Send(42);
    EXPECT_EQ(Width("KnobB"), 42);
    EXPECT_EQ(Width("KnobA"), 10);
    // Changing KnobA fires WidthChanged with 33. The list holding nothing else also shows that the
    // earlier change of KnobB to 42 did not reach the probe.
    mBuilder->GetComponent("KnobA")->setSize(33, 10);
    EXPECT_THAT(Probe("p")->mTaken, ElementsAre(33));

    struct SCase
    {
        const char* mActions;
        const char* mError;
    };
    // Sources are looked up among components and listeners, and so are destinations. A single
    // title must be found and must fit the signal, otherwise the whole build fails.
    const SCase cases[] = {
        {"<connect title='c' src='nobody' signal='Sent' slot='Take' dest='KnobA'/>",
         "Connector src (nobody) not found on component or listener"},
        {"<connect title='c' src='KnobA' signal='WidthChanged' slot='Take' dest='nobody'/>",
         "Component dest (nobody) not found on component or listener"},
        // A connection's title names neither a source nor a destination.
        {"<connect title='c' src='KnobA' signal='WidthChanged' slot='SetWidth' dest='KnobB'/>"
         "<connect title='d' src='c' signal='Sent' slot='Take' dest='KnobA'/>",
         "Connector src (c) not found on component or listener"},
        {"<connect title='c' src='KnobA' signal='WidthChanged' slot='SetWidth'/>", "Attribute (dest) required not defined"},
        {"<connect title='c' src='KnobA' slot='SetWidth' dest='KnobB'/>", "Attribute (signal) required not defined"},
        // int signal, double slot: the tags differ.
        {"<probe title='p'/><connect title='c' src='p' signal='Sent' slot='TakeDouble' dest='p'/>",
         "Cannot connect signal Sent from component  (p) to slot TakeDouble for component (p)"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mActions);
        MakeBuilder(0);
        EXPECT_FALSE(Build(c.mActions));
        EXPECT_THAT(Error(), HasSubstr(c.mError));
    }
}

TEST_F(UIBuilderActionsTest, ConnectionsBySubstringAndToEverything)
{
    // 'Knob' is also part of the title 'Knobby', but that action has no SetWidth slot and is
    // passed over without an error. 'by' is found in 'Knobby' and not in 'p', so only one probe
    // records the value.
    ASSERT_TRUE(Build("<probe title='p'/><probe title='Knobby'/>"
                      "<connect title='c' src='p' signal='Sent' slot='SetWidth' dest='Knob' subname='1'/>"
                      "<connect title='d' src='p' signal='Sent' slot='Take' dest='by' subname='1'/>"))
        << Error();
    Probe("p")->Send(50);
    EXPECT_EQ(Width("KnobA"), 50);
    EXPECT_EQ(Width("KnobB"), 50);
    EXPECT_EQ(Width("Other"), 10);
    // The action holding "Take" gets it (no component title holds "by").
    EXPECT_THAT(Probe("Knobby")->mTaken, ElementsAre(50));
    EXPECT_TRUE(Probe("p")->mTaken.empty());

    // subname="0" makes the text a single title.
    MakeBuilder(0);
    // The same text that matched two labels above now has to be a full title, and none is called
    // 'Knob'.
    EXPECT_FALSE(Build("<probe title='p'/><connect title='c' src='p' signal='Sent' slot='SetWidth' dest='Knob' subname='0'/>"));
    EXPECT_THAT(Error(), HasSubstr("Component dest (Knob) not found on component or listener"));

    // "*": every component, the view included, and every action that holds the slot.
    MakeBuilder(0);
    ASSERT_TRUE(Build("<probe title='p'/><probe title='q'/>"
                      "<connect title='c' src='p' signal='Sent' slot='SetWidth' dest='*'/>"))
        << Error();
    // The connection records show the receivers without sending anything. A set compares who is
    // connected and ignores order, so it would not reveal a receiver connected twice.
    std::set<const Slots*> receivers;
    for (const Signals::SConnectionRecord& record : Probe("p")->GetConnectionRecords())
        receivers.insert(record.mReceiver);
    EXPECT_EQ(receivers, (std::set<const Slots*>{mBuilder->GetComponent("KnobA"), mBuilder->GetComponent("KnobB"),
                                                 mBuilder->GetComponent("Other"), mView.get()}));
    // The width reaches the view itself, which is not written in the XML but counts as a component
    // for "*". The probe q has no SetWidth slot and stays empty.
    Probe("p")->Send(77);
    EXPECT_EQ(mView->getWidth(), 77);
    EXPECT_TRUE(Probe("q")->mTaken.empty());

    // A component whose slot has another tag fails; an action would be passed over.
    MakeBuilder(0);
    // KnobA is the first component in the file and the one the message names, although "*"
    // addresses the others too.
    EXPECT_FALSE(Build("<probe title='p'/><connect title='c' src='p' signal='Sent' slot='SetText' dest='*'/>"));
    EXPECT_THAT(Error(), HasSubstr("Cannot connect signal Sent from component  (p) to slot SetText for component (KnobA)"));
    MakeBuilder(0);
    // The int signal and double slot that fail for a single title are accepted in a substring
    // search, because the action is passed over. Only the success of the build is checked here.
    ASSERT_TRUE(Build("<probe title='p'/><probe title='q'/>"
                      "<connect title='c' src='p' signal='Sent' slot='TakeDouble' dest='q' subname='1'/>"))
        << Error();
}

TEST_F(UIBuilderActionsTest, MultiConnections)
{
    ASSERT_TRUE(Build("<probe title='p'/><probe title='q'/>"
                      "<multi_connect title='m' signal='Sent' slot='Take' self_connection='0'>"
                      "<src name='p'/><src name='q'/><dest name='p'/><dest name='q'/></multi_connect>"))
        << Error();
    // Two sources and two destinations make four pairs, and self_connection='0' removes p to p and
    // q to q. So 1 from p arrives at q alone, and 2 from q arrives at p alone.
    Probe("p")->Send(1);
    Probe("q")->Send(2);
    EXPECT_THAT(Probe("p")->mTaken, ElementsAre(2));
    EXPECT_THAT(Probe("q")->mTaken, ElementsAre(1));

    // Self connection on by default, and through a numeric constant.
    for (const char* self : {"", " self_connection='SELF'"})
    {
        SCOPED_TRACE(self);
        MakeBuilder(0);
        ASSERT_TRUE(Build(std::string("<probe title='p'/><multi_connect title='m' signal='Sent' slot='Take'") + self +
                              "><src name='p'/><dest name='p'/></multi_connect>",
                          "", "<double name='SELF' value='1'/>"))
            << Error();
        Probe("p")->Send(3);
        EXPECT_THAT(Probe("p")->mTaken, ElementsAre(3));
    }

    struct SCase
    {
        const char* mActions;
        const char* mError;
    };
    // The messages carry the element's name in brackets, except for a missing required attribute.
    // In the last entry the value 2 is refused, and only the attribute's name is looked for in the
    // message.
    const SCase cases[] = {
        {"<multi_connect title='m' signal='Sent' slot='Take'><src name='p'/></multi_connect>",
         "[multi_connect] Missing sources or destinations"},
        {"<multi_connect title='m' signal='Sent' slot='Take'><src name='p'/><dest/></multi_connect>",
         "[multi_connect] Unknown node dest, or missing name attribute"},
        {"<multi_connect title='m' signal='Sent' slot='Take'><src name='p'/><to name='p'/></multi_connect>",
         "[multi_connect] Unknown node to, or missing name attribute"},
        {"<multi_connect title='m' signal='Sent' slot='Take'><src name='x'/><dest name='p'/></multi_connect>",
         "[multi_connect] Connector src (x) not found on component or listener"},
        {"<multi_connect title='m' signal='Sent' slot='Take'><src name='p'/><dest name='x'/></multi_connect>",
         "[multi_connect] Component dest (x) not found on component or listener"},
        {"<multi_connect title='m' signal='Sent' slot='TakeDouble'><src name='p'/><dest name='p'/></multi_connect>",
         "[multi_connect] Cannot connect signal Sent from component  (p) to slot TakeDouble for component (p)"},
        {"<multi_connect title='m' signal='Sent'><src name='p'/><dest name='p'/></multi_connect>",
         "Attribute (slot) required not defined"},
        {"<multi_connect title='m' signal='Sent' slot='Take' self_connection='2'><src name='p'/><dest name='p'/>"
         "</multi_connect>",
         "self_connection"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mActions);
        MakeBuilder(0);
        // The probe 'p' is put in front of each case, so an entry using that title fails for its
        // intended fault and not for an unknown name.
        EXPECT_FALSE(Build(std::string("<probe title='p'/>") + c.mActions));
        EXPECT_THAT(Error(), HasSubstr(c.mError));
    }
}

TEST_F(UIBuilderActionsTest, HostToolbarSourcesAreSkippedInASlotView)
{
    // The names are compared with regard to case: the lower-case spelling of the first one is not
    // a toolbar component.
    EXPECT_TRUE(UIBuilder::IsHostToolbarComponent("Toolbar_Preset_Lib"));
    EXPECT_TRUE(UIBuilder::IsHostToolbarComponent("Smart_preset_browser"));
    EXPECT_TRUE(UIBuilder::IsHostToolbarComponent("Toolbar_MidiConfig_AssignOn"));
    EXPECT_FALSE(UIBuilder::IsHostToolbarComponent("toolbar_preset_lib"));

    const std::string single = "<connect title='c' src='Toolbar_Preset_Lib' signal='Sent' slot='Take' dest='p'/>";
    // The toolbar component does not exist in either build. In slot 1 the connection is dropped
    // and the build succeeds; in slot 0 the same missing source is an error.
    MakeBuilder(1);
    EXPECT_TRUE(Build("<probe title='p'/>" + single)) << Error();
    MakeBuilder(0);
    EXPECT_FALSE(Build("<probe title='p'/>" + single));
    EXPECT_THAT(Error(), HasSubstr("Connector src (Toolbar_Preset_Lib) not found"));

    // The multi form stops at the toolbar source: the first source is connected, nothing after.
    MakeBuilder(1);
    ASSERT_TRUE(Build("<probe title='p'/><probe title='q'/><probe title='r'/>"
                      "<multi_connect title='m' signal='Sent' slot='Take'><src name='p'/><src name='Smart_preset_browser'/>"
                      "<src name='q'/><dest name='r'/></multi_connect>"))
        << Error();
    // The sources are listed as p, the toolbar name, q. The value 1 from p arrives, while 2 from q
    // does not, because q stands after the source where the walk stopped.
    Probe("p")->Send(1);
    Probe("q")->Send(2);
    EXPECT_THAT(Probe("r")->mTaken, ElementsAre(1));
}

// Rows that need their component, layouts, and the slot-view renaming, through test rows.
TEST_F(UIBuilderActionsTest, RowsWithAComponentLayoutsAndTheSlotViewRenaming)
{
    // What the test rows were asked to make: the component of the latest request and the names of
    // the requests since the last reset.
    struct SSeen
    {
        SmartComponent* mComponent = nullptr;
        std::vector<std::string> mNames;
    };
    // Being static, it can be used by the lambda below without a capture and stays valid however
    // long a row keeps that lambda. It also keeps its contents if the test runs again in one
    // process, hence the reset that follows.
    static SSeen seen;
    seen = {};
    // With the real rows gone, 'tabbed_group' can only lead to the test row, and
    // 'sliding_tabbed_group' has no row, which the last builds below rely on.
    const ActionRowsSetAside realRows({"tabbed_group", "sliding_tabbed_group"});
    const auto probe = [](const SActionRequest& inRequest) {
        seen.mComponent = inRequest.mComponent;
        seen.mNames.push_back(inRequest.mName);
        return std::unique_ptr<ISmartComponentListener>(new ProbeAction(inRequest.mTitle));
    };
    // The rows share one maker and differ in the flags after it. The first flag makes the builder
    // demand and look up a 'component'; the second has the result added to the list of layouts.
    ActionFactory::Get().Register({1004, {"tabbed_group"}, {}, false, probe});
    ActionFactory::Get().Register({1014, {"test-animation"}, {}, false, probe, true});
    ActionFactory::Get().Register({1016, {"test-layout"}, {}, false, probe, false, true});

    EXPECT_TRUE(Build("<test-animation title='a' component='KnobB'/>")) << Error();
    // The request carries the component that was found, so the row's maker need not search for it.
    EXPECT_EQ(seen.mComponent, mBuilder->GetComponent("KnobB"));
    for (const auto& [actions, error] : std::vector<std::pair<std::string, std::string>>{
             {"<test-animation title='a'/>", "Attribute (component) required not defined"},
             {"<test-animation title='a' component='Gone'/>", "Widget (Gone) not found on node test-animation"}})
    {
        MakeBuilder(0);
        EXPECT_FALSE(Build(actions));
        EXPECT_THAT(Error(), HasSubstr(error));
    }

    // Every walk starts a new list of layouts; nested walks (arrays) start theirs too.
    MakeBuilder(0);
    // The probe between the two layouts is not listed, so the size is 2, with l1 in front as in
    // the file.
    ASSERT_TRUE(Build("<test-layout title='l1'/><probe title='p'/><test-layout title='l2'/>")) << Error();
    ASSERT_EQ(mBuilder->Layouts().size(), 2u);
    EXPECT_EQ(mBuilder->Layouts().front(), mBuilder->GetListener("l1"));
    MakeBuilder(0);
    ASSERT_TRUE(Build("<test-layout title='l1'/><array><replace src='KEY' from='1' to='1'/><actions>"
                      "<probe title='p'/></actions></array><test-layout title='l2'/>"))
        << Error();
    // l1 was listed first, then the array's own walk started a new list, and l2 was added to that.
    // This leaves one entry and not two.
    ASSERT_EQ(mBuilder->Layouts().size(), 1u);
    EXPECT_EQ(mBuilder->Layouts().front(), mBuilder->GetListener("l2"));

    // Only "Ostrum" slot views turn sliding groups into plain ones; the record keeps the written name.
    seen = {};
    MakeBuilder(1);
    // The flag sits in the state of the current builder, so it is set after MakeBuilder and before
    // Build.
    mBuilder->GetShared().mRecordUsedComponents = true;
    EXPECT_TRUE(Build("<sliding_tabbed_group title='g'/>", "Ostrum")) << Error();
    // The row was asked for the plain name, while the record of used components, checked next,
    // holds the name from the XML.
    EXPECT_THAT(seen.mNames, ElementsAre("tabbed_group"));
    EXPECT_EQ(mBuilder->GetShared().mUsedComponents.count("sliding_tabbed_group"), 1u);
    MakeBuilder(0);
    // In slot 0 the name is not changed, and the same holds for another product in slot 1 below.
    // No row is left for the sliding group, so both builds fail.
    EXPECT_FALSE(Build("<sliding_tabbed_group title='g'/>", "Ostrum"));
    MakeBuilder(1);
    EXPECT_FALSE(Build("<sliding_tabbed_group title='g'/>", "Other"));

    // The test rows leave the factory before realRows goes out of scope and registers the real
    // ones again.
    ActionFactory::Get().Unregister(1004);
    ActionFactory::Get().Unregister(1005);
    ActionFactory::Get().Unregister(1014);
    ActionFactory::Get().Unregister(1016);
}

// The group's rows belong to the widgets; a test row makes the plain group the same way.
TEST_F(UIBuilderActionsTest, TabbedGroupsAreWiredToTheirButtonsAndPages)
{
    // The group is created and wired inside the row's maker: the unique_ptr holds it at once,
    // BuildTabbedGroupConnections borrows it, and then it is handed over. The buttons and pages
    // must exist by then, which holds because the components are built before the actions.
    ActionFactory::Get().Register({1005, {"test_tabbed_group"}, {}, false, [](const SActionRequest& inRequest) {
                                       std::unique_ptr<ISmartComponentListener> group(
                                           TabbedGroup::Create(inRequest.mNode, inRequest.mTitle, inRequest.mShared));
                                       inRequest.mBuilder.BuildTabbedGroupConnections(group.get(), inRequest.mNode,
                                                                                      inRequest.mTitle);
                                       return group;
                                   }});
    // Like the fixture's Build, but with two tab buttons and two label pages as components. It
    // calls MakeBuilder itself, so a group or component pointer from an earlier call is invalid
    // afterwards.
    const auto build = [&](const std::string& inGroup) {
        MakeBuilder(0);
        const std::string path = mDir / "gui/Main_gui.xml";
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary)
            << "<rootnode><constants><string name='KEY' value=''/></constants>"
               "<components x='0' y='0' w='400' h='300'>"
               "<tab title='tab_1' x='0' y='0' w='10' h='10'/><tab title='tab_2' x='0' y='0' w='10' h='10'/>"
               "<label title='page_1' x='0' y='0' w='10' h='10'/><label title='page_2' x='0' y='0' w='10' h='10'/>"
               "</components><actions>"
            << inGroup << "</actions></rootnode>";
        return mBuilder->BuildUI(path, "", false);
    };
    // The group element is its own array description.
    const std::string controllers = "<replace src='KEY' from='1' to='2'/>"
                                    "<controller control='tab_KEY' component='page_KEY'/>";

    ASSERT_TRUE(build("<test_tabbed_group title='g'>" + controllers + "<default component='page_2'/></test_tabbed_group>"))
        << Error();
    auto* group = dynamic_cast<TabbedGroup*>(mBuilder->GetListener("g"));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetNbConnections(), 2);
    // Connections are numbered from 0 in the order of the controllers, so index 0 is tab_1 and
    // index 1 is page_2.
    EXPECT_EQ(group->GetButton(0), mBuilder->GetComponent("tab_1"));
    EXPECT_EQ(group->GetPage(1), mBuilder->GetComponent("page_2"));
    // The default names a page, and the button paired with it is switched on while the other stays
    // off.
    EXPECT_TRUE(dynamic_cast<Button*>(mBuilder->GetComponent("tab_2"))->GetToggleState());
    EXPECT_FALSE(dynamic_cast<Button*>(mBuilder->GetComponent("tab_1"))->GetToggleState());

    // "idx" only while the group opens a page on show.
    ASSERT_TRUE(build("<test_tabbed_group title='g'>" + controllers + "<default idx='1'/></test_tabbed_group>")) << Error();
    // 'idx' counts from 0 as well, so 1 selects the second controller and with it tab_2.
    EXPECT_TRUE(dynamic_cast<Button*>(mBuilder->GetComponent("tab_2"))->GetToggleState());
    ASSERT_TRUE(build("<test_tabbed_group title='g' set-active-on-show='0'>" + controllers +
                      "<default idx='1'/></test_tabbed_group>"))
        << Error();
    // With set-active-on-show='0' the same idx switches nothing on.
    EXPECT_FALSE(dynamic_cast<Button*>(mBuilder->GetComponent("tab_2"))->GetToggleState());

    // A controller without "control" adds a connection without a button.
    ASSERT_TRUE(build("<test_tabbed_group title='g'><controller component='page_1'/><controller component='page_2'/>"
                      "</test_tabbed_group>"))
        << Error();
    // Fetched again, because the build just made replaced the builder that the earlier pointer
    // came from.
    group = dynamic_cast<TabbedGroup*>(mBuilder->GetListener("g"));
    ASSERT_EQ(group->GetNbConnections(), 2);
    // The connection still counts towards the total of 2; its button is simply null, so callers of
    // GetButton have to expect that.
    EXPECT_EQ(group->GetButton(0), nullptr);

    struct SCase
    {
        const char* mGroup;
        const char* mError;
    };
    // page_1 exists but is a label, so it is refused as a control. The other two entries name
    // components that do not exist, once as a control and once as the default page.
    const SCase cases[] = {
        {"<test_tabbed_group title='g'><controller control='page_1' component='page_2'/></test_tabbed_group>",
         "Controller (page_1) on group g should be a toggle button"},
        {"<test_tabbed_group title='g'><controller control='tab_9'/></test_tabbed_group>",
         "Widget (tab_9) not found on node g"},
        {"<test_tabbed_group title='g'><controller control='tab_1'/><default component='gone'/></test_tabbed_group>",
         "Widget (gone) not found on node g"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mGroup);
        EXPECT_FALSE(build(c.mGroup));
        EXPECT_THAT(Error(), HasSubstr(c.mError));
    }
    // Other actions are left alone.
    ProbeAction probe("p");
    // The node is null, so the method has to notice that the listener is not a tabbed group before
    // it reads the node.
    mBuilder->BuildTabbedGroupConnections(&probe, nullptr, "p");
    // The factory outlives the test, so the row has to be taken out here.
    ActionFactory::Get().Unregister(1005);
}

} // namespace

} // namespace UIBuilderActions_test
} // namespace
