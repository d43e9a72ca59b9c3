/*
 * Reads XML attributes onto a child component and checks the resulting box, colours, text and
 * drawables, then the error raised for each kind of bad drawable. The fixture supplies a parent of
 * known size and a string constant, since size expressions and texts are resolved against them.
 * Drawables are measured against the element that holds them, so its own box has to be settled
 * before its graphics.
 */
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/LookAndFeel/ADrawable.h"
#include "jucecorvanelib/src/LookAndFeel/DrawableLine.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {
namespace SmartComponentAttributes_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using testsupport::gui::XmlSnippet;
using ::testing::HasSubstr;

// The common attributes of one element read onto a child of a 200 x 100 parent.
class CommonAttributesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mParent.setSize(200, 100);
        mParent.addAndMakeVisible(mChild);
        mShared.mStringConstants["NAME"] = "there";
    }
    // The child is a plain member, so it is detached before the fixture's members are destroyed.
    void TearDown() override { mParent.removeChildComponent(&mChild); }

    SShared mShared;
    SmartComponent mParent{"parent"};
    SmartComponent mChild{"child"};
};

TEST_F(CommonAttributesTest, BoxAndGraphics)
{
    // PH on the label means the parent's height of 100, and FILL takes what remains after x: 200 -
    // 10 = 190. Inside graphics, PW is the label's own 190, so PW/4 gives 47.5 and shows that
    // fractions are kept.
    XmlSnippet xml("<label x='10' y='0' w='FILL' h='PH' bg-color='FF102030' text='Hi NAME'>"
                   "<graphics><drawable title='box_NAME' x='PW/4' y='10' w='PW/2' h='PH-20'/>"
                   "<line title='rule' x1='0' y1='PH' x2='PW' y2='PH' thickness='2' arrow='1'/></graphics></label>");
    SmartComponent::GetSmartComponentAttribute(xml.Root(), &mChild, mShared);
    EXPECT_EQ(mChild.getBounds(), juce::Rectangle<int>(10, 0, 190, 100));
    EXPECT_EQ(mChild.GetBackgroundColour(), juce::Colour(0xFF102030));
    EXPECT_EQ(mChild.GetText(), "Hi there");
    ASSERT_EQ(mChild.GetDrawables().size(), 2u);
    // Drawables keep their document order, so index 0 is the box and index 1 the line.
    const auto* box = dynamic_cast<const ADrawable*>(mChild.GetDrawables()[0].get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetName(), "box_there");
    EXPECT_EQ(box->GetBounds(), juce::Rectangle<float>(47.5f, 10.0f, 95.0f, 80.0f));
    const auto* line = dynamic_cast<const DrawableLine*>(mChild.GetDrawables()[1].get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetLine(), juce::Line<float>(0.0f, 100.0f, 190.0f, 100.0f));
    EXPECT_EQ(mShared.mConstants.count("PXB"), 0u) << "the previous-sibling macros do not reach drawables";
}

TEST_F(CommonAttributesTest, DrawableErrors)
{
    struct SCase
    {
        const char* mGraphics;
        const char* mError;
    };
    // The expected texts are fragments, as the full message may carry more around them. The line
    // case lacks only y2, and a division by zero is reported as a value that is too big.
    const SCase cases[] = {
        {"<circle title='c'/>", "Unknown drawable type : circle for drawable c(GetSmartComponentAttribute"},
        {"<drawable/>", "Attribute (title) required not defined"},
        {"<drawable-image title='i' image='none.png'/>", "Can't find image none.png for drawable i"},
        {"<line title='l' x1='0' y1='0' x2='1'/>", "l: Attribute (y2) required not defined"},
        {"<drawable title='d' w='1/0'/>", "attribute w too big"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mGraphics);
        XmlSnippet xml(std::string("<label x='0' y='0' w='10' h='10'><graphics>") + c.mGraphics + "</graphics></label>");
        try
        {
            SmartComponent::GetSmartComponentAttribute(xml.Root(), &mChild, mShared);
            // Reached only if nothing was thrown; it records the failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "no error";
        }
        catch (const std::exception& inError)
        {
            EXPECT_THAT(inError.what(), HasSubstr(c.mError));
        }
    }
}

} // namespace

} // namespace SmartComponentAttributes_test
} // namespace
