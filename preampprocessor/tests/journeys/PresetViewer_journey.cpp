// The browser's information viewer as a user meets it, with the pointer and the keyboard: a click
// on a result row loads the preset (the knobs follow) and shows it in the viewer; a comment typed
// there and Return changes nothing else, though the preset's name, bank and sound designer hold
// characters the viewer's fields do not take; every characteristic in use shows by name inside
// the viewer, the preset's own lit, and a click toggles one until the edit is applied; the
// playlists holding the preset stay in their own area; the favourite button marks the preset;
// Delete asks first, and Ok removes the preset.

#include "preampprocessor/tests/journeys/JourneyHarness.h"

#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/widgets/browser/EditableButton.h"
#include "jucecorvanelib/src/widgets/browser/PresetBrowserResultList.h"
#include "jucecorvanelib/src/widgets/browser/SmartFilledComponent.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/TextBox.h"
#include "platform/PlatformPaths.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {
namespace PresetViewer_journey {

using Journeys::EditorJourney;
namespace JCL = Corvane::JuceCorvaneLib;

// Names no other journey gives, so that a row is found by its name alone.
constexpr const char* kOddName = "Rp Café long name, over thirty-two chars";
constexpr const char* kOddBank = "Rp Bänk";
constexpr const char* kOddDesigner = "José";
constexpr const char* kPlainName = "Rpviewer Plain";
constexpr const char* kPlainBank = "Rpviewer";
constexpr float kOddGain = 0.8f;
constexpr float kPlainGain = 0.3f;

std::string BankFolder(const std::string& inBank)
{
    return JCL::PresetUtils::GetPresetsFolder() + "/" + JCL::PresetUtils::kThisProductName + "/User/" + inBank;
}

std::string WriteUserPreset(const std::string& inBank, const std::string& inName, const std::string& inDesigner,
                            float inGain, const std::vector<std::string>& inCharacteristics)
{
    JCL::PresetData preset;
    preset.mId.mCharacteristics = inCharacteristics;
    preset.mValues["Ch1InputGain"] = inGain;
    preset.mId.mName = inName;
    preset.mId.mPack = inBank;
    preset.mId.mType = "Vocal";
    preset.mId.mSoundDesigner = inDesigner;
    preset.mId.mInstrumentId = JCL::PresetUtils::GetCurrentInstrumentId();
    const std::string path = BankFolder(inBank) + "/" + inName;
    EXPECT_TRUE(Corvane::Platform::CreateFolders(BankFolder(inBank)));
    EXPECT_TRUE(JCL::WritePresetFile(path, preset)) << path;
    return path;
}

// The identity the file holds; an empty one when the file cannot be read (it moved or went).
JCL::PresetDataId ReadId(const std::string& inPath)
{
    JCL::PresetDataId id;
    return JCL::ReadPresetIdFromFile(inPath, id) ? id : JCL::PresetDataId();
}

class PresetViewerJourney : public EditorJourney
{
protected:
    // Written before the editor's controller indexes the presets folder.
    PresetViewerJourney()
        : mOdd(WriteUserPreset(kOddBank, kOddName, kOddDesigner, kOddGain, {"Ambient", "Vintage Factory"})),
          mPlain(WriteUserPreset(kPlainBank, kPlainName, "Tester", kPlainGain,
                                 {"Bright", "Dark", "Hard", "Initial", "Short", "Simple", "Soft"}))
    {
    }
    ~PresetViewerJourney() override
    {
        std::error_code ignored;
        for (const char* bank : {kOddBank, kPlainBank})
            std::filesystem::remove_all(BankFolder(bank), ignored);
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(EditorJourney::SetUp());
        Click("Browser Button");
        mList = dynamic_cast<JCL::PresetBrowserResultList*>(Find("PRL Body"));
        ASSERT_NE(mList, nullptr);
        ASSERT_TRUE(WaitFor([&] { return RowOf(kOddName) >= 0 && RowOf(kPlainName) >= 0 && mList->isShowing(); }))
            << "the browser does not list the journey's presets";
    }

