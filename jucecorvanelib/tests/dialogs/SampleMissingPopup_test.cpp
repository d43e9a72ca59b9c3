/*
 * Builds the pop-up from XML, feeds it reports from fake managers and checks its rows, its size
 * and the files it hands back. A report with a nonzero status and a path adds or updates the row
 * of its id; status 0 or an empty path removes it. Locate posts a request, the chooser answers
 * with a path, and the manager that owns the id receives it. Pop-up and managers hold plain
 * pointers to each other, so several tests are about the order in which they leave.
 */
#include "jucecorvanelib/src/dialogs/SampleMissingPopup.h"

#include "SampleMissingPopupFixture.h"

#include "jucecorvanelib/src/dialogs/DialogRegistration.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/TextBox.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace SampleMissingPopup_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using testsupport::gui::BuiltView;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::PumpMessages;
using dialogtest::FakeSamplesManager;
using dialogtest::kBottomHeight;
using dialogtest::kTopHeight;
using dialogtest::PopupXml;
using dialogtest::SetStyleConstants;

class SampleMissingPopupTest : public ::testing::Test
{
protected:
    // Order matters: the framework is reset before the widgets and dialogs are registered, and
    // registration and constants must both be in place before the XML is built.
    void SetUp() override
    {
        testsupport::gui::ResetFrameworkState();
        RegisterGeneralWidgets();
        RegisterDialogs();
        SetStyleConstants(mView);
        ASSERT_TRUE(mView.Build(PopupXml())) << mView.Error();
        mPopup = mView.Get<SampleMissingPopup>("SampleMissingPopup");
        ASSERT_NE(mPopup, nullptr);
        // Starts each test with a hidden pop-up, so that a later isVisible() proves that a report
        // opened it.
        mPopup->CloseComponent(std::string());
        // Replaces the native file chooser with one that notes the question and answers within the
        // same call. mAnswer is read when the chooser runs, so a test sets it before the click is
        // processed; an empty string stands for a cancelled chooser.
        mPopup->SetChooser([this](const std::string& inInitial, const std::string& inPattern,
                                  std::function<void(const std::string&)> inOnChosen) {
            mAsked.push_back(inInitial + " | " + inPattern);
            inOnChosen(mAnswer);
        });
    }

    // Plays the whole gesture of enter, press and release at one point inside the component. The
    // cast to a reference throws std::bad_cast if the component is not a SmartComponent, which
    // fails the test.
    void Click(juce::Component& inComponent)
    {
        auto& component = dynamic_cast<DeclarativeUI::SmartComponent&>(inComponent);
        component.mouseEnter(MakeMouseEvent(component, {2, 2}));
        component.mouseDown(MakeMouseEvent(component, {2, 2}));
        component.mouseUp(MakeMouseEvent(component, {2, 2}));
    }

    // A manager here outlives the pop-up, as the controller's managers leave it before they go.
    FakeSamplesManager& Manager(std::vector<std::uint32_t> inIds, std::vector<std::string> inExtensions = {".wav"})
    {
        return mManagers.emplace_back(std::move(inIds), std::move(inExtensions));
    }

    // A list keeps its elements in place as it grows, so references returned by Manager and
    // pointers held by the pop-up stay valid. Declared before mView, it is destroyed after it, and
    // the pop-up can still unregister from its managers.
    std::list<FakeSamplesManager> mManagers;
    BuiltView mView{800, 600};
    SampleMissingPopup* mPopup = nullptr;
    std::vector<std::string> mAsked;
    std::string mAnswer;
};

