// The multi-loader's assign menu as JUCE shows it, on a desktop (ctest label "needs-display",
// Xvfb): the editor may close while the menu is still open.
#include "jucecorvanelib/tests/widgets/browser/MultiLoaderRig.h"
#include "tests/support/gui/GuiTestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {
namespace MultiLoaderOnDesktop_test {

using testsupport::gui::PumpMessages;
using testsupport::gui::ShownWindowBesides;

class MultiLoaderOnDesktop : public ::testing::Test, protected test::MultiLoaderRig
{
};

// The menu goes with the loader, and its answer, posted as the menu went, copies no child and
// touches nothing that is gone (ASan watches).
TEST_F(MultiLoaderOnDesktop, TheEditorClosesWhileTheAssignMenuIsOpen)
{
    ASSERT_TRUE(Build()) << mView.Error();
    mLoader->GetMenu().SetPresenter(nullptr); // JUCE's own menu
    juce::Component& window = mView.View();
    window.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    window.setVisible(true);
    ASSERT_TRUE(PumpMessages(2000, [&] { return window.isShowing() && window.getPeer() != nullptr; }));

    Click(*mLoader->GetGroups()[2].mGroupComponent);
    EXPECT_TRUE(mLoader->GetMenu().IsShown());
    ASSERT_TRUE(PumpMessages(2000, [&] { return ShownWindowBesides(&window) != nullptr; })) << "the menu is up";

    mView.Close();
    EXPECT_TRUE(PumpMessages(3000, [] { return ShownWindowBesides(nullptr) == nullptr; })) << "the menu went";
    ASSERT_TRUE(testsupport::gui::PumpPostedMessages());
    EXPECT_EQ(Children(), (std::vector<std::string>{"A", "A", "B"}));
    EXPECT_TRUE(mManager.Wrapper().mApplied.empty());
}

} // namespace MultiLoaderOnDesktop_test
} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane
