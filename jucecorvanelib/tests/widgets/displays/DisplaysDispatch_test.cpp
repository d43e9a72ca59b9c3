// One oscilloscope, OpenGL oscilloscope, histogram and equaliser display, built through the UI
// builder from a description.
#include "jucecorvanelib/src/DeclarativeUI/ComponentFactory.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentOver.h"
#include "jucecorvanelib/src/builder/BasicUIBuilder.h"
#include "jucecorvanelib/src/widgets/displays/DisplayRegistration.h"
#include "jucecorvanelib/src/widgets/displays/Histogram.h"
#include "jucecorvanelib/src/widgets/displays/OpenGLOscilloscope.h"
#include "jucecorvanelib/src/widgets/displays/Oscilloscope.h"
#include "jucecorvanelib/src/widgets/displays/ParamEQEditor.h"
#include "jucecorvanelib/src/widgets/displays/older_products/DeprecatedParamEq.h"

#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace {
namespace DisplaysDispatch_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::InMemoryParameterTable;
using testsupport::gui::ParamList;

// Fills the table before a build, so that the ids a description lists through ParamList exist. The
// range includes both ends: 10 to 27 makes eighteen parameters named P10 to P27.
void AddParameters(InMemoryParameterTable& ioTable, std::uint32_t inFirst, std::uint32_t inLast, bool inData)
{
    for (std::uint32_t id = inFirst; id <= inLast; ++id)
    {
        InMemoryParameterTable::SParameter parameter;
        parameter.mId = id;
        parameter.mName = "P" + std::to_string(id);
        parameter.mIsData = inData;
        // Only a data parameter carries a block, here of four zeros; a plain value parameter keeps
        // an empty one.
        parameter.mData.assign(inData ? 4 : 0, 0);
        ioTable.AddParameter(parameter);
    }
}

// Builds the four displays in one description, each over its own ids: 1 and 2, 3 and 4, 10 to 27,
// 40 and 41. A wrong variant or a lost attribute then shows on the element concerned.
TEST(DisplaysDispatch, OneOfEachElementBuilds)
{
    // Each test of the suite starts from a reset and registers the displays anew, so that it can
    // run alone or in any order.
    testsupport::gui::ResetFrameworkState();
    RegisterDisplays();
    testsupport::gui::BuiltView view(800, 600);
    InMemoryParameterTable& table = view.Builder().GetParameterTable();
    AddParameters(table, 1, 4, true);
    AddParameters(table, 10, 27, false);
    AddParameters(table, 40, 41, false);
    ASSERT_TRUE(view.Build("<oscilloscope title='scope' zoom='2' x='0' y='0' w='200' h='100'>" + ParamList(1, 2) +
                           "</oscilloscope>"
                           "<opengl_oscilloscope title='glscope' x='0' y='100' w='200' h='100'>" +
                           ParamList(3, 4) +
                           "</opengl_oscilloscope>"
                           "<param-eq title='eq' color='FFFFFFFF' freq-lines='4' x='200' y='0' w='500' h='300'>" +
                           ParamList(10, 27) +
                           "</param-eq>"
                           "<histogram title='bars' bars-count='2' signed='1' x='0' y='300' w='200' h='100'>" +
                           ParamList(40, 41) + "</histogram>"))
        << view.Error();

    auto* scope = view.Get<Oscilloscope>("scope");
    ASSERT_NE(scope, nullptr);
    // Finding an Oscilloscope does not tell which of the two oscilloscope kinds was built, so the
    // cast to the OpenGL one has to fail here.
    EXPECT_EQ(dynamic_cast<OpenGLOscilloscope*>(scope), nullptr);
    EXPECT_FLOAT_EQ(scope->GetZoom(), 2.0f);
    EXPECT_TRUE(scope->IsPollingAddress()) << "the build's hooks ran";
    EXPECT_NE(view.Get<OpenGLOscilloscope>("glscope"), nullptr);
    auto* eq = view.Get<ParamEQ>("eq");
    ASSERT_NE(eq, nullptr);
    EXPECT_EQ(eq->getWidth(), 500);
    auto* bars = view.Get<Histogram>("bars");
    ASSERT_NE(bars, nullptr);
    // One value per bar: bars-count is 2 and ParamList(40, 41) names two parameters.
    EXPECT_EQ(bars->GetValues().size(), 2u);
}