    int RowOf(const std::string& inName) const
    {
        for (int row = 0; row < mList->GetNumRows(); ++row)
            if (mList->GetCellText(row, 0) == inName)
                return row;
        return -1;
    }
    // A click on the row's name, where the user reads it.
    void ClickRow(const std::string& inName)
    {
        const int row = RowOf(inName);
        ASSERT_GE(row, 0) << inName;
        const juce::Rectangle<int> list = BoundsInWindow(*mList);
        const double scale = static_cast<double>(list.getWidth()) / mList->getWidth();
        const int y = mList->GetRowY(row) + mList->GetRowHeight() / 2;
        Click(list.getPosition() + juce::Point<int>(static_cast<int>(40 * scale), static_cast<int>(y * scale)));
    }
    // Clicks the row and waits until the list has it selected and the viewer has been told.
    void ShowRow(const std::string& inName)
    {
        ASSERT_NO_FATAL_FAILURE(ClickRow(inName));
        ASSERT_TRUE(WaitFor([&] { return mList->GetSelectedRows() == std::vector<int>{RowOf(inName)}; }));
        ASSERT_TRUE(Settle());
    }
    std::string NameShown() const
    {
        const auto* name = dynamic_cast<const JCL::TextBox*>(Find("Preset Name Editor"));
        return name ? name->GetCommittedText() : std::string();
    }
    // The odd preset's characteristics as its file has them, by name.
    std::vector<std::string> Characteristics() const
    {
        std::vector<std::string> names = ReadId(mOdd).mCharacteristics;
        std::sort(names.begin(), names.end());
        return names;
    }
    JCL::MessagePopup* Message() const
    {
        return dynamic_cast<JCL::MessagePopup*>(Find(JCL::MessagePopup::kComponentName));
    }

    std::string mOdd;
    std::string mPlain;
    JCL::PresetBrowserResultList* mList = nullptr;
};

TEST_F(PresetViewerJourney, AClickOnARowLoadsThePresetAndShowsItInTheViewer)
{
    for (const auto& [name, gain] : {std::pair{kPlainName, kPlainGain}, {kOddName, kOddGain}})
    {
        SCOPED_TRACE(name);
        ClickRow(name);
        EXPECT_TRUE(WaitFor([&, gain = gain] { return std::fabs(Value("Ch1InputGain") - gain) < 1e-3; }))
            << "gain " << Value("Ch1InputGain");
        EXPECT_TRUE(WaitFor([&, name = name] { return NameShown() == name; })) << NameShown();
    }
}

TEST_F(PresetViewerJourney, ACommentTypedIntoTheViewerChangesOnlyTheComment)
{
    ASSERT_NO_FATAL_FAILURE(ShowRow(kOddName));
    juce::Component* comment = Find("Preset Comments Editor");
    ASSERT_NE(comment, nullptr);
    ASSERT_TRUE(WaitFor([&] { return comment->isShowing() && comment->isEnabled(); }));
    Click("Preset Comments Editor");
    Keys().FocusView();
    Keys().Type("breathy");
    Keys().Press(XK_Return);
    EXPECT_TRUE(WaitFor([&] { return ReadId(mOdd).mComment == "breathy"; })) << "comment " << ReadId(mOdd).mComment;
    ASSERT_TRUE(std::filesystem::exists(mOdd)) << "the preset's file is gone";

    const JCL::PresetDataId written = ReadId(mOdd);
    EXPECT_EQ(written.mName, kOddName);
    EXPECT_EQ(written.mPack, kOddBank);
    EXPECT_EQ(written.mSoundDesigner, kOddDesigner);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(std::filesystem::path(mOdd).parent_path()),
                            std::filesystem::directory_iterator()),
              1)
        << "another file in the bank's folder";
    EXPECT_GE(RowOf(kOddName), 0) << "the browser lost the preset";
    EXPECT_EQ(NameShown(), kOddName);
}