TEST_F(SampleMissingPopupTest, BuildsThroughTheBuilderIntoTheSharedRecord)
{
    EXPECT_EQ(mView.Builder().GetShared().mSampleMissingPopup, mPopup);
    EXPECT_EQ(mPopup->getHeight(), kTopHeight + kBottomHeight) << "no rows: the top and bottom parts alone";
    EXPECT_FALSE(mPopup->isVisible());

    struct Case
    {
        std::string mXml;
        bool mWithConstants;
        const char* mError;
    };
    // Each case spoils one thing: the title, the bottom part, the OK button, or the constants with
    // otherwise valid XML.
    const Case cases[] = {
        {PopupXml("Other"), true, "sample-missing-popup must have title=\"SampleMissingPopup\"."},
        {PopupXml("SampleMissingPopup", true, false), true, "Missing mandatory Top and/or Bottom part in SampleMissingPopup"},
        {PopupXml("SampleMissingPopup", false), true, "Missing mandatory Ok Button in SampleMissingPopup"},
        {PopupXml(), false, "Color constant is missing : BROWSER_INFOS_CONTAINER_BG_COLOR"},
    };
    for (const Case& c : cases)
    {
        // A new view per case starts with an empty record, so constants set for one case cannot
        // hide their absence in the next.
        BuiltView view(800, 600);
        if (c.mWithConstants)
            SetStyleConstants(view);
        EXPECT_FALSE(view.Build(c.mXml)) << c.mError;
        EXPECT_NE(view.Error().find(c.mError), std::string::npos) << view.Error();
    }
}

TEST_F(SampleMissingPopupTest, PlacesOneRowPerMissingSample)
{
    FakeSamplesManager& manager = Manager({1, 2, 3});
    mPopup->AddSamplesManager(&manager);
    // Any nonzero status counts as missing here: 2, 5 and 7 all give a row.
    manager.Report(1, 2, "/samples/kick.wav");
    EXPECT_TRUE(mPopup->isVisible()) << "the first missing sample opens the pop-up";
    manager.Report(2, 5, "/samples/snare.wav");
    ASSERT_EQ(mPopup->GetRows().size(), 2u);
    // 60 + 80 for the fixed parts plus 100 for each of two rows gives 340.
    EXPECT_EQ(mPopup->getHeight(), kTopHeight + kBottomHeight + 200);
    // 600 wide: rows of 100 with a gap of 10, items 80 high, a margin of 20.
    for (std::size_t i = 0; i < 2; ++i)
    {
        // Row 0 starts at 60 + 10 = 70 and row 1 at 170. Across, 20 + 400 + 20 puts the button at
        // 440, and 440 + 140 + 20 fills the 600.
        const int y = kTopHeight + 10 + 100 * static_cast<int>(i);
        EXPECT_EQ(mPopup->GetPathLabel(i)->getBounds(), juce::Rectangle<int>(20, y, 400, 80)) << i;
        EXPECT_EQ(mPopup->GetLocateButton(i)->getBounds(), juce::Rectangle<int>(440, y, 140, 80)) << i;
        EXPECT_EQ(mPopup->GetLocateButton(i)->GetText(), "Locate");
    }
    EXPECT_EQ(mPopup->GetPathLabel(1)->GetCommittedText(), "/samples/snare.wav");
    bool clicks = true;
    bool childClicks = true;
    mPopup->GetPathLabel(0)->getInterceptsMouseClicks(clicks, childClicks);
    EXPECT_FALSE(clicks || childClicks) << "labels let clicks through";

    manager.Report(1, 7, "/elsewhere/kick.wav");
    EXPECT_EQ(mPopup->GetRows().size(), 2u) << "a second report of an id updates its row";
    EXPECT_EQ(mPopup->GetPathLabel(0)->GetCommittedText(), "/elsewhere/kick.wav");
    EXPECT_EQ(mPopup->getHeight(), kTopHeight + kBottomHeight + 200);

    manager.Report(3, 9, "");
    EXPECT_EQ(mPopup->GetRows().size(), 2u) << "no path for an id without a row changes nothing";
    // Status 0 means the sample was found, so its row goes even though a path is given.
    manager.Report(1, 0, "/elsewhere/kick.wav");
    ASSERT_EQ(mPopup->GetRows().size(), 1u);
    EXPECT_EQ(mPopup->GetRows()[0].mId, 2u);
    EXPECT_EQ(mPopup->GetLocateButton(0)->getY(), kTopHeight + 10) << "later rows move up";
    EXPECT_EQ(mPopup->getHeight(), kTopHeight + kBottomHeight + 100);
    // The status is still nonzero here; the empty path alone removes the row.
    manager.Report(2, 9, "");
    EXPECT_TRUE(mPopup->GetRows().empty());
    EXPECT_FALSE(mPopup->isVisible()) << "the last row's removal closes the pop-up";
    EXPECT_EQ(mPopup->getHeight(), kTopHeight + kBottomHeight);
}