// The table holds all of 10 to 27 but the element lists only 10 to 20, eleven instead of eighteen.
// The refusal therefore comes from the length of the list and not from an unknown id.
TEST(DisplaysDispatch, TooFewParametersAreRefusedByTheBuild)
{
    testsupport::gui::ResetFrameworkState();
    RegisterDisplays();
    testsupport::gui::BuiltView view(800, 600);
    AddParameters(view.Builder().GetParameterTable(), 10, 27, false);
    EXPECT_FALSE(view.Build("<param-eq title='short' x='0' y='0' w='500' h='300'>" + ParamList(10, 20) + "</param-eq>"));
    // The message has to name the element and its title, which is how an author finds the faulty
    // element in a long description.
    EXPECT_NE(view.Error().find("param-eq short"), std::string::npos) << view.Error();
}

// "param-eq" builds the older display only in a slot view of the older product.
TEST(DisplaysDispatch, OlderProductSlotViewsBuildTheOlderEqualiser)
{
    struct Case
    {
        int mSlot;
        const char* mProduct;
        bool mOlder;
    };
    // Both conditions are needed. Slots 1 and 2 with the exact product name give the older
    // display; slot 0, a name in lower case and an empty name each give the current one.
    const Case cases[] = {{1, "Ostrum", true}, {2, "Ostrum", true}, {0, "Ostrum", false}, {1, "ostrum", false}, {1, "", false}};
    for (const Case& c : cases)
    {
        // The reset and the registration are repeated for each case, so that no view or product of
        // the case before can decide this one.
        testsupport::gui::ResetFrameworkState();
        RegisterDisplays();
        testsupport::gui::BuiltView view(800, 600, c.mSlot);
        AddParameters(view.Builder().GetParameterTable(), 10, 27, false);
        ASSERT_TRUE(view.Build("<param-eq title='eq' x='0' y='0' w='500' h='300'>" + ParamList(10, 27) + "</param-eq>",
                               c.mProduct))
            << view.Error();
        // Both types are looked up, so that a case passes only when the expected display is there
        // and the other is not.
        EXPECT_EQ(view.Get<DeprecatedParamEQ>("eq") != nullptr, c.mOlder) << c.mSlot << " " << c.mProduct;
        EXPECT_EQ(view.Get<ParamEQ>("eq") != nullptr, !c.mOlder) << c.mSlot << " " << c.mProduct;
    }
}

// A row whose older-product variant is a placeholder: the element keeps its title and place, its
// children are not built.
TEST(DisplaysDispatch, OlderProductPlaceholderVariant)
{
    testsupport::gui::ResetFrameworkState();
    RegisterDisplays();
    using namespace DeclarativeUI;
    // The same row number ties the registration, its older-product variant and the final
    // Unregister together; the three calls must agree on it.
    constexpr int kRow = 990;
    ComponentFactory::Get().Register({kRow, {"test-popup"}, {}, ESlotRule::kAnySlot, true, [](const SComponentRequest& inRequest) {
                                          return std::make_unique<SmartComponentOver>(inRequest.mTitle);
                                      }});
    // The null creator is what makes the variant a placeholder: nothing is constructed from it,
    // yet the element still has to be found by its title.
    ComponentFactory::Get().RegisterOlderProductVariant(kRow, nullptr);
    // Slot 0 is the control. With the same product name it still runs the ordinary creator and
    // builds the label inside, while slot 1 takes the placeholder.
    for (const int slot : {0, 1})
    {
        testsupport::gui::BuiltView view(800, 600, slot);
        ASSERT_TRUE(view.Build("<test-popup title='popup' x='10' y='20' w='100' h='50'>"
                               "<label title='inside' x='0' y='0' w='10' h='10'/></test-popup>",
                               "Ostrum"))
            << view.Error();
        SmartComponent* popup = view.Builder().GetComponent("popup");
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(dynamic_cast<SmartComponentOver*>(popup) != nullptr, slot == 0) << slot;
        // The bounds are compared in both slots, since the placeholder must take up the place
        // given in the description just as the real component does.
        EXPECT_EQ(popup->getBounds(), juce::Rectangle<int>(10, 20, 100, 50)) << slot;
        EXPECT_EQ(view.Builder().GetComponent("inside") != nullptr, slot == 0) << slot;
    }
    // Takes the test's own element out of the shared factory again, so that it does not stay
    // registered for later users.
    ComponentFactory::Get().Unregister(kRow);
}

} // namespace

} // namespace DisplaysDispatch_test
} // namespace
