// The rules every action shares, with the signal-routing actions built through the real
// actions walk: initialisation order, connections, and components destroyed before them.
#include "jucecorvanelib/tests/actions/ActionsTestRig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {
namespace RoutingActions_test {

namespace {

using namespace actionstest;
using ::testing::ElementsAre;
using ::testing::StartsWith;

const std::string kComponents =
    "<probe title='P0' x='0' y='0' w='10' h='10'/><label title='L' x='0' y='0' w='10' h='10'/>"
    "<label title='M' x='0' y='0' w='10' h='10'/><label title='R' x='20' y='0' w='10' h='10'/>"
    "<panel title='Five' items='5' x='0' y='50' w='200' h='20'/><echo title='E' param='Gain1' x='0' y='0' w='10' h='10'/>"
    "<combobox title='C1' param='1' x='0' y='80' w='50' h='10'/><combobox title='C2' param='2' x='0' y='90' w='50' h='10'/>";

// One action of each kind, over the components above.
const std::string kEveryAction =
    "<signal_dispatcher title='sd' slot_transfered='SignalAllString'><target title='L' slot='SetText'/>"
    "<target title='P0' slot='e_void_string'/></signal_dispatcher>"
    "<mouse_dispatcher title='md' mask-name='M'><smartcomponent title='L' event_type='left'/></mouse_dispatcher>"
    "<positionner title='po' comp='M' reference_comp='R' direction='right'/>"
    "<positionner title='pl' comp='L' reference_comp='Five' direction='replacelast'/>"
    "<multicomponentlistener title='mc'><smartcomponent title='L'/><smartcomponent title='M'/></multicomponentlistener>"
    "<exclusive_combobox title='ex'><multiple_params param='1'/><multiple_params param='2'/><combobox title='C1'/>"
    "<combobox title='C2'/></exclusive_combobox>"
    "<linkedcompparamdispatcher title='lc' param_prefix='Gain' params_count='2'/>"
    "<connect title='c1' src='E' signal='ParameterValueChangedWithParamId' dest='lc' slot='lcpdParamChanged'/>"
    "<connect title='c2' src='mc' signal='sendfirstvisible' dest='P0' slot='e_void_int'/>";

class RoutingActionsTest : public ActionsTest
{
protected:
    void AddParameters(ActionsBuilder& ioBuilder) override
    {
        ioBuilder.AddParameter(1, "Source1", 0.3f, {"A", "B", "C", "D"});
        ioBuilder.AddParameter(2, "Source2", 0.6f, {"A", "B", "C", "D"});
        ioBuilder.AddParameter(11, "Gain1", 0.5f);
        ioBuilder.AddParameter(12, "Gain2", 0.5f);
    }
};

// Actions are initialised in byte order of their titles, whatever the file says: "Bconv" (on
// item 2) before "aconv" (on item 1), both sending through the dispatcher.
TEST_F(RoutingActionsTest, InitialisesInTitleOrder)
{
    ASSERT_TRUE(Build(kComponents,
                      "<signal_dispatcher title='zd' slot_transfered='SignalAllInt'><target title='P0' slot='e_void_int'/>"
                      "</signal_dispatcher>"
                      "<discrete_param_converter title='aconv' type='int' param='1' dest='zd' slot='SignalAllInt'/>"
                      "<discrete_param_converter title='Bconv' type='int' param='2' dest='zd' slot='SignalAllInt'/>"))
        << mBuilder->GetLastError();
    EXPECT_THAT(mCalls, ElementsAre("P0.e_void_int(2)", "P0.e_void_int(1)"));
}

// An action without signals or slots is no end of a connection.
TEST_F(RoutingActionsTest, AMouseDispatcherIsNoConnectionEnd)
{
    const std::string dispatcher = "<mouse_dispatcher title='md' mask-name='M'/>";
    EXPECT_THAT(BuildError(kComponents, dispatcher + "<connect title='c' src='md' signal='x' dest='P0' slot='e_void_int'/>"),
                StartsWith("Connector src (md) not found on component or listener"));
    EXPECT_THAT(BuildError(kComponents, dispatcher + "<connect title='c' src='L' signal='VisibilityChanged' dest='md' "
                                                     "slot='x'/>"),
                StartsWith("Component dest (md) not found on component or listener"));
}

// Every kind of action over components that go first, then the actions; and the other way.
TEST_F(RoutingActionsTest, ComponentsMayGoBeforeTheActions)
{
    ASSERT_TRUE(Build(kComponents, kEveryAction)) << mBuilder->GetLastError();
    Component("M")->setVisible(false);
    EXPECT_THAT(mCalls, ElementsAre("P0.e_void_int(0)"));
    mView->ClearChildRecords();
    mBuilder.reset();

    NewBuilder();
    ASSERT_TRUE(Build(kComponents, kEveryAction)) << mBuilder->GetLastError();
    mBuilder.reset();
    for (const char* title : {"L", "M", "R", "C1", "C2", "Five", "E"})
        EXPECT_TRUE(mView->FindChild(title, true)->GetListeners().empty()) << title;
    mView.reset();
}

} // namespace

} // namespace RoutingActions_test
} // namespace