TEST_F(SampleMissingPopupTest, OkClosesAndTheNextReportReopensWithAllRows)
{
    FakeSamplesManager& manager = Manager({1, 2});
    mPopup->AddSamplesManager(&manager);
    manager.Report(1, 2, "/a.wav");
    manager.Report(2, 2, "/b.wav");
    Click(*mPopup->GetOkButton());
    EXPECT_FALSE(mPopup->isVisible());
    EXPECT_EQ(mPopup->GetRows().size(), 2u) << "OK keeps the rows";
    // Repeats the first report unchanged: the pop-up opens again although no row is added or
    // altered.
    manager.Report(1, 2, "/a.wav");
    EXPECT_TRUE(mPopup->isVisible());
    EXPECT_EQ(mPopup->GetRows().size(), 2u);
}

TEST_F(SampleMissingPopupTest, WatchesSeveralManagersAndLetsThemGo)
{
    // Held by a unique_ptr and not in mManagers, because this manager has to be deleted in the
    // middle of the test.
    auto first = std::make_unique<FakeSamplesManager>(std::vector<std::uint32_t>{1, 2});
    FakeSamplesManager& second = Manager({2, 3});
    mPopup->AddSamplesManager(first.get());
    // Neither the repeated registration nor the null pointer leaves an entry; the list below holds
    // two managers in the order they were added.
    mPopup->AddSamplesManager(first.get());
    mPopup->AddSamplesManager(nullptr);
    mPopup->AddSamplesManager(&second);
    EXPECT_EQ(mPopup->GetSamplesManagers(), std::vector<ISamplesManager*>({first.get(), &second}));
    first->Report(2, 2, "/shared.wav");
    second.Report(2, 2, "/shared.wav");
    second.Report(3, 2, "/third.wav");
    EXPECT_EQ(mPopup->GetRows().size(), 2u) << "an id both report is one row";
    // Both managers list id 2, so registration order decides. Rows and Locate depend on this
    // choice, since an id has a single row.
    EXPECT_EQ(mPopup->GetSamplesManagerForId(2), first.get()) << "the first registered manager owns it";
    EXPECT_EQ(mPopup->GetSamplesManagerForId(4), nullptr);

    // Id 2 belongs to the first manager, so its row goes too, although the second manager also
    // lists and reported it. Only id 3 is left.
    mPopup->RemoveSamplesManager(first.get());
    EXPECT_TRUE(first->mListeners.empty());
    ASSERT_EQ(mPopup->GetRows().size(), 1u) << "a manager takes its rows with it";
    EXPECT_EQ(mPopup->GetRows()[0].mId, 3u);
    // The deletion has to follow the removal, as the pop-up would otherwise keep a dangling
    // pointer to the manager.
    first.reset(); // deleted once it left the pop-up
    mPopup->RemoveSamplesManager(&second);
    EXPECT_TRUE(mPopup->GetRows().empty());
    EXPECT_TRUE(mPopup->isVisible()) << "removing the last manager leaves the pop-up open and empty";

    FakeSamplesManager& last = Manager({5});
    mPopup->AddSamplesManager(&last);
    ASSERT_EQ(last.mListeners.size(), 1u);
    mView.Builder().GetShared().mSampleMissingPopup = nullptr;
    {
        BuiltView other(800, 600);
        SetStyleConstants(other);
        ASSERT_TRUE(other.Build(PopupXml())) << other.Error();
        // The same manager now serves two pop-ups, one in each view, hence two listeners. The
        // inner one is destroyed at the end of the block and must take only its own registration
        // along.
        other.Get<SampleMissingPopup>("SampleMissingPopup")->AddSamplesManager(&last);
        EXPECT_EQ(last.mListeners.size(), 2u);
    }
    EXPECT_EQ(last.mListeners.size(), 1u) << "a pop-up that goes leaves its managers";
}

