/*
 * Exercises the connection of named signals to named slots: type matching, error messages,
 * duplicate names, delivery order, lifetime and undoing. Endpoint carries both roles, and its
 * slots append what they receive as text, so a delivery can be checked by value and by order.
 * SignalConnector looks both names up, compares their signatures and, when they match, links them
 * and leaves a record on the source. The last test does the same with a SmartComponent, whose
 * built-in signals and slots come into being when a connection asks for them.
 */
#include "jucecorvanelib/src/DeclarativeUI/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
namespace Signals_test {

namespace {

using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using testsupport::gui::ScopedGuiLog;
using testsupport::gui::SignalRecorder;

// An object with signals and slots of its own, recording what its slots receive.
class Endpoint : public Signals, public Slots
{
public:
    std::vector<std::string> mReceived;

    // Registers one slot per supported signature, where the digit after the prefix picks the
    // signature: slot3 takes an int and a float, just as sig3 sends them. The lambdas capture
    // this, so the object must stay where it is once they are registered.
    void RegisterAllSlots(const std::string& inPrefix)
    {
        RegisterSlot<void()>(inPrefix + "0", [this] { mReceived.push_back("void"); });
        RegisterSlot<void(int)>(inPrefix + "1", [this](int a) { Record("int", a); });
        RegisterSlot<void(int, int)>(inPrefix + "2", [this](int a, int b) { Record("int_int", a, b); });
        RegisterSlot<void(int, float)>(inPrefix + "3", [this](int a, float b) { Record("int_float", a, b); });
        RegisterSlot<void(const std::string&)>(inPrefix + "4", [this](const std::string& a) { Record("string", a); });
        RegisterSlot<void(const std::string&, const std::string&)>(
            inPrefix + "5", [this](const std::string& a, const std::string& b) { Record("string_string", a, b); });
        RegisterSlot<void(const std::string&, int)>(inPrefix + "6",
                                                    [this](const std::string& a, int b) { Record("string_int", a, b); });
        RegisterSlot<void(double)>(inPrefix + "7", [this](double a) { Record("double", a); });
        RegisterSlot<void(double, double)>(inPrefix + "8", [this](double a, double b) { Record("double_double", a, b); });
        RegisterSlot<void(double, int)>(inPrefix + "9", [this](double a, int b) { Record("double_int", a, b); });
    }

private:
    // Joins the tag and the arguments with spaces, so Record("int_float", 4, 0.5f) stores
    // "int_float 4 0.5". The tag tells apart slots whose values would print alike.
    template <typename... Args>
    void Record(const char* inTag, const Args&... inArgs)
    {
        // The comma fold below runs left to right, which keeps the arguments in call order.
        std::string text = inTag;
        ((text += " " + juce::String(inArgs).toStdString()), ...);
        mReceived.push_back(text);
    }
};

// Accepts a slot name on demand but forgets to register it.
class ForgetfulSlots : public Slots
{
protected:
    // Returning true tells the lookup that the slot has been made, but nothing is registered here,
    // which is the broken promise the later test needs.
    bool RegisterSlotImpl(const std::string& inName) override { return inName == "Promised"; }
};

// The name's number ties each signal to the slot of the same signature, and the expected list
// follows the order of the emissions. A new function type needs a further signal, slot, emission
// and expected entry here, because the loop runs up to kFunctionTypeCount.
TEST(Signals, EveryTagConnectsToItsOwnKindAndDelivers)
{
    Endpoint source;
    Endpoint destination;
    destination.RegisterAllSlots("slot");
    auto* s0 = source.RegisterSignal<void()>("sig0");
    auto* s1 = source.RegisterSignal<void(int)>("sig1");
    auto* s2 = source.RegisterSignal<void(int, int)>("sig2");
    auto* s3 = source.RegisterSignal<void(int, float)>("sig3");
    auto* s4 = source.RegisterSignal<void(const std::string&)>("sig4");
    auto* s5 = source.RegisterSignal<void(const std::string&, const std::string&)>("sig5");
    auto* s6 = source.RegisterSignal<void(const std::string&, int)>("sig6");
    auto* s7 = source.RegisterSignal<void(double)>("sig7");
    auto* s8 = source.RegisterSignal<void(double, double)>("sig8");
    auto* s9 = source.RegisterSignal<void(double, int)>("sig9");
    // The connector is a temporary that is gone after each assertion, so the links have to live on
    // without it.
    for (int i = 0; i < kFunctionTypeCount; ++i)
        ASSERT_TRUE(SignalConnector(source, destination).Connect("sig" + std::to_string(i), "slot" + std::to_string(i)))
            << i;
    (*s0)();
    (*s1)(1);
    (*s2)(2, 3);
    (*s3)(4, 0.5f);
    (*s4)("a");
    (*s5)("b", "c");
    (*s6)("d", 5);
    (*s7)(1.5);
    (*s8)(2.5, 3.5);
    (*s9)(4.5, 6);
    EXPECT_EQ(destination.mReceived,
              (std::vector<std::string>{"void", "int 1", "int_int 2 3", "int_float 4 0.5", "string a",
                                        "string_string b c", "string_int d 5", "double 1.5", "double_double 2.5 3.5",
                                        "double_int 4.5 6"}));
}

TEST(Signals, CheckConnectionReportsWhatIsMissingOrMismatched)
{
    ScopedGuiLog log;
    Endpoint source;
    Endpoint destination;
    destination.RegisterAllSlots("slot");
    source.RegisterSignal<void(int)>("Value");
    // The connector is built once and names are looked up per call, so one object can serve all
    // the checks below.
    SignalConnector connector(source, destination);

    EXPECT_FALSE(connector.CheckConnection("Nothing", "slot1"));
    EXPECT_TRUE(log.Contains("The signal Nothing does not exist in this component"));
    // An unknown slot leaves two messages, one from the failed creation on demand and one from the
    // connection check.
    EXPECT_FALSE(connector.CheckConnection("Value", "Nowhere"));
    EXPECT_TRUE(log.Contains("The slot Nowhere does not exist in this component"));
    EXPECT_TRUE(log.Contains("this slot has not been created: Nowhere"));
    // Value sends an int and slot4 takes a string, so the signatures clash and no link is made.
    EXPECT_FALSE(connector.Connect("Value", "slot4"));
    EXPECT_TRUE(log.Contains("The signal type e_void_int is not compatible with the slot type e_void_string"));
    EXPECT_TRUE(connector.CheckConnection("Value", "slot1"));
    // Still empty after the successful check just above: CheckConnection only tests, and the
    // failed Connect leaves no record either.
    EXPECT_TRUE(source.GetConnectionRecords().empty());
}

TEST(Signals, SecondRegistrationsKeepTheFirstAndAreLogged)
{
    ScopedGuiLog log;
    // Signals owned by the caller outlive the registry, as members of a derived object would.
    boost::signals2::signal<void(int)> first;
    boost::signals2::signal<void(int)> second;
    Endpoint endpoint;
    endpoint.RegisterSignal("Changed", &first);
    endpoint.RegisterSignal("Changed", &second);
    // Comparing addresses proves that the second registration did not replace the first.
    EXPECT_EQ(endpoint.FindSignal<void(int)>("Changed"), &first);
    EXPECT_TRUE(log.Contains("[RegisterSignal] signal is registered for the second time : Changed"));
    // The owned form answers the signal that stays, or null for another signature.
    EXPECT_EQ(endpoint.RegisterSignal<void(int)>("Changed"), &first);
    EXPECT_EQ(endpoint.RegisterSignal<void()>("Changed"), nullptr);

    // The steps of 1 and 100 tell the outcomes apart: 1 means the first slot ran, 100 the second,
    // 101 both.
    int calls = 0;
    endpoint.RegisterSlot<void()>("Do", [&] { calls += 1; });
    endpoint.RegisterSlot<void()>("Do", [&] { calls += 100; });
    EXPECT_TRUE(log.Contains("[RegisterSlot] slot is registered for the second time : Do"));
    EXPECT_TRUE(endpoint.CallSlot<void()>("Do"));
    EXPECT_EQ(calls, 1);
    // The name exists but with another signature, so the call is refused and reported through the
    // return value.
    EXPECT_FALSE(endpoint.CallSlot<void(int)>("Do", 3));
}

TEST(Signals, SlotPromisedButNotRegisteredIsAnError)
{
    ScopedGuiLog log;
    ForgetfulSlots slots;
    Slots::SSlot slot;
    EXPECT_FALSE(slots.GetSlot("Promised", slot));
    EXPECT_TRUE(log.Contains("the slot Promised was accepted but has not been registered"));
    // The two failures have separate messages; a slot that was accepted must not also be reported
    // as one that could not be created.
    EXPECT_FALSE(log.Contains("this slot has not been created: Promised"));
}

TEST(Signals, EmissionFollowsConnectionOrder)
{
    Endpoint source;
    std::vector<std::unique_ptr<Endpoint>> receivers;
    std::vector<int> order;
    auto* signal = source.RegisterSignal<void(int)>("Tick");
    for (int i = 0; i < 4; ++i)
    {
        // Held by pointer because the vector may reallocate as it grows, while the slot lambdas
        // and connections need each receiver to keep its address.
        receivers.push_back(std::make_unique<Endpoint>());
        // The index is captured by value; a reference would point at a loop variable that no
        // longer exists when the signal fires.
        receivers.back()->RegisterSlot<void(int)>("Take", [&order, i](int) { order.push_back(i); });
        ASSERT_TRUE(SignalConnector::Connect(source, "Tick", *receivers.back(), "Take"));
    }
    (*signal)(0);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

TEST(Signals, AConnectionEndsWhenEitherEndDies)
{
    int received = 0;
    auto source = std::make_unique<Endpoint>();
    auto destination = std::make_unique<Endpoint>();
    destination->RegisterSlot<void(int)>("Take", [&received](int inValue) { received += inValue; });
    auto* signal = source->RegisterSignal<void(int)>("Value");
    ASSERT_TRUE(SignalConnector::Connect(*source, "Value", *destination, "Take"));
    (*signal)(1);
    // The emission of 10 after this would raise the total to 11 if the dead slot were still
    // reached.
    destination.reset(); // its slot must not be reached any more
    (*signal)(10);
    EXPECT_EQ(received, 1);

    auto other = std::make_unique<Endpoint>();
    other->RegisterSlot<void(int)>("Take", [&received](int inValue) { received += inValue; });
    ASSERT_TRUE(SignalConnector::Connect(*source, "Value", *other, "Take"));
    // The signal was owned by the source, so the pointer to it must not be used from here on.
    source.reset(); // the destination keeps a connection to a dead signal: harmless
    // Runs with the source already gone, so dropping incoming links must not depend on the sender
    // being alive.
    other->DisconnectIncoming();
    other.reset();
    EXPECT_EQ(received, 1);
}

TEST(Signals, RecordedConnectionsCanBeUndone)
{
    Endpoint source;
    Endpoint destination;
    int received = 0;
    destination.RegisterSlot<void()>("Take", [&received] { ++received; });
    auto* signal = source.RegisterSignal<void()>("Go");
    ASSERT_TRUE(SignalConnector::Connect(source, "Go", destination, "Take"));
    ASSERT_EQ(source.GetConnectionRecords().size(), 1u);
    // A reference into the source's own list; disconnecting removes the entry, so the record must
    // not be read after that call.
    const Signals::SConnectionRecord& record = source.GetConnectionRecords().front();
    EXPECT_EQ(record.mSignalName, "Go");
    EXPECT_EQ(record.mReceiver, &destination);
    EXPECT_EQ(record.mSlotName, "Take");
    EXPECT_TRUE(SignalConnector::DisconnectRecorded(source, record));
    (*signal)();
    EXPECT_EQ(received, 0);
    EXPECT_TRUE(source.GetConnectionRecords().empty());
}

TEST(Signals, BuiltInsOfAComponentAreMadeOnDemand)
{
    SmartComponent component("label");
    // Asking with HasSignal or FindSlot does not create anything; the Connect further down does.
    EXPECT_FALSE(component.HasSignal("TextChanged"));
    component.SetText("quiet"); // emitting a signal nobody asked for creates nothing
    EXPECT_FALSE(component.HasSignal("TextChanged"));
    EXPECT_FALSE(component.FindSlot("SetText"));

    Endpoint listener;
    std::string text;
    listener.RegisterSlot<void(const std::string&)>("Show", [&text](const std::string& inText) { text = inText; });
    ASSERT_TRUE(SignalConnector::Connect(component, "TextChanged", listener, "Show"));
    EXPECT_TRUE(component.HasSignal("TextChanged"));
    component.SetText("loud");
    EXPECT_EQ(text, "loud");

    // A built-in slot driven from another object's signal.
    auto* width = listener.RegisterSignal<void(int)>("Width");
    // Connecting creates the slot on the component side, the mirror of the signal above.
    ASSERT_TRUE(SignalConnector::Connect(listener, "Width", component, "SetWidth"));
    // The starting size makes the effect visible: 10 by 20 becomes 44 by 20, so SetWidth leaves
    // position and height alone.
    component.setSize(10, 20);
    (*width)(44);
    EXPECT_EQ(component.getBounds(), juce::Rectangle<int>(0, 0, 44, 20));
}

} // namespace

} // namespace Signals_test
} // namespace
