#include "jucecorvanelib/src/actions/MultiComponentListener.h"

#include "jucecorvanelib/tests/actions/ActionsTestRig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
namespace MultiComponentListener_test {

namespace {

using namespace actionstest;
using Corvane::JuceCorvaneLib::MultiComponentListener;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Pages A, B and C inside Pages, and Other beside it.
const std::string kComponents = "<label title='Pages' x='0' y='0' w='100' h='100'>"
                                "<label title='A' x='0' y='0' w='10' h='10'/><label title='B' x='0' y='0' w='10' h='10'/>"
                                "<label title='C' x='0' y='0' w='10' h='10'/></label>"
                                "<label title='Other' x='0' y='0' w='10' h='10'/>";

std::string Listener(const std::string& inChildren)
{
    return "<multicomponentlistener title='m'>" + inChildren + "</multicomponentlistener>";
}

class MultiComponentListenerTest : public ActionsTest
{
protected:
    // Builds the listener over the children, shows only A and records "sendfirstvisible".
    void BuildOver(const std::string& inChildren)
    {
        ASSERT_TRUE(Build(kComponents, Listener(inChildren), "<string name='PAGE' value='B'/><string name='LETTER' value=''/>"))
            << mBuilder->GetLastError();
        Component("B")->setVisible(false);
        Component("C")->setVisible(false);
        mRecorder = std::make_unique<testsupport::gui::SignalRecorder>();
        ASSERT_TRUE(mRecorder->Listen<void(int)>(*Action<MultiComponentListener>("m"), "sendfirstvisible"));
    }
    void Show(const std::string& inTitle, bool inVisible) { Component(inTitle)->setVisible(inVisible); }

    std::unique_ptr<testsupport::gui::SignalRecorder> mRecorder;
};

TEST_F(MultiComponentListenerTest, RefusesBadDescriptions)
{
    struct SCase
    {
        std::string mChildren;
        std::string mError;
    };
    const SCase cases[] = {
        {"<target title='A'/>", "[MultiComponentListener] Unknown node target"},
        {"<smartcomponent/>", "Attribute (title) required not defined"},
        {"<smartcomponent title='Nobody'/>", "The component Nobody has not been found."},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mChildren);
        EXPECT_THAT(BuildError(kComponents, Listener(test.mChildren)), StartsWith(test.mError));
    }
}

// Every notification emits the position of the first component whose own flag is set.
TEST_F(MultiComponentListenerTest, EmitsTheFirstVisiblePosition)
{
    BuildOver("<smartcomponent title='A'/><smartcomponent title='PAGE'/><smartcomponent title='C'/>");
    Show("B", true);
    Show("A", false);
    Show("C", true);
    Show("B", false);
    Show("C", false);
    EXPECT_THAT(mRecorder->Events(), ElementsAre("sendfirstvisible(0)", "sendfirstvisible(1)", "sendfirstvisible(1)",
                                                "sendfirstvisible(2)"));
    // A hidden parent: the pages' own flags still count, and each is told.
    mRecorder->Clear();
    Show("A", true);
    Show("Pages", false);
    EXPECT_THAT(mRecorder->Events(), ElementsAre("sendfirstvisible(0)", "sendfirstvisible(0)"));
}

// A component listed twice counts at its first position and is listened to once; the
// description may list the pages through an array.
TEST_F(MultiComponentListenerTest, ListsComponentsTwiceAndThroughArrays)
{
    BuildOver("<smartcomponent title='C'/><smartcomponent title='A'/><smartcomponent title='C'/>");
    Show("C", true);
    EXPECT_THAT(mRecorder->Events(), ElementsAre("sendfirstvisible(0)"));
    EXPECT_EQ(Component("C")->GetListeners().size(), 1u);

    NewBuilder();
    BuildOver("<replace src='LETTER' from='A' to='C'/><smartcomponent title='LETTER'/>");
    Show("A", false);
    Show("C", true);
    EXPECT_THAT(mRecorder->Events(), ElementsAre("sendfirstvisible(2)"));
}

// The first deletion of a watched component silences the listener; the others still notify,
// and the listener is destroyed afterwards.
TEST_F(MultiComponentListenerTest, StopsAtTheFirstDeletion)
{
    BuildOver("<smartcomponent title='A'/><smartcomponent title='B'/><smartcomponent title='Other'/>");
    DUI::SmartComponent* page = Component("B");
    ASSERT_TRUE(Component("Pages")->ReleaseSmartChild(page));
    delete page;
    Show("A", false);
    Show("Other", false);
    Show("Other", true);
    EXPECT_THAT(mRecorder->Events(), IsEmpty());
    mBuilder.reset();
    EXPECT_TRUE(mView->FindChild("Other", true)->GetListeners().empty());
}

} // namespace

} // namespace MultiComponentListener_test
} // namespace