TEST_F(PresetViewerJourney, TheFavouriteButtonMarksTheShownPreset)
{
    ClickRow(kPlainName);
    ASSERT_TRUE(WaitFor([&] { return NameShown() == kPlainName; })) << NameShown();
    ASSERT_FALSE(ReadId(mPlain).mFavorite);
    Click("Preset Favorite Selector");
    EXPECT_TRUE(WaitFor([&] { return ReadId(mPlain).mFavorite; })) << "the file is not marked";
    Click("Preset Favorite Selector");
    EXPECT_TRUE(WaitFor([&] { return !ReadId(mPlain).mFavorite; })) << "the mark stays";
}

TEST_F(PresetViewerJourney, DeleteAsksFirstAndOkRemovesThePreset)
{
    ClickRow(kPlainName);
    ASSERT_TRUE(WaitFor([&] { return NameShown() == kPlainName; })) << NameShown();
    JCL::MessagePopup* message = Message();
    ASSERT_NE(message, nullptr);

    // Cancel keeps it.
    Click("delete cancel preset button");
    ASSERT_TRUE(WaitFor([&] { return message->isShowing(); })) << "no question";
    EXPECT_EQ(message->GetMessage()->GetText(), "Are you sure you want to delete 1 preset ?");
    Click(BoundsInWindow(*message->GetButton(1)).getCentre());
    ASSERT_TRUE(WaitFor([&] { return !message->isShowing(); }));
    EXPECT_TRUE(std::filesystem::exists(mPlain));

    Click("delete cancel preset button");
    ASSERT_TRUE(WaitFor([&] { return message->isShowing(); })) << "no question";
    Click(BoundsInWindow(*message->GetButton(0)).getCentre());
    EXPECT_TRUE(WaitFor([&] { return !std::filesystem::exists(mPlain); })) << "the file stays";
    EXPECT_TRUE(WaitFor([&] { return RowOf(kPlainName) < 0; })) << "the row stays";
    EXPECT_GE(RowOf(kOddName), 0);
}

TEST_F(PresetViewerJourney, EveryCharacteristicShowsNamedAndAClickTogglesItUntilTheEditIsApplied)
{
    ASSERT_NO_FATAL_FAILURE(ShowRow(kOddName));
    auto* panel = dynamic_cast<JCL::SmartFilledComponent*>(Find("preset_viewer_characteristics"));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(Settle());

    // The nine in use, then the item that adds one; the preset's own lit.
    const std::vector<std::string> names = {"Vintage Factory", "Ambient", "Bright", "Dark",  "Hard",
                                            "Initial",         "Short",   "Simple", "Soft", " + "};
    ASSERT_EQ(panel->GetItemCount(), static_cast<int>(names.size()));
    // At both ends of the GUI sizes: every item inside the panel's area, over no other control of the
    // viewer, its name drawn.
    const auto expectEveryItemShown = [&] {
        // Where the panel can be seen: inside its own bounds and those of what holds it.
        const juce::Rectangle<int> shown =
            BoundsInWindow(*panel).getIntersection(BoundsInWindow(*panel->getParentComponent()));
        std::vector<juce::Rectangle<int>> others;
        for (const char* control : {"Preset Favorite Selector", "edit save preset view button",
                                    "delete cancel preset button", "Preset Comments Editor", "Preset Pack Selector",
                                    "Viewer Characteristics Caption", "Playlists Viewer"})
            if (const juce::Component* other = Find(control))
                others.push_back(BoundsInWindow(*other));
        for (int k = 0; k < panel->GetItemCount(); ++k)
        {
            SCOPED_TRACE(names[static_cast<std::size_t>(k)]);
            JCL::FilterItem& item = *panel->GetItem(k);
            EXPECT_EQ(item.GetText(), names[static_cast<std::size_t>(k)]);
            EXPECT_EQ(item.GetToggleState(), k < 2);
            const juce::Rectangle<int> bounds = BoundsInWindow(item);
            EXPECT_TRUE(shown.contains(bounds)) << bounds.toString() << " outside " << shown.toString();
            for (const juce::Rectangle<int>& other : others)
                EXPECT_FALSE(other.intersects(bounds)) << bounds.toString() << " over " << other.toString();
            // A name is drawn: more than the item's background.
            const std::vector<unsigned long> pixels = Pixels(bounds.reduced(2));
            EXPECT_NE(std::count(pixels.begin(), pixels.end(), pixels.front()), static_cast<long>(pixels.size()))
                << "a blank block";
        }
    };
    {
        SCOPED_TRACE("100%");
        expectEveryItemShown();
    }
    {
        SCOPED_TRACE("150%");
        Click("Toolbar_Settings_Button");
        ASSERT_TRUE(ClickMenuItem("Resize Window"));
        ASSERT_TRUE(ClickMenuItem("150%"));
        ASSERT_TRUE(WaitFor([&] { return WindowSize() == juce::Rectangle<int>(0, 0, 1200, 660); }));
        ASSERT_TRUE(Settle());
        expectEveryItemShown();
    }

    // A click lights Dark and darkens Ambient; nothing is written until the edit is applied.
    Click(BoundsInWindow(*panel->GetItem(3)).getCentre());
    Click(BoundsInWindow(*panel->GetItem(1)).getCentre());
    EXPECT_TRUE(WaitFor([&] { return panel->GetItem(3)->GetToggleState() && !panel->GetItem(1)->GetToggleState(); }));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Characteristics(), (std::vector<std::string>{"Ambient", "Vintage Factory"}));
    Click("Preset Comments Editor");
    Keys().FocusView();
    Keys().Press(XK_Return);
    EXPECT_TRUE(WaitFor([&] { return Characteristics() == std::vector<std::string>{"Dark", "Vintage Factory"}; }))
        << testing::PrintToString(Characteristics());
    EXPECT_EQ(ReadId(mOdd).mName, kOddName);
}

