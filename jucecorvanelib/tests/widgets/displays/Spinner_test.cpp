/*
 * Checks the spinner's angle arithmetic and the conditions under which it turns, without waiting
 * for a real timer: the tests call timerCallback themselves and read the angle after it. Make
 * builds a spinner from XML, and CreationError turns a refused build into its message. The angle
 * step comes from the period, which is an expression and may use named constants. Turning needs
 * both the spinning flag and visibility.
 */
#include "jucecorvanelib/src/widgets/displays/Spinner.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ComponentFactory.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/displays/DisplayRegistration.h"
#include "jucecorvanelib/tests/widgets/displays/DisplayTestSupport.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
namespace Spinner_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using Corvane::CException;
using testsupport::gui::MinimalShared;
using testsupport::gui::XmlSnippet;

constexpr float kTwoPi = 6.2831853f;

std::unique_ptr<Spinner> Make(const std::string& inXml, MinimalShared& ioShared)
{
    XmlSnippet node(inXml);
    return std::unique_ptr<Spinner>(Spinner::Create(node.Root(), "busy", ioShared.mShared));
}

// Gives the exception's message, or a fixed text if the spinner was built, so a search for an
// expected message then simply fails. Only CException is caught; another type would end the test.
std::string CreationError(const std::string& inXml)
{
    MinimalShared shared;
    try
    {
        Make(inXml, shared);
    }
    catch (const CException& inError)
    {
        return inError.what();
    }
    return "no exception";
}

TEST(Spinner, StepPerTickAndDirection)
{
    MinimalShared shared;
    shared.mShared.mConstants["T"] = 1.0;
    auto spinner = Make(R"(<spinner period="T*2"/>)", shared);
    // T*2 is a period of 2, and 2 pi / 0.06283185 makes 100 ticks for one turn.
    EXPECT_NEAR(spinner->GetAngleStep(), 0.06283185f, 1e-7f);
    spinner->timerCallback();
    EXPECT_FLOAT_EQ(spinner->GetAngle(), spinner->GetAngleStep());
    // Starts at 1 because one tick has already been made above.
    for (int i = 1; i < 100; ++i)
        spinner->timerCallback();
    // One turn in 100 ticks: back near the start, never at or past 2 pi.
    const float afterTurn = spinner->GetAngle();
    // Rounding adds up over 100 additions, so the angle may end just after the wrap or just before
    // it; both count as back at the start.
    EXPECT_TRUE(afterTurn < 1e-3f || afterTurn > kTwoPi - 1e-3f) << afterTurn;

    // The expression gives -2, and a negative period turns the other way. The angle then stays
    // above -2 pi and at most 0.
    auto backwards = Make(R"(<spinner period="0-2"/>)", shared);
    EXPECT_NEAR(backwards->GetAngleStep(), -0.06283185f, 1e-7f);
    for (int i = 0; i < 250; ++i)
    {
        backwards->timerCallback();
        ASSERT_LE(backwards->GetAngle(), 0.0f);
        ASSERT_GT(backwards->GetAngle(), -kTwoPi);
    }
    EXPECT_NEAR(backwards->GetAngle(), -kTwoPi / 2.0f, 1e-3f) << "two and a half turns back";
}

TEST(Spinner, SpinningSlotAndVisibility)
{
    MinimalShared shared;
    auto stopped = Make(R"(<spinner period="1" spinning="0"/>)", shared);
    stopped->setVisible(true);
    EXPECT_FALSE(stopped->IsSpinning());
    EXPECT_FALSE(stopped->IsTurning());
    EXPECT_EQ(stopped->GetAngle(), 0.0f);
    // The slot is called by name and signature. The component is already visible, so turning
    // starts at once.
    EXPECT_TRUE(stopped->CallSlot<void(int)>("SetSpinning", 7)) << "any non-zero value is on";
    EXPECT_TRUE(stopped->IsTurning());

    auto spinner = Make(R"(<spinner period="1"/>)", shared);
    EXPECT_TRUE(spinner->IsSpinning());
    EXPECT_FALSE(spinner->IsTurning()) << "not visible yet";
    spinner->setVisible(true);
    EXPECT_TRUE(spinner->IsTurning());
    for (int i = 0; i < 10; ++i)
        spinner->timerCallback();
    const float angle = spinner->GetAngle();
    EXPECT_GT(angle, 0.0f);

    spinner->setVisible(false);
    EXPECT_FALSE(spinner->IsTurning());
    EXPECT_EQ(spinner->GetAngle(), angle) << "hiding keeps the angle";
    spinner->setVisible(true);
    EXPECT_TRUE(spinner->IsTurning());
    EXPECT_EQ(spinner->GetAngle(), angle);

    // Unlike hiding, which only pauses, this has to forget the angle as well.
    EXPECT_TRUE(spinner->CallSlot<void(int)>("SetSpinning", 0));
    EXPECT_FALSE(spinner->IsTurning());
    EXPECT_EQ(spinner->GetAngle(), 0.0f) << "switching off resets the angle";
}

TEST(Spinner, CreationErrors)
{
    EXPECT_NE(CreationError(R"(<spinner/>)").find("Attribute (period) required not defined"), std::string::npos);
    EXPECT_NE(CreationError(R"(<spinner period="1" spinning="2"/>)")
                  .find("Invalid argument for attribute spinning in node busy: required 0 or 1 instead of : 2"),
              std::string::npos)
        << CreationError(R"(<spinner period="1" spinning="2"/>)");
    // An expression that breaks off after the operator must be refused, not read as 1.
    EXPECT_THROW(
        {
            MinimalShared shared;
            Make(R"(<spinner period="1+"/>)", shared);
        },
        CException);
}

// A period of 0 would make the step infinite and the angle not a number: refused.
TEST(Spinner, ZeroPeriodRefused)
{
    displaytest::ExpectInChild([] {
        // The text is not 0 but its result is, so the check has to come after the expression has
        // been worked out.
        const std::string error = CreationError(R"(<spinner period="1-1"/>)");
        return error.find("Spinner busy") != std::string::npos && error.find("period") != std::string::npos;
    });
}

TEST(Spinner, RegisteredForItsElement)
{
    RegisterDisplays();
    const auto* row = DeclarativeUI::ComponentFactory::Get().Find("spinner");
    // ASSERT, because the row is dereferenced next.
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->mRow, 105);
}

} // namespace

} // namespace Spinner_test
} // namespace