TEST_F(SampleMissingPopupTest, LocateHandsTheChosenFileToTheOwningManager)
{
    FakeSamplesManager& first = Manager({1}, {".wav", ".aif"});
    // Also lists id 1, to show that the answer for it goes to the first manager alone, and has no
    // extensions, to give an empty pattern.
    FakeSamplesManager& second = Manager({1, 2}, {});
    mPopup->AddSamplesManager(&first);
    mPopup->AddSamplesManager(&second);
    first.Report(1, 2, "/old/kick.wav");
    second.Report(2, 2, "/old/pad.wav");

    mAnswer = "/new/kick.aif";
    Click(*mPopup->GetLocateButton(0));
    EXPECT_TRUE(mAsked.empty()) << "the click only posts the request";
    ASSERT_TRUE(PumpMessages(500, [&] { return !mAsked.empty(); }));
    // The chooser gets the missing file's old path as its starting point and the owning manager's
    // extensions as its pattern.
    EXPECT_EQ(mAsked, std::vector<std::string>({"/old/kick.wav | *.wav;*.aif"}));
    // The entry has no " (not written)" suffix, so the pop-up asked for the choice to be written.
    EXPECT_EQ(first.mGiven, std::vector<std::string>({"1=/new/kick.aif"}));
    EXPECT_TRUE(second.mGiven.empty());
    EXPECT_EQ(mPopup->GetRows().size(), 2u) << "the row waits for the manager's next report";

    mAnswer.clear(); // cancelled
    Click(*mPopup->GetLocateButton(1));
    ASSERT_TRUE(PumpMessages(500, [&] { return mAsked.size() == 2; }));
    EXPECT_EQ(mAsked.back(), "/old/pad.wav | ") << "no extension: all files";
    EXPECT_TRUE(second.mGiven.empty());

    // The manager leaves while its chooser is open: the answer reaches nobody.
    mPopup->SetChooser([&](const std::string&, const std::string&, std::function<void(const std::string&)> inOnChosen) {
        // Both managers unregister after the chooser was opened and before it answers, so the
        // owner known at the start must not be used for the answer. The one entry in first.mGiven
        // dates from the earlier click.
        mPopup->RemoveSamplesManager(&first);
        mPopup->RemoveSamplesManager(&second);
        inOnChosen("/late.wav");
    });
    mPopup->LocateSample(1, "/old/kick.wav");
    EXPECT_EQ(first.mGiven.size(), 1u);
    EXPECT_TRUE(second.mGiven.empty());
    mPopup->LocateSample(7, "/unknown.wav"); // no manager holds the id: nothing
}

// Extensions bring their own dot, so only the asterisk is put in front. Semicolons stand between
// patterns, with none at the end, and an empty list gives an empty string.
TEST(SampleMissingPopupPattern, JoinsExtensionsEachBehindItsAsterisk)
{
    struct Case
    {
        std::vector<std::string> mExtensions;
        const char* mPattern;
    };
    const Case cases[] = {{{}, ""}, {{".wav"}, "*.wav"}, {{".wav", ".aif", ".flac"}, "*.wav;*.aif;*.flac"}};
    for (const Case& c : cases)
        EXPECT_EQ(SampleMissingPopup::FilePattern(c.mExtensions), c.mPattern);
}

} // namespace

} // namespace SampleMissingPopup_test
} // namespace