// A preset in more playlists than the viewer has room for: they scroll in their own area, over
// none of the viewer's buttons.
TEST_F(PresetViewerJourney, ThePlaylistsHoldingThePresetStayInTheirArea)
{
    JCL::PresetBrowserController& index = Controller().GetPresetManager()->GetPresetBrowserController();
    constexpr int kPlaylists = 6;
    // Playlists of this journey only, gone again when it ends (the program keeps one playlist file).
    std::vector<std::int32_t> made;
    struct SCleanUp
    {
        JCL::PresetBrowserController& mIndex;
        std::vector<std::int32_t>& mMade;
        ~SCleanUp()
        {
            for (const std::int32_t playlist : mMade)
                mIndex.DeletePlaylist(playlist);
        }
    } cleanUp{index, made};
    for (int k = 0; k < kPlaylists; ++k)
    {
        made.push_back(index.GetNewPlaylistIndex());
        ASSERT_GE(made.back(), 0);
        index.SavePlaylist("Rpset" + std::to_string(k), made.back());
        index.AddPresetToPlaylist(JCL::PresetBrowserController::GetCanonicalPath(mPlain), made.back(), 0);
    }
    ASSERT_NO_FATAL_FAILURE(ShowRow(kPlainName));
    auto* playlists = dynamic_cast<JCL::SmartFilledComponent*>(Find("Playlists Viewer"));
    ASSERT_NE(playlists, nullptr);
    ASSERT_TRUE(WaitFor([&] { return playlists->GetItemCount() == kPlaylists; })) << playlists->GetItemCount();
    EXPECT_EQ(playlists->GetItemText(0), std::to_string(made[0] + 1) + " - Rpset0");
    const juce::Rectangle<int> area = BoundsInWindow(*playlists->getParentComponent());
    for (const char* button : {"edit save preset view button", "delete cancel preset button"})
        EXPECT_FALSE(area.intersects(BoundsOf(button))) << button;
    for (int k = 0; k < kPlaylists; ++k)
        for (const char* button : {"edit save preset view button", "delete cancel preset button"})
        {
            const juce::Rectangle<int> shown = BoundsInWindow(*playlists->GetItem(k)).getIntersection(area);
            EXPECT_FALSE(shown.intersects(BoundsOf(button))) << k << " over " << button;
        }
}

} // namespace PresetViewer_journey
} // namespace
